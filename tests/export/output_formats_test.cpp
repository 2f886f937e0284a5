// The table of output formats: every format is found by its name, its extension in any case
// and its type, the name a file gets from its format alone names that format again, and the
// lists that messages and help texts give.
#include "export/output_formats.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

TEST(OutputFormats, FindsEveryFormatByNameExtensionAndType) {
  std::set<int> types;
  for (const OutputFormat& format : OutputFormats) {
    EXPECT_TRUE(types.insert(format.Type).second) << format.Name;
    EXPECT_EQ(FormatOf(format.Type), &format);
    EXPECT_EQ(FormatNamed(format.Name), &format);
    std::string upper = format.Name;
    for (char& c : upper)
      c = char(c - 'a' + 'A');
    EXPECT_EQ(FormatOfExtension(format.Name), &format);
    EXPECT_EQ(FormatOfExtension(upper), &format);
    EXPECT_EQ(FormatNamed(upper), nullptr) << "--type takes the names as they are";
    // A numbered file of the batch, or a name without an extension, is read as its format.
    const std::string numbered = format.NumberedName;
    ASSERT_EQ(numbered.front(), '.');
    EXPECT_EQ(FormatOfExtension(numbered.substr(1)), &format) << numbered;
  }
  EXPECT_EQ(types.size(), size_t(OutputEps));
  EXPECT_EQ(FormatOf(OutputNone), nullptr);
  for (const char* other : {"", "pc", "pcxx", "jpg", ".pcx", "p\xC3\xA4x"})
    EXPECT_EQ(FormatOfExtension(other), nullptr) << other;
  EXPECT_EQ(FormatOf(OutputPcx)->NumberedName, std::string(".PCX")); // as the editor saves
}

TEST(OutputFormats, ListsTheFormatsForMessages) {
  EXPECT_EQ(FormatList("."), ".pcx, .png, .svg, .pdf or .eps");
  EXPECT_EQ(FormatList("NAME."), "NAME.pcx, NAME.png, NAME.svg, NAME.pdf or NAME.eps");
  EXPECT_EQ(FormatList("", true), "png, svg, pdf or eps"); // all but the PCX reach a pipe
  EXPECT_EQ(FormatNames(), (std::vector<std::string>{"pcx", "png", "svg", "pdf", "eps"}));
}

} // namespace
