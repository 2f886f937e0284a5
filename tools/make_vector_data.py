#!/usr/bin/python3
"""Builds the outlines of the print outputs (SVG, PDF, EPS, smooth PNG) from the same freely
licensed fonts as the bitmaps:

  data/pieces.vec   the six piece types as curves, the chess symbols of Noto Sans Symbols 2
                    (the classic design, tools/make_data.py), placed in the square exactly as
                    the 80 x 80 images of pieces.bit place them
  data/chars.vec    the 256 characters of code page 437 from DejaVu Sans Mono, for squares
  data/caption.vec  a proportional face (DejaVu Sans) as curves, its chess figurines those of
                    the pieces: the coordinates, and the characters of a caption that its text
                    faces lack
  data/caption.ttc  the caption's text faces, set as text: Noto Serif and Noto Sans, each
                    regular, bold and italic, cut down to the caption's characters
  tests/vector/pieces_quads.vec  pieces.vec with the fonts' quadratic curves as they are,
                    for the test that compares the two drawn

The fonts are read with fontTools; the output is the same, byte for byte, on every run with
the same packages. The fonts' quadratic curves are joined into cubic ones where a cubic follows
them within JOIN_UNITS (tools/cubic_fit.py), which the print outputs then write as they are,
and every cubic is checked against the curves it replaces before a file is written.

File format (all numbers little-endian):

  offset size
  0      4    magic "DGV2" (the version before, "DGV1", had no cubic curves)
  4      1    kind: 1 pieces, 2 glyphs
  5      1    0
  6      2    units: per square (pieces) or per em (glyphs), 1..16384
  8      2    ascent: glyphs, units above the base line (pieces: 0)
  10     2    descent: glyphs, units below the base line (pieces: 0)
  12     2    shape count, 1..4096
  14          the shapes, keys strictly ascending:
                u32 key      pieces: symbol x 4 + part; glyphs: the code (code page 437
                             byte in chars.vec, Unicode code point in caption.vec)
                i16 advance  glyphs: advance width in units (pieces: 0)
                u16 layers   0..16
                per layer: u8 paint (0 ink, 1 paper), u16 operation count (1..4096), then
                the operations, each a byte and its points (i16 x, i16 y):
                  0 move (1 point), 1 line (1 point), 2 quadratic curve (control, end),
                  3 close (no point), 4 cubic curve (control, control, end)
                a layer's path is closed contours only: it starts with a move, a close ends
                every contour, lines and curves only inside one
  end    4    Adler-32 of every byte before it

Coordinates run x to the right and y downwards. Pieces: (0, 0) the top left corner of the
square, (units, units) the bottom right, points within -units..2 x units. Glyphs: (0, 0) the
start of the base line, points within -4 x units..4 x units. Layers are filled with the
non-zero rule, each over the ones before.

Pieces, unrotated, per symbol (K D T L S B):
  part 0  the white piece: the white symbol in ink; where the design opens the bishop's head
          (the earlier one did), as the bitmaps have it: a paper disc, the cross in ink again
  part 1  the black piece: the black symbol in ink
  part 2  the silhouette: the outline of the black symbol without its inner lines, in paper
What is composed, as the bitmaps compose it, is done by the renderer (src/vector): the
silhouette in paper under every piece, grown by the halo on dark squares; a neutral piece is
the white piece left of the middle and the black one right of it; the rotations; the hatching.
"""

import math
import os
import struct
import sys
import zlib

from fontTools import subset
from fontTools.pens.basePen import BasePen
from fontTools.pens.boundsPen import BoundsPen
from fontTools.ttLib import TTFont
from fontTools.ttLib.ttCollection import TTCollection
from PIL import ImageFont

import cubic_fit
import make_data as md
from console_fonts import Cp437Char

DATA_DIR = md.DATA_DIR
TESTS_DIR = os.path.join(os.path.dirname(DATA_DIR), "tests", "vector")
DEJAVU_MONO = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"
NOTO = "/usr/share/fonts/truetype/noto/"
# The faces of caption.ttc, in its order: the serif family and the sans family, each regular,
# bold and italic.
CAPTION_FACES = ["NotoSerif-Regular.ttf", "NotoSerif-Bold.ttf", "NotoSerif-Italic.ttf",
                 "NotoSans-Regular.ttf", "NotoSans-Bold.ttf", "NotoSans-Italic.ttf"]
PIECE_UNITS = 4096

MOVE, LINE, QUAD, CLOSE = 0, 1, 2, 3
# How far a cubic that replaces quadratic segments may lie from them, in units: a 2048th of a
# square in pieces.vec (under 3 micrometres on a 45 mm board's square of 5.6 mm, a quarter of a
# pixel at 2,400 dpi), a 1024th of an em in the glyph files, whose em is smaller than a square
# on the board (the caption's about half a square).
JOIN_UNITS = 2
INK, PAPER = 0, 1

# The characters of the caption face: Latin with its accents, Greek and Cyrillic, the common
# punctuation and signs of problem captions, and the chess figurines.
CAPTION_RANGES = [(0x20, 0x7E), (0xA0, 0x24F), (0x370, 0x3FF), (0x400, 0x4FF), (0x2010, 0x2027),
                  (0x2030, 0x203A), (0x20AC, 0x20AC), (0x2116, 0x2116), (0x2122, 0x2122),
                  (0x2190, 0x2193), (0x2212, 0x2212), (0x2654, 0x265F)]


class PathPen(BasePen):
    """Collects a glyph's contours as lists of operations, the points mapped by transform."""

    def __init__(self, glyph_set, transform):
        super().__init__(glyph_set)
        self.Map = transform
        self.Contours = []

    def P(self, pt):
        return self.Map(pt)  # exact: rounded to whole units when the contours are written

    def _moveTo(self, pt):
        self.Contours.append([(MOVE, [self.P(pt)])])

    def _lineTo(self, pt):
        self.Contours[-1].append((LINE, [self.P(pt)]))

    def _qCurveToOne(self, pt1, pt2):
        self.Contours[-1].append((QUAD, [self.P(pt1), self.P(pt2)]))

    def _curveToOne(self, pt1, pt2, pt3):
        sys.exit("cubic curve in a TrueType font")

    def _closePath(self):
        self.Contours[-1].append((CLOSE, []))

    _endPath = _closePath


def Contours(font, code, transform):
    glyph_set = font.getGlyphSet()
    pen = PathPen(glyph_set, transform)
    glyph_set[font.getBestCmap()[code]].draw(pen)
    return pen.Contours


def Bounds(contour):
    pts = [p for _, ps in contour for p in ps]
    return (min(p[0] for p in pts), min(p[1] for p in pts), max(p[0] for p in pts),
            max(p[1] for p in pts))


def Inside(a, b):
    """Whether box a lies within box b."""
    return a != b and a[0] >= b[0] and a[1] >= b[1] and a[2] <= b[2] and a[3] <= b[3]


def Outer(contours):
    boxes = [Bounds(c) for c in contours]
    return [c for c, box in zip(contours, boxes) if not any(Inside(box, o) for o in boxes)]


def Circle(cx, cy, r):
    """A circle as eight quadratic arcs (exact, as the contours of a glyph are)."""
    ops = []
    k = r / math.cos(math.pi / 8)
    for i in range(9):
        a = i * math.pi / 4
        end = (cx + r * math.cos(a), cy + r * math.sin(a))
        if i == 0:
            ops.append((MOVE, [end]))
        else:
            m = a - math.pi / 8
            ops.append((QUAD, [(cx + k * math.cos(m), cy + k * math.sin(m)), end]))
    ops.append((CLOSE, []))
    return [ops]


def Flatten(contours):
    return [op for c in contours for op in c]


def PieceShapes(design):
    """The 18 shapes of pieces.vec, placed as DrawPieces places the design's 80 x 80 image
    set."""
    style = design.Large
    n = style.Size
    canvas = 2 * n
    hi = n * md.OVERSAMPLE
    font = TTFont(design.Font())
    em = font["head"].unitsPerEm
    px = style.FontPx * md.OVERSAMPLE
    scale = px / em
    ascent = ImageFont.truetype(design.Font(), px).getmetrics()[0]
    origin = (canvas * md.OVERSAMPLE) // 4  # where RenderCoverage puts the text

    renders = []
    for symbol in range(md.SYMBOL_COUNT):
        white = md.RenderCoverage(chr(md.WHITE_SYMBOL_BASE + symbol), style.FontPx, canvas,
                                  design)
        black = md.RenderCoverage(chr(md.BLACK_SYMBOL_BASE + symbol), style.FontPx, canvas,
                                  design)
        renders.append((white, md.Silhouette([white, black])))
    boxes = [shape.getbbox() for _, shape in renders]
    top = min(b[1] for b in boxes)
    bottom = max(b[3] for b in boxes)
    dy = (hi - (bottom - top)) // 2 - top

    shapes = []
    for symbol, ((white, _), box) in enumerate(zip(renders, boxes)):
        dx = (hi - (box[2] - box[0])) // 2 - box[0]
        # Font units to hi-res pixels as Pillow draws the text, then moved and scaled down as
        # ShiftAndReduce does, in units of the square.
        to_units = PIECE_UNITS / (n * md.OVERSAMPLE)

        def Hires(x, y):
            return ((x + dx) * to_units, (y + dy) * to_units)

        def Map(pt):
            return Hires(origin + pt[0] * scale, origin + ascent - pt[1] * scale)

        white_ink = Contours(font, md.WHITE_SYMBOL_BASE + symbol, Map)
        black_ink = Contours(font, md.BLACK_SYMBOL_BASE + symbol, Map)
        white_layers = [(INK, Flatten(white_ink))]
        if symbol == md.BISHOP and design.OpenBishop:
            cx, cy, radius, stroke, _ = md.BishopHead(white)
            centre = Hires(cx, cy)
            white_layers.append((PAPER, Flatten(Circle(centre[0], centre[1],
                                                       (radius - stroke) * to_units))))
            # The cross: the white symbol's inner contour around the head's centre.
            crosses = [c for c in white_ink
                       if Bounds(c)[0] < centre[0] < Bounds(c)[2]
                       and Bounds(c)[1] < centre[1] < Bounds(c)[3] and c not in Outer(white_ink)]
            if len(crosses) != 1:
                sys.exit("white bishop: no single cross around the head's centre")
            white_layers.append((INK, crosses[0]))
        shapes.append((symbol * 4 + 0, 0, white_layers))
        shapes.append((symbol * 4 + 1, 0, [(INK, Flatten(black_ink))]))
        shapes.append((symbol * 4 + 2, 0, [(PAPER, Flatten(Outer(black_ink)))]))
    return shapes


def GlyphShapes(path, codes):
    """(key, code point) pairs as glyph shapes in font units, y downwards."""
    font = TTFont(path)
    cmap = font.getBestCmap()
    hmtx = font["hmtx"]
    shapes = []
    for key, cp in codes:
        if cp not in cmap:
            sys.exit(f"{path}: no glyph for U+{cp:04X}")
        layers = []
        contours = Contours(font, cp, lambda pt: (pt[0], -pt[1]))
        if contours:
            layers.append((INK, Flatten(contours)))
        shapes.append((key, hmtx[cmap[cp]][0], layers))
    return font, shapes


def ChessSymbolsHeight(font):
    """The height of the font's twelve chess symbols together, in its units."""
    glyph_set = font.getGlyphSet()
    cmap = font.getBestCmap()
    bottom, top = 0, 0
    for cp in range(0x2654, 0x2660):
        pen = BoundsPen(glyph_set)
        glyph_set[cmap[cp]].draw(pen)
        bottom, top = min(bottom, pen.bounds[1]), max(top, pen.bounds[3])
    return top - bottom


def FigurineShapes(design, caption_font):
    """The chess figurines of the caption face drawn in the design: its chess symbols scaled to
    the caption face's own figurines' height, in the caption face's units, y downwards."""
    font = TTFont(design.Font())
    scale = ChessSymbolsHeight(caption_font) / ChessSymbolsHeight(font)
    cmap = font.getBestCmap()
    hmtx = font["hmtx"]
    shapes = []
    for cp in range(0x2654, 0x2660):
        contours = Contours(font, cp, lambda pt: (pt[0] * scale, -pt[1] * scale))
        shapes.append((cp, round(hmtx[cmap[cp]][0] * scale), [(INK, Flatten(contours))]))
    return shapes


def Pack(name, kind, units, ascent, descent, shapes, join=True):
    """The file image of the shapes, their quadratic segments joined into cubics where one
    follows them within the tolerance, which every cubic written is checked against again;
    without join, the fonts' segments as they are, in the first version of the format."""
    tolerance = JOIN_UNITS
    joined = []
    out = bytearray(b"DGV2" if join else b"DGV1")
    out += struct.pack("<BBHhhH", kind, 0, units, ascent, descent, len(shapes))
    for key, advance, layers in shapes:
        out += struct.pack("<IhH", key, advance, len(layers))
        for paint, ops in layers:
            if join:
                ops = cubic_fit.JoinQuads(ops, tolerance, joined)
            else:
                ops = [(op, [cubic_fit.Round(p) for p in pts]) for op, pts in ops]
            out += struct.pack("<BH", paint, len(ops))
            for op, pts in ops:
                out.append(op)
                for x, y in pts:
                    out += struct.pack("<hh", x, y)
    out += struct.pack("<I", zlib.adler32(bytes(out)))
    worst = cubic_fit.CheckJoined(joined, tolerance)
    if worst is None:
        sys.exit(f"{name}: a cubic lies farther than {tolerance} units from the curves it joins")
    if join:
        print(f"{name}: {sum(len(q) for q, _ in joined)} quadratic segments joined into "
              f"{len(joined)} cubics, at most {worst:.2f} units off")
    return bytes(out)


def Metrics(font):
    return font["head"].unitsPerEm, font["hhea"].ascent, -font["hhea"].descent


def CaptionCollection(codes):
    """The caption's text faces as one TrueType collection: each face cut down to the caption's
    characters that it holds, without hinting and layout tables (the caption is set glyph by
    glyph), its names and licence kept."""
    fonts = []
    for name in CAPTION_FACES:
        font = TTFont(NOTO + name, recalcTimestamp=False)
        options = subset.Options()
        options.layout_features = []
        options.hinting = False
        options.desubroutinize = True
        options.name_IDs = [0, 1, 2, 3, 4, 5, 6, 13, 14]
        options.name_languages = [0x409]
        options.notdef_outline = True
        options.drop_tables += ["GSUB", "GPOS", "GDEF", "DSIG"]
        subsetter = subset.Subsetter(options)
        have = font.getBestCmap()
        subsetter.populate(unicodes=[cp for cp in codes if cp in have])
        subsetter.subset(font)
        fonts.append(font)
    collection = TTCollection()
    collection.fonts = fonts
    path = os.path.join(DATA_DIR, "caption.ttc")
    collection.save(path, shareTables=True)
    print(f"{path}: {os.path.getsize(path)} bytes")


def main():
    md.RequireFont(md.CLASSIC)
    for path in (md.DEJAVU, DEJAVU_MONO):
        if not os.path.exists(path):
            sys.exit(f"missing {path}: install fonts-dejavu-core")
    for name in CAPTION_FACES:
        if not os.path.exists(NOTO + name):
            sys.exit(f"missing {NOTO + name}: install fonts-noto-core")
    os.makedirs(DATA_DIR, exist_ok=True)
    pieces = PieceShapes(md.CLASSIC)
    md.WriteFile("pieces.vec", Pack("pieces.vec", 1, PIECE_UNITS, 0, 0, pieces))
    # The same without the cubics, for the test that compares the two drawn.
    md.WriteFile("pieces_quads.vec", Pack("pieces_quads.vec", 1, PIECE_UNITS, 0, 0, pieces,
                                          join=False), TESTS_DIR)
    mono, chars = GlyphShapes(DEJAVU_MONO, [(c, ord(Cp437Char(c))) for c in range(1, 256)])
    chars.insert(0, (0, chars[0][1], []))  # code 0: the empty square, nothing printed
    md.WriteFile("chars.vec", Pack("chars.vec", 2, *Metrics(mono), chars))
    sans_font = TTFont(md.DEJAVU)
    have = sans_font.getBestCmap()
    codes = [(cp, cp) for lo, hi in CAPTION_RANGES for cp in range(lo, hi + 1) if cp in have]
    sans, caption = GlyphShapes(md.DEJAVU, codes)
    figurines = {key: shape for key, *shape in FigurineShapes(md.CLASSIC, sans)}
    caption = [(key, *figurines[key]) if key in figurines else (key, advance, layers)
               for key, advance, layers in caption]
    md.WriteFile("caption.vec", Pack("caption.vec", 2, *Metrics(sans), caption))
    CaptionCollection([cp for lo, hi in CAPTION_RANGES for cp in range(lo, hi + 1)])


if __name__ == "__main__":
    main()
