// How the core complex GEMM dispatcher chooses its algorithms: pure
// functions of the precision, the transpose pair and the shape, kept apart
// from the dispatcher so the tables can be checked on their own.
//
// For each call: a preferred copy-to-block order (rows outermost when C has
// fewer columns than rows), the real split first for long sums, the no-copy
// routine for products whose M·N is below a bound of f / K, the small-K
// column routine first when such a product is also shallow and tall, and K
// cut into chunks of two copy blocks (the real split taking the whole K).
#pragma once

#include <quelmor/types.h>

#include <cstdint>

#include "core/precision.h"

namespace qm::core {

// op of an operand: as stored, transposed, conjugate-transposed.
enum class Op : unsigned char { N, T, C };

// Any code other than NoTrans and ConjTrans counts as a transpose.
constexpr Op op_of(CBLAS_TRANSPOSE t) {
  return t == CblasNoTrans ? Op::N : t == CblasConjTrans ? Op::C : Op::T;
}
constexpr CBLAS_TRANSPOSE code_of(Op o) {
  return o == Op::N ? CblasNoTrans : o == Op::C ? CblasConjTrans : CblasTrans;
}

// The algorithms the dispatcher calls; JITmin is the real split asked for
// its smallest workspace (a negative M).
enum class MmAlg : unsigned char { IJK, JIK, JIT, JITmin, NCIJK, NCJIK, JKI };

struct GemmPlan {
  MmAlg first, second, nocopy;
  bool small;    // M·N below the bound: the no-copy routine first and second
  bool small_k;  // the small-K routine tried on the whole problem first
  int Kp;        // depth of every chunk but a shorter last one
  friend constexpr bool operator==(const GemmPlan &, const GemmPlan &) = default;
};

template <class T>
struct DispatchRules;

// Single complex: f by three pair classes (NN; TN and CN; the other seven),
// one value while K <= 240, beyond that by whether M and N exceed 240.
template <>
struct DispatchRules<ccomplex> {
  static constexpr int edge = 240;
  static constexpr int chunk = 160;
  static constexpr int cls(Op a, Op b) {
    if (b != Op::N) return 2;
    return a == Op::N ? 0 : 1;
  }
  static constexpr long shallow_f[3] = {46080, 8000, 18000};
  // Index (M > edge) + 2·(N > edge).
  static constexpr long deep_f[3][4] = {
      {96000, 18000, 18000, 3375}, {64000, 8000, 18000, 3375}, {64000, 18000, 18000, 3375}};
  static constexpr bool split_first(int M, int N, int K) { return K > 283; }
};

// Double complex: f = 5200 for every pair while K <= 156; beyond that by
// three classes (NN, TN, CN; NT, NC; the four with both operands
// transposed) and whether M and N exceed 156.
template <>
struct DispatchRules<zcomplex> {
  static constexpr int edge = 156;
  static constexpr int chunk = 104;
  static constexpr int cls(Op a, Op b) {
    if (b == Op::N) return 0;
    return a == Op::N ? 1 : 2;
  }
  static constexpr long shallow_f[3] = {5200, 5200, 5200};
  static constexpr long deep_f[3][4] = {
      {27040, 75088, 75088, 54872}, {27040, 75088, 46800, 27000}, {27040, 75088, 75088, 27000}};
  static constexpr bool split_first(int M, int N, int K) {
    return K > 999 || (K > 207 && (M < 52 || N < 52));
  }
};

// The bound f / K below which M·N counts as small (K >= 1).
template <class T>
constexpr long small_bound(Op a, Op b, int M, int N, int K) {
  using D = DispatchRules<T>;
  const int c = D::cls(a, b);
  const long f = K <= D::edge ? D::shallow_f[c] : D::deep_f[c][(M > D::edge) + 2 * (N > D::edge)];
  return f / K;
}

template <class T>
constexpr GemmPlan gemm_plan(Op a, Op b, int M, int N, int K) {
  using D = DispatchRules<T>;
  const bool rows_outer = N < M;
  const MmAlg preferred = rows_outer ? MmAlg::IJK : MmAlg::JIK;
  const MmAlg other = rows_outer ? MmAlg::JIK : MmAlg::IJK;
  const MmAlg nocopy = rows_outer ? MmAlg::NCIJK : MmAlg::NCJIK;
  GemmPlan p{preferred, other, nocopy, false, false, 0};
  if (D::split_first(M, N, K)) {
    p.first = MmAlg::JIT;
    p.second = preferred;
  }
  p.small = std::int64_t{M} * N < small_bound<T>(a, b, M, N, K);
  if (p.small) {
    p.small_k = K <= 4 && M > 40;
    p.first = p.second = nocopy;
  }
  p.Kp = p.first == MmAlg::JIT ? K : (K < D::chunk ? K : D::chunk);
  return p;
}

}  // namespace qm::core
