/*
 * Compares three ways of filling a square matrix from one triangle with an element-by-element
 * model: triangular copies into W, symmetric copies into W, and reflection in place. In the copy
 * tests, input that must not be read is set to NaN, so a stray read surfaces in the result.
 * Comparison is by bits, which also tells -0 from +0. The triangular members sit in a table whose
 * names are parsed into flags, so one test body covers all sixteen for each precision.
 */
#include "matrix/trcopy.h"

#include <gtest/gtest.h>
#include <quelmor/types.h>

#include <string_view>
#include <utility>

#include "mat.h"
#include "matrix/syreflect.h"

namespace {

using namespace mt;
using qm::matrix::Tri;

// Flips the sign of the imaginary part even when it is zero, so 3+0i becomes 3-0i, a change that a
// comparison by bits can see.
template <class T>
T conj_if(bool c, T v) {
  if (c) v.imag = -v.imag;
  return v;
}

struct Flags {
  bool src_upper, dst_upper, conj, unit;
};
template <class T>
struct Member {
  Flags f;
  void (*fn)(int, const T *, int, T *);
};
// The members by their listed names TVX_?trcopy{Src}2{Dst}[c]_{N|U}, the
// flags read from the names.
template <class T>
std::vector<Member<T>> members() {
  struct Named {
    std::string_view name;
    void (*fn)(int, const T *, int, T *);
  };
  std::vector<Named> named;
  if constexpr (std::is_same_v<T, ccomplex>)
    named = {
        {"TVX_ctrcopyL2L_N", &TVX_ctrcopyL2L_N}, {"TVX_ctrcopyL2L_U", &TVX_ctrcopyL2L_U},
        {"TVX_ctrcopyL2Lc_N", &TVX_ctrcopyL2Lc_N}, {"TVX_ctrcopyL2Lc_U", &TVX_ctrcopyL2Lc_U},
        {"TVX_ctrcopyL2U_N", &TVX_ctrcopyL2U_N}, {"TVX_ctrcopyL2U_U", &TVX_ctrcopyL2U_U},
        {"TVX_ctrcopyL2Uc_N", &TVX_ctrcopyL2Uc_N}, {"TVX_ctrcopyL2Uc_U", &TVX_ctrcopyL2Uc_U},
        {"TVX_ctrcopyU2L_N", &TVX_ctrcopyU2L_N}, {"TVX_ctrcopyU2L_U", &TVX_ctrcopyU2L_U},
        {"TVX_ctrcopyU2Lc_N", &TVX_ctrcopyU2Lc_N}, {"TVX_ctrcopyU2Lc_U", &TVX_ctrcopyU2Lc_U},
        {"TVX_ctrcopyU2U_N", &TVX_ctrcopyU2U_N}, {"TVX_ctrcopyU2U_U", &TVX_ctrcopyU2U_U},
        {"TVX_ctrcopyU2Uc_N", &TVX_ctrcopyU2Uc_N}, {"TVX_ctrcopyU2Uc_U", &TVX_ctrcopyU2Uc_U},
    };
  else
    named = {
        {"TVX_ztrcopyL2L_N", &TVX_ztrcopyL2L_N}, {"TVX_ztrcopyL2L_U", &TVX_ztrcopyL2L_U},
        {"TVX_ztrcopyL2Lc_N", &TVX_ztrcopyL2Lc_N}, {"TVX_ztrcopyL2Lc_U", &TVX_ztrcopyL2Lc_U},
        {"TVX_ztrcopyL2U_N", &TVX_ztrcopyL2U_N}, {"TVX_ztrcopyL2U_U", &TVX_ztrcopyL2U_U},
        {"TVX_ztrcopyL2Uc_N", &TVX_ztrcopyL2Uc_N}, {"TVX_ztrcopyL2Uc_U", &TVX_ztrcopyL2Uc_U},
        {"TVX_ztrcopyU2L_N", &TVX_ztrcopyU2L_N}, {"TVX_ztrcopyU2L_U", &TVX_ztrcopyU2L_U},
        {"TVX_ztrcopyU2Lc_N", &TVX_ztrcopyU2Lc_N}, {"TVX_ztrcopyU2Lc_U", &TVX_ztrcopyU2Lc_U},
        {"TVX_ztrcopyU2U_N", &TVX_ztrcopyU2U_N}, {"TVX_ztrcopyU2U_U", &TVX_ztrcopyU2U_U},
        {"TVX_ztrcopyU2Uc_N", &TVX_ztrcopyU2Uc_N}, {"TVX_ztrcopyU2Uc_U", &TVX_ztrcopyU2Uc_U},
    };
  std::vector<Member<T>> v;
  for (const Named &n : named) {
    // The c and z prefixes are equally long, so one offset serves both tables. The rest has the
    // source side at 0, the target side at 2, and c or _ at 3. L2Uc_N therefore means lower to
    // upper, conjugated, with the diagonal read; L2U_N has _ at 3 and is not conjugated.
    const std::string_view s = n.name.substr(std::string_view("TVX_ctrcopy").size());  // "L2Uc_N"
    v.push_back({Flags{s[0] == 'U', s[2] == 'U', s[3] == 'c', s.back() == 'U'}, n.fn});
  }
  return v;
}

template <class T>
class TriangleCopy : public ::testing::Test {};
TYPED_TEST_SUITE(TriangleCopy, ComplexTypes);

// A's unread parts (the other strict triangle, and the diagonal for a unit
// member) hold NaN; W must not show any of it.
TYPED_TEST(TriangleCopy, AllSixteenMembersPerPrecision) {
  using T = TypeParam;
  for (const Member<T> &mb : members<T>())
    for (int n : {0, 1, 2, 5}) {
      const Flags f = mb.f;
      Mat<T> a(n, n, n + 1, 21);
      for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
          const bool stored = f.src_upper ? i <= j : i >= j;
          if (!stored || (i == j && f.unit)) a.set(i, j, nan_elem<T>());
        }
      a.set(0, 0, f.unit ? nan_elem<T>() : make<T>(3, 0));  // +0 imaginary: conjugate gives -0
      a.snapshot();
      // The members take no leading dimension for W: its columns lie n apart, whatever the spacing
      // in A.
      Mat<T> w(n, n, n, 22);
      mb.fn(n, a.p(), a.ld(), w.p());
      ASSERT_TRUE(a.untouched());
      ASSERT_TRUE(w.only_changed(w.all()));
      for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
          // Strict, because the diagonal is handled apart: a unit member must write 1 with a +0
          // imaginary part there, even when it conjugates. If the source and target sides differ,
          // W(i,j) comes from A(j,i); for lower to upper, W(0,2) is A(2,0).
          const bool dst = f.dst_upper ? i < j : i > j;
          // Stays +0 for the strict triangle opposite the target side, which the members must
          // clear rather than skip.
          T want{};
          if (i == j)
            want = f.unit ? make<T>(1, 0) : conj_if(f.conj, a.get(j, j));
          else if (dst)
            want = conj_if(f.conj, f.src_upper == f.dst_upper ? a.get(i, j) : a.get(j, i));
          ASSERT_TRUE(same_bits(w.get(i, j), want))
              << f.src_upper << f.dst_upper << f.conj << f.unit << " n=" << n << " at " << i << ","
              << j;
        }
    }
}

TYPED_TEST(TriangleCopy, WorkedExampleLowerToUpperConjugatedUnit) {
  using T = TypeParam;
  const T q = nan_elem<T>();
  const T a[4] = {q, make<T>(1, 2), q, q};  // column-major 2x2, only A(1,0) may be read
  T w[4];
  if constexpr (std::is_same_v<T, ccomplex>)
    TVX_ctrcopyL2Uc_U(2, a, 2, w);
  else
    TVX_ztrcopyL2Uc_U(2, a, 2, w);
  // Elements sit at i + 2 * j. So w[2] is W(0,1), the conjugate of A(1,0), and 1+2i turns into
  // 1-2i; w[1] is W(1,0), in the cleared half.
  EXPECT_TRUE(same_bits(w[0], make<T>(1, 0)));
  EXPECT_TRUE(same_bits(w[3], make<T>(1, 0)));
  EXPECT_TRUE(same_bits(w[2], make<T>(1, -2)));
  EXPECT_TRUE(same_bits(w[1], make<T>(0, 0)));
}

TYPED_TEST(TriangleCopy, SymmetricCopies) {
  using T = TypeParam;
  // Here both halves of W get values from A and nothing is conjugated: from an upper triangle,
  // W(3,1) is A(1,3) as it stands.
  for (bool upper : {false, true})
    for (int n : {0, 1, 4}) {
      Mat<T> a(n, n, n + 2, 31);
      for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
          if (upper ? i > j : i < j) a.set(i, j, nan_elem<T>());
      a.snapshot();
      Mat<T> w(n, n, n, 32);
      (upper ? qm::matrix::sycopy<Tri::U, T> : qm::matrix::sycopy<Tri::L, T>)(n, a.p(), a.ld(),
                                                                              w.p());
      ASSERT_TRUE(w.only_changed(w.all()));
      for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
          const bool stored = upper ? i <= j : i >= j;
          ASSERT_TRUE(same_bits(w.get(i, j), stored ? a.get(i, j) : a.get(j, i)));
        }
    }
}

template <class T>
class Reflect : public ::testing::Test {};
TYPED_TEST_SUITE(Reflect, AllTypes);

TYPED_TEST(Reflect, CopiesTheStrictTriangleWithoutConjugating) {
  using T = TypeParam;
  // 0 is neither constant and must act as upper, so the strict lower triangle is then the part
  // written.
  for (int uplo : {int(CblasLower), int(CblasUpper), 0})
    for (int n : {0, 1, 2, 6}) {
      Mat<T> c(n, n, n + 3, 41);
      qm::matrix::syreflect<T>(uplo, n, c.p(), c.ld());
      const bool lower = uplo == CblasLower;
      // The diagonal, the stored triangle and the padding left by ld = n + 3 must keep their bits.
      ASSERT_TRUE(c.only_changed(c.where([&](int i, int j) { return lower ? i < j : i > j; })));
      for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
          const bool stored = lower ? i >= j : i <= j;
          // Expected values come from the old contents, as the routine works in place: with the
          // lower triangle stored, C(1,4) takes the old C(4,1).
          ASSERT_TRUE(same_bits(c.get(i, j), stored ? c.old(i, j) : c.old(j, i)))
              << uplo << " " << i << "," << j;
        }
    }
}

}  // namespace
