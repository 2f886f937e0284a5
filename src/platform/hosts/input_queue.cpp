// The input queue of the window and web hosts; see input_queue.h.
#include "platform/hosts/input_queue.h"

#include "platform/hosts/close_request.h"
#include "platform/machine/bios_keyboard.h"
#include "platform/machine/interrupts.h"
#include "platform/machine/mouse_driver.h"

void QueueInput(InputQueue& q, const InputItem& item) {
  // A movement after a movement only moves the pointer further: one report will do.
  if (item.Kind == InputMove && q.Count > 0) {
    InputItem& last = q.Items[(q.Head + q.Count - 1) % InputQueueSize];
    if (last.Kind == InputMove) {
      last = item;
      return;
    }
  }
  if (q.Count == InputQueueSize) return;
  q.Items[(q.Head + q.Count) % InputQueueSize] = item;
  ++q.Count;
}

void QueueKeys(InputQueue& q, const KeyWordList& list) {
  for (int k = 0; k < list.Count; ++k)
    QueueInput(q, {InputKey, list.Words[k], 0, 0, 0});
}

bool HandOutInput(InputQueue& q) {
  if (q.Count == 0 || KeyboardHasKey() || InterruptsMasked()) return false;
  InputItem item = q.Items[q.Head];
  q.Head = (q.Head + 1) % InputQueueSize;
  --q.Count;
  if (item.Kind == InputKey) {
    KeyboardPush(item.KeyWord);
  } else if (item.Kind == InputClose) {
    PostCloseRequest();
  } else {
    MouseDriverReport(item.X, item.Y, item.Buttons);
  }
  return true;
}
