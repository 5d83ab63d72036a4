// The block-size inquiry of the subset: ilaenv_ with ilaenv_safe behind
// it, the multishift QR parameters (iparmq_) and the IEEE check (ieeeck_).
#include <cmath>
#include <cstring>

#include "lapack/lapack.h"

namespace {

// ISPEC 1 to 3 for a routine name: the block size, the smallest useful
// block size and the crossover point. Names of this subset only; any
// other gets the defaults 1, 2 and 0.
int name_parameter(int ispec, const char *name, int n1, int n2) {
  char sub[6];
  s_copy(sub, name, 6, static_cast<std::int32_t>(std::strlen(name)));
  if (sub[0] >= 'a' && sub[0] <= 'z')
    for (char &c : sub)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  const char precision = sub[0];
  const bool real = precision == 'S' || precision == 'D';
  if (!real && precision != 'C' && precision != 'Z') return 1;
  const char *cls = sub + 1, *suffix = sub + 3;
  auto is = [&](const char *c2, const char *c3) {
    return s_cmp(cls, c2, 2, 2) == 0 && s_cmp(suffix, c3, 3, 3) == 0;
  };
  int nb = 0;  // 0: not a name of the table
  if (is("GE", "TRF")) nb = real ? (std::min(n1, n2) > 2000 ? 64 : 32) : 64;
  else if (is("GE", "TRI")) nb = real ? (n1 >= 513 ? 128 : 64) : 64;
  else if (is("PO", "TRF"))
    nb = real ? (n1 >= 6501 ? 128 : n1 > 512 ? 64 : 32) : 64;
  else if (is("TR", "TRI")) nb = real ? 32 : 64;
  else if (is("LA", "UUM")) nb = real ? 24 : 64;
  if (ispec == 1) return nb == 0 ? 1 : nb;
  if (ispec == 2) return 2;
  return 0;
}

}  // namespace

extern "C" int ilaenv_safe(const int *ispec, const char *name, const char *opts, const int *n1,
                           const int *n2, const int *n3, const int *n4) {
  const int spec = *ispec;
  switch (spec) {
    case 1:
    case 2:
    case 3:
      return name_parameter(spec, name, *n1, *n2);
    case 4:
      return 6;
    case 5:
      return 2;
    case 6:
      return static_cast<int>(static_cast<float>(std::min(*n1, *n2)) * 1.6f);
    case 7:
      return 1;
    case 8:
      return 50;
    case 9:
      return 25;
    case 10:
    case 11: {
      const int check = spec == 10 ? 1 : 0;
      const float zero = 0.0f, one = 1.0f;
      return ieeeck_(&check, &zero, &one);
    }
    default:
      if (spec >= 12 && spec <= 16) return iparmq_(ispec, name, opts, n1, n2, n3, n4);
      return -1;
  }
}

// A null dimension stands for -1.
extern "C" int ilaenv_(const int *ispec, const char *name, const char *opts, const int *n1,
                       const int *n2, const int *n3, const int *n4) {
  auto value = [](const int *p) { return p ? *p : -1; };
  const int d1 = value(n1), d2 = value(n2), d3 = value(n3), d4 = value(n4);
  return ilaenv_safe(ispec, name, opts, &d1, &d2, &d3, &d4);
}

extern "C" int iparmq_(const int *ispec, const char *, const char *, const int *, const int *ilo,
                       const int *ihi, const int *) {
  const int spec = *ispec;
  const int nh = *ihi - *ilo + 1;
  int ns = 2;
  if (spec == 13 || spec == 15 || spec == 16) {
    if (nh >= 30) ns = 4;
    if (nh >= 60) ns = 10;
    if (nh >= 150) {
      const float ratio = static_cast<float>(std::log(static_cast<double>(static_cast<float>(nh))) /
                                             std::log(2.0));
      const int k = i_nint(&ratio);
      ns = std::max(10, nh / k);
    }
    if (nh >= 590) ns = 64;
    if (nh >= 3000) ns = 128;
    if (nh >= 6000) ns = 256;
    ns = std::max(2, ns - ns % 2);
  }
  switch (spec) {
    case 12:
      return 75;
    case 13:
      return nh <= 500 ? ns : 3 * ns / 2;
    case 14:
      return 14;
    case 15:
      return ns;
    case 16:
      return ns >= 14 ? 2 : 0;
    default:
      return -1;
  }
}

// Whether infinities (and, for ISPEC 1, NaNs) behave as IEEE says, in
// single precision; the operands come through pointers so nothing folds.
extern "C" int ieeeck_(const int *ispec, const float *zero, const float *one) {
  const float z = *zero, o = *one;
  float posinf = o / z;
  if (!(posinf > o)) return 0;
  float neginf = -o / z;
  if (!(neginf < z)) return 0;
  const float negzro = o / (neginf + o);
  if (!(negzro == z)) return 0;
  neginf = o / negzro;
  if (!(neginf < z)) return 0;
  const float newzro = negzro + z;
  if (!(newzro == z)) return 0;
  posinf = o / newzro;
  if (!(posinf > o)) return 0;
  neginf = neginf * posinf;
  if (!(neginf < z)) return 0;
  posinf = posinf * posinf;
  if (!(posinf > o)) return 0;
  if (*ispec == 0) return 1;
  const float nans[] = {posinf + neginf, posinf / neginf, posinf / posinf,
                        posinf * z,      neginf * negzro, neginf * negzro * z};
  for (float nan : nans)
    if (nan == nan) return 0;
  return 1;
}
