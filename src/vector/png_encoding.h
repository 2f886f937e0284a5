// The steps of a libspng encoding that every PNG writer of the project shares: the reason of a
// failed step in words, and the finished file taken out of the encoder.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct spng_ctx;

// Sets why to "PNG encoder: STEP: REASON" for the library's error err; returns false.
bool PngStepFailed(int err, const char* step, std::string& why);

// Takes the finished PNG out of ctx (encoded into its buffer) into png; false with why.
bool TakePngBuffer(spng_ctx* ctx, std::vector<uint8_t>& png, std::string& why);
