#!/usr/bin/python3
"""End-to-end runs of the editor started on a position, in a real X window.

Usage: test_open_position.py <path-to-diagedit> <source-dir>

Under a virtual X server that logs every client connecting to it:

1. `diagedit --position TEXT` with a wrong position ends with exit code 2 and a message on
   standard error that names the place, and never connects to the X server (so no window can
   have appeared); likewise a wrong position in a file, a missing file, an unknown option and
   a cut-off saved diagram.
2. `diagedit --position 'wKe1 ...'` shows the board with that position, drawn from the data
   files like the other end-to-end test paints it, everything else as at a plain start; Alt+B
   then ends the editor at once with code 0: an opened position counts as saved.
3. `diagedit FILE.txt` with a position in Fairy FEN does the same for a file.
4. A round trip: a board is made in the window and saved as diag.PCX; `diagedit diag.PCX`
   shows the same board; saving it again gives the same bytes.
5. A saved diagram re-saved by other programs (ImageMagick, netpbm, ffmpeg, Pillow, GIMP; PCX
   and PNG, see travelled_pictures.py) opens with its board; a PCX picture of encoding 0 is
   refused with the message diagram read gives.
6. A picture saved with the earlier piece design (tests/position/earlier/pieces.bit) opens with
   its board.

Exits 0 when everything held, 1 on the first failure.
"""

import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import test_editor_window as e2e  # noqa: E402  (the screen painting and the window driving)
import travelled_pictures  # noqa: E402  (the pictures re-saved by other programs)

Fail = e2e.Fail
FILES = "abcdefgh"


def Square(name):
    return int(name[1]) - 1, FILES.index(name[0])


def Board(pieces):
    """A board from {square name: (colour, rotation, symbol, marked)}."""
    board = {(r, c): (3, 0, 0, 0) for r in range(8) for c in range(8)}
    for name, square in pieces.items():
        board[Square(name)] = square
    return board


def ClientsOf(workdir, pid):
    """How often the process connected to the X server, from the server's audit log."""
    with open(os.path.join(workdir, "xvfb.log"), errors="replace") as f:
        return len(re.findall(r"client \d+ connected .*pid=%d\b" % pid, f.read()))


def RunRefused(editor, workdir, display, args, want_err, what):
    """The editor started with args must end with code 2 before it ever reaches the display."""
    env = dict(os.environ, DISPLAY=display, SDL_VIDEODRIVER="x11")
    try:
        proc = subprocess.Popen([editor] + args, cwd=workdir, env=env, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE)
        out, err = proc.communicate(timeout=e2e.WAIT_SECONDS)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.communicate()
        Fail("%s: the editor was still running after %d s" % (what, e2e.WAIT_SECONDS))
    err = err.decode("utf-8", "replace")
    if proc.returncode != 2:
        Fail("%s: exit code %d, expected 2 (stderr: %r)" % (what, proc.returncode, err))
    if not re.search(want_err, err):
        Fail("%s: standard error %r does not match %r" % (what, err, want_err))
    if out:
        Fail("%s: standard output is not empty: %r" % (what, out))
    time.sleep(0.3)  # the server writes its log line when a client connects; give it time
    if ClientsOf(workdir, proc.pid):
        Fail("%s: the editor connected to the X server" % what)
    found = e2e.Run(["xdotool", "search", "--name", "Diagrammeditor"])
    if found is not None and found.stdout.split():
        Fail("%s: a window 'Diagrammeditor' exists" % what)
    print("ok: %s" % what, flush=True)


def QuitAtOnce(s, what):
    """Alt+B must end the editor with code 0 without asking."""
    e2e.Xdotool("key", "alt+b")
    try:
        code = s.proc.wait(e2e.WAIT_SECONDS)
    except subprocess.TimeoutExpired:
        Fail("%s: the editor still runs %d s after Alt+B (did it ask?)" % (what, e2e.WAIT_SECONDS))
    if code != 0:
        Fail("%s: the editor ended with code %d, expected 0" % (what, code))
    print("ok: %s: Alt+B ends the editor at once with code 0" % what, flush=True)


def OpenAndLook(editor, data, workdir, display, args, board, what):
    s = e2e.Session(editor, data, workdir, display, args)
    s.board.update(board)
    s.Expect("%s: the start screen shows the position" % what)
    if not ClientsOf(workdir, s.proc.pid):  # else the checks for no connection prove nothing
        Fail("the X server's log does not show the editor's connection")
    return s


def SaveAs(s, name):
    e2e.Xdotool("key", "alt+p")
    s.Expect("Alt+P opens the prompt", prompt="")
    e2e.Xdotool("type", "--delay", "30", name)
    e2e.Xdotool("key", "Return")
    s.Expect("Enter saves %s and closes the prompt" % name, prompt=None)
    path = os.path.join(s.workdir, name if "." in name else name + ".PCX")
    deadline = time.time() + e2e.WAIT_SECONDS
    while not os.path.exists(path) and time.time() < deadline:
        time.sleep(0.1)
    if not os.path.exists(path):
        Fail("no %s in the folder after saving" % os.path.basename(path))
    return path


# A position of every kind of thing the piece list can say: the three colours, rotations.
PIECE_LIST = "wKe1 wDd1 wTRa1 sKe8 sSUc6 nTLf8 nBd4"
PIECE_LIST_BOARD = Board({
    "e1": (0, 0, 0, 0), "d1": (0, 0, 1, 0), "a1": (0, 1, 2, 0), "e8": (2, 0, 0, 0),
    "c6": (2, 2, 4, 0), "f8": (1, 3, 2, 0), "d4": (1, 0, 5, 0)})

# Fairy FEN from a file, with what only it can say: neutral and turned pieces, characters (a
# marker among them), and marked squares in the extension, a rectangle and a single square.
FEN_TEXT = "4k2'A/1'x6/2*2n-*1B4/8/3P4/8/6C1/R2QK3 {marks=c3-d4,h8}\n"
FEN_BOARD = Board({
    "e8": (2, 0, 0, 0), "h8": (3, 0, ord("A"), 1), "b7": (3, 0, ord("x"), 0),
    "c6": (2, 2, 4, 0), "d6": (1, 1, 3, 0), "d4": (0, 0, 5, 1), "g2": (3, 0, 0x09, 0),
    "a1": (0, 0, 2, 0), "d1": (0, 0, 1, 0), "e1": (0, 0, 0, 0), "c3": (3, 0, 0, 1),
    "d3": (3, 0, 0, 1), "c4": (3, 0, 0, 1)})

# The position sent through other programs: pieces, a character and a marked region.
TRAVELLED_TEXT = "4k3/8/8/3'x4/8/8/8/4K3 {marks=d5,e5}"
TRAVELLED_BOARD = Board({"e8": (2, 0, 0, 0), "d5": (3, 0, ord("x"), 1), "e5": (3, 0, 0, 1),
                         "e1": (0, 0, 0, 0)})


def main():
    if len(sys.argv) != 3:
        Fail("usage: test_open_position.py <path-to-diagedit> <source-dir>")
    editor, source_dir = os.path.abspath(sys.argv[1]), sys.argv[2]
    data = e2e.ReadData(source_dir)

    def Scenario(workdir, display):
        os.environ["DISPLAY"] = display

        RunRefused(editor, workdir, display, ["--position", "wKe1 sKx8"],
                   r"^diagedit: Stellungstext: Spalte 8: 'x8' gefunden, erwartet: ein Feld \(a1 bis "
                   r"h8\) oder eine Drehung \(R, U oder L\)\n  wKe1 sKx8\n {9}\^\n$",
                   "a wrong position ends with code 2, a message and no window")
        RunRefused(editor, workdir, display, ["missing.txt"],
                   r"^diagedit: missing\.txt: die Datei oder der Ordner fehlt\n$",
                   "a missing file ends with code 2 and no window")
        with open(os.path.join(workdir, "wrong.txt"), "w", encoding="utf-8") as f:
            f.write("wKe1\nsKe8 wTa9\n")
        RunRefused(editor, workdir, display, ["wrong.txt"],
                   r"^diagedit: wrong\.txt: Zeile 2, Spalte 8: 'a9' gefunden, erwartet: ein Feld \(a1 "
                   r"bis h8\) oder eine Drehung \(R, U oder L\)\n  sKe8 wTa9\n {9}\^\n$",
                   "a wrong position in a file ends with code 2 and no window")
        RunRefused(editor, workdir, display, ["--bogus"], r"^diagedit: unbekannte Option '--bogus'",
                   "an unknown option ends with code 2 and no window")

        s = OpenAndLook(editor, data, workdir, display, ["--position", PIECE_LIST],
                        PIECE_LIST_BOARD, "--position with a piece list")
        QuitAtOnce(s, "--position")

        with open(os.path.join(workdir, "problem.txt"), "w", encoding="utf-8") as f:
            f.write(FEN_TEXT)
        s = OpenAndLook(editor, data, workdir, display, ["problem.txt"], FEN_BOARD,
                        "a Fairy FEN file")
        QuitAtOnce(s, "problem.txt")

        # The round trip: a board made in the window, saved, opened, saved again.
        s = e2e.Session(editor, data, workdir, display)
        s.Expect("plain start screen")
        e2e.MouseEditing(s)
        e2e.KeyboardEditing(s)
        e2e.Xdotool("key", "alt+n")
        s.Expect("Alt+N selects neutral", mode=1, color=1, line="T", cursor=1)
        e2e.Xdotool("type", "--delay", "30", "lg5")
        e2e.Xdotool("key", "Return")
        s.Put("g5", 1, 1, 3)
        s.Expect("typed L g 5 Enter puts a turned neutral bishop on g5", piece=3, line="Lg5",
                 cursor=2)
        first = SaveAs(s, "diag")
        e2e.CheckDiagram(data, s.board, first)
        made = dict(s.board)
        QuitAtOnce(s, "after saving diag.PCX")

        s = OpenAndLook(editor, data, workdir, display, ["diag.PCX"], made, "the saved diag.PCX")
        second = SaveAs(s, "again")
        with open(first, "rb") as f1, open(second, "rb") as f2:
            if f1.read() != f2.read():
                Fail("again.PCX, saved from the opened diag.PCX, differs from diag.PCX")
        print("ok: saving the opened diag.PCX again gives the same bytes", flush=True)
        QuitAtOnce(s, "after saving again.PCX")
        with open(first, "rb") as f, open(os.path.join(workdir, "cut.PCX"), "wb") as cut:
            cut.write(f.read()[:2000])
        RunRefused(editor, workdir, display, ["cut.PCX"], r"^diagedit: cut\.PCX: .+\n$",
                   "a cut-off saved diagram ends with code 2 and no window")

        # Pictures that travelled: each opens with the board drawn.
        tool = os.path.join(os.path.dirname(editor), "diagram")
        for name, route in travelled_pictures.Made(workdir, tool, TRAVELLED_TEXT):
            s = OpenAndLook(editor, data, workdir, display, [name], TRAVELLED_BOARD,
                            "%s (%s)" % (name, route))
            QuitAtOnce(s, name)
        with open(os.path.join(workdir, "ours.pcx"), "rb") as f:
            unencoded = bytearray(f.read())
        unencoded[2] = 0
        with open(os.path.join(workdir, "unencoded"), "wb") as f:
            f.write(unencoded)
        RunRefused(editor, workdir, display, ["unencoded"],
                   r"^diagedit: unencoded: das PCX-Bild ist nicht lauflängenkodiert \(Kodierungsbyte "
                   r"0\)\n$", "a PCX picture of encoding 0 is named in German")

        # Saved with the earlier piece design: opens with the board it was saved from.
        earlier = os.path.join(workdir, "earlier")
        os.mkdir(earlier)
        shutil.copy(os.path.join(source_dir, "tests", "position", "earlier", "pieces.bit"), earlier)
        shutil.copy(os.path.join(source_dir, "data", "bigfont.fon"), earlier)
        subprocess.run([tool, "render", "-o", os.path.join(workdir, "earlier.PCX"), "--",
                        FEN_TEXT.strip()], cwd=earlier, check=True, timeout=60)
        s = OpenAndLook(editor, data, workdir, display, ["earlier.PCX"], FEN_BOARD,
                        "a picture saved with the earlier piece design")
        QuitAtOnce(s, "earlier.PCX")

    e2e.RunInFreshFolder(source_dir, "diagedit_e2e_open_", Scenario, ["-audit", "4"])


if __name__ == "__main__":
    main()
