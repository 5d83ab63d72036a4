// cblas_?symm and cblas_?hemm against a long-double oracle: both sides,
// both triangles, both orders (the row-major triangle flip), shapes
// around the strip heights and block sizes, aligned and shifted operands.
// The triangle that is not stored holds NaN, and so do the imaginary parts
// of a Hermitian diagonal: neither may reach the result.
#include <cmath>
#include <limits>
#include <string>

#include "cl3_util.h"
#include "support/alloc_fail.h"
#include "support/recorder.h"

namespace qmtest {
namespace {

using SymmFn = void (*)(CBLAS_ORDER, CBLAS_SIDE, CBLAS_UPLO, int, int, const void *, const void *,
                        int, const void *, int, const void *, void *, int);

// Maps the element type to its two entry points, so a typed test picks symm or hemm at run time
// through one pointer type. Both precisions share that type because the scalars and arrays pass as
// void pointers.
template <class T>
struct Fns;
template <>
struct Fns<Z> {
  static constexpr SymmFn symm = cblas_zsymm, hemm = cblas_zhemm;
};
template <>
struct Fns<Cf> {
  static constexpr SymmFn symm = cblas_csymm, hemm = cblas_chemm;
};

template <class T>
struct SymmCase {
  bool he;
  int order, side, uplo, m, n;
  std::size_t shift = 0;
  T alpha = make<T>(0.75, -0.5), beta = make<T>(-0.25, 0.5);

  bool col() const { return order == CblasColMajor; }
  // Row-major storage of an r x c matrix is column-major storage of its transpose, so the
  // dimensions swap here and get and put swap the indices to match. With extra 2, a 6 x 3 matrix
  // has leading dimension 8 in column-major order and 5 in row-major order.
  CMat<T> stored(int r, int c, int extra) const {
    const int sr = col() ? r : c, sc = col() ? c : r;
    return CMat<T>(sr, sc, sr + extra, shift);
  }
  T get(const CMat<T> &X, int r, int c) const { return col() ? X.get(r, c) : X.get(c, r); }
  void put(CMat<T> &X, int r, int c, T v) const { col() ? X.set(r, c, v) : X.set(c, r, v); }
  bool in_stored(int r, int c) const { return uplo == CblasUpper ? r <= c : r >= c; }
  // Element of the full matrix, built from the stored triangle alone. The diagonal must be tested
  // first: in_stored is also true for r == c and would hand back the NaN imaginary part.
  lcplx s_at(const CMat<T> &A, int r, int c) const {
    if (r == c && he) return {static_cast<long double>(get(A, r, r).real), 0.0L};
    if (in_stored(r, c)) return wide(get(A, r, c));
    const lcplx v = wide(get(A, c, r));
    return he ? std::conj(v) : v;
  }

  void run_and_check(std::uint32_t seed) const {
    using R = real_t<T>;
    const R nan = std::numeric_limits<R>::quiet_NaN();
    // A is square, and its order follows the side it multiplies from: m on the left, n on the
    // right.
    const int ka = side == CblasLeft ? m : n;
    // The pads differ, so even square operands have three leading dimensions: 5 x 5 gives 6, 7 and
    // 8.
    CMat<T> A = stored(ka, ka, 1), B = stored(m, n, 2), C = stored(m, n, 3);
    A.fill(seed), B.fill(seed + 1), C.fill(seed + 2);
    // Works in logical indices; put does the row-major swap, so the NaNs land in the unstored
    // triangle in either order.
    for (int c = 0; c < ka; ++c)
      for (int r = 0; r < ka; ++r) {
        if (!in_stored(r, c)) put(A, r, c, make<T>(nan, nan));
        if (r == c && he) put(A, r, c, make<T>(get(A, r, c).real, nan));
      }
    // Must follow the NaN writes, since the last check compares A with this snapshot.
    A.buf.snapshot();
    (he ? Fns<T>::hemm : Fns<T>::symm)(static_cast<CBLAS_ORDER>(order),
                                       static_cast<CBLAS_SIDE>(side),
                                       static_cast<CBLAS_UPLO>(uplo), m, n, &alpha, A.data(),
                                       A.ld, B.data(), B.ld, &beta, C.data(), C.ld);
    const lcplx al = wide(alpha), be = wide(beta);
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < m; ++i) {
        lcplx s = 0;
        // The error bound grows with the sum of magnitudes, not with the result, so a sum that
        // cancels to almost nothing is not held to an impossibly small error.
        long double mag = 0;
        for (int q = 0; q < ka; ++q) {
          const lcplx p = side == CblasLeft ? s_at(A, i, q) * wide(get(B, q, j))
                                            : wide(get(B, i, q)) * s_at(A, q, j);
          s += p, mag += std::abs(p);
        }
        // Place of element (i, j) in C's buffer: with leading dimension 8, element (2, 1) is at 10
        // in column-major order and at 17 in row-major order.
        const std::size_t at = col() ? i + static_cast<std::size_t>(j) * C.ld
                                     : j + static_cast<std::size_t>(i) * C.ld;
        const lcplx c0 = wide(C.buf.saved(at));
        // Allows for ka products and the beta term, hence ka + 1.
        ASSERT_TRUE(near(C.buf.get(at), al * s + be * c0, std::abs(al) * mag + std::abs(be * c0),
                         ka + 1, i, j))
            << (he ? "hemm" : "symm") << " order " << order << " side " << side << " uplo "
            << uplo << " m n " << m << " " << n << " shift " << shift;
      }
    // The padding between the stored columns of C must survive too, not just memory past its end.
    ASSERT_TRUE(C.buf.only_changed(C.block()));
    ASSERT_TRUE(A.buf.only_changed({}));
  }
};

template <class T>
class ComplexSymm : public ::testing::Test {};
using Precisions = ::testing::Types<Z, Cf>;
TYPED_TEST_SUITE(ComplexSymm, Precisions);

TYPED_TEST(ComplexSymm, EverySideTriangleAndOrderAgreesWithTheOracle) {
  using T = TypeParam;
  struct Shape {
    int m, n;
  };
  const Shape shapes[] = {{1, 1}, {5, 5}, {6, 3}, {3, 7}, {8, 6}, {65, 9}, {9, 66}, {130, 5}, {5, 131}};
  std::uint32_t seed = 1;
  for (bool he : {false, true})
    for (const Shape &s : shapes)
      for (int order : {CblasColMajor, CblasRowMajor})
        for (int side : {CblasLeft, CblasRight})
          for (int uplo : {CblasUpper, CblasLower})
            for (std::size_t shift : {std::size_t{0}, kOff<T>}) {
              SymmCase<T>{he, order, side, uplo, s.m, s.n, shift}.run_and_check(seed++);
              // A failed ASSERT leaves only run_and_check, so the loops have to stop themselves at
              // the first bad case.
              if (::testing::Test::HasFatalFailure()) return;
            }
}

TYPED_TEST(ComplexSymm, SpecialScalars) {
  using T = TypeParam;
  // One case, run with three scalar pairs: only C scaled by 2 remains, then everything is zero,
  // then beta has a zero real part without being zero.
  SymmCase<T> c{true, CblasColMajor, CblasLeft, CblasLower, 40, 12};
  c.alpha = make<T>(0, 0), c.beta = make<T>(2, 0);
  c.run_and_check(3);
  c.beta = make<T>(0, 0);
  c.run_and_check(4);
  c.alpha = make<T>(1, 0), c.beta = make<T>(0, 1e-30);
  c.run_and_check(5);
}

TYPED_TEST(ComplexSymm, ZeroBetaClearsANaNInC) {
  using T = TypeParam;
  using R = real_t<T>;
  const int m = 20, n = 8;
  std::vector<T> a = random_vector<T>(m * m, 1), b = random_vector<T>(m * n, 2), c(m * n);
  // Zero times NaN is NaN, so scaling C by a zero beta would keep these values; C has to be
  // overwritten instead.
  for (auto &v : c) v = make<T>(std::numeric_limits<R>::quiet_NaN(), 0);
  const T alpha = make<T>(1, 1), beta = make<T>(0, 0);
  Fns<T>::hemm(CblasColMajor, CblasLeft, CblasUpper, m, n, &alpha, a.data(), m, b.data(), m,
               &beta, c.data(), m);
  for (const T &v : c) ASSERT_FALSE(std::isnan(v.real) || std::isnan(v.imag));
}

// Each tile without workspace reports; a callback that returns still gets
// the product.
TYPED_TEST(ComplexSymm, WithoutWorkspaceTheTilesReportAndStillComputeTheProduct) {
  using T = TypeParam;
  const std::string p = std::string("BLAS/Tuned/Packed Level 3/") + (sizeof(T) == sizeof(Z) ? "z" : "c");
  struct Run {
    SymmCase<T> c;
    std::string path;
  };
  const Run runs[] = {{{true, CblasColMajor, CblasRight, CblasUpper, 9, 70}, p + "hemm_pack"},
                      {{false, CblasRowMajor, CblasLeft, CblasLower, 30, 7}, p + "symm_pack"}};
  for (const Run &r : runs) {
    ErrorRecorder rec;
    {
      FailAllocations fail;
      r.c.run_and_check(41);
    }
    const std::vector<ErrorCall> calls = rec.calls();
    // Without this, an empty list would pass the loop below unseen. The number of reports is left
    // open, but each must carry the same path and position 0.
    ASSERT_FALSE(calls.empty());
    for (const ErrorCall &e : calls) EXPECT_EQ(e, positional(r.path, 0));
  }
}

}  // namespace
}  // namespace qmtest
