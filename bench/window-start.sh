#!/bin/sh
# Window start-up: how long from process start to the first frame and to the first scene
# frame, as the game itself logs them ("window: first frame N ms after start, first scene
# frame M ms"), for one or more binaries, runs interleaved so machine load hits all alike.
#
# Method: each run is a fresh process under its own Xvfb (xvfb-run -a) with a fresh data
# folder, taking a screenshot at 0.5 s of game time (steps then run one per frame, so the run
# is short and the same every time); the figures come from the log on standard error
# (--verbose). The X server's own start is not in the figures: the clock starts with the
# game's process. Prints min / median of both figures per binary.
#
# usage: bench/window-start.sh [-n RUNS] BINARY [BINARY...]
#   e.g. bench/window-start.sh -n 15 /tmp/before/sunnyward build/ci/bin/sunnyward
set -eu
runs=12
if [ "${1:-}" = "-n" ]; then runs=$2; shift 2; fi
[ $# -ge 1 ] || { echo "usage: $0 [-n RUNS] BINARY [BINARY...]" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

i=0
while [ $i -lt "$runs" ]; do
  b=0
  for bin in "$@"; do
    data=$(mktemp -d "$work/data.XXXXXX")
    xvfb-run -a -s "-screen 0 1920x1080x24" "$bin" --assets "$root/assets" --data-dir "$data" --verbose \
      --screenshot "$work/shot.png" --at 0.5 2>"$work/err" >/dev/null || true
    line=$(grep -o 'first frame [0-9]* ms after start, first scene frame [0-9]* ms' "$work/err" || true)
    if [ -z "$line" ]; then
      echo "no start-up line from $bin:" >&2
      cat "$work/err" >&2
      exit 1
    fi
    echo "$line" | awk -v b=$b '{ print b, $3, $10 }' >>"$work/figures"
    rm -rf "$data"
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
                          { max = $1 } END { printf "min %d / median %g / max %d ms", min, (lo + hi) / 2, max }' "$1"; }
  printf '%s (%d runs)\n  first frame:       %s\n  first scene frame: %s\n' "$bin" "$n" "$(stat "$work/col2")" "$(stat "$work/col3")"
  b=$((b + 1))
done
