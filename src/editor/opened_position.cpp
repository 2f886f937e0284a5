// Opening the position of the command line: the file (or standard input) is read whole, told
// apart as a saved diagram or a position text, and read into a board of its own; only a
// complete success makes it the position that start-up puts on the board. Every failure
// becomes one message naming the file, as Unix programs do, in German like the editor's screen:
// the readers give each of their messages in German as well.
#include "editor/opened_position.h"

#include "editor/editor_state.h"
#include "editor/save_failure.h"
#include "position/message_catalogue.h"
#include "position/position_text.h"
#include "position/saved_diagram.h"
#include "position/source_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

OpenedPosition Opened;

namespace {

// Reads the file whole. False with the reason in why and the system's error number in code (0
// when the file is too large).
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& why, int& code) {
  if (ReadSourceFile(path, PositionReadLimit, bytes, code)) return true;
  char reason[160];
  GermanFileError(reason, sizeof reason, 0, code);
  why = code != 0 ? reason : "zu groß für eine Stellung oder ein gespeichertes Diagramm";
  return false;
}

// Whether the name of a missing file looks like a position that was meant as --position: a
// Fairy FEN has seven "/" between its ranks, a piece list spaces between its groups, and
// neither has a dot or starts at the root like a path does.
bool LooksLikePositionText(std::string_view name) {
  if (name.empty() || name[0] == '/' || name.find('.') != std::string_view::npos) return false;
  int slashes = 0;
  for (char c : name)
    slashes += c == '/';
  return slashes >= 7 || name.find(' ') != std::string_view::npos;
}

bool EndsWithPcx(std::string_view name) {
  if (name.size() < 4) return false;
  name = name.substr(name.size() - 4);
  return name[0] == '.' && (name[1] | 0x20) == 'p' && (name[2] | 0x20) == 'c' &&
         (name[3] | 0x20) == 'x';
}

// Control characters other than tabs and line ends: a file holding them was named by mistake,
// and its bytes are neither read as a position nor shown.
bool HasControlCharacters(std::string_view text) {
  for (char ch : text) {
    const uint8_t c = uint8_t(ch);
    if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F) return true;
  }
  return false;
}

bool OneLine(std::string_view text) {
  const size_t end = text.find('\n');
  return end == std::string_view::npos || end + 1 == text.size();
}

// The message on an error in a position text: the source, the place and the reason, then the
// line with a mark under the place. The place in a file always names the line, as compilers and
// editors expect; that in a text of one line given on the command line only the column.
std::string TextErrorMessage(std::string_view text, const std::string& source, bool file,
                             const PositionError& error) {
  std::string err = "diagedit: " + source + ": ";
  if (error.Column > 0) {
    if (file || error.Line > 1 || !OneLine(text))
      err += "Zeile " + std::to_string(error.Line) + ", ";
    err += "Spalte " + std::to_string(error.Column) + ": ";
  }
  err += std::string(error.MessageGerman) + "\n";
  err += ErrorPlace(text, error);
  return err;
}

// The notation that --format named.
PositionNotation Notation = NotationAuto;

// Reads a position text; on failure err is the message, on success the warnings and what the
// diagram leaves out of the text (its author, stipulation, ...), if anything.
bool ReadText(std::string_view text, const std::string& source, bool file, Board& board,
              std::string& err) {
  PositionError error;
  PositionNotes notes;
  if (ReadPositionNoted(text, Notation, board, notes, error)) {
    for (const std::string& warning : notes.WarningsGerman)
      err += "diagedit: " + source + ": Warnung: " + warning + "\n";
    const std::string left = LeftOutTextGerman(notes);
    if (!left.empty()) err += "diagedit: " + source + ": Hinweis: " + left + "\n";
    return true;
  }
  err = TextErrorMessage(text, source, file, error);
  return false;
}

bool ReadFile(const std::string& path, Board& board, std::string& err) {
  const std::string source = path == "-" ? "Standardeingabe" : PrintableText(path);
  std::string bytes, why;
  int code;
  if (!ReadWholeFile(path, bytes, why, code)) {
    err = "diagedit: " + source + ": " + why + "\n";
    if (code == ENOENT && LooksLikePositionText(path))
      err += "diagedit: eine Stellung als Text braucht --position: diagedit --position '" + source +
             "'\n";
    return false;
  }
  const uint8_t* data = reinterpret_cast<const uint8_t*>(bytes.data());
  if (LooksLikePicture(data, bytes.size())) {
    PositionError error;
    if (ReadSavedDiagram(data, bytes.size(), board, error)) return true;
    err = "diagedit: " + source + ": " + error.MessageGerman + "\n";
    return false;
  }
  if (EndsWithPcx(path)) {
    err = "diagedit: " + source + ": kein PCX-Bild\n";
    return false;
  }
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
    err = "diagedit: " + source + ": UTF-16-Text (ein Stellungstext wird als UTF-8 gelesen)\n";
    return false;
  }
  if (HasControlCharacters(bytes)) {
    err =
        "diagedit: " + source + ": weder ein Stellungstext noch ein gespeichertes Diagramm (PCX)\n";
    return false;
  }
  std::string_view text = bytes;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3); // a byte order mark
  PositionError error;
  if (!CheckUtf8(text, error)) {
    err = TextErrorMessage(text, source, true, error);
    return false;
  }
  return ReadText(text, source, true, board, err);
}

} // namespace

bool OpenPosition(const EditorArguments& args, std::string& err) {
  Board board = {};
  bool ok = true;
  if (!NotationNamed(args.Format, Notation)) Notation = NotationAuto;
  if (args.OpenFile)
    ok = ReadFile(args.File, board, err);
  else if (args.OpenText)
    ok = ReadText(args.PositionText, "Stellungstext", false, board, err);
  else
    return true;
  if (!ok) return false;
  Opened.Squares = board;
  Opened.Present = 1;
  return true;
}

void PlaceOpenedPosition() {
  if (Opened.Present) Diagram = Opened.Squares;
}

bool OpenCommandLine(int argc, const char* const argv[], int& exitCode) {
  EditorArguments args;
  std::string out, err;
  exitCode = ExitDone;
  bool ok = ParseArguments(argc, argv, args, exitCode, out, err);
  if (ok && !OpenPosition(args, err)) {
    exitCode = ExitUsage;
    ok = false;
  }
  std::fputs(out.c_str(), stdout);
  std::fputs(err.c_str(), stderr);
  std::fflush(stdout);
  std::fflush(stderr);
  if (!ok) Opened = OpenedPosition();
  return ok;
}
