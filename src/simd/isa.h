// Instruction sets as types. Every SIMD helper is a member of Simd<Isa, T>
// (or a template taking the Isa, or sits in the set's own namespace such as
// qm::simd::sse3), so the set is part of its mangled name.
//
// Why it matters: an inline function is emitted in every object that uses
// it, and the linker keeps one copy of each mangled name. If a helper with
// one name were compiled into a baseline unit (-msse3) and into an AVX2 unit
// (-mavx2 -mfma), the linker could keep the AVX2 copy for both, and a
// baseline path would run AVX2 instructions on a processor without them.
// With the set in the name the two copies are different functions. Code
// shared between sets is therefore written as templates over the Isa and
// instantiated in each set's own object library (see CMakeLists.txt).
#pragma once

namespace qm::simd {

// SSE2 with the SSE3 additions: the baseline every x86-64 processor of
// interest has; it fills every slot of a kernel set.
struct Sse3 {
  static constexpr const char *name = "sse3";
};
using Baseline = Sse3;
// A wider set's tag and traits live in its own folder (kernels/<isa>/simd.h)
// and are compiled only into its own object library.

// Vectors of T for one instruction set. Real T: lanes of T. Complex T
// (ccomplex, zcomplex): whole elements, real part in the even lanes.
template <class Isa, class T>
struct Simd;

// Complex helpers on Simd<Isa, R>'s vectors of a real type R, for the wide
// complex kernels: swap (re, im) -> (im, re) and addsub (even lanes a - b,
// odd lanes a + b).
template <class Isa, class R>
struct Cx;

}  // namespace qm::simd
