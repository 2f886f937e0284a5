// The editor's command line: which words start the editor with what to open, and which end
// the program at once with which exit code and which message.
#include "editor/arguments.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct Outcome {
  bool Starts;
  int ExitCode;
  EditorArguments Args;
  std::string Out, Err;
};

Outcome Parse(std::vector<const char*> words) {
  words.insert(words.begin(), "diagedit");
  Outcome o;
  o.Starts = ParseArguments(int(words.size()), words.data(), o.Args, o.ExitCode, o.Out, o.Err);
  return o;
}

struct StartCase {
  std::vector<const char*> Words;
  bool OpenFile;
  const char* File;
  bool OpenText;
  const char* Text;
};

const StartCase StartCases[] = {
    {{}, false, "", false, ""},
    {{"problem.txt"}, true, "problem.txt", false, ""},
    {{"diag.PCX"}, true, "diag.PCX", false, ""},
    {{"-"}, true, "-", false, ""},
    {{"--", "-odd name"}, true, "-odd name", false, ""},
    {{"--", "--position"}, true, "--position", false, ""},
    {{"--position", "wKe1 sKe8"}, false, "", true, "wKe1 sKe8"},
    {{"--position=wKe1 sKe8"}, false, "", true, "wKe1 sKe8"},
    {{"-p", "8/8/8/8/8/8/8/8"}, false, "", true, "8/8/8/8/8/8/8/8"},
    {{"-p8/8/8/8/8/8/8/8"}, false, "", true, "8/8/8/8/8/8/8/8"},
    {{"--position", "--"}, false, "", true, "--"}, // the option's value is taken as it is
    {{"--position="}, false, "", true, ""},        // an empty text is the position's to judge
    // Brackets, commas, quotes and "=" reach the reader as typed.
    {{"--position", "[wKe1 Dd1 Tf1, sKe8]"}, false, "", true, "[wKe1 Dd1 Tf1, sKe8]"},
    {{"--position=[SetUp \"1\"]"}, false, "", true, "[SetUp \"1\"]"},
    {{"-p", "-L7/8/8/8/8/8/8/8"}, false, "", true, "-L7/8/8/8/8/8/8/8"},
    {{"--format", "popeye", "problem.txt"}, true, "problem.txt", false, ""},
    {{"-f", "fen-s", "-p", "8/8/8/8/8/8/8/S7"}, false, "", true, "8/8/8/8/8/8/8/S7"},
};

struct StopCase {
  std::vector<const char*> Words;
  int ExitCode;
  const char* Out; // part of standard output, "" for none
  const char* Err; // part of standard error, "" for none
};

const StopCase StopCases[] = {
    {{"--help"}, 0, "Usage: diagedit [FILE]", ""},
    {{"-h"}, 0, "--position TEXT", ""},
    {{"problem.txt", "--help"}, 0, "Usage:", ""},
    {{"a", "b", "--help"}, 0, "Usage:", ""}, // help is asked for before the files are judged
    {{"--version"}, 0, "diagedit ", ""},
    {{"-V"}, 0, "diagedit ", ""},
    {{"--bogus"}, 2, "", "diagedit: unbekannte Option '--bogus'"},
    {{"--format", "xml", "a.txt"}, 2, "", "unbekannte Notation 'xml', erwartet: auto, fen"},
    {{"--format"}, 2, "", "--format braucht eine Notation"},
    {{"-L7/8/8/8/8/8/8/8"},
     2,
     "",
     "eine Stellung als Text braucht --position: diagedit --position "
     "'-L7/8/8/8/8/8/8/8'"},
    {{"-x", "--help"}, 2, "", "unbekannte Option '-x'"}, // the first word that ends it decides
    {{"--help=yes"}, 2, "", "--help nimmt keinen Wert"},
    {{"--position"}, 2, "", "--position braucht einen Stellungstext"},
    {{"-p"}, 2, "", "-p braucht einen Stellungstext"},
    {{"a.txt", "b.txt"}, 2, "", "höchstens eine Datei, aber auf 'a.txt' folgt 'b.txt'"},
    {{""}, 2, "", "der Dateiname ist leer"}, // an empty argument, as '' or "$unset" give
    // A board that begins with a neutral piece looks like an option.
    {{"-Q6k/8/8/8/8/8/8/8"},
     2,
     "",
     "eine Stellung als Text braucht --position: diagedit --position "
     "'-Q6k/8/8/8/8/8/8/8'"},
    {{"--bogus\x1B[2J"}, 2, "", "unbekannte Option '--bogus\xEF\xBF\xBD[2J'"},
    {{"--position", "x", "--position", "y"}, 2, "", "--position steht mehr als einmal"},
    {{"-p", "wKe1", "a.txt"}, 2, "", "entweder eine Datei oder --position, nicht beides"},
    {{"a.txt", "-p", "wKe1"}, 2, "", "entweder eine Datei oder --position, nicht beides"},
    // An unquoted piece list: the words after the first look like a second and third file.
    {{"--position", "wKe1", "sKe8", "nTLf8"},
     2,
     "",
     "eine Stellung aus mehreren Wörtern braucht Anführungszeichen: --position 'wKe1 sKe8 "
     "nTLf8'"},
};

} // namespace

TEST(EditorArguments, WordsThatStartTheEditor) {
  for (const StartCase& c : StartCases) {
    std::string words;
    for (const char* w : c.Words)
      words += std::string(" '") + w + "'";
    const Outcome o = Parse(c.Words);
    ASSERT_TRUE(o.Starts) << "diagedit" << words << ": " << o.Err;
    EXPECT_EQ(o.Args.OpenFile, c.OpenFile) << words;
    EXPECT_EQ(o.Args.File, c.File) << words;
    EXPECT_EQ(o.Args.OpenText, c.OpenText) << words;
    EXPECT_EQ(o.Args.PositionText, c.Text) << words;
    EXPECT_EQ(o.Out, "") << words;
    EXPECT_EQ(o.Err, "") << words;
  }
}

TEST(EditorArguments, WordsThatEndTheProgram) {
  for (const StopCase& c : StopCases) {
    std::string words;
    for (const char* w : c.Words)
      words += std::string(" '") + w + "'";
    const Outcome o = Parse(c.Words);
    ASSERT_FALSE(o.Starts) << "diagedit" << words;
    EXPECT_EQ(o.ExitCode, c.ExitCode) << words;
    if (*c.Out) {
      EXPECT_NE(o.Out.find(c.Out), std::string::npos) << words << " printed: " << o.Out;
      EXPECT_EQ(o.Out.back(), '\n') << words;
    } else {
      EXPECT_EQ(o.Out, "") << words;
    }
    if (*c.Err) {
      EXPECT_NE(o.Err.find(c.Err), std::string::npos) << words << " complained: " << o.Err;
      EXPECT_EQ(o.Err.rfind("diagedit: ", 0), 0u) << words;
      EXPECT_NE(o.Err.find("Try 'diagedit --help'"), std::string::npos) << words;
    } else {
      EXPECT_EQ(o.Err, "") << words;
    }
  }
}

// The version line names the program and a version of digits and dots.
TEST(EditorArguments, VersionLine) {
  const std::string v = VersionText();
  ASSERT_EQ(v.rfind("diagedit ", 0), 0u);
  ASSERT_EQ(v.back(), '\n');
  const std::string number = v.substr(9, v.size() - 10);
  ASSERT_FALSE(number.empty());
  EXPECT_EQ(number.find_first_not_of("0123456789."), std::string::npos) << v;
}
