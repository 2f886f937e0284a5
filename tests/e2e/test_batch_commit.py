#!/usr/bin/python3
"""A batch commits its files to the disk together, a single render commits its one file.

Usage: test_batch_commit.py <path-to-diagram> <source-dir>

Every output is written into a temporary file beside it and renamed over its name when it is
complete. A single render commits that file (fsync) before the rename. A batch of many files
does not wait for the disk once a file: its files take their names as each is done, and after
the last one the whole file system is committed at once (syncfs), before the tool says it is
done. The system calls are watched with strace; a failed commit is a real syncfs made to fail by
strace's fault injection, and the tool must say so and end with status 1.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

POSITIONS = ["wK%s%d sKh8" % ("abcdefgh"[i % 8], 1 + i // 8) for i in range(24)]


def Fail(message):
    print("FAIL: " + message, flush=True)
    sys.exit(1)


def Traced(tool, work, args, extra=()):
    """The tool under strace -f, its commits and renames logged; (result, [(call, text)])."""
    log = os.path.join(work, "strace.log")
    command = ["strace", "-f", "-qq", "-o", log, "-e", "trace=fsync,fdatasync,syncfs,renameat"]
    command += list(extra) + [tool] + args
    # LeakSanitizer cannot look at a traced process: the leak check is left to untraced runs.
    env = dict(os.environ)
    env["ASAN_OPTIONS"] = "detect_leaks=0:" + env.get("ASAN_OPTIONS", "")
    r = subprocess.run(command, cwd=work, capture_output=True, text=True, timeout=120, env=env)
    calls = []
    with open(log) as f:
        for line in f:
            m = re.match(r"\d+ +(\w+)\((.*)", line)
            if m:
                calls.append((m.group(1), m.group(2)))
    return r, calls


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    tool = os.path.abspath(sys.argv[1])
    if shutil.which("strace") is None:
        Fail("strace is missing (tools/install-deps.sh test)")

    # A single render: its file committed, then renamed.
    with tempfile.TemporaryDirectory() as work:
        r, calls = Traced(tool, work, ["render", POSITIONS[0], "-o", "one.pdf"])
        names = [c for c, _ in calls]
        if r.returncode != 0 or names != ["fsync", "renameat"]:
            Fail("a single render: exit %d, calls %s (%s)" % (r.returncode, names, r.stderr))
        print("ok: a single render commits its file before the rename", flush=True)

    # Batches of each kind of output, in one process and in three workers: no file committed
    # by itself, one commit of the file system after the last rename.
    for kind in ("pcx", "png", "pdf", "svg"):
        for jobs in ("1", "3"):
            with tempfile.TemporaryDirectory() as work:
                with open(os.path.join(work, "batch.txt"), "w") as f:
                    f.write("\n".join(POSITIONS) + "\n")
                r, calls = Traced(tool, work, ["render", "--batch", "batch.txt", "-d", "out",
                                               "-t", kind, "-j", jobs, "--no-progress"])
                what = "a batch of %d %s files in %s process(es)" % (len(POSITIONS), kind, jobs)
                names = [c for c, _ in calls]
                if r.returncode != 0:
                    Fail("%s: exit %d (%s)" % (what, r.returncode, r.stderr))
                if "fsync" in names or "fdatasync" in names:
                    Fail("%s: files committed one by one: %s" % (what, names))
                if names.count("renameat") != len(POSITIONS):
                    Fail("%s: %d renames" % (what, names.count("renameat")))
                if names[-1] != "syncfs" or names.count("syncfs") != 1:
                    Fail("%s: the calls end %s, not in one syncfs" % (what, names[-3:]))
                files = sorted(os.listdir(os.path.join(work, "out")))
                if len(files) != len(POSITIONS) or any(n.startswith("~") for n in files):
                    Fail("%s: the folder holds %s" % (what, files))
                print("ok: %s: %d renames, then one syncfs" % (what, len(POSITIONS)), flush=True)

    # The commit fails: the tool says so, and the status says the batch failed.
    with tempfile.TemporaryDirectory() as work:
        with open(os.path.join(work, "batch.txt"), "w") as f:
            f.write("\n".join(POSITIONS[:4]) + "\n")
        r, _ = Traced(tool, work, ["render", "--batch", "batch.txt", "-d", "out", "-t", "pdf",
                                   "--no-progress"], ["-e", "inject=syncfs:error=EIO"])
        wanted = "diagram: the files written could not be committed to disk: input/output error"
        if r.returncode != 1 or r.stderr.strip() != wanted:
            Fail("a failed commit: exit %d, said %r" % (r.returncode, r.stderr))
        print("ok: a failed commit: %s" % wanted, flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
