#!/usr/bin/python3
"""A save that fails, and whose temporary file then cannot be removed either, names that file.

Usage: test_save_leftovers.py <path-to-diagram> <source-dir>

diagram writes every output into a temporary file beside it and renames it over the name at the
end. When a step of that fails, the temporary file is removed; when the removal fails as well,
the file stays, and the message must say which file it is, so that the user can remove it. The
failures are real system calls made to fail by strace's fault injection, one call at a time:
the write, the commit to the disk, the rename, each alone (the temporary file is then removed
and the message names nothing more) and each followed by a failed removal.
"""

import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile

BOARD = "wKe1 wTa1h1 sKe8"

# (the call made to fail, the message's beginning after the output's name)
STEPS = [
    ("pwrite64", "write error: input/output error"),
    ("fsync", "write error: input/output error"),
    ("renameat", "cannot replace the file: input/output error"),
]
# The outputs: the PCX in the current folder, a PNG in a folder below it, whose temporary file
# is named with that folder.
TARGETS = [("out.pcx", ""), ("sub/out.png", "sub/")]


def Fail(message):
    print("FAIL: " + message, flush=True)
    sys.exit(1)


def Run(tool, work, inject, target):
    command = ["strace", "-f", "-qq", "-o", os.devnull]
    for call in inject:
        command += ["-e", "inject=%s:error=EIO:when=1" % call]
    command += [tool, "render", BOARD, "-o", target]
    # LeakSanitizer cannot look at a traced process (a sanitizer build says so and fails): the
    # leak check is left to the runs without strace.
    env = dict(os.environ)
    env["ASAN_OPTIONS"] = "detect_leaks=0:" + env.get("ASAN_OPTIONS", "")
    return subprocess.run(command, cwd=work, capture_output=True, text=True, timeout=60, env=env)


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    tool = os.path.abspath(sys.argv[1])
    if shutil.which("strace") is None:
        Fail("strace is missing (tools/install-deps.sh test)")
    for (call, reason), (target, folder) in [(s, t) for s in STEPS for t in TARGETS]:
        message = "%s: %s" % (target, reason)
        for removal_fails in (False, True):
            inject = [call] + (["unlinkat"] if removal_fails else [])
            with tempfile.TemporaryDirectory() as work:
                os.mkdir(os.path.join(work, "sub"))
                r = Run(tool, work, inject, target)
                what = "%s, %s failed%s" % (target, call, " and then unlinkat" if removal_fails else "")
                if r.returncode != 1:
                    Fail("%s: exit code %d, not 1 (%s)" % (what, r.returncode, r.stderr.strip()))
                if os.path.exists(os.path.join(work, target)):
                    Fail("%s: %s was written" % (what, target))
                left = sorted(os.path.relpath(p, work)
                              for p in glob.glob(os.path.join(work, "**", "*"), recursive=True)
                              if os.path.isfile(p))
                stderr = r.stderr.strip()
                if not removal_fails:
                    if left:
                        Fail("%s: files stayed behind: %s" % (what, left))
                    if stderr != "diagram: " + message:
                        Fail("%s: message %r" % (what, stderr))
                    continue
                if len(left) != 1 or not re.fullmatch(re.escape(folder) + r"~diagedit\d+-\d+\.tmp",
                                                      left[0]):
                    Fail("%s: expected one temporary file left, found %s" % (what, left))
                wanted = "diagram: %s; %s was left behind and could not be removed" % (message, left[0])
                if stderr != wanted:
                    Fail("%s: message %r, not %r" % (what, stderr, wanted))
                print("ok: %s: %s" % (what, stderr), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
