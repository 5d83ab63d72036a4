// The wide sets' real reductions (dot, asum, the sum of squares under nrm2)
// bit for bit against a scalar model of their documented order: blocks of
// eight vectors of lanes, leftovers into the accumulators in turn (a partial
// vector with zero lanes), the accumulators combined in a fixed tree, chunks
// of 64 blocks joined through a binary counter, lanes summed by halves. The
// lengths sit on both sides of the chunk boundaries, where a call of one
// or two chunks may be taken apart from the counter.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include "vector_cases.h"

namespace {

using namespace qmtest::vectors;
using qm::idx;

constexpr int kAccumulators = 8;

// term(acc, walk index k) for k < n; missing lanes of a partial vector get
// term(acc, -1), the step on a zero element.
template <class T>
T model(idx n, int lanes, const std::function<T(T, idx)> &term) {
  using Vec = std::vector<T>;
  const idx U = kAccumulators, E = lanes, K = 64 * U * E;
  auto add = [](Vec a, const Vec &b) {
    for (std::size_t l = 0; l < a.size(); ++l) a[l] = a[l] + b[l];
    return a;
  };
  std::vector<std::optional<Vec>> level(64);
  idx chunks = 0;
  for (idx j0 = 0; j0 < n; j0 += K, ++chunks) {
    const idx len = std::min(K, n - j0);
    std::vector<Vec> acc(U, Vec(E, T(0)));
    auto vec = [&](idx u, idx j, idx k) {
      for (idx l = 0; l < E; ++l) acc[u][l] = term(acc[u][l], l < k ? j0 + j + l : -1);
    };
    idx j = 0;
    for (; j + U * E <= len; j += U * E)
      for (idx u = 0; u < U; ++u) vec(u, j + u * E, E);
    for (idx u = 0; u < U && j < len; ++u) {
      const idx k = std::min(E, len - j);
      vec(u, j, k);
      j += k;
    }
    for (idx w = 1; w < U; w *= 2)
      for (idx u = 0; u + w < U; u += 2 * w) acc[u] = add(acc[u], acc[u + w]);
    Vec c = acc[0];
    int l = 0;
    for (idx b = chunks; b & 1; b >>= 1, ++l) c = add(*level[l], c);
    level[l] = c;
    for (int m = 0; m < l; ++m) level[m].reset();
  }
  std::optional<Vec> r;
  for (int l = 0; l < 64; ++l)
    if (level[l]) r = r ? add(*level[l], *r) : *level[l];
  Vec v = r ? *r : Vec(E, T(0));
  for (idx w = E / 2; w >= 1; w /= 2)
    for (idx i = 0; i < w; ++i) v[i] = v[i] + v[i + w];
  return v[0];
}

template <class C>
class WideSumOrder : public OnWideSet<C> {
 protected:
  using T = typename C::type;
  static int lanes() { return (std::strcmp(C::name, kAvx512) == 0 ? 64 : 32) / static_cast<int>(sizeof(T)); }
  static std::vector<int> lengths() {
    const int K = 64 * kAccumulators * lanes();
    // Unit dots over 4 MiB and more take runs of 32 chunks by pairs.
    const int far = (1 << 22) / static_cast<int>(sizeof(T)), runs = (far + 32 * K - 1) / (32 * K) * (32 * K);
    return {1, 7, 31, 33, 255, 1000, K - 1, K, K + 1, 2 * K - 3, 2 * K, 2 * K + 1, 2 * K + 37, 3 * K + 5, 4 * K,
            runs, runs + 3 * K + 5};
  }
};
using RealCases = OnWideSets<float, double>;
TYPED_TEST_SUITE(WideSumOrder, RealCases);

// x paired with y as the wide walk pairs them: y from its lowest address up.
TYPED_TEST(WideSumOrder, DotAsumAndSquaresFollowTheModel) {
  using T = typename TestFixture::T;
  struct Pair {
    int ix, iy;
  };
  for (const Pair s : {Pair{1, 1}, Pair{2, -3}, Pair{-1, 1}})
    for (const int n : TestFixture::lengths()) {
      SCOPED_TRACE(testing::Message() << "n " << n << " incx " << s.ix << " incy " << s.iy);
      const auto x = qmtest::random_vector<T>(span(n, s.ix), 5), y = qmtest::random_vector<T>(span(n, s.iy), 6);
      auto xw = [&](idx k) { return x[static_cast<std::size_t>(offset(n, s.ix, static_cast<int>(s.iy > 0 ? k : n - 1 - k)))]; };
      auto yw = [&](idx k) { return y[static_cast<std::size_t>(offset(n, s.iy, static_cast<int>(s.iy > 0 ? k : n - 1 - k)))]; };
      const T dot = model<T>(n, this->lanes(), [&](T a, idx k) { return k < 0 ? std::fma(T(0), T(0), a) : std::fma(xw(k), yw(k), a); });
      EXPECT_TRUE(qmtest::same_bits(this->set->dot(n, x.data(), s.ix, y.data(), s.iy), dot)) << "dot";
      if (s.ix < 1) continue;
      auto xs = [&](idx k) { return x[static_cast<std::size_t>(k * s.ix)]; };
      const T asum = model<T>(n, this->lanes(), [&](T a, idx k) { return (k < 0 ? T(0) : std::fabs(xs(k))) + a; });
      EXPECT_TRUE(qmtest::same_bits(this->set->asum(n, x.data(), s.ix), asum)) << "asum";
      if constexpr (sizeof(T) == 8) {
        const T ssq = model<T>(n, this->lanes(), [&](T a, idx k) { return k < 0 ? std::fma(T(0), T(0), a) : std::fma(xs(k), xs(k), a); });
        EXPECT_TRUE(qmtest::same_bits(this->set->nrm2(n, x.data(), s.ix), std::sqrt(ssq))) << "nrm2";
      }
    }
}

}  // namespace
