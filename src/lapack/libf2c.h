// The few libf2c routines the LAPACK subset uses. Declared here because
// libf2c's own header defines macros and a `complex` type that break C++.
// INTEGER and the hidden string lengths (ftnlen) are 32-bit.
#pragma once

#include <cstdint>

extern "C" {
void c_div(void *result, const void *a, const void *b);  // aborts on a zero divisor
void z_div(void *result, const void *a, const void *b);  // aborts on a zero divisor
double c_abs(const void *z);
double z_abs(const void *z);
void r_cnjg(void *result, const void *z);
void d_cnjg(void *result, const void *z);
std::int32_t i_nint(const float *x);
void s_copy(char *to, const char *from, std::int32_t to_len, std::int32_t from_len);
std::int32_t s_cmp(const char *a, const char *b, std::int32_t a_len, std::int32_t b_len);
void s_cat(char *to, const char *const *pieces, const std::int32_t *lengths,
           const std::int32_t *count, std::int32_t to_len);
}
