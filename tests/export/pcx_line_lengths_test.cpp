// The PCX encoder over scan lines of many lengths and contents, against a plain byte-by-byte
// encoding written from the format's rules: the encoder finds run ends 16 and 32 bytes at a
// time, so line lengths around 16, 32 and 64, runs across those steps, runs longer than 63 and
// lines whose code does not fit into the rest of the buffer all need to come out the same.
#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "export/pcx_writer.h"
#include "export_support.h"
#include "platform/machine/short_string.h"

namespace {

// The format's rule, one run at a time: within a line, a run of n equal bytes becomes
// (C0h + 63, b) while n > 63, then a lone byte below C0h as itself or (C0h + n, b).
Bytes PlainEncoding(const Bytes& data, uint32_t lineLength) {
  Bytes out;
  for (size_t start = 0; start < data.size(); start += lineLength) {
    const size_t end = std::min(data.size(), start + lineLength);
    for (size_t i = start; i < end;) {
      size_t j = i;
      while (j < end && data[j] == data[i])
        ++j;
      size_t n = j - i;
      for (; n > 63; n -= 63)
        out.insert(out.end(), {0xFF, data[i]});
      if (n == 1 && data[i] < 0xC0) {
        out.push_back(data[i]);
      } else {
        out.insert(out.end(), {uint8_t(0xC0 + n), data[i]});
      }
      i = j;
    }
  }
  return out;
}

enum class Content { Noise, ShortRuns, LongRuns, NearC0 };

// Reproducible data: noise, runs of 1..8 or 1..150 bytes, or bytes just below and above C0h.
Bytes Make(Content content, size_t size, uint32_t seed) {
  Bytes data;
  uint32_t state = seed;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  };
  while (data.size() < size) {
    const uint8_t b = uint8_t(next());
    size_t run = 1;
    switch (content) {
    case Content::Noise: break;
    case Content::ShortRuns: run = 1 + next() % 8; break;
    case Content::LongRuns: run = 1 + next() % 150; break;
    case Content::NearC0: run = 1 + next() % 3; break;
    }
    const uint8_t value = content == Content::NearC0 ? uint8_t(0xBE + b % 4) : b;
    data.insert(data.end(), std::min(run, size - data.size()), value);
  }
  return data;
}

struct LineCase {
  const char* What;
  uint16_t LineLength;
  uint32_t Bytes; // a multiple of LineLength, or a part line at the end
  Content Kind;
};

using PcxLineLengths = ExportTest;

TEST_F(PcxLineLengths, EveryLineComesOutAsTheByteByByteEncoding) {
  const LineCase cases[] = {
      {"the diagram's 80-byte lines, noise over several flushes", 80, 80 * 640, Content::Noise},
      {"80-byte lines of short runs", 80, 80 * 300, Content::ShortRuns},
      {"80-byte lines of long runs", 80, 80 * 300, Content::LongRuns},
      {"80-byte lines of bytes around C0h", 80, 80 * 300, Content::NearC0},
      {"lines below 16 bytes", 15, 15 * 500, Content::ShortRuns},
      {"lines of exactly 16 bytes", 16, 16 * 500, Content::ShortRuns},
      {"lines of 17 bytes", 17, 17 * 500, Content::NearC0},
      {"lines of exactly 32 bytes", 32, 32 * 500, Content::ShortRuns},
      {"lines of 47 bytes, the last 32 overlapping by 17", 47, 47 * 300, Content::NearC0},
      {"lines of exactly 64 bytes", 64, 64 * 200, Content::LongRuns},
      {"lines of 65 bytes", 65, 65 * 200, Content::ShortRuns},
      {"lines of 200 bytes, runs across every 64-byte step", 200, 200 * 100, Content::LongRuns},
      {"lines of 1000 bytes of noise", 1000, 1000 * 30, Content::Noise},
      {"a part line at the end of the block", 80, 80 * 10 + 37, Content::ShortRuns},
      {"a single 3-byte line", 80, 3, Content::Noise},
  };
  uint32_t seed = 1;
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.What);
    const Bytes data = Make(c.Kind, c.Bytes, seed++);
    std::remove("L.PCX");
    PcxFileName = Str("L.PCX");
    PcxInitHeader();
    PcxHeader.BytesPerLine = c.LineLength;
    PcxOpen();
    ASSERT_EQ(PcxError, 0);
    PcxWriteBlock(data.data(), uint32_t(data.size()));
    ASSERT_TRUE(PcxClose());
    const Bytes file = ReadFile("L.PCX");
    ASSERT_GE(file.size(), 128u);
    const Bytes got(file.begin() + 128, file.end());
    const Bytes want = PlainEncoding(data, c.LineLength);
    ASSERT_EQ(got.size(), want.size());
    EXPECT_TRUE(got == want);
  }
}

// Blocks handed over one line at a time, so that line codes meet the end of the buffer at
// every offset, give the same file as the whole block at once.
TEST_F(PcxLineLengths, LineByLineGivesTheSameFileAsOneBlock) {
  const Bytes data = Make(Content::ShortRuns, 80 * 640, 99);
  for (const bool lineByLine : {false, true}) {
    SCOPED_TRACE(lineByLine ? "line by line" : "one block");
    std::remove("B.PCX");
    PcxFileName = Str("B.PCX");
    PcxInitHeader();
    PcxOpen();
    ASSERT_EQ(PcxError, 0);
    if (lineByLine) {
      for (size_t line = 0; line < 640; ++line)
        PcxWriteBlock(data.data() + 80 * line, 80);
    } else {
      PcxWriteBlock(data.data(), uint32_t(data.size()));
    }
    ASSERT_TRUE(PcxClose());
    const Bytes file = ReadFile("B.PCX");
    ASSERT_GE(file.size(), 128u);
    EXPECT_TRUE(Bytes(file.begin() + 128, file.end()) == PlainEncoding(data, 80));
  }
}

} // namespace
