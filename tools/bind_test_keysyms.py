#!/usr/bin/python3
"""Gives the characters that the window tests type a key of their own in the keymap of the X
server on $DISPLAY, so that xdotool finds them there and types them like any other key.

Without it xdotool types a character that the keymap lacks by binding it to a spare key just
for that press and taking the binding away right after; a program that reads the new keymap
only once the binding is gone again sees a key without a character, and the character is lost.
That happens only now and then, on a loaded machine, which is what makes it worth avoiding.

Usage: bind_test_keysyms.py [CHARACTERS]   (default: the characters the tests type)
Needs python3-xlib. Exits 1 when the server cannot be reached or has too few spare keys.
"""

import sys

from Xlib import display, error

# ä ß (German letters), § ¶ (code page 437 15h, 14h), ◘ ♪ ← (08h, 0Dh, 1Bh).
DEFAULT_CHARACTERS = "\u00e4\u00df\u00a7\u00b6\u25d8\u266a\u2190"


def Keysym(character):
    """The keysym of a character: Latin-1 keysyms are the code points, others 0x1000000 + it."""
    code = ord(character)
    return code if 0x20 <= code <= 0xFF else 0x1000000 + code


def main():
    characters = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_CHARACTERS
    try:
        d = display.Display()
    except error.DisplayError as e:
        print("bind_test_keysyms.py: %s" % e, file=sys.stderr)
        return 1
    first = d.display.info.min_keycode
    count = d.display.info.max_keycode - first + 1
    mapping = d.get_keyboard_mapping(first, count)
    bound = {sym for row in mapping for sym in row}
    wanted = [Keysym(c) for c in characters if Keysym(c) not in bound]
    spare = [first + i for i, row in enumerate(mapping) if not any(row)]
    if len(spare) < len(wanted):
        print("bind_test_keysyms.py: only %d spare keys for %d characters" %
              (len(spare), len(wanted)), file=sys.stderr)
        return 1
    for keycode, sym in zip(spare, wanted):
        d.change_keyboard_mapping(keycode, [(sym, sym)])
    d.sync()
    return 0


if __name__ == "__main__":
    sys.exit(main())
