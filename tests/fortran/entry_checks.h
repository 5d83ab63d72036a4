// The two checks every table of entry points runs (entries_level*_test.cpp).
#pragma once

#include <string>
#include <vector>

#include "fortran/harness.h"

namespace qmtest::f77 {

inline std::string lower(std::string s) {
  for (char &c : s) c = static_cast<char>(c | 0x20);
  return s;
}

// Every combination of legal letters, upper and lower case.
inline std::vector<std::string> legal_combinations(const Row &r) {
  std::vector<std::string> out = {""};
  for (std::size_t k = 0; k < r.options; ++k) {
    std::vector<std::string> next;
    for (const std::string &prefix : out)
      for (char c : r.legal(k)) next.push_back(prefix + c);
    out = next;
  }
  const std::size_t upper = out.size();
  for (std::size_t i = 0; i < upper; ++i) out.push_back(lower(out[i]));
  return out;
}

// Each legal combination of option letters, in both cases, computes
// exactly what the CBLAS routine computes.
inline void check_legal_letters(const std::vector<Row> &rows) {
  for (const Row &r : rows) {
    const std::vector<std::string> all = legal_combinations(r);
    const std::size_t before = r.rejected();
    for (const std::string &letters : all) EXPECT_TRUE(r.agrees(letters));
    // Only letters the operation does not allow (T for HERK) are rejected.
    EXPECT_LT(r.rejected() - before, all.size()) << r.name << ": its integers do not fit";
  }
}

// Illegal letters: a blank, a digit, a NUL, bytes that differ from a legal
// letter only in bit 0x20 or 0x80, and every letter of the other kinds in
// both cases (L for a transpose, N for a triangle ...).
inline std::string illegal_letters(const std::string &legal) {
  std::string candidates = std::string(" 0\0@`\xce\xee", 7) + "NTCULRntculr";
  std::string out;
  for (char c : candidates) {
    const char up = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    if (legal.find(up) == std::string::npos) out += c;
  }
  return out;
}

// An illegal letter at any position gives the XERBLA line and reads
// nothing else.
inline void check_illegal_letters(const std::vector<Row> &rows) {
  qmtest::ErrorRecorder recorder;
  for (const Row &r : rows) {
    std::string padded = r.name;
    padded.resize(6, ' ');
    for (std::size_t pos = 0; pos < r.options; ++pos) {
      std::string letters;
      for (std::size_t k = 0; k < r.options; ++k) letters += r.legal(k)[k % 2];
      std::string expected;
      ::testing::internal::CaptureStdout();
      for (char bad : illegal_letters(r.legal(pos))) {
        letters[pos] = bad;
        // Later options, if read, would be read through null.
        r.call_reading_only(letters, pos + 1);
        expected += qmtest::f77::xerbla_line(padded, static_cast<int>(pos + 1));
      }
      EXPECT_EQ(::testing::internal::GetCapturedStdout(), expected) << r.name << " position " << pos + 1;
    }
  }
  EXPECT_TRUE(recorder.calls().empty());
}

}  // namespace qmtest::f77
