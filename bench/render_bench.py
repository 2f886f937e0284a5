#!/usr/bin/python3
"""The render benchmark: diagram render --batch against a Python script with Pillow
(pillow_render.py) on the same 1,000 varied positions and the same data files, each writing its
PCX files into a fresh folder of WORK (in RAM under make bench). Both are timed as whole
programs, start-up included; before the timing both outputs are checked to hold the same
pictures.

The figure is render-vs-pillow, Pillow's time over ours, and a single pair of runs does not
decide it: in each of ROUNDS rounds the Pillow script runs once and diagram OURS_RUNS times
(half before it, half after), the round's ratio is Pillow's time over the median of ours, and
the figure is the median of the rounds' ratios. A round that a busy moment of the machine
slows, on either side, so moves the figure no more than any other single round.

Usage: render_bench.py DIAGRAM WORK OUT.json [ROUNDS]
WORK must hold pieces.bit and bigfont.fon. Writes {"render-batch": ..., "pillow-render-batch":
...}, each with the median and all samples in ns (one sample = the whole batch), and
"render-vs-pillow" with the ratio of each round and their median. When BENCH_GOALS names a
file, appends the goal line "render-vs-pillow RATIO >= 20" to it (see goals.py).
"""
import json
import os
import random
import shutil
import statistics
import subprocess
import sys
import time

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
COUNT = 1000
OURS_RUNS = 5
GOAL = 20
LETTERS = "KDTLSB"
FILES = "abcdefgh"


def Board(rng):
    """A varied position: 2 to 24 pieces of any colour, type and rotation, up to 3 characters
    and up to 8 marked squares (often next to each other, as regions are)."""
    board = [[3, 0, 0, 0] for _ in range(64)]
    squares = rng.sample(range(64), rng.randint(2, 24))
    for s in squares:
        board[s] = [rng.randrange(3), rng.choice((0, 0, 0, 1, 2, 3)), rng.randrange(6), 0]
    for _ in range(rng.choice((0, 0, 1, 2, 3))):
        s = rng.randrange(64)
        board[s] = [3, 0, rng.choice(b"abcxyz+=!?123ABC"), 0]
    start = rng.randrange(64)
    for k in range(rng.choice((0, 0, 1, 2, 4, 8))):
        board[(start + (k % 4) + 8 * (k // 4)) % 64][3] = 1
    return board


def PositionText(board):
    """The board as Fairy FEN: "-" for neutral, "*1".."*3" for turns, black in lower case,
    characters as 'c, marked squares in the extension {marks=...}."""
    ranks = []
    for row in range(7, -1, -1):
        rank, run = "", 0
        for column in range(8):
            colour, rotation, symbol, _ = board[8 * row + column]
            if colour == 3 and symbol == 0:
                run += 1
                continue
            rank += str(run) if run else ""
            run = 0
            if colour == 3:
                rank += "'" + chr(symbol)
            else:
                rank += ("-" if colour == 1 else "") + ("*%d" % rotation if rotation else "")
                rank += ("kqrbnp" if colour == 2 else "KQRBNP")[symbol]
        ranks.append(rank + (str(run) if run else ""))
    marks = [FILES[s % 8] + str(s // 8 + 1) for s in range(64) if board[s][3]]
    return "/".join(ranks) + (" {marks=%s}" % ",".join(marks) if marks else "")


def Timed(command, work):
    """Runs the command in WORK, where the data files are; its time in ns."""
    start = time.perf_counter_ns()
    result = subprocess.run(command, cwd=work, capture_output=True)
    elapsed = time.perf_counter_ns() - start
    if result.returncode != 0:
        sys.exit("render_bench: %s failed: %s" % (command[0], result.stderr.decode()))
    return elapsed


def main():
    diagram, work, out = os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3]
    rounds = int(sys.argv[4]) if len(sys.argv) > 4 else 5
    rng = random.Random(20261224)
    boards = [Board(rng) for _ in range(COUNT)]
    positions = os.path.join(work, "positions.txt")
    with open(positions, "w") as f:
        for board in boards:
            f.write(PositionText(board) + "\n")
    boards_json = os.path.join(work, "boards.json")
    with open(boards_json, "w") as f:
        json.dump(boards, f)

    ours_dir, pillow_dir = os.path.join(work, "ours"), os.path.join(work, "pillow")
    ours = [diagram, "render", "--batch", positions, "--out-dir", ours_dir, "--no-progress"]
    pillow = [sys.executable, os.path.join(HERE, "pillow_render.py"), boards_json, work,
              pillow_dir]

    def Fresh(folder):
        shutil.rmtree(folder, ignore_errors=True)
        os.mkdir(folder)

    # The same pictures on both sides, or the comparison means nothing.
    Fresh(ours_dir)
    Fresh(pillow_dir)
    Timed(ours, work)
    Timed(pillow, work)
    names = sorted(os.listdir(ours_dir))
    if names != sorted(os.listdir(pillow_dir)) or len(names) != COUNT:
        sys.exit("render_bench: the two sides wrote different files")
    for name in names[::50]:
        with Image.open(os.path.join(ours_dir, name)) as a, \
                Image.open(os.path.join(pillow_dir, name)) as b:
            if a.tobytes() != b.tobytes():
                sys.exit("render_bench: %s differs between diagram render and Pillow" % name)

    samples = {"render-batch": [], "pillow-render-batch": []}
    ratios = []
    for r in range(rounds):
        ours_times = []
        for k in range(OURS_RUNS):
            if k == OURS_RUNS // 2:
                Fresh(pillow_dir)
                pillow_time = Timed(pillow, work)
            Fresh(ours_dir)
            ours_times.append(Timed(ours, work))
        samples["render-batch"].extend(ours_times)
        samples["pillow-render-batch"].append(pillow_time)
        ratios.append(pillow_time / statistics.median(ours_times))
    figure = statistics.median(ratios)
    report = {name: {"median_ns": statistics.median(values), "samples_ns": values}
              for name, values in samples.items()}
    report["render-vs-pillow"] = {"median": figure, "rounds": ratios}
    with open(out, "w") as f:
        json.dump(report, f)
    goals = os.environ.get("BENCH_GOALS")
    if goals:
        with open(goals, "a") as f:
            f.write("render-vs-pillow %.2f >= %g\n" % (figure, GOAL))


if __name__ == "__main__":
    main()
