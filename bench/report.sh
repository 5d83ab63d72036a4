#!/bin/sh
# The short side-by-side run behind `make bench`: the main Level 3 routines
# beside the peer at the sizes the plot and the README's table show, each
# repeated with the fastest repetition kept (the machine may be shared).
# Writes BUILD/bench-results/*.json, table.md and level3.png, and puts the
# table into the README.
#   bench/report.sh [BUILD]        (QM_BENCH_REPS overrides the repetitions)
set -e
BUILD=${1:-build}
OUT=$BUILD/bench-results
REPS=${QM_BENCH_REPS:-3}
mkdir -p "$OUT"
ALL=$("$BUILD"/bench/quelmor_bench --benchmark_list_tests=true --peer=none |
      sed -n 's|^quelmor/cblas_dgemm/64x64x64/threads:\([0-9]*\)/real_time$|\1|p' | head -n 1)
[ -n "$ALL" ] || ALL=1
SQ='(64|128|256|512|1024|2048|4096)'
# One thread up to 2048, all threads up to 4096; the FMA ceilings; the
# small products' end of the range through cblas_dgemm.
GEMM="^(quelmor|peer)/cblas_[ds]gemm/${SQ}x${SQ}x${SQ}/threads:$ALL/|^(quelmor|peer)/cblas_[ds]gemm/(64|128|256|512|1024|2048)x[0-9x]*/threads:1\$|^ceiling/(avx2|avx512)|^(quelmor|peer)/small/cblas_dgemm/N/(16|32|48)\$"
SYRK="^(quelmor|peer)/dsyrk/(256|1024|2048|4096)/threads:($ALL|1)/"
# The peer runs with its own choice of kernels: the variables some
# machines set for old OpenBLAS builds are unset for these runs alone.
run() {
  env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE "$@" --benchmark_repetitions="$REPS" \
    --benchmark_min_time=0.1 --benchmark_out_format=json >/dev/null
}
echo "Level 3 beside the peer ($REPS repetitions, threads 1 and $ALL) ..."
run "$BUILD"/bench/quelmor_bench --benchmark_filter="$GEMM" --benchmark_out="$OUT/gemm.json"
if [ -x "$BUILD"/bench/quelmor_bench_internal ]; then
  run "$BUILD"/bench/quelmor_bench_internal --benchmark_filter="$SYRK" --benchmark_out="$OUT/syrk.json"
fi
PY=/usr/bin/python3
[ -x "$PY" ] || PY=python3
"$PY" bench/report.py --out "$OUT" --readme README.md "$OUT"/*.json
