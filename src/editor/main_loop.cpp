// Main loop and mode tables. Closing the window is menu item 7 too, taken in turn after the
// event before it; quitting with unsaved changes asks first.
#include "editor/main_loop.h"

#include "editor/command_line.h"
#include "editor/dialogs.h"
#include "editor/editor_state.h"
#include "editor/menu_selection.h"
#include "editor/mouse_editing.h"
#include "platform/hosts/close_request.h"

const HandlerTable PieceModeHandlers = {
    {IgnoreEvent, HotKeyHandler, PieceModePress, IgnoreEvent, IgnoreEvent, IgnoreEvent, BlinkTick}};
const HandlerTable LetterModeHandlers = {{IgnoreEvent, HotKeyHandler, LetterModePress, IgnoreEvent,
                                          IgnoreEvent, IgnoreEvent, BlinkTick}};
const HandlerTable MarkModeHandlers = {
    {IgnoreEvent, HotKeyHandler, MarkModePress, IgnoreEvent, IgnoreEvent, IgnoreEvent, BlinkTick}};
const HandlerTable FileNameHandlers = {
    {IgnoreEvent, EditLineKey, IgnoreEvent, IgnoreEvent, IgnoreEvent, IgnoreEvent, BlinkTick}};

void MainLoop() {
  for (;;) {
    Event ev;
    GetEvent(ev);
    DispatchEvent(ev);
    if (TakeCloseRequest()) SelectMenuItem(ItemQuit);
    if (Editor.QuitRequested == 1 && Editor.Saved == 0) ConfirmQuit();
    if (Editor.QuitRequested != 0) return;
  }
}
