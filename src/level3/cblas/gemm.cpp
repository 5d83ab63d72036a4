// cblas_sgemm and cblas_dgemm: every argument checked in the listed order,
// a row-major call mapped onto the column-major engine (operands, options
// and M, N exchanged), and the call handed to the parallel driver with the
// library's thread count.
#include <quelmor/frame.h>
#include <quelmor/level3.h>

#include "frame/check_reports.h"
#include "level3/gemm/gemm_mt.h"
#include "level3/syrk/same_array.h"

namespace qm::l3 {
namespace {

using namespace qm::checks;

constexpr bool a_plain(const Args &a) { return a.trans_a == CblasNoTrans; }
constexpr bool a_trans(const Args &a) { return a.trans_a != CblasNoTrans; }
constexpr bool b_plain(const Args &a) { return a.trans_b == CblasNoTrans; }
constexpr bool b_trans(const Args &a) { return a.trans_b != CblasNoTrans; }

template <Condition When>
constexpr Rule trans_b_rule(int pos) {
  return {pos, all<When, outside<&Args::trans_b, CblasNoTrans, CblasTrans, CblasConjTrans>>,
          kTransBMsg, {lit<111>, lit<112>, lit<113>, val<&Args::trans_b>}};
}

// (Order 1, TransA 2, TransB 3, M 4, N 5, K 6, alpha, A, lda 9, B, ldb 11,
// beta, C, ldc 14). A bad option is still followed by its ld check, against
// the transposed extent; a bad Order replaces every option and ld check.
inline constexpr Rule kGemm[] = {
    negative_rule<&Args::m>(4, kMGemmMsg),
    negative_rule<&Args::n>(5, kNGemmMsg),
    negative_rule<&Args::k>(6, kKGemmMsg),
    // Column-major: the stored shapes are those of the call.
    trans_a_rule<col_major>(2),
    ld_rule<&Args::lda, &Args::m, all<col_major, a_plain>>(9, kLdaMMsg),
    ld_rule<&Args::lda, &Args::k, all<col_major, a_trans>>(9, kLdaKMsg),
    trans_b_rule<col_major>(3),
    ld_rule<&Args::ldb, &Args::k, all<col_major, b_plain>>(11, kLdbKMsg),
    ld_rule<&Args::ldb, &Args::n, all<col_major, b_trans>>(11, kLdbNMsg),
    ld_rule<&Args::ldc, &Args::m, col_major>(14, kLdcMMsg),
    // Row-major: those of the transposed column-major problem.
    trans_a_rule<row_major>(2),
    ld_rule<&Args::lda, &Args::k, all<row_major, a_plain>>(9, kLdaKMsg),
    ld_rule<&Args::lda, &Args::m, all<row_major, a_trans>>(9, kLdaMMsg),
    trans_b_rule<row_major>(3),
    ld_rule<&Args::ldb, &Args::n, all<row_major, b_plain>>(11, kLdbNMsg),
    ld_rule<&Args::ldb, &Args::k, all<row_major, b_trans>>(11, kLdbKMsg),
    ld_rule<&Args::ldc, &Args::n, row_major>(14, kLdcNMsg),
    order_rule(1),
};

// The product of one array with its own transpose into a fresh C is
// symmetric: a rank-K update of the upper triangle reflected onto the
// lower one (level3/syrk/same_array.h).
template <class T>
bool same_array_road(int order, int TransA, int TransB, int M, int N, int K, T alpha, const T *A,
                     int lda, const T *B, int ldb, T beta, T *C, int ldc) {
  return gemm_same_array<T>(order, TransA, TransB, M, N, K, alpha, A, lda, B, ldb, beta, C, ldc,
                            MORVA_NTHREADS());
}

template <class T>
void cblas_gemm(const char *routine, int Order, int TransA, int TransB, int M, int N, int K,
                T alpha, const T *A, int lda, const T *B, int ldb, T beta, T *C, int ldc) {
  const Args a{.order = Order, .trans_a = TransA, .trans_b = TransB, .m = M, .n = N, .k = K,
               .lda = lda, .ldb = ldb, .ldc = ldc};
  if (!passes_printed(kGemm, a, routine)) return;
  if (same_array_road(Order, TransA, TransB, M, N, K, alpha, A, lda, B, ldb, beta, C, ldc)) return;
  const int nthreads = MORVA_NTHREADS();
  if (Order == CblasColMajor)
    gemm_mt<T>(TransA, TransB, M, N, K, alpha, A, lda, B, ldb, beta, C, ldc, nthreads);
  else
    gemm_mt<T>(TransB, TransA, N, M, K, alpha, B, ldb, A, lda, beta, C, ldc, nthreads);
}

}  // namespace
}  // namespace qm::l3

QM_API void cblas_dgemm(const enum CBLAS_ORDER Order, const enum CBLAS_TRANSPOSE TransA,
                        const enum CBLAS_TRANSPOSE TransB, const int M, const int N, const int K,
                        const double alpha, const double *A, const int lda, const double *B,
                        const int ldb, const double beta, double *C, const int ldc) {
  qm::l3::cblas_gemm<double>("cblas_dgemm", Order, TransA, TransB, M, N, K, alpha, A, lda, B, ldb,
                             beta, C, ldc);
}

QM_API void cblas_sgemm(const enum CBLAS_ORDER Order, const enum CBLAS_TRANSPOSE TransA,
                        const enum CBLAS_TRANSPOSE TransB, const int M, const int N, const int K,
                        const float alpha, const float *A, const int lda, const float *B,
                        const int ldb, const float beta, float *C, const int ldc) {
  qm::l3::cblas_gemm<float>("cblas_sgemm", Order, TransA, TransB, M, N, K, alpha, A, lda, B, ldb,
                            beta, C, ldc);
}
