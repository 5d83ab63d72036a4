// What the processor offers and the operating system enables: cpuid leaves
// 1 and 7 plus XCR0 (the wide registers count only when the OS saves them
// on a context switch). Read on first use and cached; no code runs at load.
#pragma once

namespace qm::platform {

struct CpuFeatures {
  bool sse3 = false;
  bool avx2 = false;  // AVX2 with the YMM state saved by the OS
  bool fma = false;   // FMA3, likewise gated on YMM state
  bool avx512f = false, avx512dq = false, avx512vl = false, avx512bw = false;  // ZMM state saved
};

const CpuFeatures &cpu_features();

// The same reading from raw register values, for tests: ecx of leaf 1, ebx
// of leaf 7 (subleaf 0) and XCR0 (0 when OSXSAVE is off).
CpuFeatures decode_cpu_features(unsigned leaf1_ecx, unsigned leaf7_ebx, unsigned long long xcr0);

}  // namespace qm::platform
