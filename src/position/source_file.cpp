// The whole of a file or of standard input, up to a limit; see source_file.h.
#include "position/source_file.h"

#include <cerrno>
#include <cstdio>

namespace {

// Reads stream to its end, but at most limit + 1 bytes: tooLarge is set when there are more
// than limit. False when the stream failed.
bool ReadStream(std::FILE* stream, size_t limit, std::string& text, bool& tooLarge) {
  char chunk[65536];
  tooLarge = false;
  for (;;) {
    const size_t room = limit + 1 - text.size();
    const size_t got = std::fread(chunk, 1, room < sizeof chunk ? room : sizeof chunk, stream);
    if (got == 0) break;
    // Grown as usual, but never beyond the limit's bytes.
    if (text.size() + got > text.capacity()) {
      const size_t doubled =
          2 * text.capacity() > text.size() + got ? 2 * text.capacity() : text.size() + got;
      text.reserve(doubled < limit + 1 ? doubled : limit + 1);
    }
    text.append(chunk, got);
    if (text.size() > limit) {
      tooLarge = true;
      return true;
    }
  }
  return std::ferror(stream) == 0;
}

} // namespace

bool ReadSourceFile(const std::string& path, size_t limit, std::string& bytes, int& code) {
  bytes.clear();
  code = 0;
  const bool standardInput = path == "-";
  std::FILE* file = standardInput ? stdin : std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    code = errno;
    return false;
  }
  bool tooLarge = false;
  const bool ok = ReadStream(file, limit, bytes, tooLarge);
  if (!ok) code = errno; // a folder, for one, opens but cannot be read
  if (!standardInput) std::fclose(file);
  if (tooLarge) bytes.clear();
  return ok && !tooLarge;
}
