/*
 * Builds complex cleanup kernels for split blocks by binding three real kernels to split_product
 * at compile time. The real kernels differ in which dimension they clean up and in how their sums
 * start; each instantiation picks a trio for one precision, one dimension and one treatment of
 * beta.
 */
#include "kernels/sse3/gen_complex/cz_mnclean.h"

#include "kernels/sse3/gen_real/chain.h"

namespace qm::sse3 {

// The signature is that of a real kernel, TVX_mmkern_t, so a wrapper fits wherever such a pointer
// is taken. The kernels are template arguments, which requires their addresses to be constant
// expressions.
template <class T, TVX_mmkern_t<T> *K12, TVX_mmkern_t<T> *K3, TVX_mmkern_t<T> *K4>
void split_block(int M, int N, int K, T alpha, const T *A, int lda, const T *B, int ldb, T beta, T *C,
                 int ldc) {
  split_product<T>(K12, K3, K4, M, N, K, alpha, A, lda, B, ldb, beta, C, ldc);
}

namespace {
// The real kernels by their names (file-local: only the wrappers call them).
inline constexpr auto &TVX_cJIK0x80x80TN80x80x0_a1_b0 = mclean<float, 80, Start::Zero>;
inline constexpr auto &TVX_cJIK0x80x80TN80x80x0_a1_b1 = mclean<float, 80, Start::C>;
inline constexpr auto &TVX_cJIK0x80x80TN80x80x0_a1_bX = mclean<float, 80, Start::Beta>;
inline constexpr auto &TVX_cJIK80x0x80TN80x80x0_a1_b0 = nclean<float, 80, Start::Zero>;
inline constexpr auto &TVX_cJIK80x0x80TN80x80x0_a1_b1 = nclean<float, 80, Start::C>;
inline constexpr auto &TVX_cJIK80x0x80TN80x80x0_a1_bX = nclean<float, 80, Start::Beta>;
// The double b0 kernels use Start::First where the float ones use Start::Zero, so the two sets
// differ in more than block size.
inline constexpr auto &TVX_zJIK0x52x52TN52x52x0_a1_b0 = mclean<double, 52, Start::First>;
inline constexpr auto &TVX_zJIK0x52x52TN52x52x0_a1_b1 = mclean<double, 52, Start::C>;
inline constexpr auto &TVX_zJIK0x52x52TN52x52x0_a1_bX = mclean<double, 52, Start::Beta>;
inline constexpr auto &TVX_zJIK52x0x52TN52x52x0_a1_b0 = nclean<double, 52, Start::First>;
inline constexpr auto &TVX_zJIK52x0x52TN52x52x0_a1_b1 = nclean<double, 52, Start::C>;
inline constexpr auto &TVX_zJIK52x0x52TN52x52x0_a1_bX = nclean<double, 52, Start::Beta>;
}  // namespace

// Zero-beta form: only K12 takes the b0 kernel. K3 remains the bX kernel and K4 the b1 kernel,
// exactly as in the general form that follows.
template TVX_mmkern_t<float> split_block<float,
    &TVX_cJIK0x80x80TN80x80x0_a1_b0, &TVX_cJIK0x80x80TN80x80x0_a1_bX, &TVX_cJIK0x80x80TN80x80x0_a1_b1>;
template TVX_mmkern_t<float> split_block<float,
    &TVX_cJIK0x80x80TN80x80x0_a1_bX, &TVX_cJIK0x80x80TN80x80x0_a1_bX, &TVX_cJIK0x80x80TN80x80x0_a1_b1>;
// Same pairing for the N cleanup, built on nclean instead of mclean.
template TVX_mmkern_t<float> split_block<float,
    &TVX_cJIK80x0x80TN80x80x0_a1_b0, &TVX_cJIK80x0x80TN80x80x0_a1_bX, &TVX_cJIK80x0x80TN80x80x0_a1_b1>;
template TVX_mmkern_t<float> split_block<float,
    &TVX_cJIK80x0x80TN80x80x0_a1_bX, &TVX_cJIK80x0x80TN80x80x0_a1_bX, &TVX_cJIK80x0x80TN80x80x0_a1_b1>;
template TVX_mmkern_t<double> split_block<double,
    &TVX_zJIK0x52x52TN52x52x0_a1_b0, &TVX_zJIK0x52x52TN52x52x0_a1_bX, &TVX_zJIK0x52x52TN52x52x0_a1_b1>;
template TVX_mmkern_t<double> split_block<double,
    &TVX_zJIK0x52x52TN52x52x0_a1_bX, &TVX_zJIK0x52x52TN52x52x0_a1_bX, &TVX_zJIK0x52x52TN52x52x0_a1_b1>;
template TVX_mmkern_t<double> split_block<double,
    &TVX_zJIK52x0x52TN52x52x0_a1_b0, &TVX_zJIK52x0x52TN52x52x0_a1_bX, &TVX_zJIK52x0x52TN52x52x0_a1_b1>;
template TVX_mmkern_t<double> split_block<double,
    &TVX_zJIK52x0x52TN52x52x0_a1_bX, &TVX_zJIK52x0x52TN52x52x0_a1_bX, &TVX_zJIK52x0x52TN52x52x0_a1_b1>;

}  // namespace qm::sse3
