// Handing a finished picture on: to standard output, or to its file through the safe saving.
#include "cli/render_target.h"

#include "cli/messages.h"

#include <cstdio>

RenderFault DeliverPicture(bool toStdout, const String255& name, const std::vector<uint8_t>& bytes,
                           std::string& why) {
  if (toStdout) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
        !StandardOutputWritten()) {
      why = "standard output could not take the picture";
      return RenderOutputFault;
    }
    return RenderOk;
  }
  const WholeFileResult saved = WriteFileSafely(name, bytes.data(), bytes.size());
  if (saved.Ok) return RenderOk;
  why = SaveFailureText(saved);
  return RenderOutputFault;
}
