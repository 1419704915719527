#pragma once

#include <functional>

#include "scene/element.h"

namespace tavimora {

// The icon in the panel's notification area. Reports a button press on it (not the second
// press of a double click).
class TrayIcon {
 public:
  virtual ~TrayIcon() = default;
  std::function<void(scene::MouseButton)> OnMouseDown;
};

}  // namespace tavimora
