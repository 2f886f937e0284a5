#!/usr/bin/python3
"""The print outputs as a press takes them, judged by the raster programs a printer or an
imagesetter runs: Ghostscript and poppler, in black and white as a printer's RIP, and in grey.

Usage: test_print_press.py <path-to-diagram> <source-dir>

- Every option combination of a table (captions above and under the board, frame,
  coordinates, flip, board sizes) is drawn on an empty board with solid dark squares and
  rasterised by both programs at 600 dpi: each of the 32 dark squares is a whole block of its
  size on one regular grid, the light squares are white, and the caption's ink stays off it.
  The same table goes through the EPS, whose exact and integer boxes Ghostscript's bbox device
  checks.
- The hatching's bands lie at the same phase in every dark square, wherever the board stands.
- The ink share of an empty hatched dark square agrees between the programs at 600 and 1,200
  dpi, and with a grey rasterisation.
- Every piece in every colour and rotation, and every dark-square style, is drawn by both
  programs alike.
- Even strokes: no line or paper gap of a piece under 0.1 mm at the 45 mm board, the white
  pieces' outlines of like weight.
- The markers of the web diagrammers' letters a third of a square across, round where round.
- Pure black: the PDF speaks DeviceGray only, with no transparency group and its TrimBox; the
  EPS setgray; the SVG #000 and #fff.
- The caption is text: pdftotext gives it back, pdffonts lists its faces as embedded subsets in
  the styles of a magazine's caption; the SVG keeps curves and carries it in <title> and
  <desc>; twins, condition and legend come from the options, batch fields and Popeye's notes.
- --width 45mm gives a picture that pdflatex measures 45 mm wide.
- A caption line wraps to the board's width and never widens the picture.
"""

import math
import os
import re
import shutil
import subprocess
import sys
import tempfile

from PIL import Image, ImageFilter

Image.MAX_IMAGE_PIXELS = None
TOOL = SOURCE = None
EMPTY = "8/8/8/8/8/8/8/8"
MM = 72 / 25.4  # points a millimetre
# The layouts: each a name and its options; every one must leave the board whole.
LAYOUTS = [
    ("plain", []),
    ("author", ["--author", "A. Composer"]),
    ("source", ["--source", "Die Schwalbe 2026"]),
    ("number, two authors, source, award",
     ["--number", "1234", "--author", "A. Composer", "--author", "B. Setter", "--source",
      "Die Schwalbe", "--award", "1. Preis"]),
    ("stipulation", ["--stipulation", "#2"]),
    ("count", ["--count"]),
    ("stipulation and count", ["--stipulation", "h#2", "--count"]),
    ("long stipulation and count",
     ["--stipulation", "ser.-h#12 b) wKe1-a1 c) sKe8-h8 d) nSd5-e4, Circe Parrain", "--count"]),
    ("lines", ["--line", "Circe", "--line", "Grashüpfer (DU), Nachtreiter (SR), Lion (TL)"]),
    ("frame", ["--frame"]),
    ("thick frame", ["--frame", "--frame-width", "1.2"]),
    ("coordinates", ["--coordinates"]),
    ("frame and coordinates", ["--frame", "--coordinates"]),
    ("flip", ["--flip", "--coordinates"]),
    ("everything",
     ["--number", "7", "--author", "A. Composer", "--source", "Problem", "--frame",
      "--coordinates", "--stipulation", "#3", "--count", "--line", "Madrasi"]),
    ("35 mm with caption", ["--size", "35mm", "--author", "A. Composer", "--stipulation", "#2"]),
    ("60 mm with caption", ["--size", "60mm", "--source", "Problemist", "--count"]),
    ("author and frame at 50 mm", ["--size", "50mm", "--author", "A. Composer", "--frame"]),
]


def Fail(message):
    print("FAIL: " + message, flush=True)
    sys.exit(1)


def Ok(message):
    print("ok: " + message, flush=True)


def Run(args, cwd, what):
    r = subprocess.run(args, cwd=cwd, capture_output=True, timeout=300)
    if r.returncode != 0:
        Fail("%s: %s failed: %s" % (what, args[0], r.stderr.decode("utf-8", "replace")[-600:]))
    return r


def Render(work, name, options, position=EMPTY):
    Run([TOOL, "render", position, "-o", name] + options, work, name)
    return os.path.join(work, name)


def Raster(path, program, dpi, work):
    """The file as program rasterises it: 'gs' and 'poppler' in black and white, 'grey'
    poppler's grey with smooth edges. An EPS goes to Ghostscript within its box."""
    out = os.path.join(work, "r_%s_%d" % (program, dpi))
    if program == "gs":
        crop = ["-dEPSCrop"] if path.endswith(".eps") else []
        Run(["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pngmono", "-r%d" % dpi]
            + crop + ["-o", out + ".png", path], work, path)
        return Image.open(out + ".png").convert("L")
    if program == "poppler":
        Run(["pdftoppm", "-mono", "-r", str(dpi), "-singlefile", path, out], work, path)
        return Image.open(out + ".pbm").convert("L")
    Run(["pdftoppm", "-gray", "-r", str(dpi), "-singlefile", path, out], work, path)
    return Image.open(out + ".pgm").convert("L")


def InkShare(im, box):
    h = im.crop(box).histogram()
    return sum((255 - v) * n for v, n in enumerate(h)) / 255 / max(1, sum(h))


def SizeOf(options):
    for i, o in enumerate(options):
        if o == "--size":
            return float(options[i + 1][:-2])
    return 45.0


def FindBoard(im, side):
    """The board of solid dark squares: its top left corner in pixels, from the black runs as
    long as a square (no caption glyph, coordinate or frame line makes one) in the top rank,
    whose first dark square is b8 (a8 is light, so no frame line touches it)."""
    w, h = im.size
    px = im.load()
    for y in range(h):
        run, starts = 0, []
        for x in range(w + 1):
            if x < w and px[x, y] < 128:
                run += 1
                continue
            if 0.95 * side <= run <= 1.05 * side:
                starts.append(x - run)
            run = 0
        if len(starts) >= 3:  # h8 may touch the frame
            return starts[0] - side, y
    return None


def CheckBoard(im, options, dpi, what):
    """Every square whole and in place on one grid; caption ink off the board."""
    side = SizeOf(options) / 8 * dpi / 25.4
    at = FindBoard(im, side)
    if at is None:
        Fail("%s: no board of solid squares found" % what)
    x0, y0 = at
    px = im.load()
    w, h = im.size
    if x0 + 8 * side > w + 1.5 or y0 + 8 * side > h + 1.5:
        Fail("%s: the board at (%d, %d), %.1f pixels a square, leaves the %d x %d picture"
             % (what, x0, y0, side, w, h))
    for row in range(8):
        for col in range(8):
            dark = (row + col) % 2 == 1
            left, top = x0 + col * side, y0 + row * side
            box = (int(left + 3), int(top + 3), int(left + side - 3), int(top + side - 3))
            ink = InkShare(im, box)
            if dark and ink < 0.995 or not dark and ink > 0.005:
                Fail("%s: square %s%d holds %.1f%% ink, expected %s (board at %d, %d)"
                     % (what, "abcdefgh"[col], 8 - row, 100 * ink, "all" if dark else "none",
                        x0, y0))
            if dark:
                # Its edges against its light neighbours (the frame may touch the outer ones):
                # the block is a square's size, not cut or shifted.
                cx, cy = int(left + side / 2), int(top + side / 2)
                reach = {}
                for dx, dy, name in ((-1, 0, "left"), (1, 0, "right"), (0, -1, "top"),
                                     (0, 1, "bottom")):
                    if not (0 <= col + dx <= 7 and 0 <= row + dy <= 7):
                        continue
                    x, y, n = cx, cy, 0
                    while 0 <= x < w and 0 <= y < h and px[x, y] < 128:
                        x, y, n = x + dx, y + dy, n + 1
                    edge = (left if dx < 0 else left + side) if dx else \
                        (top if dy < 0 else top + side)
                    expected = abs((edge - (cx if dx else cy)))
                    if abs(n - expected) > 3.5:  # a pixel each: the rounding, the reader
                        Fail("%s: the %s edge of square %s%d is %d pixels from its middle, "
                             "expected %.1f" % (what, name, "abcdefgh"[col], 8 - row, n, expected))
    return x0, y0


def Placement(work):
    """The board whole in every layout, through both programs, in the PDF and the EPS."""
    for name, options in LAYOUTS:
        opts = options + ["--dark-squares", "grey:100"]
        pdf = Render(work, "p.pdf", opts)
        eps = Render(work, "p.eps", opts)
        for program in ("gs", "poppler"):
            CheckBoard(Raster(pdf, program, 600, work), opts, 600, "%s, PDF by %s" % (name, program))
        CheckBoard(Raster(eps, "gs", 600, work), opts, 600, "%s, EPS by gs" % name)
        # The EPS boxes: the exact one the page's size, the integer one enclosing it, and the
        # ink Ghostscript's bbox device measures inside the exact one (its resolution's slack).
        size = re.search(r"Page size:\s+([\d.]+) x ([\d.]+) pts",
                         Run(["pdfinfo", pdf], work, "pdfinfo").stdout.decode()).groups()
        pw, ph = float(size[0]), float(size[1])
        text = open(eps, "rb").read().decode("latin-1")
        box = re.search(r"%%BoundingBox: (\d+) (\d+) (\d+) (\d+)", text)
        hires = re.search(r"%%HiResBoundingBox: ([\d.]+) ([\d.]+) ([\d.]+) ([\d.]+)", text)
        if not box or not hires:
            Fail("%s: the EPS lacks %%%%BoundingBox or %%%%HiResBoundingBox" % name)
        b = [int(v) for v in box.groups()]
        hb = [float(v) for v in hires.groups()]
        if abs(hb[2] - hb[0] - pw) > 0.01 or abs(hb[3] - hb[1] - ph) > 0.01:
            Fail("%s: the EPS's exact box %s is not the picture's %.3f x %.3f points"
                 % (name, hb, pw, ph))
        if not (b[0] <= hb[0] and b[1] <= hb[1] and b[2] >= hb[2] and b[3] >= hb[3]
                and b[2] - hb[2] < 1 and b[3] - hb[3] < 1 and b[0] == 0 and b[1] == 0):
            Fail("%s: the integer box %s does not just enclose the exact one %s" % (name, b, hb))
        bbox = subprocess.run(["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=bbox",
                               eps], cwd=work, capture_output=True, text=True).stderr
        ink = re.search(r"%%HiResBoundingBox: ([-\d.]+) ([-\d.]+) ([-\d.]+) ([-\d.]+)", bbox)
        if not ink:
            Fail("%s: Ghostscript's bbox device measured nothing: %s" % (name, bbox))
        ib = [float(v) for v in ink.groups()]
        if not (ib[0] >= hb[0] - 0.1 and ib[1] >= hb[1] - 0.1 and ib[2] <= hb[2] + 0.1
                and ib[3] <= hb[3] + 0.1):
            Fail("%s: the ink's box %s lies outside the EPS's exact box %s" % (name, ib, hb))
        # The board's squares reach the picture's edges where nothing stands beside them.
        if "--coordinates" not in options and "--frame" not in options:
            if abs(ib[0] - hb[0]) > 0.1 or abs(ib[2] - hb[2]) > 0.1:
                Fail("%s: the ink %s does not fill the exact box's width %s" % (name, ib, hb))
    Ok("the board is whole and in place in %d layouts, by Ghostscript and poppler, in the PDF "
       "and the EPS, whose exact and integer boxes hold the ink" % len(LAYOUTS))


def Phase(im, x0, y0, side, lines, dpi):
    """The phase of the bands (0 where they run through the square's corners, 0.5 between) in
    every dark square of the grey raster, from the ink's mean direction on the period's circle."""
    px = im.load()
    k = dpi / 25.4
    phases = []
    for row in range(8):
        for col in range(8):
            if (row + col) % 2 == 0:
                continue
            left, top = x0 + col * side, y0 + row * side
            s = c = 0.0
            for y in range(int(top + side * 0.1), int(top + side * 0.9)):
                for x in range(int(left + side * 0.1), int(left + side * 0.9)):
                    ink = (255 - px[x, y]) / 255
                    t = ((x + 0.5 - x0) + (y + 0.5 - y0)) / (side / lines)
                    s += ink * math.sin(2 * math.pi * t)
                    c += ink * math.cos(2 * math.pi * t)
            phases.append(math.atan2(s, c) / (2 * math.pi))
    return phases


def Hatching(work):
    """The bands' phase in every dark square and the ink share of an empty dark square."""
    dpi = 1200
    for name, options in [("plain", []), ("author", ["--author", "A. Composer"]),
                          ("source and frame", ["--source", "Die Schwalbe", "--frame"]),
                          ("35 mm, coordinates", ["--size", "35mm", "--coordinates"])]:
        side = SizeOf(options) / 8 * dpi / 25.4
        solid = Render(work, "solid.pdf", options + ["--dark-squares", "grey:100"])
        grey = Raster(solid, "grey", dpi, work)
        at = FindBoard(grey.point(lambda v: 0 if v < 128 else 255), side)
        if at is None:
            Fail("%s: no board found" % name)
        hatched = Render(work, "hatched.pdf", options)
        phases = Phase(Raster(hatched, "grey", dpi, work), at[0], at[1], side, 8, dpi)
        worst = max(abs((p + 0.5) % 1 - 0.5) for p in phases)
        if worst > 0.08:
            Fail("%s: the bands lie off the board's phase by up to %.2f of a period"
                 % (name, worst))
    Ok("the hatching's bands run through the corners of every dark square, wherever the board "
       "stands")

    # The ink share of an empty dark square (b8, c7, ...) through each program, for boards that
    # stand at different fractions of a pixel.
    table = []
    for name, options in [("45 mm", []), ("45 mm under a caption", ["--author", "A. Composer"]),
                          ("35 mm", ["--size", "35mm"]), ("60 mm", ["--size", "60mm"])]:
        pdf = Render(work, "tone.pdf", options)
        solid = Render(work, "solid.pdf", options + ["--dark-squares", "grey:100"])
        for dpi in (600, 1200):
            side = SizeOf(options) / 8 * dpi / 25.4
            at = FindBoard(Raster(solid, "poppler", dpi, work), side)
            shares = {}
            for program in ("gs", "poppler", "grey"):
                im = Raster(pdf, program, dpi, work)
                total = 0.0
                for row, col in ((0, 1), (1, 2), (2, 5), (5, 4)):
                    left, top = at[0] + col * side, at[1] + row * side
                    total += InkShare(im, (int(left + 2), int(top + 2), int(left + side - 2),
                                           int(top + side - 2)))
                shares[program] = 100 * total / 4
            table.append((name, dpi, shares))
            print("  %s at %d dpi: Ghostscript %.1f%%, poppler %.1f%%, grey %.1f%%"
                  % (name, dpi, shares["gs"], shares["poppler"], shares["grey"]), flush=True)
            spread = abs(shares["gs"] - shares["poppler"])
            if spread > (3 if dpi == 1200 else 8):
                Fail("%s at %d dpi: Ghostscript and poppler differ by %.1f points"
                     % (name, dpi, spread))
            # Against the grey at the 45 mm board and larger: the bands of a smaller board lie
            # closer, and the pixels a line touches weigh more.
            for program in ("gs", "poppler") if SizeOf(options) >= 45 else ():
                if abs(shares[program] - shares["grey"]) > 12:
                    Fail("%s at %d dpi: %s's %.1f%% is %.1f points off the grey %.1f%%"
                         % (name, dpi, program, shares[program],
                            abs(shares[program] - shares["grey"]), shares["grey"]))
            # The band never thinner than 0.1 mm: the grey share of a period 0.5 mm wide at 45.
            pitch = SizeOf(options) / 8 / (8 * math.sqrt(2))
            if SizeOf(options) >= 35 and shares["grey"] / 100 * pitch < 0.098:
                Fail("%s: the bands are %.3f mm wide" % (name, shares["grey"] / 100 * pitch))
    Ok("an empty dark square prints alike through Ghostscript and poppler at 600 and 1200 dpi")


def Styles(work):
    """Every piece and every dark-square style, through both programs alike."""
    boards = []
    for half in range(2):
        squares = []
        for n in range(36):
            config = half * 36 + n
            colour, turn, symbol = "wns"[config % 3], ["", "R", "U", "L"][config // 18 % 4], \
                "KDTLSB"[config // 3 % 6]
            squares.append("%s%s%s%s" % (colour, symbol, turn, "abcdefgh"[n % 8] + str(n // 8 + 1)))
        boards.append(" ".join(squares))
    dpi = 600
    for style in ("hatch", "grey:30", "none", "hatch:6:0.2"):
        for b, board in enumerate(boards):
            pdf = Render(work, "s.pdf", ["--dark-squares", style], board)
            side = 45 / 8 * dpi / 25.4
            ims = {p: Raster(pdf, p, dpi, work) for p in ("gs", "poppler", "grey")}
            for row in range(8):
                for col in range(8):
                    box = (int(col * side + 2), int(row * side + 2), int((col + 1) * side - 2),
                           int((row + 1) * side - 2))
                    share = {p: InkShare(im, box) for p, im in ims.items()}
                    if abs(share["gs"] - share["poppler"]) > (0.12 if style == "grey:30" else 0.08):
                        Fail("%s, board %d: square %s%d holds %.1f%% ink by Ghostscript, %.1f%% "
                             "by poppler" % (style, b, "abcdefgh"[col], 8 - row,
                                             100 * share["gs"], 100 * share["poppler"]))
                    # Black and white loses none of the grey's ink (it gains some: every
                    # pixel a thin line touches).
                    # A tint is screened by each program its own way.
                    for p in ("gs", "poppler") if style != "grey:30" else ():
                        if share[p] < 0.9 * share["grey"] - 0.01:
                            Fail("%s, board %d: square %s%d holds %.1f%% ink by %s, %.1f%% grey"
                                 % (style, b, "abcdefgh"[col], 8 - row, 100 * share[p], p,
                                    100 * share["grey"]))
    Ok("every piece on every dark-square style prints alike through Ghostscript and poppler")


def PureBlack(work):
    """DeviceGray in the PDF, setgray in the EPS, #000 and #fff in the SVG."""
    position = "wKe1 sKe8 nSd4 wDRc3"
    for style in ("hatch", "grey:30"):
        options = ["--dark-squares", style, "--frame", "--author", "A. Composer", "--count"]
        pdf = Render(work, "c.pdf", options, position)
        Run(["qpdf", "--check", pdf], work, "qpdf --check")
        Run(["qpdf", "--qdf", "--object-streams=disable", pdf, os.path.join(work, "q.pdf")], work,
            "qpdf --qdf")
        whole = open(os.path.join(work, "q.pdf"), "rb").read().decode("latin-1")
        # The objects but the fonts' programs and their character maps, which are no drawing.
        text = "\n".join(o for o in re.findall(r"\n\d+ 0 obj\n(.*?)\nendobj", whole, re.S)
                         if "/Length1" not in o and "begincmap" not in o)
        for bad in (r"\brg\b", r"\bRG\b", r"\bk\b", r"\bK\b", r"\bscn?\b", r"\bSCN?\b",
                    r"/DeviceRGB", r"/DeviceCMYK", r"/Transparency", r"/Group", r"/SMask",
                    r"/ca\b", r"/CA\b", r"\bgs\b"):
            if re.search(bad, text):
                Fail("%s: the PDF holds %s" % (style, bad))
        if not re.search(r"\b0 g\b", text) or not re.search(r"\b1 g\b", text):
            Fail("%s: the PDF sets no DeviceGray black and white" % style)
        if style == "grey:30" and not re.search(r"\b0\.7 g\b", text):
            Fail("grey:30: the PDF's tint is not 0.7 g")
        media = re.search(r"/MediaBox \[\s*([\d.\s]+)\]", whole)
        trim = re.search(r"/TrimBox \[\s*([\d.\s]+)\]", whole)
        if not media or not trim or media.group(1).split() != trim.group(1).split():
            Fail("%s: TrimBox %s, MediaBox %s" % (style, trim and trim.group(1),
                                                  media and media.group(1)))
        eps = open(Render(work, "c.eps", options, position), "rb").read().decode("latin-1")
        body = eps[eps.index("%%EndProlog"):]
        if re.search(r"\brg\b|setrgbcolor|setcmykcolor", body) or not re.search(r"\b0 g\b", body):
            Fail("%s: the EPS sets colours other than setgray" % style)
        svg = open(Render(work, "c.svg", options, position), "rb").read().decode("utf-8")
        colours = set(re.findall(r"(?:fill|stroke)(?:=\"|:)\s*([^\";]+)", svg))
        allowed = {"#000", "#fff", "none"} | ({"#b3b3b3"} if style == "grey:30" else set())
        if "rgb(" in svg or not colours <= allowed or not {"#000", "#fff"} <= colours:
            Fail("%s: the SVG's colours are %s" % (style, sorted(colours)))
    Ok("pure black: DeviceGray and the TrimBox in the PDF, setgray in the EPS, #000 and #fff in "
       "the SVG")


def MedianStroke(cell, dpi):
    """The width (mm) at which an opening by a square of that side keeps half of the ink: the
    typical stroke of a drawing of outlines."""
    ink = cell.histogram()[0]
    for step in range(4, 60):
        mm = step / 100
        k = int(round(mm * dpi / 25.4)) | 1
        opened = cell.filter(ImageFilter.MaxFilter(k)).filter(ImageFilter.MinFilter(k))
        if opened.histogram()[0] <= ink / 2:
            return mm
    return 0.6


def Strokes(work):
    """Even strokes at the 45 mm board: no ink line and no paper gap under 0.1 mm (an opening
    by 0.1 mm keeps all but the tips), no white piece's outline much heavier than another's, and
    none of them solid beyond 0.4 mm."""
    dpi = 2400
    side = 45 / 8 * dpi / 25.4
    names = "KDTLSB"
    widths = {}
    for colour in "ws":
        pdf = Render(work, "st.pdf", ["--dark-squares", "none"],
                     " ".join("%s%s%s1" % (colour, names[i], "abcdef"[i]) for i in range(6)))
        Run(["pdftoppm", "-gray", "-r", str(dpi), "-y", str(int(7 * side)), "-H",
             str(int(side)), "-singlefile", pdf, os.path.join(work, "st")], work, "pdftoppm")
        im = Image.open(os.path.join(work, "st.pgm")).point(lambda v: 0 if v < 128 else 255)
        fine = int(round(0.1 * dpi / 25.4)) | 1
        heavy = int(round(0.4 * dpi / 25.4)) | 1
        for i in range(6):
            cell = im.crop((int(i * side), 0, int((i + 1) * side), im.height))
            ink, paper = cell.histogram()[0], cell.histogram()[255]
            # (ink is 0: the maximum filter erodes it)
            thin = cell.filter(ImageFilter.MaxFilter(fine)).filter(ImageFilter.MinFilter(fine))
            gaps = cell.filter(ImageFilter.MinFilter(fine)).filter(ImageFilter.MaxFilter(fine))
            lost, filled = thin.histogram()[255] - paper, paper - gaps.histogram()[255]
            what = colour + names[i]
            if lost > 0.03 * ink or filled > 0.04 * ink:
                Fail("%s: %.1f%% of the ink lies in lines, %.1f%% in gaps, under 0.1 mm"
                     % (what, 100 * lost / ink, 100 * filled / ink))
            if colour == "w":
                solid = cell.filter(ImageFilter.MaxFilter(heavy)).filter(
                    ImageFilter.MinFilter(heavy)).histogram()[0]
                if solid > 0.02 * ink:
                    Fail("%s: %.1f%% of the outline's ink is solid beyond 0.4 mm"
                         % (what, 100 * solid / ink))
                widths[what] = MedianStroke(cell, dpi)
    print("  the white pieces' typical strokes (mm): %s" % ", ".join(
        "%s %.2f" % (k, v) for k, v in widths.items()), flush=True)
    if max(widths.values()) > 1.7 * min(widths.values()) or min(widths.values()) < 0.12:
        Fail("the white pieces' strokes are uneven: %s" % widths)
    Ok("even strokes: no line or gap under 0.1 mm, the outlines within a factor of 1.7")


def Markers(work):
    """The web diagrammers' markers (D C S T: dot, circle, square, triangle) a third of a square
    across; a letter, X too, stays a letter's size."""
    dpi = 1200
    side = 45 / 8 * dpi / 25.4
    pdf = Render(work, "mk.pdf", [], "D1C1S1T1/1X6/8/8/8/8/8/8")
    im = Raster(pdf, "grey", dpi, work)
    for col, name in ((0, "dot"), (2, "circle"), (4, "square"), (6, "triangle"), (1, "X")):
        row = 1 if name == "X" else 0
        cell = im.crop((int(col * side + 2), int(row * side + 2), int((col + 1) * side - 2),
                        int((row + 1) * side - 2))).point(lambda v: 255 if v < 128 else 0)
        box = cell.getbbox()
        if box is None:
            Fail("the %s marker draws nothing" % name)
        width, height = (box[2] - box[0]) / side, (box[3] - box[1]) / side
        if name == "X":
            if not 0.2 < height < 0.5:
                Fail("the letter X stands %.2f of a square tall" % height)
        elif abs(width - 1 / 3) > 0.03:
            Fail("the %s marker is %.2f of a square wide, not a third" % (name, width))
        if name in ("dot", "circle") and abs(width - height) > 0.01:
            Fail("the %s marker is not round: %.3f x %.3f" % (name, width, height))
    Ok("the markers are a third of a square across, the dot and circle round; X a letter")


def Captions(work):
    """The caption as text: pdftotext gives it back, pdffonts lists its faces as embedded
    subsets (bold number and authors, italic source, upright the rest), the SVG keeps curves
    and carries the text in <title> and <desc>; twins, condition and legend come from the
    options, the batch fields and a Popeye input's notes."""
    options = ["--number", "1234", "--author", "A. Composer", "--source", "Die Schwalbe 2026",
               "--stipulation", "#2", "--count", "--twin", "wKa1-a2", "--twin", "sKd5-e6",
               "--condition", "Circe", "--legend", "Grashüpfer (DU)", "--line",
               "Zwei Lösungen; Satzspiel"]
    want = ["1234", "A. Composer", "Die Schwalbe 2026", "#2", "(5+3)", "b) wKa1-a2",
            "c) sKd5-e6", "Circe", "Grashüpfer (DU)", "Zwei Lösungen", "Satzspiel"]
    position = "1B6/8/3p4/2nkN3/8/3P4/8/K1Q5"
    for family, face in (("serif", "NotoSerif"), ("sans", "NotoSans")):
        pdf = Render(work, "cap.pdf", options + ["--caption-font", family], position)
        Run(["qpdf", "--check", pdf], work, "qpdf --check")
        text = Run(["pdftotext", "-layout", pdf, "-"], work, "pdftotext").stdout.decode("utf-8")
        lines = [line.strip() for line in text.splitlines()]
        for expected in want:
            if not any(expected in line for line in lines):
                Fail("%s: pdftotext does not give back %r: %r" % (family, expected, text))
        if not any("#2" in line and "(5+3)" in line for line in lines):
            Fail("%s: the stipulation and the count are not on one line: %r" % (family, text))
        fonts = Run(["pdffonts", pdf], work, "pdffonts").stdout.decode().splitlines()[2:]
        seen = set()
        for row in fonts:
            name, emb, sub = row.split()[0], row.split()[-5], row.split()[-4]
            if emb != "yes" or sub != "yes" or not re.match(r"^[A-Z]{6}\+" + face + "-", name):
                Fail("%s: the font %r is not an embedded subset of %s" % (family, row, face))
            seen.add(name.split("-", 1)[1])
        if seen != {"Regular", "Bold", "Italic"}:
            Fail("%s: the caption's faces are %s, expected Regular, Bold and Italic" % (family,
                                                                                      seen))
    # Bold above, italic source: pdftotext's bounding boxes name the words' fonts only through
    # their sizes, so the faces are told by a PDF of the number alone and one of the source.
    for opts, style in ((["--number", "7"], "Bold"), (["--author", "X"], "Bold"),
                        (["--source", "S"], "Italic"), (["--award", "A"], "Italic"),
                        (["--stipulation", "#2"], "Regular"), (["--twin", "b"], "Regular"),
                        (["--condition", "C"], "Regular"), (["--legend", "L"], "Regular"),
                        (["--line", "R"], "Regular")):
        pdf = Render(work, "one.pdf", opts)
        fonts = Run(["pdffonts", pdf], work, "pdffonts").stdout.decode().splitlines()[2:]
        if len(fonts) != 1 or not fonts[0].split()[0].endswith("-" + style):
            Fail("%s: set in %s, expected %s" % (" ".join(opts), fonts, style))
    # Without a caption, no font at all; pieces, hatching and marks are curves.
    fonts = Run(["pdffonts", Render(work, "none.pdf", ["--coordinates", "--frame"], position)],
                work, "pdffonts").stdout.decode().splitlines()[2:]
    if fonts:
        Fail("a diagram without a caption holds fonts: %s" % fonts)
    svg = open(Render(work, "cap.svg", options, position), "rb").read().decode("utf-8")
    title = re.search(r"<title>(.*?)</title>", svg, re.S)
    desc = re.search(r"<desc>(.*?)</desc>", svg, re.S)
    if "<text" in svg or not title or not desc:
        Fail("the SVG sets text, or lacks <title> and <desc>")
    if "1234" not in title.group(1) or "A. Composer" not in title.group(1):
        Fail("the SVG's title is %r" % title.group(1))
    for expected in want:
        if expected not in desc.group(1):
            Fail("the SVG's desc %r lacks %r" % (desc.group(1), expected))
    # The same from a batch line's fields and from a Popeye input's notes.
    with open(os.path.join(work, "fields.txt"), "w") as f:
        f.write("%s\tfields.pdf\ttwin=wKa1-a2\ttwin=sKd5-e6\tcondition=Circe\t"
                "legend=Grashüpfer (DU)\n" % position)
    Run([TOOL, "render", "--batch", "fields.txt", "--no-progress"], work, "batch")
    text = Run(["pdftotext", os.path.join(work, "fields.pdf"), "-"], work,
               "pdftotext").stdout.decode("utf-8")
    for expected in ("b) wKa1-a2", "c) sKd5-e6", "Circe", "Grashüpfer (DU)"):
        if expected not in text:
            Fail("the batch fields' caption lacks %r: %r" % (expected, text))
    with open(os.path.join(work, "problem.txt"), "w") as f:
        f.write("beginproblem\nauthor A. Composer\npieces white Ke1 black Ke8\n"
                "stipulation #2\ncondition Circe\ntwin move e1 e2\nendproblem\n")
    r = subprocess.run([TOOL, "render", "-", "-o", "popeye.pdf"], cwd=work, capture_output=True,
                       input=open(os.path.join(work, "problem.txt"), "rb").read(), timeout=120)
    if r.returncode != 0:
        Fail("a Popeye input: %s" % r.stderr.decode())
    text = Run(["pdftotext", os.path.join(work, "popeye.pdf"), "-"], work,
               "pdftotext").stdout.decode("utf-8")
    for expected in ("A. Composer", "#2", "Circe", "b) move e1 e2"):
        if expected not in text:
            Fail("the Popeye input's caption lacks %r: %r" % (expected, text))
    if "twin" in r.stderr.decode() or "condition" in r.stderr.decode():
        Fail("the twin or condition printed is still named as left out: %s" % r.stderr.decode())
    Ok("the caption is text in embedded subsets of its faces, bold, italic and upright as set; "
       "the SVG's curves carry it in <title> and <desc>; twins, condition and legend from "
       "options, batch fields and Popeye's notes")


def Width(work):
    """--width sets the whole picture, which pdflatex places at its natural size."""
    for options in ([], ["--coordinates", "--frame"], ["--coordinates", "--author", "A. B."]):
        pdf = Render(work, "wide.pdf", ["--width", "45mm"] + options)
        size = re.search(r"Page size:\s+([\d.]+) x ([\d.]+) pts",
                         Run(["pdfinfo", pdf], work, "pdfinfo").stdout.decode()).groups()
        if abs(float(size[0]) / MM - 45) > 0.01:
            Fail("--width 45mm %s: the picture is %.3f mm wide" % (options, float(size[0]) / MM))
    with open(os.path.join(work, "width.tex"), "w") as f:
        f.write("\\documentclass{article}\\usepackage{graphicx}\\newlength\\w\\begin{document}\n"
                "\\settowidth{\\w}{\\includegraphics{wide.pdf}}\\typeout{WIDTH=\\the\\w}\n"
                "\\includegraphics{wide.pdf}\\end{document}\n")
    out = Run(["pdflatex", "-interaction=nonstopmode", "-halt-on-error", "width.tex"], work,
              "pdflatex").stdout.decode("utf-8", "replace")
    found = re.search(r"WIDTH=([\d.]+)pt", out)
    if not found or abs(float(found.group(1)) * 25.4 / 72.27 - 45) > 0.02:
        Fail("pdflatex measures the --width 45mm picture as %s" % (found and found.group(1)))
    Ok("--width 45mm makes the whole picture 45 mm wide, as pdflatex measures it (%.2f mm)"
       % (float(found.group(1)) * 25.4 / 72.27))


def Wrapping(work):
    """A long caption line wraps; the picture stays as wide as the board."""
    for options in (["--line", "Grashüpfer (DU), Nachtreiter (SR), Lion (TL)"],
                    ["--source", "Internationales Problemturnier der Schwalbe 2026, 2. Preis"],
                    ["--stipulation", "h#2 b) wKe1-a1 c) sKe8-h8 d) nSd5-e4, Circe Parrain"]):
        pdf = Render(work, "w.pdf", options)
        size = re.search(r"Page size:\s+([\d.]+) x ([\d.]+) pts",
                         Run(["pdfinfo", pdf], work, "pdfinfo").stdout.decode()).groups()
        if abs(float(size[0]) - 45 * MM) > 0.01:
            Fail("%s: the picture is %.2f mm wide, the board 45 mm" % (options, float(size[0]) / MM))
    Ok("long caption lines wrap to the board's width")


def main():
    global TOOL, SOURCE
    if len(sys.argv) != 3:
        Fail("usage: test_print_press.py <path-to-diagram> <source-dir>")
    TOOL, SOURCE = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    work = tempfile.mkdtemp(prefix="print_press_")
    for name in os.listdir(os.path.join(SOURCE, "data")):
        if name.endswith((".vec", ".bit", ".fon", ".ttc")):
            shutil.copy(os.path.join(SOURCE, "data", name), work)
    os.environ["LC_ALL"] = "C.UTF-8"
    Placement(work)
    Hatching(work)
    Styles(work)
    PureBlack(work)
    Strokes(work)
    Markers(work)
    Captions(work)
    Width(work)
    Wrapping(work)
    shutil.rmtree(work, ignore_errors=True)
    print("PASS", flush=True)


if __name__ == "__main__":
    main()
