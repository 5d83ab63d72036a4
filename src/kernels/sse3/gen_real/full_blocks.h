// Full-block kernels: 72^3 single precision in the four-lane order (sizes
// read, within the limits M % 4 = 0, N even, A and B on 16 bytes with lda
// and ldb multiples of 4), 60^3 double precision as sequential chains with
// every size built in.
#pragma once

#include "kernels/sse3/gen_real/plans.h"

inline constexpr auto &TVX_sJIK72x72x72TN72x72x0_a1_b0 = qm::sse3::lane4<qm::sse3::Finish::Sum>;
inline constexpr auto &TVX_sJIK72x72x72TN72x72x0_a1_b1 = qm::sse3::lane4<qm::sse3::Finish::CPlusSum>;
inline constexpr auto &TVX_sJIK72x72x72TN72x72x0_a1_bX = qm::sse3::lane4<qm::sse3::Finish::BetaCPlusSum>;

inline constexpr auto &TVX_dJIK60x60x60TN60x60x0_a1_b0 =
    qm::sse3::chain<double, qm::sse3::kFullBlock<60, qm::sse3::Start::First>>;
inline constexpr auto &TVX_dJIK60x60x60TN60x60x0_a1_b1 =
    qm::sse3::chain<double, qm::sse3::kFullBlock<60, qm::sse3::Start::C>>;
inline constexpr auto &TVX_dJIK60x60x60TN60x60x0_a1_bX =
    qm::sse3::chain<double, qm::sse3::kFullBlock<60, qm::sse3::Start::Beta>>;
