#!/usr/bin/python3
"""The Pillow references of the benchmarks, on the diagram images that diag_bench exported
(board.pcx of the full board and problem.pcx of a problem position, each checked against the
raw bytes in board.raw and problem.raw): the full board encoded as PCX into memory and saved as
a PCX file into the same folder, and the problem position encoded into memory, each timed call
by call over many repetitions.

Usage: pillow_reference.py FOLDER OUT.json [REPETITIONS]
Also the full board's file decoded from its bytes in memory, the reference of reading a saved
diagram back.

Writes {"pillow-encode": ..., "pillow-save": ..., "pillow-encode-problem": ...,
"pillow-decode": ...}, each with the median and all samples in ns.
"""
import io
import json
import os
import statistics
import sys
import time

from PIL import Image


def timed(action, repetitions):
    for _ in range(20):  # warm-up: imports, encoder set-up, page cache
        action()
    samples = []
    for _ in range(repetitions):
        start = time.perf_counter_ns()
        action()
        samples.append(time.perf_counter_ns() - start)
    return {"median_ns": statistics.median(samples), "samples_ns": samples}


def load(folder, name):
    """The image of name.pcx as Pillow reads it, after checking it against name.raw."""
    with Image.open(os.path.join(folder, name + ".pcx")) as source:
        image = source.copy()
    with open(os.path.join(folder, name + ".raw"), "rb") as raw:
        expected = raw.read()
    if image.mode != "1" or image.size != (640, 640) or image.tobytes() != expected:
        sys.exit("pillow_reference: %s.pcx does not read back as the diagram image" % name)
    return image


def encoder(image):
    def encode():
        buffer = io.BytesIO()
        image.save(buffer, "PCX")
        return buffer

    # Pillow's own file must hold the same picture, or the comparison means nothing.
    buffer = encode()
    buffer.seek(0)
    if Image.open(buffer).tobytes() != image.tobytes():
        sys.exit("pillow_reference: Pillow's own PCX does not read back")
    return encode


def decoder(folder, name):
    """Decoding name.pcx from its bytes in memory to pixels, checked against name.raw."""
    with open(os.path.join(folder, name + ".pcx"), "rb") as f:
        data = f.read()
    with open(os.path.join(folder, name + ".raw"), "rb") as raw:
        expected = raw.read()

    def decode():
        with Image.open(io.BytesIO(data)) as image:
            image.load()
            return image.im

    with Image.open(io.BytesIO(data)) as image:
        if image.tobytes() != expected:
            sys.exit("pillow_reference: Pillow decodes %s.pcx to other pixels" % name)
    return decode


def main():
    folder, out = sys.argv[1], sys.argv[2]
    repetitions = int(sys.argv[3]) if len(sys.argv) > 3 else 1000
    board = load(folder, "board")
    problem = load(folder, "problem")
    target = os.path.join(folder, "pillow.pcx")

    def save():
        board.save(target, "PCX")

    result = {
        "pillow-encode": timed(encoder(board), repetitions),
        "pillow-save": timed(save, repetitions),
        "pillow-encode-problem": timed(encoder(problem), repetitions),
        "pillow-decode": timed(decoder(folder, "board"), repetitions),
    }
    with open(out, "w") as f:
        json.dump(result, f)


if __name__ == "__main__":
    main()
