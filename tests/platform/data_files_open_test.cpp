// Opening the data files: the current folder first, the installed copy only where the current
// folder has no file of that name, and the installed folder found beside the program's folder.
#include "platform/files/dos_files.h"
#include "platform/files/file_identity.h"

#include "support/test_paths.h"

#include <climits>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The current folder ("here/") and an installed folder ("share/diagedit/") side by side; each
// file holds the name of its folder, so a read shows which copy was opened.
class DataOpenTest : public testing::Test {
protected:
  void SetUp() override {
    Dir = ScratchDir();
    Installed = Dir + "/share/diagedit/";
    ASSERT_EQ(mkdir((Dir + "/here").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((Dir + "/share").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(Installed.c_str(), 0755), 0);
    ASSERT_EQ(chdir((Dir + "/here").c_str()), 0);
    DataFolderOverride = Installed.c_str();
  }
  void TearDown() override { DataFolderOverride = nullptr; }
  static void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  // What the open gave: the code and, when it opened, the file's content.
  static std::string Opened(const char* name, uint16_t& code) {
    DosFile file;
    code = FileOpenData(name, file);
    if (code != DosOk) return "";
    char buffer[32] = {};
    uint32_t got = 0;
    FileRead(file, buffer, sizeof buffer - 1, got);
    FileClose(file);
    return std::string(buffer, got);
  }
  std::string Dir, Installed;
};

struct DataCase {
  const char* Title;
  const char* Here;      // what the current folder holds under the name: a text, "DIR" or null
  const char* Installed; // the same for the installed folder
  const char* Name;      // the name opened
  uint16_t Code;
  const char* Content; // what is read when it opened
};

const DataCase DataCases[] = {
    {"OnlyHere", "here", nullptr, "small.bit", DosOk, "here"},
    {"HereWins", "here", "installed", "small.bit", DosOk, "here"},
    {"MissingHere", nullptr, "installed", "pieces.bit", DosOk, "installed"},
    {"MissingBoth", nullptr, nullptr, "bigfont.fon", DosFileNotFound, ""},
    // Anything but a regular file counts as missing, here as in the installed folder.
    {"FolderHere", "DIR", "installed", "small.bit", DosOk, "installed"},
    {"FolderInstalled", nullptr, "DIR", "small.bit", DosFileNotFound, ""},
    // A name with a folder part is never looked for elsewhere.
    {"FolderPart", nullptr, "installed", "sub/small.bit", DosPathNotFound, ""},
    {"BackslashPart", nullptr, "installed", "sub\\small.bit", DosPathNotFound, ""},
};

void PrintTo(const DataCase& c, std::ostream* os) {
  *os << c.Title;
}

class DataCaseTest : public DataOpenTest, public testing::WithParamInterface<DataCase> {};

TEST_P(DataCaseTest, OpensTheCopyItShould) {
  const DataCase& c = GetParam();
  const std::string leaf = std::string(c.Name).substr(std::string(c.Name).find_last_of("\\/") + 1);
  const struct {
    const char* What;
    std::string Path;
  } places[2] = {{c.Here, Dir + "/here/" + leaf}, {c.Installed, Installed + leaf}};
  for (const auto& place : places) {
    if (place.What == nullptr) continue;
    if (std::string(place.What) == "DIR") {
      ASSERT_EQ(mkdir(place.Path.c_str(), 0755), 0);
    } else {
      Write(place.Path, place.What);
    }
  }
  uint16_t code = 0;
  const std::string content = Opened(c.Name, code);
  EXPECT_EQ(code, c.Code);
  EXPECT_EQ(content, c.Content);
}

INSTANTIATE_TEST_SUITE_P(Cases, DataCaseTest, testing::ValuesIn(DataCases),
                         [](const testing::TestParamInfo<DataCase>& param) {
                           return std::string(param.param.Title);
                         });

// A file that this process may not read is there all the same: no copy stands in for it.
TEST_F(DataOpenTest, UnreadableFileHereIsNotReplaced) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  Write("small.bit", "here");
  ASSERT_EQ(chmod("small.bit", 0), 0);
  Write(Installed + "small.bit", "installed");
  uint16_t code = 0;
  Opened("small.bit", code);
  EXPECT_EQ(code, DosAccessDenied);
}

// The identity of a data file is that of the copy FileOpenData opens: the installed one only
// where the current folder has no regular file of the name.
TEST_F(DataOpenTest, IdentityIsThatOfTheCopyOpened) {
  FileIdentity identity;
  EXPECT_FALSE(DataFileIdentityOf("pieces.bit", identity));
  Write(Installed + "pieces.bit", "installed");
  ASSERT_TRUE(DataFileIdentityOf("pieces.bit", identity));
  EXPECT_EQ(identity.Size, 9u);
  ASSERT_EQ(mkdir("pieces.bit", 0755), 0); // not a regular file: still the installed copy
  ASSERT_TRUE(DataFileIdentityOf("pieces.bit", identity));
  EXPECT_EQ(identity.Size, 9u);
  ASSERT_EQ(rmdir("pieces.bit"), 0);
  Write("pieces.bit", "here");
  ASSERT_TRUE(DataFileIdentityOf("pieces.bit", identity));
  EXPECT_EQ(identity.Size, 4u);
  EXPECT_FALSE(DataFileIdentityOf("sub/pieces.bit", identity));
}

// Without the override the folder is found from the program's own file: "share/diagedit/" in
// the folder above the program's folder, where it exists. The test program in the build folder
// has none beside it.
TEST(InstalledDataFolder, IsNoneBesideTheBuildFolder) {
  char exe[PATH_MAX] = {};
  ASSERT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
  std::string folder(exe);
  folder.erase(folder.rfind('/'));
  folder.erase(folder.rfind('/') + 1);
  struct stat st;
  ASSERT_NE(stat((folder + "share/diagedit").c_str(), &st), 0) << folder << " has share/diagedit";
  EXPECT_EQ(std::string(InstalledDataFolder()), "");
}

} // namespace
