#!/usr/bin/python3
"""Position texts as problemists type and paste them, through the real programs.

Usage: test_notations_typed.py <path-to-diagedit> <source-dir>

build/diagram is taken from the folder of diagedit. Checks:

1. Every word reaches the position readers byte for byte as typed, in both programs: a table of
   arguments with brackets, commas, quotes, '=' and a leading '-', each of which the position
   reader refuses, must come back in the message exactly as typed, at the same column in both
   programs; good ones in brackets read as meant.
2. Each notation (Popeye input, LaTeX, PGN, English and German lists) reads into the same board
   from the command line, from standard input and in a batch: the PCX files are byte for byte
   those of the same board given as a piece list.
3. A printed diagram of a Popeye input or a LaTeX diagram carries its author, source and
   stipulation in the caption, as the options would give them, in a single render and a batch;
   an option given wins, and the bitmap outputs still say what they leave out.
4. `diagram convert --to latex` writes a block that pdflatex compiles with the diagram package
   of texlive-games, for boards with rotated and neutral pieces and with caption data.

Exits 0 when everything held, 1 on the first failure.
"""

import os
import shutil
import subprocess
import sys
import tempfile

EDITOR = None
TOOL = None
SOURCE = None


def Fail(message):
    print("FAIL: " + message, flush=True)
    sys.exit(1)


def Ok(message):
    print("ok: " + message, flush=True)


def Run(program, args, cwd, stdin=None):
    result = subprocess.run([program] + args, cwd=cwd, input=stdin, capture_output=True,
                            timeout=120)
    return result.returncode, result.stdout, result.stderr.decode("utf-8", "replace")


def Workdir():
    work = tempfile.mkdtemp(prefix="notations_")
    for name in ("pieces.bit", "bigfont.fon"):
        shutil.copy(os.path.join(SOURCE, "data", name), work)
    return work


def Column(message, prefix):
    """The column that a message names after prefix ('position:1:', or 'Spalte ' as the editor
    says it)."""
    at = message.find(prefix)
    if at < 0:
        return None
    digits = ""
    for ch in message[at + len(prefix):]:
        if not ch.isdigit():
            break
        digits += ch
    return int(digits) if digits else None


def ArgumentsAsTyped():
    work = Workdir()
    refused = [
        "[1Q6/8/8/8/8/8/8/K3R3]",
        '[SetUp "1"]',
        "[wKe1 Dd1 Tf1, sKe8]",
        "[wKe1,sKe8]",
        "wKe1, sKe8, sKe9",
        '"4k3/8/8/8/8/8/8/4K3"',
        "4k3/8/8/8/8/8/8/4K3 {marks=a9}",
        "wKe1 sKe8 x=y",
        "-L7/8/8/8/8/8/8/8",
        "-C7/8/8/8/8/8/8/8",
        "-T7/8/8/8/8/8/8/8",
        "--Q7/8/8/8/8/8/8/8",
        "[FEN \"4k3/8/8/8/8/8/8/4K2,\"]",
        "'[7/8/8/8/8/8/8/8 {chars=a1:U+005B,b1:U+002C,",
    ]
    for text in refused:
        rc, out, err = Run(TOOL, ["convert", text], work)
        if rc != 1 or ("\n  %s\n" % text) not in "\n" + err.split("\n", 1)[1]:
            Fail("diagram convert %r: exit code %d, the message does not show it as typed: %r"
                 % (text, rc, err))
        tool_column = Column(err, "position:1:")
        rc, out, err2 = Run(EDITOR, ["--position", text], work)
        if rc != 2 or ("\n  %s\n" % text) not in "\n" + err2.split("\n", 1)[1]:
            Fail("diagedit --position %r: exit code %d, the message does not show it as typed: %r"
                 % (text, rc, err2))
        if Column(err2, "Spalte ") != tool_column:
            Fail("%r: diagram names column %s, diagedit %r" % (text, tool_column, err2))
        # The same word in a file reads the same in the editor, and through standard input.
        with open(os.path.join(work, "p.txt"), "w") as f:
            f.write(text + "\n")
        rc, _, err3 = Run(EDITOR, ["p.txt"], work)
        if rc != 2 or Column(err3, "Spalte ") != tool_column:
            Fail("diagedit p.txt holding %r: %r" % (text, err3))
        rc, _, err4 = Run(TOOL, ["convert", "-"], work, stdin=(text + "\n").encode())
        if rc != 1 or Column(err4, "position:1:") != tool_column:
            Fail("diagram convert - of %r: %r, on the command line %r" % (text, err4, err))
    # Words that read, in brackets, with commas or '=' in them, before and after options.
    good = [
        (["convert", "--to", "fen", '[FEN "4k3/8/8/8/8/8/8/4K3 w - - 0 1"]'],
         "4k3/8/8/8/8/8/8/4K3\n"),
        (["convert", "--to", "list", '[Event "x, y"] [SetUp "1"] [FEN "4k3/8/8/8/8/8/8/4K3"]'],
         "wKe1 sKe8\n"),
        (["convert", "--to=list", "wKe1,", "sKe8"], "wKe1 sKe8\n"),
        (["convert", "-tlist", "4k3/8/8/8/8/8/8/4K3 {marks=a1,b2}"], "wKe1 sKe8\n"),
        (["convert", "--format", "fen", "--to", "fen", "-L7/8/8/8/8/8/8/8"], None),
        (["convert", "--to", "fen", "--", "-*1Q7/8/8/8/8/8/8/8"], "-*1Q7/8/8/8/8/8/8/8\n"),
        (["convert", "--to", "fen", "-f", "latex", "\\pieces{wKe1,sKe8}"],
         "4k3/8/8/8/8/8/8/4K3\n"),
    ]
    for args, want in good:
        rc, out, err = Run(TOOL, args, work)
        if want is None:
            if rc != 1 or "  -L7/8/8/8/8/8/8/8\n" not in err:
                Fail("diagram %s: %d %r" % (args, rc, err))
            continue
        if rc != 0 or out.decode() != want:
            Fail("diagram %s: exit code %d, printed %r, expected %r; %r" % (args, rc, out, want, err))
    # File names with brackets and commas reach the reader of saved diagrams as typed.
    rc, _, err = Run(TOOL, ["render", "wKe1 sKe8", "-o", "[a,b].pcx"], work)
    if rc != 0 or not os.path.exists(os.path.join(work, "[a,b].pcx")):
        Fail("render -o '[a,b].pcx': %d %r %s" % (rc, err, os.listdir(work)))
    rc, out, err = Run(TOOL, ["read", "--format", "list", "[a,b].pcx"], work)
    if rc != 0 or out != b"wKe1 sKe8\n":
        Fail("read '[a,b].pcx': %d %r %r" % (rc, out, err))
    # A board with a German letter after its "-" is a position for render too.
    rc, _, err = Run(TOOL, ["render", "-L7/8/8/8/8/8/8/8", "-o", "x.pcx"], work)
    if rc != 1 or "position:1:2: found 'L'" not in err or os.path.exists(os.path.join(work, "x.pcx")):
        Fail("render '-L7/...': %d %r" % (rc, err))
    # Options stay options; one that lacks its value at the end is said so.
    rc, _, err = Run(TOOL, ["convert", "--bogus", "wKe1"], work)
    if rc != 2 or "--bogus" not in err:
        Fail("an unknown option after the command: %d %r" % (rc, err))
    rc, _, err = Run(TOOL, ["convert", "wKe1", "--to"], work)
    if rc != 2 or "--to: 1 required NOTATION" not in err:
        Fail("--to without its value: %d %r" % (rc, err))
    Ok("%d refused and %d read arguments reach the readers of both programs as typed"
       % (len(refused), len(good)))


FORMS = [
    # (text, the same board as a piece list)
    ("beginproblem\nauthor A. Composer\nstipulation #2\n"
     "pieces white kh1 qd1 sb7 gd4 black kd7 rc3g4 neutral be5\ntwin move d1 d2\nendproblem\n",
     "wKh1 wDd1 wSb7 wDUd4 sKd7 sTc3g4 nLe5"),
    ("Anfangproblem\nForderung #2\nSteine Weiss Ka3 Ta8 Schwarz Kb1\nEndeproblem\n",
     "wKa3 wTa8 sKb1"),
    ("\\begin{diagram}\n\\author{Brand, Thomas}\n\\pieces[2+3]{wKd1, wBe2, sKh8, sBe4, sTa4}\n"
     "\\stip{h\\#7}\n\\end{diagram}\n", "wKd1 wBe2 sKh8 sBe4 sTa4"),
    ("\\chessboard[setpieces={Ke1,qd8,Ra1}]", "wKe1 wTa1 sDd8"),
    ("[Event \"Study\"]\n[SetUp \"1\"]\n[FEN \"4k3/8/8/8/8/8/8/4K2R w K - 0 1\"]\n\n1. Rh8+ *\n",
     "wKe1 wTh1 sKe8"),
    ("White: Ke1 Qd1 Rh1; Black: Ke8", "wKe1 wDd1 wTh1 sKe8"),
    ("Wei\u00df: Ka1 Db2; Schwarz: Ke8 (2+1)", "wKa1 wDb2 sKe8"),
    ("wKe1 Dd1 Tf1 sKe8 Lf8", "wKe1 wDd1 wTf1 sKe8 sLf8"),
    ("FEN:\u00a04k3/8/8/8/8/8/8/4K3 w - - - -", "wKe1 sKe8"),
]


def ReadBytes(path):
    with open(path, "rb") as f:
        return f.read()


def FormsEverywhere():
    work = Workdir()
    batch = []
    for i, (text, plain) in enumerate(FORMS):
        rc, _, err = Run(TOOL, ["render", plain, "-o", "want%d.pcx" % i], work)
        if rc != 0:
            Fail("render %r: %r" % (plain, err))
        want = ReadBytes(os.path.join(work, "want%d.pcx" % i))
        rc, _, err = Run(TOOL, ["render", text, "-o", "arg%d.pcx" % i], work)
        if rc != 0 or ReadBytes(os.path.join(work, "arg%d.pcx" % i)) != want:
            Fail("render %r from the command line: %d %r" % (text, rc, err))
        rc, _, err = Run(TOOL, ["render", "-", "-o", "in%d.pcx" % i], work, stdin=text.encode())
        if rc != 0 or ReadBytes(os.path.join(work, "in%d.pcx" % i)) != want:
            Fail("render - of %r: %d %r" % (text, rc, err))
        if "author" in text or "stipulation" in text.lower() or "Forderung" in text:
            if "note: the diagram leaves out" not in err:
                Fail("render - of %r does not say what it leaves out: %r" % (text, err))
        if "\n" not in text.strip():
            batch.append("%s\tbatch%d.pcx" % (text, i))
            batch_want = (i, want)
    with open(os.path.join(work, "batch.txt"), "w") as f:
        f.write("\n".join(batch) + "\n")
    rc, _, err = Run(TOOL, ["render", "--batch", "batch.txt"], work)
    if rc != 0:
        Fail("the batch of one-line forms: %d %r" % (rc, err))
    for i, (text, plain) in enumerate(FORMS):
        if "\n" in text.strip():
            continue
        if ReadBytes(os.path.join(work, "batch%d.pcx" % i)) != ReadBytes(
                os.path.join(work, "want%d.pcx" % i)):
            Fail("batch line %r gives another picture" % text)
    # The German Forsyth's knights: a warning naming the squares, or knights with fen-s.
    rc, out, err = Run(TOOL, ["convert", "--to", "list", "1RrB2b1/8/4s3/2s3p1/8/8/8/K6k"], work)
    if rc != 0 or "'S' on e6, c5" not in err or "--format fen-s" not in err:
        Fail("the S markers are not named: %r" % err)
    rc, out, err = Run(TOOL, ["convert", "--to", "list", "--format", "fen-s",
                              "1RrB2b1/8/4s3/2s3p1/8/8/8/K6k"], work)
    if rc != 0 or out != b"wKa1 wTb8 wLd8 sKh1 sTc8 sLg8 sSc5e6 sBg5\n" or err:
        Fail("--format fen-s: %d %r %r" % (rc, out, err))
    rc, _, err = Run(EDITOR, ["--format", "fen-s", "--position", "8/8/8/8/8/8/8/S6"], work)
    if rc != 2 or "die 1. Reihe hat 7 statt 8 Felder" not in err:
        Fail("diagedit --format fen-s: %d %r" % (rc, err))
    # Popeye and LaTeX round trips through the tool, the caption data carried.
    popeye = FORMS[0][0]
    rc, out, err = Run(TOOL, ["convert", "--to", "popeye", "-"], work, stdin=popeye.encode())
    if rc != 0 or b"author A. Composer\n" not in out or b"stipulation #2\n" not in out:
        Fail("convert --to popeye: %d %r %r" % (rc, out, err))
    rc, again, err = Run(TOOL, ["convert", "--to", "popeye", "-"], work, stdin=out)
    if rc != 0 or again != out:
        Fail("the Popeye input written does not come back: %r, then %r" % (out, again))
    Ok("%d forms read into the same board from the command line, standard input and a batch"
       % len(FORMS))


def CaptionFromText():
    work = Workdir()
    for name in ("pieces.vec", "chars.vec", "caption.vec", "caption.ttc"):
        shutil.copy(os.path.join(SOURCE, "data", name), work)
    cases = [
        # (text, the same diagram by its options)
        ("beginproblem\nauthor A. Composer\nauthor B. Second\norigin Die Schwalbe 2026\n"
         "stipulation #2\npieces white kh1 qd1 black kd7\nendproblem\n",
         ["wKh1 wDd1 sKd7", "--author", "A. Composer", "--author", "B. Second", "--source",
          "Die Schwalbe 2026", "--stipulation", "#2"]),
        ("\\begin{diagram}\n\\author{Brand, Thomas}\n\\stip{h\\#2}\n"
         "\\pieces{wKd1, sKh8}\n\\end{diagram}\n",
         # the stipulation as it reads: LaTeX's escape of its # is not printed
         ["wKd1 sKh8", "--author", "Thomas Brand", "--stipulation", "h#2"]),
    ]
    batch = []
    for i, (text, options) in enumerate(cases):
        rc, _, err = Run(TOOL, ["render", "-", "-o", "text%d.png" % i, "--dpi", "150"], work,
                         stdin=text.encode())
        if rc != 0 or "leaves out the author" in err or "the stipulation" in err:
            Fail("render - of %r as a printed diagram: %d %r" % (text, rc, err))
        rc, _, err = Run(TOOL, ["render"] + options[:1] + ["-o", "opt%d.png" % i, "--dpi", "150"]
                         + options[1:], work)
        if rc != 0:
            Fail("render %r: %d %r" % (options, rc, err))
        if ReadBytes(os.path.join(work, "text%d.png" % i)) != ReadBytes(
                os.path.join(work, "opt%d.png" % i)):
            Fail("the caption of %r is not that of %r" % (text, options))
        rc, _, err = Run(TOOL, ["render", "-", "-o", "text%d.pcx" % i], work, stdin=text.encode())
        if rc != 0 or "note: the diagram leaves out the author" not in err:
            Fail("the PCX of %r does not say what it leaves out: %d %r" % (text, rc, err))
    # The stipulation given as an option wins over the text's.
    rc, _, err = Run(TOOL, ["render", "-", "-o", "over.png", "--dpi", "150", "--stipulation",
                            "#2"], work, stdin=cases[1][0].encode())
    rc2, _, err2 = Run(TOOL, ["render", "wKd1 sKh8", "-o", "over_want.png", "--dpi", "150",
                              "--author", "Thomas Brand", "--stipulation", "#2"], work)
    if rc != 0 or rc2 != 0 or ReadBytes(os.path.join(work, "over.png")) != ReadBytes(
            os.path.join(work, "over_want.png")):
        Fail("--stipulation does not win over the text's: %r %r" % (err, err2))
    # A batch line of a one-line LaTeX text, as an SVG and a PNG.
    one = "\\pieces{wKd1, sKh8} \\stip{h\\#2}"
    with open(os.path.join(work, "cap.txt"), "w") as f:
        f.write("%s\tb.png\n" % one)
    rc, _, err = Run(TOOL, ["render", "--batch", "cap.txt", "--dpi", "150"], work)
    rc2, _, err2 = Run(TOOL, ["render", "wKd1 sKh8", "-o", "b_want.png", "--dpi", "150",
                              "--stipulation", "h#2"], work)
    if rc != 0 or rc2 != 0 or ReadBytes(os.path.join(work, "b.png")) != ReadBytes(
            os.path.join(work, "b_want.png")):
        Fail("a batch line's caption from its text: %d %r %r" % (rc, err, err2))
    Ok("printed diagrams carry the author, source and stipulation of the texts")


def LatexCompiles():
    pdflatex = shutil.which("pdflatex")
    if pdflatex is None:
        Fail("pdflatex is missing (texlive-latex-base, texlive-games in the test group)")
    work = Workdir()
    blocks = []
    for args, stdin in ((["convert", "--to", "latex", "wKe1 sDUc7 nTLf8 wSRd4 sKe8 wBa2b2"], None),
                        (["convert", "--to", "latex", "-"], FORMS[0][0].encode()),
                        (["convert", "--to", "latex", "-"],
                         b"Anfangproblem\nAutor Unbekannt\nQuelle Die Schwalbe 1990\n"
                         b"Forderung h#2\nSteine Weiss Ka3 Schwarz Kb1 Gc3\nEnde\n"),
                        (["convert", "--to", "latex", "4k3/8/8/3'x4/8/8/8/4K3 {marks=d5}"], None)):
        rc, out, err = Run(TOOL, args, work, stdin=stdin)
        if rc != 0:
            Fail("diagram %s: %d %r" % (args, rc, err))
        blocks.append(out.decode())
    if "\\author{Composer, A.}" not in blocks[1] or "\\stip{\\#2}" not in blocks[1]:
        Fail("the LaTeX block of a Popeye input lacks its author or stipulation: %r" % blocks[1])
    with open(os.path.join(work, "sheet.tex"), "w") as f:
        f.write("\\documentclass{article}\n\\usepackage{diagram}\n\\begin{document}\n%s"
                "\\end{document}\n" % "\n".join(blocks))
    result = subprocess.run([pdflatex, "-interaction=nonstopmode", "-halt-on-error", "sheet.tex"],
                            cwd=work, capture_output=True, timeout=240)
    log = result.stdout.decode("utf-8", "replace")
    if result.returncode != 0 or not os.path.exists(os.path.join(work, "sheet.pdf")):
        Fail("pdflatex on the written blocks: exit code %d\n%s" % (result.returncode, log[-3000:]))
    if "Wrong number" in log or "Undefined control sequence" in log:
        Fail("pdflatex complains: %s" % log[-3000:])
    Ok("pdflatex compiles the diagram blocks that convert --to latex writes")


def main():
    global EDITOR, TOOL, SOURCE
    if len(sys.argv) != 3:
        Fail("usage: test_notations_typed.py <path-to-diagedit> <source-dir>")
    EDITOR = os.path.abspath(sys.argv[1])
    TOOL = os.path.join(os.path.dirname(EDITOR), "diagram")
    SOURCE = sys.argv[2]
    if not os.path.exists(TOOL):
        Fail("no diagram beside %s" % EDITOR)
    scratch = tempfile.tempdir
    tempfile.tempdir = tempfile.mkdtemp(prefix="notations_e2e_")
    try:
        ArgumentsAsTyped()
        FormsEverywhere()
        CaptionFromText()
        LatexCompiles()
    finally:
        shutil.rmtree(tempfile.tempdir, ignore_errors=True)
        tempfile.tempdir = scratch
    print("PASS", flush=True)


if __name__ == "__main__":
    main()
