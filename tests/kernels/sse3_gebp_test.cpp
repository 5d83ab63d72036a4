// The baseline block-panel kernels against a scalar model of their order:
// one running sum per element in increasing k (the leftover rows of single
// columns: the Level 1 dot product; the float one-row group kernel: four
// partial sums by k mod 4), added to C or to beta*C once. Panels are filled
// directly with random values and NaN in every pad, so a pad that is read
// shows; C sits in a guarded buffer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <set>
#include <vector>

#include <quelmor/level1_real.h>

#include "kernels/sse3/gebp.h"
#include "support/guarded.h"
#include "support/vector_sets.h"

namespace {

using qm::idx;
using qm::sse3::Panel;

template <class T>
struct Panels {
  int m, n, k;
  T *A, *B;
  std::vector<unsigned char> abytes, bbytes;
  idx full() const { return m / 4 * 4; }
  idx a_index(int i, int kk) const {
    if (i < full()) return static_cast<idx>(i / 4) * 4 * k + 4 * kk + i % 4;
    return full() * k + (i - full()) * Panel<T>::a_row_stride(k) + kk;
  }
  // Column c of the group (group kernels) or single column c.
  idx b_index(bool group, int c, int kk) const {
    if (group) return static_cast<idx>(kk) * Panel<T>::nr * Panel<T>::dup + c * Panel<T>::dup;
    return c * Panel<T>::b_single_stride(k) + static_cast<idx>(kk) * Panel<T>::dup;
  }
  Panels(int m_, int n_, int k_, bool group, std::uint32_t seed) : m(m_), n(n_), k(k_) {
    const idx alen = full() * k + (m - full()) * Panel<T>::a_row_stride(k) + 4;
    const idx blen = (group ? static_cast<idx>(k) * Panel<T>::nr * Panel<T>::dup
                            : n * Panel<T>::b_single_stride(k)) + 4;
    A = aligned(abytes, alen);
    B = aligned(bbytes, blen);
    const T nan = std::numeric_limits<T>::quiet_NaN();
    for (idx i = 0; i < alen; ++i) A[i] = nan;
    for (idx i = 0; i < blen; ++i) B[i] = nan;
    std::mt19937 g(seed);
    std::uniform_real_distribution<double> d(-1, 1);
    for (int i = 0; i < m; ++i)
      for (int kk = 0; kk < k; ++kk) A[a_index(i, kk)] = T(d(g));
    for (int c = 0; c < (group ? Panel<T>::nr : n); ++c)
      for (int kk = 0; kk < k; ++kk) {
        const T v = T(d(g));
        for (int dd = 0; dd < Panel<T>::dup; ++dd) B[b_index(group, c, kk) + dd] = v;
      }
  }
  static T *aligned(std::vector<unsigned char> &bytes, idx n) {
    bytes.assign((n + 16) * sizeof(T), 0);
    auto base = reinterpret_cast<std::uintptr_t>(bytes.data());
    return reinterpret_cast<T *>((base + 15) & ~std::uintptr_t{15});
  }
  T a_at(int i, int kk) const { return A[a_index(i, kk)]; }
  T b_at(bool group, int c, int kk) const { return B[b_index(group, c, kk)]; }
};

template <class T>
T dot(int k, const T *x, const T *y) {
  if constexpr (sizeof(T) == sizeof(double)) return cblas_ddot(k, x, 1, y, 1);
  else return cblas_sdot(k, x, 1, y, 2);
}

// The model's sum for element (i, c).
template <class T>
T model_sum(const Panels<T> &p, bool group, int i, int c) {
  const bool leftover = i >= p.full();
  if (leftover && !group)
    return dot(p.k, p.A + p.a_index(i, 0), p.B + p.b_index(false, c, 0));
  if (leftover && sizeof(T) == sizeof(float)) {
    T part[4] = {0, 0, 0, 0};
    int kk = 0;
    for (; kk + 4 <= p.k; kk += 4)
      for (int q = 0; q < 4; ++q) part[q] += p.a_at(i, kk + q) * p.b_at(true, c, kk + q);
    T total = (part[0] + part[1]) + (part[2] + part[3]);
    for (; kk < p.k; ++kk) total += p.a_at(i, kk) * p.b_at(true, c, kk);
    return total;
  }
  T s = 0;
  for (int kk = 0; kk < p.k; ++kk) s += p.a_at(i, kk) * p.b_at(group, c, kk);
  return s;
}

template <class T>
using Kernel = void (*)(const T *, const T *, T *, int, int, int, int, T);

template <class T>
void check(Kernel<T> kernel, bool group, bool scale, int m, int n, int k, T beta, int ldc,
           std::size_t shift) {
  Panels<T> p(m, n, k, group, static_cast<std::uint32_t>(m * 131 + k * 7 + n));
  const int cols = group ? Panel<T>::nr : n;
  qmtest::Guarded<T> C(static_cast<std::size_t>(ldc) * cols, shift);
  std::mt19937 g(99);
  std::uniform_real_distribution<double> d(-1, 1);
  for (std::size_t i = 0; i < C.size(); ++i) C.set(i, T(d(g)));
  if (beta == T(0)) C.set(0, std::numeric_limits<T>::quiet_NaN());  // beta 0 must not read it
  C.snapshot();
  kernel(p.A, p.B, C.data(), ldc, m, n, k, beta);
  std::set<std::size_t> block;
  for (int c = 0; c < cols; ++c)
    for (int i = 0; i < m; ++i) {
      const std::size_t at = i + static_cast<std::size_t>(c) * ldc;
      block.insert(at);
      const T old = C.saved(at), sum = model_sum(p, group, i, c);
      const T want = !scale ? old + sum : (beta == T(0) ? sum : beta * old + sum);
      const T got = C.get(at);
      ASSERT_EQ(0, std::memcmp(&got, &want, sizeof(T)))
          << "m=" << m << " n=" << n << " k=" << k << " i=" << i << " c=" << c << " got " << got
          << " want " << want;
    }
  EXPECT_TRUE(C.only_changed(block));
}

template <class T>
// One-row kernels call the baseline dot product: its order is in the model.
class Sse3Gebp : public qmtest::OnBaselineVectors {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(Sse3Gebp, Precisions);

using namespace qm::sse3;

TYPED_TEST(Sse3Gebp, UnalignedCKernelsAnyShape) {
  using T = TypeParam;
  for (int m : {1, 2, 3, 4, 5, 7, 8, 12, 13, 128})
    for (int k : {0, 1, 2, 3, 4, 5, 8, 127, 128})
      for (T beta : {T(0), T(1), T(-0.5)}) {
        const int ldc = m + 3;
        check<T>(group<T, false, true>, true, true, m, 0, k, beta, ldc, sizeof(T));
        check<T>(group<T, false, false>, true, false, m, 0, k, beta, ldc, 0);
        for (int n : {1, 3})
          check<T>(single<T, false, true>, false, true, m, n, k, beta, ldc, sizeof(T));
        check<T>(single<T, false, false>, false, false, m, 2, k, beta, ldc, 0);
      }
}

TYPED_TEST(Sse3Gebp, AlignedCKernelsOnTheirShapes) {
  using T = TypeParam;
  const int vec = 16 / sizeof(T);
  for (int m : {4, 8, 12, 128})
    for (int k : {0, 4, 8, 128})
      for (T beta : {T(0), T(2)}) {
        const int ldc = (m + vec) / vec * vec;
        check<T>(group<T, true, true>, true, true, m, 0, k, beta, ldc, 0);
        check<T>(group<T, true, false>, true, false, m, 0, k, beta, ldc, 0);
        // The single-column kernels take any m, leftover rows included.
        check<T>(single<T, true, true>, false, true, m + 3, 3, k, beta, ldc + vec, 0);
        check<T>(single<T, true, false>, false, false, m + 1, 1, k, beta, ldc + vec, 0);
      }
}

// The one-row kernels called directly, as the triangular routines may.
TYPED_TEST(Sse3Gebp, OneRowKernels) {
  using T = TypeParam;
  for (int k : {1, 3, 4, 5, 9})
    for (int m : {1, 2, 3}) {
      // A panel of only leftover rows: m < 4 makes every row a leftover.
      check<T>(one_row_group<T, true>, true, true, m, 0, k, T(0.5), m, 0);
      check<T>(one_row_single<T, false>, false, false, m, 1, k, T(1), m + 1, sizeof(T));
    }
}

}  // namespace
