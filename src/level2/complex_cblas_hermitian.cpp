// cblas_{c,z}{hemv,hbmv,hpmv,her,her2,hpr,hpr2}: checks, the move of
// negative-stride pointers, and the column-major call. A row-major array
// holds the transpose, which for a Hermitian matrix is its conjugate, with
// the other triangle stored: the products run as conj(y) := conj(alpha)*A'*
// conj(x) + conj(beta)*conj(y), the updates on conjugated vectors.
#include "frame/check_reports.h"
#include "common/stride.h"
#include "frame/error.h"
#include "level2/complex_conj.h"
#include "level2/complex_hbmv.h"
#include "level2/complex_hemv.h"
#include "level2/complex_her.h"
#include "level2/complex_rules.h"
#include "matrix/cvector.h"
#include "platform/workspace.h"
#include <quelmor/level2_complex.h>

namespace qm::l2c {
namespace {

using checks::Args;
using checks::passes_printed;

// Element (i,j) of a row-major array is element (j,i) to a column-major driver, so the stored
// triangle changes sides.
constexpr int other_triangle(int u) { return checks::flip_uplo(u); }

// A compile-time tag that lets mv_front hold the row-major conjugation once for all three
// storages.
enum class Mv { hemv, hbmv, hpmv };

// The product of kind K with the driver's arguments; A is the band or
// packed array where K says so.
template <class C, Mv K>
void product(int Uplo, int N, int Kd, const C *alpha, const C *A, int lda, const C *x, int incX,
             const C *beta, C *y, int incY) {
  // Only hbmv uses Kd, and hpmv does not use lda, so their callers may pass 0 for an argument
  // their storage lacks.
  if constexpr (K == Mv::hemv) hemv<C, false>(Uplo, N, alpha, A, lda, x, incX, beta, y, incY);
  else if constexpr (K == Mv::hbmv) hbmv<C>(Uplo, N, Kd, alpha, A, lda, x, incX, beta, y, incY);
  else hpmv<C>(Uplo, N, alpha, A, x, incX, beta, y, incY);
}

// The arguments must have been checked already: any Order but CblasColMajor is handled as
// row-major. In row-major order x is conjugated into a workspace, while y is conjugated in place
// and turned back at the end, so only one buffer is needed. The site is used only if that buffer
// cannot be had.
template <class C, Mv K>
void mv_front(int Order, int Uplo, int N, int Kd, const void *alpha, const void *A, int lda,
              const void *X, int incX, const void *beta, void *Y, int incY, const FailureSite &site) {
  const C *x = first_element(static_cast<const C *>(X), N, incX);
  C *y = first_element(static_cast<C *>(Y), N, incY);
  const C *a = static_cast<const C *>(alpha), *b = static_cast<const C *>(beta);
  const C *pa = static_cast<const C *>(A);
  // In column-major order the array is already what the driver expects, and the scalars go on as
  // pointers.
  if (Order == CblasColMajor) return product<C, K>(Uplo, N, Kd, a, pa, lda, x, incX, b, y, incY);
  const int uplo = other_triangle(Uplo);
  // Local copies are taken because the row-major path needs the conjugates of both scalars.
  const C al = read(a), be = read(b);
  // alpha zero: y := beta*y, and neither A nor x is read.
  if (is_zero(al) || N == 0) return product<C, K>(uplo, N, Kd, &al, pa, lda, x, incX, &be, y, incY);
  // The workspace is requested before y is touched, so a failure returns with y unchanged and not
  // half conjugated.
  auto w = platform::ws_aligned<C>(static_cast<std::size_t>(N));
  if (!w) return report_internal(site);
  const C u = one<C>(), ca = conj(al);
  // w takes conj(alpha)*conj(x), and the product can then run with one. For alpha = 1+2i and x_j =
  // 3i this is (1-2i)*(-3i) = -6-3i, the conjugate of alpha*x_j = -6+3i.
  matrix::moveConj(N, &ca, x, incX, w.data, 1);
  // With beta zero the old y must not count, and by BLAS convention it need not even be set on
  // entry. It is therefore not conjugated first, and the zero is passed on for the product to
  // handle.
  if (is_zero(be)) {
    product<C, K>(uplo, N, Kd, &u, pa, lda, w.data, 1, &be, y, incY);
  } else {
    // conj(beta)*conj(y) is the conjugate of beta*y, so one pass over y both scales and conjugates
    // it.
    const C cb = conj(be);
    scalConj(N, &cb, y, incY);
    // beta has been applied in the pass above, so the product adds to y with a factor of one.
    // Passing beta again would scale y twice.
    product<C, K>(uplo, N, Kd, &u, pa, lda, w.data, 1, &u, y, incY);
  }
  platform::ws_free(w.raw);
  // Both branches leave conj(y) behind, and this last pass with factor one turns it into y. The
  // early returns above never conjugate y and must not come through here.
  scalConj(N, &u, y, incY);
}

// The row-major array holds conj(A), and conj(A + alpha*x*x^H) = conj(A) + alpha*w*w^H with w =
// conj(x). alpha is real, so it needs no conjugation and goes to the driver as it is.
template <class C, bool Packed>
void her_front(int Order, int Uplo, int N, real_t<C> alpha, const void *X, int incX, void *A, int lda,
               const FailureSite &site) {
  const C *x = first_element(static_cast<const C *>(X), N, incX);
  C *pa = static_cast<C *>(A);
  if (Order == CblasColMajor) return her<C, Packed>(Uplo, N, alpha, x, incX, pa, lda);
  const int uplo = other_triangle(Uplo);
  // With alpha zero or N zero the vector contributes nothing, so it can go in unconjugated and no
  // workspace is needed.
  if (alpha == 0 || N == 0) return her<C, Packed>(uplo, N, alpha, x, incX, pa, lda);
  auto w = platform::ws_aligned<C>(static_cast<std::size_t>(N));
  // A has not been touched yet, so a failure leaves it as it was.
  if (!w) return report_internal(site);
  const C u = one<C>();
  // The factor is one: this is a plain conjugated copy, packed to stride 1.
  matrix::moveConj(N, &u, x, incX, w.data, 1);
  her<C, Packed>(uplo, N, alpha, w.data, 1, pa, lda);
  platform::ws_free(w.raw);
}

// The column-major update is A += alpha*x*y^H + conj(alpha)*y*x^H. Its transpose is A^T +=
// alpha*conj(y)*x^T + conj(alpha)*conj(x)*y^T, which is again a rank-2 Hermitian update, with
// factor one, of the vectors alpha*conj(y) and conj(x).
template <class C, bool Packed>
void her2_front(int Order, int Uplo, int N, const void *alpha, const void *X, int incX, const void *Y,
                int incY, void *A, int lda, const FailureSite &site) {
  const C *x = first_element(static_cast<const C *>(X), N, incX);
  const C *y = first_element(static_cast<const C *>(Y), N, incY);
  const C *a = static_cast<const C *>(alpha);
  C *pa = static_cast<C *>(A);
  if (Order == CblasColMajor) return her2<C, Packed>(Uplo, N, a, x, incX, y, incY, pa, lda);
  const int uplo = other_triangle(Uplo);
  const C al = read(a);
  // The vectors are exchanged as in the full path but not conjugated, since neither contributes
  // when alpha or N is zero.
  if (is_zero(al) || N == 0) return her2<C, Packed>(uplo, N, &al, y, incY, x, incX, pa, lda);
  // Both vectors need conjugating, and the caller's are const, so each gets a buffer of N
  // elements.
  auto wx = platform::ws_aligned<C>(static_cast<std::size_t>(N));
  auto wy = platform::ws_aligned<C>(static_cast<std::size_t>(N));
  // Both requests are tested together, so there is a single report whichever one failed, and A is
  // still unchanged.
  if (!wx || !wy) {
    // Neither buffer outlives a failure.
    platform::ws_free(wx.raw);
    platform::ws_free(wy.raw);
    return report_internal(site);
  }
  // alpha goes into the copy of y only. The driver's second term conjugates this vector again and
  // so yields the conj(alpha) it needs; putting alpha into both copies would apply it twice.
  matrix::moveConj(N, &al, y, incY, wy.data, 1);
  matrix::copyConj(N, x, incX, wx.data, 1);
  const C u = one<C>();
  // wy stands in the place of x and wx in that of y. In the other order alpha and conj(alpha)
  // would change places, which gives a wrong result for a complex alpha.
  her2<C, Packed>(uplo, N, &u, wy.data, 1, wx.data, 1, pa, lda);
  platform::ws_free(wx.raw);
  platform::ws_free(wy.raw);
}

// Source path of a front end's allocation report: the directory of its
// precision and the routine's name.
#define QM_SITE(C, r, cond, lc, lz)                                                      \
  FailureSite {                                                                        \
    per<C>("BLAS/Tuned/Level 2/Single Complex/Intel/cblas_c" r,                        \
           "BLAS/Tuned/Level 2/Double Complex/Intel/cblas_z" r),                       \
        cond, per<C>(lc, lz)                                                           \
  }
// The condition text for the reports of her2 and hpr2, which need two buffers; the routines with
// one buffer give "vx".
inline constexpr char kBoth[] = "vx != ((void *)0) && vy != ((void *)0)";

// Each of these wrappers pairs a check table with a front: the checks run on the caller's Order
// and Uplo, and only then does the front map them. The failure site is built on every call but
// used only when an allocation fails.
template <class C>
void hemv_api(const char *routine, int Order, int Uplo, int N, const void *alpha, const void *A,
              int lda, const void *X, int incX, const void *beta, void *Y, int incY) {
  if (!passes_printed(rules::kHemv, Args{.order = Order, .uplo = Uplo, .n = N, .lda = lda, .incx = incX, .incy = incY}, routine)) return;
  mv_front<C, Mv::hemv>(Order, Uplo, N, 0, alpha, A, lda, X, incX, beta, Y, incY, QM_SITE(C, "hemv", "vx", 88, 89));
}
// The only product that carries a bandwidth. One K describes both sides of the diagonal, so
// row-major order leaves it unchanged.
template <class C>
void hbmv_api(const char *routine, int Order, int Uplo, int N, int K, const void *alpha, const void *A,
              int lda, const void *X, int incX, const void *beta, void *Y, int incY) {
  if (!passes_printed(rules::kHbmv, Args{.order = Order, .uplo = Uplo, .n = N, .k = K, .lda = lda, .incx = incX, .incy = incY}, routine)) return;
  mv_front<C, Mv::hbmv>(Order, Uplo, N, K, alpha, A, lda, X, incX, beta, Y, incY, QM_SITE(C, "hbmv", "vx", 90, 91));
}
// Packed storage has no leading dimension: the check gets none, and the 0 passed for lda is
// ignored by product.
template <class C>
void hpmv_api(const char *routine, int Order, int Uplo, int N, const void *alpha, const void *Ap,
              const void *X, int incX, const void *beta, void *Y, int incY) {
  if (!passes_printed(rules::kHpmv, Args{.order = Order, .uplo = Uplo, .n = N, .incx = incX, .incy = incY}, routine)) return;
  mv_front<C, Mv::hpmv>(Order, Uplo, N, 0, alpha, Ap, 0, X, incX, beta, Y, incY, QM_SITE(C, "hpmv", "vx", 86, 87));
}
// alpha has the real type of C: a complex factor would not keep the updated matrix Hermitian.
template <class C>
void her_api(const char *routine, int Order, int Uplo, int N, real_t<C> alpha, const void *X, int incX,
             void *A, int lda) {
  if (!passes_printed(rules::kHer, Args{.order = Order, .uplo = Uplo, .n = N, .lda = lda, .incx = incX}, routine)) return;
  her_front<C, false>(Order, Uplo, N, alpha, X, incX, A, lda, QM_SITE(C, "her", "vx", 76, 77));
}
template <class C>
void hpr_api(const char *routine, int Order, int Uplo, int N, real_t<C> alpha, const void *X, int incX,
             void *Ap) {
  if (!passes_printed(rules::kHpr, Args{.order = Order, .uplo = Uplo, .n = N, .incx = incX}, routine)) return;
  // The 1 only fills the lda parameter that her_front shares between full and packed storage.
  her_front<C, true>(Order, Uplo, N, alpha, X, incX, Ap, 1, QM_SITE(C, "hpr", "vx", 73, 74));
}
// alpha is complex here, because the two terms of the update are each other's conjugate transpose
// and their sum stays Hermitian.
template <class C>
void her2_api(const char *routine, int Order, int Uplo, int N, const void *alpha, const void *X, int incX,
              const void *Y, int incY, void *A, int lda) {
  if (!passes_printed(rules::kHer2, Args{.order = Order, .uplo = Uplo, .n = N, .lda = lda, .incx = incX, .incy = incY}, routine)) return;
  her2_front<C, false>(Order, Uplo, N, alpha, X, incX, Y, incY, A, lda, QM_SITE(C, "her2", kBoth, 81, 82));
}
// Shares her2_front with her2_api, so the exchange and conjugation of the vectors are the same for
// packed storage.
template <class C>
void hpr2_api(const char *routine, int Order, int Uplo, int N, const void *alpha, const void *X, int incX,
              const void *Y, int incY, void *Ap) {
  if (!passes_printed(rules::kHpr2, Args{.order = Order, .uplo = Uplo, .n = N, .incx = incX, .incy = incY}, routine)) return;
  her2_front<C, true>(Order, Uplo, N, alpha, X, incX, Y, incY, Ap, 1, QM_SITE(C, "hpr2", kBoth, 78, 79));
}
#undef QM_SITE

}  // namespace
}  // namespace qm::l2c

using namespace qm;
using namespace qm::l2c;
using O = const enum CBLAS_ORDER;
using U = const enum CBLAS_UPLO;

// The exported products take alpha and beta by pointer, as complex values, and differ by precision
// only in the template argument and the reported name.
QM_API void cblas_chemv(O Order, U Uplo, const int N, const void *alpha, const void *A, const int lda,
                        const void *X, const int incX, const void *beta, void *Y, const int incY) {
  hemv_api<ccomplex>("cblas_chemv", Order, Uplo, N, alpha, A, lda, X, incX, beta, Y, incY);
}
QM_API void cblas_zhemv(O Order, U Uplo, const int N, const void *alpha, const void *A, const int lda,
                        const void *X, const int incX, const void *beta, void *Y, const int incY) {
  hemv_api<zcomplex>("cblas_zhemv", Order, Uplo, N, alpha, A, lda, X, incX, beta, Y, incY);
}
QM_API void cblas_chbmv(O Order, U Uplo, const int N, const int K, const void *alpha, const void *A,
                        const int lda, const void *X, const int incX, const void *beta, void *Y,
                        const int incY) {
  hbmv_api<ccomplex>("cblas_chbmv", Order, Uplo, N, K, alpha, A, lda, X, incX, beta, Y, incY);
}
QM_API void cblas_zhbmv(O Order, U Uplo, const int N, const int K, const void *alpha, const void *A,
                        const int lda, const void *X, const int incX, const void *beta, void *Y,
                        const int incY) {
  hbmv_api<zcomplex>("cblas_zhbmv", Order, Uplo, N, K, alpha, A, lda, X, incX, beta, Y, incY);
}
QM_API void cblas_chpmv(O Order, U Uplo, const int N, const void *alpha, const void *Ap, const void *X,
                        const int incX, const void *beta, void *Y, const int incY) {
  hpmv_api<ccomplex>("cblas_chpmv", Order, Uplo, N, alpha, Ap, X, incX, beta, Y, incY);
}
QM_API void cblas_zhpmv(O Order, U Uplo, const int N, const void *alpha, const void *Ap, const void *X,
                        const int incX, const void *beta, void *Y, const int incY) {
  hpmv_api<zcomplex>("cblas_zhpmv", Order, Uplo, N, alpha, Ap, X, incX, beta, Y, incY);
}
// For the rank-1 updates alpha comes by value as a real number, float or double to match the
// precision, and not through a pointer.
QM_API void cblas_cher(O Order, U Uplo, const int N, const float alpha, const void *X, const int incX,
                       void *A, const int lda) {
  her_api<ccomplex>("cblas_cher", Order, Uplo, N, alpha, X, incX, A, lda);
}
QM_API void cblas_zher(O Order, U Uplo, const int N, const double alpha, const void *X, const int incX,
                       void *A, const int lda) {
  her_api<zcomplex>("cblas_zher", Order, Uplo, N, alpha, X, incX, A, lda);
}
QM_API void cblas_chpr(O Order, U Uplo, const int N, const float alpha, const void *X, const int incX,
                       void *Ap) {
  hpr_api<ccomplex>("cblas_chpr", Order, Uplo, N, alpha, X, incX, Ap);
}
QM_API void cblas_zhpr(O Order, U Uplo, const int N, const double alpha, const void *X, const int incX,
                       void *Ap) {
  hpr_api<zcomplex>("cblas_zhpr", Order, Uplo, N, alpha, X, incX, Ap);
}
// The rank-2 updates go back to a complex alpha behind a void pointer.
QM_API void cblas_cher2(O Order, U Uplo, const int N, const void *alpha, const void *X, const int incX,
                        const void *Y, const int incY, void *A, const int lda) {
  her2_api<ccomplex>("cblas_cher2", Order, Uplo, N, alpha, X, incX, Y, incY, A, lda);
}
QM_API void cblas_zher2(O Order, U Uplo, const int N, const void *alpha, const void *X, const int incX,
                        const void *Y, const int incY, void *A, const int lda) {
  her2_api<zcomplex>("cblas_zher2", Order, Uplo, N, alpha, X, incX, Y, incY, A, lda);
}
QM_API void cblas_chpr2(O Order, U Uplo, const int N, const void *alpha, const void *X, const int incX,
                        const void *Y, const int incY, void *Ap) {
  hpr2_api<ccomplex>("cblas_chpr2", Order, Uplo, N, alpha, X, incX, Y, incY, Ap);
}
QM_API void cblas_zhpr2(O Order, U Uplo, const int N, const void *alpha, const void *X, const int incX,
                        const void *Y, const int incY, void *Ap) {
  hpr2_api<zcomplex>("cblas_zhpr2", Order, Uplo, N, alpha, X, incX, Y, incY, Ap);
}
