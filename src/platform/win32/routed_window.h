#pragma once

#include <windows.h>

#include "platform/win32/unique_handle.h"

namespace tavimora::win32 {

// What handles the messages of a window made by CreateRoutedWindow, from its first message
// on to the moment the window is destroyed.
class MessageTarget {
 public:
  virtual ~MessageTarget() = default;
  virtual LRESULT HandleWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) = 0;
};

// Stops the window's messages from reaching its target, then destroys it: a target that
// goes hears nothing more, not even of the window's own end.
void DestroyRoutedWindow(HWND window);

// A window whose messages go to its target, destroyed with it.
using RoutedWindow = UniqueHandle<HWND, DestroyRoutedWindow>;

struct RoutedWindowShape {
  const wchar_t* class_name = nullptr;  // registered on its first use, with the styles below
  UINT class_style = 0;
  DWORD extended_style = 0;
  DWORD style = WS_POPUP;
  const wchar_t* title = L"";
  HWND parent = nullptr;  // HWND_MESSAGE for a window that only hears messages
  int width = 0, height = 0;
};

// A window of the program's own class `shape.class_name` whose every message goes to
// `target`; an empty one when the system refused it, which is told on the debug output
// once. The class has no cursor of its own and no background: the target paints and
// picks the cursor.
RoutedWindow CreateRoutedWindow(const RoutedWindowShape& shape, MessageTarget& target);

}  // namespace tavimora::win32
