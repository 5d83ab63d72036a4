// A wide vector kernel record: the baseline overlaid with the wide Level 1
// routines and Level 2 kernels of one instruction set. Included only by the
// sets' own units (kernels/<isa>/vset_<type>.cpp), one per element type: a
// whole set's vector kernels in one unit were the longest compile of the
// build.
#pragma once

#include "kernels/set_records.h"
#include "kernels/sse3/vector_set.h"
#include "kernels/wide/band_mv.h"
#include "kernels/wide/band_tri.h"
#include "kernels/wide/band_symmetric.h"
#include "kernels/wide/complex_gbmv.h"
#include "kernels/wide/complex_hbmv.h"
#include "kernels/wide/complex_gpmv.h"
#include "kernels/wide/complex_hemv.h"
#include "kernels/wide/complex_her.h"
#include "kernels/wide/complex_level2.h"
#include "kernels/wide/level1.h"
#include "kernels/wide/level2.h"
#include "kernels/wide/rank_update.h"
#include "kernels/wide/symmetric_mv.h"

namespace qm::wide {

template <class Isa, class T>
kernels::VectorSet<T> vector_record() {
  if constexpr (is_complex_v<T>) {
    auto k = Level1<Isa, real_t<T>>::template complex_record<T>();
    ComplexLevel2<Isa, T>::fill(k);
    ComplexHemv<Isa, T>::fill(k);
    ComplexGpmv<Isa, T>::fill(k);
    ComplexGbmv<Isa, T>::fill(k);
    BandTri<Isa, T>::fill(k);
    ComplexHbmv<Isa, T>::fill(k);
    ComplexHer<Isa, T>::fill(k);
    return kernels::overlay(sse3::vector_baseline<T>(), k);
  } else {
    kernels::VectorKernels<T> k = Level1<Isa, T>::real_record();
    Level2<Isa, T>::fill(k);
    SymmetricMv<Isa, T>::fill(k);
    BandMv<Isa, T>::fill(k);
    BandTri<Isa, T>::fill(k);
    BandSymmetricMv<Isa, T>::fill(k);
    RankUpdate<Isa, T>::fill(k);
    return kernels::overlay(sse3::vector_baseline<T>(), k);
  }
}

}  // namespace qm::wide

namespace qm::kernels::records {

template <class Isa, class T>
const VectorSet<T> &vector() {
  static const VectorSet<T> set = wide::vector_record<Isa, T>();
  return set;
}

}  // namespace qm::kernels::records
