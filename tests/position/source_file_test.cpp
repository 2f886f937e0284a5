// Reading a whole file or standard input up to a limit: the limit itself reads, one byte more is
// refused, and the refusal takes nothing beyond the limit and one byte from a pipe that goes on
// (what is left there is still to be read), so that an endless source is never read on.
#include "position/source_file.h"

#include "support/test_paths.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

// Puts size bytes into a pipe that becomes standard input, its writing end closed.
void PipeIntoStandardInput(size_t size) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const std::string bytes(size, 'x');
  ASSERT_EQ(write(ends[1], bytes.data(), bytes.size()), ssize_t(bytes.size()));
  close(ends[1]);
  ASSERT_EQ(dup2(ends[0], STDIN_FILENO), STDIN_FILENO);
  close(ends[0]);
}

TEST(SourceFile, APipeBeyondTheLimitIsReadNoFurtherThanTheLimitAndOneByte) {
  PipeIntoStandardInput(3000);
  std::string bytes = "stale";
  int code = -1;
  EXPECT_FALSE(ReadSourceFile("-", 1000, bytes, code));
  EXPECT_EQ(code, 0); // too large, not an error of the system
  EXPECT_TRUE(bytes.empty());
  char rest[4096];
  EXPECT_EQ(read(STDIN_FILENO, rest, sizeof rest), ssize_t(3000 - 1001));
}

TEST(SourceFile, TheLimitItselfReadsAndOneByteMoreIsRefused) {
  ASSERT_EQ(chdir(ScratchDir().c_str()), 0);
  struct Case {
    size_t Size;
    bool Reads;
  };
  for (const Case c : {Case{0, true}, Case{999, true}, Case{1000, true}, Case{1001, false},
                       Case{1 << 20, false}}) {
    std::ofstream("given.txt", std::ios::binary | std::ios::trunc) << std::string(c.Size, 'y');
    std::string bytes;
    int code = -1;
    EXPECT_EQ(ReadSourceFile("given.txt", 1000, bytes, code), c.Reads) << c.Size;
    EXPECT_EQ(code, 0) << c.Size;
    EXPECT_EQ(bytes, c.Reads ? std::string(c.Size, 'y') : std::string()) << c.Size;
  }
  std::string bytes;
  int code = 0;
  EXPECT_FALSE(ReadSourceFile("missing.txt", 1000, bytes, code));
  EXPECT_EQ(code, ENOENT);
}

} // namespace
