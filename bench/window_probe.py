#!/usr/bin/python3
"""Starts the editor in its real window on the X display of $DISPLAY and measures it:
the time from the start of the program until the window shows the first frame of the board
(a pixel of square b8 that the dark empty image leaves in the fill colour 1, blue), and the
processor time the editor uses while it waits five seconds for input, from the user and system
times in /proc/<pid>/stat. Ends the editor with SIGTERM, which it takes as a break.

Usage: window_probe.py DIAGEDIT FOLDER
Prints "startup-ms VALUE" and "idle-cpu-percent VALUE goal 1".
"""
import os
import signal
import struct
import subprocess
import sys
import time

BLUE = (0x00, 0x00, 0xAA)
IDLE_SECONDS = 5.0
TIMEOUT_SECONDS = 30.0


def board_probe_pixel(folder):
    """The first pixel of square b8 (x 40..79, y 0..39) where the dark empty image is 0."""
    with open(os.path.join(folder, "small.bit"), "rb") as f:
        data = f.read()
    image = data[200 * 75:200 * 76]
    for y in range(40):
        for x in range(40):
            if not (image[5 * y + x // 8] >> (7 - x % 8)) & 1:
                return 40 + x, y
    sys.exit("window_probe: the dark empty image has no blue pixel to look for")


def find_window(pid):
    """The editor's visible window: SDL may create helper windows for the same process first."""
    result = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid), "--name", "Diagrammeditor"],
                            capture_output=True, text=True)
    ids = result.stdout.split()
    return ids[0] if ids else None


def pixel_of_window(window, x, y):
    """The colour of window pixel (x, y) from an xwd dump, or None while it cannot be read."""
    result = subprocess.run(["xwd", "-silent", "-id", window], capture_output=True)
    dump = result.stdout
    if result.returncode != 0 or len(dump) < 100:
        return None
    fields = struct.unpack(">25I", dump[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    red_mask, green_mask, blue_mask, colours = fields[14], fields[15], fields[16], fields[19]
    if bits_per_pixel != 32 or x >= width or y >= height:
        return None
    offset = header_size + 12 * colours + y * bytes_per_line + 4 * x
    if offset + 4 > len(dump):
        return None
    value = struct.unpack("<I" if byte_order == 0 else ">I", dump[offset:offset + 4])[0]

    def channel(mask):
        shift = (mask & -mask).bit_length() - 1
        return (value & mask) >> shift

    return channel(red_mask), channel(green_mask), channel(blue_mask)


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # fields[0] is the state (field 3); utime and stime are fields 14 and 15.
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def main():
    diagedit, folder = sys.argv[1], sys.argv[2]
    x, y = board_probe_pixel(folder)
    errors = open(os.path.join(folder, "diagedit.stderr"), "w+")
    start = time.monotonic()
    editor = subprocess.Popen([diagedit], cwd=folder, stdout=subprocess.DEVNULL, stderr=errors)
    try:
        first_frame = None
        window = None
        while time.monotonic() - start < TIMEOUT_SECONDS and editor.poll() is None:
            if window is None:
                window = find_window(editor.pid)
            if window is not None and pixel_of_window(window, x, y) == BLUE:
                first_frame = time.monotonic()
                break
            time.sleep(0.002)
        if first_frame is None:
            errors.seek(0)
            sys.exit("window_probe: the board never showed (pixel %d, %d of the window; %s)\n%s"
                     % (x, y, "window %s" % window if window else "no window",
                        errors.read()))
        # The editor now waits for input; the first second after start-up is left out.
        time.sleep(1.0)
        before = cpu_seconds(editor.pid)
        idle_start = time.monotonic()
        time.sleep(IDLE_SECONDS)
        used = cpu_seconds(editor.pid) - before
        elapsed = time.monotonic() - idle_start
        print("startup-ms %.0f" % ((first_frame - start) * 1000))
        print("idle-cpu-percent %.2f goal 1" % (100.0 * used / elapsed))
    finally:
        if editor.poll() is None:
            editor.send_signal(signal.SIGTERM)
            try:
                editor.wait(timeout=10)
            except subprocess.TimeoutExpired:
                editor.kill()
                editor.wait()


if __name__ == "__main__":
    main()
