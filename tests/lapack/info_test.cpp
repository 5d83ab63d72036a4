// What the routines report: argument errors through XERBLA (the line and
// the position), numerical failures in INFO with the matrix as the algorithm
// leaves it, workspace queries, and the worked examples.
#include <cstring>
#include <functional>

#include "lapack/api.h"

namespace qmtest::lapack {
namespace {

// The name is right-aligned in six columns and the position in two, so position 4 prints as " 4".
// A five-letter name such as DGESV has to arrive with its trailing blank: "DGESV " already fills
// the field, while "DGESV" would be padded on the left and miss the expected line.
std::string xerbla_line(const char *name, int position) {
  char line[128];
  std::snprintf(line, sizeof line, "** On entry to %6s, parameter number %2i had an illegal value\n",
                name, position);
  return line;
}

template <class T>
class Info : public ::testing::Test {};
using Precisions = ::testing::Types<float, double, std::complex<float>, std::complex<double>>;
TYPED_TEST_SUITE(Info, Precisions);

// Runs each faulty call with stdout captured and compares three things: the printed line, INFO as
// minus the position, and the arrays, which must still hold their fill values.
TYPED_TEST(Info, ArgumentErrorsTouchNothing) {
  using T = TypeParam;
  using A = Api<T>;
  T a[16], b[16], work[16];
  // The pivots are set once and not refilled between cases, so a write by one case also fails the
  // checks of the cases after it.
  int ipiv[4] = {7, 7, 7, 7};
  int z = 0, one = 1, two = 2, m1 = -1, four = 4, lw = 1;
  // `position` is the 1-based place of the argument to be reported; `call` binds the arguments by
  // reference and takes only INFO from the loop.
  struct Case {
    const char *routine;
    int position;
    std::function<void(int *)> call;
  };
  // Where several arguments are wrong, the first is the one reported: GETRF with M = N = -1
  // expects 1, TRTRI with DIAG "x" and N = -1 expects 2. Lower-case options are legal, so GETRS
  // "c" gets past position 1 and fails at LDB, position 8. A leading dimension must be at least 1
  // even for an empty matrix, which is why M = 0 with LDA = 0 is an error at position 4.
  const Case cases[] = {
      {"GETRF", 1, [&](int *info) { A::getrf(&m1, &m1, a, &one, ipiv, info); }},
      {"GETRF", 2, [&](int *info) { A::getrf(&one, &m1, a, &one, ipiv, info); }},
      {"GETRF", 4, [&](int *info) { A::getrf(&z, &one, a, &z, ipiv, info); }},
      {"GETF2", 4, [&](int *info) { A::getf2(&two, &one, a, &one, ipiv, info); }},
      {"GETRS", 1, [&](int *info) { A::getrs("X", &m1, &one, a, &one, ipiv, b, &one, info); }},
      {"GETRS", 3, [&](int *info) { A::getrs("n", &one, &m1, a, &one, ipiv, b, &one, info); }},
      {"GETRS", 5, [&](int *info) { A::getrs("T", &z, &one, a, &z, ipiv, b, &one, info); }},
      {"GETRS", 8, [&](int *info) { A::getrs("c", &two, &one, a, &two, ipiv, b, &one, info); }},
      {"GESV ", 1, [&](int *info) { A::gesv(&m1, &one, a, &one, ipiv, b, &one, info); }},
      {"GESV ", 4, [&](int *info) { A::gesv(&two, &one, a, &one, ipiv, b, &two, info); }},
      {"GESV ", 7, [&](int *info) { A::gesv(&two, &one, a, &two, ipiv, b, &one, info); }},
      {"GETRI", 3, [&](int *info) { A::getri(&two, a, &one, ipiv, work, &four, info); }},
      {"GETRI", 6, [&](int *info) { A::getri(&two, a, &two, ipiv, work, &lw, info); }},
      {"POTRF", 1, [&](int *info) { A::potrf("x", &z, a, &one, info); }},
      {"POTRF", 4, [&](int *info) { A::potrf("U", &two, a, &one, info); }},
      {"POTF2", 2, [&](int *info) { A::potf2("l", &m1, a, &one, info); }},
      {"POTRS", 5, [&](int *info) { A::potrs("U", &two, &one, a, &one, b, &two, info); }},
      {"POTRS", 7, [&](int *info) { A::potrs("L", &two, &one, a, &two, b, &one, info); }},
      {"POSV ", 5, [&](int *info) { A::posv("U", &two, &one, a, &one, b, &two, info); }},
      {"POSV ", 3, [&](int *info) { A::posv("U", &two, &m1, a, &two, b, &two, info); }},
      {"TRTRI", 2, [&](int *info) { A::trtri("U", "x", &m1, a, &one, info); }},
      {"TRTRI", 5, [&](int *info) { A::trtri("L", "u", &two, a, &one, info); }},
      {"TRTI2", 1, [&](int *info) { A::trti2("N", "N", &one, a, &one, info); }},
      {"LAUUM", 2, [&](int *info) { A::lauum("U", &m1, a, &one, info); }},
      {"LAUU2", 4, [&](int *info) { A::lauu2("L", &two, a, &one, info); }},
      {"POTRI", 1, [&](int *info) { A::potri("T", &two, a, &two, info); }},
      {"POTRI", 4, [&](int *info) { A::potri("U", &two, a, &one, info); }},
  };
  for (const Case &c : cases) {
    for (auto *p : {a, b}) std::fill(p, p + 16, T(3));
    // 99 is neither success nor minus a position, so a routine that leaves INFO unset is noticed.
    int info = 99;
    ::testing::internal::CaptureStdout();
    c.call(&info);
    // The capture works on the file descriptor, so text still in the stdio buffer has to be pushed
    // out before it is read back.
    std::fflush(stdout);
    // Subtracting 32 turns the lower-case ASCII letter into upper case ('d' is 100, 'D' is 68),
    // and the routine part brings the name to six characters.
    const std::string name = std::string(1, A::letter - 32) + c.routine;
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), xerbla_line(name.c_str(), c.position))
        << name;
    EXPECT_EQ(info, -c.position) << name;
    for (auto *p : {a, b})
      for (int i = 0; i < 16; ++i) EXPECT_EQ(p[i], T(3)) << name;
    for (int p : ipiv) EXPECT_EQ(p, 7) << name;
  }
}

// A zero dimension is a legal argument: nothing is printed, INFO is 0, and matrix, right-hand
// sides and pivots keep their values. The leading dimensions stay at least 1 so that no argument
// check fires first.
TYPED_TEST(Info, EmptyProblemsReturnAtOnce) {
  using T = TypeParam;
  using A = Api<T>;
  T a[4] = {T(5), T(5), T(5), T(5)}, b[4] = {T(6), T(6), T(6), T(6)};
  int ipiv[2] = {7, 7}, z = 0, one = 1, two = 2, info = 9;
  ::testing::internal::CaptureStdout();
  A::getrf(&z, &two, a, &one, ipiv, &info);
  EXPECT_EQ(info, 0);
  A::getrs("N", &z, &one, a, &one, ipiv, b, &one, &info);
  A::getrs("N", &two, &z, a, &two, ipiv, b, &two, &info);
  A::potrs("U", &two, &z, a, &two, b, &two, &info);
  A::potrf("L", &z, a, &one, &info);
  A::trtri("U", "N", &z, a, &one, &info);
  A::potri("U", &z, a, &one, &info);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(info, 0);
  for (T x : a) EXPECT_EQ(x, T(5));
  for (T x : b) EXPECT_EQ(x, T(6));
  EXPECT_EQ(ipiv[0], 7);
  // POSV with NRHS = 0 still factors.
  T s[1] = {T(4)};
  // The 1 x 1 matrix 4 becomes its factor, the square root 2, although there is nothing to solve.
  A::posv("U", &one, &z, s, &one, b, &one, &info);
  EXPECT_EQ(s[0], T(2));
}

TYPED_TEST(Info, ZeroPivotLeavesTheRightHandSides) {
  using T = TypeParam;
  using A = Api<T>;
  // By columns this is [1 2; 2 4]. Row 2 is the first pivot, the multiplier is 0.5, and the second
  // pivot becomes 2 - 0.5 * 4 = 0, hence INFO = 2. GESV then skips the solve, so b is unchanged.
  T a[4] = {T(1), T(2), T(2), T(4)}, b[2] = {T(1), T(1)};
  int ipiv[2], n = 2, one = 1, info = -9;
  A::gesv(&n, &one, a, &n, ipiv, b, &n, &info);
  EXPECT_EQ(info, 2);
  EXPECT_EQ(ipiv[0], 2);
  EXPECT_EQ(ipiv[1], 2);
  EXPECT_EQ(b[0], T(1));
  EXPECT_EQ(b[1], T(1));
  // A zero column: no swap, INFO at that column, the rest still factored.
  T c[9] = {T(0), T(0), T(0), T(1), T(2), T(3), T(4), T(5), T(7)};
  int p3[3], three = 3;
  A::getrf(&three, &three, c, &three, p3, &info);
  EXPECT_EQ(info, 1);
  EXPECT_EQ(p3[0], 1);
  // With the first column passed over, column 2 offers 2 and 3 in rows 2 and 3, so row 3 is
  // chosen. The remaining pivots are 3 and about 1/3, and INFO stays at 1.
  EXPECT_EQ(p3[1], 3);
  // 1 x 1 zero, and getri keeps the factors of a singular U.
  T z[1] = {T(0)};
  // This call reuses p3 but writes only p3[0], with the 1 it already held, so p3 still belongs to
  // the factors in c when GETRI is called below.
  A::getrf(&one, &one, z, &one, p3, &info);
  EXPECT_EQ(info, 1);
  EXPECT_EQ(p3[0], 1);
  T work[3];
  const T before[9] = {c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8]};
  // The zero on U's diagonal must be found before anything is inverted; otherwise c would come
  // back half overwritten.
  A::getri(&three, c, &three, p3, work, &three, &info);
  EXPECT_EQ(info, 1);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(c[i], before[i]);
}

TYPED_TEST(Info, TinyPivotDividesElementByElement) {
  using T = TypeParam;
  using R = real_t<T>;
  // The pivot is the second element, 8 times the smallest subnormal: 2^-146 in float and 2^-1071
  // in double, whose reciprocals exceed the largest finite value. Dividing directly gives 4/8 =
  // 0.5 exactly. The test relies on subnormals not being flushed to zero, which would turn the
  // pivot into 0.
  const R tiny = std::numeric_limits<R>::denorm_min() * 4;
  T a[2] = {T(tiny), T(tiny * 2)};
  int ipiv[1], m = 2, one = 1, info = -9;
  Api<T>::getrf(&m, &one, a, &m, ipiv, &info);
  EXPECT_EQ(info, 0);
  EXPECT_EQ(ipiv[0], 2);
  EXPECT_EQ(a[1], T(0.5));  // 1/pivot would overflow
}

TYPED_TEST(Info, NotPositiveDefinite) {
  using T = TypeParam;
  using A = Api<T>;
  int n = 1, info = 0;
  // NaN must be rejected too, so the pivot test cannot be a plain `<= 0`, which is false for NaN.
  for (T v : {T(0), T(-1), T(std::nan(""))}) {
    T a[1] = {v};
    A::potrf("U", &n, a, &n, &info);
    EXPECT_EQ(info, 1);
    // NaN compares unequal to itself, so the check of the stored value is skipped for it.
    if (v == v) EXPECT_EQ(a[0], v);
  }
  // N = 100 (blocks of 32 in the real members, 64 in the complex): a
  // failure at the fifth column of the second real block, and one in the
  // second complex block; B is left as it was.
  n = 100;
  // `bad` counts from 1, as INFO does. 37 is 32 + 5, so a blocked routine has to add the offset of
  // its block to the failure found inside it.
  for (int bad : {37, 70})
    for (char uplo : {'U', 'L'}) {
      const char u[2] = {uplo, 0};
      Matrix<T> a = positive_definite<T>(n, 5);
      // With the row and column cleared, the earlier columns subtract exactly zero from this
      // diagonal element. It is still -1 when its turn comes, so it can be compared exactly below.
      for (int i = 0; i < n; ++i) a(bad - 1, i) = a(i, bad - 1) = T(0);
      a(bad - 1, bad - 1) = T(-1);
      Matrix<T> b = random_matrix<T>(n, 1, 1), b0 = b;
      int nrhs = 1;
      A::posv(u, &n, &nrhs, a.data(), &a.ld, b.data(), &b.ld, &info);
      EXPECT_EQ(info, bad) << uplo;
      EXPECT_EQ(a(bad - 1, bad - 1), T(-1)) << uplo;
      EXPECT_EQ(b.v, b0.v);
    }
}

TYPED_TEST(Info, SingularTriangle) {
  using T = TypeParam;
  int n = 5, info = 0;
  // `where` counts from 0 and `want` from 1, so index 2 gives INFO = 3. Negative zero is singular
  // as well; NaN is not zero and passes with INFO = 0.
  for (auto [where, value, want] : {std::tuple{2, T(0), 3}, {1, T(-0.0), 2}, {2, T(std::nan("")), 0}}) {
    Matrix<T> a = random_matrix<T>(n, n, 3);
    for (int i = 0; i < n; ++i) a(i, i) = T(2);
    a(where, where) = value;
    const Matrix<T> a0 = a;
    Api<T>::trtri("U", "N", &n, a.data(), &a.ld, &info);
    EXPECT_EQ(info, want);
    // Compared as bytes because == would take -0.0 for 0.0 and so miss a changed sign.
    if (want) EXPECT_EQ(std::memcmp(a.data(), a0.data(), a.v.size() * sizeof(T)), 0);
    a = a0;
    // Both triangles share the diagonal, so the lower one must report the same position as the
    // upper did.
    Api<T>::potri("L", &n, a.data(), &a.ld, &info);
    EXPECT_EQ(info, want);
    if (want) EXPECT_EQ(std::memcmp(a.data(), a0.data(), a.v.size() * sizeof(T)), 0);
  }
  if constexpr (qm::lapack::kComplex<T>) {
    // Zero is both parts zero, of either sign (libf2c's division would end
    // the process on it); a purely imaginary diagonal is inverted.
    using R = real_t<T>;
    for (auto [value, want] : {std::pair{T(R(0), R(-0.0)), 2}, {T(R(-0.0), R(0)), 2}, {T(0, 1), 0}}) {
      // By columns, the upper triangle is [2 1; 0 value]. The 7 lies below the diagonal and is not
      // part of it.
      T d[4] = {T(2), T(7), T(1), value};
      n = 2;
      Api<T>::trtri("U", "N", &n, d, &n, &info);
      EXPECT_EQ(info, want);
      if (want == 0) {
        // 1/i = -i.
        EXPECT_EQ(d[3], T(0, -1));
        EXPECT_EQ(d[0], T(0.5));
      }
    }
  }
  // A unit diagonal is neither read nor written.
  T u[4] = {T(0), T(99), T(3), T(0)};
  n = 2;
  // Both stored diagonal elements are 0 and would count as singular if they were read. Taken as
  // ones, [1 3; 0 1] has the inverse [1 -3; 0 1]. The 99 lies in the opposite triangle.
  Api<T>::trtri("U", "U", &n, u, &n, &info);
  EXPECT_EQ(info, 0);
  EXPECT_EQ(u[0], T(0));
  EXPECT_EQ(u[2], T(-3));
  EXPECT_EQ(u[1], T(99));
}

TYPED_TEST(Info, WorkspaceQueries) {
  using T = TypeParam;
  // One element each is enough for the queries: LWORK = -1 asks for the size only, and the answer
  // goes to work[0].
  T a[1], work[1];
  int ipiv[1], lwork = -1, info = 9;
  // N * NB: NB is 64, or 128 from N = 513 on in the real members.
  const double wide_nb = qm::lapack::kComplex<T> ? 64 : 128;
  for (auto [n, want] : {std::pair{100, 6400.0}, {600, 600 * wide_nb}, {0, 0.0}}) {
    // The leading dimension is still checked in a query, so it has to fit N, with 1 as the least
    // for N = 0.
    int lda = std::max(1, n);
    work[0] = T(-5);
    Api<T>::getri(&n, a, &lda, ipiv, work, &lwork, &info);
    EXPECT_EQ(info, 0);
    EXPECT_EQ(work[0], T(want)) << n;  // the imaginary part 0
  }
  // N * NB past the range of INTEGER is still answered exactly.
  int big = 20000000;
  // In the real members the answer is 20000000 * 128 = 2560000000, above the INTEGER limit of
  // 2147483647. As 78125 times a power of two it is exact even in float.
  Api<T>::getri(&big, a, &big, ipiv, work, &lwork, &info);
  EXPECT_EQ(info, 0);
  EXPECT_EQ(work[0], T(big * wide_nb));
  // N = 1: the inverse through TRTRI, WORK(1) = 1.
  int n = 1, lw = 1;
  a[0] = T(4);
  ipiv[0] = 1;
  Api<T>::getri(&n, a, &n, ipiv, work, &lw, &info);
  EXPECT_EQ(a[0], T(0.25));
  EXPECT_EQ(work[0], T(1));
  // A workspace of N on a blocked order still reports N * NB.
  Matrix<T> m = random_matrix<T>(70, 70, 2);
  // Adding the order to the diagonal keeps the matrix well away from singular.
  for (int i = 0; i < 70; ++i) m(i, i) = T(std::real(m(i, i)) + 70);
  std::vector<int> piv(70);
  std::vector<T> w(70);
  n = 70, lw = 70;
  Api<T>::getrf(&n, &n, m.data(), &n, piv.data(), &info);
  // 70 elements are the least LWORK allowed here, and 70 exceeds the block size of 64. The
  // expected answer is 70 * 64 = 4480, the optimal size and not the size supplied.
  Api<T>::getri(&n, m.data(), &n, piv.data(), w.data(), &lw, &info);
  EXPECT_EQ(w[0], T(70 * 64));
}

TYPED_TEST(Info, WorkedExamples) {
  using T = TypeParam;
  using A = Api<T>;
  int n = 2, info = 0;
  T up[4] = {T(1), T(-5), T(2), T(3)};
  // U = [1 2; 0 3], so U U^H has 1 + 4 = 5, 2 * 3 = 6 and 3 * 3 = 9. The -5 marks the triangle
  // that must not change.
  A::lauum("U", &n, up, &n, &info);
  EXPECT_EQ(up[0], T(5));
  EXPECT_EQ(up[2], T(6));
  EXPECT_EQ(up[3], T(9));
  EXPECT_EQ(up[1], T(-5));
  T lo[4] = {T(1), T(2), T(-5), T(3)};
  // L = [1 0; 2 3], and L^H L gives the same 5, 6 and 9, now in the lower triangle.
  A::lauum("L", &n, lo, &n, &info);
  EXPECT_EQ(lo[0], T(5));
  EXPECT_EQ(lo[1], T(6));
  EXPECT_EQ(lo[3], T(9));
  T p[4] = {T(4), T(0), T(2), T(2)};
  // For [4 2; 2 2] the factor has sqrt(4) = 2, 2/2 = 1 and sqrt(2 - 1) = 1. The 0 in the lower
  // triangle is not read.
  A::potrf("U", &n, p, &n, &info);
  EXPECT_EQ(p[0], T(2));
  EXPECT_EQ(p[2], T(1));
  EXPECT_EQ(p[3], T(1));
  // Works on the factor left in p by the call above. The determinant is 4, so the inverse is [2
  // -2; -2 4] / 4.
  A::potri("U", &n, p, &n, &info);
  EXPECT_EQ(p[0], T(0.5));
  EXPECT_EQ(p[2], T(-0.5));
  EXPECT_EQ(p[3], T(1));
  // The pivot is the row of the largest magnitude, the second here, and
  // of two equal largest ones the upper.
  T t[4] = {T(1), T(-3), T(3), T(1)};
  int ipiv[2];
  A::getrf(&n, &n, t, &n, ipiv, &info);
  EXPECT_EQ(ipiv[0], 2);
  T tie[4] = {T(-3), T(3), T(1), T(1)};
  A::getrf(&n, &n, tie, &n, ipiv, &info);
  EXPECT_EQ(ipiv[0], 1);
  if constexpr (qm::lapack::kComplex<T>) {
    // The complex magnitude is |Re| + |Im|: 3.5 beats 3, whose modulus is
    // the larger.
    T c[4] = {T(1, 2.5), T(3, 0), T(1), T(1)};
    A::getrf(&n, &n, c, &n, ipiv, &info);
    EXPECT_EQ(ipiv[0], 1);
  }
}

// Entry i of ipiv, from 1, names the row swapped with row i. Forward, row 1 trades with row 3, so
// the new first row is the old third; column 39, the last, shows that whole rows are moved. An
// increment of -1 takes the swaps from the last to the first and restores the matrix, and an
// increment of 0 does nothing.
TEST(Laswp, BackwardUndoesForward) {
  Matrix<double> a = random_matrix<double>(6, 40, 8), a0 = a;
  const int ipiv[] = {3, 5, 3, 6, 5, 6};
  int n = 40, k1 = 1, k2 = 6, fwd = 1, back = -1;
  dlaswp_(&n, a.data(), &a.ld, &k1, &k2, ipiv, &fwd);
  EXPECT_NE(a.v, a0.v);
  EXPECT_EQ(a(0, 39), a0(2, 39));
  dlaswp_(&n, a.data(), &a.ld, &k1, &k2, ipiv, &back);
  EXPECT_EQ(a.v, a0.v);
  int zero = 0;
  dlaswp_(&n, a.data(), &a.ld, &k1, &k2, ipiv, &zero);
  EXPECT_EQ(a.v, a0.v);
}

}  // namespace
}  // namespace qmtest::lapack
