#!/usr/bin/python3
"""The web page as a composer uses it every day, in headless Chromium: no work lost, opened from
anywhere, sharp on every screen, usable by touch, the browser's keys left to the browser.

Usage: test_web_everyday.py WEB_BUILD DESKTOP_FRAME DIAGEDIT DIAGRAM SOURCE_DIR OUT_DIR
(the arguments of test_web_page.py, whose helpers this test shares)

0. Every format the desktop saves (PCX, PNG, SVG, PDF, EPS) saved in the page, from the server
   and from the disk, byte for byte diagram render's; a PNG picture dropped on the page opens;
   "Bild kopieren" puts a PNG on the clipboard, "Drucken" prints the diagram alone.

1. Names the page cannot save under (empty, only an extension, a folder) are refused with a
   message and no download; the quit screen hides the canvas; "kopiert: ..." goes with a new
   start; the copy buttons copy the board after quitting, and "Link kopieren" an address that
   opens exactly this board ("+" stays "+"); messages replace each other and never move the
   canvas; a PGN note is shown as a note, in German, not as an error.
2. Reloading, typing another address and closing the tab with unsaved changes ask first; the
   board comes back after reopening ("Letzte Stellung wiederherstellen?") and counts as unsaved;
   a file or pasted text that cannot be opened keeps the board, and opening over unsaved changes
   asks first; Ctrl+V with a position on the clipboard opens it.
3. The page opened from the disk (file://) works; a server that sends the program as
   application/octet-stream works; after the first visit the page opens and saves with the
   server gone (the service worker); Chromium finds the page installable as an app; a missing
   program file is named in German.
4. At device pixel ratios 1, 1.25, 1.5 and 2 every VGA pixel covers the same whole number of
   device pixels, the largest that fits (the screenshot against the canvas enlarged); a window
   narrower than the picture shows it whole; a phone (390 x 844, ratio 3, touch) sets up a
   problem with taps and a long press and saves it through the on-screen keyboard's input.
5. A table of key events as Windows, Mac and Linux browsers deliver them for German and English
   layouts: what the editor takes gives the desktop's screen, what belongs to the browser is
   left to it.
Exits 0 when everything held, 1 on the first failure.
"""

import base64
import functools
import os
import sys
import tempfile
import time

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import test_web_page as base  # noqa: E402  the sequences' helpers, the desktop's screen
from browser import QuietHandler, Serve, StartBrowser  # noqa: E402
from test_web_page import (ENTER, HOME, Command, Compare, DesktopFrame, Fail, Hot,  # noqa: E402
                           Menu, Page, Palette, Render, Square, Type, WaitDownload)

WEB = base.WEB
POSITION = base.POSITION
base.GERMAN["/"] = ("Digit7", base.SHIFT)


def Ok(text):
    print("ok: " + text, flush=True)


class Session:
    """A static server for the page's folder (serving .wasm as wasm_type) and a fresh Chromium
    with its own profile and download folder; the server can be stopped on its own."""

    def __init__(self, wasm_type="application/wasm"):
        self.scratch = tempfile.mkdtemp(prefix="web-everyday-")
        handler = type("Handler", (QuietHandler,), {"extensions_map": dict(
            QuietHandler.extensions_map, **{".wasm": wasm_type,
                                            ".webmanifest": "application/manifest+json"})})
        self.server = Serve(WEB, functools.partial(handler, directory=WEB))
        self.downloads = os.path.join(self.scratch, "downloads")
        os.makedirs(self.downloads)
        # The browser's own questions (leaving the page) are answered by chromedriver; they
        # are seen in the performance log.
        self.driver = StartBrowser(os.path.join(self.scratch, "profile"), self.downloads,
                                   {"goog:loggingPrefs": {"performance": "ALL"}})
        self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {
            "source": "window.diageditFixedTicks = %d;" % base.FIXED_TICKS})
        self.base = "http://127.0.0.1:%d/" % self.server.server_address[1]
        self.page = Page(self.driver, self.base)

    def StopServer(self):
        if self.server is not None:
            self.server.shutdown()
            self.server.server_close()
            self.server = None

    def Close(self):
        self.driver.quit()
        self.StopServer()
        import shutil
        shutil.rmtree(self.scratch, ignore_errors=True)


def Shown(page, element):
    return page.Js("var e = document.getElementById(arguments[0]);"
                   "return !!e && getComputedStyle(e).display !== 'none' && !e.hidden;", element)


def Text(page, element):
    return page.Js("return document.getElementById(arguments[0]).textContent", element)


def Click(page, element):
    page.Js("document.getElementById(arguments[0]).click();", element)


def Clipboard(page):
    return page.d.execute_async_script(
        "var done = arguments[0]; navigator.clipboard.readText().then(done, function (e) {"
        " done('failed: ' + e); });")


def GrantClipboard(s):
    s.driver.execute_cdp_cmd("Browser.grantPermissions", {
        "origin": s.base.rstrip("/"), "permissions": ["clipboardReadWrite",
                                                      "clipboardSanitizedWrite"]})


def Answer(page, yes):
    """Answers the page's question (frage) with Ja or Nein."""
    page.WaitFor("the page's question", lambda: Shown(page, "frage"))
    Click(page, "frage-ja" if yes else "frage-nein")


def DropFile(page, name, data):
    page.Js("""
        var bytes = Uint8Array.from(atob(arguments[1]), function (c) { return c.charCodeAt(0); });
        var transfer = new DataTransfer();
        transfer.items.add(new File([bytes], arguments[0]));
        document.body.dispatchEvent(
          new DragEvent('drop', {dataTransfer: transfer, bubbles: true, cancelable: true}));""",
            name, base64.b64encode(data).decode())


def Paste(page, text):
    return page.Js("""
        var transfer = new DataTransfer();
        transfer.setData('text/plain', arguments[0]);
        var e = new ClipboardEvent('paste', {clipboardData: transfer, bubbles: true,
                                              cancelable: true});
        document.getElementById('bildschirm').dispatchEvent(e);
        return e.defaultPrevented;""", text)


def WaitRunning(page):
    page.WaitFor("the editor running", lambda: page.Js(
        "return window.diagedit && window.diagedit.state") == "laeuft")
    page.Idle()


# ---- 1. faults of the page

def CheckNames(s):
    page = s.page
    page.Load()
    for name, shown in [("", '""'), (".pcx", '".pcx"'), ("../y", '"../y"'),
                        ("sub/dir/x.pcx", '"sub/dir/x.pcx"'), ("x.", '"x."')]:
        page.Send([Hot("p")] + Type(name) + [ENTER])
        said = Text(page, "meldung")
        if "nicht gespeichert" not in said or shown not in said or "Ordner fehlt" in said:
            Fail("saving under %r shows %r" % (name, said))
        if said.count("\n") != 1:
            Fail("the messages pile up: %r" % said)
        page.Send([base.ESCAPE])
    if page.Js("return window.diagedit.downloads.length") != 0:
        Fail("refused names downloaded %r" % page.Js("return window.diagedit.downloads"))
    Ok("empty names, bare extensions, folders and a closing dot are refused with a message")


def CheckQuitScreen(s):
    page = s.page
    GrantClipboard(s)
    page.Load("?position=" + POSITION.replace("*", "%2A"))
    Click(page, "kopieren")
    page.WaitFor("the copy", lambda: Text(page, "hinweis").startswith("kopiert"))
    page.Send([Hot("b")])
    page.WaitFor("the end", lambda: page.Js("return window.diagedit.state") == "beendet")
    if Shown(page, "bildschirm") or not Shown(page, "beendet"):
        Fail("after quitting the canvas is shown (%r) and the end is shown (%r)" % (
            Shown(page, "bildschirm"), Shown(page, "beendet")))
    top = page.Js("return document.getElementById('beendet').getBoundingClientRect().top")
    if top > 200:
        Fail("the end's text stands %d pixels down, below where the canvas was" % top)
    Ok("after quitting the canvas is gone and the end's text stands in its place")
    # The copy buttons copy the last board after quitting.
    page.Js("navigator.clipboard.writeText('leer');")
    Click(page, "kopieren")
    page.WaitFor("the copy after quitting", lambda: Clipboard(page) == POSITION)
    Click(page, "link")
    page.WaitFor("the link", lambda: Clipboard(page).startswith(s.base))
    link = Clipboard(page)
    if "%2F" not in link or "/" in link.split("?position=")[1]:
        Fail("the link %r is not percent-encoded" % link)
    Click(page, "neustart")
    WaitRunning(page)
    if Text(page, "hinweis") != "":
        Fail("after Neu starten the hint still says %r" % Text(page, "hinweis"))
    Ok("the copy buttons work after quitting; the hint goes with the new start")
    # The link opens exactly this board, and "+" in an address is a "+".
    page.d.get(link)
    WaitRunning(page)
    want, _ = DesktopFrame([], ["--position=" + POSITION])
    Compare("the board of Link kopieren", page.Canvas(), want)
    page.Load("?position=wKe1+wTa1+sKe8")
    shown = Text(page, "meldung")
    desktop, said = DesktopFrame([], ["--position=wKe1+wTa1+sKe8"])
    Compare("an address with +", page.Canvas(), desktop)
    if shown != said:
        Fail("the address with + shows %r, the desktop says %r" % (shown, said))
    Ok("the link opens exactly its board; + in an address is a +")


def CheckMessages(s):
    page = s.page
    page.Load()
    before = page.Js("return JSON.stringify(document.getElementById('bildschirm')"
                     ".getBoundingClientRect())")
    page.Send([Hot("p")] + Type("a/b") + [ENTER] + Type("c") + [ENTER])
    said = Text(page, "meldung")
    if said.count("\n") != 1 or "a/bc" not in said:
        Fail("the second refusal does not replace the first: %r" % said)
    after = page.Js("return JSON.stringify(document.getElementById('bildschirm')"
                    ".getBoundingClientRect())")
    if before != after:
        Fail("a message moved the canvas from %s to %s" % (before, after))
    Ok("a message replaces the one before and leaves the canvas where it is")
    page.Send([base.ESCAPE])  # the prompt left: the board counts as unsaved
    DropFile(page, "partie.pgn", b'[FEN "4k3/8/8/8/8/8/8/4K3 w - - 0 1"]\n\n1. Kd2 Kd7 *\n')
    Answer(page, True)
    page.WaitFor("the note", lambda: "Hinweis" in Text(page, "meldung"))
    WaitRunning(page)
    look = page.Js("var m = document.getElementById('meldung');"
                   "return [m.className, getComputedStyle(m).color];")
    if look[0] != "notiz" or look[1] == "rgb(255, 176, 176)":
        Fail("a PGN note is shown as %r" % look)
    # In German, as the editor says everything on the page.
    said = Text(page, "meldung")
    if "diagedit: partie.pgn: Hinweis: das Diagramm zeigt nicht: die Z\u00fcge 1. Kd2 Kd7 *" \
            not in said:
        Fail("the PGN note says %r" % said)
    Ok("a PGN note is shown in German as a note, not in the error colour")


# ---- every format of the desktop

DATA_FILES = ["small.bit", "pieces.bit", "bigfont.fon", "pieces.vec", "chars.vec",
                            "caption.vec"]
# The saves' names, and what diagram render is told for the same picture: the editor's PNG is
# the print PNG at 300 dots an inch.
FORMATS = [("probe.png", ["--dpi", "300"]), ("probe.svg", []), ("probe.PDF", []),
           ("probe.eps", []), ("probe.pcx", [])]


def RenderAs(position, name, extra):
    """The bytes of diagram render for the position into a file of the name."""
    import shutil
    import subprocess
    work = tempfile.mkdtemp(prefix="web-render-")
    try:
        for data in DATA_FILES:
            shutil.copy(os.path.join(base.SOURCE, "data", data), work)
        run = subprocess.run([base.DIAGRAM, "render", position, "-o", name] + extra, cwd=work,
                             capture_output=True, timeout=60)
        if run.returncode != 0:
            Fail("diagram render: %s" % run.stderr.decode())
        with open(os.path.join(work, name), "rb") as f:
            return f.read()
    finally:
        shutil.rmtree(work)


def SaveAll(s, where):
    """Saves POSITION in every format; each download equals diagram render's file."""
    page = s.page
    saved = {}
    for name, extra in FORMATS:
        page.Send([Hot("p")] + Type(name) + [ENTER])
        got = WaitDownload(page, s.downloads, name)
        want = RenderAs(POSITION, name, extra)
        if got != want:
            folder = os.path.join(base.OUT, "web-failures")
            os.makedirs(folder, exist_ok=True)
            with open(os.path.join(folder, "page-" + name), "wb") as f:
                f.write(got)
            Fail("%s: the page saved %s (%d bytes), not diagram render's file (%d bytes); "
                 "it is in %s" % (where, name, len(got), len(want), folder))
        os.remove(os.path.join(s.downloads, name))
        saved[name] = got
        Ok("%s: %s is byte for byte diagram render's" % (where, name))
    if page.Js("return document.getElementById('meldung').textContent"):
        Fail("saving showed %r" % Text(page, "meldung"))
    return saved


def CheckFormats(s):
    page = s.page
    GrantClipboard(s)
    page.Load("?position=" + POSITION.replace("*", "%2A"))
    saved = SaveAll(s, "from the server")
    # A PNG picture of diagram render dropped on the page opens as the desktop opens it.
    page.Load()
    DropFile(page, "bitmap.png", RenderAs(POSITION, "bitmap.png", []))
    page.WaitFor("the PNG open", lambda: page.Js("return window.diagedit.text()") == POSITION)
    page.Idle()
    want, _ = DesktopFrame([], ["--position=" + POSITION])
    Compare("a dropped PNG", page.Canvas(), want)
    # Bild kopieren: the same PNG on the clipboard.
    Click(page, "bild")
    page.WaitFor("the picture copied", lambda: Text(page, "hinweis") == "Bild kopiert")
    copied = page.d.execute_async_script("""
        var done = arguments[0];
        navigator.clipboard.read().then(function (items) {
          return items[0].getType('image/png');
        }).then(function (blob) { return blob.arrayBuffer(); }).then(function (b) {
          var s = '', a = new Uint8Array(b);
          for (var k = 0; k < a.length; ++k) s += String.fromCharCode(a[k]);
          done(btoa(s));
        }, function (e) { done('failed: ' + e); });""")
    if copied.startswith("failed") or base64.b64decode(copied)[:8] != b"\x89PNG\r\n\x1a\n":
        Fail("Bild kopieren put %r on the clipboard" % copied[:80])
    Ok("Bild kopieren puts a PNG picture of the diagram on the clipboard")
    # Drucken: the SVG alone in a frame of its own, printed.
    page.Js("window.diagedit.printed = null;")
    Click(page, "drucken")
    page.WaitFor("the print", lambda: page.Js("return window.diagedit.printed"))
    frame = page.Js("""var f = document.getElementById('druckrahmen');
        var img = f.contentDocument.getElementById('diagramm');
        return [img.naturalWidth, img.naturalHeight, f.contentDocument.body.children.length];""")
    if frame[0] <= 0 or frame[2] != 1:
        Fail("Drucken printed %r" % frame)
    Ok("Drucken prints the diagram alone (%d x %d)" % (frame[0], frame[1]))


# ---- 2. no work lost

def LeaveQuestions(driver):
    """The questions before leaving that the browser asked since the last look."""
    import json
    asked = []
    for entry in driver.get_log("performance"):
        event = json.loads(entry["message"])["message"]
        if event.get("method") == "Page.javascriptDialogOpening" and \
                event["params"].get("type") == "beforeunload":
            asked.append(event["params"])
    return asked


def CheckLeaving(s):
    page = s.page
    page.Load()
    if Shown(page, "wiederherstellen"):
        Click(page, "wiederherstellen-nein")
    edits = [Palette(1), Square("e4"), Palette(0), Square("e1")]
    fen = "8/8/8/8/4Q3/8/8/4K3"
    restored, _ = DesktopFrame([], ["--position=" + fen])
    page.Send(edits)
    if not page.Js("return window.diagedit.unsavedNow()"):
        Fail("a changed board does not count as unsaved")
    # Without changes the page leaves without a word.
    page.Load()
    if Shown(page, "wiederherstellen"):
        Click(page, "wiederherstellen-nein")
    LeaveQuestions(s.driver)
    page.Send([Palette(1)])
    page.d.execute_script("location.reload();")
    WaitRunning(page)
    if LeaveQuestions(s.driver):
        Fail("a reload without changes asks")
    # With changes, each way of leaving asks (chromedriver answers the question with leaving).
    for what, leave in [("a reload", lambda: page.d.execute_script("location.reload();")),
                        ("a typed address", lambda: page.d.execute_script(
                            "location.href = arguments[0];", s.base + "index.html?x=1")),
                        ("the back button", lambda: page.d.back())]:
        page.Send(edits)
        want, _ = DesktopFrame(edits)
        Compare("the board before " + what, page.Canvas(), want)
        leave()
        time.sleep(0.3)
        WaitRunning(page)
        if not LeaveQuestions(s.driver):
            Fail("%s with unsaved changes does not ask" % what)
        Ok("%s with unsaved changes asks first" % what)
        if Shown(page, "wiederherstellen"):
            Click(page, "wiederherstellen-nein")
    # Closing a tab of its own: the test's tab stays.
    first = page.d.current_window_handle
    page.d.switch_to.new_window("tab")
    page.Load()
    if Shown(page, "wiederherstellen"):
        Click(page, "wiederherstellen-nein")
    page.Send(edits)
    LeaveQuestions(s.driver)
    page.d.execute_cdp_cmd("Page.close", {})
    deadline = time.time() + 10
    while len(page.d.window_handles) > 1 and time.time() < deadline:
        time.sleep(0.05)
    page.d.switch_to.window(first)
    if not LeaveQuestions(s.driver):
        Fail("closing the tab with unsaved changes does not ask")
    Ok("closing the tab with unsaved changes asks first")

    # Coming back: the board is offered back and counts as unsaved.
    page.d.get(s.base + "index.html")
    WaitRunning(page)
    page.WaitFor("the offer", lambda: Shown(page, "wiederherstellen"))
    if "Letzte Stellung wiederherstellen?" not in Text(page, "wiederherstellen"):
        Fail("the offer reads %r" % Text(page, "wiederherstellen"))
    Click(page, "wiederherstellen-ja")
    page.WaitFor("the restored board", lambda: page.Js("return window.diagedit.state") ==
                 "laeuft" and page.Js("return window.diagedit.unsavedNow()"))
    page.Idle()
    Compare("the restored board", page.Canvas(), restored)
    page.Send([Hot("b")])
    if page.Js("return window.diagedit.state") != "laeuft":
        Fail("quitting the restored board does not ask")
    page.Send(Type("n"))
    Ok("the board comes back after reopening and counts as unsaved")

    # A bad text and a bad file keep the board, after the question over unsaved changes.
    if not Paste(page, "K?/8"):
        Fail("a pasted text is not taken")
    Answer(page, True)
    page.WaitFor("the paste's message", lambda: Text(page, "meldung") != "")
    WaitRunning(page)
    time.sleep(0.3)
    WaitRunning(page)
    Compare("the board after a bad pasted text", page.Canvas(), restored)
    if not page.Js("return window.diagedit.unsavedNow()"):
        Fail("the kept board no longer counts as unsaved")
    DropFile(page, "probe.txt", b"wKe1 sKe8")
    Answer(page, False)
    time.sleep(0.3)
    page.Idle()
    Compare("the board after declining to open a file", page.Canvas(), restored)
    Ok("a bad pasted text keeps the board; opening over unsaved changes asks")
    DropFile(page, "probe.txt", b"wKe1 sKe8")
    Answer(page, True)
    page.WaitFor("the opened file", lambda: page.Js("return window.diagedit.state") ==
                 "laeuft" and not page.Js("return window.diagedit.unsavedNow()"))
    page.Idle()
    want_file, _ = DesktopFrame([], ["--position=wKe1 sKe8"])
    Compare("a file opened after the question", page.Canvas(), want_file)
    # Ctrl+V is the browser's: its paste of a position text opens it.
    prevented = page.Js("""var e = new KeyboardEvent('keydown', {key: 'v', code: 'KeyV',
                            ctrlKey: true, bubbles: true, cancelable: true});
                          window.dispatchEvent(e); return e.defaultPrevented;""")
    if prevented:
        Fail("the page takes Ctrl+V from the browser")
    Paste(page, POSITION + "\n")
    page.WaitFor("the pasted position", lambda: page.Js(
        "return window.diagedit.state") == "laeuft" and page.Js(
        "return window.diagedit.text()") == POSITION)
    page.Idle()
    want_pos, _ = DesktopFrame([], ["--position=" + POSITION])
    Compare("a position pasted with Ctrl+V", page.Canvas(), want_pos)
    Ok("Ctrl+V with a position text opens it")


# ---- 3. opens everywhere

def CheckOpensEverywhere(s):
    page = s.page
    # From the disk.
    page.d.get("file://" + os.path.join(WEB, "index.html"))
    WaitRunning(page)
    want, _ = DesktopFrame([])
    Compare("the page opened from the disk", page.Canvas(), want)
    events = [Palette(2)] + Command("Lc4")
    page.Send(events)
    want, _ = DesktopFrame(events)
    Compare("a board set up in the page opened from the disk", page.Canvas(), want)
    page.d.get("file://" + os.path.join(WEB, "index.html") + "?position=" +
               POSITION.replace("*", "%2A"))
    WaitRunning(page)
    SaveAll(s, "from the disk")


def CheckWrongType():
    s = Session("application/octet-stream")
    try:
        s.page.Load()
        want, _ = DesktopFrame([])
        Compare("the page from a server that sends the program as application/octet-stream",
                s.page.Canvas(), want)
    finally:
        s.Close()


def CheckOffline(s):
    page = s.page
    page.Load()
    page.WaitFor("the service worker", lambda: page.d.execute_async_script("""
        var done = arguments[0];
        if (!navigator.serviceWorker.controller) { done(false); return; }
        caches.keys().then(function (names) {
          if (names.length !== 1) { done(false); return; }
          caches.open(names[0]).then(function (c) { return c.keys(); }).then(function (k) {
            done(k.length >= 10); });
        });"""))
    errors = s.driver.execute_cdp_cmd("Page.getInstallabilityErrors", {})
    if errors.get("installabilityErrors"):
        Fail("Chromium does not find the page installable: %r" % errors)
    Ok("Chromium finds the page installable as an app")
    s.StopServer()
    page.Load()
    events = [Palette(1), Square("d4"), Hot("p")] + Type("offline") + [ENTER]
    page.Send(events)
    saved = WaitDownload(page, s.downloads, "offline.PCX")
    if saved != Render("8/8/8/8/3Q4/8/8/8"):
        Fail("the page without its server saved another picture")
    Ok("with the server gone the page opens from the service worker's copy and saves")


def CheckMissingFile():
    import shutil
    folder = tempfile.mkdtemp(prefix="web-missing-")
    try:
        for name in os.listdir(WEB):
            if name not in ("pieces.bit", "sw.js"):
                shutil.copy(os.path.join(WEB, name), folder)
        server = Serve(folder)
        scratch = tempfile.mkdtemp(prefix="web-missing-browser-")
        driver = StartBrowser(os.path.join(scratch, "profile"), scratch)
        try:
            driver.get("http://127.0.0.1:%d/index.html" % server.server_address[1])
            page = Page(driver, "")
            page.WaitFor("the load error", lambda: page.Js(
                "return window.diagedit && window.diagedit.state") == "fehler")
            said = Text(page, "laden")
            if "pieces.bit" not in said or "nicht geladen" not in said or "404" not in said:
                Fail("a missing pieces.bit is reported as %r" % said)
            Ok("a file that does not load is named in German: %r" % said)
        finally:
            driver.quit()
            server.shutdown()
            shutil.rmtree(scratch, ignore_errors=True)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


# ---- 4. screens and touch

def Screenshot(driver):
    data = driver.execute_cdp_cmd("Page.captureScreenshot", {"format": "png"})["data"]
    path = tempfile.mktemp(suffix=".png")
    with open(path, "wb") as f:
        f.write(base64.b64decode(data))
    image = Image.open(path).convert("RGB")
    os.remove(path)
    return image


def CheckEven(s, ratio, width=1000, height=800, smallest=1):
    page = s.page
    s.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": width, "height": height, "deviceScaleFactor": ratio, "mobile": False})
    try:
        page.Load("?position=" + POSITION.replace("*", "%2A"))
        page.Js("document.getElementById('hilfe').open = false;")
        time.sleep(0.2)
        left, top, css = page.Origin()
        factor = css * ratio
        if abs(factor - round(factor)) > 1e-6 or round(factor) < smallest:
            Fail("at ratio %s a VGA pixel covers %r device pixels" % (ratio, factor))
        factor = int(round(factor))
        room = page.Js("return [document.documentElement.clientWidth, innerHeight];")
        fits = int(min((room[0] - 16) * ratio / 640, (room[1] - top - 8) * ratio / 480) + 1e-9)
        if factor != fits:
            Fail("at ratio %s the canvas is %d device pixels a pixel, %d would fit" % (
                ratio, factor, fits))
        x0, y0 = left * ratio, top * ratio
        # Layout keeps positions in 1/64 CSS pixels: within that of a device pixel.
        if abs(x0 - round(x0)) > 0.05 or abs(y0 - round(y0)) > 0.05:
            Fail("at ratio %s the canvas starts between device pixels (%r, %r)" % (ratio, x0, y0))
        x0, y0 = int(round(x0)), int(round(y0))
        shot = Screenshot(s.driver)
        got = shot.crop((x0, y0, x0 + 640 * factor, y0 + 480 * factor))
        want = Image.frombytes("RGB", (640, 480), page.Canvas()).resize(
            (640 * factor, 480 * factor), Image.NEAREST)
        if got.tobytes() != want.tobytes():
            folder = os.path.join(base.OUT, "web-failures")
            os.makedirs(folder, exist_ok=True)
            got.save(os.path.join(folder, "ratio-%s-screen.png" % ratio))
            want.save(os.path.join(folder, "ratio-%s-canvas.png" % ratio))
            shot.save(os.path.join(folder, "ratio-%s-shot.png" % ratio))
            Fail("at ratio %s the screen is not the canvas at %d x %d device pixels a pixel "
                 "(in %s)" % (ratio, factor, factor, folder))
        Ok("at ratio %s every VGA pixel covers %d x %d device pixels" % (ratio, factor, factor))
        if ratio == 1.5:
            # A Windows laptop at 150 %: the problem saved as a PDF and a PNG.
            for name, extra in [("laptop.pdf", []), ("laptop.png", ["--dpi", "300"])]:
                page.Send([Hot("p")] + Type(name) + [ENTER])
                if WaitDownload(page, s.downloads, name) != RenderAs(POSITION, name, extra):
                    Fail("at 150 %% the page saved another %s" % name)
            Ok("at 150 % a PDF and a PNG are saved as diagram render writes them")
    finally:
        s.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})


def CheckNarrow(s):
    s.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": 400, "height": 700, "deviceScaleFactor": 1, "mobile": False})
    try:
        s.page.Load()
        rect = s.page.Js("var r = document.getElementById('bildschirm').getBoundingClientRect();"
                         "return [r.left, r.right, document.documentElement.clientWidth];")
        if rect[0] < 0 or rect[1] > rect[2]:
            Fail("in a 400 pixel window the canvas spans %r" % rect)
        events = [Palette(1), Square("a1")]
        s.page.Send(events)
        want, _ = DesktopFrame(events)
        Compare("a click in a narrow window", s.page.Canvas(), want)
        Ok("a window narrower than the picture shows it whole")
    finally:
        s.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})


def Touch(s, x, y, hold=0.0):
    left, top, scale = s.page.Origin()
    point = [{"x": left + (x + 0.5) * scale, "y": top + (y + 0.5) * scale, "id": 1}]
    s.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchStart",
                                                          "touchPoints": point})
    if hold:
        time.sleep(hold)
    s.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
    s.page.Idle()


def CheckPhone(s):
    d = s.driver
    d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": 390, "height": 844, "deviceScaleFactor": 3, "mobile": True,
        "screenOrientation": {"type": "portraitPrimary", "angle": 0}})
    d.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True,
                                                             "maxTouchPoints": 5})
    try:
        page = s.page
        page.Load()
        left, top, scale = page.Origin()
        if left < 0 or left + 640 * scale > 390:
            Fail("on the phone the canvas spans %r .. %r of 390" % (left, left + 640 * scale))
        taps = [Palette(1), Square("h1"), Palette(0), Square("c3"), Square("e4")]
        for tap in taps:
            Touch(s, tap.x, tap.y)
        e4 = Square("e4")
        Touch(s, e4.x, e4.y, hold=0.8)  # the long press clears e4 again
        want, _ = DesktopFrame(taps + [base.Click(e4.x, e4.y, 2), base.Click(639, 479)])
        Compare("a board set up by touch (the pointer left in the corner)", page.Canvas(), want)
        if page.Js("return document.activeElement.id") != "tastatur":
            Fail("after a tap the focus is on %r, not on the text input of the on-screen "
                 "keyboard" % page.Js("return document.activeElement.id"))
        save = Menu(6)
        Touch(s, save.x, save.y)
        d.execute_cdp_cmd("Input.insertText", {"text": "handy.pcx"})
        page.Idle()
        page.Send([ENTER])
        saved = WaitDownload(page, s.downloads, "handy.pcx")
        if saved != Render("8/8/8/8/8/2K5/8/7Q"):
            Fail("the phone saved another picture than diagram render's")
        # The same board as a PDF and a PNG, which the phone's system opens.
        for name, extra in [("handy.pdf", []), ("handy.png", ["--dpi", "300"])]:
            Touch(s, save.x, save.y)
            d.execute_cdp_cmd("Input.insertText", {"text": name})
            page.Idle()
            page.Send([ENTER])
            if WaitDownload(page, s.downloads, name) != RenderAs("8/8/8/8/8/2K5/8/7Q", name,
                                                                  extra):
                Fail("the phone's %s is not diagram render's" % name)
        Ok("on a phone a problem set up by taps and a long press is saved through the "
           "on-screen keyboard's input")
    finally:
        d.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": False})
        d.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})


# ---- 5. keys

# KeyboardEvent fields: key, code, and the modifiers held (c Ctrl, a Alt, m Meta, s Shift,
# g AltGraph). A case is a platform, its events and what they must do: "browser" (the page
# leaves the event alone and the screen does not change), or the desktop events whose screen
# the page must show afterwards (in letter mode, with the typed character placed on e4 by
# "e 4 Enter", or a hot key's screen).
def K(key, code, mods=""):
    return {"key": key, "code": code, "ctrlKey": "c" in mods, "altKey": "a" in mods,
            "metaKey": "m" in mods, "shiftKey": "s" in mods, "modifierAltGraph": "g" in mods}


def Char(*keys):
    """The desktop's keys that type one character, placed on e4 in letter mode."""
    return ("char", list(keys))


def Typed(ch):
    return Char(*Type(ch))


def Screen(*events):
    """The desktop's events whose screen the page must show."""
    return ("screen", list(events))


WINDOWS, MAC, LINUX = "Win32", "MacIntel", "Linux x86_64"
KEY_CASES = [
    # Windows, German layout: AltGr arrives as Ctrl with Alt, the AltGraph state set.
    ("Windows German AltGr+Q", WINDOWS, [K("Control", "ControlLeft", "c"),
                                         K("AltGraph", "AltRight", "cag"),
                                         K("@", "KeyQ", "cag")], Typed("@")),
    ("Windows German AltGr+ß", WINDOWS, [K("Control", "ControlLeft", "c"),
                                         K("AltGraph", "AltRight", "cag"),
                                         K("\\", "Minus", "cag")],
     Char(base.Key("Minus", "\\", base.ALTGR))),
    ("Windows German Alt+P", WINDOWS, [K("Alt", "AltLeft", "a"), K("p", "KeyP", "a")],
     Screen(Hot("p"))),
    ("Windows German Alt+Z (the layout's Z)", WINDOWS, [K("Alt", "AltLeft", "a"),
                                                        K("z", "KeyY", "a")], Screen(Hot("z"))),
    ("Windows German ö", WINDOWS, [K("ö", "Semicolon")], Typed("ö")),
    ("Windows Ctrl+F", WINDOWS, [K("Control", "ControlLeft", "c"), K("f", "KeyF", "c")],
     "browser"),
    ("Windows Ctrl+Plus", WINDOWS, [K("+", "BracketRight", "c")], "browser"),
    ("Windows Ctrl+P", WINDOWS, [K("p", "KeyP", "c")], "browser"),
    ("Windows Ctrl+R", WINDOWS, [K("r", "KeyR", "c")], "browser"),
    ("Windows Tab", WINDOWS, [K("Tab", "Tab")], "browser"),
    # Mac, German layout: both Option keys type the layout's character, Cmd is the browser's.
    ("Mac German left Option+3", MAC, [K("Alt", "AltLeft", "a"), K("¶", "Digit3", "a")],
     Typed("¶")),
    ("Mac German left Option+L", MAC, [K("Alt", "AltLeft", "a"), K("@", "KeyL", "a")],
     Typed("@")),
    ("Mac German right Option+L", MAC, [K("Alt", "AltRight", "a"), K("@", "KeyL", "a")],
     Typed("@")),
    ("Mac German Option+5", MAC, [K("[", "Digit5", "a")],
     Char(base.Key("Digit8", "[", base.ALTGR))),
    ("Mac Cmd+A", MAC, [K("Meta", "MetaLeft", "m"), K("a", "KeyA", "m")], "browser"),
    ("Mac Cmd+P", MAC, [K("p", "KeyP", "m")], "browser"),
    ("Mac Cmd+V", MAC, [K("v", "KeyV", "m")], "browser"),
    ("Mac Cmd+Shift+Z", MAC, [K("z", "KeyZ", "ms")], "browser"),
    # Linux, German and English layouts.
    ("Linux German AltGr+Q", LINUX, [K("AltGraph", "AltRight", "g"), K("@", "KeyQ", "g")],
     Typed("@")),
    ("Linux German AltGr+R", LINUX, [K("AltGraph", "AltRight", "g"), K("¶", "KeyR", "g")],
     Typed("¶")),
    ("Linux German Right Alt+S hot key", LINUX, [K("AltGraph", "AltRight", "g"),
                                                 K("s", "KeyS", "g")], Screen(Hot("s", True))),
    ("Linux English Shift+2", LINUX, [K("Shift", "ShiftLeft", "s"), K("@", "Digit2", "s")],
     Typed("@")),
    ("Linux English Alt+M", LINUX, [K("Alt", "AltLeft", "a"), K("m", "KeyM", "a")],
     Screen(Hot("m"))),
    ("Linux English Escape", LINUX, [K("Escape", "Escape")], Screen(base.ESCAPE)),
    ("Linux Ctrl+C", LINUX, [K("c", "KeyC", "c")], "browser"),
    ("Linux Ctrl+0", LINUX, [K("0", "Digit0", "c")], "browser"),
]


def SendKeys(page, events):
    """Presses the keys in order and lets them go in the reverse order; whether the page took
    each press."""
    script = """
        var init = arguments[1];
        init.bubbles = true; init.cancelable = true;
        var e = new KeyboardEvent(arguments[0], init);
        (document.activeElement || document.body).dispatchEvent(e);
        return e.defaultPrevented;"""
    taken = [page.Js(script, "keydown", init) for init in events]
    for init in reversed(events):
        page.Js(script, "keyup", init)
    page.Idle()
    return taken


def CheckKeys(s):
    page = s.page
    for platform in (WINDOWS, MAC, LINUX):
        s.driver.execute_cdp_cmd("Emulation.setUserAgentOverride", {
            "userAgent": s.driver.execute_script("return navigator.userAgent"),
            "platform": platform})
        for what, where, events, want in KEY_CASES:
            if where != platform:
                continue
            page.Load()
            if Shown(page, "wiederherstellen"):
                Click(page, "wiederherstellen-nein")
            # The letter mode, the square command field at its start: a typed character shows.
            lead = [Hot("z"), HOME] if want == "browser" or want[0] == "char" else []
            page.Send(lead)
            start = page.Canvas()
            taken = SendKeys(page, events)
            if want == "browser":
                if taken[-1]:
                    Fail("%s: the page takes the key from the browser" % what)
                if page.Canvas() != start:
                    Fail("%s: the key changed the screen" % what)
                Ok("%s: left to the browser" % what)
                continue
            if not taken[-1]:
                Fail("%s: the page leaves the key to the browser" % what)
            kind, keys = want
            if kind == "char":
                page.Send(Type("e4") + [ENTER])
                keys = lead + keys + Type("e4") + [ENTER]
            desktop, _ = DesktopFrame(keys)
            Compare(what, page.Canvas(), desktop)
        if platform == MAC:
            # A Mac with a German layout: a problem set up and saved as a PDF and a PNG.
            page.Load()
            page.Send([Palette(1)] + Command("Dd4") + [Palette(0)] + Command("Kh1"))
            for name, extra in [("mac.pdf", []), ("mac.png", ["--dpi", "300"])]:
                page.Send([Hot("p")] + Type(name) + [ENTER])
                if WaitDownload(page, s.downloads, name) != RenderAs(
                        "8/8/8/8/3Q4/8/8/7K", name, extra):
                    Fail("on the Mac the page saved another %s" % name)
            Ok("on a Mac with a German layout a problem is saved as a PDF and a PNG")
    s.driver.execute_cdp_cmd("Emulation.setUserAgentOverride", {
        "userAgent": s.driver.execute_script("return navigator.userAgent")})

    # Tab moves to the page's buttons, Enter and Space work on them.
    page.Load()
    focused = page.Js("document.getElementById('bildschirm').focus(); return true;")
    page.d.execute_cdp_cmd("Input.dispatchKeyEvent", {"type": "rawKeyDown", "key": "Tab",
                                                      "code": "Tab", "windowsVirtualKeyCode": 9})
    page.d.execute_cdp_cmd("Input.dispatchKeyEvent", {"type": "keyUp", "key": "Tab",
                                                      "code": "Tab", "windowsVirtualKeyCode": 9})
    if not focused or page.Js("return document.activeElement.id") == "bildschirm":
        Fail("Tab leaves the focus on the canvas")
    page.Js("document.getElementById('link').focus();")
    GrantClipboard(s)
    page.d.execute_cdp_cmd("Input.dispatchKeyEvent", {"type": "keyDown", "key": "Enter",
                                                      "code": "Enter", "text": "\r",
                                                      "windowsVirtualKeyCode": 13})
    page.d.execute_cdp_cmd("Input.dispatchKeyEvent", {"type": "keyUp", "key": "Enter",
                                                      "code": "Enter",
                                                      "windowsVirtualKeyCode": 13})
    page.WaitFor("Enter on Link kopieren", lambda: Text(page, "hinweis").startswith("kopiert"))
    page.Idle()
    want, _ = DesktopFrame([])
    Compare("the editor after Enter on a button", page.Canvas(), want)
    Ok("Tab moves to the page's buttons and Enter works on them")


def main():
    for name in ["index.html", "page.js", "diagedit.js", "diagedit.wasm", "embedded.js", "sw.js",
                 "manifest.webmanifest"]:
        if not os.path.isfile(os.path.join(WEB, name)):
            Fail("%s is missing in %s: build the page with make web" % (name, WEB))
    os.makedirs(base.OUT, exist_ok=True)
    s = Session()
    try:
        CheckFormats(s)
        CheckNames(s)
        CheckQuitScreen(s)
        CheckMessages(s)
        CheckLeaving(s)
        CheckOpensEverywhere(s)
        for ratio, smallest in [(1, 1), (1.25, 1), (1.5, 2), (2, 3)]:
            CheckEven(s, ratio, smallest=smallest)
        CheckNarrow(s)
        CheckPhone(s)
        CheckKeys(s)
        CheckOffline(s)
    finally:
        s.Close()
    CheckWrongType()
    CheckMissingFile()
    print("all everyday web page checks passed", flush=True)


if __name__ == "__main__":
    main()
