#!/usr/bin/env python3
"""How often the bots with a person's limits win each mission.

Each seed is one whole game from an empty data directory, played headless by the bot as a
person would play it: missions 1 to 4 in order, a lost mission played again (through the
shop) until it is won or the frame cap ends the run. For each mission and each bot it prints
the seeds whose first try at the mission was won, the seeds that won it at all, and the
deaths per win (every death in that mission over all tries, divided by the wins).

    bench/bot_wins.py [--game build/app/deadtown] [--bots keys,mouse] [--seeds 20]
                      [--jobs 4] [--frames 150000]

--frames caps each game (150000 frames are about 42 minutes of play), so a bot stuck in a
mission costs a bounded time; --jobs games run at once.
"""
import argparse
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile


def play(game, bot, seed, frames):
    with tempfile.TemporaryDirectory(prefix="dt-botwins-") as d:
        report = os.path.join(d, "report.json")
        args = [game, "--headless", "--autoplay", bot, "--seed", str(seed), "--frames", str(frames),
                "--data-dir", os.path.join(d, "data"), "--report", report]
        done = subprocess.run(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if done.returncode != 0 or not os.path.exists(report):
            sys.exit(f"bot_wins: {' '.join(args)} failed ({done.returncode}): {done.stderr[-500:]}")
        with open(report) as f:
            return json.load(f)["run"]["missions"]


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--game", default="build/app/deadtown")
    ap.add_argument("--bots", default="keys,mouse")
    ap.add_argument("--seeds", type=int, default=20)
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--frames", type=int, default=150000)
    a = ap.parse_args()
    if not os.access(a.game, os.X_OK):
        sys.exit(f"bot_wins: no {a.game} (build it first, or give --game)")
    bots = a.bots.split(",")
    jobs = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=a.jobs) as pool:
        for bot in bots:
            for seed in range(1, a.seeds + 1):
                jobs[(bot, seed)] = pool.submit(play, a.game, bot, seed, a.frames)
        runs = {k: f.result() for k, f in jobs.items()}

    print(f"{a.seeds} seeds, one whole game each (cap {a.frames} frames)")
    print(f"{'mission':<8} {'bot':<6} {'first try':>10} {'won':>6} {'deaths/win':>11} {'tries':>6}")
    for mission in range(1, 5):
        for bot in bots:
            first = won = deaths = tries = 0
            for seed in range(1, a.seeds + 1):
                visits = [m for m in runs[(bot, seed)] if m["mission"] == mission]
                if not visits:
                    continue
                first += visits[0]["finished"]
                won += any(v["finished"] for v in visits)
                deaths += sum(v["deaths"] for v in visits)
                tries += len(visits)
            per_win = f"{deaths / won:.2f}" if won else "-"
            print(f"{mission:<8} {bot:<6} {first:>7}/{a.seeds} {won:>3}/{a.seeds} {per_win:>11} {tries:>6}")


if __name__ == "__main__":
    main()
