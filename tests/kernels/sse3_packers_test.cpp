// The baseline packers against reference packers written from the panel
// layouts, in sentinel-filled buffers: every element and pad where the
// layout puts it, float A pads left as they were, nothing past the end.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "kernels/sse3/pack.h"

namespace {

using qm::idx;

// Both buffers start with this byte, so a pad the packer should leave alone, or a write past the
// end, shows up as a difference in memcmp.
constexpr unsigned char kSentinel = 0xA7;

// Storage with p rounded up to a 64-byte boundary. Rounding skips at most 63 bytes, which the
// extra 64 bytes cover, so at least n + 64 elements follow p. Since p points into bytes, a copied
// Buf would still point at the storage of the original.
template <class T>
struct Buf {
  std::vector<unsigned char> bytes;
  T *p;
  explicit Buf(std::size_t n) : bytes((n + 64) * sizeof(T) + 64, kSentinel) {
    auto base = reinterpret_cast<std::uintptr_t>(bytes.data());
    p = reinterpret_cast<T *>((base + 63) & ~std::uintptr_t{63});
  }
};

template <class T>
constexpr bool is_d = sizeof(T) == sizeof(double);

// Reference layouts, written element by element.
template <class T>
idx ref_pack_a(bool tran, bool with_rows, int mb, int kb, const T *A, int lda, T *out) {
  // Index in terms of the packed matrix; with tran the stored matrix is its transpose, so lda
  // steps over i instead of k.
  auto at = [&](idx i, idx k) { return tran ? A[k + i * lda] : A[i + k * lda]; };
  idx p = 0;
  // Whole groups of four rows are interleaved, four values for each k. With mb = 5 and kb = 3 they
  // fill elements 0 to 11, and the leftover row starts at 12.
  for (int t = 0; t < mb / 4; ++t)
    for (int k = 0; k < kb; ++k)
      for (int r = 0; r < 4; ++r) out[p++] = at(4 * t + r, k);
  if (!with_rows) return p;
  // Leftover rows lie one after another, padded to an even length for double and to a multiple of
  // 4 for float: kb = 5 gives strides of 6 and 8.
  const idx stride = is_d<T> ? kb + kb % 2 : (kb + 3) / 4 * 4;
  for (int r = mb / 4 * 4; r < mb; ++r, p += stride) {
    for (int k = 0; k < kb; ++k) out[p + k] = at(r, k);
    // The double pad is written as zero, while float pads keep the sentinel, so the comparison
    // also proves that the packer left them untouched.
    if (is_d<T> && kb % 2) out[p + kb] = T(0);
  }
  return p;
}

template <class T>
idx ref_pack_b(bool tran, bool with_cols, int kb, int n, const T *B, int ldb, T *out, T s) {
  auto at = [&](idx k, idx j) { return tran ? B[j + k * ldb] : B[k + j * ldb]; };
  // A group is two columns for double and four for float, and float stores each value twice in a
  // row. One k of a group thus takes 2 or 8 elements.
  const int nr = is_d<T> ? 2 : 4, dup = is_d<T> ? 1 : 2;
  idx p = 0;
  for (int g = 0; g < n / nr; ++g)
    for (int k = 0; k < kb; ++k)
      for (int c = 0; c < nr; ++c)
        for (int d = 0; d < dup; ++d) out[p++] = s * at(k, g * nr + c);
  if (!with_cols) return p;
  for (int j = n / nr * nr; j < n; ++j) {
    for (int k = 0; k < kb; ++k)
      for (int d = 0; d < dup; ++d) out[p++] = s * at(k, j);
    // An odd kb gets one more step of padding, so a float column with kb = 3 takes 8 elements. The
    // pad is s times zero and not plain zero, because a negative s makes it -0.0 and memcmp sees
    // the sign.
    if (kb % 2)
      for (int d = 0; d < dup; ++d) out[p++] = s * T(0);
  }
  return p;
}

template <class T>
using PackA = T *(*)(int, int, const T *, int, T *);
template <class T>
using PackB = T *(*)(int, int, const T *, int, T *, T);

template <class T>
PackA<T> packer_a(bool tran, bool aligned) {
  using namespace qm::sse3;
  // The bools index the table as 0 or 1, so its order must match the template arguments: tran
  // picks the row, aligned the column.
  const PackA<T> t[2][2] = {{pack_a<T, false, false>, pack_a<T, false, true>},
                            {pack_a<T, true, false>, pack_a<T, true, true>}};
  return t[tran][aligned];
}
template <class T>
PackB<T> packer_b(bool tran, bool aligned) {
  using namespace qm::sse3;
  const PackB<T> t[2][2] = {{pack_b<T, false, false>, pack_b<T, false, true>},
                            {pack_b<T, true, false>, pack_b<T, true, true>}};
  return t[tran][aligned];
}

// Values run from -2.75 to 2.75 in quarters and repeat after 23 elements. They and their products
// with the scalars used here are exact in both precisions, so results can be compared bit by bit.
template <class T>
std::vector<T> source(std::size_t n) {
  std::vector<T> v(n + 8);
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = T(static_cast<int>(i % 23) - 11) / T(4);
  return v;
}

template <class T>
class Sse3Packers : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(Sse3Packers, Precisions);

TYPED_TEST(Sse3Packers, ALayouts) {
  using T = TypeParam;
  for (bool tran : {false, true})
    for (bool aligned : {false, true})
      for (int mb : {0, 1, 2, 3, 4, 5, 7, 8, 128})
        for (int kb : {1, 2, 3, 4, 5, 128}) {
          if (aligned && mb % 4) continue;  // outside the aligned forms' contract
          const int rows = tran ? kb : mb, cols = tran ? mb : kb;
          // Rounding up from rows + 4 keeps lda above rows, so a packer that ignored it would read
          // wrong elements: 4 rows give 8.
          const int lda = (rows + 4) / 4 * 4;  // a multiple of 4, as the aligned NoTran form needs
          const auto A = source<T>(static_cast<std::size_t>(lda) * (cols > 0 ? cols : 1));
          const std::size_t cap = static_cast<std::size_t>(mb) * 132 + 8;
          Buf<T> got(cap), want(cap);
          T *end = packer_a<T>(tran, aligned)(mb, kb, A.data(), lda, got.p);
          // The aligned forms pack whole groups alone, so the reference leaves out the leftover
          // rows for them.
          const idx len = ref_pack_a<T>(tran, !aligned, mb, kb, A.data(), lda, want.p);
          SCOPED_TRACE(::testing::Message() << "tran=" << tran << " aligned=" << aligned
                                            << " mb=" << mb << " kb=" << kb);
          EXPECT_EQ(end - got.p, mb > 0 ? len : 0);
          // Compares 32 elements beyond cap as well, which stays inside the 64 spare elements of
          // Buf.
          EXPECT_EQ(0, std::memcmp(got.p, want.p, (cap + 32) * sizeof(T)));
        }
}

TYPED_TEST(Sse3Packers, BLayouts) {
  using T = TypeParam;
  const int nr = is_d<T> ? 2 : 4;
  for (bool tran : {false, true})
    for (bool aligned : {false, true})
      for (int n : {0, 1, 2, 3, 4, 5, 6, 9})
        for (int kb : {1, 2, 3, 5, 128})
          for (T s : {T(1), T(-1), T(0.5)}) {
            // The aligned forms take whole column groups, so n must be a multiple of nr.
            if (aligned && n % nr) continue;
            const int rows = tran ? n : kb, cols = tran ? kb : n;
            const int ldb = (rows + 4) / 4 * 4;
            const auto B = source<T>(static_cast<std::size_t>(ldb) * (cols > 0 ? cols : 1));
            // Allows two copies of 130 values per column, enough for kb = 128 in the duplicated
            // float layout.
            const std::size_t cap = static_cast<std::size_t>(n) * 2 * 130 + 8;
            Buf<T> got(cap), want(cap);
            T *end = packer_b<T>(tran, aligned)(kb, n, B.data(), ldb, got.p, s);
            const idx len = ref_pack_b<T>(tran, !aligned, kb, n, B.data(), ldb, want.p, s);
            SCOPED_TRACE(::testing::Message() << "tran=" << tran << " aligned=" << aligned
                                              << " n=" << n << " kb=" << kb << " s=" << s);
            EXPECT_EQ(end - got.p, n > 0 ? len : 0);
            EXPECT_EQ(0, std::memcmp(got.p, want.p, (cap + 32) * sizeof(T)));
          }
}

// s = -1 negates the packed values, so the double single-column pad is -0.0.
TEST(Sse3PackersPads, NegativeScalarGivesNegativeZeroPad) {
  // Filled with ones so that a pad the packer failed to write would not pass for zero.
  alignas(16) double panel[4] = {1, 1, 1, 1};
  const double B[1] = {2.0};
  qm::sse3::dgePack_B_NoTran_Unaligned(1, 1, B, 1, panel, -1.0);
  EXPECT_EQ(panel[0], -2.0);
  // The sign bit has to be tested separately, because -0.0 == 0.0 is true.
  EXPECT_TRUE(std::signbit(panel[1]) && panel[1] == 0.0);
}

}  // namespace
