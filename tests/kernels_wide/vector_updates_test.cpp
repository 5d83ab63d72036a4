// The wide vector records' elementwise routines against a scalar model of
// their fused order (one fma per product added, both results of a rotation
// from the old values), bit for bit, on every walk: lengths around the
// blocks, every stride sign, zero strides as the element loop, operands off
// their alignment, guard zones and the gaps of strided vectors untouched.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "kernels/vector_contract.h"
#include "support/guarded.h"
#include "support/reference.h"
#include "vector_cases.h"

namespace {

using namespace qmtest::vectors;
using qm::idx;
using qmtest::Guarded;
using qmtest::real_t;

using Cases = qmtest::vectors::OnWideSets<float, double, qm::ccomplex, qm::zcomplex>;

// Scalar models, part by part for complex data.
template <class R>
R fma(R a, R b, R c) {
  return std::fma(a, b, c);
}
template <class T>
struct Model {
  using R = real_t<T>;
  static constexpr bool kComplex = qmtest::is_cplx_v<T>;
  // alpha*x + y: x*ar + y, then + swap(x)*(-ai, ai).
  static T axpy(T a, T x, T y) {
    if constexpr (kComplex) return {fma(x.imag, -a.imag, fma(x.real, a.real, y.real)),
                                    fma(x.real, a.imag, fma(x.imag, a.real, y.imag))};
    else return fma(a, x, y);
  }
  static T scal(T a, T x) {
    if constexpr (kComplex) return {fma(x.imag, -a.imag, x.real * a.real), fma(x.real, a.imag, x.imag * a.real)};
    else return a * x;
  }
  // Real c and s on every part.
  template <class F>
  static T parts(T u, T v, F f) {
    if constexpr (kComplex) return {f(u.real, v.real), f(u.imag, v.imag)};
    else return f(u, v);
  }
};


template <class C>
class WideUpdates : public ::testing::Test {
 protected:
  using T = typename C::type;
  using R = real_t<T>;
  using M = Model<T>;
  const qm::kernels::VectorSet<T> *set = nullptr;
  void SetUp() override {
    set = qm::kernels::vector_set_named<T>(C::name);
    if (!set) GTEST_SKIP() << C::name << " does not run here";
  }

  // Runs call(x, y) and compares with the element loop of model(x_i, y_i)
  // -> (x_i', y_i'), elements in the CBLAS order (so a zero stride sees its
  // element updated in turn).
  void two_vector(const char *what, bool writes_x,
                  const std::function<void(int, T *, int, T *, int)> &call,
                  const std::function<std::pair<T, T>(T, T)> &model) {
    std::vector<int> lengths;
    for (int n = 0; n <= 70; ++n) lengths.push_back(n);
    lengths.insert(lengths.end(), {127, 128, 129, 255, 256, 257, 1000});
    for (int n : lengths)
      for (const Strides s : kPairs)
        for (std::size_t shift : {std::size_t{0}, std::size_t{4}, std::size_t{24}}) {
          SCOPED_TRACE(testing::Message() << what << " n " << n << " incx " << s.x << " incy " << s.y
                                          << " shift " << shift);
          const std::size_t sx = span(n, s.x), sy = span(n, s.y);
          Guarded<T> x(sx, shift), y(sy, 28 - shift);
          const auto xv = qmtest::random_vector<T>(sx, 7 + n), yv = qmtest::random_vector<T>(sy, 8 + n);
          for (std::size_t i = 0; i < sx; ++i) x.set(i, xv[i]);
          for (std::size_t i = 0; i < sy; ++i) y.set(i, yv[i]);
          x.snapshot(), y.snapshot();
          std::vector<T> wx = xv, wy = yv;
          std::set<std::size_t> ax, ay;
          for (int i = 0; i < n; ++i) {
            const idx ox = offset(n, s.x, i), oy = offset(n, s.y, i);
            const auto [nx, ny] = model(wx[ox], wy[oy]);
            if (writes_x) wx[ox] = nx, ax.insert(ox);
            wy[oy] = ny, ay.insert(oy);
          }
          call(n, x.data(), s.x, y.data(), s.y);
          EXPECT_TRUE(x.only_changed(ax)) << "x outside its elements";
          EXPECT_TRUE(y.only_changed(ay)) << "y outside its elements";
          for (std::size_t i = 0; i < sy; ++i) ASSERT_TRUE(qmtest::same_bits(y.get(i), wy[i])) << "y " << i;
          for (std::size_t i = 0; i < sx; ++i) ASSERT_TRUE(qmtest::same_bits(x.get(i), wx[i])) << "x " << i;
        }
  }
};
TYPED_TEST_SUITE(WideUpdates, Cases);

TYPED_TEST(WideUpdates, AxpyCopySwapAndRotFollowTheModel) {
  using T = typename TestFixture::T;
  using R = typename TestFixture::R;
  using M = typename TestFixture::M;
  const auto *k = this->set;
  const T a = qmtest::make<T>(0.75, -1.25);
  this->two_vector("axpy", false, [&](int n, T *x, int ix, T *y, int iy) { k->axpy(n, a, x, ix, y, iy); },
                   [&](T x, T y) { return std::pair{x, M::axpy(a, x, y)}; });
  this->two_vector("copy", false, [&](int n, T *x, int ix, T *y, int iy) { k->copy(n, x, ix, y, iy); },
                   [](T x, T) { return std::pair{x, x}; });
  this->two_vector("swap", true, [&](int n, T *x, int ix, T *y, int iy) { k->swap(n, x, ix, y, iy); },
                   [](T x, T y) { return std::pair{y, x}; });
  const R c = R(0.6), s = R(-0.8);
  this->two_vector(
      "rot", true, [&](int n, T *x, int ix, T *y, int iy) { k->rot(n, x, ix, y, iy, c, s); },
      [&](T x, T y) {
        return std::pair{M::parts(x, y, [&](R u, R v) { return fma(c, u, s * v); }),
                         M::parts(y, x, [&](R u, R v) { return fma(c, u, -s * v); })};
      });
  if constexpr (!qmtest::is_cplx_v<T>) {
    const T b = T(-0.5);
    this->two_vector("axpby", false,
                     [&](int n, T *x, int ix, T *y, int iy) { k->axpby(n, a, x, ix, b, y, iy); },
                     [&](T x, T y) { return std::pair{x, fma(a, x, b * y)}; });
    // beta 0 never reads y: alpha*x, alpha itself for alpha 0, x for alpha 1.
    for (T alpha : {T(2.5), T(-0.0), T(1)})
      this->two_vector("axpby beta 0", false,
                       [&](int n, T *x, int ix, T *y, int iy) { k->axpby(n, alpha, x, ix, T(0), y, iy); },
                       [&](T x, T) { return std::pair{x, alpha == 0 ? alpha : alpha == 1 ? x : alpha * x}; });
  }
}

// Updates of a y of 4 MiB and more go by halves side by side: lengths past
// that with blocks left after the halves, with and without a peel before
// y's first vector boundary; unit strides either way, beside a reversed x
// that keeps one run.
TYPED_TEST(WideUpdates, LongUpdatesFollowTheModel) {
  using T = typename TestFixture::T;
  using M = typename TestFixture::M;
  const auto *k = this->set;
  const T a = qmtest::make<T>(0.75, -1.25), b = qmtest::make<T>(-0.5, 0);
  const int far = (1 << 22) / static_cast<int>(sizeof(T));
  for (int n : {far + 37, 2 * far + 5})
    for (const Strides s : {Strides{1, 1}, Strides{-1, -1}, Strides{1, -1}})
      for (std::size_t shift : {std::size_t{0}, std::size_t{24}})
        for (bool by : {false, true}) {
          if (by && qmtest::is_cplx_v<T>) continue;  // axpby is real only
          SCOPED_TRACE(testing::Message() << (by ? "axpby" : "axpy") << " n " << n << " incx " << s.x
                                          << " incy " << s.y << " shift " << shift);
          const auto xv = qmtest::random_vector<T>(n, 7), yv = qmtest::random_vector<T>(n, 8);
          Guarded<T> x(n, shift), y(n, 40 - shift);
          for (int i = 0; i < n; ++i) x.set(i, xv[i]), y.set(i, yv[i]);
          x.snapshot(), y.snapshot();
          if (by) {
            if constexpr (!qmtest::is_cplx_v<T>) k->axpby(n, a, x.data(), s.x, b, y.data(), s.y);
          } else {
            k->axpy(n, a, x.data(), s.x, y.data(), s.y);
          }
          EXPECT_TRUE(x.changed().empty() && x.guards_intact()) << "x changed";
          EXPECT_TRUE(y.guards_intact()) << "y's guards";
          for (int i = 0; i < n; ++i) {
            const T xi = xv[offset(n, s.x, i)], yi = yv[offset(n, s.y, i)];
            T want;
            if constexpr (qmtest::is_cplx_v<T>) want = M::axpy(a, xi, yi);
            else want = by ? fma(a, xi, b * yi) : M::axpy(a, xi, yi);
            ASSERT_TRUE(qmtest::same_bits(y.get(offset(n, s.y, i)), want)) << "element " << i;
          }
        }
}

TYPED_TEST(WideUpdates, ScalingFollowsTheModel) {
  using T = typename TestFixture::T;
  using R = typename TestFixture::R;
  using M = typename TestFixture::M;
  const R nan = std::numeric_limits<R>::quiet_NaN();
  for (int n : {0, 1, 3, 17, 64, 65, 131, 1000})
    for (int inc : {1, 2, 0, -1})
      for (std::size_t shift : {std::size_t{0}, std::size_t{4}, std::size_t{40}}) {
        SCOPED_TRACE(testing::Message() << "n " << n << " inc " << inc << " shift " << shift);
        const std::size_t sx = span(n, inc < 1 ? 1 : inc);
        auto xv = qmtest::random_vector<T>(sx, 5 + n);
        if (n > 2) xv[2] = qmtest::make<T>(nan, nan);  // a zero scalar still stores zeros
        auto run = [&](auto call, auto model) {
          Guarded<T> x(sx, shift);
          for (std::size_t i = 0; i < sx; ++i) x.set(i, xv[i]);
          x.snapshot();
          call(n, x.data(), inc);
          std::set<std::size_t> touched;
          for (int i = 0; i < n && inc >= 1; ++i) {
            touched.insert(static_cast<std::size_t>(i) * inc);
            ASSERT_TRUE(qmtest::same_bits(x.get(static_cast<std::size_t>(i) * inc), model(xv[i * inc])));
          }
          EXPECT_TRUE(x.only_changed(touched));
        };
        for (T a : {qmtest::make<T>(1.5, -0.5), qmtest::make<T>(-0.0, -0.0), qmtest::make<T>(1, 0)}) {
          const bool zero = qmtest::same_bits(a, qmtest::make<T>(-0.0, -0.0));
          const bool one = !qmtest::is_cplx_v<T> && qmtest::same_bits(a, qmtest::make<T>(1, 0));
          run([&](int m, T *x, int i) { this->set->scal(m, a, x, i); },
              [&](T v) { return zero ? a : one ? v : M::scal(a, v); });
        }
        if constexpr (qmtest::is_cplx_v<T>)
          for (R a : {R(-2.5), R(0)})
            run([&](int m, T *x, int i) { this->set->rscal(m, a, x, i); },
                [&](T v) { return a == 0 ? T{0, 0} : T{v.real * a, v.imag * a}; });
      }
}

// Storage whose last element ends a readable page before an inaccessible
// one: a walk that reads past a vector's last element faults.
template <class T>
class PageEnd {
 public:
  explicit PageEnd(std::size_t elems) {
    page_ = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    data_ = (elems * sizeof(T) + page_ - 1) / page_ * page_;
    void *p = mmap(nullptr, data_ + page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return;
    base_ = static_cast<char *>(p);
    if (mprotect(base_ + data_, page_, PROT_NONE) != 0) return;
    first_ = reinterpret_cast<T *>(base_ + data_) - elems;
  }
  ~PageEnd() {
    if (base_) munmap(base_, data_ + page_);
  }
  PageEnd(const PageEnd &) = delete;
  PageEnd &operator=(const PageEnd &) = delete;
  T *data() const { return first_; }

 private:
  char *base_ = nullptr;
  std::size_t page_ = 0, data_ = 0;
  T *first_ = nullptr;
};

// The stride-2 walks load whole vectors across the gaps between elements;
// with the last element at the end of the readable memory they still read
// nothing past it, and give the model's results.
TYPED_TEST(WideUpdates, StrideTwoWalksReadNoFurtherThanTheLastElement) {
  using T = typename TestFixture::T;
  using M = typename TestFixture::M;
  const T a = qmtest::make<T>(0.75, -1.25);
  const Strides strides[] = {{2, 2}, {-2, -2}, {1, 2}, {-1, -2}, {2, 1}, {-2, 2}};
  for (int n : {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 32, 33, 64, 65})
    for (const Strides s : strides)
      for (bool swap : {false, true}) {
        SCOPED_TRACE(testing::Message() << (swap ? "swap" : "axpy") << " n " << n << " incx " << s.x
                                        << " incy " << s.y);
        const std::size_t sx = span(n, s.x), sy = span(n, s.y);
        PageEnd<T> x(sx), y(sy);
        ASSERT_TRUE(x.data() && y.data()) << "cannot map the pages";
        const auto xv = qmtest::random_vector<T>(sx, 3 + n), yv = qmtest::random_vector<T>(sy, 4 + n);
        std::copy(xv.begin(), xv.end(), x.data());
        std::copy(yv.begin(), yv.end(), y.data());
        std::vector<T> wx = xv, wy = yv;
        for (int i = 0; i < n; ++i) {
          T &ex = wx[offset(n, s.x, i)], &ey = wy[offset(n, s.y, i)];
          if (swap) std::swap(ex, ey);
          else ey = M::axpy(a, ex, ey);
        }
        if (swap) this->set->swap(n, x.data(), s.x, y.data(), s.y);
        else this->set->axpy(n, a, x.data(), s.x, y.data(), s.y);
        for (std::size_t i = 0; i < sx; ++i) ASSERT_TRUE(qmtest::same_bits(x.data()[i], wx[i])) << "x " << i;
        for (std::size_t i = 0; i < sy; ++i) ASSERT_TRUE(qmtest::same_bits(y.data()[i], wy[i])) << "y " << i;
      }
}

}  // namespace
