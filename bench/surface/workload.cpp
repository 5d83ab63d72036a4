/*
 * Builds the operands for one case and calls a routine, given as an untyped pointer, with the
 * arguments its op needs. Workload picks a Typed<T> from the case's precision letter and forwards
 * reset() and call() to it. Inputs are filled once in the constructor; reset() copies a saved
 * image over the output, so that each call can start from the same values. The switch in call()
 * pairs every op with a prototype, and that pairing has to match the symbol looked up for the
 * case.
 */
#include "surface/workload.h"

#include <algorithm>
#include <complex>
#include <cstring>
#include <type_traits>

#include <quelmor/quelmor.h>

#include "operand.h"

namespace qmsurface {

// Hides the element type from Workload. The virtual destructor is needed because a Typed<T> is
// deleted through this base.
struct Workload::Body {
  virtual ~Body() = default;
  virtual void reset() = 0;
  virtual void call(void *fn) = 0;
};

namespace {

template <class T> struct Real { using type = T; };
template <class T> struct Real<std::complex<T>> { using type = T; };

// A letter other than 'N' and 'T' counts as the conjugate transpose.
CBLAS_TRANSPOSE trans(char f) {
  return f == 'N' ? CblasNoTrans : f == 'T' ? CblasTrans : CblasConjTrans;
}
CBLAS_UPLO uplo(char f) { return f == 'U' ? CblasUpper : CblasLower; }
CBLAS_SIDE side(char f) { return f == 'R' ? CblasRight : CblasLeft; }

// Nothing checks this cast: F must match the prototype of the routine behind fn, argument for
// argument.
template <class F> F as(void *fn) { return reinterpret_cast<F>(fn); }

// Where the diagonal of an n-column matrix lies in each storage the cases
// use; it is made dominant so that the solves stay well conditioned.
std::size_t diagonal(Op op, bool upper, int n, int k, std::size_t j) {
  switch (op) {
    // Each column stores k elements above the diagonal, the diagonal and k below, 2k+1 in all. For
    // k = 16 and j = 2 the diagonal is at 16 + 2·33 = 82.
    case Op::gbmv: return k + j * (2 * k + 1);
    // One triangle's band takes k+1 elements a column, with the diagonal last for upper and first
    // for lower. For k = 16 and j = 2 that is 50 or 34.
    case Op::sbmv: case Op::hbmv: case Op::tbmv: case Op::tbsv:
      return (upper ? k : 0) + j * (k + 1);
    case Op::spmv: case Op::hpmv: case Op::tpmv: case Op::tpsv: case Op::spr: case Op::hpr:
    case Op::spr2: case Op::hpr2:
      // Packed columns grow for upper and shrink for lower. At j = 2, upper gives 3 + 2 = 5; lower
      // with n = 4 gives 8 - 1 = 7, after columns of 4 and 3 elements.
      return upper ? j * (j + 1) / 2 + j : j * n - j * (j - 1) / 2;
    default: return j + j * n;
  }
}

// The whole switch in call() is compiled for all four element types, including pairs that make no
// sense, such as rotm on complex data. The table of cases alone keeps such pairs from being run.
template <class T> class Typed final : public Workload::Body {
  using R = typename Real<T>::type;
  static constexpr bool kComplex = !std::is_same_v<T, R>;
  // CBLAS passes complex scalars by address, real ones by value.
  using S = std::conditional_t<kComplex, const void *, T>;
  // For complex types the result is the address of v itself, so v must outlive the call, as the
  // members and ra do.
  static S s(const T &v) {
    if constexpr (kComplex) return &v;
    else return v;
  }
  using O = CBLAS_ORDER;
  using Tr = CBLAS_TRANSPOSE;
  using U = CBLAS_UPLO;
  using D = CBLAS_DIAG;
  using Sd = CBLAS_SIDE;
  using P = const void *;
  using W = void *;

 public:
  // A Level 1 form is its increment, and the count shrinks to fit: 100000 elements at increment 2
  // give 50000 steps, the last at index 99998.
  Typed(const Case &c, const Sizes &sz)
      : c_(c), n_(c.level == 3 ? sz.n3 : c.level == 2 ? sz.n2 : sz.n1), k_(sz.band),
        inc_(c.level == 1 && !c.form.empty() ? std::stoi(c.form) : 1),
        count_(c.level == 1 ? n_ / inc_ : n_),
        a_(matrix()), b_(matrix()), out_(output()), out0_(output()), x_(n_), y_(n_) {
    fill(a_.data(), matrix(), 7, 13);
    fill(b_.data(), matrix(), 3, 17);
    fill(out0_.data(), output(), 5, 11);
    fill(x_.data(), n_, 3, 7);
    fill(y_.data(), n_, 5, 9);
    // Level 1 is left out because its a_ holds a single element.
    if (c.level > 1) {
      const bool upper = c.form.find('U') != std::string::npos;
      for (int j = 0; j < n_; ++j) a_.data()[diagonal(c.op, upper, n_, k_, j)] += R(4);
    }
    reset();
  }

  // Only the output is restored. A, which rank updates change, and y, which swap and the rotations
  // change, carry over from call to call.
  void reset() override { std::memcpy(out_.data(), out0_.data(), output() * sizeof(T)); }

  void call(void *fn) override {
    const O o = CblasColMajor;
    const D nu = CblasNonUnit;
    const std::string &f = c_.form;
    const int n = n_, k = k_, m = count_, inc = inc_;
    T *a = a_.data(), *b = b_.data(), *c = out_.data(), *x = x_.data(), *y = y_.data();
    // Rank updates change A itself: alternate signs keep it where it was.
    flip_ = !flip_;
    // The first call flips flip_ to true and adds the update, the second subtracts the same one,
    // and so on, so A does not drift with the iteration count beyond rounding.
    const T ra = flip_ ? alpha_ : -alpha_;
    const R rra = flip_ ? R(1) : R(-1);
    switch (c_.op) {
      case Op::gemm:
        as<void (*)(O, Tr, Tr, int, int, int, S, P, int, P, int, S, W, int)>(fn)(
            o, trans(f[0]), trans(f[1]), n, n, n, s(alpha_), a, n, b, n, s(beta_), c, n);
        break;
      case Op::symm: case Op::hemm:
        as<void (*)(O, Sd, U, int, int, S, P, int, P, int, S, W, int)>(fn)(
            o, side(f[0]), uplo(f[1]), n, n, s(alpha_), a, n, b, n, s(beta_), c, n);
        break;
      // Both work in place, so c is the right-hand operand and the result, and beta plays no part.
      // The form "LUN" reads as left side, upper triangle, no transpose.
      case Op::trmm: case Op::trsm:
        as<void (*)(O, Sd, U, Tr, D, int, int, S, P, int, W, int)>(fn)(
            o, side(f[0]), uplo(f[1]), trans(f[2]), nu, n, n, s(alpha_), a, n, c, n);
        break;
      case Op::syrk:
        as<void (*)(O, U, Tr, int, int, S, P, int, S, W, int)>(fn)(
            o, uplo(f[0]), trans(f[1]), n, n, s(alpha_), a, n, s(beta_), c, n);
        break;
      // Alpha and beta are both real in a Hermitian rank-k update; her2k below keeps a complex
      // alpha and has only beta real.
      case Op::herk:
        as<void (*)(O, U, Tr, int, int, R, P, int, R, W, int)>(fn)(
            o, uplo(f[0]), trans(f[1]), n, n, R(1), a, n, R(0.5), c, n);
        break;
      case Op::syr2k:
        as<void (*)(O, U, Tr, int, int, S, P, int, P, int, S, W, int)>(fn)(
            o, uplo(f[0]), trans(f[1]), n, n, s(alpha_), a, n, b, n, s(beta_), c, n);
        break;
      case Op::her2k:
        as<void (*)(O, U, Tr, int, int, S, P, int, P, int, R, W, int)>(fn)(
            o, uplo(f[0]), trans(f[1]), n, n, s(alpha_), a, n, b, n, R(0.5), c, n);
        break;

      case Op::gemv:
        as<void (*)(O, Tr, int, int, S, P, int, P, int, S, W, int)>(fn)(
            o, trans(f[0]), n, n, s(alpha_), a, n, x, 1, s(beta_), c, 1);
        break;
      case Op::gbmv:
        // The matrix has k diagonals on either side, hence k twice and a leading dimension of
        // 2k+1, as diagonal() assumes.
        as<void (*)(O, Tr, int, int, int, int, S, P, int, P, int, S, W, int)>(fn)(
            o, trans(f[0]), n, n, k, k, s(alpha_), a, 2 * k + 1, x, 1, s(beta_), c, 1);
        break;
      case Op::symv: case Op::hemv:
        as<void (*)(O, U, int, S, P, int, P, int, S, W, int)>(fn)(
            o, uplo(f[0]), n, s(alpha_), a, n, x, 1, s(beta_), c, 1);
        break;
      case Op::sbmv: case Op::hbmv:
        as<void (*)(O, U, int, int, S, P, int, P, int, S, W, int)>(fn)(
            o, uplo(f[0]), n, k, s(alpha_), a, k + 1, x, 1, s(beta_), c, 1);
        break;
      case Op::spmv: case Op::hpmv:
        as<void (*)(O, U, int, S, P, P, int, S, W, int)>(fn)(
            o, uplo(f[0]), n, s(alpha_), a, x, 1, s(beta_), c, 1);
        break;
      case Op::trmv: case Op::trsv:
        as<void (*)(O, U, Tr, D, int, P, int, W, int)>(fn)(
            o, uplo(f[0]), trans(f[1]), nu, n, a, n, c, 1);
        break;
      case Op::tbmv: case Op::tbsv:
        as<void (*)(O, U, Tr, D, int, int, P, int, W, int)>(fn)(
            o, uplo(f[0]), trans(f[1]), nu, n, k, a, k + 1, c, 1);
        break;
      case Op::tpmv: case Op::tpsv:
        // Packed storage has no leading dimension, so a is followed directly by the vector.
        as<void (*)(O, U, Tr, D, int, P, W, int)>(fn)(o, uplo(f[0]), trans(f[1]), nu, n, a, c, 1);
        break;
      case Op::ger: case Op::geru: case Op::gerc:
        as<void (*)(O, int, int, S, P, int, P, int, W, int)>(fn)(o, n, n, s(ra), x, 1, y, 1, a, n);
        break;
      case Op::syr:
        as<void (*)(O, U, int, S, P, int, W, int)>(fn)(o, uplo(f[0]), n, s(ra), x, 1, a, n);
        break;
      case Op::her:
        as<void (*)(O, U, int, R, P, int, W, int)>(fn)(o, uplo(f[0]), n, rra, x, 1, a, n);
        break;
      case Op::spr:
        as<void (*)(O, U, int, S, P, int, W)>(fn)(o, uplo(f[0]), n, s(ra), x, 1, a);
        break;
      case Op::hpr:
        as<void (*)(O, U, int, R, P, int, W)>(fn)(o, uplo(f[0]), n, rra, x, 1, a);
        break;
      case Op::syr2: case Op::her2:
        as<void (*)(O, U, int, S, P, int, P, int, W, int)>(fn)(o, uplo(f[0]), n, s(ra), x, 1, y, 1,
                                                               a, n);
        break;
      case Op::spr2: case Op::hpr2:
        as<void (*)(O, U, int, S, P, int, P, int, W)>(fn)(o, uplo(f[0]), n, s(ra), x, 1, y, 1, a);
        break;

      case Op::dot: sink_ = as<R (*)(int, P, int, P, int)>(fn)(m, x, inc, c, inc); break;
      case Op::sdsdot:
        sink_ = as<float (*)(int, float, P, int, P, int)>(fn)(m, 0.5f, x, inc, c, inc);
        break;
      case Op::dsdot: sink_ = as<double (*)(int, P, int, P, int)>(fn)(m, x, inc, c, inc); break;
      // The complex result is written through the last argument, so no return type has to be
      // matched.
      case Op::dotu: case Op::dotc:
        as<void (*)(int, P, int, P, int, W)>(fn)(m, x, inc, c, inc, &result_);
        break;
      case Op::axpy: as<void (*)(int, S, P, int, W, int)>(fn)(m, s(alpha_), x, inc, c, inc); break;
      // Scaling by one may return at once: these scale by beta.
      case Op::scal: as<void (*)(int, S, W, int)>(fn)(m, s(beta_), c, inc); break;
      case Op::rscal: as<void (*)(int, R, W, int)>(fn)(m, R(0.5), c, inc); break;
      case Op::nrm2: case Op::asum: sink_ = as<R (*)(int, P, int)>(fn)(m, c, inc); break;
      // y is both input and output and is not reset, yet it stays bounded: each call makes it 0.6y
      // + 0.8c, which tends to 2c.
      case Op::rot: case Op::rrot:
        as<void (*)(int, W, int, W, int, R, R)>(fn)(m, y, inc, c, inc, R(0.6), R(0.8));
        break;
      case Op::rotm: {
        // A flag of -1 makes rotm read all four matrix entries, stored by columns. They describe
        // the same rotation as the 0.6 and 0.8 given to rot.
        static const R param[5] = {R(-1), R(0.6), R(-0.8), R(0.8), R(0.6)};
        as<void (*)(int, W, int, W, int, const R *)>(fn)(m, y, inc, c, inc, param);
        break;
      }
      case Op::iamax: sink_ = as<int (*)(int, P, int)>(fn)(m, c, inc); break;
      case Op::copy: as<void (*)(int, P, int, W, int)>(fn)(m, x, inc, c, inc); break;
      case Op::swap: as<void (*)(int, W, int, W, int)>(fn)(m, y, inc, c, inc); break;
    }
  }

 private:
  // Elements of A and B (Level 2 uses A as far as its storage needs), and
  // of the output: C, or the vector a Level 2 or 1 routine writes.
  std::size_t matrix() const {
    // Level 1 uses neither A nor B; one element keeps the allocation from being empty.
    if (c_.level == 1) return 1;
    std::size_t n = n_;
    // A band can be wider than the matrix: n = 10 with k = 16 needs 10·33 = 330 elements, more
    // than the 100 of the full square.
    return c_.level == 2 && banded(c_.op) ? std::max(n * n, n * (2 * k_ + 1)) : n * n;
  }
  std::size_t output() const { return c_.level == 3 ? matrix() : std::size_t(n_); }

  // Values of a few sizes in [-1/2, 1/2], parts filled one after the other.
  static void fill(T *p, std::size_t elements, int step, int period) {
    // std::complex guarantees that its real and imaginary parts can be accessed as adjacent
    // elements of an array of R.
    R *r = reinterpret_cast<R *>(p);
    const std::size_t parts = elements * (kComplex ? 2 : 1);
    // With step 7 and period 13 the numerators start -6, 1, -5, each over 26. The steps and
    // periods passed in share no factor, so every value of a period occurs.
    for (std::size_t i = 0; i < parts; ++i)
      r[i] = R(int(i * step % period) - period / 2) / R(2 * period);
  }

  // The order of these members matters: count_ is computed from n_ and inc_, and the operand sizes
  // from c_, n_ and k_, so those must be initialised first.
  Case c_;
  int n_, k_, inc_, count_;
  qmbench::Operand<T> a_, b_, out_, out0_, x_, y_;
  // 1 + 0.5i for complex types and 1 for real ones; beta_ is half of that. Both arms of the
  // conditional are compiled for each T, which is why imag() also has a real version.
  T alpha_ = kComplex ? T(R(1)) + T(R(0.5)) * imag() : T(R(1));
  T beta_ = kComplex ? T(R(0.5)) + T(R(0.25)) * imag() : T(R(0.5));
  bool flip_ = false;
  // Takes the scalar a routine returns, whether float, double or an index.
  double sink_ = 0;
  T result_{};

  static T imag() {
    if constexpr (kComplex) return T(R(0), R(1));
    else return T(0);
  }
};

}  // namespace

Workload::Workload(const Case &c, const Sizes &s) {
  switch (c.prec) {
    case 's': body_ = std::make_unique<Typed<float>>(c, s); break;
    case 'd': body_ = std::make_unique<Typed<double>>(c, s); break;
    case 'c': body_ = std::make_unique<Typed<std::complex<float>>>(c, s); break;
    // Takes 'z', and any letter not matched above.
    default: body_ = std::make_unique<Typed<std::complex<double>>>(c, s); break;
  }
}

// Defined here because Body is complete only in this file, and destroying the owned object needs
// the full type.
Workload::~Workload() = default;
void Workload::reset() { body_->reset(); }
void Workload::call(void *fn) { body_->call(fn); }

}  // namespace qmsurface
