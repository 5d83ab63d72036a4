// cblas_?trsm and cblas_?trmm through the strips, panels and block
// routines: every case in both orders against a long-double oracle at the
// panel and block edges, operands off 16 bytes and odd leading dimensions
// (the Unaligned paths), round trips, the special alphas, and a refused
// workspace.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "level3/tri/ctri.h"
#include "level3_tri/ctri_util.h"
#include "support/alloc_fail.h"
#include "support/recorder.h"

namespace {

using namespace qmtest;

enum class Op { solve, multiply };

template <class T>
void call(Op op, int order, const CTriCase &c, int M, int N, const T *al, const T *A, int lda,
          T *B, int ldb) {
  const auto o = CBLAS_ORDER(order);
  const auto s = CBLAS_SIDE(c.side);
  const auto u = CBLAS_UPLO(c.uplo);
  const auto t = CBLAS_TRANSPOSE(c.trans);
  const auto d = CBLAS_DIAG(c.diag);
  if constexpr (sizeof(T) == 16) {
    if (op == Op::solve) cblas_ztrsm(o, s, u, t, d, M, N, al, A, lda, B, ldb);
    else cblas_ztrmm(o, s, u, t, d, M, N, al, A, lda, B, ldb);
  } else {
    if (op == Op::solve) cblas_ctrsm(o, s, u, t, d, M, N, al, A, lda, B, ldb);
    else cblas_ctrmm(o, s, u, t, d, M, N, al, A, lda, B, ldb);
  }
}

struct Shape {
  int M, N;
  int lda_pad = 0, ldb_pad = 0;
  std::size_t a_shift = 0, b_shift = 0;  // in half elements
};

// TRSM: op(A)*X (or X*op(A)) must give back alpha*B; TRMM: the product.
template <class T>
void check(Op op, int order, const CTriCase &c, const Shape &sh, std::uint32_t seed) {
  const bool row = order == CblasRowMajor;
  const int M = sh.M, N = sh.N, n = c.left() ? M : N;
  const int lda = n + sh.lda_pad, ldb = (row ? N : M) + sh.ldb_pad;
  CMat<T> A(lda, n, lda, sh.a_shift * kOff<T>), B(ldb, row ? M : N, ldb, sh.b_shift * kOff<T>);
  const Viewed<T> av{A.data(), lda, row}, bv{B.data(), ldb, row};
  A.fill(seed), B.fill(seed + 1);
  fill_tri<T>(av, n, c, seed + 2);
  A.buf.snapshot();
  std::vector<T> b0(B.buf.size());
  for (std::size_t i = 0; i < b0.size(); ++i) b0[i] = B.buf.get(i);
  const T al = make<T>(0.5, -1.5);
  // The user's view maps to column-major: Left on a row-major B is Right.
  call<T>(op, order, c, M, N, &al, A.data(), lda, B.data(), ldb);
  const Viewed<T> orig{b0.data(), ldb, row};
  long bad = 0;
  // Free positions are independent: a sample near the ends, the strip
  // edges and every seventh one stands for all.
  const int F = c.left() ? N : M;
  auto sampled = [F](int f) { return f < 3 || f >= F - 3 || f % 7 == 0 || (f >= 30 && f <= 34); };
  for (int j = 0; j < N && bad < 5; ++j)
    for (int i = 0; i < M && bad < 5; ++i) {
      if (!sampled(c.left() ? j : i)) continue;
      long double mag;
      if (op == Op::solve) {
        const lcplx got = tri_product<T>(av, c, bv, M, N, i, j, mag);
        const lcplx want = wide(al) * wide(orig(i, j));
        // The residual of a well-conditioned solve, scaled by its terms.
        if (!close<T>(narrow<T>(got), want, mag + std::abs(want), 4 * n)) {
          ADD_FAILURE() << c.name() << (row ? " row" : " col") << " M=" << M << " N=" << N
                        << " at " << i << "," << j << " got " << got << " want " << want;
          ++bad;
        }
      } else {
        const lcplx want = wide(al) * tri_product<T>(av, c, orig, M, N, i, j, mag);
        if (!close<T>(bv(i, j), want, mag * std::abs(wide(al)), n + 2)) {
          ADD_FAILURE() << c.name() << (row ? " row" : " col") << " M=" << M << " N=" << N
                        << " at " << i << "," << j << " got (" << bv(i, j).real << ","
                        << bv(i, j).imag << ") want " << want;
          ++bad;
        }
      }
    }
  EXPECT_TRUE(A.buf.changed().empty() && A.buf.guards_intact()) << c.name();
  EXPECT_TRUE(B.buf.guards_intact()) << c.name();
  // Padding rows of B keep their values.
  for (std::size_t idx : B.buf.changed()) {
    const int r = static_cast<int>(idx % ldb);
    ASSERT_LT(r, row ? N : M) << c.name() << " wrote padding";
  }
}

const Shape kEdges[] = {{15, 16}, {16, 15}, {24, 25}, {25, 24}, {32, 33}, {33, 32},
                        {63, 64}, {65, 63}, {64, 65}, {127, 129}, {129, 128}};

template <class T>
void sweep(Op op) {
  std::uint32_t seed = 7;
  for (const CTriCase &c : all_ccases())
    for (int order : {CblasColMajor, CblasRowMajor})
      for (const Shape &s : kEdges) check<T>(op, order, c, s, seed += 3);
}

TEST(CtrsmDriver, EveryCaseAtPanelAndBlockEdges_z) { sweep<Z>(Op::solve); }
TEST(CtrsmDriver, EveryCaseAtPanelAndBlockEdges_c) { sweep<Cf>(Op::solve); }
TEST(CtrmmDriver, EveryCaseAtPanelAndBlockEdges_z) { sweep<Z>(Op::multiply); }
TEST(CtrmmDriver, EveryCaseAtPanelAndBlockEdges_c) { sweep<Cf>(Op::multiply); }

// Long free dimensions (D = 31, 32, 33, 1001), thin ones on a triangle
// longer than 128 (TRMM's strips instead of one leaf) and the Unaligned paths:
// operands half an element off 16 bytes, odd leading dimensions, row
// counts that are not whole strips.
template <class T>
void odd_layouts(Op op) {
  // (order of A, free dimension, pads, shifts)
  const Shape shapes[] = {{40, 31}, {40, 32}, {33, 33, 0, 0, 0, 1}, {66, 1001},
                          {130, 70, 1, 1}, {70, 130, 0, 1, 1, 0}, {131, 66, 3, 0, 1, 1},
                          {68, 132}, {200, 7}, {129, 24}};
  std::uint32_t seed = 99;
  for (const CTriCase &c : all_ccases())
    for (Shape s : shapes) {
      if (!c.left()) std::swap(s.M, s.N);
      check<T>(op, CblasColMajor, c, s, seed += 5);
    }
}

TEST(CtrsmDriver, LongStripsAndUnalignedPaths_z) { odd_layouts<Z>(Op::solve); }
TEST(CtrsmDriver, LongStripsAndUnalignedPaths_c) { odd_layouts<Cf>(Op::solve); }
TEST(CtrmmDriver, LongStripsAndUnalignedPaths_z) { odd_layouts<Z>(Op::multiply); }
TEST(CtrmmDriver, LongStripsAndUnalignedPaths_c) { odd_layouts<Cf>(Op::multiply); }

// TRMM then TRSM with the same operands gives B back.
template <class T>
void round_trip(int M, int N) {
  for (const CTriCase &c : all_ccases()) {
    const int n = c.left() ? M : N;
    CMat<T> A(n, n, n), B(M, N, M);
    A.fill(3), B.fill(4);
    fill_tri<T>({A.data(), n, false}, n, c, 5);
    std::vector<T> b0(B.buf.size());
    for (std::size_t i = 0; i < b0.size(); ++i) b0[i] = B.buf.get(i);
    const T al = make<T>(2, 0), inv = make<T>(0.5, 0);
    call<T>(Op::multiply, CblasColMajor, c, M, N, &al, A.data(), n, B.data(), M);
    call<T>(Op::solve, CblasColMajor, c, M, N, &inv, A.data(), n, B.data(), M);
    for (std::size_t i = 0; i < b0.size(); ++i)
      ASSERT_TRUE(close<T>(B.buf.get(i), wide(b0[i]), 4, 8 * n)) << c.name() << " at " << i;
  }
}

TEST(CtriDriver, RoundTrip) {
  round_trip<Z>(150, 90);
  round_trip<Cf>(90, 150);
}

// alpha = 0 zeroes B without reading A (NaN there); alpha = (0, NaN) is
// not zero; an empty B is left alone whatever alpha is.
template <class T>
void special_alpha(Op op) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const CTriCase &c : all_ccases())
    for (int M : {3, 40}) {
      std::vector<T> A(static_cast<std::size_t>(M) * M, make<T>(nan, nan)), B(static_cast<std::size_t>(M) * M, make<T>(1, 1));
      const T zero = make<T>(0, 0), nz = make<T>(0, nan);
      call<T>(op, CblasColMajor, c, M, M, &zero, A.data(), M, B.data(), M);
      for (const T &x : B) ASSERT_TRUE(x.real == 0 && x.imag == 0) << c.name();
      call<T>(op, CblasColMajor, c, M, M, &nz, A.data(), M, B.data(), M);
      EXPECT_TRUE(std::isnan(B[0].real)) << c.name();
      std::vector<T> e(4, make<T>(5, 5));
      call<T>(op, CblasColMajor, c, 0, 2, &zero, A.data(), M, e.data(), 1);
      call<T>(op, CblasColMajor, c, 2, 0, &zero, A.data(), M, e.data(), 2);
      for (const T &x : e) ASSERT_TRUE(x.real == 5 && x.imag == 5);
    }
}

TEST(CtriDriver, SpecialAlpha) {
  special_alpha<Z>(Op::solve), special_alpha<Cf>(Op::solve);
  special_alpha<Z>(Op::multiply), special_alpha<Cf>(Op::multiply);
}

// A refused workspace is reported (position 0, the driver's path) and B
// is left as it was.
TEST(CtriDriver, RefusedWorkspaceLeavesBUntouched) {
  const CTriCase c{CblasLeft, CblasUpper, CblasNoTrans, CblasNonUnit};
  for (Op op : {Op::solve, Op::multiply}) {
    CMat<Z> A(80, 80, 80), B(80, 60, 80);
    A.fill(1), B.fill(2);
    fill_tri<Z>({A.data(), 80, false}, 80, c, 3);
    B.buf.snapshot();
    ErrorRecorder rec;
    {
      FailAllocations fail;
      const Z al = make<Z>(1, 0);
      call<Z>(op, CblasColMajor, c, 80, 60, &al, A.data(), 80, B.data(), 80);
    }
    const auto calls = rec.calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].position, 0);
    EXPECT_EQ(calls[0].routine, op == Op::solve ? "BLAS/Tuned/Packed Level 3/ztrsm"
                                                : "BLAS/Tuned/Packed Level 3/ztrmm");
    EXPECT_TRUE(B.buf.changed().empty());
  }
}

// A value outside an option's enumeration reaches the drivers only from a
// direct caller; each driver reads it one way on every path (the small
// solver or leaf, and the strips with their block routines): TRSM takes
// only CblasUpper as upper and only CblasUnit as unit, TRMM only
// CblasLower as lower and only CblasNonUnit as non-unit. Both triangles
// and the diagonal hold finite values, so a reading shows in the bits.
template <class T>
void one_reading(Op op, int side, int M, int N) {
  const int n = side == CblasLeft ? M : N;
  CMat<T> A(n, n, n);
  A.fill(21);
  for (int i = 0; i < n; ++i) A.set(i, i, make<T>(2.5, 0.5));
  const T al = make<T>(0.5, 1.0);
  auto run = [&](int uplo, int diag) {
    CMat<T> B(M, N, M);
    B.fill(22);
    if (op == Op::solve)
      qm::ctri::trsm_mt<T>(side, uplo, CblasConjTrans, diag, M, N, &al, A.data(), n, B.data(), M, 4);
    else
      qm::ctri::trmm_mt<T>(side, uplo, CblasConjTrans, diag, M, N, &al, A.data(), n, B.data(), M, 4);
    std::vector<T> out(B.buf.size());
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = B.buf.get(i);
    return out;
  };
  auto same = [](const std::vector<T> &x, const std::vector<T> &y) {
    return std::memcmp(x.data(), y.data(), x.size() * sizeof(T)) == 0;
  };
  const bool solve = op == Op::solve;
  const int upper_of_bad = solve ? CblasLower : CblasUpper;
  const int unit_of_bad = solve ? CblasNonUnit : CblasUnit;
  for (int bad : {0, 7, -1}) {
    EXPECT_TRUE(same(run(bad, CblasNonUnit), run(upper_of_bad, CblasNonUnit)))
        << "Uplo " << bad << " side " << side << " " << M << "x" << N;
    EXPECT_TRUE(same(run(CblasUpper, bad), run(CblasUpper, unit_of_bad)))
        << "Diag " << bad << " side " << side << " " << M << "x" << N;
  }
}

TEST(CtriDriver, OptionOutsideItsEnumerationReadOneWay) {
  for (Op op : {Op::solve, Op::multiply})
    for (int side : {CblasLeft, CblasRight}) {
      // The small solver or single leaf, then strips of block routines.
      one_reading<Z>(op, side, 9, 12);
      one_reading<Z>(op, side, side == CblasLeft ? 70 : 40, side == CblasLeft ? 40 : 70);
      one_reading<Cf>(op, side, side == CblasLeft ? 150 : 33, side == CblasLeft ? 33 : 150);
    }
}

// A leaf takes an odd last row of a Right product (stride ldb) through the
// Level 2 product in a copy of its own: no workspace at all.
TEST(CtriDriver, LeafVectorAllocatesNothing) {
  for (const CTriCase &c : all_ccases()) {
    if (c.left()) continue;
    CMat<Z> A(20, 20, 20), B(5, 20, 7);
    A.fill(3), B.fill(4);
    fill_tri<Z>({A.data(), 20, false}, 20, c, 5);
    B.buf.snapshot();
    std::vector<Z> b0(B.buf.size());
    for (std::size_t i = 0; i < b0.size(); ++i) b0[i] = B.buf.get(i);
    const Z al = make<Z>(1, -0.5);
    EXPECT_EQ(count_allocations([&] {
                call<Z>(Op::multiply, CblasColMajor, c, 5, 20, &al, A.data(), 20, B.data(), 7);
              }),
              0)
        << c.name();
    const Viewed<Z> av{A.data(), 20, false}, orig{b0.data(), 7, false};
    for (int j = 0; j < 20; ++j) {
      long double mag;
      const lcplx want = wide(al) * tri_product<Z>(av, c, orig, 5, 20, 4, j, mag);
      ASSERT_TRUE(near<Z>(B.get(4, j), want, mag, 20, 4, j)) << c.name();
    }
  }
}

}  // namespace
