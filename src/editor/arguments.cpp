// The editor's command line, read word by word in the usual Unix way: options may stand before
// or after the file, "--position=TEXT" and "-p TEXT" work as "--position TEXT" does, and "--"
// ends the options, so that a file whose name starts with "-" can be opened. The first word
// that ends the program (a help or version request, or a mistake) decides.
#include "editor/arguments.h"

#include "position/notation_table.h"
#include "position/position_text.h"

#include <string_view>
#include <vector>

#ifndef DIAG_VERSION
#define DIAG_VERSION "unknown"
#endif

namespace {

constexpr const char* UsageHead =
    "Usage: diagedit [FILE]\n"
    "       diagedit --position TEXT\n"
    "\n"
    "The diagram editor for chess problems. Without arguments it starts with an empty board;\n"
    "with a FILE or a position text it starts with that position on the board, which counts\n"
    "as saved until it is changed.\n"
    "\n"
    "  FILE                 a text file holding a position (Fairy FEN or a piece list), or a\n"
    "                       diagram saved by the editor (PCX); - reads the position from\n"
    "                       standard input\n"
    "  -p, --position TEXT  the position as text, in Fairy FEN or as a piece list\n";
constexpr const char* UsageTail =
    "  -h, --help           show this help and exit\n"
    "  -V, --version        show the version and exit\n"
    "\n"
    "Examples:\n"
    "  diagedit --position 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR'\n"
    "  diagedit --position 'wKe1 wDd1 sKe8 nTLf8'\n"
    "  diagedit problem.txt\n"
    "  diagedit diag.PCX\n"
    "\n"
    "The editor reads its data files small.bit, pieces.bit and bigfont.fon from the current\n"
    "folder, or else the installed copies, and saves diagrams in the current folder. Exit\n"
    "status: 0 when the editor is quit, 1 when no window can be opened (no display), 2 when\n"
    "the command line is wrong or the position cannot be opened.\n";

// The lines of an option in the help: its words after head, in lines of at most 87 characters,
// each further line indented as far as head.
std::string OptionLines(std::string_view head, std::string_view words) {
  constexpr size_t Width = 87;
  std::string out, line(head);
  bool first = true;
  size_t from = 0;
  while (from < words.size()) {
    size_t end = words.find(' ', from);
    if (end == std::string_view::npos) end = words.size();
    const std::string_view word = words.substr(from, end - from);
    if (!first && line.size() + 1 + word.size() > Width) {
      out += line + "\n";
      line.assign(head.size(), ' ');
      first = true;
    }
    if (!first) line += ' ';
    line += word;
    first = false;
    from = end + 1;
  }
  return out + line + "\n";
}

// The help text; the notations of --format are the table's.
const std::string& Usage() {
  static const std::string text =
      std::string(UsageHead) +
      OptionLines("  -f, --format NAME    ",
                  "the notation of a position text: " +
                      NotationList(false, {{"auto", "the default, told from the text"},
                                           {"fen-s", "S for the knight"}})) +
      UsageTail;
  return text;
}

struct ParseState {
  EditorArguments* Args;
  int* ExitCode;
  std::string* Out;
  std::string* Err;
};

// A list of names as NotationList gives it, in German: "a, b or c" becomes "a, b oder c".
std::string GermanList(std::string list) {
  const size_t last = list.rfind(" or ");
  if (last != std::string::npos) list.replace(last, 4, " oder ");
  return list;
}

// What is wrong with the command line, in German like the editor's other messages; the hint
// that follows points to the help.
bool Complain(ParseState& s, const std::string& what) {
  *s.Err += "diagedit: " + what + "\nTry 'diagedit --help' for more information.\n";
  *s.ExitCode = ExitUsage;
  return false;
}

bool TakePosition(ParseState& s, std::string_view text) {
  if (s.Args->OpenText) return Complain(s, "--position steht mehr als einmal");
  s.Args->OpenText = true;
  s.Args->PositionText = std::string(text);
  return true;
}

bool Finish(ParseState& s, std::string text) {
  *s.Out += text;
  *s.ExitCode = ExitDone;
  return false;
}

// A word that reads as part of a piece list ("sKe8", "nTLf8") rather than as a file name.
bool LooksLikePositionWord(const std::string& word) {
  return !word.empty() && word.find_first_of("./\\") == std::string::npos;
}

} // namespace

std::string VersionText() {
  return std::string("diagedit ") + DIAG_VERSION + "\n";
}

bool ParseArguments(int argc, const char* const argv[], EditorArguments& args, int& exitCode,
                    std::string& out, std::string& err) {
  args = EditorArguments();
  exitCode = ExitDone;
  ParseState s = {&args, &exitCode, &out, &err};
  std::vector<std::string> operands;
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (!options || word == "-" || word.empty() || word[0] != '-') {
      operands.emplace_back(word);
      continue;
    }
    if (word == "--") {
      options = false;
      continue;
    }
    if (word == "-h" || word == "--help") return Finish(s, Usage());
    if (word == "-V" || word == "--version") return Finish(s, VersionText());
    if (word == "-p" || word == "--position") {
      if (i + 1 >= argc) return Complain(s, std::string(word) + " braucht einen Stellungstext");
      if (!TakePosition(s, argv[++i])) return false;
      continue;
    }
    if (word.starts_with("--position=")) {
      if (!TakePosition(s, word.substr(11))) return false;
      continue;
    }
    if (word == "-f" || word == "--format" || word.starts_with("--format=")) {
      std::string_view name = word.size() > 9 ? word.substr(9) : "";
      if (!word.starts_with("--format=")) {
        if (i + 1 >= argc) return Complain(s, std::string(word) + " braucht eine Notation");
        name = argv[++i];
      }
      PositionNotation notation;
      if (!NotationNamed(name, notation))
        return Complain(s, "unbekannte Notation '" + PrintableText(name) +
                               "', erwartet: " + GermanList(NotationList(false)));
      args.Format = std::string(name);
      continue;
    }
    if (word.starts_with("-p") && word.size() > 2 && word[1] != '-') {
      if (!TakePosition(s, word.substr(2))) return false;
      continue;
    }
    const size_t equals = word.find('=');
    const std::string_view name = word.substr(0, equals);
    if (equals != std::string_view::npos && (name == "--help" || name == "--version"))
      return Complain(s, std::string(name) + " nimmt keinen Wert");
    // A board that begins with a neutral piece, or with "-" and a first rank in error.
    if (BeginsWithFenRank(word) || BeginsLikeFenBoard(word))
      return Complain(s, "eine Stellung als Text braucht --position: diagedit --position '" +
                             PrintableText(word) + "'");
    return Complain(s, "unbekannte Option '" + PrintableText(word) + "'");
  }
  if (args.OpenText && !operands.empty()) {
    // The usual slip: a piece list of several words without quotes.
    bool words = true;
    std::string quoted = args.PositionText;
    for (const std::string& operand : operands) {
      words = words && LooksLikePositionWord(operand);
      quoted += " " + operand;
    }
    if (words)
      return Complain(s, "--position nimmt einen Text; eine Stellung aus mehreren Wörtern "
                         "braucht Anführungszeichen: --position '" +
                             PrintableText(quoted) + "'");
    return Complain(s, "entweder eine Datei oder --position, nicht beides");
  }
  if (operands.size() > 1)
    return Complain(s, "höchstens eine Datei, aber auf '" + PrintableText(operands[0]) +
                           "' folgt '" + PrintableText(operands[1]) + "'");
  if (operands.size() == 1 && operands[0].empty())
    return Complain(s, "der Dateiname ist leer; bitte eine Datei oder --position TEXT angeben");
  if (operands.size() == 1) {
    args.OpenFile = true;
    args.File = operands[0];
  }
  return true;
}
