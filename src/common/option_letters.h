// Fortran option letters to CBLAS enumeration values: one table for every
// entry point of the Fortran binding. Only the first character of an option
// is read, in either case; C is the transpose in real routines and the
// conjugate transpose in complex ones.
//
// An entry point decodes its options, then reports the first illegal one:
//
//   const auto o = decode_options({{OptionKind::side, side}, {OptionKind::uplo, uplo},
//                                  {OptionKind::trans_real, transa}, {OptionKind::diag, diag}});
//   if (o.bad_position != 0) { /* XERBLA("DTRSM ", o.bad_position); return 0; */ }
//   cblas_dtrsm(CblasColMajor, CBLAS_SIDE(o.value[0]), CBLAS_UPLO(o.value[1]), ...);
#pragma once

#include <array>
#include <cstddef>

#include <quelmor/types.h>

namespace qm::checks {

enum class OptionKind : unsigned char { trans_real, trans_complex, uplo, diag, side };

struct OptionLetter {
  OptionKind kind;
  char letter;  // upper case
  int value;
};

inline constexpr OptionLetter f77_option_letters[] = {
    {OptionKind::trans_real, 'N', CblasNoTrans},
    {OptionKind::trans_real, 'T', CblasTrans},
    {OptionKind::trans_real, 'C', CblasTrans},
    {OptionKind::trans_complex, 'N', CblasNoTrans},
    {OptionKind::trans_complex, 'T', CblasTrans},
    {OptionKind::trans_complex, 'C', CblasConjTrans},
    {OptionKind::uplo, 'U', CblasUpper},
    {OptionKind::uplo, 'L', CblasLower},
    {OptionKind::diag, 'N', CblasNonUnit},
    {OptionKind::diag, 'U', CblasUnit},
    {OptionKind::side, 'L', CblasLeft},
    {OptionKind::side, 'R', CblasRight},
};

// The CBLAS value of a letter for an option of this kind; 0 when illegal.
constexpr int option_value(OptionKind kind, char c) {
  const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  for (const OptionLetter &o : f77_option_letters)
    if (o.kind == kind && o.letter == upper) return o.value;
  return 0;
}

// One option argument of a Fortran call: its kind and the caller's text.
struct OptionArg {
  OptionKind kind;
  const char *text;
};

template <std::size_t N>
struct Options {
  int bad_position = 0;  // 1-based position of the first illegal option, or 0
  std::array<int, N> value{};
};

// Decodes a call's options in position order; the options of every Fortran
// BLAS routine come first, so the i-th is argument i+1. Decoding stops at
// the first illegal letter: later options are not read.
template <std::size_t N>
constexpr Options<N> decode_options(const OptionArg (&args)[N]) {
  Options<N> o;
  for (std::size_t i = 0; i < N; ++i) {
    o.value[i] = option_value(args[i].kind, *args[i].text);
    if (o.value[i] == 0) {
      o.bad_position = static_cast<int>(i) + 1;
      break;
    }
  }
  return o;
}

}  // namespace qm::checks
