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
