#!/usr/bin/python3
"""The sheet benchmark: diagram sheet setting 1,000 problems (number, author, source,
stipulation and a solution each) as one PDF, against pdflatex setting the same problems with
the diagram package of chess-problem-diagrams as one document (three diagrams a row, the
solutions collected by \\putsol). Both are timed as whole programs in interleaved rounds. The
memory of diagram sheet (its largest resident size) is measured for 1,000 and for 10,000
problems: the sheet is written as it goes, so the larger sheet takes about as much.

Usage: sheet_bench.py DIAGRAM WORK [ROUNDS]
WORK must hold the outline files (pieces.vec, chars.vec, caption.vec). Prints
  median sheet MS ms for 1000 problems, N pages, BYTES bytes
  median latex-sheet MS ms for 1000 problems
  memory sheet 1000 problems KB KB, 10000 problems KB KB
  speedup sheet-vs-latex VALUE goal 20
and appends the goals sheet-vs-latex (>= 20) and sheet-memory-growth (the resident size of
10,000 problems over that of 1,000, <= 1.5) to $BENCH_GOALS when it is set.
"""
import os
import random
import re
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import render_bench  # noqa: E402  the same varied positions

COUNT = 1000
LETTERS = "KDTLSB"
COLOURS = "wns"
NAMES = ["Anna Brandt", "Karl Lindqvist", "Pavel Orlov", "Marta Silva", "Jens Becker",
         "Lea Novak", "Tomas Weber", "Ruth Haller"]
SOURCES = ["Die Schwalbe", "feenschach", "Probleemblad", "The Problemist", "Mat Plus"]
STIPULATIONS = ["#2", "#3", "h#2", "s#3", "h#3"]


def Problems(count, rng):
    """Positions without rotations, characters or marks (the package says those otherwise),
    each with its caption."""
    out = []
    for k in range(count):
        board = render_bench.Board(rng)
        board = [[c, 0, s, 0] if c < 3 else [3, 0, 0, 0] for c, _, s, _ in board]
        out.append((board, rng.choice(NAMES), "%s %d" % (rng.choice(SOURCES), 1950 + k % 70),
                    rng.choice(STIPULATIONS), "1.Sf3! (2.Qd1#) Kxe4 2.Qd5#"))
    return out


def PieceList(board):
    groups = {}
    for s, (colour, _, symbol, _) in enumerate(board):
        if colour < 3:
            groups.setdefault(COLOURS[colour] + LETTERS[symbol], []).append(
                "abcdefgh"[s % 8] + str(s // 8 + 1))
    return ", ".join(k + "".join(v) for k, v in sorted(groups.items()))


def WriteBatch(path, problems):
    with open(path, "w") as f:
        for board, author, source, stipulation, solution in problems:
            f.write("%s\t\tauthor=%s\tsource=%s\tstipulation=%s\tsolution=%s\n"
                    % (render_bench.PositionText(board), author, source, stipulation, solution))


def WriteLatex(path, problems):
    with open(path, "w") as f:
        f.write("\\documentclass{article}\n\\usepackage{diagram}\n\\begin{document}\n")
        for k, (board, author, source, stipulation, solution) in enumerate(problems):
            given, surname = author.rsplit(" ", 1)  # the package takes "Surname, Given"
            f.write("\\begin{diagram}\n\\author{%s, %s}\n\\source{%s}\n\\pieces{%s}\n"
                    "\\stip{%s}\n\\sol{%s}\n\\end{diagram}\n%s\n"
                    % (surname, given, source, PieceList(board), stipulation.replace("#", "\\#"),
                       solution.replace("#", "\\#"), "\\hfill" if k % 3 != 2 else "\n"))
        f.write("\\putsol\n\\end{document}\n")


def Timed(command, cwd):
    start = time.perf_counter_ns()
    r = subprocess.run(command, cwd=cwd, capture_output=True)
    elapsed = time.perf_counter_ns() - start
    if r.returncode != 0:
        sys.exit("sheet_bench: %s failed: %s" % (command[0], (r.stderr or r.stdout).decode()[-800:]))
    return elapsed


def PeakKb(command, cwd):
    """The largest resident size of the command, in KB: its VmHWM, read until it ends (the
    resource usage of the child would count the memory of this script that forked it)."""
    process = subprocess.Popen(command, cwd=cwd, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE)
    peak = 0
    while process.poll() is None:
        try:
            with open("/proc/%d/status" % process.pid) as f:
                for line in f:
                    if line.startswith("VmHWM:"):
                        peak = max(peak, int(line.split()[1]))
        except OSError:
            pass
        time.sleep(0.005)
    if process.returncode != 0:
        sys.exit("sheet_bench: %s failed: %s" % (command[0], process.stderr.read().decode()[-800:]))
    return peak


def main():
    diagram, work = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    rng = random.Random(20270103)
    problems = Problems(COUNT, rng)
    WriteBatch(os.path.join(work, "problems.txt"), problems)
    WriteLatex(os.path.join(work, "problems.tex"), problems)
    ours = [diagram, "sheet", "problems.txt", "-o", "sheet.pdf", "--index", "authors"]
    # Twice, as the package needs for its solutions and numbers to be settled.
    latex = ["/bin/sh", "-c", "pdflatex -interaction=batchmode -halt-on-error problems.tex "
             ">/dev/null && pdflatex -interaction=batchmode -halt-on-error problems.tex >/dev/null"]
    runs = [("sheet", ours), ("latex-sheet", latex)]
    for _, command in runs:  # untimed: LaTeX makes its fonts once
        Timed(command, work)
    samples = {name: [] for name, _ in runs}
    for r in range(rounds):
        for name, command in runs if r % 2 == 0 else reversed(runs):
            samples[name].append(Timed(command, work))
    median = {name: statistics.median(v) for name, v in samples.items()}
    info = subprocess.run(["pdfinfo", os.path.join(work, "sheet.pdf")], capture_output=True)
    pages = re.search(rb"Pages:\s+(\d+)", info.stdout)
    print("median sheet %.0f ms for 1000 problems, %s pages, %d bytes"
          % (median["sheet"] / 1e6, pages.group(1).decode() if pages else "?",
             os.path.getsize(os.path.join(work, "sheet.pdf"))))
    print("median latex-sheet %.0f ms for 1000 problems" % (median["latex-sheet"] / 1e6))

    small = PeakKb(ours, work)
    WriteBatch(os.path.join(work, "many.txt"), Problems(10 * COUNT, rng))
    large = PeakKb([diagram, "sheet", "many.txt", "-o", "many.pdf", "--index", "authors"], work)
    print("memory sheet 1000 problems %d KB, 10000 problems %d KB" % (small, large))
    ratio = median["latex-sheet"] / median["sheet"]
    growth = large / small
    print("speedup sheet-vs-latex %.2f goal 20" % ratio)
    goals = os.environ.get("BENCH_GOALS")
    if goals:
        with open(goals, "a") as f:
            f.write("sheet-vs-latex %.2f >= 20\n" % ratio)
            f.write("sheet-memory-growth %.2f <= 1.5\n" % growth)


if __name__ == "__main__":
    main()
