// The rank-K puts against their per-element formula, bit for bit, into a
// block inside a matrix of each storage kind: every element of the block
// (or of its triangle) gets beta·c + alpha·w and nothing else changes; a
// zero beta never lets the old C through.
#include <gtest/gtest.h>

#include <limits>

#include "core/packed_put.h"
#include "rank_k_model.h"

namespace {

using namespace qmtest::core;
using qmtest::make;

template <class T>
class PackedPut : public ::testing::Test {};
using Precisions = ::testing::Types<qm::ccomplex, qm::zcomplex>;
TYPED_TEST_SUITE(PackedPut, Precisions);

template <class T>
struct Puts;
template <>
struct Puts<qm::ccomplex> {
  static constexpr auto &aX = TVX_cpputblk_aX;
  static constexpr auto &diag = TVX_cpputblk_diag;
};
template <>
struct Puts<qm::zcomplex> {
  static constexpr auto &aX = TVX_zpputblk_aX;
  static constexpr auto &diag = TVX_zpputblk_diag;
};

// The formula, from the old c: (br·cr - bi·ci) + (ar·wr - ai·wi) and
// (bi·cr + br·ci) + (ai·wr + ar·wi); alpha·w alone for a zero beta.
template <class T>
T model(T c, qmtest::real_t<T> wr, qmtest::real_t<T> wi, T a, T b) {
  const auto pr = a.real * wr - a.imag * wi, pi = a.imag * wr + a.real * wi;
  if (b.real == 0 && b.imag == 0) return {pr, pi};
  return {(b.real * c.real - b.imag * c.imag) + pr, (b.imag * c.real + b.real * c.imag) + pi};
}

struct PutCase {
  TVX_packkind_t kind;
  CBLAS_UPLO uplo;  // the triangle the block lies in (and the diagonal put writes)
  bool diag;
};

// A 6 x 6 block at (6, 6) for the diagonal put; off the diagonal a 6 x 5
// block above (rows 1.., columns 8..) or below (rows 13.., columns 2..).
TYPED_TEST(PackedPut, BlockGetsTheFormulaAndNothingElseChanges) {
  using T = TypeParam;
  using R = qmtest::real_t<T>;
  const R nan = std::numeric_limits<R>::quiet_NaN();
  const PutCase cases[] = {{PackGen, CblasUpper, true},    {PackGen, CblasLower, true},
                           {PackUpper, CblasUpper, true},  {PackLower, CblasLower, true},
                           {PackGen, CblasUpper, false},   {PackGen, CblasLower, false},
                           {PackUpper, CblasUpper, false}, {PackLower, CblasLower, false}};
  const T alpha = make<T>(0.75, -1.25);
  for (const PutCase &pc : cases)
    for (const T beta : {make<T>(-0.5, 0.375), make<T>(0, 0), make<T>(-0.0, 0.0)}) {
      const bool b0 = beta.real == 0;
      Stored<T> S(pc.kind, 20, 2);
      const int M = 6, N = pc.diag ? 6 : 5;
      const int i0 = pc.diag ? 6 : pc.uplo == CblasUpper ? 1 : 13, j0 = pc.diag ? 6 : pc.uplo == CblasUpper ? 8 : 2;
      if (b0)  // NaN wherever the block lies: a zero beta must not read it
        for (int j = 0; j < N; ++j)
          for (int i = 0; i < M; ++i)
            if (S.stored(i0 + i, j0 + j)) S.set(i0 + i, j0 + j, make<T>(nan, nan));
      S.v.snapshot();
      const std::vector<T> w = qmtest::random_vector<T>(std::size_t(M) * N, 9);
      std::vector<R> W(2 * std::size_t(M) * N);
      for (std::size_t t = 0; t < w.size(); ++t) {
        W[t] = w[t].imag;
        W[w.size() + t] = w[t].real;
      }
      if (pc.diag) Puts<T>::diag(M, N, W.data(), pc.uplo, S.at(i0, j0), S.ld_at(j0), S.ldinc(), &alpha, &beta);
      else Puts<T>::aX(M, N, W.data(), S.at(i0, j0), S.ld_at(j0), S.ldinc(), &alpha, &beta);
      std::set<std::size_t> inside;
      for (int j = 0; j < N; ++j)
        for (int i = 0; i < M; ++i) {
          if (pc.diag && (pc.uplo == CblasUpper ? i > j : i < j)) continue;
          inside.insert(S.index(i0 + i, j0 + j));
          const T want = model(S.saved(i0 + i, j0 + j), w[i + j * M].real, w[i + j * M].imag, alpha, beta);
          ASSERT_TRUE(qmtest::same_bits(S.get(i0 + i, j0 + j), want))
              << "kind " << pc.kind << " diag " << pc.diag << " uplo " << pc.uplo << " at (" << i << ", " << j << ")";
        }
      EXPECT_TRUE(S.v.only_changed(inside)) << "kind " << pc.kind << " diag " << pc.diag << " uplo " << pc.uplo;
    }
}

}  // namespace
