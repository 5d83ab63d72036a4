#include "platform/cpu_features.h"

#include <cpuid.h>

namespace qm::platform {
namespace {

// XCR0 state bits: SSE, AVX (upper YMM), and the three AVX-512 states
// (opmask, upper ZMM0-15, ZMM16-31).
constexpr unsigned long long kXmm = 1u << 1, kYmm = 1u << 2;
constexpr unsigned long long kZmm = (1u << 5) | (1u << 6) | (1u << 7);

unsigned long long read_xcr0() {
  unsigned lo, hi;
  // xgetbv with ecx = 0; encoded by hand so no -mxsave is needed.
  __asm__ volatile(".byte 0x0f, 0x01, 0xd0" : "=a"(lo), "=d"(hi) : "c"(0));
  return (static_cast<unsigned long long>(hi) << 32) | lo;
}

CpuFeatures probe() {
  unsigned a, b, c, d;
  if (!__get_cpuid(1, &a, &b, &c, &d)) return {};
  const unsigned leaf1_ecx = c;
  const bool osxsave = (leaf1_ecx >> 27) & 1;
  unsigned leaf7_ebx = 0;
  if (__get_cpuid_max(0, nullptr) >= 7) {
    __cpuid_count(7, 0, a, b, c, d);
    leaf7_ebx = b;
  }
  return decode_cpu_features(leaf1_ecx, leaf7_ebx, osxsave ? read_xcr0() : 0);
}

}  // namespace

CpuFeatures decode_cpu_features(unsigned leaf1_ecx, unsigned leaf7_ebx, unsigned long long xcr0) {
  CpuFeatures f;
  const bool ymm = (xcr0 & (kXmm | kYmm)) == (kXmm | kYmm);
  const bool zmm = ymm && (xcr0 & kZmm) == kZmm;
  const bool avx = ymm && ((leaf1_ecx >> 28) & 1);
  f.sse3 = leaf1_ecx & 1;
  f.fma = avx && ((leaf1_ecx >> 12) & 1);
  f.avx2 = avx && ((leaf7_ebx >> 5) & 1);
  f.avx512f = zmm && ((leaf7_ebx >> 16) & 1);
  f.avx512dq = f.avx512f && ((leaf7_ebx >> 17) & 1);
  f.avx512bw = f.avx512f && ((leaf7_ebx >> 30) & 1);
  f.avx512vl = f.avx512f && ((leaf7_ebx >> 31) & 1);
  return f;
}

const CpuFeatures &cpu_features() {
  // Function-local static: filled by the first caller, thread-safe, and
  // nothing runs when the library is loaded.
  static const CpuFeatures features = probe();
  return features;
}

}  // namespace qm::platform
