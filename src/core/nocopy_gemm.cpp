#include "core/nocopy_gemm.h"

#include <cmath>

#include "common/scalar_class.h"
#include "core/work.h"
#include "frame/error.h"
#include "kernels/sse3/nocopy_cplx/nocopy.h"
#include "matrix/gescal.h"

namespace qm::core {
namespace {

using sse3::NoCopyVariant;

template <class T>
struct NoCopyTraits;
template <>
struct NoCopyTraits<ccomplex> {
  static constexpr int max_plain_k = 159;
  static constexpr FailureSite vp[2] = {
      {"BLAS/Tuned/Level 3/Single Complex/Intel/TVX_cNCmmIJK_c", "vp", 380},
      {"BLAS/Tuned/Level 3/Single Complex/Intel/TVX_cNCmmJIK_c", "vp", 380}};
};
template <>
struct NoCopyTraits<zcomplex> {
  static constexpr int max_plain_k = 127;
  // The double-complex twins report under the single-complex names.
  static constexpr FailureSite vp[2] = {
      {"BLAS/Tuned/Level 3/Double Complex/Intel/TVX_cNCmmIJK_c", "vp", 380},
      {"BLAS/Tuned/Level 3/Double Complex/Intel/TVX_cNCmmJIK_c", "vp", 380}};
};

template <class T>
inline constexpr int kNB = sse3::kNoCopyBlock<real_t<T>>;

template <class T>
real_t<T> *parts(T *p) {
  return reinterpret_cast<real_t<T> *>(p);
}
template <class T>
const real_t<T> *parts(const T *p) {
  return reinterpret_cast<const real_t<T> *>(p);
}

// One place of the four-call sequence: the family's full-block kernel for
// it and the scalars every kernel in that place gets, full or fringe.
template <class R>
struct Slot {
  TVX_mmkern_t<R> *full;
  R alpha, beta;
};

// Kernels and scalars of one call, fixed before any arithmetic: calls 1 and
// 2 of the first K block and of the later ones, calls 3 and 4 (the same in
// every K block). Calls: 1 Im A·Im B into Re C, 2 Im A·Re B into Im C,
// 3 Re A·Re B into Re C, 4 Re A·Im B into Im C.
template <class R>
struct Plan {
  TVX_mmkern_t<R> *edge, *tail;
  Slot<R> first[2], later[2], s3, s4;
};

enum class BetaKind { b0, b1, bX };

// a is the real alpha the kernels scale by (Re alpha in the plain routines,
// 1 in the twins), br the real beta (0 in the twins).
template <class R>
Plan<R> make_plan(CBLAS_TRANSPOSE TA, CBLAS_TRANSPOSE TB, R a, R br) {
  const auto &set = sse3::kNoCopy<R>[2 * (TA != CblasNoTrans) + (TB != CblasNoTrans)];
  const R sa = TA == CblasConjTrans ? R(-1) : R(1), sb = TB == CblasConjTrans ? R(-1) : R(1);
  const R c1 = sa * sb, c2 = sa, c4 = sb;
  // a1 only where the call's own sign is + and alpha is exactly one; the
  // full-block family has no aX_b1 member.
  const auto unit = [a](R sign) { return sign > 0 && a == R(1); };
  const auto full = [&set](bool a1, BetaKind b) {
    using enum NoCopyVariant;
    if (a1) return set.full[int(b == BetaKind::b0 ? a1_b0 : b == BetaKind::b1 ? a1_b1 : a1_bX)];
    return set.full[int(b == BetaKind::b0 ? aX_b0 : aX_bX)];
  };
  const bool b0 = br == R(0), b1 = br == R(1);
  const auto add = [&](R sign) { return unit(sign) ? BetaKind::b1 : BetaKind::bX; };
  Plan<R> p;
  p.edge = set.edge;
  p.tail = set.tail;
  p.first[0] = {full(unit(c1), b0 ? BetaKind::b0 : BetaKind::bX), c1 * a, b0 ? R(0) : -br};
  p.first[1] = {full(unit(c2), b0               ? BetaKind::b0
                               : b1 && unit(c2) ? BetaKind::b1
                                                : BetaKind::bX),
                c2 * a, br};
  p.later[0] = {full(unit(c1), BetaKind::bX), c1 * a, R(-1)};
  p.later[1] = {full(unit(c2), add(c2)), c2 * a, R(1)};
  p.s3 = {full(unit(R(1)), BetaKind::bX), a, R(-1)};
  p.s4 = {full(unit(c4), add(c4)), c4 * a, R(1)};
  return p;
}

// The twins' add routine, by the classes of alpha (rows: one, real, zero
// included, complex) and beta (columns: zero, one, real, complex).
template <class T>
matrix::geadd_fn<T> pick_add(const T &alpha, const T &beta) {
  using enum Sc;
  using matrix::geadd_as;
  static constexpr matrix::geadd_fn<T> table[3][4] = {
      {&geadd_as<T, One, Zero>, &geadd_as<T, One, One>, &geadd_as<T, One, Real>,
       &geadd_as<T, One, Gen>},
      {&geadd_as<T, Real, Zero>, &geadd_as<T, Real, One>, &geadd_as<T, Real, Real>,
       &geadd_as<T, Real, Gen>},
      {&geadd_as<T, Gen, Zero>, &geadd_as<T, Gen, One>, &geadd_as<T, Gen, Real>,
       &geadd_as<T, Gen, Gen>}};
  const Sc ac = classify(alpha), bc = classify(beta);
  const int row = ac == One ? 0 : ac == Gen ? 2 : 1;
  const int col = bc == Zero ? 0 : bc == One ? 1 : bc == Real ? 2 : 3;
  return table[row][col];
}

// One routine call: operands, the plan, and where blocks are formed.
template <class T>
struct Call {
  using R = real_t<T>;
  CBLAS_TRANSPOSE TA, TB;
  int K;
  T alpha, beta;
  const T *A;
  int lda;
  const T *B;
  int ldb;
  T *C;
  int ldc;
  Plan<R> plan;
  T *W = nullptr;  // the twins' block workspace, leading dimension nb
  matrix::geadd_fn<T> add = nullptr;

  // op(A) from row i0 and op(B) from column j0, both at depth k0.
  const T *a_at(idx i0, idx k0) const {
    return A + (TA != CblasNoTrans ? k0 + i0 * lda : i0 + k0 * lda);
  }
  const T *b_at(idx k0, idx j0) const {
    return B + (TB != CblasNoTrans ? j0 + k0 * ldb : k0 + j0 * ldb);
  }
};

enum class Kind { full, edge, tail };

// One K block of depth d for an r x c target block: the four calls.
template <class T>
void step(const Call<T> &cl, const Slot<real_t<T>> (&s12)[2], Kind kind, int r, int c, int d,
          const T *a, const T *b, T *t, int ldt) {
  using R = real_t<T>;
  constexpr int nb = kNB<T>;
  const R *ar = parts(a), *ai = ar + 1, *br = parts(b), *bi = br + 1;
  R *tr = parts(t), *ti = tr + 1;
  const auto run = [&](const Slot<R> &s, const R *x, const R *y, R *z) {
    switch (kind) {
      case Kind::full:
        return s.full(nb, nb, nb, s.alpha, x, cl.lda, y, cl.ldb, s.beta, z, ldt);
      case Kind::edge:
        return cl.plan.edge(r, c, nb, s.alpha, x, cl.lda, y, cl.ldb, s.beta, z, ldt);
      case Kind::tail:
        return cl.plan.tail(r, c, d, s.alpha, x, cl.lda, y, cl.ldb, s.beta, z, ldt);
    }
  };
  run(s12[0], ai, bi, tr);
  run(s12[1], ai, br, ti);
  run(cl.plan.s3, ar, br, tr);
  run(cl.plan.s4, ar, bi, ti);
}

// Every K block of the product of the r x c block at (i0, j0), into t.
template <class T>
void product(const Call<T> &cl, idx i0, idx j0, int r, int c, T *t, int ldt) {
  constexpr int nb = kNB<T>;
  const Kind kind = r == nb && c == nb ? Kind::full : Kind::edge;
  const int kb = cl.K / nb, kr = cl.K % nb;
  for (int k = 0; k < kb; ++k)
    step(cl, k == 0 ? cl.plan.first : cl.plan.later, kind, r, c, nb, cl.a_at(i0, idx{k} * nb),
         cl.b_at(idx{k} * nb, j0), t, ldt);
  if (kr > 0)
    step(cl, kb == 0 ? cl.plan.first : cl.plan.later, Kind::tail, r, c, kr,
         cl.a_at(i0, idx{kb} * nb), cl.b_at(idx{kb} * nb, j0), t, ldt);
}

// One block of C: in place, or through W and the add routine.
template <class T>
void block(const Call<T> &cl, idx i0, idx j0, int r, int c) {
  constexpr int nb = kNB<T>;
  T *cb = cl.C + i0 + j0 * cl.ldc;
  // The fringe kernels read their target even for a zero beta.
  const bool fringe_first = r < nb || c < nb || cl.K < nb;
  if (cl.W) {
    if (fringe_first) matrix::vzero<T>(nb * c, cl.W, 1);
    product(cl, i0, j0, r, c, cl.W, nb);
    cl.add(r, c, &cl.alpha, cl.W, nb, &cl.beta, cb, cl.ldc);
  } else {
    if (fringe_first && is_zero(cl.beta)) matrix::gezero<T>(r, c, cb, cl.ldc);
    product(cl, i0, j0, r, c, cb, cl.ldc);
  }
}

// The loops of one order. The twins make their nested call first: it is
// the only step that can still fail once their own workspace is held.
template <class T, NoCopyOrder O, bool Twin>
int walk(const Call<T> &cl, int M, int N) {
  constexpr int nb = kNB<T>;
  const int mb = M / nb, mr = M % nb, nbk = N / nb, nr = N % nb;
  const auto rest = [&] {
    if constexpr (O == NoCopyOrder::IJK)
      return nocopy_mm<T, NoCopyOrder::JIK, false>(cl.TA, cl.TB, M, nr, cl.K, &cl.alpha, cl.A,
                                                   cl.lda, cl.b_at(0, idx{nbk} * nb), cl.ldb,
                                                   &cl.beta, cl.C + idx{nbk} * nb * cl.ldc, cl.ldc);
    else
      return nocopy_mm<T, NoCopyOrder::IJK, false>(cl.TA, cl.TB, mr, nbk * nb, cl.K, &cl.alpha,
                                                   cl.a_at(idx{mb} * nb, 0), cl.lda, cl.B, cl.ldb,
                                                   &cl.beta, cl.C + idx{mb} * nb, cl.ldc);
  };
  const bool has_rest = O == NoCopyOrder::IJK ? nr > 0 : mr > 0 && nbk >= 1;
  if (Twin && has_rest && rest() != 0) return -1;

  if constexpr (O == NoCopyOrder::IJK) {
    for (int i = 0; i < mb; ++i)
      for (int j = 0; j < nbk; ++j) block(cl, idx{i} * nb, idx{j} * nb, nb, nb);
    if (mr > 0)
      for (int j = 0; j < nbk; ++j) block(cl, idx{mb} * nb, idx{j} * nb, mr, nb);
    if (!Twin && has_rest) rest();
  } else {
    for (int j = 0; j < nbk; ++j)
      for (int i = 0; i < mb; ++i) block(cl, idx{i} * nb, idx{j} * nb, nb, nb);
    if (!Twin && has_rest) rest();
    if (nr == 0) return 0;
    for (int i = 0; i < mb; ++i) block(cl, idx{i} * nb, idx{nbk} * nb, nb, nr);
    if (mr > 0) block(cl, idx{mb} * nb, idx{nbk} * nb, mr, nr);
  }
  return 0;
}

}  // namespace

template <class T>
bool nocopy_needs_twin(CBLAS_TRANSPOSE TA, CBLAS_TRANSPOSE TB, int K, const T &alpha,
                       const T &beta) {
  using R = real_t<T>;
  if (K > NoCopyTraits<T>::max_plain_k) return true;
  if (alpha.imag != 0 || beta.imag != 0) return true;  // a NaN part counts as nonzero
  if (TA == CblasConjTrans || TB == CblasConjTrans || !is_one(alpha)) {
    // max ignores a NaN |Re beta| (m = 1), so a NaN beta keeps the plain
    // form only with |Re alpha| >= 1 (or a NaN alpha): a zero alpha never
    // reaches the kernels that divide by it.
    const R m = std::fmax(R(1), std::fabs(beta.real));
    if (m > std::fabs(alpha.real) || m > R(1)) return true;
  }
  return false;
}

template <class T, NoCopyOrder O, bool Twin>
int nocopy_mm(CBLAS_TRANSPOSE TA, CBLAS_TRANSPOSE TB, int M, int N, int K, const T *alpha,
              const T *A, int lda, const T *B, int ldb, const T *beta, T *C, int ldc) {
  using R = real_t<T>;
  const T al = *alpha, be = *beta;
  if constexpr (!Twin) {
    if (nocopy_needs_twin(TA, TB, K, al, be))
      return nocopy_mm<T, O, true>(TA, TB, M, N, K, &al, A, lda, B, ldb, &be, C, ldc);
  }
  Call<T> cl{TA, TB, K, al, be, A, lda, B, ldb, C, ldc, {}};
  Work w;
  if constexpr (Twin) {
    cl.plan = make_plan<R>(TA, TB, R(1), R(0));
    cl.add = pick_add(al, be);
    constexpr int nb = kNB<T>;
    if (!w.take(bytes_of(std::size_t{nb} * nb, sizeof(T)))) {
      report_internal(NoCopyTraits<T>::vp[O == NoCopyOrder::IJK ? 0 : 1]);
      return -1;
    }
    cl.W = w.as<T>();
  } else {
    cl.plan = make_plan<R>(TA, TB, al.real, be.real);
  }
  return walk<T, O, Twin>(cl, M, N);
}

#define QM_NOCOPY(T)                                                                               \
  template bool nocopy_needs_twin<T>(CBLAS_TRANSPOSE, CBLAS_TRANSPOSE, int, const T &, const T &); \
  template TVX_mmalg_t<T> nocopy_mm<T, NoCopyOrder::IJK, false>;                                   \
  template TVX_mmalg_t<T> nocopy_mm<T, NoCopyOrder::JIK, false>;                                   \
  template TVX_mmalg_t<T> nocopy_mm<T, NoCopyOrder::IJK, true>;                                    \
  template TVX_mmalg_t<T> nocopy_mm<T, NoCopyOrder::JIK, true>;
QM_NOCOPY(ccomplex)
QM_NOCOPY(zcomplex)
#undef QM_NOCOPY

}  // namespace qm::core
