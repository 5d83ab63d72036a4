#!/bin/sh
# Runs Debian's reference BLAS test programs (package libblas-test: the
# Fortran xblat1-3 and the CBLAS x?cblat1-3, four precisions, 24 runs) on
# Quelmor, and prints one line per run and a count of the runs that passed.
#
#   scripts/blas/run-testers.sh [-b BUILD] [-l LIBBLAS] [-o OUT] [RUN ...]
#
#   -b BUILD   Quelmor build directory (default: build); the BLAS is
#              BUILD/libquelmor.so.1, with the gfortran shim of
#              scripts/lapack preloaded
#   -l LIBBLAS another BLAS to run instead (a peer, for comparison)
#   -o OUT     where the outputs go (default: BUILD/blas-testers)
#   RUN        run names as printed (blat2d, cblat3z ...): only those runs
#
# The programs' error-exit tests are turned off: they install their own
# XERBLA or cblas_xerbla and expect the library to call it, while Quelmor
# reports a bad argument to its error callback (whose default ends the
# process) and keeps its own calls inside itself. A run passes when the
# program ends normally, reports at least one routine as passed and none
# as failed or suspect. The whole set takes about a minute.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
tdir=/usr/lib/x86_64-linux-gnu/blas
build=build out="" blas=""
while getopts b:l:o: opt; do
  case $opt in
    b) build=$OPTARG ;;
    l) blas=$OPTARG ;;
    o) out=$OPTARG ;;
    *) sed -n '2,20p' "$0"; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
case $build in /*) ;; *) build=$root/$build ;; esac
[ -n "$out" ] || out=$build/blas-testers
[ -x "$tdir/xblat3d" ] || { echo "libblas-test is not installed" >&2; exit 2; }
mkdir -p "$out/lib"
out=$(cd "$out" && pwd)

[ -n "$blas" ] || blas=$build/libquelmor.so.1
[ -f "$blas" ] || { echo "no BLAS at $blas" >&2; exit 2; }
. "$root/scripts/lapack/blas_dir.sh"
blas_dir "$out" "$blas" "$root"
globals=$out/lib/libtester_globals.so
cc -std=c11 -O2 -shared -fPIC "$here/tester_globals.c" -o "$globals"
preload="${shim:+$shim }$globals"

# name:program:input file (- for none) per run.
all_runs() {
  for p in s d c z; do
    echo "blat1$p:xblat1$p:-"
    echo "cblat1$p:x${p}cblat1:-"
    echo "blat2$p:xblat2$p:${p}blat2.in"
    echo "blat3$p:xblat3$p:${p}blat3.in"
    echo "cblat2$p:x${p}cblat2:${p}in2"
    echo "cblat3$p:x${p}cblat3:${p}in3"
  done
}

start=$(date +%s)
: > "$out/summary.txt"
for run in $(all_runs); do
  name=${run%%:*} rest=${run#*:}
  prog=${rest%%:*} input=${rest#*:}
  if [ $# -gt 0 ]; then
    keep=no
    for r in "$@"; do [ "$r" = "$name" ] && keep=yes; done
    [ $keep = yes ] || continue
  fi
  d=$out/$name
  rm -rf "$d" && mkdir -p "$d"
  if [ "$input" = - ]; then
    : > "$d/in.txt"
  else
    sed 's/^T\( *LOGICAL FLAG, T TO TEST ERROR EXITS\)/F\1/' "$tdir/$input" > "$d/in.txt"
  fi
  status=0
  (cd "$d" && LD_LIBRARY_PATH=$out/lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH} LD_PRELOAD=$preload \
    timeout 1200 "$tdir/$prog" < in.txt > out.txt 2> err.txt) || status=$?
  # The Fortran programs write their summary to the file their input
  # names; the others to standard output.
  cat "$d"/out.txt "$d"/*.out 2>/dev/null | awk -v st="$status" -v name="$name" '
    /PASS/ { passed++ }
    /FAIL|SUSPECT|NOT DETECTED|FATAL/ { failed++ }
    END {
      ok = (st == 0 && failed == 0 && passed > 0)
      printf "%-4s %-8s passed %3d  failed %3d  exit %s\n", ok ? "ok" : "FAIL", name, passed, failed, st
    }' | tee -a "$out/summary.txt"
done
total=$(wc -l < "$out/summary.txt")
passed=$(grep -c '^ok ' "$out/summary.txt" || true)
echo "passed $passed of $total runs in $(( $(date +%s) - start )) s (BLAS: $blas)"
[ "$passed" -eq "$total" ]
