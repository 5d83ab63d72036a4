// The baseline complex kernel records: the SSE3 kernels, packers and
// expanders of kernels/sse3/complex/, the no-copy products of Level 3 and
// the core's same-array product, every slot filled.
#include "kernels/sse3/complex/cset.h"

#include <utility>

#include "common/align.h"
#include "core/ptsyrk.h"
#include "kernels/sse3/complex/cexpand.h"
#include "kernels/sse3/complex/cgebp.h"
#include "kernels/ctri_leaves.h"
#include "kernels/sse3/complex/cpack.h"
#include "kernels/sse3/complex/ctrmm_leaf.h"
#include "kernels/sse3/complex/ctrsm_small.h"
#include "level3/complex/cnocopy.h"

namespace qm::sse3 {
namespace {

// Single complex moves two elements per 16-byte load, so an even leading
// dimension keeps every column on the boundary as well.
template <class T>
constexpr bool kPairs = CPanel<T>::mr == 4;

template <class T>
bool c_aligned(const T *C, int ldc) {
  return aligned16(C) && (!kPairs<T> || ldc % 2 == 0);
}

template <class T>
bool gemm_tile_aligned(int m, int n, const T *A, int lda, const T *B, int ldb) {
  if (!aligned16(A) || !aligned16(B) || n % 2) return false;
  if constexpr (kPairs<T>) return lda % 2 == 0 && ldb % 2 == 0 && m % 4 == 0;
  else return m % 2 == 0;
}

template <class T>
bool symm_tile_aligned(int m, int n, const T *Ad, int lda, const T *B, int ldb) {
  if (!aligned16(Ad) || !aligned16(B)) return false;
  if constexpr (kPairs<T>) return lda % 2 == 0 && ldb % 2 == 0 && m % 4 == 0;
  else return m % 2 == 0 && n % 2 == 0;
}

template <class T, bool He, bool Up>
void fill_expanders(kernels::ComplexKernelSet<T> &s) {
  s.expand[He][Up][0] = cexpand<T, He, Up, false>, s.expand[He][Up][1] = cexpand<T, He, Up, true>;
  s.expand_scl[He][Up][0] = cexpand_scl<T, He, Up, false>;
  s.expand_scl[He][Up][1] = cexpand_scl<T, He, Up, true>;
}

template <class T, int Op>
void fill_packers(kernels::ComplexKernelSet<T> &s) {
  s.pack_a[Op][0] = cpack_a<T, Op, false>, s.pack_a[Op][1] = cpack_a<T, Op, true>;
  s.pack_b[Op][0] = cpack_b<T, Op, false>, s.pack_b[Op][1] = cpack_b<T, Op, true>;
}

template <class T, std::size_t... I>
void fill_tri_leaves(kernels::ComplexKernelSet<T> &s, std::index_sequence<I...>) {
  ((s.trsm_leaf[I] = ctri::ctrsm_small<T, kernels::ctri_case(I)>,
    s.trmm_leaf[I] = ctri::ctrmm_leaf<T, kernels::ctri_case(I)>),
   ...);
}

template <class T>
kernels::ComplexKernelSet<T> make() {
  kernels::ComplexKernelSet<T> s;
  s.isa = "sse3";
  s.mr = CPanel<T>::mr;
  s.nr = 1;  // one column of C per kernel call
  s.block = CPanel<T>::block;
  s.trsm_panel = s.trmm_panel = CPanel<T>::block;
  s.rln_block = s.rln_chunk = 4;
  // Columns of B packed at once: the workspace stays bounded for any N,
  // and each column of C is still computed by the same calls.
  s.nc = 2048;
  s.k_unroll = 4;
  s.a_panel_elems = c_a_panel_elems<T>;
  s.b_col_elems = c_b_col_elems<T>;
  fill_packers<T, kNoTran>(s), fill_packers<T, kTran>(s), fill_packers<T, kConjTran>(s);
  s.aligned_c = {cplain<cgebp<T, true, false>, T>, cgebp<T, true, true>};
  s.unaligned_c = {cplain<cgebp<T, false, false>, T>, cgebp<T, false, true>};
  fill_expanders<T, false, false>(s), fill_expanders<T, false, true>(s);
  fill_expanders<T, true, false>(s), fill_expanders<T, true, true>(s);
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 3; ++b) s.small_gemm[a][b] = l3c::no_copy_for<T>(111 + a, 111 + b);
  s.c_aligned = c_aligned<T>;
  s.gemm_tile_aligned = gemm_tile_aligned<T>;
  s.symm_tile_aligned = symm_tile_aligned<T>;
  s.same_array = core::ptsyrk_same_array<T>;
  fill_tri_leaves(s, std::make_index_sequence<kernels::kCTriCodes>());
  return s;
}

}  // namespace

template <class T>
const kernels::ComplexKernelSet<T> &complex_baseline() {
  static const kernels::ComplexKernelSet<T> set = make<T>();
  return set;
}

template const kernels::ComplexKernelSet<zcomplex> &complex_baseline<zcomplex>();
template const kernels::ComplexKernelSet<ccomplex> &complex_baseline<ccomplex>();

}  // namespace qm::sse3
