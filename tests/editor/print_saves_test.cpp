// The save prompt with the names of the print formats: with the outline files in the folder a
// name ending in .svg, .pdf, .eps or .png (any case) writes that format; without them the save
// fails, the prompt stays open and the German line names the outline files; any other name is
// still the PCX.
#include "editor/editor_state.h"
#include "editor_harness.h"
#include "support/test_paths.h"

#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace {

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void CopyOutlines(const std::string& folder) {
  for (const char* name : {"pieces.vec", "chars.vec", "caption.vec"}) {
    std::ifstream in(DataDir() + "/" + name, std::ios::binary);
    std::ofstream(folder + "/" + name, std::ios::binary) << in.rdbuf();
  }
}

TEST_F(EditorSession, APrintFormatNameSavesThatFormat) {
  CopyOutlines(Folder);
  Press(20, 20); // a white king on a8
  for (const char* name : {"x.svg", "x.pdf", "X.EPS", "x.Png", "plain"}) {
    Key(keys::AltP);
    Type(name);
    Key(keys::Enter);
  }
  Key(keys::AltB);
  Run();
  EXPECT_EQ(Contents(Folder + "/x.svg").substr(0, 5), "<?xml");
  EXPECT_EQ(Contents(Folder + "/x.pdf").substr(0, 5), "%PDF-");
  EXPECT_EQ(Contents(Folder + "/X.EPS").substr(0, 23), "%!PS-Adobe-3.0 EPSF-3.0");
  EXPECT_EQ(Contents(Folder + "/x.Png").substr(1, 3), "PNG");
  EXPECT_EQ(Contents(Folder + "/plain.PCX")[0], '\x0A'); // the PCX of today
}

TEST_F(EditorSession, WithoutTheOutlinesAPrintSaveFailsAndSaysSo) {
  SaveFails("x.pdf", "x.pdf");
  Key(keys::Esc);
  Key(keys::AltB);
  Key('j');
  testing::internal::CaptureStderr();
  Run();
  const std::string err = testing::internal::GetCapturedStderr();
  // The first file missing is named, once, in German.
  EXPECT_EQ(err, "diagedit: x.pdf nicht gespeichert: pieces.vec fehlt im aktuellen Ordner und "
                 "unter den installierten Datendateien\n");
}

} // namespace
