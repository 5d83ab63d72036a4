// Offsets beyond 32 bits: three elements 2^30 elements apart (8 GiB for
// doubles), in a reserved address range of which only the touched pages
// are made accessible.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cmath>
#include <cstddef>

#include <quelmor/level1_real.h>

#include "level1/vector.h"

namespace {

constexpr int kStep = 1 << 30;
constexpr std::size_t kPage = 4096;

// Three doubles at element offsets 0, kStep and 2*kStep.
class FarVector {
 public:
  FarVector() {
    bytes_ = 2 * std::size_t(kStep) * sizeof(double) + kPage;
    void *p = mmap(nullptr, bytes_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) return;
    base_ = static_cast<double *>(p);
    for (int i = 0; i < 3; ++i)
      if (mprotect(at(i), kPage, PROT_READ | PROT_WRITE) != 0) return;
    ok_ = true;
  }
  ~FarVector() {
    if (base_) munmap(base_, bytes_);
  }
  bool ok() const { return ok_; }
  double *p() { return base_; }
  double *at(int i) { return base_ + std::size_t(i) * kStep; }

 private:
  double *base_ = nullptr;
  std::size_t bytes_ = 0;
  bool ok_ = false;
};

TEST(RealOffsets, StridesFarBeyondThirtyTwoBits) {
  FarVector v;
  if (!v.ok()) GTEST_SKIP() << "cannot reserve the address range";
  for (int i = 0; i < 3; ++i) *v.at(i) = i + 1;
  double y[3] = {0, 0, 0};
  cblas_dcopy(3, v.p(), kStep, y, 1);
  EXPECT_EQ(y[0], 1);
  EXPECT_EQ(y[2], 3);
  cblas_dcopy(3, v.p(), -kStep, y, 1);  // element 0 at the top
  EXPECT_EQ(y[0], 3);
  EXPECT_EQ(y[2], 1);
  EXPECT_EQ(cblas_ddot(3, v.p(), kStep, y, 1), 1 * 3 + 2 * 2 + 3 * 1);
  EXPECT_EQ(cblas_dasum(3, v.p(), kStep), 6);
  EXPECT_EQ(cblas_dnrm2(3, v.p(), kStep), std::sqrt(14.0));
  EXPECT_EQ(cblas_idamax(3, v.p(), kStep), 2);
  cblas_daxpy(3, 2, y, 1, v.p(), -kStep);  // v[i] += 2*y[i], element 0 at the top
  EXPECT_EQ(*v.at(2), 3 + 2 * 3);
  EXPECT_EQ(*v.at(0), 1 + 2 * 1);
  cblas_dscal(3, 0.5, v.p(), kStep);
  EXPECT_EQ(*v.at(1), 3);
  // The internal form: element 0 at the pointer, walking down.
  TVX_dscal(3, 2, v.at(2), -kStep);
  EXPECT_EQ(*v.at(0), 3);
  TVX_dcopy(3, v.at(2), -kStep, y, 1);
  EXPECT_EQ(y[0], 9);
  EXPECT_EQ(y[2], 3);
}

}  // namespace
