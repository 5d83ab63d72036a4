#include "matrix/splitters.h"

#include <quelmor/types.h>

#include <climits>
#include <cmath>

#include "common/defs.h"

namespace {

using qm::idx;

idx blocks_of(idx v, idx nb) { return (v + nb - 1) / nb; }

// v + nb - 1 minus its remainder, with truncating division: a negative v
// moves toward zero.
idx round_up(idx v, idx nb) { return (v + nb - 1) - (v + nb - 1) % nb; }

idx clamp(idx v, idx lo, idx hi) { return v < lo ? lo : v > hi ? hi : v; }

// Threads for the part with share `part` of the work W: rounded, and kept
// in 1 .. T-1 so that neither part is left without one.
double share(double T, double part, double W) {
  const double t = std::floor(T * part / W + 0.5);
  return t < 1 ? 1 : t > T - 1 ? T - 1 : t;
}

// One candidate cut: t threads and size s for the part the formulas size,
// T - t threads and size rest for the other one.
struct Cut {
  int code = 0;  // 0: no candidate
  double t = 0, imbalance = 0;
  idx s = 0, rest = 0;
};

// The candidate of one side: cut its L full lines (each K + P long), or,
// when that cannot be done, its triangle; P is the far side's line count.
// Columns: L = N, P = M, codes 203/202. Rows: L = M, P = N, codes 200/201.
Cut side(double T, double W, idx L, idx P, idx K, idx nb, int rect_code, int tri_code) {
  Cut c;
  if (K == 0 && P == 0) return c;
  const double kp = static_cast<double>(K + P), k = static_cast<double>(K),
               p = static_cast<double>(P);
  const double s = (2 * T * static_cast<double>(L) * kp - W) / (T * kp);
  if (L >= 2 && s >= 0) {
    const idx len = clamp(round_up(L - static_cast<idx>(s / 2), nb), 1, L);
    const double Wc = 2 * kp * static_cast<double>(len);
    c.t = share(T, Wc, W);
    c.imbalance = Wc / c.t - (2 * (kp * static_cast<double>(L - len) + k * p) + k * k) / (T - c.t);
    c.code = rect_code;
    c.s = len;
    c.rest = L - len;
  } else if (K > 0) {
    // No triangle cut without a triangle (K = 0 would clamp into 1 .. 0).
    const double q = s / kp;
    const idx order = clamp(round_up(static_cast<idx>((1 - std::sqrt(q + 1)) * kp), nb), 1, K);
    const double a = static_cast<double>(K - order), Wa = (2 * p + a) * a;
    c.t = share(T, W - Wa, W);
    c.imbalance = (W - Wa) / c.t - Wa / (T - c.t);
    c.code = tri_code;
    c.s = order;
    c.rest = K - order;
  }
  return c;
}

}  // namespace

int TVX_1dsplit(unsigned nthr, int N, int nb, unsigned *nt1, unsigned *nt2, int *len1, int *len2,
                double *imbalance) {
  const idx b = nb < 1 ? 1 : nb, n = N;
  if (blocks_of(n, b) < 2 || nthr < 2) return kNoSplit1d;
  idx l1 = (n + nthr - 1) / nthr;
  l1 = round_up(l1, b);
  if (l1 > n) l1 = n;
  if (l1 <= 0) l1 = 1;
  const idx l2 = n - l1;
  const double T = nthr;
  unsigned t1 =
      static_cast<unsigned>(std::floor(static_cast<double>(l1) / static_cast<double>(n) * T + 0.5));
  if (t1 > nthr - 1) t1 = nthr - 1;
  if (t1 < 1) t1 = 1;
  const unsigned t2 = nthr - t1;
  *nt1 = t1;
  *nt2 = t2;
  *len1 = static_cast<int>(l1);
  *len2 = static_cast<int>(l2);
  *imbalance = std::fabs(static_cast<double>(l1) / t1 - static_cast<double>(l2) / t2) /
               (static_cast<double>(n) / T);
  return kSplit1d;
}

int TVX_tzsplit(int Uplo, unsigned nthr, int M, int N, int K, int nb, int *nt1, int *nt2, int *r1,
                int *r2) {
  const idx b = nb < 1 ? 1 : nb, m = M, n = N, k = K;
  const double blocks = static_cast<double>(blocks_of(m, b) + blocks_of(k, b)) *
                        static_cast<double>(blocks_of(n, b) + blocks_of(k, b));
  if (blocks < 4 || nthr < 2) return kNoSplitTz;
  const double T = nthr > INT_MAX ? INT_MAX : nthr;
  const double dm = m, dn = n, dk = k;
  const double W = 2 * ((dk + dm) * dn + dk * dm) + dk * dk;
  const Cut col = side(T, W, n, m, k, b, kTzCols, kTzColTriangle);
  const Cut row = side(T, W, m, n, k, b, kTzRows, kTzRowTriangle);
  Cut c;
  if (col.code != 0 && row.code != 0)
    c = std::fabs(row.imbalance) >= std::fabs(col.imbalance) ? col : row;
  else
    c = col.code != 0 ? col : row;
  if (c.code == 0) return kNoSplitTz;
  // Upper: the row cuts put their sized part first, the column cuts last;
  // Lower the other way round.
  const bool sized_first = (c.code == kTzRows || c.code == kTzRowTriangle) == (Uplo != CblasLower);
  const int t = static_cast<int>(c.t), other = static_cast<int>(T - c.t);
  const int s = static_cast<int>(c.s), rest = static_cast<int>(c.rest);
  *nt1 = sized_first ? t : other;
  *r1 = sized_first ? s : rest;
  *nt2 = sized_first ? other : t;
  *r2 = sized_first ? rest : s;
  return c.code;
}
