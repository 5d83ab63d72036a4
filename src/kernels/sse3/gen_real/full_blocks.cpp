/*
 * Instantiates the full-block kernels of both precisions, so that callers can link to them without
 * including the template definitions in lane4.h and chain.h.
 */
#include "kernels/sse3/gen_real/full_blocks.h"

#include "kernels/sse3/gen_real/lane4.h"

namespace qm::sse3 {

template TVX_mmkern_t<float> lane4<Finish::Sum>;
template TVX_mmkern_t<float> lane4<Finish::CPlusSum>;
template TVX_mmkern_t<float> lane4<Finish::BetaCPlusSum>;

template TVX_mmkern_t<double> chain<double, kFullBlock<60, Start::First>>;
template TVX_mmkern_t<double> chain<double, kFullBlock<60, Start::C>>;
template TVX_mmkern_t<double> chain<double, kFullBlock<60, Start::Beta>>;

}  // namespace qm::sse3
