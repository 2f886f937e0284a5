// The window host: the VGA picture in an SDL2 window, the window's keyboard and mouse as the
// BIOS keyboard buffer and the mouse driver, and the wall clock as the BIOS tick count.
//
// The program never waits on the window; it polls the keyboard, and every poll comes here.
// A poll takes everything the window system has sent into a queue (key words and mouse states
// in the order they happened), then hands out at most one item: a key word into the keyboard
// buffer, or a mouse state to the mouse driver, which calls the program's handler. Nothing is
// handed out while a key still waits in the buffer, so the program sees every key and every
// mouse report before the next one arrives and no press or release is overwritten. Closing the
// window is a close request (close_request.h), queued and handed out in turn like a key.
// Consecutive pure movements merge in the queue. A changed picture is shown at most every 16 ms.
// When the program polls again and again and nothing happens, the poll sleeps until the next input,
// the next timer tick or the next due picture, so a waiting editor costs next to no time.
//
// The picture is the converted video memory in a streaming texture, scaled without smoothing
// (nearest neighbour) into the largest 4:3 area of the window, with black bars around it.
// Where OpenGL is only an emulation on the processor (a virtual X server), SDL's software
// renderer draws instead, and then only the rows that changed since the last picture.
#include "platform/hosts/window/window_host.h"

#include "platform/hosts/close_request.h"
#include "platform/hosts/host.h"
#include "platform/hosts/input_queue.h"
#include "platform/hosts/key_words.h"
#include "platform/hosts/program_host.h"
#include "platform/hosts/wall_clock.h"
#include "platform/machine/bios_keyboard.h"
#include "platform/machine/bios_timer.h"
#include "platform/machine/interrupts.h"
#include "platform/machine/mouse_driver.h"
#include "platform/machine/runtime.h"
#include "platform/machine/vga.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

constexpr uint32_t PresentIntervalMs = 16;

struct WindowHostState {
  SDL_Window* Window;
  SDL_Renderer* Renderer;
  SDL_Texture* Texture;
  bool Open;
  InputQueue Queue;
  uint8_t Buttons;    // buttons down after the last queued mouse state
  int16_t X, Y;       // pointer pixel of the last queued mouse state
  uint32_t LastShown; // SDL_GetTicks at the last present
  bool Exposed;       // the window lost its picture (resize, uncover) and needs it again
  bool KeepsPicture;  // the renderer draws into the window's own image, which stays between
                      // presents (software renderer): only changed rows need drawing again
  int QuietPolls;     // polls in a row in which nothing happened
};
WindowHostState Win;
uint32_t Frame[VgaWidth * VgaHeight];
uint32_t Shown[VgaVisibleBytes]; // the visible video memory as last presented

// ---- queue

void EnqueueKeys(const KeyWordList& list) {
  QueueKeys(Win.Queue, list);
}

void EnqueueMouse(InputKind kind) {
  QueueInput(Win.Queue, {kind, 0, Win.X, Win.Y, Win.Buttons});
}

// ---- geometry

// Where the 640 x 480 picture lies in an area of w x h: centred, the rest black, at the
// largest whole scale that fits, so every screen pixel becomes the same square of window
// pixels and fine patterns (the hatching of dark squares) show without moire. Only a window
// smaller than 640 x 480 gets a fractional scale, the aspect kept.
SDL_Rect Letterbox(int w, int h) {
  SDL_Rect r;
  int scale = std::min(w / VgaWidth, h / VgaHeight);
  if (scale >= 1) {
    r.w = scale * VgaWidth;
    r.h = scale * VgaHeight;
  } else if (int64_t(w) * VgaHeight > int64_t(h) * VgaWidth) {
    r.h = h;
    r.w = int(int64_t(h) * VgaWidth / VgaHeight);
  } else {
    r.w = w;
    r.h = int(int64_t(w) * VgaHeight / VgaWidth);
  }
  if (r.w < 1) r.w = 1;
  if (r.h < 1) r.h = 1;
  r.x = (w - r.w) / 2;
  r.y = (h - r.h) / 2;
  return r;
}

int16_t ToScreen(int windowPos, int origin, int extent, int screenExtent) {
  int64_t p = int64_t(windowPos - origin) * screenExtent;
  int v = p < 0 ? -1 : int(p / extent);
  if (v < 0) v = 0;
  if (v > screenExtent - 1) v = screenExtent - 1;
  return int16_t(v);
}

void SetPointer(int wx, int wy) {
  int w, h;
  SDL_GetWindowSize(Win.Window, &w, &h);
  SDL_Rect r = Letterbox(w, h);
  Win.X = ToScreen(wx, r.x, r.w, VgaWidth);
  Win.Y = ToScreen(wy, r.y, r.h, VgaHeight);
}

// ---- picture

constexpr int BytesPerRow = VgaWidth / 8;

bool RowChanged(int y) {
  return std::memcmp(&Vga.Memory[y * BytesPerRow], &Shown[y * BytesPerRow],
                     BytesPerRow * sizeof Shown[0]) != 0;
}

// Shows the picture. A renderer that keeps its picture redraws only the rows that changed
// since the last present when the scale is a whole number (rows then map exactly); a blinking
// cursor costs a few rows instead of the whole window.
void Present() {
  Vga.Dirty = false;
  int first = 0, last = VgaHeight - 1;
  while (first <= last && !RowChanged(first))
    ++first;
  while (last >= first && !RowChanged(last))
    --last;
  bool exposed = Win.Exposed;
  Win.Exposed = false;
  if (first > last && !exposed) return; // written, but nothing looks different
  bool full = exposed || !Win.KeepsPicture;
  std::memcpy(Shown, Vga.Memory, sizeof Shown);
  VgaConvertFrame(Frame);
  int w, h;
  if (SDL_GetRendererOutputSize(Win.Renderer, &w, &h) != 0) SDL_GetWindowSize(Win.Window, &w, &h);
  SDL_Rect r = Letterbox(w, h);
  int scale = r.w / VgaWidth;
  if (scale == 0 || r.w != scale * VgaWidth || r.h != scale * VgaHeight) full = true;
  if (full) {
    first = 0;
    last = VgaHeight - 1;
    if (r.w != w || r.h != h) { // black bars around the picture
      SDL_SetRenderDrawColor(Win.Renderer, 0, 0, 0, 255);
      SDL_RenderClear(Win.Renderer);
    }
  }
  SDL_Rect rows = {0, first, VgaWidth, last - first + 1};
  SDL_UpdateTexture(Win.Texture, &rows, Frame + first * VgaWidth, VgaWidth * 4);
  SDL_Rect target = r;
  if (!full) target = {r.x, r.y + first * scale, r.w, rows.h * scale};
  SDL_RenderCopy(Win.Renderer, Win.Texture, &rows, &target);
  SDL_RenderPresent(Win.Renderer);
  Win.LastShown = SDL_GetTicks();
}

// ---- time

uint32_t ReadTicks() {
  return WallClockTicks();
}

int MsToNextTick() {
  return MsToNextWallTick();
}

// ---- events

uint8_t ButtonBit(uint8_t sdlButton) {
  switch (sdlButton) {
  case SDL_BUTTON_LEFT: return MouseLeftButton;
  case SDL_BUTTON_RIGHT: return MouseRightButton;
  case SDL_BUTTON_MIDDLE: return MouseMiddleButton;
  default: return 0;
  }
}

uint8_t KeyMods(uint16_t sdlMods) {
  uint8_t mods = 0;
  if (sdlMods & KMOD_SHIFT) mods |= KeyModShift;
  if (sdlMods & KMOD_CTRL) mods |= KeyModCtrl;
  if (sdlMods & KMOD_LALT) mods |= KeyModLeftAlt;
  if (sdlMods & (KMOD_RALT | KMOD_MODE)) mods |= KeyModRightAlt;
  if (sdlMods & KMOD_NUM) mods |= KeyModNumLock;
  return mods;
}

// Takes one window event into the queue; true when it mattered.
bool TakeEvent(const SDL_Event& e, bool& closeQueued) {
  KeyWordList words = {};
  if (e.type == SDL_KEYDOWN) {
    SDL_Keycode sym = e.key.keysym.sym;
    char letter = sym >= 'a' && sym <= 'z' ? char(sym) : 0;
    KeyPressed(uint16_t(e.key.keysym.scancode), letter, KeyMods(e.key.keysym.mod), words);
    EnqueueKeys(words);
    return words.Count > 0;
  }
  if (e.type == SDL_TEXTINPUT) {
    KeyText(e.text.text, words);
    EnqueueKeys(words);
    return words.Count > 0;
  }
  // Any other event ends what a key press started (a Right Alt hot key waiting for its text).
  KeyFlush(words);
  EnqueueKeys(words);
  bool mattered = words.Count > 0;
  switch (e.type) {
  case SDL_MOUSEMOTION:
    SetPointer(e.motion.x, e.motion.y);
    EnqueueMouse(InputMove);
    return true;
  case SDL_MOUSEBUTTONDOWN:
  case SDL_MOUSEBUTTONUP: {
    uint8_t bit = ButtonBit(e.button.button);
    if (bit == 0) return mattered;
    SetPointer(e.button.x, e.button.y);
    if (e.type == SDL_MOUSEBUTTONDOWN) {
      Win.Buttons |= bit;
    } else {
      Win.Buttons &= uint8_t(~bit);
    }
    EnqueueMouse(InputButtons);
    return true;
  }
  case SDL_WINDOWEVENT:
    switch (e.window.event) {
    case SDL_WINDOWEVENT_CLOSE: break; // as SDL_QUIT below
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED: Win.Exposed = true; return true;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // Buttons let go elsewhere would never report their release here.
      if (Win.Buttons == 0) return mattered;
      Win.Buttons = 0;
      EnqueueMouse(InputButtons);
      return true;
    default: return mattered;
    }
    [[fallthrough]];
  case SDL_QUIT:
    // The window's close request and the quit request that follows it ask once.
    if (!closeQueued) QueueInput(Win.Queue, {InputClose, 0, 0, 0, 0});
    closeQueued = true;
    return true;
  default: return mattered;
  }
}

// Takes all pending window events into the queue; true when any of them mattered.
bool Pump() {
  bool any = false;
  bool closeQueued = false;
  SDL_Event e;
  while (SDL_PollEvent(&e))
    if (TakeEvent(e, closeQueued)) any = true;
  KeyWordList rest = {};
  KeyFlush(rest);
  EnqueueKeys(rest);
  return any || rest.Count > 0;
}

// ---- host table

bool EnvSet(const char* name) {
  const char* value = SDL_getenv(name);
  return value != nullptr && value[0] != 0;
}

// Without a display SDL falls back to drivers that show nothing; a window there would leave
// the user with a program that cannot be seen or reached. Only an explicit SDL_VIDEODRIVER
// may choose them (or any other driver).
bool DisplayNamed() {
  return EnvSet("SDL_VIDEODRIVER") || EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY");
}

bool VisibleDriver() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (EnvSet("SDL_VIDEODRIVER")) return true;
  return driver != nullptr && std::strcmp(driver, "offscreen") != 0 &&
         std::strcmp(driver, "dummy") != 0;
}

// True when an OpenGL renderer is an emulation on the processor (Mesa's llvmpipe or
// softpipe, as on a virtual X server): every picture then costs a scaled texture upload of the
// whole window. SDL's own software renderer, writing straight into the window's shared-memory
// image, costs a small part of that.
bool DrawsOnTheCpu(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0)
    return false;
  using GetStringFn = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetStringFn>(SDL_GL_GetProcAddress("glGetString"));
  if (getString == nullptr) return false;
  const unsigned GlRendererName = 0x1F01;
  const char* name = reinterpret_cast<const char*>(getString(GlRendererName));
  if (name == nullptr) return false;
  return std::strstr(name, "llvmpipe") != nullptr || std::strstr(name, "softpipe") != nullptr ||
         std::strstr(name, "Software Rasterizer") != nullptr ||
         std::strstr(name, "swrast") != nullptr;
}

void OpenDisplay() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1"); // Ctrl+C ends the program through CheckBreak
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  // The software renderer's window image goes to the display as it is, not through OpenGL.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  bool ok = DisplayNamed();
  if (!ok) {
    SDL_SetError("neither DISPLAY nor WAYLAND_DISPLAY is set");
  } else {
    // Try only the display that is named, so that a missing one is reported as such.
    if (!EnvSet("SDL_VIDEODRIVER"))
      SDL_SetHint(SDL_HINT_VIDEODRIVER, EnvSet("WAYLAND_DISPLAY") ? "wayland,x11" : "x11");
    ok = SDL_Init(SDL_INIT_VIDEO) == 0;
    if (ok && !VisibleDriver()) {
      SDL_SetError("no X11 or Wayland display found");
      ok = false;
    }
  }
  if (ok) {
    int scale = 1;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
      int sx = usable.w / VgaWidth, sy = usable.h / VgaHeight;
      scale = sx < sy ? sx : sy;
      if (scale < 1) scale = 1;
    }
    Win.Window = SDL_CreateWindow("Diagrammeditor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  VgaWidth * scale, VgaHeight * scale,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    ok = Win.Window != nullptr;
  }
  if (ok) {
    Win.KeepsPicture = false;
    Win.Renderer = SDL_CreateRenderer(Win.Window, -1, SDL_RENDERER_ACCELERATED);
    if (Win.Renderer != nullptr && DrawsOnTheCpu(Win.Renderer)) {
      SDL_DestroyRenderer(Win.Renderer);
      Win.Renderer = nullptr;
    }
    if (Win.Renderer == nullptr) {
      Win.Renderer = SDL_CreateRenderer(Win.Window, -1, SDL_RENDERER_SOFTWARE);
      Win.KeepsPicture = true;
    }
    ok = Win.Renderer != nullptr;
  }
  if (ok) {
    Win.Texture = SDL_CreateTexture(Win.Renderer, SDL_PIXELFORMAT_RGB888,
                                    SDL_TEXTUREACCESS_STREAMING, VgaWidth, VgaHeight);
    ok = Win.Texture != nullptr;
  }
  if (!ok) {
    std::fprintf(stderr, "diagedit: cannot open the window, no display available (%s)\n",
                 SDL_GetError());
    std::fflush(stderr);
    if (Win.Window != nullptr) SDL_DestroyWindow(Win.Window);
    Win.Window = nullptr;
    SDL_Quit();
    Halt(1);
  }
  SDL_SetTextureScaleMode(Win.Texture, SDL_ScaleModeNearest);
  SDL_SetWindowMinimumSize(Win.Window, VgaWidth / 4, VgaHeight / 4);
  SDL_ShowCursor(SDL_DISABLE); // the program draws its own pointer
  SDL_StartTextInput();
  Win.Open = true;
  Win.Exposed = true;
  Win.Queue.Head = Win.Queue.Count = 0;
  Win.Buttons = 0;
  Win.QuietPolls = 0;
  Present();
}

void CloseDisplay() {
  if (!Win.Open) return;
  // The input context goes first, while its window still exists.
  SDL_StopTextInput();
  SDL_DestroyTexture(Win.Texture);
  SDL_DestroyRenderer(Win.Renderer);
  SDL_DestroyWindow(Win.Window);
  Win.Texture = nullptr;
  Win.Renderer = nullptr;
  Win.Window = nullptr;
  Win.Open = false;
  Win.Queue.Count = 0;
  // SDL stays started until the program ends. While the program waits for input, SDL's X11
  // driver answers every event that arrives by sending a wake-up message to the window over a
  // second connection of its own; the X server may take such a message only after the window
  // is gone (the press that ends the program is one such event). Shutting SDL down reads that
  // connection's replies, and the X library ends the program (code 1) on the error it finds.
  // Left alone, the error is never read: the process's end closes both connections, and the
  // X server releases whatever they still held.
}

void Poll() {
  if (!Win.Open) {
    // Text mode has no input source; a program polling there only needs to not spin hot.
    if (++Win.QuietPolls >= 2) {
      timespec pause = {0, long(MsToNextTick()) * 1000000L};
      nanosleep(&pause, nullptr);
    }
    return;
  }
  bool busy = Pump();
  uint32_t now = SDL_GetTicks();
  bool due = Vga.Dirty || Win.Exposed;
  if (due && now - Win.LastShown >= PresentIntervalMs) {
    Present();
    busy = true;
  }
  if (HandOutInput(Win.Queue)) busy = true;
  if (Win.Queue.Count > 0 || KeyboardHasKey()) busy = true;
  if (busy) {
    Win.QuietPolls = 0;
    return;
  }
  if (++Win.QuietPolls < 2) return;
  int wait = MsToNextTick();
  if (Vga.Dirty || Win.Exposed) {
    int untilShown = int(PresentIntervalMs) - int(SDL_GetTicks() - Win.LastShown);
    if (untilShown < wait) wait = untilShown;
  }
  if (wait > 0) SDL_WaitEventTimeout(nullptr, wait);
}

} // namespace

void StartWindowHost() {
  Host = {OpenDisplay, CloseDisplay, Poll, ReadTicks};
}

const bool HostEndsOnStartError = true;

void StartProgramHost(const ProgramAnswers&) {
  StartWindowHost();
}
