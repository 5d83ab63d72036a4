// The complex drivers take their block sizes from the kernel-set record: a
// set with small blocks and narrow B panels, with or without even k-blocks
// and a row block of its own, gives, on small-integer data (exact in any
// order), the bits of the baseline.
#include <vector>

#include "cl3_util.h"
#include "kernels/complex_contract.h"
#include "level3/complex/cgemm_mt.h"
#include "level3/complex/crank_mt.h"
#include "level3/complex/csymm_mt.h"

namespace qmtest {
namespace {

template <class T>
class SelectedSet {
 public:
  // The active set overlaid with a set that only changes the block sizes.
  explicit SelectedSet(int block, int nc, int even_k = 0, int rows = 0) {
    qm::kernels::ComplexKernelSet<T> wide;
    wide.block = block, wide.nc = nc;
    set_ = qm::kernels::overlay(qm::kernels::active_complex_set<T>(), wide);
    set_.even_k = even_k, set_.rows = rows * set_.mr;
    qm::kernels::select_complex_set_for_testing<T>(&set_);
  }
  ~SelectedSet() { qm::kernels::select_complex_set_for_testing<T>(nullptr); }

 private:
  qm::kernels::ComplexKernelSet<T> set_;
};

template <class T>
std::vector<T> products() {
  const int m = 37, n = 29, k = 45;
  const std::vector<T> a = integer_vector<T>(m * k, 1), b = integer_vector<T>(k * n, 2),
                       s = integer_vector<T>(m * m, 3);
  std::vector<T> c = integer_vector<T>(m * n, 4), d = c;
  const T alpha = make<T>(2, -1), beta = make<T>(1, 1);
  qm::l3c::gemm_mt<T>(CblasConjTrans, CblasNoTrans, m, n, k, &alpha, a.data(), k, b.data(), k,
                      &beta, c.data(), m, 3);
  qm::l3c::symm_mt<T, true>(CblasLeft, CblasLower, m, n, &alpha, s.data(), m, b.data(), m, &beta,
                            d.data(), m, 2);
  c.insert(c.end(), d.begin(), d.end());
  std::vector<T> h = integer_vector<T>(m * m, 5);
  qm::l3c::rank_mt<T, true, false>(CblasLower, CblasNoTrans, m, k, make<T>(2, 0), a.data(), m,
                                   a.data(), m, make<T>(1, 0), h.data(), m, 1);
  c.insert(c.end(), h.begin(), h.end());
  return c;
}

template <class T>
void same_bits_with_small_blocks() {
  const std::vector<T> base = products<T>();
  // Blocks of 8 and 3 columns; then even k-blocks (45 as 8, 8, 8, 7, 7, 7)
  // with row blocks of one and of three strips.
  const int shapes[][4] = {{8, 3, 0, 0}, {8, 3, 1, 1}, {8, 5, 1, 3}, {16, 4, 1, 0}};
  for (const auto &sh : shapes) {
    SelectedSet<T> small(sh[0], sh[1], sh[2], sh[3]);
    const std::vector<T> other = products<T>();
    for (std::size_t i = 0; i < base.size(); ++i)
      ASSERT_TRUE(same_bits(base[i], other[i])) << i << " block " << sh[0] << " even " << sh[2];
  }
}

TEST(ComplexKernelSet, DriversFollowTheSelectedBlockSizes) {
  same_bits_with_small_blocks<Z>();
  same_bits_with_small_blocks<Cf>();
}

}  // namespace
}  // namespace qmtest

namespace qmtest {
namespace {

TEST(ComplexKernelSet, AlignedTilesAndAlignedC) {
  alignas(16) static Cf a[64], b[64], c[64];
  const auto &cs = *qm::kernels::complex_set_named<Cf>("sse3");
  EXPECT_TRUE(cs.gemm_tile_aligned(8, 6, a, 10, b, 12));
  EXPECT_FALSE(cs.gemm_tile_aligned(8, 6, a, 10, b, 11));
  EXPECT_FALSE(cs.gemm_tile_aligned(6, 6, a, 10, b, 12));
  EXPECT_FALSE(cs.gemm_tile_aligned(8, 6, a + 1, 10, b, 12));
  EXPECT_TRUE(cs.c_aligned(c, 8));
  EXPECT_FALSE(cs.c_aligned(c, 7));
  EXPECT_FALSE(cs.c_aligned(c + 1, 8));
  EXPECT_TRUE(cs.symm_tile_aligned(8, 3, a, 10, b, 12));
  EXPECT_FALSE(cs.symm_tile_aligned(6, 3, a, 10, b, 12));

  alignas(16) static Z za[64], zb[64], zc[64];
  const auto &zs = *qm::kernels::complex_set_named<Z>("sse3");
  EXPECT_TRUE(zs.gemm_tile_aligned(2, 4, za, 3, zb, 5));
  EXPECT_FALSE(zs.gemm_tile_aligned(3, 4, za, 3, zb, 5));
  EXPECT_TRUE(zs.c_aligned(zc + 1, 7));
  EXPECT_FALSE(zs.symm_tile_aligned(2, 3, za, 3, zb, 5));
  const Z *shifted = reinterpret_cast<const Z *>(reinterpret_cast<const char *>(za) + 8);
  EXPECT_FALSE(zs.gemm_tile_aligned(2, 4, shifted, 3, zb, 5));
}

}  // namespace
}  // namespace qmtest
