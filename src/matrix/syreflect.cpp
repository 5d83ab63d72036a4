/*
 * Mirrors one strict triangle of a column-major matrix onto the other with one strided vector copy
 * per column; N of 0 or 1 copies nothing.
 */
#include "matrix/syreflect.h"

#include "level1/vector_by_type.h"

namespace qm::matrix {

template <class T>
void syreflect(int Uplo, int N, T *C, int ldc) {
  const idx ld = ldc;
  if (Uplo == CblasLower) {
    // Column j below the diagonal becomes row j right of it.
    for (int j = 0; j < N - 1; ++j)
      vec::copy(N - 1 - j, C + (j + 1) + j * ld, 1, C + j + (j + 1) * ld, ldc);
  } else {
    // Column j above the diagonal, j elements long, becomes row j left of it.
    for (int j = N - 1; j >= 1; --j) vec::copy(j, C + j * ld, 1, C + j, ldc);
  }
}

template void syreflect<float>(int, int, float *, int);
template void syreflect<double>(int, int, double *, int);
template void syreflect<ccomplex>(int, int, ccomplex *, int);
template void syreflect<zcomplex>(int, int, zcomplex *, int);

}  // namespace qm::matrix
