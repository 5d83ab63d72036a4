/*
 * Merges a finished work block into C, with the beta case chosen at compile time so that the loops
 * of a form hold no test on beta.
 */
#include "core/put_block.h"

#include "core/precision.h"

namespace qm::core {

template <class T, Put P>
void putblk(int M, int N, const T *W, T *C, int ldc, const T *beta) {
  using R = real_t<T>;
  R br = 0, bi = 0;
  // beta is dereferenced in these two forms alone, so the other three can be called with a null
  // pointer.
  if constexpr (P == Put::BX || P == Put::BXi0) {
    br = beta->real;
    bi = beta->imag;
  }
  for (idx j = 0; j < N; ++j) {
    const R *w = reinterpret_cast<const R *>(W + j * idx{M});
    R *c = reinterpret_cast<R *>(C + j * idx{ldc});
    if constexpr (P == Put::BX || P == Put::BXi0) {
      for (idx i = 0; i < 2 * idx{M}; i += 2) {
        // Both old parts are loaded before either is stored, since each result needs both. With
        // beta = 2+i, c = 3+4i and w = 1+i, Im c becomes 2·4 + 1·3 + 1 = 12 and Re c becomes 2·3 -
        // 1·4 + 1 = 3.
        const R cr = c[i], ci = c[i + 1];
        c[i + 1] = (br * ci + bi * cr) + w[i + 1];
        c[i] = (br * cr - bi * ci) + w[i];
      }
    } else {
      for (idx t = 0; t < 2 * idx{M}; ++t) {
        if constexpr (P == Put::B0) c[t] = w[t];
        else if constexpr (P == Put::B1) c[t] = c[t] + w[t];
        else c[t] = w[t] - c[t];
      }
    }
  }
}

template put_fn<ccomplex> putblk<ccomplex, Put::B0>;
template put_fn<ccomplex> putblk<ccomplex, Put::B1>;
template put_fn<ccomplex> putblk<ccomplex, Put::Bn1>;
template put_fn<ccomplex> putblk<ccomplex, Put::BX>;
template put_fn<ccomplex> putblk<ccomplex, Put::BXi0>;
template put_fn<zcomplex> putblk<zcomplex, Put::B0>;
template put_fn<zcomplex> putblk<zcomplex, Put::B1>;
template put_fn<zcomplex> putblk<zcomplex, Put::Bn1>;
template put_fn<zcomplex> putblk<zcomplex, Put::BX>;
template put_fn<zcomplex> putblk<zcomplex, Put::BXi0>;

}  // namespace qm::core
