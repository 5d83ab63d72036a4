// Each wide complex kernel set this processor runs: its packers and
// expanders against the panel layout (zero-padded strips of mr rows; B
// columns of (re, im) at b_col_elems(kb) reals), its kernels bit for bit
// against a scalar model of their order (four fma running sums per
// element, combined once, then the baseline's merge into C), with guard
// zones around C. Sets the processor lacks are skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "../level3_complex/cl3_util.h"
#include "complex_set_cases.h"
#include "kernels/complex_contract.h"
#include "level3/complex/ctile.h"
#include "platform/cpu_features.h"

namespace {

using qm::idx;
using qm::kernels::ComplexKernelSet;
using qmtest::CMat;

template <class T>
using R = qm::real_t<T>;

template <class C>
class WideComplexSet : public qmtest::OnWideComplexSet<C> {
 protected:
  using qmtest::OnWideComplexSet<C>::set;
  // Reals of op(A)(i, k) in a block of depth kb.
  idx a_at(int i, int k, int kb) const {
    return 2 * (static_cast<idx>(i / set->mr) * set->mr * kb + static_cast<idx>(k) * set->mr + i % set->mr);
  }
  idx b_at(int k, int j, int kb) const { return set->b_col_elems(kb) * j + 2 * static_cast<idx>(k); }
};
TYPED_TEST_SUITE(WideComplexSet, qmtest::WideComplexSets);

template <class T>
std::vector<T> randoms(std::size_t n, unsigned seed) {
  std::mt19937 g(seed);
  std::uniform_real_distribution<double> d(-1, 1);
  std::vector<T> v(n);
  for (auto &x : v) x = qmtest::make<T>(d(g), d(g));
  return v;
}

template <class T>
T op_of(const std::vector<T> &X, int ld, int op, int r, int c, idx off = 0) {
  const T e = op == 0 ? X[off + r + static_cast<idx>(c) * ld] : X[off + c + static_cast<idx>(r) * ld];
  return {e.real, op == 2 ? -e.imag : e.imag};
}
// s*v as the packers form it (no fma).
template <class T>
T times(T s, T v) {
  return {s.real * v.real - s.imag * v.imag, s.real * v.imag + s.imag * v.real};
}

template <class T>
bool same(R<T> a, R<T> b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

TYPED_TEST(WideComplexSet, RecordIsWhole) {
  using T = typename TypeParam::type;
  const auto &s = *this->set;
  EXPECT_EQ(std::string(s.isa), TypeParam::name);
  EXPECT_GE(s.nr, 1);
  EXPECT_LE(s.mr, 64);  // the rank-K leaves' temporary holds one strip
  EXPECT_GE(s.block, s.mr);
  for (int op = 0; op < 3; ++op)
    for (int al = 0; al < 2; ++al) EXPECT_TRUE(s.pack_a[op][al] && s.pack_b[op][al]);
  for (int he = 0; he < 2; ++he)
    for (int up = 0; up < 2; ++up)
      for (int al = 0; al < 2; ++al) EXPECT_TRUE(s.expand[he][up][al] && s.expand_scl[he][up][al]);
  // One strip's rows start at 2*r*kb reals, as the rank-K leaves assume.
  EXPECT_EQ(s.a_panel_elems(s.mr, 7), 2 * s.mr * 7);
  EXPECT_EQ(s.a_panel_elems(2 * s.mr + 1, 5), 2 * 3 * s.mr * 5);
  (void)sizeof(T);
}

TYPED_TEST(WideComplexSet, PackersFollowTheLayout) {
  using T = typename TypeParam::type;
  const auto &s = *this->set;
  const int mr = s.mr;
  const R<T> canary = R<T>(-7);
  for (int op = 0; op < 3; ++op)
    for (int mb : {1, mr - 1, mr, 2 * mr + 3})
      for (int kb : {1, 7, 33}) {
        const int lda = (op ? kb : mb) + 3;
        const auto A = randoms<T>(static_cast<std::size_t>(lda) * (op ? mb : kb), mb * 31 + kb + op);
        const idx elems = s.a_panel_elems(mb, kb);
        for (int al = 0; al < 2; ++al) {
          std::vector<R<T>> panel(elems + 64, canary);
          s.pack_a[op][al](mb, kb, A.data(), lda, panel.data());
          for (int k = 0; k < kb; ++k)
            for (int i = 0; i < (mb + mr - 1) / mr * mr; ++i) {
              const T want = i >= mb ? T{0, 0} : op_of(A, lda, op, i, k);
              const idx at = this->a_at(i, k, kb);
              ASSERT_TRUE(same<T>(panel[at], want.real) && same<T>(panel[at + 1], want.imag))
                  << "op " << op << " mb " << mb << " kb " << kb << " at " << i << "," << k;
            }
          for (idx e = elems; e < elems + 64; ++e) ASSERT_EQ(panel[e], canary);
        }
      }
  const T sc = qmtest::make<T>(-1.5, 0.25);
  // The transposing packers copy 32 (double) or 64 (single) columns at a
  // time and write each column a line (4 or 8 values) of k at a time: n
  // around those runs, kb short of, on and past the lines; B and the panel
  // off their vectors' bounds.
  for (int op = 0; op < 3; ++op)
    for (int n : {1, s.nr - 1, s.nr, 3 * s.nr + 2, 31, 33, 65})
      for (int kb : {1, 3, 8, 12, 29})
        for (int off : {0, 1}) {
          if (n < 1) continue;
          const int ldb = (op ? n : kb) + 2;
          const auto B = randoms<T>(static_cast<std::size_t>(ldb) * (op ? kb : n) + off, n * 17 + kb + op);
          const idx elems = s.b_col_elems(kb) * n;
          for (int al = 0; al < 2; ++al) {
            std::vector<R<T>> panel(elems + 64 + 2 * off, canary);
            s.pack_b[op][al](kb, n, B.data() + off, ldb, panel.data() + 2 * off, &sc);
            for (idx e = 0; e < 2 * off; ++e) ASSERT_EQ(panel[e], canary);
            for (int j = 0; j < n; ++j)
              for (int k = 0; k < kb; ++k) {
                const T want = times(sc, op_of(B, ldb, op, k, j, off));
                const idx at = this->b_at(k, j, kb) + 2 * off;
                ASSERT_TRUE(same<T>(panel[at], want.real) && same<T>(panel[at + 1], want.imag))
                    << "op " << op << " n " << n << " kb " << kb << " off " << off << " at " << k << "," << j << " got " << panel[at] << "," << panel[at+1] << " want " << want.real << "," << want.imag;
              }
            for (idx e = elems + 2 * off; e < elems + 64 + 2 * off; ++e) ASSERT_EQ(panel[e], canary);
          }
        }
}

// The expanders read only the stored triangle (the other one, and for a
// Hermitian matrix the diagonal's imaginary part, hold NaN) and write what
// the general packers write from the full matrix, and nothing past the
// panel. The larger order gives blocks whose strips and column groups lie
// wholly on one side of the diagonal, with the diagonal entering them at
// every offset.
TYPED_TEST(WideComplexSet, ExpandersMatchTheGeneralPackers) {
  using T = typename TypeParam::type;
  const auto &s = *this->set;
  const R<T> nan = std::numeric_limits<R<T>>::quiet_NaN(), canary = R<T>(-77.25);
  const T alpha = qmtest::make<T>(0.5, -2);
  for (const int n : {2 * s.mr + 2 * s.nr + 5, 8 * s.mr + 4 * s.nr + 29}) {
    const auto v = randoms<T>(static_cast<std::size_t>(n) * n, 9);
    const int far = n / 2 + 3;
    for (int he = 0; he < 2; ++he)
      for (int upper = 0; upper < 2; ++upper) {
        std::vector<T> full(static_cast<std::size_t>(n) * n), tri(full.size());
        for (int j = 0; j < n; ++j)
          for (int i = 0; i < n; ++i) {
            const bool stored = upper ? i <= j : i >= j;
            const T e = v[i + j * n], m = v[j + i * n];
            T f = stored ? e : T{m.real, he ? -m.imag : m.imag};
            if (he && i == j) f.imag = 0;
            full[i + j * n] = f;
            tri[i + j * n] = stored ? e : T{nan, nan};
            if (he && i == j) tri[i + j * n].imag = nan;
          }
        auto at = [n](std::vector<T> &m, int i, int j) { return m.data() + i + static_cast<idx>(j) * n; };
        for (int r0 : {0, 3, s.mr + 1, far})
          for (int c0 : {0, 5, s.nr + 2, far + 1})
            for (int al = 0; al < 2; ++al) {
              const int mb = n - r0 - 1, kb = n - c0 - 2;
              const idx ea = s.a_panel_elems(mb, kb);
              std::vector<R<T>> want(ea), got(ea + 64, canary);
              s.pack_a[0][0](mb, kb, at(full, r0, c0), n, want.data());
              s.expand[he][upper][al](mb, kb, r0, c0, at(tri, r0, c0), at(tri, c0, r0), n, got.data());
              ASSERT_EQ(0, std::memcmp(got.data(), want.data(), want.size() * sizeof(R<T>)))
                  << "A n " << n << " he " << he << " upper " << upper << " at " << r0 << "," << c0;
              for (idx e = ea; e < ea + 64; ++e) ASSERT_EQ(got[e], canary) << "A past the panel";
              const int kb2 = n - r0 - 1, nb = n - c0 - 3;
              const idx eb = s.b_col_elems(kb2) * nb;
              std::vector<R<T>> wb(eb), gb(eb + 64, canary);
              s.pack_b[0][0](kb2, nb, at(full, r0, c0), n, wb.data(), &alpha);
              s.expand_scl[he][upper][al](kb2, nb, r0, c0, at(tri, r0, c0), at(tri, c0, r0), n,
                                          gb.data(), &alpha);
              ASSERT_EQ(0, std::memcmp(gb.data(), wb.data(), wb.size() * sizeof(R<T>)))
                  << "B n " << n << " he " << he << " upper " << upper << " at " << r0 << "," << c0;
              for (idx e = eb; e < eb + 64; ++e) ASSERT_EQ(gb[e], canary) << "B past the panel";
            }
      }
  }
}

// The model of one element from the panels: four fma chains over
// ascending k, t = (rr - ii, ir + ri), then the merge.
template <class T>
T model(const std::vector<R<T>> &Ap, const std::vector<R<T>> &Bp, idx ai, idx bj, int k, int mr,
        T c, bool scale, T beta) {
  R<T> rr = 0, ir = 0, ri = 0, ii = 0;
  for (int q = 0; q < k; ++q) {
    const R<T> are = Ap[ai + 2 * static_cast<idx>(q) * mr], aim = Ap[ai + 2 * static_cast<idx>(q) * mr + 1];
    const R<T> bre = Bp[bj + 2 * q], bim = Bp[bj + 2 * q + 1];
    rr = std::fma(are, bre, rr), ir = std::fma(aim, bre, ir);
    ri = std::fma(are, bim, ri), ii = std::fma(aim, bim, ii);
  }
  const R<T> tre = rr - ii, tim = ir + ri;
  if (!scale) return {c.real + tre, c.imag + tim};
  if (beta.real == 0 && beta.imag == 0) return {tre, tim};
  return {(c.real * beta.real + c.imag * -beta.imag) + tre, (c.imag * beta.real + c.real * beta.imag) + tim};
}

TYPED_TEST(WideComplexSet, KernelsFollowTheScalarModel) {
  using T = typename TypeParam::type;
  const auto &s = *this->set;
  const int mr = s.mr, nr = s.nr;
  const R<T> nan = std::numeric_limits<R<T>>::quiet_NaN();
  for (int m : {1, mr / 3, mr / 2 + 1, mr - 1, mr, 2 * mr + 5})
    for (int k : {0, 1, 5, 64})
      for (int n : {1, nr - 1, nr, 2 * nr + 3}) {
        if (m < 1 || n < 1) continue;
        const int kb = std::max(k, 1);
        const auto A = randoms<T>(static_cast<std::size_t>(m) * kb, m + 100 * k);
        const auto B = randoms<T>(static_cast<std::size_t>(n) * kb, n + 7 * k);
        std::vector<R<T>> Ap(s.a_panel_elems(m, k) + 1), Bp(s.b_col_elems(k) * n + 1);
        const T one = qmtest::make<T>(1, 0);
        s.pack_a[0][0](m, k, A.data(), m, Ap.data());
        s.pack_b[0][0](k, n, B.data(), kb, Bp.data(), &one);
        for (int scale = 0; scale < 2; ++scale)
          for (T beta : {qmtest::make<T>(0, 0), qmtest::make<T>(1, 0), qmtest::make<T>(-0.75, 0.5)}) {
            const bool zero = beta.real == 0 && beta.imag == 0;
            if (!scale && !(beta.real == 1 && beta.imag == 0)) continue;
            for (const auto *kp : {&s.unaligned_c, &s.aligned_c}) {
              const int ldc = m + 3;
              CMat<T> C(m, n, ldc, qmtest::kOff<T> * (scale ? 1 : 0));
              C.fill(static_cast<unsigned>(m * n + k));
              // NaN where a zero beta must not let the old C through.
              for (int j = 0; j < n; ++j)
                for (int i = 0; i < m; ++i)
                  if (scale && zero && (i + j) % 3 == 0) C.set(i, j, T{nan, nan});
              C.buf.snapshot();
              if (scale) kp->scale(Ap.data(), Bp.data(), C.data(), ldc, m, n, k, &beta);
              else kp->plain(Ap.data(), Bp.data(), C.data(), ldc, m, n, k);
              for (int j = 0; j < n; ++j)
                for (int i = 0; i < m; ++i) {
                  const T old = C.buf.saved(i + static_cast<std::size_t>(j) * ldc);
                  const T want = model<T>(Ap, Bp, this->a_at(i, 0, k), this->b_at(0, j, k), k, mr, old,
                                          scale, beta);
                  const T got = C.get(i, j);
                  ASSERT_TRUE(same<T>(got.real, want.real) && same<T>(got.imag, want.imag))
                      << "m " << m << " n " << n << " k " << k << " scale " << scale << " beta ("
                      << beta.real << "," << beta.imag << ") at " << i << "," << j << ": got ("
                      << got.real << "," << got.imag << ") want (" << want.real << "," << want.imag << ")";
                }
              EXPECT_TRUE(C.buf.only_changed(C.block()));
            }
          }
      }
}

// The set's small products (direct and through stack panels) give the
// bits its tile workers give the same product, for the nine option pairs
// and a zero and a general beta, and write nothing outside C.
TYPED_TEST(WideComplexSet, SmallProductsGiveTheTileWorkersBits) {
  using T = typename TypeParam::type;
  qm::kernels::select_complex_set_for_testing<T>(this->set);
  struct Shape {
    int M, N, K;
  };
  const Shape shapes[] = {{1, 1, 1}, {2, 2, 2}, {3, 2, 4}, {5, 1, 5}, {1, 5, 3}, {5, 5, 5}};
  const int ops[] = {CblasNoTrans, CblasTrans, CblasConjTrans};
  for (const Shape &sh : shapes)
    for (int oa = 0; oa < 3; ++oa)
      for (int ob = 0; ob < 3; ++ob)
        for (int bc = 0; bc < 2; ++bc) {
          const int M = sh.M, N = sh.N, K = sh.K;
          const T alpha = qmtest::make<T>(0.75, -0.5), beta = bc ? qmtest::make<T>(-0.25, 0.5) : qmtest::make<T>(0, 0);
          CMat<T> A(oa ? K : M, oa ? M : K, (oa ? K : M) + 1), B(ob ? N : K, ob ? K : N, (ob ? N : K) + 2);
          CMat<T> C1(M, N, M + 1, qmtest::kOff<T>), C2(M, N, M + 2);
          A.fill(3 + oa), B.fill(4 + ob), C1.fill(5);
          for (int j = 0; j < N; ++j)
            for (int i = 0; i < M; ++i) {
              if (!bc) C1.set(i, j, qmtest::make<T>(0, 0));  // as the driver leaves C for a zero beta
              C2.set(i, j, C1.get(i, j));
            }
          C1.buf.snapshot();
          this->set->small_gemm[oa][ob](M, N, K, &alpha, A.data(), A.ld, B.data(), B.ld, &beta, C1.data(), C1.ld);
          qm::l3c::gemm_repack_dist<T>(ops[oa], ops[ob], M, N, K, &alpha, A.data(), A.ld, B.data(), B.ld, &beta,
                                       C2.data(), C2.ld);
          for (int j = 0; j < N; ++j)
            for (int i = 0; i < M; ++i) {
              const T x = C1.get(i, j), y = C2.get(i, j);
              ASSERT_EQ(std::memcmp(&x, &y, sizeof x), 0)
                  << M << "x" << N << "x" << K << " options " << oa << "," << ob << " beta " << bc << " at " << i << "," << j;
            }
          EXPECT_TRUE(C1.buf.only_changed(C1.block()));
        }
}

// With no set forced the complex drivers run the widest set the processor has.
TEST(WideComplexSetChoice, WidestSupportedIsChosen) {
  const auto &f = qm::platform::cpu_features();
  const char *want = f.avx512f && f.avx512dq && f.avx512vl && f.fma ? "avx512" : f.avx2 && f.fma ? "avx2" : "sse3";
  if (!qm::kernels::complex_set_named<qm::zcomplex>(want))
    want = qm::kernels::complex_set_named<qm::zcomplex>("avx2") ? "avx2" : "sse3";
  qm::kernels::select_complex_set_for_testing<qm::zcomplex>(nullptr);
  qm::kernels::select_complex_set_for_testing<qm::ccomplex>(nullptr);
  EXPECT_EQ(std::string(qm::kernels::active_complex_set<qm::zcomplex>().isa), want);
  EXPECT_EQ(std::string(qm::kernels::active_complex_set<qm::ccomplex>().isa), want);
  EXPECT_EQ(qm::kernels::complex_set_named<qm::zcomplex>("none"), nullptr);
  EXPECT_EQ(qm::kernels::complex_set_named<qm::ccomplex>("sse3")->nr, 1);
}

}  // namespace
