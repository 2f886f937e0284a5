// Output names and the safe writing of whole files: which UTF-8 paths the file layer can say
// and that they reach the file system unchanged; that a write either puts the complete file
// under its name or leaves nothing behind and an older file as it was.
#include "cli/output_files.h"
#include "platform/files/dos_files.h"
#include "support/test_paths.h"

#include <algorithm>
#include <cerrno>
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

using Bytes = std::vector<uint8_t>;

// The characters start one byte after Ptr(), and Length() says how many there are. The result
// holds code page 437 bytes, not UTF-8.
std::string AsText(const String255& name) {
  return std::string(reinterpret_cast<const char*>(name.Ptr() + 1), name.Length());
}

// A file that cannot be opened reads as empty, which equals neither Older nor Data, so a missing
// file still fails the comparisons below.
Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes through the standard library, not the file layer, so planned faults and write budgets do
// not touch the preparation of a test.
void WriteFile(const std::string& path, const Bytes& data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
}

// Sorted because readdir promises no order and the tests compare whole lists. Hidden names are
// kept, so a temporary file left behind shows up whatever it is called. A folder that cannot be
// opened gives an empty list.
std::vector<std::string> ListDir(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* e = readdir(d)) {
      const std::string n = e->d_name;
      if (n != "." && n != "..") names.push_back(n);
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The mask drops the file type bits and keeps the permission and set-id bits. A failed stat gives
// 0.
mode_t RightsOf(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

struct NameCase {
  const char* Path;
  const char* Cp437; // nullptr: refused
};

TEST(FileLayerName, SaysWhatCodePage437CanAndRefusesTheRest) {
  const NameCase cases[] = {
      {"study.pcx", "study.pcx"},
      {"out/deep er/2024-01.png", "out/deep er/2024-01.png"},
      {"/tmp/x.PCX", "/tmp/x.PCX"},
      {"L\xC3\xB6sung.pcx", "L\x94sung.pcx"}, // o umlaut
      {"Stra\xC3\x9F"
       "e.png",
       "Stra\xE1"
       "e.png"}, // sharp s
      {"\xC3\xBC"
       "ber/\xC3\x84.pcx",
       "\x81"
       "ber/\x8E.pcx"},
      {"a\\b.pcx", nullptr},            // a folder separator to the file layer
      {"\xE2\x82\xAC.pcx", nullptr},    // the euro sign
      {"\xE2\x98\xBA.pcx", "\x01.pcx"}, // the smiley that the code page shows for 01h
      {"\x01.pcx", nullptr},            // a control character
      {"tab\there.pcx", nullptr},
      {"bad\xC3(.pcx", nullptr},     // broken UTF-8
      {"\xEF\xBF\xBD.pcx", nullptr}, // the replacement character itself
      {"", nullptr},
  };
  for (const NameCase& c : cases) {
    String255 name;
    std::string why;
    const bool ok = FileLayerName(c.Path, name, why);
    if (c.Cp437 == nullptr) {
      EXPECT_FALSE(ok) << c.Path;
      EXPECT_FALSE(why.empty()) << c.Path;
    } else {
      // Stops the test here on a refusal, since the name is only worth comparing after a success.
      ASSERT_TRUE(ok) << c.Path << ": " << why;
      EXPECT_EQ(AsText(name), c.Cp437) << c.Path;
    }
  }
}

TEST(FileLayerName, TakesAtMost255Characters) {
  String255 name;
  std::string why;
  // 251 letters and the 4 characters of ".pcx" make exactly 255.
  const std::string longest = std::string(251, 'a') + ".pcx";
  EXPECT_TRUE(FileLayerName(longest, name, why));
  EXPECT_EQ(name.Length(), 255);
  // Counted in characters of the code page, not in bytes of UTF-8.
  const std::string umlauts = std::string(250, 'a') + "\xC3\xA4" + ".pcx";
  // 250 letters, one umlaut and ".pcx" are 256 bytes of UTF-8 but 255 characters, so a limit on
  // the input's bytes would wrongly refuse this name.
  EXPECT_TRUE(FileLayerName(umlauts, name, why));
  EXPECT_FALSE(FileLayerName(longest + "x", name, why));
  EXPECT_NE(why.find("255"), std::string::npos) << why;
}

// The two answers are independent: "a.gif" and "a." have an extension but no output type. A dot
// that begins the last part starts no extension (".png", "x/.pcx"), and a dot in a folder's name
// does not count ("dir.png/a").
TEST(OutputType, ComesFromTheExtensionOfTheLastPart) {
  const struct {
    const char* Path;
    OutputType Type;
    bool Extension;
  } cases[] = {
      {"a.pcx", OutputPcx, true},       {"a.PCX", OutputPcx, true},    {"a.Png", OutputPng, true},
      {"dir.png/a", OutputNone, false}, {"a.gif", OutputNone, true},   {"a", OutputNone, false},
      {".png", OutputNone, false},      {"x/.pcx", OutputNone, false}, {"a.b.png", OutputPng, true},
      {"a.pcxx", OutputNone, true},     {"a.", OutputNone, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TypeOfExtension(c.Path), c.Type) << c.Path;
    EXPECT_EQ(HasExtension(c.Path), c.Extension) << c.Path;
  }
}

// Each test in its own scratch folder as the current folder, with an older file in it.
class SafeWrite : public testing::Test {
protected:
  void SetUp() override {
    Dir = ScratchDir();
    // The tests write relative names, so the current folder must be the one that ListDir(Dir)
    // looks at.
    ASSERT_EQ(chdir(Dir.c_str()), 0);
    WriteFile("old.png", Older);
  }
  // The fault plan is global: a budget or planned call left over would make the saves of a later
  // test fail.
  void TearDown() override { FileFaults = FileFaultPlan{}; }
  // Turns the path into a file layer name, saves Data under it and splits the result: the step
  // goes to the member, the code to the caller, and success is returned. The step and the code
  // belong together, as ReplaceFailureText needs both.
  bool Write(const std::string& path, uint16_t& fault) {
    String255 name;
    std::string why;
    EXPECT_TRUE(FileLayerName(path, name, why)) << why;
    const WholeFileResult written = WriteFileSafely(name, Data.data(), Data.size());
    Step = written.Step;
    fault = written.Code;
    return written.Ok;
  }
  uint8_t Step = 0; // of the latest failed write
  std::string Dir;
  // Differs from Data in both length and fill byte, so a file partly overwritten or cut short
  // matches neither.
  const Bytes Older = Bytes(500, 0x42);
  // Longer than 65535 bytes: a size cut to 16 bits would save only 70000 - 65536 = 4464 of them.
  const Bytes Data = Bytes(70000, 0x17);
};

TEST_F(SafeWrite, PutsTheWholeFileUnderAUtf8NameAndNothingElse) {
  uint16_t fault = 1;
  ASSERT_TRUE(Write("L\xC3\xB6sung.png", fault));
  EXPECT_EQ(fault, DosOk);
  EXPECT_EQ(ReadFile("L\xC3\xB6sung.png"), Data);
  EXPECT_EQ(ListDir(Dir), (std::vector<std::string>{"L\xC3\xB6sung.png", "old.png"}));
}

TEST_F(SafeWrite, ReplacesAnOlderFileKeepingItsRights) {
  ASSERT_EQ(chmod("old.png", 0640), 0);
  uint16_t fault = 0;
  ASSERT_TRUE(Write("old.png", fault));
  EXPECT_EQ(ReadFile("old.png"), Data);
  // A save that puts a new file in the old one's place has to carry the rights over, or the file
  // would end up with those of a fresh one.
  EXPECT_EQ(RightsOf("old.png"), mode_t(0640));
  EXPECT_EQ(ListDir(Dir), std::vector<std::string>{"old.png"});
}

TEST_F(SafeWrite, AFullDiskLeavesNothingBehindAndTheOlderFileAsItWas) {
  // The disk fills before the first byte, after it, and one byte short of the 70000, where a file
  // looks nearly complete.
  for (int64_t budget : {int64_t(0), int64_t(1), int64_t(69999)}) {
    FileFaults.WriteBudget = budget;
    uint16_t fault = 0;
    EXPECT_FALSE(Write("old.png", fault)) << budget;
    EXPECT_EQ(fault, DosShortWrite);
    EXPECT_EQ(Step, FileStepWrite);
    // Without an older file to keep, the failed name must not appear at all; the folder list below
    // checks this.
    EXPECT_FALSE(Write("new.png", fault)) << budget;
    EXPECT_EQ(ReadFile("old.png"), Older);
    EXPECT_EQ(ListDir(Dir), std::vector<std::string>{"old.png"});
  }
}

TEST_F(SafeWrite, AFailingCloseLeavesNothingBehind) {
  // A system may report a full disk only at the close, after every write has succeeded. The older
  // file can survive that only if it is replaced after the close. The code is the same as for a
  // short write, so the step alone tells the two apart.
  PlanFileFault(FileCallClose, ENOSPC);
  uint16_t fault = 0;
  EXPECT_FALSE(Write("old.png", fault));
  EXPECT_EQ(fault, DosShortWrite);
  EXPECT_EQ(Step, FileStepClose);
  EXPECT_EQ(ReadFile("old.png"), Older);
  EXPECT_EQ(ListDir(Dir), std::vector<std::string>{"old.png"});
}

TEST_F(SafeWrite, AMissingFolderFailsWithoutATrace) {
  uint16_t fault = 0;
  EXPECT_FALSE(Write("missing/x.png", fault));
  EXPECT_EQ(ReplaceFailureText(Step, fault), "no such folder");
  EXPECT_EQ(ListDir(Dir), std::vector<std::string>{"old.png"});
}

TEST_F(SafeWrite, AReadOnlyFileIsNotReplaced) {
  // On POSIX systems a rename needs write rights to the folder, not to the file it replaces. The
  // refusal therefore has to come from a check of the file itself.
  ASSERT_EQ(chmod("old.png", 0444), 0);
  uint16_t fault = 0;
  EXPECT_FALSE(Write("old.png", fault));
  EXPECT_EQ(fault, FileReadOnly);
  EXPECT_NE(ReplaceFailureText(Step, fault).find("read-only"), std::string::npos);
  EXPECT_EQ(ReadFile("old.png"), Older);
  EXPECT_EQ(ListDir(Dir), std::vector<std::string>{"old.png"});
}

TEST_F(SafeWrite, AFolderOfTheNameStaysAsItIs) {
  ASSERT_EQ(mkdir("folder.png", 0755), 0);
  uint16_t fault = 0;
  EXPECT_FALSE(Write("folder.png", fault));
  // The folder is noticed when the name is looked at, before anything is written.
  EXPECT_EQ(Step, FileStepLook);
  EXPECT_NE(ReplaceFailureText(Step, fault).find("folder"), std::string::npos);
  // The folder must also stay empty: nothing may be saved or left behind inside it.
  EXPECT_EQ(ListDir("folder.png"), std::vector<std::string>{});
  EXPECT_EQ(ListDir(Dir), (std::vector<std::string>{"folder.png", "old.png"}));
}

} // namespace
