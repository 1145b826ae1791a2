#!/usr/bin/env python3
"""Counts a real match's heap allocations from outside the game, beside the benchmark's count.

  tools/outside_alloc_count.py build/release/app/tumbleweld build/bench/bench/libtw_malloc_count.so \
      [--bench build/bench/bench/bench_WholeMatchBench] [--step 20] [--seed 7]

The counter library (bench/support/MallocCountPreload.c) is preloaded into
`tumbleweld --headless --fast --autofight --seed S`, which plays one match of a new player's level
from the loading scene to its end and stops by itself. The run is deterministic, so running it to
frame N, for N in steps, gives the allocations made in each step of frames. Each step is labelled
with the scene it starts and ends in: steps wholly inside the match (after its first frame) are
the match's frames, counted here without any help from the game. With --bench, the whole-match
benchmark runs in the same invocation and its allocation counters are printed alongside.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile


def run(app, preload, frames, seed, root):
    data = tempfile.mkdtemp(dir=root)
    out = os.path.join(data, "count")
    # Counted up to the line the game logs when it stops, before it shuts down.
    env = dict(os.environ, LD_PRELOAD=os.path.abspath(preload), TW_MALLOC_COUNT_FILE=out,
               TW_MALLOC_COUNT_AT="Stopped after")
    cmd = [app, "--headless", "--fast", "--autofight", "--seed", str(seed),
           "--data-dir", os.path.join(data, "d")]
    if frames is not None:
        cmd += ["--frames", str(frames)]
    done = subprocess.run(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                          text=True)
    if done.returncode != 0:
        sys.exit(f"{' '.join(cmd)} failed with {done.returncode}")
    scenes = re.findall(r"Scene loaded: (\S+)", done.stderr)
    ended = "Autofight:" in done.stderr
    stopped = re.search(r"Stopped after (\d+) frames", done.stderr)
    with open(out) as f:
        count = int(f.read())
    return count, (scenes[-1] if scenes else "-"), ended, int(stopped.group(1)) if stopped else None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("app")
    parser.add_argument("preload")
    parser.add_argument("--bench", help="bench_WholeMatchBench, run alongside")
    parser.add_argument("--step", type=int, default=20)
    parser.add_argument("--seed", type=int, default=7)
    args = parser.parse_args()
    app = os.path.abspath(args.app)
    root = tempfile.mkdtemp(prefix="tw-outside-alloc-")

    _, _, _, total = run(app, args.preload, None, args.seed, root)
    if total is None:
        sys.exit("the run did not say how many frames it played")
    marks = list(range(args.step, total, args.step)) + [total]
    _, _, ended, _ = run(app, args.preload, total, args.seed, root)
    if not ended:
        sys.exit(f"the match did not end within --frames {total}")
    prev = run(app, args.preload, 1, args.seed, root)
    # The match's own frames: from the step after the one that enters the match to the end.
    rows, match_allocs, match_frames, end_allocs, end_frames = [], 0, 0, 0, 0
    start = 1
    for n in marks:
        cur = run(app, args.preload, n, args.seed, root)
        allocs = cur[0] - prev[0]
        in_match = prev[1] == cur[1] == "MainGameplay"
        phase = "match" if in_match and not prev[2] else ("end" if in_match else "loads")
        if phase == "match":
            match_allocs += allocs
            match_frames += n - start
        elif phase == "end":
            end_allocs += allocs
            end_frames += n - start
        rows.append((start, n, cur[1], phase, allocs))
        prev, start = cur, n
    print(f"{'frames':>11}  {'scene':<14} {'phase':<6} allocations")
    for a, b, scene, phase, allocs in rows:
        if allocs or phase == "loads":
            print(f"{a:>5}-{b:<5}  {scene:<14} {phase:<6} {allocs}")
    print(f"(steps of {args.step} frames with no allocation in the match are not listed; a new "
          "player's first match also saves its two first-run hints)")
    print(f"outside count, the match's frames (one match, seed {args.seed}): {match_allocs} "
          f"allocations in {match_frames} frames = {match_allocs / max(match_frames, 1):.3f} a frame")
    print(f"outside count, after the match ended (the popup): {end_allocs} allocations in "
          f"{end_frames} frames = {end_allocs / max(end_frames, 1):.3f} a frame")
    if args.bench:
        done = subprocess.run([os.path.abspath(args.bench), "--benchmark_format=console"],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        for line in done.stdout.splitlines():
            if line.startswith("BM_"):
                name = line.split()[0]
                counters = dict(re.findall(r"(\w+_allocs_per_frame)=([\d.]+[kmu]?)", line))
                print(f"benchmark {name}: " +
                      ", ".join(f"{k.replace('_allocs_per_frame', '')} {v}"
                                for k, v in counters.items()) +
                      " allocations a frame (k: thousand, m: thousandth)")
    os.system(f"rm -rf '{root}'")


if __name__ == "__main__":
    main()
