// The rank-K and rank-2K cases of the tests: operands in guarded buffers
// in the caller's order, one call through the front end (or the internal
// driver with an explicit thread count), and the long-double oracle of the
// stored triangle. The other triangle holds NaN and must keep it; a
// Hermitian diagonal must come out real.
#pragma once

#include <cmath>
#include <limits>
#include <vector>

#include "../level3_complex/cl3_util.h"
#include "level3/complex/crank_mt.h"

namespace qmtest {

enum class Op { syrk, herk, syr2k, her2k };
constexpr bool hermitian(Op op) { return op == Op::herk || op == Op::her2k; }
constexpr bool two(Op op) { return op == Op::syr2k || op == Op::her2k; }
constexpr Op kOps[] = {Op::syrk, Op::herk, Op::syr2k, Op::her2k};

// Only declared, so an element type other than Z and Cf fails to compile here.
template <class T>
struct RankFns;
template <>
struct RankFns<Z> {
  static constexpr auto syrk = cblas_zsyrk;
  static constexpr auto herk = cblas_zherk;
  static constexpr auto syr2k = cblas_zsyr2k;
  static constexpr auto her2k = cblas_zher2k;
};
template <>
struct RankFns<Cf> {
  static constexpr auto syrk = cblas_csyrk;
  static constexpr auto herk = cblas_cherk;
  static constexpr auto syr2k = cblas_csyr2k;
  static constexpr auto her2k = cblas_cher2k;
};

// The transposing option of an operation.
constexpr int tx(Op op) { return hermitian(op) ? CblasConjTrans : CblasTrans; }

// An aggregate: tests brace-initialise op, order, uplo, trans, n, k and sometimes shift by
// position, then assign the rest by name. A new field belongs after these, or the existing
// initialisers change meaning.
template <class T>
struct RankCase {
  Op op;
  int order, uplo, trans, n, k;
  std::size_t shift = 0;
  // Hermitian routines take the real parts of alpha (HERK) and beta.
  T alpha = make<T>(0.75, -0.5), beta = make<T>(-0.25, 0.5);
  int threads = 0;  // above 0: the internal driver (column-major) with that count
  bool ints = false;

  bool col() const { return order == CblasColMajor; }
  bool he() const { return hermitian(op); }
  // HERK's alpha is real, so the default 0.75 - 0.5i counts as 0.75; HER2K keeps its complex
  // alpha. The drivers and the oracle both take their scalars from al() and be().
  T al() const { return op == Op::herk ? make<T>(alpha.real, 0) : alpha; }
  T be() const { return he() ? make<T>(beta.real, 0) : beta; }
  // The operands as the caller sees them, n x k or k x n.
  int op_rows() const { return trans == CblasNoTrans ? n : k; }
  int op_cols() const { return trans == CblasNoTrans ? k : n; }
  // A row-major matrix is held as its column-major transpose: 2 x 3 with extra 1 becomes 3 x 2
  // with leading dimension 4. The leading dimension stays positive when a dimension is 0.
  CMat<T> stored(int r, int c, int extra) const {
    const int sr = col() ? r : c, sc = col() ? c : r;
    return CMat<T>(sr, sc, (sr > 0 ? sr : 1) + extra, shift);
  }
  T get(const CMat<T> &X, int r, int c) const { return col() ? X.get(r, c) : X.get(c, r); }
  void put(CMat<T> &X, int r, int c, T v) const { col() ? X.set(r, c, v) : X.set(c, r, v); }
  // The element number that buf.saved() and only_changed() work with: (1, 2) with leading
  // dimension 10 is 21 by columns and 12 by rows.
  std::size_t index(const CMat<T> &X, int r, int c) const {
    return col() ? r + static_cast<std::size_t>(c) * X.ld : c + static_cast<std::size_t>(r) * X.ld;
  }
  bool in_triangle(int i, int j) const { return uplo == CblasUpper ? i <= j : i >= j; }
  lcplx op_at(const CMat<T> &X, int r, int q) const {
    if (trans == CblasNoTrans) return wide(get(X, r, q));
    const lcplx v = wide(get(X, q, r));
    return trans == CblasConjTrans ? std::conj(v) : v;
  }

  struct Operands {
    CMat<T> A, B, C;
  };
  Operands make_operands(std::uint32_t seed) const {
    using R = real_t<T>;
    const R nan = std::numeric_limits<R>::quiet_NaN();
    Operands o{stored(op_rows(), op_cols(), 1), stored(op_rows(), op_cols(), 2), stored(n, n, 3)};
    o.A.fill(seed, ints), o.B.fill(seed + 1, ints), o.C.fill(seed + 2, ints);
    // The triangle the routine must leave alone. A read of it would carry NaN into the result, and
    // a write shows up in only_changed().
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i)
        if (!in_triangle(i, j)) put(o.C, i, j, make<T>(nan, nan));
    // Taken after the NaNs are in place, because expected() reads the old C from it and check()
    // compares against it. A test that edits C afterwards has to take it again.
    o.C.buf.snapshot();
    return o;
  }

  void call(Operands &o) const {
    const auto ord = static_cast<CBLAS_ORDER>(order);
    const auto up = static_cast<CBLAS_UPLO>(uplo);
    const auto tr = static_cast<CBLAS_TRANSPOSE>(trans);
    // rank_mt takes a B in every case, so the rank-K operations pass A a second time.
    T *a = o.A.data(), *b = two(op) ? o.B.data() : a, *c = o.C.data();
    const int lb = two(op) ? o.B.ld : o.A.ld;
    // The driver gets no order argument, so a case with threads set must be column-major.
    if (threads > 0) {
      using namespace qm::l3c;
      switch (op) {
        case Op::syrk:
          return rank_mt<T, false, false>(uplo, trans, n, k, al(), a, o.A.ld, b, lb, be(), c,
                                          o.C.ld, threads);
        case Op::herk:
          return rank_mt<T, true, false>(uplo, trans, n, k, al(), a, o.A.ld, b, lb, be(), c, o.C.ld,
                                         threads);
        case Op::syr2k:
          return rank_mt<T, false, true>(uplo, trans, n, k, al(), a, o.A.ld, b, lb, be(), c, o.C.ld,
                                         threads);
        case Op::her2k:
          return rank_mt<T, true, true>(uplo, trans, n, k, al(), a, o.A.ld, b, lb, be(), c, o.C.ld,
                                        threads);
      }
    }
    // The front end gets alpha and beta unreduced: complex scalars by address, the real ones of
    // the Hermitian routines by value.
    switch (op) {
      case Op::syrk:
        return RankFns<T>::syrk(ord, up, tr, n, k, &alpha, a, o.A.ld, &beta, c, o.C.ld);
      case Op::herk:
        return RankFns<T>::herk(ord, up, tr, n, k, alpha.real, a, o.A.ld, beta.real, c, o.C.ld);
      case Op::syr2k:
        return RankFns<T>::syr2k(ord, up, tr, n, k, &alpha, a, o.A.ld, b, lb, &beta, c, o.C.ld);
      case Op::her2k:
        return RankFns<T>::her2k(ord, up, tr, n, k, &alpha, a, o.A.ld, b, lb, beta.real, c, o.C.ld);
    }
  }

  // The expected element (i, j) of the triangle, the magnitude of its terms.
  std::pair<lcplx, long double> expected(const Operands &o, int i, int j) const {
    const CMat<T> &A = o.A, &B = two(op) ? o.B : o.A;
    // HER2K's second product carries conj(alpha), which makes the sum of the two products
    // Hermitian.
    const lcplx a1 = wide(al()), a2 = op == Op::her2k ? std::conj(a1) : a1;
    lcplx s = 0;
    long double mag = 0;
    for (int q = 0; q < k; ++q) {
      lcplx bj = op_at(B, j, q), aj = op_at(A, j, q);
      if (he()) bj = std::conj(bj), aj = std::conj(aj);
      lcplx t = a1 * op_at(A, i, q) * bj;
      // With A = (1, 2, 3), B = (4, 5, 6) and alpha 1, element (1, 0) is 2 * 4 + 5 * 1 = 13.
      if (two(op)) t += a2 * op_at(B, i, q) * aj;
      s += t, mag += std::abs(t);
    }
    // C already holds the result here, so the old value comes from the snapshot.
    lcplx c0 = wide(o.C.buf.saved(index(o.C, i, j)));
    if (he() && i == j) c0 = c0.real();
    // A zero beta drops the old element without multiplying, since 0 times NaN would be NaN.
    const lcplx bc = wide(be()) == lcplx(0) ? lcplx(0) : wide(be()) * c0;
    // The magnitude adds absolute values, so the tolerance does not shrink when terms cancel.
    return {s + bc, mag + std::abs(bc)};
  }

  // A failed ASSERT returns only from check(), so a test that loops over cases looks at
  // HasFatalFailure() itself.
  void run_and_check(std::uint32_t seed) const {
    Operands o = make_operands(seed);
    call(o);
    check(o);
  }

  void check(const Operands &o) const {
    // With no product to add and beta one, C must keep every bit, even the imaginary parts of a
    // Hermitian diagonal. The elements are then not compared and the set of permitted changes is
    // empty.
    const bool quick = (wide(al()) == lcplx(0) || k == 0) && wide(be()) == lcplx(1);
    std::set<std::size_t> tri;
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        if (!in_triangle(i, j)) continue;
        tri.insert(index(o.C, i, j));
        if (quick) continue;
        const auto [want, mag] = expected(o, i, j);
        const T got = get(o.C, i, j);
        // Up to two products for each q plus beta * C: K = 9 gives 19 terms.
        ASSERT_TRUE(near(got, want, mag, 2 * k + 1, i, j)) << describe();
        if (he() && i == j) ASSERT_TRUE(got.imag == 0) << describe();
      }
    ASSERT_TRUE(o.C.buf.only_changed(quick ? std::set<std::size_t>{} : tri)) << describe();
    ASSERT_TRUE(o.A.buf.only_changed({}) && o.B.buf.only_changed({}));
  }

  std::string describe() const {
    return "op " + std::to_string(static_cast<int>(op)) + " order " + std::to_string(order) +
           " uplo " + std::to_string(uplo) + " trans " + std::to_string(trans) + " n " +
           std::to_string(n) + " k " + std::to_string(k) + " shift " + std::to_string(shift) +
           " threads " + std::to_string(threads);
  }
};

}  // namespace qmtest
