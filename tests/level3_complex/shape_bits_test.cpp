// Complex GEMM, SYMM and HEMM keep an element's bits whatever the call's
// other dimensions: every product of a table (M, N, K across the no-copy
// limit of 5 and the register blocks, the nine option pairs, a zero and a
// general beta) is compared bit for bit with the same block of a larger
// product over the same operands, and SYMM/HEMM products with the general
// product of S written out in full. The tile workers of every set, the
// baseline's included, give an element the same order wherever it falls;
// the baseline's no-copy loops (M, N, K all at most 5) have their own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cl3_util.h"
#include "kernels/complex_contract.h"
#include "kernels/wide_set.h"
#include "level3/complex/cgemm_mt.h"
#include "level3/complex/csymm_mt.h"
#include "support/same_bits.h"

namespace {

using qmtest::CMat;
using qmtest::make;

template <class T>
bool on_wide_set() {
  return qm::kernels::is_wide_set(qm::kernels::active_complex_set<T>().isa);
}
bool no_copy(int M, int N, int K) {
  constexpr int s = qm::kernels::kComplexSmallMax;
  return M <= s && N <= s && K <= s;
}
template <class T>
std::vector<T> copy_of(CMat<T> &m) {
  return std::vector<T>(m.data(), m.data() + static_cast<std::size_t>(m.ld) * m.cols);
}

template <class T>
class ComplexShapeBits : public ::testing::Test {};
using Precisions = ::testing::Types<qmtest::Cf, qmtest::Z>;
TYPED_TEST_SUITE(ComplexShapeBits, Precisions);

TYPED_TEST(ComplexShapeBits, GemmElementsKeepTheirBitsInLargerProducts) {
  using T = TypeParam;
  const bool wide = on_wide_set<T>();
  constexpr int kBig = 21;
  const int dims[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 16, 17};
  const int ops[] = {CblasNoTrans, CblasTrans, CblasConjTrans};
  for (int K : {1, 2, 3, 5, 6, 9, 17})
    for (int oa : ops)
      for (int ob : ops)
        for (int bc = 0; bc < 2; ++bc) {
          const bool ta = oa != CblasNoTrans, tb = ob != CblasNoTrans;
          const T alpha = make<T>(0.75, -0.5), beta = bc ? make<T>(-0.25, 0.5) : make<T>(0, 0);
          CMat<T> A(ta ? K : kBig, ta ? kBig : K, (ta ? K : kBig) + 1);
          CMat<T> B(tb ? kBig : K, tb ? K : kBig, (tb ? kBig : K) + 2), C0(kBig, kBig, kBig);
          A.fill(51 + K), B.fill(52 + K), C0.fill(53);
          std::vector<T> big = copy_of(C0);
          qm::l3c::gemm_mt<T>(oa, ob, kBig, kBig, K, &alpha, A.data(), A.ld, B.data(), B.ld, &beta,
                              big.data(), kBig, 3);
          for (int M : dims)
            for (int N : dims) {
              if (!wide && no_copy(M, N, K)) continue;
              CMat<T> C(M, N, M + 2, qmtest::kOff<T> * (M % 2));
              for (int j = 0; j < N; ++j)
                for (int i = 0; i < M; ++i) C.set(i, j, C0.get(i, j));
              C.buf.snapshot();
              qm::l3c::gemm_mt<T>(oa, ob, M, N, K, &alpha, A.data(), A.ld, B.data(), B.ld, &beta,
                                  C.data(), C.ld, 1);
              EXPECT_TRUE(qmtest::same_bits(C.data(), C.ld, big.data(), kBig, M, N))
                  << M << "x" << N << "x" << K << " options " << oa << "," << ob << " beta " << bc
                  << " on " << qm::kernels::active_complex_set<T>().isa;
              EXPECT_TRUE(C.buf.only_changed(C.block()));
            }
        }
}

// SYMM and HEMM on either side: wider (Left) or taller (Right) products,
// and the general product of the same shape with S in full. The largest
// order has strips and column groups wholly on one side of the diagonal,
// which the expanders copy in runs.
TYPED_TEST(ComplexShapeBits, SymmetricAndHermitianProductsKeepTheirBits) {
  using T = TypeParam;
  const bool wide = on_wide_set<T>();
  constexpr int kBig = 21;
  const int dims[] = {1, 2, 3, 4, 5, 6, 7, 9, 13, 17};
  for (int S : {1, 2, 5, 6, 9, 17, 70})
    for (int he = 0; he < 2; ++he)
      for (int left = 0; left < 2; ++left)
        for (int upper = 0; upper < 2; ++upper) {
          const T alpha = make<T>(0.75, -0.5), beta = make<T>(-0.25, 0.5);
          const int side = left ? CblasLeft : CblasRight, uplo = upper ? CblasUpper : CblasLower;
          const int M = left ? S : kBig, N = left ? kBig : S;
          CMat<T> Asym(S, S, S + 1), Afull(S, S, S), B(M, N, M + 1), C0(M, N, M);
          Asym.fill(61 + S), B.fill(62), C0.fill(63);
          for (int j = 0; j < S; ++j)
            for (int i = 0; i < S; ++i) {
              const bool direct = upper ? i <= j : i >= j;
              T v = direct ? Asym.get(i, j) : Asym.get(j, i);
              if (he && !direct) v.imag = -v.imag;
              if (he && i == j) v.imag = 0;
              Afull.set(i, j, v);
            }
          auto symm = he ? qm::l3c::symm_mt<T, true> : qm::l3c::symm_mt<T, false>;
          std::vector<T> big = copy_of(C0);
          symm(side, uplo, M, N, &alpha, Asym.data(), Asym.ld, B.data(), B.ld, &beta, big.data(), M, 3);
          const std::string where = "order " + std::to_string(S) + " he " + std::to_string(he) + " left " +
                                    std::to_string(left) + " upper " + std::to_string(upper);
          for (int d : dims) {
            const int m = left ? S : d, n = left ? d : S;
            CMat<T> C(m, n, m + 1, qmtest::kOff<T>);
            for (int j = 0; j < n; ++j)
              for (int i = 0; i < m; ++i) C.set(i, j, C0.get(i, j));
            C.buf.snapshot();
            symm(side, uplo, m, n, &alpha, Asym.data(), Asym.ld, B.data(), B.ld, &beta, C.data(), C.ld, 1);
            EXPECT_TRUE(qmtest::same_bits(C.data(), C.ld, big.data(), M, m, n)) << m << "x" << n << ", " << where;
            EXPECT_TRUE(C.buf.only_changed(C.block()));
            if (!wide && no_copy(m, n, S)) continue;
            std::vector<T> g(static_cast<std::size_t>(m) * n);
            for (int j = 0; j < n; ++j)
              for (int i = 0; i < m; ++i) g[i + static_cast<std::size_t>(j) * m] = C0.get(i, j);
            const T *l = left ? Afull.data() : B.data(), *r = left ? B.data() : Afull.data();
            qm::l3c::gemm_mt<T>(CblasNoTrans, CblasNoTrans, m, n, S, &alpha, l, left ? S : B.ld, r,
                                left ? B.ld : S, &beta, g.data(), m, 1);
            EXPECT_TRUE(qmtest::same_bits(C.data(), C.ld, g.data(), m, m, n))
                << "against the general " << m << "x" << n << ", " << where;
          }
        }
}

}  // namespace
