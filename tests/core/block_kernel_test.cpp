// The full-block kernels against one running sum per element in ascending
// k (bit for bit), and the complex block products against four such sums
// in the order of their calls.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/block_kernel.h"
#include "split_model.h"
#include "support/guarded.h"

namespace {

using namespace qmtest::core;
using qmtest::real_t;

enum class Kind { B0, B1, BX };

template <class T>
struct Kernels;
template <>
struct Kernels<qm::ccomplex> {
  static constexpr TVX_mmkern_t<float> *plane[3] = {TVX_cJIK80x80x80TN80x80x0_a1_b0,
                                                     TVX_cJIK80x80x80TN80x80x0_a1_b1,
                                                     TVX_cJIK80x80x80TN80x80x0_a1_bX};
  static constexpr TVX_mmkern_t<float> *cplx[3] = {TVX_cCNBmm_b0, TVX_cCNBmm_b1, TVX_cCNBmm_bX};
  static constexpr bool b0_from_zero = true;  // the b0 sums start at +0
};
template <>
struct Kernels<qm::zcomplex> {
  static constexpr TVX_mmkern_t<double> *plane[3] = {TVX_zJIK52x52x52TN52x52x0_a1_b0,
                                                      TVX_zJIK52x52x52TN52x52x0_a1_b1,
                                                      TVX_zJIK52x52x52TN52x52x0_a1_bX};
  static constexpr TVX_mmkern_t<double> *cplx[3] = {TVX_zCNBmm_b0, TVX_zCNBmm_b1, TVX_zCNBmm_bX};
  static constexpr bool b0_from_zero = false;  // the b0 sums start at the first product
};

template <class T>
class BlockKernel : public ::testing::Test {};
using Precisions = ::testing::Types<qm::ccomplex, qm::zcomplex>;
TYPED_TEST_SUITE(BlockKernel, Precisions);

// One part of C (every other real from c, ldc complex elements) after the
// kernel of `kind` on planes a and b.
template <class T>
void plane_model(Kind kind, const real_t<T> *a, const real_t<T> *b, real_t<T> beta, real_t<T> *c, int ldc) {
  using R = real_t<T>;
  constexpr int NB = kNB<T>;
  for (int j = 0; j < NB; ++j)
    for (int i = 0; i < NB; ++i) {
      R &cij = c[2 * (i + idx{j} * ldc)];
      const R *ai = a + idx{NB} * i, *bj = b + idx{NB} * j;
      R s;
      int k = 0;
      if (kind == Kind::B1) s = cij;
      else if (kind == Kind::BX) s = beta * cij;
      else if (Kernels<T>::b0_from_zero) s = 0;
      else s = ai[0] * bj[0], k = 1;
      for (; k < NB; ++k) s = s + ai[k] * bj[k];
      cij = s;
    }
}

// Planes of NB x NB (two per block, imaginary first) and an interleaved C
// of NB x NB with ldc = NB + 3, the padding guarded.
template <class T>
struct Fixture {
  using R = real_t<T>;
  static constexpr int NB = kNB<T>, ldc = NB + 3;
  std::vector<R> A, B;
  qmtest::Guarded<T> C;
  std::vector<T> start;
  Fixture(unsigned seed) : A(2 * NB * NB), B(2 * NB * NB), C(std::size_t(ldc) * NB) {
    Mat<T> a(NB * NB, 1, NB * NB, seed), b(NB * NB, 1, NB * NB, seed + 1), c(ldc, NB, ldc, seed + 2);
    std::memcpy(A.data(), a.v.data(), A.size() * sizeof(R));
    std::memcpy(B.data(), b.v.data(), B.size() * sizeof(R));
    start = c.v;
    reset();
  }
  void reset() {
    for (std::size_t t = 0; t < start.size(); ++t) C.set(t, start[t]);
    C.snapshot();
  }
  R *c() { return reinterpret_cast<R *>(C.data()); }
  // C's contents as reals.
  std::vector<R> reals() const {
    std::vector<R> out(2 * start.size());
    for (std::size_t t = 0; t < start.size(); ++t) {
      const T v = C.get(t);
      out[2 * t] = v.real;
      out[2 * t + 1] = v.imag;
    }
    return out;
  }
  std::vector<R> start_reals() const {
    std::vector<R> out(2 * start.size());
    std::memcpy(out.data(), start.data(), out.size() * sizeof(R));
    return out;
  }
};

// Bit for bit, except that a NaN's sign is left open (a product with -1
// may or may not flip it).
template <class R>
void expect_same(const std::vector<R> &got, const std::vector<R> &want, const char *what) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t t = 0; t < got.size(); ++t)
    ASSERT_TRUE(std::memcmp(&got[t], &want[t], sizeof(R)) == 0 || (std::isnan(got[t]) && std::isnan(want[t])))
        << what << ": real " << t << " is " << got[t] << ", want " << want[t];
}

// Data that matters to the order: random values; then A of -0 against a
// positive B (every product -0); then NaN and infinities in C.
template <class T>
void shape_data(Fixture<T> &f, int variant) {
  using R = real_t<T>;
  if (variant == 1) {
    for (R &x : f.A) x = R(-0.0);
    for (R &x : f.B) x = std::abs(x);
    for (T &x : f.start) x = T{R(-0.0), R(-0.0)};
  }
  if (variant == 2) {
    const R nan = std::numeric_limits<R>::quiet_NaN(), inf = std::numeric_limits<R>::infinity();
    for (std::size_t t = 0; t < f.start.size(); t += 7) f.start[t] = T{nan, -inf};
  }
  f.reset();
}

TYPED_TEST(BlockKernel, PlaneKernelsSumInAscendingK) {
  using T = TypeParam;
  using R = real_t<T>;
  constexpr int NB = kNB<T>;
  for (int variant = 0; variant < 3; ++variant)
    for (Kind kind : {Kind::B0, Kind::B1, Kind::BX})
      for (R beta : {R(0.625), R(0), R(-1)})
        for (int part = 0; part < 2; ++part) {
          Fixture<T> f(unsigned(17 + variant));
          shape_data(f, variant);
          // A from the real plane, B from the imaginary one, as the third call does.
          const R *a = f.A.data() + NB * NB, *b = f.B.data();
          Kernels<T>::plane[int(kind)](NB, NB, NB, 1, a, NB, b, NB, beta, f.c() + part, f.ldc);
          std::vector<R> want = f.start_reals();
          plane_model<T>(kind, a, b, beta, want.data() + part, f.ldc);
          SCOPED_TRACE(::testing::Message() << "variant " << variant << " kind " << int(kind) << " beta "
                                            << beta << " part " << part);
          expect_same(f.reals(), want, "plane kernel");
          EXPECT_TRUE(f.C.guards_intact());
          if (kind == Kind::B0) {
            // C is never read: no NaN survives; -0 products give +0 or -0
            // as the sum's start says.
            const std::vector<R> got = f.reals();
            for (int j = 0; j < NB; ++j)
              for (int i = 0; i < NB; ++i) {
                const R v = got[2 * (i + idx{j} * f.ldc) + part];
                ASSERT_FALSE(std::isnan(v));
                if (variant == 1) ASSERT_EQ(std::signbit(v), !Kernels<T>::b0_from_zero);
              }
          }
        }
}

TYPED_TEST(BlockKernel, ComplexBlockProductsAreFourPlaneProductsInOrder) {
  using T = TypeParam;
  using R = real_t<T>;
  constexpr int NB = kNB<T>;
  for (int variant = 0; variant < 3; ++variant)
    for (Kind kind : {Kind::B0, Kind::B1, Kind::BX}) {
      const R beta = R(-0.375);
      Fixture<T> f(unsigned(29 + variant));
      shape_data(f, variant);
      Kernels<T>::cplx[int(kind)](NB, NB, NB, 1, f.A.data(), NB, f.B.data(), NB, beta, f.c(), f.ldc);

      const R *Ai = f.A.data(), *Ar = Ai + NB * NB, *Bi = f.B.data(), *Br = Bi + NB * NB;
      std::vector<R> want = f.start_reals();
      R *Cr = want.data(), *Ci = Cr + 1;
      const Kind first = kind == Kind::B0 ? Kind::B0 : Kind::BX;
      const R b1 = kind == Kind::B1 ? R(1) : beta;
      plane_model<T>(first, Ai, Bi, -b1, Cr, f.ldc);
      plane_model<T>(kind == Kind::B1 ? Kind::B1 : first, Ai, Br, b1, Ci, f.ldc);
      plane_model<T>(Kind::BX, Ar, Br, R(-1), Cr, f.ldc);
      plane_model<T>(Kind::B1, Ar, Bi, R(1), Ci, f.ldc);
      SCOPED_TRACE(::testing::Message() << "variant " << variant << " kind " << int(kind));
      expect_same(f.reals(), want, "complex block product");
      EXPECT_TRUE(f.C.guards_intact());
      if (kind == Kind::B0)
        for (int j = 0; j < NB; ++j)
          for (int i = 0; i < NB; ++i) {
            const T v = f.C.get(i + std::size_t(j) * f.ldc);
            ASSERT_FALSE(std::isnan(v.real) || std::isnan(v.imag));
          }
    }
}

}  // namespace
