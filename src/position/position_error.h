// The failure of a position reader: where a text went wrong and why, as every reader of
// positions and saved diagrams hands it back.
#pragma once

// Where a text went wrong. Line and column count from 1, columns in characters (not bytes);
// a text of one line reports line 1.
struct PositionError {
  int Line = 0;
  int Column = 0;
  char Message[240] = {};       // what was found and what was expected, NUL-terminated
  char MessageGerman[320] = {}; // the same in German, for the editor
};
