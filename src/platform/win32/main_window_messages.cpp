#include "platform/win32/main_window_messages.h"

#include <utility>

#include "platform/win32/wide_text.h"

namespace tavimora::win32 {
namespace {

bool HasTitle(HWND window, const std::wstring& title) {
  // One character more than the title: a longer title reads back longer.
  std::wstring text(title.size() + 1, L'\0');
  text.resize(
      static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text == title;
}

}  // namespace

MessageHook MainWindowMessages(MutexInstanceGuard& guard, std::function<void()> quit) {
  return [title = Utf8ToWide(guard.MainWindowTitle()), &guard, quit = std::move(quit)](
             HWND window, UINT message, WPARAM wparam, LPARAM lparam) -> std::optional<LRESULT> {
    const bool asks_main_window = message == WM_CLOSE || message == WM_QUERYENDSESSION ||
                                  message == WM_ENDSESSION || message == WM_COPYDATA ||
                                  message == guard.ShowPanelMessage();
    if (!asks_main_window || !HasTitle(window, title)) return std::nullopt;
    switch (message) {
      case WM_CLOSE:
        quit();
        return 0;
      case WM_QUERYENDSESSION:
        return TRUE;  // nothing to save: the level was saved when it was set
      case WM_ENDSESSION:
        // The session ends for certain only when every program has agreed.
        if (wparam) quit();
        return 0;
      case WM_COPYDATA:
        if (!guard.AnswerCopyData(window, wparam, lparam)) return std::nullopt;
        return TRUE;
      default:
        guard.AnswerMessage(message);
        return 0;
    }
  };
}

}  // namespace tavimora::win32
