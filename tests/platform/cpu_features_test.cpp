// Reading of the processor features: the XCR0 gate on the wide registers,
// and the cached answer agreeing with the compiler's own view of the host.
#include <gtest/gtest.h>

#include "platform/cpu_features.h"

namespace {

using qm::platform::decode_cpu_features;

constexpr unsigned kSse3 = 1u << 0, kFma = 1u << 12, kOsxsave = 1u << 27, kAvx = 1u << 28;
constexpr unsigned kAvx2 = 1u << 5, kF = 1u << 16, kDq = 1u << 17, kBw = 1u << 30, kVl = 1u << 31;
constexpr unsigned long long kXmmYmm = 0x6, kZmm = 0xE0;

TEST(CpuFeatures, WideRegistersNeedTheirStateSaved) {
  const unsigned ecx = kSse3 | kFma | kOsxsave | kAvx, ebx = kAvx2 | kF | kDq | kBw | kVl;
  const auto all = decode_cpu_features(ecx, ebx, kXmmYmm | kZmm);
  EXPECT_TRUE(all.sse3 && all.avx2 && all.fma && all.avx512f && all.avx512dq && all.avx512vl &&
              all.avx512bw);
  // The OS saves no ZMM state: AVX-512 is off, AVX2 and FMA stay.
  const auto ymm_only = decode_cpu_features(ecx, ebx, kXmmYmm);
  EXPECT_TRUE(ymm_only.avx2 && ymm_only.fma);
  EXPECT_FALSE(ymm_only.avx512f || ymm_only.avx512dq || ymm_only.avx512vl || ymm_only.avx512bw);
  // No YMM state (or OSXSAVE off, read as XCR0 = 0): only SSE3 remains.
  const auto none = decode_cpu_features(ecx, ebx, 0);
  EXPECT_TRUE(none.sse3);
  EXPECT_FALSE(none.avx2 || none.fma || none.avx512f);
  // A feature bit alone is not enough without AVX in leaf 1.
  EXPECT_FALSE(decode_cpu_features(kSse3 | kOsxsave, kAvx2, kXmmYmm).avx2);
}

TEST(CpuFeatures, HostAnswerMatchesTheCompilerAndIsCached) {
  __builtin_cpu_init();
  const auto &f = qm::platform::cpu_features();
  EXPECT_EQ(&f, &qm::platform::cpu_features());
  EXPECT_EQ(f.sse3, bool(__builtin_cpu_supports("sse3")));
  EXPECT_EQ(f.avx2, bool(__builtin_cpu_supports("avx2")));
  EXPECT_EQ(f.fma, bool(__builtin_cpu_supports("fma")));
  EXPECT_EQ(f.avx512f, bool(__builtin_cpu_supports("avx512f")));
  EXPECT_EQ(f.avx512bw, bool(__builtin_cpu_supports("avx512bw")));
}

}  // namespace
