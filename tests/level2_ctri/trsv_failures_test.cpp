// Complex TRSV in full storage under refused allocations: the work vector
// of a strided x and the staging its GEMV updates need are both taken
// before x is touched, so whichever is refused (alone, or with all after
// it) gives one report, with the path of the routine that owns the buffer,
// and x exactly as it was. Orders of one leaf, of several, and past the
// GEMV block size. A wide set's solves subtract through kernels that need
// no staging: refused, they still solve in place, with no report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ctri.h"
#include "kernels/vector_contract.h"
#include "support/alloc_fail.h"
#include "support/recorder.h"
#include "support/refusals.h"

namespace {

using namespace qmt;

template <class C>
void refusal_table(const Call &c) {
  SCOPED_TRACE(::testing::Message() << Api<C>::prefix << "trsv order=" << c.order << " uplo="
                                    << c.uplo << " trans=" << c.trans << " diag=" << c.diag
                                    << " n=" << c.n << " inc=" << c.inc);
  const auto a = logical<C>(c, 3);
  const auto s = store<C>(c, a);
  Guarded<C> X(span_of(c.n, c.inc));
  auto setup = [&] {
    for (std::size_t i = 0; i < X.size(); ++i) X.set(i, narrow<C>(lcplx(0.25 * (i % 7), -0.5)));
    X.snapshot();
  };
  const std::string dir = std::string("BLAS/Tuned/Level 2/") +
                          (sizeof(C) == 8 ? "Single" : "Double") + " Complex/Intel/";
  // The strided copy first (the driver's own report), then the staging.
  std::vector<std::string> owners;
  if (c.inc != 1) owners.push_back(dir + "TVX_trsv");
  const bool staged = qm::kernels::vector_set<C>().gemv_sub[0] == nullptr;
  if (c.n > 8 && staged) owners.push_back(dir + "TVX_gemv");
  const long count = qmtest::for_each_refusal(
      setup, [&] { run<C>(c, s.data(), X.data()); },
      [&](const qmtest::Refusal &r, const std::vector<qmtest::ErrorCall> &calls) {
        ASSERT_LT(static_cast<std::size_t>(r.k), owners.size());
        EXPECT_EQ(calls, std::vector<qmtest::ErrorCall>{
                             qmtest::positional(owners[static_cast<std::size_t>(r.k)], 0)});
        EXPECT_TRUE(X.changed().empty());
        EXPECT_TRUE(X.guards_intact());
      });
  EXPECT_EQ(count, static_cast<long>(owners.size()));
}

template <class C>
void tables(long big) {
  for (long n : {8L, 16L, big})
    for (long inc : {1L, -2L})
      for (int trans : {CblasNoTrans, CblasTrans, CblasConjTrans}) {
        Call c;
        c.wk = Wk::sv, c.n = n, c.inc = inc, c.trans = trans;
        c.uplo = trans == CblasTrans ? CblasLower : CblasUpper;
        c.order = inc == 1 ? CblasColMajor : CblasRowMajor;
        c.diag = trans == CblasConjTrans ? CblasUnit : CblasNonUnit;
        refusal_table<C>(c);
      }
}

TEST(ComplexTrsvRefusals, OneReportAndXUntouched) {
  tables<TVX_ccomplex_t>(1040);  // past both block sizes of single complex
  tables<TVX_zcomplex_t>(520);
}

// Every allocation refused: a wide set's in-place solves (one leaf, one
// block of its walk, several, shared over the threads) report nothing and
// pass the oracle.
template <class C>
void unstaged_table() {
  for (long n : {8L, 64L, 200L, 1100L})
    for (int uplo : {CblasUpper, CblasLower})
      for (int form = 0; form < 4; ++form) {
        Call c;
        c.wk = Wk::sv, c.n = n, c.uplo = uplo, c.diag = CblasNonUnit;
        // Form 3: row-major ConjTrans, the conjugate without a transpose.
        c.trans = form == 0 ? CblasNoTrans : form == 1 ? CblasTrans : CblasConjTrans;
        c.order = form == 3 ? CblasRowMajor : CblasColMajor;
        qmtest::ErrorRecorder rec;
        {
          qmtest::FailAllocations fail(0);
          check<C>(c, unsigned(n + uplo));
        }
        EXPECT_TRUE(rec.calls().empty());
        if (::testing::Test::HasFailure()) return;
      }
}

TEST(ComplexTrsvRefusals, WideSolvesTakeNoWorkspace) {
  if (!qm::kernels::vector_set<TVX_ccomplex_t>().gemv_sub[0]) GTEST_SKIP() << "the baseline stages its updates";
  unstaged_table<TVX_ccomplex_t>();
  unstaged_table<TVX_zcomplex_t>();
}

}  // namespace
