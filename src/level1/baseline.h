// The baseline's Level 1 routines: the bodies of the exported routines in
// the baseline order, whole routines in the CBLAS form. They fill the
// baseline kernel record (sets/baseline_vector.cpp), and the baseline's
// own callers (the internal vector routines, the kernels that call Level 1
// inside) call them directly, whatever set the front ends run.
#pragma once

#include "common/defs.h"

namespace qm::l1::base {

template <class T> T dot(int N, const T *X, int incX, const T *Y, int incY);
template <class T> void axpy(int N, T alpha, const T *X, int incX, T *Y, int incY);
template <class T> void axpby(int N, T alpha, const T *X, int incX, T beta, T *Y, int incY);
template <class T> void scal(int N, T alpha, T *X, int incX);
template <class T> void set(int N, T alpha, T *X, int incX);
template <class T> void copy(int N, const T *X, int incX, T *Y, int incY);
template <class T> void swap(int N, T *X, int incX, T *Y, int incY);
template <class T> void rot(int N, T *X, int incX, T *Y, int incY, T c, T s);
template <class T> T asum(int N, const T *X, int incX);
template <class T> T nrm2(int N, const T *X, int incX);
template <class T> int iamax(int N, const T *X, int incX);

}  // namespace qm::l1::base

namespace qm::l1c::base {

// Complex: scalars by value; R is the real type of C.
template <class C, bool Conj> C dot(int N, const C *X, int incX, const C *Y, int incY);
template <class C> void axpy(int N, C alpha, const C *X, int incX, C *Y, int incY);
template <class C> void scal(int N, C alpha, C *X, int incX);
template <class C, class R> void rscal(int N, R alpha, C *X, int incX);
template <class C> void copy(int N, const C *X, int incX, C *Y, int incY);
template <class C> void swap(int N, C *X, int incX, C *Y, int incY);
template <class C, class R> void rot(int N, C *X, int incX, C *Y, int incY, R c, R s);
template <class C, class R> R asum(int N, const C *X, int incX);
template <class C, class R> R nrm2(int N, const C *X, int incX);
template <class C> int iamax(int N, const C *X, int incX);

}  // namespace qm::l1c::base
