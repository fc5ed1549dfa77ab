#!/bin/sh
# CPU of the game left alone in one scene, in a real window under Xvfb (the software renderer
# the game picks without a graphics card), for one or more game binaries, runs interleaved.
#
# Method: each run starts the game in a fresh data folder under its own Xvfb (xvfb-run -a),
# waits 3 s for the scene to settle, then reads the process's user + system CPU ticks from
# /proc/PID/stat over SECONDS of wall time: the share of one core. Prints every run and the
# median per binary. Target for a scene with only a looping motion (the main menu's logo):
# under 2 % of a core.
#
# usage: bench/window-idle.sh [-n RUNS] [-s SECONDS] [-c SCENE] SUNNYWARD [SUNNYWARD...]
set -eu
runs=3 secs=10 scene=MainMenu
while [ $# -gt 0 ]; do
  case "$1" in
    -n) runs=$2; shift 2 ;;
    -s) secs=$2; shift 2 ;;
    -c) scene=$2; shift 2 ;;
    *) break ;;
  esac
done
[ $# -ge 1 ] || { echo "usage: $0 [-n RUNS] [-s SECONDS] [-c SCENE] SUNNYWARD [SUNNYWARD...]" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/one.sh" <<'ONE'
bin=$1 secs=$2 scene=$3 data=$(mktemp -d)
SDL_AUDIODRIVER=dummy "$bin" --data-dir "$data" --scene "$scene" >/dev/null 2>&1 &
pid=$!
sleep 3
t0=$(awk '{ print $14 + $15 }' /proc/$pid/stat)
sleep "$secs"
t1=$(awk '{ print $14 + $15 }' /proc/$pid/stat)
kill $pid
wait $pid 2>/dev/null || true
rm -rf "$data"
echo "$t0 $t1 $secs $(getconf CLK_TCK)" | awk '{ printf "%.2f\n", ($2 - $1) / $4 / $3 * 100 }'
ONE
i=0
while [ $i -lt "$runs" ]; do
  b=0
  for bin in "$@"; do
    pct=$(xvfb-run -a -s "-screen 0 1920x1080x24" sh "$work/one.sh" "$bin" "$secs" "$scene")
    echo "$bin run $((i + 1)): $pct % of a core"
    echo "$b $pct" >>"$work/figures"
    b=$((b + 1))
  done
  i=$((i + 1))
done
b=0
for bin in "$@"; do
  awk -v b=$b '$1 == b { print $2 }' "$work/figures" | sort -n |
    awk -v bin="$bin" -v scene="$scene" '{ v[NR] = $1 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
      printf "%s in %s: median %.2f %% of a core (%d runs)\n", bin, scene, m, NR }'
  b=$((b + 1))
done
