// File access by name: the DOS error codes of each failure, short reads and writes, a full
// disk (a real one and a planned one), a failing close, names with "\" and code page 437,
// reads that see every change another program makes to the file, also while it is open, and
// the opening of data files, which takes nothing but a regular file and never waits.
#include "platform/files/dos_files.h"

#include "support/test_paths.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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

// A data file is a regular file or missing: whatever else carries its name is never opened (a
// FIFO without a writer would block the open, a device might start working) and counts as
// missing.
TEST_F(DosFilesTest, DataFilesOpenOnlyAsRegularFiles) {
  ASSERT_EQ(mkfifo("fifo.bit", 0666), 0);
  ASSERT_EQ(symlink("ten.bin", "link.bit"), 0);
  ASSERT_EQ(symlink("none.bin", "dangling.bit"), 0);
  ASSERT_EQ(symlink("fifo.bit", "fifolink.bit"), 0);
  const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "socket.bit");
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const OpenCase cases[] = {
      {"regular file", "ten.bin", DosOk},
      {"link to a regular file", "link.bit", DosOk},
      {"missing", "none.bin", DosFileNotFound},
      {"missing folder", "nofolder/ten.bin", DosPathNotFound},
      {"dangling link", "dangling.bit", DosFileNotFound},
      {"folder", "folder", DosFileNotFound},
      {"FIFO", "fifo.bit", DosFileNotFound},
      {"link to a FIFO", "fifolink.bit", DosFileNotFound},
      {"socket", "socket.bit", DosFileNotFound},
      {"device", "/dev/null", DosFileNotFound},
  };
  alarm(30); // an open that blocks ends the test
  for (const OpenCase& c : cases) {
    SCOPED_TRACE(c.Name);
    DosFile file;
    EXPECT_EQ(FileOpenData(c.Path, file), c.Expected);
    EXPECT_EQ(file.Fd >= 0, c.Expected == DosOk);
    if (file.Fd < 0) continue;
    EXPECT_EQ(fcntl(file.Fd, F_GETFL) & O_NONBLOCK, 0) << "reads wait as usual";
    char buffer[10];
    uint32_t got = 0;
    EXPECT_EQ(FileRead(file, buffer, 10, got), DosOk);
    EXPECT_EQ(std::string(buffer, got), "0123456789");
    EXPECT_EQ(FileClose(file), DosOk);
  }
  alarm(0);
  close(sock);
}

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
  PlanFileFault(FileCallClose, ENOSPC);
  EXPECT_EQ(FileClose(file), DosShortWrite);
  EXPECT_EQ(file.Fd, -1);
  EXPECT_EQ(fcntl(fd, F_GETFD), -1) << "the descriptor is closed all the same";
  EXPECT_EQ(PlannedFileFaults(), 0);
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
  // The bytes below 20h and 7Fh are the symbols the screen shows for them, not control bytes.
  ASSERT_EQ(FileCreate("\x15"
                       "1-\x14\x7F.pcx",
                       file),
            DosOk);
  EXPECT_EQ(FileClose(file), DosOk);
  EXPECT_EQ(stat("§1-¶⌂.pcx", &st), 0);
  EXPECT_NE(stat("\x15"
                 "1-\x14\x7F.pcx",
                 &st),
            0);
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

// Reads up to 32 bytes from the start of name, as a string, with the read's result.
std::string ReadStart(const char* name, uint16_t& result) {
  DosFile file;
  result = FileOpenRead(name, file);
  if (result != DosOk) return "";
  char buffer[32];
  uint32_t got = 0;
  result = FileRead(file, buffer, sizeof buffer, got);
  FileClose(file);
  return std::string(buffer, got);
}

struct FileChange {
  const char* What;
  void (*Apply)();
  const char* Expected;
};

const FileChange FileChanges[] = {
    {"replaced by another file of the same length",
     [] {
       std::ofstream("new.tmp", std::ios::binary) << "abcdefghij";
       std::rename("new.tmp", "ten.bin");
     },
     "abcdefghij"},
    {"written over in place",
     [] {
       std::fstream f("ten.bin", std::ios::binary | std::ios::in | std::ios::out);
       f << "ABC";
     },
     "ABC3456789"},
    {"written anew, shorter", [] { std::ofstream("ten.bin", std::ios::binary) << "short"; },
     "short"},
    {"grown", [] { std::ofstream("ten.bin", std::ios::binary | std::ios::app) << "xyz"; },
     "0123456789xyz"},
};

// An open never shows an earlier state of the file.
TEST_F(DosFilesTest, EachOpenReadsTheFileAsItIsNow) {
  for (const FileChange& change : FileChanges) {
    SCOPED_TRACE(change.What);
    std::ofstream("ten.bin", std::ios::binary) << "0123456789";
    uint16_t result;
    ASSERT_EQ(ReadStart("ten.bin", result), "0123456789");
    change.Apply();
    EXPECT_EQ(ReadStart("ten.bin", result), change.Expected);
    EXPECT_EQ(result, DosShortRead);
  }
}

TEST_F(DosFilesTest, BytesWrittenBehindTheEndWhileOpenAreRead) {
  DosFile file;
  ASSERT_EQ(FileOpenRead("ten.bin", file), DosOk);
  std::ofstream("ten.bin", std::ios::binary | std::ios::app) << "xyz";
  char buffer[13];
  uint32_t got = 0;
  EXPECT_EQ(FileRead(file, buffer, 13, got), DosOk);
  EXPECT_EQ(std::string(buffer, got), "0123456789xyz");
  FileClose(file);
}

// Another program cuts the file short while it is open: what is gone reads as the end of the
// file, and the program goes on.
TEST_F(DosFilesTest, AFileCutShortWhileOpenReadsAsFarAsItGoes) {
  const std::string pages(3 * 4096, 'p');
  std::ofstream("pages.bin", std::ios::binary) << pages;
  DosFile file;
  ASSERT_EQ(FileOpenRead("pages.bin", file), DosOk);
  ASSERT_EQ(truncate("pages.bin", 4096), 0);
  char buffer[100];
  uint32_t got = 99;
  ASSERT_EQ(FileSeek(file, 2 * 4096), DosOk);
  EXPECT_EQ(FileRead(file, buffer, 100, got), DosShortRead);
  EXPECT_EQ(got, 0u);
  ASSERT_EQ(FileSeek(file, 4096 - 2), DosOk);
  EXPECT_EQ(FileRead(file, buffer, 100, got), DosShortRead);
  EXPECT_EQ(std::string(buffer, got), "pp");
  EXPECT_EQ(FileClose(file), DosOk);
  uint16_t result;
  EXPECT_EQ(ReadStart("pages.bin", result), std::string(32, 'p'));
  EXPECT_EQ(result, DosOk);
}

TEST_F(DosFilesTest, FilesOpenAtTheSameTimeReadTheirOwnBytes) {
  std::ofstream("other.bin", std::ios::binary) << "abcdefghij";
  DosFile ten, other;
  ASSERT_EQ(FileOpenRead("ten.bin", ten), DosOk);
  ASSERT_EQ(FileOpenRead("other.bin", other), DosOk);
  char a[10], b[10];
  uint32_t got;
  EXPECT_EQ(FileRead(other, b, 10, got), DosOk);
  EXPECT_EQ(FileRead(ten, a, 10, got), DosOk);
  EXPECT_EQ(std::string(a, 10), "0123456789");
  EXPECT_EQ(std::string(b, 10), "abcdefghij");
  FileClose(ten);
  FileClose(other);
}

} // namespace

namespace {

// The system's error behind a failure is kept beside the DOS-style code, where the two share
// numbers: EIO (5) comes back as code 5 like DosAccessDenied, but FileSystemError tells them
// apart; real failures keep their errno too.
TEST_F(DosFilesTest, TheSystemsErrorIsKeptBesideTheCode) {
  struct FaultCase {
    uint8_t Call;
    int Error;
    uint16_t Code;
  };
  const FaultCase cases[] = {
      {FileCallOpen, EIO, uint16_t(EIO)},       {FileCallOpen, EACCES, DosAccessDenied},
      {FileCallOpen, ENOENT, DosFileNotFound},  {FileCallRead, EIO, uint16_t(EIO)},
      {FileCallCreate, EROFS, DosAccessDenied}, {FileCallWrite, ENOSPC, DosShortWrite},
      {FileCallWrite, EIO, uint16_t(EIO)},      {FileCallCommit, EDQUOT, DosShortWrite},
      {FileCallClose, EIO, uint16_t(EIO)},      {FileCallRename, EPERM, DosAccessDenied},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.Call) << " " << c.Error);
    FileSystemError = -1;
    PlanFileFault(c.Call, c.Error);
    DosFile file;
    uint16_t code = DosOk;
    uint32_t got = 0;
    char byte = 0;
    switch (c.Call) {
    case FileCallOpen: code = FileOpenRead("ten.bin", file); break;
    case FileCallCreate: code = FileCreate("new.bin", file); break;
    case FileCallRename: code = FileRename("ten.bin", "eleven.bin"); break;
    default:
      ASSERT_EQ(FileCreate("out.bin", file), DosOk);
      if (c.Call == FileCallRead) code = FileRead(file, &byte, 1, got);
      if (c.Call == FileCallWrite) code = FileWrite(file, "x", 1);
      if (c.Call == FileCallCommit) code = FileCommit(file);
      if (c.Call == FileCallClose) code = FileClose(file);
      break;
    }
    EXPECT_EQ(code, c.Code);
    EXPECT_EQ(FileSystemError, c.Error);
    EXPECT_EQ(PlannedFileFaults(), 0);
    if (file.Fd >= 0) FileClose(file);
  }
  // Failures of the layer's own carry no system error; real ones carry theirs.
  DosFile file;
  ASSERT_EQ(FileOpenRead("ten.bin", file), DosOk);
  char buffer[20];
  uint32_t got = 0;
  FileSystemError = -1;
  EXPECT_EQ(FileRead(file, buffer, sizeof buffer, got), DosShortRead);
  EXPECT_EQ(FileSystemError, 0);
  FileClose(file);
  EXPECT_EQ(FileOpenRead("missing/x.bin", file), DosPathNotFound);
  EXPECT_EQ(FileSystemError, ENOENT);
  EXPECT_EQ(FileOpenRead("ten.bin/x", file), DosPathNotFound);
  EXPECT_EQ(FileSystemError, ENOTDIR);
}

// The temporary files of a process that ended in the middle of a save are removed for it, and
// nothing else is.
TEST_F(DosFilesTest, TheTemporaryFilesOfAnEndedProcessAreRemoved) {
  for (const char* name : {"~diagedit4242-1.tmp", "~diagedit4242-65535.tmp", "~diagedit42421-1.tmp",
                           "~diagedit4242-x.tmp", "~diagedit4242-1.tmp.keep"})
    std::ofstream(std::string("folder/") + name) << "x";
  FileRemoveTemps("folder/", 4242);
  struct stat st;
  EXPECT_NE(stat("folder/~diagedit4242-1.tmp", &st), 0);
  EXPECT_NE(stat("folder/~diagedit4242-65535.tmp", &st), 0);
  EXPECT_EQ(stat("folder/~diagedit42421-1.tmp", &st), 0) << "another process's";
  EXPECT_EQ(stat("folder/~diagedit4242-x.tmp", &st), 0);
  EXPECT_EQ(stat("folder/~diagedit4242-1.tmp.keep", &st), 0);
}

} // namespace
