// The members of the sequential-chain family, as plans (mmkern.h). NB is
// the engine's block size: 72 single, 60 double (and, for the complex
// families, 80 and 52).
#pragma once

#include "kernels/sse3/gen_real/mmkern.h"

namespace qm::sse3 {

// Full block NB x NB x NB; b0 hints the C it writes unread. The main pass's
// hint moves by one line per block, spreading the next A block over the call.
template <int NB, Start S>
inline constexpr Plan kFullBlock{.start = S, .m = NB, .n = NB, .k = NB, .pf_step = 8,
                                 .pf_c = S == Start::First, .whole = true};

// N cleanup: NB rows, NB deep, N at run time.
template <int NB, Start S>
inline constexpr Plan kNClean{.start = S, .m = NB, .k = NB, .pf_c = S == Start::First, .whole = true};

// M cleanup: NB columns, NB deep, M at run time.
template <int NB, Start S>
inline constexpr Plan kMClean{.start = S, .n = NB, .k = NB, .pf_c = S == Start::First, .whole = true};

// Fixed-K K cleanup: M and N at run time, K built in (and K, lda, ldb never
// read, so they are not checked either), beta*C first.
template <int K>
inline constexpr Plan kFixedK{.start = Start::Beta, .k = K};

// Generic K cleanup: everything at run time, plain K loop.
inline constexpr Plan kGenericK{.start = Start::Beta, .ld_args = true, .pf = Prefetch::ColumnPairs};

}  // namespace qm::sse3
