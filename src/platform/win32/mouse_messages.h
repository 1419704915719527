#pragma once

#include <windows.h>

#include <optional>

#include "input/mouse_button.h"

namespace tavimora::win32 {

enum class MouseAct { kPress, kDoubleClick, kRelease };

// What one of the system's mouse button messages stands for.
struct MouseMessage {
  UINT message;
  MouseButton button;
  MouseAct act;
};

inline constexpr MouseMessage kMouseMessages[] = {
    {WM_LBUTTONDOWN, MouseButton::Left, MouseAct::kPress},
    {WM_RBUTTONDOWN, MouseButton::Right, MouseAct::kPress},
    {WM_MBUTTONDOWN, MouseButton::Middle, MouseAct::kPress},
    // The second press of a double click, in a window whose class asks for them.
    {WM_LBUTTONDBLCLK, MouseButton::Left, MouseAct::kDoubleClick},
    {WM_RBUTTONDBLCLK, MouseButton::Right, MouseAct::kDoubleClick},
    {WM_MBUTTONDBLCLK, MouseButton::Middle, MouseAct::kDoubleClick},
    {WM_LBUTTONUP, MouseButton::Left, MouseAct::kRelease},
    {WM_RBUTTONUP, MouseButton::Right, MouseAct::kRelease},
    {WM_MBUTTONUP, MouseButton::Middle, MouseAct::kRelease},
};

// The button and act of a mouse button message; nothing for any other message (a move, the
// wheel, anything else).
inline std::optional<MouseMessage> ReadMouseMessage(UINT message) {
  for (const MouseMessage& known : kMouseMessages) {
    if (known.message == message) return known;
  }
  return std::nullopt;
}

}  // namespace tavimora::win32
