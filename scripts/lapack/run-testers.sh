#!/bin/sh
# Runs Debian's reference LAPACK test programs (package liblapack-test) with
# Quelmor as the BLAS under the reference LAPACK, and prints one line per
# run and a count of the runs that passed.
#
#   scripts/lapack/run-testers.sh [-b BUILD] [-l LIBBLAS] [-o OUT] [-j JOBS] [RUN ...]
#
#   -b BUILD   Quelmor build directory (default: build); the BLAS is
#              BUILD/libquelmor.so.1, with the gfortran shim preloaded
#   -l LIBBLAS another BLAS to run instead (a peer, for comparison; the shim
#              only for a Quelmor build)
#   -o OUT     where the outputs go (default: BUILD/lapack-testers)
#   -j JOBS    runs at a time (default: 8)
#   RUN        run names as printed (ded, stest, znep ...): only those runs
#              (default: all 74)
#
# A run passes when the program ends normally and reports no test over its
# threshold, no illegal-value and no INFO error. The whole set takes about
# 20 seconds on 8 cores; QUELMOR_MAXIMUM_THREADS is passed through.
set -eu
one_run() {  # program input name
  d=$out/$3
  mkdir -p "$d"
  cd "$d"
  status=0
  ( ulimit -s unlimited 2>/dev/null || ulimit -s 1048576 2>/dev/null || true
    LD_LIBRARY_PATH=$out/lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH} LD_PRELOAD=$shim \
      "$tdir/$1" < "$tdir/$2.in" > "$d/out.txt" 2> "$d/err.txt" ) || status=$?
  # The counts LAPACK's own script takes from the output.
  awk -v st="$status" -v name="$3" '
    /run\)/ { for (i = 2; i <= NF; ++i) if ($i == "run)") ran += $(i - 2) }
    /out of/ { for (i = 2; i <= NF; ++i) if ($i == "out") failed += $(i - 1) }
    /[iI]llegal/ { other++ }
    / INFO/ { other++ }
    END {
      ok = (st == 0 && failed == 0 && other == 0 && ran > 0)
      printf "%-4s %-14s run %8d  failed %6d  other %3d  exit %s\n", ok ? "ok" : "FAIL", name, ran, failed, other, st
    }' "$d/out.txt" > "$d/summary.txt"
  cat "$d/summary.txt"
}
# One run, as the parallel loop below calls it.
if [ "${1:-}" = --one ]; then shift; one_run "$@"; exit 0; fi

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
tdir=/usr/lib/x86_64-linux-gnu/lapack
build=build out="" blas="" jobs=8
while getopts b:l:o:j: opt; do
  case $opt in
    b) build=$OPTARG ;;
    l) blas=$OPTARG ;;
    o) out=$OPTARG ;;
    j) jobs=$OPTARG ;;
    *) sed -n '2,19p' "$0"; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
case $build in /*) ;; *) build=$root/$build ;; esac
[ -n "$out" ] || out=$build/lapack-testers
[ -x "$tdir/xeigtstd" ] || { echo "liblapack-test is not installed" >&2; exit 2; }
mkdir -p "$out/lib"
out=$(cd "$out" && pwd)

[ -n "$blas" ] || blas=$build/libquelmor.so.1
[ -f "$blas" ] || { echo "no BLAS at $blas" >&2; exit 2; }
. "$here/blas_dir.sh"
blas_dir "$out" "$blas" "$root"
# The reference LAPACK, whatever the system's alternative points at.
ln -sf "$tdir/liblapack.so.3" "$out/lib/liblapack.so.3"

# program:input per run, as LAPACK's own test script lists them.
all_runs() {
  for p in s d c z; do
    for t in nep sep se2 svd glm gqr gsv csd lse; do echo "xeigtst$p:$t:$p$t"; done
    for t in ec ed gg gd sb sg bb; do echo "xeigtst$p:$p$t:$p$t"; done
    echo "xlintst$p:${p}test:${p}test"
    echo "xlintstrf$p:${p}test_rfp:${p}test_rfp"
  done
  echo "xlintstds:dstest:dstest"
  echo "xlintstzc:zctest:zctest"
}
selected() {
  if [ $# -eq 0 ]; then all_runs; return; fi
  for r in "$@"; do all_runs | grep -E ":${r}$" || { echo "no run $r" >&2; exit 2; }; done
}

start=$(date +%s)
export out shim tdir
selected "$@" | tr ':' ' ' | xargs -P "$jobs" -n 3 "$here/run-testers.sh" --one \
  | sort -b -k2 | tee "$out/summary.txt"
total=$(wc -l < "$out/summary.txt")
passed=$(grep -c '^ok ' "$out/summary.txt" || true)
echo "passed $passed of $total runs in $(( $(date +%s) - start )) s (BLAS: $blas)"
[ "$passed" -eq "$total" ]
