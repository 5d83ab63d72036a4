// A wide complex set's B panel formed from a rank-K update's own packed A
// block has, for any run of block rows, the bits its B packer gives the
// same columns read from A (each operand form of SYRK and HERK, partial
// strips included), and writes nothing outside those columns.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "../level3_complex/cl3_util.h"
#include "complex_set_cases.h"
#include "support/guarded.h"

namespace {

template <class C>
class ComplexBFromA : public qmtest::OnWideComplexSet<C> {};
TYPED_TEST_SUITE(ComplexBFromA, qmtest::WideComplexSets);

TYPED_TEST(ComplexBFromA, PanelFromTheBlockHasThePackersBits) {
  using T = typename TypeParam::type;
  using R = qm::real_t<T>;
  const auto &s = *this->set;
  ASSERT_TRUE(s.pack_b_from_a);
  // op(A) as the block holds it, the B packer's op on the same array, and
  // whether the panel takes the conjugate: SYRK N, HERK N, SYRK T, HERK C.
  struct Form {
    int opa, opb;
    bool conj;
  };
  constexpr Form kForms[] = {{0, 1, false}, {0, 2, true}, {1, 0, false}, {2, 0, true}};
  const int mr = s.mr, m = 3 * mr + 3;
  std::mt19937 g(11);
  std::uniform_real_distribution<double> d(-1, 1);
  for (const Form f : kForms)
    for (int kb : {1, 5, 13, 48})  // short of, past and on the panel's lines of k
      for (const auto [r0, n] : {std::pair{0, m}, std::pair{0, 1}, std::pair{1, 2},
                                 std::pair{mr - 1, mr + 2}, std::pair{mr, mr}, std::pair{2 * mr + 1, mr + 2},
                                 std::pair{m - 1, 1}}) {
        // A is m x kb for NoTrans, kb x m otherwise, one element of slack per column.
        const int rows = f.opa == 0 ? m : kb, cols = f.opa == 0 ? kb : m, lda = rows + 1;
        std::vector<T> A(static_cast<std::size_t>(lda) * cols);
        for (auto &x : A) x = qmtest::make<T>(d(g), d(g));
        const T al = qmtest::make<T>(0.75, -1.5);
        std::vector<R> block(s.a_panel_elems(m, kb));
        s.pack_a[f.opa][0](m, kb, A.data(), lda, block.data());
        const std::size_t col = s.b_col_elems(kb), elems = col * n;
        std::vector<R> want(elems);
        const T *b = f.opa == 0 ? A.data() + r0 : A.data() + static_cast<std::size_t>(r0) * lda;
        s.pack_b[f.opb][0](kb, n, b, lda, want.data(), &al);
        qmtest::Guarded<R> got(elems);
        s.pack_b_from_a(block.data(), kb, r0, n, f.conj, got.data(), &al);
        EXPECT_TRUE(got.guards_intact());
        for (std::size_t e = 0; e < elems; ++e) {
          const R w = want[e], v = got.get(e);
          ASSERT_EQ(0, std::memcmp(&w, &v, sizeof(R)))
              << "opa " << f.opa << " kb " << kb << " rows " << r0 << "+" << n << " at " << e;
        }
      }
}

}  // namespace
