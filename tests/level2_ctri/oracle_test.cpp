// Every option set of the twelve routines against the long-double oracle:
// small orders through the recursion's leaves and splits (and the wide
// block kernels' groups of columns and lanes) with every stride, orders
// around the block sizes of both walks with two strides.

#include "kernels/vector_contract.h"
#include "kernels/wide_set.h"
#include "level2_ctri/ctri.h"

namespace qmt {
namespace {

template <class C> class CtriOracle : public ::testing::Test {};
using Types = ::testing::Types<TVX_ccomplex_t, TVX_zcomplex_t>;
TYPED_TEST_SUITE(CtriOracle, Types);

// An order: mult*NB + add, NB the block size of the case's walk.
struct Order {
  long mult, add;
};

template <class C> void sweep(const std::vector<Order> &orders, const std::vector<long> &incs,
                              const std::vector<int> &diags) {
  // Outer loops fix the triangle (storage kind, Uplo, order, band width);
  // the option sets that use it run one after another.
  for (St st : {St::full, St::band, St::packed})
    for (int uplo : {CblasUpper, CblasLower})
      for (Order o : orders)
        for (bool t : {false, true}) {
          // The walk's block size is that of op(A) as the driver sees it.
          const long nb = t ? Api<C>::nb_t : Api<C>::nb_n;
          const long n = o.mult * nb + o.add;
          if (n == o.add && t) continue;  // small orders: once
          // Band widths: none, one, wider than the matrix; for the blocked
          // orders one below and one above the block size.
          std::vector<long> ks{0};
          if (st == St::band) ks = o.mult ? std::vector<long>{37, nb + 5} : std::vector<long>{0, 1, n + 2};
          for (long k : ks)
            for (Wk wk : {Wk::mv, Wk::sv})
              for (int order : {CblasColMajor, CblasRowMajor})
                for (int trans : {CblasNoTrans, CblasTrans, CblasConjTrans})
                  for (int diag : diags) {
                    if (o.mult && ((trans != CblasNoTrans) != (order == CblasRowMajor)) != t) continue;
                    // Past one block: the row-major mapping only where it
                    // reaches the conjugate without transpose.
                    if (o.mult && order == CblasRowMajor && trans != CblasConjTrans) continue;
                    for (long inc : incs) {
                      if (o.mult == 1 && inc != 1) continue;  // strides at 2NB+1 only
                      check<C>({st, wk, order, uplo, trans, diag, n, k, inc}, unsigned(n + 7 * k + uplo));
                      if (::testing::Test::HasFailure()) return;
                    }
                  }
        }
}

TYPED_TEST(CtriOracle, SmallOrdersEveryOptionAndStride) {
  sweep<TypeParam>({{0, 0}, {0, 1}, {0, 2}, {0, 8}, {0, 9}, {0, 17}, {0, 33}, {0, 70}}, {1, 2, -1, -3},
                   {CblasNonUnit, CblasUnit});
}

// NB-1, NB, NB+1 and 2NB+1 of the case's own block size.
TYPED_TEST(CtriOracle, OrdersAroundTheBlockSize) {
  sweep<TypeParam>({{1, -1}, {1, 0}, {1, 1}, {2, 1}}, {1, -3}, {CblasNonUnit});
}

// A wide set's solves walk diagonal blocks of 64 with updates along whole
// runs of columns: one block less one, one, one more, two and a short
// third; every op(A), both diagonals, each stride sign, full and packed.
TYPED_TEST(CtriOracle, SolvesAroundTheLongRunBlock) {
  for (long n : {63, 64, 65, 128, 150})
    for (St st : {St::full, St::packed})
      for (int uplo : {CblasUpper, CblasLower})
        for (int order : {CblasColMajor, CblasRowMajor})  // row-major ConjTrans: the conjugate, no transpose
          for (int trans : {CblasNoTrans, CblasTrans, CblasConjTrans})
            for (int diag : {CblasNonUnit, CblasUnit})
              for (long inc : {1L, -3L}) {
                check<TypeParam>({st, Wk::sv, order, uplo, trans, diag, n, 0, inc}, unsigned(n + uplo));
                if (::testing::Test::HasFailure()) return;
              }
}

// A wide set's products by blocks of 64 from order 256 (shared past 361):
// at the order, a short last block, shared; every op(A), both storages.
// Without a transpose the columns go in runs: two at 362, 18 at 1100.
TYPED_TEST(CtriOracle, ProductsByBlocks) {
  for (long n : {256, 321, 362, 449, 1100})
    for (St st : {St::full, St::packed})
      for (int uplo : {CblasUpper, CblasLower})
        for (int order : {CblasColMajor, CblasRowMajor})  // row-major ConjTrans: the conjugate, no transpose
          for (int trans : {CblasNoTrans, CblasTrans, CblasConjTrans})
            for (int diag : {CblasNonUnit, CblasUnit}) {
              const long inc = diag == CblasUnit ? -2 : 1;
              check<TypeParam>({st, Wk::mv, order, uplo, trans, diag, n, 0, inc}, unsigned(n + uplo));
              if (::testing::Test::HasFailure()) return;
            }
}

// Packed calls give the same bits with the triangle and x at every 4-byte
// offset within 64 bytes: the blocks' kernels do not follow the addresses.
TYPED_TEST(CtriOracle, PackedSameBitsAtEveryOffset) {
  using C = TypeParam;
  // The baseline's loops read whole elements: there an element keeps the
  // alignment of its parts.
  const bool baseline = !qm::kernels::is_wide_set(qm::kernels::vector_set<C>().isa);
  const std::size_t step = baseline ? sizeof(C) / 2 : 4;
  for (Wk wk : {Wk::mv, Wk::sv})
    for (int uplo : {CblasUpper, CblasLower})
      for (int order : {CblasColMajor, CblasRowMajor})  // row-major ConjTrans: the conjugate, no transpose
        for (int trans : {CblasNoTrans, CblasTrans, CblasConjTrans}) {
          const Call c{St::packed, wk, order, uplo, trans, CblasNonUnit, 70, 0, 1};
          const auto s = store<C>(c, logical_cached<C>(c, 5u));
          std::vector<C> x0(static_cast<std::size_t>(c.n)), first;
          Draw d{9u};
          for (auto &v : x0) {
            const double re = d();
            v = narrow<C>(lcplx(re, d()));
          }
          for (std::size_t off = 0; off < 64; off += step) {
            Guarded<C> a(s.size(), off), x(x0.size(), (off * 3) % 64);
            for (std::size_t i = 0; i < s.size(); ++i) a.set(i, s[i]);
            for (std::size_t i = 0; i < x0.size(); ++i) x.set(i, x0[i]);
            run<C>(c, a.data(), x.data());
            std::vector<C> got(x0.size());
            for (std::size_t i = 0; i < got.size(); ++i) got[i] = x.get(i);
            if (first.empty()) first = got;
            for (std::size_t i = 0; i < got.size(); ++i)
              ASSERT_TRUE(qmtest::same_bits(got[i], first[i]))
                  << "wk " << int(wk) << " order " << order << " uplo " << uplo << " trans " << trans << " offset " << off
                  << " i " << i;
          }
        }
}

}  // namespace
}  // namespace qmt
