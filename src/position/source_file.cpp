// The whole of a file or of standard input, up to a limit; see source_file.h.
#include "position/source_file.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <sys/stat.h>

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
    // A file that grew while it was read: room for the whole limit at once.
    if (text.size() + got > text.capacity()) text.reserve(limit + 1);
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
  // Unbuffered, so that every read takes no more than asked for from the file: nothing beyond
  // limit + 1 bytes is taken from a pipe that goes on.
  std::setvbuf(file, nullptr, _IONBF, 0);
  // Room for all of it is taken at once, so that the bytes are never copied to a larger block
  // (which would hold them twice for a moment): for a regular file as much as it holds, or
  // nothing read at all when it holds more than limit; for anything else the whole limit, of
  // which only what is read takes memory.
  struct stat st;
  const bool sized = fstat(fileno(file), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
  if (sized && uint64_t(st.st_size) > limit) {
    if (!standardInput) std::fclose(file);
    return false;
  }
  bytes.reserve(sized ? size_t(st.st_size) + 1 : limit + 1);
  bool tooLarge = false;
  const bool ok = ReadStream(file, limit, bytes, tooLarge);
  if (!ok) code = errno; // a folder, for one, opens but cannot be read
  if (!standardInput) std::fclose(file);
  if (tooLarge) std::string().swap(bytes);
  return ok && !tooLarge;
}
