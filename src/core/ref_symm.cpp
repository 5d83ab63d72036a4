/*
 * Computes C := alpha·A·B + beta·C or alpha·B·A + beta·C for complex A of which one triangle is
 * stored. refsymm settles the calls that need no product, then picks one of four loops by side and
 * triangle; the loops can also be called directly. Each element of C must get its beta step before
 * any product term is added, and the loop orders follow from that. C is written while A and B are
 * still being read, so it must not overlap them.
 */
#include "core/ref_symm.h"

namespace qm::core {
namespace {

// The beta step of one element: exactly zero clears it (NaN included),
// exactly one leaves it, anything else (NaN parts included) multiplies.
template <class T>
struct BetaStep {
  Sc kind;
  T beta;
  // Zero is tested before one, and a beta with NaN parts matches neither and lands in Gen.
  // Classifying once here spares the element loops both comparisons.
  explicit BetaStep(T b) : kind(is_zero(b) ? Sc::Zero : is_one(b) ? Sc::One : Sc::Gen), beta(b) {}
  void operator()(T &c) const {
    if (kind == Sc::Zero)
      c = T{0, 0};
    else if (kind == Sc::Gen)
      c = cmul(beta, c);
  }
};

}  // namespace

template <class T, bool He, Side S, Uplo U>
void refsymm_loop(int M, int N, const T *alpha, const T *A, int lda, const T *B, int ldb,
                  const T *beta, T *C, int ldc) {
  // Catches negative sizes too, which refsymm passes on when alpha is nonzero. Alpha 0 is not
  // special here: a direct call still multiplies, so a NaN in A or B reaches C.
  if (M < 1 || N < 1) return;
  const T al = *alpha;
  const BetaStep<T> step(*beta);
  const idx la = lda, lb = ldb, lc = ldc;
  auto a = [&](idx r, idx c) { return A[r + c * la]; };

  if constexpr (S == Side::L) {
    // Row i of column j: its beta step, its diagonal term, its own
    // alpha·t1; rows visited later add A(k,i)·t0 into it.
    for (idx j = 0; j < N; ++j) {
      const T *b = B + j * lb;
      T *c = C + j * lc;
      for (idx n = 0; n < M; ++n) {
        // Row i adds into the rows k on its stored side, and those must already have had their
        // beta step. Hence lower runs bottom up and upper top down: for lower with M = 3 the order
        // is 2, 1, 0, and row 0 adds into rows 1 and 2.
        const idx i = U == Uplo::L ? M - 1 - n : n;
        const T t0 = cmul(al, b[i]);
        T t1{0, 0};
        const idx k0 = U == Uplo::L ? i + 1 : 0, k1 = U == Uplo::L ? M : i;
        for (idx k = k0; k < k1; ++k) {
          const T aki = a(k, i);
          c[k] = cadd(c[k], cmul(aki, t0));
          // Each stored element serves twice: as A(k,i) for row k above, and here as its mirror
          // A(i,k), conjugated when Hermitian.
          t1 = cadd(t1, cmul(b[k], maybe_conj<He>(aki)));
        }
        step(c[i]);
        if constexpr (He) {
          // Scaling both parts by the real d is not the same as cmul with a zero imaginary part:
          // an infinite t0.imag times 0 would put NaN into the real part.
          const auto d = a(i, i).real;
          c[i] = cadd(c[i], T{t0.real * d, t0.imag * d});
        } else {
          c[i] = cadd(c[i], cmul(a(i, i), t0));
        }
        c[i] = cadd(c[i], cmul(al, t1));
      }
    }
  } else {
    // a(k,j) of the full matrix from the stored triangle.
    auto full = [&](idx k, idx j) {
      // For upper storage, the element (2,1) lies outside the triangle and is read as A(1,2),
      // conjugated when Hermitian.
      const bool stored = U == Uplo::U ? k <= j : k >= j;
      return stored ? a(k, j) : maybe_conj<He>(a(j, k));
    };
    auto add_column = [&](idx j, idx k, T t) {
      const T *b = B + k * lb;
      T *c = C + j * lc;
      for (idx i = 0; i < M; ++i) c[i] = cadd(c[i], cmul(b[i], t));
    };
    for (idx j = 0; j < N; ++j) {
      T t;
      if constexpr (He) {
        // The diagonal bypasses full, which would return the stored imaginary part as well.
        const auto d = a(j, j).real;
        t = T{al.real * d, al.imag * d};
      } else {
        t = cmul(al, a(j, j));
      }
      T *c = C + j * lc;
      const T *b = B + j * lb;
      for (idx i = 0; i < M; ++i) {
        // Beta and the diagonal term share this first pass over column j; add_column knows nothing
        // of beta, so it may run only afterwards.
        step(c[i]);
        c[i] = cadd(c[i], cmul(b[i], t));
      }
      for (idx k = 0; k < j; ++k) add_column(j, k, cmul(al, full(k, j)));
      for (idx k = j + 1; k < N; ++k) add_column(j, k, cmul(al, full(k, j)));
    }
  }
}

template <class T, bool He>
void refsymm(int side, int uplo, int M, int N, const T *alpha, const T *A, int lda, const T *B,
             int ldb, const T *beta, T *C, int ldc) {
  if (M == 0 || N == 0) return;
  const T al = *alpha, be = *beta;
  if (is_zero(al)) {
    // With alpha 0, neither A nor B is read, and beta 1 leaves C unwritten.
    if (is_one(be) || M < 1 || N < 1) return;
    const BetaStep<T> step(be);
    for (idx j = 0; j < N; ++j)
      for (idx i = 0; i < M; ++i) step(C[i + j * idx{ldc}]);
    return;
  }
  const bool left = side == CblasLeft, upper = uplo == CblasUpper;
  auto *loop = left ? (upper ? refsymm_loop<T, He, Side::L, Uplo::U> : refsymm_loop<T, He, Side::L, Uplo::L>)
                    : (upper ? refsymm_loop<T, He, Side::R, Uplo::U> : refsymm_loop<T, He, Side::R, Uplo::L>);
  loop(M, N, &al, A, lda, B, ldb, &be, C, ldc);
}

// Both precisions and both kinds are instantiated with their four loops, matching the names bound
// in the header.
template decltype(refsymm<ccomplex, false>) refsymm<ccomplex, false>;
template decltype(refsymm_loop<ccomplex, false, Side::L, Uplo::L>) refsymm_loop<ccomplex, false, Side::L, Uplo::L>;
template decltype(refsymm_loop<ccomplex, false, Side::L, Uplo::U>) refsymm_loop<ccomplex, false, Side::L, Uplo::U>;
template decltype(refsymm_loop<ccomplex, false, Side::R, Uplo::L>) refsymm_loop<ccomplex, false, Side::R, Uplo::L>;
template decltype(refsymm_loop<ccomplex, false, Side::R, Uplo::U>) refsymm_loop<ccomplex, false, Side::R, Uplo::U>;
template decltype(refsymm<ccomplex, true>) refsymm<ccomplex, true>;
template decltype(refsymm_loop<ccomplex, true, Side::L, Uplo::L>) refsymm_loop<ccomplex, true, Side::L, Uplo::L>;
template decltype(refsymm_loop<ccomplex, true, Side::L, Uplo::U>) refsymm_loop<ccomplex, true, Side::L, Uplo::U>;
template decltype(refsymm_loop<ccomplex, true, Side::R, Uplo::L>) refsymm_loop<ccomplex, true, Side::R, Uplo::L>;
template decltype(refsymm_loop<ccomplex, true, Side::R, Uplo::U>) refsymm_loop<ccomplex, true, Side::R, Uplo::U>;
template decltype(refsymm<zcomplex, false>) refsymm<zcomplex, false>;
template decltype(refsymm_loop<zcomplex, false, Side::L, Uplo::L>) refsymm_loop<zcomplex, false, Side::L, Uplo::L>;
template decltype(refsymm_loop<zcomplex, false, Side::L, Uplo::U>) refsymm_loop<zcomplex, false, Side::L, Uplo::U>;
template decltype(refsymm_loop<zcomplex, false, Side::R, Uplo::L>) refsymm_loop<zcomplex, false, Side::R, Uplo::L>;
template decltype(refsymm_loop<zcomplex, false, Side::R, Uplo::U>) refsymm_loop<zcomplex, false, Side::R, Uplo::U>;
template decltype(refsymm<zcomplex, true>) refsymm<zcomplex, true>;
template decltype(refsymm_loop<zcomplex, true, Side::L, Uplo::L>) refsymm_loop<zcomplex, true, Side::L, Uplo::L>;
template decltype(refsymm_loop<zcomplex, true, Side::L, Uplo::U>) refsymm_loop<zcomplex, true, Side::L, Uplo::U>;
template decltype(refsymm_loop<zcomplex, true, Side::R, Uplo::L>) refsymm_loop<zcomplex, true, Side::R, Uplo::L>;
template decltype(refsymm_loop<zcomplex, true, Side::R, Uplo::U>) refsymm_loop<zcomplex, true, Side::R, Uplo::U>;

}  // namespace qm::core
