#!/usr/bin/python3
"""What diagram sheet refuses before it writes a page, and the sheet on standard output.

Usage: test_sheet_refusals.py <path-to-diagram> <source-dir>

A table of inputs that cannot be set: a caption word wider than its column (alone, several on
several lines, beside a position that cannot be read), a problem taller than the page's text on
A4 and on A5, a row whose boards stand level taller than the page. Each is run as a user types
it; its whole standard error, its exit status, that no sheet and no temporary file is left and
that an older file of the name stays as it was are checked. The same words in a single picture
(diagram render, alone and in a batch) are broken with a warning and the picture written.
`-o -` writes the sheet to standard output: pdfinfo reads it from a pipe, qpdf --check finds
nothing wrong, pdftotext reads the text a file of the same sheet holds; a refused sheet writes
nothing there, and a terminal as standard output is refused. A signal while a sheet is written
removes its temporary files and keeps an older sheet; the tool ends by the signal.
"""

import os
import pty
import shutil
import signal
import subprocess
import sys
import tempfile
import time

TOOL = SOURCE = None

LONG_SOURCE = "Schachproblemfreundeskreiszeitschriftenbeilage"
GOOD = "4k3/8/8/8/8/8/8/R3K3\t\tauthor=Anna Brandt\tsource=Die Schwalbe 2021\tstipulation=#1"


def Fail(message):
    print("FAIL: " + message, flush=True)
    sys.exit(1)


def Ok(message):
    print("ok: " + message, flush=True)


def Run(args, cwd, stdin=None):
    return subprocess.run([TOOL] + args, cwd=cwd, capture_output=True, stdin=stdin, timeout=120)


def Remarks(count):
    return "\t".join("line=remark %d" % i for i in range(count))


# name, lines of the input, options, exit status, standard error line by line ("diagram: ").
CASES = [
    ("longword",
     ["1B6/8/3p4/2nkN3/8/3P4/8/K1Q5\t\tauthor=A. Composer\tsource=" + LONG_SOURCE],
     ["--columns", "4"], 1,
     ['longword.txt:1: the source\'s word "Schachproblemfreundeskre\u2026" is 61.5 mm wide, '
      'wider than its 39.0 mm column: break it with a space, or set fewer columns (--columns)',
      "1 problem could not be set; no sheet written"]),
    # At the default columns the board is 45 mm: fewer columns would not widen it.
    ("longword3",
     ["1B6/8/3p4/2nkN3/8/3P4/8/K1Q5\t\tauthor=A. Composer\tsource=" + LONG_SOURCE],
     [], 1,
     ['longword3.txt:1: the source\'s word "Schachproblemfreundeskre\u2026" is 71.0 mm wide, '
      'wider than its 45.0 mm column: break it with a space',
      "1 problem could not be set; no sheet written"]),
    # Every word of every line is named, in the caption's order; blank lines and comments
    # count as lines; a word of 30 characters is shown whole.
    ("several",
     [GOOD,
      "8/8/8/8/8/2k5/8/K1Q5\t\tauthor=Wolfgangamadeusmozartstraßenbewohner\tstipulation=#3",
      GOOD, "", "# a comment",
      "7k/8/6K1/8/8/8/8/6R1\t\tauthor=Pavel Orlov\tsource=" + LONG_SOURCE + " 2001"
      "\tline=see www.schachproblemfreundeskreis.example/urdrucke"
      "\tstipulation=h#Zweizügerschachproblemlösung"],
     ["--columns", "4", "--frame"], 1,
     ['several.txt:2: the author\'s word "Wolfgangamadeusmozartstr\u2026" is 59.1 mm wide, '
      'wider than its 39.0 mm column: break it with a space, or set fewer columns (--columns)',
      'several.txt:6: the source\'s word "Schachproblemfreundeskre\u2026" is 60.3 mm wide, '
      'wider than its 39.0 mm column: break it with a space, or set fewer columns (--columns)',
      'several.txt:6: the stipulation\'s word "h#Zweizügerschachproblemlösung" is 44.6 mm '
      'wide, wider than its 39.0 mm column: break it with a space, or set fewer columns '
      '(--columns)',
      'several.txt:6: the line\'s word "www.schachproblemfreunde\u2026" is 69.1 mm wide, wider '
      'than its 39.0 mm column: break it with a space, or set fewer columns (--columns)',
      "2 problems could not be set; no sheet written"]),
    # A word three lines long is named once.
    ("threelines",
     ["4k3/8/8/8/8/8/8/4K3\t\tsource=" + LONG_SOURCE * 2 + " 1999"], [], 1,
     ['threelines.txt:1: the source\'s word "Schachproblemfreundeskre\u2026" is 142.0 mm wide, '
      'wider than its 45.0 mm column: break it with a space',
      "1 problem could not be set; no sheet written"]),
    # Beside a position that cannot be read: both named, as one count.
    ("mixed",
     [GOOD, "8/8/8/8/8/8/8/9\t\tauthor=X", GOOD,
      "4k3/8/8/8/8/8/8/4K3\t\tauthor=Y\tsource=" + LONG_SOURCE],
     [], 1,
     ["mixed.txt:2:15: rank 1 has 9 squares, expected 8",
      'mixed.txt:4: the source\'s word "Schachproblemfreundeskre\u2026" is 71.0 mm wide, wider '
      'than its 45.0 mm column: break it with a space',
      "2 problems could not be set; no sheet written"]),
    ("tall",
     [GOOD, "4k3/8/8/8/8/8/8/4K3\t\tauthor=A. Composer\t" + Remarks(50)], [], 1,
     ["tall.txt:2: the problem is 274.9 mm tall, taller than the page's 266.9 mm text height: "
      "shorten its caption",
      "1 problem could not be set; no sheet written"]),
    # 30 remarks fit A4 but not A5, which is told of the taller paper.
    ("tall5",
     ["4k3/8/8/8/8/8/8/4K3\t\tauthor=A\t" + Remarks(30), GOOD,
      "4k3/8/8/8/8/8/8/4K3\t\tauthor=A\t" + Remarks(50)],
     ["--paper", "a5"], 1,
     ["tall5.txt:1: the problem is 189.1 mm tall, taller than the page's 185.9 mm text height: "
      "shorten its caption, or take taller paper (--paper a4)",
      "tall5.txt:3: the problem is 274.9 mm tall, taller than the page's 185.9 mm text height: "
      "shorten its caption, or take taller paper (--paper a4)",
      "2 problems could not be set; no sheet written"]),
    # The solution under the diagram counts to its height.
    ("tallbelow",
     ["4k3/8/8/8/8/8/8/4K3\t\tauthor=A. Composer\t" + Remarks(40) + "\tsolution=" +
      " ".join(["1.Ra8+ Kd7 2.Rb8"] * 20)],
     ["--solutions", "below"], 1,
     ["tallbelow.txt:1: the problem is 291.9 mm tall, taller than the page's 266.9 mm text "
      "height: shorten its caption, set the solutions at the end (--solutions end)",
      "1 problem could not be set; no sheet written"]),
    # Each fits the page, but the boards of a row stand level: 33 authors above one board and
    # 33 remarks under the next make the row too tall; in one column they are set.
    ("row",
     ["4k3/8/8/8/8/8/8/4K3\t\t" + "\t".join("author=A%d" % i for i in range(33)),
      "4k3/8/8/8/8/8/8/R3K3\t\tauthor=B\t" + Remarks(33), GOOD],
     [], 1,
     ["row.txt:2: its row is 339.2 mm tall (its boards stand level), taller than the page's "
      "266.9 mm text height: shorten a caption of the row",
      "1 problem could not be set; no sheet written"]),
    ("rowapart",
     ["4k3/8/8/8/8/8/8/4K3\t\t" + "\t".join("author=A%d" % i for i in range(33)),
      "4k3/8/8/8/8/8/8/R3K3\t\tauthor=B\t" + Remarks(33), GOOD],
     ["--columns", "1"], 0, []),
    # The longest caption that fits: nothing runs into the bottom margin (checked below).
    ("fits", ["4k3/8/8/8/8/8/8/4K3\t\tauthor=A\t" + Remarks(48)] * 4, ["--title", "T"], 0, []),
]


def Refusals(work):
    for name, lines, options, code, messages in CASES:
        with open(os.path.join(work, name + ".txt"), "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")
        target = os.path.join(work, name + ".pdf")
        with open(target, "wb") as f:
            f.write(b"an older file")
        r = Run(["sheet", name + ".txt", "-o", name + ".pdf"] + options, work)
        err = r.stderr.decode("utf-8", "replace")
        wanted = "".join("diagram: " + m + "\n" for m in messages)
        if r.returncode != code or err != wanted:
            Fail("%s: exit status %d, expected %d; standard error\n%s\nexpected\n%s" %
                 (name, r.returncode, code, err, wanted))
        with open(target, "rb") as f:
            older = f.read() == b"an older file"
        if older != (code != 0):
            Fail("%s: the sheet was %s" % (name, "not written" if older else "written"))
        leftovers = [n for n in os.listdir(work) if n.startswith(name + ".pdf.")]
        if leftovers:
            Fail("%s: left behind %r" % (name, leftovers))
    # The tallest sheet that was set keeps its text above the bottom margin (15 mm; the page
    # number stands in it).
    r = subprocess.run(["pdftotext", "-bbox", "fits.pdf", "-"], cwd=work, capture_output=True,
                       timeout=120)
    bottoms = [float(w.split('yMax="')[1].split('"')[0])
               for w in r.stdout.decode().split("\n")
               if "<word " in w and "remark" in w or ">47<" in w]
    if not bottoms or max(bottoms) > 842 - 15 * 72 / 25.4:
        Fail("a sheet that was set runs into the bottom margin: %r" % max(bottoms or [0]))
    Ok("%d inputs: every word and every problem too tall named with its line, no sheet, the "
       "older file kept; what fits is set inside the margins" % len(CASES))


def RenderBreaks(work):
    """A single picture's width is the user's: the word is broken, with a warning."""
    r = Run(["render", "1B6/8/3p4/2nkN3/8/3P4/8/K1Q5", "--source", LONG_SOURCE, "--line",
             "a Donaudampfschifffahrtsgesellschaftskapitän b", "-o", "one.pdf"], work)
    err = r.stderr.decode("utf-8", "replace")
    wanted = ('diagram: warning: the source\'s word "Schachproblemfreundeskre\u2026" is 71.0 mm '
              'wide, wider than its 45.0 mm column: it is broken where its line is full\n'
              'diagram: warning: the line\'s word "Donaudampfschifffahrtsge\u2026" is 67.3 mm '
              'wide, wider than its 45.0 mm column: it is broken where its line is full\n')
    if r.returncode != 0 or err != wanted or not os.path.exists(os.path.join(work, "one.pdf")):
        Fail("render: exit status %d, standard error\n%s\nexpected\n%s" %
             (r.returncode, err, wanted))
    with open(os.path.join(work, "batch.txt"), "w", encoding="utf-8") as f:
        f.write("4k3/8/8/8/8/8/8/4K3\tfine.svg\tsource=Die Schwalbe\n"
                "4k3/8/8/8/8/8/8/R3K3\tbroken.svg\tsource=" + LONG_SOURCE + "\n")
    r = Run(["render", "--batch", "batch.txt", "-d", "pictures", "--no-progress"], work)
    err = r.stderr.decode("utf-8", "replace")
    wanted = ('diagram: batch.txt:2: warning: the source\'s word "Schachproblemfreundeskre'
              '\u2026" is 71.0 mm wide, wider than its 45.0 mm column: it is broken where its '
              'line is full\n')
    made = sorted(os.listdir(os.path.join(work, "pictures")))
    if r.returncode != 0 or err != wanted or made != ["broken.svg", "fine.svg"]:
        Fail("render --batch: exit status %d, %r, standard error\n%s\nexpected\n%s" %
             (r.returncode, made, err, wanted))
    Ok("render breaks such a word with a warning naming it, alone and in a batch")


def StandardOutput(work):
    with open(os.path.join(work, "four.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join([GOOD + "\tsolution=1.Ra8#"] * 4) + "\n")
    r = Run(["sheet", "four.txt", "-o", "-", "--title", "Urdrucke"], work)
    if r.returncode != 0 or r.stderr or not r.stdout.startswith(b"%PDF-"):
        Fail("-o -: exit status %d, %r, %r" % (r.returncode, r.stderr, r.stdout[:20]))
    with open(os.path.join(work, "piped.pdf"), "wb") as f:
        f.write(r.stdout)
    check = subprocess.run(["qpdf", "--check", "piped.pdf"], cwd=work, capture_output=True,
                           timeout=120).stdout.decode()
    if "No syntax or stream encoding errors" not in check or "WARNING" in check:
        Fail("-o -: qpdf --check: %s" % check[-400:])
    # pdfinfo reads the sheet from the pipe itself.
    tool = subprocess.Popen([TOOL, "sheet", "four.txt", "-o", "-"], cwd=work,
                            stdout=subprocess.PIPE)
    info = subprocess.run(["pdfinfo", "-"], stdin=tool.stdout, capture_output=True, timeout=120)
    tool.stdout.close()
    if tool.wait(timeout=120) != 0 or b"Pages:           1" not in info.stdout:
        Fail("-o - | pdfinfo -: %r %r" % (info.stdout, info.stderr))
    if Run(["sheet", "four.txt", "-o", "file.pdf", "--title", "Urdrucke"], work).returncode != 0:
        Fail("the sheet as a file failed")
    texts = [subprocess.run(["pdftotext", name, "-"], cwd=work, capture_output=True,
                            timeout=120).stdout for name in ("piped.pdf", "file.pdf")]
    if texts[0] != texts[1] or b"Urdrucke" not in texts[0]:
        Fail("-o -: the text differs from the file's: %r %r" % (texts[0][:200], texts[1][:200]))
    # A refused sheet writes nothing to standard output; nor is a temporary file left.
    before = set(os.listdir(work))
    r = Run(["sheet", "longword.txt", "-o", "-"], work)
    if r.returncode != 1 or r.stdout or b"no sheet written" not in r.stderr:
        Fail("-o - of a refused sheet: %d %r %r" % (r.returncode, r.stdout[:20], r.stderr))
    if set(os.listdir(work)) != before:
        Fail("-o - left %r" % (set(os.listdir(work)) - before))
    # Standard output that cannot take it is a failure, not a success.
    with open("/dev/full", "wb") as full:
        r = subprocess.run([TOOL, "sheet", "four.txt", "-o", "-"], cwd=work, stdout=full,
                           stderr=subprocess.PIPE, timeout=120)
    if r.returncode != 1 or b"standard output could not take the sheet" not in r.stderr:
        Fail("-o - into /dev/full: %d %r" % (r.returncode, r.stderr))
    # A terminal is refused, as render refuses it.
    leader, follower = pty.openpty()
    try:
        r = subprocess.run([TOOL, "sheet", "four.txt", "-o", "-"], cwd=work, stdout=follower,
                           stderr=subprocess.PIPE, timeout=120)
    finally:
        os.close(follower)
        os.close(leader)
    if r.returncode != 2 or b"standard output is a terminal: redirect it, or give -o " \
            b"NAME.pdf" not in r.stderr:
        Fail("-o - on a terminal: %d %r" % (r.returncode, r.stderr))
    Ok("-o - writes the sheet that a file holds to a pipe; nothing when refused; a full disk "
       "and a terminal refused")


def Signals(work):
    """A signal while the sheet is written (SIGTERM, SIGHUP, SIGINT), once while cairo writes its
    pages and once while they are made DeviceGray: the tool ends by the signal after saying that
    no sheet was written, no temporary file stays, and an older sheet of the name is kept."""
    folder = os.path.join(work, "signals")
    os.mkdir(folder)
    with open(os.path.join(folder, "many.txt"), "w") as f:
        f.write("".join("%s\tn%d.pdf\tauthor=Composer %d\tstipulation=#2\n"
                        % (GOOD.split("\t")[0], n, n) for n in range(6000)))
    for sig in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
        for stage in (".part", ".gray"):
            with open(os.path.join(folder, "sheet.pdf"), "wb") as f:
                f.write(b"older sheet")
            proc = subprocess.Popen([TOOL, "sheet", "many.txt", "-o", "sheet.pdf"], cwd=folder,
                                    stderr=subprocess.PIPE)
            what = "%s while the sheet's %s file is written" % (signal.Signals(sig).name, stage)
            deadline = time.time() + 120
            while not any(n.startswith("sheet.pdf" + stage) for n in os.listdir(folder)):
                if proc.poll() is not None or time.time() > deadline:
                    Fail("%s: the file never appeared" % what)
                time.sleep(0.002)
            proc.send_signal(sig)
            _, err = proc.communicate(timeout=120)
            if proc.returncode != -sig:
                Fail("%s: exit %d, not the signal (%r)" % (what, proc.returncode, err))
            if err.decode().strip() != "diagram: interrupted: no sheet written":
                Fail("%s: said %r" % (what, err))
            left = sorted(n for n in os.listdir(folder) if n != "many.txt")
            if left != ["sheet.pdf"]:
                Fail("%s: the folder holds %s" % (what, left))
            with open(os.path.join(folder, "sheet.pdf"), "rb") as f:
                if f.read() != b"older sheet":
                    Fail("%s: the older sheet was replaced" % what)
    Ok("a signal in either stage of a sheet: no sheet, no temporary file, the older file kept")


def main():
    global TOOL, SOURCE
    if len(sys.argv) != 3:
        Fail("usage: test_sheet_refusals.py <path-to-diagram> <source-dir>")
    TOOL, SOURCE = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    os.environ["LC_ALL"] = "C.UTF-8"
    work = tempfile.mkdtemp(prefix="sheet_refusals_")
    for name in ("pieces.vec", "chars.vec", "caption.vec"):
        shutil.copy(os.path.join(SOURCE, "data", name), work)
    Refusals(work)
    RenderBreaks(work)
    StandardOutput(work)
    Signals(work)
    shutil.rmtree(work, ignore_errors=True)
    print("PASS", flush=True)


if __name__ == "__main__":
    main()
