// cblas_cgemm and cblas_zgemm: every check, then either the same-array
// road or one driver call; a row-major call is the column-major product
// of the transposes, with the operands and their options exchanged.
#include <quelmor/level3_complex.h>

#include "frame/check_reports.h"
#include "frame/error.h"
#include "kernels/complex_contract.h"
#include "level3/complex/cgemm_mt.h"

namespace qm::l3c {
namespace {

using namespace qm::checks;

// Stored rows of A, B and C in the caller's order (the tables of the checks).
constexpr bool a_rows_m(const Args &a) { return col_major(a) == (a.trans_a == CblasNoTrans); }
constexpr bool b_rows_k(const Args &a) { return col_major(a) == (a.trans_b == CblasNoTrans); }
constexpr bool a_rows_k(const Args &a) { return !a_rows_m(a); }
constexpr bool b_rows_n(const Args &a) { return !b_rows_k(a); }

inline constexpr Rule kGemm[] = {
    negative_rule<&Args::m>(4, kMGemmMsg),
    negative_rule<&Args::n>(5, kNGemmMsg),
    negative_rule<&Args::k>(6, kKGemmMsg),
    order_rule(1),
    trans_a_rule<valid_order>(2),
    ld_rule<&Args::lda, &Args::m, all<valid_order, a_rows_m>>(9, kLdaMMsg),
    ld_rule<&Args::lda, &Args::k, all<valid_order, a_rows_k>>(9, kLdaKMsg),
    {3, all<valid_order, outside<&Args::trans_b, CblasNoTrans, CblasTrans, CblasConjTrans>>,
     kTransBMsg, {lit<111>, lit<112>, lit<113>, val<&Args::trans_b>}},
    ld_rule<&Args::ldb, &Args::k, all<valid_order, b_rows_k>>(11, kLdbKMsg),
    ld_rule<&Args::ldb, &Args::n, all<valid_order, b_rows_n>>(11, kLdbNMsg),
    ld_rule<&Args::ldc, &Args::m, all<valid_order, col_major>>(14, kLdcMMsg),
    ld_rule<&Args::ldc, &Args::n, all<valid_order, row_major>>(14, kLdcNMsg),
};

// alpha*A*A^T or alpha*A^T*A with a zero beta: complex symmetric, and C's
// old contents do not matter.
template <class T>
bool same_array(const T *A, const T *B, int M, int N, int TransA, int TransB, int lda, int ldb,
                const T *beta) {
  return A == B && M == N && TransA != TransB && lda == ldb && beta->real == 0 &&
         TransA != CblasConjTrans && beta->imag == 0 && TransB != CblasConjTrans;
}

template <class T>
void gemm_front(const char *name, int Order, int TransA, int TransB, int M, int N, int K,
                const void *alpha, const void *A, int lda, const void *B, int ldb,
                const void *beta, void *C, int ldc) {
  const Args a{.order = Order, .trans_a = TransA, .trans_b = TransB, .m = M, .n = N, .k = K,
               .lda = lda, .ldb = ldb, .ldc = ldc};
  if (!passes_printed(kGemm, a, name)) return;
  const T *al = static_cast<const T *>(alpha), *be = static_cast<const T *>(beta);
  const T *pa = static_cast<const T *>(A), *pb = static_cast<const T *>(B);
  T *pc = static_cast<T *>(C);
  const bool row = Order == CblasRowMajor;
  // The same-array road: the kernel set's rank-K update of the upper
  // triangle (op(A) = A for the pair (NoTrans, Trans), A^T for (Trans,
  // NoTrans), taken from the left operand of the column-major view) and
  // its reflection onto the lower one.
  if (same_array(pa, pb, M, N, TransA, TransB, lda, ldb, be)) {
    kernels::active_complex_set<T>().same_array(row ? TransB : TransA, N, K, al, pa, lda, be, pc, ldc);
    return;
  }
  if (row)
    gemm_mt<T>(TransB, TransA, N, M, K, al, pb, ldb, pa, lda, be, pc, ldc, MORVA_NTHREADS());
  else
    gemm_mt<T>(TransA, TransB, M, N, K, al, pa, lda, pb, ldb, be, pc, ldc, MORVA_NTHREADS());
}

}  // namespace
}  // namespace qm::l3c

QM_API void cblas_cgemm(const enum CBLAS_ORDER Order, const enum CBLAS_TRANSPOSE TransA,
                        const enum CBLAS_TRANSPOSE TransB, const int M, const int N, const int K,
                        const void *alpha, const void *A, const int lda, const void *B,
                        const int ldb, const void *beta, void *C, const int ldc) {
  qm::l3c::gemm_front<qm::ccomplex>("cblas_cgemm", Order, TransA, TransB, M, N, K, alpha, A, lda,
                                    B, ldb, beta, C, ldc);
}

QM_API void cblas_zgemm(const enum CBLAS_ORDER Order, const enum CBLAS_TRANSPOSE TransA,
                        const enum CBLAS_TRANSPOSE TransB, const int M, const int N, const int K,
                        const void *alpha, const void *A, const int lda, const void *B,
                        const int ldb, const void *beta, void *C, const int ldc) {
  qm::l3c::gemm_front<qm::zcomplex>("cblas_zgemm", Order, TransA, TransB, M, N, K, alpha, A, lda,
                                    B, ldb, beta, C, ldc);
}
