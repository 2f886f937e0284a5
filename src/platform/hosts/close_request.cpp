// The close request of the window system, one flag between the host and the editor.
#include "platform/hosts/close_request.h"

namespace {
bool Pending;
} // namespace

void PostCloseRequest() {
  Pending = true;
}

bool CloseRequestPending() {
  return Pending;
}

bool TakeCloseRequest() {
  const bool was = Pending;
  Pending = false;
  return was;
}
