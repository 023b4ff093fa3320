#!/usr/bin/env bash
# Builds the raster engine's benchmarks (release, engine only, in build/bench) and runs them on
# each kernel path: the best this processor has, AVX2 and the portable one (ROPDEMO_SIMD=off,
# built without -march). Prints the median of each benchmark as a ratio to memcpy of the same
# surface and to the peer doing the same work (Qt, pixman), measured in the same run, and which
# speed goals are met.
#
#   scripts/bench.sh            all 256 operations at both sizes (about ten minutes)
#   scripts/bench.sh --quick    the named operations only
#   options: --repetitions N (default 5), --min-time SECONDS (default 0.05),
#            --paths "best avx2 off" (any of them)
set -euo pipefail
cd "$(dirname "$0")/.."

quick=0
repetitions=5
min_time=0.05
paths="best avx2 off"
while [ $# -gt 0 ]; do
    case "$1" in
        --quick) quick=1 ;;
        --repetitions) repetitions="$2"; shift ;;
        --min-time) min_time="$2"; shift ;;
        --paths) paths="$2"; shift ;;
        *) echo "bench.sh: unknown argument $1" >&2; exit 2 ;;
    esac
    shift
done

build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DROPDEMO_ENGINE_ONLY=ON \
    -DROPDEMO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j2 --target gdi_bench >/dev/null

filter='.*'
if [ "$quick" -eq 1 ]; then
    # The thirteen named operations, black, white and the text box's default code.
    named='00|01|11|33|44|55|5A|66|88|BB|C0|CC|EE|F0|FB|FF'
    filter="BM_Memcpy|BM_BitBlt/($named)/|BM_StretchBlt|BM_RopFormulas|BM_Qt|BM_Pixman"
fi

results=()
for path in $paths; do
    out="$build/results-$path.json"
    echo "bench.sh: running the $path path ..." >&2
    if [ "$path" = best ]; then
        env -u ROPDEMO_SIMD "$build/bench/gdi_bench" --benchmark_filter="$filter" \
            --benchmark_repetitions="$repetitions" --benchmark_min_time="$min_time" \
            --benchmark_enable_random_interleaving=true --benchmark_out="$out" \
            --benchmark_out_format=json >/dev/null 2>"$build/log-$path.txt"
    else
        ROPDEMO_SIMD="$path" "$build/bench/gdi_bench" --benchmark_filter="$filter" \
            --benchmark_repetitions="$repetitions" --benchmark_min_time="$min_time" \
            --benchmark_enable_random_interleaving=true --benchmark_out="$out" \
            --benchmark_out_format=json >/dev/null 2>"$build/log-$path.txt"
    fi
    results+=("$out")
done

python3 bench/report.py "${results[@]}"
