#!/usr/bin/python3
"""Tests of bench/goals.py, which closes make bench: goal files written here, each line marked
met or MISSED as its OP says (the edge of each OP, a figure that failed, lines in the order
written), the count at the end, and goals files that make it fail with the line named.

Usage: test_goals.py SOURCE_DIR
Exits 0 when every case passed, 1 on the first failure.
"""

import os
import subprocess
import sys
import tempfile

# goal line, verdict
MARKS = [
    ("pcx-encode-vs-pillow 55.20 >= 50", "met"),
    ("export-vs-pillow 3.99 >= 4", "MISSED"),
    ("render-vs-pillow 20 >= 20", "met"),  # the goal itself is reached
    ("pdf-vs-latex 10.0 > 10", "MISSED"),
    ("web-first-frame-ms 120 <= 120", "met"),
    ("allocations-export 1 <= 0", "MISSED"),
    ("allocations-redraw failed <= 0", "MISSED"),  # the measurement failed
    ("idle-cpu-percent 0.20 < 1", "met"),
    ("idle-cpu-percent-busy 1 < 1", "MISSED"),
    ("web-load-vs-reference nan >= 1", "MISSED"),
]

# goals file, part of the message
REFUSED = [
    ("", "holds no goal"),
    ("# only a comment\n\n", "holds no goal"),
    ("render-vs-pillow 24.1 goal 20\n", "line 1"),  # the form summary.py printed once
    ("a 1 >= 2\nrender-vs-pillow 24.1 =>\n", "line 2"),
    ("a 1 >= 2\nb 2 >= x\n", "line 2"),
    ("a 1 >= 2\na 3 >= 2\n", "given twice"),
]


def Fail(message):
    print("FAIL: " + message, flush=True)
    sys.exit(1)


def Goals(script, text):
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
        f.write(text)
    try:
        result = subprocess.run(["/usr/bin/python3", script, f.name], capture_output=True,
                                timeout=60)
    finally:
        os.remove(f.name)
    return result.returncode, result.stdout.decode(), result.stderr.decode()


def main():
    if len(sys.argv) != 2:
        Fail("usage: test_goals.py SOURCE_DIR")
    script = os.path.join(os.path.abspath(sys.argv[1]), "bench", "goals.py")
    text = "# written by the benchmarks\n" + "".join(line + "\n\n" for line, _ in MARKS)
    code, out, err = Goals(script, text)
    if code != 0:
        Fail("goals.py failed with code %d: %s" % (code, err.strip()))
    lines = out.splitlines()
    if len(lines) != len(MARKS) + 1:
        Fail("goals.py printed %d lines, expected %d: %r" % (len(lines), len(MARKS) + 1, out))
    for (goal, verdict), printed in zip(MARKS, lines):
        words = printed.split()
        if words != ["goal"] + goal.split() + [verdict]:
            Fail("%r printed as %r, expected it marked %s" % (goal, printed, verdict))
    met = sum(verdict == "met" for _, verdict in MARKS)
    if lines[-1] != "%d of %d goals met" % (met, len(MARKS)):
        Fail("the count is %r, expected '%d of %d goals met'" % (lines[-1], met, len(MARKS)))
    print("ok: %d goal lines marked, %s" % (len(MARKS), lines[-1]), flush=True)
    for text, part in REFUSED:
        code, out, err = Goals(script, text)
        if code == 0 or part not in err:
            Fail("goals file %r: code %d, %r; expected a failure naming %r"
                 % (text, code, (out + err).strip(), part))
    print("ok: %d goals files refused, with the line named" % len(REFUSED), flush=True)
    print("PASS", flush=True)


if __name__ == "__main__":
    main()
