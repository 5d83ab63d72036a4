// Offsets beyond 32 bits: strides of 2^30 elements and more, on a sparse
// mapping of which only the touched pages are ever backed.
#include <sys/mman.h>

#include <climits>

#include "level1/complex_util.h"

namespace qmtest::cplx {
namespace {

// A mapping of `elements` complex values, read and written only at a few.
template <class C> class Sparse {
 public:
  explicit Sparse(qm::idx elements) : bytes_(static_cast<std::size_t>(elements) * sizeof(C)) {
    void *p = mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                   -1, 0);
    base_ = p == MAP_FAILED ? nullptr : static_cast<C *>(p);
  }
  ~Sparse() {
    if (base_) munmap(base_, bytes_);
  }
  C *data() { return base_; }

 private:
  std::size_t bytes_;
  C *base_;
};

constexpr qm::idx kHuge = qm::idx{1} << 30;

template <class C> class ComplexWideOffsets : public ::testing::Test {};
TYPED_TEST_SUITE(ComplexWideOffsets, Precisions);

// With incX = -2^30 and N = 3, x's first element lies 2^31 elements above
// the pointer; with incY = -1 as well the walk pairs it with y[2].
TYPED_TEST(ComplexWideOffsets, StridesOfTwoToTheThirty) {
  using C = TypeParam;
  Sparse<C> xs(2 * kHuge + 1);
  if (!xs.data()) GTEST_SKIP() << "no sparse mapping";
  C *x = xs.data();
  const C x0 = make<C>(1, 2), x1 = make<C>(3, -1), x2 = make<C>(-2, 5);
  x[2 * kHuge] = x0, x[kHuge] = x1, x[0] = x2;  // CBLAS order for incX < 0
  const C alpha = make<C>(2, 0);
  for (int incY : {1, -1}) {
    std::vector<C> y(3, make<C>(0, 0));
    Api<C>::axpy(3, &alpha, x, -static_cast<int>(kHuge), y.data(), incY);
    const C want[3] = {make<C>(2, 4), make<C>(6, -2), make<C>(-4, 10)};
    for (long i = 0; i < 3; ++i) EXPECT_TRUE(same_bits(y[cblas_offset(3, incY, i)], want[i])) << incY << " " << i;
    C d = nan_pair<C>();
    Api<C>::dotu(3, x, -static_cast<int>(kHuge), y.data(), incY, &d);
    EXPECT_TRUE(same_bits(d, make<C>(-32, -44)));  // 2 * sum of x_i^2
  }
  const C one = make<C>(1, 0);
  std::vector<C> y(3, make<C>(0, 0));
  Api<C>::axpy(3, &one, x, static_cast<int>(kHuge), y.data(), -1);  // sX = -2^30
  EXPECT_TRUE(same_bits(y[0], x0) && same_bits(y[1], x1) && same_bits(y[2], x2));
}

// The internal form with incX = INT_MIN: element 1 lies 2^31 elements
// below element 0, and the scale runs with |incX| = 2^31.
TYPED_TEST(ComplexWideOffsets, InternalScaleWithTheMostNegativeStride) {
  using C = TypeParam;
  Sparse<C> xs(2 * kHuge + 1);
  if (!xs.data()) GTEST_SKIP() << "no sparse mapping";
  C *x = xs.data();
  x[0] = make<C>(1, 1), x[2 * kHuge] = make<C>(2, -3), x[kHuge] = make<C>(7, 7);
  const C alpha = make<C>(0, 1);
  Api<C>::tvx_scal(2, &alpha, x + 2 * kHuge, INT_MIN);
  EXPECT_TRUE(same_bits(x[2 * kHuge], mul(alpha, make<C>(2, -3))));
  EXPECT_TRUE(same_bits(x[0], mul(alpha, make<C>(1, 1))));
  EXPECT_TRUE(same_bits(x[kHuge], make<C>(7, 7)));
}

}  // namespace
}  // namespace qmtest::cplx
