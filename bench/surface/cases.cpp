/*
 * Expands a table of CBLAS routines into the flat list of calls to time. surface_cases() walks
 * levels, precisions and table rows, fills in the precision letter, splits the row's forms and
 * emits one Case per form, with the symbol to look up. A row's op later decides through which
 * prototype the symbol is called and how its matrix is stored, so the op, precisions and forms of
 * a row must agree with the code that makes the call.
 */
#include "surface/cases.h"

#include <sstream>

namespace qmsurface {

namespace {

// A routine in the precisions it has; '?' in the name stands for the
// precision's letter. Complex precisions take their own forms when given.
struct Routine {
  const char *name;
  Op op;
  int level;
  // One letter per element type the row covers. It names the type of the operands, not of the
  // result: dsdot is listed under "s" because it takes float vectors.
  const char *precisions;
  const char *forms;
  // When null, the complex precisions use forms as well.
  const char *complex_forms = nullptr;
};

const char kTrsmReal[] = "LLN LLT LUN LUT RLN RLT RUN RUT";
// The complex lists time the conjugate transpose where the real ones time the plain transpose.
const char kTrsmComplex[] = "LLN LLC LUN LUC RLN RLC RUN RUC";
const char kTrmvReal[] = "LN LT UN UT";
const char kTrmvComplex[] = "LN LC UN UC";

const Routine kRoutines[] = {
    {"?gemm", Op::gemm, 3, "sdcz", "NN NT TN TT", "NN NC TN TC CN CC"},
    {"?symm", Op::symm, 3, "sdcz", "LL LU RL RU"},
    {"?hemm", Op::hemm, 3, "cz", "LL LU RL RU"},
    {"?trmm", Op::trmm, 3, "sdcz", kTrsmReal, kTrsmComplex},
    {"?trsm", Op::trsm, 3, "sdcz", kTrsmReal, kTrsmComplex},
    {"?syrk", Op::syrk, 3, "sdcz", "LN LT UN UT"},
    {"?herk", Op::herk, 3, "cz", "LN LC UN UC"},
    {"?syr2k", Op::syr2k, 3, "sdcz", "LN LT UN UT"},
    {"?her2k", Op::her2k, 3, "cz", "LN LC UN UC"},

    {"?gemv", Op::gemv, 2, "sdcz", "N T", "N T C"},
    {"?gbmv", Op::gbmv, 2, "sdcz", "N T", "N T C"},
    {"?symv", Op::symv, 2, "sd", "L U"},
    {"?hemv", Op::hemv, 2, "cz", "L U"},
    {"?sbmv", Op::sbmv, 2, "sd", "L U"},
    {"?hbmv", Op::hbmv, 2, "cz", "L U"},
    {"?spmv", Op::spmv, 2, "sd", "L U"},
    {"?hpmv", Op::hpmv, 2, "cz", "L U"},
    {"?trmv", Op::trmv, 2, "sdcz", kTrmvReal, kTrmvComplex},
    {"?trsv", Op::trsv, 2, "sdcz", kTrmvReal, kTrmvComplex},
    {"?tbmv", Op::tbmv, 2, "sdcz", kTrmvReal, kTrmvComplex},
    {"?tbsv", Op::tbsv, 2, "sdcz", kTrmvReal, kTrmvComplex},
    {"?tpmv", Op::tpmv, 2, "sdcz", kTrmvReal, kTrmvComplex},
    {"?tpsv", Op::tpsv, 2, "sdcz", kTrmvReal, kTrmvComplex},
    {"?ger", Op::ger, 2, "sd", ""},
    {"?geru", Op::geru, 2, "cz", ""},
    {"?gerc", Op::gerc, 2, "cz", ""},
    {"?syr", Op::syr, 2, "sd", "L U"},
    {"?her", Op::her, 2, "cz", "L U"},
    {"?spr", Op::spr, 2, "sd", "L U"},
    {"?hpr", Op::hpr, 2, "cz", "L U"},
    {"?syr2", Op::syr2, 2, "sd", "L U"},
    {"?her2", Op::her2, 2, "cz", "L U"},
    {"?spr2", Op::spr2, 2, "sd", "L U"},
    {"?hpr2", Op::hpr2, 2, "cz", "L U"},

    {"?dot", Op::dot, 1, "sd", ""},
    {"sdsdot", Op::sdsdot, 1, "s", ""},
    {"dsdot", Op::dsdot, 1, "s", ""},
    {"?dotu", Op::dotu, 1, "cz", ""},
    {"?dotc", Op::dotc, 1, "cz", ""},
    {"?axpy", Op::axpy, 1, "sdcz", " 2"},
    {"?scal", Op::scal, 1, "sdcz", ""},
    {"csscal", Op::rscal, 1, "c", ""},
    {"zdscal", Op::rscal, 1, "z", ""},
    {"?nrm2", Op::nrm2, 1, "sd", ""},
    {"scnrm2", Op::nrm2, 1, "c", ""},
    {"dznrm2", Op::nrm2, 1, "z", ""},
    {"?asum", Op::asum, 1, "sd", ""},
    {"scasum", Op::asum, 1, "c", ""},
    {"dzasum", Op::asum, 1, "z", ""},
    {"?rot", Op::rot, 1, "sd", ""},
    {"csrot", Op::rrot, 1, "c", ""},
    {"zdrot", Op::rrot, 1, "z", ""},
    {"?rotm", Op::rotm, 1, "sd", ""},
    {"i?amax", Op::iamax, 1, "sdcz", ""},
    {"?copy", Op::copy, 1, "sdcz", ""},
    {"?swap", Op::swap, 1, "sdcz", ""},
};

bool is_complex(char prec) { return prec == 'c' || prec == 'z'; }

// Space-separated forms; a leading space is the empty form.
std::vector<std::string> split(const char *forms) {
  std::vector<std::string> out;
  std::string s(forms);
  // The stream below skips blanks, so the empty form has to be added by hand: "" gives one empty
  // form, and " 2" gives the empty form and "2".
  if (s.empty() || s[0] == ' ') out.emplace_back();
  std::istringstream in(s);
  for (std::string f; in >> f;) out.push_back(f);
  return out;
}

}  // namespace

// Governs both the size of A in the workload and the band suffix of the case name, so a banded
// routine added to the table belongs here too.
bool banded(Op op) {
  return op == Op::gbmv || op == Op::sbmv || op == Op::hbmv || op == Op::tbmv || op == Op::tbsv;
}

std::vector<Case> surface_cases(const std::string &levels) {
  std::vector<Case> out;
  // The order is fixed here and not by the argument: "123" and "321" both put level 3 first.
  for (char level : {'3', '2', '1'}) {
    if (levels.find(level) == std::string::npos) continue;
    for (char prec : {'s', 'd', 'c', 'z'})
      for (const Routine &r : kRoutines) {
        if (r.level != level - '0' || std::string(r.precisions).find(prec) == std::string::npos)
          continue;
        std::string name = r.name;
        // "i?amax" with 'd' becomes "idamax"; a name without '?', such as "csscal", stays as
        // written.
        if (auto q = name.find('?'); q != std::string::npos) name[q] = prec;
        const char *forms = is_complex(prec) && r.complex_forms ? r.complex_forms : r.forms;
        // The complex dot products of CBLAS return their result through a pointer and carry a
        // suffix, as in cblas_zdotc_sub.
        const bool sub = r.op == Op::dotu || r.op == Op::dotc;
        for (const std::string &form : split(forms))
          out.push_back({r.op, r.level, prec, name, form, "cblas_" + name + (sub ? "_sub" : "")});
      }
  }
  return out;
}

}  // namespace qmsurface
