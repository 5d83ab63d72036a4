// How a Fortran entry point is made from its CBLAS routine. The Fortran
// argument list follows from the CBLAS prototype: the order argument goes,
// each option becomes a pointer to its letter, each value a pointer to the
// caller's variable, and arrays (and complex scalars) stay pointers. The
// entry decodes its options in position order (the first illegal letter is
// reported through XERBLA and ends the call), reads each value once and
// calls the CBLAS routine column-major.
//
// A table row QM_F77(dgemv, DGEMV, cblas_dgemv, 11) defines dgemv_ with
// its 11 arguments and the aliases DGEMV, DGEMV_, dgemv; the prototype in
// quelmor/fortran.h must agree with the derived one, or the build fails.
#pragma once

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

#include "common/option_letters.h"
#include "fortran/names.h"
#include <quelmor/fortran.h>
#include <quelmor/quelmor.h>

namespace qm::f77 {

// Reports an illegal option of one of the library's own routines through
// the library's XERBLA, the name padded with blanks to six characters.
void report(const char *routine, int position);

// ---- From the CBLAS prototype to the Fortran one ---------------------------

template <class F>
struct CblasSignature;
template <class R, class... P>
struct CblasSignature<R (*)(P...)> {
  using result = R;
  using params = std::tuple<P...>;
};

// The CBLAS arguments a Fortran caller supplies: all but the order.
template <class T>
struct WithoutOrder {
  using type = T;
};
template <class... P>
struct WithoutOrder<std::tuple<CBLAS_ORDER, P...>> {
  using type = std::tuple<P...>;
};

template <auto F>
using Params = typename WithoutOrder<typename CblasSignature<decltype(F)>::params>::type;
template <auto F>
inline constexpr bool kHasOrder =
    !std::is_same_v<Params<F>, typename CblasSignature<decltype(F)>::params>;
template <auto F>
inline constexpr std::size_t arity = std::tuple_size_v<Params<F>>;

template <class P>
struct FortranParam {
  using type = const P *;  // a value: the caller's variable
};
template <class P>
struct FortranParam<P *> {
  using type = P *;  // an array or a complex scalar, as it is
};
template <class P>
  requires std::is_enum_v<P>
struct FortranParam<P> {
  using type = const char *;  // an option letter
};

template <auto F, std::size_t I>
using param_t = typename FortranParam<std::tuple_element_t<I, Params<F>>>::type;

// Subroutines return 0; REAL functions return a double (the f2c way).
template <class R>
struct FortranResult {
  using type = R;
};
template <>
struct FortranResult<void> {
  using type = int;
};
template <>
struct FortranResult<float> {
  using type = double;
};
template <auto F>
using result_t = typename FortranResult<typename CblasSignature<decltype(F)>::result>::type;

// C and Z routines read C as the conjugate transpose.
constexpr bool complex_routine(const char *name) { return name[0] == 'C' || name[0] == 'Z'; }

// The kind of option a CBLAS enumeration stands for.
template <class T>
constexpr checks::OptionKind option_kind(bool complex) {
  using checks::OptionKind;
  if constexpr (std::is_same_v<T, CBLAS_TRANSPOSE>)
    return complex ? OptionKind::trans_complex : OptionKind::trans_real;
  else if constexpr (std::is_same_v<T, CBLAS_UPLO>) return OptionKind::uplo;
  else if constexpr (std::is_same_v<T, CBLAS_DIAG>) return OptionKind::diag;
  else {
    static_assert(std::is_same_v<T, CBLAS_SIDE>, "not an option");
    return OptionKind::side;
  }
}

// Options lead the argument list of every routine that has them.
template <class P, std::size_t... I>
constexpr std::size_t leading_options(std::index_sequence<I...>) {
  constexpr bool is_option[] = {std::is_enum_v<std::tuple_element_t<I, P>>..., false};
  std::size_t k = 0;
  while (is_option[k]) ++k;
  for (std::size_t i = k; i < sizeof...(I); ++i)
    if (is_option[i]) return sizeof...(I) + 1;  // an option after a non-option
  return k;
}

// ---- The call ----------------------------------------------------------------

// The leading options of a call, decoded in position order up to the first
// illegal one.
template <class P, bool Complex, class Args, std::size_t... I>
checks::Options<sizeof...(I)> decode(const Args &args, std::index_sequence<I...>) {
  const checks::OptionArg options[] = {
      {option_kind<std::tuple_element_t<I, P>>(Complex), std::get<I>(args)}...};
  return checks::decode_options(options);
}

template <class T, class A>
T pass(A a, int code) {
  if constexpr (std::is_enum_v<T>) return static_cast<T>(code);
  else if constexpr (std::is_pointer_v<T>) return a;
  else return *a;
}

template <auto F, class Args, std::size_t... I>
result_t<F> call_cblas(const Args &args, const int *code, std::index_sequence<I...>) {
  using P = Params<F>;
  auto run = [&] {
    if constexpr (kHasOrder<F>)
      return F(CblasColMajor, pass<std::tuple_element_t<I, P>>(std::get<I>(args), code[I])...);
    else
      return F(pass<std::tuple_element_t<I, P>>(std::get<I>(args), code[I])...);
  };
  if constexpr (std::is_void_v<decltype(run())>) {
    run();
    return 0;
  } else {
    return run();
  }
}

// The body of every entry point. EmptyAt, when not 0, is the position of
// an integer argument whose value 0 returns at once, after the options and
// before anything else is read (DGEMV's N).
template <auto F, bool Complex, std::size_t EmptyAt, class... A>
result_t<F> forward(const char *routine, A... a) {
  using P = Params<F>;
  constexpr std::size_t n = sizeof...(A);
  constexpr std::size_t k = leading_options<P>(std::make_index_sequence<n>{});
  static_assert(k <= n, "options must lead the argument list");
  const std::tuple<A...> args{a...};
  int code[n] = {};
  if constexpr (k > 0) {
    const auto options = decode<P, Complex>(args, std::make_index_sequence<k>{});
    if (options.bad_position != 0) {
      report(routine, options.bad_position);
      return 0;
    }
    for (std::size_t i = 0; i < k; ++i) code[i] = options.value[i];
  }
  if constexpr (EmptyAt > 0)
    if (*std::get<EmptyAt - 1>(args) == 0) return 0;
  return call_cblas<F>(args, code, std::make_index_sequence<n>{});
}

}  // namespace qm::f77

// ---- Table rows -------------------------------------------------------------

// The parameter list a0..a{n-1} of an entry point of F, and its argument list.
#define QM_F77_P(F, i) ::qm::f77::param_t<F, i> a##i
#define QM_F77_PARAMS_3(F) QM_F77_P(F, 0), QM_F77_P(F, 1), QM_F77_P(F, 2)
#define QM_F77_PARAMS_4(F) QM_F77_PARAMS_3(F), QM_F77_P(F, 3)
#define QM_F77_PARAMS_5(F) QM_F77_PARAMS_4(F), QM_F77_P(F, 4)
#define QM_F77_PARAMS_6(F) QM_F77_PARAMS_5(F), QM_F77_P(F, 5)
#define QM_F77_PARAMS_7(F) QM_F77_PARAMS_6(F), QM_F77_P(F, 6)
#define QM_F77_PARAMS_8(F) QM_F77_PARAMS_7(F), QM_F77_P(F, 7)
#define QM_F77_PARAMS_9(F) QM_F77_PARAMS_8(F), QM_F77_P(F, 8)
#define QM_F77_PARAMS_10(F) QM_F77_PARAMS_9(F), QM_F77_P(F, 9)
#define QM_F77_PARAMS_11(F) QM_F77_PARAMS_10(F), QM_F77_P(F, 10)
#define QM_F77_PARAMS_12(F) QM_F77_PARAMS_11(F), QM_F77_P(F, 11)
#define QM_F77_PARAMS_13(F) QM_F77_PARAMS_12(F), QM_F77_P(F, 12)
#define QM_F77_ARGS_3 a0, a1, a2
#define QM_F77_ARGS_4 QM_F77_ARGS_3, a3
#define QM_F77_ARGS_5 QM_F77_ARGS_4, a4
#define QM_F77_ARGS_6 QM_F77_ARGS_5, a5
#define QM_F77_ARGS_7 QM_F77_ARGS_6, a6
#define QM_F77_ARGS_8 QM_F77_ARGS_7, a7
#define QM_F77_ARGS_9 QM_F77_ARGS_8, a8
#define QM_F77_ARGS_10 QM_F77_ARGS_9, a9
#define QM_F77_ARGS_11 QM_F77_ARGS_10, a10
#define QM_F77_ARGS_12 QM_F77_ARGS_11, a11
#define QM_F77_ARGS_13 QM_F77_ARGS_12, a12

// An entry point that forwards to its CBLAS routine (empty_at as in forward).
#define QM_F77_FORWARD(lower, UPPER, cblas, n, empty_at)                                  \
  static_assert(::qm::f77::arity<&cblas> == n, #UPPER ": wrong argument count in the row"); \
  QM_F77_VISIBLE ::qm::f77::result_t<&cblas> lower##_(QM_F77_PARAMS_##n(&cblas)) {        \
    return ::qm::f77::forward<&cblas, ::qm::f77::complex_routine(#UPPER), empty_at>(       \
        #UPPER, QM_F77_ARGS_##n);                                                         \
  }                                                                                       \
  QM_F77_ALIASES(lower, UPPER);

// The plain row of every table.
#define QM_F77(lower, UPPER, cblas, n) QM_F77_FORWARD(lower, UPPER, cblas, n, 0)
