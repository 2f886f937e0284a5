"""Saved diagrams as they come back after travelling through other programs, for the end-to-end
tests of diagram read and of the editor opening a file.

Made(work, tool, position) renders the position with diagram render (PCX, and PNG at scales
1 to 3) in the folder work and sends it through the programs users have, each run for real where
Debian has it: ImageMagick's convert, netpbm, ffmpeg and Pillow. GIMP's files are written byte
by byte as GIMP writes them. Returns a list of (file name, the route it took). Refused(work, ...)
makes the pictures that must stay refused, each with a piece of its expected message.
"""

import os
import struct
import subprocess
import zlib

from PIL import Image

CONVERT = "/usr/bin/convert"  # ImageMagick's own, whatever stands first on the PATH


def _Run(args, cwd, stdout=None, stdin=None):
    result = subprocess.run(args, cwd=cwd, stdin=stdin, stdout=stdout or subprocess.PIPE,
                            stderr=subprocess.PIPE, timeout=120)
    if result.returncode != 0:
        raise RuntimeError("%s failed: %s" % (" ".join(args), result.stderr.decode("utf-8",
                                                                                  "replace")))
    return result.stdout


def _Pipe(commands, cwd, out):
    """Runs commands as a shell pipe would, reading the first one's file, into the file out."""
    data = None
    for args in commands:
        data = _Run(args, cwd, stdin=None) if data is None else subprocess.run(
            args, cwd=cwd, input=data, capture_output=True, timeout=120, check=True).stdout
    with open(os.path.join(cwd, out), "wb") as f:
        f.write(data)


def _RleLine(line):
    """One PCX scan line, run-length encoded as every writer does it (runs end at the line)."""
    out, i = bytearray(), 0
    while i < len(line):
        run = 1
        while i + run < len(line) and line[i + run] == line[i] and run < 63:
            run += 1
        if run > 1 or line[i] >= 0xC0:
            out.append(0xC0 | run)
        out.append(line[i])
        i += run
    return bytes(out)


def _GimpPcx(image, inverted):
    """A PCX file as GIMP's exporter writes one: version 5, the image's resolution, the colour
    map of an indexed image of two colours in the header (1 bit), a greyscale image as 8 bits
    with a grey ramp after the pixels. inverted: the colour map has white first, as after GIMP
    opened netpbm's inverted file."""
    width, height = image.size
    header = bytearray(128)
    header[0:3] = b"\x0a\x05\x01"
    header[8:12] = struct.pack("<HH", width - 1, height - 1)
    header[12:16] = struct.pack("<HH", 72, 72)
    body = bytearray()
    if image.mode == "1":
        header[3] = 1
        header[16:22] = b"\xff\xff\xff\x00\x00\x00" if inverted else b"\x00\x00\x00\xff\xff\xff"
        header[65] = 1
        header[66:68] = struct.pack("<H", (width + 7) // 8)
        packed = image.tobytes()
        if inverted:
            packed = bytes(b ^ 0xFF for b in packed)
        row = (width + 7) // 8
        for y in range(height):
            body += _RleLine(packed[y * row:(y + 1) * row])
        trailer = b""
    else:
        header[3] = 8
        header[65] = 1
        header[66:68] = struct.pack("<H", width)
        grey = image.convert("L").tobytes()
        for y in range(height):
            body += _RleLine(grey[y * width:(y + 1) * width])
        trailer = b"\x0c" + bytes(v for i in range(256) for v in (i, i, i))
    header[68:70] = struct.pack("<H", 1 if image.mode == "1" else 2)
    return bytes(header) + bytes(body) + trailer


def _Chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(
        ">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def _GimpGreyPng(image):
    """A greyscale PNG as GIMP exports one: 8 bits, with the background, resolution and time
    chunks GIMP adds by default."""
    width, height = image.size
    grey = image.convert("L").tobytes()
    raw = b"".join(b"\x00" + grey[y * width:(y + 1) * width] for y in range(height))
    return (b"\x89PNG\r\n\x1a\n" +
            _Chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0)) +
            _Chunk(b"bKGD", struct.pack(">H", 255)) +
            _Chunk(b"pHYs", struct.pack(">IIB", 2835, 2835, 1)) +
            _Chunk(b"tIME", struct.pack(">HBBBBB", 2026, 12, 26, 5, 0, 0)) +
            _Chunk(b"IDAT", zlib.compress(raw, 9)) + _Chunk(b"IEND", b""))


def Made(work, tool, position):
    """The travelled pictures of the position, in work. Returns [(name, route)]."""
    def Render(name, *extra):
        _Run([tool, "render", "-o", name] + list(extra) + ["--", position], work)

    Render("ours.pcx")
    Render("ours.png")
    Render("ours2.png", "--scale", "2")
    Render("ours3.png", "--scale", "3")
    made = [("ours.pcx", "diagram render -o x.pcx"), ("ours.png", "diagram render -o x.png"),
            ("ours2.png", "diagram render --scale 2"), ("ours3.png", "diagram render --scale 3")]

    def Add(name, route, *commands):
        _Run(list(commands), work)
        made.append((name, route))

    Add("im.pcx", "ImageMagick: convert x.pcx y.pcx", CONVERT, "ours.pcx", "im.pcx")
    Add("im_png.pcx", "ImageMagick: convert x.png y.pcx", CONVERT, "ours.png", "im_png.pcx")
    Add("im.png", "ImageMagick: convert x.pcx -negate y.png", CONVERT, "ours.pcx", "-negate",
        "im.png")
    Add("im_grey.png", "ImageMagick: convert x.png -type Grayscale -depth 8 y.png", CONVERT,
        "ours.png", "-type", "Grayscale", "-depth", "8", "PNG8:im_grey.png")
    Add("ff.png", "ffmpeg -i x.pcx y.png", "ffmpeg", "-loglevel", "error", "-y", "-i", "ours.pcx",
        "ff.png")
    Add("ff_grey.png", "ffmpeg -i x.pcx -pix_fmt gray y.png", "ffmpeg", "-loglevel", "error",
        "-y", "-i", "ours.pcx", "-pix_fmt", "gray", "ff_grey.png")
    Add("ff.pcx", "ffmpeg -i x.png y.pcx", "ffmpeg", "-loglevel", "error", "-y", "-i", "ours.png",
        "ff.pcx")
    Add("ff_grey.pcx", "ffmpeg -i x.png -pix_fmt gray y.pcx", "ffmpeg", "-loglevel", "error", "-y",
        "-i", "ours.png", "-pix_fmt", "gray", "ff_grey.pcx")
    Add("ff_rgb.pcx", "ffmpeg -i x.png -pix_fmt rgb24 y.pcx", "ffmpeg", "-loglevel", "error", "-y",
        "-i", "ours.png", "-pix_fmt", "rgb24", "ff_rgb.pcx")

    with open(os.path.join(work, "white-black.ppm"), "wb") as f:
        f.write(b"P3\n2 1\n255\n255 255 255 0 0 0\n")
    _Pipe([["pngtopnm", "ours.png"], ["ppmtopcx", "-palette=white-black.ppm"]], work,
          "netpbm_palette.pcx")
    _Pipe([["pngtopnm", "ours.png"], ["ppmtopcx", "-8bit"]], work, "netpbm_8bit.pcx")
    _Pipe([["pcxtoppm", "ours.pcx"], ["pnmtopng"]], work, "netpbm.png")
    _Pipe([["pngtopnm", "ours3.png"], ["ppmtopcx", "-8bit"]], work, "netpbm_8bit3.pcx")
    made += [("netpbm_palette.pcx", "netpbm: ppmtopcx -palette=FILE, white first"),
             ("netpbm_8bit.pcx", "netpbm: ppmtopcx -8bit"),
             ("netpbm.png", "netpbm: pcxtoppm | pnmtopng"),
             ("netpbm_8bit3.pcx", "netpbm: ppmtopcx -8bit of diagram render --scale 3")]

    im = Image.open(os.path.join(work, "ours.pcx"))
    im.load()
    for mode in ("1", "L", "P", "RGB"):
        for kind in ("pcx", "png"):
            name = "pillow_%s.%s" % (mode, kind)
            im.convert(mode).save(os.path.join(work, name))
            made.append((name, "Pillow: mode %s as %s" % (mode, kind.upper())))
    big = im.resize((1280, 1280), Image.NEAREST).convert("L")
    big.save(os.path.join(work, "pillow_L2.pcx"))
    made.append(("pillow_L2.pcx", "Pillow: mode L enlarged twice as PCX"))

    with open(os.path.join(work, "gimp_inverted.pcx"), "wb") as f:
        f.write(_GimpPcx(im, inverted=True))
    with open(os.path.join(work, "gimp_grey.pcx"), "wb") as f:
        f.write(_GimpPcx(im.convert("L"), inverted=False))
    with open(os.path.join(work, "gimp_grey.png"), "wb") as f:
        f.write(_GimpGreyPng(im))
    with open(os.path.join(work, "ours.pcx"), "rb") as f:
        ours = f.read()
    with open(os.path.join(work, "padded.pcx"), "wb") as f:
        f.write(ours + b"\x1a" * (-len(ours) % 128))
    made += [("gimp_inverted.pcx", "GIMP: re-saved netpbm's inverted 1-bit PCX"),
             ("gimp_grey.pcx", "GIMP: greyscale PCX"), ("gimp_grey.png", "GIMP: greyscale PNG"),
             ("padded.pcx", "an old tool: padded with 1Ah to a multiple of 128 bytes")]
    return made


def Refused(work):
    """Pictures of ours.pcx (made by Made before) that stay refused: [(name, message part)]."""
    im = Image.open(os.path.join(work, "ours.pcx"))
    im.load()
    grey = im.convert("L")
    grey.putpixel((100, 200), 128)
    grey.save(os.path.join(work, "grey_pixel.png"))
    grey.save(os.path.join(work, "grey_pixel.pcx"))
    block = im.resize((1280, 1280), Image.NEAREST)
    block.putpixel((641, 321), 1 - block.getpixel((641, 321)))
    block.save(os.path.join(work, "block.png"))
    im.resize((700, 700), Image.NEAREST).save(os.path.join(work, "size.png"))
    im.crop((0, 0, 640, 1280)).save(os.path.join(work, "size.pcx"))
    with open(os.path.join(work, "ours.pcx"), "rb") as f:
        ours = f.read()
    with open(os.path.join(work, "junk.pcx"), "wb") as f:
        f.write(ours + b"junk")
    with open(os.path.join(work, "short_padding.pcx"), "wb") as f:
        f.write(ours + b"\x1a" * ((-len(ours) % 128) + 1))
    with open(os.path.join(work, "ours.png"), "rb") as f:
        png = f.read()
    with open(os.path.join(work, "cut.png"), "wb") as f:
        f.write(png[:len(png) // 2])
    return [
        ("grey_pixel.png", "pixel 100 of line 200 of the PNG picture is #808080, neither pure "
         "black nor pure white"),
        ("grey_pixel.pcx", "pixel 100 of line 200 of the PCX picture is #808080"),
        ("block.png", "its block of 2 x 2 pixels at pixels 640..641, lines 320..321 is not of "
         "one colour"),
        ("size.png", "the PNG picture is 700 x 700 pixels; a saved diagram is 640 x 640"),
        ("size.pcx", "the PCX picture is 640 x 1280 pixels"),
        ("junk.pcx", "4 bytes follow the last scan line"),
        ("short_padding.pcx", "bytes follow the last scan line"),
        ("cut.png", "the PNG picture cannot be decoded"),
    ]
