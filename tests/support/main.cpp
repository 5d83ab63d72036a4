// Test main: either GoogleTest, or one child scenario when re-executed by
// run_child. QM_TEST_KERNEL_SET (read here, never by the library) forces the
// real, complex and vector kernel sets of that name before every test, so a
// whole program runs on one set; a set this processor lacks makes the
// program exit with kSkipped (CTest's SKIP_RETURN_CODE), testing nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kernels/complex_contract.h"
#include "kernels/contract.h"
#include "kernels/vector_contract.h"
#include "support/child.h"

namespace {

constexpr int kSkipped = 77;

class ForceKernelSet : public ::testing::EmptyTestEventListener {
 public:
  template <class R>
  using Real = const qm::kernels::KernelSet<R> *;
  template <class C>
  using Complex = const qm::kernels::ComplexKernelSet<C> *;
  ForceKernelSet(Real<float> s, Real<double> d, Complex<qm::ccomplex> c, Complex<qm::zcomplex> z,
                 const char *isa)
      : s_(s), d_(d), c_(c), z_(z), isa_(isa) {}
  void OnTestStart(const ::testing::TestInfo &) override {
    qm::kernels::select_set_for_testing<float>(s_);
    qm::kernels::select_set_for_testing<double>(d_);
    qm::kernels::select_complex_set_for_testing<qm::ccomplex>(c_);
    qm::kernels::select_complex_set_for_testing<qm::zcomplex>(z_);
    select_vectors<float, double, qm::ccomplex, qm::zcomplex>();
  }
  template <class... Ts>
  void select_vectors() const {
    (qm::kernels::select_vector_set_for_testing<Ts>(qm::kernels::vector_set_named<Ts>(isa_)), ...);
  }

 private:
  Real<float> s_;
  Real<double> d_;
  Complex<qm::ccomplex> c_;
  Complex<qm::zcomplex> z_;
  const char *isa_;
};

}  // namespace

int main(int argc, char **argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--qm-child") == 0)
    return qmtest::run_registered_child(argv[2]);
  ::testing::InitGoogleTest(&argc, argv);
  if (const char *isa = std::getenv("QM_TEST_KERNEL_SET"); isa && *isa) {
    const auto *s = qm::kernels::set_named<float>(isa);
    const auto *d = qm::kernels::set_named<double>(isa);
    const auto *c = qm::kernels::complex_set_named<qm::ccomplex>(isa);
    const auto *z = qm::kernels::complex_set_named<qm::zcomplex>(isa);
    if (!s || !d || !c || !z || !qm::kernels::vector_set_named<double>(isa)) {
      std::printf("kernel set %s is not built in or does not run here: skipped\n", isa);
      return kSkipped;
    }
    ::testing::UnitTest::GetInstance()->listeners().Append(new ForceKernelSet(s, d, c, z, isa));
  }
  return RUN_ALL_TESTS();
}
