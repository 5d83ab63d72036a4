// The complex members of the triangular framework (triangular.h): the update
// calls of both kinds of work for the three storages, the block sizes, and
// the driver of TVX_{c,z}{tr,tb,tp}{mv,sv}. One template over ccomplex and
// zcomplex.
#pragma once

#include "frame/error.h"
#include "kernels/vector_contract.h"
#include "level2/complex_gbmv.h"
#include "level2/complex_gemv.h"
#include "level2/complex_gpmv.h"
#include "level2/split.h"
#include "level2/triangular.h"
#include "level2/triangular_blocks.h"
#include "platform/workspace.h"

namespace qm::l2::tri {

// op(A) as the kernels of the general products name it, and as their Trans
// code: C is the conjugate transpose (113), Nc the conjugate (114).
constexpr l2c::Fam fam_of(Op o) {
  return o == Op::N ? l2c::Fam::N : o == Op::T ? l2c::Fam::T : o == Op::C ? l2c::Fam::C : l2c::Fam::Nc;
}
constexpr int code_of(Op o) {
  return o == Op::N ? CblasNoTrans : o == Op::T ? CblasTrans : o == Op::C ? CblasConjTrans
                                                                           : CblasConjNoTrans;
}

// Products add through the alpha-one, beta-one kernels (a wide set's, on
// full and packed storage, where it has them, shared by the threads); solves
// subtract through a wide set's subtracting kernels (shared too) or the
// general drivers with alpha -1 and beta 1. The baseline's full-storage
// solves stage in the buffer the driver took for them (the work of the
// call's context), so a GEMV update never fails half-way.
template <class C, Store S> struct ComplexUpdates {
  static int i(idx v) { return static_cast<int>(v); }
  // Real multiply-adds of a complex product.
  static constexpr idx kTermWork = 4;
  // A wide set's packed block product, adding or subtracting; null in the
  // baseline.
  template <bool Upper, l2c::Fam F, bool Sub> static auto packed_kernel() {
    return kernels::vector_set<C>().gpmv[Upper ? 0 : 1][static_cast<int>(F)][Sub];
  }
  // A wide kernel's call k(m, n, a, ld, in, out), its outputs shared by the
  // threads: each element keeps its order wherever a cut falls.
  // `weight`: real multiply-adds of an element's term, as the split counts
  // them (kTermWork for a solve: its updates share out as the GEMV
  // driver's).
  template <bool Upper, Op O, bool Share = true, class K>
  static void shared(idx m, idx n, const Piece<C> &p, const C *in, C *out, const K &k, idx weight = 1) {
    if constexpr (!Share) return k(m, n, p.a, p.ld, in, out);
    split_outputs(m, n * weight, transposed(O) ? 4 : 8, [&](idx o0, idx len) {
      const C *a = p.a + o0;
      idx ld = p.ld;
      if constexpr (transposed(O) && S == Store::packed)
        a = p.a + packed_at(Upper, p.ld, 0, o0), ld = packed_ld(Upper, p.ld, o0);
      else if constexpr (transposed(O))
        a = p.a + o0 * p.ld;
      k(len, n, a, ld, in, out + o0);
    });
  }
  // Share false: on the calling thread.
  template <bool Upper, Op O, bool Share = true> static void add(const Piece<C> &p) {
    constexpr l2c::Fam F = fam_of(O);
    constexpr auto B = l2c::Beta::one;
    const C one = l2c::one<C>();
    // Output and input of the call: xr += B*xc, or xc += op(B)*xr.
    const idx m = transposed(O) ? p.cols : p.rows, n = transposed(O) ? p.rows : p.cols;
    const C *in = transposed(O) ? p.xr : p.xc;
    C *out = transposed(O) ? p.xc : p.xr;
    if constexpr (S == Store::full) {
      // A wide set's kernel where it has one.
      if (const auto k = kernels::vector_set<C>().gemv[static_cast<int>(F)][static_cast<int>(B)])
        shared<Upper, O, Share>(m, n, p, in, out, [&](idx mm, idx nn, const C *a, idx ld, const C *x, C *y) {
          k(i(mm), i(nn), &one, a, i(ld), x, 1, &one, y, 1);
        });
      else
        l2c::gemv_kernel<C, F, B>(i(m), i(n), &one, p.a, i(p.ld), in, 1, &one, out, 1);
    }
    else if constexpr (S == Store::band)
      l2c::gbmv_fixed<C, F, B>(i(m), i(n), i(p.kl), i(p.ku), &one, p.a, i(p.ld), in, 1, &one, out, 1);
    else if (const auto k = packed_kernel<Upper, F, false>())
      shared<Upper, O, Share>(m, n, p, in, out, [&](idx mm, idx nn, const C *a, idx ld, const C *x, C *y) {
        k(i(mm), i(nn), a, i(ld), x, y);
      });
    else
      l2c::gpmv_fixed<C, !Upper, F, B>(i(m), i(n), &one, p.a, i(p.ld), in, 1, &one, out, 1);
  }
  template <bool Upper, Op O> static bool sub(const Piece<C> &p, const void *work) {
    constexpr int code = code_of(O);
    const C one = l2c::one<C>(), minus = {-1, 0};
    const idx m = transposed(O) ? p.cols : p.rows, n = transposed(O) ? p.rows : p.cols;
    const C *in = transposed(O) ? p.xr : p.xc;
    C *out = transposed(O) ? p.xc : p.xr;
    if constexpr (S == Store::full) {
      if (const auto k = kernels::vector_set<C>().gemv_sub[static_cast<int>(fam_of(O))]) {
        shared<Upper, O>(m, n, p, in, out, [&](idx mm, idx nn, const C *a, idx ld, const C *x, C *y) {
          k(i(mm), i(nn), a, i(ld), x, y);
        }, kTermWork);
        return true;
      }
      return l2c::gemv_status<C>(code, i(m), i(n), &minus, p.a, i(p.ld), in, 1, &one, out, 1,
                                 static_cast<const l2c::GemvWork<C> *>(work));
    }
    else if constexpr (S == Store::band)
      l2c::gbmv_plain<C>(code, i(m), i(n), i(p.kl), i(p.ku), &minus, p.a, i(p.ld), in, 1, &one, out, 1);
    else if (const auto k = packed_kernel<Upper, fam_of(O), true>()) {
      shared<Upper, O>(m, n, p, in, out, [&](idx mm, idx nn, const C *a, idx ld, const C *x, C *y) {
        k(i(mm), i(nn), a, i(ld), x, y);
      }, kTermWork);
    }
    else
      l2c::gpmv<C>(Upper ? CblasUpper : CblasLower, code, i(m), i(n), &minus, p.a, i(p.ld), in, 1,
                   &one, out, 1);
    return true;
  }
};

template <> struct Updates<ccomplex, Store::full> : ComplexUpdates<ccomplex, Store::full> {};
template <> struct Updates<ccomplex, Store::band> : ComplexUpdates<ccomplex, Store::band> {};
template <> struct Updates<ccomplex, Store::packed> : ComplexUpdates<ccomplex, Store::packed> {};
template <> struct Updates<zcomplex, Store::full> : ComplexUpdates<zcomplex, Store::full> {};
template <> struct Updates<zcomplex, Store::band> : ComplexUpdates<zcomplex, Store::band> {};
template <> struct Updates<zcomplex, Store::packed> : ComplexUpdates<zcomplex, Store::packed> {};

// Block sizes: those of the complex GEMV driver (its rows of y without a
// transpose, its rows of x with one).
template <class C> struct ComplexBlocks {
  static constexpr idx n = l2c::per<C, idx>(1024, 480), t = l2c::per<C, idx>(1036, 511);
};
// Diagonal blocks of a wide set's solves, which take the long-run walk
// (measured at n = 2000: on one thread 8 or 16 ran up to a tenth faster on
// the transposes, but updates that narrow hardly share out over the
// threads, where 64 kept the pace of the halving walk's large updates).
inline constexpr idx kComplexLongRunBlock = 64;

// The driver: N = 0 returns at once; a strided x is gathered into an
// aligned contiguous copy and scattered back. A full-storage solve past one
// leaf on the baseline also takes the staging its GEMV updates need, before
// x is touched.
// A buffer that cannot be had is reported (the copy at the driver's site,
// the staging as the GEMV driver reports it) and x is left as it was.
template <class C, Store S, Work W>
  requires is_complex_v<C>
void drive(int uplo, int trans, int diag, int N, const Tri<C> &A, C *X, int incX,
           const FailureSite &site) {
  if (N <= 0) return;
  const idx n = N;
  using B = ComplexBlocks<C>;
  const auto &set = kernels::vector_set<C>();
  if constexpr (W == Work::product && S != Store::band) {
    // A refused workspace leaves the walk below, with its own bits.
    const bool wide = S == Store::full ? set.gemv[0][static_cast<int>(l2c::Beta::one)] != nullptr
                                       : set.gpmv[0][0][0] != nullptr;
    if (try_blocked_product<C, S>(
            wide, uplo, trans, diag, n, A, X, incX, [&](C *x, const C *from) { l2c::vcopy(N, from, incX, x, 1); },
            [&](C *to, const C *x) { l2c::vcopy(N, x, 1, to, incX); }))
      return;
  }
  platform::Aligned<C> copy;
  if (incX != 1) {
    copy = platform::ws_aligned<C>(static_cast<std::size_t>(n));
    if (!copy) return report_internal(site);
  }
  // A wide set's solves subtract through its own kernels, which need no
  // staging, and take the long-run walk: the halving walk's updates go down
  // to short runs of rows, and its blocks of the GEMV driver's size leave
  // most of the triangle to them.
  const bool long_runs = W == Work::solve && (S == Store::full     ? set.gemv_sub[0] != nullptr
                                              : S == Store::packed ? set.gpmv[0][0][1] != nullptr
                                                                   : false);
  l2c::GemvWork<C> work;
  const bool staged = W == Work::solve && S == Store::full && n > kLeafOf<C> && !long_runs;
  if (staged) {
    work = l2c::gemv_unit_work<C>(n);
    if (!work.x) return platform::ws_free(copy.raw);
  }
  const Ctx<C> c{staged ? &work : nullptr, long_runs};
  const idx nb_n = long_runs ? kComplexLongRunBlock : B::n, nb_t = long_runs ? kComplexLongRunBlock : B::t;
  C *x = copy ? copy.data : X;
  if (copy) l2c::vcopy(N, X, incX, x, 1);
  const auto whole = S == Store::band ? band_kernel<C, W>(set, uplo, trans, n) : nullptr;
  if (whole) whole(N, static_cast<int>(A.k), diag != CblasNonUnit, A.a, static_cast<int>(A.ld), x);
  else run_case<C, S, W>(uplo, trans, diag, n, A, x, nb_n, nb_t, c);
  if (copy) l2c::vcopy(N, x, 1, X, incX);
  platform::ws_free(work.x.raw);
  platform::ws_free(copy.raw);
}

}  // namespace qm::l2::tri

// The column-major drivers, called by the CBLAS front ends after their
// checks: X at the first logical element, Trans 111 to 114.
#define QM_CTRI_DRIVERS(p, T)                                                                  \
  void TVX_##p##trmv(int Uplo, int Trans, int Diag, int N, const T *A, int lda, T *X,         \
                     int incX);                                                                \
  void TVX_##p##trsv(int Uplo, int Trans, int Diag, int N, const T *A, int lda, T *X,         \
                     int incX);                                                                \
  void TVX_##p##tbmv(int Uplo, int Trans, int Diag, int N, int K, const T *A, int lda, T *X,  \
                     int incX);                                                                \
  void TVX_##p##tbsv(int Uplo, int Trans, int Diag, int N, int K, const T *A, int lda, T *X,  \
                     int incX);                                                                \
  void TVX_##p##tpmv(int Uplo, int Trans, int Diag, int N, const T *Ap, T *X, int incX);      \
  void TVX_##p##tpsv(int Uplo, int Trans, int Diag, int N, const T *Ap, T *X, int incX)
QM_CTRI_DRIVERS(c, qm::ccomplex);
QM_CTRI_DRIVERS(z, qm::zcomplex);
#undef QM_CTRI_DRIVERS
