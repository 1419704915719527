#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tavimora::win32 {

// A later start's request line to the running instance, and the instance's answer, as
// WM_COPYDATA: the request goes to the main window with the sender's own hidden window in
// WPARAM, and the answer comes back to that window while the sender still waits for its
// request to be handled.

// Sends `line` to `first_window` and returns the answer (at most `max_answer` bytes), or nothing
// when no answer came within `wait`.
std::optional<std::string> SendCopyDataRequest(HWND first_window, std::string_view line,
                                               std::chrono::milliseconds wait,
                                               std::size_t max_answer);

// For the main window's procedure, with a WM_COPYDATA's parameters: true when it was a request
// (then handled, or refused as outside input that does not fit: another tag, too long, or a
// sender that is no window of this logon session). `on_request` makes the answer, which
// `receiver` sends back to the sender's window.
bool AnswerCopyDataRequest(HWND receiver, WPARAM wparam, LPARAM lparam,
                           const std::function<std::string(std::string_view line)>& on_request);

// True when `window` belongs to a process of this process's logon session.
bool InThisSession(HWND window);

}  // namespace tavimora::win32
