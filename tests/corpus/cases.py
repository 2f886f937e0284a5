"""The table of the corpus comparison (corpus.py): diagram command lines in groups, each case
one or more runs of diagram in a folder of its own.

A case is Case(group, name, steps, files=..., dirs=..., remove=...): the steps run in order
(a step is Run(args..., stdin=...) or Cut(...), which derives a damaged copy of a file written
by an earlier step); files are written into the folder first (text, "$WORK" standing for the
folder's path), dirs made, and the data files named in remove left out. stdin is a text, or
"@NAME" for the bytes of a file in the folder.

The boards come from the tests of the repository: the position texts of tests/ (unit and e2e
tests alike), GOOD_BOARDS those that read, REFUSED_BOARDS those that are refused. A board that
reads is converted into every notation and rendered as a PCX; a refused one gives its message.

The group print holds every output of the print design (SVG, PDF, EPS, PNG with --dpi or
--size, their batches and README examples): after a change of the design it alone is recorded
again (see corpus.py).
"""


class Run:
    def __init__(self, *args, stdin=None):
        self.args = list(args)
        self.stdin = stdin


class Cut:
    """target: the first length bytes of source (all of them for None), with the bytes given
    by offset replaced."""

    def __init__(self, source, target, length=None, replaced=None):
        self.source, self.target, self.length = source, target, length
        self.bytes = dict(replaced or {})

    def __str__(self):
        return "cut %s to %s: %s bytes, replaced %s" % (self.source, self.target, self.length,
                                                       sorted(self.bytes.items()))


class Case:
    def __init__(self, group, name, steps, files=None, dirs=(), remove=()):
        self.group, self.name = group, name
        self.steps = [s if isinstance(s, (Run, Cut)) else Run(*s) for s in steps]
        self.files = dict(files or {})
        self.dirs = list(dirs)
        self.remove = list(remove)


# ---- the boards of the tests

GOOD_BOARDS = [
    'wKe1 sKe8',  # editor/arguments_test.cpp
    '8/8/8/8/8/8/8/8',  # editor/arguments_test.cpp
    '8/8/8/8/8/8/8/S7',  # editor/arguments_test.cpp
    '-Q6k/8/8/8/8/8/8/8',  # editor/arguments_test.cpp
    'wKe1',  # editor/arguments_test.cpp
    'sKe8',  # editor/arguments_test.cpp
    'nTLf8',  # editor/arguments_test.cpp
    'wKe1 sKe8\n',  # editor/opened_position_test.cpp
    '8/8/8/4k3/8/8/8/4K3',  # editor/opened_position_test.cpp
    'wKe1 sKe8 nTLf8 wTRa1h1',  # editor/opened_position_test.cpp
    'wKe1 sKe8 nTLf8 wTRa1h1\n',  # editor/opened_position_test.cpp
    'wKe1 sKe8 nTLf8 wTRa1h1\r\n',  # editor/opened_position_test.cpp
    '\ufeffwKe1 sKe8 nTLf8 wTRa1h1\n',  # editor/opened_position_test.cpp
    'wKe1\nsKe8\nnTLf8\nwTRa1h1\n',  # editor/opened_position_test.cpp
    'R3K1nR/8/8/8/8/8/8/4k3\n',  # editor/opened_position_test.cpp
    # editor/opened_position_test.cpp
    'beginproblem\nauthor A. Composer\nstipulation #2\npieces white ke1 ra1h1 black ke8 neutral rf8\nendproblem\n',
    '[Event "?"]\n[FEN "4k-r2/8/8/8/8/8/8/R3K2R w - - 0 1"]\n\n*\n',  # editor/opened_position_test.cpp
    'White: Ke1 Ra1 Rh1; Black: Ke8; Neutral: Rf8\n',  # editor/opened_position_test.cpp
    'Wei\xdf: Ke1 Ta1 Th1; Schwarz: Ke8; Neutral: Tf8 (3+1+1)\n',  # editor/opened_position_test.cpp
    '8/8/8/8/8/8/8/S3K3',  # editor/opened_position_test.cpp
    '4k3/8/8/3*1N4/8/8/8/R3K3',  # web/test_web_page.py
    '4k3/8/8/3*1N4/4Q3/8/8/R3K3',  # web/test_web_page.py
    '4k3/8/8/8/3Q4/8/8/R3K3',  # web/test_web_page.py
    'wKe1 wDd1 nSf3 sKe8 sLc8\n',  # web/test_web_page.py
    "4k3/8/8/3'x4/8/8/8/4K3",  # cli/error_messages_test.cpp
    '4k3/8/8/8/8/8/8/4K3',  # cli/error_messages_test.cpp
    "4k3/8/8/3'w4/8/8/8/4K3",  # cli/error_messages_test.cpp
    'wKa1',  # position/notations_test.cpp
    # position/notations_test.cpp
    'beginproblem\nauthor Sam Loyd\norigin Le Sphinx 1867\nstipulation #2\npieces white kh1 qd1 sb7 black kd7 rc3g4\nendproblem\n',
    'wKh1 wDd1 wSb7 sKd7 sTc3g4',  # position/notations_test.cpp
    'BeginProblem\nStip #2\nPie Wh Kh1 Qd1\n    Blac Kd7 Rc3G4\nEnd',  # position/notations_test.cpp
    'wKh1 wDd1 sKd7 sTc3g4',  # position/notations_test.cpp
    'wKh1 sKa8',  # position/notations_test.cpp
    'begin\npieces white ke1 pa2b2c2 neutral be5 black ke8\nend',  # position/notations_test.cpp
    'wKe1 wBa2b2c2 nLe5 sKe8',  # position/notations_test.cpp
    'wKa3 wTa8 sKb1',  # position/notations_test.cpp
    'wKa3 wTa8 wDb4 wLe2 wSf3 wBg2 sKb1 nDd5',  # position/notations_test.cpp
    # position/notations_test.cpp
    'DebutProbleme\nEnonce #2\nPieces Blanc Ra3 Dd1 Tc8 Fe2 Cf3 Pg2 Noir Rb1 Neutre Fd5\nFinProbleme',
    'wKa3 wDd1 wTc8 wLe2 wSf3 wBg2 sKb1 nLd5',  # position/notations_test.cpp
    'begin pieces white kh1 gd4 nb1g1 black ka8 ge5 stip #2 end',  # position/notations_test.cpp
    'wKh1 wDUd4 wSUb1g1 sKa8 sDUe5',  # position/notations_test.cpp
    'wKh1 wDUd4 wSUb1 sKa8',  # position/notations_test.cpp
    # position/notations_test.cpp
    'beginproblem\nforsyth 4k3/8/8/8/8/8/8/R3K2R\nstipulation #3\nendproblem',
    'wKe1 wTa1h1 sKe8',  # position/notations_test.cpp
    # position/notations_test.cpp
    'beginproblem\nremark pieces white ka1 is not a command here\ncondition Circe\noption SetPlay\npieces white ka1 black kh8\ntwin move a1 a2\nendproblem',
    'wKa1 sKh8',  # position/notations_test.cpp
    'pieces white royal ka1 black kh8',  # position/notations_test.cpp
    'pieces white kh1 black ka8',  # position/notations_test.cpp
    # position/notations_test.cpp
    'beginproblem\nauthor Sam Loyd\norigin Le Sphinx 1867\nstipulation #2\ncondition Circe Madrasi\npieces white paralysing kh1 black kd7\ntwin move h1 h2\nendproblem\n',
    '\\pieces{wKe1,sDe8,nTLf8}',  # position/notations_test.cpp
    'wKe1 sDe8 nTLf8',  # position/notations_test.cpp
    'wKd1 wBe2 sKh8 sBe4 sTa4',  # position/notations_test.cpp
    'wKa4 wLb5 wSh3 sKb7 sBh4',  # position/notations_test.cpp
    'wKe1 sDUc7 wSRd4',  # position/notations_test.cpp
    '\\chessboard[setpieces={Ke1,qd8,Ra1}]',  # position/notations_test.cpp
    'wKe1 wTa1 sDd8',  # position/notations_test.cpp
    '\\chessboard[showmover=false, setwhite={kd1,qe2}, setblack={ka8}]',  # position/notations_test.cpp
    'wKd1 wDe2 sKa8',  # position/notations_test.cpp
    '\\chessboard[setfen=4k3/8/8/8/8/8/8/4K2R w K - 0 1]',  # position/notations_test.cpp
    'wKe1 wTh1 sKe8',  # position/notations_test.cpp
    '\\setchessboard{setfen={r3k3/8/8/8/8/8/8/4K3}}',  # position/notations_test.cpp
    'wKe1 sKe8 sTa8',  # position/notations_test.cpp
    # position/notations_test.cpp
    '[Event "Study"]\n[Site "?"]\n[SetUp "1"]\n[FEN "4k3/8/8/8/8/8/8/4K2R w K - 0 1"]\n\n1. Rh8+ Kd7 2. Rh7+ *\n',
    # position/notations_test.cpp
    '[Event "Composition"]\n[FEN "8/8/8/8/8/8/8/K6k w - - 0 1"]\n[SetUp "1"]\n\n*',
    'wKa1 sKh1',  # position/notations_test.cpp
    '[SetUp "1"] [FEN "8/8/8/8/8/8/8/K6k b - -"]',  # position/notations_test.cpp
    # position/notations_test.cpp
    '[FEN "8/8/8/8/8/8/8/K6k w - - 0 1"]\n{a comment} 1... Kg1 ; and this\n1/2-1/2',
    'White: Ke1 Qd1 Rh1; Black: Ke8',  # position/notations_test.cpp
    'wKe1 wDd1 wTh1 sKe8',  # position/notations_test.cpp
    'wKg5 wTd3 wBd6 sKb8',  # position/notations_test.cpp
    'White: Kc1, Nb3, Sd3, Bf1, e2 f2\nBlack: Ka1, Pa2',  # position/notations_test.cpp
    'wKc1 wSb3d3 wLf1 wBe2f2 sKa1 sBa2',  # position/notations_test.cpp
    'White: Ke1 Ra1h1 Black: Ke8 Neutral: Bc5 (3+1+1)',  # position/notations_test.cpp
    'wKe1 wTa1h1 sKe8 nLc5',  # position/notations_test.cpp
    'Wei\xdf: Ka1 Db2; Schwarz: Ke8',  # position/notations_test.cpp
    'wKa1 wDb2 sKe8',  # position/notations_test.cpp
    'Weiss: Kg1 Tf1 Lc4 Sd4 Bg2 Schwarz: Kg8 Dd8 (5+2)',  # position/notations_test.cpp
    'wKg1 wTf1 wLc4 wSd4 wBg2 sKg8 sDd8',  # position/notations_test.cpp
    'wKa1 wDb2 sKe8 sSc3',  # position/notations_test.cpp
    'Schwarz: Ke8 Lf8 Neutral: Dd5 Wei\xdf: Ke1',  # position/notations_test.cpp
    'wKe1 sKe8 sLf8 nDd5',  # position/notations_test.cpp
    'White:\xa0Ke1\xa0Qd1; Black:\xa0Ke8',  # position/notations_test.cpp
    'wKe1 wDd1 sKe8',  # position/notations_test.cpp
    'wKe1 Dd1 Tf1 sKe8 Lf8',  # position/notations_test.cpp
    'wKe1 wDd1 wTf1 sKe8 sLf8',  # position/notations_test.cpp
    'wKa1 TRa2 Sb3 sKh8 BUh7 nLc4 Dd4 (3+2+2)',  # position/notations_test.cpp
    'wKa1 wTRa2 wSb3 sKh8 sBUh7 nLc4 nDd4',  # position/notations_test.cpp
    'Black: Ke8 White: Ke1',  # position/notations_test.cpp
    'FEN: 4k3/8/8/8/8/8/8/4K3 w - - 0 1',  # position/notations_test.cpp
    'fen:4k3/8/8/8/8/8/8/4K3',  # position/notations_test.cpp
    '4k3/8/8/8/8/8/8/4K3 w - - - -',  # position/notations_test.cpp
    '4k3/8/8/8/8/8/8/4K3\xa0w\xa0-\xa0-',  # position/notations_test.cpp
    'wKe1\xa0sKe8',  # position/notations_test.cpp
    '\u202f4k3/8/8/8/8/8/8/4K3',  # position/notations_test.cpp
    "'\xa07/8/8/8/8/8/8/8",  # position/notations_test.cpp
    '1RrB2b1/8/4s3/2s3p1/8/8/8/K6k',  # position/notations_test.cpp
    'wKa1 wTb8 wLd8 sKh1 sTc8 sLg8 sSe6c5 sBg5',  # position/notations_test.cpp
    'CXT5/8/8/8/8/8/8/8',  # position/notations_test.cpp
    'wKe1 sKe8 wTRa1',  # position/notations_test.cpp
    # position/notations_test.cpp
    'beginproblem\npieces white ke1 ra1 black ke8\nstipulation ~1\nendproblem\n',
    'q*1q*2q*3q4/-Q-*1Q-*2Q-*3Q4/8/8/8/8/8/8',  # position/position_text_test.cpp
    '8/8/8/8/8/8/8/-*3b7',  # position/position_text_test.cpp
    '[FEN "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"]\n',  # position/position_text_test.cpp
    '  [FEN "8/8/8/8/8/8/8/-*3b7"]',  # position/position_text_test.cpp
    "bK' 5/8/8/8/8/8/8/8",  # position/position_text_test.cpp
    "sT' 5/8/8/8/8/8/8/8",  # position/position_text_test.cpp
    '8/8/8/8/8/8/8/~N6~*2p',  # position/position_text_test.cpp
    'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1',  # position/position_text_test.cpp
    'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b - e3 12 40\n',  # position/position_text_test.cpp
    'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w HAha -',  # position/position_text_test.cpp
    "'A7/8/8/8/8/8/8/6'1'/",  # position/position_text_test.cpp
    "8/8/8/3' 4/8/8/8/'\xe9'\u2665'\xdf5",  # position/position_text_test.cpp
    'CXST4/dc6/8/8/8/8/8/8',  # position/position_text_test.cpp
    '8/8/8/8/8/8/8/K7 {marks=a1-b2,h8}',  # position/position_text_test.cpp
    '8/8/8/8/8/8/8/8 w - - 0 1 {chars=e4:U+0027,d5:U+0020;marks=c3-c1}',  # position/position_text_test.cpp
    'wKe1 sDe8 nTLf8 wTa1h1',  # position/position_text_test.cpp
    'wKe1, sDe8, nTLf8, wTa1h1',  # position/position_text_test.cpp
    'wKa1,wSRb1c1,sLLh8\n  nBUd4 sKUd5\n',  # position/position_text_test.cpp
    'wKe1 wTa1h1 sKe8 (3+1)',  # position/position_text_test.cpp
    'wKe1, sKe8, nLd4 (1+1+1)\n',  # position/position_text_test.cpp
    '\ufeff  8/8/8/8/8/8/8/K7\r\n',  # position/position_text_test.cpp
    '8/8/8/8/8/8/8/K7\tw\t-\t-\t0\t1',  # position/position_text_test.cpp
    '8/8/8/8/8/8/8/K7\n{marks=a1}\n',  # position/position_text_test.cpp
    '\ufeffwKa1\r\nsKh8\r\n',  # position/position_text_test.cpp
    'wKa1\t,\n sKh8',  # position/position_text_test.cpp
    'nK6/8/8/8/8/8/8/8',  # position/position_text_test.cpp
    'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR',  # position/position_text_test.cpp
    'q*1q*2q*3q4/-Q-*1Q-*2Q-*3Q4/8/8/8/8/8/-*3B7',  # position/position_text_test.cpp
    "8/8/8/8/8/2'\xe95/8/K7 {marks=a1-b2,h8;chars=d5:U+0020,e4:U+0027}",  # position/position_text_test.cpp
    "8/8/8/8/8/8/8/'x'1'-'{4",  # position/position_text_test.cpp
    '8/8/8/8/8/8/8/8 {chars=a1:U+00A0,h8:U+002F}',  # position/position_text_test.cpp
    '8/8/8/8/8/8/8/8 {marks=a1-a2,b2,h1-h2}',  # position/position_text_test.cpp
    '8/8/8/8/8/8/8/2*1K5',  # position/position_text_test.cpp
    'wKe1 wTa1h1 wSRb1 sDe8 nTLf8',  # position/position_text_test.cpp
    'wKe1 wDd1 wTRa1 sKe8 sSUc6 nTLf8 nBd4',  # e2e/test_open_position.py
    "4k2'A/1'x6/2*2n-*1B4/8/3P4/8/6C1/R2QK3 {marks=c3-d4,h8}\n",  # e2e/test_open_position.py
    "4k3/8/8/3'x4/8/8/8/4K3 {marks=d5,e5}",  # e2e/test_open_position.py
    # e2e/test_print_outputs.py
    'wKe1 wDd1 wTa1 wLc1 wSb1 wBa2 sKe8 sDRd8 sTUa8 sLLc8 sSb8 sBh7 nSe4 nDRd5 nLUf5 wTLg3',
    '4k3/8/8/8/4K3/8/8/8 {marks=e4}\n',  # e2e/test_diagram_read.py
    '4k3/8/8/8/4K3/8/8/8 {marks=e4}',  # e2e/test_diagram_read.py
    '4k3/8/8/8/4K3/8/8/8\n',  # e2e/test_diagram_read.py
    'wKe4 sKe8\n',  # e2e/test_diagram_read.py
    # e2e/test_diagram_cli.py
    'wKe1 wDd1 wTa1h1 wLc1f1 wSb1g1 wBa2b2c2d2e2f2g2h2 sKe8 sDd8 nSd4 nLe5',
    'wKe1 wTa1h1 sKe8 nSd4',  # e2e/test_diagram_cli.py
    "4k3/8/8/8/3'x4/8/8/4K3 {marks=e1}",  # e2e/test_diagram_cli.py
    '-*1Q3k3/8/8/8/8/8/8/4K3',  # e2e/test_diagram_cli.py
    '[FEN "-*1Q3k3/8/8/8/8/8/8/4K3 w - - 0 1"]',  # e2e/test_diagram_cli.py
    'wKe1 sKe8 nDd4',  # e2e/test_diagram_cli.py
    'wKe1 wDd1 wTa1h1 wLc1f1 wSb1g1 sKe8 sDd8 nSd4 nLe5',  # e2e/test_diagram_cli.py
    'sBh7\r',  # e2e/test_diagram_cli.py
    'sKe8 wKe1',  # e2e/test_diagram_cli.py
    'wKe1 sKe8 nDRa8\n',  # e2e/test_diagram_cli.py
    "4k3/8/8/8/3'x4/8/8/4K3",  # e2e/test_diagram_cli.py
    'wSa1',  # e2e/test_diagram_cli.py
    'sBh7',  # e2e/test_diagram_cli.py
    'wDd1',  # e2e/test_diagram_cli.py
    '4k3/8/8/8/8/8/8/R3K3',  # e2e/test_diagram_cli.py
    'wKe4',  # e2e/test_diagram_cli.py
    'wKe6',  # e2e/test_diagram_cli.py
    'wKc1',  # e2e/test_diagram_cli.py
    '\\pieces{wKd1, sKh8} \\stip{h\\#2}',  # e2e/test_notations_typed.py
    # e2e/test_notations_typed.py
    'beginproblem\nauthor A. Composer\nstipulation #2\npieces white kh1 qd1 sb7 gd4 black kd7 rc3g4 neutral be5\ntwin move d1 d2\nendproblem\n',
    'wKh1 wDd1 wSb7 wDUd4 sKd7 sTc3g4 nLe5',  # e2e/test_notations_typed.py
    # e2e/test_notations_typed.py
    '[Event "Study"]\n[SetUp "1"]\n[FEN "4k3/8/8/8/8/8/8/4K2R w K - 0 1"]\n\n1. Rh8+ *\n',
    'Wei\xdf: Ka1 Db2; Schwarz: Ke8 (2+1)',  # e2e/test_notations_typed.py
    'FEN:\xa04k3/8/8/8/8/8/8/4K3 w - - - -',  # e2e/test_notations_typed.py
    '4k3/8/8/8/8/8/8/4K3\n',  # e2e/test_notations_typed.py
    '-*1Q7/8/8/8/8/8/8/8\n',  # e2e/test_notations_typed.py
    # e2e/test_notations_typed.py
    'beginproblem\nauthor A. Composer\nauthor B. Second\norigin Die Schwalbe 2026\nstipulation #2\npieces white kh1 qd1 black kd7\nendproblem\n',
    'wKd1 sKh8',  # e2e/test_notations_typed.py
    '[FEN "4k3/8/8/8/8/8/8/4K3 w - - 0 1"]',  # e2e/test_notations_typed.py
    '[Event "x, y"] [SetUp "1"] [FEN "4k3/8/8/8/8/8/8/4K3"]',  # e2e/test_notations_typed.py
    '4k3/8/8/8/8/8/8/4K3 {marks=a1,b2}',  # e2e/test_notations_typed.py
    '-*1Q7/8/8/8/8/8/8/8',  # e2e/test_notations_typed.py
    '\\pieces{wKe1,sKe8}',  # e2e/test_notations_typed.py
    'wKh1 wDd1 sKd7',  # e2e/test_notations_typed.py
    'wKe1 sDUc7 nTLf8 wSRd4 sKe8 wBa2b2',  # e2e/test_notations_typed.py
    "4k3/8/8/3'x4/8/8/8/4K3 {marks=d5}",  # e2e/test_notations_typed.py
]


REFUSED_BOARDS = [
    '[wKe1 Dd1 Tf1, sKe8]',  # editor/arguments_test.cpp
    '-L7/8/8/8/8/8/8/8',  # editor/arguments_test.cpp
    'wKe1\x00sKe8',  # editor/opened_position_test.cpp
    'wKe1\nsKe8 ch8 \udce9\n',  # editor/opened_position_test.cpp
    "\ufeff8/8/8/8/8/8/8/'\xe9'\udce9 w\n",  # editor/opened_position_test.cpp
    'begin',  # editor/opened_position_test.cpp
    'wKe1\nsKe8 xx\n',  # editor/opened_position_test.cpp
    'wKe1 sKx8\n',  # editor/opened_position_test.cpp
    'wKe1\r\nsKe8 xx\r\n',  # editor/opened_position_test.cpp
    'wKe1 sKx8',  # editor/opened_position_test.cpp
    "8/8/8/8/8/8/8/'\xe9'\xe9j5",  # editor/opened_position_test.cpp
    'wKe1\tsKx8',  # editor/opened_position_test.cpp
    'wKe1 \x1b[31m\udcff',  # editor/opened_position_test.cpp
    '4k3/8/9/8',  # web/test_web_page.py
    'b) wKe1',  # cli/caption_fields_test.cpp
    'ser.-h#12 b) wKe1-a1 c) sKe8-h8 d) nSd5-e4, Circe Parrain',  # vector/vector_conventions_test.cpp
    'beginproblem\npieces white kh1 lid4 black ka8\nendproblem',  # position/notations_test.cpp
    'begin pieces white kh1 zb5 black ka8 end',  # position/notations_test.cpp
    'begin pieces white kh1 xyd4 end',  # position/notations_test.cpp
    'begin pieces kh1 end',  # position/notations_test.cpp
    'begin pieces white kh1 kh1 end',  # position/notations_test.cpp
    'begin pieces bla ka8 end',  # position/notations_test.cpp
    'begin pieces white kh1 black ka8 next pieces white kb1',  # position/notations_test.cpp
    'begin pieces white kh1 end pieces',  # position/notations_test.cpp
    'begin frobnicate',  # position/notations_test.cpp
    'begin for 8/8/8/8/8/8/8/8',  # position/notations_test.cpp
    'begin forsyth 8/8/8/8/8/8/8/7',  # position/notations_test.cpp
    'beginproblem\nstipulation #2\nendproblem',  # position/notations_test.cpp
    'beginproblem\nauthor A. Composer',  # position/notations_test.cpp
    '\\pieces[3+2]{wKe1, sKe8}',  # position/notations_test.cpp
    '\\pieces{wKe1, sCf4}',  # position/notations_test.cpp
    '\\pieces{wKe1',  # position/notations_test.cpp
    '\\pieces{wKe1}\\pieces{sKe8}',  # position/notations_test.cpp
    '\\chessboard[setpieces={Ke1,xd8}]',  # position/notations_test.cpp
    # position/notations_test.cpp
    '[Event "A"]\n[FEN "8/8/8/8/8/8/8/K6k w - - 0 1"]\n1. Kb1 *\n\n[Event "B"]',
    '[FEN "8/8/8/8/8/8/8/K6k"] [FEN "8/8/8/8/8/8/8/k6K"]',  # position/notations_test.cpp
    '[FEN "8/8/8/8/8/8/8/K6"]\n[SetUp "1"]',  # position/notations_test.cpp
    'White: Ke1 Qd1; Black: Ke8 (3+1)',  # position/notations_test.cpp
    'White: Ke1 Xd1',  # position/notations_test.cpp
    'Wei\xdf: Ke1 Xd1',  # position/notations_test.cpp
    'White: Ke1 Qe1',  # position/notations_test.cpp
    'White: Ke9',  # position/notations_test.cpp
    'Ke1 White: Kd1',  # position/notations_test.cpp
    '<html><body>4k3/8/8/8/8/8/8/4K3</body></html>',  # position/notations_test.cpp
    '{"fen": "4k3/8/8/8/8/8/8/4K3"}',  # position/notations_test.cpp
    '[1Q6/8/8/8/8/8/8/K3R3]',  # position/notations_test.cpp
    '8/8/8/8/8/8/8/9',  # position/position_text_test.cpp
    '8/8/rnbqkbnrp/8/8/8/8/8',  # position/position_text_test.cpp
    '8/8/7/8/8/8/8/8',  # position/position_text_test.cpp
    '8/8/8/8/8/8/8/7',  # position/position_text_test.cpp
    '8/8/8/8/8/8/8',  # position/position_text_test.cpp
    '8/8/8/8/8/8/8/8/8',  # position/position_text_test.cpp
    '8/8/8/8/8/8/8/E7',  # position/position_text_test.cpp
    '8/8/8/8/8/8/8/-G7',  # position/position_text_test.cpp
    '4k3/8/8/8/8/8/8/2LDK3',  # position/position_text_test.cpp
    '4k3/8/8/8/8/8/8/-l7',  # position/position_text_test.cpp
    '8/8/8/8/8/8/8/*4Q7',  # position/position_text_test.cpp
    '8/8/8/8/8/8/8/*Q7',  # position/position_text_test.cpp
    "8/8/8/8/8/8/8/''127",  # position/position_text_test.cpp
    "8/8/8/8/8/8/8/7'",  # position/position_text_test.cpp
    "8/8/8/8/8/8/8/7-'a",  # position/position_text_test.cpp
    '8/8/8/8/8/8/8/A7',  # position/position_text_test.cpp
    '8/8/8/8/8/8/8/8 x',  # position/position_text_test.cpp
    '8/8/8/8/8/8/8/8 w KQkq e4',  # position/position_text_test.cpp
    '8/8/8/8/8/8/8/8 w - - 0 1 bm',  # position/position_text_test.cpp
    '8/8/8/8/8/8/8/8 {marks=a1} w',  # position/position_text_test.cpp
    '8/8/8/8/8/8/8/8 {mark=a1}',  # position/position_text_test.cpp
    '8/8/8/8/8/8/8/8 {marks=a9}',  # position/position_text_test.cpp
    '8/8/8/8/8/8/8/8 {marks=c3-i6}',  # position/position_text_test.cpp
    '8/8/8/8/8/8/8/8 {marks=x}',  # position/position_text_test.cpp
    '8/8/8/8/8/8/8/8 {marks=a1',  # position/position_text_test.cpp
    '8/8/8/8/8/8/8/K7 {chars=a1:U+0041}',  # position/position_text_test.cpp
    '8/8/8/8/8/8/8/8 {chars=a1:U+00D7}',  # position/position_text_test.cpp
    "8/8/8/8/8/8/8/'\xe9'\xe9G5",  # position/position_text_test.cpp
    'wKe1 sDe8 wTa1e1',  # position/position_text_test.cpp
    'wKe1\nsDe8\nwTe1',  # position/position_text_test.cpp
    'wKe1 xDe8',  # position/position_text_test.cpp
    'wKe1 sGe8',  # position/position_text_test.cpp
    'wKe1 sQe8',  # position/position_text_test.cpp
    'wKe1 sKE8',  # position/position_text_test.cpp
    'wTa1e0',  # position/position_text_test.cpp
    'wQd1 sKe8',  # position/position_text_test.cpp
    'wKe1 wRa1',  # position/position_text_test.cpp
    'wKe1 sNb8',  # position/position_text_test.cpp
    'wPe2',  # position/position_text_test.cpp
    'bKe8 wKe1',  # position/position_text_test.cpp
    'wKe1 bKe8',  # position/position_text_test.cpp
    'WKe1 SKe8',  # position/position_text_test.cpp
    'SDRd8h8 wKe1',  # position/position_text_test.cpp
    'NQd4',  # position/position_text_test.cpp
    'wKe1 SKe8',  # position/position_text_test.cpp
    'wKe1 BKe8',  # position/position_text_test.cpp
    'SKe1/8/8/8/8/8/8/8',  # position/position_text_test.cpp
    'SK6/8/8/8/8/8/8/8 x',  # position/position_text_test.cpp
    'WKe9 sKe8',  # position/position_text_test.cpp
    '[FEN "4k3/8/8/8/8/8/8/4K2"]',  # position/position_text_test.cpp
    '[FEN "4k3/8/8/8/8/8/8/4K3 w - - 0 1',  # position/position_text_test.cpp
    '[FEN ""]',  # position/position_text_test.cpp
    '"4k3/8/8/8/8/8/8/4K3 w - - 0 1"',  # position/position_text_test.cpp
    '4k3/8/8/8/8/8/8/4K3"',  # position/position_text_test.cpp
    '\u201ewKe1 sKe8\u201c',  # position/position_text_test.cpp
    'wKe1 sKe8"',  # position/position_text_test.cpp
    'wKe1x',  # position/position_text_test.cpp
    '8/8/8/8/8/8/8/8 {marks=a1;marks=b2}',  # position/position_text_test.cpp
    '8/8/8/8/8/8/8/8 {chars=a1:U+0041,a1:U+0042}',  # position/position_text_test.cpp
    '8/8/8/8/8/8/8/8 {chars=a1=U+0041}',  # position/position_text_test.cpp
    '8/8/8/8/8/8/8/8 {chars=a1:41}',  # position/position_text_test.cpp
    '8/8/8/8/8/8/8/8\n{marks=a1-}',  # position/position_text_test.cpp
    "8/8/8/8/8/8/8/7'\t",  # position/position_text_test.cpp
    '8/8/8/8/8/8/8/7\x00',  # position/position_text_test.cpp
    "8/8/8/8/8/8/8/7'\udcff",  # position/position_text_test.cpp
    '8/8/8/8/8/8/8/0',  # position/position_text_test.cpp
    '8/8/8/8/8/8/8/8 8/8/8/8/8/8/8/8',  # position/position_text_test.cpp
    'wKe1 sKe8 (2+1)',  # position/position_text_test.cpp
    'wKe1 sKe8 nLd4 (1+1)',  # position/position_text_test.cpp
    'wKe1 sKe8 (1+1+1)',  # position/position_text_test.cpp
    'wKe1 sKe8 (1+1',  # position/position_text_test.cpp
    'wKe1 sKe8 (1+1) wDd1',  # position/position_text_test.cpp
    'wKe1, ',  # position/position_text_test.cpp
    '8/8/8/8/8/8/8/8 w - - 0 1 \x1b[2J\x9b2J',  # position/position_text_test.cpp
    "\ufeff8/8/8/8/8/8/8/'\xe9'\u25b2'\U0001f600",  # position/position_text_test.cpp
    'wKe1 sKe8 ch8 \udce9',  # position/position_text_test.cpp
    'wKe1\r\n\tsK\xe9\udce98',  # position/position_text_test.cpp
    '-Q6/8/8/8/8/8/8/8',  # position/position_text_test.cpp
    '-Q7 /8/8/8/8/8/8/8',  # position/position_text_test.cpp
    "'\xe9'1'/5/",  # position/position_text_test.cpp
    '-C7/8/8/8/8/8/8/8',  # position/position_text_test.cpp
    '-x7/8/8/8/8/8/8/8',  # position/position_text_test.cpp
    '-*1C7/8/8/8/8/8/8/8',  # position/position_text_test.cpp
    '--Q7/8/8/8/8/8/8/8',  # position/position_text_test.cpp
    '/8/8/8/8/8/8/8',  # position/position_text_test.cpp
    '-G7/8/8/8/8/8/8/8',  # position/position_text_test.cpp
    'wKe1\nsKe8 wTa9\n',  # e2e/test_open_position.py
    'wKe1 sKz8',  # e2e/test_diagram_cli.py
    'wKe1 sKz9',  # e2e/test_diagram_cli.py
    # e2e/test_diagram_cli.py
    '[Event "One"]\n[SetUp "1"]\n[FEN "4k3/8/8/8/8/8/8/4K3 w - - 0 1"]\n\n1. Ke2 *\n\n[Event "Two"]\n[FEN "4k3/8/8/8/8/8/8/R3K3 w - - 0 1"]\n',
    '-Q7/8/8/8/8/8/8/7',  # e2e/test_diagram_cli.py
    '-7/8/8/8/8/8/8/8',  # e2e/test_diagram_cli.py
    '[FEN "4k3/8/8/8/8/8/8/4K2,"]',  # e2e/test_diagram_cli.py
    '  wKe1 \ufffd]0;title\ufffd\ufffd[31m',  # e2e/test_diagram_cli.py
    '[wKe1,sKe8]',  # e2e/test_notations_typed.py
    'wKe1, sKe8, sKe9',  # e2e/test_notations_typed.py
    '"4k3/8/8/8/8/8/8/4K3"',  # e2e/test_notations_typed.py
    '4k3/8/8/8/8/8/8/4K3 {marks=a9}',  # e2e/test_notations_typed.py
    'wKe1 sKe8 x=y',  # e2e/test_notations_typed.py
    '-T7/8/8/8/8/8/8/8',  # e2e/test_notations_typed.py
    "'[7/8/8/8/8/8/8/8 {chars=a1:U+005B,b1:U+002C,",  # e2e/test_notations_typed.py
    '8/8/8/8/8/8/8/S6',  # e2e/test_notations_typed.py
    'wKe1,',  # e2e/test_notations_typed.py
]


# ---- the table

WRITERS = ("fen", "list", "popeye", "latex", "english")
READERS = ("auto", "fen", "fen-s", "list", "popeye", "latex", "pgn", "english")

# Every piece, colour and rotation on one board; and in Fairy FEN a character and marks.
PRINT_LIST = ("wKe1 wDd1 wTa1 wLc1 wSb1 wBa2 sKe8 sDRd8 sTUa8 sLLc8 sSb8 sBh7 nSe4 nDRd5 "
              "nLUf5 wTLg3")
PRINT_FEN = "4k2'A/1'x6/2*2n-*1B4/8/3P4/8/6C1/R2QK3 {marks=c3-d4,h8}"
README_FEN = "8/1B6/8/2p5/1-*1N1k1N2/2P5/2K1Q3/8 {marks=c4-e4}"

POPEYE = ("beginproblem\nauthor Sam Loyd\norigin Le Sphinx 1867\nstipulation #2\n"
          "pieces white kh1 qd1 sb7 gd4 black kd7 rc3g4\ntwin move d1 d2\nendproblem\n")
LATEX = ("\\begin{diagram}\n\\author{Brand, Thomas}\n\\source{Problemkiste} \\year{1992}\n"
         "\\pieces[2+3]{wKd1, wBe2, sKh8, sBe4, sTa4}\n\\stip{h\\#7}\n\\end{diagram}\n")
PGN = ('[Event "Study"]\n[Site "?"]\n[SetUp "1"]\n[FEN "4k3/8/8/8/8/8/8/4K2R w K - 0 1"]\n\n'
       "1. Rh8+ Kd7 2. Rh7+ *\n")
PGN_GAMES = ('[Event "One"]\n[SetUp "1"]\n[FEN "4k3/8/8/8/8/8/8/4K3 w - - 0 1"]\n\n1. Ke2 *\n\n'
             '[Event "Two"]\n[FEN "4k3/8/8/8/8/8/8/R3K3 w - - 0 1"]\n')
ENGLISH = "White: Ke1 Ra1h1 Black: Ke8 Neutral: Bc5 (3+1+1)"
GERMAN = "Weiß: Kg1 Tf1 Lc4 Sd4 Bg2 Schwarz: Kg8 Dd8 (5+2)"
FEN_S = "1RrB2b1/8/4s3/2s3p1/8/8/8/K6k"

# One example of each notation, and the --format that names it.
NOTATIONS = [
    ("fen", "fen", "4k3/8/8/3*1N4/8/8/8/R3K3"),
    ("fairy-fen", "fen", PRINT_FEN),
    ("fen-game", "fen", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"),
    ("fen-s", "fen-s", FEN_S),
    ("list", "list", "wKe1 wTRa1 nSd4 sKe8 sDUc7 nTLf8 wBa2b2"),
    ("popeye", "popeye", POPEYE),
    ("popeye-french", "popeye",
     "DebutProbleme\nEnonce #2\nPieces Blanc Ra3 Dd1 Tc8 Fe2 Cf3 Pg2 Noir Rb1 Neutre Fd5\n"
     "FinProbleme"),
    ("popeye-german", "popeye", "Anfa Stei Weis Ka3 Ta8 Schw Kb1 Ende"),
    ("latex", "latex", LATEX),
    ("latex-fen", "latex", "\\begin{diagram}\n\\fen{8/1k6/8/1B6/K6p/7N/8/8}\n\\end{diagram}"),
    ("chessboard", "latex", "\\chessboard[showmover=false, setwhite={kd1,qe2}, setblack={ka8}]"),
    ("pgn", "pgn", PGN),
    ("english", "english", ENGLISH),
    ("german", "english", GERMAN),
]

PRINT_OPTIONS = [
    ("plain", []),
    ("size-mm", ["--size", "60mm"]),
    ("size-cm", ["--size", "4.5cm"]),
    ("size-in", ["--size", "1.8in"]),
    ("size-pt", ["--size", "128pt"]),
    ("mark-width", ["--mark-width", "1.2"]),
    ("char-height", ["--char-height", "5"]),
    ("frame", ["--frame"]),
    ("frame-width", ["--frame", "--frame-width", "1.5"]),
    ("coordinates", ["--coordinates"]),
    ("flip", ["--flip"]),
    ("flip-coordinates", ["--flip", "--coordinates", "--frame"]),
    ("number", ["--number", "17"]),
    ("authors", ["--author", "A. Autor", "--author", "Ödön Bautor"]),
    ("source", ["--source", "Die Schwalbe 2026"]),
    ("award", ["--award", "1. Preis"]),
    ("stipulation", ["--stipulation", "h#2"]),
    ("count", ["--count"]),
    ("lines", ["--line", "Circe", "--line", "b) wKe1-a1"]),
    ("stipulation-count", ["--stipulation", "ser.-h#12", "--count"]),
    ("scripts", ["--author", "Ζήνων Κύπριος", "--source", "Шахматы в СССР",
                 "--line", "♔♕♖♗♘♙ ♚♛♜♝♞♟ – „Zwilling“ «b»"]),
    ("everything", ["--size", "5cm", "--mark-width", "0.5", "--char-height", "3", "--frame",
                    "--frame-width", "0.6", "--coordinates", "--number", "4711",
                    "--author", "A. Autor", "--author", "B. Bautor", "--source", "feenschach",
                    "--award", "2. ehrende Erwähnung", "--stipulation", "#3", "--count",
                    "--line", "Madrasi", "--line", "b) -sBh7"]),
]
PRINT_TYPES = [("svg", []), ("pdf", []), ("eps", []), ("png", ["--dpi", "100"])]

USAGE = [
    [], ["frobnicate"], ["render"], ["render", "wKe1"],
    ["render", "--bogus", "wKe1", "-o", "x.pcx"], ["render", "wKe1", "-o", "x.gif"],
    ["render", "wKe1", "-o", "noext"], ["render", "wKe1", "-o", "x.pcx", "--scale", "2"],
    ["render", "wKe1", "-o", "x.png", "--scale", "0"],
    ["render", "wKe1", "-o", "x.png", "--scale", "99"],
    ["render", "wKe1", "-o", "x.png", "--scale", "two"],
    ["render", "wKe1", "-o", "x.png", "--type", "pcx"],
    ["render", "wKe1", "-o", "-", "--type", "pcx"],
    ["render", "wKe1", "-o", "x.pcx", "--format", "xml"],
    ["render", "--batch", "list.txt", "-o", "x.pcx"],
    ["render", "--batch", "list.txt", "wKe1"],
    ["render", "wKe1", "-o", "x.pcx", "--out-dir", "."],
    ["render", "wKe1", "-o", "x.pcx", "-j", "2"],
    ["render", "wKe1", "-o", "x.pcx", "--no-progress"],
    ["convert"], ["convert", "--to", "xml", "wKe1"], ["convert", "--to", "pgn", "wKe1"],
    ["convert", "-f", "bogus", "wKe1"], ["read"], ["read", "-f", "pgn", "x.pcx"],
    ["bogus"], ["bogus", "wKe1", "-o", "x.pcx"], ["Render", "wKe1"], [""], ["-"],
    ["--bogus"], ["-x"], ["render", "-Q", "wKe1", "-o", "x.pcx"],
    ["render", "wKe1", "-o", "\x1b[31mred.gif"], ["render", "-o", "x.pcx"],
    ["render", "wKe1", "-o", "x.pcx", "-b"],
    # print options where they do not belong, and their values out of range
    ["render", "wKe1", "-o", "x.pcx", "--frame"],
    ["render", "wKe1", "-o", "x.pcx", "--dpi", "300"],
    ["render", "wKe1", "-o", "x.png", "--scale", "2", "--dpi", "300"],
    ["render", "wKe1", "-o", "x.png", "--coordinates"],
    ["render", "wKe1", "-o", "x.svg", "--scale", "2"],
    ["render", "wKe1", "-o", "x.svg", "--dpi", "300"],
    ["render", "wKe1", "-o", "x.svg", "--dpi", "5"],
    ["render", "wKe1", "-o", "x.svg", "--size", "600px"],
    ["render", "wKe1", "-o", "x.png", "--size", "600px", "--dpi", "300"],
    ["render", "wKe1", "-o", "x.svg", "--size", "big"],
    ["render", "wKe1", "-o", "x.svg", "--size", "0mm"],
    ["render", "wKe1", "-o", "x.svg", "--size", "-4cm"],
    ["render", "wKe1", "-o", "x.svg", "--mark-width", "0"],
    ["render", "wKe1", "-o", "x.svg", "--char-height", "30"],
    ["render", "wKe1", "-o", "x.svg", "--frame-width", "9"],
    ["render", "wKe1", "-o", "x.svg", "--frame-width", "0.5"],
    ["render", "wKe1", "-o", "x.pdf", "--number"],
]


def Slug(text):
    """A short readable name for a position text."""
    kept = "".join(ch if ch.isalnum() and ord(ch) < 128 else "_" for ch in text[:28])
    return kept.strip("_") or "blank"


def Convert(text, options=()):
    """Convert steps of text: on the command line, or through standard input when it holds a
    line break or a NUL."""
    multiline = "\n" in text.rstrip("\n") or "\0" in text
    if multiline:
        return Run("convert", *options, "-", stdin=text)
    return Run("convert", *options, text)


def Render(text, output, options=()):
    multiline = "\n" in text.rstrip("\n") or "\0" in text
    if multiline:
        return Run("render", *options, "-", "-o", output, stdin=text)
    return Run("render", *options, text, "-o", output)


def Boards():
    table = []
    for i, text in enumerate(GOOD_BOARDS):
        steps = [Convert(text)] + [Convert(text, ("--to", to)) for to in WRITERS]
        steps.append(Render(text, "board.pcx"))
        table.append(Case("boards", "%03d-%s" % (i + 1, Slug(text)), steps))
    for i, text in enumerate(REFUSED_BOARDS):
        table.append(Case("refused", "%03d-%s" % (i + 1, Slug(text)), [Convert(text)]))
    return table


def Help():
    table = []
    for name, args in (("tool", ["--help"]), ("tool-h", ["-h"]), ("version", ["--version"]),
                       ("render", ["render", "--help"]), ("render-h", ["render", "-h"]),
                       ("convert", ["convert", "--help"]), ("read", ["read", "--help"]),
                       ("read-h", ["read", "-h"])):
        table.append(Case("help", name, [args]))
    return table


def Usage():
    return [Case("usage", "%02d-%s" % (i + 1, Slug(" ".join(args))), [args])
            for i, args in enumerate(USAGE)]


def Notations():
    table = []
    for name, fmt, text in NOTATIONS:
        steps = [Convert(text), Convert(text, ("--format", fmt)),
                 Convert(text, ("--format", "auto"))]
        steps += [Convert(text, ("--to", to)) for to in WRITERS]
        steps += [Run("convert", "-", stdin=text), Render(text, "typed.pcx"),
                  Render(text, "formatted.pcx", ("-f", fmt))]
        steps += [Render(text, "stdin.pcx") if "\n" in text else
                  Run("render", "-", "-o", "stdin.pcx", stdin=text + "\n")]
        table.append(Case("notations", name, steps))
        # each text read as each other notation: accepted or refused by that reader
        table.append(Case("notations", name + "-as-others",
                          [Convert(text, ("-f", other)) for other in READERS if other != fmt]))
    # what each writer writes of what it reads: round trips through every pair
    for name, fmt, text in NOTATIONS[:6]:
        steps = []
        for to in WRITERS:
            steps.append(Convert(text, ("--to", to)))
        table.append(Case("notations", name + "-writers", steps))
    return table


def ConvertCases():
    rich = "4k2'A/1'x6/2*2n-*1B4/8/3P4/8/6C1/R2QK3 {marks=c3-d4,h8}"
    table = [
        Case("convert", "words-joined", [["convert", "wKe1", "wTa1h1", "sKe8", "nSd4"]]),
        Case("convert", "stdin-crlf", [Run("convert", "-", stdin="wKe1 sKe8\r\n")]),
        Case("convert", "marked-warning", [["convert", "4k3/8/8/8/3'x4/8/8/4K3 {marks=e1}"]]),
        Case("convert", "dashdash", [["convert", "--", "-*1Q7/8/8/8/8/8/8/8"]]),
        Case("convert", "to-equals", [["convert", "--to=list", "wKe1,", "sKe8"]]),
        Case("convert", "to-attached", [["convert", "-tlist", "4k3/8/8/8/8/8/8/4K3 {marks=a1,b2}"]]),
        Case("convert", "neutral-first", [["convert", "--to", "list", "-*1Q3k3/8/8/8/8/8/8/4K3"],
                                          ["render", "-o", "n2.pcx", "-*1Q3k3/8/8/8/8/8/8/4K3",
                                           "w", "-", "-"]]),
        Case("convert", "moves-only", [["convert", "1. e4 e5 2. Nf3"]]),
        Case("convert", "empty", [["convert", ""], ["convert", "  "]]),
        Case("convert", "limit", [Run("convert", "--to", "list", "-",
                                      stdin=" " * ((4 << 20) - 9) + "wKe1 sKe8")]),
    ]
    table += [Case("convert", "rich-to-" + to, [["convert", "--to", to, rich]]) for to in WRITERS]
    return table


def Bitmap():
    text = "wKe1 wDd1 wTa1h1 wLc1f1 wSb1g1 wBa2b2c2d2e2f2g2h2 sKe8 sDd8 nSd4 nLe5"
    table = [
        Case("bitmap", "pcx", [["render", text, "-o", "study.pcx"]]),
        Case("bitmap", "pcx-words-upper", [["render"] + text.split() + ["-o", "STUDY2.PCX"]]),
        Case("bitmap", "pcx-fen", [["render", PRINT_FEN, "-o", "fen.pcx"]]),
        Case("bitmap", "pcx-rotated", [["render", PRINT_LIST, "-o", "rot.pcx"]]),
        Case("bitmap", "pcx-stdout", [["render", text, "-o", "-"]]),
        Case("bitmap", "png-stdout", [["render", text, "-o", "-", "--type", "png", "-s", "2"]]),
        Case("bitmap", "type-no-extension", [["render", "wKe1", "-o", "noext", "--type", "pcx"],
                                             ["render", "wKe1", "-o", "noext2", "--type", "png"]]),
        Case("bitmap", "utf8-name", [["render", "wKe1", "-o", "out/Lösung.pcx"]], dirs=["out"]),
        Case("bitmap", "options-attached", [["render", "wKe1", "-oattached.png", "--scale=2"],
                                            ["render", "wKe1", "--output=eq.pcx"]]),
        Case("bitmap", "caption-left-out", [Run("render", "-", "-o", "p.pcx", stdin=POPEYE),
                                            ["render", "wKe1", "-o", "q.pcx"]]),
    ]
    for scale in (1, 2, 3, 5, 16):
        table.append(Case("bitmap", "png-scale-%d" % scale,
                          [["render", PRINT_FEN, "-o", "s.png", "--scale", str(scale)]]))
    return table


def Print():
    table = []
    for kind, extra in PRINT_TYPES:
        for name, options in PRINT_OPTIONS:
            table.append(Case("print", "%s-%s" % (kind, name),
                              [["render", PRINT_FEN, "-o", "p." + kind] + extra + options]))
        table.append(Case("print", "%s-list-board" % kind,
                          [["render", PRINT_LIST, "-o", "l." + kind] + extra]))
        table.append(Case("print", "%s-empty-board" % kind,
                          [["render", "8/8/8/8/8/8/8/8", "-o", "e." + kind] + extra]))
        table.append(Case("print", "%s-flip-list" % kind,
                          [["render", PRINT_LIST, "-o", "f." + kind, "--flip", "--coordinates"]
                           + extra]))
    table += [
        Case("print", "png-size-px", [["render", PRINT_FEN, "-o", "p.png", "--size", "600px"]]),
        Case("print", "png-size-mm-dpi", [["render", PRINT_FEN, "-o", "p.png", "--size", "2cm",
                                           "--dpi", "300"]]),
        Case("print", "png-dpi-low", [["render", PRINT_FEN, "-o", "p.png", "--dpi", "10"]]),
        Case("print", "png-dpi-frame-caption", [["render", PRINT_FEN, "-o", "p.png", "--dpi",
                                                 "72", "--frame", "--stipulation", "#2",
                                                 "--count", "--author", "A. Autor"]]),
        Case("print", "upper-extensions", [["render", "wKe1 sKe8", "-o", "A.SVG"],
                                           ["render", "wKe1 sKe8", "-o", "B.Pdf"],
                                           ["render", "wKe1 sKe8", "-o", "C.EPS"]]),
        Case("print", "stdout", [["render", "wKe1 sKe8", "-o", "-", "-t", "svg"],
                                 ["render", "wKe1 sKe8", "-o", "-", "-t", "pdf"],
                                 ["render", "wKe1 sKe8", "-o", "-", "-t", "eps"],
                                 ["render", "wKe1 sKe8", "-o", "-", "-t", "png", "--dpi", "50"]]),
        Case("print", "type-no-extension", [["render", "wKe1", "-o", "noext", "-t", "svg"]]),
        Case("print", "popeye-caption", [Run("render", "-", "-o", "p.pdf", stdin=POPEYE),
                                         Run("render", "-", "-o", "p.svg", stdin=POPEYE)]),
        Case("print", "popeye-caption-option-wins",
             [Run("render", "-", "-o", "p.svg", "--author", "Other", "--stipulation", "h#3",
                  stdin=POPEYE)]),
        Case("print", "latex-caption", [Run("render", "-", "-o", "l.svg", stdin=LATEX),
                                        Run("render", "-", "-o", "l.eps", stdin=LATEX)]),
        Case("print", "missing-glyph", [["render", "wKe1", "-o", "x.pdf", "--author", "Snow ☃"],
                                        ["render", "wKe1", "-o", "x.svg", "--line", "\U0001f600"]]),
        Case("print", "batch-captions",
             [["render", "--batch", "b.txt", "--type", "pdf", "--count", "--out-dir", "out"],
              ["render", "--batch", "b.txt", "--type", "svg", "--frame", "--out-dir", "svg",
               "--author", "Given", "--line", "all"]],
             files={"b.txt": "wKe1 sKe8\t\tstipulation=#2\tauthor=A. Autor\n"
                             "wKe1 sKe8 wDd1\tqueen.svg\tnumber=2\tline=Circe\n"
                             "wKe1 sKe8\tbad.pdf\tcolour=red\n"
                             "wKe1 sKe8\tplain.pcx\tstipulation=#2\n"
                             "wKe1 sKe8\tplain.png\tnumber=3\n"
                             "wKe1 sKe8\tfull.eps\tnumber=17\tauthor=A. Autor\tauthor=B. Bautor"
                             "\tsource=Die Schwalbe\taward=1. Preis\tline=Circe\tline=b) wKe1\r\n"}),
        Case("print", "batch-png-dpi", [Run("render", "--batch", "-", "-t", "png", "--dpi", "60",
                                            "-d", "out", stdin=PGN_GAMES)]),
        Case("print", "readme-example",
             [["render", README_FEN, "-o", "print-example.png", "--dpi", "200", "--frame",
               "--coordinates", "--stipulation", "#2", "--count", "--author", "A. Autor",
               "--source", "Die Schwalbe 2026", "--line", "b4: neutral knightrider"],
              ["render", "wKe1 wTa1 sKe8", "-o", "x.pdf", "--frame", "--coordinates",
               "--stipulation", "#2", "--count"],
              Run("render", "-", "-o", "problem.pdf", stdin=POPEYE)]),
    ]
    for name in ("pieces.vec", "chars.vec", "caption.vec", "caption.ttc"):
        table.append(Case("print", "without-" + name,
                          [["render", PRINT_FEN, "-o", "p.svg", "--stipulation", "#2"],
                           ["render", "wKe1", "-o", "q.pdf"]], remove=[name]))
    return table


def Read():
    table = []
    boards = [("kings-marked", "4k3/8/8/8/4K3/8/8/8 {marks=e4}"), ("rich", PRINT_FEN),
              ("list", PRINT_LIST), ("start", NOTATIONS[2][2]), ("empty", "8/8/8/8/8/8/8/8"),
              ("readme", README_FEN)]
    for name, text in boards:
        steps = [["render", text, "-o", "d.pcx"], ["render", text, "-o", "d1.png"],
                 ["render", text, "-o", "d3.png", "--scale", "3"], ["read", "d.pcx"],
                 ["read", "d1.png"], ["read", "d3.png"], ["read", "-n", "d.pcx"]]
        steps += [["read", "--format", to, "d.pcx"] for to in WRITERS]
        steps += [Run("read", "-", stdin="@d.pcx"), Run("read", "-", stdin="@d3.png")]
        table.append(Case("read", name, steps))
    table += [
        Case("read", "several", [["render", "wKe1 sKe8", "-o", "a.pcx"],
                                 ["render", "wKe4 sKe8", "-o", "b.png", "-s", "2"],
                                 ["read", "a.pcx", "b.png"], ["read", "-f", "list", "a.pcx",
                                                              "b.png"],
                                 ["read", "a.pcx", "a.pcx"]]),
        Case("read", "refused", [["render", "wKe1 sKe8", "-o", "a.pcx"],
                                 ["render", "wKe1 sKe8", "-o", "a.png"],
                                 Cut("a.pcx", "cut.pcx", 600), Cut("a.png", "cut.png", 300),
                                 Cut("a.pcx", "blot.pcx", None, {3000: 0x55, 3001: 0xAA}),
                                 ["read", "cut.pcx"], ["read", "cut.png"], ["read", "blot.pcx"],
                                 ["read", "text.txt"], ["read", "nosuch.pcx"],
                                 ["read", "a.pcx", "nosuch.pcx", "cut.png"], ["read", "."],
                                 ["read", "/dev/zero"]],
             files={"text.txt": "wKe1 sKe8\n"}),
        Case("read", "round-trip-batch",
             [["render", "4k3/8/8/8/4K3/8/8/8 {marks=e4}", "-o", "kings.pcx"],
              ["render", PRINT_FEN, "-o", "rich.pcx"],
              ["read", "kings.pcx", "rich.pcx"]]),
        Case("read", "without-data", [["render", "wKe1", "-o", "a.pcx"], ["read", "a.pcx"]],
             remove=["pieces.bit"]),
        Case("read", "without-bigfont", [["render", "wKe1 sKe8", "-o", "a.pcx"],
                                         ["read", "a.pcx"]], remove=["bigfont.fon"]),
    ]
    return table


BATCH_LINES = [
    "# positions for the booklet", "wKe1 sKe8", "", "wKe1 sKz8", "wDd1\tqueen.png",
    "sTa1\tmissing/rook.pcx", "wKe2\tqueen.png", "nLc3\tbishop.gif", "wSa1\tknight", "   ",
    "sBh7\r", "wKe1\t../escape.pcx", "wKe1\t$WORK/absolute.pcx", "wKe1\tsub\\..\\..\\back.pcx",
]


def Batch():
    listing = "\n".join(BATCH_LINES) + "\n"
    sixty = "".join("wK%s%d sKh8\n" % ("abcdefgh"[i % 8], 1 + i // 8) for i in range(60))
    spellings = ("wKa1\tdot.pcx\nwKb1\t./dot.pcx\nwKc1\tsub//x.pcx\nwKd1\tsub/./x.pcx\n"
                 "wKf1\t.//dot.pcx\nwKe1\t\n")
    table = []
    for jobs in ("1", "2", "3", "8"):
        table.append(Case("batch", "mixed-j" + jobs,
                          [["render", "--batch", "list.txt", "--out-dir", "out", "-j", jobs]],
                          files={"list.txt": listing}, dirs=["out"]))
    table += [
        Case("batch", "mixed-default-jobs", [["render", "--batch", "list.txt", "-d", "out"]],
             files={"list.txt": listing}, dirs=["out"]),
        Case("batch", "stdin-png", [Run("render", "--batch", "-", "-d", "png", "-t", "png", "-s",
                                        "2", stdin=sixty)], dirs=["png"]),
        Case("batch", "stdin-bad-line", [Run("render", "--batch", "-", stdin="wKe1\nsQe8\n")]),
        Case("batch", "readme", [["render", "--batch", "batch.txt", "--out-dir", "out"]],
             files={"batch.txt": "wKe1 sKe8\n# a comment\nwKe1 sDd8\tqueen.png\nwKx1\n"}),
        Case("batch", "pgn-games", [["render", "--batch", "games.pgn"]],
             files={"games.pgn": PGN_GAMES}),
        Case("batch", "spellings", [["render", "--batch", "s.txt"]], files={"s.txt": spellings},
             dirs=["sub"]),
        Case("batch", "notations", [["render", "--batch", "n.txt", "-d", "n"]],
             files={"n.txt": "".join(t + "\n" for _, _, t in NOTATIONS if "\n" not in t)}),
        Case("batch", "no-such-file", [["render", "--batch", "nosuch.txt"]]),
        Case("batch", "deeper-folder", [Run("render", "--batch", "-", "-d", "nosuch/deeper",
                                            stdin="wKe1\n")]),
        Case("batch", "makes-folder", [Run("render", "--batch", "-", "-d", "made",
                                           stdin="wKe1\n")]),
        Case("batch", "folder-is-file", [Run("render", "--batch", "-", "-d", "plain",
                                             stdin="wKe1\n")], files={"plain": ""}),
        Case("batch", "options-attached",
             [Run("render", "--batch", "-", "--out-dir=$WORK/d", "-j4", stdin="wKe1\n"),
              Run("render", "-b-", "-dd", "--scale=2", "--type=png", stdin="wKe2\n"),
              Run("render", "--batch", "-", "--no-progress", "--out-dir", "[out]",
                  stdin="wKe3\n")], dirs=["d", "[out]"]),
        Case("batch", "latin1", [["render", "--batch", "latin.txt"]],
             files={"latin.txt": b"wKe1 sKe8 ch8 \xe9\n\xc3\xa9\xe9\twK\n"}),
        Case("batch", "escape-in-name", [["render", "--batch", "e.txt"]],
             files={"e.txt": b"wKe1\t\x1b[31mred.gif\n"}),
        Case("batch", "million-comments",
             [Run("render", "--batch", "-", "-d", "m",
                  stdin="# a comment that stands for a position\n" * 999999 + "wKe1 sKe8\n")]),
        Case("batch", "too-large", [["render", "--batch", "/dev/zero"]]),
        Case("batch", "empty", [Run("render", "--batch", "-", stdin="")]),
    ]
    return table


def Errors():
    rich = "4k3/8/8/8/3'x4/8/8/4K3"
    table = [
        Case("errors", "bad-position", [["render", "wKe1", "sKz9", "-o", "x.pcx"],
                                        ["render", "--format", "list", PRINT_FEN, "-o", "b.pcx"],
                                        ["render", PRINT_FEN, "-o", "b.svg", "-f", "popeye"]]),
        Case("errors", "without-bigfont", [["render", rich, "-o", "x.pcx"],
                                           ["render", rich, "-o", "x.svg"],
                                           ["render", "wKe1", "-o", "glyphless.pcx"]],
             remove=["bigfont.fon"]),
        Case("errors", "without-pieces", [["render", "wKe1", "-o", "x.pcx"],
                                          ["render", "wKe1", "-o", "x.png"]],
             remove=["pieces.bit"]),
        Case("errors", "without-any-data", [["render", "wKe1", "-o", "x.pcx"],
                                            ["render", "wKe1", "-o", "x.pdf"],
                                            ["convert", "wKe1"]], remove=list(
                                                ("pieces.bit", "bigfont.fon", "pieces.vec",
                                                 "chars.vec", "caption.vec", "caption.ttc"))),
        Case("errors", "names", [["render", "wKe1", "-o", "out/€.pcx"],
                                 ["render", "wKe1", "-o", "missing/x.pcx"],
                                 ["render", "wKe1", "-o", "out"],
                                 ["render", "wKe1", "-o", "folder.png"],
                                 ["render", "wKe1", "-o", "missing/x.pdf"]],
             dirs=["out", "folder.png"]),
        Case("errors", "file-as-position", [["convert", "problem.txt"],
                                            ["render", "problem.txt", "-o", "p.pcx"]],
             files={"problem.txt": "wKe1 sKe8\n"}),
        Case("errors", "latin1-stdin", [Run("convert", "-",
                                            stdin=b"wKe1 sKe8 ch8 \xe9\n\xc3\xa9\xe9\twK\n")]),
        Case("errors", "control-characters",
             [Run("convert", "-", stdin=b"wKe1 \x1b]0;title\x07\x1b[31m\xc2\x9b31m\xff sKx8"),
              ["convert", b"wKe1 \x1b]0;title\x07\x1b[31m\xc2\x9b31m\xff sKx8"]]),
        Case("errors", "too-large", [Run("render", "-", "-o", "z.pcx", stdin="x" * (5 << 20)),
                                     Run("convert", "-", stdin=" " * (4 << 20) + "wKe1\n")]),
        Case("errors", "bad-board-messages",
             [["convert", "-Q7/8/8/8/8/8/8/7"], ["convert", "--", "-C7/8/8/8/8/8/8/8"],
              ["render", "--7/8/8/8/8/8/8/8", "-o", "a.pcx"],
              ["convert", '[FEN "4k3/8/8/8/8/8/8/4K2,"]']]),
        Case("errors", "fen-s-warning", [["convert", "--to", "list", FEN_S],
                                         ["convert", "--to", "list", "--format", "fen-s", FEN_S]]),
        Case("errors", "popeye-refusals", [["convert", "--to", "list",
                                            "begin pieces white kh1 lid4 black ka8 end"]]),
    ]
    return table


def Readme():
    """The examples of the README and the manual page that are not in another group."""
    return [
        Case("readme", "manual-examples",
             [["render", "wKe1 wTa1 sKe8", "-o", "study.pcx"],
              ["render", "4k3/8/8/8/8/8/8/R3K3", "-o", "study.png", "--scale", "2"],
              ["convert", "wKe1 wTa1 sKe8"], ["convert", "--to", "list", "4k3/8/8/8/8/8/8/R3K3"],
              ["convert", "--to", "fen", "wKe1 sDe8 nTLf8"], ["read", "study.pcx"]]),
        Case("readme", "convert-examples",
             [Run("convert", "-", stdin="@problem.txt"),
              Run("convert", "--to", "popeye", "-", stdin="@problem.txt"),
              Run("convert", "--to", "latex", "-", stdin="@problem.txt"),
              ["convert", "--to", "list", "Anfa Stei Weis Ka3 Ta8 Schw Kb1 Ende"],
              ["convert", "--to", "fen", "\\pieces[2+3]{wKd1, wBe2, sKh8, sBe4, sTa4}"],
              ["convert", "--to", "fen", "\\chessboard[setpieces={Ke1,qd8,Ra1}]"],
              ["convert", "--to", "list", "White: Ke1 Qd1 Rh1; Black: Ke8"],
              ["convert", "--to", "list", "Weiß: Ka1 Db2; Schwarz: Ke8 (2+1)"],
              ["convert", "wKe1 wTRa1 nSd4 sKe8"], ["convert", "--to", "fen", "wKe1", "sKe8"],
              ["convert", "--to", "list", "4k3/8/8/3'x4/8/8/8/4K3 {marks=d5,e5}"],
              ["convert", "--to", "english", "wKe1 wTa1h1 sKe8 nLc5"],
              ["convert", "--to", "popeye", "4k3/8/8/8/3*1Q4/8/8/4K3"]],
             files={"problem.txt": POPEYE}),
        Case("readme", "render-examples",
             [["render", "wKe1 wTa1h1 sKe8", "-o", "study.pcx"],
              ["render", "4k3/8/8/3*1N4/8/8/8/R3K3", "-o", "study.png", "--scale", "2"],
              ["render", "wKe1", "sKx8", "-o", "bad.pcx"], ["render", "wKe1", "-o", "out.gif"],
              ["render", "4k3/8/8/8/8/8/8/R3K2R {marks=a1,h1}", "-o", "marked.pcx"],
              ["read", "marked.pcx"], ["read", "--format", "list", "marked.pcx"],
              ["render", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "-o",
               "start.pcx"], ["read", "study.pcx", "start.pcx", "marked.pcx"],
              ["render", "4k3/8/8/8/8/8/8/R3K2R {marks=a1,h1}", "-o", "marked.png", "--scale",
               "3"], ["read", "marked.png"],
              ["render", "wKe1", "sKe8", "-o", "small/x.png", "--scale", "16"]]),
    ]


def Table():
    return (Help() + Usage() + Boards() + Notations() + ConvertCases() + Bitmap() + Print()
            + Read() + Batch() + Errors() + Readme())
