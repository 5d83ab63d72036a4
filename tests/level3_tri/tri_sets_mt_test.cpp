// Real TRMM and TRSM on each kernel set (the baseline's panels of 128 and
// pieces of 16; the wide sets' deep panels, whole-register row panels and
// halved diagonal blocks) against a long-double oracle on random data:
// triangle orders around the pieces, the halving cuts and the panels, free
// widths over one row panel and several, within rounding scaled by the
// order; nothing outside B changes; 1, 2 and 4 threads give the same bits.
// An Inf or NaN in B reaches only the results with a term from it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <limits>

#include "kernels/contract.h"
#include "level3/tri/trsm_mt.h"
#include "tri_util.h"

namespace {

using namespace qmtest;

template <class T>
struct Pinned {
  explicit Pinned(const qm::kernels::KernelSet<T> *s) { qm::kernels::select_set_for_testing<T>(s); }
  ~Pinned() { qm::kernels::select_set_for_testing<T>(nullptr); }
};

struct Shape {
  int order, free;
  bool every_case;  // else one case per side and walk (the oracle is cubic)
};
// One piece and a bit; a halving cut; one baseline panel and a short one;
// one wide panel and a short one; two wide panels and a short one; a free
// dimension of several wide row panels; final rows of a Left multiply in
// uneven row panels (double after two wide panels, float after four).
const Shape kShapes[] = {{17, 70, true},   {48, 67, true},   {150, 70, true},
                         {300, 45, true},  {530, 22, false}, {200, 410, false},
                         {460, 40, false}, {800, 20, false}};

template <class T>
void run_on(const char *isa, bool solve, const TriCase &c, Shape s, std::uint32_t seed) {
  const int m = c.left() ? s.order : s.free, n = c.left() ? s.free : s.order, k = s.order;
  TMat<T> A(k, k, k + 1), X(m, n, m);
  fill_triangle(A, c, seed, false);
  fill_matrix(X, seed + 1, false);
  const T alpha = T(-0.75);
  // TRMM: B = X gives alpha*op(A)*X. TRSM: B = op(A)*X/alpha (rounded to
  // T) gives X back within the solve's rounding.
  const auto want = tri_product(A, c, X, solve ? 1.0L / alpha : static_cast<long double>(alpha));
  // |op(A)| has a diagonal in [1, 3] and off-diagonal terms below 1/k,
  // |X| <= 1: the solve is well conditioned.
  const long double tol = 8.0L * (k + 4) * std::numeric_limits<T>::epsilon();
  std::vector<T> first;
  for (int threads : {1, 2, 4}) {
    TMat<T> B(m, n, m + 3);
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < m; ++i)
        B.set(i, j, solve ? T(want[i + static_cast<std::size_t>(j) * m]) : X.get(i, j));
    B.buf.snapshot();
    if (solve)
      qm::tri::trsm_mt<T>(c.side, c.uplo, c.trans, c.diag, m, n, alpha, A.data(), A.ld, B.data(),
                          B.ld, threads);
    else
      qm::tri::trmm_mt<T>(c.side, c.uplo, c.trans, c.diag, m, n, alpha, A.data(), A.ld, B.data(),
                          B.ld, threads);
    int bad = 0;
    std::vector<T> got;
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < m; ++i) {
        const T g = B.get(i, j);
        got.push_back(g);
        const long double w = solve ? X.get(i, j) : want[i + static_cast<std::size_t>(j) * m];
        if (bad < 3 && !(std::fabs(g - w) <= tol)) {
          ADD_FAILURE() << isa << (solve ? " trsm " : " trmm ") << c.name() << " " << m << "x" << n
                        << " threads " << threads << " B(" << i << "," << j << ") = " << g
                        << ", expected " << double(w);
          ++bad;
        }
      }
    EXPECT_TRUE(B.buf.only_changed(B.block()) && B.buf.guards_intact()) << isa << " " << c.name();
    EXPECT_TRUE(A.buf.only_changed({})) << isa << " " << c.name();
    if (threads == 1) first = got;
    else
      EXPECT_EQ(0, std::memcmp(first.data(), got.data(), got.size() * sizeof(T)))
          << isa << (solve ? " trsm " : " trmm ") << c.name() << " order " << k << " threads "
          << threads;
  }
}

template <class T>
void every_set(bool solve) {
  std::uint32_t seed = 11;
  for (const char *isa : {"sse3", "avx2", "avx512"}) {
    const auto *set = qm::kernels::set_named<T>(isa);
    if (!set || std::strcmp(set->isa, isa) != 0) continue;
    Pinned<T> pin(set);
    for (const TriCase &c : all_cases())
      for (Shape s : kShapes)
        if (s.every_case || (c.trans == CblasNoTrans && c.diag == CblasNonUnit))
          run_on<T>(isa, solve, c, s, seed += 2);
  }
}

// A wide set's Left multiply reads rows [s, s + p) of a packed B panel as
// a panel p deep: its groups from s * nr on at the deep panel's stride.
template <class T>
void packed_rows_slice() {
  const int kb = 40, n = 13, ld = 45;
  std::vector<T> b(static_cast<std::size_t>(ld) * n);
  for (std::size_t i = 0; i < b.size(); ++i) b[i] = T(i % 17) - 8;
  for (const char *isa : {"avx2", "avx512"}) {
    const auto *ks = qm::kernels::set_named<T>(isa);
    if (!ks || std::strcmp(ks->isa, isa) != 0) continue;
    const auto elems = static_cast<std::size_t>(ks->b_panel_elems(kb, n)) + 64;
    std::vector<T> deep(elems), part(elems);
    T *dp = reinterpret_cast<T *>((reinterpret_cast<std::uintptr_t>(deep.data()) + 63) & ~std::uintptr_t(63));
    T *pp = reinterpret_cast<T *>((reinterpret_cast<std::uintptr_t>(part.data()) + 63) & ~std::uintptr_t(63));
    ks->pack_b[0][0](kb, n, b.data(), ld, dp, T(0.5));
    for (const auto &[s, p] : {std::pair{0, 16}, std::pair{16, 8}, std::pair{24, 16}}) {
      ks->pack_b[0][0](p, n, b.data() + s, ld, pp, T(0.5));
      const int groups = (n + ks->nr - 1) / ks->nr;
      for (int g = 0; g < groups; ++g)
        EXPECT_EQ(0, std::memcmp(dp + g * ks->b_group_elems(kb) + s * ks->nr,
                                 pp + g * ks->b_group_elems(p), sizeof(T) * p * ks->nr))
            << isa << " rows " << s << " group " << g;
    }
  }
}

// A case of order 300 with 45 free lines of B (columns on the Left, rows
// on the Right), an Inf, a NaN and a -Inf put into B (the last two in
// neighbouring lines).
template <class T, bool Left = true>
struct NonFinite {
  struct Special {
    int i, j;
    T v;
  };
  static constexpr int order = 300, m = Left ? order : 45, n = Left ? 45 : order;
  static constexpr T alpha = T(-0.75);
  static constexpr Special at(int u, int f, T v) { return Left ? Special{u, f, v} : Special{f, u, v}; }
  static constexpr Special sp[] = {at(100, 5, std::numeric_limits<T>::infinity()),
                                   at(7, 33, std::numeric_limits<T>::quiet_NaN()),
                                   at(250, 34, -std::numeric_limits<T>::infinity())};
  static constexpr long double tol = 8.0L * (order + 4) * std::numeric_limits<T>::epsilon();

  // The special in free line f (a column on the Left, a row on the Right).
  static const Special *in_line(int f) {
    const Special *e = nullptr;
    for (const Special &s : sp) e = (Left ? s.j : s.i) == f ? &s : e;
    return e;
  }
  static const Special *in_column(int j) { return in_line(j); }
  // B from value(i, j), the specials put in when `dirty`, through op(B, ldb);
  // nothing outside B may change. B comes back column by column.
  template <class Value, class Op>
  static std::vector<T> run(Value value, bool dirty, Op op, const std::string &what) {
    TMat<T> B(m, n, m + 3);
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < m; ++i) B.set(i, j, value(i, j));
    if (dirty)
      for (const Special &e : sp) B.set(e.i, e.j, e.v);
    B.buf.snapshot();
    op(B.data(), B.ld);
    EXPECT_TRUE(B.buf.only_changed(B.block()) && B.buf.guards_intact()) << what;
    std::vector<T> got;
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < m; ++i) got.push_back(B.get(i, j));
    return got;
  }
  // The dirty run on 1, 2 and 4 threads: every element passes ok(i, j, value)
  // (three reports at most a run), and every run has the first one's bits.
  template <class Run, class Ok>
  static void on_threads(Run dirty_run, Ok ok, const std::string &what) {
    std::vector<T> first;
    for (int threads : {1, 2, 4}) {
      const std::vector<T> got = dirty_run(threads);
      int bad = 0;
      for (int j = 0; j < n; ++j)
        for (int i = 0; i < m && bad < 3; ++i) {
          const T g = got[i + static_cast<std::size_t>(j) * m];
          if (!ok(i, j, g)) {
            ADD_FAILURE() << what << " threads " << threads << " B(" << i << "," << j << ") = " << g;
            ++bad;
          }
        }
      if (threads == 1) first = got;
      else
        EXPECT_EQ(0, std::memcmp(first.data(), got.data(), got.size() * sizeof(T)))
            << what << " threads " << threads;
    }
  }
};

// A wide set's multiply runs its diagonal blocks through the GEMM kernels
// with zeros outside the triangle: an Inf or NaN of B still reaches only
// the results with a term from it, and every other free line keeps the
// bits of the same run without it, on any thread count (so on any cut into
// strips, row chunks and column groups).
template <class T, bool Left>
void multiply_nonfinite() {
  using F = NonFinite<T, Left>;
  constexpr int m = F::m, n = F::n, k = F::order;
  std::uint32_t seed = Left ? 5 : 7;
  for (const char *isa : {"avx2", "avx512"}) {
    const auto *set = qm::kernels::set_named<T>(isa);
    if (!set || std::strcmp(set->isa, isa) != 0) continue;
    Pinned<T> pin(set);
    for (const TriCase &c : all_cases()) {
      if (c.left() != Left) continue;
      TMat<T> A(k, k, k + 1), X(m, n, m);
      fill_triangle(A, c, seed += 2, false);
      fill_matrix(X, seed + 1, false);
      const auto want = tri_product(A, c, X, static_cast<long double>(F::alpha));
      const std::string what = std::string(isa) + " trmm " + c.name();
      auto run = [&](bool dirty, int threads) {
        return F::run([&](int i, int j) { return X.get(i, j); }, dirty, [&](T *B, int ldb) {
          qm::tri::trmm_mt<T>(c.side, c.uplo, c.trans, c.diag, m, n, F::alpha, A.data(), A.ld, B, ldb, threads);
        }, what);
      };
      const std::vector<T> clean = run(false, 1);
      F::on_threads([&](int threads) { return run(true, threads); }, [&](int i, int j, T g) {
        const std::size_t at = i + static_cast<std::size_t>(j) * m;
        const auto *e = F::in_line(Left ? j : i);
        if (!e) return std::memcmp(&g, &clean[at], sizeof g) == 0;
        if ((Left ? op_a(A, c, i, e->i) : op_a(A, c, e->j, j)) != 0) return !std::isfinite(g);
        return std::fabs(g - want[at]) <= F::tol;
      }, what);
    }
  }
}

// A wide set's Left solve runs its panels through the fused float leaf,
// its Right solve the diagonal blocks by groups solved in the GEMM
// register tile: an Inf or NaN of B gives the baseline set's kind of
// result (NaN, the same infinity, or finite) in every element; a finite
// one keeps the solution within rounding, every free line without one
// keeps the bits of the run without them, on any thread count. With
// `diagonal`, a zero and an Inf on a non-unit diagonal instead (B finite):
// every element again of the baseline's kind, on any thread count.
template <class T, bool Left = true>
void solve_nonfinite(bool diagonal = false) {
  using F = NonFinite<T, Left>;
  constexpr int m = F::m, n = F::n, k = F::order;
  auto kind = [](T v) { return std::isnan(v) ? 0 : std::isinf(v) ? (v > 0 ? 1 : -1) : 2; };
  const auto *base = qm::kernels::set_named<T>("sse3");
  ASSERT_TRUE(base);
  std::uint32_t seed = Left ? 9 : 13;
  for (const char *isa : {"avx2", "avx512"}) {
    const auto *set = qm::kernels::set_named<T>(isa);
    if (!set || std::strcmp(set->isa, isa) != 0) continue;
    for (const TriCase &c : all_cases()) {
      if (c.left() != Left || (diagonal && c.diag == CblasUnit)) continue;
      TMat<T> A(k, k, k + 1), X(m, n, m);
      fill_triangle(A, c, seed += 2, false);
      fill_matrix(X, seed + 1, false);
      const auto rhs = tri_product(A, c, X, 1.0L / F::alpha);
      if (diagonal) {
        A.set(120, 120, T(0));
        A.set(200, 200, std::numeric_limits<T>::infinity());
        A.buf.snapshot();
      }
      const std::string what = std::string(isa) + " trsm " + c.name() + (diagonal ? " diagonal" : "");
      auto run = [&](const qm::kernels::KernelSet<T> *on, bool dirty, int threads) {
        Pinned<T> pin(on);
        return F::run([&](int i, int j) { return T(rhs[i + static_cast<std::size_t>(j) * m]); }, dirty,
                      [&](T *B, int ldb) {
                        qm::tri::trsm_mt<T>(c.side, c.uplo, c.trans, c.diag, m, n, F::alpha, A.data(), A.ld,
                                            B, ldb, threads);
                      }, what);
      };
      const bool dirty = !diagonal;
      const std::vector<T> clean = run(set, false, 1), want = run(base, dirty, 1);
      F::on_threads([&](int threads) { return run(set, dirty, threads); }, [&](int i, int j, T g) {
        const std::size_t at = i + static_cast<std::size_t>(j) * m;
        if (diagonal) return kind(g) == kind(want[at]);
        if (!F::in_line(Left ? j : i)) return std::memcmp(&g, &clean[at], sizeof g) == 0;
        if (kind(want[at]) != 2) return kind(g) == kind(want[at]);
        return std::fabs(g - X.get(i, j)) <= F::tol;
      }, what);
    }
  }
}

TEST(TriSets, LeftSolveNonFiniteTakesTheBaselinesKinds) {
  solve_nonfinite<double>();
  solve_nonfinite<float>();
}

TEST(TriSets, RightSolveNonFiniteTakesTheBaselinesKinds) {
  solve_nonfinite<double, false>();
  solve_nonfinite<float, false>();
}

TEST(TriSets, SolveZeroAndInfiniteDiagonalsTakeTheBaselinesKinds) {
  solve_nonfinite<double, false>(true);
  solve_nonfinite<float, false>(true);
  solve_nonfinite<double, true>(true);
  solve_nonfinite<float, true>(true);
}

TEST(TriSets, LeftMultiplyNonFiniteStaysInItsTerms) {
  multiply_nonfinite<double, true>();
  multiply_nonfinite<float, true>();
}

TEST(TriSets, RightMultiplyNonFiniteStaysInItsTerms) {
  multiply_nonfinite<double, false>();
  multiply_nonfinite<float, false>();
}

TEST(TriSets, PackedPanelRowsSliceAsAShallowPanel) {
  packed_rows_slice<double>();
  packed_rows_slice<float>();
}

TEST(TriSets, DoubleMultiplyOnEverySet) { every_set<double>(false); }
TEST(TriSets, FloatMultiplyOnEverySet) { every_set<float>(false); }
TEST(TriSets, DoubleSolveOnEverySet) { every_set<double>(true); }
TEST(TriSets, FloatSolveOnEverySet) { every_set<float>(true); }

}  // namespace
