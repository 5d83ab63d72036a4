// A wide complex set's kernel on a slice of a deeper B panel (rows
// [s, s + p) of a panel kb deep, its columns 2*kb reals apart) gives the
// bits of its plain kernel on those rows packed alone, for any count of
// columns, and writes nothing outside C.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "../level3_complex/cl3_util.h"
#include "complex_set_cases.h"

namespace {

using qmtest::CMat;

template <class C>
class ComplexSlice : public qmtest::OnWideComplexSet<C> {};
TYPED_TEST_SUITE(ComplexSlice, qmtest::WideComplexSets);

TYPED_TEST(ComplexSlice, SliceOfADeepPanelGivesTheShallowPanelsBits) {
  using T = typename TypeParam::type;
  using R = qm::real_t<T>;
  const auto &s = *this->set;
  ASSERT_TRUE(s.plain_slice);
  const int kb = 48, m = 2 * s.mr + 3, ld = kb + 5;
  std::mt19937 g(5);
  std::uniform_real_distribution<double> d(-1, 1);
  for (int n : {1, s.nr, 2 * s.nr + 1, 40}) {
    std::vector<T> A(static_cast<std::size_t>(m) * kb), B(static_cast<std::size_t>(ld) * n);
    for (auto &x : A) x = qmtest::make<T>(d(g), d(g));
    for (auto &x : B) x = qmtest::make<T>(d(g), d(g));
    const T al = qmtest::make<T>(0.5, -2);
    std::vector<R> deep(s.b_col_elems(kb) * n), shallow(s.b_col_elems(kb) * n),
        ap(s.a_panel_elems(m, kb));
    s.pack_b[0][0](kb, n, B.data(), ld, deep.data(), &al);
    for (const auto &[r0, p] : {std::pair{0, 16}, std::pair{16, 32}, std::pair{40, 8}}) {
      s.pack_a[0][0](m, p, A.data() + static_cast<std::size_t>(r0) * m, m, ap.data());
      s.pack_b[0][0](p, n, B.data() + r0, ld, shallow.data(), &al);
      CMat<T> want(m, n, m + 1), got(m, n, m + 1, qmtest::kOff<T>);
      want.fill(7), got.fill(7);
      s.unaligned_c.plain(ap.data(), shallow.data(), want.data(), want.ld, m, n, p);
      s.plain_slice(ap.data(), deep.data() + 2 * r0, s.b_col_elems(kb), got.data(), got.ld, m, n,
                    p);
      for (int j = 0; j < n; ++j)
        for (int i = 0; i < m; ++i) {
          const T w = want.get(i, j), v = got.get(i, j);
          ASSERT_EQ(0, std::memcmp(&w, &v, sizeof(T)))
              << "rows " << r0 << "+" << p << " n " << n << " at " << i << "," << j;
        }
      EXPECT_TRUE(got.buf.only_changed(got.block()) && got.buf.guards_intact());
    }
  }
}

}  // namespace
