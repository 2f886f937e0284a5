// The keyword helpers that the readers share (notations.h): abbreviated keywords, and words
// lower-cased with the German letters spelt out.
#include "position/notations.h"

#include <string>
#include <string_view>

bool WordPrefixOf(std::string_view typed, std::string_view word, size_t minimum) {
  if (typed.empty() || typed.size() > word.size()) return false;
  return word.substr(0, typed.size()) == typed && (typed.size() >= minimum || typed == word);
}

std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& ch : out)
    if (ch >= 'A' && ch <= 'Z') ch = char(ch + 32);
  return out;
}

std::string LowerWord(const TextCursor& cursor) {
  std::string word;
  TextCursor c = cursor;
  while (word.size() < 40) {
    const uint32_t ch = PeekChar(c);
    if (ch >= 'A' && ch <= 'Z') {
      word += char(ch + 32);
    } else if ((ch >= 'a' && ch <= 'z') || ch == '&') {
      word += char(ch);
    } else if (ch == 0xDF) { // ß
      word += "ss";
    } else if (ch == 0xE4 || ch == 0xC4 || ch == 0xF6 || ch == 0xD6 || ch == 0xFC || ch == 0xDC) {
      word += ch == 0xE4 || ch == 0xC4 ? "ae" : ch == 0xF6 || ch == 0xD6 ? "oe" : "ue";
    } else if (ch == 0xE9 || ch == 0xC9 || ch == 0xE8) { // é, É, è (énoncé)
      word += 'e';
    } else {
      break;
    }
    Advance(c);
  }
  return word;
}
