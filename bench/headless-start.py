#!/usr/bin/env python3
"""Headless cold start: the whole process to the first scene, wall clock.

Method: each binary runs `--headless --scene MainMenu --script EMPTY --data-dir FRESH` (an
empty script, a data folder that does not exist yet, so the store is created every run) with
its output thrown away. The binaries take turns run by run, so a busy machine slows them
alike; the figures are the min and median of each, in milliseconds, and the ratio of the
medians against the first binary. Pass the binary before a change first, the one after it
second; each must sit in its build or install tree (it finds its data beside itself).

  bench/headless-start.py [--runs N] [--scene NAME] BINARY [BINARY...]
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--runs", type=int, default=30)
    ap.add_argument("--scene", default="MainMenu")
    ap.add_argument("binaries", nargs="+")
    args = ap.parse_args()
    times = {b: [] for b in args.binaries}
    with tempfile.TemporaryDirectory(prefix="sunnyward-start-") as tmp:
        script = os.path.join(tmp, "empty.txt")
        open(script, "w").close()
        for run in range(args.runs + 1):
            for i, binary in enumerate(args.binaries):
                data = os.path.join(tmp, f"data-{run}-{i}")
                cmd = [binary, "--headless", "--scene", args.scene, "--script", script, "--data-dir", data]
                start = time.perf_counter()
                done = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
                elapsed = time.perf_counter() - start
                if done.returncode != 0:
                    sys.exit(f"{binary} failed (exit {done.returncode}): {done.stderr.decode(errors='replace')}")
                if run > 0:  # the first round only warms the page cache
                    times[binary].append(elapsed * 1000)
    base = statistics.median(times[args.binaries[0]])
    for binary in args.binaries:
        t = times[binary]
        med = statistics.median(t)
        print(f"{min(t):7.2f} / {med:7.2f} ms (min / median of {len(t)})  x{med / base:.2f}  {binary}")


if __name__ == "__main__":
    main()
