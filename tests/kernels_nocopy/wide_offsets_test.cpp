// Mended: offsets into the callers' arrays are 64-bit. Leading dimensions
// of about 2^27 complex elements put the later columns past 2^31 reals (and
// bytes); the arrays are sparse mappings, of which only the pages the block
// touches are ever backed.
#include <sys/mman.h>

#include "harness.h"

namespace qmnc {
namespace {

class Sparse {
 public:
  explicit Sparse(std::size_t reals) : bytes_(reals * sizeof(float)) {
    void *p = mmap(nullptr, bytes_, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    base_ = p == MAP_FAILED ? nullptr : static_cast<float *>(p);
  }
  ~Sparse() {
    if (base_) munmap(base_, bytes_);
  }
  Sparse(const Sparse &) = delete;
  Sparse &operator=(const Sparse &) = delete;
  float *data() const { return base_; }

 private:
  std::size_t bytes_;
  float *base_;
};

TEST(WideOffsets, LeadingDimensionsBeyond32Bits) {
  constexpr int ld = (1 << 27) + 3, m = 9, n = 3, k = 13;
  for (Case cs : kCases) {
    const int ra = cs.ta ? k : m, ca = cs.ta ? m : k, rb = cs.tb ? n : k, cb = cs.tb ? k : n;
    Sparse a(reals(ra, ca, ld)), b(reals(rb, cb, ld)), c1(reals(m, n, ld)), c2(reals(m, n, ld));
    if (!a.data() || !b.data() || !c1.data() || !c2.data()) GTEST_SKIP() << "no address space";
    std::mt19937 gen(5);
    auto fill = [&](float *x, int rows, int cols) {
      for (std::size_t j = 0; j < std::size_t(cols); ++j)
        for (std::size_t i = 0; i < 2 * std::size_t(rows); ++i)
          x[i + 2 * j * ld] = draw<float>(gen);
    };
    fill(a.data(), ra, ca);
    fill(b.data(), rb, cb);
    fill(c1.data(), m, n);
    for (std::size_t j = 0; j < n; ++j)
      for (std::size_t i = 0; i < 2 * m; ++i) c2.data()[i + 2 * j * ld] = c1.data()[i + 2 * j * ld];
    kNoCopy<float>[cs.index()].tail(m, n, k, 2.f, a.data() + 1, ld, b.data() + 1, ld, 0.5f,
                                    c1.data() + 1, ld);
    model(cs.ta, cs.tb, Variant::aX_bX, m, n, k, 2.f, a.data() + 1, ld, b.data() + 1, ld, 0.5f,
          c2.data() + 1, ld);
    for (std::size_t j = 0; j < n; ++j)
      EXPECT_EQ(0, std::memcmp(c1.data() + 2 * j * ld, c2.data() + 2 * j * ld,
                               2 * m * sizeof(float)))
          << case_name(cs) << " column " << j;
  }
}

}  // namespace
}  // namespace qmnc
