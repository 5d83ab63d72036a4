// CBLAS front ends of the real rank-K and rank-2k updates: the checks in
// their order, then the row-major mapping onto the column-major drivers.
#include <quelmor/frame.h>
#include <quelmor/level3.h>

#include "frame/check_reports.h"
#include "level3/syrk/rank_update.h"

namespace {

using namespace qm::checks;

// The accepted set is fixed at all three CBLAS values. V only supplies the values that go with
// Msg, so a shorter V changes the report and not what passes. Under a bad Order this rule stays
// silent and leaves the error to order_rule.
template <const char *Msg, Value... V>
constexpr Rule trans_rule(int pos) {
  return {pos, all<valid_order, outside<&Args::trans_a, CblasNoTrans, CblasTrans, CblasConjTrans>>,
          Msg, {V...}};
}

// The number in each rule is the argument's place in the cblas_?syrk list, counted from 1, so Uplo
// is 2 and ldc is 11; it must follow any change of the signature. Whether lda is held to N or to K
// depends on the stored shape of A, hence the two rules, while C is N x N in either order.
inline constexpr Rule kSyrk[] = {
    uplo_rule(2, kUPLOMsg),
    negative_rule<&Args::n>(4, kNItMsg),
    negative_rule<&Args::k>(5, kKItMsg),
    order_rule(1),
    trans_rule<kTrans3Msg, lit<111>, lit<112>, lit<113>, val<&Args::trans_a>>(3),
    ld_rule<&Args::lda, &Args::n, all<valid_order, n_rows>>(8, kLdaNMsg),
    ld_rule<&Args::lda, &Args::k, all<valid_order, k_rows>>(8, kLdaKMsg),
    ld_rule<&Args::ldc, &Args::n>(11, kLdcNMsg),
};

// The message names 111 and 112 only, although 113 passes.
inline constexpr Rule kSyr2k[] = {
    uplo_rule(2, kUPLOMsg),
    negative_rule<&Args::n>(4, kNItMsg),
    negative_rule<&Args::k>(5, kKItMsg),
    order_rule(1),
    trans_rule<kTrans2Msg, lit<111>, lit<112>, val<&Args::trans_a>>(3),
    ld_rule<&Args::lda, &Args::n, all<valid_order, n_rows>>(8, kLdaNMsg),
    ld_rule<&Args::lda, &Args::k, all<valid_order, k_rows>>(8, kLdaKMsg),
    ld_rule<&Args::ldb, &Args::n, all<valid_order, n_rows>>(10, kLdbNMsg),
    ld_rule<&Args::ldb, &Args::k, all<valid_order, k_rows>>(10, kLdbKMsg),
    ld_rule<&Args::ldc, &Args::n>(13, kLdcNMsg),
};

template <class T>
void syrk(const char *name, int Order, int Uplo, int Trans, int N, int K, T alpha, const T *A,
          int lda, T beta, T *C, int ldc) {
  const Args a{.order = Order, .uplo = Uplo, .trans_a = Trans, .n = N, .k = K, .lda = lda,
               .ldc = ldc};
  if (!passes_printed(kSyrk, a, name)) return;
  // A row-major array read by columns is its transpose, and the upper triangle of C becomes the
  // lower one. With N = 2, K = 3 and NoTrans, the rows of A read as the columns of a 3 x 2 matrix,
  // so Trans is needed to form the same 2 x 2 product. N, K and the leading dimensions stay as
  // they are. The flips follow the checks, which must see the caller's own values.
  if (Order == CblasRowMajor) Uplo = flip_uplo(Uplo), Trans = flip_trans(Trans, Elem::real);
  qm::l3::syrk_mt<T>(Uplo, Trans, N, K, alpha, A, lda, beta, C, ldc, MORVA_NTHREADS());
}

template <class T>
void syr2k(const char *name, int Order, int Uplo, int Trans, int N, int K, T alpha, const T *A,
           int lda, const T *B, int ldb, T beta, T *C, int ldc) {
  const Args a{.order = Order, .uplo = Uplo, .trans_a = Trans, .n = N, .k = K, .lda = lda,
               .ldb = ldb, .ldc = ldc};
  if (!passes_printed(kSyr2k, a, name)) return;
  // One flipped Trans serves both operands, since A and B turn into their transposes together.
  // They keep their places because op(A)*op(B)^T + op(B)*op(A)^T is the same sum when they are
  // exchanged.
  if (Order == CblasRowMajor) Uplo = flip_uplo(Uplo), Trans = flip_trans(Trans, Elem::real);
  qm::l3::syr2k_mt<T>(Uplo, Trans, N, K, alpha, A, lda, B, ldb, beta, C, ldc, MORVA_NTHREADS());
}

}  // namespace

QM_API void cblas_ssyrk(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo,
                        const enum CBLAS_TRANSPOSE Trans, const int N, const int K,
                        const float alpha, const float *A, const int lda, const float beta,
                        float *C, const int ldc) {
  syrk<float>("cblas_ssyrk", Order, Uplo, Trans, N, K, alpha, A, lda, beta, C, ldc);
}
QM_API void cblas_dsyrk(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo,
                        const enum CBLAS_TRANSPOSE Trans, const int N, const int K,
                        const double alpha, const double *A, const int lda, const double beta,
                        double *C, const int ldc) {
  syrk<double>("cblas_dsyrk", Order, Uplo, Trans, N, K, alpha, A, lda, beta, C, ldc);
}
QM_API void cblas_ssyr2k(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo,
                         const enum CBLAS_TRANSPOSE Trans, const int N, const int K,
                         const float alpha, const float *A, const int lda, const float *B,
                         const int ldb, const float beta, float *C, const int ldc) {
  syr2k<float>("cblas_ssyr2k", Order, Uplo, Trans, N, K, alpha, A, lda, B, ldb, beta, C, ldc);
}
// With B and ldb in the list, ldb is argument 10 and ldc 13, the positions kSyr2k carries.
QM_API void cblas_dsyr2k(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo,
                         const enum CBLAS_TRANSPOSE Trans, const int N, const int K,
                         const double alpha, const double *A, const int lda, const double *B,
                         const int ldb, const double beta, double *C, const int ldc) {
  syr2k<double>("cblas_dsyr2k", Order, Uplo, Trans, N, K, alpha, A, lda, B, ldb, beta, C, ldc);
}
