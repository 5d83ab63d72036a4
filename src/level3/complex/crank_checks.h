// Argument rules shared by the rank-K and rank-2K front ends: which
// options they accept and which size the leading dimensions of A and B
// must cover.
#pragma once

#include "common/checks.h"

namespace qm::l3c::rank_checks {

using namespace qm::checks;

// Trans is checked only under a valid Order; Tx is the routine's
// transposing value (112 symmetric, 113 Hermitian).
template <int Tx>
constexpr bool bad_trans(const Args &a) {
  return valid_order(a) && a.trans_a != CblasNoTrans && a.trans_a != Tx;
}
template <int Tx>
constexpr Rule trans_rule(int pos) {
  return {pos, bad_trans<Tx>, kTrans2Msg, {lit<111>, lit<Tx>, val<&Args::trans_a>}};
}

template <int Args::*Ld>
constexpr Rule ld_n_rule(int pos, const char *msg) {
  return ld_rule<Ld, &Args::n, all<valid_order, n_rows>>(pos, msg);
}
template <int Args::*Ld>
constexpr Rule ld_k_rule(int pos, const char *msg) {
  return ld_rule<Ld, &Args::k, all<valid_order, k_rows>>(pos, msg);
}

// The row-major call as its column-major twin: the other triangle, and
// NoTrans exchanged with the transposing value.
constexpr int row_major_trans(int trans, int tx) {
  return trans == CblasNoTrans ? tx : CblasNoTrans;
}

}  // namespace qm::l3c::rank_checks
