#!/usr/bin/python3
"""End-to-end run of the real editor in a real X window, driven as a person would drive it.

Usage: test_editor_window.py <path-to-diagedit> <source-dir>

Starts a virtual X server (Xvfb) on a free display, runs diagedit in a scratch folder holding
copies of small.bit, pieces.bit and bigfont.fon, finds its window and drives it with xdotool:
presses on squares and on the piece palette, Alt hot keys, typed square commands, the save
prompt, and quitting through the question "Nicht gespeichert!". After every step the screen is
taken with ImageMagick's import, reduced by the window's scale to the 640 x 480 picture and
compared pixel by pixel with a picture painted here from the data files, the 8 x 16 ROM font
table and the screen layout. The saved PCX is read with Pillow and compared with a diagram
composed here from pieces.bit and bigfont.fon. The program must end with exit code 0.

Exits 0 when everything matched, 1 on the first failure; the screen of a failed step is kept
in /tmp as e2e_editor_<step>.png.
"""

import io
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from PIL import Image

WAIT_SECONDS = 10  # longest wait for any one thing the editor should do
VGA_RGB = [0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
           0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF]
COLOUR_OF_RGB = {((v >> 16) & 255, (v >> 8) & 255, v & 255): i for i, v in enumerate(VGA_RGB)}
ANY = 255      # a pixel of the expected picture that is not checked
UNKNOWN = 254  # a screen pixel in no colour of the VGA palette
LABELS = ["Wei\xe1", "Neutral", "Schwarz", "Zeichen", "Markieren", "Drehen", "sPeichern",
          "Beenden"]  # code page 437: "\xe1" is the sharp s
PIECE_LETTERS = "KDTLSB"
PARK = (639, 479)  # the pointer waits here between steps; only its tip pixel is on screen
PROCESSES = []  # everything started here, stopped in reverse order at the end
TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools")


def Fail(message):
    print("FAIL: " + message, flush=True)
    sys.exit(1)


# ---- data the pictures are made of


def ReadData(source_dir):
    data = {}
    for name in ("small.bit", "pieces.bit", "bigfont.fon"):
        with open(os.path.join(source_dir, "data", name), "rb") as f:
            data[name] = f.read()
    # The 8 x 16 ROM font is a generated table in the platform's sources.
    with open(os.path.join(source_dir, "src", "platform", "machine", "rom_fonts.cpp"), encoding="utf-8") as f:
        text = f.read()
    body = text.split("RomFont8x16[256 * 16] = {", 1)[1].split("};", 1)[0]
    body = re.sub(r"//[^\n]*", "", body)
    data["font"] = bytes(int(v, 16) for v in re.findall(r"0x([0-9A-Fa-f]{2})", body))
    if len(data["font"]) != 4096:
        Fail("could not read the 8 x 16 ROM font table from rom_fonts.cpp")
    return data


def ImageNumber(square, shade):
    color, rotation, symbol, _ = square
    if color == 3:
        return shade * 75
    return shade * 75 + 3 + (symbol + 6 * rotation) * 3 + color


# ---- the expected screen


def Fill(pic, x1, y1, x2, y2, c):
    for y in range(y1, y2 + 1):
        pic[y * 640 + x1:y * 640 + x2 + 1] = bytes([c]) * (x2 - x1 + 1)


def Outline(pic, x1, y1, x2, y2, c, xor=False):
    pixels = {(x, y) for x in range(x1, x2 + 1) for y in (y1, y2)}
    pixels |= {(x, y) for x in (x1, x2) for y in range(y1, y2 + 1)}
    for x, y in pixels:
        if not xor:
            pic[y * 640 + x] = c
        elif (x, y) not in {(x1, y1), (x2, y1), (x1, y2), (x2, y2)}:  # corners: drawn twice
            pic[y * 640 + x] ^= 15


def Bits(pic, x, y, data, bytes_per_row, rows, c):
    for r in range(rows):
        for i in range(bytes_per_row * 8):
            if data[r * bytes_per_row + i // 8] & (0x80 >> (i % 8)):
                pic[(y + r) * 640 + x + i] = c


def Text(pic, font, x, y, text, c, hot_colour=None):
    """Left-aligned, vertically centred on y; with hot_colour, highlights the hot letter."""
    hot = 0
    while hot < len(text) - 1 and not "A" <= text[hot] <= "Z":
        hot += 1
    for k, ch in enumerate(text):
        colour = hot_colour if hot_colour is not None and k == hot else c
        Bits(pic, x + 8 * k, y - 7, font[16 * ord(ch):16 * ord(ch) + 16], 1, 16, colour)


def Field(pic, font, x, y, line, cursor):
    Fill(pic, x, y, 429, y + 20, 15)
    Text(pic, font, x + 3, y + 10, line, 0)
    Fill(pic, x + 8 * cursor - 5, y + 18, x + 8 * cursor + 2, y + 18, ANY)  # the blinking cursor


def PaintScreen(data, look):
    small, font = data["small.bit"], data["font"]
    pic = bytearray([1]) * (640 * 480)
    board = look["board"]
    for (r, c), square in board.items():
        x, y, shade = 40 * c, 40 * (7 - r), 1 if (r + c) % 2 == 0 else 0
        n = ImageNumber(square, shade)
        Bits(pic, x, y, small[200 * n:200 * n + 200], 5, 40, 15)
        if square[0] == 3:
            Text(pic, font, x + 16, y + 20, chr(square[2]), 0)
        if square[3]:
            if r == 0 or not board[(r - 1, c)][3]:
                Fill(pic, x, y + 39, x + 39, y + 39, 0)
            if r == 7 or not board[(r + 1, c)][3]:
                Fill(pic, x, y, x + 39, y, 0)
            if c == 0 or not board[(r, c - 1)][3]:
                Fill(pic, x, y, x, y + 39, 0)
            if c == 7 or not board[(r, c + 1)][3]:
                Fill(pic, x + 39, y, x + 39, y + 39, 0)
    Fill(pic, 379, 0, 619, 280, 11)
    for i, label in enumerate(LABELS):
        Fill(pic, 399, 20 + 20 * i, 559, 40 + 20 * i, 15)
        Text(pic, font, 409, 30 + 20 * i, label, 0, hot_colour=3)
    Field(pic, font, 399, 240, look["line"], look["cursor"])
    Outline(pic, 399, 20 + 20 * look["mode"], 559, 40 + 20 * look["mode"], 15, xor=True)
    for i in range(6):
        n = 3 + (i + 6 * look["rotation"]) * 3 + look["color"]
        Fill(pic, 579, 20 + 40 * i, 618, 59 + 40 * i, 1)
        Bits(pic, 579, 20 + 40 * i, small[200 * n:200 * n + 200], 5, 40, 15)
    Outline(pic, 579, 20 + 40 * look["piece"], 618, 59 + 40 * look["piece"], 0)
    if look["prompt"] is not None:
        Fill(pic, 0, 339, 449, 409, 11)
        Text(pic, font, 23, 359, "Dateiname eingeben:", 0)
        Field(pic, font, 20, 379, look["prompt"], len(look["prompt"]) + 1)
    if look["confirm"]:
        Fill(pic, 200, 200, 400, 330, 15)
        Outline(pic, 200, 200, 400, 330, 12)
        Text(pic, font, 220, 230, "Nicht gespeichert!", 0)
        Text(pic, font, 220, 250, "Trotzdem Beenden?", 0)
        Outline(pic, 220, 280, 290, 300, 0)
        Text(pic, font, 247, 290, "Ja", 0, hot_colour=4)
        Outline(pic, 310, 280, 380, 300, 0)
        Text(pic, font, 329, 290, "Nein", 0, hot_colour=4)
    Fill(pic, 624, 464, 639, 479, ANY)  # the parked pointer
    return pic


# ---- the expected PCX


def ComposeDiagram(data, board):
    pieces, glyphs = data["pieces.bit"], data["bigfont.fon"]
    out = bytearray()
    for r in range(7, -1, -1):
        band = bytearray(6400)
        for c in range(8):
            square = board[(r, c)]
            n = ImageNumber(square, 1 if (r + c) % 2 == 0 else 0)
            for i in range(80):
                at = 80 * i + 10 * c
                band[at:at + 10] = pieces[800 * n + 10 * i:800 * n + 10 * i + 10]
            if square[0] == 3:
                for i in range(32):
                    for k in (0, 1):
                        ink = glyphs[64 * square[2] + 2 * i + k]
                        band[80 * (24 + i) + 10 * c + 4 + k] &= ~ink & 255
            if square[3]:
                if r == 0 or not board[(r - 1, c)][3]:
                    for i in (78, 79):
                        band[80 * i + 10 * c:80 * i + 10 * c + 10] = bytes(10)
                if r == 7 or not board[(r + 1, c)][3]:
                    for i in (0, 1):
                        band[80 * i + 10 * c:80 * i + 10 * c + 10] = bytes(10)
                for i in range(80):
                    if c == 0 or not board[(r, c - 1)][3]:
                        band[80 * i + 10 * c] &= 0x3F
                    if c == 7 or not board[(r, c + 1)][3]:
                        band[80 * i + 10 * c + 9] &= 0xFC
        out += band
    return bytes(out)


def CheckDiagram(data, board, path):
    try:
        im = Image.open(path)
        im.load()
    except Exception as e:  # Pillow's reasons for refusing a file are many
        Fail("Pillow cannot read the saved %s: %s" % (path, e))
    if im.size != (640, 640) or im.mode != "1":
        Fail("saved diagram is %s in mode %s, expected 640 x 640 in mode '1'" % (im.size, im.mode))
    got, want = im.tobytes(), ComposeDiagram(data, board)
    def cell(bits, r, c):
        return b"".join(bits[80 * (80 * (7 - r) + i) + 10 * c:][:10] for i in range(80))

    if cell(got, 3, 4) == cell(got, 4, 4) or cell(got, 3, 4) == cell(got, 2, 4):
        Fail("the king's cell e4 in the saved diagram looks like an empty cell")
    wrong = ["%s%d" % ("abcdefgh"[c], r + 1) for r in range(8) for c in range(8)
             if cell(got, r, c) != cell(want, r, c)]
    if wrong:
        Fail("saved diagram differs from the expected one in the cells " + " ".join(wrong))


# ---- the X server, the program and the screen


def StartXvfb(workdir, extra=()):
    """Starts Xvfb on a free display with the extra arguments; returns the display name."""
    for n in range(90 + os.getpid() % 50, 200):
        if os.path.exists("/tmp/.X11-unix/X%d" % n) or os.path.exists("/tmp/.X%d-lock" % n):
            continue
        log = open(os.path.join(workdir, "xvfb.log"), "wb")
        proc = subprocess.Popen(["Xvfb", ":%d" % n, "-screen", "0", "1280x1024x24", "-nolisten",
                                 "tcp"] + list(extra), stdout=log, stderr=subprocess.STDOUT)
        PROCESSES.append(proc)
        deadline = time.time() + WAIT_SECONDS
        while time.time() < deadline and proc.poll() is None:
            if subprocess.run(["xdpyinfo", "-display", ":%d" % n], stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL).returncode == 0 and OwnsLock(n, proc):
                return ":%d" % n
            time.sleep(0.1)
        Stop(proc)  # taken by another server meanwhile, or too slow: try the next number
    Fail("could not start Xvfb on any free display")


def OwnsLock(n, proc):
    """True when display n is our server's and not one that another test started meanwhile."""
    try:
        with open("/tmp/.X%d-lock" % n) as f:
            return int(f.read().strip()) == proc.pid
    except (OSError, ValueError):
        return False


def Stop(proc):
    if proc is not None and proc.poll() is None:
        proc.terminate()
        try:
            proc.wait(5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait(5)


def Run(command):
    """Runs a helper program with a bounded wait; None when it did not finish in time."""
    try:
        return subprocess.run(command, capture_output=True, timeout=WAIT_SECONDS)
    except subprocess.TimeoutExpired:
        return None


def Xdotool(*args):
    result = Run(["xdotool"] + [str(a) for a in args])
    if result is None:
        Fail("xdotool %s did not finish within %d s" % (" ".join(map(str, args)), WAIT_SECONDS))
    if result.returncode != 0:
        Fail("xdotool %s failed: %s" % (" ".join(map(str, args)), result.stderr.decode().strip()))
    return result.stdout.decode()


class Window:
    """The editor's window: where it lies on the X screen and how far it is enlarged."""

    def __init__(self, wid):
        self.wid = wid
        geo = dict(line.split("=") for line in Xdotool("getwindowgeometry", "--shell", wid).split())
        self.x, self.y = int(geo["X"]), int(geo["Y"])
        w, h = int(geo["WIDTH"]), int(geo["HEIGHT"])
        self.scale = w // 640
        if self.scale < 1 or (w, h) != (640 * self.scale, 480 * self.scale):
            Fail("window is %d x %d, not 640 x 480 times a whole scale" % (w, h))

    def Move(self, x, y):
        s = self.scale
        Xdotool("mousemove", "--sync", self.x + x * s + s // 2, self.y + y * s + s // 2)

    def Click(self, x, y, button=1):
        self.Move(x, y)
        Xdotool("click", button)
        self.Move(*PARK)

    def Screen(self):
        taken = Run(["import", "-window", "root", "png:-"])
        if taken is None or taken.returncode != 0:
            Fail("import could not take the screen")
        png = taken.stdout
        s = self.scale
        im = Image.open(io.BytesIO(png)).convert("RGB")
        im = im.crop((self.x, self.y, self.x + 640 * s, self.y + 480 * s))
        small = im.resize((640, 480), Image.NEAREST)  # the middle pixel of each s x s block
        return im, bytes(COLOUR_OF_RGB.get(p, UNKNOWN) for p in small.getdata())


def Mismatches(screen, pic):
    bad = [i for i in range(640 * 480) if pic[i] != ANY and screen[i] != pic[i]]
    if not bad:
        return None
    xs, ys = [i % 640 for i in bad], [i // 640 for i in bad]
    name = lambda c: "colour %d" % c if c != UNKNOWN else "no VGA colour"
    first = ", ".join("(%d, %d) is %s, expected %s" % (i % 640, i // 640, name(screen[i]),
                                                       name(pic[i])) for i in bad[:3])
    return "%d pixels differ within (%d, %d)-(%d, %d); %s" % (
        len(bad), min(xs), min(ys), max(xs), max(ys), first)


def ExpectScreen(window, data, look, step):
    pic = PaintScreen(data, look)
    deadline = time.time() + WAIT_SECONDS
    while True:
        im, screen = window.Screen()
        problem = Mismatches(screen, pic)
        if problem is None:
            print("ok: " + step, flush=True)
            return
        if time.time() > deadline:
            path = "/tmp/e2e_editor_%s.png" % re.sub(r"\W+", "_", step)
            im.save(path)
            Fail("%s: the screen is not as expected: %s (screen saved as %s)"
                 % (step, problem, path))
        time.sleep(0.2)


# ---- the session


class Session:
    """The running editor, its window, and what its screen and its diagram should hold."""

    def __init__(self, editor, data, workdir, display, args=()):
        self.data, self.workdir = data, workdir
        env = dict(os.environ, DISPLAY=display, SDL_VIDEODRIVER="x11")
        env.pop("WAYLAND_DISPLAY", None)
        with open(os.path.join(workdir, "editor.log"), "wb") as log:
            self.proc = subprocess.Popen([editor] + list(args), cwd=workdir, env=env, stdout=log,
                                         stderr=log)
        PROCESSES.append(self.proc)
        os.environ["DISPLAY"] = display  # for xdotool and import
        # This editor's own window: one of an editor that just ended may not be gone yet.
        # A search fails at once when a window that it is looking at goes away meanwhile
        # (BadWindow), so it is asked again until the deadline.
        deadline = time.time() + WAIT_SECONDS
        while True:
            found = Run(["xdotool", "search", "--sync", "--onlyvisible", "--pid",
                         str(self.proc.pid), "--name", "^Diagrammeditor$"])
            if found is not None and found.returncode == 0 and found.stdout.split():
                break
            if time.time() > deadline or self.proc.poll() is not None:
                why = found.stderr.decode(errors="replace").strip() if found else "timed out"
                Fail("the window 'Diagrammeditor' did not appear (editor %s; xdotool: %s)"
                     % (self.State(), why or "nothing found"))
            time.sleep(0.2)
        self.window = Window(int(found.stdout.split()[0]))
        self.window.Move(*PARK)
        Run(["xdotool", "windowfocus", "--sync", str(self.window.wid)])  # keys go to the editor
        # Characters outside the US keymap get keys of their own while the editor holds the
        # server, so that xdotool never binds one to a spare key just for one press.
        bind = Run(["/usr/bin/python3", os.path.join(TOOLS, "bind_test_keysyms.py")])
        if bind is None or bind.returncode != 0:
            Fail("could not give the typed characters keys of their own")
        self.board = {(r, c): (3, 0, 0, 0) for r in range(8) for c in range(8)}
        self.look = {"board": self.board, "mode": 0, "color": 0, "rotation": 0, "piece": 0,
                     "line": "K", "cursor": 2, "prompt": None, "confirm": False}

    def State(self):
        code = self.proc.poll()
        return "running" if code is None else "ended with code %d" % code

    def Expect(self, step, **changes):
        """The look changes as given; waits until the screen shows it."""
        self.look.update(changes)
        ExpectScreen(self.window, self.data, self.look, step)

    def ClickSquare(self, square, button=1):
        self.window.Click(40 * "abcdefgh".index(square[0]) + 20, 40 * (8 - int(square[1])) + 20,
                          button)

    def Put(self, square, color, rotation, symbol):
        r, c = int(square[1]) - 1, "abcdefgh".index(square[0])
        self.board[(r, c)] = (color, rotation, symbol, self.board[(r, c)][3])

    def Mark(self, square):
        r, c = int(square[1]) - 1, "abcdefgh".index(square[0])
        self.board[(r, c)] = self.board[(r, c)][:3] + (1,)


def MouseEditing(s):
    s.ClickSquare("e4")
    s.Put("e4", 0, 0, 0)
    s.Expect("left press on e4 puts a white king")
    s.window.Click(598, 200)  # the knight, palette cell 4
    s.Expect("press on the palette's knight", piece=4, line="S")
    s.ClickSquare("d5")
    s.Put("d5", 0, 0, 4)
    s.Expect("left press on d5 puts a white knight")
    s.ClickSquare("a1")
    s.Put("a1", 0, 0, 4)
    s.Expect("a white knight on the dark square a1")
    s.ClickSquare("a1", button=3)
    s.Put("a1", 3, 0, 0)
    s.Expect("right press on a1 clears it")


def KeyboardEditing(s):
    Xdotool("key", "alt+d")
    s.Expect("Alt+D turns the palette", rotation=1)
    Xdotool("key", "alt+s")
    s.Expect("Alt+S selects black", mode=2, color=2, cursor=1)
    Xdotool("type", "--delay", "30", "tc6")
    s.Expect("typed command T c 6", piece=2, line="Tc6", cursor=3)
    Xdotool("key", "Return")
    s.Put("c6", 2, 1, 2)
    s.Expect("Enter puts a turned black rook on c6", cursor=2)

    Xdotool("key", "alt+z")
    s.Expect("Alt+Z selects letter mode", mode=3, line="\0", cursor=1)
    Xdotool("type", "--delay", "30", "xf7")
    Xdotool("key", "Return")
    s.Put("f7", 3, 0, ord("x"))
    s.Expect("typed x f 7 Enter puts the letter x on f7", line="xf7", cursor=2)
    s.ClickSquare("h8")
    s.Put("h8", 3, 1, ord("x"))
    s.Expect("left press in letter mode puts x on the dark square h8")

    Xdotool("key", "alt+m")
    s.Expect("Alt+M selects mark mode", mode=4, line="\0", cursor=2)
    for square in ("g2", "h2", "e4"):
        s.ClickSquare(square)
        s.Mark(square)
    s.Expect("marked g2 and h2 side by side and the king's e4")
    Xdotool("type", "--delay", "30", "b3")
    Xdotool("key", "Return")
    s.Mark("b3")
    s.Expect("typed b 3 Enter marks b3", line="\0b3", cursor=2)


def SaveThroughPrompt(s):
    Xdotool("key", "alt+p")
    s.Expect("Alt+P opens the file-name prompt", prompt="")
    Xdotool("type", "--delay", "30", "diag")
    s.Expect("the typed name in the prompt", prompt="diag")
    Xdotool("key", "Return")
    s.Expect("Enter saves and closes the prompt", prompt=None)
    saved = os.path.join(s.workdir, "diag.PCX")  # ".PCX" is appended to a name without a dot
    deadline = time.time() + WAIT_SECONDS
    while not os.path.exists(saved) and time.time() < deadline:
        time.sleep(0.1)
    if not os.path.exists(saved):
        Fail("no diag.PCX in the folder after saving; found "
             + " ".join(sorted(os.listdir(s.workdir))))
    CheckDiagram(s.data, s.board, saved)
    print("ok: the saved diag.PCX is the expected diagram", flush=True)


def QuitWithQuestion(s):
    s.ClickSquare("a8")  # a change after the save
    s.Mark("a8")
    s.Expect("marking a8 after the save")
    Xdotool("key", "alt+b")
    s.Expect("Alt+B asks 'Nicht gespeichert!'", confirm=True)
    Xdotool("key", "n")
    s.Expect("n answers Nein and restores the screen", confirm=False)
    if s.proc.poll() is not None:
        Fail("the editor ended after 'Nein' with code %s" % s.proc.returncode)
    Xdotool("key", "alt+b")
    s.Expect("Alt+B asks again", confirm=True)
    s.window.Move(255, 290)
    Xdotool("click", 1)
    try:
        code = s.proc.wait(WAIT_SECONDS)
    except subprocess.TimeoutExpired:
        Fail("the editor is still running %d s after the press on 'Ja'" % WAIT_SECONDS)
    if code != 0:
        Fail("the editor ended with code %d after 'Ja', expected 0" % code)
    print("ok: a press on 'Ja' ends the editor with code 0", flush=True)


def RunInFreshFolder(source_dir, prefix, body, xvfb_args=()):
    """The frame of a run in the window: checks the tools, makes a fresh folder holding the
    data files, starts a virtual X server and calls body(workdir, display). Everything started
    is stopped at the end; the folder goes when the run passed and stays for a look when it
    failed. Prints PASS when body returned."""
    for tool in ("Xvfb", "xdotool", "import", "xdpyinfo"):
        if shutil.which(tool) is None:
            Fail("%s is missing (tools/install-deps.sh test installs it)" % tool)
    workdir = tempfile.mkdtemp(prefix=prefix)
    for name in ("small.bit", "pieces.bit", "bigfont.fon", "pieces.vec", "chars.vec",
                 "caption.vec", "caption.ttc"):
        shutil.copy(os.path.join(source_dir, "data", name), workdir)
    passed = False
    try:
        body(workdir, StartXvfb(workdir, xvfb_args))
        passed = True
    finally:
        for proc in reversed(PROCESSES):
            Stop(proc)
        if passed:
            shutil.rmtree(workdir, ignore_errors=True)
        else:
            print("logs and files of the failed run are in " + workdir, flush=True)
    print("PASS", flush=True)


def main():
    if len(sys.argv) != 3:
        Fail("usage: test_editor_window.py <path-to-diagedit> <source-dir>")
    editor, source_dir = os.path.abspath(sys.argv[1]), sys.argv[2]
    data = ReadData(source_dir)

    def Scenario(workdir, display):
        session = Session(editor, data, workdir, display)
        session.Expect("start screen at scale %d" % session.window.scale)
        MouseEditing(session)
        KeyboardEditing(session)
        SaveThroughPrompt(session)
        QuitWithQuestion(session)

    RunInFreshFolder(source_dir, "diagedit_e2e_", Scenario)


if __name__ == "__main__":
    main()
