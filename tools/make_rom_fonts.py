#!/usr/bin/python3
"""Builds src/platform/machine/rom_fonts.cpp: the 8 x 8, 8 x 14 and 8 x 16 character tables that the
video BIOS stand-in hands out, 256 glyphs each in code page 437 order.

Sources, all freely licensed and shipped by Debian:
  8 x 14, 8 x 16  the Terminus console fonts of console-setup-linux
                  (/usr/share/consolefonts/*-Terminus14.psf.gz, *-Terminus16.psf.gz), whose
                  Unicode tables map their glyphs onto the code page 437 characters;
                  SIL Open Font License 1.1.
  8 x 8           the misc-fixed 5x8 font of xfonts-base
                  (/usr/share/fonts/X11/misc/5x8.pcf.gz), each 5-pixel character cell centred
                  in the 8-pixel cell; public domain. Box drawing and block elements, which
                  must join their neighbours across the whole cell, are drawn here.

Glyph 0 stays blank. Codes 1..31 and 127 get the usual pictures of the code page.

Usage: make_rom_fonts.py [--out FILE] [--sheets DIR]
  --sheets DIR also writes a PNG sheet of each table (needs python3-pil) for looking at them.
"""

import argparse
import glob
import gzip
import os
import struct
import sys

from console_fonts import Cp437Char, ReadPsf

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONSOLE_FONTS = "/usr/share/consolefonts"
MISC_FONTS = "/usr/share/fonts/X11/misc"

# Where a source lacks a character, these stand in (the same shape under another code point).
SUBSTITUTES = {"►": "▶", "◄": "◀"}


# ---------------------------------------------------------------------------------------------
# PC screen fonts (PSF 1 and 2) with their Unicode tables.


def TerminusGlyphs(height):
    """Unicode -> rows (height bytes, 8 pixels wide) from every regular Terminus console font
    of this height; the Uni2/Uni3 sets, which cover most of the code page, come first."""
    paths = sorted(glob.glob(f"{CONSOLE_FONTS}/*-Terminus{height}.psf.gz"))
    paths.sort(key=lambda p: (0 if "/Uni2-" in p else 1 if "/Uni3-" in p else 2, p))
    if not paths:
        sys.exit(f"no Terminus{height} console fonts in {CONSOLE_FONTS} (console-setup-linux)")
    table = {}
    for path in paths:
        width, h, glyphs, uni = ReadPsf(path)
        if width != 8 or h != height:
            continue
        for u, index in uni.items():
            table.setdefault(u, [glyphs[index][r] for r in range(height)])
    return table


# ---------------------------------------------------------------------------------------------
# X11 portable compiled fonts (PCF).

PCF_ACCELERATORS = 1 << 1
PCF_METRICS = 1 << 2
PCF_BITMAPS = 1 << 3
PCF_BDF_ENCODINGS = 1 << 5
PCF_BDF_ACCELERATORS = 1 << 8
PCF_COMPRESSED_METRICS = 0x100


class PcfReader:
    def __init__(self, data, offset, fmt):
        self.data = data
        self.pos = offset
        self.big = bool(fmt & (1 << 2))

    def Int(self, size, signed):
        code = {1: "b", 2: "h", 4: "i"}[size]
        code = code if signed else code.upper()
        value = struct.unpack_from((">" if self.big else "<") + code, self.data, self.pos)[0]
        self.pos += size
        return value


def ReadPcf(path):
    """Returns (font ascent, font descent, code point -> (left bearing, width, ascent, rows))
    where rows are lists of ints, bit (width - 1 - x) the pixel x of the row."""
    data = gzip.open(path).read() if path.endswith(".gz") else open(path, "rb").read()
    if data[:4] != b"\x01fcp":
        sys.exit(f"{path}: not a PCF font")
    (count,) = struct.unpack_from("<i", data, 4)
    tables = {}
    for i in range(count):
        kind, fmt, size, offset = struct.unpack_from("<4i", data, 8 + 16 * i)
        tables[kind] = (fmt, offset)

    def Open(kind):
        fmt, offset = tables[kind]
        (table_fmt,) = struct.unpack_from("<i", data, offset)
        return table_fmt, PcfReader(data, offset + 4, table_fmt)

    fmt, r = Open(PCF_BDF_ACCELERATORS if PCF_BDF_ACCELERATORS in tables else PCF_ACCELERATORS)
    r.pos += 8  # flags
    font_ascent = r.Int(4, True)
    font_descent = r.Int(4, True)

    fmt, r = Open(PCF_METRICS)
    metrics = []
    if fmt & PCF_COMPRESSED_METRICS:
        n = r.Int(2, False)
        for _ in range(n):
            lsb, rsb, _w, asc, desc = (r.Int(1, False) - 0x80 for _ in range(5))
            metrics.append((lsb, rsb, asc, desc))
    else:
        n = r.Int(4, True)
        for _ in range(n):
            lsb, rsb, _w, asc, desc = (r.Int(2, True) for _ in range(5))
            r.Int(2, False)
            metrics.append((lsb, rsb, asc, desc))

    fmt, r = Open(PCF_BITMAPS)
    n = r.Int(4, True)
    offsets = [r.Int(4, True) for _ in range(n)]
    r.pos += 16  # bitmap sizes for the four paddings
    base = r.pos
    pad = 1 << (fmt & 3)
    unit = 1 << ((fmt >> 4) & 3)
    msbyte = bool(fmt & (1 << 2))
    msbit = bool(fmt & (1 << 3))

    fmt, r = Open(PCF_BDF_ENCODINGS)
    min2, max2, min1, max1, _default = (r.Int(2, False) for _ in range(5))
    glyphs = {}
    for b1 in range(min1, max1 + 1):
        for b2 in range(min2, max2 + 1):
            index = r.Int(2, False)
            if index == 0xFFFF or index >= n:
                continue
            lsb, rsb, asc, desc = metrics[index]
            width = rsb - lsb
            stride = ((width + 7) // 8 + pad - 1) // pad * pad
            rows = []
            for y in range(asc + desc):
                raw = bytearray(data[base + offsets[index] + y * stride :][:stride])
                if msbyte != msbit and unit > 1:  # bytes of a scan unit in the other order
                    for u in range(0, stride, unit):
                        raw[u : u + unit] = raw[u : u + unit][::-1]
                bits = 0
                for x in range(width):
                    byte = raw[x // 8]
                    on = byte & (0x80 >> (x % 8)) if msbit else byte & (1 << (x % 8))
                    bits = (bits << 1) | (1 if on else 0)
                rows.append(bits)
            glyphs[(b1 << 8) | b2] = (lsb, width, asc, rows)
    return font_ascent, font_descent, glyphs


def MiscFixed8x8():
    """Unicode -> 8 rows of 8 pixels from misc-fixed 5x8, the 5-pixel cell at columns 2..6:
    its glyphs leave the cell's last column empty, so the ink sits in columns 2..5, centred."""
    path = f"{MISC_FONTS}/5x8.pcf.gz"
    if not os.path.exists(path):
        sys.exit(f"{path} is missing (xfonts-base)")
    ascent, descent, glyphs = ReadPcf(path)
    if ascent + descent != 8:
        sys.exit(f"{path}: cell of {ascent + descent} rows, 8 expected")
    table = {}
    for u, (lsb, width, asc, rows) in glyphs.items():
        cell = [0] * 8
        for y, bits in enumerate(rows):
            row = ascent - asc + y
            if not 0 <= row < 8:
                continue
            for x in range(width):
                if bits & (1 << (width - 1 - x)):
                    col = 2 + lsb + x
                    if 0 <= col < 8:
                        cell[row] |= 0x80 >> col
        table[u] = cell
    return table


# ---------------------------------------------------------------------------------------------
# Drawn glyphs: box drawing and block elements for the 8 x 8 cell.

# Arms of the box-drawing characters B3..DA: up, down, left, right; 0 none, 1 single, 2 double.
BOX_ARMS = {
    0xB3: (1, 1, 0, 0), 0xB4: (1, 1, 1, 0), 0xB5: (1, 1, 2, 0), 0xB6: (2, 2, 1, 0),
    0xB7: (0, 2, 1, 0), 0xB8: (0, 1, 2, 0), 0xB9: (2, 2, 2, 0), 0xBA: (2, 2, 0, 0),
    0xBB: (0, 2, 2, 0), 0xBC: (2, 0, 2, 0), 0xBD: (2, 0, 1, 0), 0xBE: (1, 0, 2, 0),
    0xBF: (0, 1, 1, 0), 0xC0: (1, 0, 0, 1), 0xC1: (1, 0, 1, 1), 0xC2: (0, 1, 1, 1),
    0xC3: (1, 1, 0, 1), 0xC4: (0, 0, 1, 1), 0xC5: (1, 1, 1, 1), 0xC6: (1, 1, 0, 2),
    0xC7: (2, 2, 0, 1), 0xC8: (2, 0, 0, 2), 0xC9: (0, 2, 0, 2), 0xCA: (2, 0, 2, 2),
    0xCB: (0, 2, 2, 2), 0xCC: (2, 2, 0, 2), 0xCD: (0, 0, 2, 2), 0xCE: (2, 2, 2, 2),
    0xCF: (1, 0, 2, 2), 0xD0: (2, 0, 1, 1), 0xD1: (0, 1, 2, 2), 0xD2: (0, 2, 1, 1),
    0xD3: (2, 0, 0, 1), 0xD4: (1, 0, 0, 2), 0xD5: (0, 1, 0, 2), 0xD6: (0, 2, 0, 1),
    0xD7: (2, 2, 1, 1), 0xD8: (1, 1, 2, 2), 0xD9: (1, 0, 1, 0), 0xDA: (0, 1, 0, 1),
}


def DrawBox(arms, width, height):
    """A box-drawing glyph: single lines one pixel wide through the centre column and row,
    double lines one pixel either side of them, joined as the characters join."""
    up, down, left, right = arms
    cx, cy = width // 2 - 1, height // 2 - 1
    grid = [[0] * width for _ in range(height)]

    def VLine(x, y0, y1):
        for y in range(min(y0, y1), max(y0, y1) + 1):
            grid[y][x] = 1

    def HLine(y, x0, x1):
        for x in range(min(x0, x1), max(x0, x1) + 1):
            grid[y][x] = 1

    def SingleEnd(centre, opposite, side_a, side_b, near, far):
        # How far a single arm reaches: through the centre when the arm opposite continues it,
        # to the near line of a double crossbar, to its far line at a double corner.
        if opposite:
            return centre
        if side_a == 2 and side_b == 2:
            return near
        if side_a == 2 or side_b == 2:
            return far
        return centre

    def DoubleEnd(centre, beside, other, near, far):
        # How far one line of a double arm reaches: to the near line of a double arm on its
        # side, the centre for a single one there, else on to the far line (the outer corner),
        # or to the centre when a single arm on the other side takes the join.
        if beside == 2:
            return near
        if beside == 1:
            return centre
        return centre if other == 1 else far

    # Vertical arms: "near" is the horizontal line on the arm's side of the centre.
    for arm, edge, sign in ((up, 0, -1), (down, height - 1, 1)):
        if arm == 0:
            continue
        opposite = down if sign < 0 else up
        near, far = cy + sign, cy - sign
        if arm == 1:
            VLine(cx, edge, SingleEnd(cy, opposite, left, right, near, far))
        else:
            VLine(cx - 1, edge, DoubleEnd(cy, left, right, near, far))
            VLine(cx + 1, edge, DoubleEnd(cy, right, left, near, far))
    for arm, edge, sign in ((left, 0, -1), (right, width - 1, 1)):
        if arm == 0:
            continue
        opposite = right if sign < 0 else left
        near, far = cx + sign, cx - sign
        if arm == 1:
            HLine(cy, edge, SingleEnd(cx, opposite, up, down, near, far))
        else:
            HLine(cy - 1, edge, DoubleEnd(cx, up, down, near, far))
            HLine(cy + 1, edge, DoubleEnd(cx, down, up, near, far))
    return [sum(0x80 >> x for x in range(width) if grid[y][x]) for y in range(height)]


def DrawBlock(code, height):
    """Shades B0..B2 and the block elements DB..DF in a cell of this height."""
    half = height // 2
    rows = []
    for y in range(height):
        if code == 0xB0:
            rows.append(0x22 if y % 2 == 0 else 0x88)
        elif code == 0xB1:
            rows.append(0xAA if y % 2 == 0 else 0x55)
        elif code == 0xB2:
            rows.append(0xDD if y % 2 == 0 else 0x77)
        elif code == 0xDB:
            rows.append(0xFF)
        elif code == 0xDC:
            rows.append(0xFF if y >= half else 0x00)
        elif code == 0xDD:
            rows.append(0xF0)
        elif code == 0xDE:
            rows.append(0x0F)
        elif code == 0xDF:
            rows.append(0xFF if y < half else 0x00)
    return rows


def Lookup(table, char):
    for candidate in char + SUBSTITUTES.get(char, ""):
        if ord(candidate) in table:
            return table[ord(candidate)]
    return None


def BuildTable(height, source, eight):
    glyphs = []
    missing = []
    for code in range(256):
        char = Cp437Char(code)
        rows = None
        if code == 0:
            rows = [0] * height
        elif eight and code in BOX_ARMS:
            rows = DrawBox(BOX_ARMS[code], 8, 8)
        elif eight and (0xB0 <= code <= 0xB2 or 0xDB <= code <= 0xDF):
            rows = DrawBlock(code, 8)
        else:
            rows = Lookup(source, char)
        if rows is None:
            missing.append(f"{code:02X} {char}")
            rows = [0] * height
        glyphs.append(list(rows))
    if missing:
        sys.exit(f"8 x {height}: no glyph for " + ", ".join(missing))
    return glyphs


def Emit(out, tables):
    lines = [
        "// The character tables that the video BIOS stand-in hands out for function 1130h: 256",
        "// glyphs each in code page 437 order, one byte per row, bit 7 the leftmost pixel.",
        "//",
        "// Generated by tools/make_rom_fonts.py (make data); do not edit. 8 x 14 and 8 x 16 come",
        "// from the Terminus console fonts (SIL Open Font License 1.1), 8 x 8 from misc-fixed",
        "// 5x8 (public domain) with box drawing and block elements drawn by the generator. See",
        "// NOTICE.",
        '#include "platform/machine/bios_video.h"',
        "",
        "// clang-format off",
    ]
    for height, glyphs in tables:
        lines.append(f"const uint8_t RomFont8x{height}[256 * {height}] = {{")
        for code, rows in enumerate(glyphs):
            char = Cp437Char(code)
            # A trailing backslash would continue the comment onto the next line.
            shown = "backslash" if char == "\\" else char
            label = f"{code:02X}" + (f" {shown}" if char.isprintable() and not char.isspace() else "")
            for start in range(0, height, 8):
                body = ", ".join(f"0x{r:02X}" for r in rows[start : start + 8])
                lines.append(f"    {body}," + (f" // {label}" if start == 0 else ""))
        lines.append("};")
        lines.append("")
    lines.append("// clang-format on")
    lines.append("")
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def Sheets(directory, tables):
    from PIL import Image

    os.makedirs(directory, exist_ok=True)
    scale = 3
    for height, glyphs in tables:
        cw, ch = 10, height + 2
        image = Image.new("L", (16 * cw * scale, 16 * ch * scale), 96)
        for code, rows in enumerate(glyphs):
            ox, oy = (code % 16) * cw + 1, (code // 16) * ch + 1
            for y, r in enumerate(rows):
                for x in range(8):
                    v = 255 if r & (0x80 >> x) else 0
                    for sy in range(scale):
                        for sx in range(scale):
                            image.putpixel(((ox + x) * scale + sx, (oy + y) * scale + sy), v)
        path = os.path.join(directory, f"rom_font_8x{height}.png")
        image.save(path)
        print("wrote", path)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", default=os.path.join(ROOT, "src/platform/machine/rom_fonts.cpp"))
    parser.add_argument("--sheets")
    args = parser.parse_args()
    tables = [
        (8, BuildTable(8, MiscFixed8x8(), True)),
        (14, BuildTable(14, TerminusGlyphs(14), False)),
        (16, BuildTable(16, TerminusGlyphs(16), False)),
    ]
    Emit(args.out, tables)
    print("wrote", args.out)
    if args.sheets:
        Sheets(args.sheets, tables)


if __name__ == "__main__":
    main()
