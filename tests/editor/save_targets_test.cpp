// Saving through the prompt onto every kind of thing a name can stand for: a new name, regular
// files with their access rights, symbolic links (to a file, to nothing, in a chain, in a loop,
// to a folder), and what is no regular file (a FIFO, a socket, a device, a folder). Each case
// either saves, keeping the older file's rights and leaving links as links, or fails with the
// prompt open, nothing in the folder changed and one line on standard error saying why. Also
// the failed look and the failed change of rights (by planned faults), and a FIFO in place of
// pieces.bit at start.
#include "editor/editor_state.h"
#include "editor_harness.h"
#include "platform/files/dos_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <map>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every entry under folder, by path: its kind, access rights and contents (a link's target,
// a file's bytes), so that any change shows as a difference.
void Survey(const std::string& folder, const std::string& prefix,
            std::map<std::string, std::string>& out) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  while (dirent* e = readdir(dir)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    const std::string path = folder + "/" + name;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) continue;
    std::string what = std::to_string(st.st_mode) + " " + std::to_string(st.st_ino) + " ";
    if (S_ISLNK(st.st_mode)) {
      char link[4096];
      const ssize_t n = readlink(path.c_str(), link, sizeof link);
      what += "-> " + std::string(link, n > 0 ? size_t(n) : 0);
    } else if (S_ISREG(st.st_mode)) {
      what += Contents(path);
    } else if (S_ISDIR(st.st_mode)) {
      Survey(path, prefix + name + "/", out);
    }
    out[prefix + name] = what;
  }
  closedir(dir);
}

std::map<std::string, std::string> Survey(const std::string& folder) {
  std::map<std::string, std::string> out;
  Survey(folder, "", out);
  return out;
}

// Makes a Unix domain socket at path; false where that is not possible.
bool MakeSocket(const char* path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path);
  const bool made = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd); // the socket file stays
  return made;
}

const std::string Older(3000, 'o'); // an earlier file of the name

void OlderFile(const char* path, mode_t rights) {
  std::ofstream(path, std::ios::binary) << Older;
  chmod(path, rights);
}

struct TargetCase {
  const char* Name;
  // Makes what the typed name "target.pcx" stands for; false to skip the case here.
  bool (*Make)();
  // Where the diagram lands when saved ("" when the save must fail), with the rights it must
  // have, and the reason on standard error when it fails.
  const char* SavedAs;
  mode_t Rights;
  const char* Reason;
};

// New files get 0666 less the file mode mask, which the tests set to 022.
const TargetCase TargetCases[] = {
    {"Missing", [] { return true; }, "target.pcx", 0644, nullptr},
    {"Regular0600", [] { return OlderFile("target.pcx", 0600), true; }, "target.pcx", 0600,
     nullptr},
    {"Regular0640", [] { return OlderFile("target.pcx", 0640), true; }, "target.pcx", 0640,
     nullptr},
    {"Regular0644", [] { return OlderFile("target.pcx", 0644), true; }, "target.pcx", 0644,
     nullptr},
    // Wider than the mask lets a new file be: the rights are set, not just asked for.
    {"Regular0666", [] { return OlderFile("target.pcx", 0666), true; }, "target.pcx", 0666,
     nullptr},
    {"ReadOnly", [] { return OlderFile("target.pcx", 0444), true; }, "", 0,
     "die Datei ist schreibgeschützt"},
    {"LinkToRegular",
     [] {
       OlderFile("store/real.pcx", 0640);
       return symlink("store/real.pcx", "target.pcx") == 0;
     },
     "store/real.pcx", 0640, nullptr},
    {"LinkToLinkToRegular",
     [] {
       OlderFile("store/real.pcx", 0600);
       return symlink("real.pcx", "store/hop.pcx") == 0 &&
              symlink("store/hop.pcx", "target.pcx") == 0;
     },
     "store/real.pcx", 0600, nullptr},
    {"DanglingLink", [] { return symlink("store/new.pcx", "target.pcx") == 0; }, "store/new.pcx",
     0644, nullptr},
    // Another user's link in a folder that everyone may write and that is sticky (as /tmp) is
    // not followed, as the system protects such links; giving it to another user needs root.
    {"StrangersLinkInASharedStickyFolder",
     [] {
       OlderFile("store/real.pcx", 0640);
       return symlink("store/real.pcx", "target.pcx") == 0 &&
              lchown("target.pcx", 54321, 54321) == 0 && chmod(".", 01777) == 0;
     },
     "", 0,
     "ein Verweis eines anderen Benutzers in einem gemeinsamen Ordner; ihm wird nicht gefolgt"},
    {"DanglingLinkIntoMissingFolder", [] { return symlink("nowhere/new.pcx", "target.pcx") == 0; },
     "", 0, "der Ordner fehlt"},
    {"LinkLoop", [] { return symlink("target.pcx", "target.pcx") == 0; }, "", 0,
     "die vorhandene Datei lässt sich nicht prüfen: zu viele symbolische Verknüpfungen"},
    {"LinkToFolder", [] { return symlink("store", "target.pcx") == 0; }, "", 0,
     "keine gewöhnliche Datei"},
    {"Fifo", [] { return mkfifo("target.pcx", 0666) == 0; }, "", 0, "keine gewöhnliche Datei"},
    {"Socket", [] { return MakeSocket("target.pcx"); }, "", 0, "keine gewöhnliche Datei"},
    // The numbers of the system's /dev/null.
    {"Device", [] { return mknod("target.pcx", S_IFCHR | 0666, makedev(1, 3)) == 0; }, "", 0,
     "keine gewöhnliche Datei"},
    {"Folder", [] { return mkdir("target.pcx", 0755) == 0; }, "", 0, "keine gewöhnliche Datei"},
    {"LookFails",
     [] {
       OlderFile("target.pcx", 0600);
       PlanFileFault(FileCallLook, EIO);
       return true;
     },
     "", 0, "die vorhandene Datei lässt sich nicht prüfen: Ein-/Ausgabefehler"},
    {"RightsCannotBeSet",
     [] {
       OlderFile("target.pcx", 0600);
       PlanFileFault(FileCallRights, EPERM);
       return true;
     },
     "", 0, "die Zugriffsrechte der vorhandenen Datei lassen sich nicht übertragen"},
};

void PrintTo(const TargetCase& c, std::ostream* os) {
  *os << c.Name;
}

class SaveTarget : public EditorSession, public testing::WithParamInterface<TargetCase> {};

TEST_P(SaveTarget, SavesWithTheOlderRightsOrFailsWithThePromptOpen) {
  const TargetCase& c = GetParam();
  umask(022);
  ASSERT_EQ(mkdir("store", 0755), 0);
  if (!c.Make()) GTEST_SKIP() << "cannot make this kind of file here";
  const bool saves = c.SavedAs[0] != 0;
  const auto before = Survey(Folder);
  struct stat link;
  const bool isLink = lstat("target.pcx", &link) == 0 && S_ISLNK(link.st_mode);

  Key(keys::AltP);
  Type("target.pcx");
  Key(keys::Enter);
  if (saves) {
    Expect("saved: the prompt is closed");
    Call([&c, isLink, this] {
      EXPECT_EQ(Editor.Saved, 1);
      const std::string saved = Contents(c.SavedAs);
      ASSERT_GT(saved.size(), 128u);
      EXPECT_EQ(saved.substr(0, 4), std::string("\x0A\x05\x01\x01", 4)) << "a PCX file";
      struct stat st;
      ASSERT_EQ(stat(c.SavedAs, &st), 0);
      EXPECT_EQ(st.st_mode & 07777, c.Rights);
      struct stat name;
      ASSERT_EQ(lstat("target.pcx", &name), 0);
      EXPECT_EQ(S_ISLNK(name.st_mode), isLink) << "a link stays a link";
      for (const auto& [path, what] : Survey(Folder))
        EXPECT_EQ(path.find("~"), std::string::npos) << "left behind: " << path;
    });
    Key(keys::AltB);
  } else {
    Expect("failed: the prompt stays with the name", [](Look& l) {
      l.Prompt = true;
      l.PromptLine = "target.pcx";
    });
    Call([&before, this] {
      EXPECT_EQ(Editor.Saved, 0);
      EXPECT_EQ(Editor.FileNameEntry, 1);
      EXPECT_TRUE(Survey(Folder) == before) << "the folder changed";
    });
    Key(keys::Esc);
    Key(keys::AltB);
    Key('j');
  }
  testing::internal::CaptureStderr();
  Run();
  const std::string err = testing::internal::GetCapturedStderr();
  if (saves) {
    EXPECT_EQ(err.find("nicht gespeichert"), std::string::npos) << err;
  } else {
    EXPECT_NE(err.find(std::string("diagedit: target.pcx nicht gespeichert: ") + c.Reason),
              std::string::npos)
        << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "one line: " << err;
    EXPECT_TRUE(Survey(Folder) == before) << "the folder changed";
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, SaveTarget, testing::ValuesIn(TargetCases),
                         [](const testing::TestParamInfo<TargetCase>& c) {
                           return std::string(c.param.Name);
                         });

// A FIFO named pieces.bit would block whoever opens it until a writer comes. Start-up must
// finish (it counts as missing), and a save fails, saying so, with the prompt open.
TEST_F(EditorSession, AFifoForPiecesBitCountsAsMissing) {
  RemoveDataFile("pieces.bit");
  ASSERT_EQ(mkfifo("pieces.bit", 0666), 0);
  alarm(60); // a blocked open ends the test instead of hanging it
  Expect("started as usual");
  SaveFails("diag", "diag.PCX");
  Key(keys::Esc);
  Key(keys::AltB);
  Key('j');
  testing::internal::CaptureStderr();
  Run();
  alarm(0);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("diagedit: pieces.bit fehlt im aktuellen Ordner"), std::string::npos) << err;
  EXPECT_NE(err.find("diagedit: diag.PCX nicht gespeichert: pieces.bit fehlt im aktuellen Ordner"),
            std::string::npos)
      << err;
}

// pieces.bit cut short between two saves: the second save fails instead of writing a diagram
// with black squares, and the file of the first save stays.
TEST_F(EditorSession, APiecesBitCutShortBetweenTwoSavesFailsTheSecond) {
  Key(keys::AltS);
  Press(300, 20); // a black king on h8: the last block of images, near the end of the file
  Key(keys::AltP);
  Type("diag");
  Key(keys::Enter);
  std::string first;
  Call([this, &first] {
    EXPECT_EQ(Editor.Saved, 1);
    first = Contents(Folder + "/diag.PCX");
    ASSERT_EQ(truncate((Folder + "/pieces.bit").c_str(), 60000), 0);
  });
  Key(keys::AltP);
  Type("diag");
  Key(keys::Enter);
  Call([this, &first] {
    EXPECT_EQ(Editor.Saved, 0);
    EXPECT_EQ(Editor.FileNameEntry, 1);
    EXPECT_EQ(Contents(Folder + "/diag.PCX"), first);
  });
  Key(keys::Esc);
  Key(keys::AltB);
  Key('j');
  testing::internal::CaptureStderr();
  Run();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("diagedit: diag.PCX nicht gespeichert: pieces.bit ist zu kurz"),
            std::string::npos)
      << err;
}

} // namespace
