/*
 * Creates windows whose messages go to a MessageTarget object. CreateRoutedWindow registers the
 * window class on first use and passes the target's address as the creation parameter.
 * RouteMessage stores that address at WM_NCCREATE and forwards each later message to the target.
 * DestroyRoutedWindow clears it before destroying the window.
 */
#include "platform/win32/routed_window.h"

#include <mutex>
#include <set>
#include <string>

#include "platform/win32/failure_report.h"

namespace tavimora::win32 {

namespace {

LRESULT CALLBACK RouteMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
  }
  // Messages that arrive before WM_NCCREATE, or after DestroyRoutedWindow cleared the pointer, go
  // to the default procedure.
  auto* target = reinterpret_cast<MessageTarget*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (target == nullptr) return DefWindowProcW(window, message, wparam, lparam);
  return target->HandleWindowMessage(window, message, wparam, lparam);
}

// Each class once per process, as its first window asks for it.
bool EnsureClass(const RoutedWindowShape& shape) {
  static std::mutex guard;
  static std::set<std::wstring> registered;
  const std::lock_guard lock(guard);
  if (registered.contains(shape.class_name)) return true;
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.style = shape.class_style;
  window_class.lpfnWndProc = RouteMessage;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = shape.class_name;
  if (RegisterClassExW(&window_class) == 0) {
    static SayOnce said;
    ReportFailureOnce(said, "Registering the window class (RegisterClassExW)");
    return false;
  }
  // Only a class that registered is remembered, so a refused class is tried again by the next
  // window that asks for it.
  registered.insert(shape.class_name);
  return true;
}

}  // namespace

void DestroyRoutedWindow(HWND window) {
  SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  DestroyWindow(window);
}

RoutedWindow CreateRoutedWindow(const RoutedWindowShape& shape, MessageTarget& target) {
  if (!EnsureClass(shape)) return {};
  // The target must stay alive until the window is destroyed, since its address is what the window
  // keeps.
  RoutedWindow window(CreateWindowExW(shape.extended_style, shape.class_name, shape.title,
                                      shape.style, 0, 0, shape.width, shape.height, shape.parent,
                                      nullptr, GetModuleHandleW(nullptr), &target));
  if (!window) {
    static SayOnce said;
    ReportFailureOnce(said, "Creating a window (CreateWindowExW)");
  }
  return window;
}

}  // namespace tavimora::win32
