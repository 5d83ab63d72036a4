// The same-array road of cblas_cgemm/cblas_zgemm and CGEMM/ZGEMM (one
// array times its own transpose, beta zero): on every kernel set against a
// long-double oracle, exactly symmetric whatever C held; the core road of
// the baseline giving the same bits on every thread count for exact sums;
// near misses taking the ordinary driver; concurrent callers.
#include <cmath>
#include <cstdio>
#include <limits>
#include <thread>
#include <vector>

#include <quelmor/fortran.h>

#include "cl3_util.h"
#include "kernels/complex_contract.h"
#include "level3/complex/cgemm_mt.h"
#include "support/child.h"

namespace qmtest {
namespace {

template <class T>
struct Entries;
template <>
struct Entries<Z> {
  static constexpr auto cblas = cblas_zgemm;
  static constexpr auto f77 = zgemm_;
};
template <>
struct Entries<Cf> {
  static constexpr auto cblas = cblas_cgemm;
  static constexpr auto f77 = cgemm_;
};

// One kernel set in place for a scope.
template <class T>
class Pinned {
 public:
  explicit Pinned(const qm::kernels::ComplexKernelSet<T> *set) { qm::kernels::select_complex_set_for_testing<T>(set); }
  ~Pinned() { qm::kernels::select_complex_set_for_testing<T>(nullptr); }
  Pinned(const Pinned &) = delete;
  Pinned &operator=(const Pinned &) = delete;
};
template <class T>
const qm::kernels::ComplexKernelSet<T> *baseline() {
  return qm::kernels::complex_set_named<T>("sse3");
}

enum class Entry { ColMajor, RowMajor, Fortran };

// The array X and the option t1 of the left operand in the column-major
// view: the product is op(X)·op(X)^T, X n x k for NoTrans, k x n for Trans.
// The entry is called so that this is what it computes.
template <class T>
void call(Entry e, int t1, int n, int k, const T &alpha, CMat<T> &X, const T &beta, CMat<T> &C) {
  const int t2 = t1 == CblasNoTrans ? CblasTrans : CblasNoTrans;
  const auto ta = static_cast<CBLAS_TRANSPOSE>(t1), tb = static_cast<CBLAS_TRANSPOSE>(t2);
  switch (e) {
    case Entry::ColMajor:
      Entries<T>::cblas(CblasColMajor, ta, tb, n, n, k, &alpha, X.data(), X.ld, X.data(), X.ld, &beta, C.data(),
                        C.ld);
      break;
    case Entry::RowMajor:  // the column-major view multiplies op(B) from the left
      Entries<T>::cblas(CblasRowMajor, tb, ta, n, n, k, &alpha, X.data(), X.ld, X.data(), X.ld, &beta, C.data(),
                        C.ld);
      break;
    case Entry::Fortran: {
      const char a = t1 == CblasNoTrans ? 'N' : 'T', b = t2 == CblasNoTrans ? 'n' : 't';
      Entries<T>::f77(&a, &b, &n, &n, &k, &alpha, X.data(), &X.ld, X.data(), &X.ld, &beta, C.data(), &C.ld);
      break;
    }
  }
}

// X for t1 with its oracle op(X)·op(X)^T and the sums of magnitudes.
template <class T>
struct Road {
  int n, k, t1;
  CMat<T> X;
  std::vector<lcplx> want;
  std::vector<long double> mag;
  // Without the oracle when only bits are compared.
  Road(int n_, int k_, int t1_, std::uint32_t seed, bool ints = false, bool oracle = true)
      : n(n_), k(k_), t1(t1_), X(t1_ == CblasNoTrans ? n_ : k_, t1_ == CblasNoTrans ? k_ : n_,
                                 (t1_ == CblasNoTrans ? n_ : k_) + 3),
        want(static_cast<std::size_t>(n_) * n_), mag(want.size()) {
    X.fill(seed, ints);
    for (int j = 0; j < (oracle ? n : 0); ++j)
      for (int i = 0; i < n; ++i) {
        lcplx s = 0;
        long double m = 0;
        for (int q = 0; q < k; ++q) {
          const lcplx p = op_at(X, t1, i, q) * op_at(X, t1, j, q);
          s += p, m += std::abs(p);
        }
        want[i + static_cast<std::size_t>(j) * n] = s, mag[i + static_cast<std::size_t>(j) * n] = m;
      }
  }
  ::testing::AssertionResult check(const CMat<T> &C, const T &alpha) const {
    if (!C.buf.only_changed(C.block())) return ::testing::AssertionFailure() << "wrote outside C";
    const lcplx al = wide(alpha);
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        if (!same_bits(C.get(i, j), C.get(j, i)))
          return ::testing::AssertionFailure() << "not symmetric at (" << i << ", " << j << ")";
        const std::size_t q = i + static_cast<std::size_t>(j) * n;
        if (auto r = near(C.get(i, j), al * want[q], std::abs(al) * mag[q], k, i, j); !r) return r;
      }
    return ::testing::AssertionSuccess();
  }
};

// C full of NaN: nothing of it may reach the result.
template <class T>
CMat<T> nan_c(int n) {
  CMat<T> C(n, n, n + 2);
  const auto nan = std::numeric_limits<real_t<T>>::quiet_NaN();
  for (std::size_t q = 0; q < C.buf.size(); ++q) C.buf.set(q, T{nan, nan});
  C.buf.snapshot();
  return C;
}

template <class T>
class SameArrayRoad : public ::testing::Test {};
using Precisions = ::testing::Types<Z, Cf>;
TYPED_TEST_SUITE(SameArrayRoad, Precisions);

// Orders and depths around the core's tree rule: at most 4 blocks of NB^3
// is serial, one more row is a tree, and a larger tree.
template <class T>
std::vector<std::pair<int, int>> road_shapes() {
  constexpr int nb = sizeof(T) == sizeof(Z) ? 52 : 80;
  return {{nb, 4 * nb}, {nb + 1, 4 * nb}, {200, 300}};
}

TYPED_TEST(SameArrayRoad, EveryEntryAndSetAgreesWithTheOracle) {
  using T = TypeParam;
  const T alpha = make<T>(0.5, -1.25);
  std::uint32_t seed = 1;
  for (auto [n, k] : road_shapes<T>())
    for (int t1 : {CblasNoTrans, CblasTrans}) {
      const Road<T> r(n, k, t1, seed++);
      for (const char *isa : {"sse3", "avx2", "avx512"}) {
        const auto *set = qm::kernels::complex_set_named<T>(isa);
        if (!set) continue;
        Pinned<T> pin(set);
        for (Entry e : {Entry::ColMajor, Entry::RowMajor, Entry::Fortran})
          for (T beta : {make<T>(0, 0), make<T>(-0.0, 0)}) {
            CMat<T> C = nan_c<T>(n);
            CMat<T> X = r.X;
            call(e, t1, n, k, alpha, X, beta, C);
            ASSERT_TRUE(r.check(C, alpha)) << isa << " n " << n << " k " << k << " t1 " << t1 << " entry "
                                           << static_cast<int>(e) << " beta " << beta.real;
          }
      }
    }
}

// The core road on the baseline set, in processes of 1, 2, 3, 7 and 64
// threads: sums of small integers are exact, so every count gives the
// same bits (random data differ in rounding from one cut to another).
unsigned long long digest(const void *p, std::size_t bytes) {
  unsigned long long h = 1469598103934665603ULL;
  for (std::size_t i = 0; i < bytes; ++i) h = (h ^ static_cast<const unsigned char *>(p)[i]) * 1099511628211ULL;
  return h;
}

template <class T>
unsigned long long road_digest(int n, int k, int t1) {
  Pinned<T> pin(baseline<T>());
  Road<T> r(n, k, t1, 5, true, false);
  CMat<T> C = nan_c<T>(n);
  const T alpha = make<T>(1, -2), beta = make<T>(0, 0);
  call(Entry::ColMajor, t1, n, k, alpha, r.X, beta, C);
  std::vector<T> c(static_cast<std::size_t>(n) * n);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) c[i + static_cast<std::size_t>(j) * n] = C.get(i, j);
  return digest(c.data(), c.size() * sizeof(T));
}

QM_CHILD_SCENARIO(same_array_road_digests) {
  std::printf("%llx %llx %llx %llx\n", road_digest<Z>(200, 300, CblasNoTrans), road_digest<Z>(53, 208, CblasTrans),
              road_digest<Cf>(241, 300, CblasTrans), road_digest<Cf>(81, 320, CblasNoTrans));
  return 0;
}

TEST(SameArrayRoadThreads, TheBaselineGivesTheSameBitsOnEveryThreadCount) {
  const ChildResult one = run_child("same_array_road_digests", {{"QUELMOR_MAXIMUM_THREADS", "1"}});
  ASSERT_EQ(one.exit_code, 0) << one.err;
  ASSERT_FALSE(one.out.empty());
  for (const char *threads : {"2", "3", "7", "64"}) {
    const ChildResult more = run_child("same_array_road_digests", {{"QUELMOR_MAXIMUM_THREADS", threads}});
    EXPECT_EQ(more.out, one.out) << threads << " threads";
  }
}

// Calls that miss one condition of the road compute what the ordinary
// driver computes, bit for bit; the road itself gives other bits on the
// same data, so the comparison tells the two apart.
TYPED_TEST(SameArrayRoad, NearMissesTakeTheOrdinaryPath) {
  using T = TypeParam;
  Pinned<T> pin(baseline<T>());
  const int n = 60, k = 70, ld = 73;
  CMat<T> X(ld, k, ld), Y(ld, k, ld);
  X.fill(31), Y.fill(31);  // Y: a copy of X at another address
  const T alpha = make<T>(0.75, 0.5), zero = make<T>(0, 0), tiny = make<T>(0, 1e-30);
  struct Case {
    const char *what;
    int ta, tb, ldb;
    bool copy;
    T beta;
  };
  const Case cases[] = {{"N,C", CblasNoTrans, CblasConjTrans, ld, false, zero},
                        {"C,N", CblasConjTrans, CblasNoTrans, ld, false, zero},
                        {"N,N", CblasNoTrans, CblasNoTrans, ld, false, zero},
                        {"T,T", CblasTrans, CblasTrans, ld, false, zero},
                        {"ldb", CblasNoTrans, CblasTrans, ld - 1, false, zero},
                        {"tiny beta", CblasNoTrans, CblasTrans, ld, false, tiny},
                        {"copy", CblasTrans, CblasNoTrans, ld, true, zero}};
  auto driver = [&](const Case &c, CMat<T> &C) {
    qm::l3c::gemm_mt<T>(c.ta, c.tb, n, n, k, &alpha, X.data(), ld, c.copy ? Y.data() : X.data(), c.ldb, &c.beta,
                        C.data(), C.ld, MORVA_NTHREADS());
  };
  for (const Case &c : cases) {
    CMat<T> C(n, n, n + 1), D(n, n, n + 1);
    C.fill(41), D.fill(41);
    Entries<T>::cblas(CblasColMajor, static_cast<CBLAS_TRANSPOSE>(c.ta), static_cast<CBLAS_TRANSPOSE>(c.tb), n, n,
                      k, &alpha, X.data(), ld, c.copy ? Y.data() : X.data(), c.ldb, &c.beta, C.data(), C.ld);
    driver(c, D);
    for (std::size_t q = 0; q < C.buf.size(); ++q) ASSERT_TRUE(same_bits(C.buf.get(q), D.buf.get(q))) << c.what;
  }
  // The same data through the road: other bits than the driver's.
  const Case road{"road", CblasNoTrans, CblasTrans, ld, false, zero};
  CMat<T> C(n, n, n + 1), D(n, n, n + 1);
  C.fill(41), D.fill(41);
  Entries<T>::cblas(CblasColMajor, CblasNoTrans, CblasTrans, n, n, k, &alpha, X.data(), ld, X.data(), ld, &zero,
                    C.data(), C.ld);
  driver(road, D);
  std::size_t differ = 0;
  for (std::size_t q = 0; q < C.buf.size(); ++q) differ += !same_bits(C.buf.get(q), D.buf.get(q));
  EXPECT_GT(differ, 0u);
}

// Callers on several threads at once, each with its own operands, get the
// bits a lone call gives.
TEST(SameArrayRoadThreads, ConcurrentCallersGetTheBitsOfALoneCall) {
  Pinned<Z> pz(baseline<Z>());
  Pinned<Cf> pc(baseline<Cf>());
  const int n = 200, k = 300;
  const Z za = make<Z>(1, 0.5), zb = make<Z>(0, 0);
  const Cf ca = make<Cf>(1, 0.5), cb = make<Cf>(0, 0);
  std::vector<Road<Z>> zr;
  std::vector<Road<Cf>> cr;
  for (int t = 0; t < 2; ++t) {
    zr.emplace_back(n, k, t ? CblasTrans : CblasNoTrans, 50 + t, false, false);
    cr.emplace_back(n, k, t ? CblasNoTrans : CblasTrans, 60 + t, false, false);
  }
  std::vector<CMat<Z>> zc, zwant;
  std::vector<CMat<Cf>> cc, cwant;
  for (int t = 0; t < 2; ++t) {
    zc.push_back(nan_c<Z>(n)), zwant.push_back(nan_c<Z>(n));
    cc.push_back(nan_c<Cf>(n)), cwant.push_back(nan_c<Cf>(n));
    call(Entry::ColMajor, zr[t].t1, n, k, za, zr[t].X, zb, zwant[t]);
    call(Entry::RowMajor, cr[t].t1, n, k, ca, cr[t].X, cb, cwant[t]);
  }
  std::vector<std::thread> callers;
  for (int t = 0; t < 2; ++t) {
    callers.emplace_back([&, t] { call(Entry::ColMajor, zr[t].t1, n, k, za, zr[t].X, zb, zc[t]); });
    callers.emplace_back([&, t] { call(Entry::RowMajor, cr[t].t1, n, k, ca, cr[t].X, cb, cc[t]); });
  }
  for (auto &c : callers) c.join();
  for (int t = 0; t < 2; ++t)
    for (std::size_t q = 0; q < zc[t].buf.size(); ++q) {
      ASSERT_TRUE(same_bits(zc[t].buf.get(q), zwant[t].buf.get(q))) << t;
      ASSERT_TRUE(same_bits(cc[t].buf.get(q), cwant[t].buf.get(q))) << t;
    }
}

}  // namespace
}  // namespace qmtest
