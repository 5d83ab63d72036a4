// Runs a front end's table of argument rules (common/checks.h) and reports
// what failed, in one of the two styles the tables serve.
#pragma once

#include <span>

#include "common/checks.h"

namespace qm::checks {

// True when every rule passed. Both run every rule of the table.
bool passes_printed(std::span<const Rule> rules, const Args &a, const char *routine);
bool passes_named(std::span<const Rule> rules, const Args &a, const char *routine);

}  // namespace qm::checks
