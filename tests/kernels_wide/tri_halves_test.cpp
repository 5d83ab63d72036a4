// The halving walk of the wide sets' diagonal blocks, on a model that
// tracks which terms each index has received: every term of the triangle
// arrives exactly once, an input is read only while it is still unchanged
// (multiply) or already solved (solve), alpha reaches every unknown once
// and before any other term, and leaves are no longer than the piece.
#include <gtest/gtest.h>

#include <vector>

#include "kernels/wide/tri_halves.h"

namespace {

struct Model {
  int n, piece;
  bool fwd;
  std::vector<int> terms;      // terms[r * n + k]: times term (r, k) arrived
  std::vector<bool> done;      // multiply: overwritten; solve: solved
  std::vector<int> alpha;      // solve: times alpha reached index r
  Model(int n_, int piece_, bool fwd_)
      : n(n_), piece(piece_), fwd(fwd_), terms(n_ * n_), done(n_), alpha(n_) {}
  // Multiply fwd: r uses k >= r; solve fwd: r uses k <= r.
  bool in_triangle(int r, int k, bool solve) const {
    return (fwd != solve) ? k >= r : k <= r;
  }
  void check_complete(bool solve) const {
    for (int r = 0; r < n; ++r) {
      for (int k = 0; k < n; ++k)
        EXPECT_EQ(terms[r * n + k], in_triangle(r, k, solve) ? 1 : 0)
            << "n " << n << " fwd " << fwd << " term " << r << "," << k;
      if (solve) EXPECT_EQ(alpha[r], 1) << "n " << n << " alpha at " << r;
    }
  }
};

TEST(TriHalves, MultiplyWalkReadsOnlyUnchangedInputs) {
  for (bool fwd : {true, false})
    for (int n : {1, 15, 16, 17, 31, 32, 33, 48, 100, 128, 129, 192, 301}) {
      Model m(n, qm::wide::kTriHalvesPiece, fwd);
      auto leaf = [&](int s, int b) {
        EXPECT_LE(b, m.piece);
        for (int r = s; r < s + b; ++r) {
          for (int k = s; k < s + b; ++k) {
            EXPECT_FALSE(m.done[k]) << "leaf reads changed input " << k;
            if (m.in_triangle(r, k, false)) ++m.terms[r * n + k];
          }
        }
        for (int r = s; r < s + b; ++r) m.done[r] = true;
      };
      auto couple = [&](int t0, int nt, int i0, int ni) {
        for (int k = i0; k < i0 + ni; ++k) {
          EXPECT_FALSE(m.done[k]) << "coupling reads changed input " << k;
          for (int r = t0; r < t0 + nt; ++r) {
            EXPECT_TRUE(m.done[r]) << "coupling adds into an unformed result " << r;
            ++m.terms[r * n + k];
          }
        }
      };
      qm::wide::trmm_halves(fwd, 0, n, m.piece, leaf, couple);
      m.check_complete(false);
    }
}

TEST(TriHalves, SolveWalkUsesOnlySolvedValuesAndAlphaFirst) {
  for (bool fwd : {true, false})
    for (int n : {1, 15, 16, 17, 33, 48, 64, 129, 200}) {
      Model m(n, qm::wide::kTriHalvesPiece, fwd);
      auto scale = [&](int r, bool first) {
        if (first) {
          EXPECT_EQ(m.alpha[r], 0);
          for (int k = 0; k < n; ++k) EXPECT_EQ(m.terms[r * n + k], 0) << "alpha after a term";
          ++m.alpha[r];
        }
      };
      auto leaf = [&](int s, int b, bool first) {
        EXPECT_LE(b, m.piece);
        for (int r = s; r < s + b; ++r) {
          scale(r, first);
          EXPECT_FALSE(m.done[r]);
          for (int k = s; k < s + b; ++k)
            if (m.in_triangle(r, k, true)) ++m.terms[r * n + k];
        }
        for (int r = s; r < s + b; ++r) m.done[r] = true;
      };
      auto couple = [&](int t0, int nt, int i0, int ni, bool first) {
        for (int r = t0; r < t0 + nt; ++r) {
          EXPECT_FALSE(m.done[r]) << "coupling into a solved unknown " << r;
          scale(r, first);
          for (int k = i0; k < i0 + ni; ++k) {
            EXPECT_TRUE(m.done[k]) << "coupling reads an unsolved value " << k;
            ++m.terms[r * n + k];
          }
        }
      };
      qm::wide::trsm_halves(fwd, 0, n, m.piece, true, leaf, couple);
      m.check_complete(true);
    }
}

}  // namespace
