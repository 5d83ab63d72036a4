// The wide vector records' reductions on strided vectors give the bits of
// the same values laid out with unit strides: a strided vector is built
// from its elements into the lanes a unit load gives, so the sums keep
// their lane order. The walk follows y from its lowest address up (x from
// its highest element when the directions differ); the unit layout holds
// the values in that walk order.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "kernels/vector_contract.h"
#include "support/reference.h"
#include "vector_cases.h"

namespace {

using namespace qmtest::vectors;
using qmtest::real_t;

using Cases = OnWideSets<float, double, qm::ccomplex, qm::zcomplex>;

// Lengths 0-70, and past the chunks of the sums and the searches.
std::vector<int> lengths() {
  std::vector<int> n;
  for (int i = 0; i <= 70; ++i) n.push_back(i);
  n.insert(n.end(), {255, 769, 1537, 4099});
  return n;
}

template <class C>
class WideStrided : public OnWideSet<C> {
 protected:
  using T = typename C::type;
  static constexpr bool kComplex = qmtest::is_cplx_v<T>;
  static T dot(const qm::kernels::VectorSet<T> *s, bool conj, int n, const T *x, int ix, const T *y, int iy) {
    if constexpr (kComplex) return s->dot[conj ? 1 : 0](n, x, ix, y, iy);
    else return (void)conj, s->dot(n, x, ix, y, iy);
  }
  // Elements e[0..n) placed at the stride inc of a vector of filler.
  static std::vector<T> spread(const std::vector<T> &e, int inc) {
    const int n = static_cast<int>(e.size());
    std::vector<T> v = qmtest::random_vector<T>(span(n, inc), 99);
    for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(offset(n, inc, i))] = e[i];
    return v;
  }
};
TYPED_TEST_SUITE(WideStrided, Cases);

TYPED_TEST(WideStrided, DotsGiveTheUnitStrideBits) {
  using T = typename TestFixture::T;
  // Either sign on either side, with one side unit or both strided.
  const Strides pairs[] = {{2, 2}, {-3, -3}, {2, -3}, {-3, 2}, {1, 2}, {3, 1}, {-1, 2}, {2, -1}};
  // Unit dots over 4 MiB and more sum pairs of chunks far apart side by
  // side, in runs of 32 chunks: whole runs, then runs, chunks and a partial
  // one; the strided walks take the chunks one by one.
  const int per_vector = (std::strcmp(TypeParam::name, kAvx512) == 0 ? 64 : 32) / static_cast<int>(sizeof(T));
  const int chunk = 64 * (TestFixture::kComplex ? 6 : 8) * per_vector, run = 32 * chunk;
  const int far = (1 << 22) / static_cast<int>(sizeof(T)), runs = (far + run - 1) / run * run;
  std::vector<int> ns = lengths();
  ns.insert(ns.end(), {runs, runs + 3 * chunk + chunk / 2 + 1});
  for (int n : ns)
    for (const Strides s : pairs) {
      if (n > far && s.x != s.y) continue;  // long ones: one stride pair a direction
      SCOPED_TRACE(testing::Message() << "n " << n << " incx " << s.x << " incy " << s.y);
      const auto xe = qmtest::random_vector<T>(n, 3 + n), ye = qmtest::random_vector<T>(n, 4 + n);
      const auto x = this->spread(xe, s.x), y = this->spread(ye, s.y);
      std::vector<T> xu(n), yu(n);
      for (int k = 0; k < n; ++k) {
        const int i = s.y > 0 ? k : n - 1 - k;  // element at walk position k
        xu[k] = xe[i], yu[k] = ye[i];
      }
      for (bool conj : {false, true}) {
        const T got = this->dot(this->set, conj, n, x.data(), s.x, y.data(), s.y);
        const T unit = this->dot(this->set, conj, n, xu.data(), 1, yu.data(), 1);
        EXPECT_TRUE(qmtest::same_bits(got, unit)) << (conj ? "conjugated" : "plain");
      }
    }
}

TYPED_TEST(WideStrided, OneVectorReductionsGiveTheUnitStrideBits) {
  using T = typename TestFixture::T;
  using R = real_t<T>;
  for (int n : lengths())
    for (int inc : {2, 3, 7}) {
      SCOPED_TRACE(testing::Message() << "n " << n << " inc " << inc);
      auto e = qmtest::random_vector<T>(n, 5 + n);
      if (n > 4) e[n / 2] = e[n / 3] = qmtest::make<T>(R(-3), R(2));  // ties: the first wins
      const auto x = this->spread(e, inc);
      const auto *k = this->set;
      EXPECT_TRUE(qmtest::same_bits(k->asum(n, x.data(), inc), k->asum(n, e.data(), 1))) << "asum";
      EXPECT_TRUE(qmtest::same_bits(k->nrm2(n, x.data(), inc), k->nrm2(n, e.data(), 1))) << "nrm2";
      EXPECT_EQ(k->iamax(n, x.data(), inc), k->iamax(n, e.data(), 1)) << "iamax";
    }
}

}  // namespace
