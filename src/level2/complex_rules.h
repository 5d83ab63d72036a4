// Check tables of the complex Level 2 front ends. Each checks the same
// arguments at the same positions with the same texts as its real
// counterpart, so the tables are those of the real front ends.
#pragma once

#include "level2/checks.h"
#include "level2/real_rules.h"

namespace qm::l2c::rules {

using namespace qm::checks;

inline constexpr auto &kGemv = l2::kGemv;
inline constexpr auto &kGer = l2::kGer;
inline constexpr auto &kGbmv = l2::kGbmv;
inline constexpr auto &kHemv = l2::kSymv;
inline constexpr auto &kHbmv = l2::kSbmv;
inline constexpr auto &kHpmv = l2::kSpmv;
inline constexpr auto &kHer = l2::kSyr;
inline constexpr auto &kHer2 = l2::kSyr2;
inline constexpr auto &kHpr = l2::kSpr;
inline constexpr auto &kHpr2 = l2::kSpr2;

}  // namespace qm::l2c::rules
