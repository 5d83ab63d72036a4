// The storage kinds' addressing, and the copies of op(A) into split row
// panels from A in each kind: every value in its place of the split
// layout, bit for bit, with each class of alpha; the panel workers'
// invariant, reported with its own path.
#include <gtest/gtest.h>

#include "core/packed_copy.h"
#include "rank_k_model.h"
#include "support/child.h"
#include "support/default_exit.h"
#include "support/recorder.h"

namespace {

using namespace qmtest::core;
using qm::core::pk_ld_at;
using qm::core::pk_offset;
using qmtest::make;

constexpr TVX_packkind_t kKinds[] = {PackGen, PackUpper, PackLower};

// The formulas give each stored element the place that appending the
// stored part column by column gives it, and moving the origin to any
// stored (i, j) with the parameter of its column keeps every place.
TEST(PackedKind, FormulasMatchTheStoredLayout) {
  const int L = 9;
  for (TVX_packkind_t k : kKinds) {
    const Stored<qm::ccomplex> S(k, L, 2);
    for (int j = 0; j < L; ++j)
      for (int i = 0; i < L; ++i) {
        if (!S.stored(i, j)) continue;
        ASSERT_EQ(pk_offset(k, i, j, S.ld), long(S.index(i, j))) << k << " (" << i << ", " << j << ")";
        for (int c = 0; j + c < L; ++c)
          for (int r = 0; i + r < L; ++r)
            if (S.stored(i + r, j + c))
              ASSERT_EQ(long(S.index(i, j)) + pk_offset(k, r, c, pk_ld_at(k, S.ld, j)), long(S.index(i + r, j + c)))
                  << k << " from (" << i << ", " << j << ") by (" << r << ", " << c << ")";
      }
  }
}

template <class T>
T alpha_of(Cls c) {
  return c == Cls::One ? make<T>(1, 0) : c == Cls::Real ? make<T>(-0.75, 0) : make<T>(0.5, -2);
}

template <class T>
struct Copies;
template <>
struct Copies<qm::ccomplex> {
  static constexpr qm::core::pcopy_fn<qm::ccomplex> *row = TVX_cprow2blkTF_blk, *col = TVX_cpcol2blkF_blk,
                                                     *conj = TVX_cpcol2blkConjF_blk;
};
template <>
struct Copies<qm::zcomplex> {
  static constexpr qm::core::pcopy_fn<qm::zcomplex> *row = TVX_zprow2blkTF_blk, *col = TVX_zpcol2blkF_blk,
                                                     *conj = TVX_zpcol2blkConjF_blk;
};

// A source of rows x cols inside the stored part of an L x L matrix of
// the kind: the upper triangle for PackUpper, the lower for PackLower.
template <class T>
struct Source {
  Stored<T> S;
  int r0, c0;
  Source(TVX_packkind_t k, int rows, int cols)
      : S(k, rows + cols, 1, 5), r0(k == PackLower ? cols : 0), c0(k == PackUpper ? rows : 0) {}
  T x(int i, int j) const { return S.get(r0 + i, c0 + j); }
  const T *a() { return S.at(r0, c0); }
  int lda() const { return S.ld_at(c0); }
};

template <class T>
class PackedCopy : public ::testing::Test {};
using Precisions = ::testing::Types<qm::ccomplex, qm::zcomplex>;
TYPED_TEST_SUITE(PackedCopy, Precisions);

// Row source (op(A) = A, N x K) and column source (A K x N, plain or
// conjugated), across two full panels and a partial one, two full depth
// blocks and a remainder.
TYPED_TEST(PackedCopy, EveryValueLandsInItsPlace) {
  using T = TypeParam;
  using R = qmtest::real_t<T>;
  constexpr int NB = kRkNB<T>;
  const int L = 2 * NB + 5, K = 2 * NB + 3;
  enum Form { Row, Col, ColConj };
  for (Form f : {Row, Col, ColConj})
    for (TVX_packkind_t k : kKinds)
      for (Cls c : {Cls::One, Cls::Real, Cls::Cplx}) {
        Source<T> src(k, f == Row ? L : K, f == Row ? K : L);
        const T alpha = alpha_of<T>(c);
        std::vector<R> V(2 * std::size_t(L) * K, R(-99));
        qm::core::pcopy_fn<T> *copy = f == Row ? Copies<T>::row : f == Col ? Copies<T>::col : Copies<T>::conj;
        copy(NB, f == Row ? L : K, f == Row ? K : L, &alpha, src.a(), src.lda(), src.S.ldinc(), V.data());
        for (int v = 0; v < L; ++v)
          for (int q = 0; q < K; ++q) {
            const T x = f == Row ? src.x(v, q) : src.x(q, v);
            const auto [re, im] = stored<R>(x, f == ColConj, c, alpha);
            const Where w = split_position(NB, L, K, v, q);
            ASSERT_TRUE(qmtest::same_bits(V[w.imag], im) && qmtest::same_bits(V[w.imag + w.plane], re))
                << "form " << f << " kind " << k << " class " << int(c) << " K-vector " << v << " value " << q;
          }
      }
}

// A panel worker asked for more than blk columns reports its own path at
// its own line and copies nothing; the dispatchers never ask.
template <class T>
struct WorkerCase {
  qm::core::pcol_panel_fn<T> *f;
  const char *path;
};
template <class T>
std::vector<WorkerCase<T>> workers();
template <>
std::vector<WorkerCase<qm::ccomplex>> workers() {
  const std::string d = "BLAS/Tuned/Level 3/Single Complex/Intel/";
  static const std::string p[] = {d + "TVX_cpcol2blk_a1", d + "TVX_cpcol2blk_aX", d + "TVX_cpcol2blk_aXi0",
                                  d + "TVX_cpcol2blk_a1C", d + "TVX_cpcol2blk_aXC", d + "TVX_cpcol2blk_aXi0C"};
  return {{TVX_cpcol2blk_a1_blk, p[0].c_str()},     {TVX_cpcol2blk_aX_blk, p[1].c_str()},
          {TVX_cpcol2blk_aXi0_blk, p[2].c_str()},   {TVX_cpcol2blkConj_a1_blk, p[3].c_str()},
          {TVX_cpcol2blkConj_aX_blk, p[4].c_str()}, {TVX_cpcol2blkConj_aXi0_blk, p[5].c_str()}};
}
template <>
std::vector<WorkerCase<qm::zcomplex>> workers() {
  const std::string d = "BLAS/Tuned/Level 3/Double Complex/Intel/";
  static const std::string p[] = {d + "TVX_cpcol2blk_a1", d + "TVX_cpcol2blk_aX", d + "TVX_cpcol2blk_aXi0",
                                  d + "TVX_cpcol2blk_a1C", d + "TVX_cpcol2blk_aXC", d + "TVX_cpcol2blk_aXi0C"};
  return {{TVX_zpcol2blk_a1_blk, p[0].c_str()},     {TVX_zpcol2blk_aX_blk, p[1].c_str()},
          {TVX_zpcol2blk_aXi0_blk, p[2].c_str()},   {TVX_zpcol2blkConj_a1_blk, p[3].c_str()},
          {TVX_zpcol2blkConj_aX_blk, p[4].c_str()}, {TVX_zpcol2blkConj_aXi0_blk, p[5].c_str()}};
}

TYPED_TEST(PackedCopy, PanelWorkerRefusesMoreThanBlkColumns) {
  using T = TypeParam;
  using R = qmtest::real_t<T>;
  const int blk = 4, M = 6;
  const Mat<T> A(M, blk + 1, M, 3);
  const T alpha = make<T>(0.5, 1);
  for (const WorkerCase<T> &w : workers<T>()) {
    qmtest::ErrorRecorder rec;
    qmtest::Guarded<R> V(2 * M * (blk + 1));
    w.f(blk, M, blk + 1, &alpha, A.v.data(), M, 0, V.data());
    EXPECT_EQ(rec.calls(), std::vector{qmtest::positional(w.path, 0)});
    EXPECT_TRUE(V.only_changed({})) << w.path;
    rec.clear();
    w.f(blk, M, blk, &alpha, A.v.data(), M, 0, V.data());
    EXPECT_TRUE(rec.calls().empty()) << w.path;
  }
}

QM_CHILD_SCENARIO(pcol2blk_default_handler) {
  const Mat<qm::zcomplex> A(3, 3, 3, 1);
  const qm::zcomplex one{1, 0};
  double V[18];
  TVX_zpcol2blkConj_a1_blk(2, 3, 3, &one, A.v.data(), 3, 0, V);
  return 0;
}

TEST(PackedCopyDefault, ReportEndsTheProcess) {
  qmtest::expect_default_exit("pcol2blk_default_handler",
                              "BLAS error: Parameter number 0 passed to BLAS/Tuned/Level 3/Double Complex/Intel/"
                              "TVX_cpcol2blk_a1C had an invalid value\n");
}

}  // namespace
