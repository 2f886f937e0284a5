#!/usr/bin/python3
"""Tests of tools/format.sh on a small tree of its own in a temporary folder, which is no git
checkout: the script (a copy in its tools/) with the repository's .clang-format, and C++ files
under src/, tests/ and bench/, one of them not formatted, beside files it must leave alone.

  --check   fails, names the unformatted file and only it, changes nothing;
  format    formats that file as clang-format does, leaves the other files as they were,
            and --check passes afterwards;
  a .clang-format that clang-format cannot read makes both fail.

Usage: test_format.py SOURCE_DIR
Exits 0 when every case passed, 1 on the first failure.
"""

import os
import shutil
import subprocess
import sys
import tempfile

FORMATTED = "int Answer() {\n  return 42;\n}\n"
FILES = {
    "src/graphics/draw.cpp": "int  Answer( ) {return 42;}\n",  # not formatted
    "src/graphics/draw.h": FORMATTED,
    "tests/graphics/draw_test.cpp": FORMATTED,
    "bench/draw_bench.cpp": FORMATTED,
    # Not C++ or not under the three folders: never touched.
    "src/notes.txt": "int  x ;\n",
    "tools/generated.cpp": "int  x ;\n",
}
UNFORMATTED = "src/graphics/draw.cpp"


def Fail(message):
    print("FAIL: " + message, flush=True)
    sys.exit(1)


def Contents(root):
    found = {}
    for folder, _, names in os.walk(root):
        for name in names:
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8", errors="replace") as f:
                found[os.path.relpath(path, root)] = f.read()
    return found


def Run(root, *words):
    result = subprocess.run([os.path.join(root, "tools", "format.sh")] + list(words),
                            capture_output=True, timeout=60, cwd=root,
                            env=dict(os.environ, GIT_DIR=os.path.join(root, "no-git")))
    return result.returncode, (result.stdout + result.stderr).decode()


def main():
    if len(sys.argv) != 2:
        Fail("usage: test_format.py SOURCE_DIR")
    source = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory(prefix="diagedit_format_") as root:
        os.mkdir(os.path.join(root, "tools"))
        shutil.copy(os.path.join(source, "tools", "format.sh"), os.path.join(root, "tools"))
        shutil.copy(os.path.join(source, ".clang-format"), root)
        for path, text in FILES.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), "w") as f:
                f.write(text)
        before = Contents(root)

        code, output = Run(root, "--check")
        if code == 0:
            Fail("--check passed on a tree with an unformatted file: " + output)
        named = [p for p in FILES if p in output]
        if named != [UNFORMATTED]:
            Fail("--check named %r, expected only %s: %s" % (named, UNFORMATTED, output))
        if Contents(root) != before:
            Fail("--check changed files")
        print("ok: --check fails and names only %s" % UNFORMATTED, flush=True)

        code, output = Run(root)
        if code != 0:
            Fail("formatting failed with code %d: %s" % (code, output))
        after = Contents(root)
        changed = sorted(p for p in before if after[p] != before[p])
        if changed != [UNFORMATTED] or after[UNFORMATTED] != FORMATTED:
            Fail("formatting changed %r to %r, expected only %s to %r" % (
                changed, {p: after[p] for p in changed}, UNFORMATTED, FORMATTED))
        code, output = Run(root, "--check")
        if code != 0:
            Fail("--check fails after formatting: " + output)
        print("ok: formatting changes only %s, and --check passes then" % UNFORMATTED,
              flush=True)

        with open(os.path.join(root, ".clang-format"), "w") as f:
            f.write("BasedOnStyle: NoSuchStyle\nColumnLimit: [\n")
        for words in ((), ("--check",)):
            code, output = Run(root, *words)
            if code == 0:
                Fail("format.sh %s passed though clang-format cannot read .clang-format: %s"
                     % (" ".join(words), output))
        print("ok: a .clang-format that clang-format cannot read fails both", flush=True)
    print("PASS", flush=True)


if __name__ == "__main__":
    main()
