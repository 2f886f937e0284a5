#!/usr/bin/python3
"""The print benchmark: diagram render --batch writing 1,000 varied positions as PDF files,
against pdflatex typesetting one document that holds the same 1,000 diagrams with the diagram
package of chess-problem-diagrams (Debian's texlive-games), cut into one PDF a page with
pdfseparate, each diagram with its caption (author, source, stipulation and the piece count,
which the package prints by itself). Both are timed as whole programs, in interleaved rounds, the batch with one
worker process a processor; also the batch as SVG files, and the sizes of the files.

Usage: pdf_bench.py DIAGRAM WORK [ROUNDS]
WORK must hold the outline files (pieces.vec, chars.vec, caption.vec) and the caption's faces
(caption.ttc). Prints
  median pdf-batch MS ms for 1000 positions (MS_PER ms a diagram)
  median latex-batch ...
  median svg-batch ...
  size pdf median BYTES max BYTES; plain problem BYTES
  size svg median BYTES max BYTES
  speedup pdf-vs-latex VALUE goal 50
"""
import os
import random
import shutil
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import render_bench  # noqa: E402  the same varied positions

COUNT = 1000
LETTERS = "KDTLSB"
COLOURS = "wns"  # colour 0 white, 1 neutral, 2 black
TURNS = ["", "R", "U", "L"]
PLAIN = "wKe1 wDd1 wTa1 wSc3 wBe4f2 sKe8 sTh8 sLc8 sBe5f7 (6+5)"  # a problem of middle size


def PieceList(board):
    """The pieces as the diagram package takes them: wKe1, sDUc7, nSa1 (characters and marks,
    which the package says otherwise, are left out on both sides)."""
    groups = {}
    for s, (colour, rotation, symbol, _) in enumerate(board):
        if colour < 3:
            key = COLOURS[colour] + LETTERS[symbol] + TURNS[rotation]
            groups.setdefault(key, []).append("abcdefgh"[s % 8] + str(s // 8 + 1))
    return ", ".join(k + "".join(v) for k, v in sorted(groups.items()))


def Timed(command, cwd):
    start = time.perf_counter_ns()
    r = subprocess.run(command, cwd=cwd, capture_output=True)
    elapsed = time.perf_counter_ns() - start
    if r.returncode != 0:
        sys.exit("pdf_bench: %s failed: %s" % (command[0], (r.stderr or r.stdout).decode()[-800:]))
    return elapsed


def main():
    diagram, work = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    rng = random.Random(20261226)
    boards = []
    for _ in range(COUNT):
        b = render_bench.Board(rng)
        boards.append([[c, r, s, 0] if c < 3 else [3, 0, 0, 0] for c, r, s, _ in b])
    positions = os.path.join(work, "positions.txt")
    # Each diagram with a caption, as a magazine prints it: the author and the source above the
    # board, the stipulation and the piece count under it (the package takes the author as
    # "Surname, Given names").
    with open(positions, "w") as f:
        for n, b in enumerate(boards):
            f.write("%s\t\tauthor=Anton Composer%d\tsource=Die Schwalbe 2026\tstipulation=#%d\n"
                    % (render_bench.PositionText(b), n, 2 + n % 3))
    tex = os.path.join(work, "diagrams.tex")
    with open(tex, "w") as f:
        f.write("\\documentclass{article}\n\\usepackage{diagram}\n\\pagestyle{empty}\n"
                "\\begin{document}\n")
        for n, b in enumerate(boards):
            f.write("\\begin{diagram}\n\\author{Composer%d, Anton}\n\\source{Die Schwalbe 2026}\n"
                    "\\pieces{%s}\n\\stipulation{\\#%d}\n\\end{diagram}\n\\newpage\n"
                    % (n, PieceList(b), 2 + n % 3))
        f.write("\\end{document}\n")
    pdf_dir, svg_dir, tex_dir = (os.path.join(work, n) for n in ("pdf", "svg", "latex"))
    # The batch in one process a processor (the tool's default is at most 3); pdflatex has one.
    jobs = ["--jobs", str(min(64, os.cpu_count() or 1))]
    ours_pdf = [diagram, "render", "--batch", positions, "--type", "pdf", "--out-dir", pdf_dir,
                "--no-progress", "--count"] + jobs
    ours_svg = [diagram, "render", "--batch", positions, "--type", "svg", "--out-dir", svg_dir,
                "--no-progress", "--count"] + jobs
    latex = ["/bin/sh", "-c", "pdflatex -interaction=batchmode -halt-on-error diagrams.tex "
             ">/dev/null && pdfseparate diagrams.pdf latex/%04d.pdf"]

    def Fresh(folder):
        shutil.rmtree(folder, ignore_errors=True)
        os.mkdir(folder)

    runs = [("pdf-batch", ours_pdf, pdf_dir), ("latex-batch", latex, tex_dir),
            ("svg-batch", ours_svg, svg_dir)]
    # A first run of each, untimed: LaTeX makes its fonts once, the files are checked.
    for _, command, folder in runs:
        Fresh(folder)
        Timed(command, work)
    for folder in (pdf_dir, svg_dir, tex_dir):
        if len(os.listdir(folder)) != COUNT:
            sys.exit("pdf_bench: %s holds %d files" % (folder, len(os.listdir(folder))))
    samples = {name: [] for name, _, _ in runs}
    for r in range(rounds):
        for name, command, folder in runs if r % 2 == 0 else reversed(runs):
            Fresh(folder)
            samples[name].append(Timed(command, work))
    median = {name: statistics.median(v) for name, v in samples.items()}
    for name in ("pdf-batch", "latex-batch", "svg-batch"):
        print("median %s %.0f ms for 1000 positions (%.2f ms a diagram)"
              % (name, median[name] / 1e6, median[name] / 1e6 / COUNT))
    one = [diagram, "render", PLAIN, "-o", "plain.pdf"]
    Timed(one, work)
    plain = os.path.getsize(os.path.join(work, "plain.pdf"))
    for kind, folder in (("pdf", pdf_dir), ("svg", svg_dir)):
        sizes = sorted(os.path.getsize(os.path.join(folder, n)) for n in os.listdir(folder))
        extra = "; plain problem %d" % plain if kind == "pdf" else ""
        print("size %s median %d max %d bytes%s" % (kind, statistics.median(sizes), sizes[-1],
                                                    extra))
    ratio = median["latex-batch"] / median["pdf-batch"]
    print("speedup pdf-vs-latex %.2f goal 50" % ratio)
    goals = os.environ.get("BENCH_GOALS")
    if goals:
        with open(goals, "a") as f:
            f.write("pdf-vs-latex %.2f >= 50\n" % ratio)


if __name__ == "__main__":
    main()
