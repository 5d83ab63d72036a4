// Calls a Fortran entry point and its CBLAS routine on equal copies of the
// same arguments and compares everything they produce. The arguments follow
// from the CBLAS prototype: each option gets a letter, each integer the next
// value of the case, each real scalar a value, each pointer (arrays and
// complex scalars) a buffer of its own filled with small numbers.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "fortran/entry.h"
#include "support/capture.h"
#include "support/recorder.h"

namespace qmtest::f77 {

// The option letters, read as the interface defines them; 0 when illegal.
template <class T>
int expected_code(char c, bool complex) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if constexpr (std::is_same_v<T, CBLAS_TRANSPOSE>)
    return c == 'N' ? 111 : c == 'T' ? 112 : c == 'C' ? (complex ? 113 : 112) : 0;
  else if constexpr (std::is_same_v<T, CBLAS_UPLO>)
    return c == 'U' ? 121 : c == 'L' ? 122 : 0;
  else if constexpr (std::is_same_v<T, CBLAS_DIAG>)
    return c == 'N' ? 131 : c == 'U' ? 132 : 0;
  else
    return c == 'L' ? 141 : c == 'R' ? 142 : 0;
}
template <class T>
std::string legal_letters() {
  if constexpr (std::is_same_v<T, CBLAS_TRANSPOSE>) return "NTC";
  else if constexpr (std::is_same_v<T, CBLAS_UPLO>) return "UL";
  else if constexpr (std::is_same_v<T, CBLAS_DIAG>) return "NU";
  else return "LR";
}

inline std::string xerbla_line(const std::string &padded_name, int position) {
  char line[128];
  std::snprintf(line, sizeof line, "** On entry to %6s, parameter number %2i had an illegal value\n",
                padded_name.c_str(), position);
  return line;
}

inline constexpr std::size_t kBufferBytes = 4096;

template <auto Fortran, auto Cblas>
class Pair {
  using P = qm::f77::Params<Cblas>;  // the CBLAS arguments but the order
  static constexpr std::size_t n = std::tuple_size_v<P>;
  template <std::size_t I>
  using T = std::tuple_element_t<I, P>;

  struct Slot {
    char letter = 'N';
    int i = 0;
    float f = 0;
    double d = 0;
    std::vector<unsigned char> fortran, cblas;
  };

 public:
  // name: the routine in capitals; ints: its integer arguments in order.
  Pair(std::string name, std::vector<int> ints) : name_(std::move(name)) {
    complex_ = name_[0] == 'C' || name_[0] == 'Z';
    doubles_ = name_[0] == 'D' || name_[0] == 'Z';
    std::size_t next_int = 0;
    unsigned seed = 1;
    double scalar = 0.75;
    for_each([&]<std::size_t I>() {
      using A = T<I>;
      Slot &s = slots_[I];
      if constexpr (std::is_enum_v<A>) {
        ++options_;
      } else if constexpr (std::is_same_v<A, int>) {
        s.i = next_int < ints.size() ? ints[next_int] : 0;
        ++next_int;
      } else if constexpr (std::is_floating_point_v<A>) {
        s.f = static_cast<float>(scalar), s.d = scalar;
        scalar = -scalar * 1.5;
      } else {
        s.fortran.resize(kBufferBytes);
        fill(s.fortran, std::is_same_v<std::remove_cv_t<std::remove_pointer_t<A>>, float> ||
                            (std::is_void_v<std::remove_pointer_t<A>> && !doubles_)
                        ? 4
                        : 8,
             seed++);
        s.cblas = s.fortran;
      }
    });
    EXPECT_EQ(next_int, ints.size()) << name_ << ": integer arguments of the case";
  }

  std::size_t options() const { return options_; }
  // How many calls of agrees the CBLAS routine rejected.
  std::size_t rejected() const { return rejected_; }
  const std::string &name() const { return name_; }
  std::string legal(std::size_t option) const {
    std::string out;
    for_each([&]<std::size_t I>() {
      if constexpr (std::is_enum_v<T<I>>)
        if (I == option) out = legal_letters<T<I>>();
    });
    return out;
  }

  // Both calls with these option letters; every output and the result must
  // agree to the bit, and so must what they report (an option value the
  // operation rejects reaches the CBLAS routine, which reports it).
  ::testing::AssertionResult agrees(const std::string &letters) {
    for (std::size_t k = 0; k < options_; ++k) slots_[k].letter = letters[k];
    for (Slot &s : slots_) s.cblas = s.fortran;
    ErrorRecorder recorder;
    StderrCapture fortran_err;
    auto fres = std::apply(Fortran, fortran_args(std::make_index_sequence<n>{}));
    const std::string fortran_text = fortran_err.text();
    const auto fortran_calls = recorder.calls();
    recorder.clear();
    StderrCapture cblas_err;
    auto cres = call_cblas(std::make_index_sequence<n>{});
    if (fortran_text != cblas_err.text() || fortran_calls != recorder.calls())
      return ::testing::AssertionFailure() << name_ << " '" << letters << "': reports differ";
    if (!fortran_calls.empty()) ++rejected_;
    static_assert(std::is_same_v<decltype(fres), decltype(cres)>);
    for (std::size_t k = 0; k < n; ++k)
      if (slots_[k].fortran != slots_[k].cblas)
        return ::testing::AssertionFailure()
               << name_ << " '" << letters << "': argument " << k + 1 << " differs";
    if (std::memcmp(&fres, &cres, sizeof fres) != 0)
      return ::testing::AssertionFailure() << name_ << " '" << letters << "': results differ";
    return ::testing::AssertionSuccess();
  }

  // The Fortran call alone with the given letters and null for every
  // argument after the first `read` ones: an entry that stops at an illegal
  // letter reads nothing beyond it.
  void call_reading_only(const std::string &letters, std::size_t read) {
    for (std::size_t k = 0; k < options_; ++k) slots_[k].letter = letters[k];
    std::apply(Fortran, fortran_args(std::make_index_sequence<n>{}, read));
  }

 private:
  template <class Fn>
  static void for_each(Fn &&fn) {
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      (fn.template operator()<I>(), ...);
    }(std::make_index_sequence<n>{});
  }

  static void fill(std::vector<unsigned char> &bytes, int width, unsigned seed) {
    unsigned x = seed * 2654435761u;
    for (std::size_t at = 0; at + width <= bytes.size(); at += width) {
      x = x * 1103515245u + 12345u;
      const double v = static_cast<double>(static_cast<int>((x >> 16) % 33) - 16) / 8.0;
      if (width == 4) {
        const float f = static_cast<float>(v);
        std::memcpy(&bytes[at], &f, 4);
      } else {
        std::memcpy(&bytes[at], &v, 8);
      }
    }
  }

  template <std::size_t I>
  auto fortran_arg(std::size_t read) {
    using A = T<I>;
    Slot &s = slots_[I];
    using Out = std::conditional_t<
        std::is_enum_v<A>, const char *,
        std::conditional_t<std::is_pointer_v<A>, A, const A *>>;
    if (I >= read) return static_cast<Out>(nullptr);
    if constexpr (std::is_enum_v<A>) return static_cast<Out>(&s.letter);
    else if constexpr (std::is_same_v<A, int>) return static_cast<Out>(&s.i);
    else if constexpr (std::is_same_v<A, float>) return static_cast<Out>(&s.f);
    else if constexpr (std::is_same_v<A, double>) return static_cast<Out>(&s.d);
    else return static_cast<Out>(static_cast<void *>(s.fortran.data()));
  }
  template <std::size_t... I>
  auto fortran_args(std::index_sequence<I...>, std::size_t read = n) {
    return std::tuple(fortran_arg<I>(read)...);
  }

  template <std::size_t I>
  T<I> cblas_arg() {
    using A = T<I>;
    Slot &s = slots_[I];
    if constexpr (std::is_enum_v<A>) return static_cast<A>(expected_code<A>(s.letter, complex_));
    else if constexpr (std::is_same_v<A, int>) return s.i;
    else if constexpr (std::is_same_v<A, float>) return s.f;
    else if constexpr (std::is_same_v<A, double>) return s.d;
    else return static_cast<A>(static_cast<void *>(s.cblas.data()));
  }
  // The CBLAS result as the Fortran function returns it (0 for a subroutine).
  template <std::size_t... I>
  auto call_cblas(std::index_sequence<I...>) {
    auto run = [&] {
      if constexpr (qm::f77::kHasOrder<Cblas>) return Cblas(CblasColMajor, cblas_arg<I>()...);
      else return Cblas(cblas_arg<I>()...);
    };
    using R = decltype(run());
    if constexpr (std::is_void_v<R>) {
      run();
      return 0;
    } else if constexpr (std::is_same_v<R, float>) {
      return static_cast<double>(run());
    } else {
      return run();
    }
  }

  std::string name_;
  bool complex_ = false, doubles_ = false;
  std::size_t options_ = 0, rejected_ = 0;
  std::array<Slot, n> slots_{};
};

// A row of a test table: the routine's name and its pair, type-erased.
struct Row {
  std::string name;
  std::size_t options;
  std::function<std::string(std::size_t)> legal;
  std::function<::testing::AssertionResult(const std::string &)> agrees;
  std::function<void(const std::string &, std::size_t)> call_reading_only;
  std::function<std::size_t()> rejected;
};

template <auto Fortran, auto Cblas>
Row row(const std::string &name, std::vector<int> ints) {
  auto p = std::make_shared<Pair<Fortran, Cblas>>(name, std::move(ints));
  return {name, p->options(), [p](std::size_t k) { return p->legal(k); },
          [p](const std::string &l) { return p->agrees(l); },
          [p](const std::string &l, std::size_t read) { p->call_reading_only(l, read); },
          [p] { return p->rejected(); }};
}

}  // namespace qmtest::f77
