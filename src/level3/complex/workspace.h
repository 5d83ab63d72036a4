// The one buffer of a complex tile worker: an A block of at most
// row_block x block, then a B panel of at most block x nc (both bounded by the
// tile), each on a 16-byte boundary. Empty when the workspace is refused.
#pragma once

#include <algorithm>

#include "kernels/complex_contract.h"
#include "level3/blocks.h"
#include "platform/workspace.h"

namespace qm::l3c {

template <class T>
class TileBuffer {
 public:
  using R = real_t<T>;
  TileBuffer(const kernels::ComplexKernelSet<T> &ks, int m, int n, int K) {
    const auto [kb, kb_last] = l3::full_and_last(K, ks.block);
    const auto [mb_full, mb_last] = l3::full_and_last(m, kernels::row_block(ks));
    const int nb = std::min(n, ks.nc);
    // A short last row block of single-complex rows is padded to an even
    // depth and may need more room than a full one: size for the larger.
    idx a_need = 0;
    for (int k : {kb, kb_last})
      for (int mb : {mb_full, mb_last}) a_need = std::max(a_need, ks.a_panel_elems(mb, k));
    constexpr idx q = 16 / sizeof(R);
    const idx a_elems = (a_need + q - 1) / q * q;
    const idx b_elems = ks.b_col_elems(kb) * nb;
    mem_ = platform::ws_aligned_large<R>(static_cast<std::size_t>(a_elems + b_elems), 16);
    if (mem_) a = mem_.data, b = mem_.data + a_elems;
  }
  ~TileBuffer() { platform::ws_free(mem_.raw); }
  TileBuffer(const TileBuffer &) = delete;
  TileBuffer &operator=(const TileBuffer &) = delete;
  explicit operator bool() const { return a != nullptr; }

  R *a = nullptr;
  R *b = nullptr;

 private:
  platform::Aligned<R> mem_;
};

}  // namespace qm::l3c
