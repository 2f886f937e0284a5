#!/usr/bin/python3
"""Asks an X window to close, as a window manager does when its close button is pressed.

Usage: wm_delete_window.py WINDOW_ID

Sends the window the client message WM_PROTOCOLS / WM_DELETE_WINDOW (ICCCM 4.2.8.1), which a
program that takes part in the protocol answers by closing itself; the window is neither
destroyed nor is its client killed, unlike xdotool's windowkill. Exits 1 when the window does
not take part in WM_DELETE_WINDOW or the X server cannot be reached. Needs python3-xlib.
"""

import sys

from Xlib import X, display, error
from Xlib.protocol import event


def main():
    if len(sys.argv) != 2:
        print("usage: wm_delete_window.py WINDOW_ID", file=sys.stderr)
        return 1
    try:
        d = display.Display()
    except error.DisplayError as e:
        print("wm_delete_window.py: %s" % e, file=sys.stderr)
        return 1
    window = d.create_resource_object("window", int(sys.argv[1], 0))
    protocols = d.intern_atom("WM_PROTOCOLS")
    delete = d.intern_atom("WM_DELETE_WINDOW")
    try:
        taken = window.get_wm_protocols() or []
    except error.XError as e:
        print("wm_delete_window.py: no window %s: %s" % (sys.argv[1], e), file=sys.stderr)
        return 1
    if delete not in taken:
        print("wm_delete_window.py: window %s does not take WM_DELETE_WINDOW" % sys.argv[1],
              file=sys.stderr)
        return 1
    message = event.ClientMessage(window=window, client_type=protocols,
                                  data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    window.send_event(message, event_mask=X.NoEventMask, propagate=False)
    d.sync()  # delivered before this exits, so that what is sent after it comes after it
    return 0


if __name__ == "__main__":
    sys.exit(main())
