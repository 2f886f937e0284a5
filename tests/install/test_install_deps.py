#!/usr/bin/python3
"""Tests of tools/install-deps.sh with stand-ins for id, sudo, dpkg-query and apt-get first in
PATH, so that nothing is installed: as root, with password-less sudo, as a user without it, and
with nothing missing. Checked: what it says on which stream, its exit code, what apt-get was
asked, and that the line printed for a user without sudo is the one root would run.

Usage: test_install_deps.py SOURCE_DIR
Exits 0 when every case passed, 1 on the first failure.
"""

import os
import shlex
import subprocess
import sys
import tempfile

FAKES = {
    # Prints FAKE_UID for -u; the script asks nothing else.
    "id": '#!/bin/sh\necho "$FAKE_UID"\n',
    # Password-less sudo when FAKE_SUDO is 1: "sudo -n true" succeeds and commands run.
    "sudo": '#!/bin/sh\n[ "$FAKE_SUDO" = 1 ] || exit 1\n[ "$1" = -n ] && shift\nexec "$@"\n',
    # A package counts as installed when it is among the words of FAKE_INSTALLED.
    "dpkg-query": '#!/bin/sh\nfor a; do pkg=$a; done\nfor p in $FAKE_INSTALLED; do\n'
                  '  [ "$p" = "$pkg" ] && { printf "install ok installed"; exit 0; }\n'
                  'done\nexit 1\n',
    # Each call is one line of its arguments in FAKE_APT_LOG.
    "apt-get": '#!/bin/sh\necho "$@" >>"$FAKE_APT_LOG"\n',
}

GROUPS = ["format", "package"]  # clang-format; dpkg-dev file lintian
MISSING = ["clang-format", "dpkg-dev", "lintian"]
INSTALLED = "file"

# uid, password-less sudo, installed packages, exit code, installs (apt-get is called)
CASES = [
    ("root", 0, False, INSTALLED, 0, True),
    ("a user with password-less sudo", 1000, True, INSTALLED, 0, True),
    ("a user without sudo", 1000, False, INSTALLED, 1, False),
    ("root with nothing missing", 0, False, INSTALLED + " " + " ".join(MISSING), 0, False),
]

ROOT_LINE = "Install them as root: "


def Fail(message):
    print("FAIL: " + message, flush=True)
    sys.exit(1)


def Run(script, fakes, uid, sudo, installed):
    log = os.path.join(fakes, "apt.log")
    if os.path.exists(log):
        os.remove(log)
    env = dict(os.environ, PATH=fakes + ":/usr/bin:/bin", FAKE_UID=str(uid),
               FAKE_SUDO="1" if sudo else "0", FAKE_INSTALLED=installed, FAKE_APT_LOG=log)
    result = subprocess.run([script] + GROUPS, capture_output=True, env=env, timeout=60)
    calls = []
    if os.path.exists(log):
        with open(log) as f:
            calls = [line.split() for line in f]
    return result.returncode, result.stdout.decode(), result.stderr.decode(), calls


def InstallWords(calls):
    """The words of the apt-get install call, without the lock wait and the quiet flag, which
    change how it runs but not what it installs."""
    for call in calls:
        words = [w for w in call if w not in ("-qq", "-o", "DPkg::Lock::Timeout=600")]
        if words and words[0] == "install":
            return words
    return None


def main():
    if len(sys.argv) != 2:
        Fail("usage: test_install_deps.py SOURCE_DIR")
    script = os.path.join(os.path.abspath(sys.argv[1]), "tools", "install-deps.sh")
    with tempfile.TemporaryDirectory(prefix="diagedit_deps_") as fakes:
        for name, text in FAKES.items():
            path = os.path.join(fakes, name)
            with open(path, "w") as f:
                f.write(text)
            os.chmod(path, 0o755)
        installed_words = None
        printed_words = None
        for what, uid, sudo, installed, code, installs in CASES:
            got, out, err, calls = Run(script, fakes, uid, sudo, installed)
            if got != code:
                Fail("%s: exit code %d, expected %d (%s)" % (what, got, code, err.strip()))
            says_installing = "Installing" in out + err
            if says_installing != installs:
                Fail("%s: %s 'Installing' though it %s: %r" % (
                    what, "says" if says_installing else "does not say",
                    "installs" if installs else "installs nothing", out + err))
            if installs:
                if not calls or "update" not in calls[0]:
                    Fail("%s: apt-get was not asked to update first: %r" % (what, calls))
                words = InstallWords(calls)
                if words is None or sorted(words[-len(MISSING):]) != MISSING:
                    Fail("%s: apt-get install got %r, expected the packages %s"
                         % (what, calls, " ".join(MISSING)))
                installed_words = words
            elif calls:
                Fail("%s: apt-get was called: %r" % (what, calls))
            if code == 1:
                lines = [l for l in err.splitlines() if l.startswith(ROOT_LINE)]
                if len(lines) != 1:
                    Fail("%s: no line %r on standard error: %r" % (what, ROOT_LINE, err))
                commands = lines[0][len(ROOT_LINE):].split(" && ")
                if commands[0] != "apt-get update" or len(commands) != 2:
                    Fail("%s: the printed line is %r" % (what, lines[0]))
                printed_words = shlex.split(commands[1])[1:]
                if out:
                    Fail("%s: printed %r on standard output" % (what, out))
            print("ok: %s: exit code %d%s" % (what, code, ", installs" if installs else ""),
                  flush=True)
        # The line printed for root is the one the root path runs.
        if printed_words != installed_words:
            Fail("the printed line installs with %r, but as root the script runs %r"
                 % (printed_words, installed_words))
        print("ok: the printed line is the one root runs: apt-get " + " ".join(printed_words))
    print("PASS", flush=True)


if __name__ == "__main__":
    main()
