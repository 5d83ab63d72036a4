// The wide float records' dot of float vectors summed in double (cblas_dsdot,
// and cblas_sdsdot through it), on each set this processor runs: against a
// long-double oracle and the baseline within double rounding, every stride
// sign and zero; the same bits at every operand offset within 64 bytes, for
// the pairing walked from the other end, and for strided vectors beside the
// same values laid out with unit strides.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <quelmor/level1_real.h>

#include "kernels/vector_contract.h"
#include "support/guarded.h"
#include "support/reference.h"
#include "vector_cases.h"

namespace {

using namespace qmtest::vectors;
using qmtest::Guarded;

// Lengths 0-70, both sides of the chunks of the sums, and a long one.
std::vector<int> lengths() {
  std::vector<int> n;
  for (int i = 0; i <= 70; ++i) n.push_back(i);
  for (int b : {128, 256, 2048}) n.insert(n.end(), {b - 1, b, b + 1});
  n.insert(n.end(), {4099, 100003});
  return n;
}

// Unit, strided and zero strides of either sign on either side.
constexpr Strides kStrides[] = {{1, 1}, {-1, -1}, {1, -1}, {-1, 1}, {2, 2}, {-3, -3}, {2, -3},
                                {-3, 2}, {1, 2}, {-3, 1}, {0, 1}, {2, 0}, {0, -3}, {0, 0}};

template <class C>
class WideDsdot : public OnWideSet<C> {};
TYPED_TEST_SUITE(WideDsdot, OnWideSets<float>);

// The exported routine on `set` (null: the baseline).
double dsdot_on(const qm::kernels::VectorSet<float> *set, int n, const float *x, int ix, const float *y,
                int iy) {
  qm::kernels::select_vector_set_for_testing<float>(set ? set : qm::kernels::vector_set_named<float>("sse3"));
  return cblas_dsdot(n, x, ix, y, iy);
}

TYPED_TEST(WideDsdot, AgainstTheOracleAndTheBaseline) {
  const auto *set = this->set;
  ASSERT_NE(set->dsdot, nullptr);
  for (int n : lengths())
    for (const Strides s : kStrides) {
      SCOPED_TRACE(testing::Message() << "n " << n << " incx " << s.x << " incy " << s.y);
      const auto x = qmtest::random_vector<float>(span(n, s.x), 11 + n);
      const auto y = qmtest::random_vector<float>(span(n, s.y), 12 + n);
      long double want = 0, mag = 0;
      for (int i = 0; i < n; ++i) {
        const long double t = static_cast<long double>(x[offset(n, s.x, i)]) * y[offset(n, s.y, i)];
        want += t, mag += std::fabs(t);
      }
      const double got = set->dsdot(n, x.data(), s.x, y.data(), s.y);
      const double old = dsdot_on(nullptr, n, x.data(), s.x, y.data(), s.y);
      EXPECT_TRUE(qmtest::close(got, want, mag, n)) << "oracle";
      EXPECT_TRUE(qmtest::close(got, static_cast<long double>(old), 2 * mag, n)) << "baseline";
      // The front ends forward to the slot; sdsdot adds its scalar in double.
      const float alpha = -0.625f;
      ASSERT_TRUE(qmtest::same_bits(dsdot_on(set, n, x.data(), s.x, y.data(), s.y), got));
      ASSERT_TRUE(qmtest::same_bits(cblas_sdsdot(n, alpha, x.data(), s.x, y.data(), s.y),
                                    static_cast<float>(static_cast<double>(alpha) + got)));
    }
}

// Every 4-byte offset of x and y within 64 bytes, and both strides negated,
// give the bits of the first layout; so does each zero-stride form.
TYPED_TEST(WideDsdot, SameBitsAtAnyAddress) {
  const auto *set = this->set;
  for (int n : {37, 200, 1029, 5000}) {
    const auto xs = qmtest::random_vector<float>(n, 21), ys = qmtest::random_vector<float>(n, 22);
    double first = 0, zero_first = 0;
    for (std::size_t ox = 0; ox < 64; ox += 4)
      for (std::size_t oy : {std::size_t{0}, ox, 60 - ox}) {
        Guarded<float> x(n, ox), y(n, oy);
        for (int i = 0; i < n; ++i) x.set(i, xs[i]), y.set(i, ys[i]);
        const double d = set->dsdot(n, x.data(), 1, y.data(), 1);
        const double z = set->dsdot(n, x.data(), 0, y.data(), 1);
        EXPECT_TRUE(x.guards_intact() && y.guards_intact());
        if (ox == 0 && oy == 0) {
          first = d, zero_first = z;
          EXPECT_TRUE(qmtest::same_bits(set->dsdot(n, x.data(), -1, y.data(), -1), d)) << "n " << n;
          continue;
        }
        SCOPED_TRACE(testing::Message() << "n " << n << " offsets " << ox << " " << oy);
        EXPECT_TRUE(qmtest::same_bits(d, first));
        EXPECT_TRUE(qmtest::same_bits(z, zero_first)) << "zero stride";
      }
  }
}

// Strided vectors give the bits of their values in walk order at unit
// strides (y from its lowest address, x with it).
TYPED_TEST(WideDsdot, StridedGivesTheUnitStrideBits) {
  const auto *set = this->set;
  const Strides pairs[] = {{2, 2}, {-3, -3}, {2, -3}, {-3, 2}, {1, 2}, {3, 1}, {-1, 2}, {2, -1}};
  for (int n : {1, 5, 17, 64, 65, 255, 1537, 4099})
    for (const Strides s : pairs) {
      SCOPED_TRACE(testing::Message() << "n " << n << " incx " << s.x << " incy " << s.y);
      const auto xe = qmtest::random_vector<float>(n, 3 + n), ye = qmtest::random_vector<float>(n, 4 + n);
      auto spread = [n](const std::vector<float> &e, int inc) {
        std::vector<float> v = qmtest::random_vector<float>(span(n, inc), 99);
        for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(offset(n, inc, i))] = e[i];
        return v;
      };
      const auto x = spread(xe, s.x), y = spread(ye, s.y);
      std::vector<float> xu(n), yu(n);
      for (int k = 0; k < n; ++k) {
        const int i = s.y > 0 ? k : n - 1 - k;
        xu[k] = xe[i], yu[k] = ye[i];
      }
      EXPECT_TRUE(qmtest::same_bits(set->dsdot(n, x.data(), s.x, y.data(), s.y),
                                    set->dsdot(n, xu.data(), 1, yu.data(), 1)));
    }
}

// Empty calls: dsdot 0, sdsdot its scalar alone.
TYPED_TEST(WideDsdot, EmptyCalls) {
  const auto *set = this->set;
  const float v[2] = {1, 2};
  for (int n : {0, -3}) {
    EXPECT_TRUE(qmtest::same_bits(set->dsdot(n, v, 1, v, 1), 0.0));
    qm::kernels::select_vector_set_for_testing<float>(set);
    EXPECT_EQ(cblas_sdsdot(n, 2.5f, v, 1, v, 1), 2.5f);
    EXPECT_EQ(cblas_dsdot(n, v, 1, v, 1), 0.0);
  }
}

}  // namespace
