#!/usr/bin/python3
"""Tests of the installed editor: the files an install lays out, the Debian package, the
manual pages and the desktop entry, and the installed editor itself in a real X window.

Usage: test_install.py CHECK BUILD_DIR SOURCE_DIR WITH_DIAGRAM
  CHECK         layout | window | buildtree | package | manpages | desktop | uninstall
  WITH_DIAGRAM  1 when the build has the command-line tool, else 0

Every install goes into a temporary folder (DESTDIR, dpkg -x), never into the machine itself.

  layout    cmake --install into a temporary DESTDIR with prefix /usr/local: exactly the files
            of the table in ExpectedFiles, with their modes, the data files equal to data/; the
            installed diagram renders a position in an empty folder and reads it back, and
            with its installed pieces.bit removed finds none (not the checkout's);
  window    the editor installed so, started through a link from another folder, starts
            under Xvfb in an empty folder, shows its pieces (the screen compared pixel by
            pixel with one painted from data/), places a king,
            saves diag.PCX into that folder (compared with a diagram composed from data/) and
            ends with code 0; started again on diag.PCX, it shows the saved board; it notes no
            missing data file, and once the installed
            bigfont.fon is removed, notes it missing there and names the installed folder;
  buildtree the editor of the build folder, which has no installed copies beside it, started
            in an empty folder shows blank pictures and notes the three missing files;
  package   cpack builds the .deb, whose files (dpkg -c) are the same table under /usr, owned
            by root, with the run-time libraries among its dependencies; the editor unpacked
            from it with dpkg -x starts in an empty folder and shows its pieces, and the
            unpacked diagram renders there;
  manpages  groff -ww and man -l render every installed page without a warning, with every
            section of a manual page, and each page tells of every command and long option
            that its program's --help lists;
  desktop   desktop-file-validate accepts the installed desktop entry;
  uninstall make install, then make uninstall, in the cases of UNINSTALL_CASES: the prefix is
            left as it was found, every folder that was there before still there (empty ones
            too) and every folder the install created gone, but for the folders that hold a
            file put there after the install.

Exits 0 when the check passed, 1 on the first failure.
"""

import gzip
import os
import re
import shutil
import stat
import subprocess
import sys
import tempfile

SOURCE_DIR = os.path.abspath(sys.argv[3]) if len(sys.argv) == 5 else ""
sys.path.insert(0, os.path.join(SOURCE_DIR, "tests", "e2e"))
import test_editor_window as e2e  # noqa: E402  (the window driving and the painted screens)

ICON_SIZES = (16, 32, 48, 64, 128, 256)
DATA_FILES = ("small.bit", "pieces.bit", "bigfont.fon")
# The outlines of the print outputs, installed beside them (the editor notes none missing at start).
INSTALLED_DATA = DATA_FILES + ("pieces.vec", "chars.vec", "caption.vec", "caption.ttc")


def Fail(message):
    e2e.Fail(message)


def ExpectedFiles(with_diagram):
    """The installed files below the prefix, each with its mode."""
    programs = ["diagedit"] + (["diagram"] if with_diagram else [])
    files = {"bin/" + p: 0o755 for p in programs}
    files.update({"share/man/man1/%s.1.gz" % p: 0o644 for p in programs})
    files.update({"share/diagedit/" + name: 0o644 for name in INSTALLED_DATA})
    files["share/applications/diagedit.desktop"] = 0o644
    files.update({"share/icons/hicolor/%dx%d/apps/diagedit.png" % (n, n): 0o644
                  for n in ICON_SIZES})
    files.update({"share/doc/diagedit/" + name: 0o644
                  for name in ("README.md", "LICENSE", "NOTICE", "copyright", "changelog.gz")})
    files.update({"share/doc/diagedit/doc/" + name: 0o644
                  for name in os.listdir(os.path.join(SOURCE_DIR, "doc"))
                  if name.endswith((".md", ".png"))})
    return files


def Run(command, **options):
    result = subprocess.run(command, capture_output=True, timeout=120, **options)
    if result.returncode != 0:
        Fail("%s failed with code %d: %s" % (" ".join(command), result.returncode,
                                            (result.stderr or result.stdout).decode().strip()))
    return result


def Install(build_dir, destdir, prefix="/usr/local"):
    """cmake --install into destdir; the path of the installed prefix."""
    env = dict(os.environ, DESTDIR=destdir)
    Run(["cmake", "--install", build_dir, "--prefix", prefix], env=env)
    return os.path.join(destdir, prefix.lstrip("/"))


def Differences(found, expected, where):
    missing = sorted(set(expected) - set(found))
    extra = sorted(set(found) - set(expected))
    problems = []
    if missing:
        problems.append("missing in %s: %s" % (where, " ".join(missing)))
    if extra:
        problems.append("not expected in %s: %s" % (where, " ".join(extra)))
    return problems


def CheckLayout(build_dir, with_diagram):
    destdir = tempfile.mkdtemp(prefix="diagedit_install_")
    try:
        prefix = Install(build_dir, destdir)
        found = {}
        for folder, _, names in os.walk(destdir):
            for name in names:
                path = os.path.join(folder, name)
                found[os.path.relpath(path, destdir)] = stat.S_IMODE(os.lstat(path).st_mode)
        expected = {"usr/local/" + path: mode for path, mode in ExpectedFiles(with_diagram).items()}
        problems = Differences(found, expected, "the DESTDIR")
        problems += ["%s has mode %o, expected %o" % (p, found[p], m)
                     for p, m in sorted(expected.items()) if p in found and found[p] != m]
        for name in INSTALLED_DATA:
            with open(os.path.join(prefix, "share", "diagedit", name), "rb") as a, \
                    open(os.path.join(SOURCE_DIR, "data", name), "rb") as b:
                if a.read() != b.read():
                    problems.append("the installed %s differs from data/%s" % (name, name))
        if problems:
            Fail("; ".join(problems))
        print("ok: %d files, as the table has them" % len(found), flush=True)
        if with_diagram:
            CheckInstalledDiagram(os.path.join(prefix, "bin", "diagram"), destdir)
    finally:
        shutil.rmtree(destdir, ignore_errors=True)


def CheckInstalledDiagram(program, scratch):
    """The installed command-line tool renders in an empty folder with the installed data."""
    work = os.path.join(scratch, "diagram_work")
    os.mkdir(work)
    Run([program, "render", "wKe1 sKe8", "-o", "study.pcx"], cwd=work)
    board = {(r, c): (3, 0, 0, 0) for r in range(8) for c in range(8)}
    board[(0, 4)] = (0, 0, 0, 0)
    board[(7, 4)] = (2, 0, 0, 0)
    e2e.CheckDiagram(e2e.ReadData(SOURCE_DIR), board, os.path.join(work, "study.pcx"))
    if os.listdir(work) != ["study.pcx"]:
        Fail("the folder holds %s, expected only study.pcx" % " ".join(os.listdir(work)))
    print("ok: the installed diagram renders in an empty folder", flush=True)
    # Reading the picture back needs the data files that drew it: the installed ones.
    text = Run([program, "read", "--format", "list", "study.pcx"], cwd=work).stdout.decode()
    if text.strip() != "wKe1 sKe8":
        Fail("diagram read gives %r, expected 'wKe1 sKe8'" % text)
    print("ok: the installed diagram reads its picture back in that folder", flush=True)
    # Its data are the installed ones alone, never those of the checkout it was built from.
    os.remove(os.path.join(os.path.dirname(program), "..", "share", "diagedit", "pieces.bit"))
    result = subprocess.run([program, "render", "wKe1", "-o", "again.pcx"], cwd=work,
                            capture_output=True, timeout=120)
    if result.returncode != 1 or b"pieces.bit: no such file" not in result.stderr:
        Fail("the installed diagram without its installed pieces.bit: code %d, %r"
             % (result.returncode, result.stderr))
    print("ok: the installed diagram without its pieces.bit finds none elsewhere", flush=True)


# ---- the installed editor in a window


class EmptyFolderSession(e2e.Session):
    """The editor started in a folder that holds nothing; its log is kept elsewhere."""

    def __init__(self, editor, data, workdir, logdir, display, args=()):
        self.data, self.workdir, self.logpath = data, workdir, os.path.join(logdir, "editor.log")
        env = dict(os.environ, DISPLAY=display, SDL_VIDEODRIVER="x11")
        env.pop("WAYLAND_DISPLAY", None)
        with open(self.logpath, "wb") as log:
            self.proc = subprocess.Popen([editor] + list(args), cwd=workdir, env=env, stdout=log,
                                         stderr=log)
        e2e.PROCESSES.append(self.proc)
        os.environ["DISPLAY"] = display
        found = e2e.Run(["xdotool", "search", "--sync", "--onlyvisible", "--pid",
                         str(self.proc.pid), "--name", "^Diagrammeditor$"])
        if found is None or found.returncode != 0 or not found.stdout.split():
            Fail("the window 'Diagrammeditor' did not appear (editor %s)" % self.State())
        self.window = e2e.Window(int(found.stdout.split()[0]))
        self.window.Move(*e2e.PARK)
        e2e.Run(["xdotool", "windowfocus", "--sync", str(self.window.wid)])
        self.board = {(r, c): (3, 0, 0, 0) for r in range(8) for c in range(8)}
        self.look = {"board": self.board, "mode": 0, "color": 0, "rotation": 0, "piece": 0,
                     "line": "K", "cursor": 2, "prompt": None, "confirm": False}

    def Log(self):
        with open(self.logpath, "rb") as f:
            return f.read().decode(errors="replace")


def RunInstalledEditor(editor, scratch, save, installed=True, note=None, reopen=False):
    """Starts editor in an empty folder and checks its screen; with save, also places a king,
    saves and checks the file, and with reopen then starts the editor once more on the saved
    file, which must show the king. Ends the editor and checks its exit code and its notes:
    none, or the note given. An editor that is not installed (installed False) must show blank
    pictures and note the three missing files."""
    for tool in ("Xvfb", "xdotool", "import", "xdpyinfo"):
        if shutil.which(tool) is None:
            Fail("%s is missing (tools/install-deps.sh test installs it)" % tool)
    data = e2e.ReadData(SOURCE_DIR)
    if not installed:
        data["small.bit"] = bytes(len(data["small.bit"]))  # every picture blank
    workdir = tempfile.mkdtemp(prefix="empty_", dir=scratch)
    logdir = tempfile.mkdtemp(prefix="logs_", dir=scratch)
    try:
        display = e2e.StartXvfb(logdir)
        s = EmptyFolderSession(editor, data, workdir, logdir, display)
        s.Expect("the installed editor in an empty folder shows its pieces" if installed else
                 "the editor of the build folder in an empty folder shows blank pictures")
        if save:
            s.ClickSquare("e4")
            s.Put("e4", 0, 0, 0)
            s.Expect("left press on e4 puts a white king")
            e2e.SaveThroughPrompt(s)
            if sorted(os.listdir(workdir)) != ["diag.PCX"]:
                Fail("the folder holds %s, expected only diag.PCX"
                     % " ".join(sorted(os.listdir(workdir))))
        if reopen:
            board = s.board
            e2e.Xdotool("key", "alt+b")
            try:
                s.proc.wait(e2e.WAIT_SECONDS)
            except subprocess.TimeoutExpired:
                Fail("the editor is still running %d s after Alt+B" % e2e.WAIT_SECONDS)
            # The saved diagram is read back with the installed data files that drew it.
            s = EmptyFolderSession(editor, data, workdir, logdir, display, args=["diag.PCX"])
            s.board.update(board)
            s.Expect("the installed editor opens the saved diag.PCX in that folder")
        e2e.Xdotool("key", "alt+b")  # nothing unsaved: the editor ends at once
        try:
            code = s.proc.wait(e2e.WAIT_SECONDS)
        except subprocess.TimeoutExpired:
            Fail("the editor is still running %d s after Alt+B" % e2e.WAIT_SECONDS)
        if code != 0:
            Fail("the editor ended with code %d, expected 0" % code)
        if installed and note is None and "fehlt" in s.Log():
            Fail("the installed editor noted a missing data file: " + s.Log().strip())
        if note is not None and note not in s.Log():
            Fail("the editor did not note %r: %s" % (note, s.Log().strip()))
        notes = ["diagedit: %s fehlt" % name for name in DATA_FILES]
        if not installed and not all(note in s.Log() for note in notes):
            Fail("the editor did not note the three missing data files: " + s.Log().strip())
        print("ok: Alt+B ends the editor with code 0; %s" % (
            "the missing file noted" if note else
            "no data file missing" if installed else "the missing files noted"), flush=True)
    finally:
        for proc in reversed(e2e.PROCESSES):
            e2e.Stop(proc)
        e2e.PROCESSES.clear()


def CheckWindow(build_dir):
    scratch = tempfile.mkdtemp(prefix="diagedit_install_window_")
    passed = False
    try:
        prefix = Install(build_dir, os.path.join(scratch, "destdir"))
        # Started through a link in another folder, as from a ~/bin of one's own: the data
        # files are found beside the program the link leads to.
        os.mkdir(os.path.join(scratch, "links"))
        link = os.path.join(scratch, "links", "diagedit")
        os.symlink(os.path.join(prefix, "bin", "diagedit"), link)
        RunInstalledEditor(link, scratch, save=True, reopen=True)
        # A file missing in both places is noted with the folder of the installed copies.
        os.remove(os.path.join(prefix, "share", "diagedit", "bigfont.fon"))
        RunInstalledEditor(link, scratch, save=False, note="diagedit: bigfont.fon fehlt im "
                           "aktuellen Ordner und in %s/share/diagedit/;" % os.path.realpath(prefix))
        passed = True
    finally:
        if passed:
            shutil.rmtree(scratch, ignore_errors=True)
        else:
            print("files of the failed run are in " + scratch, flush=True)


def CheckBuildTree(build_dir):
    scratch = tempfile.mkdtemp(prefix="diagedit_build_tree_")
    passed = False
    try:
        if os.path.exists(os.path.join(build_dir, "..", "share", "diagedit")):
            Fail("%s/../share/diagedit exists; the build folder's editor would find it"
                 % build_dir)
        RunInstalledEditor(os.path.join(build_dir, "diagedit"), scratch, save=False,
                           installed=False)
        passed = True
    finally:
        if passed:
            shutil.rmtree(scratch, ignore_errors=True)
        else:
            print("files of the failed run are in " + scratch, flush=True)


# ---- the Debian package


def CheckPackage(build_dir, with_diagram):
    scratch = tempfile.mkdtemp(prefix="diagedit_package_")
    passed = False
    try:
        Run(["cpack", "-G", "DEB", "-B", scratch], cwd=build_dir)
        debs = [n for n in os.listdir(scratch) if n.endswith(".deb")]
        if len(debs) != 1 or not debs[0].startswith("diagedit_"):
            Fail("cpack made %s, expected one diagedit_*.deb" % (" ".join(debs) or "no package"))
        deb = os.path.join(scratch, debs[0])
        print("ok: cpack made " + debs[0], flush=True)

        files, folders, problems = {}, set(), []
        for line in Run(["dpkg", "-c", deb]).stdout.decode().splitlines():
            mode, owner, _, _, _, path = line.split(None, 5)
            path = path.split(" -> ")[0]
            path = path[1:] if path.startswith("./") else path
            if owner != "root/root":
                problems.append("%s is owned by %s" % (path, owner))
            if mode.startswith("d"):
                folders.add(path.rstrip("/"))
            else:
                files[path] = mode
        expected = {"/usr/" + p: ("-rwxr-xr-x" if m == 0o755 else "-rw-r--r--")
                    for p, m in ExpectedFiles(with_diagram).items()}
        problems += Differences(files, expected, "the package")
        problems += ["%s has mode %s, expected %s" % (p, files[p], m)
                     for p, m in sorted(expected.items()) if p in files and files[p] != m]
        needed = {os.path.dirname(p) for p in expected}
        for p in list(needed):
            while p not in ("/", ""):
                needed.add(p)
                p = os.path.dirname(p)
        problems += ["the package has the folder %s, which holds none of its files" % f
                     for f in sorted(folders - needed)]
        depends = Run(["dpkg-deb", "-f", deb, "Depends"]).stdout.decode()
        for library in ("libsdl2-2.0-0", "libc6", "libstdc++6"):
            if library not in depends:
                problems.append("Depends does not name %s: %s" % (library, depends.strip()))
        if problems:
            Fail("; ".join(problems))
        print("ok: the package holds the %d files of the table" % len(files), flush=True)

        root = os.path.join(scratch, "root")
        Run(["dpkg", "-x", deb, root])
        RunInstalledEditor(os.path.join(root, "usr", "bin", "diagedit"), scratch, save=False)
        if with_diagram:
            CheckInstalledDiagram(os.path.join(root, "usr", "bin", "diagram"), scratch)
        passed = True
    finally:
        if passed:
            shutil.rmtree(scratch, ignore_errors=True)
        else:
            print("files of the failed run are in " + scratch, flush=True)


# ---- manual pages and desktop entry


def CheckManPages(build_dir, with_diagram):
    destdir = tempfile.mkdtemp(prefix="diagedit_man_")
    try:
        prefix = Install(build_dir, destdir)
        man1 = os.path.join(prefix, "share", "man", "man1")
        texts = {}
        pages = ["diagedit"] + (["diagram"] if with_diagram else [])
        env = dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8", MANPAGER="cat", PAGER="cat")
        for page in pages:
            path = os.path.join(man1, page + ".1.gz")
            with gzip.open(path, "rb") as f:
                source = f.read()
            for command, kwargs in (
                    (["groff", "-ww", "-man", "-Tutf8", "-z"], {"input": source}),
                    (["man", "--warnings=w", "-l", path], {})):
                result = subprocess.run(command, capture_output=True, timeout=60, env=env,
                                        **kwargs)
                if result.returncode != 0 or result.stderr.strip():
                    Fail("%s on %s.1: code %d, %s" % (command[0], page, result.returncode,
                                                     result.stderr.decode().strip()))
            text = subprocess.run(["man", "-l", path], capture_output=True, env=env,
                                  timeout=60).stdout.decode()
            for section in ("NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "FILES",
                            "EXIT STATUS", "EXAMPLES"):
                if "\n" + section + "\n" not in text:
                    Fail("%s.1 has no section %s" % (page, section))
            print("ok: %s.1 renders without warnings and has every section" % page, flush=True)
            texts[page] = text
        CheckManPagesKnowTheOptions(prefix, texts)
    finally:
        shutil.rmtree(destdir, ignore_errors=True)


def Help(program, *words):
    """What program's --help prints (after words, the command), or None when the program has
    no --help. Run without a display, so that a program that knows no --help ends at once
    instead of opening a window."""
    env = dict(os.environ, SDL_VIDEODRIVER="x11")
    for name in ("DISPLAY", "WAYLAND_DISPLAY"):
        env.pop(name, None)
    try:
        result = subprocess.run([program] + list(words) + ["--help"], capture_output=True,
                                timeout=30, env=env, stdin=subprocess.DEVNULL)
    except subprocess.TimeoutExpired:
        Fail("%s --help did not end within 30 s" % program)
    if result.returncode != 0:
        return None
    return result.stdout.decode()


def HelpOptions(text):
    return set(re.findall(r"(?<![\w-])--[a-z][a-z-]*", text))


def HelpCommands(text):
    """The commands under "Subcommands:" in a --help text."""
    part = text.split("Subcommands:", 1)[1] if "Subcommands:" in text else ""
    return re.findall(r"^  ([a-z][a-z-]*) ", part.split("\n\n", 1)[0], re.M)


def CheckManPagesKnowTheOptions(prefix, page_texts):
    """Every long option that a program's --help lists is in its manual page."""
    for page, text in page_texts.items():
        plain = text.replace("\u2010", "-")  # a hyphen that man may print for "-"
        program = os.path.join(prefix, "bin", page)
        top = Help(program)
        if top is None:
            continue
        commands = HelpCommands(top)
        for command in commands:
            if "%s %s" % (page, command) not in plain:
                Fail("%s.1 does not tell of the command %s" % (page, command))
        for words, help_text in [((), top)] + [((c,), Help(program, c)) for c in commands]:
            missing = sorted(o for o in HelpOptions(help_text or "") if o not in plain)
            if missing:
                Fail("%s.1 does not tell of %s (from %s --help)"
                     % (page, " ".join(missing), " ".join((page,) + words)))
        print("ok: %s.1 tells of every command and option its --help lists (%s)"
              % (page, ", ".join(commands) or "no commands"), flush=True)


def CheckDesktop(build_dir):
    destdir = tempfile.mkdtemp(prefix="diagedit_desktop_")
    try:
        prefix = Install(build_dir, destdir)
        entry = os.path.join(prefix, "share", "applications", "diagedit.desktop")
        result = subprocess.run(["desktop-file-validate", entry], capture_output=True,
                                timeout=60)
        output = (result.stdout + result.stderr).decode().strip()
        if result.returncode != 0 or output:
            Fail("desktop-file-validate: code %d, %s" % (result.returncode, output))
        with open(entry, encoding="utf-8") as f:
            keys = dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)
        wanted = {"Name": "Diagrammeditor", "Name[en]": "Diagram Editor", "Exec": "diagedit %f",
                  "Icon": "diagedit", "Terminal": "false"}
        wrong = ["%s=%s (expected %s)" % (k, keys.get(k), v) for k, v in wanted.items()
                 if keys.get(k) != v]
        if "Graphics" not in keys.get("Categories", "").split(";"):
            wrong.append("Categories=%s lacks Graphics" % keys.get("Categories"))
        if wrong:
            Fail("desktop entry: " + "; ".join(wrong))
        print("ok: desktop-file-validate accepts diagedit.desktop", flush=True)
    finally:
        shutil.rmtree(destdir, ignore_errors=True)


# ---- make install and make uninstall


# what, DESTDIR (relative to the scratch folder) or None, PREFIX ("@" is the scratch folder),
# what is there before (folders end in "/"), installs in a row, files put there after them.
UNINSTALL_CASES = [
    ("a prefix in a home folder that does not exist yet, as ~/.local", None, "@/home/.local",
     ["home/", "home/notes.txt"], 1, []),
    ("a staged /usr/local whose bin and share/applications exist and are empty, and whose man1 "
     "holds another page; installed twice", "stage", "/usr/local",
     ["stage/usr/local/bin/", "stage/usr/local/share/applications/",
      "stage/usr/local/share/man/man1/other.1.gz"], 2, []),
    ("a file put into an icon folder that the install created", None, "@/opt/diagedit",
     ["opt/"], 1, ["opt/diagedit/share/icons/hicolor/16x16/apps/other.png"]),
]


def Tree(root):
    """Every folder (ending in "/") and file below root, relative to it."""
    found = set()
    for folder, folders, names in os.walk(root):
        relative = os.path.relpath(folder, root)
        found.update(os.path.normpath(os.path.join(relative, f)) + "/" for f in folders)
        found.update(os.path.normpath(os.path.join(relative, n)) for n in names)
    return found


def WithFolders(paths):
    """The paths with every folder above them."""
    result = set(paths)
    for path in paths:
        folder = os.path.dirname(path.rstrip("/"))
        while folder:
            result.add(folder + "/")
            folder = os.path.dirname(folder)
    return result


def Make(source_dir, target, variables):
    env = {k: v for k, v in os.environ.items() if k not in ("MAKEFLAGS", "MFLAGS", "MAKELEVEL")}
    return Run(["make", "--no-print-directory", "-C", source_dir, target, "JOBS=2"]
               + ["%s=%s" % kv for kv in variables.items()], env=env)


def CheckUninstall(build_dir, with_diagram):
    for what, destdir, prefix, before, installs, added in UNINSTALL_CASES:
        scratch = tempfile.mkdtemp(prefix="diagedit_uninstall_")
        try:
            root = os.path.join(scratch, "root")
            for path in before:
                target = os.path.join(root, path)
                os.makedirs(target if path.endswith("/") else os.path.dirname(target),
                            exist_ok=True)
                if not path.endswith("/"):
                    with open(target, "w") as f:
                        f.write("not ours\n")
            found = Tree(root)
            variables = {"BUILD": build_dir, "INSTALL_RECORD": os.path.join(scratch, "record"),
                         "PREFIX": prefix.replace("@", root),
                         "DESTDIR": os.path.join(root, destdir) if destdir else ""}
            for _ in range(installs):
                Make(SOURCE_DIR, "install", variables)
            below = os.path.relpath(os.path.join(variables["DESTDIR"] or "/",
                                                 variables["PREFIX"].lstrip("/")), root)
            expected = {os.path.join(below, p) for p in ExpectedFiles(with_diagram)}
            missing = sorted(expected - Tree(root))
            if missing:
                Fail("%s: make install did not install %s" % (what, " ".join(missing)))
            for path in added:
                with open(os.path.join(root, path), "w") as f:
                    f.write("not ours\n")
            Make(SOURCE_DIR, "uninstall", variables)
            left = Tree(root)
            wanted = found | WithFolders(added)
            problems = Differences(left, wanted, "the prefix after make uninstall")
            if problems:
                Fail("%s: %s" % (what, "; ".join(problems)))
            print("ok: %s: left as found%s" % (what, ", but for the files put there"
                                                if added else ""), flush=True)
        finally:
            shutil.rmtree(scratch, ignore_errors=True)


def main():
    if len(sys.argv) != 5:
        Fail("usage: test_install.py CHECK BUILD_DIR SOURCE_DIR WITH_DIAGRAM")
    check, build_dir, with_diagram = sys.argv[1], os.path.abspath(sys.argv[2]), sys.argv[4] == "1"
    tools = {"package": ["cpack", "dpkg", "dpkg-deb", "dpkg-shlibdeps", "file"],
             "manpages": ["groff", "man"],
             "desktop": ["desktop-file-validate"],
             "uninstall": ["make", "cmake"]}
    for tool in tools.get(check, []):
        if shutil.which(tool) is None:
            Fail("%s is missing (tools/install-deps.sh install installs it)" % tool)
    if check == "layout":
        CheckLayout(build_dir, with_diagram)
    elif check == "window":
        CheckWindow(build_dir)
    elif check == "buildtree":
        CheckBuildTree(build_dir)
    elif check == "package":
        CheckPackage(build_dir, with_diagram)
    elif check == "manpages":
        CheckManPages(build_dir, with_diagram)
    elif check == "desktop":
        CheckDesktop(build_dir)
    elif check == "uninstall":
        CheckUninstall(build_dir, with_diagram)
    else:
        Fail("unknown check " + check)
    print("PASS", flush=True)


if __name__ == "__main__":
    main()
