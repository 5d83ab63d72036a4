// The complex drivers on several threads: the bits do not depend on the
// thread count (small-integer data, and random data, since every element
// is summed in one order whatever the grid), and concurrent callers get
// the serial results.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "cl3_util.h"
#include "level3/complex/cgemm_mt.h"
#include "support/child.h"

namespace qmtest {
namespace {

// Checks that a complex product has the same bits on one thread as on several. The GEMM tests pass
// the thread count to the driver and compare results in this process. SYMM and HEMM go through the
// CBLAS interface, which has no thread argument, so a child process per count prints digests and
// the parent compares the text. The one-thread run is the reference, so agreement shows
// independence from the count, not a correct product.
template <class T>
std::vector<T> gemm_on(int threads, int ta, int tb, int m, int n, int k, bool ints) {
  // op(A) is m x k and op(B) is k x n, so a transposed operand is stored with its sides swapped.
  // For CblasTrans, CblasConjTrans and 7, 333, 65, A is 65 x 7 with la = 65 and B is 333 x 65 with
  // lb = 333.
  const int la = ta == CblasNoTrans ? m : k, lb = tb == CblasNoTrans ? k : n;
  std::vector<T> a = ints ? integer_vector<T>(la * (ta == CblasNoTrans ? k : m), 1)
                          : random_vector<T>(la * (ta == CblasNoTrans ? k : m), 1);
  std::vector<T> b = ints ? integer_vector<T>(lb * (tb == CblasNoTrans ? n : k), 2)
                          : random_vector<T>(lb * (tb == CblasNoTrans ? n : k), 2);
  std::vector<T> c = ints ? integer_vector<T>(m * n, 3) : random_vector<T>(m * n, 3);
  const T alpha = make<T>(1, -1), beta = make<T>(-1, 2);
  qm::l3c::gemm_mt<T>(ta, tb, m, n, k, &alpha, a.data(), la, b.data(), lb, &beta, c.data(), m,
                      threads);
  return c;
}

template <class T>
void same_bits_for_every_thread_count() {
  struct Shape {
    int ta, tb, m, n, k;
  };
  const Shape shapes[] = {{CblasNoTrans, CblasNoTrans, 545, 3, 70},
                          {CblasConjTrans, CblasTrans, 190, 210, 130},
                          {CblasTrans, CblasConjTrans, 7, 333, 65}};
  for (const Shape &s : shapes)
    for (bool ints : {true, false}) {
      const std::vector<T> one = gemm_on<T>(1, s.ta, s.tb, s.m, s.n, s.k, ints);
      for (int threads : {2, 3, 4, 8, 17}) {
        const std::vector<T> more = gemm_on<T>(threads, s.ta, s.tb, s.m, s.n, s.k, ints);
        for (std::size_t i = 0; i < one.size(); ++i)
          ASSERT_TRUE(same_bits(one[i], more[i])) << threads << " threads, element " << i;
      }
    }
}

TEST(ComplexThreads, GemmBitsDoNotDependOnTheThreadCount) {
  same_bits_for_every_thread_count<Z>();
  same_bits_for_every_thread_count<Cf>();
}

TEST(ComplexThreads, ConcurrentCallersGetTheSerialResults) {
  const int m = 150, n = 90, k = 70;
  std::vector<std::vector<Z>> a, b, c, want;
  for (int t = 0; t < 4; ++t) {
    a.push_back(random_vector<Z>(m * k, 10 + t));
    b.push_back(random_vector<Z>(k * n, 20 + t));
    c.push_back(random_vector<Z>(m * n, 30 + t));
  }
  const Z alpha{0.5, 0.5}, beta{1, -1};
  // The copy must precede the calls: beta is nonzero, so each product reads its C as input, and
  // both runs need the same starting values.
  want = c;
  for (int t = 0; t < 4; ++t)
    qm::l3c::gemm_mt<Z>(CblasNoTrans, CblasConjTrans, m, n, k, &alpha, a[t].data(), m,
                        b[t].data(), n, &beta, want[t].data(), m, 1);
  std::vector<std::thread> threads;
  // t is captured by value because the loop changes it while earlier threads may still run. The
  // operands are shared by reference, and each caller writes its own c[t].
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      qm::l3c::gemm_mt<Z>(CblasNoTrans, CblasConjTrans, m, n, k, &alpha, a[t].data(), m,
                          b[t].data(), n, &beta, c[t].data(), m, 4);
    });
  for (auto &th : threads) th.join();
  for (int t = 0; t < 4; ++t)
    for (std::size_t i = 0; i < c[t].size(); ++i) ASSERT_TRUE(same_bits(c[t][i], want[t][i]));
}

// SYMM and HEMM take the thread count from MORVA_NTHREADS: each count runs
// in its own process and prints a digest of the result's bits.
unsigned long long digest(const void *p, std::size_t bytes) {
  // Each step is an xor and a multiplication by an odd constant modulo 2^64, which can be undone,
  // so two buffers of equal length that differ in a single byte never share a digest.
  unsigned long long h = 1469598103934665603ULL;
  for (std::size_t i = 0; i < bytes; ++i)
    h = (h ^ static_cast<const unsigned char *>(p)[i]) * 1099511628211ULL;
  return h;
}

template <class T>
unsigned long long symm_digest(bool he, int side, int uplo) {
  const int m = 300, n = 170, ka = side == CblasLeft ? m : n;
  std::vector<T> a = random_vector<T>(ka * ka, 1), b = random_vector<T>(m * n, 2),
                 c = random_vector<T>(m * n, 3);
  const T alpha = make<T>(1, -0.5), beta = make<T>(0.5, 2);
  auto fn = he ? (sizeof(T) == sizeof(Z) ? cblas_zhemm : cblas_chemm)
               : (sizeof(T) == sizeof(Z) ? cblas_zsymm : cblas_csymm);
  fn(CblasColMajor, static_cast<CBLAS_SIDE>(side), static_cast<CBLAS_UPLO>(uplo), m, n, &alpha,
     a.data(), ka, b.data(), m, &beta, c.data(), m);
  return digest(c.data(), c.size() * sizeof(T));
}

QM_CHILD_SCENARIO(complex_symm_digests) {
  for (bool he : {false, true})
    for (int side : {CblasLeft, CblasRight})
      for (int uplo : {CblasUpper, CblasLower})
        std::printf("%llx %llx\n", symm_digest<Z>(he, side, uplo), symm_digest<Cf>(he, side, uplo));
  return 0;
}

TEST(ComplexThreads, SymmAndHemmBitsDoNotDependOnTheThreadCount) {
  const ChildResult one = run_child("complex_symm_digests", {{"QUELMOR_MAXIMUM_THREADS", "1"}});
  ASSERT_EQ(one.exit_code, 0) << one.err;
  // Two choices each of he, side and uplo give eight lines; without this count, two children that
  // printed nothing would compare equal.
  ASSERT_EQ(std::count(one.out.begin(), one.out.end(), '\n'), 8);
  for (const char *threads : {"3", "8"}) {
    const ChildResult more =
        run_child("complex_symm_digests", {{"QUELMOR_MAXIMUM_THREADS", threads}});
    EXPECT_EQ(more.out, one.out) << threads << " threads";
  }
}

}  // namespace
}  // namespace qmtest
