#include "ui/unit1.h"

namespace tavimora {

bool TForm1::IsForegroundFullscreen() {
  const auto foreground = platform_.windows.Foreground();
  // No window in front, or a query that failed: keep the window shown.
  if (!foreground) return false;
  const Rect desktop = platform_.windows.DesktopRect();
  if (foreground->is_desktop) return false;
  const Rect& rect = foreground->rect;
  return rect.left <= desktop.left && rect.top <= desktop.top && rect.right >= desktop.right &&
         rect.bottom >= desktop.bottom;
}

void TForm1::Timer3Timer() {
  Guard();
  // Every tick decides afresh from what is in front, and the next would find the same and do
  // the same until something there changes; where the platform tells of that, the guard
  // sleeps until then. The raise of a shown window is wanted again only once another window
  // may have come over it, which the same notices tell.
  if (park_idle_timers) fullscreen_watch_->Idle();
}

void TForm1::Guard() {
  if (IsForegroundFullscreen()) {
    Hide();
    return;
  }
  const bool returning = !Visible();
  Show();
  // A full-screen program, a game most of all, may leave its own ramp behind when it goes,
  // and nothing tells of it.
  if (returning) filter_.SetAgain();
}

}  // namespace tavimora
