// What the readers and writers of positions hand back beside the board: what a text held that a
// diagram does not show, and what a notation could not say of a board.
#pragma once
#include <string>
#include <vector>

// What a reader found beside the board and left out of it: the author, the source and the
// stipulation of a problem (Popeye's author/origin/title, stipulation; diagram.sty's \author,
// \source, \stip) and every other line or macro that a diagram does not show (a twin, a
// condition, the moves of a game), as given. Warnings say where the reading of a text may not
// be what its writer meant (the letters S read as markers, say); the programs print them.
struct PositionNotes {
  std::string Author;
  std::string Source;
  std::string Stipulation;
  std::vector<std::string> Lines;          // the other parts left out, each as given
  std::vector<std::string> Warnings;       // one sentence each, without "warning: "
  std::vector<std::string> WarningsGerman; // the same in German, for the editor
  // The solution as a sheet prints it: diagram.sty's \sol, a PGN game's moves, whole (they
  // are among Lines as well, where a single diagram leaves them out).
  std::string Solution;
};

// What a writer of a notation that cannot say everything left out: characters on squares or
// marked squares (Marks), rotated pieces that the notation has no symbol for (Turned, their
// squares as "d4, e5").
struct WrittenGaps {
  bool Marks = false;
  std::string Turned;
};
