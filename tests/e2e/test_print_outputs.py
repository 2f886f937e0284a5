#!/usr/bin/python3
"""End-to-end runs of the print outputs of the command-line tool, each file judged by an
independent reader.

Usage: test_print_outputs.py <path-to-diagram> <source-dir>

One varied board (every piece type, colour and rotation, a character, marked squares) goes to
SVG, PDF, EPS and a PNG drawn at a size. The SVG is rendered by rsvg-convert and by headless
Chromium, which must give the same picture; the PDF is checked by qpdf --check, holds no image
(pdfimages -list) and no font (pdffonts), is rendered by pdftoppm and included by a pdflatex
document; the EPS is rendered by Ghostscript within its bounding box; the PNG is read by
Pillow with its resolution. Every rendering at 640 x 640 is compared cell by cell with the PCX
of the same board, and a board with one piece turned must fail that comparison. A batch with
caption fields, and the refusals of the command line, are checked too.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

from PIL import Image, ImageChops

TOOL = SOURCE = None
BOARD = ("wKe1 wDd1 wTa1 wLc1 wSb1 wBa2 sKe8 sDRd8 sTUa8 sLLc8 sSb8 sBh7 nSe4 nDRd5 "
         "nLUf5 wTLg3")
FEN_EXTRA = None  # set in main: the same board in Fairy FEN with a character and marks
# The bitmap's widths of marks, characters and hatching, to compare with its picture
# (millimetres at the 45 mm board): 2 of 80 pixels a square, a capital 20 pixels tall, and 20
# diagonals a square a pixel wide.
LIKE_BITMAP = ["--mark-width", "0.140625", "--char-height", "1.40625", "--dark-squares",
               "hatch:20:0.0497"]
CELL_BOUND = 0.95  # set from measurement: the worst cell of any reader agrees in 97.9% or more


def Fail(message):
    print("FAIL: " + message, flush=True)
    sys.exit(1)


def Ok(message):
    print("ok: " + message, flush=True)


def Run(args, cwd):
    """diagram with args; a command other than convert is render."""
    if args[0] not in ("render", "convert"):
        args = ["render"] + args
    r = subprocess.run([TOOL] + args, cwd=cwd, capture_output=True, timeout=120)
    return r.returncode, r.stdout, r.stderr.decode("utf-8", "replace")


def Reader(args, cwd, what):
    r = subprocess.run(args, cwd=cwd, capture_output=True, timeout=120)
    if r.returncode != 0:
        Fail("%s: %s failed: %s" % (what, args[0], r.stderr.decode("utf-8", "replace")[-500:]))
    return r.stdout.decode("utf-8", "replace")


def Diagram(args, cwd, code=0, what=None):
    rc, out, err = Run(args, cwd)
    if rc != code:
        Fail("diagram %s: exit code %d, expected %d: %s" % (" ".join(args), rc, code, err))
    if what is not None and what not in err:
        Fail("diagram %s: the message %r does not say %r" % (" ".join(args), err, what))
    return out


def Grey640(path, what):
    im = Image.open(path).convert("L")
    if abs(im.width - 640) > 2 or abs(im.height - 640) > 2:
        Fail("%s: rendered %s, expected 640 x 640" % (what, im.size))
    return im.resize((640, 640), Image.BILINEAR) if im.size != (640, 640) else im


def Cells(im, pcx):
    """The share of agreeing pixels of every cell (ink below grey 128 against the PCX's ink)."""
    a, b = im.load(), pcx.load()
    shares = []
    for cy in range(8):
        for cx in range(8):
            agree = 0
            for y in range(cy * 80, cy * 80 + 80):
                for x in range(cx * 80, cx * 80 + 80):
                    agree += (a[x, y] < 128) == (b[x, y] == 0)
            shares.append(agree / 6400)
    return shares


def ExpectCellsAgree(im, pcx, what):
    shares = Cells(im, pcx)
    worst = min(shares)
    k = shares.index(worst)
    if worst < CELL_BOUND:
        Fail("%s: cell %s agrees with the PCX in %.1f%% of its pixels only"
             % (what, "abcdefgh"[k % 8] + str(8 - k // 8), 100 * worst))
    Ok("%s at 640 x 640: every cell agrees with the PCX, the worst in %.1f%%" % (what, 100 * worst))


def Chromium(svg, work):
    """The SVG as headless Chromium draws it in a page of 640 x 640 CSS pixels."""
    page = os.path.join(work, "page.html")
    with open(page, "w") as f:
        f.write('<!DOCTYPE html><html><body style="margin:0;background:#fff">'
                '<img src="%s" style="display:block;width:640px;height:640px"></body></html>'
                % os.path.basename(svg))
    shot = os.path.join(work, "chromium.png")
    args = ["chromium", "--headless", "--disable-gpu", "--no-first-run",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--user-data-dir=" + os.path.join(work, "profile"), "--hide-scrollbars",
            "--force-device-scale-factor=1", "--window-size=640,640", "--screenshot=" + shot,
            "file://" + page]
    if os.geteuid() == 0:
        args.insert(1, "--no-sandbox")
    Reader(args, work, "chromium")
    return shot


def Formats(work):
    pcx = os.path.join(work, "ref.pcx")
    Diagram([FEN_EXTRA, "-o", pcx], work)
    ref = Image.open(pcx).convert("L")

    # SVG: rsvg-convert and Chromium, each against the PCX and against each other.
    Diagram([FEN_EXTRA, "-o", "d.svg"] + LIKE_BITMAP, work)
    svg = open(os.path.join(work, "d.svg")).read()
    if "<image" in svg or "<text" in svg or "font" in svg.lower():
        Fail("d.svg holds an image, a text or a font")
    if not re.search(r'width="45mm"', svg) and not re.search(r'width="45(\.0+)?mm"', svg):
        Fail("d.svg is not 45 mm wide: " + svg[:300])
    Reader(["rsvg-convert", "-w", "640", "-h", "640", "-b", "white", "-o", "rsvg.png", "d.svg"],
           work, "d.svg")
    rsvg = Grey640(os.path.join(work, "rsvg.png"), "rsvg-convert")
    ExpectCellsAgree(rsvg, ref, "SVG by rsvg-convert")
    chrome = Grey640(Chromium(os.path.join(work, "d.svg"), work), "chromium")
    ExpectCellsAgree(chrome, ref, "SVG by Chromium")
    same = Cells(chrome, rsvg.point(lambda v: 0 if v < 128 else 255).convert("1"))
    if min(same) < CELL_BOUND:
        Fail("rsvg-convert and Chromium draw different pictures (a cell agrees in %.1f%%)"
             % (100 * min(same)))
    Ok("rsvg-convert and Chromium draw the same picture")

    # PDF: well formed, paths only, rendered, and included by LaTeX.
    Diagram([FEN_EXTRA, "-o", "d.pdf"] + LIKE_BITMAP, work)
    Reader(["qpdf", "--check", "d.pdf"], work, "d.pdf")
    images = Reader(["pdfimages", "-list", "d.pdf"], work, "d.pdf").strip().splitlines()
    if len(images) != 2:
        Fail("d.pdf holds images: %s" % images[2:])
    fonts = Reader(["pdffonts", "d.pdf"], work, "d.pdf").strip().splitlines()
    if len(fonts) != 2:
        Fail("d.pdf holds fonts: %s" % fonts[2:])
    Reader(["pdftoppm", "-gray", "-scale-to-x", "640", "-scale-to-y", "640", "-singlefile",
            "d.pdf", "poppler"], work, "d.pdf")
    ExpectCellsAgree(Grey640(os.path.join(work, "poppler.pgm"), "pdftoppm"), ref, "PDF by pdftoppm")
    size = os.path.getsize(os.path.join(work, "d.pdf"))
    Ok("d.pdf passes qpdf --check, holds no image and no font, %d bytes" % size)
    with open(os.path.join(work, "sheet.tex"), "w") as f:
        f.write("\\documentclass{article}\\usepackage{graphicx}\\begin{document}\n"
                "\\includegraphics{d.pdf}\\quad\\includegraphics[width=3cm]{d.pdf}\n"
                "\\end{document}\n")
    Reader(["pdflatex", "-interaction=nonstopmode", "-halt-on-error", "sheet.tex"], work,
           "pdflatex")
    Reader(["qpdf", "--check", "sheet.pdf"], work, "sheet.pdf")
    Ok("a pdflatex document including d.pdf compiles")

    # EPS: Ghostscript within the bounding box of 45 mm (127.56 points).
    Diagram([FEN_EXTRA, "-o", "d.eps"] + LIKE_BITMAP, work)
    eps = open(os.path.join(work, "d.eps"), "rb").read().decode("latin-1")
    box = re.search(r"%%BoundingBox: (\d+) (\d+) (\d+) (\d+)", eps)
    if not box or [int(v) for v in box.groups()] != [0, 0, 128, 128]:
        Fail("d.eps: bounding box %s, expected 0 0 128 128" % (box.group(0) if box else None))
    # Ghostscript turns it into a PDF, in which pdfimages finds no image.
    Reader(["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-sDEVICE=pdfwrite",
            "-o", "eps.pdf", "d.eps"], work, "d.eps")
    if len(Reader(["pdfimages", "-list", "eps.pdf"], work, "eps.pdf").strip().splitlines()) != 2:
        Fail("d.eps draws an image")
    Reader(["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-sDEVICE=pnggray",
            "-r%.4f" % (4 * 640 / 45 * 25.4), "-o", "gs.png", "d.eps"], work, "d.eps")
    # Ghostscript draws every line at least a device pixel wide and widens fills a little: at
    # 640 pixels the hatching would be twice as dark. Drawn at four times the size and averaged
    # down, its lines keep their width.
    big = Image.open(os.path.join(work, "gs.png")).convert("L")
    # The bounding box is rounded up to whole points: the picture is at its top left.
    if not (2560 <= big.width <= 2572 and 2560 <= big.height <= 2572):
        Fail("Ghostscript rendered d.eps as %s, expected 2560 x 2560 and its rounding" % (big.size,))
    big = big.crop((0, 0, 2560, 2560))
    ExpectCellsAgree(big.resize((640, 640), Image.BOX), ref, "EPS by Ghostscript")
    bbox = subprocess.run(["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=bbox",
                           "d.eps"], cwd=work, capture_output=True, text=True).stderr
    # (measured by Ghostscript's bbox device at its own resolution: a tenth of a point slack)
    ink = re.search(r"%%HiResBoundingBox: ([-\d.]+) ([-\d.]+) ([-\d.]+) ([-\d.]+)", bbox)
    if not ink or not all(-0.1 <= float(v) <= 128.1 for v in ink.groups()):
        Fail("d.eps: the ink's box %s lies outside the bounding box" % bbox)
    Ok("d.eps has the bounding box 0 0 128 128 and its ink inside")

    # The PNG drawn at a size, with its resolution recorded.
    Diagram([FEN_EXTRA, "-o", "d.png", "--size", "640px"] + LIKE_BITMAP, work)
    png = Image.open(os.path.join(work, "d.png"))
    dpi = png.info.get("dpi", (0, 0))
    if png.mode != "L" or png.size != (640, 640) or abs(dpi[0] - 361.2) > 0.5:
        Fail("d.png: %s %s at %s dpi, expected 640 x 640 grey at 361 dpi" % (png.mode, png.size, dpi))
    ExpectCellsAgree(png, ref, "PNG --size 640px")
    greys = set(png.getdata())
    if len(greys) < 16:
        Fail("d.png has %d grey levels: not smooth" % len(greys))
    Diagram([FEN_EXTRA, "-o", "d300.png", "--dpi", "300"], work)
    im = Image.open(os.path.join(work, "d300.png"))
    if im.size != (532, 532) or round(im.info["dpi"][0]) != 300:
        Fail("d300.png: %s at %s, expected 532 x 532 at 300 dpi" % (im.size, im.info.get("dpi")))
    Ok("the PNG at 300 dpi is 532 pixels for 45 mm and says 300 dpi")

    # A piece turned in the drawing but not in the PCX fails the comparison.
    turned = FEN_EXTRA.replace("/RNBQK3", "/*1RNBQK3", 1)
    if turned == FEN_EXTRA:
        Fail("the test board has no rook on a1 to turn")
    Diagram([turned, "-o", "t.svg"] + LIKE_BITMAP, work)
    Reader(["rsvg-convert", "-w", "640", "-h", "640", "-b", "white", "-o", "t.png", "t.svg"], work,
           "t.svg")
    if min(Cells(Grey640(os.path.join(work, "t.png"), "t.svg"), ref)) >= CELL_BOUND:
        Fail("a rook turned a quarter is not caught by the cell comparison")
    Ok("a rook turned a quarter fails the cell comparison")


def BatchAndRefusals(work):
    batch = os.path.join(work, "batch.txt")
    with open(batch, "w") as f:
        f.write("wKe1 sKe8\t\tstipulation=#2\tauthor=A. Autor\n")
        f.write("wKe1 sKe8 wDd1\tqueen.svg\tnumber=2\tline=Circe\n")
        f.write("wKe1 sKe8\tbad.pdf\tcolour=red\n")
        f.write("wKe1 sKe8\tplain.pcx\tstipulation=#2\n")
        f.write("wKe1 sKe8\tplain.png\tnumber=3\n")
    out = os.path.join(work, "out")
    os.mkdir(out)
    rc, _, err = Run(["render", "--batch", batch, "-d", out, "--type", "pdf", "--frame",
                      "--count"], work)
    if rc != 1 or "batch.txt:3: unknown caption field 'colour'" not in err:
        Fail("batch: exit %d, %r" % (rc, err))
    for where, name in ((4, "plain.pcx"), (5, "plain.png")):
        if "batch.txt:%d: %s: caption fields apply to the print outputs" % (where, name) not in err:
            Fail("batch: a caption field on a picture without a caption: %r" % err)
    if sorted(os.listdir(out)) != ["0001.pdf", "queen.svg"]:
        Fail("batch wrote %s" % sorted(os.listdir(out)))
    Reader(["qpdf", "--check", os.path.join(out, "0001.pdf")], work, "0001.pdf")
    Reader(["rsvg-convert", "-o", os.path.join(work, "q.png"), os.path.join(out, "queen.svg")],
           work, "queen.svg")
    Ok("a batch with caption fields writes PDF and SVG; an unknown field fails its line")

    for args, code, said in [
        (["wKe1", "-o", "x.pcx", "--frame"], 2, "print options apply to SVG"),
        (["wKe1", "-o", "x.png", "--frame"], 2, "needs --dpi N or --size"),
        (["wKe1", "-o", "x.png", "--dpi", "300", "--scale", "2"], 2, "--scale"),
        (["wKe1", "-o", "x.pdf", "--size", "600px"], 2, "px applies to PNG only"),
        (["wKe1", "-o", "x.svg", "--dpi", "300"], 2, "--dpi applies to a PNG drawn for print"),
        (["wKe1", "-o", "x.eps", "--scale", "2"], 2, "--scale applies to PNG pictures only"),
        (["wKe1", "-o", "x.pdf", "--size", "45"], 2, "mm, cm, in, pt or px"),
        (["wKe1", "-o", "x.pdf", "--author", "Snow \u2603"], 1, "U+2603"),
    ]:
        Diagram(args, work, code, said)
        if os.path.exists(os.path.join(work, args[2])):
            Fail("diagram render %s left %s behind" % (" ".join(args), args[2]))
    Ok("print options that the output does not take, and a character the face lacks, refused")
    # A repeatable caption option takes one word: the position may follow it.
    Diagram(["--author", "A. Autor", "--author", "B. Bautor", "wKe1 sKe8", "-o", "two.pdf",
             "--line", "Circe", "--line", "Madrasi"], work)
    if not os.path.exists(os.path.join(work, "two.pdf")):
        Fail("no two.pdf")
    Ok("the position may follow --author and --line")


def OutlineFileFaults(work):
    """An outline file that cannot be loaded is named once, as it failed: damaged, or not
    readable with the system's error (a read made to fail by strace), and no file is written."""
    if shutil.which("strace") is None:
        Fail("strace is missing (tools/install-deps.sh test)")
    faulty = tempfile.mkdtemp(prefix="outline_faults_", dir=work)
    for name in ("pieces.vec", "chars.vec", "caption.vec"):
        shutil.copy(os.path.join(work, name), faulty)
    with open(os.path.join(faulty, "chars.vec"), "r+b") as f:
        f.seek(40)
        byte = f.read(1)[0]
        f.seek(40)
        f.write(bytes([byte ^ 0x10]))
    rc, _, err = Run(["wKe1", "-o", "d.pdf"], faulty)
    if rc != 1 or err != "diagram: chars.vec is damaged\n":
        Fail("a damaged chars.vec: exit %d, %r" % (rc, err))
    shutil.copy(os.path.join(work, "chars.vec"), faulty)
    r = subprocess.run(["strace", "-f", "-qq", "-o", os.devnull, "-P",
                        os.path.join(faulty, "pieces.vec"), "-e", "trace=read,pread64", "-e",
                        "inject=read,pread64:error=EIO", TOOL, "render", "wKe1", "-o", "r.pdf"],
                       cwd=faulty, capture_output=True, timeout=120)
    err = r.stderr.decode("utf-8", "replace")
    said = [line for line in err.splitlines() if line.startswith("diagram:")]
    if r.returncode != 1 or said != ["diagram: pieces.vec cannot be read: input/output error"]:
        Fail("pieces.vec that cannot be read: exit %d, %r" % (r.returncode, err))
    if [n for n in os.listdir(faulty) if n.endswith(".pdf") or n.startswith("~")]:
        Fail("a failed print output left %s" % os.listdir(faulty))
    # The caption's faces are read only for a caption: a damaged caption.ttc fails that, named,
    # and leaves a diagram without a caption as it was.
    shutil.copy(os.path.join(work, "pieces.vec"), faulty)
    with open(os.path.join(faulty, "caption.ttc"), "wb") as f:
        f.write(b"ttcf" + bytes(200))
    rc, _, err = Run(["wKe1", "-o", "c.pdf", "--author", "A. Autor"], faulty)
    if rc != 1 or err != "diagram: caption.ttc is damaged\n":
        Fail("a damaged caption.ttc: exit %d, %r" % (rc, err))
    rc, _, err = Run(["wKe1", "-o", "n.pdf", "--frame"], faulty)
    if rc != 0:
        Fail("a diagram without a caption beside a damaged caption.ttc: exit %d, %r" % (rc, err))
    Ok("an outline or caption face file damaged or not readable is named once, as it failed")


def main():
    global TOOL, SOURCE, FEN_EXTRA
    if len(sys.argv) != 3:
        Fail("usage: test_print_outputs.py <path-to-diagram> <source-dir>")
    TOOL, SOURCE = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    work = tempfile.mkdtemp(prefix="print_outputs_")
    for name in ("pieces.bit", "bigfont.fon", "pieces.vec", "chars.vec", "caption.vec",
                 "caption.ttc"):
        shutil.copy(os.path.join(SOURCE, "data", name), work)
    rc, out, err = Run(["convert", BOARD, "--to", "fen"], work)
    if rc != 0:
        Fail("convert: " + err)
    fen = out.decode().strip()
    # A character on h6 and a marked region.
    ranks = fen.split("/")
    ranks[2] = "7'X" if ranks[2] == "8" else Fail("rank 6 of the test board is not empty")
    FEN_EXTRA = "/".join(ranks) + " {marks=c3-d4,g6}"
    Formats(work)
    BatchAndRefusals(work)
    OutlineFileFaults(work)
    shutil.rmtree(work, ignore_errors=True)
    print("PASS", flush=True)


if __name__ == "__main__":
    main()
