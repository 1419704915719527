#pragma once

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <functional>

namespace tavimora::win32::testing_support {

// Runs this thread's message loop, as the program's interface thread does, until `done` holds
// or `limit` has passed; whether `done` held.
inline bool PumpMessagesUntil(const std::function<bool()>& done,
                              std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    // Woken by a message, or soon anyway: `done` may wait on another thread.
    MsgWaitForMultipleObjects(
        0, nullptr, FALSE, static_cast<DWORD>(std::min<long long>(left.count(), 10)), QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  return true;
}

// Runs the message loop for `span`, whatever comes.
inline void PumpMessagesFor(std::chrono::milliseconds span) {
  PumpMessagesUntil([] { return false; }, span);
}

// A shown top-level window of the system's dialog class with this exact title (a message box),
// or null once `limit` has passed without one. For a thread other than the box's own.
inline HWND WaitForDialog(const wchar_t* title,
                          std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    HWND box = FindWindowW(L"#32770", title);
    if (box != nullptr && IsWindowVisible(box)) return box;
    if (std::chrono::steady_clock::now() > deadline) return nullptr;
    Sleep(10);
  }
}

}  // namespace tavimora::win32::testing_support
