/*
 * Multiplies a packed block of A by one packed column of B and adds the result to a column of C.
 * The entry points choose an End from Scale and beta once, so the loops carry no test for it.
 * body() then sends pairs of strips, a last single strip and the leftover rows through strips()
 * and one_row(), moving Ap along the panel in the order the packers wrote it. CV hides the
 * register type, so one strip loop serves both precisions.
 */
#include "kernels/sse3/complex/cgebp.h"

#include <pmmintrin.h>

#include "common/fixed_args.h"

namespace qm::sse3 {
namespace {

// Complex elements in SSE registers, real part in the even lanes: one
// double complex per register, two single complex.
template <class T>
struct CV;

template <>
struct CV<zcomplex> {
  using V = __m128d;
  static V zero() { return _mm_setzero_pd(); }
  // Panel loads are the aligned form whatever AlignedC says, so the strips of Ap must start on 16
  // bytes; AlignedC speaks for C alone.
  static V load(const double *p) { return _mm_load_pd(p); }
  static V bcast(const double *p) { return _mm_loaddup_pd(p); }  // one real to both lanes
  static V add(V a, V b) { return _mm_add_pd(a, b); }
  static V mul(V a, V b) { return _mm_mul_pd(a, b); }
  static V swap(V v) { return _mm_shuffle_pd(v, v, 1); }
  static V sign() { return _mm_setr_pd(-1.0, 1.0); }
  static V splat(double v) { return _mm_set1_pd(v); }
  template <bool Aligned>
  static V loadc(const zcomplex *c) {
    const double *p = reinterpret_cast<const double *>(c);
    return Aligned ? _mm_load_pd(p) : _mm_loadu_pd(p);
  }
  template <bool Aligned>
  static void storec(zcomplex *c, V v) {
    double *p = reinterpret_cast<double *>(c);
    Aligned ? _mm_store_pd(p, v) : _mm_storeu_pd(p, v);
  }
};

template <>
struct CV<ccomplex> {
  using V = __m128;
  static V zero() { return _mm_setzero_ps(); }
  static V load(const float *p) { return _mm_load_ps(p); }
  // The stored pair (x, x) duplicated: x in all four lanes.
  static V bcast(const float *p) {
    // This relies on the B panel holding each part twice: one 8-byte load takes the pair and
    // duplicates it.
    return _mm_castpd_ps(_mm_loaddup_pd(reinterpret_cast<const double *>(p)));
  }
  static V add(V a, V b) { return _mm_add_ps(a, b); }
  static V mul(V a, V b) { return _mm_mul_ps(a, b); }
  // 0xB1 exchanges the lanes within each pair: (r0, i0, r1, i1) becomes (i0, r0, i1, r1).
  static V swap(V v) { return _mm_shuffle_ps(v, v, 0xB1); }
  static V sign() { return _mm_setr_ps(-1.0f, 1.0f, -1.0f, 1.0f); }
  static V splat(float v) { return _mm_set1_ps(v); }
  template <bool Aligned>
  static V loadc(const ccomplex *c) {
    const float *p = reinterpret_cast<const float *>(c);
    return Aligned ? _mm_load_ps(p) : _mm_loadu_ps(p);
  }
  template <bool Aligned>
  static void storec(ccomplex *c, V v) {
    float *p = reinterpret_cast<float *>(c);
    Aligned ? _mm_store_ps(p, v) : _mm_storeu_ps(p, v);
  }
};

// How a kernel call ends with each element: C + t, beta*C + t, or, for a
// zero beta, t alone without reading C.
enum class End { add, scale, store };

// C (one register of elements) finished with the sums re-part (a*b.re)
// and im-part (a*b.im) accumulated over k.
template <class T, bool AlignedC, End E>
inline void finish(T *c, typename CV<T>::V sr, typename CV<T>::V si, const T *beta) {
  using X = CV<T>;
  // The sums still hold unmixed products. For a = 1+2i and b = 3+4i, sr is (3, 6) and si is (4,
  // 8); swapping and signing si gives (-8, 4), and t is (-5, 10), the product.
  const auto t = X::add(sr, X::mul(X::swap(si), X::sign()));
  // Returning before the load keeps NaNs or unset values in C out of the result.
  if constexpr (E == End::store) {
    X::template storec<AlignedC>(c, t);
    return;
  }
  const auto old = X::template loadc<AlignedC>(c);
  auto base = old;
  if constexpr (E == End::scale) {
    const auto bi = X::splat(beta->imag);
    // The swapped element times (-bi, bi) supplies the cross terms, giving (cr*br - ci*bi, ci*br +
    // cr*bi).
    base = X::add(X::mul(old, X::splat(beta->real)), X::mul(X::swap(old), X::mul(bi, X::sign())));
  }
  X::template storec<AlignedC>(c, X::add(base, t));
}

// One leftover row in scalars, in the order of the vector lanes.
template <class T, End E>
inline void one_row(const real_t<T> *a, const real_t<T> *b, T *c, int k,
                    const T *beta) {
  using R = real_t<T>;
  constexpr int e = CPanel<T>::entry;
  // A B entry is (re, im) in double complex and (re, re, im, im) in single, so the imaginary part
  // sits at offset 1 or 2.
  constexpr int im_at = e == 2 ? 1 : 2;
  R rr = 0, ir = 0, ri = 0, ii = 0;
  for (idx q = 0; q < k; ++q) {
    const R are = a[2 * q], aim = a[2 * q + 1], bre = b[e * q], bim = b[e * q + im_at];
    rr += are * bre, ir += aim * bre, ri += are * bim, ii += aim * bim;
  }
  const R tre = rr + ii * R(-1), tim = ir + ri;
  if constexpr (E == End::store) {
    c->real = tre, c->imag = tim;
    return;
  }
  // Both parts are read before either is written, because the new imaginary part needs the old
  // real one.
  const R cre = c->real, cim = c->imag;
  if constexpr (E == End::scale) {
    const R br = beta->real, bi = beta->imag;
    c->real = (cre * br + cim * (bi * R(-1))) + tre;
    c->imag = (cim * br + cre * bi) + tim;
  } else {
    c->real = cre + tre;
    c->imag = cim + tim;
  }
}

// S strips side by side (S accumulator sets), so 4*S independent sums
// hide the add latency; each row's sums still run over ascending k.
template <class T, bool AlignedC, End E, int S>
inline void strips(const real_t<T> *Ap, const real_t<T> *Bcol, T *C, int k,
                   const T *beta) {
  using X = CV<T>;
  constexpr int h = CPanel<T>::mr, e = CPanel<T>::entry, im_at = e == 2 ? 1 : 2;
  constexpr int per = 2 * h;           // reals of one k step of a strip
  constexpr int lanes = h == 2 ? 1 : 2;  // elements in a register
  // One strip's length in reals, widened before the multiplication so that a large k cannot
  // overflow int.
  const idx stride = static_cast<idx>(per) * k;
  // A strip fills two registers in either precision, two rows of one element or four rows of two,
  // hence the second index.
  typename X::V re[S][2], im[S][2];
  for (int s = 0; s < S; ++s) re[s][0] = re[s][1] = im[s][0] = im[s][1] = X::zero();
#pragma GCC unroll 4
  for (idx q = 0; q < k; ++q) {
    const auto br = X::bcast(Bcol + e * q), bi = X::bcast(Bcol + e * q + im_at);
    for (int s = 0; s < S; ++s) {
      // The strips of a pair lie one after the other in the panel, so strip s is read a whole
      // stride further on, at the same k step.
      const auto *a = Ap + s * stride + per * q;
      const auto a0 = X::load(a), a1 = X::load(a + 2 * lanes);
      re[s][0] = X::add(re[s][0], X::mul(a0, br)), im[s][0] = X::add(im[s][0], X::mul(a0, bi));
      re[s][1] = X::add(re[s][1], X::mul(a1, br)), im[s][1] = X::add(im[s][1], X::mul(a1, bi));
    }
  }
  for (int s = 0; s < S; ++s) {
    finish<T, AlignedC, E>(C + s * h, re[s][0], im[s][0], beta);
    finish<T, AlignedC, E>(C + s * h + lanes, re[s][1], im[s][1], beta);
  }
}

template <End E>
void rows_body(const float *Ap, const float *Bcol, ccomplex *C, int k, int m, const ccomplex *beta) {
  const idx row = c_row_elems<ccomplex>(k);
  for (int r = 0; r < m; ++r) one_row<ccomplex, E>(Ap + r * row, Bcol, C + r, k, beta);
}

template <class T, bool AlignedC, End E>
void body(const real_t<T> *Ap, const real_t<T> *Bcol, T *C, int m, int k, const T *beta) {
  constexpr int h = CPanel<T>::mr;
  // With AlignedC the leftover loop below is compiled out, so an m that is not a multiple of h
  // would leave the last rows of C without their sums.
  QM_FIXED_ARG(!AlignedC || (m % h == 0 && k % 4 == 0));
  const int full = m / h * h;
  const idx stride = static_cast<idx>(2 * h) * k;
  int i = 0;
  // For m = 7 and h = 2, full is 6: one pair covers rows 0-3, the single strip rows 4-5, and row 6
  // is left over.
  for (; i + 2 * h <= full; i += 2 * h, Ap += 2 * stride)
    strips<T, AlignedC, E, 2>(Ap, Bcol, C + i, k, beta);
  // The loop above stops with fewer than 2*h strip rows to go, so at most one strip remains. Ap
  // must move past it, since the leftover rows start there.
  if (i < full) strips<T, AlignedC, E, 1>(Ap, Bcol, C + i, k, beta), i += h, Ap += stride;
  if constexpr (!AlignedC) {
    // The step between leftover rows includes the padding pair of an odd k in single complex;
    // stepping by 2*k would misread the second row.
    const idx row = c_row_elems<T>(k);
    for (int r = full; r < m; ++r, Ap += row) one_row<T, E>(Ap, Bcol, C + r, k, beta);
  }
}

template <class T>
bool is_zero(const T *beta) {
  // Negative zero counts as zero, while a NaN in either part fails the test and takes the scaling
  // path.
  return beta->real == 0 && beta->imag == 0;
}

}  // namespace

template <bool Scale>
void cgebp_rows(const float *Ap, const float *Bcol, ccomplex *C, int ldc, int m, int n, int k,
                const ccomplex *beta) {
  if constexpr (!Scale) rows_body<End::add>(Ap, Bcol, C, k, m, beta);
  else if (is_zero(beta)) rows_body<End::store>(Ap, Bcol, C, k, m, beta);
  else rows_body<End::scale>(Ap, Bcol, C, k, m, beta);
}

template <class T, bool AlignedC, bool Scale>
void cgebp(const real_t<T> *Ap, const real_t<T> *Bcol, T *C, int ldc, int m,
           int n, int k, const T *beta) {
  // The add path does not read beta, which is why cplain can pass a null pointer; with Scale, beta
  // must point at a value.
  if constexpr (!Scale) body<T, AlignedC, End::add>(Ap, Bcol, C, m, k, beta);
  else if (is_zero(beta)) body<T, AlignedC, End::store>(Ap, Bcol, C, m, k, beta);
  else body<T, AlignedC, End::scale>(Ap, Bcol, C, m, k, beta);
}

template void cgebp_rows<false>(const float *, const float *, ccomplex *, int, int, int, int,
                                const ccomplex *);
template void cgebp_rows<true>(const float *, const float *, ccomplex *, int, int, int, int,
                               const ccomplex *);
#define QM_CGEBP(T, A, S)                                                                        \
  template void cgebp<T, A, S>(const real_t<T> *, const real_t<T> *, T *, int, \
                               int, int, int, const T *);
QM_CGEBP(zcomplex, true, false)
QM_CGEBP(zcomplex, true, true)
QM_CGEBP(zcomplex, false, false)
QM_CGEBP(zcomplex, false, true)
QM_CGEBP(ccomplex, true, false)
QM_CGEBP(ccomplex, true, true)
QM_CGEBP(ccomplex, false, false)
QM_CGEBP(ccomplex, false, true)
#undef QM_CGEBP

}  // namespace qm::sse3
