#include "kernels/sse3/gen_real/spkbmm.h"

#include "kernels/sse3/gen_real/lane4.h"

namespace qm::sse3 {

namespace {

bool vector_ok(int lda, int ldb, const float *A, const float *B) {
  return lda % 4 == 0 && ldb % 4 == 0 && aligned16(A) && aligned16(B);
}

// The copy path's start for each 72 x 72 kernel.
template <Finish F>
inline constexpr Start kCopyStart = F == Finish::Sum ? Start::Zero : F == Finish::CPlusSum ? Start::C : Start::Beta;

}  // namespace

template <Finish F>
void spKBmm72(int M, int N, int K, float alpha, const float *A, int lda, const float *B, int ldb,
              float beta, float *C, int ldc) {
  if (K % 4 == 0 && vector_ok(lda, ldb, A, B)) lane4<F>(M, N, K, alpha, A, lda, B, ldb, beta, C, ldc);
  else RowGroups<kCopyStart<F>>::run(M, N, K, A, lda, B, ldb, beta, C, ldc);
}
template TVX_mmkern_t<float> spKBmm72<Finish::Sum>;
template TVX_mmkern_t<float> spKBmm72<Finish::CPlusSum>;
template TVX_mmkern_t<float> spKBmm72<Finish::BetaCPlusSum>;

// Three paths: 4x2 blocks sixteen k to a step (M % 4, N even, K % 16, lda,
// ldb and ldc % 4, A, B and C aligned), 2x2 blocks (M and N even, lda and
// ldb % 4, A and B aligned), the copy path. The first two form the same
// four-lane sums, and every call that passes the first test passes the
// second, so one test chooses.
void sgeneric(int M, int N, int K, float alpha, const float *A, int lda, const float *B, int ldb,
              float beta, float *C, int ldc) {
  if (M >= 2 && M % 2 == 0 && N >= 2 && N % 2 == 0 && vector_ok(lda, ldb, A, B))
    lane4<Finish::BetaCPlusSum>(M, N, K, alpha, A, lda, B, ldb, beta, C, ldc);
  else
    RowGroups<Start::Beta>::run(M, N, K, A, lda, B, ldb, beta, C, ldc);
}

void sgpKBmm(int M, int N, int K, float alpha, const float *A, int lda, const float *B, int ldb,
             float beta, float *C, int ldc) {
  sgeneric(M, N, K, alpha, A, lda, B, ldb, beta, C, ldc);
}

void spKBmm(int M, int N, int K, float alpha, const float *A, int lda, const float *B, int ldb,
            float beta, float *C, int ldc) {
  if (M == 72 && N == 72) {
    if (beta == 1.0f) spKBmm72<Finish::CPlusSum>(M, N, K, alpha, A, lda, B, ldb, beta, C, ldc);
    else if (beta == 0.0f) spKBmm72<Finish::Sum>(M, N, K, alpha, A, lda, B, ldb, beta, C, ldc);
    else spKBmm72<Finish::BetaCPlusSum>(M, N, K, alpha, A, lda, B, ldb, beta, C, ldc);
  } else {
    sgpKBmm(M, N, K, alpha, A, lda, B, ldb, beta, C, ldc);
  }
}

}  // namespace qm::sse3
