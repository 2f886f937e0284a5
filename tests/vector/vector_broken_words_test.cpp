// The words a caption's layout has to break: each noted once, with the text it stands in, in
// the caption's order; a word exactly as wide as the column is not broken; the message shows a
// long word by its first characters, whole characters however many bytes they take.
#include "vector_support.h"

#include "vector/broken_words.h"

#include <gtest/gtest.h>

namespace {

VectorLayout LaidOut(const VectorStyle& style) {
  VectorLayout layout;
  std::string why;
  EXPECT_TRUE(LayOutDiagram(EmptyBoard(), style, layout, why)) << why;
  return layout;
}

TEST(VectorBrokenWords, EveryWordWiderThanTheColumnIsNotedOnceInTheCaptionsOrder) {
  LoadTestOutlines();
  VectorStyle style;
  style.Frame = true;
  style.Authors = {"Wolfgangamadeusmozartstraßenbewohner"};
  // Three lines long, after a word that fits.
  style.Source = "Die SchachproblemfreundeskreiszeitschriftenbeilageSchachproblemfreundeskreis";
  style.Stipulation = "h#Zweizügerschachproblemlösung";
  style.Lines = {"see www.schachproblemfreundeskreis.example/urdrucke; short words only"};
  const VectorLayout layout = LaidOut(style);
  ASSERT_EQ(layout.Broken.size(), 4u);
  const uint8_t texts[] = {TextAuthor, TextSource, TextStipulation, TextRemark};
  const char* words[] = {"Wolfgangamadeusmozartstraßenbewohner",
                         "SchachproblemfreundeskreiszeitschriftenbeilageSchachproblemfreundeskreis",
                         "h#Zweizügerschachproblemlösung",
                         "www.schachproblemfreundeskreis.example/urdrucke"};
  for (size_t i = 0; i < 4; ++i) {
    const BrokenWord& word = layout.Broken[i];
    EXPECT_EQ(word.Text, texts[i]) << i;
    EXPECT_EQ(word.Word, words[i]);
    EXPECT_NEAR(word.Column, style.BoardMm + 2 * style.FrameMm, 1e-9); // the frame's too
    EXPECT_GT(word.Width, word.Column) << word.Word;
  }
  EXPECT_GT(layout.Broken[1].Width, 2 * layout.Broken[1].Column);
  // Nothing is drawn outside the picture all the same.
  for (const CaptionLine& line : layout.Text)
    EXPECT_LE(line.X + line.Width, layout.Width + 1e-9);
}

TEST(VectorBrokenWords, AWordAsWideAsTheColumnStandsWhole) {
  LoadTestOutlines();
  VectorStyle style;
  style.CaptionPt = 8; // the caption's size stays as the board changes
  style.Source = "Schachproblemfreundeskreis";
  const VectorLayout wide = LaidOut(style);
  ASSERT_TRUE(wide.Broken.empty());
  const double width = wide.Text.front().Width;
  style.BoardMm = width;
  const VectorLayout exact = LaidOut(style);
  EXPECT_TRUE(exact.Broken.empty());
  EXPECT_EQ(exact.Text.size(), 1u);
  style.BoardMm = width - 0.01;
  const VectorLayout narrow = LaidOut(style);
  ASSERT_EQ(narrow.Broken.size(), 1u);
  EXPECT_NEAR(narrow.Broken[0].Width, width, 1e-9);
  // Many words, each narrower than the column, wrap without a note.
  style.BoardMm = 20;
  style.Source = "Die Schwalbe, Heft 312, Dezember 2021, Seite 4";
  EXPECT_TRUE(LaidOut(style).Broken.empty());
}

TEST(VectorBrokenWords, TheMessageShowsALongWordByItsFirstCharacters) {
  BrokenWord word;
  word.Text = TextLegend;
  word.Width = 52.06;
  word.Column = 38.84;
  word.Word = "Grashüpferläufer";
  EXPECT_EQ(BrokenWordText(word), "the legend's word \"Grashüpferläufer\" is 52.1 mm wide, wider "
                                  "than its 38.8 mm column");
  word.Word.clear();
  for (int i = 0; i < 40; ++i)
    word.Word += "ü";
  std::string shown;
  for (int i = 0; i < 24; ++i)
    shown += "ü";
  EXPECT_EQ(BrokenWordText(word), "the legend's word \"" + shown +
                                      "\u2026\" is 52.1 mm wide, wider than its 38.8 mm column");
  word.Word = std::string(30, 'x'); // 30 characters are shown whole
  EXPECT_NE(BrokenWordText(word).find(word.Word + "\""), std::string::npos);
}

} // namespace
