// A small library built with the export tooling: a Fortran routine under
// the default node, one only under a non-default node, and a plain name
// under that node too.
#include "fortran/names.h"

QM_F77_VISIBLE int qmfixnew_(const int *x) { return *x + 1; }
QM_F77_ALIASES(qmfixnew, QMFIXNEW);

QM_F77_VISIBLE int qm_fixture_old(const int *x) { return *x + 100; }
QM_F77_VERSIONED("QM_FIXTURE_OLD_1.0", qm_fixture_old, qmfixold, QMFIXOLD);

QM_F77_VISIBLE int qm_fixture_plain_impl(void) { return 7; }
__asm__(".symver qm_fixture_plain_impl, qm_fixture_plain@QM_FIXTURE_OLD_1.0");
