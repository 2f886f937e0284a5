// The saved-diagram reader with data files made for the purpose: images that are identical,
// equal to the empty square or to a printed character, glyphs that are identical, blank or
// hidden by the square's own black pixels, and images whose edges are black so that an
// outline over them cannot be seen. Each picture that two boards share reads as the canonical
// board; where the marks can be worked out from the neighbours they come back exactly; and
// over random boards, reading always gives a board that draws the very same picture.
#include "reader_support.h"

#include "export/images.h"
#include "position/saved_diagram.h"

#include <functional>

namespace {

constexpr int Light = 0, Dark = 75; // first image of each shade

// Images with a pattern of their own and a white 2-pixel border, so that every outline shows;
// glyphs with a pattern of their own, glyph 0 blank.
Bytes PatternPieces() {
  Bytes data(120000);
  for (int n = 0; n < 150; ++n)
    for (int y = 0; y < 80; ++y)
      for (int b = 0; b < 10; ++b) {
        uint8_t v = uint8_t(n * 71 + y * 13 + b * 29 + (y * b) % 5);
        if (y < 2 || y >= 78) v = 0xFF;
        if (b == 0) v |= 0xC0;
        if (b == 9) v |= 0x03;
        data[size_t(800 * n + 10 * y + b)] = v;
      }
  return data;
}

Bytes PatternGlyphs() {
  Bytes data(16384);
  for (int c = 1; c < 256; ++c)
    for (int k = 0; k < 64; ++k)
      data[size_t(64 * c + k)] = uint8_t(c * 37 + k * 11 + 1);
  return data;
}

int PieceImage(const Square& s, int shade) {
  return shade + 3 + 3 * (s.Symbol + 6 * s.Rotation) + s.Color;
}

void CopyImage(Bytes& pieces, int to, int from) {
  std::copy_n(pieces.begin() + 800 * from, 800, pieces.begin() + 800 * to);
}

void Blacken(Bytes& pieces, int n, bool top, bool bottom, bool left, bool right) {
  for (int y = 0; y < 80; ++y)
    for (int b = 0; b < 10; ++b) {
      uint8_t& v = pieces[size_t(800 * n + 10 * y + b)];
      if ((top && y < 2) || (bottom && y >= 78)) v = 0;
      if (left && b == 0) v &= 0x3F;
      if (right && b == 9) v &= 0xFC;
    }
}

const Square WhiteQueen = {0, 0, 1, 0}, BlackQueen = {2, 0, 1, 0};

Board With(std::initializer_list<std::pair<const char*, Square>> squares) {
  Board b = EmptyBoard();
  for (const auto& [name, square] : squares)
    b[name[1] - '1'][name[0] - 'a'] = square;
  return b;
}

Square Marked(Square s) {
  s.Marked = 1;
  return s;
}

class AmbiguousPictures : public ReaderTest {
protected:
  void Use(const Bytes& pieces, const Bytes& glyphs) {
    WriteBytes("pieces.bit", pieces);
    WriteBytes("bigfont.fon", glyphs);
    LoadGlyphs();
  }
  bool Read(const Board& drawn, Board& got, std::string& message) {
    const Bytes file = ExportedFile(drawn);
    PositionError error;
    const bool read = ReadSavedDiagram(file.data(), file.size(), got, error);
    message = error.Message;
    return read;
  }
};

TEST_F(AmbiguousPictures, SharedPicturesReadAsTheCanonicalBoard) {
  // e4 is a light square, d4 a dark one.
  const Square e4Queen = BlackQueen;
  struct Case {
    const char* What;
    std::function<void(Bytes& pieces, Bytes& glyphs)> Change;
    Board Drawn, Read;
  };
  auto mark3x3 = [](Board b, int r0, int c0) {
    for (int r = r0; r < r0 + 3; ++r)
      for (int c = c0; c < c0 + 3; ++c)
        b[r][c].Marked = 1;
    return b;
  };
  Board ring = mark3x3(With({{"e4", WhiteQueen}}), 2, 3);
  ring[3][4].Marked = 0;
  Board allMarked = EmptyBoard();
  for (auto& row : allMarked.Squares)
    for (auto& s : row)
      s.Marked = 1;
  const Case cases[] = {
      {"identical images: the lower image number",
       [](Bytes& p, Bytes&) {
         CopyImage(p, PieceImage(BlackQueen, Light), PieceImage(WhiteQueen, Light));
       },
       With({{"e4", Marked(e4Queen)}}), With({{"e4", Marked(WhiteQueen)}})},
      {"a piece drawn as the empty square: the empty square",
       [](Bytes& p, Bytes&) { CopyImage(p, PieceImage(BlackQueen, Light), Light); },
       With({{"e4", Marked(BlackQueen)}}), With({{"e4", Marked(EmptySquare)}})},
      {"identical glyphs: the lower code",
       [](Bytes&, Bytes& g) { std::copy_n(g.begin() + 64 * 'A', 64, g.begin() + 64 * 'B'); },
       With({{"e4", {3, 0, 'B', 0}}, {"d4", {3, 0, 'B', 1}}}),
       With({{"e4", {3, 0, 'A', 0}}, {"d4", {3, 0, 'A', 1}}})},
      {"a blank glyph: the empty square",
       [](Bytes&, Bytes& g) { std::fill_n(g.begin() + 64 * 'x', 64, 0); },
       With({{"e4", {3, 0, 'x', 0}}, {"d4", {3, 0, 'x', 1}}}), With({{"d4", Marked(EmptySquare)}})},
      {"a piece drawn as a character: the piece",
       [](Bytes& p, Bytes& g) {
         CopyImage(p, PieceImage(WhiteQueen, Light), Light);
         for (int i = 0; i < 32; ++i)
           for (int b = 0; b < 2; ++b)
             p[size_t(800 * PieceImage(WhiteQueen, Light) + 10 * (24 + i) + 4 + b)] &=
                 uint8_t(~g[size_t(64 * 'Q' + 2 * i + b)]);
       },
       With({{"e4", {3, 0, 'Q', 0}}}), With({{"e4", WhiteQueen}})},
      {"a character whose ink falls on black pixels only: the empty square",
       [](Bytes& p, Bytes&) {
         for (int y = 24; y < 56; ++y)
           p[size_t(800 * Dark + 10 * y + 4)] = p[size_t(800 * Dark + 10 * y + 5)] = 0;
       },
       With({{"d4", {3, 0, 'k', 1}}}), With({{"d4", Marked(EmptySquare)}})},
      {"a black image marked on its own: unmarked",
       [](Bytes& p, Bytes&) { Blacken(p, PieceImage(WhiteQueen, Light), true, true, true, true); },
       With({{"e4", Marked(WhiteQueen)}}), With({{"e4", WhiteQueen}})},
      {"a black image in the hole of a ring: unmarked, as the ring's inner lines show",
       [](Bytes& p, Bytes&) { Blacken(p, PieceImage(WhiteQueen, Light), true, true, true, true); },
       ring, ring},
      {"a black image inside a region: marked, as its neighbours show no line towards it",
       [](Bytes& p, Bytes&) { Blacken(p, PieceImage(WhiteQueen, Light), true, true, true, true); },
       mark3x3(With({{"e4", WhiteQueen}}), 2, 3), mark3x3(With({{"e4", WhiteQueen}}), 2, 3)},
      {"a black image beside a marked square without a line between them: marked",
       [](Bytes& p, Bytes&) { Blacken(p, PieceImage(WhiteQueen, Light), true, true, true, true); },
       With({{"e4", Marked(WhiteQueen)}, {"d4", Marked(EmptySquare)}}),
       With({{"e4", Marked(WhiteQueen)}, {"d4", Marked(EmptySquare)}})},
      {"an image with a black top edge: its other lines tell that it is marked",
       [](Bytes& p, Bytes&) {
         Blacken(p, PieceImage(WhiteQueen, Light), true, false, false, false);
       },
       With({{"e4", Marked(WhiteQueen)}}), With({{"e4", Marked(WhiteQueen)}})},
      {"every square black and the whole board marked: nothing marked",
       [](Bytes& p, Bytes&) {
         Blacken(p, Light, true, true, true, true);
         Blacken(p, Dark, true, true, true, true);
       },
       allMarked, EmptyBoard()},
  };
  for (const Case& c : cases) {
    Bytes pieces = PatternPieces(), glyphs = PatternGlyphs();
    c.Change(pieces, glyphs);
    Use(pieces, glyphs);
    ASSERT_EQ(ComposedPixels(c.Drawn), ComposedPixels(c.Read)) << c.What << ": not one picture";
    Board got;
    std::string message;
    ASSERT_TRUE(Read(c.Drawn, got, message)) << c.What << ": " << message;
    EXPECT_EQ(FirstBoardDifference(got, c.Read), "") << c.What;
  }
}

// Random boards over images with black edges on every combination of sides: the board read
// back draws exactly the picture it was read from.
TEST_F(AmbiguousPictures, EveryPictureReadsAsABoardThatDrawsIt) {
  Bytes pieces = PatternPieces();
  for (int n = 0; n < 150; n += 1 + n % 3)
    Blacken(pieces, n, n & 1, n & 2, n & 4, n & 8);
  Use(pieces, PatternGlyphs());
  std::mt19937 random(77);
  for (int i = 0; i < 100; ++i) {
    Board drawn = RandomContents(random);
    RandomMarks(random, drawn);
    Board got;
    std::string message;
    ASSERT_TRUE(Read(drawn, got, message)) << message << "\n" << BoardText(drawn);
    ASSERT_EQ(ComposedPixels(got), ComposedPixels(drawn)) << BoardText(drawn) << BoardText(got);
  }
}

} // namespace
