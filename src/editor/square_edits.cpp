// The board-changing operations. Each change sets the redraw centre to the changed square so
// that the board view redraws only the 3 x 3 block around it, which holds every square whose
// region outline can depend on the change.
#include "editor/square_edits.h"

#include "editor/board_view.h"
#include "editor/editor_state.h"
#include "graphics/primitives.h"

void SetSquare(int16_t row, int16_t column, uint8_t color, uint8_t rotation, uint8_t symbol) {
  Editor.Saved = 0;
  Square& s = Diagram[row][column];
  s.Color = color;
  s.Rotation = rotation;
  s.Symbol = symbol;
  Editor.RedrawRow = row;
  Editor.RedrawCol = column;
  DrawBoard();
}

void MarkSquare(int16_t row, int16_t column) {
  Editor.Saved = 0;
  Diagram[row][column].Marked = 1;
  Editor.RedrawRow = row;
  Editor.RedrawCol = column;
  DrawBoard();
}

void UnmarkSquare(int16_t row, int16_t column) {
  Diagram[row][column].Marked = 0;
  Editor.RedrawRow = row;
  Editor.RedrawCol = column;
  DrawBoard();
}

// Runs at start-up before the pointer is first shown, so there is no pointer to hide.
void ClearBoard() {
  for (int row = 0; row < BoardSize; ++row)
    for (int column = 0; column < BoardSize; ++column)
      Diagram[row][column] = EmptySquare;
  SetDrawColor(1);
  FillBox(0, 0, 639, 479);
}
