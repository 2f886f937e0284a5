// Reading position texts from the command line, standard input and batch files.
#include "cli/position_input.h"

#include "cli/messages.h"
#include "position/notation_table.h"
#include "position/source_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

const std::vector<std::string> NotationNames = NotationNamesOf(false);

PositionNotation NotationOf(const std::string& name) {
  PositionNotation notation = NotationAuto;
  return NotationNamed(name, notation) ? notation : NotationAuto;
}

void ReportLeftOut(const PositionNotes& notes) {
  const std::string left = LeftOutText(notes);
  if (!left.empty()) Report("note: " + left);
}

namespace {

// The words taken out of the command line, in their order; the parser sees "\x01" and the
// index instead of each.
std::vector<std::string> Taken;
constexpr char PlaceholderMark = '\x01';

// Whether a word of the command line that begins with "-" is a board; see ProtectPositionWords.
bool IsPositionWord(const std::string& arg, std::string_view shortNames) {
  if (arg.size() < 2 || arg[0] != '-') return false;
  if (BeginsWithFenRank(arg)) return true;
  // "-d/tmp/out" is the option -d with its value: a first rank of one square is wrong anyway.
  if (arg[1] != '-' && shortNames.find(arg[1]) != std::string_view::npos) return false;
  return BeginsLikeFenBoard(arg);
}

const OptionShape* FindShape(const std::vector<OptionShape>& shapes, const std::string& word) {
  for (const OptionShape& shape : shapes) {
    if (word.starts_with("--")) {
      const std::string name = word.substr(2, word.find('=') - 2);
      if (!shape.Long.empty() && shape.Long == name) return &shape;
    } else if (word.size() >= 2 && !shape.Short.empty() && word[1] == shape.Short[0]) {
      return &shape;
    }
  }
  return nullptr;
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

void ProtectPositionWords(std::vector<std::string>& args, const std::vector<std::string>& commands,
                          const std::vector<OptionShape>& shapes) {
  std::string shortNames;
  for (const OptionShape& shape : shapes)
    shortNames += shape.Short;
  size_t first = 0;
  while (first < args.size() && args[first].starts_with("-"))
    ++first; // the tool's own options (--help, --version) before the command
  if (first == args.size()) return;
  bool known = false;
  for (const std::string& command : commands)
    known = known || command == args[first];
  if (!known) return; // the parser names the unknown command
  std::vector<std::string> kept(args.begin(), args.begin() + long(first) + 1);
  std::vector<std::string> words;
  bool positional = false;
  for (size_t i = first + 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (positional || arg == "-" || arg.empty() || arg[0] != '-') {
      words.push_back(arg);
      continue;
    }
    if (arg == "--") {
      positional = true;
      continue;
    }
    if (IsPositionWord(arg, shortNames)) {
      words.push_back(arg);
      continue;
    }
    kept.push_back(arg);
    const OptionShape* shape = FindShape(shapes, arg);
    // The value of an option that takes one follows as the next word, unless attached.
    const bool attached =
        arg.starts_with("--") ? arg.find('=') != std::string::npos : arg.size() > 2;
    if (shape != nullptr && shape->TakesValue && !attached && i + 1 < args.size())
      kept.push_back(args[++i]);
  }
  // The placeholders go right after the command, before the options: none begins with "-",
  // and an option at the end that lacks its value finds none to take.
  std::vector<std::string> placeholders;
  for (const std::string& word : words) {
    std::string placeholder(1, PlaceholderMark);
    placeholder.append(std::to_string(Taken.size()));
    placeholders.push_back(placeholder);
    Taken.push_back(word);
  }
  kept.insert(kept.begin() + long(first) + 1, placeholders.begin(), placeholders.end());
  args = kept;
}

const std::string& TypedWord(const std::string& seen) {
  if (seen.size() < 2 || seen[0] != PlaceholderMark) return seen;
  const size_t index = size_t(std::atol(seen.c_str() + 1));
  return index < Taken.size() ? Taken[index] : seen;
}

bool PositionText(const std::vector<std::string>& words, std::string& text, std::string& why) {
  if (words.size() == 1 && TypedWord(words[0]) == "-") {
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
    text += TypedWord(word);
  }
  return true;
}

bool ReadWordsPosition(const std::vector<std::string>& words, const std::string& format,
                       const char* command, Board& board, PositionNotes& notes) {
  std::string text, why;
  if (!PositionText(words, text, why)) {
    Report(why);
    return false;
  }
  PositionError error;
  // Standard input is a file, which must be UTF-8 as the editor's files must; a malformed byte
  // of a word that the shell passed on is the reader's to name.
  const bool fromInput = words.size() == 1 && TypedWord(words[0]) == "-";
  if ((!fromInput || CheckUtf8(text, error)) &&
      ReadPositionNoted(text, NotationOf(format), board, notes, error)) {
    for (const std::string& warning : notes.Warnings)
      Report("warning: " + warning);
    return true;
  }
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

const std::vector<std::string> WrittenNotations = NotationNamesOf(true);

std::string WriteNotation(const std::string& name, const Board& board, const PositionNotes& notes,
                          std::vector<std::string>& warnings) {
  auto add = [&](const std::string& warning) {
    for (const std::string& given : warnings)
      if (given == warning) return;
    warnings.push_back(warning);
  };
  const NotationEntry* entry = NotationEntryNamed(name);
  if (entry == nullptr || entry->Write == nullptr) entry = NotationEntryOf(NotationEnglishList);
  WrittenGaps gaps;
  const std::string text = entry->Write(board, notes, gaps);
  if (gaps.Marks && entry->MarksLeftOut != nullptr) add(entry->MarksLeftOut);
  if (!gaps.Turned.empty())
    add(std::string(entry->Written) +
        (gaps.Turned.find(',') == std::string::npos ? " gives the rotated piece on "
                                                    : " gives the rotated pieces on ") +
        gaps.Turned + " unrotated, as it has no symbol for them");
  return text;
}
