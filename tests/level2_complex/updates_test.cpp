// GERC, GERU, HER, HER2, HPR and HPR2 of both complex precisions against the
// long-double oracle: both orders and triangles, strides of both signs,
// scalar classes, block sizes crossed. The unstored triangle holds NaN; it
// stays as it was, and every updated diagonal element has an imaginary part
// of exactly +0.
#include <gtest/gtest.h>

#include "api.h"
#include "harness.h"

namespace {

using namespace qmc;

// Empty fixture that only carries the element type, so each typed test below runs once in single
// and once in double complex.
template <class C> class Updates : public ::testing::Test {};
using Precisions = ::testing::Types<TVX_ccomplex_t, TVX_zcomplex_t>;
TYPED_TEST_SUITE(Updates, Precisions);

// Every part is exact in single precision, so narrowing alpha for the call loses nothing and the
// oracle can use the long double value. {0, 1} matters for rank 1, which takes only the real part
// and so sees zero.
const lcplx kAlphas[] = {{1, 0}, {2, -1}, {0, 1}, {-0.5, 0}, {0, 0}};
const int kStrides[][2] = {{1, 1}, {-1, 1}, {3, -2}, {-2, -3}};
constexpr int kOrders[] = {CblasColMajor, CblasRowMajor};

// Runs one GER and compares the whole array with the update computed in long double. m and n are
// the caller's logical shape; s holds the matrix as it lies in memory, transposed for row-major.
template <class C> void check_ger(bool conj, int order, long m, long n, int incx, int incy, lcplx alpha) {
  const Mat a = random_mat<C>(m, n, 3);
  const bool col = order == CblasColMajor;
  const Mat s = col ? a : a.transposed();
  // The leading dimension is one more than the stored rows, and the max keeps it positive for an
  // empty shape. Row-major 3 x 7 is stored as 7 x 3 with leading dimension 8.
  Stored<C> st = store<C>(s, {Kind::full, std::max(s.rows, 1L) + 1});
  const auto xv = random_vec<C>(m, 4), yv = random_vec<C>(n, 5);
  Vec<C> x(xv, incx), y(yv, incy);
  const C al = el<C>(alpha);
  (conj ? Api<C>::gerc : Api<C>::geru)(CBLAS_ORDER(order), static_cast<int>(m), static_cast<int>(n), &al,
                                      x.data(), incx, y.data(), incy, st.a.data(), static_cast<int>(st.a.size() ? std::max(s.rows, 1L) + 1 : 1));
  EXPECT_TRUE(x.untouched() && y.untouched());
  // With nothing to add, the array must keep its exact bits, so this compares for change and not
  // within rounding.
  if (alpha == lcplx(0) || m == 0 || n == 0) {
    EXPECT_TRUE(st.a.changed().empty() && st.a.guards_intact());
    return;
  }
  Mat want = s, mag(s.rows, s.cols);
  for (long i = 0; i < m; ++i)
    for (long j = 0; j < n; ++j) {
      const lcplx yj = conj ? std::conj(yv[j]) : yv[j];
      const lcplx d = alpha * xv[i] * yj;
      // Maps logical (i, j) to its stored place: in row-major, element (2, 5) is checked at (5,
      // 2).
      const long r = col ? i : j, q = col ? j : i;
      want(r, q) += d;
      mag(r, q) = std::abs(s(r, q)) + std::abs(alpha) * std::abs(xv[i]) * std::abs(yj);
    }
  expect_update(st, want, mag, 2, false);
}

TYPED_TEST(Updates, GercGeru) {
  // Empty in either dimension, single element, wide, tall and square; 1400 and 340 rows go past
  // the block sizes 1360 and 336.
  const long shapes[][2] = {{0, 3}, {3, 0}, {1, 1}, {5, 3}, {3, 7}, {100, 3}, {100, 7}, {17, 17}, {1400, 2}, {340, 3}};
  for (bool conj : {true, false})
    for (int order : kOrders)
      for (auto &sh : shapes)
        for (auto &st : kStrides)
          for (auto alpha : kAlphas) {
            SCOPED_TRACE(testing::Message() << (conj ? "gerc" : "geru") << " order " << order << " m " << sh[0]
                                            << " n " << sh[1] << " inc " << st[0] << "," << st[1] << " alpha "
                                            << (double)alpha.real() << "," << (double)alpha.imag());
            check_ger<TypeParam>(conj, order, sh[0], sh[1], st[0], st[1], alpha);
            // Stops at the first failing combination, while its trace is in scope, as the loops
            // would otherwise go on through hundreds more.
            if (testing::Test::HasFailure()) return;
          }
}

// rank 1: alpha real; rank 2: alpha complex.
template <class C>
void check_her(bool rank2, bool packed, int order, int uplo, long n, int incx, int incy, lcplx alpha) {
  const Mat a = random_herm<C>(n, 6);
  const bool col = order == CblasColMajor;
  const Mat s = col ? a : a.transposed();
  // Transposing for row-major swaps the triangles: row-major upper gives false here, since element
  // (0, 1) is stored at (1, 0), below the diagonal.
  const bool upper = (uplo == CblasUpper) == col;
  Layout l{};
  if (packed) l = {upper ? Kind::packed_upper : Kind::packed_lower};
  else l = {upper ? Kind::upper : Kind::lower, std::max(n, 1L) + 3};
  Stored<C> st = store<C>(s, l);
  const auto xv = random_vec<C>(n, 4), yv = random_vec<C>(n, 5);
  Vec<C> x(xv, incx), y(yv, incy);
  const auto o = CBLAS_ORDER(order);
  const auto u = CBLAS_UPLO(uplo);
  const int ni = static_cast<int>(n), lda = static_cast<int>(l.lda);
  using Real = typename Api<C>::real;
  const C al = el<C>(alpha);
  // HER and HPR take a real scalar, so the imaginary part of alpha is dropped here and again in
  // eff for the oracle.
  const Real ar = static_cast<Real>(alpha.real());
  if (!rank2 && !packed) Api<C>::her(o, u, ni, ar, x.data(), incx, st.a.data(), lda);
  if (!rank2 && packed) Api<C>::hpr(o, u, ni, ar, x.data(), incx, st.a.data());
  if (rank2 && !packed) Api<C>::her2(o, u, ni, &al, x.data(), incx, y.data(), incy, st.a.data(), lda);
  if (rank2 && packed) Api<C>::hpr2(o, u, ni, &al, x.data(), incx, y.data(), incy, st.a.data());
  EXPECT_TRUE(x.untouched() && y.untouched());
  const lcplx eff = rank2 ? alpha : lcplx(alpha.real(), 0);
  // Rank 1 with alpha {0, 1} ends here too: eff is zero, so even the diagonal's imaginary parts
  // must stay as they were.
  if (eff == lcplx(0) || n == 0) {
    EXPECT_TRUE(st.a.changed().empty() && st.a.guards_intact());  // diagonal imaginary parts included
    return;
  }
  // The logical update, then its view in the storage's order.
  Mat upd(n, n), mag(n, n);
  for (long i = 0; i < n; ++i)
    for (long j = 0; j < n; ++j) {
      // The second rank 2 term is the conjugate transpose of the first, which keeps the sum
      // Hermitian and its diagonal real.
      lcplx d = rank2 ? eff * xv[i] * std::conj(yv[j]) + std::conj(eff) * yv[i] * std::conj(xv[j])
                      : eff * xv[i] * std::conj(xv[j]);
      // Both triangles are computed from the logical matrix; transposing happens once, at the
      // comparison.
      upd(i, j) = a(i, j) + d;
      // One bound serves both ranks: the product of sums covers |x_i||y_j| and |y_i||x_j| as well
      // as rank 1's |x_i||x_j|.
      mag(i, j) = std::abs(a(i, j)) + 2 * std::abs(eff) * (std::abs(xv[i]) + std::abs(yv[i])) *
                                          (std::abs(xv[j]) + std::abs(yv[j]));
    }
  expect_update(st, col ? upd : upd.transposed(), col ? mag : mag.transposed(), 3, true);
}

TYPED_TEST(Updates, HerHprHer2Hpr2) {
  const long sizes[] = {0, 1, 2, 8, 9, 17, 40};
  for (bool rank2 : {false, true})
    for (bool packed : {false, true})
      for (int order : kOrders)
        for (int uplo : {CblasUpper, CblasLower})
          for (long n : sizes)
            for (auto &st : kStrides)
              for (auto alpha : kAlphas) {
                SCOPED_TRACE(testing::Message() << (rank2 ? "rank2" : "rank1") << (packed ? " packed" : " full")
                                                << " order " << order << " uplo " << uplo << " n " << n << " inc "
                                                << st[0] << "," << st[1] << " alpha " << (double)alpha.real()
                                                << "," << (double)alpha.imag());
                check_her<TypeParam>(rank2, packed, order, uplo, n, st[0], st[1], alpha);
                if (testing::Test::HasFailure()) return;
              }
}

// Block sizes 1360 (single) and 336 (double) crossed.
TYPED_TEST(Updates, HermitianAcrossBlocks) {
  for (bool rank2 : {false, true})
    for (bool packed : {false, true})
      for (int uplo : {CblasUpper, CblasLower})
        for (long n : {337L, 1361L}) {
          // The oracle costs n squared long double steps, so 1361 runs only for full storage in
          // single precision; 337 runs for every combination.
          if (n > 400 && (sizeof(TypeParam) == 16 || packed)) continue;
          SCOPED_TRACE(testing::Message() << (rank2 ? "rank2" : "rank1") << (packed ? " packed" : " full")
                                          << " uplo " << uplo << " n " << n);
          check_her<TypeParam>(rank2, packed, CblasColMajor, uplo, n, 1, 2, {2, -1});
          if (testing::Test::HasFailure()) return;
        }
}

}  // namespace
