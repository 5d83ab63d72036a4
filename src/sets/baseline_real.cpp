// The baseline real kernel record: the SSE3 kernels and packers of
// kernels/sse3/ and the no-copy products of Level 3, every slot filled.
#include "kernels/sse3/set.h"

#include "common/align.h"
#include "kernels/sse3/gebp.h"
#include "kernels/sse3/pack.h"
#include "kernels/sse3/sympack.h"
#include "kernels/sse3/tri_leaf_lanes.h"
#include "level3/gemm/nocopy.h"
#include "simd/sse3.h"

namespace qm::sse3 {
namespace {

template <class T>
bool c_aligned(const T *C, int ldc) {
  return aligned16(C) && ldc % (16 / static_cast<int>(sizeof(T))) == 0;
}

// The tile shapes and operands for which the aligned packers are valid
// and no single columns exist.
bool d_tile_aligned(bool ta, bool tb, int m, int n, const double *A, int lda, const double *B,
                    int ldb) {
  if (m % 4 || n % 2) return false;
  const bool a_ok = lda % 2 == 0 && aligned16(A), b_ok = ldb % 2 == 0 && aligned16(B);
  if (!ta) return a_ok && (!tb || b_ok);  // NN, NT
  return !tb || b_ok;                     // TN, TT
}

bool s_tile_aligned(bool ta, bool, int m, int n, const float *A, int lda, const float *, int) {
  if (m % 4 || n % 4) return false;
  return ta || (lda % 4 == 0 && aligned16(A));
}

template <class T>
constexpr kernels::GebpKernels<T> kernels_for(bool aligned_c) {
  if (aligned_c)
    return {plain<group<T, true, false>, T>, group<T, true, true>, plain<single<T, true, false>, T>,
            single<T, true, true>};
  return {plain<group<T, false, false>, T>, group<T, false, true>,
          plain<single<T, false, false>, T>, single<T, false, true>};
}

template <class T>
kernels::KernelSet<T> make(bool (*tile_aligned)(bool, bool, int, int, const T *, int, const T *, int)) {
  kernels::KernelSet<T> s;
  s.isa = "sse3";
  s.mr = Panel<T>::mr, s.nr = Panel<T>::nr;
  // 128 x 128 A blocks reused across a B panel of depth 128; the panel is
  // cut at 512 columns (512 KB), so the workspace does not grow with N and
  // panel and A block stay in a 1 MB L2 together. The cut changes no bits.
  s.mc = 128, s.kc = 128, s.nc = 512;
  s.k_unroll = 4;
  s.align = 16;
  s.a_panel_elems = a_panel_elems<T>;
  s.b_panel_elems = b_panel_elems<T>;
  s.b_group_elems = b_group_elems<T>;
  s.pack_a[0][0] = pack_a<T, false, false>, s.pack_a[0][1] = pack_a<T, false, true>;
  s.pack_a[1][0] = pack_a<T, true, false>, s.pack_a[1][1] = pack_a<T, true, true>;
  s.pack_b[0][0] = pack_b<T, false, false>, s.pack_b[0][1] = pack_b<T, false, true>;
  s.pack_b[1][0] = pack_b<T, true, false>, s.pack_b[1][1] = pack_b<T, true, true>;
  for (int u = 0; u < 2; ++u) {
    s.pack_sym_a[u][0] = u ? sy_pack_a<T, true, false> : sy_pack_a<T, false, false>;
    s.pack_sym_a[u][1] = u ? sy_pack_a<T, true, true> : sy_pack_a<T, false, true>;
    s.pack_sym_b[u][0] = u ? sy_pack_b<T, true, false> : sy_pack_b<T, false, false>;
    s.pack_sym_b[u][1] = u ? sy_pack_b<T, true, true> : sy_pack_b<T, false, true>;
  }
  s.aligned_c = kernels_for<T>(true);
  s.unaligned_c = kernels_for<T>(false);
  s.small_gemm[0][0] = l3::noCopy<T, false, false>, s.small_gemm[0][1] = l3::noCopy<T, false, true>;
  s.small_gemm[1][0] = l3::noCopy<T, true, false>, s.small_gemm[1][1] = l3::noCopy<T, true, true>;
  s.small_max = kernels::kSmallMax;
  s.c_aligned = c_aligned<T>;
  s.tile_aligned = tile_aligned;
  return s;
}

}  // namespace

template <>
const kernels::KernelSet<double> &baseline<double>() {
  static const kernels::KernelSet<double> set = kernels::lanes::with_tri_leaves<simd::Sse3>(make<double>(d_tile_aligned));
  return set;
}
template <>
const kernels::KernelSet<float> &baseline<float>() {
  static const kernels::KernelSet<float> set = kernels::lanes::with_tri_leaves<simd::Sse3>(make<float>(s_tile_aligned));
  return set;
}

}  // namespace qm::sse3
