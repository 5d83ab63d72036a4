// What the copy-to-block engine fixes per precision: the block edge, the
// workspace cap and the split-block products it runs (the K cleanup, the
// M and N cleanups of one full depth, and its own full-block products).
#pragma once

#include "core/block_kernel.h"
#include "core/precision.h"
#include "core/work.h"
#include "kernels/sse3/gen_complex/cz_kclean.h"
#include "kernels/sse3/gen_complex/cz_mnclean.h"

namespace qm::core {

template <class T>
struct SplitKernels;

template <>
struct SplitKernels<ccomplex> {
  static constexpr TVX_mmkern_t<float> *pKB = &TVX_cpKBmm;
  static constexpr TVX_mmkern_t<float> *pMB_b0 = &TVX_cpMBmm_b0, *pMB_b1 = &TVX_cpMBmm_b1,
                                       *pMB_bX = &TVX_cpMBmm_bX;
  static constexpr TVX_mmkern_t<float> *pNB_b0 = &TVX_cpNBmm_b0, *pNB_b1 = &TVX_cpNBmm_b1,
                                       *pNB_bX = &TVX_cpNBmm_bX;
  static constexpr TVX_mmkern_t<float> *CNB_b0 = &TVX_cCNBmm_b0, *CNB_b1 = &TVX_cCNBmm_b1,
                                       *CNB_bX = &TVX_cCNBmm_bX;
};

template <>
struct SplitKernels<zcomplex> {
  static constexpr TVX_mmkern_t<double> *pKB = &TVX_zpKBmm;
  static constexpr TVX_mmkern_t<double> *pMB_b0 = &TVX_zpMBmm_b0, *pMB_b1 = &TVX_zpMBmm_b1,
                                        *pMB_bX = &TVX_zpMBmm_bX;
  static constexpr TVX_mmkern_t<double> *pNB_b0 = &TVX_zpNBmm_b0, *pNB_b1 = &TVX_zpNBmm_b1,
                                        *pNB_bX = &TVX_zpNBmm_bX;
  static constexpr TVX_mmkern_t<double> *CNB_b0 = &TVX_zCNBmm_b0, *CNB_b1 = &TVX_zCNBmm_b1,
                                        *CNB_bX = &TVX_zCNBmm_bX;
};

template <class T>
struct Split : SplitKernels<T> {
  using R = real_t<T>;
  static constexpr int nb = Prec<T>::nb;
  static constexpr idx kBlock = 2 * idx{nb} * nb;          // reals in a full block
  static constexpr std::size_t kVecBytes = 2 * sizeof(R);  // bytes per value of a K-vector
  static constexpr std::size_t kCap = 64 * kMiB;           // largest workspace of one call
};

}  // namespace qm::core
