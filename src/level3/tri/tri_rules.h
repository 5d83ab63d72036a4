// The argument checks shared by the CBLAS triangular Level 3 front ends,
// real and complex (TRSM and TRMM check alike): Order first, then the lda
// of the side, Side, the ldb of the order, Uplo, TransA, Diag, M and N.
#pragma once

#include "common/checks.h"

namespace qm::checks {

inline constexpr Rule kTrxm[] = {
    order_rule(1),
    ld_rule<&Args::lda, &Args::m, all<valid_order, left_side>>(10, kLdaMMsg),
    ld_rule<&Args::lda, &Args::n, all<valid_order, right_side>>(10, kLdaNMsg),
    side_rule<valid_order>(2),
    ld_rule<&Args::ldb, &Args::m, col_major>(12, kLdbMMsg),
    ld_rule<&Args::ldb, &Args::n, row_major>(12, kLdbNMsg),
    uplo_rule(3, kUPLOMsg),
    trans_a_rule(4),
    diag_rule(5),
    negative_rule<&Args::m>(6, kMItMsg),
    negative_rule<&Args::n>(7, kNItMsg),
};

}  // namespace qm::checks
