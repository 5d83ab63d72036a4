// Symmetric products (SYMV, SBMV, SPMV) and updates (SYR, SPR, SYR2, SPR2)
// in both precisions against the long-double oracle: both orders and
// triangles, strides of both signs (INT_MIN for one element), the scalar
// classes, band widths from 0 past N, block edges of the walks; the other
// triangle and the slots outside the band hold NaN and are never read or
// written; beta = 0 ignores NaN in y; alpha = 0 reads neither A nor x.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "real_storage.h"

namespace {

using namespace qml2;

enum class Fn { symv, sbmv, spmv };
// Band storage belongs to sbmv alone; symv keeps the full square and spmv packs its triangle. The
// overload on Up below follows the same scheme without a band.
Store store_of(Fn f) { return f == Fn::symv ? Store::full : f == Fn::sbmv ? Store::band : Store::packed; }

struct MvCase {
  Fn fn;
  int order, uplo, n, k, incx, incy;
  double alpha, beta;
  // Fills the elements of y with NaN before the call; meant for beta = 0, where the old y must not
  // reach the result.
  bool nan_y = false;
};

std::string describe(const MvCase &c) {
  return std::string(store_name(store_of(c.fn))) + " order " + std::to_string(c.order) + " uplo " +
         std::to_string(c.uplo) + " n " + std::to_string(c.n) + " k " + std::to_string(c.k) +
         " inc " + std::to_string(c.incx) + "," + std::to_string(c.incy) + " alpha " +
         std::to_string(c.alpha) + " beta " + std::to_string(c.beta);
}

// p is pasted into the routine name, s or d. The macro relies on the local names of call() (c, o,
// u, alpha, beta) and on its parameters; spmv is the one routine that takes no lda.
#define QM_SYM_CALLS(p)                                                                           \
  if (c.fn == Fn::symv) cblas_##p##symv(o, u, c.n, alpha, a, lda, x, c.incx, beta, y, c.incy);    \
  else if (c.fn == Fn::sbmv) cblas_##p##sbmv(o, u, c.n, c.k, alpha, a, lda, x, c.incx, beta, y, c.incy); \
  else cblas_##p##spmv(o, u, c.n, alpha, a, x, c.incx, beta, y, c.incy);
// The branch is chosen at compile time: with T = double the float calls are discarded, so pointers
// of the wrong type never meet a CBLAS prototype.
template <class T> void call(const MvCase &c, const T *a, int lda, const T *x, T *y) {
  const auto o = CBLAS_ORDER(c.order);
  const auto u = CBLAS_UPLO(c.uplo);
  const T alpha = T(c.alpha), beta = T(c.beta);
  if constexpr (std::is_same_v<T, float>) {
    QM_SYM_CALLS(s)
  } else {
    QM_SYM_CALLS(d)
  }
}
#undef QM_SYM_CALLS

// Row-major Upper occupies memory as column-major Lower does, so the order flips the triangle. The
// matrix is symmetric, so this flip is all the oracle needs to handle both orders.
bool view_upper(int order, int uplo) { return (uplo == CblasUpper) != (order == CblasRowMajor); }

// The symmetric matrix from its stored triangle.
template <class T> ld sym(const Stored<T> &m, bool upper, int i, int j) {
  // An element of the triangle that is not stored is read from its mirror: with upper storage (3,
  // 1) comes from (1, 3). Reading it directly would bring NaN into the oracle.
  return (upper ? i <= j : i >= j) ? m.at(i, j) : m.at(j, i);
}

// Builds one case, calls the routine, then checks that A, x and the gaps of y are untouched before
// it compares each element of y with a dense long-double sum.
template <class T> void check(const MvCase &c) {
  SCOPED_TRACE(describe(c));
  const bool upper = view_upper(c.order, c.uplo);
  Stored<T> m = make_triangle<T>(store_of(c.fn), upper, c.n, c.k, false, random_values(21), 1);
  Vec<T> x(c.n, c.incx, 22), y(c.n, c.incy, 23);
  if (c.nan_y) {
    for (int i = 0; i < c.n; ++i) y.set(i, std::numeric_limits<T>::quiet_NaN());
    // Takes the NaN values as the new saved state; otherwise the checks below would compare y with
    // the random values it held before.
    y.g.snapshot();
  }
  call<T>(c, m.a.data(), m.lda, x.p(), y.p());
  EXPECT_TRUE(m.a.changed().empty() && m.a.guards_intact());
  EXPECT_TRUE(x.g.changed().empty());
  EXPECT_TRUE(y.only_elements_changed());
  for (int i = 0; i < c.n; ++i) {
    const T got = y.get(i), old = y.saved(i);
    // With alpha = 0 and beta = 1 there is nothing to compute, so y must keep its exact bits and
    // no tolerance applies.
    if (c.alpha == 0 && c.beta == 1) {
      EXPECT_TRUE(qmtest::same_bits(got, old)) << "i=" << i;
      continue;
    }
    // beta = 0 is a case of its own because 0 * NaN is NaN. mag adds up the sizes of the terms so
    // that cancellation does not shrink the allowance: terms 6, 5 and -11 give want 0 but mag 22.
    ld want = c.beta == 0 ? 0 : ld(c.beta) * old, mag = std::fabs(want);
    if (c.alpha != 0)
      for (int j = 0; j < c.n; ++j) {
        const ld p = ld(c.alpha) * sym(m, upper, i, j) * x.saved(j);
        want += p, mag += std::fabs(p);
      }
    EXPECT_TRUE(near(got, want, mag, c.n + 3)) << "i=" << i << " got " << got << " want " << (double)want;
    if (testing::Test::HasFailure()) return;
  }
}

constexpr int kOrders[] = {CblasColMajor, CblasRowMajor};
constexpr int kUplos[] = {CblasUpper, CblasLower};

template <class T> void product_sweep(Fn fn) {
  const int strides[][2] = {{1, 1}, {1, 2}, {-3, 1}, {2, -1}, {-1, -3}};
  const double scalars[][2] = {{1, 0}, {3, 1}, {1, 1}, {0, 0}, {0, 1}, {-1.5, 0.5}, {1, 2}};
  // n = 0 must leave everything alone. For small n the list of k repeats values, which costs time
  // only; n + 5 is a band wider than the matrix.
  for (int n : {0, 1, 3, 4, 5, 8, 17, 40})
    for (int k : fn == Fn::sbmv ? std::vector<int>{0, 1, 2, 5, std::max(n - 1, 0), n + 5} : std::vector<int>{0})
      for (int order : kOrders)
        for (int uplo : kUplos) {
          for (auto &st : strides)
            for (auto &sc : scalars) check<T>({fn, order, uplo, n, k, st[0], st[1], sc[0], sc[1]});
          check<T>({fn, order, uplo, n, k, 1, 1, 2.0, 0.0, true});
          check<T>({fn, order, uplo, n, k, 3, 1, 1.0, 0.0, true});
          // With at most one element the stride is never stepped, so even INT_MIN, which has no
          // positive counterpart in int, is legal.
          if (n <= 1)
            for (double a : {0.0, 2.0}) check<T>({fn, order, uplo, n, k, INT_MIN, INT_MIN, a, 0.5});
          // HasFailure covers the whole test, so once the float sweep fails, the double sweep
          // stops after its first combination too.
          if (testing::Test::HasFailure()) return;
        }
}
TEST(SymmetricProducts, AgainstOracle) {
  for (Fn fn : {Fn::symv, Fn::sbmv, Fn::spmv}) {
    product_sweep<float>(fn);
    product_sweep<double>(fn);
  }
}

// Edges of the diagonal-block walk (192 double, 352 single) and of the band
// clipping inside it.
template <class T> void product_blocks(int nb) {
  // The band nb + 7 is wider than the matrix for the three sizes around nb, and crosses the block
  // edge inside the matrix from 2 * nb on.
  for (Fn fn : {Fn::symv, Fn::sbmv, Fn::spmv})
    for (int n : {nb - 1, nb, nb + 1, 2 * nb, 2 * nb + 5})
      for (int uplo : kUplos)
        for (int k : fn == Fn::sbmv ? std::vector<int>{0, 2, 10, nb + 7} : std::vector<int>{0}) {
          check<T>({fn, CblasColMajor, uplo, n, k, 1, 1, 1.0, 3.0});
          check<T>({fn, CblasColMajor, uplo, n, k, 1, 2, 3.0, 0.0});
          check<T>({fn, CblasRowMajor, uplo, n, k, -2, 1, 0.5, 1.0});
          if (testing::Test::HasFailure()) return;
        }
}
TEST(SymmetricProducts, DoubleBlockEdges) { product_blocks<double>(192); }
TEST(SymmetricProducts, SingleBlockEdges) { product_blocks<float>(352); }

// alpha = 0 reads neither A nor x.
template <class T> void alpha_zero() {
  const T nan = std::numeric_limits<T>::quiet_NaN();
  for (double beta : {0.0, 1.0, -2.0}) {
    // 64 slots hold each storage of order 4: 16 full or band with lda 4, 10 packed.
    std::vector<T> a(64, nan), x(8, nan), y = {1, 2, 3, 4};
    for (Fn fn : {Fn::symv, Fn::sbmv, Fn::spmv}) {
      std::vector<T> yy = y;
      call<T>({fn, CblasColMajor, CblasUpper, 4, 2, 1, 1, 0.0, beta}, a.data(), 4, x.data(), yy.data());
      // One NaN read would show in yy. The products are exact, so bits can be compared: beta = -2
      // turns 3 into -6, and beta = 0 must give +0.
      for (int i = 0; i < 4; ++i) EXPECT_TRUE(qmtest::same_bits(yy[i], T(beta == 0 ? 0 : beta * y[i])));
    }
  }
}
TEST(SymmetricProducts, AlphaZeroReadsNeitherAnorX) {
  alpha_zero<float>();
  alpha_zero<double>();
}

// ---- Rank-1 and rank-2 updates ------------------------------------------------

enum class Up { syr, spr, syr2, spr2 };
bool rank2(Up f) { return f == Up::syr2 || f == Up::spr2; }
Store store_of(Up f) { return f == Up::syr || f == Up::syr2 ? Store::full : Store::packed; }

// incy is ignored by the rank-1 updates.
struct UpCase {
  Up fn;
  int order, uplo, n, incx, incy;
  double alpha;
};

#define QM_UP_CALLS(p)                                                          \
  switch (c.fn) {                                                               \
    case Up::syr: cblas_##p##syr(o, u, c.n, alpha, x, c.incx, a, lda); break;   \
    case Up::spr: cblas_##p##spr(o, u, c.n, alpha, x, c.incx, a); break;        \
    case Up::syr2: cblas_##p##syr2(o, u, c.n, alpha, x, c.incx, y, c.incy, a, lda); break; \
    case Up::spr2: cblas_##p##spr2(o, u, c.n, alpha, x, c.incx, y, c.incy, a); break; \
  }
template <class T> void call(const UpCase &c, T *a, int lda, const T *x, const T *y) {
  const auto o = CBLAS_ORDER(c.order);
  const auto u = CBLAS_UPLO(c.uplo);
  const T alpha = T(c.alpha);
  if constexpr (std::is_same_v<T, float>) {
    QM_UP_CALLS(s)
  } else {
    QM_UP_CALLS(d)
  }
}
#undef QM_UP_CALLS

// Checks every stored element against old value plus update, and marks its slot; the slots left
// unmarked must then keep their bits.
template <class T> void check(const UpCase &c) {
  SCOPED_TRACE(std::string(store_name(store_of(c.fn))) + (rank2(c.fn) ? " rank 2" : " rank 1") +
               " order " + std::to_string(c.order) + " uplo " + std::to_string(c.uplo) + " n " +
               std::to_string(c.n) + " inc " + std::to_string(c.incx) + "," + std::to_string(c.incy) +
               " alpha " + std::to_string(c.alpha));
  const bool upper = view_upper(c.order, c.uplo);
  const Store s = store_of(c.fn);
  Stored<T> m = make_triangle<T>(s, upper, c.n, 0, false, random_values(31), 2);
  // y is built for rank-1 cases too, with stride 1, though their calls never use it.
  Vec<T> x(c.n, c.incx, 32), y(c.n, rank2(c.fn) ? c.incy : 1, 33);
  call<T>(c, m.a.data(), m.lda, x.p(), y.p());
  EXPECT_TRUE(x.g.changed().empty() && y.g.changed().empty());
  ASSERT_TRUE(m.a.guards_intact());
  std::vector<bool> stored(m.a.size(), false);
  for (int j = 0; j < c.n; ++j)
    for (int i = upper ? 0 : j; i <= (upper ? j : c.n - 1); ++i) {
      const std::size_t p = slot(s, upper, c.n, 0, m.lda, i, j);
      stored[p] = true;
      const ld xi = x.get(i), xj = x.get(j);
      const ld t = rank2(c.fn) ? ld(c.alpha) * (xi * y.get(j) + ld(y.get(i)) * xj) : ld(c.alpha) * xi * xj;
      // The two products of a rank-2 update can cancel, so their sizes are added separately: alpha
      // 2 with products 3 and -3 gives t = 0 but tmag = 12.
      const ld tmag = rank2(c.fn) ? std::fabs(ld(c.alpha)) * (std::fabs(xi * y.get(j)) + std::fabs(ld(y.get(i)) * xj))
                                  : std::fabs(t);
      const T got = m.a.get(p);
      if (c.alpha == 0 || c.n == 0) {
        ASSERT_TRUE(qmtest::same_bits(got, m.a.saved(p)));
        continue;
      }
      // The factor is a constant 4, not one that grows with n, since an element receives at most
      // two products.
      ASSERT_TRUE(near(got, m.at(i, j) + t, std::fabs(m.at(i, j)) + tmag, 4))
          << "(" << i << "," << j << ") got " << got << " want " << double(m.at(i, j) + t);
    }
  // Covers the other triangle and any padding between columns, where a stray write would otherwise
  // go unnoticed.
  for (std::size_t p = 0; p < stored.size(); ++p)
    if (!stored[p]) ASSERT_TRUE(qmtest::same_bits(m.a.get(p), m.a.saved(p))) << "slot " << p;
}

template <class T> void update_sweep() {
  const int strides[][2] = {{1, 1}, {2, 1}, {1, 3}, {-3, -3}, {1, -1}, {-2, 2}};
  for (Up fn : {Up::syr, Up::spr, Up::syr2, Up::spr2})
    for (int n : {0, 1, 2, 5, 16, 17, 40, 70})
      for (int order : kOrders)
        for (int uplo : kUplos) {
          for (auto &st : strides)
            for (double alpha : {1.0, 2.0, 0.0, -0.5}) check<T>({fn, order, uplo, n, st[0], st[1], alpha});
          if (n <= 1) check<T>({fn, order, uplo, n, INT_MIN, INT_MIN, 2.0});
          if (testing::Test::HasFailure()) return;
        }
}
TEST(SymmetricUpdates, AgainstOracle) {
  update_sweep<float>();
  update_sweep<double>();
}

// The diagonal blocks of the walks (1360 double, 2368 single).
template <class T> void update_blocks(int nb) {
  // nb + 1 leaves a second block of a single row, the shortest remainder.
  for (Up fn : {Up::syr, Up::spr, Up::syr2, Up::spr2})
    for (int n : {nb, nb + 1})
      for (int uplo : kUplos) {
        check<T>({fn, CblasColMajor, uplo, n, 1, 1, 1.5});
        if (testing::Test::HasFailure()) return;
      }
}
TEST(SymmetricUpdates, DoubleBlockEdges) { update_blocks<double>(1360); }
TEST(SymmetricUpdates, SingleBlockEdges) { update_blocks<float>(2368); }

}  // namespace
