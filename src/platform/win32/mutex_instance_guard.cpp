#include "platform/win32/mutex_instance_guard.h"

#include <utility>

#include "platform/instance_guard.h"
#include "platform/win32/copy_data_request.h"
#include "platform/win32/wide_text.h"

namespace tavimora::win32 {

MutexInstanceGuard::MutexInstanceGuard(const InstanceIdentity& identity,
                                       std::string main_window_title, DebugOutput& debug,
                                       std::chrono::milliseconds answer_wait)
    : mutex_name_(identity.name),
      window_title_(std::move(main_window_title)),
      message_(identity.show_panel_message),
      show_panel_request_(identity.show_panel_request),
      answer_wait_(answer_wait),
      debug_(debug) {}

// The first instance keeps the mutex for the life of its guard, which the program keeps to
// the end of the process; the system would close it then anyway.
MutexInstanceGuard::~MutexInstanceGuard() = default;

bool MutexInstanceGuard::TryBecomeFirst() {
  if (mutex_) return first_;
  // Not owned, never waited on: its existence alone is the mark. No namespace prefix, so it
  // lives in this logon session's namespace.
  mutex_.reset(CreateMutexW(nullptr, FALSE, Utf8ToWide(mutex_name_).c_str()));
  if (!mutex_) {
    // Unchecked, this copy could run beside another one and dim the screen twice.
    debug_.Write("Could not create the single-instance mutex, so this copy ends.");
    return false;
  }
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    mutex_.reset();
    return false;
  }
  first_ = true;
  return true;
}

HWND MutexInstanceGuard::FirstWindow() const {
  return FindWindowW(nullptr, Utf8ToWide(window_title_).c_str());
}

RequestReply MutexInstanceGuard::SendRequest(std::string_view line) {
  // No window yet: the first instance is still starting, and nobody listens.
  const HWND first_window = FirstWindow();
  if (first_window == nullptr) return {};
  std::optional<std::string> answer =
      SendCopyDataRequest(first_window, line, answer_wait_, kMaxAnswerBytes);
  if (!answer) return {RequestReply::Fate::kNoAnswer, {}};
  return {RequestReply::Fate::kAnswered, std::move(*answer)};
}

void MutexInstanceGuard::Listen(std::function<std::string(std::string_view line)> on_request) {
  on_request_ = std::move(on_request);
}

bool MutexInstanceGuard::AnswerCopyData(HWND window, WPARAM wparam, LPARAM lparam) {
  // Without the mutex the title may be another instance's to answer for.
  if (!first_) return false;
  return AnswerCopyDataRequest(window, wparam, lparam, on_request_);
}

bool MutexInstanceGuard::AnswerMessage(UINT message) {
  // Without the mutex the title may be another instance's to answer for.
  if (message != message_ || !first_ || !on_request_) return false;
  // The sender waits until this returns.
  on_request_(show_panel_request_);
  return true;
}

}  // namespace tavimora::win32
