// Operands for the no-copy kernel tests: interleaved complex arrays held as
// reals, both parts filled, sized so that the last element used ends the
// buffer (the sanitizer build sees any read past it). Results are compared
// whole-buffer with memcmp against the scalar model, so the other part and
// the rows between the block and the leading dimension are checked too.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "model.h"

namespace qmnc {

using qm::sse3::kNoCopy;
using qm::sse3::kNoCopyBlock;

// Transpose case: index 2·TA + TB, as in kNoCopy.
struct Case {
  bool ta, tb;
  int index() const { return 2 * ta + tb; }
};
inline constexpr Case kCases[] = {{false, false}, {false, true}, {true, false}, {true, true}};

inline const char *case_name(Case c) {
  static const char *names[] = {"NN", "NT", "TN", "TT"};
  return names[c.index()];
}

// The extents a call uses and the leading dimensions of the arrays.
struct Shape {
  Case cs;
  int m, n, k, lda, ldb, ldc;
};

// Reals needed for a rows x cols complex matrix with leading dimension ld,
// up to the last element's second part.
inline std::size_t reals(int rows, int cols, int ld) {
  if (rows <= 0 || cols <= 0) return 2;
  return 2 * (std::size_t(cols - 1) * std::size_t(ld) + std::size_t(rows));
}

// A value of random sign with a random mantissa and exponent in [-6, 6], so
// that every product and sum rounds and the order of a chain shows.
template <class T>
T draw(std::mt19937 &gen) {
  std::uniform_real_distribution<double> mant(1.0, 2.0);
  std::uniform_int_distribution<int> ex(-6, 6), sign(0, 1);
  return static_cast<T>((sign(gen) ? -1.0 : 1.0) * std::ldexp(mant(gen), ex(gen)));
}

template <class T>
struct Problem {
  Shape s;
  std::vector<T> a, b, c;

  Problem(const Shape &sh, unsigned seed) : s(sh) {
    const int ra = s.cs.ta ? s.k : s.m, ca = s.cs.ta ? s.m : s.k;
    const int rb = s.cs.tb ? s.n : s.k, cb = s.cs.tb ? s.k : s.n;
    a.resize(reals(ra, ca, s.lda));
    b.resize(reals(rb, cb, s.ldb));
    c.resize(reals(s.m, s.n, s.ldc));
    std::mt19937 gen(seed);
    for (auto *v : {&a, &b, &c})
      for (T &x : *v) x = draw<T>(gen);
  }
};

// Arguments of one call beside the problem's arrays.
template <class T>
struct Call {
  int part;          // 0: real parts, 1: imaginary parts
  int m, n, k;       // as passed
  T alpha, beta;
};

// C after running `fn` on a copy of the problem; A and B must not change.
template <class T>
std::vector<T> run(TVX_mmkern_t<T> *fn, const Problem<T> &p, const Call<T> &c) {
  std::vector<T> a = p.a, b = p.b, out = p.c;
  fn(c.m, c.n, c.k, c.alpha, a.data() + c.part, p.s.lda, b.data() + c.part, p.s.ldb, c.beta,
     out.data() + c.part, p.s.ldc);
  EXPECT_EQ(0, std::memcmp(a.data(), p.a.data(), a.size() * sizeof(T))) << "A written";
  EXPECT_EQ(0, std::memcmp(b.data(), p.b.data(), b.size() * sizeof(T))) << "B written";
  return out;
}

// C after the model with the extents the kernel is meant to use.
template <class T>
std::vector<T> expect(Variant v, const Problem<T> &p, const Call<T> &c) {
  std::vector<T> out = p.c;
  model(p.s.cs.ta, p.s.cs.tb, v, p.s.m, p.s.n, p.s.k, c.alpha, p.a.data() + c.part, p.s.lda,
        p.b.data() + c.part, p.s.ldb, c.beta, out.data() + c.part, p.s.ldc);
  return out;
}

template <class T>
bool same_bits(const std::vector<T> &x, const std::vector<T> &y) {
  return x.size() == y.size() && std::memcmp(x.data(), y.data(), x.size() * sizeof(T)) == 0;
}

// The first real that differs, for the failure message.
template <class T>
std::string first_difference(const std::vector<T> &got, const std::vector<T> &want) {
  for (std::size_t i = 0; i < std::min(got.size(), want.size()); ++i)
    if (std::memcmp(&got[i], &want[i], sizeof(T)) != 0)
      return "real " + std::to_string(i) + ": got " + std::to_string(got[i]) + ", want " +
             std::to_string(want[i]);
  return got.size() == want.size() ? "none" : "sizes differ";
}

using Precisions = ::testing::Types<float, double>;

inline constexpr Variant kVariants[] = {Variant::a1_b0, Variant::a1_b1, Variant::a1_bX,
                                        Variant::aX_b0, Variant::aX_bX};
inline const char *variant_name(Variant v) {
  static const char *names[] = {"a1_b0", "a1_b1", "a1_bX", "aX_b0", "aX_bX"};
  return names[static_cast<int>(v)];
}

}  // namespace qmnc
