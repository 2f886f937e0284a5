#!/usr/bin/python3
"""End-to-end run of the editor's save prompt with the names of the print formats.

Usage: test_editor_print_saves.py <path-to-diagedit> <source-dir>

In the window (as test_editor_window.py drives it) a white king goes on e4, then the board is
saved through Alt+P as x.pdf, x.svg, x.png and X.EPS, and once more as "plain", which must
stay the PCX of today. Every file is opened by an independent reader: the PDF by qpdf --check
and pdfimages -list (no image inside) and pdftoppm; the SVG by rsvg-convert; the PNG by Pillow
(8-bit grey, 300 dpi); the EPS by Ghostscript. The PCX is compared with the expected diagram.
"""

import os
import subprocess
import sys
import time

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import test_editor_window as w  # noqa: E402


def SaveAs(s, name):
    w.Xdotool("key", "alt+p")
    s.Expect("Alt+P opens the file-name prompt for " + name, prompt="")
    w.Xdotool("type", "--delay", "30", name)
    s.Expect("the typed name " + name, prompt=name)
    w.Xdotool("key", "Return")
    s.Expect("Enter saves " + name, prompt=None)
    path = os.path.join(s.workdir, name)
    deadline = time.time() + w.WAIT_SECONDS
    while not os.path.exists(path) and time.time() < deadline:
        time.sleep(0.1)
    if not os.path.exists(path):
        w.Fail("no %s after saving; found %s" % (name, " ".join(sorted(os.listdir(s.workdir)))))
    return path


def Reader(args, what):
    r = subprocess.run(args, capture_output=True, text=True)
    if r.returncode != 0:
        w.Fail("%s: %s failed: %s" % (what, args[0], r.stderr.strip() or r.stdout.strip()))
    return r.stdout


def InkShare(im, column, row):
    """The share of dark pixels in the cell of a rendering of the board alone (row 0 the top)."""
    cw, ch = im.width / 8, im.height / 8
    px = im.load()
    dark = total = 0
    for y in range(int(row * ch) + 2, int((row + 1) * ch) - 2):
        for x in range(int(column * cw) + 2, int((column + 1) * cw) - 2):
            dark += px[x, y] < 128
            total += 1
    return dark / total


def ExpectKingOnE4(png_path, what):
    """A light square with the king (e4) carries ink, an empty light one (e6) none, an empty
    dark one (f4) its hatching. (The white king of the classic design inks 14 % of the cell
    here.)"""
    im = Image.open(png_path).convert("L")
    e4, e6, f4 = InkShare(im, 4, 4), InkShare(im, 4, 2), InkShare(im, 5, 4)
    if not (e4 > 0.1 and e6 < 0.01 and 0.05 < f4 < 0.6):
        w.Fail("%s: ink on e4 %.2f, e6 %.2f, f4 %.2f: not a king on e4 of a hatched board"
               % (what, e4, e6, f4))


def Scenario(s):
    s.ClickSquare("e4")
    s.Put("e4", 0, 0, 0)
    s.Expect("left press on e4 puts a white king")
    work = s.workdir

    pdf = SaveAs(s, "x.pdf")
    Reader(["qpdf", "--check", pdf], "x.pdf")
    images = Reader(["pdfimages", "-list", pdf], "x.pdf").strip().splitlines()
    if len(images) != 2:  # the two header lines and no image
        w.Fail("x.pdf holds images: " + " / ".join(images[2:]))
    Reader(["pdftoppm", "-png", "-r", "400", "-singlefile", pdf, os.path.join(work, "pdf")], "x.pdf")
    ExpectKingOnE4(os.path.join(work, "pdf.png"), "x.pdf")
    print("ok: x.pdf is a PDF of paths", flush=True)

    svg = SaveAs(s, "x.svg")
    Reader(["rsvg-convert", "-d", "400", "-p", "400", "-o", os.path.join(work, "svg.png"), svg], "x.svg")
    ExpectKingOnE4(os.path.join(work, "svg.png"), "x.svg")
    print("ok: x.svg is an SVG", flush=True)

    png = SaveAs(s, "x.png")
    im = Image.open(png)
    dpi = im.info.get("dpi", (0, 0))
    if im.format != "PNG" or im.mode != "L" or round(dpi[0]) != 300:
        w.Fail("x.png is %s %s at %s dpi, expected an 8-bit grey PNG at 300 dpi"
               % (im.format, im.mode, dpi))
    ExpectKingOnE4(png, "x.png")
    print("ok: x.png is a grey PNG at 300 dpi", flush=True)

    eps = SaveAs(s, "X.EPS")
    Reader(["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-sDEVICE=pnggray",
            "-r400", "-o", os.path.join(work, "eps.png"), eps], "X.EPS")
    ExpectKingOnE4(os.path.join(work, "eps.png"), "X.EPS")
    print("ok: X.EPS (upper case) is an EPS", flush=True)

    pcx = SaveAs(s, "plain.pcx")
    w.CheckDiagram(s.data, s.board, pcx)
    print("ok: any other name is the PCX of today", flush=True)


def main():
    if len(sys.argv) != 3:
        w.Fail("usage: test_editor_print_saves.py <path-to-diagedit> <source-dir>")
    editor, source_dir = os.path.abspath(sys.argv[1]), sys.argv[2]
    data = w.ReadData(source_dir)

    def Body(workdir, display):
        session = w.Session(editor, data, workdir, display)
        session.Expect("start screen at scale %d" % session.window.scale)
        Scenario(session)

    w.RunInFreshFolder(source_dir, "diagedit_print_", Body)


if __name__ == "__main__":
    main()
