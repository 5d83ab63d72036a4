// The complex GEMV kernels. The N and S kernels fuse four columns per sweep
// of y, keeping each element's order of operations of one axpy per column:
// y := (((y + p0) + p1) + p2) + p3, p = the Level 1 product x[j]*A(i,j).
// The T and C kernels form four dot products at once (four columns of the
// stored array), each one summed in increasing i from its start value.
#include <emmintrin.h>

#include <array>
#include <utility>

#include "common/prefetch.h"
#include "level1/complex_simd.h"
#include "simd/sse3.h"
#include "level2/complex_conj.h"
#include "level2/complex_gemv.h"
#include "level1/vector.h"

namespace qm::l2c {
namespace {

using l1c::Mul;
template <class C> using Vc = simd::Simd<simd::Sse3, C>;

// The elements of L columns at one row in one register: single complex holds
// two columns per register, double complex one.
template <class C> struct Gather;
template <> struct Gather<ccomplex> {
  static __m128 load(const ccomplex *p0, const ccomplex *p1) {
    return _mm_movelh_ps(Vc<ccomplex>::load1(p0), Vc<ccomplex>::load1(p1));
  }
};
template <> struct Gather<zcomplex> {
  static __m128d load(const zcomplex *p0, const zcomplex *) { return Vc<zcomplex>::load1(p0); }
};

template <class C, std::size_t... k>
std::array<Mul<C>, sizeof...(k)> muls(const C *X, std::index_sequence<k...>) {
  return {Mul<C>(X[k])...};
}

// Columns j0 .. j0+K-1 of an N kernel added into y over m rows; the first
// group carries column 0 and with it beta.
template <class C, int K, Beta B, bool First>
void n_columns(idx m, const C *A, idx lda, const C *X, const C &beta, C *Y) {
  using T = Vc<C>;
  using V = typename T::V;
  constexpr idx L = T::lanes;
  const C *a[K];
  for (int k = 0; k < K; ++k) a[k] = A + k * lda;
  const auto mx = muls(X, std::make_index_sequence<K>{});
  const Mul<C> mb(beta);
  auto row = [&](idx i, auto load, auto store) {
    V y;
    if constexpr (First && B == Beta::zero) y = mx[0](load(a[0] + i));
    else if constexpr (First && (B == Beta::any || B == Beta::real))
      y = T::add(mx[0](load(a[0] + i)), mb(load(Y + i)));
    else y = T::add(mx[0](load(a[0] + i)), load(Y + i));
    for (int k = 1; k < K; ++k) y = T::add(mx[k](load(a[k] + i)), y);
    store(Y + i, y);
  };
  // Every step reads 16 bytes of each column; it also fetches one line of
  // the group of columns after next (the columns in turn), so that a
  // group's short runs of rows are in cache when its sweep starts.
  const std::uintptr_t next = static_cast<std::uintptr_t>(2 * K * lda) * sizeof(C);
  idx i = 0;
  for (idx t = 0; i + L <= m; i += L, ++t) {
    if constexpr (K == 4) prefetch_t0(a[t % 4] + (i - L * (t % 4)), next);
    row(i, T::load, T::store);
  }
  for (; i < m; ++i) row(i, T::load1, T::store1);
}

template <class C, Beta B>
void kernel_n(int M, int N, const C *A, int lda, const C *X, const C *beta, C *Y) {
  const idx m = M, ld = lda;
  if (m <= 0) return;
  const C b = B == Beta::any || B == Beta::real ? read(beta) : one<C>();
  if (N <= 0) {  // no column: only beta acts
    if constexpr (B == Beta::zero) for (idx i = 0; i < m; ++i) Y[i] = zero<C>();
    else if constexpr (B != Beta::one) for (idx i = 0; i < m; ++i) Y[i] = cmul(b, Y[i]);
    return;
  }
  const idx n = N;
  const idx first = n < 4 ? n : 4;
  switch (first) {
    case 1: n_columns<C, 1, B, true>(m, A, ld, X, b, Y); break;
    case 2: n_columns<C, 2, B, true>(m, A, ld, X, b, Y); break;
    case 3: n_columns<C, 3, B, true>(m, A, ld, X, b, Y); break;
    default: n_columns<C, 4, B, true>(m, A, ld, X, b, Y); break;
  }
  idx j = first;
  for (; j + 4 <= n; j += 4) n_columns<C, 4, B, false>(m, A + j * ld, ld, X + j, b, Y);
  switch (n - j) {
    case 1: n_columns<C, 1, B, false>(m, A + j * ld, ld, X + j, b, Y); break;
    case 2: n_columns<C, 2, B, false>(m, A + j * ld, ld, X + j, b, Y); break;
    case 3: n_columns<C, 3, B, false>(m, A + j * ld, ld, X + j, b, Y); break;
    default: break;
  }
}

template <class C, Beta B>
void kernel_nc(int M, int N, const C *A, int lda, const C *X, const C *beta, C *Y) {
  const idx ld = lda;
  const C b = B == Beta::zero ? zero<C>() : B == Beta::one ? one<C>() : read(beta);
  if (N <= 0) return;
  // b1 adds column 0 like the others: through axpbyConj a zero x[0] would
  // scale y by 1+0i, which turns an infinite part's partner into NaN.
  if constexpr (B == Beta::one) axpyConj(M, X, A, 1, Y, 1);
  else axpbyConj(M, X, A, 1, &b, Y, 1);
  for (idx j = 1; j < N; ++j) axpyConj(M, X + j, A + j * ld, 1, Y, 1);
}

// op(A(i,j))*x[i] with the x parts prepared once per row: T takes
// a*(xr, xr) + swap(a)*(-xi, xi), C takes a*(xr, -xr) + swap(a)*(xi, xi).
template <class C, bool Conj> struct DotRow {
  using T = Vc<C>;
  using V = typename T::V;
  V u, w;
  explicit DotRow(const C &x)
      : u(Conj ? T::splat(x.real, -x.real) : T::splat(x.real, x.real)),
        w(Conj ? T::splat(x.imag, x.imag) : T::splat(-x.imag, x.imag)) {}
  V operator()(V a) const {
    a = l1c::in_register(a);
    return T::add(T::mul(a, u), T::mul(T::swap_parts(a), w));
  }
};

// The start values of K consecutive y elements, held as the accumulators
// hold them (L per register), and the final store.
template <class C, Beta B, int Regs, bool Packed>
void start_values(typename Vc<C>::V (&acc)[Regs], const C *y, const C &beta) {
  using T = Vc<C>;
  constexpr idx step = Packed ? T::lanes : 1;
  for (int r = 0; r < Regs; ++r) {
    const C *p = y + r * step;
    if constexpr (B == Beta::zero) acc[r] = T::zero();
    else {
      const auto v = Packed ? T::load(p) : T::load1(p);
      if constexpr (B == Beta::one) acc[r] = v;
      else if constexpr (B == Beta::any) acc[r] = Mul<C>(beta)(v);
      else acc[r] = T::mul(v, T::splat(beta.real, beta.real));
    }
  }
}

// Dot products of columns j .. j+K-1 of the N x M stored array: K = 4
// (packed L columns per register) or K = 1.
template <class C, bool Conj, Beta B, int K>
void t_columns(idx n, const C *A, idx lda, const C *X, const C &beta, C *Y) {
  using T = Vc<C>;
  constexpr idx L = K == 1 ? 1 : T::lanes;
  constexpr int Regs = static_cast<int>(K / L);
  typename T::V acc[Regs];
  start_values<C, B, Regs, (L > 1)>(acc, Y, beta);
  const C *a[K];
  for (int k = 0; k < K; ++k) a[k] = A + k * lda;
  // One line of a later group of columns per 64/4 bytes of each column
  // read (the columns in turn), as in the N kernels.
  constexpr idx step = 16 / sizeof(C);
  const std::uintptr_t next = static_cast<std::uintptr_t>(2 * K * lda) * sizeof(C);
  for (idx i = 0; i < n; ++i) {
    if constexpr (K == 4)
      if (i % step == 0) prefetch_t0(a[(i / step) % 4] + i, next);
    const DotRow<C, Conj> op(X[i]);
    for (int r = 0; r < Regs; ++r) {
      const auto v = L > 1 ? Gather<C>::load(a[r * L] + i, a[r * L + L - 1] + i) : T::load1(a[r] + i);
      acc[r] = T::add(acc[r], op(v));
    }
  }
  for (int r = 0; r < Regs; ++r) {
    if constexpr (L > 1) T::store(Y + r * L, acc[r]);
    else T::store1(Y + r, acc[r]);
  }
}

template <class C, bool Conj, Beta B>
void kernel_t(int M, int N, const C *A, int lda, const C *X, const C *beta, C *Y) {
  const idx m = M, n = N > 0 ? N : 0, ld = lda;
  const C b = B == Beta::any || B == Beta::real ? read(beta) : zero<C>();
  idx j = 0;
  for (; j + 4 <= m; j += 4) t_columns<C, Conj, B, 4>(n, A + j * ld, ld, X, b, Y + j);
  for (; j < m; ++j) t_columns<C, Conj, B, 1>(n, A + j * ld, ld, X, b, Y + j);
}

}  // namespace

template <class C, Fam F, Beta B>
void gemv_kernel(int M, int N, const C *, const C *A, int lda, const C *X, int, const C *beta, C *Y,
                 int) {
  if constexpr (F == Fam::N || F == Fam::S) kernel_n<C, B>(M, N, A, lda, X, beta, Y);
  else if constexpr (F == Fam::Nc) kernel_nc<C, B>(M, N, A, lda, X, beta, Y);
  else kernel_t<C, F == Fam::C, B>(M, N, A, lda, X, beta, Y);
}

#define QM_INST(Ty, F, B)                                                                      \
  template void gemv_kernel<Ty, Fam::F, Beta::B>(int, int, const Ty *, const Ty *, int, const Ty *, \
                                                 int, const Ty *, Ty *, int);
#define QM_INST_FAMILY(Ty, F) QM_INST(Ty, F, zero) QM_INST(Ty, F, one) QM_INST(Ty, F, any)
#define QM_INST_ALL(Ty)                                                                       \
  QM_INST_FAMILY(Ty, N) QM_INST(Ty, N, real) QM_INST_FAMILY(Ty, Nc) QM_INST(Ty, Nc, real)     \
  QM_INST_FAMILY(Ty, S) QM_INST_FAMILY(Ty, T) QM_INST(Ty, T, real) QM_INST_FAMILY(Ty, C)     \
  QM_INST(Ty, C, real)
QM_INST_ALL(ccomplex)
QM_INST_ALL(zcomplex)
#undef QM_INST_ALL
#undef QM_INST_FAMILY
#undef QM_INST

}  // namespace qm::l2c
