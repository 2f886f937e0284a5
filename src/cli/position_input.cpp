// Reading position texts from the command line, standard input and batch files.
#include "cli/position_input.h"

#include "cli/messages.h"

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

bool ReadStream(std::FILE* stream, std::string& text) {
  char chunk[65536];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, stream)) > 0)
    text.append(chunk, got);
  return std::ferror(stream) == 0;
}

} // namespace

bool ReadWholeFile(const std::string& path, std::string& text, std::string& why) {
  text.clear();
  if (path == "-") {
    if (ReadStream(stdin, text)) return true;
    why = std::string("standard input: ") + std::strerror(errno);
    return false;
  }
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    why = path + ": " + std::strerror(errno);
    return false;
  }
  const bool ok = ReadStream(file, text);
  const int err = errno;
  std::fclose(file);
  if (!ok) why = path + ": " + std::strerror(err);
  return ok;
}

void ProtectPositionWords(std::vector<std::string>& args) {
  for (std::string& arg : args) {
    const std::string typed = arg;
    if (arg.size() > 1 && arg[0] == '-' && BeginsWithFenRank(arg)) arg[0] = '~';
    if (arg.starts_with("[FEN ") && arg.back() == ']') arg += ' ';
    if (arg != typed) Protected.push_back({arg, typed});
  }
}

bool PositionText(const std::vector<std::string>& words, std::string& text, std::string& why) {
  if (words.size() == 1 && words[0] == "-") {
    if (!ReadWholeFile("-", text, why)) return false;
    // The line end that echo and editors leave after the last line is not part of it.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
      text.pop_back();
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
  if (ReadPosition(text, NotationOf(format), board, error)) return true;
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
