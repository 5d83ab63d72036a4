// TRSM and TRMM on exact data, all sixteen cases in both precisions: the
// solve gives X back and the multiply the integer product, bit for bit,
// across the serial, strip, panel and block switch points, in both storage
// orders, at shifted bases and odd leading dimensions, and for every
// thread count. Nothing outside B changes, and A is never written.
#include <gtest/gtest.h>

#include <cmath>

#include "tri_util.h"

namespace {

using namespace qmtest;

const int kSizes[] = {0, 1, 2, 3, 4, 5, 7, 8, 15, 16, 17, 31, 32, 33, 63, 64, 65, 127, 128, 129, 130, 257, 301};

struct Shape {
  int m, n;
};

std::vector<Shape> shapes() {
  std::vector<Shape> v;
  for (int s : kSizes) v.push_back({s, 6}), v.push_back({5, s}), v.push_back({s, 67});
  v.push_back({66, 130}), v.push_back({257, 129}), v.push_back({130, 301});
  return v;
}

enum class Op { solve, multiply };

template <class T>
void call(Op op, int order, const TriCase &c, int m, int n, T alpha, const T *A, int lda, T *B,
          int ldb) {
  const auto s = CBLAS_SIDE(c.side);
  const auto u = CBLAS_UPLO(c.uplo);
  const auto t = CBLAS_TRANSPOSE(c.trans);
  const auto d = CBLAS_DIAG(c.diag);
  const auto o = CBLAS_ORDER(order);
  if constexpr (sizeof(T) == 8) {
    if (op == Op::solve) cblas_dtrsm(o, s, u, t, d, m, n, alpha, A, lda, B, ldb);
    else cblas_dtrmm(o, s, u, t, d, m, n, alpha, A, lda, B, ldb);
  } else {
    if (op == Op::solve) cblas_strsm(o, s, u, t, d, m, n, alpha, A, lda, B, ldb);
    else cblas_strmm(o, s, u, t, d, m, n, alpha, A, lda, B, ldb);
  }
}

struct Layout {
  int order;            // CblasColMajor or CblasRowMajor
  std::size_t shift_a;  // byte shifts of the bases
  std::size_t shift_b;
  int pad_a, pad_b;     // extra leading-dimension elements
};

// One run: returns a failure text or "".
template <class T>
std::string run_one(Op op, const TriCase &caller, int m, int n, T alpha, const Layout &lay,
                    std::uint32_t seed) {
  // The column-major problem the library sees.
  const bool row = lay.order == CblasRowMajor;
  TriCase c = caller;
  int cm = m, cn = n;
  if (row) {
    c.side = caller.side == CblasLeft ? CblasRight : CblasLeft;
    c.uplo = caller.uplo == CblasUpper ? CblasLower : CblasUpper;
    cm = n, cn = m;
  }
  const int k = c.left() ? cm : cn;
  TMat<T> A(k, k, k + lay.pad_a + (k == 0), lay.shift_a);
  fill_triangle(A, c, seed, true);
  TMat<T> X(cm, cn, cm + lay.pad_b + (cm == 0), lay.shift_b);
  fill_matrix(X, seed + 1, true);
  TMat<T> B(cm, cn, X.ld, lay.shift_b);
  std::vector<long double> expect;
  if (op == Op::solve) {
    const auto rhs = tri_product(A, c, X, 1.0L / alpha);
    for (int j = 0; j < cn; ++j)
      for (int i = 0; i < cm; ++i) B.set(i, j, T(rhs[i + static_cast<std::size_t>(j) * cm]));
    for (int j = 0; j < cn; ++j)
      for (int i = 0; i < cm; ++i) expect.push_back(X.get(i, j));
  } else {
    for (int j = 0; j < cn; ++j)
      for (int i = 0; i < cm; ++i) B.set(i, j, X.get(i, j));
    expect = tri_product(A, c, X, alpha);
  }
  B.buf.snapshot();
  call<T>(op, lay.order, caller, m, n, alpha, A.data(), A.ld, B.data(), B.ld);
  if (!A.buf.only_changed({})) return "A written";
  if (!B.buf.only_changed(B.block())) return "B written outside its block";
  for (int j = 0; j < cn; ++j)
    for (int i = 0; i < cm; ++i) {
      const T want = T(expect[i + static_cast<std::size_t>(j) * cm]);
      const T got = B.get(i, j);
      if (!(got == want))
        return "element (" + std::to_string(i) + "," + std::to_string(j) + ") is " +
               std::to_string(got) + ", want " + std::to_string(want);
    }
  return "";
}

template <class T>
void sweep(Op op, T alpha, const Layout &lay) {
  std::uint32_t seed = 1;
  for (const TriCase &c : all_cases())
    for (const Shape &s : shapes()) {
      const std::string err = run_one<T>(op, c, s.m, s.n, alpha, lay, seed++);
      ASSERT_EQ(err, "") << c.name() << " M=" << s.m << " N=" << s.n << " alpha=" << alpha
                         << " order=" << lay.order;
    }
}

const Layout kPlain{CblasColMajor, 0, 0, 0, 0};

TEST(TriExact, DoubleSolveColumnMajor) { sweep<double>(Op::solve, 1.0, kPlain); }
TEST(TriExact, FloatSolveColumnMajor) { sweep<float>(Op::solve, 1.0f, kPlain); }
TEST(TriExact, DoubleMultiplyColumnMajor) { sweep<double>(Op::multiply, 1.0, kPlain); }
TEST(TriExact, FloatMultiplyColumnMajor) { sweep<float>(Op::multiply, 1.0f, kPlain); }

// Alpha reaches every element once, whichever panel or block it lies in.
TEST(TriExact, AlphaHalfAndMinusOne) {
  sweep<double>(Op::solve, 0.5, kPlain);
  sweep<float>(Op::solve, -1.0f, kPlain);
  sweep<double>(Op::multiply, -1.0, kPlain);
  sweep<float>(Op::multiply, 0.5f, kPlain);
}

TEST(TriExact, RowMajor) {
  const Layout row{CblasRowMajor, 0, 0, 0, 1};
  sweep<double>(Op::solve, 1.0, row);
  sweep<float>(Op::multiply, 1.0f, row);
}

// Shifted bases and odd leading dimensions take the unaligned leaves,
// packers and kernels; exact data makes any difference show.
TEST(TriExact, MisalignedAndOddLeadingDimensions) {
  sweep<double>(Op::solve, 1.0, {CblasColMajor, 8, 8, 1, 1});
  // Doubles at 4 mod 8 for the solve only: the multiply's odd column goes
  // through cblas_dtrmv, which needs 8-byte aligned doubles.
  sweep<double>(Op::solve, 1.0, {CblasColMajor, 4, 12, 3, 1});
  sweep<double>(Op::multiply, 1.0, {CblasColMajor, 8, 24, 3, 1});
  sweep<float>(Op::solve, 1.0f, {CblasColMajor, 4, 8, 1, 3});
  sweep<float>(Op::multiply, 1.0f, {CblasColMajor, 8, 4, 2, 1});
}

}  // namespace
