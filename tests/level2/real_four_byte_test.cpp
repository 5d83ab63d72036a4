// Doubles at a 4-byte boundary (4 mod 8) in A, x and y: every real band,
// packed, symmetric and triangular double routine accepts them, as the rest
// of Level 2 does. The band and packed routines give the bits they give on
// aligned arrays; the full-storage ones run GEMV kernels whose dot products
// start where x is aligned, so their sums may round differently.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <quelmor/quelmor.h>

#include "support/guarded.h"
#include "support/reference.h"

namespace {

using qmtest::Guarded;

// The test loops from gbmv to tpsv by value, so the enumerators must stay consecutive with these
// two at the ends.
enum Fn { gbmv, symv, sbmv, spmv, syr, syr2, spr, spr2, trmv, trsv, tbmv, tbsv, tpmv, tpsv };

// The three arrays of one run, displaced by shift bytes. The seeds are fixed, so two objects of
// the same size differ only in alignment and their results can be compared slot by slot.
struct Arrays {
  Guarded<double> a, x, y;
  Arrays(std::size_t na, std::size_t nv, std::size_t shift) : a(na, shift), x(nv, shift), y(nv, shift) {
    const auto va = qmtest::random_vector<double>(na, 61), vx = qmtest::random_vector<double>(nv, 62),
               vy = qmtest::random_vector<double>(nv, 63);
    for (std::size_t i = 0; i < na; ++i) a.set(i, va[i] * 0.1 + (i % 17 == 0 ? 2.0 : 0.0));
    for (std::size_t i = 0; i < nv; ++i) x.set(i, vx[i]), y.set(i, vy[i]);
  }
};

// Passes one stride for x and y. With k = 3 the general band has KL = KU = 3 and needs 2k+1 = 7
// rows, while symmetric and triangular bands need k+1 = 4.
void run(Fn fn, int order, int uplo, int trans, int n, int k, int inc, Arrays &m) {
  const auto o = CBLAS_ORDER(order);
  const auto u = CBLAS_UPLO(uplo);
  const auto t = CBLAS_TRANSPOSE(trans);
  const auto d = CblasNonUnit;
  double *a = m.a.data(), *x = m.x.data(), *y = m.y.data();
  const int lda = n + 1, ldb = 2 * k + 1;
  switch (fn) {
    case gbmv: cblas_dgbmv(o, t, n, n - 1, k, k, 1.5, a, ldb, x, inc, 0.5, y, inc); break;
    case symv: cblas_dsymv(o, u, n, 1.5, a, lda, x, inc, 0.5, y, inc); break;
    case sbmv: cblas_dsbmv(o, u, n, k, 1.5, a, k + 1, x, inc, 0.5, y, inc); break;
    case spmv: cblas_dspmv(o, u, n, 1.5, a, x, inc, 0.5, y, inc); break;
    case syr: cblas_dsyr(o, u, n, 1.5, x, inc, a, lda); break;
    case syr2: cblas_dsyr2(o, u, n, 1.5, x, inc, y, inc, a, lda); break;
    case spr: cblas_dspr(o, u, n, 1.5, x, inc, a); break;
    case spr2: cblas_dspr2(o, u, n, 1.5, x, inc, y, inc, a); break;
    case trmv: cblas_dtrmv(o, u, t, d, n, a, lda, x, inc); break;
    case trsv: cblas_dtrsv(o, u, t, d, n, a, lda, x, inc); break;
    case tbmv: cblas_dtbmv(o, u, t, d, n, k, a, k + 1, x, inc); break;
    case tbsv: cblas_dtbsv(o, u, t, d, n, k, a, k + 1, x, inc); break;
    case tpmv: cblas_dtpmv(o, u, t, d, n, a, x, inc); break;
    case tpsv: cblas_dtpsv(o, u, t, d, n, a, x, inc); break;
  }
}

TEST(RealLevel2FourByte, SameResultsAsAligned) {
  for (int f = gbmv; f <= tpsv; ++f)
    for (int n : {5, 40, 300})
      for (int order : {CblasColMajor, CblasRowMajor})
        for (int uplo : {CblasUpper, CblasLower})
          for (int trans : {CblasNoTrans, CblasTrans})
            for (int inc : {1, -2}) {
              const int k = 3;
              // Room for the largest storage: at n = 5 the band of gbmv takes 7 * 5 = 35 of 36
              // elements, and a vector at stride -2 spans 9 of 12.
              const std::size_t na = std::size_t(n + 1) * (n + 1), nv = std::size_t(2 * n + 2);
              Arrays aligned(na, nv, 0), shifted(na, nv, 4);
              run(Fn(f), order, uplo, trans, n, k, inc, aligned);
              run(Fn(f), order, uplo, trans, n, k, inc, shifted);
              // The full-storage routines, which are allowed a rounding difference; the band and
              // packed ones must agree bit for bit.
              const bool full = f == symv || f == syr || f == syr2 || f == trmv || f == trsv;
              auto same = [&](double p, double q) {
                // Relative for large values and absolute near zero: for p = 3 the allowance is
                // 4e-12, for p = 0 it is 1e-12.
                return full ? std::fabs(p - q) <= 1e-12 * (std::fabs(p) + 1) : qmtest::same_bits(p, q);
              };
              SCOPED_TRACE(testing::Message() << "fn " << f << " n " << n << " order " << order << " uplo "
                                              << uplo << " trans " << trans << " inc " << inc);
              // Whole arrays are compared, including inputs, padding and stride gaps, so a stray
              // write in just one of the two runs shows up as well.
              for (std::size_t i = 0; i < na; ++i) ASSERT_TRUE(same(aligned.a.get(i), shifted.a.get(i))) << "a " << i;
              for (std::size_t i = 0; i < nv; ++i) {
                ASSERT_TRUE(same(aligned.x.get(i), shifted.x.get(i))) << "x " << i;
                ASSERT_TRUE(same(aligned.y.get(i), shifted.y.get(i))) << "y " << i;
              }
              ASSERT_TRUE(shifted.a.guards_intact() && shifted.x.guards_intact() && shifted.y.guards_intact());
            }
}

}  // namespace
