// Failed exports: every failure gives false, says why, leaves no partial or
// temporary file, leaves an older file of the name as it was, and the program goes on (a later
// export succeeds). Also the failed look at the older file and the failed change of rights by
// planned faults, the older file's group kept or its rights narrowed, and a pieces.bit cut short
// between two exports and during one.
#include <cerrno>
#include <cstdlib>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "export/diagram_export.h"
#include "export/pcx_writer.h"
#include "export_support.h"
#include "platform/files/dos_files.h"
#include "platform/machine/short_string.h"
#include "support/test_paths.h"

namespace {
// The result of the latest export or composition here.
ExportResult Last;
bool Export(const uint8_t* name, const Board& board) {
  Last = ExportDiagramExplained(name, board);
  return Last.Ok;
}
bool Compose(const Board& board, uint8_t* image) {
  Last = ComposeDiagramExplained(board, image);
  return Last.Ok;
}
} // namespace

class FailedExport : public ExportTest {
protected:
  void SetUp() override {
    ExportTest::SetUp();
    WriteFile("pieces.bit", SyntheticPieces());
    WriteFile("DIAG.PCX", Older);
  }
  void TearDown() override {
    for (const std::string& m : Mounts)
      umount2(m.c_str(), MNT_DETACH);
  }
  // Mounts a tmpfs with the given options on a new folder; false when that is not possible.
  bool MountTmpfs(const std::string& folder, const char* options) {
    if (mkdir(folder.c_str(), 0777) != 0) return false;
    if (getuid() != 0 || mount("tmpfs", folder.c_str(), "tmpfs", 0, options) != 0) return false;
    Mounts.push_back(folder);
    return true;
  }
  // The export must have failed without a trace and the program must still be able to save.
  void ExpectCleanFailure(const std::vector<std::string>& before) {
    EXPECT_EQ(ListDir(Dir), before);
    EXPECT_EQ(ReadFile("DIAG.PCX"), Older);
    EXPECT_EQ(PcxError, 0);
    EXPECT_NE(Last.Cause, 0) << "the failure is explained";
  }
  void ExpectFailure(uint8_t cause, uint16_t code, uint8_t fileStep = 0) {
    EXPECT_EQ(Last.Cause, cause);
    EXPECT_EQ(Last.Code, code);
    EXPECT_EQ(Last.FileStep, fileStep);
  }
  void ExpectLaterExportWorks() {
    FileFaults = FileFaultPlan{};
    WriteFile("pieces.bit", SyntheticPieces());
    ASSERT_TRUE(Export(Str("LATER").Ptr(), SampleBoard()));
    EXPECT_TRUE(DecodePcx(ReadFile("LATER.PCX")).Ok);
  }
  const Bytes Older = Bytes(3000, 0x42); // an earlier save of that name
  std::vector<std::string> Mounts;
};

TEST_F(FailedExport, WithoutPiecesBitNothingIsCreated) {
  ASSERT_EQ(std::remove("pieces.bit"), 0);
  EXPECT_FALSE(Export(Str("DIAG").Ptr(), SampleBoard()));
  EXPECT_FALSE(Export(Str("NEW").Ptr(), SampleBoard()));
  ExpectCleanFailure({"DIAG.PCX"});
  ExpectFailure(ExportImagesMissing, DosFileNotFound);
  ExpectLaterExportWorks();
  EXPECT_EQ(Last.Cause, 0) << "a success clears the record";
}

TEST_F(FailedExport, AShortPiecesBitFailsInsteadOfExportingStaleImages) {
  // Cut inside the first image, in the middle, and by one byte: the sample board needs the
  // last image, 149 (a black pawn turned three times on the dark square h6).
  const Bytes full = SyntheticPieces();
  for (size_t size : {size_t(0), size_t(799), size_t(60000), size_t(119999)}) {
    SCOPED_TRACE(size);
    WriteFile("pieces.bit", Bytes(full.begin(), full.begin() + long(size)));
    EXPECT_FALSE(Export(Str("DIAG").Ptr(), SampleBoard()));
    ExpectCleanFailure({"DIAG.PCX", "pieces.bit"});
    ExpectFailure(ExportImagesShort, DosShortRead);
  }
  ExpectLaterExportWorks();
}

// The export fails only where an image that the board needs lies behind the end: an empty
// board needs images 0 and 75 alone, which the first 60,800 bytes hold.
TEST_F(FailedExport, APiecesBitFailsOnlyWhereItLacksAnImageTheBoardNeeds) {
  const Bytes full = SyntheticPieces();
  WriteFile("pieces.bit", Bytes(full.begin(), full.begin() + 60800));
  EXPECT_TRUE(Export(Str("EMPTY").Ptr(), EmptyBoard()));
  WriteFile("pieces.bit", Bytes(full.begin(), full.begin() + 60799));
  EXPECT_FALSE(Export(Str("DIAG").Ptr(), EmptyBoard()));
  ExpectCleanFailure({"DIAG.PCX", "EMPTY.PCX", "pieces.bit"});
  ExpectFailure(ExportImagesShort, DosShortRead);
}

// pieces.bit cut short in place (the same file, shorter) after one export: the next one fails
// instead of printing the images that are gone, and the file of the first stays.
TEST_F(FailedExport, APiecesBitCutShortBetweenTwoExportsFailsTheSecond) {
  ASSERT_TRUE(Export(Str("DIAG").Ptr(), SampleBoard()));
  const Bytes first = ReadFile("DIAG.PCX");
  for (off_t size : {off_t(119999), off_t(60100), off_t(0)}) {
    SCOPED_TRACE(size);
    ASSERT_EQ(truncate("pieces.bit", size), 0);
    EXPECT_FALSE(Export(Str("DIAG").Ptr(), SampleBoard()));
    EXPECT_EQ(ListDir(Dir), (std::vector<std::string>{"DIAG.PCX", "pieces.bit"}));
    EXPECT_EQ(ReadFile("DIAG.PCX"), first);
    ExpectFailure(ExportImagesShort, DosShortRead);
  }
  Bytes image(DiagramLineBytes * DiagramLines);
  EXPECT_FALSE(Compose(SampleBoard(), image.data())) << "nor is the picture composed";
  ExpectFailure(ExportImagesShort, DosShortRead);
}

// Cut short while an export reads it, after the first images (at the first buffer flush, which
// comes before the lower rows are composed): the images of the lower rows are gone, and the
// export must see that rather than read them as zeros. 60,100 bytes end inside image 75, the
// empty dark square, which every row needs.
namespace {
bool CutPiecesBit = false;
uint16_t CutAtFirstFlush(const uint8_t*, uint16_t) {
  if (!CutPiecesBit) CutPiecesBit = truncate("pieces.bit", 60100) == 0;
  return DosOk;
}
} // namespace

TEST_F(FailedExport, APiecesBitCutShortDuringAnExportFailsIt) {
  PcxSink = CutAtFirstFlush;
  EXPECT_FALSE(Export(Str("DIAG").Ptr(), EmptyBoard()));
  PcxSink = nullptr;
  EXPECT_TRUE(CutPiecesBit) << "the buffer was never flushed before the end";
  ExpectCleanFailure({"DIAG.PCX", "pieces.bit"});
  ExpectFailure(ExportImagesShort, DosShortRead);
}

TEST_F(FailedExport, ANameThatCannotBeCreatedFails) {
  ASSERT_EQ(mkdir("folder.d", 0777), 0);
  std::vector<std::string> names = {"missing/DIAG", "missing\\DIAG.PCX", "folder.d",
                                    "folder.d/none/X"};
  // A read-only folder: as root, permissions do not stop writing, so a read-only mount does.
  bool readOnly = getuid() == 0 ? MountTmpfs(Dir + "/ro", "ro,size=64k") : mkdir("ro", 0555) == 0;
  if (readOnly) names.push_back("ro/DIAG");
  const std::vector<std::string> before = ListDir(Dir);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(Export(Str(name.c_str()).Ptr(), SampleBoard()));
    ExpectCleanFailure(before);
  }
  EXPECT_TRUE(ListDir(Dir + "/folder.d").empty());
  if (readOnly)
    EXPECT_TRUE(ListDir(Dir + "/ro").empty());
  else
    ADD_FAILURE() << "no read-only folder could be made";
  ExpectLaterExportWorks();
}

TEST_F(FailedExport, AFullDiskAtAnyPointFailsAndKeepsTheOlderFile) {
  // The full size of the file first, then budgets that run out in the header, in the first and
  // in a later buffer flush, and in the final write.
  ASSERT_TRUE(Export(Str("SIZE").Ptr(), SampleBoard()));
  const long size = long(ReadFile("SIZE.PCX").size());
  ASSERT_EQ(std::remove("SIZE.PCX"), 0);
  ASSERT_GT(size, 128 + 3 * 8192);
  for (long budget :
       {0L, 1L, 127L, 128L, 129L, 128L + 8191, 128L + 8192, 128L + 2 * 8192 + 5, size - 1}) {
    SCOPED_TRACE(budget);
    FileFaults.WriteBudget = budget;
    EXPECT_FALSE(Export(Str("DIAG").Ptr(), SampleBoard()));
    FileFaults = FileFaultPlan{};
    ExpectCleanFailure({"DIAG.PCX", "pieces.bit"});
  }
  // Exactly enough room is enough.
  FileFaults.WriteBudget = size;
  EXPECT_TRUE(Export(Str("FIT").Ptr(), SampleBoard()));
  FileFaults = FileFaultPlan{};
  EXPECT_EQ(long(ReadFile("FIT.PCX").size()), size);
  ASSERT_EQ(std::remove("FIT.PCX"), 0);
  // A close that fails.
  PlanFileFault(FileCallClose, ENOSPC);
  EXPECT_FALSE(Export(Str("DIAG").Ptr(), SampleBoard()));
  FileFaults = FileFaultPlan{};
  ExpectCleanFailure({"DIAG.PCX", "pieces.bit"});
  ExpectLaterExportWorks();
}

TEST_F(FailedExport, ARealFullFileSystemFailsAndKeepsTheOlderFile) {
  if (getuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
  if (!MountTmpfs(Dir + "/small", "size=16k")) GTEST_SKIP() << "tmpfs cannot be mounted here";
  WriteFile(Dir + "/small/DIAG.PCX", Older);
  EXPECT_FALSE(Export(Str("small/DIAG").Ptr(), SampleBoard()));
  EXPECT_EQ(ListDir(Dir + "/small"), std::vector<std::string>{"DIAG.PCX"});
  EXPECT_EQ(ReadFile(Dir + "/small/DIAG.PCX"), Older);
  EXPECT_FALSE(Export(Str("small/NEW").Ptr(), SampleBoard()));
  EXPECT_EQ(ListDir(Dir + "/small"), std::vector<std::string>{"DIAG.PCX"});
  ExpectLaterExportWorks();
}

TEST_F(FailedExport, AReadOnlyOlderFileStaysAsItIs) {
  // Written over directly, a read-only file would refuse; replaced by a rename, it must too.
  ASSERT_EQ(chmod("DIAG.PCX", 0444), 0);
  EXPECT_FALSE(Export(Str("DIAG").Ptr(), SampleBoard()));
  ExpectCleanFailure({"DIAG.PCX", "pieces.bit"});
  ExpectFailure(ExportOutputFailed, FileReadOnly, FileStepLook);
  ExpectLaterExportWorks();
}

// A look at the older file that fails for any reason but "there is none" must not be taken for
// "there is none": the file would be replaced without its rights.
TEST_F(FailedExport, AFailedLookAtTheOlderFileFails) {
  ASSERT_EQ(chmod("DIAG.PCX", 0600), 0);
  PlanFileFault(FileCallLook, EIO);
  EXPECT_FALSE(Export(Str("DIAG").Ptr(), SampleBoard()));
  EXPECT_EQ(PlannedFileFaults(), 0) << "the look was made";
  ExpectCleanFailure({"DIAG.PCX", "pieces.bit"});
  ExpectFailure(ExportOutputFailed, uint16_t(EIO), FileStepLook);
  ExpectLaterExportWorks();
}

// Rights that cannot be given to the new file fail the save rather than let a file readable
// by its owner alone be replaced by one that others may read.
TEST_F(FailedExport, RightsThatCannotBeSetFail) {
  ASSERT_EQ(chmod("DIAG.PCX", 0600), 0);
  PlanFileFault(FileCallRights, EPERM);
  EXPECT_FALSE(Export(Str("DIAG").Ptr(), SampleBoard()));
  EXPECT_EQ(PlannedFileFaults(), 0) << "the rights were set";
  ExpectCleanFailure({"DIAG.PCX", "pieces.bit"});
  ExpectFailure(ExportOutputFailed, DosAccessDenied, FileStepRights);
  struct stat st;
  ASSERT_EQ(stat("DIAG.PCX", &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  // A new file has no older rights to take: the planned fault is not reached.
  PlanFileFault(FileCallRights, EPERM);
  EXPECT_TRUE(Export(Str("NEW").Ptr(), SampleBoard()));
  EXPECT_EQ(PlannedFileFaults(), 1);
  FileFaults = FileFaultPlan{};
  ExpectLaterExportWorks();
}

TEST(ExportAccessRights, AReplacedFileKeepsWhoMayReadAndWriteIt) {
  const std::string dir = ScratchDir();
  ASSERT_EQ(chdir(dir.c_str()), 0);
  WriteFile("pieces.bit", SyntheticPieces());
  WriteFile("PRIVATE.PCX", Bytes(10, 1));
  ASSERT_EQ(chmod("PRIVATE.PCX", 0600), 0);
  ASSERT_TRUE(Export(Str("PRIVATE").Ptr(), SampleBoard()));
  struct stat st;
  ASSERT_EQ(stat("PRIVATE.PCX", &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_GT(st.st_size, 128);
}

// A group other than the saving process's own, and one it may give a file: root may give any;
// another user one of the groups it belongs to. 0 when there is none.
gid_t AnotherGroup() {
  if (geteuid() == 0) return getegid() != 65534 ? gid_t(65534) : gid_t(65533);
  gid_t groups[64];
  const int n = getgroups(64, groups);
  for (int i = 0; i < n; ++i)
    if (groups[i] != getegid()) return groups[i];
  return 0;
}

// The replaced file's group: kept where the user may give it, else the group may do no more
// than others could with the older file, so that the members of the saving user's group gain
// nothing.
TEST(ExportAccessRights, AReplacedFileKeepsItsGroupOrTheGroupGainsNothing) {
  const gid_t other = AnotherGroup();
  if (other == 0) GTEST_SKIP() << "the process belongs to no second group";
  struct Case {
    mode_t Rights;
    bool GroupRefused;
    mode_t Saved;
    gid_t Group;
  } const cases[] = {
      {0640, false, 0640, other},    {0664, false, 0664, other},    {0640, true, 0600, getegid()},
      {0664, true, 0644, getegid()}, {0604, true, 0604, getegid()}, {0666, true, 0666, getegid()},
  };
  const std::string dir = ScratchDir();
  ASSERT_EQ(chdir(dir.c_str()), 0);
  WriteFile("pieces.bit", SyntheticPieces());
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::oct << c.Rights << (c.GroupRefused ? " refused" : ""));
    WriteFile("GROUP.PCX", Bytes(10, 1));
    ASSERT_EQ(chown("GROUP.PCX", uid_t(-1), other), 0);
    ASSERT_EQ(chmod("GROUP.PCX", c.Rights), 0);
    if (c.GroupRefused) PlanFileFault(FileCallGroup, EPERM);
    ASSERT_TRUE(Export(Str("GROUP").Ptr(), SampleBoard()));
    EXPECT_EQ(PlannedFileFaults(), 0) << "the group was asked for";
    FileFaults = FileFaultPlan{};
    struct stat st;
    ASSERT_EQ(stat("GROUP.PCX", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.Saved);
    EXPECT_EQ(st.st_gid, c.Group);
    EXPECT_GT(st.st_size, 128);
  }
}
