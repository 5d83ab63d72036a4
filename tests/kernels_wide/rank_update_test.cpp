// The wide vector records' real rank updates through cblas_?syr, ?spr,
// ?syr2, ?spr2 and cblas_sger on unit strides, on each set this processor
// runs: bit for bit against a scalar model of their fused order (one fma
// per term, the terms in the baseline's order) and within rounding of a
// long-double oracle, over sizes across the vector widths and column
// groups, packed triangles on both sides of the size at which their walk
// changes; the other triangle (NaN) and lda's spare rows untouched, guard
// zones kept, alpha zero changing nothing, the same bits at every offset.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include <quelmor/quelmor.h>

#include "kernels/vector_contract.h"
#include "support/guarded.h"
#include "support/reference.h"
#include "vector_cases.h"

namespace {

using namespace qmtest::vectors;
using qm::idx;
using qmtest::Guarded;

using Cases = qmtest::vectors::OnWideSets<float, double>;

template <class C>
class WideRankUpdates : public OnWideSet<C> {
 protected:
  void SetUp() override {
    OnWideSet<C>::SetUp();
    if (this->set) qm::kernels::select_vector_set_for_testing<typename C::type>(this->set);
  }
};
TYPED_TEST_SUITE(WideRankUpdates, Cases);

enum class Fn { syr, spr, syr2, spr2 };
constexpr Fn kFns[] = {Fn::syr, Fn::spr, Fn::syr2, Fn::spr2};
bool packed(Fn f) { return f == Fn::spr || f == Fn::spr2; }
bool rank2(Fn f) { return f == Fn::syr2 || f == Fn::spr2; }

template <class T>
void call(Fn f, bool lower, int n, T alpha, const T *x, const T *y, T *a, int lda) {
  const auto o = CblasColMajor;
  const auto u = lower ? CblasLower : CblasUpper;
  if constexpr (std::is_same_v<T, float>) {
    switch (f) {
      case Fn::syr: return cblas_ssyr(o, u, n, alpha, x, 1, a, lda);
      case Fn::spr: return cblas_sspr(o, u, n, alpha, x, 1, a);
      case Fn::syr2: return cblas_ssyr2(o, u, n, alpha, x, 1, y, 1, a, lda);
      case Fn::spr2: return cblas_sspr2(o, u, n, alpha, x, 1, y, 1, a);
    }
  } else {
    switch (f) {
      case Fn::syr: return cblas_dsyr(o, u, n, alpha, x, 1, a, lda);
      case Fn::spr: return cblas_dspr(o, u, n, alpha, x, 1, a);
      case Fn::syr2: return cblas_dsyr2(o, u, n, alpha, x, 1, y, 1, a, lda);
      case Fn::spr2: return cblas_dspr2(o, u, n, alpha, x, 1, y, 1, a);
    }
  }
}

// One triangle in full (lda n + 3, the other triangle and the spare rows
// NaN) or packed storage, with its vectors.
template <class T>
struct Triangle {
  Fn fn;
  bool lower;
  int n, lda;
  std::vector<T> a0, x, y;
  Triangle(Fn f, bool l, int n_, unsigned seed) : fn(f), lower(l), n(n_), lda(n_ + 3) {
    const std::size_t size = packed(f) ? static_cast<std::size_t>(n) * (n + 1) / 2 : static_cast<std::size_t>(lda) * n;
    a0.assign(size, std::numeric_limits<T>::quiet_NaN());
    const auto v = qmtest::random_vector<T>(size + 1, seed);
    for (int j = 0; j < n; ++j)
      for (int i = stored_from(j); i <= stored_to(j); ++i) a0[at(i, j)] = v[at(i, j)];
    x = qmtest::random_vector<T>(n + 1, seed + 1), y = qmtest::random_vector<T>(n + 1, seed + 2);
  }
  int stored_from(int j) const { return lower ? j : 0; }
  int stored_to(int j) const { return lower ? n - 1 : j; }
  std::size_t at(int i, int j) const {
    const auto I = static_cast<std::size_t>(i), J = static_cast<std::size_t>(j), N = static_cast<std::size_t>(n);
    if (!packed(fn)) return I + J * lda;
    return lower ? I + J * N - J * (J + 1) / 2 : I + J * (J + 1) / 2;
  }
  // The fused order: alpha folded into x (rank 1) or y (rank 2) first.
  T model(int i, int j, T alpha) const {
    const T a = a0[at(i, j)];
    if (!rank2(fn)) return std::fma(alpha * x[i], x[j], a);
    const T yi = alpha * y[i], yj = alpha * y[j];
    return std::fma(yi, x[j], std::fma(x[i], yj, a));
  }
  qmtest::lcplx oracle(int i, int j, T alpha, long double &mag) const {
    using ld = long double;
    const ld a = a0[at(i, j)], al = alpha;
    const ld t = rank2(fn) ? al * (ld(x[i]) * y[j] + ld(y[i]) * x[j]) : al * x[i] * x[j];
    mag = std::fabs(a) + std::fabs(al) * (rank2(fn) ? std::fabs(ld(x[i]) * y[j]) + std::fabs(ld(y[i]) * x[j])
                                                    : std::fabs(ld(x[i]) * x[j]));
    return a + t;
  }
  // Runs on copies at byte offset `off` and returns A.
  std::vector<T> run(T alpha, std::size_t off, bool *intact = nullptr) const {
    Guarded<T> a(a0.size(), off), gx(n, (off * 3) % 64), gy(n, (off * 5) % 64);
    for (std::size_t p = 0; p < a0.size(); ++p) a.set(p, a0[p]);
    for (int i = 0; i < n; ++i) gx.set(i, x[i]), gy.set(i, y[i]);
    a.snapshot();
    call<T>(fn, lower, n, alpha, gx.data(), gy.data(), a.data(), lda);
    if (intact) *intact = a.guards_intact();
    std::vector<T> out(a0.size());
    for (std::size_t p = 0; p < out.size(); ++p) out[p] = a.get(p);
    return out;
  }
};

const char *name(Fn f) { return f == Fn::syr ? "syr" : f == Fn::spr ? "spr" : f == Fn::syr2 ? "syr2" : "spr2"; }

TYPED_TEST(WideRankUpdates, TrianglesMatchTheFusedModel) {
  using T = typename TestFixture::T;
  for (bool lower : {false, true})
    ASSERT_TRUE(this->set->syr[lower] && this->set->spr[lower] && this->set->syr2[lower] && this->set->spr2[lower]);
  std::vector<int> sizes;
  for (int n = 0; n <= 70; ++n) sizes.push_back(n);
  sizes.push_back(130);
  for (Fn f : kFns)
    for (bool lower : {false, true})
      for (int n : sizes)
        for (T alpha : {T(1), T(-0.75)}) {
          SCOPED_TRACE(testing::Message() << name(f) << (lower ? " lower" : " upper") << " n " << n << " alpha " << alpha);
          const Triangle<T> tri(f, lower, n, 300 + n);
          bool intact = false;
          const std::vector<T> got = tri.run(alpha, 4, &intact);
          EXPECT_TRUE(intact);
          std::vector<bool> stored(got.size(), false);
          for (int j = 0; j < n; ++j)
            for (int i = tri.stored_from(j); i <= tri.stored_to(j); ++i) {
              const std::size_t p = tri.at(i, j);
              stored[p] = true;
              ASSERT_TRUE(qmtest::same_bits(got[p], tri.model(i, j, alpha))) << "(" << i << "," << j << ")";
              long double mag = 0;
              const auto want = tri.oracle(i, j, alpha, mag);
              ASSERT_TRUE(qmtest::close(got[p], want, mag, 2)) << "(" << i << "," << j << ")";
            }
          for (std::size_t p = 0; p < got.size(); ++p)
            if (!stored[p]) ASSERT_TRUE(std::isnan(got[p])) << "element " << p << " outside the triangle";
        }
}

TYPED_TEST(WideRankUpdates, AlphaZeroChangesNothing) {
  using T = typename TestFixture::T;
  for (Fn f : kFns)
    for (bool lower : {false, true}) {
      Triangle<T> tri(f, lower, 37, 401);
      tri.x[5] = std::numeric_limits<T>::infinity();
      const std::vector<T> got = tri.run(T(0), 0);
      for (std::size_t p = 0; p < got.size(); ++p)
        ASSERT_TRUE(qmtest::same_bits(got[p], tri.a0[p])) << name(f) << " lower " << lower << " element " << p;
    }
}

TYPED_TEST(WideRankUpdates, SameBitsAtEveryOffset) {
  using T = typename TestFixture::T;
  for (Fn f : kFns)
    for (bool lower : {false, true}) {
      const Triangle<T> tri(f, lower, 45, 501);
      const std::vector<T> first = tri.run(T(1.5), 0);
      for (std::size_t off = 4; off < 64; off += 4) {
        const std::vector<T> got = tri.run(T(1.5), off);
        for (std::size_t p = 0; p < got.size(); ++p)
          ASSERT_TRUE(qmtest::same_bits(got[p], first[p])) << name(f) << " lower " << lower << " offset " << off << " element " << p;
      }
    }
}

// The column walk of packed rank-1 triangles shares a vector between the
// end of a column and the start of the next wherever they line up: at
// every offset of A, with columns shorter and longer than a vector, every
// element is the fused model's and nothing beside the triangle changes.
TYPED_TEST(WideRankUpdates, PackedColumnSeamsMatchTheModelAtEveryOffset) {
  using T = typename TestFixture::T;
  for (bool lower : {false, true})
    for (int n : {2, 8, 9, 16, 17, 40})
      for (std::size_t off = 0; off < 64; off += 4) {
        SCOPED_TRACE(testing::Message() << (lower ? "lower" : "upper") << " n " << n << " offset " << off);
        const Triangle<T> tri(Fn::spr, lower, n, 800 + n);
        bool intact = false;
        const std::vector<T> got = tri.run(T(0.625), off, &intact);
        ASSERT_TRUE(intact);
        for (int j = 0; j < n; ++j)
          for (int i = tri.stored_from(j); i <= tri.stored_to(j); ++i)
            ASSERT_TRUE(qmtest::same_bits(got[tri.at(i, j)], tri.model(i, j, T(0.625)))) << "(" << i << "," << j << ")";
      }
}

// Packed triangles past the caches go by groups of columns, smaller ones
// column by column: one fma per element either way, just past the limit
// on both triangles.
TYPED_TEST(WideRankUpdates, LargePackedTrianglesMatchTheFusedModel) {
  using T = typename TestFixture::T;
  int n = 1;
  while (idx{n} * (n + 1) / 2 * idx{sizeof(T)} <= (idx{12} << 20)) ++n;
  for (bool lower : {false, true})
    for (int size : {n - 1, n + 5}) {
      SCOPED_TRACE(testing::Message() << (lower ? "lower" : "upper") << " n " << size);
      const Triangle<T> tri(Fn::spr, lower, size, 700 + size);
      bool intact = false;
      const std::vector<T> got = tri.run(T(-0.75), 4, &intact);
      EXPECT_TRUE(intact);
      for (int j = 0; j < size; ++j)
        for (int i = tri.stored_from(j); i <= tri.stored_to(j); ++i) {
          const std::size_t p = tri.at(i, j);
          ASSERT_TRUE(qmtest::same_bits(got[p], tri.model(i, j, T(-0.75)))) << "(" << i << "," << j << ")";
        }
    }
}

// cblas_sger's columns: alpha one reads x and y in place, otherwise alpha
// goes into y when x is much longer than y, else into x (in chunks of rows).
TYPED_TEST(WideRankUpdates, SgerMatchesTheFusedModel) {
  using T = typename TestFixture::T;
  if constexpr (std::is_same_v<T, float>) {
    ASSERT_TRUE(this->set->ger1);
    struct Shape {
      int m, n;
    };
    const Shape shapes[] = {{1, 1}, {3, 5}, {7, 4}, {8, 8}, {9, 3}, {17, 6}, {33, 1}, {64, 9}, {130, 2}, {2500, 7}, {2400, 150}};
    for (const Shape s : shapes)
      for (float alpha : {1.0f, -0.625f})
        for (std::size_t off : {0, 4, 28}) {
          SCOPED_TRACE(testing::Message() << s.m << " x " << s.n << " alpha " << alpha << " offset " << off);
          const int lda = s.m + 2;
          const std::size_t size = static_cast<std::size_t>(lda) * s.n;
          const auto v = qmtest::random_vector<float>(size, 601), x = qmtest::random_vector<float>(s.m, 602),
                     y = qmtest::random_vector<float>(s.n, 603);
          Guarded<float> a(size, off), gx(s.m, off), gy(s.n, off);
          for (std::size_t p = 0; p < size; ++p) a.set(p, p % lda < static_cast<std::size_t>(s.m) ? v[p] : NAN);
          for (int i = 0; i < s.m; ++i) gx.set(i, x[i]);
          for (int j = 0; j < s.n; ++j) gy.set(j, y[j]);
          a.snapshot();
          cblas_sger(CblasColMajor, s.m, s.n, alpha, gx.data(), 1, gy.data(), 1, a.data(), lda);
          ASSERT_TRUE(a.guards_intact());
          const bool scale_y = alpha != 1.0f && (s.m >> 4) > s.n;
          for (int j = 0; j < s.n; ++j)
            for (int i = 0; i < lda; ++i) {
              const std::size_t p = static_cast<std::size_t>(j) * lda + i;
              if (i >= s.m) {
                ASSERT_TRUE(std::isnan(a.get(p))) << "spare row " << i;
                continue;
              }
              const float xi = scale_y || alpha == 1.0f ? x[i] : alpha * x[i];
              const float yj = scale_y ? alpha * y[j] : y[j];
              ASSERT_TRUE(qmtest::same_bits(a.get(p), std::fma(xi, yj, v[p]))) << "(" << i << "," << j << ")";
              const long double t = static_cast<long double>(alpha) * x[i] * y[j];
              ASSERT_TRUE(qmtest::close(a.get(p), v[p] + t, std::fabs(v[p]) + std::fabs(t), 2));
            }
        }
  }
}

}  // namespace
