#!/usr/bin/python3
"""End-to-end run of the real editor: symbols typed below 20h, and closing the window.

Usage: test_editor_window_close.py <path-to-diagedit> <source-dir>

Drives diagedit in a real X window under Xvfb as test_editor_window.py does, with its screen
painter and diagram composer. Types the section sign and the pilcrow (code page 437 15h and
14h) with xdotool in letter mode and in the file-name prompt, saves under "§1¶" and reads the
file "§1¶.PCX" back with Pillow, compared with a diagram composed from pieces.bit and
bigfont.fon. Then closes the window the way a window manager does, with the client message
WM_DELETE_WINDOW (tools/wm_delete_window.py): during the prompt it closes the prompt as Esc
does and asks "Nicht gespeichert!"; a second close while the question stands leaves it; "n"
goes back to editing; a close in piece mode asks again, and "j" ends the editor with code 0.

Exits 0 when everything matched, 1 on the first failure.
"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import test_editor_window as e2e  # noqa: E402

SECTION, PILCROW = "\x15", "\x14"  # code page 437


def CloseWindow(s):
    """Sends the window manager's close message to the editor's window."""
    script = os.path.join(s.source_dir, "tools", "wm_delete_window.py")
    result = e2e.Run(["/usr/bin/python3", script, str(s.window.wid)])
    if result is None or result.returncode != 0:
        e2e.Fail("wm_delete_window.py failed: %s"
                 % ("timeout" if result is None else result.stderr.decode().strip()))


def Symbols(s):
    glyphs = s.data["bigfont.fon"]
    for code in (0x15, 0x14):
        if not any(glyphs[64 * code:64 * code + 64]):
            e2e.Fail("bigfont.fon has a blank glyph %02Xh; the comparison would prove nothing"
                     % code)
    e2e.Xdotool("key", "alt+z")
    s.Expect("Alt+Z selects letter mode", mode=3, line="\0", cursor=1)
    e2e.Xdotool("type", "--delay", "30", "§c3")
    s.Expect("the section sign typed as the letter", line=SECTION + "c3", cursor=3)
    e2e.Xdotool("key", "Return")
    s.Put("c3", 3, 0, 0x15)
    s.Expect("Enter puts the section sign on c3", cursor=2)
    e2e.Xdotool("key", "Home")
    e2e.Xdotool("type", "--delay", "30", "¶d4")
    e2e.Xdotool("key", "Return")
    s.Put("d4", 3, 0, 0x14)
    s.Expect("the pilcrow on the dark square d4", line=PILCROW + "d4", cursor=2)

    e2e.Xdotool("key", "alt+p")
    s.Expect("Alt+P opens the prompt", prompt="")
    e2e.Xdotool("type", "--delay", "30", "§1¶")
    s.Expect("the name with both symbols in the prompt", prompt=SECTION + "1" + PILCROW)
    e2e.Xdotool("key", "Return")
    s.Expect("Enter saves", prompt=None)
    saved = os.path.join(s.workdir, "§1¶.PCX")
    deadline = time.time() + e2e.WAIT_SECONDS
    while not os.path.exists(saved) and time.time() < deadline:
        time.sleep(0.1)
    if not os.path.exists(saved):
        e2e.Fail("no §1¶.PCX after saving; found " + " ".join(sorted(os.listdir(s.workdir))))
    e2e.CheckDiagram(s.data, s.board, saved)
    print("ok: §1¶.PCX holds the section sign on c3 and the pilcrow on d4", flush=True)


def CloseDuringThePrompt(s):
    e2e.Xdotool("key", "alt+p")
    e2e.Xdotool("type", "--delay", "30", "other")
    s.Expect("a second prompt with a name", prompt="other")
    CloseWindow(s)
    s.Expect("closing the window closes the prompt and asks", prompt=None, confirm=True)
    if os.path.exists(os.path.join(s.workdir, "other.PCX")):
        e2e.Fail("closing the window during the prompt saved the typed name")
    CloseWindow(s)
    time.sleep(0.5)
    s.Expect("a second close leaves the question standing")
    if s.proc.poll() is not None:
        e2e.Fail("the editor ended while the question stood (code %s)" % s.proc.returncode)
    e2e.Xdotool("key", "n")
    s.Expect("n: back to editing", confirm=False)
    s.ClickSquare("h1")
    s.Put("h1", 3, 0, 0x14)
    s.Expect("editing goes on: the pilcrow on h1, no second question")
    e2e.Xdotool("key", "alt+w")
    s.Expect("Alt+W: white pieces", mode=0, color=0, line="K", cursor=1)
    CloseWindow(s)
    s.Expect("closing the window in piece mode asks", confirm=True)
    e2e.Xdotool("key", "j")
    try:
        code = s.proc.wait(e2e.WAIT_SECONDS)
    except subprocess.TimeoutExpired:
        e2e.Fail("the editor is still running %d s after 'j'" % e2e.WAIT_SECONDS)
    if code != 0:
        e2e.Fail("the editor ended with code %d after 'j', expected 0" % code)
    print("ok: 'j' after closing the window ends the editor with code 0", flush=True)


def main():
    if len(sys.argv) != 3:
        e2e.Fail("usage: test_editor_window_close.py <path-to-diagedit> <source-dir>")
    editor, source_dir = os.path.abspath(sys.argv[1]), sys.argv[2]
    try:
        import Xlib  # noqa: F401
    except ImportError:
        e2e.Fail("python3-xlib is missing (tools/install-deps.sh test installs it)")
    data = e2e.ReadData(source_dir)

    def Scenario(workdir, display):
        session = e2e.Session(editor, data, workdir, display)
        session.source_dir = os.path.abspath(source_dir)
        session.Expect("start screen")
        Symbols(session)
        CloseDuringThePrompt(session)

    e2e.RunInFreshFolder(source_dir, "diagedit_e2e_close_", Scenario)


if __name__ == "__main__":
    main()
