// The print options' sizes and the caption fields of batch lines.
#include "cli/caption_fields.h"

#include <gtest/gtest.h>

namespace {

// The table fixes the grammar: a positive number, then at once a lower-case unit. A blank between
// them ("45 mm"), a capital unit ("45MM"), a sign, a zero size or a missing half is refused.
TEST(PrintSizes, ReadSizeTakesANumberAndAUnit) {
  struct Case {
    const char* Text;
    bool Ok;
    double Value;
    const char* Unit;
  };
  const Case cases[] = {
      {"45mm", true, 45, "mm"},   {"4.5cm", true, 4.5, "cm"}, {"1.8in", true, 1.8, "in"},
      {"128pt", true, 128, "pt"}, {"600px", true, 600, "px"}, {"45", false, 0, ""},
      {"mm", false, 0, ""},       {"-3mm", false, 0, ""},     {"45 mm", false, 0, ""},
      {"45MM", false, 0, ""},     {"0mm", false, 0, ""},      {"45mmm", false, 0, ""},
  };
  for (const Case& c : cases) {
    double value = 0;
    std::string unit;
    EXPECT_EQ(ReadSize(c.Text, value, unit), c.Ok) << c.Text;
    // On a refusal only the return value is checked, so the 0 and "" in the refused rows promise
    // nothing about the outputs.
    if (c.Ok) {
      EXPECT_DOUBLE_EQ(value, c.Value) << c.Text;
      EXPECT_EQ(unit, c.Unit) << c.Text;
    }
  }
}

TEST(CaptionFields, FieldsOfABatchLineSetTheCaption) {
  VectorStyle style;
  // Set beforehand to tell two rules apart: a field given on the line replaces this value, a field
  // not given leaves it alone.
  style.Authors = {"From the command line"};
  style.Stipulation = "h#2";
  std::string why;
  // Repeated author and line fields collect in their order. The closing carriage return must be
  // dropped, or the last line would read "b) wKe1\r".
  ASSERT_TRUE(ApplyCaptionFields("number=17\tauthor=A. Autor\tauthor=B. Bautor\tsource=Die "
                                 "Schwalbe\taward=1. Preis\tline=Circe\tline=b) wKe1\r",
                                 style, why))
      << why;
  EXPECT_EQ(style.Number, "17");
  EXPECT_EQ(style.Authors, (std::vector<std::string>{"A. Autor", "B. Bautor"}));
  EXPECT_EQ(style.Source, "Die Schwalbe");
  EXPECT_EQ(style.Award, "1. Preis");
  EXPECT_EQ(style.Stipulation, "h#2"); // not given on the line: the command line's stays
  EXPECT_EQ(style.Lines, (std::vector<std::string>{"Circe", "b) wKe1"}));
  // A text may hold "=" and blanks; an empty field between tabs is skipped.
  ASSERT_TRUE(ApplyCaptionFields("stipulation=ser-=3\t\tline=a = b", style, why)) << why;
  // The key ends at the first "=", so "stipulation=ser-=3" keeps the second one in its text.
  EXPECT_EQ(style.Stipulation, "ser-=3");
  // The same style is used again: "Circe" and "b) wKe1" from the first call are gone, as a call
  // that gives lines starts the list anew.
  EXPECT_EQ(style.Lines, (std::vector<std::string>{"a = b"}));
  // A solution is a sheet's (diagram sheet): a single diagram takes the line without it.
  const VectorStyle before = style;
  ASSERT_TRUE(ApplyCaptionFields("solution=1.Qd1! (2.Qd8#)", style, why)) << why;
  EXPECT_EQ(style.Lines, before.Lines);
  EXPECT_EQ(style.Stipulation, before.Stipulation);
}

TEST(CaptionFields, AnUnknownOrEmptyFieldIsRefusedAndNamed) {
  const struct {
    const char* Fields;
    const char* Said;
  } cases[] = {
      {"colour=red", "unknown caption field 'colour'"},
      {"author", "caption field 'author': give KEY=TEXT"},
      {"author=", "caption field 'author=': give KEY=TEXT"},
      {"number=1\tAuthor=X", "unknown caption field 'Author'"},
  };
  // The last row shows that keys are case-sensitive and that a good first field does not hide a
  // bad second one.
  for (const auto& c : cases) {
    VectorStyle style;
    std::string why;
    EXPECT_FALSE(ApplyCaptionFields(c.Fields, style, why)) << c.Fields;
    EXPECT_NE(why.find(c.Said), std::string::npos) << why;
  }
}

} // namespace
