#pragma once

#include <functional>
#include <string>

#include "input/mouse_button.h"

namespace tavimora {

// The icon in the panel's notification area. Reports a button press on it (not the second
// press of a double click), and shows a notice beside it.
class TrayIcon {
 public:
  virtual ~TrayIcon() = default;
  // The text shown when the pointer rests on the icon.
  virtual void SetTooltip(const std::string& text) = 0;
  std::function<void(MouseButton)> OnMouseDown;
  // The user clicked the notice shown last.
  std::function<void()> OnNoticeClicked;

  // Shows a notice from the icon (a balloon, or the desktop's notification) with a title and
  // a text, in place of any shown before; the desktop hides it after a while.
  virtual void ShowNotice(const std::string& title, const std::string& text) = 0;
};

}  // namespace tavimora
