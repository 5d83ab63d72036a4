// CBLAS front ends of the symmetric and Hermitian products, real and
// complex: the checks in their order, then the row-major mapping (S is its
// own transpose, so Side and Uplo flip and M and N trade places; for HEMM
// the flipped triangle holds the conjugate of S, again Hermitian).
#include <quelmor/frame.h>
#include <quelmor/level3.h>
#include <quelmor/level3_complex.h>

#include "frame/check_reports.h"
#include "level3/complex/csymm_mt.h"
#include "level3/symm/symm_tile.h"

namespace {

using namespace qm::checks;

// A is square, so its leading dimension is checked against M on the left and N on the right
// whatever the Order. B and C are M x N, so theirs follow the storage: M by columns, N by rows. A
// row-major left call with M = 3, N = 5 has lda checked against 3, ldb and ldc against 5.
inline constexpr Rule kSymm[] = {
    order_rule(1),
    side_rule<valid_order>(2),
    ld_rule<&Args::lda, &Args::m, all<valid_order, left_side>>(8, kLdaMMsg),
    ld_rule<&Args::lda, &Args::n, all<valid_order, right_side>>(8, kLdaNMsg),
    ld_rule<&Args::ldb, &Args::m, col_major>(10, kLdbMMsg),
    ld_rule<&Args::ldb, &Args::n, row_major>(10, kLdbNMsg),
    ld_rule<&Args::ldc, &Args::m, col_major>(13, kLdcMMsg),
    ld_rule<&Args::ldc, &Args::n, row_major>(13, kLdcNMsg),
    uplo_rule(3, kUPLOMsg),
    negative_rule<&Args::m>(4, kMItMsg),
    negative_rule<&Args::n>(5, kNItMsg),
};

// The column-major problem a call stands for.
struct Problem {
  // Filled by position in checked(): all four are int, so reordering them would still compile and
  // silently swap values.
  int side, uplo, m, n;
};

// False (after the report) when a check fails.
bool checked(const char *name, int Order, int Side, int Uplo, int M, int N, int lda, int ldb,
             int ldc, Problem &p) {
  // The checks see the caller's own values, before any mapping, so argument positions and extents
  // are those of the call as written.
  const Args a{.order = Order, .side = Side, .uplo = Uplo, .m = M, .n = N, .lda = lda, .ldb = ldb,
               .ldc = ldc};
  // p is written only once the checks pass; callers declare it uninitialised and must return on
  // false without reading it.
  if (!passes_printed(kSymm, a, name)) return false;
  // Row-major left, upper, M = 3, N = 5 becomes right, lower, m = 5, n = 3: the same memory read
  // by columns holds the transposes of B and C. The leading dimensions carry over unchanged, and A
  // keeps its order, 3.
  p = Order == CblasRowMajor ? Problem{flip_side(Side), flip_uplo(Uplo), N, M}
                             : Problem{Side, Uplo, M, N};
  return true;
}

template <class T>
void symm(const char *name, int Order, int Side, int Uplo, int M, int N, T alpha, const T *A,
          int lda, const T *B, int ldb, T beta, T *C, int ldc) {
  Problem p;
  if (!checked(name, Order, Side, Uplo, M, N, lda, ldb, ldc, p)) return;
  // Unlike the row-major GEMM mapping, A and B keep their places here: A stays the symmetric
  // operand and p.side alone says where it multiplies.
  qm::l3::symm_mt<T>(p.side, p.uplo, p.m, p.n, alpha, A, lda, B, ldb, beta, C, ldc,
                     MORVA_NTHREADS());
}

// Complex scalars come by pointer and are read by the driver only.
template <class T, bool He>
void symm_complex(const char *name, int Order, int Side, int Uplo, int M, int N,
                  const void *alpha, const void *A, int lda, const void *B, int ldb,
                  const void *beta, void *C, int ldc) {
  Problem p;
  if (!checked(name, Order, Side, Uplo, M, N, lda, ldb, ldc, p)) return;
  // He is fixed at compile time, so one body serves both the symmetric and the Hermitian entry
  // points.
  qm::l3c::symm_driver<T, He>(p.side, p.uplo, p.m, p.n, static_cast<const T *>(alpha),
                              static_cast<const T *>(A), lda, static_cast<const T *>(B), ldb,
                              static_cast<const T *>(beta), static_cast<T *>(C), ldc);
}

}  // namespace

// The enum arguments convert to plain int on the way in, so an out-of-range value still reaches
// the checks as a number.
QM_API void cblas_ssymm(const enum CBLAS_ORDER Order, const enum CBLAS_SIDE Side,
                        const enum CBLAS_UPLO Uplo, const int M, const int N, const float alpha,
                        const float *A, const int lda, const float *B, const int ldb,
                        const float beta, float *C, const int ldc) {
  symm<float>("cblas_ssymm", Order, Side, Uplo, M, N, alpha, A, lda, B, ldb, beta, C, ldc);
}
QM_API void cblas_dsymm(const enum CBLAS_ORDER Order, const enum CBLAS_SIDE Side,
                        const enum CBLAS_UPLO Uplo, const int M, const int N, const double alpha,
                        const double *A, const int lda, const double *B, const int ldb,
                        const double beta, double *C, const int ldc) {
  symm<double>("cblas_dsymm", Order, Side, Uplo, M, N, alpha, A, lda, B, ldb, beta, C, ldc);
}

// #name turns the entry point's own name into the string its reports carry, so the two cannot
// drift apart.
#define QM_SYMM_FRONT(name, T, He)                                                             \
  QM_API void name(const enum CBLAS_ORDER Order, const enum CBLAS_SIDE Side,                   \
                   const enum CBLAS_UPLO Uplo, const int M, const int N, const void *alpha,    \
                   const void *A, const int lda, const void *B, const int ldb,                 \
                   const void *beta, void *C, const int ldc) {                                 \
    symm_complex<T, He>(#name, Order, Side, Uplo, M, N, alpha, A, lda, B, ldb, beta, C, ldc); \
  }
QM_SYMM_FRONT(cblas_csymm, qm::ccomplex, false)
QM_SYMM_FRONT(cblas_zsymm, qm::zcomplex, false)
QM_SYMM_FRONT(cblas_chemm, qm::ccomplex, true)
QM_SYMM_FRONT(cblas_zhemm, qm::zcomplex, true)
#undef QM_SYMM_FRONT
