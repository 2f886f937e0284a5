"""Console fonts for the generators in tools/: the PC screen fonts (PSF 1 and 2) of Debian's
console-setup-linux with their Unicode tables, and the characters of code page 437."""

import gzip
import struct
import sys

# The pictures of the control codes 0..31 (code 0 blank); 127 is the house.
CONTROL_PICTURES = "\0☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"


def Cp437Char(code):
    if code < 32:
        return CONTROL_PICTURES[code]
    if code == 127:
        return "⌂"
    return bytes([code]).decode("cp437")


def ReadPsf(path):
    """Returns (width, height, glyphs, unicode -> glyph index). Glyph rows are byte strings.

    A glyph's Unicode list names the character it was drawn for first; the characters after it
    merely borrow the glyph as a look-alike (the console fonts show a double box line with the
    single one, a triangle with an arrow), so only the first one counts here."""
    data = gzip.open(path).read() if path.endswith(".gz") else open(path, "rb").read()
    uni = {}
    if data[:2] == b"\x36\x04":
        mode, height = data[2], data[3]
        count = 512 if mode & 1 else 256
        width, rowbytes, start = 8, 1, 4
        glyphs = [data[start + i * height : start + (i + 1) * height] for i in range(count)]
        pos = start + count * height
        if mode & 6:
            index = 0
            first = True
            while pos + 1 < len(data) and index < count:
                u = struct.unpack_from("<H", data, pos)[0]
                pos += 2
                if u == 0xFFFF:
                    index += 1
                    first = True
                elif u == 0xFFFE:
                    first = False
                else:
                    if first:
                        uni.setdefault(u, index)
                    first = False
        return width, height, glyphs, uni
    magic, _version, header, flags, count, size, height, width = struct.unpack_from("<8I", data)
    if magic != 0x864AB572:
        sys.exit(f"{path}: not a PSF font")
    glyphs = [data[header + i * size : header + (i + 1) * size] for i in range(count)]
    pos = header + count * size
    if flags & 1:
        index = 0
        first = True
        while pos < len(data) and index < count:
            b = data[pos]
            if b == 0xFF:
                index += 1
                first = True
                pos += 1
            elif b == 0xFE:
                first = False
                pos += 1
            else:
                n = 1 if b < 0x80 else 2 if b < 0xE0 else 3 if b < 0xF0 else 4
                if first:
                    uni.setdefault(ord(data[pos : pos + n].decode("utf-8")), index)
                first = False
                pos += n
    return width, height, glyphs, uni
