#!/usr/bin/python3
"""The shell examples of README.md and doc/*.md, run as a reader would type them, their output
compared with the text.

Usage: test_doc_examples.py <path-to-diagram> <path-to-diagedit> <source-dir> [FILE.md...]

The convention (doc/development.md tells it to writers):
  ```sh           an example that is run: a line starting with "$ " is a command, continued on
                  the next line after a trailing "\\" and over the lines of a here-document
                  ("<<'EOF'" .. "EOF"); the lines up to the next command are what it prints,
                  standard output and standard error as a terminal shows them;
  ```sh-bench     figures of a run of make bench: not run, not compared;
  ```sh-untested  commands that cannot run here (they install packages, build, open a window
                  or serve a page): not run.
A "$ " line anywhere else (another kind of block, or an indented block) is an error, so that no
example escapes the test.

The examples of one file run in order, each command in its own bash, in one empty folder made
for the file, on a terminal of 80 columns (so ls prints columns as it does for the reader), with
diagram and diagedit of the build on PATH under those names, LC_ALL=C.UTF-8 and nothing of the
caller's locale. A picture that a file shows (![..](NAME.png)) and that its examples make under
that name must be the picture the examples made, pixel for pixel; every link to a page of the
checkout must lead to a file, and to a heading of it where it names one.

Every mismatch is reported; exits 0 when every example printed what its text shows, else 1.
"""

import difflib
import errno
import fcntl
import glob
import os
import pty
import re
import select
import shutil
import struct
import subprocess
import sys
import tempfile
import termios
import time

RUN, SKIPPED = "sh", ("sh-bench", "sh-untested")
HEREDOC = re.compile(r"<<-?\s*(['\"]?)([A-Za-z_]\w*)\1")
PICTURE = re.compile(r"!\[[^\]]*\]\(([^)\s]+\.png)\)")


class Example:
    def __init__(self, path, line, command):
        self.path, self.line, self.command, self.expected = path, line, command, []


def Examples(path, problems):
    """The commands of the runnable blocks of one Markdown file, with the output each shows."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    examples = []
    kind = None  # the info word of the open fence, None outside a fence
    current = None  # the example of the open block that the next output line belongs to
    i = 0
    while i < len(lines):
        text = lines[i]
        fence = re.match(r"^(\s*)```(\S*)", text)
        if fence:
            kind = (fence.group(2) or "") if kind is None else None
            current = None
            if kind is not None and kind != RUN and kind not in SKIPPED and kind.startswith("sh"):
                problems.append("%s:%d: unknown kind of example ```%s (sh, %s)"
                                % (path, i + 1, kind, ", ".join(SKIPPED)))
        elif kind == RUN:
            if text.startswith("$ "):
                current = Example(path, i + 1, text[2:])
                end = HEREDOC.search(text)
                while current.command.endswith("\\") and i + 1 < len(lines):
                    i += 1
                    current.command += "\n" + lines[i]
                if end:
                    while i + 1 < len(lines):
                        i += 1
                        current.command += "\n" + lines[i]
                        if lines[i] == end.group(2):
                            break
                examples.append(current)
            elif current is not None:
                current.expected.append(text)
            elif text.strip():
                problems.append("%s:%d: output before the first command of its block"
                                % (path, i + 1))
        elif kind is None or kind not in SKIPPED:
            if re.match(r"^\s*\$ ", text):
                problems.append("%s:%d: a command outside a ```sh block, which the test would "
                                "not run: %s" % (path, i + 1, text.strip()))
        i += 1
    if kind is not None:
        problems.append("%s: a fence is not closed" % path)
    return examples


def Normal(text):
    lines = [line.rstrip() for line in text.replace("\r\n", "\n").split("\n")]
    while lines and not lines[-1]:
        lines.pop()
    return lines


def RunOnTerminal(command, cwd, env):
    """What the command prints on a terminal of 24 x 80, standard output and error together."""
    master, slave = pty.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 80, 0, 0))
    process = subprocess.Popen(["/bin/bash", "-c", command], cwd=cwd, env=env,
                               stdin=subprocess.DEVNULL, stdout=slave, stderr=slave,
                               start_new_session=True)
    os.close(slave)
    output = b""
    deadline = time.monotonic() + 120  # a hung example fails instead of hanging the suite
    while True:
        ready, _, _ = select.select([master], [], [], 1)
        if ready:
            try:
                chunk = os.read(master, 65536)
            except OSError as e:
                if e.errno != errno.EIO:
                    raise
                chunk = b""
            if not chunk:
                break
            output += chunk
        elif process.poll() is not None or time.monotonic() > deadline:
            break
    os.close(master)
    try:
        process.wait(timeout=max(1, deadline - time.monotonic()))
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, 9)
        process.wait()
        output += b"\n[the example did not end within two minutes]\n"
    return output.decode("utf-8", "replace")


def SamePicture(made, shown):
    from PIL import Image  # the picture check alone needs Pillow
    with Image.open(made) as a, Image.open(shown) as b:
        if a.size != b.size:
            return "%d x %d pixels, the example makes %d x %d" % (b.size + a.size)
        if a.convert("RGBA").tobytes() != b.convert("RGBA").tobytes():
            return "its pixels differ from those the example makes"
    return None


def RunFile(path, bin_folder, source, problems):
    examples = Examples(path, problems)
    if not examples:
        return 0
    work = tempfile.mkdtemp(prefix="doc_examples_")
    home = tempfile.mkdtemp(prefix="doc_examples_home_")
    env = {"PATH": bin_folder + ":/usr/local/bin:/usr/bin:/bin", "LC_ALL": "C.UTF-8",
           "HOME": home, "TERM": "dumb", "COLUMNS": "80", "TZ": "UTC"}
    name = os.path.relpath(path, source)
    try:
        for example in examples:
            got = Normal(RunOnTerminal(example.command, work, env))
            want = Normal("\n".join(example.expected))
            if got != want:
                diff = "\n".join(difflib.unified_diff(want, got, "the text", "printed", lineterm="",
                                                      n=2))
                problems.append("%s:%d: $ %s\n%s" % (name, example.line, example.command, diff))
        with open(path, encoding="utf-8") as f:
            shown = PICTURE.findall(f.read())
        for picture in shown:
            made = os.path.join(work, os.path.basename(picture))
            if not os.path.isfile(made) or picture.startswith(("/", "http")):
                continue
            fault = SamePicture(made, os.path.join(os.path.dirname(path), picture))
            if fault:
                problems.append("%s: the picture %s is stale: %s (run its example in %s to "
                                "make it anew)" % (name, picture, fault,
                                                   os.path.dirname(name) or "."))
    finally:
        shutil.rmtree(work, ignore_errors=True)
        shutil.rmtree(home, ignore_errors=True)
    return len(examples)


def FuzzTargets(source, problems):
    """Every fuzz target is named where the development notes list them, and no other."""
    path = os.path.join(source, "doc", "development.md")
    targets = {os.path.basename(p)[:-4] for p in glob.glob(os.path.join(source, "tests", "fuzz",
                                                                         "fuzz_*.cpp"))}
    with open(path, encoding="utf-8") as f:
        named = set(re.findall(r"`(fuzz_[a-z_]+)`", f.read())) - {"fuzz_NAME"}
    for missing in sorted(targets - named):
        problems.append("doc/development.md does not name the fuzz target %s" % missing)
    for extra in sorted(named - targets):
        problems.append("doc/development.md names %s, which tests/fuzz does not have" % extra)


def Anchor(heading):
    """The anchor a Markdown renderer gives a heading, as GitHub makes it."""
    text = re.sub(r"[^\w\- ]", "", heading.strip().lower())
    return text.replace(" ", "-")


def Links(path, problems):
    """Every link to a page of the checkout leads to a file, and to a heading there."""
    with open(path, encoding="utf-8") as f:
        text = re.sub(r"```.*?```", "", f.read(), flags=re.S)
    for target in re.findall(r"\]\(([^)\s]+)\)", text):
        if re.match(r"^[a-z]+:", target):
            continue
        name, _, anchor = target.partition("#")
        linked = os.path.normpath(os.path.join(os.path.dirname(path), name)) if name else path
        if not os.path.exists(linked):
            problems.append("%s: the link %s leads to no file" % (path, target))
        elif anchor and linked.endswith(".md"):
            with open(linked, encoding="utf-8") as f:
                headings = [Anchor(h) for h in re.findall(r"^#+ (.*)$", f.read(), flags=re.M)]
            if anchor not in headings:
                problems.append("%s: the link %s leads to no heading" % (path, target))


def main():
    if len(sys.argv) < 4:
        print("usage: test_doc_examples.py DIAGRAM DIAGEDIT SOURCE_DIR [FILE.md...]")
        sys.exit(2)
    diagram, diagedit, source = (os.path.abspath(a) for a in sys.argv[1:4])
    files = [os.path.abspath(f) for f in sys.argv[4:]] or (
        [os.path.join(source, "README.md")] + sorted(glob.glob(os.path.join(source, "doc",
                                                                             "*.md"))))
    bin_folder = tempfile.mkdtemp(prefix="doc_examples_bin_")
    os.symlink(diagram, os.path.join(bin_folder, "diagram"))
    os.symlink(diagedit, os.path.join(bin_folder, "diagedit"))
    problems = []
    count = 0
    try:
        for path in files:
            Links(path, problems)
            ran = RunFile(path, bin_folder, source, problems)
            print("%s: %d examples" % (os.path.relpath(path, source), ran), flush=True)
            count += ran
        if not sys.argv[4:]:
            FuzzTargets(source, problems)
    finally:
        shutil.rmtree(bin_folder, ignore_errors=True)
    for problem in problems:
        print("FAIL: " + problem + "\n", flush=True)
    print("%d examples in %d files, %d problems" % (count, len(files), len(problems)))
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
