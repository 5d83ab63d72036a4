#include "core/syr2k_put.h"

namespace qm::core {
namespace {

// The off-diagonal element from the old c, w = W(i,j) and m = W(j,i)
// (conjugated for HER2K by the caller).
template <class T, PutBeta Bk>
T put_off(const T *c, T w, T m, T beta) {
  using R = real_t<T>;
  const R b = beta.real;
  if constexpr (Bk == PutBeta::B0)
    return cadd(w, m);
  else if constexpr (Bk == PutBeta::B1)
    return cadd(*c, cadd(w, m));
  else if constexpr (Bk == PutBeta::Bn1)
    return cadd(csub(w, *c), m);
  else if constexpr (Bk == PutBeta::BXi0)
    return cadd(cadd(T{b * c->real, b * c->imag}, w), m);
  else
    return cadd(cadd(cmul(beta, *c), w), m);
}

// The symmetric diagonal element from the old c and w = W(j,j): the
// off-diagonal formula with W(j,i) = w, but for the upper general member,
// which adds beta·C last.
template <class T, Uplo U, PutBeta Bk>
T put_sym_diag(const T *c, T w, T beta) {
  if constexpr (Bk != PutBeta::BX || U == Uplo::L) {
    return put_off<T, Bk>(c, w, w, beta);
  } else if constexpr (is_single<T>) {
    // (W + W) + beta·C in double, every operand widened from float, one
    // rounding to float at the end.
    const double wr = w.real, wi = w.imag, cr = c->real, ci = c->imag, br = beta.real,
                 bi = beta.imag;
    return T{static_cast<float>((wr + wr) + (br * cr - bi * ci)),
             static_cast<float>((wi + wi) + (ci * br + cr * bi))};
  } else {
    return cadd(cadd(w, w), cmul(beta, *c));
  }
}

// The Hermitian diagonal element: real, imaginary part +0.
template <class T, PutBeta Bk>
T put_her_diag(const T *c, T w, T beta) {
  using R = real_t<T>;
  const R two = w.real + w.real;
  if constexpr (Bk == PutBeta::B0)
    return T{two, R(0)};
  else if constexpr (Bk == PutBeta::B1)
    return T{c->real + two, R(0)};
  else
    return T{beta.real * c->real + two, R(0)};
}

}  // namespace

template <class T, bool Herm, Uplo U, PutBeta Bk>
void syr2k_put(int N, const T *W, const T *beta, T *C, int ldc) {
  static_assert(!Herm || Bk == PutBeta::B0 || Bk == PutBeta::B1 || Bk == PutBeta::BXi0);
  const idx n = N, ld = ldc;
  // _b0, _b1 and _bn1 do not read beta.
  const T be = Bk == PutBeta::BXi0 || Bk == PutBeta::BX ? *beta : T{};
  auto off = [&](idx i, idx j) {
    const T m = W[j + i * n];
    T *c = C + i + j * ld;
    *c = put_off<T, Bk>(c, W[i + j * n], Herm ? conj(m) : m, be);
  };
  auto diag = [&](idx j) {
    T *c = C + j + j * ld;
    const T w = W[j + j * n];
    if constexpr (Herm)
      *c = put_her_diag<T, Bk>(c, w, be);
    else
      *c = put_sym_diag<T, U, Bk>(c, w, be);
  };
  for (idx j = 0; j < n; ++j) {
    if constexpr (U == Uplo::L) {
      diag(j);
      for (idx i = j + 1; i < n; ++i) off(i, j);
    } else {
      for (idx i = 0; i < j; ++i) off(i, j);
      diag(j);
    }
  }
}

#define QM_PUT(P, Herm, Ul, Bk) \
  template decltype(syr2k_put<P, Herm, Uplo::Ul, PutBeta::Bk>) syr2k_put<P, Herm, Uplo::Ul, PutBeta::Bk>;
#define QM_PUTS(P, Ul)                                                                   \
  QM_PUT(P, false, Ul, B0) QM_PUT(P, false, Ul, B1) QM_PUT(P, false, Ul, Bn1)             \
  QM_PUT(P, false, Ul, BXi0) QM_PUT(P, false, Ul, BX)                                    \
  QM_PUT(P, true, Ul, B0) QM_PUT(P, true, Ul, B1) QM_PUT(P, true, Ul, BXi0)
QM_PUTS(ccomplex, L)
QM_PUTS(ccomplex, U)
QM_PUTS(zcomplex, L)
QM_PUTS(zcomplex, U)
#undef QM_PUTS
#undef QM_PUT

}  // namespace qm::core
