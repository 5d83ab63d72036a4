// GEMM on operands with storage kinds: the rectangle at (IC, JC) scaled
// by beta when there is nothing to multiply (in any kind), the product
// from the offset origins otherwise, and a packed operand on the product
// path reported with C left as it was.
#include <gtest/gtest.h>

#include "core/packed_gemm.h"
#include "rank_k_model.h"
#include "support/child.h"
#include "support/default_exit.h"
#include "support/recorder.h"

namespace {

using namespace qmtest::core;
using qmtest::make;
using qmtest::wide;

template <class T>
class PackedGemm : public ::testing::Test {};
using Precisions = ::testing::Types<qm::ccomplex, qm::zcomplex>;
TYPED_TEST_SUITE(PackedGemm, Precisions);

template <class T>
std::string gpmm_path() {
  return std::string("BLAS/Tuned/Level 3/") + (sizeof(T) == 8 ? "Single" : "Double") + " Complex/Intel/TVX_gpmm";
}

// A 4 x 3 rectangle in the stored part of each kind: above the diagonal
// for PackUpper, below it for PackLower.
TYPED_TEST(PackedGemm, NothingToMultiplyScalesTheRectangle) {
  using T = TypeParam;
  const int M = 4, N = 3;
  struct Scale {
    T alpha;
    int K;
    T beta;
  };
  for (TVX_packkind_t kind : {PackGen, PackUpper, PackLower})
    for (const Scale &c : {Scale{make<T>(1, 1), 0, make<T>(0.5, -2)}, Scale{make<T>(0, 0), 3, make<T>(-1, 0.25)},
                           Scale{make<T>(0, 0), 2, make<T>(1, 0)}}) {
      Stored<T> S(kind, 12, 2);
      const int ic = kind == PackLower ? 7 : 1, jc = kind == PackLower ? 2 : 6;
      const Mat<T> A(M, c.K + 1, M, 1), B(c.K + 1, N, c.K + 1, 2);
      qm::core::gpmm<T>(PackGen, CblasNoTrans, PackGen, CblasNoTrans, kind, M, N, c.K, &c.alpha, A.v.data(), 0, 0,
                        M, B.v.data(), 0, 0, c.K + 1, &c.beta, S.at(0, 0), ic, jc, S.ld);
      std::set<std::size_t> inside;
      for (int j = 0; j < N; ++j)
        for (int i = 0; i < M; ++i) {
          inside.insert(S.index(ic + i, jc + j));
          const T x = S.saved(ic + i, jc + j), b = c.beta;
          const T want{b.real * x.real - b.imag * x.imag, b.imag * x.real + b.real * x.imag};
          ASSERT_TRUE(qmtest::same_bits(S.get(ic + i, jc + j), want)) << kind << " (" << i << ", " << j << ")";
        }
      EXPECT_TRUE(S.v.only_changed(inside)) << kind;
    }
}

// The product from (IA, JA), (IB, JB) and (IC, JC) of general arrays.
TYPED_TEST(PackedGemm, ProductStartsAtTheOffsets) {
  using T = TypeParam;
  const int M = 5, N = 4, K = 6, ia = 2, ja = 1, ib = 1, jb = 3, ic = 3, jc = 2;
  const T alpha = make<T>(0.5, 1.5), beta = make<T>(-1, 0.5);
  // op(A) = A^T from a K x M block, op(B) = B^H from an N x K block.
  const Mat<T> A(K + ia + 1, M + ja, K + ia + 2, 3), B(N + ib, K + jb, N + ib + 1, 4);
  Stored<T> C(PackGen, 12, 1, 5);
  qm::core::gpmm<T>(PackGen, CblasTrans, PackGen, CblasConjTrans, PackGen, M, N, K, &alpha, A.v.data(), ia, ja, A.ld,
                    B.v.data(), ib, jb, B.ld, &beta, C.at(0, 0), ic, jc, C.ld);
  std::set<std::size_t> inside;
  for (int j = 0; j < N; ++j)
    for (int i = 0; i < M; ++i) {
      inside.insert(C.index(ic + i, jc + j));
      lcplx s = 0;
      long double m = 0;
      for (int k = 0; k < K; ++k) {
        const lcplx a = wide(A.at(ia + k, ja + i)), b = std::conj(wide(B.at(ib + j, jb + k)));
        s += a * b;
        m += std::abs(a) * std::abs(b);
      }
      const lcplx c0 = wide(C.saved(ic + i, jc + j));
      const lcplx want = wide(alpha) * s + wide(beta) * c0;
      EXPECT_TRUE(qmtest::close(C.get(ic + i, jc + j), want, std::abs(wide(alpha)) * m + std::abs(wide(beta) * c0), K))
          << "(" << i << ", " << j << ")";
    }
  EXPECT_TRUE(C.v.only_changed(inside));
}

TYPED_TEST(PackedGemm, PackedOperandOfAProductIsReported) {
  using T = TypeParam;
  const T alpha = make<T>(1, 0), beta = make<T>(0, 0);
  const Mat<T> A(3, 3, 3, 1);
  struct Kinds {
    TVX_packkind_t a, b, c;
  };
  for (const Kinds &k : {Kinds{PackUpper, PackGen, PackGen}, Kinds{PackGen, PackLower, PackGen},
                         Kinds{PackGen, PackGen, PackUpper}, Kinds{PackGen, PackGen, PackLower}}) {
    qmtest::ErrorRecorder rec;
    qmtest::Guarded<T> C(9);
    qm::core::gpmm<T>(k.a, CblasNoTrans, k.b, CblasNoTrans, k.c, 3, 3, 3, &alpha, A.v.data(), 0, 0, 3, A.v.data(), 0,
                      0, 3, &beta, C.data(), 0, 0, 3);
    EXPECT_EQ(rec.calls(), std::vector{qmtest::positional(gpmm_path<T>(), 0)});
    EXPECT_TRUE(C.only_changed({}));
  }
}

QM_CHILD_SCENARIO(gpmm_default_handler) {
  const qm::ccomplex one{1, 0};
  qm::ccomplex A[4] = {}, C[4] = {};
  TVX_cgpmm(PackGen, CblasNoTrans, PackGen, CblasNoTrans, PackUpper, 2, 2, 2, &one, A, 0, 0, 2, A, 0, 0, 2, &one, C,
            0, 0, 2);
  return 0;
}

TEST(PackedGemmDefault, ReportEndsTheProcess) {
  qmtest::expect_default_exit("gpmm_default_handler",
                              "BLAS error: Parameter number 0 passed to BLAS/Tuned/Level 3/Single Complex/Intel/"
                              "TVX_gpmm had an invalid value\n");
}

}  // namespace
