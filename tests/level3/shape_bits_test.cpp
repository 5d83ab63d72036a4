// Within one kernel set an element of a GEMM product depends only on its
// own row of op(A), its column of op(B), alpha, beta and its C, not on the
// call's other dimensions (the LAPACK eigenvalue drivers compare results
// that reach the same elements through products of different shapes).
// Every M x N product of a table (M, N, K across the no-copy limit, the
// register blocks and the k-blocks, both transposes, the scalar classes)
// is compared bit for bit with the same block of one larger product over
// the same operands, on its own C with other leading dimensions and
// threads. The wide sets hold to it for every shape. The baseline keeps
// its routines' orders, which tie some elements to the shape: products
// with no dimension above 31 take the no-copy blocks (split sums on odd
// or leftover rows, GEMV for the odd last column), and in the packed path
// the last M mod 4 rows take the one-row kernels; it is held to the rule
// for the other elements of the packed path.
#include <gtest/gtest.h>

#include <vector>

#include "gemm_util.h"
#include "kernels/contract.h"
#include "kernels/wide_set.h"
#include "level3/gemm/gemm_mt.h"
#include "level3/gemm/nocopy.h"
#include "support/same_bits.h"

namespace {

using qmtest::Mat;

struct Scalars {
  double alpha, beta;
};
// beta 0 (C zeroed first, the Scale kernels' sum alone), 1 and general.
constexpr Scalars kScalars[] = {{1.0, 0.0}, {-0.7, 1.0}, {1.3, -0.45}};

// Depths across the no-copy limit, the register unrolls and, in the last
// group, the k-blocks of every set (with fewer shapes, since each costs more).
struct Depths {
  std::vector<int> ks, dims;
};
const Depths kTable[] = {
    {{1, 2, 3, 4, 5, 8, 16, 31, 32, 33, 70},
     {1, 2, 3, 4, 5, 7, 8, 9, 16, 17, 23, 24, 25, 31, 32, 33, 48, 64, 70}},
    {{129, 300, 520}, {1, 5, 24, 31, 33, 64}},
};
constexpr int kBig = 75;  // rows and columns of the product the others are checked against

template <class T>
class GemmShapeBits : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(GemmShapeBits, Precisions);

TYPED_TEST(GemmShapeBits, ElementsKeepTheirBitsInLargerProducts) {
  using T = TypeParam;
  const bool wide = qm::kernels::is_wide_set(qm::kernels::active_set<T>().isa);
  for (const Depths &group : kTable)
    for (int K : group.ks)
      for (int tc = 0; tc < 4; ++tc)
        for (const Scalars &sc : kScalars) {
          const bool ta = tc & 1, tb = tc & 2;
          const int oa = ta ? 112 : 111, ob = tb ? 113 : 111;
          const T alpha = T(sc.alpha), beta = T(sc.beta);
          // The stored operands of the big product; the others use their
          // leading rows of op(A) and columns of op(B).
          Mat<T> A(ta ? K : kBig, ta ? kBig : K, (ta ? K : kBig) + 1);
          Mat<T> B(tb ? kBig : K, tb ? K : kBig, (tb ? kBig : K) + 2);
          Mat<T> C0(kBig, kBig, kBig);
          qmtest::fill_random(A, 11 + K + tc), qmtest::fill_random(B, 12 + K), qmtest::fill_random(C0, 13);
          std::vector<T> big(C0.data(), C0.data() + static_cast<std::size_t>(kBig) * kBig);
          qm::l3::gemm_mt<T>(oa, ob, kBig, kBig, K, alpha, A.data(), A.ld, B.data(), B.ld, beta,
                             big.data(), kBig, 3);
          for (int M : group.dims)
            for (int N : group.dims) {
              const bool packed = !qm::l3::takes_no_copy<T>(oa, ob, M, N, K);
              if (!wide && !packed) continue;
              Mat<T> C(M, N, M + 3, sizeof(T) * (M % 3));
              for (int j = 0; j < N; ++j)
                for (int i = 0; i < M; ++i) C.set(i, j, C0.get(i, j));
              C.buf.snapshot();
              qm::l3::gemm_mt<T>(oa, ob, M, N, K, alpha, A.data(), A.ld, B.data(), B.ld, beta,
                                 C.data(), C.ld, 1 + (M + N) % 2);
              const int strip_rows = M / 4 * 4;  // the baseline's rows outside the one-row kernels
              EXPECT_TRUE(qmtest::same_bits(C.data(), C.ld, big.data(), kBig, M, N,
                                            [&](int i, int) { return wide || i < strip_rows; }))
                  << M << "x" << N << "x" << K << " case " << tc << " alpha " << sc.alpha
                  << " beta " << sc.beta << " on " << qm::kernels::active_set<T>().isa;
              EXPECT_TRUE(C.buf.only_changed(C.block()));
            }
        }
}

}  // namespace
