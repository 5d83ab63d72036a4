// The complex drivers with a zero beta over a C of NaN and Inf, on one and
// on four threads: GEMM, SYMM and HEMM, SYRK, HERK, SYR2K and HER2K store
// the product (nothing of the old C reaches it) and write only their
// output; the public routines, both orders, likewise.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "cl3_util.h"
#include "level3/complex/cgemm_mt.h"
#include "level3/complex/crank_mt.h"
#include "level3/complex/csymm_mt.h"

namespace qmtest {
namespace {

using qm::idx;

// Checks that a zero beta overwrites C instead of multiplying it, which NaN and Inf make visible
// because 0 * NaN is NaN. The first half works on the internal drivers: a Problem builds the
// operands of one Case, run() picks the driver, and check() compares C with a direct long sum and
// the rest of the buffer with its snapshot. The second half repeats this through the CBLAS
// routines for both storage orders, with its own inline oracle. In both, C is poisoned and its
// snapshot taken before the call, or the check for stray writes would have nothing to compare
// with.
template <class T>
using R = real_t<T>;

// The order matters: name() and the driver table in run() index by it, rank() takes everything
// from syrk on, and run() takes everything from syr2k on as having two operands.
enum class Kind { gemm, symm, hemm, syrk, herk, syr2k, her2k };
const char *name(Kind k) {
  const char *names[] = {"gemm", "symm", "hemm", "syrk", "herk", "syr2k", "her2k"};
  return names[static_cast<int>(k)];
}
bool rank(Kind k) { return k >= Kind::syrk; }
bool hermitian(Kind k) { return k == Kind::hemm || k == Kind::herk || k == Kind::her2k; }

// GEMM: opt1, opt2 = TransA, TransB. SYMM/HEMM: Side, Uplo. Rank-K: Uplo,
// Trans (m unused, n the order).
struct Case {
  // Dimensions a kind does not use are 0 in the table, so the maximum taken in check() still
  // works.
  Kind kind;
  int m, n, k, opt1, opt2;
};

template <class T>
void poison(CMat<T> &C) {
  const R<T> nan = std::numeric_limits<R<T>>::quiet_NaN(), inf = std::numeric_limits<R<T>>::infinity();
  // This covers the whole buffer, including the padding and the triangle a rank-K call must leave
  // alone. Indices 3, 10, 17 and so on get infinities, the others NaN.
  for (std::size_t i = 0; i < C.buf.size(); ++i) C.buf.set(i, i % 7 == 3 ? T{-inf, inf} : T{nan, nan});
  C.buf.snapshot();
}

// The operands of a case and the oracle of C(i, j).
template <class T>
struct Problem {
  Case c;
  int rows, cols;  // of C
  CMat<T> A, B;
  T alpha = make<T>(0.625, -1.25);
  explicit Problem(const Case &cs)
      : c(cs), rows(rank(cs.kind) ? cs.n : cs.m), cols(cs.n), A(a_rows(cs), a_cols(cs), a_rows(cs) + 1),
        B(b_rows(cs), b_cols(cs), b_rows(cs) + 2) {
    A.fill(11 + static_cast<int>(cs.kind)), B.fill(23 + cs.k);
    // HERK takes a real alpha; a complex one would make the oracle's diagonal complex, while HER2K
    // keeps the imaginary part.
    if (cs.kind == Kind::herk) alpha.imag = 0;
  }
  // Meaningful for GEMM's B and for the rank-K kinds; for SYMM and HEMM opt2 is the Uplo, so they
  // must not come here.
  static bool trans(const Case &c) { return c.opt2 != CblasNoTrans; }
  static int a_rows(const Case &c) {
    switch (c.kind) {
      case Kind::gemm: return c.opt1 == CblasNoTrans ? c.m : c.k;
      case Kind::symm:
      // The symmetric operand is square, of order m on the left and n on the right: {symm, 37, 29,
      // Right} has a 29 x 29 A.
      case Kind::hemm: return c.opt1 == CblasLeft ? c.m : c.n;
      default: return trans(c) ? c.k : c.n;
    }
  }
  static int a_cols(const Case &c) {
    switch (c.kind) {
      case Kind::gemm: return c.opt1 == CblasNoTrans ? c.k : c.m;
      case Kind::symm:
      case Kind::hemm: return a_rows(c);
      default: return trans(c) ? c.n : c.k;
    }
  }
  static int b_rows(const Case &c) {
    if (c.kind == Kind::gemm) return c.opt2 == CblasNoTrans ? c.k : c.n;
    if (c.kind == Kind::symm || c.kind == Kind::hemm) return c.m;
    // The second operand of SYR2K and HER2K has the shape of A. SYRK and HERK get a B as well,
    // which run() never passes on.
    return a_rows(c);
  }
  static int b_cols(const Case &c) {
    if (c.kind == Kind::gemm) return c.opt2 == CblasNoTrans ? c.n : c.k;
    if (c.kind == Kind::symm || c.kind == Kind::hemm) return c.n;
    return a_cols(c);
  }
  // For the rank-K kinds opt1 is the Uplo, and the diagonal belongs to the output in both
  // triangles.
  bool in_output(int i, int j) const {
    if (!rank(c.kind)) return true;
    return c.opt1 == CblasUpper ? i <= j : i >= j;
  }
  // S(r, q) from the stored triangle of A.
  lcplx sym(int r, int q) const {
    const bool he = c.kind == Kind::hemm;
    // HEMM counts the diagonal as real whatever imaginary part is stored, so the oracle drops it.
    if (r == q) return he ? lcplx(A.at(r, r).real()) : A.at(r, r);
    const bool stored = c.opt2 == CblasUpper ? r < q : r > q;
    if (stored) return A.at(r, q);
    // The other triangle is mirrored: with Upper, S(2, 0) is read from A(0, 2), conjugated for
    // HEMM. A driver that read the unstored triangle would differ from this.
    return he ? std::conj(A.at(q, r)) : A.at(q, r);
  }
  // Row i of op(X) at depth q, before any conjugation.
  lcplx row(const CMat<T> &X, int i, int q) const { return trans(c) ? X.at(q, i) : X.at(i, q); }
  void oracle(int i, int j, lcplx &want, long double &mag) const {
    want = 0, mag = 0;
    const lcplx al = wide(alpha);
    // mag sums the sizes of the terms and goes to near() with want: where terms cancel, the
    // rounding error follows their sizes and not the small result.
    auto add = [&](lcplx t) { want += t, mag += std::abs(t); };
    const bool ct = trans(c);  // HERK/HER2K: ConjTrans, the conjugate on the left factor
    switch (c.kind) {
      case Kind::gemm:
        for (int q = 0; q < c.k; ++q) add(al * op_at(A, c.opt1, i, q) * op_at(B, c.opt2, q, j));
        break;
      case Kind::symm:
      case Kind::hemm:
        if (c.opt1 == CblasLeft)
          for (int q = 0; q < c.m; ++q) add(al * sym(i, q) * B.at(q, j));
        else
          for (int q = 0; q < c.n; ++q) add(al * B.at(i, q) * sym(q, j));
        break;
      case Kind::syrk:
        // With k 0 the loop adds nothing and want stays 0, so the driver has to replace the NaN by
        // zeros even though there is no product.
        for (int q = 0; q < c.k; ++q) add(al * row(A, i, q) * row(A, j, q));
        break;
      case Kind::herk:
        for (int q = 0; q < c.k; ++q)
          add(al * (ct ? std::conj(row(A, i, q)) * row(A, j, q) : row(A, i, q) * std::conj(row(A, j, q))));
        break;
      case Kind::syr2k:
        for (int q = 0; q < c.k; ++q) {
          add(al * row(A, i, q) * row(B, j, q));
          add(al * row(B, i, q) * row(A, j, q));
        }
        break;
      case Kind::her2k:
        for (int q = 0; q < c.k; ++q) {
          const lcplx a = row(A, i, q), b = row(B, i, q), aj = row(A, j, q), bj = row(B, j, q);
          add(al * (ct ? std::conj(a) * bj : a * std::conj(bj)));
          // The second term takes the conjugate of alpha. It makes the two terms conjugates of
          // each other when i equals j, which is why the diagonal comes out real.
          add(std::conj(al) * (ct ? std::conj(b) * aj : b * std::conj(aj)));
        }
        break;
    }
  }
  void run(CMat<T> &C, int threads) {
    const T zero = make<T>(0, 0);
    const int n = c.n, k = c.k;
    if (c.kind == Kind::gemm) {
      qm::l3c::gemm_mt<T>(c.opt1, c.opt2, c.m, n, k, &alpha, A.data(), A.ld, B.data(), B.ld, &zero, C.data(),
                          C.ld, threads);
    } else if (!rank(c.kind)) {
      (c.kind == Kind::hemm ? qm::l3c::symm_mt<T, true> : qm::l3c::symm_mt<T, false>)(
          c.opt1, c.opt2, c.m, n, &alpha, A.data(), A.ld, B.data(), B.ld, &zero, C.data(), C.ld, threads);
    } else {
      // syrk, herk, syr2k, her2k in the order of Kind; rank-K takes A twice.
      constexpr decltype(&qm::l3c::rank_mt<T, false, false>) drivers[] = {
          qm::l3c::rank_mt<T, false, false>, qm::l3c::rank_mt<T, true, false>, qm::l3c::rank_mt<T, false, true>,
          qm::l3c::rank_mt<T, true, true>};
      // For a single operand, A and its leading dimension are passed twice, and the driver's
      // second template flag is false.
      const bool two = c.kind >= Kind::syr2k;
      // Subtracting syrk turns the kind into a table index from 0 to 3: her2k is 6 - 3 = 3, the
      // entry with both flags true.
      drivers[static_cast<int>(c.kind) - static_cast<int>(Kind::syrk)](
          c.opt1, c.opt2, n, k, alpha, A.data(), A.ld, two ? B.data() : A.data(), two ? B.ld : A.ld, zero,
          C.data(), C.ld, threads);
    }
  }
  // C after the call: the oracle inside the output, the old bits outside.
  ::testing::AssertionResult check(const CMat<T> &C) const {
    std::set<std::size_t> out;
    for (int j = 0; j < cols; ++j)
      for (int i = 0; i < rows; ++i) {
        if (!in_output(i, j)) continue;
        // Positions are counted in the buffer with the leading dimension, so the padding rows
        // between columns are never in the set.
        out.insert(i + static_cast<std::size_t>(j) * C.ld);
        lcplx want;
        long double mag;
        oracle(i, j, want, mag);
        const T got = C.get(i, j);
        // The factor 2 covers SYR2K and HER2K, which add two products per step: a 37 x 29 x 45
        // case is allowed 2 * 45 = 90 terms.
        const long terms = 2L * std::max({c.m, c.n, c.k});
        if (!near<T>(got, want, mag, terms, i, j)) return near<T>(got, want, mag, terms, i, j);
        // This is stricter than the tolerance above: the imaginary part of a HERK or HER2K
        // diagonal must be exactly zero, not merely small. A leftover NaN fails too, since it
        // compares unequal to 0.
        if (hermitian(c.kind) && rank(c.kind) && i == j && got.imag != 0)
          return ::testing::AssertionFailure() << "diagonal " << i << " not real";
      }
    if (!C.buf.only_changed(out)) return ::testing::AssertionFailure() << "wrote outside the output";
    return ::testing::AssertionSuccess();
  }
};

const int N = CblasNoTrans, T_ = CblasTrans, H = CblasConjTrans, L = CblasLeft, Rt = CblasRight, U = CblasUpper,
          Lo = CblasLower;
// Small products, one tile, k-blocks and the threaded grids and recursion;
// a depth of 0 (the scaling road: zeros).
const Case kCases[] = {
    {Kind::gemm, 3, 4, 5, N, N},       {Kind::gemm, 37, 29, 45, H, T_},  {Kind::gemm, 130, 70, 300, N, H},
    {Kind::gemm, 7, 333, 65, T_, N},   {Kind::symm, 5, 4, 0, L, U},      {Kind::symm, 37, 29, 0, Rt, Lo},
    {Kind::symm, 150, 90, 0, L, Lo},   {Kind::hemm, 4, 5, 0, Rt, U},     {Kind::hemm, 41, 23, 0, L, U},
    {Kind::hemm, 70, 160, 0, Rt, Lo},  {Kind::syrk, 0, 5, 3, U, N},      {Kind::syrk, 0, 37, 45, Lo, T_},
    {Kind::syrk, 0, 90, 60, U, T_},    {Kind::herk, 0, 4, 6, Lo, H},     {Kind::herk, 0, 33, 20, U, N},
    {Kind::herk, 0, 101, 70, Lo, N},   {Kind::syr2k, 0, 5, 2, Lo, N},    {Kind::syr2k, 0, 29, 50, U, T_},
    {Kind::syr2k, 0, 80, 64, Lo, N},   {Kind::her2k, 0, 3, 5, U, H},     {Kind::her2k, 0, 35, 17, Lo, N},
    {Kind::her2k, 0, 97, 52, U, H},    {Kind::gemm, 6, 5, 0, N, N},      {Kind::herk, 0, 6, 0, U, N},
    {Kind::syr2k, 0, 7, 0, Lo, T_},
};

template <class T>
void every_case_on(int threads) {
  for (const Case &c : kCases) {
    // Operands and C are built anew for each case, so no case sees the output of an earlier one.
    Problem<T> p(c);
    CMat<T> C(p.rows, p.cols, p.rows + 3);
    poison(C);
    p.run(C, threads);
    ASSERT_TRUE(p.check(C)) << name(c.kind) << " " << c.m << "x" << c.n << "x" << c.k << " options " << c.opt1
                            << "," << c.opt2 << " on " << threads << " threads";
  }
}

TEST(BetaZeroDrivers, StoreTheProductOverNaN) {
  for (int threads : {1, 4}) {
    every_case_on<Z>(threads);
    every_case_on<Cf>(threads);
  }
}

// The public routines in both orders (all NoTrans, Left, Lower as the
// caller sees them): a row-major call runs the column-major drivers on the
// transposes, and C's NaN must go all the same.
enum Routine { gemm, symm, hemm, syrk, herk, syr2k, her2k };

template <class T>
void call(Routine r, CBLAS_ORDER o, int m, int n, int k, const T *al, R<T> ral, const T *A, int lda, const T *B,
          int ldb, T *C, int ldc) {
  // The conditional expressions below work because the single and double complex routines share
  // one signature, with scalars and arrays passed by pointer.
  constexpr bool z = sizeof(T) == sizeof(Z);
  const T zero = make<T>(0, 0);
  const R<T> rzero = 0;
  const auto nt = CblasNoTrans;
  const auto lo = CblasLower;
  switch (r) {
    case gemm: (z ? cblas_zgemm : cblas_cgemm)(o, nt, nt, m, n, k, al, A, lda, B, ldb, &zero, C, ldc); break;
    case symm: (z ? cblas_zsymm : cblas_csymm)(o, CblasLeft, lo, m, n, al, A, lda, B, ldb, &zero, C, ldc); break;
    case hemm: (z ? cblas_zhemm : cblas_chemm)(o, CblasLeft, lo, m, n, al, A, lda, B, ldb, &zero, C, ldc); break;
    case syrk: (z ? cblas_zsyrk : cblas_csyrk)(o, lo, nt, n, k, al, A, lda, &zero, C, ldc); break;
    case herk:
      // HERK takes alpha and beta as real values, float or double, so its two routines differ in
      // type and need if constexpr in place of the conditional expression.
      if constexpr (z) cblas_zherk(o, lo, nt, n, k, ral, A, lda, rzero, C, ldc);
      else cblas_cherk(o, lo, nt, n, k, ral, A, lda, rzero, C, ldc);
      break;
    case syr2k: (z ? cblas_zsyr2k : cblas_csyr2k)(o, lo, nt, n, k, al, A, lda, B, ldb, &zero, C, ldc); break;
    case her2k:
      // HER2K mixes the two: alpha is complex and goes by pointer, beta is real and goes by value.
      if constexpr (z) cblas_zher2k(o, lo, nt, n, k, al, A, lda, B, ldb, rzero, C, ldc);
      else cblas_cher2k(o, lo, nt, n, k, al, A, lda, B, ldb, rzero, C, ldc);
      break;
  }
}

template <class T>
void public_routines() {
  const int m = 23, n = 19, k = 31;
  const T alpha = make<T>(1.5, 0.25);
  const R<T> ralpha = 0.75;
  for (CBLAS_ORDER order : {CblasColMajor, CblasRowMajor})
    for (Routine r : {gemm, symm, hemm, syrk, herk, syr2k, her2k}) {
      // square relies on the order of Routine, where the rank-K routines come last.
      const bool col = order == CblasColMajor, square = r >= syrk, he = r == hemm;
      // A caller's r x c matrix in the order's storage, and its element (i, j).
      auto stored = [&](int rows, int cols, int seed) {
        // A row-major matrix is held as its transpose in column-major form: a 23 x 31 A in
        // row-major order becomes 31 x 23 with leading dimension 32, which is just what the
        // routine expects as lda.
        CMat<T> X(col ? rows : cols, col ? cols : rows, (col ? rows : cols) + 1);
        X.fill(seed);
        return X;
      };
      // Swapping the indices undoes that, so the oracle below is written once, in the caller's
      // terms, for both orders.
      auto el = [&](const CMat<T> &X, int i, int j) { return col ? X.at(i, j) : X.at(j, i); };
      // depth is the length of the inner sum: m for SYMM and HEMM, whose A is m x m on the left,
      // and k for the others.
      const int rows = square ? n : m, depth = r == symm || r == hemm ? m : k;
      // B is n x k (19 x 31) for the rank-K routines, 31 x 19 for GEMM and 23 x 19 for SYMM and
      // HEMM.
      CMat<T> A = stored(rows, depth, 3 + r), B = stored(square ? n : depth, square ? k : n, 5 + r);
      CMat<T> C(col ? rows : n, col ? n : rows, (col ? rows : n) + 2);
      poison(C);
      call<T>(r, order, m, n, k, &alpha, ralpha, A.data(), A.ld, B.data(), B.ld, C.data(), C.ld);
      std::set<std::size_t> out;
      // The oracle must use the scalar the routine was given, and call() passes HERK the real one.
      const lcplx al = r == herk ? lcplx(ralpha) : wide(alpha);
      for (int j = 0; j < n; ++j)
        for (int i = square ? j : 0; i < rows; ++i) {
          out.insert(col ? i + static_cast<std::size_t>(j) * C.ld : j + static_cast<std::size_t>(i) * C.ld);
          lcplx want = 0;
          long double mag = 0;
          auto add = [&](lcplx t) { want += t, mag += std::abs(t); };
          // The breaks inside leave the switch, not the loop, so each q adds its terms and the sum
          // goes on.
          for (int q = 0; q < depth; ++q) switch (r) {
              case gemm: add(al * el(A, i, q) * el(B, q, j)); break;
              case symm:
              case hemm: {
                // The element S(i, q) from the lower triangle: the diagonal (real part alone for
                // HEMM), the stored element below it, and above it the mirrored one, conjugated
                // for HEMM.
                const lcplx s = i == q  ? (he ? lcplx(el(A, i, i).real()) : el(A, i, i))
                                : i > q ? el(A, i, q)
                                        : (he ? std::conj(el(A, q, i)) : el(A, q, i));
                add(al * s * el(B, q, j));
                break;
              }
              case syrk: add(al * el(A, i, q) * el(A, j, q)); break;
              case herk: add(al * el(A, i, q) * std::conj(el(A, j, q))); break;
              case syr2k:
                add(al * el(A, i, q) * el(B, j, q));
                add(al * el(B, i, q) * el(A, j, q));
                break;
              case her2k:
                add(al * el(A, i, q) * std::conj(el(B, j, q)));
                add(std::conj(al) * el(B, i, q) * std::conj(el(A, j, q)));
                break;
            }
          const T got = col ? C.get(i, j) : C.get(j, i);
          ASSERT_TRUE(near<T>(got, want, mag, 2 * depth, i, j)) << "routine " << r << (col ? " column" : " row")
                                                                << "-major";
          // Equality with 0 again, not a tolerance, now for both storage orders.
          if ((r == herk || r == her2k) && i == j) ASSERT_EQ(got.imag, 0);
        }
      // Checked after the loops, once out holds each position the routine may write; for the
      // rank-K routines the opposite triangle must still hold its poison.
      EXPECT_TRUE(C.buf.only_changed(out)) << "routine " << r << (col ? " column" : " row") << "-major";
    }
}

TEST(BetaZeroDrivers, PublicRoutinesStoreTheProductOverNaN) {
  public_routines<Z>();
  public_routines<Cf>();
}

}  // namespace
}  // namespace qmtest
