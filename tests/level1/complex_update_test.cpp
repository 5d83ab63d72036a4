// Complex vector updates: every walk (unit, opposite directions, strided,
// zero strides) at every length and alignment against the element loop, bit
// for bit, with guard zones; then the special scalars.
#include <functional>

#include "level1/complex_util.h"
#include "level1/complex_kernels.h"
#include "support/vector_sets.h"

namespace qmtest::cplx {
namespace {

// The baseline walks, bit for bit.
template <class C> class ComplexUpdate : public qmtest::OnBaselineVectors {};
TYPED_TEST_SUITE(ComplexUpdate, Precisions);

// A two-vector routine and its model on one pair (x, y) -> (x', y').
template <class C> struct PairRoutine {
  const char *name;
  std::function<void(int, C *, int, C *, int)> call;
  // Both elements are passed by reference because swap and rot change x as well as y.
  std::function<void(C &, C &)> model;
};

template <class C> std::vector<PairRoutine<C>> pair_routines() {
  using R = real_t<C>;
  // These scalars are static so that the lambdas below can use them without a capture, and so that
  // they outlive this function: the returned routines hold code that reads them later.
  static const C alpha = make<C>(0.75, -1.25), beta = make<C>(-0.5, 2.0), zero = make<C>(0, 0);
  static const R c = static_cast<R>(0.6), s = static_cast<R>(-0.8);
  return {
      {"axpy", [](int n, C *x, int ix, C *y, int iy) { Api<C>::axpy(n, &alpha, x, ix, y, iy); },
       [](C &x, C &y) { y = add(mul(alpha, x), y); }},
      {"axpby", [](int n, C *x, int ix, C *y, int iy) { Api<C>::axpby(n, &alpha, x, ix, &beta, y, iy); },
       [](C &x, C &y) { y = add(mul(alpha, x), mul(beta, y)); }},
      {"axpby beta 0",
       [](int n, C *x, int ix, C *y, int iy) { Api<C>::axpby(n, &alpha, x, ix, &zero, y, iy); },
       [](C &x, C &y) { y = mul(alpha, x); }},
      {"copy", [](int n, C *x, int ix, C *y, int iy) { Api<C>::copy(n, x, ix, y, iy); },
       [](C &x, C &y) { y = x; }},
      {"swap", [](int n, C *x, int ix, C *y, int iy) { Api<C>::swap(n, x, ix, y, iy); },
       [](C &x, C &y) { std::swap(x, y); }},
      {"rot", [](int n, C *x, int ix, C *y, int iy) { Api<C>::rot(n, x, ix, y, iy, c, s); },
       [](C &x, C &y) {
         // The new x is held aside because y's formula needs the old one. For real x = 1, y = 2
         // the results are -1 and 2; with x overwritten first, y would come out as 0.4.
         const C nx{c * x.real + s * y.real, c * x.imag + s * y.imag};
         y = C{c * y.real - s * x.real, c * y.imag - s * x.imag};
         x = nx;
       }},
  };
}

TYPED_TEST(ComplexUpdate, EveryWalkMatchesTheElementLoop) {
  using C = TypeParam;
  for (const auto &r : pair_routines<C>())
    for (int n : lengths())
      for (const Strides &st : stride_pairs())
        for (const auto &[sx, sy] : shift_pairs()) {
          Vector<C> x(n, st.x, sx, 1), y(n, st.y, sy, 2);
          // The expected storage starts as a copy of the actual one, so elements that the walk
          // skips are compared too and must keep their values.
          auto wx = contents(x.g), wy = contents(y.g);
          // For n of 0 or less the expectation stays the untouched copy. Otherwise the model runs
          // in index order on that copy, so when a zero stride repeats a slot each step sees the
          // result of the one before, and the routine must reproduce that.
          if (n > 0)
            for (long i = 0; i < n; ++i) r.model(wx[x.at(i)], wy[y.at(i)]);
          r.call(n, x.data(), st.x, y.data(), st.y);
          const std::string what = std::string(r.name) + " n=" + std::to_string(n) + " incX=" +
                                   std::to_string(st.x) + " incY=" + std::to_string(st.y) +
                                   " shifts=" + std::to_string(sx) + "," + std::to_string(sy);
          expect_contents(x.g, wx, what + " (x)");
          expect_contents(y.g, wy, what + " (y)");
        }
}

// A one-vector routine and its model on one element.
template <class C> struct OneRoutine {
  const char *name;
  std::function<void(int, C *, int)> call;
  // One element in, its new value out; the argument is a copy, so the model cannot change the
  // vector by itself.
  std::function<C(C)> model;
};

template <class C> std::vector<OneRoutine<C>> one_routines() {
  using R = real_t<C>;
  // Static for the same reason as in pair_routines: the stored lambdas read these after the
  // function has returned.
  static const C alpha = make<C>(0.75, -1.25);
  static const R ra = static_cast<R>(-1.5);
  return {
      {"scal", [](int n, C *x, int ix) { Api<C>::scal(n, &alpha, x, ix); },
       [](C x) { return mul(alpha, x); }},
      {"real scal", [](int n, C *x, int ix) { Api<C>::rscal(n, ra, x, ix); },
       [](C x) { return C{x.real * ra, x.imag * ra}; }},
      {"set", [](int n, C *x, int ix) { Api<C>::set(n, &alpha, x, ix); }, [](C) { return alpha; }},
  };
}

TYPED_TEST(ComplexUpdate, OneVectorRoutinesMatchTheElementLoop) {
  using C = TypeParam;
  for (const auto &r : one_routines<C>())
    for (int n : lengths())
      for (int inc : {1, 2, 3, -1, 0})
        for (int shift : {0, 4, 8, 12}) {
          Vector<C> x(n, inc, shift, 3);
          auto want = contents(x.g);
          // One-vector routines do nothing for a zero or negative stride, so with -1 and 0 the
          // expected contents remain the starting ones.
          if (inc > 0)
            for (long i = 0; i < n; ++i) want[x.at(i)] = r.model(want[x.at(i)]);
          r.call(n, x.data(), inc);
          expect_contents(x.g, want, std::string(r.name) + " n=" + std::to_string(n) + " incX=" +
                                         std::to_string(inc) + " shift=" + std::to_string(shift));
        }
}

// Scaling by zero stores the scalar's own zeros without reading x: cscal's
// alpha keeps its signs, csscal's real zero gives +0 in both parts.
TYPED_TEST(ComplexUpdate, ScalingByZeroStoresZerosOverNaN) {
  using C = TypeParam;
  using R = real_t<C>;
  struct Case {
    double re, im;
  };
  for (int inc : {1, 2})
    for (int n : {1, 5, 17}) {
      for (Case a : {Case{-0.0, 0.0}, Case{0.0, -0.0}, Case{-0.0, -0.0}}) {
        Vector<C> x(n, inc, 0, 4);
        // NaN is planted in the visited elements because a real multiplication by zero would keep
        // it; finding alpha's exact bits proves that the zero was stored.
        for (long i = 0; i < n; ++i) x.g.set(x.at(i), nan_pair<C>());
        const C alpha = make<C>(a.re, a.im);
        Api<C>::scal(n, &alpha, x.data(), inc);
        for (long i = 0; i < n; ++i) EXPECT_TRUE(same_bits(x.g.get(x.at(i)), alpha)) << n << " " << inc;
      }
      for (R a : {R(0), R(-0.0)}) {
        Vector<C> x(n, inc, 0, 5);
        // A multiplication would give itself away in both parts: -infinity times 0 is NaN, and -1
        // times 0 is -0. The expected value is +0 for either sign of the scalar.
        for (long i = 0; i < n; ++i) x.g.set(x.at(i), make<C>(-std::numeric_limits<R>::infinity(), -1));
        Api<C>::rscal(n, a, x.data(), inc);
        for (long i = 0; i < n; ++i) EXPECT_TRUE(same_bits(x.g.get(x.at(i)), make<C>(0, 0)));
      }
    }
}

// By design axpy has no test of alpha, so alpha 0 still adds 0*x:
// an infinity in x turns y into NaN, and -0 in y becomes +0.
TYPED_TEST(ComplexUpdate, AxpyWithZeroAlphaStillAddsZeroTimesX) {
  using C = TypeParam;
  using R = real_t<C>;
  const R inf = std::numeric_limits<R>::infinity();
  for (int n : {2, 10}) {
    std::vector<C> x(n), y(n, make<C>(-0.0, -0.0));
    // Odd elements hold an infinity and even ones are finite. For x = (1, -1) the zero product is
    // (+0, +0), and adding that to -0 gives +0, so a routine that returned early would leave -0
    // and fail.
    for (int i = 0; i < n; ++i) x[i] = i % 2 ? make<C>(inf, 1) : make<C>(1, -1);
    const C zero = make<C>(0, 0);
    Api<C>::axpy(n, &zero, x.data(), 1, y.data(), 1);
    for (int i = 0; i < n; ++i) {
      if (i % 2) EXPECT_TRUE(std::isnan(y[i].real) && std::isnan(y[i].imag)) << i;
      else EXPECT_TRUE(same_bits(y[i], make<C>(0, 0))) << i;
    }
  }
}

// beta zero never reads y: NaN in y is overwritten by alpha*x.
TYPED_TEST(ComplexUpdate, AxpbyWithZeroBetaOverwritesNaN) {
  using C = TypeParam;
  const C alpha = make<C>(2, -1), x0 = make<C>(1, 3);
  // A zero part counts as zero with either sign, so each of these must take the path that does not
  // read y.
  for (const C beta : {make<C>(0, 0), make<C>(-0.0, 0), make<C>(0, -0.0)})
    for (int n : {1, 8, 13})
      for (int inc : {1, -1, 2}) {
        // Twice n slots cover the widest walk, whose last index is 2(n - 1). As x holds one
        // repeated value, the direction of the walk does not matter and each visited y becomes (2
        // - i)(1 + 3i) = 5 + 5i.
        std::vector<C> x(static_cast<std::size_t>(n) * 2, x0), y(x.size(), nan_pair<C>());
        Api<C>::axpby(n, &alpha, x.data(), inc, &beta, y.data(), inc);
        for (long i = 0; i < n; ++i)
          EXPECT_TRUE(same_bits(y[static_cast<std::size_t>(i * std::abs(inc))], mul(alpha, x0)));
      }
}

// Scalars passed by pointer are read at entry, even where they alias the
// vector being written.
TYPED_TEST(ComplexUpdate, ScalarsAliasingTheOutputAreReadAtEntry) {
  using C = TypeParam;
  const int n = 20;
  const auto start = random_vector<C>(n, 7);
  {
    auto x = start;
    // alpha is the first element of the vector being scaled. Read again after that element is
    // written, it would be start[0] squared and spoil the elements after it.
    Api<C>::scal(n, &x[0], x.data(), 1);
    for (int i = 0; i < n; ++i) EXPECT_TRUE(same_bits(x[i], mul(start[0], start[i]))) << i;
  }
  {
    auto x = start;
    Api<C>::set(n, &x[3], x.data(), 1);
    for (int i = 0; i < n; ++i) EXPECT_TRUE(same_bits(x[i], start[3])) << i;
  }
  {
    const auto xs = random_vector<C>(n, 8);
    auto y = start;
    // alpha sits at one end of y and beta at the other, so whichever end is written first, one
    // scalar is overwritten while the rest of the walk still needs it.
    Api<C>::axpby(n, &y[0], xs.data(), 1, &y[n - 1], y.data(), 1);
    for (int i = 0; i < n; ++i)
      EXPECT_TRUE(same_bits(y[i], add(mul(start[0], xs[i]), mul(start[n - 1], start[i])))) << i;
    // y is restored first because the call above overwrote it, including the element about to
    // serve as alpha.
    y = start;
    Api<C>::axpy(n, &y[0], xs.data(), 1, y.data(), 1);
    for (int i = 0; i < n; ++i) EXPECT_TRUE(same_bits(y[i], add(mul(start[0], xs[i]), start[i]))) << i;
  }
}

// The double-complex kernels take X at its lowest address and walk it from
// the highest element for a negative incX.
TEST(ComplexKernels, DoubleKernelsPairLikeTheFrontEnds) {
  // This is a named object so that it lives until the end of the test; a temporary would be
  // destroyed before the first kernel runs.
  const BaselineVectors baseline;
  using C = C16;
  const C alpha = make<C>(0.5, -2), beta = make<C>(1.5, 0.25);
  const int n = 7;
  for (int incX : {1, 2, -1, -3})
    for (int incY : {1, 2}) {
      // Kernel and front end both receive the lowest address. For n = 7 and incX = -3 the first
      // element paired is therefore at offset 6 * 3 = 18 and the last at 0.
      const auto x = random_vector<C>(strided_span(n, incX), 11);
      const auto y0 = random_vector<C>(strided_span(n, incY), 12);
      // The stride11 kernels take no stride arguments, so they may be chosen only when both
      // strides are 1; other pairs go to the general kernels.
      const bool unit = incX == 1 && incY == 1;
      // Each side works on its own copy of y0, so no check sees another's output. The whole buffer
      // is compared, which also covers the gaps left by incY = 2.
      auto check = [&](const char *what, auto kernel, auto front) {
        auto y1 = y0, y2 = y0;
        kernel(y1.data());
        front(y2.data());
        for (std::size_t i = 0; i < y1.size(); ++i)
          EXPECT_TRUE(same_bits(y1[i], y2[i])) << what << " incX=" << incX << " incY=" << incY;
      };
      check("axpy",
            [&](C *y) { unit ? MRV_zaxpy_stride11(n, &alpha, x.data(), y) : MRV_zaxpy(n, &alpha, x.data(), incX, y, incY); },
            [&](C *y) { cblas_zaxpy(n, &alpha, x.data(), incX, y, incY); });
      check("axpby",
            [&](C *y) {
              unit ? MRV_zaxpby_stride11(n, &alpha, x.data(), &beta, y)
                   : MRV_zaxpby(n, &alpha, x.data(), incX, &beta, y, incY);
            },
            [&](C *y) { ctarvex_zaxpby(n, &alpha, x.data(), incX, &beta, y, incY); });
      // The ax kernel has no beta, so its counterpart is the front end's axpby with beta zero,
      // which overwrites y.
      const C zero = make<C>(0, 0);
      check("ax",
            [&](C *y) { unit ? MRV_zax_stride11(n, &alpha, x.data(), y) : MRV_zax(n, &alpha, x.data(), incX, y, incY); },
            [&](C *y) { ctarvex_zaxpby(n, &alpha, x.data(), incX, &zero, y, incY); });
      check("copy", [&](C *y) { MRV_zcopy(n, x.data(), incX, y, incY); },
            [&](C *y) { cblas_zcopy(n, x.data(), incX, y, incY); });
      check("scal", [&](C *y) { incY == 1 ? MRV_zscal_stride1(n, &alpha, y) : MRV_zscal(n, &alpha, y, incY); },
            [&](C *y) { cblas_zscal(n, &alpha, y, incY); });
      check("set", [&](C *y) { MRV_zset(n, &alpha, y, incY); },
            [&](C *y) { ctarvex_zset(n, &alpha, y, incY); });
      // swap and rot write x too, so kernel and front end each need their own copy. The copies are
      // not reset between the two checks: rot starts from what swap left in them.
      auto xa = x, xb = x;
      check("swap", [&](C *y) { MRV_zswap(n, xa.data(), incX, y, incY); },
            [&](C *y) { cblas_zswap(n, xb.data(), incX, y, incY); });
      check("rot", [&](C *y) { MRV_zdrot(n, xa.data(), incX, y, incY, 0.6, 0.8); },
            [&](C *y) { cblas_zdrot(n, xb.data(), incX, y, incY, 0.6, 0.8); });
      // One comparison after both checks covers the x side of swap and of rot, since a difference
      // left by the first would normally carry into the second.
      for (std::size_t i = 0; i < xa.size(); ++i) EXPECT_TRUE(same_bits(xa[i], xb[i]));
    }
}

}  // namespace
}  // namespace qmtest::cplx
