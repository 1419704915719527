#pragma once

#include <functional>
#include <string>

#include "scene/element.h"

namespace tavimora {

// The icon in the panel's notification area. Reports a button press on it (not the second
// press of a double click).
class TrayIcon {
 public:
  virtual ~TrayIcon() = default;
  // The text shown when the pointer rests on the icon.
  virtual void SetTooltip(const std::string& text) = 0;
  std::function<void(scene::MouseButton)> OnMouseDown;
};

}  // namespace tavimora
