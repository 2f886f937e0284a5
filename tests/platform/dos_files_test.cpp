// File access by name: the DOS error codes of each failure, short reads and writes, a full
// disk (a real one and a planned one), a failing close, and names with "\" and code page 437.
#include "platform/dos_files.h"

#include "support/test_paths.h"

#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class DosFilesTest : public testing::Test {
protected:
  void SetUp() override {
    Dir = ScratchDir();
    ASSERT_EQ(chdir(Dir.c_str()), 0);
    std::ofstream("ten.bin", std::ios::binary) << "0123456789";
    mkdir("folder", 0755);
  }
  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string Dir;
};

struct OpenCase {
  const char* Name;
  const char* Path;
  uint16_t Expected;
};

const OpenCase OpenCases[] = {
    {"Exists", "ten.bin", DosOk},
    {"MissingFile", "none.bin", DosFileNotFound},
    {"MissingFileInFolder", "folder\\none.bin", DosFileNotFound},
    {"MissingFolder", "nofolder\\ten.bin", DosPathNotFound},
    {"MissingFolderSlash", "nofolder/ten.bin", DosPathNotFound},
    {"FileUsedAsFolder", "ten.bin\\x", DosPathNotFound},
    {"Folder", "folder", DosAccessDenied},
};

void PrintTo(const OpenCase& c, std::ostream* os) {
  *os << c.Path;
}

class DosOpenTest : public DosFilesTest, public testing::WithParamInterface<OpenCase> {};

TEST_P(DosOpenTest, OpenForReadingReportsTheDosCode) {
  DosFile file;
  EXPECT_EQ(FileOpenRead(GetParam().Path, file), GetParam().Expected);
  EXPECT_EQ(file.Fd >= 0, GetParam().Expected == DosOk);
  if (file.Fd >= 0) FileClose(file);
}

INSTANTIATE_TEST_SUITE_P(Names, DosOpenTest, testing::ValuesIn(OpenCases),
                         [](const testing::TestParamInfo<OpenCase>& c) {
                           return std::string(c.param.Name);
                         });

TEST_F(DosFilesTest, CreateFailuresReportTheDosCode) {
  DosFile file;
  EXPECT_EQ(FileCreate("nofolder\\new.bin", file), DosPathNotFound);
  EXPECT_EQ(FileCreate("folder", file), DosAccessDenied);
  EXPECT_EQ(FileCreateNew("ten.bin", file), DosFileExists);
  EXPECT_EQ(file.Fd, -1);
  EXPECT_EQ(Contents("ten.bin"), "0123456789") << "a refused create leaves the file alone";
}

TEST_F(DosFilesTest, NameWithANulByteIsRefusedNotCutShort) {
  DosFile file;
  EXPECT_EQ(FileCreate(std::string_view("ten.bin\0.pcx", 12), file), DosPathNotFound);
  EXPECT_EQ(Contents("ten.bin"), "0123456789");
}

TEST_F(DosFilesTest, ShortReadDeliversWhatThereIsAndReports100) {
  DosFile file;
  ASSERT_EQ(FileOpenRead("ten.bin", file), DosOk);
  ASSERT_EQ(FileSeek(file, 6), DosOk);
  char buffer[8] = {};
  uint32_t got = 99;
  EXPECT_EQ(FileRead(file, buffer, 8, got), DosShortRead);
  EXPECT_EQ(got, 4u);
  EXPECT_EQ(std::string(buffer, got), "6789");
  EXPECT_EQ(FileSeek(file, 50), DosOk) << "positions behind the end are allowed";
  EXPECT_EQ(FileRead(file, buffer, 1, got), DosShortRead);
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(FileClose(file), DosOk);
}

TEST_F(DosFilesTest, CreateTruncatesWritesAndReadsBack) {
  DosFile file;
  ASSERT_EQ(FileCreate("ten.bin", file), DosOk);
  uint32_t size = 99;
  EXPECT_EQ(FileSize(file, size), DosOk);
  EXPECT_EQ(size, 0u);
  ASSERT_EQ(FileWrite(file, "abcdef", 6), DosOk);
  EXPECT_EQ(FileSize(file, size), DosOk);
  EXPECT_EQ(size, 6u);
  EXPECT_EQ(FileSeek(file, 2), DosOk);
  char buffer[3];
  uint32_t got;
  EXPECT_EQ(FileRead(file, buffer, 3, got), DosOk);
  EXPECT_EQ(std::string(buffer, 3), "cde");
  EXPECT_EQ(FileCommit(file), DosOk);
  EXPECT_EQ(FileClose(file), DosOk);
  EXPECT_EQ(Contents("ten.bin"), "abcdef");
}

TEST_F(DosFilesTest, PlannedFullDiskStoresWhatFitsThenReports101) {
  DosFile file;
  ASSERT_EQ(FileCreate("out.bin", file), DosOk);
  FileFaults.WriteBudget = 10;
  EXPECT_EQ(FileWrite(file, "abcdef", 6), DosOk);
  EXPECT_EQ(FileWrite(file, "ghijkl", 6), DosShortWrite);
  EXPECT_EQ(FileWrite(file, "m", 1), DosShortWrite) << "the disk stays full";
  EXPECT_EQ(FileClose(file), DosOk);
  EXPECT_EQ(Contents("out.bin"), "abcdefghij");
}

TEST_F(DosFilesTest, RealFullDiskReports101) {
  struct stat st;
  if (stat("/dev/full", &st) != 0) GTEST_SKIP() << "no /dev/full here";
  DosFile file;
  ASSERT_EQ(FileCreate("/dev/full", file), DosOk);
  EXPECT_EQ(FileWrite(file, "abc", 3), DosShortWrite);
  FileClose(file);
}

TEST_F(DosFilesTest, FailingCloseIsReportedAndTheFileIsReleased) {
  DosFile file;
  ASSERT_EQ(FileCreate("out.bin", file), DosOk);
  ASSERT_EQ(FileWrite(file, "abc", 3), DosOk);
  int fd = file.Fd;
  FileFaults.FailNextClose = true;
  EXPECT_EQ(FileClose(file), DosShortWrite);
  EXPECT_EQ(file.Fd, -1);
  EXPECT_EQ(fcntl(fd, F_GETFD), -1) << "the descriptor is closed all the same";
  EXPECT_FALSE(FileFaults.FailNextClose);
  DosFile other;
  ASSERT_EQ(FileOpenRead("out.bin", other), DosOk);
  EXPECT_EQ(FileClose(other), DosOk) << "only the next close fails";
}

TEST_F(DosFilesTest, ClosedHandleIsInvalid) {
  DosFile file;
  char c;
  uint32_t got;
  EXPECT_EQ(FileRead(file, &c, 1, got), DosInvalidHandle);
  EXPECT_EQ(FileWrite(file, &c, 1), DosInvalidHandle);
  EXPECT_EQ(FileClose(file), DosInvalidHandle);
}

TEST_F(DosFilesTest, BackslashNameReachesTheParentFolder) {
  ASSERT_EQ(chdir("folder"), 0);
  DosFile file;
  ASSERT_EQ(FileCreate("..\\DIAG.PCX", file), DosOk);
  EXPECT_EQ(FileWrite(file, "x", 1), DosOk);
  EXPECT_EQ(FileClose(file), DosOk);
  EXPECT_EQ(Contents(Dir + "/DIAG.PCX"), "x");
  ASSERT_EQ(FileOpenRead("..\\ten.bin", file), DosOk);
  EXPECT_EQ(FileClose(file), DosOk);
}

TEST_F(DosFilesTest, CodePage437NamesBecomeUtf8) {
  DosFile file;
  ASSERT_EQ(FileCreate("Wei\xE1-\x84\x94\x81.pcx", file), DosOk); // "Weiß-äöü.pcx"
  EXPECT_EQ(FileClose(file), DosOk);
  struct stat st;
  EXPECT_EQ(stat("Weiß-äöü.pcx", &st), 0);
}

TEST_F(DosFilesTest, RenameReplacesAndEraseRemoves) {
  std::ofstream("new.tmp", std::ios::binary) << "new";
  EXPECT_EQ(FileRename("new.tmp", "ten.bin"), DosOk);
  EXPECT_EQ(Contents("ten.bin"), "new");
  EXPECT_EQ(FileRename("new.tmp", "ten.bin"), DosFileNotFound);
  EXPECT_EQ(FileRename("ten.bin", "nofolder\\ten.bin"), DosPathNotFound);
  EXPECT_EQ(FileErase("ten.bin"), DosOk);
  EXPECT_EQ(FileErase("ten.bin"), DosFileNotFound);
  EXPECT_EQ(FileErase("nofolder\\ten.bin"), DosPathNotFound);
}

} // namespace
