/*
 * Splits D indices into at most T strips. strip_layout takes the split of MT_stripSplit, widens
 * its strips to a multiple of four and recounts them: D 1000 and T 8 give width 125, then 128,
 * with a last strip of 104.
 */
#include "level3/tri/strip.h"

namespace qm::tri {

StripSplit MT_stripSplit(int D, int T) {
  if (T < 1) T = 1;
  if (D < 1) return {1, D};
  const int q = D / 32;
  if (q < T) return {q + (32 * q != D ? 1 : 0), 32};
  int p = T;
  for (;;) {
    if (D % p == 0) return {p, D / p};
    const int w = D / p + 1;
    // With D 1281 and T 40, w is 33 and 39 strips already cover 1287, so p drops to 39. The loop
    // ends at p = 1 at the latest, since 1 divides D.
    if (static_cast<idx>(p - 1) * w < D) return {p, w};
    --p;
  }
}

StripSplit strip_layout(int D, int T) {
  const StripSplit s = MT_stripSplit(D, T);
  if (s.p <= 1 || s.w % kStripQuantum == 0) return s;
  const int w = (s.w + kStripQuantum - 1) / kStripQuantum * kStripQuantum;
  return {(D + w - 1) / w, w};
}

}  // namespace qm::tri
