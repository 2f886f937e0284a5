// The reasons diagram gives for a file that failed, one system error at a time through the
// file layer's planned faults: each error is named as it is (an input/output error is never
// "permission denied", a read error on a data file never "missing"), at every step of saving
// and for both data files.
#include "cli/render_output.h"
#include "export/diagram_export.h"
#include "export/images.h"
#include "platform/files/dos_files.h"
#include "position/position_text.h"
#include "support/test_paths.h"

#include <cerrno>
#include <dirent.h>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct ErrorCase {
  const char* Name;
  uint8_t Call;        // the kind of file call that fails
  int Error;           // with this system error
  const char* Message; // what diagram says after the output's path
};

void PrintTo(const ErrorCase& c, std::ostream* os) {
  *os << c.Name;
}

const ErrorCase OutputCases[] = {
    {"LookEio", FileCallLook, EIO, "cannot look at the file there: input/output error"},
    {"LookEloop", FileCallLook, ELOOP,
     "cannot look at the file there: too many levels of symbolic links"},
    {"LookEnametoolong", FileCallLook, ENAMETOOLONG,
     "cannot look at the file there: name too long"},
    {"LookEacces", FileCallLook, EACCES, "cannot look at the file there: permission denied"},
    {"LookEnoent", FileCallLook, ENOENT, "no such folder"},
    {"CreateEio", FileCallCreate, EIO, "cannot create a file there: input/output error"},
    {"CreateEacces", FileCallCreate, EACCES, "permission denied: the folder cannot be written"},
    {"CreateEperm", FileCallCreate, EPERM, "cannot create a file there: operation not permitted"},
    {"CreateErofs", FileCallCreate, EROFS, "cannot create a file there: read-only file system"},
    {"CreateEdquot", FileCallCreate, EDQUOT, "cannot create a file there: disk quota exceeded"},
    {"CreateEnospc", FileCallCreate, ENOSPC,
     "cannot create a file there: no space left on the disk"},
    {"CreateEnoent", FileCallCreate, ENOENT, "no such folder"},
    {"WriteEio", FileCallWrite, EIO, "write error: input/output error"},
    {"WriteEnospc", FileCallWrite, ENOSPC,
     "not all of it could be written: no space left on the disk"},
    {"WriteEdquot", FileCallWrite, EDQUOT, "not all of it could be written: disk quota exceeded"},
    {"WriteEstale", FileCallWrite, ESTALE, "write error: stale file handle"},
    {"CommitEio", FileCallCommit, EIO, "write error: input/output error"},
    {"CommitEnospc", FileCallCommit, ENOSPC,
     "not all of it could be written: no space left on the disk"},
    {"CloseEio", FileCallClose, EIO, "write error: input/output error"},
    {"CloseEdquot", FileCallClose, EDQUOT, "not all of it could be written: disk quota exceeded"},
    {"RenameEacces", FileCallRename, EACCES, "cannot replace the file: permission denied"},
    {"RenameEperm", FileCallRename, EPERM, "cannot replace the file: operation not permitted"},
    {"RenameEio", FileCallRename, EIO, "cannot replace the file: input/output error"},
};

class ErrorMessages : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(chdir(ScratchDir().c_str()), 0);
    ASSERT_EQ(symlink((DataDir() + "/pieces.bit").c_str(), "pieces.bit"), 0);
    ASSERT_EQ(symlink((DataDir() + "/bigfont.fon").c_str(), "bigfont.fon"), 0);
  }
  void TearDown() override {
    FileFaults = FileFaultPlan{};
    CellImagesInMemory = CellImageMemory{}; // as a batch's end leaves them
  }
  static Board Position(const char* text) {
    Board board;
    PositionError error;
    EXPECT_TRUE(ReadPosition(text, NotationAuto, board, error)) << text;
    return board;
  }
  // Renders the board to out.pcx or out.png with the planned fault (and then a failing call of
  // the kind then, with EIO); the reason, or "" on success.
  static std::string Render(const Board& board, OutputType type, uint8_t call, int error,
                            RenderFault& fault, uint8_t then = FileCallNone) {
    PlanFileFault(call, error);
    if (then != FileCallNone) PlanFileFault(then, EIO);
    RenderTarget target;
    target.Type = type;
    target.Path = type == OutputPng ? "out.png" : "out.pcx";
    std::string why;
    fault = RenderBoard(board, target, why);
    EXPECT_EQ(PlannedFileFaults(), 0) << "the planned call was made";
    return why;
  }
};

class OutputErrors : public ErrorMessages, public testing::WithParamInterface<ErrorCase> {};

TEST_P(OutputErrors, NameTheSystemsErrorForPcxAndPng) {
  const ErrorCase& c = GetParam();
  LoadRenderData();
  // As a batch holds them: no open or close of pieces.bit meets the planned fault.
  std::string why;
  ASSERT_TRUE(HoldImagesInMemory(why)) << why;
  const Board board = Position("4k3/8/8/3'x4/8/8/8/4K3");
  for (OutputType type : {OutputPcx, OutputPng}) {
    SCOPED_TRACE(type == OutputPng ? "png" : "pcx");
    RenderFault fault = RenderOk;
    EXPECT_EQ(Render(board, type, c.Call, c.Error, fault), c.Message);
    EXPECT_EQ(fault, RenderOutputFault);
    EXPECT_NE(access(type == OutputPng ? "out.png" : "out.pcx", F_OK), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Steps, OutputErrors, testing::ValuesIn(OutputCases),
                         [](const auto& param) { return std::string(param.param.Name); });

// The temporary files of this process in the current folder.
std::vector<std::string> OwnTemporaryFiles() {
  std::vector<std::string> found;
  const std::string own = "~diagedit" + std::to_string(getpid()) + "-";
  DIR* dir = opendir(".");
  while (dirent* entry = dir != nullptr ? readdir(dir) : nullptr)
    if (std::string(entry->d_name).starts_with(own)) found.push_back(entry->d_name);
  if (dir != nullptr) closedir(dir);
  return found;
}

// A save that fails and whose temporary file then cannot be removed either names that file, so
// that the user can remove it: a failed write, commit or rename, then a failed removal.
TEST_F(ErrorMessages, ATemporaryFileThatCannotBeRemovedIsNamed) {
  const ErrorCase cases[] = {
      {"Write", FileCallWrite, EIO, "write error: input/output error"},
      {"Commit", FileCallCommit, EIO, "write error: input/output error"},
      {"Rename", FileCallRename, EIO, "cannot replace the file: input/output error"},
  };
  LoadRenderData();
  const Board board = Position("4k3/8/8/8/8/8/8/4K3");
  for (const ErrorCase& c : cases) {
    for (OutputType type : {OutputPcx, OutputPng}) {
      SCOPED_TRACE(testing::Message() << c.Name << (type == OutputPng ? " png" : " pcx"));
      RenderFault fault = RenderOk;
      const std::string why = Render(board, type, c.Call, c.Error, fault, FileCallRemove);
      EXPECT_EQ(fault, RenderOutputFault);
      const std::vector<std::string> left = OwnTemporaryFiles();
      ASSERT_EQ(left.size(), 1u);
      EXPECT_EQ(why, std::string(c.Message) + "; " + left[0] +
                         " was left behind and could not be removed");
      EXPECT_NE(access(type == OutputPng ? "out.png" : "out.pcx", F_OK), 0);
      ASSERT_EQ(unlink(left[0].c_str()), 0);
    }
  }
}

TEST_F(ErrorMessages, AReadErrorOnPiecesBitIsNamedAsSuch) {
  LoadRenderData();
  const Board board = Position("4k3/8/8/8/8/8/8/4K3");
  RenderFault fault = RenderOk;
  EXPECT_EQ(Render(board, OutputPcx, FileCallOpen, EIO, fault),
            "pieces.bit cannot be opened: input/output error");
  EXPECT_EQ(fault, RenderDataFault);
  EXPECT_EQ(Render(board, OutputPcx, FileCallRead, EIO, fault),
            "pieces.bit cannot be read: input/output error");
  EXPECT_EQ(fault, RenderDataFault);
  EXPECT_EQ(Render(board, OutputPcx, FileCallOpen, EACCES, fault),
            "pieces.bit cannot be opened: permission denied");
  std::string why;
  PlanFileFault(FileCallRead, EIO);
  EXPECT_FALSE(HoldImagesInMemory(why));
  EXPECT_EQ(why, "pieces.bit cannot be read: input/output error");
}

// bigfont.fon failing at start: its open (with the look at the name) or its first read. A
// board with characters then fails, naming the square and the reason; one without saves.
TEST_F(ErrorMessages, AGlyphFileThatFailedAtStartFailsBoardsWithCharacters) {
  struct GlyphCase {
    uint8_t Call;
    int Error;
    const char* Reason;
  };
  const GlyphCase cases[] = {
      {FileCallOpen, EIO, "bigfont.fon cannot be read: input/output error"},
      {FileCallRead, EIO, "bigfont.fon cannot be read: input/output error"},
      {FileCallOpen, EACCES, "bigfont.fon cannot be read: permission denied"},
      {FileCallOpen, ENOENT,
       "bigfont.fon is missing (in the current folder and among the installed data files, or not "
       "a regular file)"},
  };
  const Board letters = Position("4k3/8/8/3'x4/8/8/8/4K3");
  const Board plain = Position("4k3/8/8/8/8/8/8/4K3");
  for (const GlyphCase& c : cases) {
    SCOPED_TRACE(c.Reason);
    PlanFileFault(c.Call, c.Error);
    LoadRenderData();
    EXPECT_EQ(PlannedFileFaults(), 0);
    for (OutputType type : {OutputPcx, OutputPng}) {
      RenderFault fault = RenderOk;
      EXPECT_EQ(Render(letters, type, FileCallNone, 0, fault),
                std::string(c.Reason) + ": the character on d5 cannot be printed");
      EXPECT_EQ(fault, RenderBoardFault);
      EXPECT_NE(access(type == OutputPng ? "out.png" : "out.pcx", F_OK), 0);
      EXPECT_EQ(Render(plain, type, FileCallNone, 0, fault), "");
      EXPECT_EQ(fault, RenderOk);
    }
    ASSERT_EQ(unlink("out.pcx"), 0);
    ASSERT_EQ(unlink("out.png"), 0);
  }
}

TEST_F(ErrorMessages, AShortGlyphFileFailsOnlyCharactersBeyondItsEnd) {
  ASSERT_EQ(unlink("bigfont.fon"), 0);
  FILE* f = std::fopen("bigfont.fon", "wb");
  ASSERT_NE(f, nullptr);
  const std::string glyphs(64 * 'x', '\x0F'); // every glyph before 'x'
  std::fwrite(glyphs.data(), 1, glyphs.size(), f);
  std::fclose(f);
  LoadRenderData();
  RenderFault fault = RenderOk;
  EXPECT_EQ(Render(Position("4k3/8/8/3'w4/8/8/8/4K3"), OutputPcx, FileCallNone, 0, fault), "");
  EXPECT_EQ(Render(Position("4k3/8/8/3'x4/8/8/8/4K3"), OutputPcx, FileCallNone, 0, fault),
            "bigfont.fon is too short: the character on d5 cannot be printed");
  EXPECT_EQ(fault, RenderBoardFault);
}

} // namespace
