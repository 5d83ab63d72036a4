// The trapezoid workers of the Hermitian rank-K and the rank-2K updates:
// every piece of a table (whole triangle, both rectangles, K = 0, the
// diagonal block alone, nothing) on a thread of its own against a
// long-double oracle of the whole update, nothing outside the piece
// written; the whole triangle as one piece gives the serial driver's bits;
// two pieces at once cover the triangle.
#include "core/l3_oracle.h"
#include "core/ptsyr2k.h"
#include "core/rank_k_driver.h"
#include "core/serial_drivers.h"
#include "trapezoid_util.h"
#include "tree_util.h"

namespace coretest {
namespace {

enum class Kind { Herk, Syr2k, Her2k };

// One update of the order-n triangle and the worker records of its pieces.
template <class T, Kind W>
struct Update {
  static constexpr bool herm = W != Kind::Syr2k;
  bool upper, trans;
  int n, k;
  T alpha, calpha, beta;
  Mat<T> A, B, C;
  Update(bool upper_, bool trans_, int n_, int k_, T beta_, unsigned seed)
      : upper(upper_), trans(trans_), n(n_), k(k_), alpha(W == Kind::Herk ? mk<T>(0.75, 0) : mk<T>(0.75, -0.5)),
        calpha(mk<T>(alpha.real, -alpha.imag)), beta(beta_), A(trans ? k : n, trans ? n : k),
        B(trans ? k : n, trans ? n : k), C(n, n) {
    A.fill_random(seed), B.fill_random(seed + 1), C.fill_random(seed + 2);
    if (herm ? beta.real == 0 : qm::is_zero(beta)) C.fill(mk<T>(kNaN, kNaN));  // never read
    C.snapshot();
  }
  LMat want() const {
    if constexpr (W != Kind::Herk) return r2k_want(A, B, C, n, trans, herm, upper, alpha, beta);
    const LMat op = trans ? LMat::of(A).t(true) : LMat::of(A);
    LMat w = scaled(lcplx(alpha.real), op * op.t(true));
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        if (beta.real != 0 && in_triangle(upper, i, j)) w(i, j) += lcplx(beta.real) * C.w(i, j);
        if (i == j) w(i, j) = lcplx(w(i, j).real(), 0);
      }
    return w;
  }
  int uplo() const { return upper ? CblasUpper : CblasLower; }
  int tr() const { return !trans ? CblasNoTrans : herm ? CblasConjTrans : CblasTrans; }
  // The leaf of piece p, numbered id.
  TVX_thread_node_t *leaf(int id, const Piece &p) {
    T *Cp = C.data() + corner_row(upper, p) + idx{corner_col(upper, p)} * C.ld();
    const T *Ap = A.data() + operand_offset(upper, trans, p, A.ld());
    if constexpr (W == Kind::Herk)
      return leaf_of<TVX_ptsyrk_arg_t>(id, &qm::core::ptherk0<T>,
                                       {Ap, &alpha, &beta, Cp, uplo(), tr(), k, A.ld(), C.ld(), p.M, p.N, p.K});
    else
      return leaf_of<TVX_ptsyr2k_arg_t>(id, &qm::core::ptr2k0<T, herm>,
                                        {Ap, &alpha, &calpha, B.data() + operand_offset(upper, trans, p, B.ld()),
                                         &beta, Cp, uplo(), tr(), k, A.ld(), B.ld(), C.ld(), p.M, p.N, p.K});
  }
  // The serial driver on the whole triangle.
  void serial() {
    const auto u = static_cast<CBLAS_UPLO>(uplo());
    const auto t = static_cast<CBLAS_TRANSPOSE>(tr());
    if constexpr (W == Kind::Herk)
      qm::core::rank_k<T, true>(u, t, n, k, alpha.real, A.data(), A.ld(), beta.real, C.data(), C.ld());
    else
      serial_r2k<T, herm>(upper, trans, n, k, alpha, A, B, beta, C);
  }
  void restore() {
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) C(i, j) = C.saved(i, j);
  }
};

template <class P>
struct Form {
  using T = typename P::first_type;
  static constexpr Kind kind = P::second_type::value;
};
template <class T, Kind W>
using F = Form<std::pair<T, std::integral_constant<Kind, W>>>;

template <class F_>
class TrapezoidWorker : public ::testing::Test {};
using Forms = ::testing::Types<F<zcomplex, Kind::Herk>, F<zcomplex, Kind::Syr2k>, F<zcomplex, Kind::Her2k>,
                               F<ccomplex, Kind::Herk>, F<ccomplex, Kind::Syr2k>, F<ccomplex, Kind::Her2k>>;
TYPED_TEST_SUITE(TrapezoidWorker, Forms);

TYPED_TEST(TrapezoidWorker, EveryPieceMatchesTheOracleAndWritesOnlyItself) {
  using T = typename TypeParam::T;
  constexpr Kind W = TypeParam::kind;
  unsigned seed = 1;
  for (bool upper : {true, false})
    for (bool trans : {false, true})
      for (T beta : {mk<T>(0, 0), mk<T>(-0.5, 0), mk<T>(1, 0)})
        for (const Piece &p : pieces(upper)) {
          SCOPED_TRACE(::testing::Message() << (upper ? "U" : "L") << (trans ? "T" : "N") << " beta " << beta.real
                                            << " piece " << p.M << "," << p.N << "," << p.K << " at " << p.d);
          Update<T, W> u(upper, trans, kPieceOrder, 45, beta, seed++);
          const LMat want = u.want();
          run_tree(u.leaf(0, p));
          auto in = [&](int i, int j) { return in_piece(upper, p, i, j); };
          EXPECT_TRUE(u.C.only_changed(in));
          EXPECT_TRUE(close_to(u.C, want, 2 * u.k + 2, in));
          if (Update<T, W>::herm)
            for (int j = 0; j < u.n; ++j)
              if (in(j, j)) EXPECT_EQ(u.C(j, j).imag, 0) << j;
        }
}

// The whole triangle is one diagonal block: the serial driver's call, its
// bits.
TYPED_TEST(TrapezoidWorker, TheWholeTriangleGivesTheSerialDriversBits) {
  using T = typename TypeParam::T;
  constexpr Kind W = TypeParam::kind;
  for (bool upper : {true, false})
    for (bool trans : {false, true}) {
      Update<T, W> u(upper, trans, kPieceOrder, 61, mk<T>(0.5, 0), 40);
      u.serial();
      const Mat<T> serial = u.C;
      u.restore();
      run_tree(u.leaf(0, {0, 0, kPieceOrder, 0}));
      EXPECT_TRUE(same_bits(u.C, serial)) << upper << trans;
    }
}

// Two workers at once on the two halves of a cut of the diagonal block.
TYPED_TEST(TrapezoidWorker, TwoPiecesAtOnceCoverTheTriangle) {
  using T = typename TypeParam::T;
  constexpr Kind W = TypeParam::kind;
  constexpr int n = kPieceOrder, s = 40;
  for (bool upper : {true, false}) {
    Update<T, W> u(upper, true, n, 30, mk<T>(0, 0), 50);
    const LMat want = u.want();
    const Piece first = upper ? Piece{0, n - s, s, 0} : Piece{0, 0, s, 0};
    const Piece second = upper ? Piece{0, 0, n - s, s} : Piece{0, s, n - s, s};
    run_tree(pair_of(u.leaf(1, first), u.leaf(2, second)));
    auto in = [&](int i, int j) { return in_triangle(upper, i, j); };
    EXPECT_TRUE(u.C.only_changed(in));
    EXPECT_TRUE(close_to(u.C, want, 2 * u.k + 2, in));
  }
}

}  // namespace
}  // namespace coretest
