#!/usr/bin/python3
"""End-to-end runs of the command-line tool, typed as a user would type them.

Usage: test_diagram_cli.py <path-to-diagram> <source-dir> [<scenario>]

Runs build/diagram in scratch folders holding copies of the data files (in empty ones too, where
the tool in its build folder finds the checkout's data files) and checks what a user
sees: the files it writes (read back with Pillow and compared with diagrams composed here from
pieces.bit and bigfont.fon), its standard output, its messages on standard error and its exit
codes (0 done, 1 some work failed, 2 a wrong command line). Runs the one scenario named, or else
every scenario, each to its first failure, and tells which failed; exits 0 when everything held.
With --list, prints the names of the scenarios.
"""

import os
import re
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from test_editor_window import ComposeDiagram, ReadData  # noqa: E402  the same reference

TOOL = None
DATA = None
COLOURS = {"w": 0, "n": 1, "s": 2}
LETTERS = "KDTLSB"


def Fail(message):
    print("FAIL: " + message, flush=True)
    sys.exit(1)


def Ok(message):
    print("ok: " + message, flush=True)


def Run(args, cwd, stdin=None, tool=None):
    result = subprocess.run([tool or TOOL] + args, cwd=cwd, input=stdin, capture_output=True,
                            timeout=60)
    return result.returncode, result.stdout, result.stderr.decode("utf-8", "replace")


def Expect(args, cwd, code, stdin=None, what=None, tool=None):
    rc, out, err = Run(args, cwd, stdin, tool)
    if rc != code:
        Fail("diagram %s: exit code %d, expected %d; stderr: %s" % (" ".join(args), rc, code, err))
    if code != 0 and not err.startswith("diagram: "):
        Fail("diagram %s: the message does not start with 'diagram: ': %r" % (" ".join(args), err))
    if what is not None and what not in err:
        Fail("diagram %s: the message %r does not mention %r" % (" ".join(args), err, what))
    return out, err


def Workdir():
    work = tempfile.mkdtemp(prefix="diagram_cli_")
    for name in ("pieces.bit", "bigfont.fon"):
        shutil.copy(os.path.join(SOURCE, "data", name), work)
    return work


def DetachedTool():
    """A copy of the tool outside its build folder: it has neither the checkout's data files nor
    installed ones beside it, so that a data file missing in the current folder stays missing."""
    folder = tempfile.mkdtemp(prefix="diagram_detached_")
    shutil.copy(TOOL, folder)
    return os.path.join(folder, os.path.basename(TOOL))


def ReadBytes(path):
    with open(path, "rb") as f:
        return f.read()


def Listing(folder):
    return sorted(os.listdir(folder))


# ---- positions and their diagrams


def EmptyBoard():
    return {(r, c): (3, 0, 0, 0) for r in range(8) for c in range(8)}


def BoardOfList(text):
    """The board of a plain piece list such as "wKe1 sDd8h5 nSa1" (no rotations)."""
    board = EmptyBoard()
    for word in text.split():
        colour, letter, squares = COLOURS[word[0]], LETTERS.index(word[1]), word[2:]
        for k in range(0, len(squares), 2):
            c, r = "abcdefgh".index(squares[k]), int(squares[k + 1]) - 1
            board[(r, c)] = (colour, 0, letter, 0)
    return board


def FenOf(board):
    """The board as Fairy FEN with the extension for marked squares: pieces as "-" (neutral),
    "*1".."*3" (quarter turns) and the English letter (black in lower case), characters as 'c
    (ASCII characters other than the blank, "'" and "/"), marks as {marks=e4,d5}."""
    ranks = []
    for r in range(7, -1, -1):
        rank, run = "", 0
        for c in range(8):
            colour, rotation, symbol, _ = board[(r, c)]
            if colour == 3 and symbol == 0:
                run += 1
                continue
            rank += str(run) if run else ""
            run = 0
            if colour == 3:
                rank += "'" + chr(symbol)
            else:
                rank += ("-" if colour == 1 else "") + ("*%d" % rotation if rotation else "")
                rank += ("kqrbnp" if colour == 2 else "KQRBNP")[symbol]
        ranks.append(rank + (str(run) if run else ""))
    marks = ["abcdefgh"[c] + str(r + 1) for r in range(8) for c in range(8) if board[(r, c)][3]]
    return "/".join(ranks) + (" {marks=%s}" % ",".join(marks) if marks else "")


def PixelsOf(path):
    try:
        im = Image.open(path)
        im.load()
    except Exception as e:  # Pillow's reasons for refusing a file are many
        Fail("Pillow cannot read %s: %s" % (path, e))
    return im


def CheckPcx(path, board, what):
    im = PixelsOf(path)
    if im.format != "PCX" or im.mode != "1" or im.size != (640, 640):
        Fail("%s: %s %s %s, expected a 640 x 640 PCX of mode 1" % (what, im.format, im.mode,
                                                                    im.size))
    if im.tobytes() != ComposeDiagram(DATA, board):
        Fail("%s: the picture is not the diagram of the position" % what)


def CheckPngMatchesPcx(png, pcx, scale, what):
    im, ref = PixelsOf(png), PixelsOf(pcx)
    side = 640 * scale
    if im.format != "PNG" or im.mode != "1" or im.size != (side, side):
        Fail("%s: %s %s %s, expected a %d x %d PNG of mode 1" % (what, im.format, im.mode,
                                                                  im.size, side, side))
    want = ref.resize((side, side), Image.NEAREST)
    if im.tobytes() != want.tobytes():
        Fail("%s: the PNG's pixels are not the PCX's enlarged %d times" % (what, scale))


# ---- the checks


def HelpAndVersion():
    work = Workdir()
    for args in (["--help"], ["render", "--help"], ["convert", "--help"], ["render", "-h"]):
        out, err = Expect(args, work, 0)
        if b"Usage: diagram" not in out or err:
            Fail("diagram %s: no usage on standard output, or a message: %r" % (args, err))
    out, _ = Expect(["--version"], work, 0)
    if not out.startswith(b"diagram "):
        Fail("--version prints %r" % out)
    Ok("--help for the tool and each command, --version")


def UsageErrors():
    work = Workdir()
    cases = [
        [],
        ["frobnicate"],
        ["render"],
        ["render", "wKe1"],
        ["render", "--bogus", "wKe1", "-o", "x.pcx"],
        ["render", "wKe1", "-o", "x.gif"],
        ["render", "wKe1", "-o", "noext"],
        ["render", "wKe1", "-o", "x.pcx", "--scale", "2"],
        ["render", "wKe1", "-o", "x.png", "--scale", "0"],
        ["render", "wKe1", "-o", "x.png", "--scale", "99"],
        ["render", "wKe1", "-o", "x.png", "--scale", "two"],
        ["render", "wKe1", "-o", "x.png", "--type", "pcx"],
        ["render", "wKe1", "-o", "-", "--type", "pcx"],
        ["render", "wKe1", "-o", "x.pcx", "--format", "xml"],
        ["render", "--batch", "list.txt", "-o", "x.pcx"],
        ["render", "--batch", "list.txt", "wKe1"],
        ["render", "wKe1", "-o", "x.pcx", "--out-dir", "."],
        ["convert"],
        ["convert", "--to", "xml", "wKe1"],
    ]
    for args in cases:
        out, err = Expect(args, work, 2, what="--help")
        if out:
            Fail("diagram %s: a usage error printed %r on standard output" % (args, out))
    # A word where the command is expected is named, with the commands there are.
    # So is an option where the command belongs; no command at all is said as such.
    said = [(args, "unknown command '%s'" % args[0])
            for args in (["bogus"], ["bogus", "wKe1", "-o", "x.pcx"], ["Render", "wKe1"], [""])]
    said += [([], "a command is required"), (["-"], "a command is required"),
             (["--bogus"], "unknown option '--bogus' before the command"),
             (["-x"], "unknown option '-x' before the command")]
    for args, what in said:
        out, err = Expect(args, work, 2)
        if err != ("diagram: %s (commands: render, convert, read, sheet)\n"
                   "Run 'diagram --help' for more information.\n" % what):
            Fail("diagram %s: the message %r does not say %r" % (args, err, what))
    if Listing(work) != ["bigfont.fon", "pieces.bit"]:
        Fail("usage errors left files: %s" % Listing(work))
    Ok("%d wrong command lines: exit code 2, a message and where to find help" % len(cases))


def RenderPcxAndPng():
    work = Workdir()
    text = "wKe1 wDd1 wTa1h1 wLc1f1 wSb1g1 wBa2b2c2d2e2f2g2h2 sKe8 sDd8 nSd4 nLe5"
    board = BoardOfList(text)
    Expect(["render", text, "-o", "study.pcx"], work, 0)
    CheckPcx(os.path.join(work, "study.pcx"), board, "render -o study.pcx")
    # Unquoted, the words of a piece list are one position; an upper-case extension works too.
    Expect(["render"] + text.split() + ["-o", "STUDY2.PCX"], work, 0)
    with open(os.path.join(work, "study.pcx"), "rb") as a, open(os.path.join(work,
                                                                             "STUDY2.PCX"),
                                                                "rb") as b:
        if a.read() != b.read():
            Fail("the position given as one word and as several gave different files")
    for scale in (1, 2, 3):
        name = "study-%d.png" % scale
        args = ["render", text, "-o", name] + (["--scale", str(scale)] if scale > 1 else [])
        out, err = Expect(args, work, 0)
        if out or err:
            Fail("a successful render printed %r / %r" % (out, err))
        CheckPngMatchesPcx(os.path.join(work, name), os.path.join(work, "study.pcx"), scale,
                           "render -o " + name)
    out, _ = Expect(["render", text, "-o", "-", "--scale", "2"], work, 0)
    with open(os.path.join(work, "study-2.png"), "rb") as f:
        if out != f.read():
            Fail("render -o - gave other bytes than the PNG file")
    if Listing(work) != sorted(["bigfont.fon", "pieces.bit", "study.pcx", "STUDY2.PCX",
                                "study-1.png", "study-2.png", "study-3.png"]):
        Fail("render left other files: %s" % Listing(work))
    Ok("render to PCX is the diagram; PNG at scales 1, 2, 3 and on standard output has its pixels")

    # Everything a diagram can hold, as Fairy FEN: turned pieces of every colour, characters
    # on both shades, marked regions along the edges, in a corner and touching at a corner.
    board = BoardOfList("wKe1 sKe8 nDd4")
    board[(0, 0)] = (0, 1, 2, 1)  # a turned white rook on a1, marked
    board[(1, 0)] = (3, 0, ord("x"), 1)
    board[(1, 1)] = (2, 3, 5, 0)
    board[(5, 5)] = (1, 2, 4, 1)
    board[(6, 6)] = (3, 0, ord("+"), 1)
    board[(7, 7)] = (3, 0, ord("A"), 0)
    board[(3, 4)] = board[(3, 4)][:3] + (1,)
    board[(3, 5)] = board[(3, 5)][:3] + (1,)
    fen = FenOf(board)
    Expect(["render", fen, "-o", "fen.pcx"], work, 0)
    CheckPcx(os.path.join(work, "fen.pcx"), board, "render " + fen)
    Expect(["render", "--format", "fen", fen, "-o", "fen.png", "-s", "2"], work, 0)
    CheckPngMatchesPcx(os.path.join(work, "fen.png"), os.path.join(work, "fen.pcx"), 2,
                       "render -o fen.png")
    Expect(["render", "--format", "list", fen, "-o", "bad.pcx"], work, 1, what="position:1:1:")
    Ok("render of a Fairy FEN with turned pieces, characters and marks is its diagram")


def NamesAndFolders():
    work = Workdir()
    os.mkdir(os.path.join(work, "out"))
    Expect(["render", "wKe1", "-o", "out/L\u00f6sung.pcx"], work, 0)
    CheckPcx(os.path.join(work, "out", "L\u00f6sung.pcx"), BoardOfList("wKe1"), "a UTF-8 name")
    Expect(["render", "wKe1", "-o", "out/noext", "--type", "pcx"], work, 0)
    CheckPcx(os.path.join(work, "out", "noext"), BoardOfList("wKe1"), "--type pcx, no extension")
    Expect(["render", "wKe1", "-o", "out/\u20ac.pcx"], work, 1, what="U+20AC")
    Expect(["render", "wKe1", "-o", "missing/x.pcx"], work, 1, what="missing/x.pcx: no such folder")
    Expect(["render", "wKe1", "-o", "out"], work, 2)
    os.mkdir(os.path.join(work, "folder.png"))
    Expect(["render", "wKe1", "-o", "folder.png"], work, 1, what="folder.png: is a folder")
    if Listing(os.path.join(work, "out")) != sorted(["L\u00f6sung.pcx", "noext"]):
        Fail("names: unexpected files %s" % Listing(os.path.join(work, "out")))
    Ok("UTF-8 names, names without extension, names that cannot be written")


def BadPositionAndData():
    work = Workdir()
    _, err = Expect(["render", "wKe1", "sKz9", "-o", "x.pcx"], work, 1, what="position:1:")
    if "wKe1 sKz9" not in err or "^" not in err:
        Fail("the message on a bad position does not show the text and the place: %r" % err)
    detached = DetachedTool()
    os.remove(os.path.join(work, "bigfont.fon"))
    Expect(["render", "4k3/8/8/8/3'x4/8/8/4K3", "-o", "x.pcx"], work, 1, what="bigfont.fon",
           tool=detached)
    # no character: no glyph needed
    Expect(["render", "wKe1", "-o", "glyphless.pcx"], work, 0, tool=detached)
    os.remove(os.path.join(work, "pieces.bit"))
    for name in ("x.pcx", "x.png"):
        Expect(["render", "wKe1", "-o", name], work, 1, what="pieces.bit", tool=detached)
    if Listing(work) != ["glyphless.pcx"]:
        Fail("failed renders left files: %s" % Listing(work))
    shutil.rmtree(os.path.dirname(detached))
    # An empty argument: the message alone, without an empty line and a caret under nothing.
    for empty in ("", "  "):
        _, err = Expect(["convert", empty], work, 1, what="the text is empty")
        if len(err.splitlines()) != 1:
            Fail("the message on an empty position %r shows more than itself: %r" % (empty, err))
    # The name of a file where the position was expected: the message says how to read it.
    with open(os.path.join(work, "problem.txt"), "w") as f:
        f.write("wKe1 sKe8\n")
    for command in (["convert", "problem.txt"], ["render", "problem.txt", "-o", "p.pcx"]):
        _, err = Expect(command, work, 1, what="problem.txt is a file, not a position")
        if not re.search(r"diagram %s (-o NAME.pcx )?- < problem.txt" % command[0], err):
            Fail("diagram %s: the message does not say how to read the file: %r" % (command, err))
    os.remove(os.path.join(work, "problem.txt"))
    # A file that is not UTF-8 (here Latin-1) is refused at its first such byte, as the editor
    # refuses it: line, column in characters, the byte.
    work = Workdir()
    with open(os.path.join(work, "latin.txt"), "wb") as f:
        f.write(b"wKe1 sKe8 ch8 \xe9\n\xc3\xa9\xe9\twK\n")
    with open(os.path.join(work, "latin.txt"), "rb") as f:
        latin = f.read()
    _, err = Expect(["convert", "-"], work, 1, stdin=latin)
    if err != ("diagram: position:1:15: byte 0xE9 is not UTF-8 text (the file must be UTF-8)\n"
               "  wKe1 sKe8 ch8 \ufffd\n" + " " * 16 + "^\n"):
        Fail("a Latin-1 position on standard input: %r" % err)
    _, err = Expect(["render", "--batch", "latin.txt"], work, 1)
    if err != ("diagram: latin.txt:1:15: byte 0xE9 is not UTF-8 text (the file must be UTF-8)\n"
               "diagram: latin.txt:2:2: byte 0xE9 is not UTF-8 text (the file must be UTF-8)\n"
               "diagram: 2 of 2 positions failed, 0 rendered\n"):
        Fail("a Latin-1 batch: %r" % err)
    Ok("a bad position, a missing bigfont.fon or pieces.bit: exit code 1, a message, no file")


def CheckoutData():
    """The tool in its build folder finds the data files of its checkout from an empty folder,
    through a link too; the current folder's files still win; a copy elsewhere finds none."""
    work = tempfile.mkdtemp(prefix="diagram_checkout_")
    Expect(["render", "4k3/8/8/3'x4/8/8/8/4K3", "-o", "x.pcx"], work, 0)
    Expect(["render", "wKe1 sKe8", "-o", "x.pdf"], work, 0)
    with open(os.path.join(work, "x.pcx"), "rb") as f:
        rendered = f.read()
    with_data = Workdir()
    Expect(["render", "4k3/8/8/3'x4/8/8/8/4K3", "-o", "x.pcx"], with_data, 0)
    if ReadBytes(os.path.join(with_data, "x.pcx")) != rendered:
        Fail("the diagram drawn with the checkout's data files differs from the one drawn with "
             "copies in the current folder")
    out, _ = Expect(["read", "x.pcx"], work, 0)
    if out != b"4k3/8/8/3'x4/8/8/8/4K3\n":
        Fail("reading back with the checkout's data files: %r" % out)
    os.symlink(TOOL, os.path.join(work, "linked"))
    Expect(["render", "wKe1", "-o", "linked.pcx"], work, 0, tool=os.path.join(work, "linked"))
    # A data file of the current folder wins over the checkout's, even a damaged one.
    with open(os.path.join(work, "chars.vec"), "wb") as f:
        f.write(b"x")
    _, err = Expect(["render", "wKe1", "-o", "y.pdf"], work, 1)
    if err != "diagram: chars.vec is damaged\n":
        Fail("a damaged chars.vec in the current folder: %r" % err)
    with open(os.path.join(work, "pieces.bit"), "wb") as f:
        f.write(b"")
    Expect(["render", "wKe1", "-o", "y.pcx"], work, 1, what="pieces.bit")
    detached = DetachedTool()
    Expect(["render", "wKe1", "-o", "z.pcx"], with_data, 0, tool=detached)
    os.remove(os.path.join(with_data, "pieces.bit"))
    Expect(["render", "wKe1", "-o", "z.pcx"], with_data, 1, what="pieces.bit: no such file",
           tool=detached)
    for folder in (work, with_data, os.path.dirname(detached)):
        shutil.rmtree(folder)
    Ok("in its build folder the tool finds the checkout's data files, the current folder's win")


def NoTerminalControlsEchoed():
    work = Workdir()
    # Escape sequences in a position, a batch line or a name would reach the terminal that
    # shows the messages: they are shown as U+FFFD (so is a malformed byte), one character each.
    bad = b"wKe1 \x1b]0;title\x07\x1b[31m\xc2\x9b31m\xff sKx8"
    result = subprocess.run([TOOL, "convert", "-"], cwd=work, input=bad, capture_output=True,
                            timeout=60)
    err = result.stderr
    if result.returncode != 1 or any(c in err for c in (b"\x1b", b"\x07", b"\xc2\x9b", b"\xff")):
        Fail("a position with control characters: exit code %d, message %r"
             % (result.returncode, err))
    lines = err.decode().splitlines()
    if len(lines) != 3 or not lines[1].startswith("  wKe1 \ufffd]0;title\ufffd\ufffd[31m"):
        Fail("the line of a position with control characters shows as %r" % lines)
    # The error stands at the malformed byte, the 25th character (each control one of them);
    # the caret is under it.
    if (lines[0] != "diagram: position:1:25: byte 0xFF is not UTF-8 text (the file must be UTF-8)"
            or lines[2] != "  " + " " * 24 + "^"):
        Fail("the caret under a line with control characters: %r" % lines)
    # Given as a word of the command line, the text is the reader's to judge: it stops at the
    # escape, the 6th character.
    result = subprocess.run([TOOL.encode(), b"convert", bad], cwd=work, capture_output=True,
                            timeout=60)
    lines = result.stderr.decode().splitlines()
    if (result.returncode != 1 or any(c in result.stderr for c in (b"\x1b", b"\x07", b"\xff"))
            or not lines[0].startswith("diagram: position:1:6: ") or lines[2] != "       ^"):
        Fail("a position word with control characters: exit code %d, message %r"
             % (result.returncode, lines))
    with open(os.path.join(work, "list.txt"), "wb") as f:
        f.write(b"wKe1\t\x1b[31mred.gif\n")
    result = subprocess.run([TOOL, "render", "--batch", "list.txt"], cwd=work,
                            capture_output=True, timeout=60)
    if result.returncode != 1 or b"\x1b" in result.stderr or b"red.gif" not in result.stderr:
        Fail("a batch name with an escape sequence: %r" % result.stderr)
    result = subprocess.run([TOOL, "render", "wKe1", "-o", "\x1b[31mred.gif"], cwd=work,
                            capture_output=True, timeout=60)
    if result.returncode != 2 or b"\x1b" in result.stderr or b"red.gif" not in result.stderr:
        Fail("an output name with an escape sequence: %r" % result.stderr)
    Ok("control characters of positions, batch lines and names never reach the terminal")


def Unwritable():
    """An output that cannot be written: exit code 1, nothing left behind, an older file kept."""
    work = Workdir()
    target = os.path.join(work, "full")
    os.mkdir(target)
    mounted = False
    if os.getuid() == 0:
        # Three pages: two for the older files, one left, too small for any of the pictures.
        mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=12k", "tmpfs", target],
                                 capture_output=True).returncode == 0
    if not mounted:
        if os.getuid() == 0:
            print("skip: the full-disk case needs a tmpfs mount", flush=True)
            shutil.rmtree(work)
            return
    try:
        older = b"older file\n" * 10
        for name in ("old.pcx", "old.png"):
            with open(os.path.join(target, name), "wb") as f:
                f.write(older)
        if not mounted:
            os.chmod(target, stat.S_IRUSR | stat.S_IXUSR)
        text = "wKe1 wDd1 wTa1h1 wLc1f1 wSb1g1 sKe8 sDd8 nSd4 nLe5"
        for name in ("old.pcx", "old.png", "new.pcx", "new.png"):
            scale = "4" if name.endswith(".png") else "1"
            Expect(["render", text, "-o", "full/" + name, "--scale", scale], work, 1,
                   what="full/" + name)
        if not mounted:
            os.chmod(target, stat.S_IRWXU)
        if Listing(target) != ["old.pcx", "old.png"]:
            Fail("failed writes left files: %s" % Listing(target))
        for name in ("old.pcx", "old.png"):
            with open(os.path.join(target, name), "rb") as f:
                if f.read() != older:
                    Fail("a failed write changed the older %s" % name)
    finally:
        if mounted:
            subprocess.run(["umount", target])
    Ok("an output on a %s: exit code 1, nothing left behind, older files unchanged"
       % ("full disk" if mounted else "folder without write permission"))


def Batch():
    work = Workdir()
    os.mkdir(os.path.join(work, "out"))
    lines = [
        "# positions for the booklet",   # 1 comment
        "wKe1 sKe8",                     # 2 -> 0001.PCX
        "",                              # 3 blank
        "wKe1 sKz8",                     # 4 bad position
        "wDd1\tqueen.png",               # 5 named PNG
        "sTa1\tmissing/rook.pcx",        # 6 folder missing
        "wKe2\tqueen.png",               # 7 the same name again
        "nLc3\tbishop.gif",              # 8 no picture format
        "wSa1\tknight",                  # 9 -> knight.PCX
        "   ",                           # 10 blank
        "sBh7\r",                        # 11 CRLF line -> 0008.PCX
        "wKe1\t../escape.pcx",           # 12 a name leaving the output folder
        "wKe1\t" + os.path.join(work, "absolute.pcx"),  # 13 an absolute name
        "wKe1\tsub\\..\\..\\back.pcx",    # 14 leaving it with the other separator
    ]
    with open(os.path.join(work, "list.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")
    _, err = Expect(["render", "--batch", "list.txt", "--out-dir", "out"], work, 1)
    for where, what in ((4, "list.txt:4:"), (6, "list.txt:6: out/missing/rook.pcx: no such "
                                                "folder"),
                        (7, "list.txt:7: out/queen.png: already written for line 5"),
                        (8, "list.txt:8: bishop.gif"),
                        (12, "list.txt:12: ../escape.pcx: a name in a batch must stay inside"),
                        (13, "list.txt:13: " + os.path.join(work, "absolute.pcx") + ": a name"),
                        (14, "list.txt:14: sub\\..\\..\\back.pcx: a name")):
        if ("diagram: " + what) not in err:
            Fail("batch: no message %r for line %d in %r" % (what, where, err))
    if "7 of 11 positions failed" not in err:
        Fail("batch: no summary of the failed lines in %r" % err)
    if len(err.strip().split("\n")) != 8:
        Fail("batch: more messages than the seven bad lines and the summary: %r" % err)
    if any(os.path.exists(os.path.join(work, n)) for n in ("absolute.pcx", "back.pcx",
                                                            "escape.pcx")):
        Fail("batch: a name outside the output folder was written: %s" % Listing(work))
    out = os.path.join(work, "out")
    if Listing(out) != ["0001.PCX", "0008.PCX", "knight.PCX", "queen.png"]:
        Fail("batch: files %s" % Listing(out))
    CheckPcx(os.path.join(out, "0001.PCX"), BoardOfList("wKe1 sKe8"), "batch line 2")
    CheckPcx(os.path.join(out, "knight.PCX"), BoardOfList("wSa1"), "batch line 9")
    CheckPcx(os.path.join(out, "0008.PCX"), BoardOfList("sBh7"), "batch line 11")
    Expect(["render", "wDd1", "-o", "queen.pcx"], work, 0)
    CheckPngMatchesPcx(os.path.join(out, "queen.png"), os.path.join(work, "queen.pcx"), 1,
                       "batch line 5")
    Expect(["render", "wKe1 sKe8", "-o", "single.pcx"], work, 0)
    if ReadBytes(os.path.join(out, "0001.PCX")) != ReadBytes(os.path.join(work, "single.pcx")):
        Fail("batch: 0001.PCX is not the file that a single render of its line writes")
    Ok("batch: bad lines reported with their line numbers, the others rendered, exit code 1")

    # Shared among worker processes: the same messages in the same order, the same files.
    for jobs in ("2", "3", "8"):
        folder = "out-j" + jobs
        os.mkdir(os.path.join(work, folder))
        _, err_j = Expect(["render", "--batch", "list.txt", "--out-dir", folder, "-j", jobs],
                          work, 1)
        if err_j.replace(folder + "/", "out/") != err:
            Fail("batch with -j %s: messages %r, with one process %r" % (jobs, err_j, err))
        if Listing(os.path.join(work, folder)) != Listing(out) or any(
                ReadBytes(os.path.join(work, folder, name)) != ReadBytes(os.path.join(out, name))
                for name in Listing(out)):
            Fail("batch with -j %s: other files than with one process" % jobs)
    Ok("batch in 2, 3 and 8 worker processes: the same messages in line order, the same files")

    # From standard input, all good: quiet, exit code 0; numbered PNG files at a scale.
    positions = ["wK%s%d sKh8" % ("abcdefgh"[i % 8], 1 + i // 8) for i in range(60)]
    good = "".join(p + "\n" for p in positions)
    os.mkdir(os.path.join(work, "png"))
    out, err = Expect(["render", "--batch", "-", "-d", "png", "-t", "png", "-s", "2"], work, 0,
                      stdin=good.encode())
    if out or err:
        Fail("a good batch printed %r / %r (a progress bar outside a terminal?)" % (out, err))
    names = Listing(os.path.join(work, "png"))
    if names != ["%04d.png" % n for n in range(1, 61)]:
        Fail("batch from standard input: files %s" % names[:5])
    Expect(["render", positions[59], "-o", "last.pcx"], work, 0)
    CheckPngMatchesPcx(os.path.join(work, "png", "0060.png"), os.path.join(work, "last.pcx"), 2,
                       "batch from standard input, line 60")
    os.mkdir(os.path.join(work, "png1"))
    Expect(["render", "--batch", "-", "-d", "png1", "-t", "png", "-s", "2", "-j", "1"], work, 0,
           stdin=good.encode())
    if any(ReadBytes(os.path.join(work, "png", n)) != ReadBytes(os.path.join(work, "png1", n))
           for n in names):
        Fail("batch from standard input: the workers' files differ from one process's")
    _, err = Expect(["render", "--batch", "-"], work, 1, stdin=b"wKe1\nsQe8\n", what="<stdin>:2:")
    Expect(["render", "--batch", "nosuch.txt"], work, 1, what="nosuch.txt")
    # --out-dir makes its last folder, and only that one.
    Expect(["render", "--batch", "list.txt", "-d", "nosuch/deeper"], work, 1,
           what="nosuch/deeper: No such file or directory (only the last folder of --out-dir is "
                "made)")
    if os.path.exists(os.path.join(work, "nosuch")):
        Fail("a batch into nosuch/deeper made nosuch")
    Expect(["render", "--batch", "-", "-d", "made"], work, 0, stdin=b"wKe1\n")
    if Listing(os.path.join(work, "made")) != ["0001.PCX"]:
        Fail("a batch into the missing folder made wrote %s" % Listing(work))
    open(os.path.join(work, "plain"), "w").close()
    Expect(["render", "--batch", "-", "-d", "plain"], work, 1, stdin=b"wKe1\n",
           what="plain: not a folder")
    Ok("batch from standard input: numbered PNG files, quiet, exit code 0")


def StartSlowBatch(work, count):
    """Starts a batch of count large PNG files into work/out in two workers, and returns it once
    its first file is there."""
    os.mkdir(os.path.join(work, "out"))
    with open(os.path.join(work, "big.txt"), "w") as f:
        f.write("".join("wK%s%d sKh8\n" % ("abcdefgh"[i % 8], 1 + i // 8 % 7) for i in range(count)))
    proc = subprocess.Popen([TOOL, "render", "--batch", "big.txt", "-d", "out", "-t", "png", "-s",
                             "8", "-j", "2"], cwd=work, stderr=subprocess.PIPE)
    deadline = time.time() + 30
    while not any(n.endswith(".png") for n in os.listdir(os.path.join(work, "out"))):
        if time.time() > deadline or proc.poll() is not None:
            Fail("the big batch wrote no file")
        time.sleep(0.02)
    return proc


def Interrupt():
    """Ctrl+C (SIGINT to the tool) ends a batch after the files in progress: every file there is
    complete, no temporary file is left, and the tool ends by the signal, after saying so."""
    work = Workdir()
    proc = StartSlowBatch(work, 300)
    proc.send_signal(signal.SIGINT)
    _, err = proc.communicate(timeout=60)
    err = err.decode()
    if proc.returncode != -signal.SIGINT or "diagram: interrupted: " not in err:
        Fail("an interrupted batch ended with %d and said %r" % (proc.returncode, err))
    names = Listing(os.path.join(work, "out"))
    if not names or len(names) >= 300 or any(not n.endswith(".png") for n in names):
        Fail("an interrupted batch left %d files: %s" % (len(names), names[:5]))
    for name in names:
        im = PixelsOf(os.path.join(work, "out", name))
        if im.size != (5120, 5120):
            Fail("an interrupted batch left the incomplete %s" % name)
    Ok("Ctrl+C ends a batch after the files in progress (%d of 300), complete files only"
       % len(names))


def BatchLinks():
    """A batch names files inside its output folder only: no symbolic link there leads it out
    (to a folder outside, to a file outside, dangling to outside, ".." through a link), while a
    link inside the folder to a file inside it is followed as a single render follows it; the
    same with worker processes."""
    for jobs in ("1", "3"):
        work = Workdir()
        out, outside = os.path.join(work, "out"), os.path.join(work, "outside")
        os.mkdir(out)
        os.mkdir(outside)
        os.mkdir(os.path.join(out, "sub"))
        with open(os.path.join(outside, "victim.pcx"), "wb") as f:
            f.write(b"victim")
        with open(os.path.join(out, "kept.pcx"), "wb") as f:
            f.write(b"older")
        os.symlink("../outside", os.path.join(out, "link"))
        os.symlink("../outside/victim.pcx", os.path.join(out, "evil.pcx"))
        os.symlink("../outside/fresh.pcx", os.path.join(out, "dangling.pcx"))
        os.symlink("kept.pcx", os.path.join(out, "inside.pcx"))
        os.symlink("sub", os.path.join(out, "lsub"))
        lines = ["wKe1\tlink/through.pcx",      # 1 a link to a folder outside
                 "wKe2\tevil.pcx",              # 2 a link to a file outside
                 "wKe3\tdangling.pcx",          # 3 a dangling link to outside
                 "wKe4\tinside.pcx",            # 4 a link inside to a file inside: followed
                 "wKe5\tlink/../out/x.pcx",     # 5 ".." through a link
                 "wKe6\tlsub/y.pcx"]            # 6 a link inside to a folder inside: followed
        lines += ["wKh%d\tn%02d.pcx" % (1 + i % 8, i) for i in range(40)]  # work for the workers
        with open(os.path.join(work, "links.txt"), "w") as f:
            f.write("\n".join(lines) + "\n")
        _, err = Expect(["render", "--batch", "links.txt", "-d", "out", "-j", jobs], work, 1)
        leaves = "leads out of the output folder through a symbolic link"
        for where, name, why in ((1, "out/link/through.pcx", leaves),
                                 (2, "out/evil.pcx", leaves), (3, "out/dangling.pcx", leaves),
                                 (5, "link/../out/x.pcx", "a name in a batch must stay inside")):
            if "diagram: links.txt:%d: %s: %s" % (where, name, why) not in err:
                Fail("batch -j %s: no refusal of line %d in %r" % (jobs, where, err))
        if "4 of 46 positions failed, 42 rendered" not in err:
            Fail("batch -j %s through links: %r" % (jobs, err))
        if Listing(outside) != ["victim.pcx"] or ReadBytes(os.path.join(outside,
                                                                      "victim.pcx")) != b"victim":
            Fail("batch -j %s wrote outside its folder: %s" % (jobs, Listing(outside)))
        if not os.path.islink(os.path.join(out, "inside.pcx")):
            Fail("batch -j %s replaced the link inside.pcx" % jobs)
        CheckPcx(os.path.join(out, "kept.pcx"), BoardOfList("wKe4"), "the file behind inside.pcx")
        CheckPcx(os.path.join(out, "sub", "y.pcx"), BoardOfList("wKe6"), "lsub/y.pcx")
        if [n for n in Listing(out) if n.startswith("~")] or Listing(os.path.join(out, "sub")) != [
                "y.pcx"]:
            Fail("batch -j %s left %s" % (jobs, Listing(out)))
    Ok("batch: no link leads out of the output folder (-j 1 and 3); links inside are followed")


def BatchSpellings():
    """One file named twice in one batch, spelt otherwise ("./dot.pcx", "sub//x.pcx",
    "sub/./x.pcx", through a link inside): written for the first line only, also when the lines
    fall to different worker processes."""
    work = Workdir()
    out = os.path.join(work, "out")
    os.makedirs(os.path.join(out, "sub"))
    os.symlink("sub", os.path.join(out, "lsub"))
    lines = ["wKa1\tdot.pcx", "wKb1\t./dot.pcx", "wKc1\tsub//x.pcx", "wKd1\tsub/./x.pcx",
             "wKe1\tlsub/x.pcx", "wKf1\t.//dot.pcx"]
    lines += ["wKh%d\tn%02d.pcx" % (1 + i % 8, i) for i in range(40)]
    with open(os.path.join(work, "twice.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")
    for jobs in ("1", "2", "3"):
        _, err = Expect(["render", "--batch", "twice.txt", "-d", "out", "-j", jobs], work, 1)
        for where, name, first in ((2, "out/./dot.pcx", 1), (4, "out/sub/./x.pcx", 3),
                                   (5, "out/lsub/x.pcx", 3), (6, "out/.//dot.pcx", 1)):
            if "diagram: twice.txt:%d: %s: already written for line %d" % (where, name,
                                                                          first) not in err:
                Fail("batch -j %s: line %d not refused as a repeat: %r" % (jobs, where, err))
        if "4 of 46 positions failed" not in err:
            Fail("batch -j %s with repeated names: %r" % (jobs, err))
        CheckPcx(os.path.join(out, "dot.pcx"), BoardOfList("wKa1"), "dot.pcx, -j " + jobs)
        CheckPcx(os.path.join(out, "sub", "x.pcx"), BoardOfList("wKc1"), "sub/x.pcx, -j " + jobs)
    Ok("batch: one file spelt twice is written for the first line only, in 1, 2 and 3 processes")


def BatchFolderMoved():
    """The output folder is moved away and a link put in its place while a batch runs: every
    file is completed in the folder where the batch began it, none lands behind the link, and no
    temporary file stays anywhere."""
    work = Workdir()
    os.mkdir(os.path.join(work, "elsewhere"))
    count = 200
    proc = StartSlowBatch(work, count)
    os.rename(os.path.join(work, "out"), os.path.join(work, "moved"))
    os.symlink("elsewhere", os.path.join(work, "out"))
    before = len([n for n in os.listdir(os.path.join(work, "moved")) if n.endswith(".png")])
    _, err = proc.communicate(timeout=120)
    if proc.returncode != 0 or err:
        Fail("a batch whose folder was moved ended with %d: %r" % (proc.returncode, err))
    names = Listing(os.path.join(work, "moved"))
    if names != ["%04d.png" % n for n in range(1, count + 1)]:
        Fail("the moved folder holds %s" % names[:5])
    for name in names:
        if PixelsOf(os.path.join(work, "moved", name)).size != (5120, 5120):
            Fail("the moved folder holds the incomplete %s" % name)
    if Listing(os.path.join(work, "elsewhere")) or [n for n in Listing(work) if "~" in n]:
        Fail("a batch whose folder was moved wrote %s and %s" % (
            Listing(os.path.join(work, "elsewhere")), Listing(work)))
    Ok("a batch whose folder is moved away (after %d of %d files) finishes every file there, none "
       "elsewhere" % (before, count))


def SharedStickyFolder():
    """A single render follows links, but not one that another user put into a folder that
    everyone may write and that is sticky (as /tmp), as the system protects such links."""
    if os.geteuid() != 0:
        Ok("(a link of another user needs root to be made; skipped)")
        return
    work = Workdir()
    shared = os.path.join(work, "shared")
    os.mkdir(shared)
    os.chmod(shared, 0o1777)
    with open(os.path.join(work, "mine.pcx"), "wb") as f:
        f.write(b"older")
    link = os.path.join(shared, "trap.pcx")
    os.symlink("../mine.pcx", link)
    os.lchown(link, 54321, 54321)
    Expect(["render", "wKe1", "-o", "shared/trap.pcx"], work, 1,
           what="shared/trap.pcx: is a symbolic link in a shared folder (writable by everyone, "
                "sticky) that belongs to another user; not followed")
    if ReadBytes(os.path.join(work, "mine.pcx")) != b"older" or Listing(shared) != ["trap.pcx"]:
        Fail("a render through another user's link in a sticky folder wrote %s" % Listing(shared))
    os.lchown(link, 0, 0)
    Expect(["render", "wKe1", "-o", "shared/trap.pcx"], work, 0)
    CheckPcx(os.path.join(work, "mine.pcx"), BoardOfList("wKe1"), "through the user's own link")
    Ok("a render does not follow another user's link in a shared sticky folder")


def ReadmeBatchExample():
    """The README's batch example, typed as it stands there, in a folder without out/."""
    work = Workdir()
    with open(os.path.join(work, "batch.txt"), "w") as f:
        f.write("wKe1 sKe8\n# a comment\nwKe1 sDd8\tqueen.png\nwKx1\n")
    _, err = Expect(["render", "--batch", "batch.txt", "--out-dir", "out"], work, 1)
    want = ("diagram: batch.txt:4:3: found 'x1', expected a square (a1 to h8) or a rotation (R, U "
            "or L)\ndiagram: 1 of 3 positions failed, 2 rendered\n")
    if err != want:
        Fail("the README's batch example says %r" % err)
    if Listing(os.path.join(work, "out")) != ["0001.PCX", "queen.png"]:
        Fail("the README's batch example wrote %s" % Listing(os.path.join(work, "out")))
    Ok("the README's batch example runs as written")
def PgnBatch():
    """The README's PGN batch: a file of two games gives one diagram per game, each numbered
    by its place, with what each game's diagram leaves out named by the game's first line."""
    work = Workdir()
    with open(os.path.join(work, "games.pgn"), "w") as f:
        f.write('[Event "One"]\n[SetUp "1"]\n[FEN "4k3/8/8/8/8/8/8/4K3 w - - 0 1"]\n\n'
                '1. Ke2 *\n\n[Event "Two"]\n[FEN "4k3/8/8/8/8/8/8/R3K3 w - - 0 1"]\n')
    _, err = Expect(["render", "--batch", "games.pgn"], work, 0)
    want = ('diagram: games.pgn:1: note: the diagram leaves out [Event "One"]; the moves 1. Ke2 '
            '*\ndiagram: games.pgn:7: note: the diagram leaves out [Event "Two"]\n')
    if err != want:
        Fail("the PGN batch says %r" % err)
    for name, fen in [("0001.PCX", "4k3/8/8/8/8/8/8/4K3"), ("0002.PCX", "4k3/8/8/8/8/8/8/R3K3")]:
        out, _ = Expect(["read", name], work, 0)
        if out.decode().strip() != fen:
            Fail("the PGN batch's %s reads %r, not %s" % (name, out, fen))
    Ok("a PGN file of two games renders as a batch of two diagrams")


# ---- signals: every ending signal leaves complete files only, and ends the tool by itself

SIGNALS = [signal.SIGHUP, signal.SIGQUIT, signal.SIGINT, signal.SIGTERM]


def NoCoreFiles():
    import resource
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))


def TracedWithSlowCommit(args, cwd, log, delay_us, call="fsync"):
    """The tool under strace, every call (fsync: a single file's commit; renameat: a batch's
    files take their names, and are committed together at the end) held back by delay_us before
    it runs: meanwhile the file's temporary file stands in the folder, for as long as the test
    needs."""
    return subprocess.Popen(["strace", "-f", "-qq", "-o", log, "-e", "trace=" + call, "-e",
                             "inject=%s:delay_enter=%d" % (call, delay_us), TOOL] + args, cwd=cwd,
                            stderr=subprocess.PIPE, preexec_fn=NoCoreFiles)


def TracedTool(tracer):
    """The tool's own process: the child of strace that runs the tool (strace forks short-lived
    children of its own first, to try what the kernel offers)."""
    deadline = time.time() + 10
    while time.time() < deadline:
        try:
            with open("/proc/%d/task/%d/children" % (tracer.pid, tracer.pid)) as f:
                children = f.read().split()
        except OSError:
            children = []
        for child in children:
            try:
                with open("/proc/%s/cmdline" % child, "rb") as f:
                    program = f.read().split(b"\0")[0]
            except OSError:
                continue
            if program == TOOL.encode():
                return int(child)
        time.sleep(0.01)
    Fail("strace started no program")


def WaitForTemp(folder, tracer, what):
    deadline = time.time() + 30
    while not any(n.startswith("~diagedit") for n in os.listdir(folder)):
        if time.time() > deadline or tracer.poll() is not None:
            Fail("%s: no temporary file appeared" % what)
        time.sleep(0.005)


def EndedBy(log, pid, sig, what):
    with open(log) as f:
        text = f.read()
    # strace pads the pid column to the widest pid it has shown, so the gap varies.
    if not re.search(r"^%d +\+\+\+ killed by %s " % (pid, signal.Signals(sig).name), text,
                     re.M):
        Fail("%s: the tool did not end by %s: %s" % (what, signal.Signals(sig).name,
                                                    text[-300:]))


def CompleteFiles(folder, side, what):
    names = Listing(folder)
    left = [n for n in names if n.startswith("~") or n.endswith(".tmp")]
    if left:
        Fail("%s: temporary files left: %s" % (what, left))
    for name in names:
        im = PixelsOf(os.path.join(folder, name))
        if im.size != (side, side):
            Fail("%s: %s is %s, incomplete" % (what, name, im.size))
    return names


def SignalsLeaveNoTemporaryFile():
    """Each of SIGHUP, SIGQUIT, SIGINT and SIGTERM, sent while a file is being finished, into a
    single render (PCX and PNG) and into a batch shared among workers: the file in progress is
    finished, no temporary file stays, every file there is complete, and the tool ends by the
    signal (after saying how far it got)."""
    if shutil.which("strace") is None:
        Fail("strace is missing (tools/install-deps.sh test)")
    board = BoardOfList("wKe1 sKe8")
    for sig in SIGNALS:
        name = signal.Signals(sig).name
        for out, side in (("one.pcx", 640), ("one.png", 1280)):
            work = Workdir()
            os.mkdir(os.path.join(work, "out"))
            log = os.path.join(work, "strace.log")
            tracer = TracedWithSlowCommit(["render", "wKe1 sKe8", "-o", "out/" + out, "-s", "2"]
                                          if out.endswith(".png") else
                                          ["render", "wKe1 sKe8", "-o", "out/" + out],
                                          work, log, 1500000)
            tool = TracedTool(tracer)
            WaitForTemp(os.path.join(work, "out"), tracer, "%s into a render of %s" % (name, out))
            os.kill(tool, sig)
            _, err = tracer.communicate(timeout=60)
            what = "%s into a single render of %s" % (name, out)
            EndedBy(log, tool, sig, what)
            if "diagram: interrupted after out/%s was written in full" % out not in err.decode():
                Fail("%s: said %r" % (what, err))
            if CompleteFiles(os.path.join(work, "out"), side, what) != [out]:
                Fail("%s: the file was not finished" % what)
            if out.endswith(".pcx"):
                CheckPcx(os.path.join(work, "out", out), board, what)
        work = Workdir()
        os.mkdir(os.path.join(work, "out"))
        with open(os.path.join(work, "batch.txt"), "w") as f:
            f.write("".join("wK%s%d sKh8\n" % ("abcdefgh"[i % 8], 1 + i // 8 % 7)
                            for i in range(40)))
        log = os.path.join(work, "strace.log")
        tracer = TracedWithSlowCommit(["render", "--batch", "batch.txt", "-d", "out", "-j", "2"],
                                      work, log, 300000, "renameat")
        tool = TracedTool(tracer)
        WaitForTemp(os.path.join(work, "out"), tracer, "%s into a batch" % name)
        os.kill(tool, sig)
        _, err = tracer.communicate(timeout=60)
        what = "%s into a batch with two workers" % name
        EndedBy(log, tool, sig, what)
        names = CompleteFiles(os.path.join(work, "out"), 640, what)
        said = re.search(r"diagram: interrupted: (\d+) of 40 positions rendered", err.decode())
        if not said or int(said.group(1)) != len(names) or not 0 < len(names) < 40:
            Fail("%s: %d files, and the tool said %r" % (what, len(names), err))
    Ok("SIGHUP, SIGQUIT, SIGINT and SIGTERM into single renders and batches: complete files only, "
       "ended by the signal")


def BigBatchUnderWay(work, folder):
    """big.txt of work rendered into work/folder as enlarged PNG files by three workers, once 30
    files are there: the tool's process, the folder and the workers' process ids."""
    out = os.path.join(work, folder)
    os.mkdir(out)
    proc = subprocess.Popen([TOOL, "render", "--batch", "big.txt", "-d", folder, "-t", "png",
                             "-s", "8", "-j", "3"], cwd=work, stderr=subprocess.PIPE)
    deadline = time.time() + 60
    while sum(n.endswith(".png") for n in os.listdir(out)) < 30:
        if time.time() > deadline or proc.poll() is not None:
            Fail("the big batch wrote too few files")
        time.sleep(0.02)
    with open("/proc/%d/task/%d/children" % (proc.pid, proc.pid)) as f:
        return proc, out, [int(p) for p in f.read().split()]


def CountAfterAWorkerDied():
    """A worker killed outright (SIGKILL, nothing it can catch), then Ctrl+C: the count the tool
    gives is the number of complete files in the folder, and no temporary file stays, not even
    the dead worker's."""
    work = Workdir()
    with open(os.path.join(work, "big.txt"), "w") as f:
        f.write("".join("wK%s%d sKh8\n" % ("abcdefgh"[i % 8], 1 + i // 8 % 7) for i in range(900)))
    proc, out, workers = BigBatchUnderWay(work, "out")
    if len(workers) != 3:
        Fail("the batch has %d workers, expected 3" % len(workers))
    os.kill(workers[0], signal.SIGKILL)
    time.sleep(0.3)
    proc.send_signal(signal.SIGINT)
    _, err = proc.communicate(timeout=120)
    err = err.decode()
    if proc.returncode != -signal.SIGINT:
        Fail("the batch ended with %d: %r" % (proc.returncode, err))
    names = CompleteFiles(out, 5120, "a batch after a worker died")
    said = re.search(r"diagram: interrupted: (\d+) of 900 positions rendered", err)
    if not said or int(said.group(1)) != len(names):
        Fail("a batch after a worker died: %d complete files, and the tool said %r"
             % (len(names), err[-300:]))
    if "not rendered" in err:
        Fail("a batch after a worker died calls a file not rendered: %r" % err[-300:])
    Ok("a worker killed, then Ctrl+C: the count is the %d complete files, no temporary file"
       % len(names))

    # A worker killed, and the batch left to finish: the job that worker was at fails, the other
    # workers take the jobs it would have taken, every other file is there.
    proc, out, workers = BigBatchUnderWay(work, "out2")
    os.kill(workers[1], signal.SIGKILL)
    _, err = proc.communicate(timeout=300)
    err = err.decode()
    names = CompleteFiles(out, 5120, "a batch that finished after a worker died")
    failed = re.findall(r"big\.txt:(\d+): not rendered: the worker process that was rendering it "
                        r"ended abnormally", err)
    if proc.returncode != 1 or len(failed) != 1 or "1 of 900 positions failed, 899 rendered" \
            not in err or len(names) != 899:
        Fail("a batch that finished after a worker died: exit %d, %d files, %r"
             % (proc.returncode, len(names), err[-400:]))
    Ok("a worker killed: its job fails, the others take the rest, 899 of 900 files")


def TooLargeInput():
    """Input beyond what a position, a saved diagram or a batch can hold is refused, naming the
    file, after reading no more than the limit; a batch of a million lines is read."""
    work = Workdir()
    limit = 4 << 20
    with open(os.path.join(work, "blanks.txt"), "wb") as f:
        f.write(b" " * limit + b"wKe1 sKe8\n")
    cases = [
        (["read", "/dev/zero"], None, "diagram: /dev/zero: too large for a position or a saved "
                                      "diagram"),
        (["read", "blanks.txt", "-"], "/dev/zero", "diagram: standard input: too large for a "
                                                   "position"),
        (["render", "-", "-o", "z.pcx"], "/dev/zero", "diagram: standard input: too large for a "
                                                      "position"),
        (["convert", "-"], "blanks.txt", "diagram: standard input: too large for a position"),
        (["render", "--batch", "/dev/zero"], None, "diagram: /dev/zero: too large for a batch"),
        (["render", "--batch", "-"], "/dev/zero", "diagram: standard input: too large for a "
                                                  "batch"),
    ]
    for args, source, what in cases:
        path = os.path.join(work, source) if source else os.devnull  # "/dev/zero" stays itself
        with open(path, "rb") as given:
            result = subprocess.run([TOOL] + args, cwd=work, stdin=given, capture_output=True,
                                    timeout=120)
        err = result.stderr.decode("utf-8", "replace")
        if result.returncode != 1 or what not in err or result.stdout:
            Fail("diagram %s: exit code %d, messages %r, expected 1 and %r"
                 % (" ".join(args), result.returncode, err, what))
    # Refusing takes no more memory than the limit: a larger file is not read at all, and from a
    # device no more than the limit is kept (a copy to a larger block held it twice).
    huge = os.path.join(work, "huge.txt")
    with open(huge, "wb") as f:
        f.truncate(300 << 20)  # sparse: nothing on the disk
    for source, most in ((huge, 100 << 20), ("/dev/zero", (256 + 100) << 20)):
        proc = subprocess.Popen([TOOL, "render", "--batch", source], cwd=work,
                                stderr=subprocess.PIPE)
        err = proc.stderr.read().decode()
        _, status, usage = os.wait4(proc.pid, 0)
        proc.returncode = os.waitstatus_to_exitcode(status)
        if proc.returncode != 1 or "too large for a batch" not in err:
            Fail("a batch of %s: exit code %d, %r" % (source, proc.returncode, err))
        if usage.ru_maxrss * 1024 > most:
            Fail("refusing the batch %s took %d MB" % (source, usage.ru_maxrss >> 10))
    os.remove(huge)
    # The limit itself still reads: blanks and the position, limit bytes in all.
    out, _ = Expect(["convert", "--to", "list", "-"], work, 0,
                    stdin=b" " * (limit - 9) + b"wKe1 sKe8")
    if out != b"wKe1 sKe8\n":
        Fail("a position of exactly the limit's bytes gave %r" % out)
    os.mkdir(os.path.join(work, "million"))
    lines = b"# a comment that stands for a position\n" * 999999 + b"wKe1 sKe8\n"
    Expect(["render", "--batch", "-", "-d", "million"], work, 0, stdin=lines)
    if Listing(os.path.join(work, "million")) != ["0001.PCX"]:
        Fail("the batch of a million lines wrote %s" % Listing(os.path.join(work, "million")))
    if Listing(work) != ["bigfont.fon", "blanks.txt", "million", "pieces.bit"]:
        Fail("refused input left files: %s" % Listing(work))
    Ok("input beyond the limits of a position and a batch is refused; a million lines are read")


def Convert():
    work = Workdir()
    text = "wKe1 wTa1h1 sKe8 nSd4"
    out, err = Expect(["convert", text], work, 0)
    lines = out.decode().splitlines()
    if len(lines) != 2 or not lines[0].startswith("fen: ") or not lines[1].startswith("list: "):
        Fail("convert prints %r" % out)
    fen, plain = lines[0][5:], lines[1][6:]
    out, _ = Expect(["convert", "--to", "fen", text], work, 0)
    if out.decode() != fen + "\n":
        Fail("convert --to fen prints %r, expected %r" % (out, fen))
    out, _ = Expect(["convert", "--to", "list", fen], work, 0)
    if out.decode() != plain + "\n":
        Fail("convert --to list of the FEN prints %r, expected %r" % (out, plain))
    # Every notation names the same board: the rendered files are the same.
    for i, position in enumerate((text, fen, plain)):
        Expect(["render", position, "-o", "c%d.pcx" % i], work, 0)
        CheckPcx(os.path.join(work, "c%d.pcx" % i), BoardOfList(text), "convert " + position)
    out, _ = Expect(["convert", "-"], work, 0, stdin=(text + "\n").encode())
    if out.decode().splitlines() != lines:
        Fail("convert - from standard input prints %r" % out)
    Expect(["convert", "wKe1", "sKz9"], work, 1, what="position:1:")
    marked = "4k3/8/8/8/3'x4/8/8/4K3 {marks=e1}"
    out, err = Expect(["convert", marked], work, 0)
    if "warning" not in err or out.decode().splitlines()[1] != "list: wKe1 sKe8":
        Fail("convert of a position with a character and a mark: %r, %r" % (out, err))
    out, err = Expect(["convert", "--to", "fen", marked], work, 0)
    if err or out.decode() != marked + "\n":
        Fail("convert --to fen of a canonical FEN: %r, %r" % (out, err))
    Ok("convert prints Fairy FEN and the piece list, both of the same board; warns what the "
       "list leaves out")


def FullStandardOutput():
    work = Workdir()
    # A result that standard output does not take is a failure, said as such; so is help.
    Expect(["render", "wKe1 sKe8", "-o", "kings.pcx"], work, 0)
    for args in (["convert", "wKe1 sKe8"], ["convert", "--to", "fen", "4k3/8/8/3'x4/8/8/8/4K3"],
                 ["render", "wKe1", "-o", "-"], ["read", "kings.pcx"],
                 ["read", "kings.pcx", "kings.pcx"], ["read", "--format", "list", "kings.pcx"],
                 ["--help"], ["render", "--help"], ["read", "-h"], ["--version"]):
        with open("/dev/full", "wb") as full:
            result = subprocess.run([TOOL] + args, cwd=work, stdout=full, stderr=subprocess.PIPE,
                                    timeout=60)
        err = result.stderr.decode()
        if result.returncode != 1 or not err.startswith("diagram: standard output"):
            Fail("diagram %s > /dev/full: exit code %d, message %r"
                 % (args, result.returncode, err))
    Ok("a result, help or version that standard output does not take: exit code 1 and a message")


def NeutralPieceFirst():
    work = Workdir()
    # A board whose a8 holds a neutral piece begins with "-", and is still a position, quoted
    # or with its fields as words, before or after the options.
    fen = "-*1Q3k3/8/8/8/8/8/8/4K3"
    board = BoardOfList("sKe8 wKe1")
    board[(7, 0)] = (1, 1, 1, 0)  # a neutral queen, a quarter turn
    out, _ = Expect(["convert", "--to", "list", fen], work, 0)
    if out.decode() != "wKe1 sKe8 nDRa8\n":
        Fail("convert of %s prints %r" % (fen, out))
    for args in (["render", fen, "-o", "n1.pcx"], ["render", "-o", "n2.pcx", fen, "w", "-", "-"],
                 ["render", "--format", "fen", fen + " b - - 0 1", "-o", "n3.pcx"]):
        Expect(args, work, 0)
        CheckPcx(os.path.join(work, args[args.index("-o") + 1]), board, " ".join(args))
    # Its errors show it as typed; an option's value that begins like a board stays the value.
    _, err = Expect(["convert", "-Q7/8/8/8/8/8/8/7"], work, 1, what="rank 1 has 7 squares")
    if "  -Q7/8/8/8/8/8/8/7\n" not in err:
        Fail("the message on a board beginning with '-' shows it otherwise: %r" % err)
    Expect(["render", "-Q", "wKe1", "-o", "x.pcx"], work, 2, what="-Q")
    # A board that begins with "-" and a wrong first rank is a position too, with its error.
    for fen, place in (("-C7/8/8/8/8/8/8/8", "1:1"), ("-x7/8/8/8/8/8/8/8", "1:1"),
                       ("-*1C7/8/8/8/8/8/8/8", "1:1"), ("--Q7/8/8/8/8/8/8/8", "1:2"),
                       ("-7/8/8/8/8/8/8/8", "1:2")):
        for args in (["convert", fen], ["convert", "--", fen], ["render", fen, "-o", "a.pcx"]):
            _, err = Expect(args, work, 1, what="diagram: position:%s: " % place)
            if "  %s\n" % fen not in err:
                Fail("diagram %s: the message shows the board otherwise: %r" % (args, err))
    # Options whose values hold a "/" stay options, their values attached or not.
    os.mkdir(os.path.join(work, "d"))
    for args, made in ((["render", "--batch", "-", "--out-dir=%s/d" % work, "-j4"], "d/0001.PCX"),
                       (["render", "--batch", "-", "-d%s/d/" % work, "-t", "png"], "d/0001.png"),
                       (["render", "-b-", "-dd", "--scale=2", "--type=png"], "d/0001.png"),
                       (["render", "wKe1", "-o%s/d/o.png" % work, "--scale=2"], "d/o.png"),
                       (["render", "wKe1", "-o", "d/x.pcx"], "d/x.pcx"),
                       # a flag takes no value: the option after it keeps its own
                       (["render", "--batch", "-", "--no-progress", "--out-dir", "d"],
                        "d/0001.PCX")):
        Expect(args, work, 0, stdin=b"wKe1\n")
        if not os.path.exists(os.path.join(work, made)):
            Fail("diagram %s wrote no %s: %s" % (args, made, Listing(os.path.join(work, "d"))))
        os.remove(os.path.join(work, made))
    # The FEN tag of a PGN game reaches the reader as it was typed, brackets and commas too.
    tag = '[FEN "-*1Q3k3/8/8/8/8/8/8/4K3 w - - 0 1"]'
    out, _ = Expect(["convert", "--to", "list", tag], work, 0)
    if out.decode() != "wKe1 sKe8 nDRa8\n":
        Fail("convert of %s prints %r" % (tag, out))
    _, err = Expect(["convert", '[FEN "4k3/8/8/8/8/8/8/4K2,"]'], work, 1, what="position:1:26:")
    if '  [FEN "4k3/8/8/8/8/8/8/4K2,"]\n' not in err:
        Fail("the message on a FEN tag shows it otherwise: %r" % err)
    # Other values in brackets are the options' own: a folder named [out].
    os.mkdir(os.path.join(work, "[out]"))
    Expect(["render", "--batch", "-", "--out-dir", "[out]"], work, 0, stdin=b"wKe1\n")
    if Listing(os.path.join(work, "[out]")) != ["0001.PCX"]:
        Fail("a batch into the folder [out] wrote %s" % Listing(os.path.join(work, "[out]")))
    Ok("a board beginning with a neutral piece ('-Q...') and a PGN FEN tag are positions, not "
       "options or lists")


# Every scenario, in the order of a whole run; each is also a test entry of its own.
SCENARIOS = [HelpAndVersion, UsageErrors, RenderPcxAndPng, NamesAndFolders, BadPositionAndData,
             CheckoutData, NoTerminalControlsEchoed, Unwritable, Batch, Interrupt, BatchLinks,
             BatchSpellings, BatchFolderMoved, SharedStickyFolder, ReadmeBatchExample, PgnBatch,
             SignalsLeaveNoTemporaryFile, CountAfterAWorkerDied, TooLargeInput, Convert,
             NeutralPieceFirst, FullStandardOutput]


def main():
    global TOOL, SOURCE, DATA
    if sys.argv[1:] == ["--list"]:
        for scenario in SCENARIOS:
            print(scenario.__name__)
        return
    usage = "usage: test_diagram_cli.py <path-to-diagram> <source-dir> [<scenario>] | --list"
    if len(sys.argv) not in (3, 4):
        Fail(usage)
    TOOL, SOURCE = os.path.abspath(sys.argv[1]), sys.argv[2]
    chosen = SCENARIOS
    if len(sys.argv) == 4:
        chosen = [scenario for scenario in SCENARIOS if scenario.__name__ == sys.argv[3]]
        if not chosen:
            Fail("no scenario %r; --list names them" % sys.argv[3])
    DATA = ReadData(SOURCE)
    failed = []
    for scenario in chosen:
        # Each scenario in a scratch folder of its own; a failure ends the scenario (Fail exits)
        # and the others still run.
        scratch = tempfile.tempdir
        tempfile.tempdir = tempfile.mkdtemp(prefix="diagram_cli_e2e_")
        try:
            scenario()
        except SystemExit as e:
            if e.code:
                failed.append(scenario.__name__)
        finally:
            shutil.rmtree(tempfile.tempdir, ignore_errors=True)
            tempfile.tempdir = scratch
    for name in failed:
        print("FAILED: " + name, flush=True)
    print("%d passed, %d failed" % (len(chosen) - len(failed), len(failed)), flush=True)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
