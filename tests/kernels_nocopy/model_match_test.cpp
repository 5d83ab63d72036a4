// Every kernel against the scalar model, bit for bit: the full blocks in all
// variants, the edge and tail kernels over the shapes that exercise each of
// their pieces (4x2, odd column, corner, leftover rows), on the real and on
// the imaginary parts, with leading dimensions larger than the block.
#include "harness.h"

namespace qmnc {
namespace {

template <class T>
class ModelMatch : public ::testing::Test {};
TYPED_TEST_SUITE(ModelMatch, Precisions);

TYPED_TEST(ModelMatch, FullBlocks) {
  using T = TypeParam;
  constexpr int nb = kNoCopyBlock<T>;
  unsigned seed = 1;
  for (Case cs : kCases)
    for (int part : {0, 1}) {
      const Problem<T> p({cs, nb, nb, nb, 43, 57, 41}, seed++);
      for (Variant v : kVariants) {
        const bool ax = v == Variant::aX_b0 || v == Variant::aX_bX;
        const Call<T> call{part, nb, nb, nb, ax ? T(-1.75) : T(1), T(0.625)};
        const auto got = run(kNoCopy<T>[cs.index()].full[static_cast<int>(v)], p, call);
        const auto want = expect(v, p, call);
        EXPECT_TRUE(same_bits(got, want))
            << case_name(cs) << " " << variant_name(v) << " part " << part << ": "
            << first_difference(got, want);
      }
    }
}

// M and N from 0 to the block, chosen so that each piece runs alone and
// together; tail K around the 12-term passes and up to the block.
TYPED_TEST(ModelMatch, EdgeAndTailShapes) {
  using T = TypeParam;
  constexpr int nb = kNoCopyBlock<T>;
  const int ms[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 13, nb - 1, nb};
  const int ns[] = {0, 1, 2, 3, 4, 5, nb - 1, nb};
  const int ks[] = {0, 1, 11, 12, 13, 24, 25, nb - 1};
  unsigned seed = 100;
  for (Case cs : kCases)
    for (int m : ms)
      for (int n : ns)
        for (int part : {0, 1}) {
          const Problem<T> edge({cs, m, n, nb, nb + 3, nb + 5, nb + 1}, seed++);
          const Call<T> ce{part, m, n, nb, T(-2.5), T(0.5)};
          const auto got = run(kNoCopy<T>[cs.index()].edge, edge, ce);
          EXPECT_TRUE(same_bits(got, expect(Variant::aX_bX, edge, ce)))
              << "edge " << case_name(cs) << " M " << m << " N " << n << " part " << part;
          for (int k : ks) {
            const Problem<T> tail({cs, m, n, k, nb + 2, nb + 7, nb}, seed++);
            const Call<T> ct{part, m, n, k, T(1.25), T(-0.75)};
            const auto gt = run(kNoCopy<T>[cs.index()].tail, tail, ct);
            EXPECT_TRUE(same_bits(gt, expect(Variant::aX_bX, tail, ct)))
                << "tail " << case_name(cs) << " M " << m << " N " << n << " K " << k
                << " part " << part;
          }
        }
}

// The four transpose cases of one variant add the same products in the same
// order: NT on the transposed B, TN on the transposed A and TT on both store
// the NN bits.
template <class T>
std::vector<T> transposed(const std::vector<T> &x, int rows, int cols, int ld, int ldt) {
  std::vector<T> t(reals(cols, rows, ldt), T(0));
  for (int c = 0; c < cols; ++c)
    for (int r = 0; r < rows; ++r)
      for (int q = 0; q < 2; ++q)
        t[2 * (c + std::size_t(r) * ldt) + q] = x[2 * (r + std::size_t(c) * ld) + q];
  return t;
}

TYPED_TEST(ModelMatch, TransposedOperandsGiveTheNNBits) {
  using T = TypeParam;
  constexpr int nb = kNoCopyBlock<T>;
  struct Form {
    int slot;  // 0..4 full variants, 5 edge, 6 tail
    int m, n, k;
  };
  const Form forms[] = {{0, nb, nb, nb}, {1, nb, nb, nb}, {2, nb, nb, nb}, {3, nb, nb, nb},
                        {4, nb, nb, nb}, {5, 9, 5, nb},   {6, 7, 3, 13},   {6, nb, nb - 1, 25}};
  auto pick = [](int cs, int slot) {
    const auto &set = kNoCopy<T>[cs];
    return slot < 5 ? set.full[slot] : slot == 5 ? set.edge : set.tail;
  };
  unsigned seed = 7;
  for (const Form &f : forms) {
    const Problem<T> nn({kCases[0], f.m, f.n, f.k, nb + 1, nb + 2, nb + 4}, seed++);
    const Call<T> call{1, f.m, f.n, f.k, T(3), T(-0.5)};
    const auto want = run(pick(0, f.slot), nn, call);
    const int lat = nb + 6, lbt = nb + 9;
    const auto at = transposed(nn.a, f.m, f.k, nn.s.lda, lat);
    const auto bt = transposed(nn.b, f.k, f.n, nn.s.ldb, lbt);
    for (Case cs : {kCases[1], kCases[2], kCases[3]}) {
      std::vector<T> c = nn.c;
      pick(cs.index(), f.slot)(f.m, f.n, f.k, call.alpha, (cs.ta ? at : nn.a).data() + 1,
                               cs.ta ? lat : nn.s.lda, (cs.tb ? bt : nn.b).data() + 1,
                               cs.tb ? lbt : nn.s.ldb, call.beta, c.data() + 1, nn.s.ldc);
      EXPECT_TRUE(same_bits(c, want)) << case_name(cs) << " slot " << f.slot;
    }
  }
}

}  // namespace
}  // namespace qmnc
