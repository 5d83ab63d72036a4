// The members of the sequential-chain family, as plans (mmkern.h). NB is
// the engine's block size: 72 single, 60 double, and for the complex
// families (CS = 2: C is one part of an interleaved complex block) 80 and 52.
#pragma once

#include <array>
#include <utility>

#include "kernels/sse3/gen_real/mmkern.h"

namespace qm::sse3 {

// Full block NB x NB x NB; b0 hints the C it writes unread. The main pass's
// hint moves by one line per block, spreading the next A block over the call.
template <int NB, Start S>
inline constexpr Plan kFullBlock{.start = S, .m = NB, .n = NB, .k = NB, .pf_step = 8,
                                 .pf_c = S == Start::First, .whole = true};

// N cleanup: NB rows, NB deep, N at run time.
template <int NB, Start S, int CS = 1>
inline constexpr Plan kNClean{.start = S, .m = NB, .k = NB, .cs = CS, .pf_c = S == Start::First, .whole = true};

// M cleanup: NB columns, NB deep, M at run time.
template <int NB, Start S, int CS = 1>
inline constexpr Plan kMClean{.start = S, .n = NB, .k = NB, .cs = CS, .pf_c = S == Start::First, .whole = true};

// Fixed-K K cleanup: M and N at run time, K built in (and K, lda, ldb never
// read, so they are not checked either), beta*C first.
template <int K, int CS = 1>
inline constexpr Plan kFixedK{.start = Start::Beta, .k = K, .cs = CS};

// Generic K cleanup: everything at run time, plain K loop.
template <int CS = 1>
inline constexpr Plan kGenericK{.start = Start::Beta, .ld_args = true, .cs = CS, .pf = Prefetch::ColumnPairs};

// A K cleanup: the fixed-K members for K = Lo..Hi in a table indexed by
// K - Lo (`mmfunc`), the generic kernel for every other K. The table is
// constant data: the library runs no code to fill it.
template <class T, int Lo, int Hi, int CS>
struct KClean {
  using Kernel = TVX_mmkern_t<T>;
  template <std::size_t... I>
  static constexpr std::array<Kernel *, sizeof...(I)> members(std::index_sequence<I...>) {
    return {&chain<T, kFixedK<Lo + int(I), CS>>...};
  }
  static constexpr int kLo = Lo, kHi = Hi;
  static constexpr std::array<Kernel *, Hi - Lo + 1> mmfunc = members(std::make_index_sequence<Hi - Lo + 1>{});
  static constexpr Kernel *generic = &chain<T, kGenericK<CS>>;
  // Below the table, and past it (which no engine passes), the generic
  // kernel: it reads K, lda and ldb, so it computes any depth.
  static Kernel *pick(int K) { return K >= Lo && K <= Hi ? mmfunc[std::size_t(K - Lo)] : generic; }
};

}  // namespace qm::sse3
