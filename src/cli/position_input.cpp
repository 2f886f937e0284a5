// Reading position texts from the command line, standard input and batch files.
#include "cli/position_input.h"

#include "cli/messages.h"
#include "position/source_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

const std::vector<std::string> NotationNames = {"auto", "fen", "list"};

PositionNotation NotationOf(const std::string& name) {
  if (name == "fen") return notationFairyFen;
  if (name == "list") return notationPieceList;
  return notationAuto;
}

namespace {

struct ProtectedWord {
  std::string Changed; // as the parser saw it
  std::string Typed;
};
std::vector<ProtectedWord> Protected;

// Whether a word of the command line that begins with "-" is a board; see ProtectPositionWords.
bool IsPositionWord(const std::string& arg, std::string_view shortNames) {
  if (arg.size() < 2 || arg[0] != '-') return false;
  if (BeginsWithFenRank(arg)) return true;
  // "-d/tmp/out" is the option -d with its value: a first rank of one square is wrong anyway.
  if (arg[1] != '-' && shortNames.find(arg[1]) != std::string_view::npos) return false;
  return BeginsLikeFenBoard(arg);
}

} // namespace

bool ReadWholeFile(const std::string& path, size_t limit, const char* tooLarge, std::string& text,
                   std::string& why) {
  int code = 0;
  if (ReadSourceFile(path, limit, text, code)) return true;
  why = (path == "-" ? std::string("standard input") : path) + ": " +
        (code != 0 ? std::strerror(code) : tooLarge);
  return false;
}

void ProtectPositionWords(std::vector<std::string>& args, std::string_view shortNames) {
  for (std::string& arg : args) {
    const std::string typed = arg;
    if (IsPositionWord(arg, shortNames)) arg[0] = '~';
    if (arg.starts_with("[FEN ") && arg.back() == ']') arg += ' ';
    if (arg != typed) Protected.push_back({arg, typed});
  }
}

bool PositionText(const std::vector<std::string>& words, std::string& text, std::string& why) {
  if (words.size() == 1 && words[0] == "-") {
    if (!ReadWholeFile("-", PositionReadLimit, TooLargeText, text, why)) return false;
    // The line end that echo and editors leave after the last line is not part of it.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
      text.pop_back();
    // Nor is a byte order mark, which the reader skips: the line shown under a message would
    // count it as a character.
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    return true;
  }
  text.clear();
  for (const std::string& word : words) {
    if (!text.empty()) text += ' ';
    const std::string* typed = &word;
    for (const ProtectedWord& changed : Protected)
      if (word == changed.Changed) typed = &changed.Typed;
    text += *typed;
  }
  return true;
}

bool ReadWordsPosition(const std::vector<std::string>& words, const std::string& format,
                       const char* command, Board& board) {
  std::string text, why;
  if (!PositionText(words, text, why)) {
    Report(why);
    return false;
  }
  PositionError error;
  // Standard input is a file, which must be UTF-8 as the editor's files must; a malformed byte
  // of a word that the shell passed on is the reader's to name.
  const bool fromInput = words.size() == 1 && words[0] == "-";
  if ((!fromInput || CheckUtf8(text, error)) &&
      ReadPosition(text, NotationOf(format), board, error))
    return true;
  struct stat st;
  if (words.size() == 1 && stat(text.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    Report("position: " + text +
           " is a file, not a position: give the position itself, or read "
           "the file as standard input with '-': " +
           command + " - < " + text);
  } else {
    ReportPositionError("position", text, error, true);
  }
  return false;
}
