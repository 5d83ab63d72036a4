// The two reporting styles of the check tables.
#include "frame/check_reports.h"

#include "frame/error.h"

namespace qm::checks {
namespace {

int value_of(Value v, const Args &a) { return v ? v(a) : 0; }

}  // namespace

bool passes_printed(std::span<const Rule> rules, const Args &a, const char *routine) {
  int info = CBLAS_INFO_NONE;
  for (const Rule &r : rules) {
    if (!r.bad(a)) continue;
    // Unused trailing values are passed and ignored by the format.
    info = cblas_errprn(r.position, info, r.message, value_of(r.values[0], a),
                        value_of(r.values[1], a), value_of(r.values[2], a),
                        value_of(r.values[3], a));
  }
  if (info == CBLAS_INFO_NONE) return true;
  cblas_xerbla(info, routine, "");
  return false;
}

bool passes_named(std::span<const Rule> rules, const Args &a, const char *routine) {
  int info = CBLAS_INFO_NONE;
  // The callback's parameter name is never null.
  for (const Rule &r : rules)
    if (r.bad(a))
      MRV_reportError(routine, r.name ? r.name : "", r.position, value_of(r.reported, a), &info);
  return info == CBLAS_INFO_NONE;
}

}  // namespace qm::checks
