// The headless host: instead of a window and a person, a script feeds the keyboard buffer, the
// mouse driver, the close request and the tick count, one step per keyboard poll, so that tests can
// drive the whole program and look at the picture in between. Running out of script stops the run
// with a message, so a program that waits for input it will never get fails instead of hanging.
#include "platform/hosts/headless_host.h"

#include "platform/hosts/close_request.h"
#include "platform/hosts/host.h"
#include "platform/machine/bios_keyboard.h"
#include "platform/machine/bios_timer.h"
#include "platform/machine/mouse_driver.h"
#include "platform/machine/vga.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

struct HeadlessState {
  std::vector<ScriptStep> Script;
  size_t Next;      // the step to hand out next
  uint32_t Ticks;   // the tick count since midnight
  uint64_t Polls;   // keyboard polls so far
  bool DisplayOpen; // mode 12h set and not closed again
};
HeadlessState Headless;

void OpenDisplay() {
  Headless.DisplayOpen = true;
}

void CloseDisplay() {
  Headless.DisplayOpen = false;
}

uint32_t ReadTicks() {
  return Headless.Ticks;
}

void Poll() {
  ++Headless.Polls;
  // Call steps run at once, one after the other; an action may append steps or end the run.
  while (Headless.Next < Headless.Script.size() &&
         Headless.Script[Headless.Next].Kind == ScriptStep::Call) {
    std::function<void()> action = std::move(Headless.Script[Headless.Next].Action);
    ++Headless.Next;
    if (action) action();
  }
  if (Headless.Next >= Headless.Script.size()) {
    std::fprintf(stderr,
                 "headless host: the script ran out: poll %llu found all %zu steps used up\n",
                 static_cast<unsigned long long>(Headless.Polls), Headless.Script.size());
    std::fflush(stderr);
    std::abort();
  }
  const ScriptStep& step = Headless.Script[Headless.Next];
  switch (step.Kind) {
  case ScriptStep::Key:
    // A full buffer keeps the key back until the program has read one.
    if (!KeyboardPush(step.KeyWord)) return;
    break;
  case ScriptStep::Mouse:
    // The report waits until the program has taken the waiting key, so that a key typed
    // before a click is also handled before it.
    if (KeyboardHasKey()) return;
    MouseDriverReport(step.X, step.Y, step.Buttons);
    break;
  case ScriptStep::Close:
    if (KeyboardHasKey()) return; // in turn, as the mouse
    PostCloseRequest();
    break;
  case ScriptStep::Ticks:
    Headless.Ticks = uint32_t((uint64_t(Headless.Ticks) + step.TickSteps) % TicksPerDay);
    break;
  case ScriptStep::Idle: break;
  case ScriptStep::Call: break; // ran above
  }
  ++Headless.Next;
}

// PNG output: CRC-32 of the chunks and Adler-32 of the zlib stream, the image data kept in
// stored (uncompressed) deflate blocks, which every reader accepts.
struct Crc32Table {
  uint32_t Entry[256];
  Crc32Table() {
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k)
        c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      Entry[n] = c;
    }
  }
};
const Crc32Table Crc;

uint32_t Crc32(uint32_t crc, const uint8_t* data, size_t size) {
  crc = ~crc;
  for (size_t i = 0; i < size; ++i)
    crc = Crc.Entry[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

void PutBig32(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v >> 24));
  out.push_back(uint8_t(v >> 16));
  out.push_back(uint8_t(v >> 8));
  out.push_back(uint8_t(v));
}

void PutChunk(std::vector<uint8_t>& out, const char type[5], const std::vector<uint8_t>& data) {
  PutBig32(out, uint32_t(data.size()));
  size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutBig32(out, Crc32(0, out.data() + start, out.size() - start));
}

std::vector<uint8_t> ZlibStored(const std::vector<uint8_t>& raw) {
  std::vector<uint8_t> z = {0x78, 0x01};
  size_t pos = 0;
  do {
    size_t n = raw.size() - pos;
    if (n > 65535) n = 65535;
    bool last = pos + n == raw.size();
    z.push_back(last ? 1 : 0);
    z.push_back(uint8_t(n));
    z.push_back(uint8_t(n >> 8));
    z.push_back(uint8_t(~n));
    z.push_back(uint8_t(~n >> 8));
    z.insert(z.end(), raw.begin() + long(pos), raw.begin() + long(pos + n));
    pos += n;
  } while (pos < raw.size());
  uint32_t a = 1, b = 0;
  for (uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  PutBig32(z, (b << 16) | a);
  return z;
}

} // namespace

ScriptStep ScriptKey(uint16_t keyWord) {
  ScriptStep step{ScriptStep::Key};
  step.KeyWord = keyWord;
  return step;
}

ScriptStep ScriptMouse(int x, int y, uint8_t buttons) {
  ScriptStep step{ScriptStep::Mouse};
  step.X = int16_t(x);
  step.Y = int16_t(y);
  step.Buttons = buttons;
  return step;
}

ScriptStep ScriptTicks(uint32_t steps) {
  ScriptStep step{ScriptStep::Ticks};
  step.TickSteps = steps;
  return step;
}

ScriptStep ScriptClose() {
  return ScriptStep{ScriptStep::Close};
}

ScriptStep ScriptIdle() {
  return ScriptStep{ScriptStep::Idle};
}

ScriptStep ScriptCall(std::function<void()> action) {
  ScriptStep step{ScriptStep::Call};
  step.Action = std::move(action);
  return step;
}

void StartHeadlessHost(std::vector<ScriptStep> script, uint32_t startTicks) {
  Headless.Script = std::move(script);
  Headless.Next = 0;
  Headless.Ticks = startTicks % TicksPerDay;
  Headless.Polls = 0;
  Headless.DisplayOpen = false;
  Host = HostTable{OpenDisplay, CloseDisplay, Poll, ReadTicks};
}

void AppendScript(std::vector<ScriptStep> steps) {
  for (ScriptStep& step : steps)
    Headless.Script.push_back(std::move(step));
}

bool HeadlessScriptDone() {
  return Headless.Next >= Headless.Script.size();
}

uint64_t HeadlessPollCount() {
  return Headless.Polls;
}

bool HeadlessDisplayOpen() {
  return Headless.DisplayOpen;
}

uint8_t ScreenPixel(int x, int y) {
  return VgaPixel(x, y);
}

bool SaveScreenPng(const char* path) {
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  PutBig32(header, VgaWidth);
  PutBig32(header, VgaHeight);
  header.insert(header.end(), {8, 3, 0, 0, 0}); // 8-bit palette indexes, no interlace
  PutChunk(png, "IHDR", header);
  std::vector<uint8_t> palette;
  for (uint32_t rgb : VgaPalette) {
    palette.push_back(uint8_t(rgb >> 16));
    palette.push_back(uint8_t(rgb >> 8));
    palette.push_back(uint8_t(rgb));
  }
  PutChunk(png, "PLTE", palette);
  std::vector<uint8_t> raw;
  raw.reserve(size_t(VgaHeight) * (VgaWidth + 1));
  for (int y = 0; y < VgaHeight; ++y) {
    raw.push_back(0); // filter: none
    for (int x = 0; x < VgaWidth; ++x)
      raw.push_back(VgaPixel(x, y));
  }
  PutChunk(png, "IDAT", ZlibStored(raw));
  PutChunk(png, "IEND", {});

  std::FILE* f = std::fopen(path, "wb");
  if (f == nullptr) return false;
  bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  if (std::fclose(f) != 0) ok = false;
  return ok;
}
