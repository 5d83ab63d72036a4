// Threaded scale and zero of a general matrix, and the trapezoid and
// Hermitian scales that run on the calling thread.
//
// A driver reads its scalar into its own frame, asks the decider for a
// tree (built only for more than 8 blocks real or 4 complex, at least two
// threads, and a matrix wider and taller than one block; at most as many
// threads as blocks and never more than qm::kMaxThreadsPerCall), then
// joins and frees it. A decider returns the started tree's root, or null
// when it did the work itself.
#pragma once

#include "matrix/elem.h"
#include "matrix/thread_tree.h"

namespace qm::matrix {

template <class T>
void ptgescal(int M, int N, Scal<T> beta, T *A, int lda);
template <class T>
void ptgezero(int M, int N, T *A, int lda);
template <class T>
void pttrscal(int Uplo, int M, int N, Scal<T> beta, T *A, int lda);
template <class T>
void pthescal(int Uplo, int M, int N, real_t<T> beta, T *A, int lda);

template <class T>
TVX_thread_node_t *ptgescal_nt(unsigned nthreads, pthread_attr_t *attr, int M, int N, const T *beta,
                               T *A, int lda);
template <class T>
TVX_thread_node_t *ptgezero_nt(unsigned nthreads, pthread_attr_t *attr, int M, int N, T *A,
                               int lda);
template <class T>
TVX_thread_node_t *pttrscal_nt(unsigned nthreads, pthread_attr_t *attr, int Uplo, int M, int N,
                               const T *beta, T *A, int lda);
template <class T>
TVX_thread_node_t *pthescal_nt(unsigned nthreads, pthread_attr_t *attr, int Uplo, int M, int N,
                               const real_t<T> *beta, T *A, int lda);

// Leaf workers: take their node, return null.
template <class T>
void *ptgescal0(void *node);
template <class T>
void *ptgezero0(void *node);

}  // namespace qm::matrix

namespace qm::matrix::ptscale_names {
inline constexpr auto &TVX_sptgescal = ptgescal<float>;
inline constexpr auto &TVX_dptgescal = ptgescal<double>;
inline constexpr auto &TVX_cptgescal = ptgescal<ccomplex>;
inline constexpr auto &TVX_zptgescal = ptgescal<zcomplex>;
inline constexpr auto &TVX_sptgescal_nt = ptgescal_nt<float>;
inline constexpr auto &TVX_dptgescal_nt = ptgescal_nt<double>;
inline constexpr auto &TVX_cptgescal_nt = ptgescal_nt<ccomplex>;
inline constexpr auto &TVX_zptgescal_nt = ptgescal_nt<zcomplex>;
inline constexpr auto &TVX_sptgescal0 = ptgescal0<float>;
inline constexpr auto &TVX_dptgescal0 = ptgescal0<double>;
inline constexpr auto &TVX_cptgescal0 = ptgescal0<ccomplex>;
inline constexpr auto &TVX_zptgescal0 = ptgescal0<zcomplex>;

inline constexpr auto &TVX_sptgezero = ptgezero<float>;
inline constexpr auto &TVX_dptgezero = ptgezero<double>;
inline constexpr auto &TVX_cptgezero = ptgezero<ccomplex>;
inline constexpr auto &TVX_zptgezero = ptgezero<zcomplex>;
inline constexpr auto &TVX_sptgezero_nt = ptgezero_nt<float>;
inline constexpr auto &TVX_dptgezero_nt = ptgezero_nt<double>;
inline constexpr auto &TVX_cptgezero_nt = ptgezero_nt<ccomplex>;
inline constexpr auto &TVX_zptgezero_nt = ptgezero_nt<zcomplex>;
inline constexpr auto &TVX_sptgezero0 = ptgezero0<float>;
inline constexpr auto &TVX_dptgezero0 = ptgezero0<double>;
inline constexpr auto &TVX_cptgezero0 = ptgezero0<ccomplex>;
inline constexpr auto &TVX_zptgezero0 = ptgezero0<zcomplex>;

inline constexpr auto &TVX_spttrscal = pttrscal<float>;
inline constexpr auto &TVX_dpttrscal = pttrscal<double>;
inline constexpr auto &TVX_cpttrscal = pttrscal<ccomplex>;
inline constexpr auto &TVX_zpttrscal = pttrscal<zcomplex>;
inline constexpr auto &TVX_spttrscal_nt = pttrscal_nt<float>;
inline constexpr auto &TVX_dpttrscal_nt = pttrscal_nt<double>;
inline constexpr auto &TVX_cpttrscal_nt = pttrscal_nt<ccomplex>;
inline constexpr auto &TVX_zpttrscal_nt = pttrscal_nt<zcomplex>;

inline constexpr auto &TVX_cpthescal = pthescal<ccomplex>;
inline constexpr auto &TVX_zpthescal = pthescal<zcomplex>;
inline constexpr auto &TVX_cpthescal_nt = pthescal_nt<ccomplex>;
inline constexpr auto &TVX_zpthescal_nt = pthescal_nt<zcomplex>;
}  // namespace qm::matrix::ptscale_names
using namespace qm::matrix::ptscale_names;
