#!/usr/bin/python3
"""The stroke weights of the print's pieces, measured on the outline data (data/pieces.vec) at
the default 45 mm board, where a square is 5.625 mm:

- no hairline: the ink of every white and black piece is drawn by a round pen 0.1 mm wide that
  stays inside it, but for the pointed ends of tapering strokes and the corners, which the pen
  cannot reach: each such part stays within 0.35 mm (a hairline runs on: the earlier design's
  queen had 2.2 mm of them, its knight 1.1 mm); the paper lines inside the black pieces are
  measured alike and printed (their tapering highlights end in points);
- even outlines: the stroke along the outside of each white piece, the median of its local
  width (the widest pen inside the ink that covers the point), lies between 0.15 and 0.3 mm,
  and the heaviest is at most 1.4 times the lightest (the queen, whose spikes taper, is the
  lightest; the font's own pawn was 1.8 times it, the earlier design's 2.9 times its queen).

The shapes are rasterised here with Pillow (each contour filled, the non-zero rule from the
contours' directions) at 512 pixels a square, 0.011 mm a pixel, and measured with the Euclidean
distance transform of SciPy. Prints the figures; exits 0 when everything held, 1 otherwise.

Usage: stroke_weights.py <source-dir> [pieces.vec]
"""

import os
import struct
import sys

import numpy as np
from PIL import Image, ImageDraw
from scipy import ndimage

SQUARE_MM = 45.0 / 8
PIXELS = 512
PER_MM = PIXELS / SQUARE_MM
PEN_MM = 0.1
UNREACHED_MM = 0.35
OUTLINE_MM = (0.15, 0.3)
OUTLINE_RATIO = 1.4
LETTERS = "KDTLSB"


def ReadPieces(path):
    """{key: [(paint, operations)]} and the units of a square, from a pieces file."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] not in (b"DGV1", b"DGV2") or data[4] != 1:
        sys.exit("%s: not a pieces file" % path)
    units, count = struct.unpack_from("<H", data, 6)[0], struct.unpack_from("<H", data, 12)[0]
    at, shapes = 14, {}
    for _ in range(count):
        key, _, layer_count = struct.unpack_from("<IhH", data, at)
        at += 8
        layers = []
        for _ in range(layer_count):
            paint, op_count = struct.unpack_from("<BH", data, at)
            at += 3
            ops = []
            for _ in range(op_count):
                op = data[at]
                at += 1
                points = [struct.unpack_from("<hh", data, at + 4 * i)
                          for i in range({0: 1, 1: 1, 2: 2, 3: 0, 4: 3}[op])]
                at += 4 * len(points)
                ops.append((op, points))
            layers.append((paint, ops))
        shapes[key] = layers
    return units, shapes


def Polygons(ops, steps=12):
    """The closed contours of a layer as polygons, each curve cut into steps lines."""
    polygons, current = [], []
    for op, points in ops:
        if op == 0:
            current = [points[0]]
        elif op == 1:
            current.append(points[0])
        elif op == 2:
            (cx, cy), (ex, ey) = points
            sx, sy = current[-1]
            for i in range(1, steps + 1):
                t = i / steps
                current.append(((1 - t) ** 2 * sx + 2 * (1 - t) * t * cx + t * t * ex,
                                (1 - t) ** 2 * sy + 2 * (1 - t) * t * cy + t * t * ey))
        elif op == 4:
            (ax, ay), (bx, by), (ex, ey) = points
            sx, sy = current[-1]
            for i in range(1, 4 * steps + 1):  # a cubic stands for a few quadratic curves
                t, u = i / (4 * steps), 1 - i / (4 * steps)
                current.append((u ** 3 * sx + 3 * u * u * t * ax + 3 * u * t * t * bx + t ** 3 * ex,
                                u ** 3 * sy + 3 * u * u * t * ay + 3 * u * t * t * by + t ** 3 * ey))
        else:
            polygons.append(current)
    return polygons


def Fill(ops, units):
    """The pixels of a layer: non-zero winding, each contour counted by its direction."""
    scale = PIXELS / units
    winding = np.zeros((PIXELS, PIXELS), np.int32)
    for polygon in Polygons(ops):
        points = [(x * scale, y * scale) for x, y in polygon]
        area = sum(x0 * y1 - x1 * y0
                   for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]))
        im = Image.new("L", (PIXELS, PIXELS), 0)
        ImageDraw.Draw(im).polygon(points, fill=1)
        winding += np.array(im, np.int32) * (1 if area > 0 else -1)
    return winding != 0


def Paint(layers, units):
    """The ink of a shape: its layers painted in order."""
    ink = np.zeros((PIXELS, PIXELS), bool)
    for paint, ops in layers:
        area = Fill(ops, units)
        ink = ink | area if paint == 0 else ink & ~area
    return ink


def CoveredBy(region, radius):
    """The pixels of region that a round pen of radius (pixels) covers without leaving it."""
    inside = ndimage.distance_transform_edt(region) >= radius
    return ndimage.distance_transform_edt(~inside) < radius


def Unreached(region):
    """The longest extent in millimetres of a part of region that the pen cannot reach."""
    left = region & ~CoveredBy(region, PEN_MM / 2 * PER_MM)
    labels, _ = ndimage.label(left)
    extents = [max(s[0].stop - s[0].start, s[1].stop - s[1].start)
               for s in ndimage.find_objects(labels)]
    return max(extents, default=0) / PER_MM


def OutlineWidth(ink):
    """The median local width in millimetres of the ink along the outside of the shape."""
    outside = ~ink
    labels, _ = ndimage.label(outside)
    exterior = labels == labels[0, 0]
    edge = ink & ndimage.binary_dilation(exterior)
    width = np.zeros(ink.shape)
    radius = 1.0
    while True:
        covered = CoveredBy(ink, radius)
        if not (covered & edge).any():
            break
        width[covered & edge] = 2 * radius
        radius += 0.5
    return float(np.median(width[edge])) / PER_MM


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit("usage: stroke_weights.py <source-dir> [pieces.vec]")
    path = sys.argv[2] if len(sys.argv) == 3 else os.path.join(sys.argv[1], "data", "pieces.vec")
    units, shapes = ReadPieces(path)
    failures = []
    outlines = {}
    for symbol, letter in enumerate(LETTERS):
        white = Paint(shapes[4 * symbol], units)
        black = Paint(shapes[4 * symbol + 1], units)
        silhouette = Paint([(0, ops) for _, ops in shapes[4 * symbol + 2]], units)
        lines = silhouette & ~black
        for what, region, checked in (("white ink", white, True), ("black ink", black, True),
                                      ("black's paper lines", lines, False)):
            extent = Unreached(region)
            print("%s %s: the 0.1 mm pen leaves parts of at most %.3f mm" % (letter, what, extent))
            if checked and extent > UNREACHED_MM:
                failures.append("%s %s: a hairline, %.3f mm beyond the 0.1 mm pen's reach"
                                % (letter, what, extent))
        outlines[letter] = OutlineWidth(white)
        print("%s white outline: %.3f mm" % (letter, outlines[letter]))
        if not OUTLINE_MM[0] <= outlines[letter] <= OUTLINE_MM[1]:
            failures.append("%s white outline %.3f mm, not within %.2f..%.2f mm"
                            % (letter, outlines[letter], *OUTLINE_MM))
    light, heavy = min(outlines, key=outlines.get), max(outlines, key=outlines.get)
    ratio = outlines[heavy] / outlines[light]
    print("heaviest outline %s %.3f mm, lightest %s %.3f mm: %.2f times"
          % (heavy, outlines[heavy], light, outlines[light], ratio))
    if ratio > OUTLINE_RATIO:
        failures.append("the %s's outline is %.2f times the %s's (at most %.2f)"
                        % (heavy, ratio, light, OUTLINE_RATIO))
    for failure in failures:
        print("FAIL: " + failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
