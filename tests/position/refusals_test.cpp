// What the saved-diagram reader accepts and refuses: the same pixels in another encoding are
// the same picture; anything else that was not made by the export with these data files is
// refused with a message naming the header field, the scan line or the first cell at fault.
#include "reader_support.h"

#include "position/pcx_decoder.h"
#include "position/saved_diagram.h"

#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>

namespace {

// A PCX file of 640 x 640 pixels written by the test itself, with the freedoms of the format:
// padded lines, short runs, and (to be refused) runs that reach across the end of a line.
struct Encoding {
  int LineBytes = 80;       // 80, or more with pad bytes 0 at the end of each line
  int Planes = 1;           // planes of the header; every plane repeats the pixels
  bool Inverted = false;    // the header's palette white first, the pixels inverted
  int LongestRun = 63;      // runs are cut at this length
  bool AcrossLines = false; // runs continue into the next line
  // Where set, chooses codes that other writers may use: a pixel byte below 0xC0 written as a
  // run of one, and runs of no bytes put in between.
  std::mt19937* Choices = nullptr;
};

Bytes Encode(const Bytes& pixels, const Encoding& e) {
  Bytes file(128, 0);
  const uint8_t head[] = {10, 5, 1, 1, 0, 0, 0, 0, 0x7F, 2, 0x7F, 2, 0x80, 2, 0x80, 2};
  std::copy(head, head + sizeof head, file.begin());
  file[65] = uint8_t(e.Planes);
  file[66] = uint8_t(e.LineBytes);
  file[67] = uint8_t(e.LineBytes >> 8);
  if (e.Inverted)
    std::fill_n(file.begin() + 16, 3, 0xFF); // colour 0 white, colour 1 black
  else
    std::fill_n(file.begin() + 19, 3, 0xFF);
  Bytes data;
  const int lineBytes = e.LineBytes * e.Planes;
  for (int y = 0; y < 640; ++y)
    for (int x = 0; x < lineBytes; ++x) {
      const int k = x % e.LineBytes;
      const uint8_t v = k < 80 ? pixels[size_t(80 * y + k)] : 0;
      data.push_back(e.Inverted && k < 80 ? uint8_t(~v) : v);
    }
  for (size_t i = 0; i < data.size();) {
    const size_t lineEnd =
        e.AcrossLines ? data.size() : (i / size_t(lineBytes) + 1) * size_t(lineBytes);
    size_t run = 1;
    while (i + run < lineEnd && data[i + run] == data[i] && run < size_t(e.LongestRun))
      ++run;
    if (e.Choices != nullptr && (*e.Choices)() % 8 == 0) {
      file.push_back(0xC0);
      file.push_back(uint8_t((*e.Choices)()));
    }
    const bool asRun = e.Choices != nullptr && (*e.Choices)() % 4 == 0;
    if (run > 1 || data[i] >= 0xC0 || asRun) file.push_back(uint8_t(0xC0 | run));
    file.push_back(data[i]);
    i += run;
  }
  return file;
}

// A Pillow expression: the image of expression with pixel 3 of line 5 made grey (77).
std::string Grey(const std::string& expression) {
  return "(lambda g: (g.putpixel((3, 5), (77, 77, 77) if g.mode == 'RGB' else 77), g)[1])(" +
         expression + ")";
}

// The PNG file saved again interlaced by ImageMagick, with its further options.
Bytes Interlaced(const Bytes& png, const std::string& options) {
  WriteBytes("plain.png", png);
  EXPECT_EQ(
      std::system(
          ("/usr/bin/convert plain.png -interlace PNG " + options + " interlaced.png").c_str()),
      0);
  const Bytes file = ReadBytes("interlaced.png");
  EXPECT_GT(file.size(), 28u);
  EXPECT_EQ(file.size() > 28 ? file[28] : 0, 1) << "ImageMagick wrote no interlaced PNG";
  return file;
}

class Refusals : public ReaderTest {
protected:
  void SetUp() override {
    ReaderTest::SetUp();
    UseDeliveredData();
    Drawn = EmptyBoard();
    Drawn[3][4] = Square{0, 0, 0, 1}; // a marked white king on e4
    Drawn[3][3] = Square{2, 1, 4, 1};
    Drawn[7][0] = Square{3, 0, 'Z', 0};
    Pixels = ComposedPixels(Drawn);
    File = ExportedFile(Drawn);
  }
  // Reads the bytes; expects success with the drawn board or failure with a message that
  // holds the expected text.
  void Expect(const Bytes& file, const std::string& message, const std::string& what) {
    Board got = EmptyBoard();
    Board before = got;
    PositionError error;
    const bool read = ReadSavedDiagram(file.data(), file.size(), got, error);
    if (message.empty()) {
      EXPECT_TRUE(read) << what << ": " << error.Message;
      EXPECT_EQ(FirstBoardDifference(got, Drawn), "") << what;
      return;
    }
    EXPECT_FALSE(read) << what;
    EXPECT_NE(std::string(error.Message).find(message), std::string::npos)
        << what << ": the message is \"" << error.Message << "\"";
    EXPECT_EQ(FirstBoardDifference(got, before), "") << what << ": the board was changed";
  }
  // A file, the text its refusal holds, and what it is, for the failure messages.
  struct FileCase {
    Bytes File;
    const char* Message;
    const char* What;
  };
  template <size_t N> void ExpectEach(const FileCase (&cases)[N]) {
    for (const FileCase& c : cases)
      Expect(c.File, c.Message, c.What);
  }
  Board Drawn;
  Bytes Pixels, File;
};

TEST_F(Refusals, OtherEncodingsOfTheSamePixelsAreRead) {
  Expect(File, "", "the export's own file");
  Expect(PillowPcx(Pixels), "", "Pillow's file of the same pixels");
  Encoding padded;
  padded.LineBytes = 82;
  Expect(Encode(Pixels, padded), "", "lines padded to 82 bytes");
  Encoding shortRuns;
  shortRuns.LongestRun = 3;
  Expect(Encode(Pixels, shortRuns), "", "runs of at most 3 bytes");
  Bytes anyVersion = File;
  anyVersion[1] = 2;
  anyVersion[12] = anyVersion[14] = 100; // Pillow writes 100 dpi
  for (int i = 16; i < 64; ++i)
    anyVersion[size_t(i)] = 0x55; // another palette
  Expect(anyVersion, "", "version 2, other resolution and palette");
}

TEST_F(Refusals, OnePixelChangedNamesItsCell) {
  struct Case {
    int X, Y; // in the picture
    const char* Square;
  };
  const Case cases[] = {
      {360, 360, "square e4"}, // inside the marked king's cell
      {320, 330, "square e4"}, // on its left outline
      {0, 0, "square a8"},     // the corner of the letter square
      {40, 40, "square a8"},   // in the letter's glyph
      {639, 639, "square h1"}, // the last pixel of the picture
      {101, 2, "square b8"},   // near the top of an empty square
      {242, 399, "square d4"}, // the bottom outline of the marked knight
  };
  for (const Case& c : cases) {
    Bytes changed = Pixels;
    changed[size_t(80 * c.Y + c.X / 8)] ^= uint8_t(0x80 >> (c.X % 8));
    Expect(PillowPcx(changed), c.Square,
           "pixel " + std::to_string(c.X) + ", " + std::to_string(c.Y));
  }
}

TEST_F(Refusals, OtherPicturesAndDamagedFilesAreRefused) {
  Bytes trailing = File;
  trailing.push_back(0);
  Encoding across;
  across.AcrossLines = true;
  Bytes shortLines = File;
  shortLines[66] = 79;
  Bytes notPcx = File;
  notPcx[0] = 'P';
  Bytes unencoded = File;
  unencoded[2] = 0;
  Bytes oddVersion = File;
  oddVersion[1] = 1;
  Bytes twoPlanes = File;
  twoPlanes[65] = 2;
  Bytes noPalette = PillowPcx(Pixels, "im.convert('L')");
  noPalette.resize(noPalette.size() - 769);
  Bytes paletteAndJunk = File;
  paletteAndJunk.push_back(0x0C);
  paletteAndJunk.resize(paletteAndJunk.size() + 768, 0x55);
  paletteAndJunk.push_back(0);
  Bytes shortPadding = File;
  shortPadding.resize(File.size() + (128 - File.size() % 128) % 128 + 1, 0x1A);
  Encoding ega;
  ega.Planes = 4;
  Bytes fourPlanes = PillowPcx(Pixels, "im.convert('RGB')");
  fourPlanes[65] = 4;
  const FileCase cases[] = {
      {PillowPcx(Pixels, Grey("im.convert('L')")),
       "pixel 3 of line 5 of the PCX picture is "
       "#4D4D4D, neither pure black nor pure white",
       "8 bits, a grey pixel"},
      {PillowPcx(Pixels, Grey("im.convert('RGB')")),
       "pixel 3 of line 5 of the PCX picture is "
       "#4D4D4D",
       "colour, a grey pixel"},
      {fourPlanes, "8 bits per pixel in 4 planes", "colour with alpha"},
      {noPalette, "the PCX picture of 8 bits has no palette after its pixels",
       "8 bits, no palette"},
      {paletteAndJunk, "770 bytes follow the last scan line", "a palette and a byte"},
      {shortPadding, "bytes follow the last scan line", "1Ah padding to no multiple of 128"},
      {PillowPcx(Pixels, "im.resize((1280, 1280)).convert('L').resize((1280, 1279))"),
       "the PCX picture is 1280 x 1279 pixels", "enlarged, a line short"},
      {Encode(Pixels, ega), "1 bit per pixel in 4 planes", "16 colours"},
      {PillowPcx(Pixels, "im.crop((0, 0, 641, 640))"), "641 x 640 pixels", "wider"},
      {PillowPcx(Pixels, "im.resize((320, 320))"), "320 x 320 pixels", "smaller"},
      {Bytes(File.begin(), File.begin() + 100), "too short for a PCX picture", "a part header"},
      {Bytes(File.begin(), File.begin() + 128), "ends in scan line 1 of 640", "header only"},
      {Bytes(File.begin(), File.begin() + long(File.size() / 2)), "the file is cut short",
       "half the file"},
      {Bytes(File.begin(), File.end() - 1), "inside a run in scan line 640", "one byte short"},
      {trailing, "1 bytes follow the last scan line", "a byte too many"},
      {Encode(Pixels, across), "reaches across the end of scan line 1", "runs across lines"},
      {shortLines, "79 bytes per scan line", "lines too short"},
      {notPcx, "not a PCX or PNG picture", "another kind of file"},
      {unencoded, "not run-length encoded", "encoding 0"},
      {oddVersion, "version byte 1", "unknown version"},
      {twoPlanes, "1 bit per pixel in 2 planes", "two planes"},
      {Bytes(), "too short", "an empty file"},
  };
  ExpectEach(cases);
}

// The picture as other programs save it again: what they append after the pixels, a header
// palette with white first, 8 bits in one plane or three, enlarged by a whole factor, PNG in
// every colour type. Each is the very same picture and reads as the board drawn.
TEST_F(Refusals, PicturesSavedAgainElsewhereAreRead) {
  Bytes palette = File; // ImageMagick appends the 256-colour palette to a 1-bit picture too
  palette.push_back(0x0C);
  for (int i = 0; i < 256; ++i)
    palette.insert(palette.end(), 3, uint8_t(i));
  Bytes padded = File;
  padded.resize((File.size() + 127) / 128 * 128, 0x1A);
  Bytes paletteThenPadding = palette;
  paletteThenPadding.resize((palette.size() + 127) / 128 * 128, 0x1A);
  Encoding inverted;
  inverted.Inverted = true;
  Encoding invertedPadded = inverted;
  invertedPadded.LineBytes = 82;
  const std::string big = "im.resize((1280, 1280))", huge = "im.resize((10240, 10240))";
  const struct {
    Bytes File;
    const char* What;
  } cases[] = {
      {palette, "the 256-colour palette after the pixels"},
      {padded, "padded with 1Ah to a multiple of 128 bytes"},
      {paletteThenPadding, "the palette, then padding"},
      {Encode(Pixels, inverted), "the header's palette white first, the pixels inverted"},
      {Encode(Pixels, invertedPadded), "the same with padded lines"},
      {PillowPcx(Pixels, "im.convert('L')"), "8 bits in one plane, greyscale palette"},
      {PillowPcx(Pixels, "im.convert('P')"), "8 bits in one plane, colour palette"},
      {PillowPcx(Pixels, "im.convert('RGB')"), "8 bits in three planes"},
      {PillowPcx(Pixels, big), "1 bit, enlarged twice"},
      {PillowPcx(Pixels, "im.resize((1920, 1920)).convert('L')"), "8 bits, enlarged 3 times"},
      {PillowPcx(Pixels, big + ".convert('RGB')"), "three planes, enlarged twice"},
      {PillowFile(Pixels, "im", "PNG"), "PNG, 1 bit"},
      {PillowFile(Pixels, "im.convert('L')", "PNG"), "PNG, 8-bit greyscale"},
      {PillowFile(Pixels, "im.convert('P')", "PNG"), "PNG, palette"},
      {PillowFile(Pixels, "im.convert('RGB')", "PNG"), "PNG, colour"},
      {PillowFile(Pixels, "im.convert('RGBA')", "PNG"), "PNG, colour, opaque alpha"},
      {PillowFile(Pixels, "im.convert('LA')", "PNG"), "PNG, greyscale, opaque alpha"},
      {PillowFile(Pixels, "im.convert('I').point(lambda v: v * 257)", "PNG"),
       "PNG, 16-bit greyscale"},
      {PillowFile(Pixels, big + ".convert('L')", "PNG"), "PNG, enlarged twice"},
      {PillowFile(Pixels, huge, "PNG"), "PNG, enlarged 16 times"},
      {Interlaced(PillowFile(Pixels, "im", "PNG"), ""), "PNG, interlaced, 1 bit"},
      {Interlaced(PillowFile(Pixels, big + ".convert('RGB')", "PNG"), "-define png:color-type=2"),
       "PNG, interlaced, colour, enlarged twice"},
  };
  for (const auto& c : cases)
    Expect(c.File, "", c.What);
}

// Pictures in those formats that are not a saved diagram's stay refused, with the pixel, the
// block or the size named, and a PNG named as such.
TEST_F(Refusals, OtherPicturesInThoseFormatsAreRefused) {
  Bytes flipped = Pixels;
  flipped[size_t(80 * 321 / 2 + 40)] ^= 0x40; // pixel 321 of line 160 of the diagram
  const Bytes png = PillowFile(Pixels, "im", "PNG");
  Bytes notPng = png;
  notPng.resize(40);
  const std::string big = "im.resize((1280, 1280))";
  const FileCase cases[] = {
      {PillowFile(Pixels, Grey("im.convert('L')"), "PNG"),
       "pixel 3 of line 5 of the PNG picture is #4D4D4D, neither pure black nor pure white",
       "a grey pixel"},
      {PillowFile(Pixels, Grey("im.convert('RGB')"), "PNG"), "is #4D4D4D", "a grey pixel, RGB"},
      {PillowFile(Pixels,
                  "(lambda g: (g.putpixel(next((x, y) for y in range(640) for x in range(640) if "
                  "g.getpixel((x, y)) == 0), 1), g)[1])(im.convert('I').point(lambda v: v * 257))",
                  "PNG"),
       "is #010101", "a sample of 16 bits next to black"},
      {PillowFile(Pixels,
                  "(lambda g: (g.putpixel((7, 9), (255, 255, 255, 254)), g)[1])(im.convert("
                  "'RGBA'))",
                  "PNG"),
       "pixel 7 of line 9 of the PNG picture is not opaque (alpha 254)", "a pixel not opaque"},
      {PillowFile(Pixels,
                  "(lambda g: (g.putpixel((643, 321), 1 - g.getpixel((643, 321))), g)[1])"
                  "(" +
                      big + ")",
                  "PNG"),
       "its block of 2 x 2 pixels at pixels 642..643, lines 320..321 is not of one colour "
       "(pixel 643 of line 321 differs)",
       "a block of two colours in its second line"},
      {PillowFile(Pixels,
                  "(lambda g: (g.putpixel((643, 320), 1 - g.getpixel((643, 320))), g)[1])"
                  "(" +
                      big + ")",
                  "PNG"),
       "(pixel 643 of line 320 differs)", "a block of two colours in its first line"},
      {PillowPcx(Pixels, "(lambda g: (g.putpixel((0, 1), 1 - g.getpixel((0, 1))), g)[1])(" + big +
                             ".convert('L'))"),
       "its block of 2 x 2 pixels at pixels 0..1, lines 0..1 is not of one colour", "PCX, 8 bits"},
      {PillowFile(Pixels, "im.resize((700, 700))", "PNG"),
       "the PNG picture is 700 x 700 pixels; a saved diagram is 640 x 640", "a wrong size"},
      {PillowFile(Pixels, "im.resize((1280, 640))", "PNG"), "the PNG picture is 1280 x 640 pixels",
       "stretched"},
      {PillowFile(Pixels, "im.resize((10880, 10880))", "PNG"), "10880 x 10880 pixels",
       "enlarged 17 times"},
      {Bytes(png.begin(), png.begin() + long(png.size() / 2)), "the PNG picture cannot be decoded",
       "cut short"},
      {notPng, "the PNG picture cannot be decoded", "a PNG header and no more"},
      {Bytes(png.begin(), png.begin() + 4), "the PNG picture cannot be decoded",
       "cut in its signature"},
      {PillowFile(flipped, "im", "PNG"), "square ", "a changed pixel in a PNG"},
  };
  ExpectEach(cases);
}

TEST_F(Refusals, AnotherImageSetIsRefusedAtTheFirstCell) {
  Bytes pieces = ReadBytes("pieces.bit");
  for (size_t i = 800 * 3; i < 800 * 4; ++i) // the white king on a light square
    pieces[i] = uint8_t(~pieces[i]);
  WriteBytes("pieces.bit", pieces);
  Expect(File, "square e4", "a diagram made with another pieces.bit");
  Bytes glyphs = ReadBytes("bigfont.fon");
  glyphs[64 * 'Z' + 30] ^= 0x10;
  WriteBytes("bigfont.fon", glyphs);
  Expect(File, "square a8", "and another bigfont.fon");
}

// The reader keeps what it composed from the data files while they stay the same; a changed
// file is noticed also when it keeps its length, and also when its time is an old one.
TEST_F(Refusals, AChangedDataFileIsNoticed) {
  auto dateBack = [](const char* name, int seconds) {
    const timespec times[2] = {{time(nullptr) - seconds, 0}, {time(nullptr) - seconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, name, times, 0), 0);
  };
  dateBack("pieces.bit", 3600);
  dateBack("bigfont.fon", 3600);
  Expect(File, "", "settled data files");
  Expect(File, "", "read again from what was kept");
  Bytes pieces = ReadBytes("pieces.bit");
  for (size_t i = 800 * 3; i < 800 * 4; ++i) // the white king on a light square
    pieces[i] = uint8_t(~pieces[i]);
  WriteBytes("pieces.bit", pieces);
  dateBack("pieces.bit", 7200);
  Expect(File, "square e4", "another pieces.bit of the same length, dated back");
}

TEST_F(Refusals, MissingDataFilesAreNamed) {
  ASSERT_EQ(std::remove("bigfont.fon"), 0);
  Expect(File, "bigfont.fon is missing", "no glyphs");
  WriteBytes("bigfont.fon", Bytes(100, 0));
  Expect(File, "bigfont.fon is too short", "short glyphs");
  ASSERT_EQ(std::remove("pieces.bit"), 0);
  Expect(File, "pieces.bit is missing", "no images");
  WriteBytes("pieces.bit", Bytes(119999, 0));
  Expect(File, "pieces.bit is too short", "short images");
}

TEST_F(Refusals, OutlinesThatBoundNoRegionAreRefused) {
  // The region d4-e4 with the right side of e4 taken away: each cell on its own is the piece
  // with lines on some sides, but no marking draws them together (e4 open to the right would
  // need f4 marked, and f4 shows no line).
  Board wider = Drawn;
  wider[3][5].Marked = 1;
  const Bytes opened = ComposedPixels(wider);
  Bytes open = Pixels;
  for (int y = 320; y < 400; ++y) // e4 as it is drawn with f4 marked
    std::copy_n(opened.begin() + 80 * y + 40, 10, open.begin() + 80 * y + 40);
  Expect(PillowPcx(open), "the outlines do not bound marked regions: at square ",
         "a frame open on one side");
}

// Pictures of random bytes, rich in bytes of 0xC0 and above (which need a run code even alone)
// and in runs of every length, encoded in several ways (some with runs of one and of no bytes
// anywhere): the decoder gives the pixels back.
TEST_F(Refusals, RandomPixelsDecodeExactly) {
  std::mt19937 random(5);
  for (int i = 0; i < 40; ++i) {
    Bytes pixels(640 * 80);
    for (size_t k = 0; k < pixels.size();) {
      const uint8_t value = random() % 3 == 0 ? uint8_t(0xC0 + random() % 64) : uint8_t(random());
      for (size_t n = random() % 4 == 0 ? random() % 100 : 1; n > 0 && k < pixels.size(); --n)
        pixels[k++] = value;
    }
    Encoding e;
    e.LongestRun = 1 + i % 63;
    e.LineBytes = i % 4 == 3 ? 84 : 80;
    if (i % 2 == 1) e.Choices = &random;
    const Bytes file = Encode(pixels, e);
    Bytes got(640 * 80);
    PositionError error;
    ASSERT_TRUE(DecodeDiagramPcx(file.data(), file.size(), got.data(), error)) << error.Message;
    ASSERT_EQ(got, pixels) << "picture " << i;
  }
}

// A file of 640 lines of two runs of 40 bytes each (the byte of line y is y), with its header.
Bytes RunLines() {
  Bytes file(128, 0);
  const uint8_t head[] = {10, 5, 1, 1, 0, 0, 0, 0, 0x7F, 2, 0x7F, 2, 0x80, 2, 0x80, 2};
  std::copy(head, head + sizeof head, file.begin());
  file[65] = 1;
  file[66] = 80;
  for (int y = 0; y < 640; ++y)
    for (int k = 0; k < 2; ++k) {
      file.push_back(0xC0 | 40);
      file.push_back(uint8_t(y));
    }
  return file;
}

// Runs of no bytes, anywhere in a line and however many, are passed over; a run across the end
// of a line amid the file is refused like one at its start. Lines of 80 bytes are decoded a
// faster way where the file holds all of the line, and again the careful way where that one
// meets such runs.
TEST(PcxDecoder, EmptyRunsAndRunsAcrossAmidTheFile) {
  Bytes pixels(640 * 80);
  for (int y = 0; y < 640; ++y)
    std::fill_n(pixels.begin() + 80 * y, 80, uint8_t(y));
  Bytes file = RunLines();
  const size_t lineAt[] = {10, 300, 638, 639};
  // From the last line back, so that the positions before stay where they were.
  for (int i = 3; i >= 0; --i) {
    const size_t at = 128 + 4 * lineAt[i];
    const Bytes empty = i == 1 ? Bytes(300, 0xC0) : Bytes{0xC0, 0x55};
    file.insert(file.begin() + long(at + 2), empty.begin(), empty.end()); // between the runs
    file.insert(file.begin() + long(at), {0xC0, 0xFF});                   // at the start
  }
  Bytes got(640 * 80);
  PositionError error;
  ASSERT_TRUE(DecodeDiagramPcx(file.data(), file.size(), got.data(), error)) << error.Message;
  EXPECT_EQ(got, pixels);

  Bytes across = RunLines();
  across[128 + 4 * 299 + 2] = 0xC0 | 41;
  EXPECT_FALSE(DecodeDiagramPcx(across.data(), across.size(), got.data(), error));
  EXPECT_STREQ(error.Message,
               "a run of 41 bytes at byte 1326 reaches across the end of scan line 300 (40 bytes "
               "left in it): the file is damaged or not a saved diagram");
  across = RunLines();
  across[128 + 4 * 299] = 0xC0 | 63;
  EXPECT_FALSE(DecodeDiagramPcx(across.data(), across.size(), got.data(), error));
  EXPECT_STREQ(error.Message,
               "a run of 40 bytes at byte 1326 reaches across the end of scan line 300 (17 bytes "
               "left in it): the file is damaged or not a saved diagram");
}

TEST(LooksLikePicture, TellsPicturesFromText) {
  Bytes header(128, 0);
  header[0] = 10, header[1] = 5, header[2] = 1;
  EXPECT_TRUE(LooksLikePicture(header.data(), header.size()));
  EXPECT_TRUE(LooksLikePicture(header.data(), 3)); // cut short, but a picture: refused as such
  EXPECT_FALSE(LooksLikePicture(header.data(), 2));
  header[2] = 0; // not run-length encoded: a picture, refused by the reader as such
  EXPECT_TRUE(LooksLikePicture(header.data(), header.size()));
  header[1] = 1;
  EXPECT_FALSE(LooksLikePicture(header.data(), header.size()));
  const std::string fen = "4k3/8/8/8/8/8/8/4K3";
  EXPECT_FALSE(LooksLikePicture(reinterpret_cast<const uint8_t*>(fen.data()), fen.size()));
  const uint8_t png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  EXPECT_TRUE(LooksLikePicture(png, sizeof png));
  EXPECT_TRUE(LooksLikePicture(png, 4));
  EXPECT_FALSE(LooksLikePicture(png, 3));
  EXPECT_FALSE(LooksLikePicture(reinterpret_cast<const uint8_t*>(fen.data()), fen.size()));
}

} // namespace
