#!/usr/bin/python3
"""The editor in a web page, driven in headless Chromium like a person would use it.

Usage: test_web_page.py WEB_BUILD DESKTOP_FRAME DIAGEDIT DIAGRAM SOURCE_DIR OUT_DIR

The page (WEB_BUILD/site, from make web) is served from a plain local static server and opened in
Debian's Chromium through chromedriver. Key and mouse events are the browser's own (sent through
the DevTools input domain, with the key values and key codes a real keyboard gives, German
layout included). The page's clock is held still, as the desktop's is under the headless host,
so that the blinking cursor of the command field cannot make two pictures differ.

1. A table of key and click sequences covering the modes, the palette, characters, marks,
   rotation, the prompt and the quit box: after each, the canvas has exactly the pixels of the
   desktop editor's screen after the same key presses and mouse reports (DESKTOP_FRAME, the
   editor under the headless host, fed the way the window host feeds it).
2. ?position= opens the board; a bad one shows the message the desktop editor prints for it
   (DIAGEDIT --position=...) in the page, outside the canvas, and the editor starts empty.
3. Alt+P and a name download a file of exactly that name whose bytes equal `diagram render` of
   the same position; that file dropped on the page opens it.
4. Quitting shows the end and the button to start again, which gives the start screen.
5. "Stellung kopieren" puts the board's Fairy FEN on the clipboard.
6. A position file chosen with the file button opens; in a large window the canvas is shown at
   a whole factor and clicks still land on their pixels; the page loads only its own files and
   the browser reports no script errors.

The screenshot of the page with a position goes to OUT_DIR/web-editor.png (the picture of doc/web.md).
Exits 0 when everything held, 1 on the first failure.
"""

import base64
import os
import shutil
import subprocess
import sys
import tempfile
import time

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import BrowserSession  # noqa: E402  the static server and headless Chromium

WIDTH, HEIGHT = 640, 480
WAIT_SECONDS = 30
FIXED_TICKS = 1000

WEB_BUILD, DESKTOP_FRAME, DIAGEDIT, DIAGRAM, SOURCE, OUT = map(os.path.abspath, sys.argv[1:7])
WEB = os.path.join(WEB_BUILD, "site")  # the page's own folder
DATA_FILES = ["small.bit", "pieces.bit", "bigfont.fon"]


def Fail(message):
    print("FAIL: " + message, flush=True)
    sys.exit(1)


# ---- the events of a sequence

# USB HID usage codes by KeyboardEvent.code, written out here as the reference the page's own
# table must agree with.
USAGE = {"Enter": 0x28, "Escape": 0x29, "Backspace": 0x2A, "Tab": 0x2B, "Space": 0x2C,
         "Minus": 0x2D, "Equal": 0x2E, "BracketLeft": 0x2F, "BracketRight": 0x30,
         "Backslash": 0x31, "Semicolon": 0x33, "Quote": 0x34, "Backquote": 0x35,
         "Comma": 0x36, "Period": 0x37, "Slash": 0x38, "Home": 0x4A, "End": 0x4D,
         "Delete": 0x4C, "ArrowRight": 0x4F, "ArrowLeft": 0x50, "ArrowDown": 0x51,
         "ArrowUp": 0x52, "IntlBackslash": 0x64, "NumpadEnter": 0x58, "F1": 0x3A}
for _k in range(26):
    USAGE["Key" + chr(65 + _k)] = 0x04 + _k
for _k in range(1, 10):
    USAGE["Digit%d" % _k] = 0x1D + _k
USAGE["Digit0"] = 0x27
USAGE[""] = 0  # a character whose key the browser does not name (a German ä, at times)

SHIFT, CTRL, ALT, ALTGR = 1, 2, 4, 8  # the KeyMod bits; ALT is the left Alt

# A German keyboard: the character, the key it sits on, the modifiers it takes.
GERMAN = {"ä": ("Quote", 0), "ö": ("Semicolon", 0), "ü": ("BracketLeft", 0),
          "Ä": ("Quote", SHIFT), "Ö": ("Semicolon", SHIFT), "Ü": ("BracketLeft", SHIFT),
          "ß": ("Minus", 0), "§": ("Digit3", SHIFT), "@": ("KeyQ", ALTGR), "¶": ("KeyR", ALTGR),
          "z": ("KeyY", 0), "y": ("KeyZ", 0), "Z": ("KeyY", SHIFT), "Y": ("KeyZ", SHIFT),
          "-": ("Slash", 0), ".": ("Period", 0), "+": ("BracketRight", 0), " ": ("Space", 0)}


class Key:
    """One key press as a browser reports it: the key's code, its key value, the modifiers."""

    def __init__(self, code, key, mods=0):
        self.code, self.key, self.mods = code, key, mods

    def Typed(self):
        return len(self.key) == 1 and not self.mods & (CTRL | ALT)


class Click:
    """A press and release of a button (1 left, 2 right) at a screen pixel."""

    def __init__(self, x, y, button=1):
        self.x, self.y, self.button = x, y, button


class Focus:
    """The page's focus moved to one of its elements (a button beside the canvas): nothing the
    desktop sees, and the keys must still reach the editor."""

    def __init__(self, element):
        self.element = element


def Hot(letter, right_alt=False):
    """An Alt hot key, with the left Alt or with the right one (AltGr on a German keyboard)."""
    return Key("Key" + letter.upper(), letter, ALTGR if right_alt else ALT)


def Type(text):
    """The keys that type the text on a German keyboard."""
    keys = []
    for ch in text:
        if ch in GERMAN:
            code, mods = GERMAN[ch]
        elif ch.isdigit():
            code, mods = "Digit" + ch, 0
        elif ch.isalpha() and ch.isascii():
            code, mods = "Key" + ch.upper(), SHIFT if ch.isupper() else 0
        else:
            raise ValueError("no key for %r" % ch)
        keys.append(Key(code, ch, mods))
    return keys


def Named(name, mods=0):
    return Key(name, name, mods)


ENTER, HOME, ESCAPE, BACKSPACE, LEFT = (Named("Enter"), Named("Home"), Named("Escape"),
                                         Named("Backspace"), Named("ArrowLeft"))


def Square(name):
    """The screen pixel in the middle of a board square (a8 top left, 40 pixels a square)."""
    return Click("abcdefgh".index(name[0]) * 40 + 20, (8 - int(name[1])) * 40 + 20)


def Palette(row):
    """The pixel of a piece in the palette beside the board: 0 king .. 5 pawn."""
    return Click(600, 40 + 40 * row)


def Menu(row):
    """The pixel of a menu item: 0 Weiß .. 7 Beenden."""
    return Click(450, 30 + 20 * row)


def Command(text):
    """A square command typed into the command field."""
    return [HOME] + Type(text) + [ENTER]


# ---- the desktop editor's screen

def DesktopSteps(events):
    """The steps of desktop_frame for the events: what a window system hands the window host."""
    lines = []
    for ev in events:
        if isinstance(ev, Focus):
            continue
        if isinstance(ev, Click):
            lines += ["mouse %d %d 0" % (ev.x, ev.y), "mouse %d %d %d" % (ev.x, ev.y, ev.button),
                      "mouse %d %d 0" % (ev.x, ev.y)]
            continue
        letter = 0
        if len(ev.key) == 1 and ev.key.isascii() and ev.key.isalpha():
            letter = ord(ev.key.lower())
        elif ev.mods & (CTRL | ALT | ALTGR) and ev.code.startswith("Key"):
            letter = ord(ev.code[3].lower())
        text = ev.key.encode().hex() if len(ev.key) == 1 else "-"
        lines.append("key %d %d %d %s" % (USAGE[ev.code], letter, ev.mods, text))
    return "\n".join(lines) + "\n"


def DesktopFrame(events, args=()):
    """The desktop editor's screen after the events, as RGB bytes, and its standard error."""
    work = tempfile.mkdtemp(prefix="web-desktop-")
    try:
        for name in DATA_FILES:
            shutil.copy(os.path.join(SOURCE, "data", name), work)
        with open(os.path.join(work, "steps"), "w") as f:
            f.write(DesktopSteps(events))
        out = os.path.join(work, "frame.png")
        run = subprocess.run([DESKTOP_FRAME, out, "steps"] + list(args), cwd=work,
                             capture_output=True, timeout=120)
        if run.returncode != 0:
            Fail("desktop_frame ended with %d: %s" % (run.returncode, run.stderr.decode()))
        return Image.open(out).convert("RGB").tobytes(), run.stderr.decode()
    finally:
        shutil.rmtree(work)


# ---- the browser

class Page:
    def __init__(self, driver, base):
        self.d, self.base = driver, base

    def Js(self, script, *args):
        return self.d.execute_script(script, *args)

    def WaitFor(self, what, test):
        deadline = time.time() + WAIT_SECONDS
        while time.time() < deadline:
            if test():
                return
            time.sleep(0.02)
        Fail("the page never got there: " + what)

    def Load(self, query=""):
        self.d.get(self.base + "index.html" + query)
        self.WaitFor("the editor running", lambda: self.Js(
            "return window.diagedit && window.diagedit.state") == "laeuft")
        self.Idle()

    def Idle(self):
        self.WaitFor("the editor idle", lambda: self.Js("return window.diagedit.idle()"))

    def Canvas(self):
        data = self.Js("""
            var c = document.getElementById('bildschirm');
            var d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
            var rgb = new Uint8Array(d.length / 4 * 3);
            for (var i = 0, j = 0; i < d.length; i += 4) {
              rgb[j++] = d[i]; rgb[j++] = d[i + 1]; rgb[j++] = d[i + 2];
            }
            var s = '';
            for (var k = 0; k < rgb.length; k += 32768)
              s += String.fromCharCode.apply(null, rgb.subarray(k, k + 32768));
            return btoa(s);""")
        return base64.b64decode(data)

    def Origin(self):
        """The viewport position of the canvas and its scale."""
        return self.Js("""var r = document.getElementById('bildschirm').getBoundingClientRect();
                          return [r.left, r.top, r.width / 640];""")

    def Mouse(self, kind, x, y, button="none", buttons=0):
        self.d.execute_cdp_cmd("Input.dispatchMouseEvent", {
            "type": kind, "x": x, "y": y, "button": button, "buttons": buttons,
            "clickCount": 1 if kind != "mouseMoved" else 0})

    def Send(self, events):
        left, top, scale = self.Origin()
        for ev in events:
            if isinstance(ev, Focus):
                self.Js("document.getElementById(arguments[0]).focus();", ev.element)
            elif isinstance(ev, Click):
                x, y = left + (ev.x + 0.5) * scale, top + (ev.y + 0.5) * scale
                name = {1: "left", 2: "right"}[ev.button]
                self.Mouse("mouseMoved", x, y)
                self.Mouse("mousePressed", x, y, name, ev.button)
                self.Mouse("mouseReleased", x, y, name, 0)
            else:
                self.Press(ev)
            self.Idle()

    def KeyEvent(self, kind, code, key, modifiers, text=None):
        params = {"type": kind, "code": code, "key": key, "modifiers": modifiers}
        if text is not None:
            params["text"] = params["unmodifiedText"] = text
        self.d.execute_cdp_cmd("Input.dispatchKeyEvent", params)

    def Press(self, ev):
        # DevTools modifier bits: Alt 1, Ctrl 2, Meta 4, Shift 8.
        held = []
        if ev.mods & SHIFT:
            held.append(("ShiftLeft", "Shift", 8))
        if ev.mods & CTRL:
            held.append(("ControlLeft", "Control", 2))
        if ev.mods & ALT:
            held.append(("AltLeft", "Alt", 1))
        if ev.mods & ALTGR:
            held.append(("AltRight", "AltGraph", 0))
        modifiers = 0
        for code, key, bit in held:
            modifiers |= bit
            self.KeyEvent("rawKeyDown", code, key, modifiers)
        if ev.mods & ALTGR and ev.Typed():
            pass  # AltGr types its character: no Alt in the event, as on Linux
        elif ev.mods & ALTGR:
            modifiers |= 1  # Right Alt with a letter: an Alt combination
        if ev.Typed():
            self.KeyEvent("keyDown", ev.code, ev.key, modifiers, ev.key)
        else:
            self.KeyEvent("rawKeyDown", ev.code, ev.key, modifiers)
        self.KeyEvent("keyUp", ev.code, ev.key, modifiers)
        for code, key, bit in reversed(held):
            modifiers &= ~bit
            self.KeyEvent("keyUp", code, key, modifiers)


def Compare(what, got, want):
    if got == want:
        print("ok: %s: the canvas equals the desktop screen" % what, flush=True)
        return
    if len(got) != len(want):
        Fail("%s: the canvas has %d bytes, the desktop screen %d" % (what, len(got), len(want)))
    diff = [i // 3 for i in range(0, len(got), 3) if got[i:i + 3] != want[i:i + 3]]
    folder = os.path.join(OUT, "web-failures")
    os.makedirs(folder, exist_ok=True)
    stem = what.replace(" ", "_").replace("/", "_")
    Image.frombytes("RGB", (WIDTH, HEIGHT), got).save(os.path.join(folder, stem + "-page.png"))
    Image.frombytes("RGB", (WIDTH, HEIGHT), want).save(os.path.join(folder, stem + "-desktop.png"))
    Fail("%s: %d pixels differ, the first at (%d, %d); both pictures are in %s"
         % (what, len(diff), diff[0] % WIDTH, diff[0] // WIDTH, folder))


# ---- the cases

POSITION = "4k3/8/8/3*1N4/8/8/8/R3K3"
SECOND = "4k3/8/8/3*1N4/4Q3/8/8/R3K3"  # POSITION with a white queen on e4

SEQUENCES = [
    ("the start screen", []),
    ("pieces from the palette, left and right button",
     [Palette(1), Square("e4"), Palette(2), Click(260, 140, 2), Palette(5), Square("a2"),
      Square("a2")]),
    ("colours and rotation by hot keys", [Hot("s"), Palette(4), Square("f6"), Hot("n"),
                                          Hot("d"), Palette(3), Square("c3"), Hot("d"),
                                          Hot("d"), Square("c4"), Hot("w"), Square("h1")]),
    ("the menu by clicks", [Menu(2), Palette(0), Square("a8"), Menu(1), Square("b8"),
                            Menu(5), Square("c8"), Menu(0), Square("d8")]),
    ("square commands typed", Command("Ke1") + Command("Ta1") + [Hot("s")] + Command("Dd8")),
    ("German characters in letter mode",
     [Hot("z")] + Command("äf6") + Command("ßg6") + Command("§h6") + Command("@a3")
     + Command("Üb3") + Command("¶c3") + Type("x") + [LEFT, BACKSPACE]),
    ("characters from keys without a code",
     [Hot("z"), HOME, Key("", "ö"), Key("", "Ä")] + Type("e4") + [ENTER]),
    ("keys while a button beside the canvas has the focus",
     [Focus("kopieren"), Hot("s"), Focus("neustart"), Palette(2)] + Command("Ta5")),
    ("characters placed by clicks", [Hot("z")] + Type("y") + [Square("d5"), Square("e5")]),
    ("marks", [Palette(0), Square("e4"), Square("d4"), Hot("m"), Square("e4"), Square("d4"),
               Square("d5"), Click(180, 140, 2), Square("h1")]),
    ("the Right Alt hot keys", [Hot("s", True), Palette(1), Square("g7"), Hot("z", True),
                                Square("g2")]),
    ("the prompt with German characters", [Hot("p")] + Type("Probe-äöüß") + [LEFT, LEFT]),
    ("the prompt left with Escape", [Palette(2), Square("b2"), Hot("p")] + Type("x")
     + [ESCAPE]),
    ("the quit box", [Palette(1), Square("d4"), Hot("b")]),
    ("the quit box answered no", [Palette(1), Square("d4"), Hot("b")] + Type("n")),
]


def CheckSequences(page):
    for what, events in SEQUENCES:
        page.Load()
        page.Send(events)
        want, _ = DesktopFrame(events)
        Compare(what, page.Canvas(), want)


def CheckPositions(page):
    page.Load("?position=" + POSITION.replace("*", "%2A"))
    want, _ = DesktopFrame([], ["--position=" + POSITION])
    Compare("?position= in Fairy FEN", page.Canvas(), want)
    if page.Js("return document.getElementById('meldung').textContent") != "":
        Fail("a good ?position= shows a message")
    shot = os.path.join(OUT, "web-editor.png")
    page.d.save_screenshot(shot)
    print("ok: the screenshot is in %s" % shot, flush=True)

    page.Load("?position=wKe1%20wTa1%20sKe8")
    want, _ = DesktopFrame([], ["--position=wKe1 wTa1 sKe8"])
    Compare("?position= as a piece list", page.Canvas(), want)

    bad = "4k3/8/9/8"
    page.Load("?position=" + bad)
    run = subprocess.run([DIAGEDIT, "--position=" + bad], capture_output=True, timeout=60,
                         env=dict(os.environ, DISPLAY=""))
    if run.returncode != 2 or not run.stderr:
        Fail("the desktop editor took the bad position %r (exit code %d)" % (bad, run.returncode))
    shown = page.Js("return document.getElementById('meldung').textContent")
    if shown != run.stderr.decode():
        Fail("a bad ?position= shows %r, the desktop prints %r" % (shown, run.stderr.decode()))
    print("ok: a bad ?position= shows the desktop's message: %r" % shown, flush=True)
    want, _ = DesktopFrame([])
    Compare("the editor started empty after a bad ?position=", page.Canvas(), want)


def WaitDownload(page, downloads, name):
    path = os.path.join(downloads, name)
    page.WaitFor("the download of " + name, lambda: os.path.exists(path) and not any(
        f.endswith(".crdownload") for f in os.listdir(downloads)))
    with open(path, "rb") as f:
        return f.read()


def Render(position):
    """The bytes of diagram render for the position."""
    work = tempfile.mkdtemp(prefix="web-render-")
    try:
        for name in DATA_FILES:
            shutil.copy(os.path.join(SOURCE, "data", name), work)
        run = subprocess.run([DIAGRAM, "render", position, "-o", "render.pcx"], cwd=work,
                             capture_output=True, timeout=60)
        if run.returncode != 0:
            Fail("diagram render: %s" % run.stderr.decode())
        with open(os.path.join(work, "render.pcx"), "rb") as f:
            return f.read()
    finally:
        shutil.rmtree(work)


def CheckSaveAndDrop(page, downloads):
    page.Load("?position=" + POSITION.replace("*", "%2A"))
    page.Send([Hot("p")] + Type("probe.PCX") + [ENTER])
    saved = WaitDownload(page, downloads, "probe.PCX")
    rendered = Render(POSITION)
    if saved != rendered:
        Fail("the downloaded probe.PCX (%d bytes) differs from diagram render (%d bytes)"
             % (len(saved), len(rendered)))
    print("ok: Alt+P downloads probe.PCX, byte for byte diagram render's", flush=True)
    names = page.Js("return window.diagedit.downloads")
    if names != ["probe.PCX"]:
        Fail("the page downloaded %r, not just probe.PCX" % names)

    # Saved again under the same name (typed without the extension, which the editor adds), the
    # file in the page's memory is replaced and downloaded anew; this browser, told where its
    # downloads go, writes the second over the first.
    page.Send([Palette(1), Square("e4"), Hot("p")] + Type("probe") + [ENTER])
    page.WaitFor("the second download", lambda: page.Js(
        "return window.diagedit.downloads.length") == 2)
    second = Render(SECOND)
    page.WaitFor("the second probe.PCX, with the queen", lambda: WaitDownload(
        page, downloads, "probe.PCX") == second)
    if page.Js("return window.diagedit.downloads") != ["probe.PCX", "probe.PCX"]:
        Fail("the second save downloaded %r" % page.Js("return window.diagedit.downloads"))
    print("ok: saving again under the same name replaces the file and downloads it anew",
          flush=True)

    # The saved file dropped on a fresh page opens it.
    page.Load()
    page.Js("""
        var bytes = Uint8Array.from(atob(arguments[0]), function (c) { return c.charCodeAt(0); });
        var transfer = new DataTransfer();
        transfer.items.add(new File([bytes], 'probe.PCX'));
        document.getElementById('bildschirm').dispatchEvent(
          new DragEvent('drop', {dataTransfer: transfer, bubbles: true, cancelable: true}));""",
            base64.b64encode(saved).decode())
    page.WaitFor("the dropped file open", lambda: page.Js(
        "return window.diagedit.state") == "laeuft" and page.Js("return window.diagedit.idle()"))
    want, _ = DesktopFrame([], ["--position=" + POSITION])
    Compare("a dropped probe.PCX", page.Canvas(), want)

    # A dropped file that is no position: the desktop's message, and the board as it was.
    page.Js("""
        var transfer = new DataTransfer();
        transfer.items.add(new File(['K?/8'], 'kaputt.txt'));
        document.body.dispatchEvent(
          new DragEvent('drop', {dataTransfer: transfer, bubbles: true, cancelable: true}));""")
    page.WaitFor("the message of the bad file", lambda: page.Js(
        "return document.getElementById('meldung').textContent") != "")
    page.Idle()
    work = tempfile.mkdtemp(prefix="web-bad-")
    try:
        with open(os.path.join(work, "kaputt.txt"), "w") as f:
            f.write("K?/8")
        run = subprocess.run([DIAGEDIT, "kaputt.txt"], cwd=work, capture_output=True,
                             timeout=60, env=dict(os.environ, DISPLAY=""))
    finally:
        shutil.rmtree(work)
    shown = page.Js("return document.getElementById('meldung').textContent")
    if run.returncode != 2 or shown != run.stderr.decode():
        Fail("a dropped bad file shows %r, the desktop prints %r" % (shown, run.stderr.decode()))
    # The board stays as it was: the position of the file dropped before.
    want, _ = DesktopFrame([], ["--position=" + POSITION])
    Compare("the board kept after a bad dropped file", page.Canvas(), want)


def CheckChosenFile(page):
    """A position file chosen with the page's file button opens, like diagedit FILE."""
    work = tempfile.mkdtemp(prefix="web-choose-")
    try:
        path = os.path.join(work, "aufgabe.txt")
        with open(path, "w") as f:
            f.write("wKe1 wDd1 nSf3 sKe8 sLc8\n")
        page.Load()
        page.d.find_element("id", "datei").send_keys(path)
        page.WaitFor("the chosen file open", lambda: page.Js(
            "return window.diagedit.state") == "laeuft" and page.Js("return window.diagedit.idle()")
            and page.Js("return window.diagedit.frames") > 0)
        page.Idle()
        want, _ = DesktopFrame([], ["--position=wKe1 wDd1 nSf3 sKe8 sLc8"])
        Compare("a position file chosen with the file button", page.Canvas(), want)
    finally:
        shutil.rmtree(work)


def CheckScaled(page):
    """In a large window the canvas is shown at a whole factor, and clicks land on the same
    screen pixels."""
    page.d.set_window_size(1700, 1300)
    try:
        page.Load()
        left, top, scale = page.Origin()
        if scale != int(scale) or scale < 2:
            Fail("in a 1700 x 1300 window the canvas is shown at %r times" % scale)
        look = page.Js("""var s = getComputedStyle(document.getElementById('bildschirm'));
                          return [s.cursor, s.imageRendering];""")
        if look != ["none", "pixelated"]:
            Fail("over the canvas the pointer and the scaling are %r" % look)
        menu = page.Js("""var e = new MouseEvent('contextmenu', {bubbles: true, cancelable: true,
                              button: 2});
                          document.getElementById('bildschirm').dispatchEvent(e);
                          return e.defaultPrevented;""")
        if not menu:
            Fail("the browser's context menu opens over the canvas")
        events = [Palette(4), Square("g1"), Square("b1"), Hot("m"), Square("g1"),
                  Click(639, 479)]
        page.Send(events)
        want, _ = DesktopFrame(events)
        Compare("clicks on the canvas shown %d times" % scale, page.Canvas(), want)
    finally:
        page.d.set_window_size(1000, 800)


def CheckOwnFiles(page):
    """The page loads nothing from elsewhere, and nothing went wrong in its scripts."""
    page.Load()
    names = page.Js("return performance.getEntriesByType('resource').map(function (e) {"
                    " return e.name; })")
    foreign = [n for n in names if not n.startswith(page.base)]
    if foreign:
        Fail("the page loads from elsewhere: %r" % foreign)
    errors = [e for e in page.d.get_log("browser") if e["level"] == "SEVERE"]
    if errors:
        Fail("the browser reported errors: %r" % errors)
    print("ok: the page loads only its own files (%d) and reported no errors" % len(names),
          flush=True)


def CheckQuitAndRestart(page):
    page.Load()
    page.Send([Hot("b")])  # nothing to save: the editor ends at once
    page.WaitFor("the end", lambda: page.Js("return window.diagedit.state") == "beendet")
    shown = page.Js("""var box = document.getElementById('beendet');
                       return box.hidden ? '' : box.textContent;""")
    if "beendet" not in shown or "Neu starten" not in shown:
        Fail("after quitting the page shows %r" % shown)
    print("ok: after Beenden the page says so and offers to start again", flush=True)
    page.Js("document.getElementById('neustart').click();")
    page.WaitFor("the new start", lambda: page.Js("return window.diagedit.state") == "laeuft")
    page.Idle()
    want, _ = DesktopFrame([])
    Compare("the new start", page.Canvas(), want)
    # The new run takes keys as the first did.
    events = [Palette(3), Square("b5")]
    page.Send(events)
    want, _ = DesktopFrame(events)
    Compare("a board made after the new start", page.Canvas(), want)


def CheckCopy(page):
    page.d.execute_cdp_cmd("Browser.grantPermissions", {
        "origin": page.base.rstrip("/"),
        "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
    page.Load("?position=wKe1%20wTa1%20sKe8")
    page.Send([Palette(1), Square("d4")])
    button = page.Js("return document.getElementById('kopieren').textContent")
    if button != "Stellung kopieren":
        Fail("the copy button reads %r" % button)
    page.Js("document.getElementById('kopieren').click();")
    page.WaitFor("the copy", lambda: page.Js(
        "return document.getElementById('hinweis').textContent") != "")
    copied = page.d.execute_async_script(
        "var done = arguments[0]; navigator.clipboard.readText().then(done, function (e) {"
        " done('failed: ' + e); });")
    want = "4k3/8/8/8/3Q4/8/8/R3K3"
    if copied != want:
        Fail("Stellung kopieren put %r on the clipboard, not %r" % (copied, want))
    print("ok: Stellung kopieren puts %s on the clipboard" % copied, flush=True)


def main():
    for name in ["index.html", "page.js", "diagedit.js", "diagedit.wasm"] + DATA_FILES:
        if not os.path.isfile(os.path.join(WEB, name)):
            Fail("%s is missing in %s: build the page with make web" % (name, WEB))
    os.makedirs(OUT, exist_ok=True)
    with BrowserSession(WEB, "web-page-test-") as (driver, base, scratch):
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                               {"source": "window.diageditFixedTicks = %d;" % FIXED_TICKS})
        page = Page(driver, base)
        CheckSequences(page)
        CheckPositions(page)
        CheckSaveAndDrop(page, os.path.join(scratch, "downloads"))
        CheckChosenFile(page)
        CheckScaled(page)
        CheckQuitAndRestart(page)
        CheckCopy(page)
        CheckOwnFiles(page)
    print("all web page checks passed", flush=True)


if __name__ == "__main__":
    main()
