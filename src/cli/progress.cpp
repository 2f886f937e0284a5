// The progress bar: "[#######.............]  350/1000" on standard error, redrawn with a
// carriage return only when a step changes what it shows (at most one redraw per percent), and
// erased with an ANSI "erase line" when a message or the end takes its place.
#include "cli/progress.h"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

constexpr int BarWidth = 40;

struct ProgressState {
  bool Active = false;  // a bar is being kept on the terminal
  bool Waiting = false; // a bar is due once the work has taken a second
  bool Drawn = false;   // it stands on the terminal's last line right now
  int Total = 0;
  int Done = 0;
  int Shown = -1; // the percentage shown last
  timespec Start; // when the work began
};
ProgressState Progress;

void Draw() {
  char bar[BarWidth + 1];
  const int filled = int(int64_t(Progress.Done) * BarWidth / Progress.Total);
  for (int i = 0; i < BarWidth; ++i)
    bar[i] = i < filled ? '#' : '.';
  bar[BarWidth] = 0;
  std::fprintf(stderr, "\r[%s] %d/%d", bar, Progress.Done, Progress.Total);
  std::fflush(stderr);
  Progress.Drawn = true;
}

} // namespace

void ProgressStart(int total, int eagerAbove) {
  Progress = ProgressState{};
  if (total <= 0 || isatty(STDERR_FILENO) != 1) return;
  Progress.Total = total;
  if (total <= eagerAbove) {
    Progress.Waiting = true;
    clock_gettime(CLOCK_MONOTONIC, &Progress.Start);
    return;
  }
  Progress.Active = true;
  Draw();
}

void ProgressStep(int done) {
  if (Progress.Waiting) {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (now.tv_sec - Progress.Start.tv_sec < 1 ||
        (now.tv_sec - Progress.Start.tv_sec == 1 && now.tv_nsec < Progress.Start.tv_nsec))
      return;
    Progress.Waiting = false;
    Progress.Active = true;
  }
  if (!Progress.Active) return;
  Progress.Done = done;
  const int now = int(int64_t(done) * 100 / Progress.Total);
  if (now == Progress.Shown) return;
  Progress.Shown = now;
  Draw();
}

void ProgressHide() {
  if (!Progress.Drawn) return;
  std::fputs("\r\033[K", stderr);
  Progress.Drawn = false;
}

void ProgressShow() {
  if (Progress.Active && !Progress.Drawn) Draw();
}

void ProgressEnd() {
  ProgressHide();
  Progress = ProgressState{};
}
