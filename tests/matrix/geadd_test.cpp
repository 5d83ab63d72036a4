/*
 * Checks the sum beta*C + alpha*A, as computed by the separately named variants and by the geadd
 * dispatcher, against one scalar model, and checks that gecopy keeps bits. The classes of alpha
 * and beta are read from the variants' names, and scalar parts that a class fixes are passed as
 * NaN, so reading one would spoil the result. The dispatcher tests reuse the model with the class
 * that classify reports. The old C comes from the snapshot, which therefore has to be taken before
 * the call.
 */
#include "matrix/geadd.h"

#include <gtest/gtest.h>

#include <string_view>

#include "mat.h"

namespace {

using namespace mt;
using qm::matrix::Sc;

// The element rule of a variant, with the scalars its name fixes taken as
// their fixed values (so a test can pass garbage for them).
template <class T>
T model(Sc ac, Sc bc, T alpha, T beta, T x, T c) {
  using R = real_t<T>;
  // Real types have no branch for Zero, and variants() lists no such variant for them. An alpha of
  // class Zero has no case in either half of the model, so callers must handle it themselves.
  if constexpr (!cplx<T>) {
    const T t = ac == Sc::One ? x : alpha * x;
    return bc == Sc::One ? c + t : beta * c + t;
  } else {
    // Parts fixed by the class are replaced here before any arithmetic, so a NaN passed in their
    // place does not reach the expected value.
    const R ar = ac == Sc::One ? R(1) : alpha.real, ai = ac == Sc::Gen ? alpha.imag : R(0);
    const R br = bc == Sc::One ? R(1) : beta.real, bi = bc == Sc::Gen ? beta.imag : R(0);
    const R xr = x.real, xi = x.imag, cr = c.real, ci = c.imag;
    // C takes no part in these sums: adding 0*c instead would turn a NaN or infinite c into NaN.
    if (bc == Sc::Zero) {
      if (ac == Sc::One) return x;
      if (ac == Sc::Real) return T{xr * ar, xi * ar};
      return T{xr * ar - xi * ai, xr * ai + xi * ar};
    }
    // Neither scalar has an imaginary part to multiply, so the two parts stay apart. With alpha 2,
    // x = inf+1i contributes inf and 2; a full complex product would add inf*0 and make the
    // imaginary part NaN.
    if (ac != Sc::Gen && bc != Sc::Gen) {  // the real routine on both parts
      auto part = [&](R xv, R cv) {
        const R t = ac == Sc::One ? xv : ar * xv;
        return bc == Sc::One ? cv + t : br * cv + t;
      };
      return T{part(xr, cr), part(xi, ci)};
    }
    // In the two mixed cases the Real scalar gives one product per part, and that product is left
    // out of the brackets. The grouping decides the rounding and so the bits.
    if (ac == Sc::Gen && bc == Sc::Real)
      return T{cr * br + (xr * ar - xi * ai), (xr * ai + xi * ar) + ci * br};
    if (ac == Sc::Real && bc == Sc::Gen)
      return T{xr * ar + (cr * br - ci * bi), (cr * bi + ci * br) + xi * ar};
    // A One beside a Gen also lands here, as 1+0i, and its zero imaginary part is multiplied in: x
    // = inf+1i then has xr*ai = inf*0 = NaN in the imaginary part.
    return T{(cr * br - ci * bi) + (xr * ar - xi * ai), (cr * bi + ci * br) + (xr * ai + xi * ar)};
  }
}

template <class T>
struct Variant {
  Sc ac, bc;
  qm::matrix::geadd_fn<T> fn;
};
// The class a suffix names: _a1/_b1, _aXi0/_bXi0, _aX/_bX, _b0.
Sc class_of(std::string_view suffix) {
  // Suffixes other than 0, 1 and Xi0 count as Gen.
  if (suffix == "0") return Sc::Zero;
  if (suffix == "1") return Sc::One;
  return suffix == "Xi0" ? Sc::Real : Sc::Gen;
}
// The variants by their listed names, classes read from the names.
template <class T>
std::vector<Variant<T>> variants() {
  // Pairs a function with its own name, so that the expected classes follow from the name and are
  // not listed a second time.
  struct Named {
    std::string_view name;
    qm::matrix::geadd_fn<T> fn;
  };
  std::vector<Named> named;
  if constexpr (std::is_same_v<T, float>)
    named = {
        {"TVX_sgeadd_a1_b1", &TVX_sgeadd_a1_b1}, {"TVX_sgeadd_a1_bX", &TVX_sgeadd_a1_bX},
        {"TVX_sgeadd_aX_b1", &TVX_sgeadd_aX_b1}, {"TVX_sgeadd_aX_bX", &TVX_sgeadd_aX_bX},
    };
  else if constexpr (std::is_same_v<T, double>)
    named = {
        {"TVX_dgeadd_a1_b1", &TVX_dgeadd_a1_b1}, {"TVX_dgeadd_a1_bX", &TVX_dgeadd_a1_bX},
        {"TVX_dgeadd_aX_b1", &TVX_dgeadd_aX_b1}, {"TVX_dgeadd_aX_bX", &TVX_dgeadd_aX_bX},
    };
  else if constexpr (std::is_same_v<T, ccomplex>)
    named = {
        {"TVX_cgeadd_a1_b0", &TVX_cgeadd_a1_b0}, {"TVX_cgeadd_a1_b1", &TVX_cgeadd_a1_b1},
        {"TVX_cgeadd_a1_bXi0", &TVX_cgeadd_a1_bXi0}, {"TVX_cgeadd_a1_bX", &TVX_cgeadd_a1_bX},
        {"TVX_cgeadd_aXi0_b0", &TVX_cgeadd_aXi0_b0}, {"TVX_cgeadd_aXi0_b1", &TVX_cgeadd_aXi0_b1},
        {"TVX_cgeadd_aXi0_bXi0", &TVX_cgeadd_aXi0_bXi0},
        {"TVX_cgeadd_aXi0_bX", &TVX_cgeadd_aXi0_bX},
        {"TVX_cgeadd_aX_b0", &TVX_cgeadd_aX_b0}, {"TVX_cgeadd_aX_b1", &TVX_cgeadd_aX_b1},
        {"TVX_cgeadd_aX_bXi0", &TVX_cgeadd_aX_bXi0}, {"TVX_cgeadd_aX_bX", &TVX_cgeadd_aX_bX},
    };
  else
    named = {
        {"TVX_zgeadd_a1_b0", &TVX_zgeadd_a1_b0}, {"TVX_zgeadd_a1_b1", &TVX_zgeadd_a1_b1},
        {"TVX_zgeadd_a1_bXi0", &TVX_zgeadd_a1_bXi0}, {"TVX_zgeadd_a1_bX", &TVX_zgeadd_a1_bX},
        {"TVX_zgeadd_aXi0_b0", &TVX_zgeadd_aXi0_b0}, {"TVX_zgeadd_aXi0_b1", &TVX_zgeadd_aXi0_b1},
        {"TVX_zgeadd_aXi0_bXi0", &TVX_zgeadd_aXi0_bXi0},
        {"TVX_zgeadd_aXi0_bX", &TVX_zgeadd_aXi0_bX},
        {"TVX_zgeadd_aX_b0", &TVX_zgeadd_aX_b0}, {"TVX_zgeadd_aX_b1", &TVX_zgeadd_aX_b1},
        {"TVX_zgeadd_aX_bXi0", &TVX_zgeadd_aX_bXi0}, {"TVX_zgeadd_aX_bX", &TVX_zgeadd_aX_bX},
    };
  std::vector<Variant<T>> v;
  for (const Named &n : named) {
    // "TVX_cgeadd_aXi0_b1" leaves "Xi0_b1"; "_b" is found at 3, so the suffixes are "Xi0" and "1"
    // and the classes Real and One.
    const std::string_view s = n.name.substr(n.name.find("_a") + 2);  // "1_bX", "Xi0_b0", ...
    const std::size_t b = s.find("_b");
    v.push_back({class_of(s.substr(0, b)), class_of(s.substr(b + 2)), n.fn});
  }
  return v;
}

// A scalar of class `s` whose parts the variant must not read are NaN.
template <class T>
T scalar_for(Sc s, double re, double im) {
  using R = real_t<T>;
  // Arithmetic carries a NaN into the result, where the model has a number, so reading a fixed
  // part fails the comparison.
  const R q = std::numeric_limits<R>::quiet_NaN();
  if constexpr (!cplx<T>)
    return s == Sc::One ? q : T(re);
  else
    switch (s) {
      case Sc::Zero:
      case Sc::One:
        return T{q, q};
      case Sc::Real:
        return T{R(re), q};
      default:
        return T{R(re), R(im)};
    }
}

template <class T>
class AddVariants : public ::testing::Test {};
TYPED_TEST_SUITE(AddVariants, AllTypes);

TYPED_TEST(AddVariants, EachVariantMatchesItsRuleAndReadsNothingItsNameFixes) {
  using T = TypeParam;
  for (const Variant<T> &v : variants<T>())
    for (auto [m, n] : {std::pair{0, 3}, {3, 0}, {1, 1}, {5, 3}, {4, 4}}) {
      Mat<T> a(m, n, m + 2, 7), c(m, n, m + 1, 8);
      // The empty shapes have no element (0, 0) to poison.
      if (v.bc == Sc::Zero && m > 0 && n > 0) {
        c.set(0, 0, nan_elem<T>());  // C is not read
        c.snapshot();
      }
      // Alpha becomes -1.25+0.5i for class Gen, -1.25 with a NaN imaginary part for Real, and NaN
      // in both parts for One.
      const T alpha = scalar_for<T>(v.ac, -1.25, 0.5), beta = scalar_for<T>(v.bc, 0.75, -2);
      v.fn(m, n, arg(alpha), a.p(), a.ld(), arg(beta), c.p(), c.ld());
      ASSERT_TRUE(a.untouched());
      // Elements inside the m x n block may change; the padding rows below it must not.
      ASSERT_TRUE(c.only_changed(c.all()));
      for (int j = 0; j < n; ++j)
        for (int i = 0; i < m; ++i)
          ASSERT_TRUE(
              same_value(c.get(i, j), model(v.ac, v.bc, alpha, beta, a.get(i, j), c.old(i, j))))
              << int(v.ac) << "/" << int(v.bc) << " " << m << "x" << n << " at " << i << "," << j;
    }
}

template <class T>
class ComplexMoveAdd : public ::testing::Test {};
TYPED_TEST_SUITE(ComplexMoveAdd, ComplexTypes);

TYPED_TEST(ComplexMoveAdd, CopyIsBitExactAndStaysInside) {
  using T = TypeParam;
  Mat<T> a(5, 3, 6, 2), c(5, 3, 8, 3);
  a.set(1, 1, nan_elem<T>());
  // Adding +0 to -0 gives +0, so the sign survives only if the element is copied and not computed.
  a.set(2, 2, make<T>(-0.0, -0.0));
  qm::matrix::gecopy<T>(5, 3, a.p(), 6, c.p(), 8);
  ASSERT_TRUE(c.only_changed(c.all()));
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(same_bits(c.get(i, j), a.get(i, j)));
}

// Which routine the dispatchers choose is seen in the bits of the result.
TYPED_TEST(ComplexMoveAdd, DispatchersChooseByScalarClass) {
  using T = TypeParam;
  using R = real_t<T>;
  const R inf = std::numeric_limits<R>::infinity();
  const std::vector<T> scalars = {make<T>(0),
                                  make<T>(-0.0),
                                  make<T>(1),
                                  make<T>(2),
                                  make<T>(0, 1),
                                  make<T>(-1, 3),
                                  make<T>(1, std::numeric_limits<R>::quiet_NaN())};
  // classify only selects the expected formula; the resulting bits then show whether geadd took
  // the same path.
  auto cls = [](const T &s) { return qm::matrix::classify(s); };
  for (const T &al : scalars)
    for (const T &be : scalars) {
      Mat<T> a(4, 3, 4, 11), c(4, 3, 5, 12);
      a.set(1, 0, make<T>(inf, 1));  // inf*0 would show a read of A
      c.set(2, 1, make<T>(1, inf));
      a.snapshot();
      c.snapshot();
      qm::matrix::geadd<T>(4, 3, &al, a.p(), 4, &be, c.p(), 5);
      ASSERT_TRUE(c.only_changed(c.all()));
      const Sc ac = cls(al), bc = cls(be);
      for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 4; ++i) {
          const T x = a.get(i, j), o = c.old(i, j);
          T want;
          // With both scalars zero the result is a stored zero, with no trace of the infinities in
          // A and C.
          if (bc == Sc::Zero)
            want = ac == Sc::Zero ? T{} : model(ac, Sc::Zero, al, be, x, o);
          else if (ac == Sc::Zero)
            want = bc == Sc::One    ? o
                   : bc == Sc::Real ? T{o.real * be.real, o.imag * be.real}
                                    : mul(be, o);
          else
            want = model(ac, bc, al, be, x, o);
          ASSERT_TRUE(same_value(c.get(i, j), want)) << int(ac) << int(bc) << " " << i << "," << j;
        }
    }
}

TYPED_TEST(ComplexMoveAdd, ScalarsInsideTheOutputAreReadAtEntry) {
  using T = TypeParam;
  Mat<T> a(3, 3, 3, 4), c(3, 3, 3, 5);
  c.set(0, 0, make<T>(0.5, -1));
  c.snapshot();
  // Beta is passed as a pointer to C(0, 0), which the call overwrites. The copy b keeps its value
  // at entry, 0.5-1i, and that value has to apply to all nine elements.
  const T b = c.get(0, 0), al = make<T>(2, 1);
  qm::matrix::geadd<T>(3, 3, &al, a.p(), 3, c.p(), c.p(), 3);
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      ASSERT_TRUE(same_bits(c.get(i, j), model(Sc::Gen, Sc::Gen, al, b, a.get(i, j), c.old(i, j))));
}

}  // namespace
