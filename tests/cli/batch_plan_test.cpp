// The planning of a batch: which lines become jobs and with what position, name and caption
// fields; the names of the numbered files; the refusals decided before rendering (no format,
// caption fields on a picture, names leading out, a file written twice however it is spelt);
// and the shares of the worker processes, which together must cover every job exactly once.
#include "cli/batch_plan.h"
#include "platform/files/folder_files.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Holds its own copies of a batch line's number and three texts. The defaulted equality compares
// all four members, so a whole expected list can be checked with one EXPECT_EQ.
struct LineSeen {
  int Number;
  std::string Text, Name, Fields;
  bool operator==(const LineSeen&) const = default;
};

// The texts of a BatchLine are views, so they are copied here while the input they point into
// still lives.
std::vector<LineSeen> Seen(const std::vector<BatchLine>& lines) {
  std::vector<LineSeen> seen;
  for (const BatchLine& line : lines)
    seen.push_back(
        {line.Number, std::string(line.Text), std::string(line.Name), std::string(line.Fields)});
  return seen;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LineSeen. With it a failed comparison prints the lines as text and not as raw bytes.
void PrintTo(const LineSeen& line, std::ostream* out) {
  *out << "{" << line.Number << ", \"" << line.Text << "\", \"" << line.Name << "\", \""
       << line.Fields << "\"}";
}

TEST(BatchLines, CommentsAndBlankLinesAreSkippedAndTheOthersSplitAtTheirTabs) {
  const struct {
    const char* What;
    const char* Input;
    std::vector<LineSeen> Lines;
  } cases[] = {
      {"empty input", "", {}},
      {"only blanks, comments and an indented comment",
       "\n   \n\t\n# a comment\n  # indented\n\r\n",
       {}},
      {"numbers count every line, the skipped ones too",
       "# heading\nwKe1\n\nsKe8\n#x\nwDd1",
       {{2, "wKe1", "", ""}, {4, "sKe8", "", ""}, {6, "wDd1", "", ""}}},
      {"CRLF and trailing blanks dropped, leading blanks kept",
       "  wKe1  \r\nwKe2\t\r\n",
       {{1, "  wKe1", "", ""}, {2, "wKe2", "", ""}}},
      {"a byte order mark before the first line", "\xEF\xBB\xBFwKe1\n", {{1, "wKe1", "", ""}}},
      {"the name after a tab, without its blanks",
       "wKe1 sKe8\t  mate.pcx \r\n",
       {{1, "wKe1 sKe8", "mate.pcx", ""}}},
      {"caption fields after a second tab, as they stand",
       "wKe1\tx.svg\tauthor=A\tline=b) c\n",
       {{1, "wKe1", "x.svg", "author=A\tline=b) c"}}},
      {"a tab and no name is a numbered file", "wKe1\t\n", {{1, "wKe1", "", ""}}},
      {"a '#' inside a position is no comment",
       "4k3/8/8/8/8/8/8/4K3 # x\n",
       {{1, "4k3/8/8/8/8/8/8/4K3 # x", "", ""}}},
  };
  // The split and the copying by Seen happen within one expression, so nothing here keeps a view
  // once it ends. EXPECT lets the remaining cases run after a failure, and What tells which one it
  // was.
  for (const auto& c : cases)
    EXPECT_EQ(Seen(SplitBatchLines(c.Input)), c.Lines) << c.What;
}

TEST(BatchLines, APgnFileGivesAPositionPerGameNumberedByItsFirstLine) {
  const std::string input = "[Event \"a\"]\n[FEN \"4k3/8/8/8/8/8/8/4K3 w - - 0 1\"]\n\n*\n\n"
                            "[Event \"b\"]\n[FEN \"8/8/8/8/8/8/8/K6k w - - 0 1\"]\n\n*\n";
  // The input needs a name and must outlive the lines, whose Text is read as views into it below.
  const std::vector<BatchLine> lines = SplitBatchLines(input);
  // Stops the test on a wrong count, since the checks below index both entries.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].Number, 1);
  EXPECT_EQ(lines[1].Number, 6);
  EXPECT_NE(lines[0].Text.find("4k3/8"), std::string_view::npos);
  EXPECT_NE(lines[1].Text.find("K6k"), std::string_view::npos);
  EXPECT_TRUE(lines[0].Name.empty() && lines[1].Name.empty());
}

// The step lies where the count itself gains a digit: 9999 still fits four, 10000 needs five.
// Below that, four is the least, even for a count of 0.
TEST(BatchNames, NumberedFilesHaveAtLeastFourDigitsAndAsManyAsTheCountNeeds) {
  const struct {
    int Count, Digits;
  } cases[] = {{0, 4}, {1, 4}, {9999, 4}, {10000, 5}, {99999, 5}, {100000, 6}, {1000000, 7}};
  for (const auto& c : cases)
    EXPECT_EQ(NumberDigits(c.Count), c.Digits) << c.Count;
  // The extension comes from the type: upper case for PCX, lower case for PNG and SVG. A number
  // shorter than the digits given is filled with zeros on the left.
  EXPECT_EQ(NumberedName(7, 4, OutputPcx), "0007.PCX");
  EXPECT_EQ(NumberedName(12345, 5, OutputPng), "12345.png");
  EXPECT_EQ(NumberedName(3, 6, OutputSvg), "000003.svg");
}

// A batch planned in a scratch output folder of its own, which holds the folder sub, the link
// lsub to it and the link away to the folder above.
class BatchPlan : public ::testing::Test {
protected:
  // Both link targets are relative, so they resolve from the scratch folder itself: lsub stays
  // inside it, away leaves it. The folder is opened only once its contents stand.
  void SetUp() override {
    Folder = ScratchDir();
    ASSERT_EQ(mkdir((Folder + "/sub").c_str(), 0755), 0);
    ASSERT_EQ(symlink("sub", (Folder + "/lsub").c_str()), 0);
    ASSERT_EQ(symlink("..", (Folder + "/away").c_str()), 0);
    std::string why;
    ASSERT_TRUE(OpenBatchFolder(Folder, why)) << why;
    Settings.OutDir = Folder;
  }
  // The folder opened by SetUp is not held in the fixture, so it has to be closed here, before the
  // next test opens its own. GoogleTest runs this even when SetUp failed.
  void TearDown() override { CloseSaveFolder(); }

  // Input, Lines and Jobs are replaced in this order because the later ones look into the earlier.
  // A second call therefore ends the use of the jobs of the first, and the reference returned then
  // shows the new ones.
  const std::vector<BatchJob>& Plan(const std::string& input) {
    Input = input;
    Lines = SplitBatchLines(Input);
    Jobs = PlanBatchJobs(Lines, Settings, "b.txt");
    return Jobs;
  }

  std::string Folder;
  BatchSettings Settings;
  std::string Input; // the lines and jobs are views into it
  std::vector<BatchLine> Lines;
  std::vector<BatchJob> Jobs;
};

TEST_F(BatchPlan, EveryLineGetsItsNameAndLinesWithoutOneAreNumberedInBatchOrder) {
  const struct {
    OutputType Default;
    std::vector<std::string> Paths;
    std::vector<OutputType> Types;
  } cases[] = {
      {OutputPcx,
       {"0001.PCX", "king.pcx", "0003.PCX", "noext.PCX", "sub/y.PNG", "missing/z.pcx"},
       {OutputPcx, OutputPcx, OutputPcx, OutputPcx, OutputPng, OutputPcx}},
      {OutputPng,
       {"0001.png", "king.pcx", "0003.png", "noext.png", "sub/y.PNG", "missing/z.pcx"},
       {OutputPng, OutputPcx, OutputPng, OutputPng, OutputPng, OutputPcx}},
  };
  for (const auto& c : cases) {
    Settings.DefaultType = c.Default;
    Settings.Scale = 2;
    Plan("wKe1\n# not a job\nwKe2\tking.pcx\n\nwKe3\nwKe4\tnoext\nwKe5\tsub/y.PNG\n"
         "wKe6\tmissing/z.pcx\n");
    ASSERT_EQ(Jobs.size(), c.Paths.size());
    const int numbers[] = {1, 3, 5, 6, 7, 8};
    for (size_t i = 0; i < Jobs.size(); ++i) {
      const BatchJob& job = Jobs[i];
      // A folder that does not exist fails only when the file is written.
      EXPECT_EQ(job.Status, JobPending) << c.Paths[i] << ": " << job.Message;
      EXPECT_EQ(job.Number, numbers[i]) << c.Paths[i];
      EXPECT_EQ(job.Text, "wKe" + std::to_string(i + 1));
      EXPECT_EQ(job.Target.Path, c.Paths[i]);
      EXPECT_EQ(job.Target.Type, c.Types[i]) << c.Paths[i];
      EXPECT_EQ(job.Target.Scale, 2) << c.Paths[i];
      EXPECT_EQ(job.Shown, Folder + "/" + c.Paths[i]);
    }
  }
}

// Backslashes count as separators here as well as slashes. The name away/x.pcx has no ".." in it,
// so only the link on the disk shows that it leads out.
TEST_F(BatchPlan, LinesThatCannotBeRenderedFailWithTheirLineNumberAndWhy) {
  const struct {
    const char* Line;
    const char* Said; // after "b.txt:1: "
  } cases[] = {
      {"wKe1\tx.txt", "x.txt: cannot tell the format from the name"},
      {"wKe1\tx.", "x.: cannot tell the format from the name"},
      {"wKe1\t/abs.pcx", "/abs.pcx: a name in a batch must stay inside the output folder"},
      {"wKe1\t../up.pcx", "../up.pcx: a name in a batch must stay inside the output folder"},
      {"wKe1\tsub/../../up.pcx", "sub/../../up.pcx: a name in a batch must stay inside"},
      {"wKe1\tsub\\..\\up.pcx", "sub\\..\\up.pcx: a name in a batch must stay inside"},
      {"wKe1\t\\abs.pcx", "\\abs.pcx: a name in a batch must stay inside"},
      {"wKe1\taway/x.pcx", "/away/x.pcx: leads out of the output folder through a symbolic link"},
      {"wKe1\tx.pcx\tauthor=A", "x.pcx: caption fields apply to the print outputs"},
      {"wKe1\tx.png\tnumber=3", "x.png: caption fields apply to the print outputs"},
      {"wKe1\tx.svg\tcolour=red", "unknown caption field 'colour'"},
      {"wKe1\tx.pdf\tauthor", "caption field 'author': give KEY=TEXT"},
  };
  for (const auto& c : cases) {
    Plan(std::string(c.Line) + "\n");
    ASSERT_EQ(Jobs.size(), 1u) << c.Line;
    EXPECT_EQ(Jobs[0].Status, JobFailed) << c.Line;
    // Searching backwards from position 0 can match only at the start, so this checks the prefix.
    EXPECT_EQ(Jobs[0].Message.rfind("b.txt:1: ", 0), 0u) << Jobs[0].Message;
    EXPECT_NE(Jobs[0].Message.find(c.Said), std::string::npos) << Jobs[0].Message;
  }
}

// An author given on a line replaces the command line's authors, while the stipulation, not given
// there, is kept. The second job shows that nothing carries over to the next line.
TEST_F(BatchPlan, CaptionFieldsAddToTheCommandLinesStyleForTheirLineOnly) {
  Settings.Style.Stipulation = "#2";
  Settings.Style.Authors = {"Command Line"};
  // The third line ends in a tab with no fields after it, which must not count as caption fields
  // on a PCX.
  Plan("wKe1\ta.svg\tauthor=A. Autor\tnumber=17\nwKe2\tb.svg\nwKe3\tc.pcx\t\n");
  ASSERT_EQ(Jobs.size(), 3u);
  for (const BatchJob& job : Jobs)
    EXPECT_EQ(job.Status, JobPending) << job.Message;
  EXPECT_EQ(Jobs[0].Target.Style.Authors, std::vector<std::string>{"A. Autor"});
  EXPECT_EQ(Jobs[0].Target.Style.Number, "17");
  EXPECT_EQ(Jobs[0].Target.Style.Stipulation, "#2");
  EXPECT_EQ(Jobs[1].Target.Style.Authors, std::vector<std::string>{"Command Line"});
  EXPECT_EQ(Jobs[1].Target.Style.Number, "");
}

TEST_F(BatchPlan, AFileNamedAgainHoweverSpeltFailsForEveryLineButTheFirst) {
  const struct {
    const char* Later;
    int First; // the line that writes the file, 0 for another file
  } cases[] = {
      {"x.pcx", 1},        {"./x.pcx", 1},     {".//x.pcx", 1},   {"sub/y.pcx", 2},
      {"sub//y.pcx", 2},   {"sub/./y.pcx", 2}, {"lsub/y.pcx", 2}, {"0003.PCX", 3},
      {"sub/../x.pcx", 0}, {"X.PCX", 0},       {"x.png", 0},      {"y.pcx", 0},
  };
  for (const auto& c : cases) {
    // A ".." step is refused before its file is looked at; it stands for "another" here.
    const std::string line = std::string("wKe4\t") + c.Later;
    Plan("wKe1\tx.pcx\nwKe2\tsub/y.pcx\nwKe3\n" + line + "\n");
    ASSERT_EQ(Jobs.size(), 4u);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(Jobs[size_t(i)].Status, JobPending) << Jobs[size_t(i)].Message;
    if (c.First > 0) {
      EXPECT_EQ(Jobs[3].Status, JobFailed) << c.Later;
      // The message shows the path as the later line spells it, not as the first one did.
      EXPECT_EQ(Jobs[3].Message, "b.txt:4: " + Folder + "/" + c.Later +
                                     ": already written for line " + std::to_string(c.First));
    } else {
      // Only the absence of this refusal is checked, because sub/../x.pcx still fails for its ".."
      // step.
      EXPECT_EQ(Jobs[3].Message.find("already written"), std::string::npos) << Jobs[3].Message;
    }
  }
}

// An explicit number is limited by the jobs alone, so 8 asked for 3 jobs gives 3, whatever the
// processors. With nothing pending the answer is still 1.
TEST(BatchShares, TheWorkersAreAsAskedButNeverMoreThanTheJobs) {
  const struct {
    int Asked, Pending, Workers;
  } cases[] = {{1, 100, 1}, {2, 100, 2}, {8, 100, 8}, {8, 3, 3}, {4, 0, 1}, {3, 1, 1}};
  for (const auto& c : cases) {
    BatchSettings settings;
    settings.Jobs = c.Asked;
    EXPECT_EQ(WorkersFor(settings, c.Pending), c.Workers) << c.Asked << ", " << c.Pending;
  }
}

TEST(BatchShares, ByDefaultAFewWorkersEachWithEnoughJobs) {
  const long processors = sysconf(_SC_NPROCESSORS_ONLN);
  BatchSettings settings;
  // The counts lie on both sides of the multiples of 32, where the limit steps: 32 jobs allow (32
  // + 31) / 32 = 1 worker, 33 allow 2. From 65 on the limit of 3 workers is reached.
  for (const int pending : {0, 1, 32, 33, 64, 65, 96, 97, 1000, 1000000}) {
    const int workers = WorkersFor(settings, pending);
    EXPECT_GE(workers, 1) << pending;
    EXPECT_LE(workers, 3) << pending;
    // sysconf gives -1 when it cannot tell the number, which is taken as one processor.
    EXPECT_LE(long(workers), processors > 0 ? processors : 1) << pending;
    // A worker for every 32 jobs at most: fewer are not worth a process.
    if (pending > 0) {
      // Left out for 0 jobs, where the division gives 0 although one worker is expected.
      EXPECT_LE(workers, (pending + 31) / 32) << pending;
    }
  }
  // The exact number can be asked for only where the processors do not lower it; 1000 jobs would
  // allow 32 workers, so the limit of 3 decides.
  if (processors >= 3) {
    EXPECT_EQ(WorkersFor(settings, 1000), 3);
  }
}

} // namespace
