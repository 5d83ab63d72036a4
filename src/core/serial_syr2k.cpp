/*
 * Updates one triangle of C with a symmetric or Hermitian rank-2K product. syr2k and her2k first
 * settle the calls that need no product, then pass local copies of their scalars through
 * r2k_select, which turns triangle and transposition into template arguments. r2k_run builds the
 * record of GEMM wrapper and leaf and starts rsyr2k or rher2k, whose status goes back to the
 * caller.
 */
#include "core/complete_slots.h"
#include "core/recursion.h"
#include "core/serial_drivers.h"
#include "core/syr2k_leaf.h"
#include "matrix/trscal.h"

namespace qm::core {
namespace {

// calpha is HER2K's conj(alpha) and unused by SYR2K.
template <class T, bool Herm, bool Complete, Uplo U, bool Tr>
int r2k_run(int N, int K, const T *alpha, const T *calpha, const T *A, int lda, const T *B, int ldb,
            const T *beta, T *C, int ldc) {
  // The off-diagonal product: A1·op(B2) (letter N) or op(A1)·B2.
  constexpr Op o = Herm ? Op::C : Op::T;
  const T one{1, 0};
  // Exactly one operand is transposed: for HER2K the pair is (N, C) without Tr and (C, N) with it.
  constexpr Op a = Tr ? o : Op::N, b = Tr ? Op::N : o;
  // Complete switches both the GEMM wrapper and the leaf, since either of them could otherwise
  // stop the recursion.
  const TVX_rsyr2k_t rec{sizeof(T), &one, Complete ? &gemm_complete_rb<T, a, b> : &gemm_pair_rb<T, a, b>,
                         Complete ? &syr2k_leaf_complete<T, Herm, U, Tr> : &syr2k_leaf<T, Herm, U, Tr>};
  // Only the Hermitian recursion takes a second factor, because its two products are scaled by
  // alpha and conj(alpha).
  if constexpr (Herm)
    return rher2k<U, Tr>(&rec, N, K, alpha, calpha, A, lda, B, ldb, beta, C, ldc, kSerialRB<T>);
  else
    return rsyr2k<U, Tr>(&rec, N, K, alpha, A, lda, B, ldb, beta, C, ldc, kSerialRB<T>);
}

template <class T, bool Herm, bool Complete>
int r2k_select(CBLAS_UPLO Uplo, CBLAS_TRANSPOSE Trans, int N, int K, const T *alpha, const T *calpha,
               const T *A, int lda, const T *B, int ldb, const T *beta, T *C, int ldc) {
  using Run = decltype(r2k_run<T, Herm, Complete, Uplo::L, false>);
  static constexpr Run *kRun[2][2] = {
      {&r2k_run<T, Herm, Complete, Uplo::L, false>, &r2k_run<T, Herm, Complete, Uplo::L, true>},
      {&r2k_run<T, Herm, Complete, Uplo::U, false>, &r2k_run<T, Herm, Complete, Uplo::U, true>}};
  // Upper with CblasNoTrans takes kRun[1][0]; every other Trans value selects the transposed form.
  return kRun[Uplo == CblasUpper ? 1 : 0][Trans == CblasNoTrans ? 0 : 1](N, K, alpha, calpha, A, lda, B, ldb,
                                                                          beta, C, ldc);
}

// The triangle scales read Uplo the other way round (against CblasLower):
// they get the value this driver decided on.
inline int triangle(CBLAS_UPLO Uplo) { return Uplo == CblasUpper ? CblasUpper : CblasLower; }

}  // namespace

template <class T, bool Complete>
int syr2k(CBLAS_UPLO Uplo, CBLAS_TRANSPOSE Trans, int N, int K, const T *alpha, const T *A, int lda,
          const T *B, int ldb, const T *beta, T *C, int ldc) {
  if (N < 1) return 0;
  const T al = *alpha, be = *beta;
  // An empty product still leaves beta·C to compute: with K = 0 and beta = 2 the chosen triangle
  // is doubled, so K < 1 must not return as early as N < 1 does.
  if (is_zero(al) || K < 1) {
    if (!is_one(be)) matrix::trscal<T>(triangle(Uplo), N, N, &be, C, ldc);
    return 0;
  }
  // The second &al only fills the calpha position, which the symmetric run ignores.
  return r2k_select<T, false, Complete>(Uplo, Trans, N, K, &al, &al, A, lda, B, ldb, &be, C, ldc);
}

template <class T, bool Complete>
int her2k(CBLAS_UPLO Uplo, CBLAS_TRANSPOSE Trans, int N, int K, const T *alpha, const T *A, int lda,
          const T *B, int ldb, real_t<T> beta, T *C, int ldc) {
  using R = real_t<T>;
  if (N < 1) return 0;
  const T al = *alpha;
  if (is_zero(al) || K < 1) {
    // Beta one leaves C as it is, the imaginary parts of its diagonal too.
    if (beta != R(1)) matrix::hescal<T>(triangle(Uplo), N, N, beta, C, ldc);
    return 0;
  }
  // conj(alpha) by the sign bit: a zero imaginary part becomes −0.
  const T calpha{al.real, -al.imag}, cbeta{beta, R(0)};
  // For alpha = 2 + 3i, calpha is 2 − 3i. The real beta travels as a complex value because both
  // variants share one signature; these locals outlive the recursion that reads them.
  return r2k_select<T, true, Complete>(Uplo, Trans, N, K, &al, &calpha, A, lda, B, ldb, &cbeta, C, ldc);
}

template decltype(syr2k<ccomplex>) syr2k<ccomplex>;
template decltype(syr2k<zcomplex>) syr2k<zcomplex>;
template decltype(her2k<ccomplex>) her2k<ccomplex>;
template decltype(her2k<zcomplex>) her2k<zcomplex>;
// These Complete forms always return 0.
template decltype(syr2k<ccomplex, true>) syr2k<ccomplex, true>;
template decltype(syr2k<zcomplex, true>) syr2k<zcomplex, true>;
template decltype(her2k<ccomplex, true>) her2k<ccomplex, true>;
template decltype(her2k<zcomplex, true>) her2k<zcomplex, true>;

}  // namespace qm::core
