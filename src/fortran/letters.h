// Option letters of the Fortran interface and the CBLAS values they stand
// for: one table for every routine. Only the first character counts, in
// either case; C means the transpose in real routines and the conjugate
// transpose in complex ones.
#pragma once

#include <quelmor/types.h>

namespace qm::f77 {

enum class Option : unsigned char { trans, uplo, diag, side };

struct Letter {
  Option option;
  char upper;
  int real_value, complex_value;
};

inline constexpr Letter kOptionLetters[] = {
    {Option::trans, 'N', CblasNoTrans, CblasNoTrans},
    {Option::trans, 'T', CblasTrans, CblasTrans},
    {Option::trans, 'C', CblasTrans, CblasConjTrans},
    {Option::uplo, 'U', CblasUpper, CblasUpper},
    {Option::uplo, 'L', CblasLower, CblasLower},
    {Option::diag, 'N', CblasNonUnit, CblasNonUnit},
    {Option::diag, 'U', CblasUnit, CblasUnit},
    {Option::side, 'L', CblasLeft, CblasLeft},
    {Option::side, 'R', CblasRight, CblasRight},
};

// The CBLAS value of letter c for an option, or 0 when c is not one of its
// letters. Case is folded by hand: the letters are ASCII whatever the locale.
constexpr int decode_letter(Option option, bool complex, char c) {
  for (const Letter &l : kOptionLetters)
    if (l.option == option && (c == l.upper || c == static_cast<char>(l.upper | 0x20)))
      return complex ? l.complex_value : l.real_value;
  return 0;
}

}  // namespace qm::f77
