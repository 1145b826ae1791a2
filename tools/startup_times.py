#!/usr/bin/env python3
"""Times the game from process start to its first frame, against the executable's own floor.

  tools/startup_times.py build/release/app/tumbleweld [--runs 11]

Three kinds of run, taken in turn so that a change in the machine's load touches each alike:
`--help` (loading the executable and its libraries: the floor), `--headless --frames 1` into a
new data folder (each run its own, deleted afterwards) and the same into a returning player's
folder (made once beforehand by the pilot playing one match). The start-up scene is built at
the end of the first frame, so `--fast --frames 2` ("drawn", unpaced) is also timed: the first
frame that shows the title screen. Prints the minimum and median wall time of each in milliseconds, each start
above the floor, and the machine's load.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def timed(cmd):
    start = time.perf_counter()
    done = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    elapsed = (time.perf_counter() - start) * 1e3
    if done.returncode != 0:
        sys.exit(f"{' '.join(cmd)} failed with {done.returncode}")
    return elapsed


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("app", help="the tumbleweld executable")
    parser.add_argument("--runs", type=int, default=11)
    args = parser.parse_args()
    app = os.path.abspath(args.app)

    root = tempfile.mkdtemp(prefix="tw-startup-times-")
    try:
        returning = os.path.join(root, "returning")
        # A match played from the menu saves the record, the reward timers and the analytics log.
        subprocess.run([app, "--headless", "--fast", "--autoplay", "1", "--seed", "7",
                        "--data-dir", returning], stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=True)
        times = {"--help": [], "returning player": [], "new data folder": [],
                 "returning, drawn": [], "new, drawn": []}
        for i in range(args.runs):
            times["--help"].append(timed([app, "--help"]))
            for frames, suffix in (("1", ""), ("2", ", drawn")):
                # The second frame unpaced: no sixtieth of a second waited between the two.
                run = [app, "--headless"] + (["--fast"] if suffix else []) + [
                    "--frames", frames, "--data-dir"]
                name = "returning player" if not suffix else "returning" + suffix
                times[name].append(timed(run + [returning]))
                fresh = os.path.join(root, f"new-{i}-{frames}")
                times["new data folder" if not suffix else "new" + suffix].append(
                    timed(run + [fresh]))
                shutil.rmtree(fresh, ignore_errors=True)
    finally:
        shutil.rmtree(root, ignore_errors=True)

    floor = statistics.median(times["--help"])
    print(f"{'run':<18}{'min ms':>8}{'median ms':>11}{'above --help':>14}")
    for name, values in times.items():
        median = statistics.median(values)
        above = "" if name == "--help" else f"{median - floor:+.1f}"
        print(f"{name:<18}{min(values):>8.1f}{median:>11.1f}{above:>14}")
    with open("/proc/loadavg") as f:
        print("load average:", " ".join(f.read().split()[:3]), f"({os.cpu_count()} cores)")


if __name__ == "__main__":
    main()
