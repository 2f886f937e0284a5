// A broken word in words: the field it stands in, the word (a long one cut short), its width
// and the column's, to a tenth of a millimetre.
#include "vector/broken_words.h"

#include "text/utf8.h"

#include <cstdio>

namespace {

constexpr int WholeWordChars = 30; // longer words are shown by their first ShownChars
constexpr int ShownChars = 24;

// The word as a message shows it.
std::string Shown(const std::string& word) {
  const int length = int(word.size());
  int pos = 0, chars = 0, cut = 0;
  while (pos < length) {
    NextUtf8(word.data(), length, pos);
    if (++chars == ShownChars) cut = pos;
  }
  return chars <= WholeWordChars ? word : word.substr(0, size_t(cut)) + "\u2026";
}

} // namespace

const char* CaptionTextName(uint8_t text) {
  static const char* const names[] = {"number", "author",    "source", "award", "stipulation",
                                      "twin",   "condition", "legend", "line"};
  return text < sizeof names / sizeof names[0] ? names[text] : "caption";
}

std::string BrokenWordText(const BrokenWord& word) {
  char sizes[96];
  std::snprintf(sizes, sizeof sizes, " is %.1f mm wide, wider than its %.1f mm column", word.Width,
                word.Column);
  return std::string("the ") + CaptionTextName(word.Text) + "'s word \"" + Shown(word.Word) + "\"" +
         sizes;
}
