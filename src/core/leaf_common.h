// What the SYMM/HEMM and TRMM leaves share: the size from which they
// copy the triangle into a full square and hand it to a GEMM, and the
// source paths of their reports, joined at compile time.
#pragma once

#include <array>
#include <cstddef>

#include <quelmor/types.h>

#include "core/precision.h"
#include "core/ref_options.h"
#include "core/work.h"

namespace qm::core {

// The copy path is taken when the dimension the triangle does not cover
// (N for A on the left, M on the right) is at least this; below it the
// reference loops work on the triangle directly.
template <class T>
inline constexpr int kLeafCopyFrom = is_single<T> ? 41 : 33;

// A K×K workspace of T in w; null when it cannot be had.
template <class T>
T *square_workspace(Work &w, int K) {
  const std::size_t k = static_cast<std::size_t>(K < 0 ? 0 : K);
  return w.take(bytes_of(k * k, sizeof(T))) ? w.as<T>() : nullptr;
}

// The CBLAS values of a leaf's option letters, as the reference loops
// take them.
constexpr int cblas_of(Side s) { return s == Side::L ? CblasLeft : CblasRight; }
constexpr int cblas_of(Uplo u) { return u == Uplo::U ? CblasUpper : CblasLower; }
constexpr int cblas_of(Trans t) {
  return t == Trans::N ? CblasNoTrans : t == Trans::T ? CblasTrans : CblasConjTrans;
}
constexpr int cblas_of(Diag d) { return d == Diag::N ? CblasNonUnit : CblasUnit; }

// The texts joined into one (their terminating zeros dropped but the last).
template <std::size_t... Ns>
constexpr auto join_text(const char (&...parts)[Ns]) {
  std::array<char, (Ns + ... + 0) - sizeof...(Ns) + 1> out{};
  std::size_t k = 0;
  auto put = [&](const char *p, std::size_t n) {
    for (std::size_t i = 0; i + 1 < n; ++i) out[k++] = p[i];
  };
  (put(parts, Ns), ...);
  out[k] = '\0';
  return out;
}

// A source path of the core complex Level 3 of precision T: its folder,
// then the parts.
template <class T, std::size_t... Ns>
constexpr auto core_path(const char (&...parts)[Ns]) {
  if constexpr (is_single<T>)
    return join_text("BLAS/Tuned/Level 3/Single Complex/Intel/", parts...);
  else
    return join_text("BLAS/Tuned/Level 3/Double Complex/Intel/", parts...);
}

}  // namespace qm::core

// X(P, Herm) for both precisions, symmetric and Hermitian: the explicit
// instantiation lists of the leaves.
#define QM_CORE_LEAF_KINDS(X) X(ccomplex, false) X(ccomplex, true) X(zcomplex, false) X(zcomplex, true)
