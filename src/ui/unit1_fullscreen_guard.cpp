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
  } else {
    Show();
  }
}

}  // namespace tavimora
