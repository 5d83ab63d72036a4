// The baseline vector kernel records, built from the baseline's routines.
#include "kernels/sse3/vector_set.h"

#include "level1/baseline.h"
#include "level2/gemv.h"
#include "level2/row_major_kernels.h"

namespace qm::sse3 {
namespace {

// Builds the baseline vector records for float, double and the two complex types as compile-time
// constants. real_record and complex_record fill the slots from the Level 1 routines, the real
// form also from three tables of gemv kernels, and double_record adds four row-wise slots. The
// vector_baseline specializations return references to these constants, so no call has to set
// anything up first.
template <class T>
constexpr kernels::VectorKernels<T> real_record(const GemvKernel<T> (&n)[3], const GemvKernel<T> (&s)[3],
                                                const GemvKernel<T> (&t)[3]) {
  using namespace l1::base;
  // Designated initializers must follow the member order of VectorKernels. A slot not named here
  // keeps its default, as row_dots, row_sums, ger_tile and ger_rows do in the float record.
  return {.isa = "sse3",
          .dot = dot<T>,
          .axpy = axpy<T>,
          .axpby = axpby<T>,
          .scal = scal<T>,
          .copy = copy<T>,
          .swap = swap<T>,
          .rot = rot<T>,
          .asum = asum<T>,
          .nrm2 = nrm2<T>,
          .iamax = iamax<T>,
          .gemv_n = {n[0], n[1], n[2]},
          .gemv_s = {s[0], s[1], s[2]},
          .gemv_t = {t[0], t[1], t[2]}};
}

template <class C, class R>
constexpr kernels::ComplexVectorKernels<C, R> complex_record() {
  using namespace l1c::base;
  return {.isa = "sse3",
          .dot = {dot<C, false>, dot<C, true>},
          .axpy = axpy<C>,
          .scal = scal<C>,
          .rscal = rscal<C, R>,
          .copy = copy<C>,
          .swap = swap<C>,
          .rot = rot<C, R>,
          .asum = asum<C, R>,
          .nrm2 = nrm2<C, R>,
          .iamax = iamax<C>};
}

// Each table runs b0, b1, bX, and real_record keeps that order: gemv_n[2] of the float record is
// TVX_sgemvN_a1_x1_bX_y1. Two entries swapped would still compile, since they share one type.
constexpr GemvKernel<float> kSN[3] = {TVX_sgemvN_a1_x1_b0_y1, TVX_sgemvN_a1_x1_b1_y1,
                                      TVX_sgemvN_a1_x1_bX_y1};
constexpr GemvKernel<float> kSS[3] = {TVX_sgemvS_a1_x1_b0_y1, TVX_sgemvS_a1_x1_b1_y1,
                                      TVX_sgemvS_a1_x1_bX_y1};
constexpr GemvKernel<float> kST[3] = {TVX_sgemvT_a1_x1_b0_y1, TVX_sgemvT_a1_x1_b1_y1,
                                      TVX_sgemvT_a1_x1_bX_y1};
constexpr GemvKernel<double> kDN[3] = {TVX_dgemvN_a1_x1_b0_y1, TVX_dgemvN_a1_x1_b1_y1,
                                       TVX_dgemvN_a1_x1_bX_y1};
constexpr GemvKernel<double> kDS[3] = {TVX_dgemvS_a1_x1_b0_y1, TVX_dgemvS_a1_x1_b1_y1,
                                       TVX_dgemvS_a1_x1_bX_y1};
constexpr GemvKernel<double> kDT[3] = {TVX_dgemvT_a1_x1_b0_y1, TVX_dgemvT_a1_x1_b1_y1,
                                       TVX_dgemvT_a1_x1_bX_y1};

constexpr kernels::VectorKernels<double> double_record() {
  kernels::VectorKernels<double> r = real_record<double>(kDN, kDS, kDT);
  r.row_dots = l2::base::row_dots;
  r.row_sums = l2::base::row_sums;
  r.ger_tile = l2::base::ger_tile;
  r.ger_rows = l2::base::ger_rows;
  return r;
}

// constinit rejects at compile time a record that would need run-time initialization, so static
// constructors in other units already find the slots filled.
constinit const kernels::VectorKernels<float> kFloat = real_record<float>(kSN, kSS, kST);
constinit const kernels::VectorKernels<double> kDouble = double_record();
constinit const kernels::ComplexVectorKernels<ccomplex, float> kCcomplex = complex_record<ccomplex, float>();
constinit const kernels::ComplexVectorKernels<zcomplex, double> kZcomplex =
    complex_record<zcomplex, double>();

}  // namespace

template <>
const kernels::VectorSet<float> &vector_baseline<float>() {
  return kFloat;
}
template <>
const kernels::VectorSet<double> &vector_baseline<double>() {
  return kDouble;
}
template <>
const kernels::VectorSet<ccomplex> &vector_baseline<ccomplex>() {
  return kCcomplex;
}
template <>
const kernels::VectorSet<zcomplex> &vector_baseline<zcomplex>() {
  return kZcomplex;
}

}  // namespace qm::sse3
