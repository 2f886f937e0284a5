// Shared steps of the PNG writers.
#include "vector/png_encoding.h"

#include <cstdlib>
#include <spng.h>

bool PngStepFailed(int err, const char* step, std::string& why) {
  why = std::string("PNG encoder: ") + step + ": " + spng_strerror(err);
  return false;
}

bool TakePngBuffer(spng_ctx* ctx, std::vector<uint8_t>& png, std::string& why) {
  size_t length = 0;
  int err = 0;
  void* buffer = spng_get_png_buffer(ctx, &length, &err);
  if (buffer == nullptr) return PngStepFailed(err, "finish", why);
  const uint8_t* bytes = static_cast<const uint8_t*>(buffer);
  png.assign(bytes, bytes + length);
  std::free(buffer); // the library hands the buffer over, allocated with malloc
  return true;
}
