// The window host in a real window on a virtual X server (run_under_xvfb.sh starts one): real
// keys and mouse clicks sent with xdotool reach the keyboard buffer and the mouse driver's
// handler, drawing in video memory shows in the window, closing the window posts one close
// request in turn with the keys, and without a display the program ends with a message.
#include "platform/hosts/close_request.h"
#include "platform/hosts/window/window_host.h"
#include "platform/machine/bios_keyboard.h"
#include "platform/machine/bios_timer.h"
#include "platform/machine/bios_video.h"
#include "platform/machine/mouse_driver.h"
#include "platform/machine/runtime.h"
#include "platform/machine/vga.h"
#include "support/test_paths.h"

#include <SDL.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// What the program saw, in the order it saw it: key words read from the keyboard service, the
// mouse driver's calls of the handler, and close requests (IsKey and IsClose both set).
struct Seen {
  bool IsKey;
  uint16_t KeyWord;
  uint16_t Conditions, Buttons, X, Y;
};
std::vector<Seen> Log;

void RecordMouse(uint16_t conditions, uint16_t buttons, uint16_t x, uint16_t y) {
  Log.push_back({false, 0, conditions, buttons, x, y});
}

// Output of a shell command, trailing newline removed.
std::string Capture(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buf[256];
  while (fgets(buf, sizeof buf, pipe) != nullptr)
    out += buf;
  pclose(pipe);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
    out.pop_back();
  return out;
}

int Shell(const std::string& command) {
  return std::system(("timeout 20 " + command).c_str());
}

class WindowHost : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through run_under_xvfb.sh";
    StartWindowHost();
    MouseSetHorizontalRange(0, 5112);
    MouseSetVerticalRange(0, 3832);
    MouseSetMickeyRatio(1, 1);
    MouseSetEventHandler(31, RecordMouse);
    BiosSetVideoMode(VideoModeGraphics);
    WindowId = Capture("timeout 20 xdotool search --sync --name '^Diagrammeditor$' | head -n 1");
    ASSERT_FALSE(WindowId.empty()) << "no window titled Diagrammeditor";
    ASSERT_EQ(Shell("xdotool windowfocus --sync " + WindowId), 0);
    // The characters the cases type get keys of their own while this client holds the server.
    ASSERT_EQ(Shell("/usr/bin/python3 " + SourceDir() + "/tools/bind_test_keysyms.py"), 0);
    Settle();
  }
  void TearDown() override { BiosSetVideoMode(VideoModeText); }

  // One turn of the program's loop: poll, read the key if one is waiting, take a close request.
  void Turn() {
    if (BiosKeyWaiting()) Log.push_back({true, BiosReadKey(), 0, 0, 0, 0});
    if (TakeCloseRequest()) Log.push_back({true, CloseMark, 0, 0, 0, 0});
  }
  // Turns until the log holds at least count entries or ten seconds have passed.
  void TurnUntil(size_t count) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Log.size() < count && std::chrono::steady_clock::now() < end)
      Turn();
  }
  // Turns for a quarter of a second, long enough for the X server to deliver what was sent.
  void Settle() {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(250);
    while (std::chrono::steady_clock::now() < end)
      Turn();
  }
  // The key words seen, for failure messages.
  std::string KeysText() const {
    std::string text;
    char buf[8];
    for (uint16_t k : Keys()) {
      std::snprintf(buf, sizeof buf, " %04X", k);
      text += buf;
    }
    return text;
  }
  std::vector<uint16_t> Keys() const {
    std::vector<uint16_t> keys;
    for (const Seen& s : Log)
      if (s.IsKey) keys.push_back(s.KeyWord);
    return keys;
  }
  std::vector<Seen> Presses() const {
    std::vector<Seen> presses;
    for (const Seen& s : Log)
      if (!s.IsKey && (s.Conditions & (MouseLeftPressed | MouseRightPressed))) presses.push_back(s);
    return presses;
  }
  // Moves the pointer to window position (x, y) and clicks button 1..3 there.
  void ClickAt(int x, int y, int button = 1) {
    ASSERT_EQ(Shell("xdotool mousemove --window " + WindowId + " " + std::to_string(x) + " " +
                    std::to_string(y) + " click " + std::to_string(button)),
              0);
  }

  std::string WindowId;
  static constexpr uint16_t CloseMark = 0xFFFF; // a close request among the key words
};

TEST_F(WindowHost, WindowIsTwiceTheScreenOnA1280x1024Desktop) {
  std::string geometry = Capture("xdotool getwindowgeometry " + WindowId);
  EXPECT_NE(geometry.find("Geometry: 1280x960"), std::string::npos) << geometry;
}

TEST_F(WindowHost, RealKeysArriveAsKeyWordsInOrder) {
  Log.clear();
  // a, Enter, Alt+P (X sends the text "p" along, which must not be typed), Ctrl+A, Shift+A,
  // Left, and two characters the US keymap has no key for. xdotool maps those onto a spare key
  // only while it sends them, so it runs in the background while the program polls, as a
  // person would type into the running program.
  ASSERT_EQ(Shell("sh -c 'xdotool key --delay 30 a Return alt+p ctrl+a shift+a Left adiaeresis "
                  "ssharp &'"),
            0);
  TurnUntil(8);
  Settle();
  std::vector<uint16_t> keys = Keys();
  ASSERT_EQ(keys.size(), 8u) << KeysText();
  EXPECT_EQ(keys[0], 0x1E61);
  EXPECT_EQ(keys[1], 0x1C0D);
  EXPECT_EQ(keys[2], 0x1900);
  EXPECT_EQ(keys[3], 0x1E01);
  EXPECT_EQ(keys[4], 0x1E41);
  EXPECT_EQ(keys[5], 0x4B00);
  EXPECT_EQ(keys[6] & 0xFF, 0x84);
  EXPECT_EQ(keys[7] & 0xFF, 0xE1);
}

TEST_F(WindowHost, SymbolsBelow20hArriveExceptThoseOfTheEditingKeys) {
  Log.clear();
  // Section sign and pilcrow (15h, 14h), then the inverse bullet, the eighth note and the left
  // arrow, whose bytes 08h, 0Dh and 1Bh would act as Backspace, Enter and Esc, then x.
  ASSERT_EQ(Shell("sh -c 'xdotool type --delay 30 \"\302\247\302\266\342\227\230\342\231\252"
                  "\342\206\220x\" &'"),
            0);
  TurnUntil(3);
  Settle();
  std::vector<uint16_t> keys = Keys();
  ASSERT_EQ(keys.size(), 3u) << KeysText();
  EXPECT_EQ(keys[0] & 0xFF, 0x15);
  EXPECT_EQ(keys[1] & 0xFF, 0x14);
  EXPECT_EQ(keys[2], 0x2D78);
}

TEST_F(WindowHost, RealClickReachesTheHandlerAtEightTimesThePixel) {
  Log.clear();
  // Window pixel (201, 101) at scale 2 is screen pixel (100, 50).
  ClickAt(201, 101);
  ClickAt(1279, 959, 3);
  TurnUntil(6);
  Settle();
  std::vector<Seen> presses = Presses();
  ASSERT_EQ(presses.size(), 2u);
  EXPECT_EQ(presses[0].Conditions & ~MouseMoved, MouseLeftPressed);
  EXPECT_EQ(presses[0].Buttons, MouseLeftButton);
  EXPECT_EQ(presses[0].X, 800);
  EXPECT_EQ(presses[0].Y, 400);
  EXPECT_EQ(presses[1].Conditions & ~MouseMoved, MouseRightPressed);
  EXPECT_EQ(presses[1].Buttons, MouseRightButton);
  EXPECT_EQ(presses[1].X, 5112);
  EXPECT_EQ(presses[1].Y, 3832);
  // Every press and release came as a report of its own.
  const uint16_t pressed = MouseLeftPressed | MouseRightPressed;
  const uint16_t released = MouseLeftReleased | MouseRightReleased;
  int releases = 0;
  for (const Seen& s : Log) {
    EXPECT_FALSE((s.Conditions & pressed) && (s.Conditions & released));
    if (s.Conditions & released) ++releases;
  }
  EXPECT_EQ(releases, 2);
}

TEST_F(WindowHost, ClickInAResizedWindowMapsThroughTheLetterbox) {
  // 1200 x 600 shows the screen at scale 1, 640 x 480 from (280, 60), with black bars around.
  ASSERT_EQ(Shell("xdotool windowsize --sync " + WindowId + " 1200 600"), 0);
  Settle();
  Log.clear();
  ClickAt(280 + 100, 60 + 50); // screen pixel (100, 50)
  ClickAt(10, 60 + 50);        // in the left bar: the leftmost column
  TurnUntil(6);
  Settle();
  std::vector<Seen> presses = Presses();
  ASSERT_EQ(presses.size(), 2u);
  EXPECT_EQ(presses[0].X, 800);
  EXPECT_EQ(presses[0].Y, 400);
  EXPECT_EQ(presses[1].X, 0);
  EXPECT_EQ(presses[1].Y, 400);
}

TEST_F(WindowHost, WaitingKeyHoldsBackTheMouse) {
  Log.clear();
  ASSERT_EQ(Shell("xdotool key a"), 0);
  ClickAt(201, 101);
  ASSERT_EQ(Shell("xdotool key b"), 0);
  // Poll without reading the key: the click stays queued behind it.
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  while (std::chrono::steady_clock::now() < end)
    BiosKeyWaiting();
  ASSERT_TRUE(KeyboardHasKey());
  EXPECT_TRUE(Log.empty());
  TurnUntil(5);
  Settle();
  // a, the movement, the press, the release, b.
  ASSERT_EQ(Log.size(), 5u);
  EXPECT_TRUE(Log[0].IsKey);
  EXPECT_EQ(Log[0].KeyWord, 0x1E61);
  EXPECT_EQ(Log[1].Conditions, MouseMoved);
  EXPECT_EQ(Log[2].Conditions, MouseLeftPressed);
  EXPECT_EQ(Log[3].Conditions, MouseLeftReleased);
  EXPECT_TRUE(Log[4].IsKey);
  EXPECT_EQ(Log[4].KeyWord, 0x3062);
}

// Colour of window pixel (x, y) in a screenshot of the window.
struct Shot {
  int Width = 0, Height = 0;
  std::vector<uint8_t> Rgb;
  uint32_t At(int x, int y) const {
    size_t i = (size_t(y) * Width + x) * 3;
    return uint32_t(Rgb[i]) << 16 | uint32_t(Rgb[i + 1]) << 8 | Rgb[i + 2];
  }
};

bool TakeShot(const std::string& windowId, Shot& shot) {
  std::string file = ScratchDir() + "/window.ppm";
  if (Shell("import -window " + windowId + " -depth 8 ppm:" + file) != 0) return false;
  std::ifstream in(file, std::ios::binary);
  std::string magic;
  int maxValue = 0;
  in >> magic >> shot.Width >> shot.Height >> maxValue;
  in.get();
  if (magic != "P6" || maxValue != 255) return false;
  shot.Rgb.resize(size_t(shot.Width) * shot.Height * 3);
  in.read(reinterpret_cast<char*>(shot.Rgb.data()), std::streamsize(shot.Rgb.size()));
  return bool(in);
}

// Fills screen rows y0..y1, bytes b0..b1 (8 pixels each) with a colour, as the fill
// primitives write: Set/Reset with all planes enabled.
void FillBytes(int y0, int y1, int b0, int b1, uint8_t color) {
  PortOut(GcIndexPort, GcSetReset);
  PortOut(GcDataPort, color);
  PortOut(GcIndexPort, GcEnableSetReset);
  PortOut(GcDataPort, 0x0F);
  for (int y = y0; y <= y1; ++y) {
    for (int b = b0; b <= b1; ++b) {
      uint16_t offset = uint16_t(y * 80 + b);
      VgaRead(offset);
      VgaWrite(offset, 0xFF);
    }
  }
  PortOut(GcIndexPort, GcEnableSetReset);
  PortOut(GcDataPort, 0);
}

TEST_F(WindowHost, DrawingInVideoMemoryShowsSharpInTheWindow) {
  FillBytes(100, 109, 10, 14, 14); // yellow, screen x 80..119, y 100..109
  Settle();
  EXPECT_FALSE(Vga.Dirty);
  Shot shot;
  ASSERT_TRUE(TakeShot(WindowId, shot));
  ASSERT_EQ(shot.Width, 1280);
  ASSERT_EQ(shot.Height, 960);
  // Each screen pixel is a 2 x 2 block; the edges fall exactly between window pixels.
  EXPECT_EQ(shot.At(160, 200), 0xFFFF55u);
  EXPECT_EQ(shot.At(239, 219), 0xFFFF55u);
  EXPECT_EQ(shot.At(159, 200), 0x000000u);
  EXPECT_EQ(shot.At(240, 219), 0x000000u);
  EXPECT_EQ(shot.At(160, 199), 0x000000u);
  EXPECT_EQ(shot.At(160, 220), 0x000000u);
  EXPECT_EQ(shot.At(800, 600), 0x000000u);

  // A second change far below, and the block's top row cleared: the window shows both and
  // keeps the rest of the block.
  FillBytes(300, 300, 20, 21, 4); // red, x 160..175
  FillBytes(100, 100, 10, 14, 0);
  Settle();
  ASSERT_TRUE(TakeShot(WindowId, shot));
  EXPECT_EQ(shot.At(320, 600), 0xAA0000u);
  EXPECT_EQ(shot.At(351, 601), 0xAA0000u);
  EXPECT_EQ(shot.At(352, 600), 0x000000u);
  EXPECT_EQ(shot.At(320, 602), 0x000000u);
  EXPECT_EQ(shot.At(160, 201), 0x000000u);
  EXPECT_EQ(shot.At(160, 202), 0xFFFF55u);
  EXPECT_EQ(shot.At(239, 219), 0xFFFF55u);
}

TEST_F(WindowHost, ResizedWindowShowsThePictureLetterboxed) {
  FillBytes(0, 479, 0, 79, 15); // the whole screen white
  ASSERT_EQ(Shell("xdotool windowsize --sync " + WindowId + " 1200 600"), 0);
  Settle();
  Shot shot;
  ASSERT_TRUE(TakeShot(WindowId, shot));
  ASSERT_EQ(shot.Width, 1200);
  ASSERT_EQ(shot.Height, 600);
  // The picture is 640 x 480 from (280, 60), a whole scale; black bars around it.
  EXPECT_EQ(shot.At(279, 300), 0x000000u);
  EXPECT_EQ(shot.At(280, 60), 0xFFFFFFu);
  EXPECT_EQ(shot.At(919, 539), 0xFFFFFFu);
  EXPECT_EQ(shot.At(920, 300), 0x000000u);
  EXPECT_EQ(shot.At(600, 59), 0x000000u);
  EXPECT_EQ(shot.At(600, 540), 0x000000u);
}

TEST_F(WindowHost, ClosingTheWindowIsOneCloseRequestAndNoKey) {
  Log.clear();
  // What SDL reports when the user closes the window: the window's close request, then the
  // request to quit. Both together are one request.
  SDL_Event close = {};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  ASSERT_EQ(SDL_PushEvent(&close), 1);
  SDL_Event quit = {};
  quit.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
  TurnUntil(1);
  Settle();
  EXPECT_EQ(Keys(), std::vector<uint16_t>{CloseMark}) << KeysText();
}

TEST_F(WindowHost, WindowManagersCloseMessageComesInTurnWithTheKeys) {
  Log.clear();
  // a, the WM_DELETE_WINDOW message a window manager sends for its close button, b; all three
  // wait in the queue while the program polls without reading the key.
  const std::string close = SourceDir() + "/tools/wm_delete_window.py " + WindowId;
  ASSERT_EQ(Shell("xdotool key a"), 0);
  ASSERT_EQ(Shell(close), 0);
  ASSERT_EQ(Shell("xdotool key b"), 0);
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  while (std::chrono::steady_clock::now() < end)
    BiosKeyWaiting();
  EXPECT_FALSE(CloseRequestPending()) << "the close request waits behind the key a";
  TurnUntil(3);
  Settle();
  EXPECT_EQ(Keys(), (std::vector<uint16_t>{0x1E61, CloseMark, 0x3062})) << KeysText();
  // The window is still there: closing is the program's decision.
  EXPECT_FALSE(Capture("xdotool search --name '^Diagrammeditor$'").empty());
}

TEST_F(WindowHost, TicksFollowTheWallClock) {
  time_t now = time(nullptr);
  tm local;
  localtime_r(&now, &local);
  uint32_t expected =
      TicksForSecondsOfDay(local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec);
  uint32_t ticks = BiosTickCount();
  // Within two seconds either way, around midnight too.
  int64_t diff =
      (int64_t(ticks) - int64_t(expected) + TicksPerDay + TicksPerDay / 2) % TicksPerDay -
      TicksPerDay / 2;
  EXPECT_LE(diff < 0 ? -diff : diff, 37);
}

void NoteExit() {
  std::fprintf(stderr, "exit action ran\n");
}

TEST(WindowHostWithoutDisplay, EndsWithOneLineAndExitCode1) {
  EXPECT_EXIT(
      {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
        ExitProc = NoteExit;
        StartWindowHost();
        BiosSetVideoMode(VideoModeGraphics);
        std::fprintf(stderr, "still running\n");
        std::exit(0);
      },
      ::testing::ExitedWithCode(1), "^diagedit: cannot open the window[^\n]*\nexit action ran\n$");
}

} // namespace
