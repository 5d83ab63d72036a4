// Complex TRMM and TRSM on the kernel set this run selects (the baseline's
// 16-long pieces, or a wide set's diagonal blocks in halves): every case
// against a long-double oracle at triangle orders around the leaves, the
// halving cuts and the set's panels, free widths that are not whole
// register blocks (a Left multiply also wider than its column chunks);
// nothing outside B changes; 1, 2 and 4 threads give the same bits.
// Under any refused allocation a call either reports it and leaves B as
// it was, or gives the result.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "kernels/complex_contract.h"
#include "level3/tri/ctri.h"
#include "level3/tri/cwide_blocks.h"
#include "level3_tri/ctri_util.h"
#include "support/refusals.h"

namespace {

using namespace qmtest;

template <class T>
void call(bool solve, const CTriCase &c, int M, int N, const T *al, const CMat<T> &A, CMat<T> &B,
          int threads) {
  if (solve)
    qm::ctri::trsm_mt<T>(c.side, c.uplo, c.trans, c.diag, M, N, al, A.data(), A.ld, B.data(),
                         B.ld, threads);
  else
    qm::ctri::trmm_mt<T>(c.side, c.uplo, c.trans, c.diag, M, N, al, A.data(), A.ld, B.data(),
                         B.ld, threads);
}

template <class T>
int panel(bool solve) {
  const auto &ks = qm::kernels::active_complex_set<T>();
  return solve ? ks.trsm_panel : ks.trmm_panel;
}

// One problem: A of order n (ld n + 1) and B (M x N, ld M + 2) holding its
// input in b0.
template <class T>
struct Problem {
  bool solve;
  CTriCase c;
  int M, N, n;
  CMat<T> A, B;
  std::vector<T> b0;
  T al = make<T>(0.75, -1.25);
  Problem(bool s, const CTriCase &cs, int order, int free, std::uint32_t seed)
      : solve(s), c(cs), M(cs.left() ? order : free), N(cs.left() ? free : order), n(order),
        A(order, order, order + 1), B(M, N, M + 2) {
    A.fill(seed);
    fill_tri<T>({A.data(), A.ld, false}, n, c, seed + 1);
    A.buf.snapshot();
    B.fill(seed + 2);
    b0.resize(B.buf.size());
    for (std::size_t i = 0; i < b0.size(); ++i) b0[i] = B.buf.get(i);
  }
  void reset() {
    for (std::size_t i = 0; i < b0.size(); ++i) B.buf.set(i, b0[i]);
    B.buf.snapshot();
  }
  // Up to three misfits of B against the oracle: the product, or (solve)
  // op(A) times the answer against alpha times the input. Free positions
  // are independent: the ends, a register block's worth past the start and
  // every fifth stand for all.
  std::vector<std::string> misfits() {
    const Viewed<T> av{A.data(), A.ld, false}, bv{B.data(), B.ld, false},
        orig{b0.data(), B.ld, false};
    const int F = c.left() ? N : M;
    auto sampled = [F](int f) { return f < 13 || f >= F - 3 || f % 5 == 0; };
    std::vector<std::string> out;
    for (int j = 0; j < N && out.size() < 3; ++j)
      for (int i = 0; i < M && out.size() < 3; ++i) {
        if (!sampled(c.left() ? j : i)) continue;
        long double mag;
        bool ok;
        lcplx got, want;
        if (solve) {
          got = tri_product<T>(av, c, bv, M, N, i, j, mag);
          want = wide(al) * wide(orig(i, j));
          ok = close<T>(narrow<T>(got), want, mag + std::abs(want), 4 * n);
        } else {
          got = wide(bv(i, j));
          want = wide(al) * tri_product<T>(av, c, orig, M, N, i, j, mag);
          ok = close<T>(bv(i, j), want, mag * std::abs(wide(al)), n + 2);
        }
        if (!ok)
          out.push_back("B(" + std::to_string(i) + "," + std::to_string(j) + ") got " +
                        std::to_string(double(got.real())) + "," +
                        std::to_string(double(got.imag())) + " want " +
                        std::to_string(double(want.real())) + "," +
                        std::to_string(double(want.imag())));
      }
    return out;
  }
  std::string name() const {
    return std::string(solve ? "trsm " : "trmm ") + c.name() + " " + std::to_string(M) + "x" +
           std::to_string(N) + " on " + qm::kernels::active_complex_set<T>().isa;
  }
};

// The oracle on one thread; 2 and 4 threads give its bits; nothing
// outside B changes.
template <class T>
void check_threads(Problem<T> &p) {
  std::vector<T> first;
  for (int threads : {1, 2, 4}) {
    p.reset();
    call<T>(p.solve, p.c, p.M, p.N, &p.al, p.A, p.B, threads);
    // The other thread counts must give these bits.
    if (threads == 1)
      for (const std::string &m : p.misfits()) ADD_FAILURE() << p.name() << ": " << m;
    EXPECT_TRUE(p.B.buf.only_changed(p.B.block()) && p.B.buf.guards_intact()) << p.name();
    EXPECT_TRUE(p.A.buf.changed().empty() && p.A.buf.guards_intact()) << p.name();
    std::vector<T> got(p.B.buf.size());
    for (std::size_t i = 0; i < got.size(); ++i) got[i] = p.B.buf.get(i);
    if (threads == 1) first = got;
    else
      EXPECT_EQ(0, std::memcmp(first.data(), got.data(), got.size() * sizeof(T)))
          << p.name() << " threads " << threads;
  }
}

template <class T>
void oracle_and_threads(bool solve) {
  const int P = panel<T>(solve);
  // A leaf and one more; a halving cut; one panel and a short one; two
  // panels and a short one (one case per side and walk: the oracle is
  // cubic).
  const int orders[] = {17, 48, P + 37, 2 * P + 19};
  std::uint32_t seed = 3;
  for (const CTriCase &c : all_ccases())
    for (int order : orders) {
      if (order > P + 37 && (c.trans != CblasConjTrans || c.diag != CblasNonUnit)) continue;
      Problem<T> p(solve, c, order, 37, seed += 4);
      check_threads(p);
    }
}

// A Left multiply wider than the column chunk a wide set's diagonal block
// walks (and packs its rows for) at once, its last chunk short: the next
// panel's update reads the rows both chunks packed, and strips of other
// widths cut the chunks elsewhere.
template <class T>
void left_multiply_wide() {
  const int free = qm::ctri::kHalvesChunk + 37, order = panel<T>(false) + 37;
  std::uint32_t seed = 101;
  for (const CTriCase &c : all_ccases()) {
    if (!c.left()) continue;
    Problem<T> p(false, c, order, free, seed += 4);
    check_threads(p);
  }
}

// A wide set's multiply walks half panels up to an order and its whole
// panel past it: the last order of the one and the first cut of the other
// (one case per side: the oracle is cubic).
template <class T>
void multiply_around_half_panels() {
  const CTriCase cases[] = {{CblasLeft, CblasUpper, CblasNoTrans, CblasNonUnit},
                            {CblasRight, CblasLower, CblasConjTrans, CblasUnit}};
  std::uint32_t seed = 211;
  for (const CTriCase &c : cases)
    for (int order : {qm::ctri::kHalfPanelUpTo, qm::ctri::kHalfPanelUpTo + 37}) {
      Problem<T> p(false, c, order, 37, seed += 4);
      check_threads(p);
    }
}

// Up to that order a multiply walks the set's short panels: one short
// panel and a piece, two and a short third, each side and walk.
template <class T>
void multiply_around_short_panels() {
  const int d = qm::ctri::trmm_depth(qm::kernels::active_complex_set<T>(), qm::ctri::kHalfPanelUpTo);
  const CTriCase cases[] = {{CblasLeft, CblasUpper, CblasNoTrans, CblasNonUnit},
                            {CblasLeft, CblasUpper, CblasTrans, CblasUnit},
                            {CblasRight, CblasLower, CblasNoTrans, CblasNonUnit},
                            {CblasRight, CblasLower, CblasConjTrans, CblasNonUnit}};
  std::uint32_t seed = 307;
  for (const CTriCase &c : cases)
    for (int order : {d + 5, 2 * d + 19}) {
      Problem<T> p(false, c, order, 41, seed += 4);
      check_threads(p);
    }
}

TEST(CtriBlocks, DoubleMultiplyEveryCaseAndThreadCount) { oracle_and_threads<Z>(false); }
TEST(CtriBlocks, DoubleSolveEveryCaseAndThreadCount) { oracle_and_threads<Z>(true); }
TEST(CtriBlocks, FloatMultiplyEveryCaseAndThreadCount) { oracle_and_threads<Cf>(false); }
TEST(CtriBlocks, FloatSolveEveryCaseAndThreadCount) { oracle_and_threads<Cf>(true); }
TEST(CtriBlocks, MultiplyOnEitherSideOfTheHalfPanelOrders) {
  multiply_around_half_panels<Z>();
  multiply_around_half_panels<Cf>();
}
TEST(CtriBlocks, MultiplyAroundTheShortPanels) {
  multiply_around_short_panels<Z>();
  multiply_around_short_panels<Cf>();
}
TEST(CtriBlocks, LeftMultiplyWiderThanItsColumnChunks) {
  left_multiply_wide<Z>();
  left_multiply_wide<Cf>();
}

// Each allocation refused alone, and with all after it: the driver's
// report with B untouched, or the result (a GEMM tile of the baseline's
// block routines reports its own refusal and computes without workspace).
template <class T>
void refusals(bool solve, const CTriCase &c, int threads) {
  const int P = panel<T>(solve);
  Problem<T> p(solve, c, P + 37, 37, 91);
  const char *letter = sizeof(T) == 16 ? "z" : "c";
  const std::string root = std::string("BLAS/Tuned/Packed Level 3/") + letter;
  const std::string mine = root + (solve ? "trsm" : "trmm"), gemm = root + "gemm_repack";
  std::set<std::string> seen;
  const long count = for_each_refusal(
      [&] { p.reset(); }, [&] { call<T>(solve, c, p.M, p.N, &p.al, p.A, p.B, threads); },
      [&](const Refusal &r, const std::vector<ErrorCall> &calls) {
        SCOPED_TRACE(p.name() + " threads " + std::to_string(threads));
        expect_internal_reports(r, calls, {mine, gemm}, &seen);
        bool untouched = false;
        for (const ErrorCall &e : calls) untouched = untouched || e.routine == mine;
        if (untouched) {
          EXPECT_TRUE(p.B.buf.changed().empty());
        } else {
          for (const std::string &m : p.misfits()) ADD_FAILURE() << m;
          EXPECT_TRUE(p.B.buf.only_changed(p.B.block()));
        }
        EXPECT_TRUE(p.B.buf.guards_intact());
      });
  ASSERT_GT(count, 0) << p.name();
  EXPECT_TRUE(seen.count(mine)) << p.name();
}

TEST(CtriBlocks, RefusedAllocationsReportOrGiveTheResult) {
  const std::pair<CTriCase, int> cases[] = {
      {{CblasLeft, CblasLower, CblasNoTrans, CblasNonUnit}, 1},
      {{CblasLeft, CblasUpper, CblasConjTrans, CblasUnit}, 4},
      {{CblasRight, CblasUpper, CblasNoTrans, CblasNonUnit}, 4},
      {{CblasRight, CblasLower, CblasTrans, CblasNonUnit}, 1}};
  for (const auto &[c, threads] : cases)
    for (bool solve : {true, false}) {
      refusals<Z>(solve, c, threads);
      refusals<Cf>(solve, c, threads);
    }
}

}  // namespace
