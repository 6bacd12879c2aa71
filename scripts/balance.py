#!/usr/bin/env python3
"""The difficulty curve as the autopilot meets it.

Plays the first level of each of the twelve difficulties over many seeds, headless and in
parallel, through the game's own development start (`--level N --autopilot --seed S`),
and reads the outcome line each run prints. Writes a table per difficulty (win rate, mean
and longest time to win, deaths by cause) as Markdown, and the same as a chart (PNG) beside
it.

Usage: balance.py BUILD_DIR OUT_DIR [--seeds N] [--jobs N]
"""

import argparse
import concurrent.futures
import math
import os
import re
import subprocess
import sys
import tempfile

# The first level index that plays each difficulty (the level table's runs).
FIRST_LEVEL = {1: 0, 2: 1, 3: 4, 4: 10, 5: 20, 6: 9, 7: 31, 8: 60, 9: 30, 10: 110, 11: 59, 12: 99}
CAUSES = ["missile", "pirate", "black hole", "planet"]
# Longer than any level the autopilot wins; a run still going then counts as unfinished.
MAX_FRAMES = 60 * 60 * 6
# How long a level of a one-touch game may take: a mean win within the first, every single
# win within the second.
MEAN_WIN_LIMIT_S = 150.0
LONGEST_WIN_LIMIT_S = 240.0

OUTCOME = re.compile(r"^level (\d+): .*?, (won|lost|not ended)(.*), ([\d.]+) s$")


def play(binary, level, seed):
    """One headless run: (result, seconds, cause)."""
    with tempfile.TemporaryDirectory(prefix="starhaul-balance-") as data_dir:
        command = [binary, "--headless", "--mute", "--level", str(level), "--autopilot", "--seed", str(seed),
                   "--frames", str(MAX_FRAMES), "--data-dir", data_dir]
        run = subprocess.run(command, capture_output=True, text=True, timeout=900)
    for line in run.stdout.splitlines():
        match = OUTCOME.match(line.strip())
        if match:
            result, detail, seconds = match.group(2), match.group(3).lower(), float(match.group(4))
            cause = next((c for c in CAUSES if c in detail), "other") if result == "lost" else ""
            return result, seconds, cause
    if run.returncode != 0:
        print(f"balance: {' '.join(command[:-2])} ended with code {run.returncode}", file=sys.stderr)
        return "crashed", 0.0, ""
    return "not ended", 0.0, ""


def _curve_verdict(rows):
    """Whether the curve falls as it should: at least 90 % won at the first difficulty, at
    most 50 % at the last, no step up by more than the noise of its seeds (two standard
    errors of the difference), and no plateau wider than two difficulties (over any three
    in a row, the hardest is won less often than the easiest)."""
    by_difficulty = {r["difficulty"]: r for r in rows}
    faults = []
    if 1 in by_difficulty and by_difficulty[1]["win_rate"] < 0.9:
        faults.append("difficulty 1 is won less than 90 %")
    if 12 in by_difficulty and by_difficulty[12]["win_rate"] > 0.5:
        faults.append("difficulty 12 is won more than 50 %")
    ordered = sorted(rows, key=lambda r: r["difficulty"])
    for easier, harder in zip(ordered, ordered[1:]):
        rise = harder["win_rate"] - easier["win_rate"]
        noise = 2.0 * math.sqrt(sum(r["win_rate"] * (1 - r["win_rate"]) / max(1, r["runs"]) for r in (easier, harder)))
        if rise > max(noise, 1.0 / max(1, harder["runs"])):
            faults.append(f"difficulty {harder['difficulty']} is won {100 * rise:.0f} % more than {easier['difficulty']}")
    for first, _, third in zip(ordered, ordered[1:], ordered[2:]):
        if third["difficulty"] == first["difficulty"] + 2 and third["win_rate"] >= first["win_rate"]:
            faults.append(f"difficulties {first['difficulty']} to {third['difficulty']} are a plateau")
    return "curve: as it should be" if not faults else "curve: " + "; ".join(faults)


def _length_verdict(rows):
    """Whether the levels are as short as a one-touch game's: every difficulty won in at most
    MEAN_WIN_LIMIT_S on average, and no single win longer than LONGEST_WIN_LIMIT_S."""
    faults = []
    for r in sorted(rows, key=lambda r: r["difficulty"]):
        if r["mean_win_s"] > MEAN_WIN_LIMIT_S:
            faults.append(f"difficulty {r['difficulty']} is won in {r['mean_win_s']:.0f} s on average")
        if r["longest_win_s"] > LONGEST_WIN_LIMIT_S:
            faults.append(f"difficulty {r['difficulty']} has a win of {r['longest_win_s']:.0f} s")
    limits = f"mean win at most {MEAN_WIN_LIMIT_S:.0f} s, longest at most {LONGEST_WIN_LIMIT_S:.0f} s"
    return f"length: as it should be ({limits})" if not faults else "length: " + "; ".join(faults)


def main():
    parser = argparse.ArgumentParser(description="Plays the difficulty curve with the autopilot.")
    parser.add_argument("build_dir")
    parser.add_argument("out_dir")
    parser.add_argument("--seeds", type=int, default=30)
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--difficulties", type=int, nargs="*", default=list(FIRST_LEVEL),
                        help="only these difficulties (all twelve unless given)")
    args = parser.parse_args()
    binary = os.path.join(args.build_dir, "starhaul")
    os.makedirs(args.out_dir, exist_ok=True)

    runs = [(difficulty, seed) for difficulty in args.difficulties for seed in range(1, args.seeds + 1)]
    results = {difficulty: [] for difficulty in args.difficulties}
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = {pool.submit(play, binary, FIRST_LEVEL[d], s): d for d, s in runs}
        for future in concurrent.futures.as_completed(futures):
            results[futures[future]].append(future.result())

    rows = []
    for difficulty, outcomes in results.items():
        wins = [seconds for result, seconds, _ in outcomes if result == "won"]
        deaths = {cause: sum(1 for r, _, c in outcomes if r == "lost" and c == cause) for cause in CAUSES + ["other"]}
        unfinished = sum(1 for r, _, _ in outcomes if r == "not ended")
        crashed = sum(1 for r, _, _ in outcomes if r == "crashed")
        rows.append({
            "difficulty": difficulty,
            "level": FIRST_LEVEL[difficulty],
            "runs": len(outcomes),
            "win_rate": len(wins) / len(outcomes) if outcomes else 0.0,
            "mean_win_s": sum(wins) / len(wins) if wins else 0.0,
            "longest_win_s": max(wins, default=0.0),
            "deaths": deaths,
            "unfinished": unfinished,
            "crashed": crashed,
        })

    header = ("| difficulty | level | runs | win rate | mean time to win | longest win | deaths: missile | pirate "
              "| black hole | planet | other | unfinished | crashed |\n"
              "|---|---|---|---|---|---|---|---|---|---|---|---|---|\n")
    lines = [f"| {r['difficulty']} | {r['level']} | {r['runs']} | {100 * r['win_rate']:.0f} % | "
             f"{r['mean_win_s']:.1f} s | {r['longest_win_s']:.1f} s | {r['deaths']['missile']} | {r['deaths']['pirate']} | "
             f"{r['deaths']['black hole']} | {r['deaths']['planet']} | {r['deaths']['other']} | {r['unfinished']} | "
             f"{r['crashed']} |"
             for r in rows]
    table = header + "\n".join(lines) + "\n"
    verdict = _curve_verdict(rows) + "\n" + _length_verdict(rows)
    with open(os.path.join(args.out_dir, "balance.md"), "w") as out:
        out.write(table + "\n" + verdict + "\n")
    print(table)
    print(verdict)

    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plot
    except ImportError:
        print("balance: matplotlib is missing, no chart written (scripts/install-deps installs it)", file=sys.stderr)
        return 0
    figure, (rates, times, causes) = plot.subplots(3, 1, figsize=(8, 10), sharex=True)
    difficulties = [r["difficulty"] for r in rows]
    rates.plot(difficulties, [100 * r["win_rate"] for r in rows], marker="o", color="#2f8fdf")
    rates.axhline(90, color="#3a3", linestyle=":", linewidth=1)
    rates.axhline(50, color="#c33", linestyle=":", linewidth=1)
    rates.set_ylabel("autopilot win rate (%)")
    rates.set_ylim(0, 105)
    rates.set_title(f"First level of each difficulty, {args.seeds} seeds each")
    won = [r for r in rows if r["longest_win_s"] > 0]
    times.plot([r["difficulty"] for r in won], [r["mean_win_s"] for r in won], marker="o", color="#2f8fdf",
               label="mean")
    times.plot([r["difficulty"] for r in won], [r["longest_win_s"] for r in won], marker="^", color="#8a5fd0",
               linestyle="--", label="longest")
    times.axhline(MEAN_WIN_LIMIT_S, color="#2f8fdf", linestyle=":", linewidth=1)
    times.axhline(LONGEST_WIN_LIMIT_S, color="#8a5fd0", linestyle=":", linewidth=1)
    times.set_ylabel("time to win (s)")
    times.set_ylim(0, max([LONGEST_WIN_LIMIT_S] + [r["longest_win_s"] for r in won]) * 1.1)
    times.legend(loc="upper left", fontsize="small")
    bottom = [0] * len(rows)
    colours = {"missile": "#e8743b", "pirate": "#b03ad0", "black hole": "#333344", "planet": "#4aa36c", "other": "#999"}
    for cause in CAUSES + ["other"]:
        counts = [r["deaths"][cause] for r in rows]
        causes.bar(difficulties, counts, bottom=bottom, label=cause, color=colours[cause])
        bottom = [b + c for b, c in zip(bottom, counts)]
    causes.set_ylim(0, max(1, max(bottom)) * 1.15)
    causes.set_ylabel("deaths by cause")
    causes.set_xlabel("difficulty")
    causes.set_xticks(difficulties)
    causes.legend(loc="upper left", fontsize="small")
    figure.tight_layout()
    figure.savefig(os.path.join(args.out_dir, "balance.png"), dpi=100)
    return 0


if __name__ == "__main__":
    sys.exit(main())
