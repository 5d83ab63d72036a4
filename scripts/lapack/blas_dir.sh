# Sourced by the test-program scripts. blas_dir OUT BLAS ROOT makes
# OUT/lib (which exists) hold libblas.so.3 pointing at BLAS, and sets
# $shim: for a Quelmor build the gfortran shim built beside it (see
# gfortran_shim.c), else empty. ROOT is the source tree.
blas_dir() {
  ln -sf "$(cd "$(dirname "$2")" && pwd)/$(basename "$2")" "$1/lib/libblas.so.3"
  shim=""
  case $2 in
    */libquelmor.so*)
      # Linked against the BLAS it forwards to, so it finds it also when a
      # program opens the BLAS later and locally (Python extensions do).
      shim=$1/lib/libquelmor_gfortran.so
      ln -sf "$(readlink "$1/lib/libblas.so.3")" "$1/lib/libquelmor.so.1"
      cc -std=c11 -O2 -shared -fPIC -I"$3/include" "$3/scripts/lapack/gfortran_shim.c" -o "$shim" \
        -L"$1/lib" -l:libblas.so.3 ;;
  esac
}
