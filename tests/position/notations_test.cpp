// The notations that problemists write beside Fairy FEN and piece lists: Popeye input, LaTeX
// sheets (diagram.sty, chessboard.sty), PGN games, English and German lists with the colour
// once for a group, and the leniencies of copied text. Each form is a table of texts as they
// are found in problem files, magazines and web pages, with the board each means written as
// our piece list; then what each reader leaves out, what it refuses, and round trips of the
// writers.
#include "position/position_text.h"
#include "reader_support.h"

#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <span>
#include <string>

namespace {

Board ListBoard(const char* list) {
  Board board{};
  PositionError error;
  EXPECT_TRUE(ReadPosition(list, NotationPieceList, board, error)) << list << ": " << error.Message;
  return board;
}

std::string Differences(const Board& got, const Board& want) {
  std::string out;
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c)
      if (std::memcmp(&got[r][c], &want[r][c], sizeof(Square)) != 0) {
        out += ' ';
        out += char('a' + c);
        out += char('1' + r);
      }
  return out;
}

struct FormCase {
  const char* Text;
  const char* Board; // our piece list
  PositionNotation Notation = NotationAuto;
};

void ExpectBoards(std::span<const FormCase> cases) {
  for (const FormCase& c : cases) {
    Board board{};
    PositionNotes notes;
    PositionError error;
    ASSERT_TRUE(ReadPositionNoted(c.Text, c.Notation, board, notes, error))
        << c.Text << "\n  " << error.Line << ":" << error.Column << ": " << error.Message;
    EXPECT_EQ(Differences(board, ListBoard(c.Board)), "") << c.Text;
  }
}

struct RefusalCase {
  const char* Text;
  int Line, Column;
  const char* Says;
  PositionNotation Notation = NotationAuto;
};

void ExpectRefusals(std::span<const RefusalCase> cases) {
  for (const RefusalCase& c : cases) {
    Board board = ListBoard("wKa1");
    const Board before = board;
    PositionError error;
    EXPECT_FALSE(ReadPosition(c.Text, c.Notation, board, error)) << c.Text;
    EXPECT_EQ(error.Line, c.Line) << c.Text << ": " << error.Message;
    EXPECT_EQ(error.Column, c.Column) << c.Text << ": " << error.Message;
    EXPECT_NE(std::strstr(error.Message, c.Says), nullptr) << c.Text << ": " << error.Message;
    EXPECT_EQ(Differences(board, before), "") << c.Text;
  }
}

TEST(PopeyeInput, ReadsTheBoardInEachLanguage) {
  const FormCase cases[] = {
      {"beginproblem\nauthor Sam Loyd\norigin Le Sphinx 1867\nstipulation #2\n"
       "pieces white kh1 qd1 sb7 black kd7 rc3g4\nendproblem\n",
       "wKh1 wDd1 wSb7 sKd7 sTc3g4"},
      // Abbreviated keywords and colours, any case, lines broken anywhere.
      {"BeginProblem\nStip #2\nPie Wh Kh1 Qd1\n    Blac Kd7 Rc3G4\nEnd", "wKh1 wDd1 sKd7 sTc3g4"},
      {"beg pie wh kh1 bl ka8 end", "wKh1 sKa8"},
      {"begin\npieces white ke1 pa2b2c2 neutral be5 black ke8\nend", "wKe1 wBa2b2c2 nLe5 sKe8"},
      // German: Steine Weiss .. Schwarz, K D T L S B.
      {"Anfangproblem\nAutor Unbekannt\nForderung #2\nSteine Weiss Ka3 Ta8\n  Schwarz Kb1\n"
       "Option Zugnummer Verfuehrung\nEndeProblem",
       "wKa3 wTa8 sKb1"},
      {"Anfa\nFord #2\nStei Weis Ka3 Ta8 Db4 Le2 Sf3 Bg2 Schw Kb1 Neutral Dd5\nEnde",
       "wKa3 wTa8 wDb4 wLe2 wSf3 wBg2 sKb1 nDd5"},
      // French: pieces blanc .. noir .. neutre, R D T F C P.
      {"DebutProbleme\nEnonce #2\nPieces Blanc Ra3 Dd1 Tc8 Fe2 Cf3 Pg2 Noir Rb1 Neutre Fd5\n"
       "FinProbleme",
       "wKa3 wDd1 wTc8 wLe2 wSf3 wBg2 sKb1 nLd5"},
      // Fairy pieces with a conventional turned symbol: grasshopper, nightrider.
      {"begin pieces white kh1 gd4 nb1g1 black ka8 ge5 stip #2 end",
       "wKh1 wDUd4 wSUb1g1 sKa8 sDUe5"},
      {"Anfangproblem Steine Weiss Kh1 Gd4 Nb1 Schwarz Ka8 Ende", "wKh1 wDUd4 wSUb1 sKa8"},
      // The board by forsyth, and commands before the pieces that look like nothing else.
      {"beginproblem\nforsyth 4k3/8/8/8/8/8/8/R3K2R\nstipulation #3\nendproblem",
       "wKe1 wTa1h1 sKe8"},
      {"beginproblem\nremark pieces white ka1 is not a command here\ncondition Circe\n"
       "option SetPlay\npieces white ka1 black kh8\ntwin move a1 a2\nendproblem",
       "wKa1 sKh8"},
      // Piece attributes are dropped with a note; a text that begins with the pieces.
      {"pieces white royal ka1 black kh8", "wKa1 sKh8"},
      // Forced.
      {"pieces white kh1 black ka8", "wKh1 sKa8", NotationPopeye},
  };
  ExpectBoards(cases);
}

TEST(PopeyeInput, KeepsWhatTheDiagramLeavesOut) {
  Board board{};
  PositionNotes notes;
  PositionError error;
  ASSERT_TRUE(ReadPositionNoted("beginproblem\nauthor Sam Loyd\norigin Le Sphinx 1867\n"
                                "stipulation #2\ncondition Circe Madrasi\n"
                                "pieces white paralysing kh1 black kd7\n"
                                "twin move h1 h2\nendproblem\n",
                                NotationAuto, board, notes, error))
      << error.Message;
  EXPECT_EQ(notes.Author, "Sam Loyd");
  EXPECT_EQ(notes.Source, "Le Sphinx 1867");
  EXPECT_EQ(notes.Stipulation, "#2");
  ASSERT_EQ(notes.Lines.size(), 3u);
  EXPECT_EQ(notes.Lines[0], "condition Circe Madrasi");
  EXPECT_EQ(notes.Lines[1], "the piece attributes paralysing");
  EXPECT_EQ(notes.Lines[2], "twin move h1 h2");
  const std::string left = LeftOutText(notes);
  EXPECT_NE(left.find("the author Sam Loyd"), std::string::npos) << left;
  EXPECT_NE(left.find("twin move h1 h2"), std::string::npos) << left;
}

TEST(PopeyeInput, RefusesWhatItCannotDraw) {
  const RefusalCase cases[] = {
      // A fairy piece without a conventional symbol, by its name.
      {"beginproblem\npieces white kh1 lid4 black ka8\nendproblem", 2, 18, "the lion (li)"},
      {"begin pieces white kh1 zb5 black ka8 end", 1, 24, "the zebra (z)"},
      {"begin pieces white kh1 xyd4 end", 1, 24, "found the piece 'xy'"},
      {"begin pieces kh1 end", 1, 14, "before its colour"},
      {"begin pieces white kh1 kh1 end", 1, 24, "square h1 is given twice"},
      {"begin pieces bla ka8 end", 1, 14, "more than one colour"}, // black or blanc
      {"begin pieces white kh1 black ka8 next pieces white kb1", 1, 34, "more than one problem"},
      {"begin pieces white kh1 end pieces", 1, 28, "after endproblem"},
      {"begin frobnicate", 1, 7, "expected a Popeye command"},
      {"begin for 8/8/8/8/8/8/8/8", 1, 7, "more than one Popeye command"},
      {"begin forsyth 8/8/8/8/8/8/8/7", 1, 15, "the forsyth board has"},
      {"4k3/8/8/8/8/8/8/4K3", 1, 1, "expected a Popeye command", NotationPopeye},
      // No pieces: not an empty board unsaid.
      {"beginproblem\nstipulation #2\nendproblem", 3, 1, "has no pieces command"},
      {"beginproblem\nauthor A. Composer", 2, 19, "has no pieces command"},
  };
  ExpectRefusals(cases);
}

TEST(PopeyeInput, RefusesANulByteAsAPieceLetter) {
  // The letter tables end in a 0 byte: a 0 in the text must not be taken for a seventh piece.
  const std::string text("begin pieces white kh1 black kd7 \0c3g4 end", 42);
  Board board;
  PositionError error;
  EXPECT_FALSE(ReadPosition(text, NotationPopeye, board, error));
  EXPECT_EQ(error.Line, 1);
  EXPECT_EQ(error.Column, 34);
}

TEST(LatexSheet, ReadsDiagramAndChessboardPackages) {
  const FormCase cases[] = {
      {"\\pieces{wKe1,sDe8,nTLf8}", "wKe1 sDe8 nTLf8"},
      {"\\begin{diagram}\n\\author{Brand, Thomas}\n\\source{Problemkiste} \\year{1992}\n"
       "\\pieces[2+3]{wKd1, wBe2, sKh8, sBe4, sTa4}\n\\stip{h\\#7}\n"
       "\\sol{1.Ta3 Kc2!, 2.Tf3 e\\x f3}\n\\end{diagram}",
       "wKd1 wBe2 sKh8 sBe4 sTa4"},
      {"\\begin{diagram}\n\\pieces[3+2]{wKa4, wLb5, wSh3, sKb7, sBh4}\n\\end{diagram}",
       "wKa4 wLb5 wSh3 sKb7 sBh4"},
      {"% a grasshopper on c7\n\\begin{diagram}\\pieces{wKe1, sDUc7, wSRd4}\\end{diagram}",
       "wKe1 sDUc7 wSRd4"},
      {"\\begin{diagram}\n\\fen{8/1k6/8/1B6/K6p/7N/8/8}\n\\end{diagram}",
       "wKa4 wLb5 wSh3 sKb7 sBh4"},
      {"\\chessboard[setpieces={Ke1,qd8,Ra1}]", "wKe1 wTa1 sDd8"},
      {"\\chessboard[showmover=false, setwhite={kd1,qe2}, setblack={ka8}]", "wKd1 wDe2 sKa8"},
      {"\\chessboard[setfen=4k3/8/8/8/8/8/8/4K2R w K - 0 1]", "wKe1 wTh1 sKe8"},
      {"\\setchessboard{setfen={r3k3/8/8/8/8/8/8/4K3}}", "wKe1 sKe8 sTa8"},
      {"\\documentclass{article}\n\\usepackage{diagram}\n\\begin{document}\n"
       "\\begin{diagram}\\pieces{wKe1,sKe8}\\end{diagram}\n\\end{document}\n",
       "wKe1 sKe8"},
  };
  ExpectBoards(cases);
  Board board{};
  PositionNotes notes;
  PositionError error;
  ASSERT_TRUE(ReadPositionNoted(cases[1].Text, NotationAuto, board, notes, error));
  EXPECT_EQ(notes.Author, "Thomas Brand"); // "Surname, Given" as the package takes names
  // Several names; a surname of more than one word stays as written, so that the writer, which
  // turns "Given Surname" at its last blank, gives the same name back.
  ASSERT_TRUE(ReadPositionNoted("\\begin{diagram}\\author{Loyd, Sam; van der Berg, Jan; Kling, "
                                "{}}\\pieces{wKe1,sKe8}\\end{diagram}",
                                NotationAuto, board, notes, error));
  EXPECT_EQ(notes.Author, "Sam Loyd; van der Berg, Jan; Kling");
  WrittenGaps gaps;
  EXPECT_NE(WriteLatexDiagram(board, notes, gaps)
                .find("\\author{Loyd, Sam; van der Berg, Jan; Kling, {}}"),
            std::string::npos);
  ASSERT_TRUE(ReadPositionNoted(cases[1].Text, NotationAuto, board, notes, error));
  EXPECT_EQ(notes.Source, "Problemkiste");
  EXPECT_EQ(notes.Stipulation, "h#7"); // as it reads, without the escape
  ASSERT_EQ(notes.Lines.size(), 2u);
  EXPECT_EQ(notes.Lines[0], "\\year{1992}");
}

TEST(LatexSheet, Refusals) {
  const RefusalCase cases[] = {
      {"\\pieces[3+2]{wKe1, sKe8}", 1, 8, "the piece count says 3+2, but the list has 1+1"},
      {"\\pieces{wKe1, sCf4}", 1, 16, "the imitator (C) has no symbol"},
      {"\\pieces{wKe1", 1, 8, "'{' is not closed"},
      {"\\begin{diagram}\\stip{\\#2}\\end{diagram}", 1, 39, "found no position"},
      {"\\pieces{wKe1}\\pieces{sKe8}", 1, 14, "a second position"},
      {"\\chessboard[setpieces={Ke1,xd8}]", 1, 28, "expected a piece"},
  };
  ExpectRefusals(cases);
}

TEST(PgnGame, ReadsTheFenTag) {
  const FormCase cases[] = {
      {"[Event \"Study\"]\n[Site \"?\"]\n[SetUp \"1\"]\n[FEN \"4k3/8/8/8/8/8/8/4K2R w K - 0 1\"]\n"
       "\n1. Rh8+ Kd7 2. Rh7+ *\n",
       "wKe1 wTh1 sKe8"},
      {"[Event \"Composition\"]\n[FEN \"8/8/8/8/8/8/8/K6k w - - 0 1\"]\n[SetUp \"1\"]\n\n*",
       "wKa1 sKh1"},
      {"[SetUp \"1\"] [FEN \"8/8/8/8/8/8/8/K6k b - -\"]", "wKa1 sKh1"},
      {"[FEN \"8/8/8/8/8/8/8/K6k w - - 0 1\"]\n{a comment} 1... Kg1 ; and this\n1/2-1/2",
       "wKa1 sKh1"},
  };
  ExpectBoards(cases);
  const RefusalCase refusals[] = {
      {"[Event \"Game\"]\n[White \"A\"]\n\n1. e4 e5 *", 1, 1, "no FEN tag"},
      {"[Event \"A\"]\n[FEN \"8/8/8/8/8/8/8/K6k w - - 0 1\"]\n1. Kb1 *\n\n[Event \"B\"]", 5, 1,
       "a second game"},
      {"[Event \"A]\n", 1, 1, "is not closed"},
      {"[FEN \"8/8/8/8/8/8/8/K6k\"] [FEN \"8/8/8/8/8/8/8/k6K\"]", 1, 27, "a second FEN tag"},
      {"[FEN \"8/8/8/8/8/8/8/K6\"]\n[SetUp \"1\"]", 1, 23, "rank 1 has 7 squares"},
  };
  ExpectRefusals(refusals);
}

TEST(ColourGroupLists, EnglishAndGermanAsPrinted) {
  const FormCase cases[] = {
      {"White: Ke1 Qd1 Rh1; Black: Ke8", "wKe1 wDd1 wTh1 sKe8"},
      {"White Kg5 Rd3 Pd6 / Black Kb8", "wKg5 wTd3 wBd6 sKb8"},
      {"White: Kc1, Nb3, Sd3, Bf1, e2 f2\nBlack: Ka1, Pa2", "wKc1 wSb3d3 wLf1 wBe2f2 sKa1 sBa2"},
      {"White: Ke1 Ra1h1 Black: Ke8 Neutral: Bc5 (3+1+1)", "wKe1 wTa1h1 sKe8 nLc5"},
      {"Weiß: Ka1 Db2; Schwarz: Ke8", "wKa1 wDb2 sKe8"},
      {"Weiss: Kg1 Tf1 Lc4 Sd4 Bg2 Schwarz: Kg8 Dd8 (5+2)", "wKg1 wTf1 wLc4 wSd4 wBg2 sKg8 sDd8"},
      {"W: Ka1 Db2 S: Ke8 Sc3 (2+2)", "wKa1 wDb2 sKe8 sSc3"},
      {"Schwarz: Ke8 Lf8 Neutral: Dd5 Weiß: Ke1", "wKe1 sKe8 sLf8 nDd5"},
      // A no-break space where the blank belongs, as web pages copy it.
      {"White:\xC2\xA0Ke1\xC2\xA0Qd1; Black:\xC2\xA0Ke8", "wKe1 wDd1 sKe8"},
      // The database list with the colour once for a group.
      {"wKe1 Dd1 Tf1 sKe8 Lf8", "wKe1 wDd1 wTf1 sKe8 sLf8"},
      {"wKa1 TRa2 Sb3 sKh8 BUh7 nLc4 Dd4 (3+2+2)", "wKa1 wTRa2 wSb3 sKh8 sBUh7 nLc4 nDd4"},
      {"Black: Ke8 White: Ke1", "wKe1 sKe8", NotationEnglishList},
  };
  ExpectBoards(cases);
  const RefusalCase refusals[] = {
      {"White: Ke1 Qd1; Black: Ke8 (3+1)", 1, 28, "the piece count says 3+1, but the list has 2+1"},
      {"White: Ke1 Xd1", 1, 12, "expected a piece letter (K, Q, R, B, N or P)"},
      {"Weiß: Ke1 Xd1", 1, 11, "expected a piece letter (K, D, T, L, S or B)"},
      {"White: Ke1 Qe1", 1, 13, "square e1 is given twice"},
      {"White: Ke9", 1, 9, "expected a square"},
      {"Ke1 White: Kd1", 1, 1, "expected a colour", NotationEnglishList},
  };
  ExpectRefusals(refusals);
}

TEST(Leniencies, CopiedTextReadsAsMeant) {
  const FormCase cases[] = {
      {"FEN: 4k3/8/8/8/8/8/8/4K3 w - - 0 1", "wKe1 sKe8"},
      {"fen:4k3/8/8/8/8/8/8/4K3", "wKe1 sKe8"},
      {"4k3/8/8/8/8/8/8/4K3 w - - - -", "wKe1 sKe8"},
      {"4k3/8/8/8/8/8/8/4K3\xC2\xA0w\xC2\xA0-\xC2\xA0-", "wKe1 sKe8"},
      {"wKe1\xC2\xA0sKe8", "wKe1 sKe8"},
      {"\xE2\x80\xAF"
       "4k3/8/8/8/8/8/8/4K3",
       "wKe1 sKe8"},
  };
  ExpectBoards(cases);
  // A no-break space after "'" is still the character of its square.
  Board board{};
  PositionError error;
  ASSERT_TRUE(ReadPosition("'\xC2\xA0"
                           "7/8/8/8/8/8/8/8",
                           NotationAuto, board, error));
  EXPECT_EQ(board[7][0].Symbol, 0xFF);
}

TEST(UnreadForms, AreNamed) {
  const RefusalCase cases[] = {
      {"<html><body>4k3/8/8/8/8/8/8/4K3</body></html>", 1, 1, "looks like HTML or XML"},
      {"1. e4 e5 2. Nf3 Nc6", 1, 1, "looks like the moves of a game"},
      {"{\"fen\": \"4k3/8/8/8/8/8/8/4K3\"}", 1, 1, "looks like JSON"},
      {"[1Q6/8/8/8/8/8/8/K3R3]", 1, 1, "without brackets"},
      {"[wKe1 Dd1 Tf1, sKe8]", 1, 1, "without brackets"},
  };
  ExpectRefusals(cases);
}

// The German Forsyth writes the knight as S: read as the square marker, each such square is
// named in a warning; fen-s reads them as knights. No piece is lost unsaid.
TEST(GermanForsyth, KnightsAreNeverLostUnsaid) {
  const char* text = "1RrB2b1/8/4s3/2s3p1/8/8/8/K6k";
  Board board{};
  PositionNotes notes;
  PositionError error;
  ASSERT_TRUE(ReadPositionNoted(text, NotationAuto, board, notes, error)) << error.Message;
  EXPECT_EQ(board[5][4].Symbol, 0xFE);
  ASSERT_EQ(notes.Warnings.size(), 1u);
  EXPECT_NE(notes.Warnings[0].find("e6, c5"), std::string::npos) << notes.Warnings[0];
  EXPECT_NE(notes.Warnings[0].find("--format fen-s"), std::string::npos) << notes.Warnings[0];
  ASSERT_TRUE(ReadPositionNoted(text, NotationFenKnightS, board, notes, error));
  EXPECT_TRUE(notes.Warnings.empty());
  EXPECT_EQ(Differences(board, ListBoard("wKa1 wTb8 wLd8 sKh1 sTc8 sLg8 sSe6c5 sBg5")), "");
  // No warning where no S was read as a marker.
  ASSERT_TRUE(ReadPositionNoted("CXT5/8/8/8/8/8/8/8", NotationAuto, board, notes, error));
  EXPECT_TRUE(notes.Warnings.empty());
  // The writer never writes a bare letter where a character stands: every character comes back
  // as itself, never as a marker or a piece.
  for (int code = 1; code < 256; ++code) {
    Board one = EmptyBoard();
    one[3][3] = Square{3, 0, uint8_t(code), 0};
    const std::string fen = WriteFairyFen(one);
    Board back{};
    ASSERT_TRUE(ReadPositionNoted(fen, NotationAuto, back, notes, error)) << fen;
    EXPECT_EQ(Differences(back, one), "") << code << ": " << fen;
    EXPECT_TRUE(notes.Warnings.empty()) << fen;
  }
}

// Boards of pieces of every colour and type at random, for the round trips.
Board RandomPieces(std::mt19937& random, bool rotations) {
  Board board{};
  for (auto& row : board.Squares)
    for (Square& s : row) {
      s = EmptySquare;
      if (random() % 3 != 0) continue;
      s = Square{uint8_t(random() % 3 == 1 ? 1 : random() % 2 * 2),
                 uint8_t(rotations ? random() % 4 : 0), uint8_t(random() % 6), 0};
    }
  return board;
}

// The texts beside the board come back from the LaTeX writer as they were, LaTeX's special
// characters included, so that a caption or a Popeye input made from the sheet shows them
// without escapes, and writing the sheet again does not escape them twice.
TEST(Writers, LatexNotesComeBackWithoutEscapes) {
  const char* const texts[] = {"#2", "h#2 b) 50% ~ ^", "A & B_C {x}", "back\\slash", "$s#3"};
  const Board board = ListBoard("wKe1 sKe8");
  for (const char* text : texts) {
    PositionNotes notes;
    notes.Source = text;
    notes.Stipulation = text;
    WrittenGaps gaps;
    const std::string latex = WriteLatexDiagram(board, notes, gaps);
    Board back{};
    PositionNotes read;
    PositionError error;
    ASSERT_TRUE(ReadPositionNoted(latex, NotationAuto, back, read, error))
        << latex << error.Message;
    EXPECT_EQ(read.Source, text) << latex;
    EXPECT_EQ(read.Stipulation, text) << latex;
    EXPECT_EQ(WriteLatexDiagram(back, read, gaps), latex);
  }
}

TEST(Writers, RoundTrips) {
  std::mt19937 random(19);
  for (int round = 0; round < 300; ++round) {
    const Board plain = RandomPieces(random, false);
    const Board turned = RandomPieces(random, true);
    PositionNotes notes;
    notes.Author = "A. Composer";
    notes.Stipulation = "#2";
    WrittenGaps gaps;
    Board back{};
    PositionNotes read;
    PositionError error;
    // LaTeX carries every rotation; English lists none.
    const std::string latex = WriteLatexDiagram(turned, notes, gaps);
    ASSERT_TRUE(ReadPositionNoted(latex, NotationAuto, back, read, error))
        << latex << error.Message;
    EXPECT_EQ(Differences(back, turned), "") << latex;
    EXPECT_EQ(read.Author, "A. Composer"); // written "Composer, A.", as the package wants names
    EXPECT_EQ(read.Stipulation, "#2");
    EXPECT_FALSE(gaps.Marks);
    const std::string english = WriteEnglishList(plain, gaps);
    ASSERT_TRUE(ReadPosition(english, NotationAuto, back, error)) << english << error.Message;
    EXPECT_EQ(Differences(back, plain), "") << english;
    EXPECT_TRUE(gaps.Turned.empty());
    // Popeye carries the rotations of its fairy pieces; the others are named.
    const std::string popeye = WritePopeye(turned, notes, gaps);
    ASSERT_TRUE(ReadPositionNoted(popeye, NotationAuto, back, read, error))
        << popeye << error.Message;
    EXPECT_EQ(read.Author, "A. Composer");
    EXPECT_EQ(read.Stipulation, "#2");
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c) {
        const Square& s = turned[r][c];
        const bool fairy = (s.Symbol == 1 || s.Symbol == 4) && s.Rotation == 2;
        std::string name;
        name += char('a' + c);
        name += char('1' + r);
        const bool named = gaps.Turned.find(name) != std::string::npos;
        if (s.Color == 3 || s.Rotation == 0 || fairy) {
          EXPECT_EQ(std::memcmp(&back[r][c], &s, sizeof s), 0) << name << "\n" << popeye;
          EXPECT_FALSE(named) << name;
        } else {
          EXPECT_EQ(back[r][c].Symbol, s.Symbol) << name;
          EXPECT_EQ(back[r][c].Rotation, 0) << name;
          EXPECT_TRUE(named) << name << ": " << gaps.Turned;
        }
      }
  }
}

TEST(Writers, SayWhatTheyLeaveOut) {
  Board board = ListBoard("wKe1 sKe8 wTRa1");
  board[3][3] = Square{3, 0, 'x', 0};
  board[4][4].Marked = 1;
  WrittenGaps gaps;
  WriteEnglishList(board, gaps);
  EXPECT_TRUE(gaps.Marks);
  EXPECT_EQ(gaps.Turned, "a1");
  const std::string popeye = WritePopeye(board, PositionNotes{}, gaps);
  EXPECT_EQ(popeye, "beginproblem\npieces white ke1 ra1 black ke8\nstipulation ~1\nendproblem\n");
  EXPECT_TRUE(gaps.Marks);
  EXPECT_EQ(gaps.Turned, "a1");
  const std::string latex = WriteLatexDiagram(board, PositionNotes{}, gaps);
  EXPECT_EQ(latex, "\\begin{diagram}\n\\pieces[2+1]{wKe1, wTRa1, sKe8}\n\\end{diagram}\n");
  EXPECT_TRUE(gaps.Marks);
  EXPECT_TRUE(gaps.Turned.empty());
}

} // namespace
