// Saving beneath a save folder: where each kind of symbolic link leads (out of the folder:
// refused; inside it: followed), the same table whether openat2 or the stepwise walk looks the
// name up; links in shared sticky folders; a folder moved away or replaced by a link while a
// file is written; two spellings of one file; and the folder that --out-dir makes.
#include "platform/files/folder_files.h"

#include "support/test_paths.h"

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "(none)";
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Put(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Every name in the folder and the folders below it, folders ending in "/", links as
// "name->text", so that a stray temporary file anywhere shows.
void Walk(const std::string& folder, const std::string& prefix, std::vector<std::string>& out) {
  DIR* d = opendir(folder.c_str());
  if (d == nullptr) return;
  while (dirent* e = readdir(d)) {
    const std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    const std::string path = folder + "/" + n;
    struct stat st;
    lstat(path.c_str(), &st);
    if (S_ISLNK(st.st_mode)) {
      char text[256] = {};
      readlink(path.c_str(), text, sizeof text - 1);
      out.push_back(prefix + n + "->" + text);
    } else if (S_ISDIR(st.st_mode)) {
      out.push_back(prefix + n + "/");
      Walk(path, prefix + n + "/", out);
    } else {
      out.push_back(prefix + n);
    }
  }
  closedir(d);
  std::sort(out.begin(), out.end());
}

std::vector<std::string> Tree(const std::string& folder) {
  std::vector<std::string> names;
  Walk(folder, "", names);
  return names;
}

// Saves text under name through the replacement, as the export does.
uint16_t Save(const char* name, const std::string& text) {
  static FileReplacement replacement;
  uint16_t result = FileBeginReplace(name, replacement);
  if (result != DosOk) return result;
  result = FileWrite(replacement.File, text.data(), uint32_t(text.size()));
  if (result != DosOk) {
    FileAbandonReplace(replacement);
    return result;
  }
  return FileFinishReplace(replacement);
}

class SaveFolderTest : public testing::Test {
protected:
  void SetUp() override {
    Dir = ScratchDir();
    ASSERT_EQ(chdir(Dir.c_str()), 0);
    ASSERT_EQ(mkdir("out", 0755), 0);
    ASSERT_EQ(mkdir("out/sub", 0755), 0);
    ASSERT_EQ(mkdir("outside", 0755), 0);
    Put("outside/victim.pcx", "victim");
    Put("out/inner.pcx", "inner");
  }
  void TearDown() override {
    CloseSaveFolder();
    StepwiseLookOnly = false;
  }
  std::string Dir;
};

struct LinkCase {
  const char* What;
  const char* Link;   // made in out/ (nullptr: none)
  const char* Points; // what it points to; "@" stands for the scratch folder's absolute path
  const char* Name;   // saved beneath out/
  uint16_t Expected;
  const char* Written; // the file (under the scratch folder) that holds "new" afterwards
};

const LinkCase LinkCases[] = {
    {"LinkToAFolderOutside", "link", "../outside", "link/through.pcx", FileLeavesFolder, nullptr},
    {"LinkToAFileOutside", "evil.pcx", "../outside/victim.pcx", "evil.pcx", FileLeavesFolder,
     nullptr},
    {"DanglingLinkOutside", "dangling.pcx", "../outside/fresh.pcx", "dangling.pcx",
     FileLeavesFolder, nullptr},
    {"AbsoluteLink", "abs.pcx", "@/out/inner.pcx", "abs.pcx", FileLeavesFolder, nullptr},
    {"DotDotThroughALinkOutside", "link", "../outside", "link/../out/inner.pcx", FileLeavesFolder,
     nullptr},
    {"AbsoluteName", nullptr, nullptr, "@/out/inner.pcx", FileLeavesFolder, nullptr},
    {"LinkInsideToAFileInside", "inside.pcx", "inner.pcx", "inside.pcx", DosOk, "out/inner.pcx"},
    {"LinkInsideUpToAFileInside", "sub/up.pcx", "../inner.pcx", "sub/up.pcx", DosOk,
     "out/inner.pcx"},
    {"LinkInsideToAFolderInside", "lsub", "sub", "lsub/x.pcx", DosOk, "out/sub/x.pcx"},
    {"DotDotThroughALinkInside", "lsub", "sub", "lsub/../inner.pcx", DosOk, "out/inner.pcx"},
    {"DanglingLinkInside", "new.pcx", "sub/fresh.pcx", "new.pcx", DosOk, "out/sub/fresh.pcx"},
    {"DotDotInAFolderInside", nullptr, nullptr, "sub/../sub/./y.pcx", DosOk, "out/sub/y.pcx"},
    {"DotDotAboveTheFolder", nullptr, nullptr, "sub/../../outside/victim.pcx", FileLeavesFolder,
     nullptr},
    {"LinkToItself", "loop.pcx", "loop.pcx", "loop.pcx", uint16_t(ELOOP), nullptr},
    {"LinkToAFolderAsTheFile", "dir.pcx", "sub", "dir.pcx", FileNotRegular, nullptr},
    {"MissingFolderInside", nullptr, nullptr, "none/x.pcx", DosPathNotFound, nullptr},
};

void PrintTo(const LinkCase& c, std::ostream* os) {
  *os << c.Name;
}

// The table runs with openat2 taking what it can, and again with the walk alone.
class LinkTableTest : public SaveFolderTest,
                      public testing::WithParamInterface<std::tuple<LinkCase, bool>> {};

std::string Absolute(const std::string& dir, const char* text) {
  return text[0] == '@' ? dir + (text + 1) : std::string(text);
}

TEST_P(LinkTableTest, ALinkIsFollowedOnlyWhileItStaysInsideTheFolder) {
  const LinkCase& c = std::get<0>(GetParam());
  StepwiseLookOnly = std::get<1>(GetParam());
  if (c.Link != nullptr) {
    ASSERT_EQ(symlink(Absolute(Dir, c.Points).c_str(), ("out/" + std::string(c.Link)).c_str()), 0);
  }
  const std::vector<std::string> before = Tree(".");
  int code = 0;
  ASSERT_TRUE(OpenSaveFolder("out", false, code));
  EXPECT_EQ(Save(Absolute(Dir, c.Name).c_str(), "new"), c.Expected);
  CloseSaveFolder();
  EXPECT_EQ(Contents("outside/victim.pcx"), "victim");
  std::vector<std::string> after = Tree(".");
  if (c.Written != nullptr) {
    EXPECT_EQ(Contents(c.Written), "new");
    std::vector<std::string> expected = before;
    if (std::find(before.begin(), before.end(), c.Written) == before.end())
      expected.push_back(c.Written);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(after, expected); // the link itself stays as it was, and nothing else appears
  } else {
    EXPECT_EQ(Contents("out/inner.pcx"), "inner");
    EXPECT_EQ(after, before);
  }
}

INSTANTIATE_TEST_SUITE_P(Links, LinkTableTest,
                         testing::Combine(testing::ValuesIn(LinkCases), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<LinkCase, bool>>& c) {
                           return std::string(std::get<0>(c.param).What) +
                                  (std::get<1>(c.param) ? "Stepwise" : "");
                         });

// Beneath a save folder the rules of a single save hold: rights and hard links as the older
// file had them, a FIFO or a read-only file never replaced.
TEST_F(SaveFolderTest, TheRulesOfASingleSaveHoldBeneathTheFolder) {
  ASSERT_EQ(mkfifo("out/sub/fifo.pcx", 0644), 0);
  Put("out/sub/shared.pcx", "older");
  ASSERT_EQ(link("out/sub/shared.pcx", "out/other.pcx"), 0);
  ASSERT_EQ(chmod("out/sub/shared.pcx", 0604), 0);
  Put("out/sub/locked.pcx", "locked");
  ASSERT_EQ(chmod("out/sub/locked.pcx", 0444), 0);
  for (bool stepwise : {false, true}) {
    StepwiseLookOnly = stepwise;
    int code = 0;
    ASSERT_TRUE(OpenSaveFolder("out", false, code));
    EXPECT_EQ(Save("sub/fifo.pcx", "new"), FileNotRegular);
    EXPECT_EQ(Save("sub/locked.pcx", "new"), FileReadOnly);
    EXPECT_EQ(Save("sub", "new"), FileNotRegular);
    EXPECT_EQ(Save("sub/shared.pcx", stepwise ? "second" : "first"), DosOk);
    CloseSaveFolder();
    struct stat st;
    ASSERT_EQ(stat("out/sub/shared.pcx", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode_t(0604));
    EXPECT_EQ(st.st_nlink, nlink_t(1));
    EXPECT_EQ(Contents("out/sub/shared.pcx"), stepwise ? "second" : "first");
    EXPECT_EQ(Contents("out/other.pcx"), "older");
    EXPECT_EQ(Contents("out/sub/locked.pcx"), "locked");
    EXPECT_EQ(Tree("out/sub"), (std::vector<std::string>{"fifo.pcx", "locked.pcx", "shared.pcx"}));
  }
}

// Two spellings of one file are one place; another name in the folder is another.
TEST_F(SaveFolderTest, SpellingsOfOneFileGiveOnePlace) {
  ASSERT_EQ(symlink("sub", "out/lsub"), 0);
  ASSERT_EQ(symlink("x.pcx", "out/sub/alias.pcx"), 0);
  for (bool stepwise : {false, true}) {
    StepwiseLookOnly = stepwise;
    int code = 0;
    ASSERT_TRUE(OpenSaveFolder("out", false, code));
    FilePlace first, place;
    ASSERT_EQ(FileReplacePlace("sub/x.pcx", first), DosOk);
    for (const char* same : {"sub//x.pcx", "sub/./x.pcx", "./sub/x.pcx", "lsub/x.pcx",
                             "sub/alias.pcx", "lsub/../sub/x.pcx"}) {
      ASSERT_EQ(FileReplacePlace(same, place), DosOk) << same;
      EXPECT_EQ(place.FolderDevice, first.FolderDevice) << same;
      EXPECT_EQ(place.FolderInode, first.FolderInode) << same;
      EXPECT_STREQ(place.Name, "x.pcx") << same;
    }
    ASSERT_EQ(FileReplacePlace("x.pcx", place), DosOk);
    EXPECT_NE(place.FolderInode, first.FolderInode);
    EXPECT_EQ(FileReplacePlace("../outside/victim.pcx", place), FileLeavesFolder);
    CloseSaveFolder();
  }
}

// The folder is moved away, and a link put in its place, between the start of a file and its
// end: the file is completed where it was begun, and no temporary file stays anywhere.
TEST_F(SaveFolderTest, AFolderMovedWhileWritingGetsItsFilesComplete) {
  ASSERT_EQ(mkdir("elsewhere", 0755), 0);
  int code = 0;
  ASSERT_TRUE(OpenSaveFolder("out", false, code));
  static FileReplacement top, deep, dropped;
  ASSERT_EQ(FileBeginReplace("a.pcx", top), DosOk);
  ASSERT_EQ(FileBeginReplace("sub/b.pcx", deep), DosOk);
  ASSERT_EQ(FileBeginReplace("inner.pcx", dropped), DosOk);
  ASSERT_EQ(rename("out", "moved"), 0);
  ASSERT_EQ(symlink("elsewhere", "out"), 0);
  ASSERT_EQ(FileWrite(top.File, "top", 3), DosOk);
  ASSERT_EQ(FileWrite(deep.File, "deep", 4), DosOk);
  EXPECT_EQ(FileFinishReplace(top), DosOk);
  EXPECT_EQ(FileFinishReplace(deep), DosOk);
  FileAbandonReplace(dropped);
  // Later names are still looked up in the folder where it now is.
  EXPECT_EQ(Save("c.pcx", "later"), DosOk);
  CloseSaveFolder();
  EXPECT_EQ(Tree("moved"),
            (std::vector<std::string>{"a.pcx", "c.pcx", "inner.pcx", "sub/", "sub/b.pcx"}));
  EXPECT_EQ(Contents("moved/a.pcx"), "top");
  EXPECT_EQ(Contents("moved/sub/b.pcx"), "deep");
  EXPECT_EQ(Contents("moved/inner.pcx"), "inner");
  EXPECT_EQ(Tree("elsewhere"), std::vector<std::string>{});
}

// A link in a folder that everyone may write and that is sticky (as /tmp) is followed only when
// it belongs to the user or to the folder's owner, as the system protects such links; a save
// by path and a save beneath a save folder judge alike.
TEST_F(SaveFolderTest, ALinkOfAnotherUserInASharedStickyFolderIsNotFollowed) {
  if (geteuid() != 0) GTEST_SKIP() << "giving a link to another user needs root";
  const uid_t other = 54321;
  struct Case {
    mode_t Folder;
    uid_t LinkOwner;
    bool Followed;
  };
  const Case cases[] = {
      {01777, other, false},     // shared and sticky, a stranger's link
      {01777, geteuid(), true},  // the user's own link
      {0777, other, true},       // not sticky
      {01755, other, true},      // sticky but not writable by everyone
      {01777, uid_t(-2), false}, // another stranger
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string shared = "shared" + std::to_string(n++);
    ASSERT_EQ(mkdir(shared.c_str(), 0755), 0);
    ASSERT_EQ(chmod(shared.c_str(), c.Folder), 0);
    Put(shared + "/target.pcx", "old");
    const std::string link = shared + "/link.pcx";
    ASSERT_EQ(symlink("target.pcx", link.c_str()), 0);
    ASSERT_EQ(lchown(link.c_str(), c.LinkOwner, gid_t(-1)), 0);
    for (bool beneath : {false, true}) {
      int code = 0;
      if (beneath) {
        ASSERT_TRUE(OpenSaveFolder(shared.c_str(), false, code));
      }
      const uint16_t result = Save(beneath ? "link.pcx" : link.c_str(), "new");
      CloseSaveFolder();
      EXPECT_EQ(result, c.Followed ? uint16_t(DosOk) : uint16_t(FileUnsafeLink))
          << shared << " " << beneath;
      EXPECT_EQ(Contents(shared + "/target.pcx"), c.Followed ? "new" : "old") << shared;
      EXPECT_EQ(Tree(shared), (std::vector<std::string>{"link.pcx->target.pcx", "target.pcx"}));
      Put(shared + "/target.pcx", "old");
    }
  }
}

// --out-dir makes its last folder when that is missing, and no other.
TEST_F(SaveFolderTest, OnlyTheLastFolderIsMade) {
  int code = 0;
  EXPECT_FALSE(OpenSaveFolder("missing/last", true, code));
  EXPECT_EQ(code, ENOENT);
  EXPECT_FALSE(OpenSaveFolder("fresh", false, code));
  EXPECT_EQ(code, ENOENT);
  EXPECT_TRUE(OpenSaveFolder("fresh", true, code));
  EXPECT_EQ(Save("x.pcx", "new"), DosOk);
  CloseSaveFolder();
  EXPECT_EQ(Contents("fresh/x.pcx"), "new");
  EXPECT_FALSE(OpenSaveFolder("out/inner.pcx", true, code));
  EXPECT_EQ(code, ENOTDIR);
  EXPECT_EQ(Tree("."), (std::vector<std::string>{"fresh/", "fresh/x.pcx", "out/", "out/inner.pcx",
                                                 "out/sub/", "outside/", "outside/victim.pcx"}));
}

} // namespace
