#!/usr/bin/python3
"""End-to-end runs of diagram read: saved diagrams back to position text, as a user types it.

Usage: test_diagram_read.py <path-to-diagram> <source-dir>

In a scratch folder with copies of the data files: random positions (pieces of every colour,
type and rotation, characters, marked regions) rendered with diagram render and read back with
diagram read give the canonical text of the position (diagram convert's), also when they were
saved with the earlier piece design (tests/position/earlier/pieces.bit); a folder of diagrams
read in one run gives a batch that diagram render --batch turns into the very same files again;
and pictures that the data files cannot have drawn are refused with the file and the square
named, exit code 1, the other files still read. A diagram sent through ImageMagick, netpbm,
ffmpeg, Pillow and GIMP (travelled_pictures.py) reads back as its position; a grey pixel, a
block of two colours, a wrong size and junk after the image stay refused. Exits 0 when
everything held, 1 on the first failure.
"""

import os
import random
import shutil
import subprocess
import sys
import tempfile

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import travelled_pictures  # noqa: E402  (the pictures re-saved by other programs)

TOOL = None


def Fail(message):
    print("FAIL: " + message, flush=True)
    sys.exit(1)


def Ok(message):
    print("ok: " + message, flush=True)


def Run(args, cwd, stdin=None, tool=None):
    result = subprocess.run([tool or TOOL] + args, cwd=cwd, input=stdin, capture_output=True,
                            timeout=120)
    return result.returncode, result.stdout.decode("utf-8"), result.stderr.decode("utf-8", "replace")


def Expect(args, cwd, code=0, stdin=None, tool=None):
    rc, out, err = Run(args, cwd, stdin, tool)
    if rc != code:
        Fail("diagram %s: exit code %d, expected %d; stderr: %s" % (" ".join(args), rc, code, err))
    return out, err


def RandomFen(rng):
    """A random position in Fairy FEN: pieces with turns ("*1".."*3") and neutral ("-"),
    ASCII characters (not the blank, "'" or "/", which the extension carries), marks in random
    shapes."""
    ranks = []
    for _ in range(8):
        rank, run = "", 0
        for _ in range(8):
            kind = rng.randrange(4)
            if kind == 0:
                run += 1
                continue
            rank += str(run) if run else ""
            run = 0
            if kind == 1:
                rank += "'" + rng.choice([chr(c) for c in range(33, 127) if chr(c) not in "'/"])
            else:
                colour = rng.randrange(3)
                turn = rng.randrange(4)
                rank += ("-" if colour == 1 else "") + ("*%d" % turn if turn else "")
                rank += ("kqrbnp" if colour == 2 else "KQRBNP")[rng.randrange(6)]
        ranks.append(rank + (str(run) if run else ""))
    marks = set()
    shape = rng.randrange(4)
    if shape == 0:  # scattered squares
        marks = {(rng.randrange(8), rng.randrange(8)) for _ in range(rng.randrange(10))}
    elif shape == 1:  # a ring round an unmarked hole, possibly cut by the edges
        r0, c0 = rng.randrange(-1, 7), rng.randrange(-1, 7)
        marks = {(r, c) for r in range(r0, r0 + 3) for c in range(c0, c0 + 3)
                 if (r, c) != (r0 + 1, c0 + 1) and 0 <= r < 8 and 0 <= c < 8}
    elif shape == 2:  # the whole board
        marks = {(r, c) for r in range(8) for c in range(8)}
    else:  # half of the squares
        marks = {(r, c) for r in range(8) for c in range(8) if rng.randrange(2)}
    text = "/".join(ranks)
    if marks:
        text += " {marks=%s}" % ",".join("abcdefgh"[c] + str(r + 1) for r, c in sorted(marks))
    return text


def main():
    global TOOL
    TOOL = os.path.abspath(sys.argv[1])
    source = os.path.abspath(sys.argv[2])
    work = tempfile.mkdtemp(prefix="diagram_read_")
    try:
        for name in ("pieces.bit", "bigfont.fon"):
            shutil.copy(os.path.join(source, "data", name), work)

        # Render, then read: the canonical text comes back.
        rng = random.Random(13)
        for i in range(40):
            text = RandomFen(rng)
            want, _ = Expect(["convert", "--to", "fen", "--", text], work)
            Expect(["render", "-o", "one.pcx", "--", text], work)
            got, _ = Expect(["read", "one.pcx"], work)
            if got != want:
                Fail("render then read of %r gave %r, expected %r" % (text, got, want))
        Ok("render then read gives the position back (40 random positions)")

        # Saved with the earlier piece design, as PCX and PNG: read with the delivered files.
        earlier = os.path.join(work, "earlier")
        os.mkdir(earlier)
        shutil.copy(os.path.join(source, "tests", "position", "earlier", "pieces.bit"), earlier)
        shutil.copy(os.path.join(source, "data", "bigfont.fon"), earlier)
        for i in range(12):
            text = RandomFen(rng)
            want, _ = Expect(["convert", "--to", "fen", "--", text], work)
            name = "earlier/%02d.%s" % (i, "png" if i % 3 == 2 else "pcx")
            Expect(["render", "-o", os.path.basename(name), "--", text], earlier)
            got, _ = Expect(["read", name], work)
            if got != want:
                Fail("%s, saved with the earlier pieces, reads as %r, expected %r"
                     % (name, got, want))
        Ok("pictures saved with the earlier piece design read back (12 random positions)")

        # A folder of diagrams: read into a batch, rendered again into the same files.
        os.mkdir(os.path.join(work, "first"))
        batch = "".join("%s\tfirst/%02d.pcx\n" % (RandomFen(rng), k) for k in range(12))
        Expect(["render", "--batch", "-", "--no-progress"], work, stdin=batch.encode())
        names = ["first/%02d.pcx" % k for k in range(12)]
        lines, _ = Expect(["read"] + names, work)
        if [line.split("\t")[1] for line in lines.splitlines()] != names:
            Fail("diagram read of several files names them in another order: %r" % lines)
        os.mkdir(os.path.join(work, "again"))
        again = lines.replace("\tfirst/", "\tagain/")
        Expect(["render", "--batch", "-", "--no-progress"], work, stdin=again.encode())
        for k in range(12):
            with open(os.path.join(work, "first/%02d.pcx" % k), "rb") as f1, \
                    open(os.path.join(work, "again/%02d.pcx" % k), "rb") as f2:
                if f1.read() != f2.read():
                    Fail("the diagram rendered from the text of first/%02d.pcx differs" % k)
        Ok("read of a folder gives a batch that renders the same files again")

        # The same pixels written by Pillow read the same; one changed pixel is refused.
        Expect(["render", "4k3/8/8/8/4K3/8/8/8 {marks=e4}", "-o", "kings.pcx"], work)
        im = Image.open(os.path.join(work, "kings.pcx"))
        im.load()
        im.save(os.path.join(work, "pillow.pcx"), "PCX")
        out, _ = Expect(["read", "pillow.pcx"], work)
        if out != "4k3/8/8/8/4K3/8/8/8 {marks=e4}\n":
            Fail("Pillow's file of the diagram reads as %r" % out)
        im.putpixel((365, 350), 1 - im.getpixel((365, 350)))  # in e4's cell (x 320.., y 320..)
        im.save(os.path.join(work, "changed.pcx"), "PCX")
        grey = im.convert("L")
        grey.putpixel((10, 20), 0x80)
        grey.save(os.path.join(work, "grey.pcx"), "PCX")
        with open(os.path.join(work, "text.pcx"), "w") as f:
            f.write("4k3/8/8/8/4K3/8/8/8\n")
        out, err = Expect(["read", "changed.pcx", "kings.pcx", "grey.pcx", "text.pcx"], work, 1)
        if out != "4k3/8/8/8/4K3/8/8/8 {marks=e4}\tkings.pcx\n":
            Fail("the readable file among refused ones gives %r" % out)
        for expected in ("diagram: changed.pcx: square e4 ", "diagram: grey.pcx: pixel 10 of line "
                         "20 of the PCX picture is #808080", "diagram: text.pcx: not a PCX or PNG "
                         "picture"):
            if expected not in err:
                Fail("the messages %r do not hold %r" % (err, expected))
        Ok("refusals name the file and what is wrong, the other files are read")

        # Pictures that travelled through other programs: each read back into the position;
        # those that are not a saved diagram's picture stay refused, named as what they are.
        os.mkdir(os.path.join(work, "travelled"))
        where = os.path.join(work, "travelled")
        for name in ("pieces.bit", "bigfont.fon"):
            shutil.copy(os.path.join(work, name), where)
        position = "4k3/8/8/3'x4/8/8/8/4K3 {marks=d5,e5}"
        want, _ = Expect(["convert", "--to", "fen", "--", position], work)
        made = travelled_pictures.Made(where, TOOL, position)
        for name, route in made:
            rc, got, err = Run(["read", name], where)
            if rc != 0 or got != want:
                Fail("%s (%s) reads as %r, exit code %d: %s" % (name, route, got, rc, err))
        Ok("%d pictures re-saved by other programs read back exactly" % len(made))
        for name, message in travelled_pictures.Refused(where):
            rc, got, err = Run(["read", name], where)
            if rc != 1 or got or not err.startswith("diagram: %s: " % name) or message not in err:
                Fail("%s: exit code %d, %r, %r; expected the refusal %r" % (name, rc, got, err,
                                                                           message))
        Ok("a grey pixel, a block of two colours, a wrong size, junk after the image stay refused")
        with open(os.path.join(where, "ours.pcx"), "rb") as f:
            unencoded = bytearray(f.read())
        unencoded[2] = 0
        with open(os.path.join(where, "unencoded"), "wb") as f:
            f.write(unencoded)
        _, err = Expect(["read", "unencoded"], where, 1)
        if err != "diagram: unencoded: the PCX picture is not run-length encoded (encoding byte 0)\n":
            Fail("a PCX picture of encoding 0: %r" % err)
        Ok("a PCX picture of encoding 0 is named as such")

        # Piece lists, and a missing data file.
        out, err = Expect(["read", "--format", "list", "kings.pcx"], work)
        if out != "wKe4 sKe8\n" or "leaves out" not in err:
            Fail("diagram read --format list: %r, %r" % (out, err))
        os.remove(os.path.join(work, "bigfont.fon"))
        # A copy of the tool outside its build folder, which would find the checkout's files.
        detached = os.path.join(work, "detached")
        os.mkdir(detached)
        shutil.copy(TOOL, detached)
        _, err = Expect(["read", "kings.pcx"], work, 1,
                        tool=os.path.join(detached, os.path.basename(TOOL)))
        if "bigfont.fon is missing" not in err:
            Fail("without bigfont.fon: %r" % err)
        Ok("piece lists and a missing data file")
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
