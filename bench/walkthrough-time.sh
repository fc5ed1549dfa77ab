#!/bin/bash
# Wall-clock time of `sunnyward --walkthrough` (every stored walkthrough, one process), for two
# builds side by side.
#
# Usage: bench/walkthrough-time.sh BEFORE_BINARY AFTER_BINARY [RUNS]
#
# Method: RUNS rounds (default 10); each round runs BEFORE then AFTER, each on a fresh empty
# data folder, so that both see the same machine load. A run that does not pass every
# walkthrough stops the script. Prints every run's seconds, then min / median per binary and
# the after / before ratio of the medians. Each binary must sit in a build or install tree
# (it finds its assets in ../share/sunnyward).
set -euo pipefail
before=$1
after=$2
runs=${3:-10}

run() {  # binary -> seconds on stdout
  local d t0 t1
  d=$(mktemp -d)
  t0=$(date +%s.%N)
  if ! "$1" --walkthrough --data-dir "$d" >/dev/null 2>"$d.err"; then
    echo "walkthroughs failed with $1:" >&2
    tail -5 "$d.err" >&2
    rm -rf "$d" "$d.err"
    exit 1
  fi
  t1=$(date +%s.%N)
  rm -rf "$d" "$d.err"
  echo "$t1 - $t0" | bc -l
}

b=()
a=()
for ((i = 0; i < runs; i++)); do
  b+=("$(run "$before")")
  a+=("$(run "$after")")
  printf 'round %2d: before %.3f s, after %.3f s\n' "$i" "${b[-1]}" "${a[-1]}"
done

stats() {  # seconds... -> "min median"
  printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.3f %.3f", v[1], m}'
}
read -r bmin bmed <<<"$(stats "${b[@]}")"
read -r amin amed <<<"$(stats "${a[@]}")"
echo "before: min $bmin s, median $bmed s"
echo "after:  min $amin s, median $amed s"
echo "after / before (medians): $(echo "$amed / $bmed" | bc -l | cut -c1-5)"
