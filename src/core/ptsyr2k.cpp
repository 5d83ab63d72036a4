#include "core/ptsyr2k.h"

#include "core/precision.h"
#include "core/pttrapezoid.h"
#include "core/serial_drivers.h"

namespace qm::core {
namespace {

// One trapezoid of the rank-2K update. A rectangle whose rows belong to
// the operand rows r and its columns to the operand rows c takes the pair
//   G(alpha, A_r, B_c, beta), then G(a2, B_r, A_c, one)
// with G the one-pair GEMM of the form (NT/TN, or NC/CN for HER2K) and a2
// alpha (SYR2K) or calpha (HER2K); the diagonal block goes to the serial
// driver, which for HER2K gets the real part of beta.
template <class T, bool Herm>
void r2k_leaf(const TVX_ptsyr2k_arg_t &a) {
  constexpr Op t = Herm ? Op::C : Op::T;
  const bool upper = a.Uplo != CblasLower, plain = a.Trans == CblasNoTrans;
  const TrapezoidRows r = trapezoid_rows(upper, plain, a.M, a.N);
  const idx sa = plain ? 1 : a.lda, sb = plain ? 1 : a.ldb;
  const T *A = static_cast<const T *>(a.A), *B = static_cast<const T *>(a.B);
  const T *alpha = static_cast<const T *>(a.alpha), *beta = static_cast<const T *>(a.beta);
  const T *a2 = Herm ? static_cast<const T *>(a.calpha) : alpha;
  const T one{1, 0};
  T *C = static_cast<T *>(a.C);
  auto at = [&](idx i, idx j) { return C + i + j * a.ldc; };
  auto gemm = [&](int p, int q, const T *al, const T *X, int ldx, const T *Y, int ldy, const T *be, T *Cp) {
    if (plain) piece_gemm<T, Op::N, t>(p, q, a.L, al, X, ldx, Y, ldy, be, Cp, a.ldc);
    else piece_gemm<T, t, Op::N>(p, q, a.L, al, X, ldx, Y, ldy, be, Cp, a.ldc);
  };
  walk_trapezoid(
      upper, a.M, a.N, a.K,
      [&](int p, int q, idx i, idx j) {
        gemm(p, q, alpha, A + r.of_row(i) * sa, a.lda, B + r.of_col(j) * sb, a.ldb, beta, at(i, j));
        gemm(p, q, a2, B + r.of_row(i) * sb, a.ldb, A + r.of_col(j) * sa, a.lda, &one, at(i, j));
      },
      [&](idx i, idx j) {
        const auto uplo = upper ? CblasUpper : CblasLower;
        const auto tr = plain ? CblasNoTrans : CblasTrans;
        const T *Ad = A + r.of_row(i) * sa, *Bd = B + r.of_row(i) * sb;
        if constexpr (Herm)
          her2k<T, true>(uplo, tr, a.K, a.L, alpha, Ad, a.lda, Bd, a.ldb, beta->real, at(i, j), a.ldc);
        else
          syr2k<T, true>(uplo, tr, a.K, a.L, alpha, Ad, a.lda, Bd, a.ldb, beta, at(i, j), a.ldc);
      });
}

}  // namespace

template <class T, bool Herm>
void *ptr2k0(void *p) {
  auto *node = static_cast<TVX_thread_node_t *>(p);
  TVX_wait_tree(node);
  r2k_leaf<T, Herm>(*static_cast<const TVX_ptsyr2k_arg_t *>(node->arg));
  TVX_signal_tree(node);
  return nullptr;
}

template void *ptr2k0<ccomplex, false>(void *);
template void *ptr2k0<ccomplex, true>(void *);
template void *ptr2k0<zcomplex, false>(void *);
template void *ptr2k0<zcomplex, true>(void *);

}  // namespace qm::core
