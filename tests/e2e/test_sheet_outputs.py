#!/usr/bin/python3
"""End-to-end runs of diagram sheet, every sheet judged by independent readers.

Usage: test_sheet_outputs.py <path-to-diagram> <source-dir>

A magazine page of 12 problems (a batch file with caption fields and solutions) is checked by
pdfinfo (pages, paper), qpdf --check, pdffonts (every font embedded and subset), qpdf --qdf
(pure black as a single PDF is: DeviceGray only, no transparency group, the TrimBox of every page
its MediaBox, no creation date) and pdftotext (the title,
the solutions under their numbers in order, the index of authors, the page numbers; the
captions in reading order wherever a single PDF carries its caption as text). Each diagram of a
page is rasterised by poppler and by Ghostscript beside its single PDF (diagram render with the
same caption): its board must agree pixel for pixel. A Popeye input of several problems, a PGN
file of several games and a LaTeX document of several diagrams are set as sheets; pdflatex
includes a page of a sheet; a sheet of 100 diagrams stays under 1 MB and is the same file on a
second run; bad input is named by its
line and leaves no sheet.
"""

import math
import os
import re
import shutil
import subprocess
import sys
import tempfile

from PIL import Image, ImageChops

TOOL = SOURCE = None
DPI = 144  # two pixels a point: a whole point of the page is a whole pixel

# Twelve problems: position, authors, source, stipulation, solution.
PROBLEMS = [
    ("1B6/8/3p4/2nkN3/8/3P4/8/K1Q5", ["Anna Brandt"], "Die Schwalbe 2021", "#2",
     "1.Qc4+! Kxe5 2.Qe4#"),
    ("8/8/8/8/8/2k5/8/K1Q5", ["Karl Lindqvist"], "feenschach 1999", "#3",
     "1.Qb2+ Kc4 2.Ka2 Kc5 3.Qb4#"),
    ("k7/8/1K6/8/8/8/8/7R", ["Anna Brandt", "Pavel Orlov"], "Probleemblad 2003", "#1",
     "1.Rh8#"),
    ("7k/5K2/6Q1/8/8/8/8/8", ["Marta Silva"], "The Problemist 2010", "#1", "1.Qg7#"),
    ("4k3/8/4K3/8/8/8/8/R7", ["Jens Becker"], "Die Schwalbe 2022", "#1", "1.Ra8#"),
    ("6k1/5ppp/8/8/8/8/8/4R1K1", ["Karl Lindqvist"], "Springaren 2015", "#1", "1.Re8#"),
    ("k7/2K5/8/8/8/8/8/1Q6", ["Lea Novak"], "Mat Plus 2018", "#1", "1.Qb7#"),
    ("7k/8/6K1/8/8/8/8/6R1", ["Pavel Orlov"], "Suomen Tehtavaniekat 2001", "#1",
     "1.Rh1#"),
    ("8/8/8/8/8/1k6/8/1K1R4", ["Marta Silva", "Jens Becker"], "StrateGems 2012", "h#2",
     "1.Ka3 Kc2 2.Ka2 Ra1#"),
    ("k7/8/2K5/8/8/8/8/1R6", ["Lea Novak"], "Die Schwalbe 2023", "#2",
     "1.Kb6 Kb8 2.Rh1 Ka8 3.Rh8#"),
    ("4k3/4P3/4K3/8/8/8/8/8", ["Anna Brandt"], "feenschach 2004", "=",
     "1...Kf8 2.Kf6 Ke8"),
    ("7k/7p/8/8/8/8/8/KR6", ["Tomas Weber"], "Problemkiste 2019", "#3",
     "1.Rb8+ Kg7 2.Rb7+ Kg6 3.Rxh7"),
]


def Fail(message):
    print("FAIL: " + message, flush=True)
    sys.exit(1)


def Ok(message):
    print("ok: " + message, flush=True)


def Diagram(args, cwd, code=0, what=None):
    r = subprocess.run([TOOL] + args, cwd=cwd, capture_output=True, timeout=300)
    err = r.stderr.decode("utf-8", "replace")
    if r.returncode != code:
        Fail("diagram %s: exit code %d, expected %d: %s" % (" ".join(args), r.returncode, code,
                                                            err))
    for text in [what] if isinstance(what, str) else (what or []):
        if text not in err:
            Fail("diagram %s: the message %r does not say %r" % (" ".join(args), err, text))
    return err


def Reader(args, cwd, what):
    r = subprocess.run(args, cwd=cwd, capture_output=True, timeout=300)
    if r.returncode != 0:
        Fail("%s: %s failed: %s" % (what, args[0], r.stderr.decode("utf-8", "replace")[-500:]))
    return r.stdout.decode("utf-8", "replace") + r.stderr.decode("utf-8", "replace")


def BatchLine(problem):
    fen, authors, source, stipulation, solution = problem
    fields = ["author=" + a for a in authors] + ["source=" + source,
                                                 "stipulation=" + stipulation,
                                                 "solution=" + solution]
    return fen + "\t\t" + "\t".join(fields)


def WriteFile(work, name, text):
    with open(os.path.join(work, name), "w", encoding="utf-8") as f:
        f.write(text)


def Info(path, work):
    text = Reader(["pdfinfo", path], work, "pdfinfo")
    pages = int(re.search(r"^Pages:\s+(\d+)", text, re.M).group(1))
    size = re.search(r"^Page size:\s+(.*)$", text, re.M).group(1).strip()
    return pages, size


def Text(path, work, page=None, layout=False, raw=False):
    """The text pdftotext gives; with layout, in the order the lines stand on the page (the
    diagrams' captions are text too, drawn after the page's own lines); raw, in the order the
    page draws it."""
    args = ["pdftotext"] + (["-layout"] if layout else []) + (["-raw"] if raw else [])
    if page is not None:
        args += ["-f", str(page), "-l", str(page)]
    return Reader(args + [path, "-"], work, "pdftotext")


def CheckGray(path, work, what):
    """Pure black, as the single PDF is: after qpdf has uncompressed every stream, no object
    but the fonts' programs and character maps sets a colour other than DeviceGray, names a
    transparency group, a soft mask, an opacity or a graphics state; black and white are set as
    "0 g" and "1 g"; every page's TrimBox is its MediaBox; there is no creation date."""
    qdf = os.path.join(work, "gray-qdf.pdf")
    Reader(["qpdf", "--qdf", "--object-streams=disable", path, qdf], work, what)
    whole = open(qdf, "rb").read().decode("latin-1")
    os.remove(qdf)
    text = "\n".join(o for o in re.findall(r"\n\d+ 0 obj\n(.*?)\nendobj", whole, re.S)
                     if "/Length1" not in o and "begincmap" not in o)
    for bad in (r"\brg\b", r"\bRG\b", r"\bk\b", r"\bK\b", r"\bscn?\b", r"\bSCN?\b",
                r"/DeviceRGB", r"/DeviceCMYK", r"/Transparency", r"/Group", r"/SMask",
                r"/ca\b", r"/CA\b", r"\bgs\b", r"/CreationDate"):
        if re.search(bad, text):
            Fail("%s: the PDF holds %s" % (what, bad))
    if not re.search(r"\b0 g\b", text) or not re.search(r"\b1 g\b", text):
        Fail("%s: the PDF sets no DeviceGray black and white" % what)
    pages = [o for o in re.findall(r"\n\d+ 0 obj\n(.*?)\nendobj", whole, re.S)
             if re.search(r"/Type /Page\b", o)]
    if not pages:
        Fail("%s: qpdf --qdf shows no page" % what)
    for page in pages:
        media = re.search(r"/MediaBox \[\s*([\d.\s]+)\]", page)
        trim = re.search(r"/TrimBox \[\s*([\d.\s]+)\]", page)
        if not media or not trim or media.group(1).split() != trim.group(1).split():
            Fail("%s: a page's TrimBox %s, MediaBox %s" % (what, trim and trim.group(1),
                                                           media and media.group(1)))


def CheckReaders(path, work, what):
    """qpdf finds nothing wrong, every font is an embedded subset, and the PDF is pure black."""
    out = Reader(["qpdf", "--check", path], work, what)
    if "WARNING" in out or "No syntax or stream encoding errors" not in out:
        Fail("%s: qpdf --check: %s" % (what, out[-400:]))
    fonts = Reader(["pdffonts", path], work, what).split("\n")[2:]
    rows = [line for line in fonts if line.strip()]
    if not rows:
        Fail("%s: pdffonts lists no font, expected the sheet's text faces" % what)
    for row in rows:
        # name, type ..., emb sub uni object generation: emb is the fifth field from the end.
        if row.split()[-5] != "yes":
            Fail("%s: a font is not embedded: %s" % (what, row))
        if row.split()[-4] != "yes" or not re.match(r"[A-Z]{6}\+", row):
            Fail("%s: a font is embedded whole, not as a subset: %s" % (what, row))
    CheckGray(path, work, what)


def Solutions(text):
    """The numbered paragraphs after the heading Solutions, up to the index or the end."""
    part = text.split("Solutions", 1)[1].split("Index of authors", 1)[0]
    return [line.strip() for line in part.split("\n") if re.match(r"\s*\d+ ", line)]


def Rasters(pdf, work, stem):
    """The pages rasterised in grey by poppler and by Ghostscript: {reader: [paths]}."""
    Reader(["pdftoppm", "-r", str(DPI), "-gray", pdf, os.path.join(work, stem + "_pp")], work,
           "pdftoppm")
    Reader(["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pnggray",
            "-r%d" % DPI, "-sOutputFile=" + os.path.join(work, stem + "_gs-%d.png"), pdf],
           work, "gs")
    out = {}
    for reader in ("pp", "gs"):
        names = sorted((n for n in os.listdir(work) if n.startswith(stem + "_" + reader + "-")),
                       key=lambda n: int(re.search(r"-(\d+)\.", n).group(1)))
        out[reader] = [os.path.join(work, n) for n in names]
    return out


def WholePointPage(pdf, out):
    """A copy of a single PDF whose page reaches right and down to whole points beside its
    picture, as the sheet's whole-point page does: a rasteriser that anchors a page at its lower
    edge (Ghostscript) then sets the picture at the phase the sheet gives it, and one that inks a
    page's last partial pixel whole (poppler) inks the picture's edge as on the sheet. The top
    left corner, and so the picture, stay."""
    with open(pdf, "rb") as f:
        data = f.read()

    def Extend(m):
        x0, y0, x1, y1 = (float(v) for v in m.group(1).split())
        return b"/MediaBox [ 0 %.6f %d %.6f ]" % (y1 - math.ceil(y1 - y0 - 1e-9),
                                                  math.ceil(x1 - 1e-9), y1)

    data, n = re.subn(rb"/MediaBox \[ ([-0-9. ]+) \]", Extend, data)
    if n != 1:
        Fail("%s: no MediaBox found to extend" % pdf)
    with open(out + ".raw", "wb") as f:
        f.write(data)
    # qpdf writes the cross-reference table of the edited file again.
    subprocess.run(["qpdf", out + ".raw", out], capture_output=True, timeout=60)
    if not os.path.exists(out):
        Fail("qpdf could not rewrite %s" % pdf)


def Find(page, single):
    """Where the single picture's ink stands on the page, exactly: (x, y, crop) or None."""
    box = ImageChops.invert(single).getbbox()
    ink = single.crop(box)
    data, width = page.tobytes(), page.width
    first = ink.crop((0, 0, ink.width, 1)).tobytes()
    best = None
    at = data.find(first)
    while at >= 0:
        y, x = divmod(at, width)
        if x + ink.width <= width and y + ink.height <= page.height:
            crop = page.crop((x, y, x + ink.width, y + ink.height))
            hist = ImageChops.difference(crop, ink).histogram()
            differing = sum(hist[1:])
            if best is None or differing < best[0]:
                best = (differing, x, y, crop, hist)
            if differing == 0:
                break
        at = data.find(first, at + 1)
    return best, ink


def FrameRows(im):
    """The rows of the board's frame: those inked across nine tenths of the picture."""
    width = im.width
    px = im.load()
    rows = [y for y in range(im.height)
            if sum(1 for x in range(width) if px[x, y] < 128) > 0.9 * width]
    return rows[0], rows[-1]


def CompareDiagrams(sheet, problems, first, work, stem, readers):
    """Every diagram of the sheet's first page against its single PDF, in the readers named."""
    rasters = Rasters(sheet, work, stem)
    for reader in readers:
        page = Image.open(rasters[reader][0]).convert("L")
        for i, problem in enumerate(problems):
            fen, authors, source, stipulation, _ = problem
            single = os.path.join(work, "%s_%d.pdf" % (stem, i))
            args = ["render", fen, "-o", single, "--number", str(first + i), "--source", source,
                    "--stipulation", stipulation, "--count", "--frame"]
            for a in authors:
                args += ["--author", a]
            Diagram(args, work)
            whole = single[:-4] + "_whole.pdf"
            WholePointPage(single, whole)
            shot = Rasters(whole, work, "%s_%d" % (stem, i))[reader][0]
            found, ink = Find(page, Image.open(shot).convert("L"))
            what = "%s: diagram %d under %s" % (stem, first + i, reader)
            if found is None:
                Fail(what + ": not found on the page")
            differing, x, y, crop, hist = found
            top, bottom = FrameRows(ink)
            board = ImageChops.difference(crop.crop((0, top, ink.width, bottom + 1)),
                                          ink.crop((0, top, ink.width, bottom + 1)))
            if board.getbbox() is not None:
                Fail("%s: the board differs from its single PDF's in %d pixels (at %s)"
                     % (what, sum(board.histogram()[1:]), board.getbbox()))
            # The caption's glyphs are placed by reference on the sheet and drawn in place in a
            # single PDF: one may round an edge pixel the other way, one pixel in a thousand at
            # most (a whole step under Ghostscript, which draws black and white).
            if differing > ink.width * ink.height // 1000:
                Fail("%s: the caption differs from its single PDF's in %d pixels"
                     % (what, differing))
        Ok("%s: %d diagrams of page 1 agree with their single PDFs under %s, the boards pixel "
           "for pixel" % (stem, len(problems), reader))


def Magazine(work):
    WriteFile(work, "magazine.txt", "# A magazine's page\n" +
              "".join(BatchLine(p) + "\n" for p in PROBLEMS))
    Diagram(["sheet", "magazine.txt", "-o", "magazine.pdf", "--title", "Problem page",
             "--index", "authors", "--frame"], work)
    pages, size = Info("magazine.pdf", work)
    if size != "595 x 842 pts (A4)":
        Fail("magazine: page size %r, expected A4" % size)
    CheckReaders("magazine.pdf", work, "magazine")
    text = Text("magazine.pdf", work)
    if not text.lstrip().startswith("Problem page"):
        Fail("magazine: the text does not begin with the title: %r" % text[:80])
    expected = ["%d %s" % (k + 1, p[4]) for k, p in enumerate(PROBLEMS)]
    if Solutions(text) != expected:
        Fail("magazine: solutions %r, expected %r" % (Solutions(text), expected))
    numbers = {}
    for k, p in enumerate(PROBLEMS):
        for a in p[1]:
            numbers.setdefault(a, []).append(str(k + 1))
    # The index's entries, a name and its numbers: the page number and the captions of the
    # diagrams on the index's page (text too) are no entries.
    index = [line.strip() for line in text.split("Index of authors", 1)[1].split("\n")
             if re.match(r"^\D+ \d+(, \d+)*$", line.strip())]
    surname = lambda name: (name.split()[-1], name)
    wanted = ["%s %s" % (a, ", ".join(numbers[a])) for a in sorted(numbers, key=surname)]
    if [re.sub(r"\s+", " ", line) for line in index] != wanted:
        Fail("magazine: index %r, expected %r" % (index, wanted))
    for page in range(1, pages + 1):
        lines = [line.strip() for line in Text("magazine.pdf", work, page, True).split("\n")
                 if line.strip()]
        if not lines or lines[-1] != str(page):
            Fail("magazine: page %d does not end with its number: %r" % (page, lines[-3:]))
    Ok("magazine: %d pages of A4, fonts embedded, the title, %d solutions in order, an index of "
       "%d authors and the page numbers" % (pages, len(PROBLEMS), len(numbers)))
    CompareDiagrams("magazine.pdf", PROBLEMS[:6], 1, work, "magazine", ["gs"])
    # Where a single PDF carries its caption as text, the sheet's captions read in order: in
    # the order the page draws them (pdftotext's own reading order takes a grid of diagrams by
    # its columns, and joins the lines of neighbours that stand level).
    single = Text(os.path.join(work, "magazine_0.pdf"), work)
    if single.strip():
        words = Text("magazine.pdf", work, raw=True).split("Solutions", 1)[0]
        at = 0
        for k, p in enumerate(PROBLEMS):
            for item in [p[1][0], p[2], p[3]]:
                found = words.find(item, at)
                if found < 0:
                    Fail("magazine: the caption %r of problem %d is not in reading order"
                         % (item, k + 1))
                at = found
        Ok("magazine: the captions' authors, sources and stipulations read in order")
    # Captions alike above the board (a number, one author, a source): every board of a page
    # stands at one phase, as a single PDF's does, for poppler too.
    alike = [p for p in PROBLEMS if len(p[1]) == 1][:6]
    WriteFile(work, "alike.txt", "".join(BatchLine(p) + "\n" for p in alike))
    Diagram(["sheet", "alike.txt", "-o", "alike.pdf", "--frame", "--solutions", "none"], work)
    CompareDiagrams("alike.pdf", alike, 1, work, "alike", ["pp", "gs"])


def SolutionPlaces(work):
    """--solutions below and none, --first, the papers and the columns."""
    lines = "".join(BatchLine(p) + "\n" for p in PROBLEMS[:4])
    WriteFile(work, "four.txt", lines)
    Diagram(["sheet", "four.txt", "-o", "below.pdf", "--solutions", "below", "--first", "7"],
            work)
    text = re.sub(r"\s+", " ", Text("below.pdf", work))  # wrapped to the diagram's width
    if "Solutions" in text or any(p[4] not in text for p in PROBLEMS[:4]):
        Fail("--solutions below: %r" % text[:300])
    Diagram(["sheet", "four.txt", "-o", "none.pdf", "--solutions", "none", "--index",
             "authors", "--first", "7"], work)
    text = Text("none.pdf", work)
    if "Solutions" in text or any(p[4] in text for p in PROBLEMS[:4]):
        Fail("--solutions none printed solutions: %r" % text[:300])
    if "Anna Brandt 7, 9" not in re.sub(r"[ \t]+", " ", text):
        Fail("--first 7: the index does not number from 7: %r" % text)
    Ok("the solutions under each diagram or none; --first numbers the index from 7")
    for paper, size in (("a5", "420 x 595 pts (A5)"), ("letter", "612 x 792 pts (letter)")):
        Diagram(["sheet", "four.txt", "-o", paper + ".pdf", "--paper", paper], work)
        if Info(paper + ".pdf", work)[1] != size:
            Fail("--paper %s: %r" % (paper, Info(paper + ".pdf", work)))
    Diagram(["sheet", "four.txt", "-o", "cols.pdf", "--paper", "a5", "--columns", "9"], work, 2,
            "9 columns leave")
    if os.path.exists(os.path.join(work, "cols.pdf")):
        Fail("--columns 9 on A5 wrote a sheet")
    # Standard output (test_sheet_refusals.py checks it with readers of its own).
    r = subprocess.run([TOOL, "sheet", "four.txt", "-o", "-"], cwd=work, capture_output=True,
                       timeout=120)
    if r.returncode != 0 or not r.stdout.startswith(b"%PDF-"):
        Fail("a sheet on standard output: %s" % r.stderr.decode("utf-8", "replace"))
    with open(os.path.join(work, "four.txt"), "rb") as f:
        r = subprocess.run([TOOL, "sheet", "-", "-o", "stdin.pdf"], cwd=work, stdin=f,
                           capture_output=True, timeout=120)
    if r.returncode != 0 or Solutions(Text("stdin.pdf", work)) != [
            "%d %s" % (k + 1, p[4]) for k, p in enumerate(PROBLEMS[:4])]:
        Fail("a sheet of standard input: %s" % r.stderr.decode("utf-8", "replace"))
    Ok("A5 and letter paper; too many columns refused; standard input read, standard output "
       "written")


def SeveralProblems(work):
    popeye = ("beginproblem\nauthor Anna Brandt\norigin Die Schwalbe 2021\n"
              "pieces white kb6 rh1 black ka8\nstipulation #1\nnextproblem\n"
              "author Karl Lindqvist\npieces white kc7 qb1 black ka8\nstipulation #1\n"
              "nextproblem\nauthor Anna Brandt; Pavel Orlov\nremark nextproblem in a remark\n"
              "pieces white kg6 rg1 black kh8\nstipulation #1\nendproblem\n")
    WriteFile(work, "problems.pop", popeye)
    Diagram(["sheet", "problems.pop", "-o", "popeye.pdf", "--index", "authors"], work)
    index = re.sub(r"[ \t]+", " ", Text("popeye.pdf", work))
    for entry in ("Anna Brandt 1, 3", "Karl Lindqvist 2", "Pavel Orlov 3"):
        if entry not in index:
            Fail("Popeye input of 3 problems: the index lacks %r: %r" % (entry, index))
    out = os.path.join(work, "batch_out")
    Diagram(["render", "--batch", "problems.pop", "--type", "svg", "--out-dir", out], work)
    if sorted(os.listdir(out)) != ["0001.svg", "0002.svg", "0003.svg"]:
        Fail("a batch of a Popeye input of 3 problems wrote %r" % sorted(os.listdir(out)))
    Ok("a Popeye input of 3 problems (nextproblem) as a sheet and as a batch")

    pgn = "".join('[Event "Game %d"]\n[SetUp "1"]\n[FEN "%s w - - 0 1"]\n\n%s *\n\n'
                  % (k + 1, p[0], p[4]) for k, p in enumerate(PROBLEMS[:3]))
    WriteFile(work, "games.pgn", pgn)
    Diagram(["sheet", "games.pgn", "-o", "games.pdf"], work)
    got = Solutions(Text("games.pdf", work))
    want = ["%d %s" % (k + 1, p[4]) for k, p in enumerate(PROBLEMS[:3])]
    if got != want:
        Fail("PGN of 3 games: solutions %r, expected %r" % (got, want))
    Ok("a PGN file of 3 games as a sheet, the moves as solutions")

    tex = ["\\documentclass{article}\n\\usepackage{diagram}\n\\begin{document}\n",
           "% \\begin{diagram} in a comment is no diagram\n"]
    for p in PROBLEMS[:3]:
        fen = p[0]
        tex.append("\\begin{diagram}\n\\author{%s}\n\\source{%s}\n\\fen{%s}\n\\stip{%s}\n"
                   "\\sol{%s}\n\\end{diagram}\n\\hfill\n"
                   % ("; ".join("%s, %s" % tuple(reversed(a.rsplit(" ", 1))) for a in p[1]),
                      p[2], fen, p[3].replace("#", "\\#"),
                      p[4].replace("x", "\\x ")))
    tex.append("\\putsol\n\\end{document}\n")
    WriteFile(work, "diagrams.tex", "".join(tex))
    Diagram(["sheet", "diagrams.tex", "-o", "latex.pdf", "--index", "authors"], work)
    text = Text("latex.pdf", work)
    if Solutions(text) != want:
        Fail("LaTeX document of 3 diagrams: solutions %r, expected %r" % (Solutions(text), want))
    if "Pavel Orlov 3" not in re.sub(r"[ \t]+", " ", text):
        Fail("LaTeX document of 3 diagrams: the index lacks Pavel Orlov 3: %r" % text)
    Ok("a LaTeX document of 3 diagrams as a sheet, \\sol as solutions, \\author in the index")


def LatexIncludes(work):
    tex = ("\\documentclass{article}\n\\usepackage{graphicx}\n\\begin{document}\n"
           "\\includegraphics[page=2,width=0.8\\textwidth]{big.pdf}\n\\end{document}\n")
    WriteFile(work, "include.tex", tex)
    r = subprocess.run(["pdflatex", "-interaction=batchmode", "-halt-on-error", "include.tex"],
                       cwd=work, capture_output=True, timeout=300)
    if r.returncode != 0:
        with open(os.path.join(work, "include.log"), encoding="latin-1") as f:
            Fail("pdflatex could not include page 2 of a sheet: " + f.read()[-600:])
    if Info("include.pdf", work)[0] != 1:
        Fail("pdflatex: the document of one included page has %d pages"
             % Info("include.pdf", work)[0])
    Ok("pdflatex includes page 2 of a sheet")


def Hundred(work):
    lines = "".join(BatchLine(PROBLEMS[k % len(PROBLEMS)]) + "\n" for k in range(100))
    WriteFile(work, "hundred.txt", lines)
    Diagram(["sheet", "hundred.txt", "-o", "big.pdf", "--index", "authors"], work)
    size = os.path.getsize(os.path.join(work, "big.pdf"))
    pages = Info("big.pdf", work)[0]
    if size >= 1 << 20:
        Fail("a sheet of 100 diagrams takes %d bytes, expected under 1 MB" % size)
    CheckReaders("big.pdf", work, "100 diagrams")
    # The file's identity is worked out from its content: the same sheet is the same file.
    Diagram(["sheet", "hundred.txt", "-o", "again.pdf", "--index", "authors"], work)
    with open(os.path.join(work, "big.pdf"), "rb") as a, \
            open(os.path.join(work, "again.pdf"), "rb") as b:
        if a.read() != b.read():
            Fail("100 diagrams: a second run of the same sheet wrote another file")
    got = Solutions(Text("big.pdf", work))
    if [s.split(" ", 1)[0] for s in got] != [str(k + 1) for k in range(100)]:
        Fail("100 diagrams: the solutions are not numbered 1 to 100")
    Ok("100 diagrams on %d pages in %d bytes, every solution under its number, the same file "
       "twice" % (pages, size))


def BadInput(work):
    good = [BatchLine(p) for p in PROBLEMS[:4]]
    long_source = "source=" + " ".join(["Zeitschrift"] * 8)
    cases = [
        # name, lines, exit code, messages, whether a sheet is written
        ("unreadable", good[:2] + ["8/8/8/8/8/8/8/9\t\tauthor=X"] + good[2:], 1,
         ["unreadable.txt:3:", "1 problem could not be set; no sheet written"], False),
        ("nocaption", good[:1] + ["4k3/8/8/8/8/8/8/4K3"] + good[1:], 0,
         ["nocaption.txt:2: warning: the position has no caption"], True),
        # A caption line longer than the column wraps at its spaces within the board's width,
        # as in a single diagram: the sheet is set. (A word longer than the column is refused:
        # test_sheet_refusals.py.)
        ("toolong", good[:1] + ["4k3/8/8/8/8/8/8/4K3\t\t" + long_source] + good[1:], 0,
         [], True),
        ("badfield", good[:3] + ["4k3/8/8/8/8/8/8/4K3\t\tcolour=red"], 1,
         ["badfield.txt:4: unknown caption field 'colour'"], False),
    ]
    for name, lines, code, messages, written in cases:
        WriteFile(work, name + ".txt", "\n".join(lines) + "\n")
        target = os.path.join(work, name + ".pdf")
        with open(target, "wb") as f:
            f.write(b"an older file")
        Diagram(["sheet", name + ".txt", "-o", name + ".pdf"], work, code, messages)
        with open(target, "rb") as f:
            older = f.read() == b"an older file"
        if written == older:
            Fail("%s: the sheet was %s" % (name, "not written" if written else "written"))
        leftovers = [n for n in os.listdir(work) if n.startswith(name + ".pdf.")]
        if leftovers:
            Fail("%s: left behind %r" % (name, leftovers))
    pgn = ('[Event "a"]\n[FEN "4k3/8/8/8/8/8/8/4K3 w - - 0 1"]\n\n*\n\n'
           '[Event "b"]\n[White "no position"]\n\n1.e4 *\n\n'
           '[Event "c"]\n[FEN "4k3/8/8/8/8/8/8/R3K3 w - - 0 1"]\n\n*\n')
    WriteFile(work, "bad.pgn", pgn)
    Diagram(["sheet", "bad.pgn", "-o", "badpgn.pdf"], work, 1, ["bad.pgn:6:", "no FEN tag"])
    if os.path.exists(os.path.join(work, "badpgn.pdf")):
        Fail("a PGN file with a game without its position gave a sheet")
    Ok("bad input named by its line; no sheet that lacks a problem, an older file kept")


def main():
    global TOOL, SOURCE
    if len(sys.argv) != 3:
        Fail("usage: test_sheet_outputs.py <path-to-diagram> <source-dir>")
    TOOL, SOURCE = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    os.environ["LC_ALL"] = "C.UTF-8"
    work = tempfile.mkdtemp(prefix="sheet_outputs_")
    for name in ("pieces.vec", "chars.vec", "caption.vec"):
        shutil.copy(os.path.join(SOURCE, "data", name), work)
    Magazine(work)
    SolutionPlaces(work)
    SeveralProblems(work)
    Hundred(work)
    LatexIncludes(work)
    BadInput(work)
    shutil.rmtree(work, ignore_errors=True)
    print("PASS", flush=True)


if __name__ == "__main__":
    main()
