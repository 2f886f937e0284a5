// The repair of repeated resource names in small PDF files laid out as cairo writes them: the
// repeated entries of /XObject and /Pattern dictionaries become spaces, in the objects the
// cross-reference table lists and nowhere else (a stream's data, a file without its table),
// and the file keeps its length.
#include "vector/pdf_resources.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A file of the given objects (each the text after "N 0 obj\n"), with its cross-reference table.
std::string File(const std::vector<std::string>& objects, bool table = true) {
  std::string pdf = "%PDF-1.5\n";
  std::vector<size_t> offsets;
  for (size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  if (!table) return pdf + "%%EOF\n";
  const size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (const size_t offset : offsets) {
    char entry[24];
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
    pdf += entry;
  }
  return pdf + "trailer << /Size " + std::to_string(objects.size() + 1) + " >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
}

struct RepairCase {
  const char* Name;
  std::vector<std::string> Objects;
  std::vector<std::string> Expected; // the objects after the repair
  int Blanked;
  bool Table = true;
};

TEST(PdfResources, RepeatedNamesAreBlankedInTheListedDictionariesOnly) {
  const std::string dup = "<< /XObject << /x5 5 0 R /x6 6 0 R /x5 5 0 R >> >>";
  const std::string gap(9, ' '); // where "/xN N 0 R" stood
  const std::string fixed = "<< /XObject << /x5 5 0 R /x6 6 0 R " + gap + " >> >>";
  const RepairCase cases[] = {
      {"a repeated form", {dup}, {fixed}, 1},
      {"three times, and a pattern twice",
       {"<< /Pattern << /p2 2 0 R /p2 2 0 R >>\n /XObject << /x3 3 0 R /x3 3 0 R /x3 3 0 R >> >>"},
       {"<< /Pattern << /p2 2 0 R " + gap + " >>\n /XObject << /x3 3 0 R " + gap + " " + gap +
        " >> >>"},
       3},
      {"nothing repeated",
       {"<< /XObject << /x5 5 0 R /x6 6 0 R >> >>"},
       {"<< /XObject << /x5 5 0 R /x6 6 0 R >> >>"},
       0},
      {"a stream's data untouched, its dictionary repaired",
       {"<< /Resources " + dup +
        " /Length 30 >>\nstream\n/XObject << /x1 1 0 R /x1 1 0 R >>\n"
        "endstream"},
       {"<< /Resources " + fixed +
        " /Length 30 >>\nstream\n/XObject << /x1 1 0 R /x1 1 0 R >>\n"
        "endstream"},
       1},
      {"a string holding >> before the resources",
       {"<< /Title (a >> \\) b) " + dup.substr(3)},
       {"<< /Title (a >> \\) b) " + fixed.substr(3)},
       1},
      {"/XObject as a value",
       {"<< /Type /XObject /Subtype /Form >>"},
       {"<< /Type /XObject /Subtype /Form >>"},
       0},
      {"an entry not a reference ends the repair of its dictionary",
       {"<< /XObject << /x5 5 0 R /x7 [1] /x5 5 0 R >> >>"},
       {"<< /XObject << /x5 5 0 R /x7 [1] /x5 5 0 R >> >>"},
       0},
      {"a file without its table", {dup}, {dup}, 0, false},
  };
  for (const RepairCase& c : cases) {
    const std::string before = File(c.Objects, c.Table);
    std::vector<uint8_t> pdf(before.begin(), before.end());
    EXPECT_EQ(BlankRepeatedResources(pdf), c.Blanked) << c.Name;
    EXPECT_EQ(std::string(pdf.begin(), pdf.end()), File(c.Expected, c.Table)) << c.Name;
  }
}

} // namespace
