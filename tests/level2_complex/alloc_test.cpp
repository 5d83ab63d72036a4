// Failed workspace allocations: the report reaches the callback with
// position 0 and the routine's source path, and when the callback returns
// the routine leaves its output as it was (and frees what it did take).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include <quelmor/quelmor.h>

#include "kernels/vector_contract.h"
#include "support/alloc_fail.h"
#include "support/recorder.h"
#include "support/reference.h"

namespace {

using Z = TVX_zcomplex_t;
using Cf = TVX_ccomplex_t;

// Operands in both precisions for one case. The sizes bound what the table may ask for: its
// largest matrix is 130 by 140, 18200 of the 20000 elements, and its longest strided vector has
// 130 elements at increment 3, ending at index 387 of 400.
struct Arrays {
  std::vector<Z> a = qmtest::random_vector<Z>(20000, 1), x = qmtest::random_vector<Z>(400, 2),
                 y = qmtest::random_vector<Z>(400, 3);
  std::vector<Cf> ca = qmtest::random_vector<Cf>(20000, 1), cx = qmtest::random_vector<Cf>(400, 2),
                  cy = qmtest::random_vector<Cf>(400, 3);
};

struct FailCase {
  const char *what;
  // Handed to FailAllocations as the number of allocations granted before one fails. With 0 the
  // first buffer the routine asks for is refused; with 1 the first is granted and the second
  // refused, so the routine gives up while already holding a buffer.
  long successes;
  // Takes the arrays as an argument instead of capturing them, so the table is built once and each
  // case still runs on a fresh set.
  std::function<void(Arrays &)> call;
  // A unit-stride rank update that a wide set runs without a buffer: there
  // it succeeds, with no report.
  bool unbuffered_on_wide = false;
};

const char *kZ = "BLAS/Tuned/Level 2/Double Complex/Intel/";
const char *kC = "BLAS/Tuned/Level 2/Single Complex/Intel/";
// Builds the source path a report must carry, for example zpath("TVX_gemv") for the
// double-precision product. The match is on the whole string, so the prefix counts as much as the
// routine name.
std::string zpath(const char *r) { return std::string(kZ) + r; }
std::string cpath(const char *r) { return std::string(kC) + r; }

// One and a general complex scalar; the choice helps decide which buffer a case reaches first.
// "zhbmv x" has unit increments but alpha z2, and x's buffer is the one refused. "zhemv y" has
// alpha z1 and incX 1, so y's buffer is the first requested and successes stays 0.
const Z z1{1, 0}, z2{2, -1};
const Cf c1{1, 0}, c2{2, -1};
constexpr auto C = CblasColMajor, R = CblasRowMajor;

TEST(ComplexAllocation, FailuresAreReportedAndNothingChanges) {
  // Each row pairs a call with the path its report must name. Column-major rows expect a TVX_
  // routine, while row-major rows expect the cblas_ front end, whose own buffer is the one that
  // fails. A new row must set successes to match the order in which its routine takes buffers.
  const std::vector<std::pair<FailCase, std::string>> cases = {
      {{"zgemv x", 0, [](Arrays &s) { cblas_zgemv(C, CblasNoTrans, 6, 4, &z2, s.a.data(), 6, s.x.data(), 2, &z2, s.y.data(), 1); }}, zpath("TVX_gemv")},
      {{"zgemv y after x", 1, [](Arrays &s) { cblas_zgemv(C, CblasNoTrans, 6, 4, &z2, s.a.data(), 6, s.x.data(), 2, &z2, s.y.data(), 2); }}, zpath("TVX_gemv")},
      {{"cgemv x block", 0, [](Arrays &s) { cblas_cgemv(C, CblasTrans, 6, 4, &c2, s.ca.data(), 6, s.cx.data(), 3, &c2, s.cy.data(), 1); }}, cpath("TVX_gemv")},
      {{"cgemv y", 0, [](Arrays &s) { cblas_cgemv(C, CblasConjTrans, 6, 4, &c1, s.ca.data(), 6, s.cx.data(), 1, &c2, s.cy.data(), 2); }}, cpath("TVX_gemv")},
      // Products a wide set shares out: every buffer is taken before the runs.
      {{"zgemv y shared out", 0, [](Arrays &s) { cblas_zgemv(C, CblasNoTrans, 130, 130, &z1, s.a.data(), 130, s.x.data(), 1, &z2, s.y.data(), 2); }}, zpath("TVX_gemv")},
      {{"cgemv x whole shared out", 0, [](Arrays &s) { cblas_cgemv(C, CblasConjTrans, 130, 140, &c2, s.ca.data(), 130, s.cx.data(), 2, &c2, s.cy.data(), 1); }}, cpath("TVX_gemv")},
      {{"zgemv y after x shared out", 1, [](Arrays &s) { cblas_zgemv(C, CblasTrans, 130, 130, &z2, s.a.data(), 130, s.x.data(), -2, &z2, s.y.data(), 3); }}, zpath("TVX_gemv")},
      {{"zgerc x chunk", 0, [](Arrays &s) { cblas_zgerc(C, 6, 4, &z1, s.x.data(), 2, s.y.data(), 1, s.a.data(), 6); }}, zpath("TVX_gerc")},
      {{"cgeru y", 0, [](Arrays &s) { cblas_cgeru(C, 100, 3, &c2, s.cx.data(), 1, s.cy.data(), 1, s.ca.data(), 100); }}, cpath("TVX_geru")},
      {{"zgerc row-major w", 0, [](Arrays &s) { cblas_zgerc(R, 6, 4, &z2, s.x.data(), 1, s.y.data(), 1, s.a.data(), 4); }}, zpath("cblas_zgerc")},
      {{"zhemv x", 0, [](Arrays &s) { cblas_zhemv(C, CblasUpper, 9, &z2, s.a.data(), 9, s.x.data(), -2, &z2, s.y.data(), 1); }}, zpath("TVX_hemv")},
      {{"zhemv y", 0, [](Arrays &s) { cblas_zhemv(C, CblasLower, 9, &z1, s.a.data(), 9, s.x.data(), 1, &z2, s.y.data(), 3); }}, zpath("TVX_hemv")},
      {{"chpmv y after x", 1, [](Arrays &s) { cblas_chpmv(C, CblasLower, 9, &c2, s.ca.data(), s.cx.data(), 2, &c2, s.cy.data(), 2); }}, cpath("TVX_hpmv")},
      {{"zhbmv x", 0, [](Arrays &s) { cblas_zhbmv(C, CblasUpper, 9, 2, &z2, s.a.data(), 3, s.x.data(), 1, &z2, s.y.data(), 1); }}, zpath("TVX_hbmv")},
      {{"chemv row-major w", 0, [](Arrays &s) { cblas_chemv(R, CblasUpper, 9, &c2, s.ca.data(), 9, s.cx.data(), 1, &c2, s.cy.data(), 1); }}, cpath("cblas_chemv")},
      {{"zhbmv row-major w", 0, [](Arrays &s) { cblas_zhbmv(R, CblasLower, 9, 1, &z2, s.a.data(), 2, s.x.data(), 1, &z2, s.y.data(), 1); }}, zpath("cblas_zhbmv")},
      {{"zher x", 0, [](Arrays &s) { cblas_zher(C, CblasLower, 9, 2.0, s.x.data(), 1, s.a.data(), 9); }, true}, zpath("TVX_her")},
      {{"chpr x", 0, [](Arrays &s) { cblas_chpr(C, CblasUpper, 9, 1.0f, s.cx.data(), 2, s.ca.data()); }}, cpath("TVX_hpr")},
      {{"zher row-major w", 0, [](Arrays &s) { cblas_zher(R, CblasUpper, 9, 2.0, s.x.data(), 1, s.a.data(), 9); }}, zpath("cblas_zher")},
      {{"zher2 x", 0, [](Arrays &s) { cblas_zher2(C, CblasUpper, 9, &z2, s.x.data(), 2, s.y.data(), 1, s.a.data(), 9); }}, zpath("TVX_her2")},
      {{"zher2 y after x", 1, [](Arrays &s) { cblas_zher2(C, CblasLower, 9, &z2, s.x.data(), 2, s.y.data(), 2, s.a.data(), 9); }}, zpath("TVX_her2")},
      {{"chpr2 y", 0, [](Arrays &s) { cblas_chpr2(C, CblasLower, 9, &c2, s.cx.data(), 1, s.cy.data(), 1, s.ca.data()); }, true}, cpath("TVX_hpr2")},
      {{"cher2 row-major second buffer", 1, [](Arrays &s) { cblas_cher2(R, CblasUpper, 9, &c2, s.cx.data(), 1, s.cy.data(), 1, s.ca.data(), 9); }}, cpath("cblas_cher2")},
      {{"zhpr2 row-major both buffers", 0, [](Arrays &s) { cblas_zhpr2(R, CblasLower, 9, &z2, s.x.data(), 1, s.y.data(), 1, s.a.data()); }}, zpath("cblas_zhpr2")},
  };
  for (const auto &[c, path] : cases) {
    SCOPED_TRACE(c.what);
    Arrays s;
    // A deep copy taken before the call, the reference for every comparison of contents below.
    const Arrays s0 = s;
    qmtest::ErrorRecorder rec;
    {
      // The inner block confines the failures to the call itself. The arrays are set up before it,
      // and the checks, which build vectors and strings, run after it has ended.
      qmtest::FailAllocations fail(c.successes);
      c.call(s);
    }
    // Both table entries must be present for the success path. Otherwise even a flagged case goes
    // on to the checks below and must report its failed allocation like the rest.
    if (c.unbuffered_on_wide && qm::kernels::vector_set<Z>().her[0][1] && qm::kernels::vector_set<Cf>().her2[1][1]) {
      EXPECT_TRUE(rec.calls().empty());
      // A flagged case updates only one matrix, a for zher or ca for chpr2, so the test asks that
      // the two are not both unchanged.
      EXPECT_FALSE(std::memcmp(s.a.data(), s0.a.data(), s.a.size() * sizeof(Z)) == 0 &&
                   std::memcmp(s.ca.data(), s0.ca.data(), s.ca.size() * sizeof(Cf)) == 0);
      continue;
    }
    // Comparing the whole list demands exactly one report: a second one, or none, fails just as a
    // wrong path would.
    EXPECT_EQ(rec.calls(), std::vector<qmtest::ErrorCall>{qmtest::positional(path, 0)});
    // Compares bytes, so even a change in the sign of a zero counts as a write.
    auto same = [](const auto &u, const auto &v) { return std::memcmp(u.data(), v.data(), u.size() * sizeof(u[0])) == 0; };
    EXPECT_TRUE(same(s.a, s0.a) && same(s.y, s0.y) && same(s.ca, s0.ca) && same(s.cy, s0.cy));
  }
}

}  // namespace
