// The frame of the Fortran interface: XERBLA and its array form, the
// letter comparison lsame_ and DCABS1.
#include <cstdio>
#include <cstring>

#include "fortran/entry.h"

namespace qm::f77 {
namespace {

// Names from Fortran callers carry no NUL: no more than this is read.
constexpr std::size_t kNameMost = 64;

void print_line(const char *name, std::size_t most, int info) {
  char text[kNameMost + 1];
  const std::size_t len = strnlen(name, most);
  std::memcpy(text, name, len);
  text[len] = '\0';
  std::printf("** On entry to %6s, parameter number %2i had an illegal value\n", text, info);
}

}  // namespace

void report(const char *routine, int position) {
  char padded[kNameMost + 1];
  std::snprintf(padded, sizeof padded, "%-6s", routine);
  print_line(padded, kNameMost, position);
}

}  // namespace qm::f77

// The hidden length is read as a 32-bit value: gfortran passes a size_t,
// f2c code an int, and a C caller may pass nothing at all.
QM_F77_VISIBLE int xerbla_(const char *srname, const int *info, int srname_len) {
  const std::size_t most = srname_len >= 1 && srname_len <= 64
                               ? static_cast<std::size_t>(srname_len)
                               : qm::f77::kNameMost;
  qm::f77::print_line(srname, most, *info);
  return 0;
}
QM_F77_ALIASES(xerbla, XERBLA);

QM_F77_VISIBLE int xerbla_array__(const char *srname_array, const int *srname_len,
                                  const int *info) {
  constexpr int kWidth = 32;
  char name[kWidth + 1];
  std::memset(name, ' ', kWidth);
  name[kWidth] = '\0';
  const int len = *srname_len;
  if (len > 0) std::memcpy(name, srname_array, static_cast<std::size_t>(len < kWidth ? len : kWidth));
  qm::f77::print_line(name, kWidth, *info);
  return 0;
}

QM_F77_VISIBLE int lsame_(const char *ca, const char *cb) {
  const unsigned a = static_cast<unsigned char>(*ca), b = static_cast<unsigned char>(*cb);
  if (a == b) return 1;
  const unsigned folded = a | 0x20u;
  return (a ^ b) == 0x20u && folded >= 'a' && folded <= 'z';
}

// |x| as "x if x >= 0, else -x": -0 stays -0 and a NaN is negated.
QM_F77_VISIBLE double dcabs1_(const void *z) {
  double part[2];
  std::memcpy(part, z, sizeof part);  // any 4-byte boundary will do
  auto magnitude = [](double x) { return x >= 0 ? x : -x; };
  return magnitude(part[0]) + magnitude(part[1]);
}
QM_F77_ALIASES(dcabs1, DCABS1);
