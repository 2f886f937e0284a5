// The board, the editor state and the menu labels: one of each for the whole run.
#include "editor/editor_state.h"

EditorState Editor;
Board Diagram;

namespace {
// A label constant from a code page 437 literal.
template <int N> constexpr LabelString Label(const char (&text)[N]) {
  static_assert(N - 1 <= 10, "menu labels hold at most 10 characters");
  LabelString s;
  s.Bytes[0] = uint8_t(N - 1);
  for (int i = 0; i < N - 1; ++i)
    s.Bytes[i + 1] = uint8_t(text[i]);
  return s;
}
} // namespace

const LabelString MenuLabels[MenuItemCount] = {
    Label("Wei\xE1"),   Label("Neutral"), Label("Schwarz"),   Label("Zeichen"),
    Label("Markieren"), Label("Drehen"),  Label("sPeichern"), Label("Beenden"),
};
