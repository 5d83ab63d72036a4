// The k-blocks of the complex tile workers: full blocks and a short last
// one where the set asks for nothing else (the baseline's bits), and
// ceil(K/block) blocks within one of each other, the longer first, where
// it asks for even blocks.
#include <gtest/gtest.h>

#include <vector>

#include "kernels/complex_contract.h"
#include "level3/complex/k_blocks.h"

namespace {

std::vector<int> walk(int block, bool even, int K) {
  qm::kernels::ComplexKernelSet<qm::zcomplex> ks;
  ks.block = block, ks.even_k = even;
  const qm::l3c::KBlocks kb(ks, K);
  std::vector<int> out;
  for (qm::idx kk = 0; kk < K; kk += kb.len(kk)) out.push_back(kb.len(kk));
  return out;
}

TEST(ComplexKBlocks, CutsAsTheSetAsks) {
  struct Case {
    int block;
    bool even;
    int K;
    std::vector<int> want;
  };
  const Case cases[] = {
      {384, false, 600, {384, 216}},
      {384, false, 768, {384, 384}},
      {384, false, 1, {1}},
      {224, true, 1, {1}},
      {224, true, 224, {224}},
      {224, true, 225, {113, 112}},
      {224, true, 600, {200, 200, 200}},
      {224, true, 1024, {205, 205, 205, 205, 204}},
      {224, true, 449, {150, 150, 149}},
      {4, true, 11, {4, 4, 3}},
      {4, true, 9, {3, 3, 3}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(walk(c.block, c.even, c.K), c.want)
        << "block " << c.block << " even " << c.even << " K " << c.K;
}

TEST(ComplexKBlocks, EvenBlocksNeverExceedTheBlockAndCoverK) {
  for (int block : {1, 2, 5, 64, 224})
    for (int K = 1; K <= 3 * block + 2; ++K) {
      const std::vector<int> b = walk(block, true, K);
      int sum = 0, last = block;
      for (int len : b) {
        ASSERT_GE(len, 1);
        ASSERT_LE(len, last) << "block " << block << " K " << K;  // the longer first
        ASSERT_LE(b.front() - len, 1) << "block " << block << " K " << K;
        sum += len, last = len;
      }
      ASSERT_EQ(sum, K) << "block " << block;
      ASSERT_EQ(static_cast<int>(b.size()), (K + block - 1) / block) << "block " << block << " K " << K;
    }
}

}  // namespace
