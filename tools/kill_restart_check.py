#!/usr/bin/env python3
"""Kills the autoplay pilot at random instants and starts it again, checking the saved data.

  tools/kill_restart_check.py BUILD/app/tumbleweld --seeds 1 2 3 --kills 100

Each seed gets its own fresh data folder. Every round starts
`tumbleweld --headless --fast --autoplay 200 --seed S --data-dir D`, lets it run for a random
while and SIGKILLs it (a run that ends by itself is checked for exit code 0, never 3 "stuck").
After every kill: PRAGMA integrity_check is "ok", no balance is negative, and the record's gold
and gems equal the first-start balance plus the logged payouts minus the logged prices, but for
at most the last change (whose analytics line comes after its commit). Prints one line per seed
and exits 1 when any check failed.
"""
import argparse
import json
import os
import random
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

START_GOLD, START_GEMS = 200, 50


def ledger(path):
    """Gold and gems in minus out from the analytics log, and the largest single amount."""
    gold = gems = 0
    largest = 0
    if not os.path.exists(path):
        return gold, gems, largest
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            try:
                event = json.loads(line)
            except ValueError:
                continue  # a line cut by the kill
            if not isinstance(event, dict) or event.get("name") != "event_gold_gem":
                continue
            for key, value in (event.get("params") or {}).items():
                if key == "level" or not isinstance(value, int) or key == "gold_in_spin":
                    continue
                if key.startswith("gold_in_"):
                    gold += value
                elif key.startswith("gold_out_"):
                    gold -= value
                elif key.startswith("gem_in_"):
                    gems += value
                elif key.startswith("gem_out_"):
                    gems -= value
                else:
                    continue
                largest = max(largest, value)
    return gold, gems, largest


def check(data_dir):
    """The problems found in the folder's saved data; empty when it is sound."""
    problems = []
    db = os.path.join(data_dir, "tumbleweld.db")
    if not os.path.exists(db):
        return problems
    con = sqlite3.connect(db)
    try:
        result = con.execute("PRAGMA integrity_check").fetchone()[0]
        if result != "ok":
            problems.append("integrity_check: " + result)
        row = con.execute("SELECT value FROM kv WHERE key = 'USER_DATA'").fetchone()
    finally:
        con.close()
    if not row:
        return problems
    record = json.loads(row[0])
    gold, gems = record.get("Gold", 0), record.get("Gem", 0)
    if gold < 0 or gems < 0:
        problems.append(f"negative balance: gold {gold}, gems {gems}")
    boosters = record.get("Boosters", [])
    if any(b < 0 for b in boosters):
        problems.append(f"negative boosters {boosters}")
    dg, dm, largest = ledger(os.path.join(data_dir, "analytics.jsonl"))
    # A kill after a commit and before its analytics line leaves the record ahead of the log by
    # one change; never behind it.
    off_gold = gold - (START_GOLD + dg)
    off_gems = gems - (START_GEMS + dm)
    for what, off in (("gold", off_gold), ("gems", off_gems)):
        if off < -0 or off > largest:
            problems.append(f"{what} off the log by {off} (record {gold}/{gems})")
    return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("--seeds", type=int, nargs="+", default=[1, 2, 3])
    parser.add_argument("--kills", type=int, default=100)
    parser.add_argument("--max-seconds", type=float, default=6.0)
    parser.add_argument("--keep", action="store_true", help="keep the data folders")
    args = parser.parse_args()
    failed = False
    for seed in args.seeds:
        data_dir = tempfile.mkdtemp(prefix=f"tw-kill-{seed}-")
        rng = random.Random(seed)
        kills = ends = stuck = bad = 0
        for round_ in range(args.kills):
            log = open(os.path.join(data_dir, "run.log"), "w")
            proc = subprocess.Popen(
                [args.binary, "--headless", "--fast", "--autoplay", "200", "--seed",
                 str(seed * 1000 + round_), "--data-dir", data_dir],
                stdout=log, stderr=subprocess.STDOUT)
            try:
                rc = proc.wait(timeout=rng.uniform(0.05, args.max_seconds))
                ends += 1
                if rc != 0:
                    stuck += rc == 3
                    failed = True
                    print(f"seed {seed} round {round_}: exit {rc}", flush=True)
                    os.system(f"tail -5 {data_dir}/run.log")
            except subprocess.TimeoutExpired:
                proc.send_signal(signal.SIGKILL)
                proc.wait()
                kills += 1
            log.close()
            problems = check(data_dir)
            if problems:
                bad += 1
                failed = True
                print(f"seed {seed} round {round_}: " + "; ".join(problems), flush=True)
        print(f"seed {seed}: {kills} kills, {ends} runs ended by themselves ({stuck} stuck), "
              f"{bad} rounds with problems; data in {data_dir}", flush=True)
        if not args.keep and not failed:
            subprocess.run(["rm", "-rf", data_dir])
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
