#!/usr/bin/python3
"""The command-line tool renders what the editor saves: a board typed into the real editor
window and saved with Alt+P, and the same board given to `diagram render` as text, must give
the same bytes.

Usage: test_render_matches_save.py <path-to-diagedit> <path-to-diagram> <source-dir>

Starts a virtual X server, runs diagedit in a scratch folder with the data files, types a board
through the command field (pieces of every colour, turned pieces, a character, marked squares
that form a region), saves it as diag.PCX, quits, then runs diagram render on the board's text
in the same folder, as PCX and as PNG. The PCX files must be equal byte for byte, both must be
the diagram composed here from the data files, and the PNG must have the PCX's pixels.
"""

import os
import subprocess
import sys
import time

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import test_editor_window as window  # noqa: E402  the X server, the session, the reference
from test_diagram_cli import FenOf  # noqa: E402

# The board, typed as square commands: a menu hot key, then the commands typed in that mode.
# The letters are the German piece letters; Alt+D turns the pieces placed after it.
TYPED = [
    ("alt+w", ["Ke1", "Ta1"]),
    ("alt+s", ["Ke8", "Dd8"]),
    ("alt+n", ["Sd4"]),
    ("alt+d", []),
    ("alt+w", ["Lc4"]),
    ("alt+s", ["Bh7"]),
    ("alt+z", ["xf6", "+b6"]),
    ("alt+m", ["e4", "d4", "d5", "h1"]),
]


def Fail(message):
    print("FAIL: " + message, flush=True)
    sys.exit(1)


def TypeBoard(session):
    """Types the commands and keeps the session's board in step."""
    rotation = 0
    for key, words in TYPED:
        window.Xdotool("key", key)
        if key == "alt+d":
            rotation = (rotation + 1) % 4
        colour = {"alt+w": 0, "alt+n": 1, "alt+s": 2}.get(key)
        for word in words:
            # Typing replaces the character under the cursor, which Enter leaves on the file:
            # Home brings it back to the piece letter (the character); in mark mode the line
            # is just the square.
            if key != "alt+m":
                window.Xdotool("key", "Home")
            window.Xdotool("type", "--delay", "30", word)
            window.Xdotool("key", "Return")
            if key == "alt+m":
                session.Mark(word)
            elif key == "alt+z":
                session.Put(word[1:], 3, 0, ord(word[0]))
            else:
                session.Put(word[1:], colour, rotation, window.PIECE_LETTERS.index(word[0]))
    session.Expect("the typed board on the screen", mode=4, color=2, rotation=rotation,
                   piece=window.PIECE_LETTERS.index("B"), line="\0h1", cursor=2)


def Save(session):
    window.Xdotool("key", "alt+p")
    session.Expect("Alt+P opens the prompt", prompt="")
    window.Xdotool("type", "--delay", "30", "diag")
    window.Xdotool("key", "Return")
    session.Expect("the prompt closes after the save", prompt=None)
    saved = os.path.join(session.workdir, "diag.PCX")
    deadline = time.time() + window.WAIT_SECONDS
    while not os.path.exists(saved) and time.time() < deadline:
        time.sleep(0.1)
    if not os.path.exists(saved):
        Fail("the editor saved no diag.PCX")
    window.Xdotool("key", "alt+b")  # saved: quits without asking
    try:
        code = session.proc.wait(window.WAIT_SECONDS)
    except subprocess.TimeoutExpired:
        Fail("the editor did not end after Alt+B")
    if code != 0:
        Fail("the editor ended with code %d" % code)
    return saved


def Render(tool, workdir, args):
    result = subprocess.run([tool, "render"] + args, cwd=workdir, capture_output=True, timeout=60)
    if result.returncode != 0 or result.stderr:
        Fail("diagram render %s: exit code %d, %s" % (" ".join(args), result.returncode,
                                                      result.stderr.decode()))


def main():
    if len(sys.argv) != 4:
        Fail("usage: test_render_matches_save.py <diagedit> <diagram> <source-dir>")
    editor, tool = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    source_dir = sys.argv[3]
    data = window.ReadData(source_dir)

    def Scenario(workdir, display):
        session = window.Session(editor, data, workdir, display)
        session.Expect("start screen")
        TypeBoard(session)
        saved = Save(session)
        window.CheckDiagram(data, session.board, saved)
        print("ok: the editor's diag.PCX is the typed board", flush=True)

        text = FenOf(session.board)
        Render(tool, workdir, [text, "-o", "cli.pcx"])
        with open(saved, "rb") as a, open(os.path.join(workdir, "cli.pcx"), "rb") as b:
            mine, theirs = b.read(), a.read()
        if mine != theirs:
            at = next((i for i in range(min(len(mine), len(theirs))) if mine[i] != theirs[i]),
                      min(len(mine), len(theirs)))
            Fail("diagram render %r gave %d bytes, the editor's save %d; first difference at "
                 "byte %d" % (text, len(mine), len(theirs), at))
        print("ok: diagram render %r writes the bytes of the editor's save" % text, flush=True)

        for scale in (1, 3):
            name = "cli-%d.png" % scale
            Render(tool, workdir, [text, "-o", name, "--scale", str(scale)])
            png, pcx = Image.open(os.path.join(workdir, name)), Image.open(saved)
            side = 640 * scale
            if png.mode != "1" or png.size != (side, side):
                Fail("%s is %s %s" % (name, png.mode, png.size))
            if png.tobytes() != pcx.resize((side, side), Image.NEAREST).tobytes():
                Fail("%s does not have the pixels of the editor's save" % name)
        print("ok: the PNG at scales 1 and 3 has the pixels of the editor's save", flush=True)

    window.RunInFreshFolder(source_dir, "render_matches_save_", Scenario)


if __name__ == "__main__":
    main()
