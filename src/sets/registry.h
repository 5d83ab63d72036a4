// The kernel sets built into the library, one entry each, widest first:
// its name, whether this processor and operating system run it, and its
// records (real Level 3, complex Level 3, Level 1 and 2). The choice of
// every record (choice.h) and the tests' forced sets read this list; a set
// is added here and in its own folder src/kernels/<isa>/ (README: layout).
#pragma once

#include "kernels/complex_contract.h"
#include "kernels/contract.h"
#include "kernels/set_records.h"
#include "kernels/sse3/complex/cset.h"
#include "kernels/sse3/set.h"
#include "kernels/sse3/vector_set.h"
#include "kernels/vector_contract.h"
#include "level3/complex/same_array.h"
#include "platform/cpu_features.h"

// The wide sets' tags, each defined in its own folder (kernels/<isa>/simd.h).
namespace qm::simd {
struct Avx512;
struct Avx2;
}  // namespace qm::simd

namespace qm::sets {

// A wide set runs the same-array product on its own rank-K engine
// (level3/complex/same_array.h), a Level 3 road compiled in the baseline's
// objects: it joins the set's complex record here, above the levels.
template <class T, const kernels::ComplexKernelSet<T> &(*Record)()>
const kernels::ComplexKernelSet<T> &with_rank_k_road() {
  static const kernels::ComplexKernelSet<T> s = [] {
    kernels::ComplexKernelSet<T> r = Record();
    r.same_array = l3c::rank_k_same_array<T>;
    return r;
  }();
  return s;
}

// A wide set's records, by its tag: its own folder defines them
// (kernels/set_records.h).
template <class Isa>
struct WideRecords {
  template <class T> static const kernels::KernelSet<T> &real() { return kernels::records::real<Isa, T>(); }
  template <class T> static const kernels::ComplexKernelSet<T> &complex() {
    return with_rank_k_road<T, kernels::records::complex<Isa, T>>();
  }
  template <class T> static const kernels::VectorSet<T> &vector() { return kernels::records::vector<Isa, T>(); }
};

struct Avx512 : WideRecords<simd::Avx512> {
  static constexpr const char *name = "avx512";
  static bool runs(const platform::CpuFeatures &f) {
    return f.avx512f && f.avx512dq && f.avx512vl && f.avx2 && f.fma;
  }
};

struct Avx2 : WideRecords<simd::Avx2> {
  static constexpr const char *name = "avx2";
  static bool runs(const platform::CpuFeatures &f) { return f.avx2 && f.fma; }
};

// The baseline: every slot of every record filled, run everywhere.
struct Sse3 {
  static constexpr const char *name = "sse3";
  static bool runs(const platform::CpuFeatures &) { return true; }
  template <class T> static const kernels::KernelSet<T> &real() { return sse3::baseline<T>(); }
  template <class T> static const kernels::ComplexKernelSet<T> &complex() { return sse3::complex_baseline<T>(); }
  template <class T> static const kernels::VectorSet<T> &vector() { return sse3::vector_baseline<T>(); }
};

template <class... Sets>
struct SetList {};

// A wide set's code is reached only after its entry's runs() said yes; one
// left out of the build (QM_HAVE_KERNELS_<isa> unset) is not listed.
using Registered = SetList<
#ifdef QM_HAVE_KERNELS_avx512
    Avx512,
#endif
#ifdef QM_HAVE_KERNELS_avx2
    Avx2,
#endif
    Sse3>;

}  // namespace qm::sets
