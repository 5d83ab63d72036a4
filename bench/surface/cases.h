// The calls the surface benchmark times: every CBLAS routine in each of its
// precisions and forms, as data.
#pragma once

#include <string>
#include <vector>

namespace qmsurface {

enum class Op {
  gemm, symm, hemm, trmm, trsm, syrk, herk, syr2k, her2k,
  gemv, gbmv, symv, hemv, sbmv, hbmv, spmv, hpmv, trmv, trsv, tbmv, tbsv, tpmv, tpsv,
  ger, geru, gerc, syr, her, spr, hpr, syr2, her2, spr2, hpr2,
  dot, sdsdot, dsdot, dotu, dotc, axpy, scal, rscal, nrm2, asum, rot, rrot, rotm, iamax, copy,
  swap,
};

// The letters of a form are read by position: transposes (gemm), side and
// uplo (symm, hemm), side, uplo and transpose (trmm, trsm), uplo and
// transpose (rank-k updates, triangular Level 2), transpose (gemv, gbmv),
// uplo (the other Level 2); a Level 1 form is its increment ("" is 1).
struct Case {
  Op op;
  int level;
  char prec;          // s, d, c or z: the element type
  std::string name;   // "dgemm", "scnrm2"
  std::string form;   // "NT", "LUN", "2"
  std::string symbol; // "cblas_dgemm"
};

// The cases of the levels named in `levels` ("123", "3", ...), in the
// order they run.
std::vector<Case> surface_cases(const std::string &levels);

// Whether the routine takes a band width.
bool banded(Op op);

}  // namespace qmsurface
