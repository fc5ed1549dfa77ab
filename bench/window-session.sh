#!/bin/sh
# Window memory over a whole session: the menu, both rooms and the scenes between, a surgery
# and "Last", in a real window, for one or more builds of the render bench, runs interleaved.
#
# Method: each run is a fresh process under its own Xvfb (xvfb-run -a) running only the
# WindowSession benchmark of bench_render: the game as the window mode runs it (real assets,
# a fresh data folder, the software renderer Xvfb gets), each scene asked for after two
# seconds of game time in the one before, steps one per frame (the screenshot mode's clock)
# so every run is the same session. It reports the resident memory after the first step and
# the process's peak (VmHWM). Prints min / median of both per binary. Target: peak < 70 MB.
#
# usage: bench/window-session.sh [-n RUNS] BENCH_RENDER [BENCH_RENDER...]
#   e.g. bench/window-session.sh -n 5 /tmp/before/bench_render build/ci/bench/bench_render
set -eu
runs=5
if [ "${1:-}" = "-n" ]; then runs=$2; shift 2; fi
[ $# -ge 1 ] || { echo "usage: $0 [-n RUNS] BENCH_RENDER [BENCH_RENDER...]" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

i=0
while [ $i -lt "$runs" ]; do
  b=0
  for bin in "$@"; do
    out=$(xvfb-run -a -s "-screen 0 1920x1080x24" "$bin" --benchmark_filter='^BM_WindowSession' 2>&1 || true)
    line=$(echo "$out" | grep -o 'peak_MB=[0-9.]* start_MB=[0-9.]*' || true)
    if [ -z "$line" ]; then
      echo "no session figures from $bin:" >&2
      echo "$out" >&2
      exit 1
    fi
    echo "$line" | sed 's/[a-z_]*MB=//g' | awk -v b=$b '{ print b, $2, $1 }' >>"$work/figures"
    b=$((b + 1))
  done
  i=$((i + 1))
done

b=0
for bin in "$@"; do
  for col in 2 3; do
    awk -v b=$b -v c=$col '$1 == b { print $c }' "$work/figures" | sort -n >"$work/col$col"
  done
  n=$(wc -l <"$work/col2")
  stat() { awk -v n="$n" 'NR == 1 { min = $1 } NR == int((n + 1) / 2) { lo = $1 } NR == int(n / 2) + 1 { hi = $1 }
                          { max = $1 } END { printf "min %.1f / median %.1f / max %.1f MB", min, (lo + hi) / 2, max }' "$1"; }
  printf '%s (%d runs)\n  resident after the first step: %s\n  peak (VmHWM):                  %s\n' "$bin" "$n" \
    "$(stat "$work/col2")" "$(stat "$work/col3")"
  b=$((b + 1))
done
