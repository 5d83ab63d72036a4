// Fortran option letters: only the listed letters decode, in either case,
// for every byte value; a call's options stop at the first illegal one.
#include <gtest/gtest.h>

#include <string>

#include "common/option_letters.h"

namespace {

using namespace qm::checks;

struct Kind {
  OptionKind kind;
  const char *letters;  // upper case, with their values below
  int values[3];
};

constexpr Kind kKinds[] = {
    {OptionKind::trans_real, "NTC", {CblasNoTrans, CblasTrans, CblasTrans}},
    {OptionKind::trans_complex, "NTC", {CblasNoTrans, CblasTrans, CblasConjTrans}},
    {OptionKind::uplo, "UL", {CblasUpper, CblasLower}},
    {OptionKind::diag, "NU", {CblasNonUnit, CblasUnit}},
    {OptionKind::side, "LR", {CblasLeft, CblasRight}},
};

int expected(const Kind &k, int byte) {
  const std::string letters = k.letters;
  for (std::size_t i = 0; i < letters.size(); ++i)
    if (byte == letters[i] || byte == letters[i] - 'A' + 'a') return k.values[i];
  return 0;
}

TEST(OptionLetters, OnlyListedLettersDecodeInEitherCase) {
  for (const Kind &k : kKinds) {
    for (int byte = 0; byte < 256; ++byte) {
      EXPECT_EQ(option_value(k.kind, static_cast<char>(byte)), expected(k, byte))
          << "kind " << int(k.kind) << " byte " << byte;
    }
  }
}

TEST(OptionLetters, CallDecodesInPositionOrderUpToTheFirstIllegalLetter) {
  // Only the first character counts.
  const auto ok = decode_options({{OptionKind::side, "left"},
                                  {OptionKind::uplo, "Upper"},
                                  {OptionKind::trans_real, "c"},
                                  {OptionKind::diag, "n"}});
  EXPECT_EQ(ok.bad_position, 0);
  EXPECT_EQ(ok.value, (std::array<int, 4>{CblasLeft, CblasUpper, CblasTrans, CblasNonUnit}));

  // The options after an illegal one are never read (null here).
  const auto bad = decode_options({{OptionKind::side, "L"},
                                   {OptionKind::uplo, "x"},
                                   {OptionKind::trans_real, nullptr},
                                   {OptionKind::diag, nullptr}});
  EXPECT_EQ(bad.bad_position, 2);

  // A letter of another kind is illegal; the first of several is reported.
  EXPECT_EQ(decode_options({{OptionKind::trans_complex, "L"}, {OptionKind::trans_complex, "q"}})
                .bad_position,
            1);
  EXPECT_EQ(decode_options({{OptionKind::uplo, ""}}).bad_position, 1);
}

}  // namespace
