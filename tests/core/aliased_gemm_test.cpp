// The aliased GEMMs: C sharing storage with A or B, exactly or otherwise,
// in both loop orders, against the product of the operands as they were
// before the call; refused buffers as a report and a non-zero result with
// every byte as it was.
#include "core/aliased_gemm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "mmalg_harness.h"
#include "support/alloc_fail.h"
#include "support/default_exit.h"
#include "support/guarded.h"
#include "support/recorder.h"

namespace mmalg {
namespace {

// Where an operand lies in the shared storage: element offset, leading
// dimension.
struct Place {
  std::size_t off;
  int ld;
};
struct AliasCase {
  const char *what;
  bool tn;  // C = alpha·Aᵀ·B + beta·C, A stored K x M
  int M, N, K;
  Place a, b, c;
};

template <class T>
struct AG;
template <>
struct AG<Cs> {
  static constexpr auto *nn = &TVX_caliased_gemmNN;
  static constexpr auto *tn = &TVX_caliased_gemmTN;
  static constexpr const char *dir = "BLAS/Tuned/Level 3/Single Complex/Intel/";
};
template <>
struct AG<Zd> {
  static constexpr auto *nn = &TVX_zaliased_gemmNN;
  static constexpr auto *tn = &TVX_zaliased_gemmTN;
  static constexpr const char *dir = "BLAS/Tuned/Level 3/Double Complex/Intel/";
};

// Operands that share one guarded storage as the case says.
template <class T>
struct Shared {
  const AliasCase &c;
  qmtest::Guarded<T> mem;

  static std::size_t extent(const AliasCase &c) {
    const auto end = [](Place p, int cols) { return p.off + std::size_t(p.ld) * cols; };
    return std::max({end(c.a, c.tn ? c.M : c.K), end(c.b, c.N), end(c.c, c.N)});
  }
  std::vector<lcplx> prod;       // op(A)·B of the saved operands
  std::vector<long double> mag;  // and its sum of magnitudes

  explicit Shared(const AliasCase &c_) : c(c_), mem(extent(c_)) {
    std::mt19937 g(11);
    std::uniform_real_distribution<double> d(-1, 1);
    for (std::size_t i = 0; i < mem.size(); ++i) mem.set(i, value<T>(d(g), d(g)));
    mem.snapshot();
    // In real arithmetic: a complex long double product is a library call.
    prod.resize(std::size_t(c.M) * c.N);
    mag.resize(prod.size());
    for (int j = 0; j < c.N; ++j)
      for (int i = 0; i < c.M; ++i) {
        long double sr = 0, si = 0, w = 0;
        for (int k = 0; k < c.K; ++k) {
          const lcplx x = c.tn ? old(c.a, k, i) : old(c.a, i, k), y = old(c.b, k, j);
          sr += x.real() * y.real() - x.imag() * y.imag();
          si += x.real() * y.imag() + x.imag() * y.real();
          w += (std::fabs(x.real()) + std::fabs(x.imag())) * (std::fabs(y.real()) + std::fabs(y.imag()));
        }
        prod[i + std::size_t(j) * c.M] = {sr, si};
        mag[i + std::size_t(j) * c.M] = w;
      }
  }
  T *at(Place p) { return mem.data() + p.off; }
  // Storage back as it was, then the call.
  int run(T al, T be) {
    for (std::size_t i = 0; i < mem.size(); ++i) mem.set(i, mem.saved(i));
    auto *f = c.tn ? AG<T>::tn : AG<T>::nn;
    return f(c.M, c.N, c.K, &al, at(c.a), c.a.ld, at(c.b), c.b.ld, &be, at(c.c), c.c.ld);
  }
  lcplx old(Place p, int i, int j) const {
    return qmtest::wide(mem.saved(p.off + i + std::size_t(j) * p.ld));
  }

  // C against the product of the saved operands; nothing else written.
  ::testing::AssertionResult matches(T al, T be) const {
    std::set<std::size_t> inside;
    const lcplx wa = qmtest::wide(al), wb = qmtest::wide(be);
    for (int j = 0; j < c.N; ++j)
      for (int i = 0; i < c.M; ++i) {
        const std::size_t e = c.c.off + i + std::size_t(j) * c.c.ld;
        inside.insert(e);
        const std::size_t q = i + std::size_t(j) * c.M;
        lcplx want = wa * prod[q];
        long double w = std::abs(wa) * mag[q];
        if (!is_zero(be)) {
          want += wb * old(c.c, i, j);
          w += std::abs(wb) * std::abs(old(c.c, i, j));
        }
        if (!qmtest::close<T>(mem.get(e), want, w, 2L * c.K + 4))
          return ::testing::AssertionFailure()
                 << c.what << ": (" << i << ", " << j << ") got " << mem.get(e).real << ", "
                 << mem.get(e).imag << " want " << want;
      }
    if (!mem.only_changed(inside)) return ::testing::AssertionFailure() << c.what << ": written outside C";
    return ::testing::AssertionSuccess();
  }
};

template <class T>
std::vector<AliasCase> alias_cases() {
  constexpr int nb = qm::core::Prec<T>::nb;
  const std::size_t far = 1u << 16;  // beyond every other operand
  const int wide = 2 * nb + 5, tall = 2 * nb + 7, mid = nb + 20;
  return {
      // The right-side in-place use: A is C.
      {"NN, A is C, columns outermost",
       false,
       nb + 10,
       wide,
       wide,
       {0, nb + 13},
       {far, wide + 2},
       {0, nb + 13}},
      {"NN, A is C, rows outermost", false, tall, mid, mid, {0, tall + 1}, {far, mid}, {0, tall + 1}},
      // The left-side use: B is C.
      {"TN, B is C, columns outermost",
       true,
       nb + 10,
       wide,
       nb + 10,
       {far, nb + 11},
       {0, nb + 12},
       {0, nb + 12}},
      {"TN, B is C, rows outermost", true, tall, mid, tall, {far, tall}, {0, tall + 2}, {0, tall + 2}},
      // A TN operand's panels cross every row of C: copied whole.
      {"TN, A is C, rows outermost",
       true,
       2 * nb + 10,
       mid,
       nb + 5,
       {0, 2 * nb + 11},
       {far, nb + 5},
       {0, 2 * nb + 11}},
      {"TN, A is C, columns outermost",
       true,
       nb + 5,
       2 * nb,
       nb + 5,
       {0, nb + 6},
       {far, nb + 5},
       {0, nb + 6}},
      // Overlaps that are not the exact alias.
      {"NN, C one column into B, columns outermost", false, 30, wide, 40, {far, 30}, {0, 41}, {41, 41}},
      {"NN, C one column into B, rows outermost",
       false,
       tall,
       mid,
       40,
       {far, tall},
       {0, tall},
       {std::size_t(tall), tall}},
      {"TN, B at C with ldb < ldc", true, 30, wide, 30, {far, 30}, {0, 37}, {0, 40}},
      {"NN, A at C with lda < ldc", false, tall, mid, mid, {0, tall + 1}, {far, mid}, {0, tall + 4}},
      {"NN, no overlap", false, nb + 3, nb + 3, nb + 3, {0, nb + 4}, {far, nb + 3}, {2 * far, nb + 5}},
      {"TN, no overlap", true, tall, mid, 50, {0, 51}, {far, 50}, {2 * far, tall}},
  };
}

template <class T>
class AliasedGemm : public ::testing::Test {};
using Precisions = ::testing::Types<Cs, Zd>;
TYPED_TEST_SUITE(AliasedGemm, Precisions);

TYPED_TEST(AliasedGemm, OverlapsGiveTheProductOfTheOldOperands) {
  using T = TypeParam;
  // The leaves' beta 0 with several alphas, then real and complex betas.
  const std::pair<T, T> scalars[] = {{value<T>(1), value<T>(0)},
                                     {value<T>(0.5, -1), value<T>(0)},
                                     {value<T>(2), value<T>(0.25, 0.5)},
                                     {value<T>(-1), value<T>(1)},
                                     {value<T>(0.5, 0.5), value<T>(-0.5)}};
  for (const AliasCase &c : alias_cases<T>()) {
    Shared<T> s(c);
    for (const auto &[al, be] : scalars) {
      EXPECT_EQ(s.run(al, be), 0) << c.what;
      EXPECT_TRUE(s.matches(al, be));
    }
  }
}

// Each of the two buffers refused in turn, for each way of taking them:
// reported under the routine's path, non-zero, nothing written.
TYPED_TEST(AliasedGemm, ARefusedBufferIsReportedAndWritesNothing) {
  using T = TypeParam;
  const std::vector<AliasCase> cases = alias_cases<T>();
  for (int i : {0, 1, 2, 3, 4, 6}) {
    const AliasCase &c = cases[i];
    Shared<T> s(c);
    const T al = value<T>(0.5, -1), be = value<T>(0);
    EXPECT_EQ(qmtest::count_allocations([&] { s.run(al, be); }), 2) << c.what;
    for (long k : {0, 1}) {
      qmtest::ErrorRecorder rec;
      {
        qmtest::FailOneAllocation refuse(k);
        EXPECT_NE(s.run(al, be), 0) << c.what;
      }
      EXPECT_TRUE(s.mem.only_changed({})) << c.what << " " << k;  // run restored it first
      const std::string path = std::string(AG<T>::dir) + (c.tn ? "TVX_AgemmTN" : "TVX_AgemmNN");
      EXPECT_EQ(rec.calls(), std::vector<qmtest::ErrorCall>{qmtest::positional(path, 0)});
    }
  }
}

QM_CHILD_SCENARIO(aliased_refused_c) {
  const int n = 5;
  std::vector<Cs> a(n * n), b(n * n);
  const Cs one{1, 0}, zero{0, 0};
  qmtest::FailAllocations refuse;
  TVX_caliased_gemmNN(n, n, n, &one, a.data(), n, b.data(), n, &zero, a.data(), n);
  return 0;  // not reached
}
QM_CHILD_SCENARIO(aliased_refused_z) {
  const int n = 5;
  std::vector<Zd> a(n * n), b(n * n);
  const Zd one{1, 0}, zero{0, 0};
  qmtest::FailAllocations refuse;
  TVX_zaliased_gemmTN(n, n, n, &one, a.data(), n, b.data(), n, &zero, b.data(), n);
  return 0;
}

TEST(AliasedGemmExit, ARefusalUnderTheDefaultHandlerEndsTheProcess) {
  qmtest::expect_default_exit("aliased_refused_c",
                              "BLAS error: Parameter number 0 passed to BLAS/Tuned/Level 3/Single "
                              "Complex/Intel/TVX_AgemmNN had an invalid value\n");
  qmtest::expect_default_exit("aliased_refused_z",
                              "BLAS error: Parameter number 0 passed to BLAS/Tuned/Level 3/Double "
                              "Complex/Intel/TVX_AgemmTN had an invalid value\n");
}

}  // namespace
}  // namespace mmalg
