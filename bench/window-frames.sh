#!/bin/sh
# Frame work in a played session under Xvfb at 1600 x 900 (the software renderer the game
# picks without a graphics card), for one or more builds of bench_frames, runs interleaved so
# that every build sees the same load. Prints each run's per-scene p50 / p99 / max of the
# main thread's CPU time per frame (see bench/bench_frames.cpp). Target: p99 < 6 ms.
#
# usage: bench/window-frames.sh [-n RUNS] BENCH_FRAMES [BENCH_FRAMES...]
set -eu
runs=1
if [ "${1:-}" = "-n" ]; then runs=$2; shift 2; fi
[ $# -ge 1 ] || { echo "usage: $0 [-n RUNS] BENCH_FRAMES [BENCH_FRAMES...]" >&2; exit 2; }
i=0
while [ $i -lt "$runs" ]; do
  for bin in "$@"; do
    echo "== $bin (run $((i + 1)))"
    xvfb-run -a -s "-screen 0 1920x1080x24" "$bin" --benchmark_filter='^BM_WindowFrames' 2>&1 |
      grep -E '^frames|BM_WindowFrames' || { echo "no figures from $bin" >&2; exit 1; }
  done
  i=$((i + 1))
done
