// The complex panel formats, kernels, expanders, no-copy loops and tile
// split on the small examples that fix their layouts and arithmetic.
#include <cstring>
#include <vector>

#include "cl3_util.h"
#include "kernels/sse3/complex/cexpand.h"
#include "kernels/sse3/complex/cgebp.h"
#include "kernels/sse3/complex/cpack.h"
#include "level3/complex/cnocopy.h"
#include "level3/complex/tile_grid.h"

namespace qmtest {
namespace {

using namespace qm::sse3;
using namespace qm::sse3::expand_names;
using namespace qm::l3c::nocopy_names;

// A 16-byte-aligned panel, filled with a marker so unwritten slots show.
template <class R>
struct Panel {
  alignas(16) R v[256];
  // The marker is exact in float and double, so a test can compare the slot just past a panel with
  // == to catch an overrun.
  Panel() {
    for (R &x : v) x = R(-77);
  }
};

std::vector<Z> zcol(std::initializer_list<Z> l) { return l; }

TEST(ComplexPackers, DoubleNoTranOddRowFollowsThePairs) {
  // A is 3 x 2, element (i, k) = (10i + k, -(10i + k)).
  Z A[6];
  for (int k = 0; k < 2; ++k)
    for (int i = 0; i < 3; ++i) A[i + 3 * k] = {10.0 * i + k, -(10.0 * i + k)};
  Panel<double> p;
  zgePack_A_NoTran_Unaligned(3, 2, A, 3, p.v);
  // Rows 0 and 1 are interleaved column by column, and row 2 follows alone. The sign of zero does
  // not matter here, as 0 == -0.0.
  const double want[] = {0, -0, 10, -10, 1, -1, 11, -11, 20, -20, 21, -21};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(p.v[i], want[i]) << i;
  EXPECT_EQ(p.v[12], -77);  // 96 bytes, no more
}

// Four rows form a strip of 8 floats per column, so three columns fill slots 0 to 23. Element (t,
// k) starts at 8k + 2t: for k = 1, t = 2 that is slot 12, holding 7 with 107 after it.
TEST(ComplexPackers, SingleTranStripThenPaddedRow) {
  // op(A) = A^T is 5 x 3: A is 3 x 5 with lda 3; op(A)(i, k) = A[k + 3i].
  Cf A[15];
  for (int i = 0; i < 15; ++i) A[i] = {float(i), float(100 + i)};
  Panel<float> p;
  cgePack_A_Tran_Unaligned(5, 3, A, 3, p.v);
  for (int k = 0; k < 3; ++k)
    for (int t = 0; t < 4; ++t) {
      EXPECT_EQ(p.v[8 * k + 2 * t], float(k + 3 * t));
      EXPECT_EQ(p.v[8 * k + 2 * t + 1], float(100 + k + 3 * t));
    }
  for (int k = 0; k < 3; ++k) EXPECT_EQ(p.v[24 + 2 * k], float(k + 12));
  // The fifth row takes 6 floats from slot 24, and two zeros bring it up to a multiple of 16
  // bytes.
  EXPECT_EQ(p.v[30], 0.0f);
  EXPECT_EQ(p.v[31], 0.0f);
  EXPECT_EQ(p.v[32], -77.0f);
}

TEST(ComplexPackers, SingleNoTranTwoRowsNeedNoPad) {
  Cf A[4] = {{1, 2}, {3, 4}, {5, 6}, {7, 8}};
  Panel<float> p;
  cgePack_A_NoTran_Unaligned(2, 2, A, 2, p.v);
  // Fewer than four rows are not interleaved: row 0 is written whole, then row 1. Each holds two
  // elements, 16 bytes, so the next row is aligned without padding.
  const float want[] = {1, 2, 5, 6, 3, 4, 7, 8};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(p.v[i], want[i]);
  EXPECT_EQ(p.v[8], -77.0f);
}

TEST(ComplexPackers, ScalarFoldedIntoBWithConjugation) {
  const Z b{1, 2}, s{0, 1};
  Panel<double> p;
  // Conjugation comes before the scalar: (1 - 2i) * i = 2 + i. The other order would give -2 - i.
  zgePack_B_ConjTran_Unaligned(1, 1, &b, 1, p.v, &s);
  EXPECT_EQ(p.v[0], 2);
  EXPECT_EQ(p.v[1], 1);

  const Cf col[3] = {{1, 1}, {2, 0}, {0, 3}}, two{2, 0};
  Panel<float> q;
  cgePack_B_NoTran_Unaligned(3, 1, col, 3, q.v, &two);
  // In single precision each element of a lone column takes four floats, the real part twice and
  // then the imaginary part twice: 2 * 3i becomes 0, 0, 6, 6.
  const float want[] = {2, 2, 2, 2, 4, 4, 0, 0, 0, 0, 6, 6};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(q.v[i], want[i]) << i;
}

TEST(ComplexPackers, EmptyBlocksWriteNothing) {
  Z a[4] = {};
  const Z s{1, 0};
  Panel<double> p;
  // Covers zero rows with columns left and zero columns with rows left; neither may touch even the
  // first slot.
  zgePack_A_NoTran_Unaligned(0, 3, a, 1, p.v);
  zgePack_B_Tran_Unaligned(3, 0, a, 1, p.v, &s);
  zgePack_B_NoTran_Unaligned(0, 2, a, 1, p.v, &s);
  EXPECT_EQ(p.v[0], -77);
}

TEST(ComplexKernels, RemainderRowReadsTheDuplicatedColumn) {
  Panel<float> b;
  const Cf col[3] = {{1, 2}, {3, 4}, {5, 6}}, one{1, 0};
  cgePack_B_NoTran_Unaligned(3, 1, col, 3, b.v, &one);
  // A packed row of three ones with its zero pad, so the product is the column sum 9 + 12i, added
  // to what C already holds.
  alignas(16) float row[8] = {1, 0, 1, 0, 1, 0, 0, 0};
  Cf c{0.5f, 0.25f};
  cgebpAnyC_1M1N(row, b.v, &c, 1, 1, 1, 3);
  EXPECT_EQ(c.real, 9.5f);
  EXPECT_EQ(c.imag, 12.25f);
}

// Strip rows and leftover rows give the same bits: the kernel sums every
// row in one order.
template <class T>
void rows_agree_with_strips() {
  using R = real_t<T>;
  // Seven rows leave a remainder in both precisions: one strip of 4 and 3 rows for Cf, three
  // strips of 2 and 1 row for Z. The odd depth also makes the single-precision leftover rows need
  // their pad.
  const int m = 7, k = 13;
  std::vector<T> A = random_vector<T>(m * k, 5), Bv = random_vector<T>(k, 6);
  const T one{1, 0}, beta{0.5, -0.25};
  // Sized for the wider formats: b needs 4 values per element in single precision, and the extra
  // slots in a and a1 hold the row pads.
  alignas(16) R a[2 * m * k + 64], b[4 * k + 4], a1[4 * k + 8];
  qm::sse3::cpack_a<T, kNoTran, false>(m, k, A.data(), m, a);
  qm::sse3::cpack_b<T, kNoTran, false>(k, 1, Bv.data(), k, b, &one);
  std::vector<T> c = random_vector<T>(m, 7), d = c;
  qm::sse3::cgebp<T, false, true>(a, b, c.data(), m, m, 1, k, &beta);
  for (int i = 0; i < m; ++i) {
    // A block of one row can never form a strip, so d comes entirely from the leftover code, while
    // c uses strips for its first rows. Both start from the same values.
    qm::sse3::cpack_a<T, kNoTran, false>(1, k, A.data() + i, m, a1);
    qm::sse3::cgebp<T, false, true>(a1, b, &d[i], 1, 1, 1, k, &beta);
  }
  for (int i = 0; i < m; ++i) EXPECT_TRUE(same_bits(c[i], d[i])) << i;
}
TEST(ComplexKernels, LeftoverRowsMatchStripRowsBitForBit) {
  rows_agree_with_strips<Z>();
  rows_agree_with_strips<Cf>();
}

TEST(ComplexKernels, ZeroDepthLeavesOrScalesC) {
  alignas(16) double a[4] = {}, b[2] = {};
  Z c[2] = {{1, 2}, {3, 4}};
  const Z beta{0, 1};
  // The plain kernel adds an empty sum and leaves C alone; the Scale kernel must still apply beta:
  // i * (1 + 2i) = -2 + i and i * (3 + 4i) = -4 + 3i.
  zgebpUnalignedC_2M1N(a, b, c, 2, 2, 1, 0);
  EXPECT_EQ(c[0].real, 1);
  zgebpScaleUnalignedC_2M1N(a, b, c, 2, 2, 1, 0, &beta);
  EXPECT_EQ(c[0].real, -2);
  EXPECT_EQ(c[0].imag, 1);
  EXPECT_EQ(c[1].real, -4);
  EXPECT_EQ(c[1].imag, 3);
}

TEST(ComplexExpanders, SingleLowerSixRowsPadTheLeftovers) {
  // S 6 x 3 block on the diagonal of a lower-stored 6 x 6 symmetric matrix.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  Cf A[36];
  // The upper triangle holds NaN, which equals nothing, so an element read from there fails its
  // comparison. Element (1, 2) has to come from (2, 1) and reads 21.
  for (int c = 0; c < 6; ++c)
    for (int r = 0; r < 6; ++r) A[r + 6 * c] = r >= c ? Cf{float(10 * r + c), 1} : Cf{nan, nan};
  Panel<float> p;
  csyPack_Lower_Unaligned(6, 3, 0, 0, A, A, 6, p.v);
  auto s = [](int r, int c) { return float(r >= c ? 10 * r + c : 10 * c + r); };
  for (int k = 0; k < 3; ++k)
    for (int t = 0; t < 4; ++t) EXPECT_EQ(p.v[8 * k + 2 * t], s(t, k)) << t << "," << k;
  for (int r = 4; r < 6; ++r) {
    // The strip ends at slot 24; each leftover row then takes 8 floats, three elements and a zero
    // pad, so row 5 starts at 32.
    const float *row = p.v + 24 + 8 * (r - 4);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(row[2 * k], s(r, k));
    EXPECT_EQ(row[6], 0.0f);
    EXPECT_EQ(row[7], 0.0f);
  }
}

TEST(ComplexExpanders, HermitianDiagonalIsRealWhateverIsStored) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  Z a{3, nan};
  Panel<double> p;
  zhePack_Upper_Unaligned(1, 1, 0, 0, &a, &a, 1, p.v);
  EXPECT_EQ(p.v[0], 3);
  EXPECT_EQ(p.v[1], 0);
  // The imaginary part has to be dropped before scaling, or the NaN would spread to both parts; 3
  // * (2 - i) = 6 - 3i.
  const Z alpha{2, -1};
  zhePack_Upper_Unaligned_Scl(1, 1, 0, 0, &a, &a, 1, p.v, &alpha);
  EXPECT_EQ(p.v[0], 6);
  EXPECT_EQ(p.v[1], -3);
}

// A caller that passes a single row gets no panel from this member, so it must not read one
// afterwards.
TEST(ComplexExpanders, AlignedDoubleWritesNothingForOneRow) {
  Z a{1, 1};
  Panel<double> p;
  zsyPack_Upper_Aligned(1, 1, 0, 0, &a, &a, 1, p.v);
  EXPECT_EQ(p.v[0], -77);
}

// The second letter acts on b: 1 * conj(i) = -i. Conjugating a instead would leave +i, since a is
// real, and so be noticed.
TEST(ComplexNoCopy, ConjugateNoConjugate) {
  const Z a{1, 0}, b{0, 1}, one{1, 0}, zero{0, 0};
  Z c{0, 0};
  MRV_zgemm_noCopy_NC(1, 1, 1, &one, &a, 1, &b, 1, &zero, &c, 1);
  EXPECT_EQ(c.imag, -1);
  c = {0, 0};
  MRV_zgemm_noCopy_NN(1, 1, 1, &one, &a, 1, &b, 1, &zero, &c, 1);
  EXPECT_EQ(c.imag, 1);
}

TEST(ComplexTileSplit, GridsOfTheListedCases) {
  using qm::l3c::tile_span;
  struct Case {
    int M, N, threads;
    long mb, nb, rows, cols;
  };
  // The grid is the tile size divided into the matrix, rounded up: 545 rows in tiles of 18 give
  // 31, the last with 5 rows. There can be more tiles than threads, small matrices stay whole, and
  // a thread count of 0 still gives one tile.
  const Case cases[] = {
      {6, 6, 8, 6, 6, 1, 1},          {400, 400, 2, 400, 200, 1, 2},
      {100, 100, 4, 50, 50, 2, 2},    {1000, 1000, 8, 500, 250, 2, 4},
      {545, 1, 17, 18, 1, 31, 1},     {161, 1, 2, 81, 1, 2, 1},
      {500, 500, 0, 500, 500, 1, 1},
  };
  for (const Case &c : cases) {
    const auto s = tile_span<Z>(c.M, c.N, c.threads);
    EXPECT_EQ(s.mb, c.mb) << c.M << "x" << c.N << " on " << c.threads;
    EXPECT_EQ(s.nb, c.nb) << c.M << "x" << c.N << " on " << c.threads;
    EXPECT_EQ(s.rows, c.rows) << c.M << "x" << c.N << " on " << c.threads;
    EXPECT_EQ(s.cols, c.cols) << c.M << "x" << c.N << " on " << c.threads;
  }
}

}  // namespace
}  // namespace qmtest

namespace qmtest {
namespace {

// A lower-stored single-complex block whose bottom runs start at either
// parity: the Aligned _Scl member reads them safely and writes what the
// Unaligned one writes.
TEST(ComplexExpanders, AlignedLowerSclMatchesUnalignedAtEveryParity) {
  alignas(16) Cf A[12 * 12];
  // Small integers times 0.5 - 2i are exact in float, so rounding cannot cause a difference
  // between the two members.
  for (int i = 0; i < 144; ++i) A[i] = {float(i % 11) - 5, float(i % 7) - 3};
  const Cf alpha{0.5f, -2};
  for (int r0 : {0, 1, 2, 3})
    for (int c0 : {0, 1, 2}) {
      const int kb = 7, n = 5;
      Panel<float> p, q;
      // P is the block's own corner and Q its mirror image across the diagonal. A Cf has 8 bytes
      // and the leading dimension is even, so P is 16-byte aligned just when r0 is even, and Q
      // when c0 is.
      const Cf *P = A + r0 + c0 * 12, *Q = A + c0 + r0 * 12;
      chePack_Lower_Aligned_Scl(kb, n, r0, c0, P, Q, 12, p.v, &alpha);
      chePack_Lower_Unaligned_Scl(kb, n, r0, c0, P, Q, 12, q.v, &alpha);
      // Compares all 256 slots, so the marker beyond the written part must match as well.
      EXPECT_EQ(std::memcmp(p.v, q.v, sizeof p.v), 0) << r0 << "," << c0;
      csyPack_Lower_Aligned_Scl(kb, n, r0, c0, P, Q, 12, p.v, &alpha);
      csyPack_Lower_Unaligned_Scl(kb, n, r0, c0, P, Q, 12, q.v, &alpha);
      EXPECT_EQ(std::memcmp(p.v, q.v, sizeof p.v), 0) << r0 << "," << c0;
    }
}

}  // namespace
}  // namespace qmtest
