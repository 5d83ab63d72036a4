// A zero beta never reads C, in every complex kernel set this processor
// runs (the baseline and each wide one): the Scale kernels and the small
// products store the product over a C of NaN and Inf and leave the rest of
// the array alone, and so do the drivers' ways out when workspace is
// refused. A beta of (-0, 0) is zero too.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "cl3_util.h"
#include "kernels/complex_contract.h"
#include "level3/complex/cgemm_mt.h"
#include "level3/complex/crank_mt.h"
#include "level3/complex/csymm_mt.h"
#include "support/alloc_fail.h"
#include "support/recorder.h"

namespace qmtest {
namespace {

using qm::idx;

template <class T>
using R = real_t<T>;

// C's array (ld rows by cols) all NaN, with an Inf here and there.
template <class T>
void poison(CMat<T> &C) {
  // Multiplying by zero does not clear these values: 0 * NaN and 0 * Inf are both NaN, so a kernel
  // that computes beta * C leaves a NaN in its result.
  const R<T> nan = std::numeric_limits<R<T>>::quiet_NaN(), inf = std::numeric_limits<R<T>>::infinity();
  // Runs over the whole buffer, padding rows included; elements 2, 7, 12 and so on get the Inf
  // pair.
  for (std::size_t i = 0; i < C.buf.size(); ++i) C.buf.set(i, i % 5 == 2 ? T{inf, -inf} : T{nan, nan});
  // Must follow the fill: the later only_changed checks compare against this snapshot.
  C.buf.snapshot();
}

// -0.0 compares equal to 0 but has its sign bit set, so a zero test on the bit pattern would miss
// the last two. The small products use entry 1, (-0, 0).
template <class T>
const T kZeros[] = {make<T>(0, 0), make<T>(-0.0, 0), make<T>(0, -0.0)};

// The kernel pairs of a set with the shapes each may take.
template <class T>
void kernels_store_the_sum(const qm::kernels::ComplexKernelSet<T> &s) {
  const int mr = s.mr, u = s.k_unroll;
  struct Shape {
    bool aligned;
    int m, n, k;
  };
  // Aligned shapes keep m a multiple of mr and k a multiple of k_unroll; the unaligned ones break
  // up the row count or the depth. The k = 0 shape has an empty sum, so exact zeros must replace
  // the poison.
  const std::vector<Shape> shapes = {
      {false, 1, 1, 1},        {false, mr + 1, s.nr, 7}, {false, 2 * mr + 3, 1, 0},
      {false, mr - 1, s.nr, 33}, {true, mr, 1, u},       {true, 2 * mr, s.nr, 8 * u},
  };
  const T one = make<T>(1, 0);
  for (const Shape &sh : shapes) {
    // kb is B's leading dimension; with k = 0 it stays 1, so neither operand array is empty.
    const int m = sh.m, n = sh.n, k = sh.k, kb = std::max(k, 1);
    // mr - 1 is 0 for a set whose mr is 1.
    if (m < 1) continue;
    const std::vector<T> A = random_vector<T>(static_cast<std::size_t>(m) * kb, m + k);
    const std::vector<T> B = random_vector<T>(static_cast<std::size_t>(kb) * n, n + 3 * k);
    std::vector<R<T>> Ap(s.a_panel_elems(m, k) + 8), Bp(s.b_col_elems(k) * n + 8);
    // Both panels are counted in real numbers, not complex elements. B is packed with a scalar of
    // one, so the oracle below is the bare sum of A * B with no alpha.
    s.pack_a[0][0](m, k, A.data(), m, Ap.data());
    s.pack_b[0][0](k, n, B.data(), kb, Bp.data(), &one);
    // C is built and poisoned anew for each beta; a result left by the previous one would hide a
    // read of C.
    for (const T &beta : kZeros<T>) {
      // Four spare rows under each column stay poisoned and show a store that runs past row m.
      const int ldc = m + 4;
      CMat<T> C(m, n, ldc);
      poison(C);
      ASSERT_TRUE(!sh.aligned || s.c_aligned(C.data(), ldc));
      const qm::kernels::CKernelPair<T> &kp = sh.aligned ? s.aligned_c : s.unaligned_c;
      kp.scale(Ap.data(), Bp.data(), C.data(), ldc, m, n, k, &beta);
      for (int j = 0; j < n; ++j)
        for (int i = 0; i < m; ++i) {
          lcplx want = 0;
          // The sum of the magnitudes sets the tolerance, since terms that cancel can leave a
          // small want with a much larger rounding error.
          long double mag = 0;
          for (int q = 0; q < k; ++q) {
            const lcplx t = wide(A[i + static_cast<idx>(q) * m]) * wide(B[q + static_cast<idx>(j) * kb]);
            want += t, mag += std::abs(t);
          }
          ASSERT_TRUE(near<T>(C.get(i, j), want, mag, k, i, j))
              << s.isa << (sh.aligned ? " aligned" : " unaligned") << " m " << m << " n " << n << " k " << k
              << " beta (" << beta.real << ", " << beta.imag << ")";
        }
      EXPECT_TRUE(C.buf.only_changed(C.block())) << s.isa << " m " << m << " n " << n << " k " << k;
    }
  }
}

// The nine option pairs of the small products, at sizes up to the bound.
template <class T>
void small_products_store_the_product(const qm::kernels::ComplexKernelSet<T> &s) {
  struct Shape {
    int M, N, K;
  };
  const Shape shapes[] = {{1, 1, 1}, {2, 3, 1}, {3, 2, 4}, {5, 5, 5}};
  // The order must match the indices of small_gemm: 0 plain, 1 transposed, 2 conjugate transposed.
  const int ops[] = {CblasNoTrans, CblasTrans, CblasConjTrans};
  const T alpha = make<T>(0.75, -0.5);
  for (const Shape &sh : shapes)
    for (int oa = 0; oa < 3; ++oa)
      for (int ob = 0; ob < 3; ++ob) {
        const int M = sh.M, N = sh.N, K = sh.K;
        // A transposed operand is stored with its sides swapped: for M 3, N 2, K 4, A is 3 x 4
        // with ld 4 when plain and 4 x 3 with ld 5 otherwise.
        CMat<T> A(oa ? K : M, oa ? M : K, (oa ? K : M) + 1), B(ob ? N : K, ob ? K : N, (ob ? N : K) + 2);
        CMat<T> C(M, N, M + 2);
        A.fill(3 + oa), B.fill(4 + ob);
        poison(C);
        s.small_gemm[oa][ob](M, N, K, &alpha, A.data(), A.ld, B.data(), B.ld, &kZeros<T>[1], C.data(), C.ld);
        for (int j = 0; j < N; ++j)
          for (int i = 0; i < M; ++i) {
            lcplx want = 0;
            long double mag = 0;
            for (int q = 0; q < K; ++q) {
              // These kernels take alpha themselves, so it belongs in each term and in the
              // tolerance, unlike in the packed check above.
              const lcplx t = wide(alpha) * op_at(A, ops[oa], i, q) * op_at(B, ops[ob], q, j);
              want += t, mag += std::abs(t);
            }
            ASSERT_TRUE(near<T>(C.get(i, j), want, mag, K, i, j))
                << s.isa << " " << M << "x" << N << "x" << K << " options " << oa << "," << ob;
          }
        EXPECT_TRUE(C.buf.only_changed(C.block()));
      }
}

class BetaZeroOnSet : public ::testing::TestWithParam<const char *> {
 protected:
  template <class T>
  const qm::kernels::ComplexKernelSet<T> *set() const {
    return qm::kernels::complex_set_named<T>(GetParam());
  }
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, so the bodies can dereference set<Z>()
    // without a check of their own.
    if (!set<Z>()) GTEST_SKIP() << GetParam() << " does not run here";
  }
};

TEST_P(BetaZeroOnSet, ScaleKernelsStoreTheSum) {
  kernels_store_the_sum<Z>(*set<Z>());
  kernels_store_the_sum<Cf>(*set<Cf>());
}

TEST_P(BetaZeroOnSet, SmallProductsStoreTheProduct) {
  small_products_store_the_product<Z>(*set<Z>());
  small_products_store_the_product<Cf>(*set<Cf>());
}

// The lambda puts the set's name in the test name in place of an index.
INSTANTIATE_TEST_SUITE_P(Sets, BetaZeroOnSet, ::testing::Values("sse3", "avx2", "avx512"),
                         [](const auto &info) { return std::string(info.param); });

// With every workspace request refused (and the report returning), the
// tile workers' element loops: GEMM's no-copy loop, SYMM's and HEMM's, the
// rank-K triangle's (SYR2K's temporary refused too).
template <class T>
void ways_out_store_the_product() {
  const int m = 9, n = 7, k = 6;
  const T alpha = make<T>(-0.5, 1.25), zero = make<T>(0, 0);
  CMat<T> A(m, k, m), B(k, n, k), S(m, m, m), Bs(m, n, m), X(n, k, n), Y(n, k, n);
  A.fill(1), B.fill(2), S.fill(3), Bs.fill(4), X.fill(5), Y.fill(6);
  enum Kind { gemm, hemm, syr2k, herk };
  for (Kind kind : {gemm, hemm, syr2k, herk}) {
    // The rank-K kinds write one triangle of an n x n C; the other two fill m x n.
    const bool square = kind == syr2k || kind == herk;
    CMat<T> C(square ? n : m, n, (square ? n : m) + 1);
    poison(C);
    ErrorRecorder rec;
    {
      // Lives only for the driver call: the operands, C and the recorder exist before it, and the
      // refusal ends before the checks.
      FailAllocations refuse;
      switch (kind) {
        case gemm:
          qm::l3c::gemm_mt<T>(CblasNoTrans, CblasNoTrans, m, n, k, &alpha, A.data(), m, B.data(), k, &zero,
                              C.data(), C.ld, 1);
          break;
        case hemm:
          qm::l3c::symm_mt<T, true>(CblasLeft, CblasUpper, m, n, &alpha, S.data(), m, Bs.data(), m, &zero,
                                    C.data(), C.ld, 1);
          break;
        case syr2k:
          qm::l3c::rank_mt<T, false, true>(CblasLower, CblasNoTrans, n, k, alpha, X.data(), n, Y.data(), n,
                                           zero, C.data(), C.ld, 1);
          break;
        case herk:
          // HERK scales by a real alpha, so only -0.5 is passed and the oracle uses al.real() to
          // match.
          qm::l3c::rank_mt<T, true, false>(CblasUpper, CblasNoTrans, n, k, make<T>(alpha.real, 0), X.data(),
                                           n, X.data(), n, zero, C.data(), C.ld, 1);
          break;
      }
    }
    // Shows that the refusal really was met; without a report the product could have come from the
    // ordinary packed path.
    EXPECT_FALSE(rec.calls().empty()) << kind;
    // Collects the array indices the driver may write, here only those of the stored triangle for
    // the rank-K kinds. With n = 7 and ld = 8, element (2, 1) is index 10.
    std::set<std::size_t> out;
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < C.rows; ++i) {
        // SYR2K runs on the lower triangle and HERK on the upper, so 28 of the 49 elements are
        // checked and the other 21 must keep their poison.
        if (square && (kind == syr2k ? i < j : i > j)) continue;
        out.insert(i + static_cast<std::size_t>(j) * C.ld);
        lcplx want = 0;
        long double mag = 0;
        auto add = [&](lcplx t) { want += t, mag += std::abs(t); };
        const lcplx al = wide(alpha);
        // HEMM sums over the order of S, which is m, not over k.
        for (int q = 0; q < (kind == hemm ? m : k); ++q) switch (kind) {
            case gemm: add(al * A.at(i, q) * B.at(q, j)); break;
            case hemm: {
              // Only the upper triangle of S counts: for i = 5, q = 2 the value is the conjugate
              // of S(2, 5). The fill gives the diagonal imaginary parts, which a Hermitian product
              // ignores.
              const lcplx s = i == q ? lcplx(S.at(i, i).real()) : i < q ? S.at(i, q) : std::conj(S.at(q, i));
              add(al * s * Bs.at(q, j));
              break;
            }
            case syr2k: add(al * (X.at(i, q) * Y.at(j, q) + Y.at(i, q) * X.at(j, q))); break;
            case herk: add(al.real() * X.at(i, q) * std::conj(X.at(j, q))); break;
          }
        const T got = C.get(i, j);
        // 2 * k = 12 terms covers SYR2K's two products per step as well as HEMM's 9 terms.
        ASSERT_TRUE(near<T>(got, want, mag, 2 * k, i, j)) << kind;
        // The diagonal of a Hermitian result is real, so its imaginary part must be exactly zero,
        // not merely within tolerance.
        if (kind == herk && i == j) EXPECT_EQ(got.imag, 0) << i;
      }
    EXPECT_TRUE(C.buf.only_changed(out)) << kind;
  }
}

TEST(BetaZeroWithoutWorkspace, ElementLoopsStoreTheProduct) {
  ways_out_store_the_product<Z>();
  ways_out_store_the_product<Cf>();
}

}  // namespace
}  // namespace qmtest
