// The German reasons of the editor's failed saves, one system error at a time through the file
// layer's planned faults: each error named as it is at every step of saving, for pieces.bit
// and for bigfont.fon (an input/output error is not a write-protected folder, a read error on a
// data file not a missing one). A failed save leaves no file.
#include "board/board.h"
#include "editor/save_failure.h"
#include "export/diagram_export.h"
#include "export/images.h"
#include "platform/files/dos_files.h"
#include "platform/machine/short_string.h"
#include "support/test_paths.h"
#include "vector/vector_data.h"
#include "vector/vector_save.h"

#include <cerrno>
#include <dirent.h>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct GermanCase {
  const char* Name;
  uint8_t Call; // the kind of file call that fails
  int Error;    // with this system error
  const char* Reason;
};

void PrintTo(const GermanCase& c, std::ostream* os) {
  *os << c.Name;
}

const GermanCase Cases[] = {
    {"LookEio", FileCallLook, EIO,
     "die vorhandene Datei l\xC3\xA4sst sich nicht pr\xC3\xBC"
     "fen: Ein-/Ausgabefehler"},
    {"LookEloop", FileCallLook, ELOOP,
     "die vorhandene Datei l\xC3\xA4sst sich nicht pr\xC3\xBC"
     "fen: zu viele symbolische Verkn\xC3\xBCpfungen"},
    {"LookEnoent", FileCallLook, ENOENT, "der Ordner fehlt"},
    {"CreateEio", FileCallCreate, EIO,
     "die Datei l\xC3\xA4sst sich nicht anlegen: Ein-/Ausgabefehler"},
    {"CreateEacces", FileCallCreate, EACCES, "der Ordner ist schreibgesch\xC3\xBCtzt"},
    {"CreateEperm", FileCallCreate, EPERM,
     "die Datei l\xC3\xA4sst sich nicht anlegen: Vorgang nicht zul\xC3\xA4ssig"},
    {"CreateErofs", FileCallCreate, EROFS,
     "die Datei l\xC3\xA4sst sich nicht anlegen: das Dateisystem ist schreibgesch\xC3\xBCtzt"},
    {"CreateEnametoolong", FileCallCreate, ENAMETOOLONG,
     "die Datei l\xC3\xA4sst sich nicht anlegen: der Name ist zu lang"},
    {"CreateEnoent", FileCallCreate, ENOENT, "der Ordner fehlt"},
    {"WriteEnospc", FileCallWrite, ENOSPC, "der Datentr\xC3\xA4ger ist voll"},
    {"WriteEdquot", FileCallWrite, EDQUOT, "das Speicherkontingent ist ersch\xC3\xB6pft"},
    {"WriteEio", FileCallWrite, EIO, "Schreibfehler: Ein-/Ausgabefehler"},
    {"WriteEstale", FileCallWrite, ESTALE, "Schreibfehler: Systemfehler 116 (Stale file handle)"},
    {"CommitEio", FileCallCommit, EIO, "Schreibfehler: Ein-/Ausgabefehler"},
    {"CloseEio", FileCallClose, EIO, "Schreibfehler: Ein-/Ausgabefehler"},
    {"CloseEnospc", FileCallClose, ENOSPC, "der Datentr\xC3\xA4ger ist voll"},
    {"RenameEacces", FileCallRename, EACCES,
     "die Datei l\xC3\xA4sst sich nicht ersetzen: Zugriff verweigert"},
    {"RenameEio", FileCallRename, EIO,
     "die Datei l\xC3\xA4sst sich nicht ersetzen: Ein-/Ausgabefehler"},
    {"PiecesOpenEio", FileCallOpen, EIO,
     "pieces.bit l\xC3\xA4sst sich nicht \xC3\xB6"
     "ffnen: Ein-/Ausgabefehler"},
    {"PiecesOpenEnoent", FileCallOpen, ENOENT, "pieces.bit fehlt im aktuellen Ordner"},
    {"PiecesReadEio", FileCallRead, EIO,
     "pieces.bit l\xC3\xA4sst sich nicht lesen: Ein-/Ausgabefehler"},
};

class GermanReasons : public testing::TestWithParam<GermanCase> {
protected:
  void SetUp() override {
    ASSERT_EQ(chdir(ScratchDir().c_str()), 0);
    ASSERT_EQ(symlink((DataDir() + "/pieces.bit").c_str(), "pieces.bit"), 0);
    ASSERT_EQ(symlink((DataDir() + "/bigfont.fon").c_str(), "bigfont.fon"), 0);
    LoadGlyphs();
  }
  void TearDown() override { FileFaults = FileFaultPlan{}; }
  // The reason after a save of a board with a character on d5.
  static std::string SaveReason() {
    Board board;
    for (int row = 0; row < 8; ++row)
      for (int column = 0; column < 8; ++column)
        board[row][column] = Square{3, 0, 0, 0};
    board[0][4] = Square{0, 0, 0, 0};
    board[4][3] = Square{3, 0, 'x', 0};
    String255 name;
    name.AssignText("diag.pcx");
    static ExportResult saved;
    saved = ExportDiagramExplained(name.Ptr(), board);
    if (saved.Ok) return "";
    char reason[200];
    SaveFailureReason(reason, sizeof reason, saved);
    return reason;
  }
};

TEST_P(GermanReasons, NameTheSystemsError) {
  const GermanCase& c = GetParam();
  PlanFileFault(c.Call, c.Error);
  EXPECT_EQ(SaveReason(), c.Reason);
  EXPECT_EQ(PlannedFileFaults(), 0) << "the planned call was made";
  EXPECT_NE(access("diag.pcx", F_OK), 0);
  EXPECT_EQ(SaveReason(), "") << "the next save works";
}

INSTANTIATE_TEST_SUITE_P(Steps, GermanReasons, testing::ValuesIn(Cases),
                         [](const auto& param) { return std::string(param.param.Name); });

// bigfont.fon failing at start: a board with a character is not saved, and says why.
TEST_F(GermanReasons, AGlyphFileThatFailedAtStartFailsTheSave) {
  struct GlyphCase {
    uint8_t Call;
    int Error;
    const char* Reason;
  };
  const GlyphCase cases[] = {
      {FileCallRead, EIO,
       "bigfont.fon lie\xC3\x9F sich beim Start nicht lesen: Ein-/Ausgabefehler"},
      {FileCallOpen, EIO,
       "bigfont.fon lie\xC3\x9F sich beim Start nicht lesen: Ein-/Ausgabefehler"},
      {FileCallOpen, ENOENT,
       "bigfont.fon fehlt im aktuellen Ordner; die Zeichen des Bretts fehlten im Diagramm"},
  };
  for (const GlyphCase& c : cases) {
    SCOPED_TRACE(c.Reason);
    PlanFileFault(c.Call, c.Error);
    LoadGlyphs();
    EXPECT_EQ(SaveReason(), c.Reason);
    EXPECT_NE(access("diag.pcx", F_OK), 0);
  }
  LoadGlyphs();
  EXPECT_EQ(SaveReason(), "");
}

// An outline file that cannot be loaded fails a print save, named as it failed: missing, not
// readable (the system's error named) or damaged.
TEST_F(GermanReasons, AnOutlineFileThatCannotBeLoadedFailsAPrintSave) {
  ASSERT_EQ(symlink((DataDir() + "/chars.vec").c_str(), "chars.vec"), 0);
  ASSERT_EQ(symlink((DataDir() + "/caption.vec").c_str(), "caption.vec"), 0);
  std::ifstream in(DataDir() + "/pieces.vec", std::ios::binary);
  std::string pieces((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  struct OutlineCase {
    uint8_t Call;
    int Error;
    bool Damaged;
    const char* Reason;
  };
  const OutlineCase cases[] = {
      {FileCallRead, EIO, false, "pieces.vec l\xC3\xA4sst sich nicht lesen: Ein-/Ausgabefehler"},
      {FileCallOpen, EACCES, false, "pieces.vec l\xC3\xA4sst sich nicht lesen: Zugriff verweigert"},
      {FileCallOpen, ENOENT, false,
       "pieces.vec fehlt im aktuellen Ordner und unter den installierten Datendateien"},
      {FileCallNone, 0, true,
       "pieces.vec ist besch\xC3\xA4"
       "digt"},
  };
  const char* saved = DataFolderOverride;
  static const std::string nowhere = ScratchDir() + "/no-installed-copies/";
  DataFolderOverride = nowhere.c_str();
  for (const OutlineCase& c : cases) {
    SCOPED_TRACE(c.Reason);
    std::string file = pieces;
    if (c.Damaged) file[40] = char(file[40] ^ 0x10);
    std::ofstream("pieces.vec", std::ios::binary | std::ios::trunc) << file;
    VectorPieces = VectorChars = VectorCaption = VectorSet();
    PlanFileFault(c.Call, c.Error);
    String255 name;
    name.AssignText("diag.pdf");
    static ExportResult result;
    result = SaveVectorDiagram(name.Ptr(), PrintFormatOfName(name.Ptr()), Board{});
    EXPECT_FALSE(result.Ok);
    char reason[200];
    SaveFailureReason(reason, sizeof reason, result);
    EXPECT_EQ(std::string(reason), c.Reason);
    EXPECT_NE(access("diag.pdf", F_OK), 0);
  }
  DataFolderOverride = saved;
  std::ofstream("pieces.vec", std::ios::binary | std::ios::trunc) << pieces;
  VectorPieces = VectorSet();
  String255 name;
  name.AssignText("diag.pdf");
  EXPECT_TRUE(SaveVectorDiagram(name.Ptr(), PrintFormatOfName(name.Ptr()), Board{}).Ok);
}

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

// A save that fails (a write, the commit, the rename) and whose temporary file then cannot be
// removed either names that file in its note, for the user to remove; the PCX and a print
// format alike.
TEST_F(GermanReasons, ATemporaryFileThatCannotBeRemovedIsNamed) {
  ASSERT_EQ(symlink((DataDir() + "/pieces.vec").c_str(), "pieces.vec"), 0);
  ASSERT_EQ(symlink((DataDir() + "/chars.vec").c_str(), "chars.vec"), 0);
  ASSERT_EQ(symlink((DataDir() + "/caption.vec").c_str(), "caption.vec"), 0);
  struct LeftCase {
    uint8_t Call;
    const char* Reason;
  };
  const LeftCase cases[] = {
      {FileCallWrite, "Schreibfehler: Ein-/Ausgabefehler"},
      {FileCallCommit, "Schreibfehler: Ein-/Ausgabefehler"},
      {FileCallRename, "die Datei l\xC3\xA4sst sich nicht ersetzen: Ein-/Ausgabefehler"},
  };
  for (const LeftCase& c : cases) {
    for (const char* typed : {"diag.pcx", "diag.svg"}) {
      SCOPED_TRACE(testing::Message() << typed << " " << c.Reason);
      PlanFileFault(c.Call, EIO);
      PlanFileFault(FileCallRemove, EIO);
      String255 name;
      name.AssignText(typed);
      const int format = PrintFormatOfName(name.Ptr());
      static ExportResult saved;
      saved = format < 0 ? ExportDiagramExplained(name.Ptr(), Board{})
                         : SaveVectorDiagram(name.Ptr(), format, Board{});
      EXPECT_FALSE(saved.Ok);
      EXPECT_EQ(PlannedFileFaults(), 0) << "both planned calls were made";
      const std::vector<std::string> left = OwnTemporaryFiles();
      ASSERT_EQ(left.size(), 1u);
      EXPECT_EQ(std::string(saved.LeftBehind), left[0]);
      static char note[6000];
      FailedSaveNote(note, sizeof note, saved);
      EXPECT_EQ(std::string(note), "diagedit: " + std::string(typed) +
                                       " nicht gespeichert: " + c.Reason + "; " + left[0] +
                                       " blieb zur\xC3\xBC"
                                       "ck und lie\xC3\x9F sich nicht entfernen");
      EXPECT_NE(access(typed, F_OK), 0);
      ASSERT_EQ(unlink(left[0].c_str()), 0);
    }
  }
  // Removed as usual, the temporary file is not mentioned.
  PlanFileFault(FileCallWrite, EIO);
  String255 name;
  name.AssignText("diag.pcx");
  static ExportResult saved;
  saved = ExportDiagramExplained(name.Ptr(), Board{});
  EXPECT_TRUE(OwnTemporaryFiles().empty());
  static char note[6000];
  FailedSaveNote(note, sizeof note, saved);
  EXPECT_EQ(std::string(note), "diagedit: diag.pcx nicht gespeichert: Schreibfehler: "
                               "Ein-/Ausgabefehler");
}

} // namespace
