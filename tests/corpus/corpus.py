#!/usr/bin/python3
"""The corpus comparison: a fixed table of diagram command lines, every byte they give compared
with what a trusted build gave.

Usage: corpus.py [--record] [--group NAME ...] <path-to-diagram> <source-dir>

The cases are the table in cases.py (groups: help, usage, boards, refused, notations, convert,
bitmap, print, read, batch, errors, readme). Each case runs a copy of the program, made outside
its build folder, in a scratch folder of its own that holds copies of the data files of
<source-dir>/data, with a UTF-8 locale and TZ=UTC set; its
exit codes, standard output, standard error and every file it leaves in the folder (by sha256)
make its record (a stream not named there was empty). expected.txt beside this script holds
the records of the trusted build; short texts are held as they are, so that a failure shows
them as a diff.

Test mode (the default) runs every case and reports each one whose record differs from
expected.txt, with a diff of the record (a differing file shows as its line with the other
sha256); the folders of those cases are kept and named. Exits 0 when all agree, 1 otherwise.

--record runs the table twice, refuses cases whose two runs differ, and writes expected.txt.
With --group only those groups are run (and, with --record, only their records replaced; the
others stay as they were). After a deliberate change of the printed design (pieces, hatching,
captions), re-record the print outputs from the new build and review the diff:

    tests/corpus/corpus.py --record --group print build/diagram .
    git diff --stat tests/corpus/expected.txt

The full record of the build before a refactoring is made the same way without --group, from
that build and its source folder (whose data files it is run with).

Two things in the outputs are not the program's to decide, and are normalised before hashing:
the creation date that cairo writes into a PDF (/CreationDate) and into an EPS file
(%%CreationDate), and the path of the scratch folder in the messages (shown as $WORK).
"""

import difflib
import hashlib
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import cases  # noqa: E402  the table

EXPECTED = os.path.join(HERE, "expected.txt")
DATA_FILES = ("pieces.bit", "bigfont.fon", "pieces.vec", "chars.vec", "caption.vec",
              "caption.ttc")
LITERAL_LIMIT = 4096  # longer texts, and those that are not UTF-8 text, are held as sha256

PDF_DATE = re.compile(rb"(/CreationDate \(D:)[^)]*(\))")
EPS_DATE = re.compile(rb"^(%%CreationDate:)[^\r\n]*", re.M)


def Normalised(data):
    """The bytes with cairo's creation dates blanked (the file's length may change; the
    offsets in the PDF's cross-reference table stay as written, and so stay compared)."""
    if data.startswith(b"%PDF"):
        return PDF_DATE.sub(rb"\1(date)\2", data)
    if data.startswith(b"%!PS"):
        return EPS_DATE.sub(rb"\1 (date)", data)
    return data


def Digest(data):
    return "sha256 %s (%d bytes)" % (hashlib.sha256(data).hexdigest(), len(data))


def Printable(text):
    return all(ch in "\n\t" or (ch >= " " and ch != "\x7f") for ch in text)


def Stream(label, data):
    """The record lines of standard output or error: the text itself when short, else its
    sha256; nothing for an empty stream."""
    if not data:
        return []
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError:
        text = None
    if text is None or len(data) > LITERAL_LIMIT or not Printable(text):
        return ["%s: %s" % (label, Digest(Normalised(data)))]
    lines = ["%s:" % label] + ["  | " + line for line in text.split("\n")]
    if text.endswith("\n"):
        lines.pop()
    else:
        lines.append("  \\ no newline at the end")
    return lines


def Word(arg):
    """An argument as a shell would take it back: quoted, and in $'...' with escapes when it
    holds control characters or bytes that are not UTF-8, so that a record stays one line."""
    text = (arg if isinstance(arg, bytes) else arg.encode("utf-8", "surrogateescape")).decode(
        "utf-8", "surrogateescape")
    if all(" " <= ch != "\x7f" and not "\udc80" <= ch <= "\udcff" for ch in text):
        return shlex.quote(text)
    named = {"\n": "\\n", "\r": "\\r", "\t": "\\t", "\\": "\\\\", "'": "\\'"}
    shown = ""
    for ch in text:
        if ch in named:
            shown += named[ch]
        elif "\udc80" <= ch <= "\udcff":
            shown += "\\x%02x" % (ord(ch) - 0xDC00)
        elif ch < " " or ch == "\x7f":
            shown += "\\x%02x" % ord(ch)
        else:
            shown += ch
    return "$'" + shown + "'"


def Shown(args):
    return " ".join(Word(a) for a in args)


def Bytes(value, work):
    if isinstance(value, bytes):
        return value.replace(b"$WORK", work.encode())
    return value.replace("$WORK", work).encode("utf-8", "surrogateescape")


def Environment():
    env = dict(os.environ)
    for name in list(env):
        if name.startswith("LC_") or name in ("LANG", "LANGUAGE", "COLUMNS", "LINES"):
            del env[name]
    env.update(LANG="C.UTF-8", LC_ALL="C.UTF-8", TZ="UTC")
    return env


def Scratch(root, case, source):
    """The case's folder: the data files (less those the case removes), its files and
    folders."""
    work = os.path.join(root, case.group + "-" + re.sub(r"[^A-Za-z0-9_.-]", "_", case.name))
    os.mkdir(work)
    for name in DATA_FILES:
        if name not in case.remove:
            shutil.copy(os.path.join(source, "data", name), work)
    for folder in case.dirs:
        os.makedirs(os.path.join(work, folder))
    for name, content in case.files.items():
        with open(os.path.join(work, name), "wb") as f:
            f.write(Bytes(content, work))
    return work


def Snapshot(work):
    """Every file and folder under work: relative name -> bytes, or None for a folder."""
    found = {}
    for top, folders, files in os.walk(work):
        for name in folders:
            path = os.path.join(top, name)
            found[os.path.relpath(path, work)] = None
        for name in files:
            path = os.path.join(top, name)
            rel = os.path.relpath(path, work)
            if os.path.islink(path):
                found[rel] = b"link -> " + os.readlink(path).encode()
            else:
                with open(path, "rb") as f:
                    found[rel] = f.read()
    return found


def RunCase(case, tool, source, root):
    """The record of one case (a list of lines) and its folder."""
    work = Scratch(root, case, source)
    before = Snapshot(work)
    lines = ["== %s/%s" % (case.group, case.name)]
    env = Environment()
    for step in case.steps:
        if isinstance(step, cases.Cut):
            with open(os.path.join(work, step.source), "rb") as f:
                data = bytearray(f.read())
            data = data[:step.length] if step.length is not None else data
            for at, value in step.bytes.items():
                data[at] = value
            with open(os.path.join(work, step.target), "wb") as f:
                f.write(bytes(data))
            lines.append("# %s" % step)
            continue
        args = [Bytes(a, work) for a in step.args]
        stdin = step.stdin
        shown = "$ diagram " + Shown(step.args)
        if isinstance(stdin, str) and stdin.startswith("@"):
            with open(os.path.join(work, stdin[1:]), "rb") as f:
                stdin = f.read()
            shown += " < " + step.stdin[1:]
        elif stdin is not None:
            stdin = Bytes(stdin, work)
            shown += " < (%s)" % Digest(stdin)
        lines.append(shown)
        result = subprocess.run([b"diagram"] + args, executable=tool, cwd=work, env=env,
                                input=stdin if stdin is not None else b"",
                                capture_output=True, timeout=300)
        place = work.encode()
        lines.append("exit %d" % result.returncode)
        lines += Stream("stdout", result.stdout.replace(place, b"$WORK"))
        lines += Stream("stderr", result.stderr.replace(place, b"$WORK"))
    after = Snapshot(work)
    for name in sorted(after):
        if name in before and before[name] == after[name]:
            continue
        if after[name] is None:
            lines.append("folder %s" % name)
        else:
            lines.append("file %s %s" % (name, Digest(Normalised(after[name]))))
    for name in sorted(set(before) - set(after)):
        lines.append("gone %s" % name)
    return lines, work


def ReadExpected():
    """The records of expected.txt by case name, in their order."""
    records, current = {}, None
    with open(EXPECTED, encoding="utf-8") as f:
        for line in f.read().split("\n"):
            if line.startswith("== "):
                current = line[3:]
                records[current] = [line]
            elif current is not None and line:
                records[current].append(line)
    return records


def WriteExpected(records):
    with open(EXPECTED, "w", encoding="utf-8") as f:
        f.write("# The records of tests/corpus/cases.py, written by corpus.py --record.\n")
        for lines in records.values():
            f.write("\n".join(lines) + "\n\n")


def Selected(groups):
    table = cases.Table()
    names = [c.group + "/" + c.name for c in table]
    twice = sorted({n for n in names if names.count(n) > 1})
    if twice:
        sys.exit("corpus: cases named twice in cases.py: %s" % ", ".join(twice))
    unknown = set(groups) - {c.group for c in table}
    if unknown:
        sys.exit("corpus: no such group: %s" % ", ".join(sorted(unknown)))
    return [c for c in table if not groups or c.group in groups]


def Record(table, tool, source, root, groups):
    records = ReadExpected() if groups and os.path.exists(EXPECTED) else {}
    unstable = []
    fresh = {}
    for case in table:
        first, _ = RunCase(case, tool, source, os.path.join(root, "1"))
        second, _ = RunCase(case, tool, source, os.path.join(root, "2"))
        if first != second:
            unstable.append(case)
            print("UNSTABLE %s/%s" % (case.group, case.name))
            sys.stdout.writelines(line + "\n" for line in difflib.unified_diff(
                first, second, "first run", "second run", lineterm=""))
        fresh[first[0][3:]] = first
    if unstable:
        print("corpus: %d cases gave different records in two runs; nothing written"
              % len(unstable))
        return 1
    if groups:
        # The recorded groups take their place in the table's order; others stay as they were.
        order = [c.group + "/" + c.name for c in cases.Table()]
        kept = {n: r for n, r in records.items() if n.split("/")[0] not in groups}
        kept.update(fresh)
        fresh = {n: kept[n] for n in order if n in kept}
    WriteExpected(fresh)
    print("corpus: recorded %d cases into %s" % (len(table), EXPECTED))
    return 0


def Compare(table, tool, source, root, groups):
    expected = ReadExpected()
    differing = []
    counts = {}
    for case in table:
        name = case.group + "/" + case.name
        counts[case.group] = counts.get(case.group, 0) + 1
        got, work = RunCase(case, tool, source, root)
        want = expected.get(name)
        if want == got:
            shutil.rmtree(work)
            continue
        differing.append(name)
        print("DIFFERS %s (its folder is kept: %s)" % (name, work))
        if want is None:
            print("  not in expected.txt: record it with --record")
        sys.stdout.writelines(line + "\n" for line in difflib.unified_diff(
            want or [], got, "expected", "this build", lineterm=""))
    names = {c.group + "/" + c.name for c in table}
    stale = [n for n in expected if n not in names and (not groups or n.split("/")[0] in groups)]
    for name in stale:
        print("MISSING %s: in expected.txt, not in cases.py (record again)" % name)
    print("corpus: %d cases (%s); %d differ, %d recorded but not in the table"
          % (len(table), ", ".join("%s %d" % kv for kv in counts.items()), len(differing),
             len(stale)))
    if differing or stale:
        return 1
    print("PASS")
    return 0


def main():
    sys.stdout.reconfigure(errors="backslashreplace")
    args = sys.argv[1:]
    record = "--record" in args
    args = [a for a in args if a != "--record"]
    groups = []
    while "--group" in args:
        at = args.index("--group")
        groups.append(args[at + 1])
        del args[at:at + 2]
    if len(args) != 2:
        sys.exit("usage: corpus.py [--record] [--group NAME ...] <path-to-diagram> <source-dir>")
    tool, source = os.path.abspath(args[0]), os.path.abspath(args[1])
    table = Selected(groups)
    root = tempfile.mkdtemp(prefix="diagram_corpus_")
    # A copy outside the build folder, whose data files are those of the case's folder alone:
    # the program in its build folder would take the checkout's for those a case removes.
    os.mkdir(os.path.join(root, "program"))
    tool = shutil.copy(tool, os.path.join(root, "program", "diagram"))
    if record:
        os.mkdir(os.path.join(root, "1"))
        os.mkdir(os.path.join(root, "2"))
        code = Record(table, tool, source, root, groups)
        shutil.rmtree(root, ignore_errors=True)
    else:
        code = Compare(table, tool, source, root, groups)
        if code == 0:
            shutil.rmtree(root, ignore_errors=True)
    sys.exit(code)


if __name__ == "__main__":
    main()
