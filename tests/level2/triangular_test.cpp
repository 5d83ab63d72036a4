// Triangular products and solves (TRMV, TBMV, TPMV, TRSV, TBSV, TPSV) in
// both precisions: against the long-double oracle over both orders, every
// Uplo/Trans/Diag, strides of both signs, band widths from 0 past N and
// beyond the block sizes, block and recursion edges; NaN in every slot the
// routine must not read (the other triangle, a unit diagonal, outside the
// band); bit-for-bit agreement of the three storages on small triangles and
// with a scalar model of the order of operations; solve after product.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>
#include <string>

#include "kernels/vector_contract.h"
#include "kernels/wide_set.h"
#include "real_storage.h"

namespace {

using namespace qml2;

enum class Kind { product, solve };

struct TriCase {
  Kind kind;
  Store store;
  int order, uplo, trans, diag, n, k, incx;
};

std::string describe(const TriCase &c) {
  return std::string(c.kind == Kind::product ? "mv " : "sv ") + store_name(c.store) +
         " order " + std::to_string(c.order) + " uplo " + std::to_string(c.uplo) + " trans " +
         std::to_string(c.trans) + " diag " + std::to_string(c.diag) + " n " + std::to_string(c.n) +
         " k " + std::to_string(c.k) + " inc " + std::to_string(c.incx);
}

// The CBLAS routine of a case.
#define QM_TRI_CALLS(p)                                                          \
  if (c.kind == Kind::product) {                                                 \
    if (c.store == Store::full) cblas_##p##trmv(o, u, t, d, c.n, a, lda, x, c.incx);       \
    else if (c.store == Store::band) cblas_##p##tbmv(o, u, t, d, c.n, c.k, a, lda, x, c.incx); \
    else cblas_##p##tpmv(o, u, t, d, c.n, a, x, c.incx);                         \
  } else {                                                                       \
    if (c.store == Store::full) cblas_##p##trsv(o, u, t, d, c.n, a, lda, x, c.incx);       \
    else if (c.store == Store::band) cblas_##p##tbsv(o, u, t, d, c.n, c.k, a, lda, x, c.incx); \
    else cblas_##p##tpsv(o, u, t, d, c.n, a, x, c.incx);                         \
  }
template <class T> void call(const TriCase &c, const T *a, int lda, T *x) {
  const auto o = CBLAS_ORDER(c.order);
  const auto u = CBLAS_UPLO(c.uplo);
  const auto t = CBLAS_TRANSPOSE(c.trans);
  const auto d = CBLAS_DIAG(c.diag);
  if constexpr (std::is_same_v<T, float>) {
    QM_TRI_CALLS(s)
  } else {
    QM_TRI_CALLS(d)
  }
}
#undef QM_TRI_CALLS

// The triangle as the column-major driver sees it: a row-major Upper is a
// column-major Lower of the transpose.
bool view_upper(const TriCase &c) { return (c.uplo == CblasUpper) != (c.order == CblasRowMajor); }
// op(caller's matrix)(i,j) in terms of the view: row-major transposes once.
bool view_transposed(const TriCase &c) { return (c.trans != CblasNoTrans) != (c.order == CblasRowMajor); }

template <class T> Stored<T> triangle_of(const TriCase &c, unsigned seed) {
  const bool unit = c.diag == CblasUnit;
  auto values = c.kind == Kind::solve ? solvable_values(seed, c.n, c.store == Store::band ? c.k : c.n)
                                      : random_values(seed);
  return make_triangle<T>(c.store, view_upper(c), c.n, c.k, unit, values, c.store == Store::full ? 2 : 1);
}

// Runs one case and checks it; returns x for comparisons.
template <class T> std::vector<T> check(const TriCase &c, unsigned seed = 7) {
  SCOPED_TRACE(describe(c));
  Stored<T> m = triangle_of<T>(c, seed);
  Vec<T> x(c.n, c.incx, seed + 1);
  call<T>(c, m.a.data(), m.lda, x.p());
  EXPECT_TRUE(m.a.changed().empty() && m.a.guards_intact());
  EXPECT_TRUE(x.only_elements_changed());
  const bool tr = view_transposed(c);
  auto op = [&](int i, int j) { return tr ? m.at(j, i) : m.at(i, j); };
  std::vector<T> out(c.n);
  for (int i = 0; i < c.n; ++i) {
    out[i] = x.get(i);
    ld want = 0, mag = 0;
    if (c.kind == Kind::product) {
      for (int j = 0; j < c.n; ++j) want += op(i, j) * x.saved(j), mag += std::fabs(op(i, j) * x.saved(j));
      EXPECT_TRUE(near(out[i], want, mag, c.n + 2)) << "i=" << i << " got " << out[i] << " want " << (double)want;
    } else {
      // Residual of the computed solution: op(A)*x - b, relative to |op(A)||x| + |b|.
      ld r = -ld(x.saved(i));
      mag = std::fabs(r);
      for (int j = 0; j < c.n; ++j) r += op(i, j) * x.get(j), mag += std::fabs(op(i, j) * x.get(j));
      EXPECT_TRUE(near(T(0), r, mag, 4 * (c.n + 2))) << "i=" << i << " residual " << (double)r;
    }
    if (testing::Test::HasFailure()) break;
  }
  return out;
}

constexpr int kUplos[] = {CblasUpper, CblasLower};
constexpr int kTrans[] = {CblasNoTrans, CblasTrans, CblasConjTrans};
constexpr int kDiags[] = {CblasNonUnit, CblasUnit};
constexpr int kOrders[] = {CblasColMajor, CblasRowMajor};

template <class T> void oracle_sweep(Kind kind, Store store) {
  const int sizes[] = {0, 1, 2, 5, 16, 17, 40, 100};
  for (int n : sizes)
    for (int inc : {1, -1, 3, -3, INT_MIN}) {
      if (inc == INT_MIN && n > 1) continue;  // a legal stride for at most one element
      std::vector<int> ks = {0};
      if (store == Store::band) ks = {0, 1, 3, std::max(n - 1, 0), n + 2};
      for (int k : ks)
        for (int order : kOrders)
          for (int uplo : kUplos)
            for (int trans : kTrans)
              for (int diag : kDiags) {
                check<T>({kind, store, order, uplo, trans, diag, n, k, inc});
                if (testing::Test::HasFailure()) return;
              }
    }
}

TEST(Triangular, ProductsAgainstOracle) {
  for (Store s : {Store::full, Store::band, Store::packed}) {
    oracle_sweep<float>(Kind::product, s);
    oracle_sweep<double>(Kind::product, s);
  }
}
TEST(Triangular, SolvesAgainstOracle) {
  for (Store s : {Store::full, Store::band, Store::packed}) {
    oracle_sweep<float>(Kind::solve, s);
    oracle_sweep<double>(Kind::solve, s);
  }
}

// The blocked walk: NB-1, NB and NB+1 of the block size of each case (the
// GEMV block sizes: 2416/800 single, 448/816 double), three blocks and a
// short one, and a band wider than the block. The largest single-precision
// blocks take full storage only (the dense oracle grows with N^2).
template <class T> void block_edges(int nb_n, int nb_t) {
  for (Kind kind : {Kind::product, Kind::solve})
    for (int trans : {CblasNoTrans, CblasTrans}) {
      const int nb = trans == CblasNoTrans ? nb_n : nb_t;
      const bool small = nb < 1000;
      for (int n : {nb - 1, nb, nb + 1, 2 * nb + 3}) {
        if (!small && n > nb + 1) continue;
        for (int uplo : kUplos) {
          check<T>({kind, Store::full, CblasColMajor, uplo, trans, CblasNonUnit, n, 0, 1});
          if (!small) continue;
          check<T>({kind, Store::packed, CblasColMajor, uplo, trans, CblasUnit, n, 0, -2});
          check<T>({kind, Store::band, CblasColMajor, uplo, trans, CblasNonUnit, n, 5, 1});
          if (testing::Test::HasFailure()) return;
        }
      }
      if (!small) continue;
      check<T>({kind, Store::band, CblasColMajor, CblasUpper, trans, CblasNonUnit, nb + 60, nb + 20, 1});
      check<T>({kind, Store::band, CblasRowMajor, CblasLower, trans, CblasUnit, nb + 60, nb + 20, 2});
    }
}
TEST(Triangular, DoubleBlockEdges) { block_edges<double>(448, 816); }
TEST(Triangular, SingleBlockEdges) { block_edges<float>(2416, 800); }

// A wide set's products by blocks (16 rows for real data) from order 256
// (one thread up to 361, shared past it): just below and at the order, a
// short last block (321, 449, 700, 1500), and shared orders with one and
// with several blocks past the last run. Without a transpose the columns
// go in runs, each into a partial sum: one run up to 361, two at 362,
// seven at 700, and the most (30) from 1402 on.
TEST(Triangular, ProductsByBlocksAroundTheirEdges) {
  for (int n : {255, 256, 321, 362, 400, 449, 700, 1500})
    for (Store store : {Store::full, Store::packed})
      for (int uplo : kUplos)
        for (int trans : {CblasNoTrans, CblasTrans})
          for (int diag : kDiags)
            for (int inc : {1, -2}) {
              check<double>({Kind::product, store, CblasColMajor, uplo, trans, diag, n, 0, inc});
              check<float>({Kind::product, store, CblasRowMajor, uplo, trans, diag, n, 0, inc});
              if (testing::Test::HasFailure()) return;
            }
}

// A wide set's transposed solves walk by leaves up to order 1024 and by
// blocks of 64 past it: both sides of the switch, with a short first
// block (1025), against the oracle.
TEST(Triangular, TransposedSolvesAroundTheirWalkSwitch) {
  for (int n : {1024, 1025})
    for (Store store : {Store::full, Store::packed})
      for (int uplo : kUplos)
        for (int diag : kDiags)
          for (int inc : {1, -2}) {
            check<double>({Kind::solve, store, CblasColMajor, uplo, CblasTrans, diag, n, 0, inc});
            check<float>({Kind::solve, store, CblasRowMajor, uplo, CblasNoTrans, diag, n, 0, inc});
            if (testing::Test::HasFailure()) return;
          }
}

// Up to 16 rows every storage reaches the same loop: bit-for-bit equal
// results, also with the band as wide as the triangle.
template <class T> void storages_agree() {
  for (Kind kind : {Kind::product, Kind::solve})
    for (int n : {1, 2, 7, 16})
      for (int order : kOrders)
        for (int uplo : kUplos)
          for (int trans : kTrans)
            for (int diag : kDiags) {
              TriCase c{kind, Store::full, order, uplo, trans, diag, n, 0, 1};
              const auto full = check<T>(c, 3);
              c.store = Store::packed;
              const auto packed = check<T>(c, 3);
              c.store = Store::band, c.k = n - 1;
              const auto band = check<T>(c, 3);
              for (int i = 0; i < n; ++i) {
                EXPECT_TRUE(qmtest::same_bits(full[i], packed[i]) && qmtest::same_bits(full[i], band[i]))
                    << describe(c) << " i=" << i;
              }
            }
}
TEST(Triangular, StoragesAgreeBitForBitUpTo16) {
  storages_agree<float>();
  storages_agree<double>();
}

// A scalar model of the order of operations for packed storage (below one
// block): halve while above 16 rows, recurse on one half, update, continue
// with the other; the update is the column sweep (plain) or the dot loop
// (transposed) of the packed general product; leaves run the reference
// loops. d(i,j) is the view's matrix, x contiguous.
template <class T> struct Model {
  const Stored<T> &m;
  bool upper, trans, unit, solve;
  T a(int i, int j) const { return static_cast<T>(m.at(i, j)); }

  void leaf(int o, int n, T *x) const {
    auto A = [&](int i, int j) { return a(o + i, o + j); };
    auto below = [&](int j, auto f) { for (int i = j + 1; i < n; ++i) f(i); };
    auto above = [&](int j, auto f) { for (int i = 0; i < j; ++i) f(i); };
    if (!solve) {
      if (!upper && !trans)
        for (int j = n - 1; j >= 0; --j) { const T t = x[j]; if (!unit) x[j] = A(j, j) * t; below(j, [&](int i) { x[i] = x[i] + A(i, j) * t; }); }
      else if (!upper)
        for (int j = 0; j < n; ++j) { T t = unit ? x[j] : x[j] * A(j, j); below(j, [&](int i) { t = t + A(i, j) * x[i]; }); x[j] = t; }
      else if (!trans)
        for (int j = 0; j < n; ++j) { const T t = x[j]; above(j, [&](int i) { x[i] = x[i] + A(i, j) * t; }); if (!unit) x[j] = x[j] * A(j, j); }
      else
        for (int j = n - 1; j >= 0; --j) { T s = 0; above(j, [&](int i) { s = s + A(i, j) * x[i]; }); x[j] = unit ? s + x[j] : A(j, j) * x[j] + s; }
    } else {
      if (!upper && !trans)
        for (int j = 0; j < n; ++j) { if (!unit) x[j] = x[j] / A(j, j); below(j, [&](int i) { x[i] = x[i] - A(i, j) * x[j]; }); }
      else if (!upper)
        for (int j = n - 1; j >= 0; --j) { T t = x[j]; below(j, [&](int i) { t = t - A(i, j) * x[i]; }); x[j] = unit ? t : t / A(j, j); }
      else if (!trans)
        for (int j = n - 1; j >= 0; --j) { if (!unit) x[j] = x[j] / A(j, j); above(j, [&](int i) { x[i] = x[i] - A(i, j) * x[j]; }); }
      else
        for (int j = 0; j < n; ++j) { T t = x[j]; above(j, [&](int i) { t = t - A(i, j) * x[i]; }); x[j] = unit ? t : t / A(j, j); }
    }
  }
  // x[r0..r0+rows) += B*x[c0..c0+cols) or x[c0..] += B'*x[r0..], B at (r0, c0).
  void update(int r0, int c0, int rows, int cols, T *x) const {
    const T alpha = solve ? T(-1) : T(1);
    if (!trans)
      for (int j = 0; j < cols; ++j) {
        const T t = x[c0 + j] * alpha;
        for (int i = 0; i < rows; ++i) x[r0 + i] = a(r0 + i, c0 + j) * t + x[r0 + i];
      }
    else
      for (int j = 0; j < cols; ++j) {
        T s = 0;
        for (int i = 0; i < rows; ++i) s = s + a(r0 + i, c0 + j) * x[r0 + i];
        x[c0 + j] = s * alpha + x[c0 + j];
      }
  }
  void run(int o, int n, T *x) const {
    const bool forward = solve ? upper == trans : upper != trans;
    while (n > 16) {
      const int n1 = n / 2, n2 = n - n1;
      auto upd = [&] { upper ? update(o, o + n1, n1, n2, x) : update(o + n1, o, n2, n1, x); };
      if (forward) { run(o, n1, x); upd(); o += n1; n = n2; }
      else { run(o + n1, n2, x); upd(); n = n1; }
    }
    leaf(o, n, x + o);
  }
};

template <class T> void matches_model() {
  // The model is the baseline's order; a wide set fuses and groups its sums,
  // but up to one leaf (16 rows) it too runs the leaf loops alone.
  const bool baseline = !qm::kernels::is_wide_set(qm::kernels::vector_set<T>().isa);
  for (Kind kind : {Kind::product, Kind::solve})
    for (int n : {1, 2, 9, 16, 17, 33, 64, 101}) {
      if (!baseline && n > 16) continue;
      for (int uplo : kUplos)
        for (int trans : {CblasNoTrans, CblasTrans})
          for (int diag : kDiags) {
            const TriCase c{kind, Store::packed, CblasColMajor, uplo, trans, diag, n, 0, 1};
            Stored<T> m = triangle_of<T>(c, 5);
            Vec<T> x(n, 1, 6);
            std::vector<T> want(n);
            for (int i = 0; i < n; ++i) want[i] = x.get(i);
            Model<T>{m, uplo == CblasUpper, trans != CblasNoTrans, diag == CblasUnit, kind == Kind::solve}
                .run(0, n, want.data());
            call<T>(c, m.a.data(), m.lda, x.p());
            for (int i = 0; i < n; ++i)
              ASSERT_TRUE(qmtest::same_bits(x.get(i), want[i])) << describe(c) << " i=" << i;
          }
    }
}
TEST(Triangular, PackedFollowsTheScalarModel) {
  matches_model<float>();
  matches_model<double>();
}

// On the wide sets a packed solve or product walks and sums as a
// full-storage one does (blocks of the long-run walk, the same update
// kernels on either layout): the same bits, around the walk's blocks and
// the kernels' groups.
template <class T> void packed_matches_full(Kind kind) {
  if (!qm::kernels::is_wide_set(qm::kernels::vector_set<T>().isa)) return;
  for (int n : {17, 63, 64, 65, 130, 449})
    for (int uplo : kUplos)
      for (int trans : {CblasNoTrans, CblasTrans})
        for (int diag : kDiags) {
          TriCase c{kind, Store::full, CblasColMajor, uplo, trans, diag, n, 0, 1};
          const auto full = check<T>(c, 9);
          c.store = Store::packed;
          const auto packed = check<T>(c, 9);
          for (int i = 0; i < n; ++i)
            ASSERT_TRUE(qmtest::same_bits(full[i], packed[i])) << describe(c) << " i=" << i;
        }
}
TEST(Triangular, WidePackedSolvesMatchFullStorageBits) {
  packed_matches_full<float>(Kind::solve);
  packed_matches_full<double>(Kind::solve);
}
TEST(Triangular, WidePackedProductsMatchFullStorageBits) {
  packed_matches_full<float>(Kind::product);
  packed_matches_full<double>(Kind::product);
}

// On the wide sets, full and packed products and solves give the same bits
// wherever the triangle and x lie (offsets in steps of 4 bytes within 64),
// around the blocks of both walks: their kernels load unaligned, with no
// peel. The baseline's order may follow the alignment.
template <class T> void triangles_ignore_addresses() {
  if (!qm::kernels::is_wide_set(qm::kernels::vector_set<T>().isa)) return;
  constexpr int per64 = 64 / sizeof(T);
  for (Kind kind : {Kind::solve, Kind::product})
    for (Store store : {Store::full, Store::packed})
      for (int n : {63, 64, 65, 130, 449, 1100})
        for (int uplo : kUplos)
          for (int trans : {CblasNoTrans, CblasTrans}) {
            // 1100: the transposed solves' walk by blocks of 64.
            if (n > 449 && (kind != Kind::solve || trans != CblasTrans)) continue;
            const TriCase c{kind, store, CblasColMajor, uplo, trans, CblasNonUnit, n, 0, 1};
            SCOPED_TRACE(describe(c));
            Stored<T> m = triangle_of<T>({Kind::solve, store, CblasColMajor, uplo, trans, CblasNonUnit, n, 0, 1}, 11);
            const std::size_t elems = store == Store::packed ? static_cast<std::size_t>(n) * (n + 1) / 2
                                                             : static_cast<std::size_t>(m.lda) * n;
            const Vec<T> x0(n, 1, 12);
            std::vector<T> first;
            for (int off = 0; off < per64; ++off) {
              // Whole elements off, and for double also half an element (a
              // double at 4 mod 8).
              for (int half = 0; half < (sizeof(T) == 8 ? 2 : 1); ++half) {
                std::vector<unsigned char> abuf((elems + per64 + 1) * sizeof(T) + 64), xbuf((n + per64 + 1) * sizeof(T) + 64);
                auto place = [&](std::vector<unsigned char> &b) {
                  const auto base = reinterpret_cast<std::uintptr_t>(b.data());
                  return reinterpret_cast<T *>(b.data() + (64 - base % 64) % 64 + off * sizeof(T) + half * 4);
                };
                T *a = place(abuf), *x = place(xbuf);
                std::memcpy(a, m.a.data(), elems * sizeof(T));
                for (int i = 0; i < n; ++i) {
                  const T v = x0.get(i);
                  std::memcpy(x + i, &v, sizeof v);
                }
                call<T>(c, a, m.lda, x);
                std::vector<T> got(n);
                std::memcpy(got.data(), x, n * sizeof(T));
                if (first.empty()) first = got;
                for (int i = 0; i < n; ++i)
                  ASSERT_TRUE(qmtest::same_bits(got[i], first[i])) << "offset " << off << " half " << half << " i=" << i;
              }
            }
          }
}
TEST(Triangular, ProductsAndSolvesDoNotDependOnAddresses) {
  triangles_ignore_addresses<float>();
  triangles_ignore_addresses<double>();
}

// A solve undoes the matching product, up to rounding.
template <class T> void solve_after_product() {
  for (Store s : {Store::full, Store::band, Store::packed})
    for (int n : {3, 17, 50, 500})
      for (int order : kOrders)
        for (int uplo : kUplos)
          for (int trans : kTrans)
            for (int diag : kDiags) {
              TriCase c{Kind::product, s, order, uplo, trans, diag, n, 4, -2};
              Stored<T> m = triangle_of<T>({Kind::solve, s, order, uplo, trans, diag, n, 4, -2}, 9);
              Vec<T> x(n, c.incx, 10);
              call<T>(c, m.a.data(), m.lda, x.p());
              c.kind = Kind::solve;
              call<T>(c, m.a.data(), m.lda, x.p());
              for (int i = 0; i < n; ++i)
                ASSERT_TRUE(near(x.get(i), ld(x.saved(i)), std::fabs(ld(x.saved(i))) + 1, 8 * n))
                    << describe(c) << " i=" << i;
            }
}
TEST(Triangular, SolveAfterProductGivesBackX) {
  solve_after_product<float>();
  solve_after_product<double>();
}

}  // namespace
