#!/usr/bin/python3
"""Builds the desktop icon of the editor from its own piece images.

  data/icons/NxN/diagedit.png   for N = 16, 32, 48, 64, 128, 256

The icon is one square of the editor's board as the screen shows it: the black knight of
data/pieces.bit (80 x 80 pixels, on a light square) with its ink in the screen's blue and its
paper in white, framed in blue on a rounded tile with a clear margin. The tile is laid out on
a grid of the image's own pixels (96 units: 4 margin, 4 frame, 80 image, 4 frame, 4 margin),
drawn at a whole multiple of that grid at least as large as the icon, and reduced to the icon's
size by averaging (a box filter), so small icons stay smooth and large ones keep the image's
square pixels. The output is the same, byte for byte, on every run.

Usage: tools/make_icon.py [--out DIR]   (default: data/icons)
"""

import argparse
import math
import os

from PIL import Image, ImageDraw

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PIECES = os.path.join(ROOT, "data", "pieces.bit")
SIZES = (16, 32, 48, 64, 128, 256)

IMAGE = 80  # pixels of a pieces.bit image
IMAGE_BYTES = IMAGE * IMAGE // 8
BLACK_KNIGHT_LIGHT = 3 + 4 * 3 + 2  # light square, Symbol 4 (knight), Rotation 0, Color 2
MARGIN, FRAME = 4, 4  # grid units
GRID = IMAGE + 2 * (MARGIN + FRAME)

INK = (0x00, 0x00, 0xAA, 255)    # VGA colour 1, the colour the screen shows ink in
PAPER = (0xFF, 0xFF, 0xFF, 255)  # VGA colour 15
CLEAR = (0, 0, 0, 0)


def KnightImage():
    with open(PIECES, "rb") as f:
        data = f.read()
    start = IMAGE_BYTES * BLACK_KNIGHT_LIGHT
    if len(data) < start + IMAGE_BYTES:
        raise SystemExit("make_icon.py: %s is too short" % PIECES)
    # A 1 bit is paper, a 0 bit ink.
    bits = Image.frombytes("1", (IMAGE, IMAGE), data[start:start + IMAGE_BYTES])
    out = Image.new("RGBA", (IMAGE, IMAGE))
    out.putdata([PAPER if p else INK for p in bits.getdata()])
    return out


def Tile(knight, unit):
    """The tile drawn at unit pixels per grid unit."""
    size = GRID * unit
    tile = Image.new("RGBA", (size, size), CLEAR)
    draw = ImageDraw.Draw(tile)
    outer = MARGIN * unit
    draw.rounded_rectangle((outer, outer, size - outer - 1, size - outer - 1),
                           radius=3 * FRAME * unit, fill=INK)
    inner = (MARGIN + FRAME) * unit
    tile.paste(knight.resize((IMAGE * unit, IMAGE * unit), Image.NEAREST), (inner, inner))
    return tile


def Reduce(image, size):
    """Averages down with premultiplied alpha, so that the clear margin does not darken edges."""
    premultiplied = Image.new("RGBA", image.size)
    premultiplied.putdata([(r * a // 255, g * a // 255, b * a // 255, a)
                           for r, g, b, a in image.getdata()])
    small = premultiplied.resize((size, size), Image.BOX)
    out = Image.new("RGBA", (size, size))
    out.putdata([(min(255, r * 255 // a), min(255, g * 255 // a), min(255, b * 255 // a), a)
                 if a else CLEAR for r, g, b, a in small.getdata()])
    return out


def main():
    parser = argparse.ArgumentParser(description="Builds data/icons from data/pieces.bit.")
    parser.add_argument("--out", default=os.path.join(ROOT, "data", "icons"))
    args = parser.parse_args()
    knight = KnightImage()
    for size in SIZES:
        unit = math.ceil(size / GRID)
        icon = Reduce(Tile(knight, unit), size)
        folder = os.path.join(args.out, "%dx%d" % (size, size))
        os.makedirs(folder, exist_ok=True)
        icon.save(os.path.join(folder, "diagedit.png"), optimize=True)
        print("wrote %s/diagedit.png" % folder)


if __name__ == "__main__":
    main()
