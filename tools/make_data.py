#!/usr/bin/python3
"""Builds the editor's three data files from freely licensed fonts in Debian's packages.

  data/small.bit    150 images of 40 x 40 pixels, the board and palette pictures on screen
  data/pieces.bit   150 images of 80 x 80 pixels, the cells of the saved 640 x 640 diagram
  data/bigfont.fon  256 glyphs of 16 x 32 pixels in code page 437 order, for letter squares

The piece drawings are the chess symbols of Noto Sans Symbols 2 (fonts-noto-core), in the
classic design of printed diagrams, rendered with FreeType through Pillow separately at each
image size and thresholded to one bit; tools/make_vector_data.py makes the print outlines from
the same glyphs, placed as the 80 x 80 images place them. The glyphs come from the Terminus
32x16 console fonts (console-setup-linux). The output is the same, byte for byte, on every run
with the same packages.

The earlier design, DejaVu Sans's chess symbols (fonts-dejavu-core), stays reproducible: the
pictures saved with it must still read back. make data also writes its 80 x 80 image set as
  src/position/earlier_pieces.cpp       the images, run-length coded, for the reader's catalogue
  tests/position/earlier/pieces.bit     the same image set as a file, for the tests that save
                                        pictures with it

Image files: rows top to bottom, bit 7 leftmost, 1 = paper (light), 0 = ink. Image number
  Shade x 75                                            empty square (1, 2, 76, 77: copies)
  Shade x 75 + 3 + (Symbol + 6 x Rotation) x 3 + Color  a piece
with Shade 0 light / 1 dark, Symbol K D T L S B, Color 0 white / 1 neutral / 2 black and
Rotation r the piece turned r quarter turns clockwise.

The pictures follow printed problem diagrams: light squares plain paper, dark squares hatched
with fine diagonal lines, white pieces as outlines, black pieces filled, neutral pieces white
on the left half and black on the right; on dark squares the hatching keeps clear of the piece
by a small halo. Only the piece turns with the rotation, the hatching stays.

Usage: tools/make_data.py [--sheets DIR] [--zoom N] [--earlier DIR]
  --sheets DIR  also writes PNG contact sheets of both image sets (as on screen: paper white,
                ink blue; as printed: black on white) and of the glyphs, for looking at them.
  --earlier DIR also writes both image sets of the earlier design into DIR (small.bit and
                pieces.bit as they were delivered), with their sheets when --sheets is given.
"""

import argparse
import io
import math
import os
import sys

from PIL import Image, ImageDraw, ImageFont

from console_fonts import Cp437Char, ReadPsf

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA_DIR = os.path.join(ROOT, "data")
NOTO_SYMBOLS = "/usr/share/fonts/truetype/noto/NotoSansSymbols2-Regular.ttf"
DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
CONSOLE_FONTS = "/usr/share/consolefonts"
TERMINUS_FIRST = "Uni3-Terminus32x16.psf.gz"

# --------------------------------------------------------------------------------------------
# Piece images
# --------------------------------------------------------------------------------------------

# Piece types in the editor's order K D T L S B: king, queen (Dame), rook (Turm), bishop
# (Läufer), knight (Springer), pawn (Bauer). The outlined (white) symbols start at U+2654, the
# filled (black) ones at U+265A, both in the order K Q R B N P.
SYMBOL_COUNT = 6
BISHOP = 3
WHITE_SYMBOL_BASE = 0x2654
BLACK_SYMBOL_BASE = 0x265A

# Glyphs are rendered OVERSAMPLE times larger than the image and averaged down, which gives
# exact coverage at any sub-pixel position and size.
OVERSAMPLE = 8


class SetStyle:
    """How one image set is drawn; each set is tuned for its own pixel grid."""

    def __init__(self, size, font_px, white_ink, black_paper, halo, hatch):
        self.Size = size  # image width and height in pixels
        self.FontPx = font_px  # font size in pixels
        self.WhiteInk = white_ink  # coverage from which a white-piece pixel is ink
        self.BlackPaper = black_paper  # coverage below which a pixel inside a black piece is paper
        self.Halo = halo  # hatching cleared this many pixels around a piece
        self.Hatch = hatch  # period of the diagonal hatching in pixels


class Design:
    """A piece design: the font whose chess symbols are drawn and how each image set is
    drawn from it."""

    def __init__(self, name, font, package, open_bishop, small, large, weights=None):
        self.Name = name
        self.FontFile = font  # the TrueType file
        self.Package = package  # the Debian package that ships it
        self.OpenBishop = open_bishop  # the white bishop's head is to be opened (BishopHead)
        self.Small = small  # the 40 x 40 set
        self.Large = large  # the 80 x 80 set
        # Chess symbol -> font units by which its holes shrink, their edges moved into the
        # paper (thicker strokes), or when negative grow (thinner strokes, wider paper lines);
        # the outer edge, and with it the piece's silhouette, stays, and so do islands of ink
        # in a hole.
        self.Weights = weights or {}
        self.Adjusted = None  # the bytes of the font with the weights applied, once made

    def Font(self):
        """The font that the drawings read: the file's path, or with weights a file object of
        its own over the adjusted font's bytes."""
        if not self.Weights:
            return self.FontFile
        if self.Adjusted is None:
            self.Adjusted = WeightedFont(self.FontFile, self.Weights)
        return io.BytesIO(self.Adjusted)


def ContourArea(points):
    return sum(x0 * y1 - x1 * y0 for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1])) / 2


def Offset(points, delta):
    """The closed polygon of a contour's points (on and off the curve alike) moved delta units
    to the left of its direction of travel, each point along the bisector of its two edges
    (as FreeType emboldens an outline)."""
    n = len(points)
    out = []
    for i in range(n):
        (px, py), (x, y), (nx, ny) = points[i - 1], points[i], points[(i + 1) % n]
        normals = []
        for dx, dy in ((x - px, y - py), (nx - x, ny - y)):
            length = math.hypot(dx, dy) or 1.0
            normals.append((-dy / length, dx / length))
        (ax, ay), (bx, by) = normals
        d = 1.0 + ax * bx + ay * by
        if d < 0.25:  # a sharp turn: no further than twice delta
            d = 0.25
        out.append((x + (ax + bx) * delta / d, y + (ay + by) * delta / d))
    return out


def WeightedFont(path, weights):
    """The TrueType font with the chess symbols' inner contours moved as weights says (see
    Design.Weights), as the bytes of a font file."""
    from fontTools.ttLib import TTFont
    font = TTFont(path)
    glyf = font["glyf"]
    cmap = font.getBestCmap()
    for char, delta in sorted(weights.items()):
        glyph = glyf[cmap[ord(char)]]
        coords, ends, _ = glyph.getCoordinates(glyf)
        contours, start = [], 0
        for end in ends:
            contours.append(list(coords[start:end + 1]))
            start = end + 1
        boxes = [(min(x for x, _ in c), min(y for _, y in c), max(x for x, _ in c),
                  max(y for _, y in c)) for c in contours]

        def Depth(k):
            a = boxes[k]
            return sum(1 for j, b in enumerate(boxes) if j != k and a != b and a[0] >= b[0]
                       and a[1] >= b[1] and a[2] <= b[2] and a[3] <= b[3])

        moved = []
        for k, contour in enumerate(contours):
            if Depth(k) != 1:  # an outer edge, or an island of ink in a hole (a cross)
                moved += contour
                continue
            # The ink around a hole grows by delta: the hole shrinks (grows when negative).
            left = Offset(contour, abs(delta))
            bigger = abs(ContourArea(left)) > abs(ContourArea(contour))
            moved += left if bigger == (delta < 0) else Offset(contour, -abs(delta))
        for i, (x, y) in enumerate(moved):
            coords[i] = (round(x), round(y))
        glyph.recalcBounds(glyf)
    out = io.BytesIO()
    font.save(out)
    return out.getvalue()


# The classic design. Its symbols stand 0.82 em tall (the king and queen reach below the base
# line): 41 and 82 pixel fonts leave the tallest pieces 3 or 6 to 7 pixels clear of the edges.
# The weights even out the strokes (tests/vector/stroke_weights.py measures them): the white
# pawn's outline, which is the heaviest as the font draws it, thinner from the inside, the king
# and knight a little too, the bishop's a little heavier; the black king's and knight's paper
# lines a little wider, so that their thinnest do not fill in.
CLASSIC = Design("classic", NOTO_SYMBOLS, "fonts-noto-core", False,
                 SetStyle(size=40, font_px=41, white_ink=0.50, black_paper=0.55, halo=1, hatch=4),
                 SetStyle(size=80, font_px=82, white_ink=0.50, black_paper=0.50, halo=2, hatch=4),
                 weights={"♔": -2, "♗": 4, "♘": -2, "♙": -12, "♚": -4, "♞": -4})

# The earlier design. At 40 pixels the thin strokes of the white pieces need a lower threshold
# to stay unbroken; 45 and 90 pixel fonts leave the largest pieces 3 to 4 or 7 to 8 pixels
# clear of the edges.
EARLIER = Design("earlier", DEJAVU, "fonts-dejavu-core", True,
                 SetStyle(size=40, font_px=45, white_ink=0.40, black_paper=0.55, halo=1, hatch=4),
                 SetStyle(size=80, font_px=90, white_ink=0.45, black_paper=0.50, halo=2, hatch=4))


def RenderCoverage(char, font_px, canvas, design):
    """char rendered OVERSAMPLE times larger than font_px on a square of canvas image pixels
    (hi-res, grey levels 0..255 = coverage). The glyph lies well inside the square and is moved
    into place later."""
    hi = canvas * OVERSAMPLE
    font = ImageFont.truetype(design.Font(), font_px * OVERSAMPLE)
    im = Image.new("L", (hi, hi), 0)
    ImageDraw.Draw(im).text((hi // 4, hi // 4), char, font=font, fill=255)
    return im


def EnclosedPaper(binary):
    """The paper areas of a hi-res 0/255 glyph that the ink encloses, as (mask, bbox) pairs
    from top to bottom."""
    labels = binary.copy()
    ImageDraw.floodfill(labels, (0, 0), 128)  # the outside
    found = []
    data = list(labels.getdata())
    width = labels.size[0]
    start = 0
    while True:
        try:
            start = data.index(0, start)
        except ValueError:
            break
        value = 1 + len(found)
        ImageDraw.floodfill(labels, (start % width, start // width), value)
        mask = labels.point(lambda v, value=value: 255 if v == value else 0)
        found.append((mask, mask.getbbox()))
        data = list(labels.getdata())
    return sorted(found, key=lambda item: item[1][1])


def BishopHead(white):
    """DejaVu draws the white bishop's head as a solid disc with a paper cross. Printed diagrams
    show a white bishop's head as paper with an ink cross, so that white and black bishops
    differ at a glance and the neutral bishop is split through the head too. Finds the head on
    a hi-res rendering: (centre x, centre y, radius, stroke width, cross mask) in its pixels,
    the centre being that of the cross and the stroke that of the ball's ring on top."""
    binary = white.point(lambda v: 255 if v >= 128 else 0)
    holes = EnclosedPaper(binary)  # the ball on top, the cross, the foot
    if len(holes) != 3:
        sys.exit("white bishop: unexpected outline")
    cross, box = holes[1]
    cx, cy = (box[0] + box[2]) / 2.0, (box[1] + box[3]) / 2.0
    width, height = binary.size
    pixels = binary.load()

    def RayToPaper(dx, dy):
        """Distance from the cross centre to the outside of the head along (dx, dy)."""
        r, inside_ink = 0.0, False
        while True:
            r += 1.0
            x, y = int(cx + dx * r), int(cy + dy * r)
            if not (0 <= x < width and 0 <= y < height):
                return r
            if pixels[x, y]:
                inside_ink = True
            elif inside_ink:
                return r

    radii = sorted(RayToPaper(math.cos(a * math.pi / 16), math.sin(a * math.pi / 16))
                   for a in range(32))
    radius = radii[len(radii) // 2]
    top = binary.getbbox()[1]
    stroke = 0
    while pixels[int(cx), top + stroke]:
        stroke += 1
    return cx, cy, radius, stroke, cross


def OpenBishopHead(white):
    """The white bishop with its head opened (see BishopHead): within the head a ring of the
    glyph's own stroke width around the cross, drawn in ink."""
    cx, cy, radius, stroke, cross = BishopHead(white)
    cross_pixels = cross.load()
    out = white.copy()
    opened = out.load()
    for y in range(int(cy - radius) - 1, int(cy + radius) + 2):
        for x in range(int(cx - radius) - 1, int(cx + radius) + 2):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            if d < radius:
                opened[x, y] = 255 if d >= radius - stroke or cross_pixels[x, y] else 0
    return out


def Silhouette(hires_images):
    """The filled outline of the union of the given hi-res glyph renderings: everything that
    cannot be reached from the border without crossing ink."""
    w, h = hires_images[0].size
    union = Image.new("L", (w, h), 0)
    for im in hires_images:
        union.paste(255, mask=im.point(lambda v: 255 if v >= 128 else 0))
    # Fill the outside (the border is paper, the glyph sits well inside the canvas).
    ImageDraw.floodfill(union, (0, 0), 128)
    return union.point(lambda v: 0 if v == 128 else 255)


def ShiftAndReduce(im, dx, dy, size):
    """Moves a hi-res image by (dx, dy) hi-res pixels, crops the image area and averages it
    down to size x size coverage values 0..255."""
    hi = size * OVERSAMPLE
    moved = Image.new("L", (hi, hi), 0)
    moved.paste(im, (dx, dy))
    return moved.reduce(OVERSAMPLE)


class Grid:
    """A size x size bitmap of booleans (True = ink), row-major."""

    def __init__(self, size, bits=None):
        self.Size = size
        self.Bits = list(bits) if bits is not None else [False] * (size * size)

    def Get(self, x, y):
        if 0 <= x < self.Size and 0 <= y < self.Size:
            return self.Bits[y * self.Size + x]
        return False

    def Rotated(self):
        """The bitmap turned a quarter turn clockwise."""
        n = self.Size
        return Grid(n, [self.Bits[(n - 1 - x) * n + y] for y in range(n) for x in range(n)])

    def Union(self, other):
        return Grid(self.Size, [a or b for a, b in zip(self.Bits, other.Bits)])

    def Minus(self, other):
        return Grid(self.Size, [a and not b for a, b in zip(self.Bits, other.Bits)])


def GridFromCoverage(cov, threshold):
    """Ink where the coverage (0..255 image) reaches threshold (0..1)."""
    t = threshold * 255.0
    return Grid(cov.size[0], [v >= t for v in cov.getdata()])


def Boundary(mask):
    """The pixels of mask that have a 4-neighbour outside it: the outermost ring."""
    n = mask.Size
    out = Grid(n)
    for y in range(n):
        for x in range(n):
            if mask.Get(x, y) and not (mask.Get(x - 1, y) and mask.Get(x + 1, y)
                                       and mask.Get(x, y - 1) and mask.Get(x, y + 1)):
                out.Bits[y * n + x] = True
    return out


def Dilated(mask, radius):
    """mask grown by radius pixels (a round pen: offsets with dx^2 + dy^2 <= radius^2 + 1)."""
    n = mask.Size
    offsets = [(dx, dy) for dy in range(-radius, radius + 1) for dx in range(-radius, radius + 1)
               if dx * dx + dy * dy <= radius * radius + 1]
    out = Grid(n)
    for y in range(n):
        for x in range(n):
            if any(mask.Get(x + dx, y + dy) for dx, dy in offsets):
                out.Bits[y * n + x] = True
    return out


class PieceDrawing:
    """One piece type drawn at one size, unrotated: the ink of the white, neutral and black
    piece and the area kept clear of hatching on a dark square (silhouette and halo)."""

    def __init__(self, white, black, neutral, clear):
        self.Ink = [white, neutral, black]  # per Color 0 white, 1 neutral, 2 black
        self.Clear = clear


def DrawPieces(design, style):
    """Renders the six piece types for one image set of the design, centred in the image on a
    common base line. Returns a list of PieceDrawing in Symbol order."""
    n = style.Size
    canvas = 2 * n
    renders = []
    for symbol in range(SYMBOL_COUNT):
        white = RenderCoverage(chr(WHITE_SYMBOL_BASE + symbol), style.FontPx, canvas, design)
        if symbol == BISHOP and design.OpenBishop:
            white = OpenBishopHead(white)
        black = RenderCoverage(chr(BLACK_SYMBOL_BASE + symbol), style.FontPx, canvas, design)
        shape = Silhouette([white, black])
        renders.append((white, black, shape))

    # All pieces share the base line of the font; the tallest piece and the common base line
    # are centred vertically, each piece is centred horizontally on its own outline.
    boxes = [shape.getbbox() for _, _, shape in renders]
    top = min(b[1] for b in boxes)
    bottom = max(b[3] for b in boxes)
    hi = n * OVERSAMPLE
    dy = (hi - (bottom - top)) // 2 - top

    drawings = []
    for (white, black, shape), box in zip(renders, boxes):
        dx = (hi - (box[2] - box[0])) // 2 - box[0]
        cw = ShiftAndReduce(white, dx, dy, n)
        cb = ShiftAndReduce(black, dx, dy, n)
        cs = ShiftAndReduce(shape, dx, dy, n)
        sil = GridFromCoverage(cs, 0.5)
        edge = Boundary(sil)
        # White: the outlines of the white symbol, closed by the silhouette's outermost ring.
        white_ink = GridFromCoverage(cw, style.WhiteInk).Union(edge)
        white_ink = Grid(n, [a and b for a, b in zip(white_ink.Bits, sil.Bits)])
        # Black: the silhouette filled, with paper where the black symbol leaves its detail
        # lines open; the outermost ring stays ink so the shape keeps its outline.
        paper = Grid(n, [v < style.BlackPaper * 255.0 for v in cb.getdata()])
        black_ink = sil.Minus(paper.Minus(edge))
        # Neutral: the white piece's left half and the black piece's right half.
        half = n // 2
        neutral = Grid(n, [(black_ink if i % n >= half else white_ink).Bits[i]
                           for i in range(n * n)])
        drawings.append(PieceDrawing(white_ink, black_ink, neutral, Dilated(sil, style.Halo)))
    return drawings


def Hatching(style):
    """The dark square: diagonal lines rising to the right, one pixel wide, one every
    style.Hatch pixels along a row; one line runs through the bottom-left and top-right
    corners."""
    n = style.Size
    phase = (n - 1) % style.Hatch
    return Grid(n, [(x + y) % style.Hatch == phase for y in range(n) for x in range(n)])


def BuildImageSet(design, style, drawings=None):
    """The 150 images of one set of the design as Grids (True = ink), in file order; drawings,
    when given, those of DrawPieces(design, style)."""
    n = style.Size
    light = Grid(n)
    dark = Hatching(style)
    drawings = drawings or DrawPieces(design, style)
    images = []
    for shade, square in ((0, light), (1, dark)):
        images += [square, square, square]  # the empty square and its two copies
        for rotation in range(4):
            for d in drawings:
                clear = d.Clear
                for _ in range(rotation):
                    clear = clear.Rotated()
                for color in range(3):
                    ink = d.Ink[color]
                    for _ in range(rotation):
                        ink = ink.Rotated()
                    images.append(square.Minus(clear).Union(ink))
    assert len(images) == 150
    return images


def PackImage(grid):
    """Image bytes: rows top to bottom, bit 7 leftmost, 1 = paper."""
    n = grid.Size
    out = bytearray()
    for y in range(n):
        for xb in range(0, n, 8):
            byte = 0
            for bit in range(8):
                if not grid.Bits[y * n + xb + bit]:
                    byte |= 0x80 >> bit
            out.append(byte)
    return bytes(out)


# --------------------------------------------------------------------------------------------
# Glyph file
# --------------------------------------------------------------------------------------------

def LoadPsf2(path):
    """A 16 x 32 console font: (glyph bytes list, {code point: glyph} for glyphs drawn for that
    code point; the stand-ins a glyph's Unicode list names after it are not taken)."""
    width, height, glyphs, own = ReadPsf(path)
    if (width, height) != (16, 32) or not own:
        sys.exit(f"{path}: not a 16 x 32 PSF2 font with a Unicode table")
    return glyphs, own


def TerminusFonts():
    """The regular Terminus 32x16 fonts, Uni3 first, then the others by name."""
    names = sorted(f for f in os.listdir(CONSOLE_FONTS)
                   if f.endswith("-Terminus32x16.psf.gz") and f != TERMINUS_FIRST)
    paths = [os.path.join(CONSOLE_FONTS, f) for f in [TERMINUS_FIRST] + names]
    missing = [p for p in paths if not os.path.exists(p)]
    if missing:
        sys.exit(f"missing {missing[0]}: install console-setup-linux")
    return [LoadPsf2(p) for p in paths]


def GlyphFromRows(rows):
    """64 glyph bytes from 32 row strings of 16 characters ('#' = ink)."""
    out = bytearray()
    for row in rows:
        v = sum(0x8000 >> i for i, c in enumerate(row) if c == "#")
        out += bytes([v >> 8, v & 0xFF])
    return bytes(out)


def GlyphRows(glyph):
    return ["".join("#" if ((glyph[2 * r] << 8) | glyph[2 * r + 1]) & (0x8000 >> i) else "."
                    for i in range(16)) for r in range(32)]


def PointerTriangle(up_glyph, right):
    """The triangles pointing right and left, which Terminus lacks, drawn as the filled
    upward triangle turned a quarter (clockwise for right) within its 16 x 16 block."""
    rows = GlyphRows(up_glyph)
    used = [r for r in range(32) if "#" in rows[r]]
    top = used[0]
    block = [rows[top + r] if top + r < 32 else "." * 16 for r in range(16)]
    # Clockwise: new[r][c] = old[15 - c][r]
    turned = ["".join(block[15 - c][r] for c in range(16)) for r in range(16)]
    if not right:
        turned = [row[::-1] for row in turned]
    out = ["." * 16] * 32
    for r in range(16):
        out[top + r] = turned[r]
    return GlyphFromRows(out)


def BuildGlyphs():
    fonts = TerminusFonts()

    def Find(char):
        for glyphs, own in fonts:
            if ord(char) in own:
                return glyphs[own[ord(char)]]
        return None

    table = [bytes(64)]  # glyph 0 stays blank: every empty square prints it
    for code in range(1, 256):
        char = Cp437Char(code)
        glyph = Find(char)
        if glyph is None and char in "►◄":
            glyph = PointerTriangle(Find("▲"), char == "►")
        if glyph is None:
            sys.exit(f"no glyph for code {code:02X}h ({char})")
        table.append(glyph)
    return b"".join(table)


# --------------------------------------------------------------------------------------------
# Sheets for looking at the result
# --------------------------------------------------------------------------------------------

SCREEN_PAPER = (255, 255, 255)
SCREEN_INK = (0, 0, 0xAA)
PRINT_PAPER = (255, 255, 255)
PRINT_INK = (0, 0, 0)
GUTTER = (160, 160, 160)


def SheetImage(images, paper, ink, zoom):
    """Empty square and the 18 pieces of each rotation in a row, light rows then dark rows,
    plus an example board below."""
    n = images[0].Size
    gap = 4
    cols, rows = 19, 8
    w = cols * (n + gap) + gap
    h = rows * (n + gap) + gap + 8 * n + 2 * gap
    sheet = Image.new("RGB", (w, h), GUTTER)

    def Put(grid, x0, y0):
        tile = Image.new("RGB", (n, n))
        tile.putdata([ink if b else paper for b in grid.Bits])
        sheet.paste(tile, (x0, y0))

    for shade in range(2):
        for rotation in range(4):
            y0 = gap + (shade * 4 + rotation) * (n + gap)
            Put(images[shade * 75], gap, y0)
            for k in range(18):
                Put(images[shade * 75 + 3 + rotation * 18 + k], gap + (k + 1) * (n + gap), y0)
    # An example diagram: row 0 at the bottom, a1 dark.
    position = {
        (7, 4): (0, 0, 2), (7, 3): (1, 0, 2), (7, 0): (2, 0, 2), (7, 2): (3, 0, 2),
        (7, 6): (4, 0, 2), (6, 1): (5, 0, 2), (6, 5): (5, 0, 2),
        (0, 4): (0, 0, 0), (0, 3): (1, 0, 0), (0, 7): (2, 0, 0), (0, 5): (3, 0, 0),
        (0, 1): (4, 0, 0), (1, 2): (5, 0, 0), (1, 6): (5, 0, 0),
        (4, 3): (1, 0, 1), (3, 4): (4, 0, 1), (4, 4): (4, 1, 0), (3, 3): (4, 3, 2),
        (5, 2): (2, 2, 1), (2, 5): (3, 1, 2), (5, 5): (0, 2, 0), (2, 2): (5, 2, 1),
    }
    board_y = rows * (n + gap) + 2 * gap
    for row in range(8):
        for col in range(8):
            shade = 1 if (row + col) % 2 == 0 else 0
            piece = position.get((row, col))
            index = shade * 75
            if piece:
                symbol, rotation, color = piece
                index += 3 + (symbol + 6 * rotation) * 3 + color
            Put(images[index], gap + col * n, board_y + (7 - row) * n)
    if zoom > 1:
        sheet = sheet.resize((w * zoom, h * zoom), Image.NEAREST)
    return sheet


def GlyphSheet(glyphs, zoom):
    sheet = Image.new("RGB", (16 * 18 + 2, 16 * 34 + 2), GUTTER)
    for code in range(256):
        tile = Image.new("RGB", (16, 32))
        rows = GlyphRows(glyphs[64 * code:64 * code + 64])
        tile.putdata([PRINT_INK if c == "#" else PRINT_PAPER for row in rows for c in row])
        sheet.paste(tile, (2 + (code % 16) * 18, 2 + (code // 16) * 34))
    if zoom > 1:
        sheet = sheet.resize((sheet.width * zoom, sheet.height * zoom), Image.NEAREST)
    return sheet


# --------------------------------------------------------------------------------------------


def WriteFile(name, data, folder=DATA_DIR):
    path = os.path.join(folder, name)
    with open(path, "wb") as f:
        f.write(data)
    print(f"{path}: {len(data)} bytes")


def RunLengths(data):
    """data as (count, byte) pairs, count 1..255, in order."""
    pairs = []
    for b in data:
        if pairs and pairs[-1][1] == b and pairs[-1][0] < 255:
            pairs[-1][0] += 1
        else:
            pairs.append([1, b])
    return pairs


EARLIER_SOURCE = os.path.join(ROOT, "src", "position", "earlier_pieces.cpp")
EARLIER_FIXTURE = os.path.join(ROOT, "tests", "position", "earlier")


def PackInk(grid):
    """Grid bytes as the image files lay them out, but 1 = ink."""
    return bytes(0xFF ^ b for b in PackImage(grid))


def EarlierPiecesSource(drawings):
    """The C++ source that holds what the earlier design's 80 x 80 image set is composed from:
    per piece type the white and the black piece and the area kept clear of hatching, as
    BuildImageSet composes them."""
    data = b"".join(PackInk(d.Ink[0]) + PackInk(d.Ink[2]) + PackInk(d.Clear) for d in drawings)
    pairs = RunLengths(data)
    lines = [
        "// What the 80 x 80 image set of the earlier piece design (DejaVu Sans's chess symbols) is",
        "// composed from, so that the pictures saved with it still read back: for each piece type",
        "// K D T L S B the white piece, the black piece and the area kept clear of the hatching",
        "// on a dark square, 800 bytes each (rows of 10 bytes, bit 7 the leftmost pixel, 1 = ink),",
        "// run-length coded as (count, byte) pairs.",
        "//",
        "// Generated by tools/make_data.py (make data); do not edit.",
        '#include "position/earlier_pieces.h"',
        "",
        "// clang-format off",
        f"const uint8_t EarlierPieceRuns[{2 * len(pairs)}] = {{",
    ]
    flat = [v for pair in pairs for v in pair]
    for start in range(0, len(flat), 16):
        lines.append("    " + " ".join(f"{v:3d}," for v in flat[start:start + 16]))
    lines += ["};", "// clang-format on", "",
              "const uint32_t EarlierPieceRunBytes = sizeof EarlierPieceRuns;", ""]
    assert sum(c for c, _ in pairs) == len(data) == SYMBOL_COUNT * 3 * 800
    return "\n".join(lines)


def RequireFont(design):
    if not os.path.exists(design.FontFile):
        sys.exit(f"missing {design.FontFile}: install {design.Package}")


def WriteSheets(folder, sets, zoom):
    os.makedirs(folder, exist_ok=True)
    for name, images in sets:
        SheetImage(images, SCREEN_PAPER, SCREEN_INK, zoom).save(
            os.path.join(folder, f"{name}_screen.png"))
        SheetImage(images, PRINT_PAPER, PRINT_INK, zoom).save(
            os.path.join(folder, f"{name}_print.png"))


def main():
    parser = argparse.ArgumentParser(description="Builds data/small.bit, data/pieces.bit and "
                                     "data/bigfont.fon.")
    parser.add_argument("--sheets", metavar="DIR", help="also write PNG sheets into DIR")
    parser.add_argument("--zoom", type=int, default=1, help="enlargement of the sheets")
    parser.add_argument("--earlier", metavar="DIR",
                        help="also write the image sets of the earlier design into DIR")
    args = parser.parse_args()
    RequireFont(CLASSIC)
    RequireFont(EARLIER)

    small = BuildImageSet(CLASSIC, CLASSIC.Small)
    large = BuildImageSet(CLASSIC, CLASSIC.Large)
    earlier_drawings = DrawPieces(EARLIER, EARLIER.Large)
    earlier_large = BuildImageSet(EARLIER, EARLIER.Large, earlier_drawings)
    glyphs = BuildGlyphs()
    os.makedirs(DATA_DIR, exist_ok=True)
    WriteFile("small.bit", b"".join(PackImage(g) for g in small))
    WriteFile("pieces.bit", b"".join(PackImage(g) for g in large))
    WriteFile("bigfont.fon", glyphs)
    with open(EARLIER_SOURCE, "w") as f:
        f.write(EarlierPiecesSource(earlier_drawings))
    print(f"{EARLIER_SOURCE}: the earlier design's pieces.bit")
    os.makedirs(EARLIER_FIXTURE, exist_ok=True)
    WriteFile("pieces.bit", b"".join(PackImage(g) for g in earlier_large), EARLIER_FIXTURE)

    if args.sheets:
        WriteSheets(args.sheets, (("small", small), ("pieces", large)), args.zoom)
        GlyphSheet(glyphs, args.zoom).save(os.path.join(args.sheets, "bigfont.png"))
        print(f"sheets in {args.sheets}")
    if args.earlier:
        earlier_small = BuildImageSet(EARLIER, EARLIER.Small)
        os.makedirs(args.earlier, exist_ok=True)
        WriteFile("small.bit", b"".join(PackImage(g) for g in earlier_small), args.earlier)
        WriteFile("pieces.bit", b"".join(PackImage(g) for g in earlier_large), args.earlier)
        if args.sheets:
            WriteSheets(os.path.join(args.sheets, "earlier"),
                        (("small", earlier_small), ("pieces", earlier_large)), args.zoom)


if __name__ == "__main__":
    main()
