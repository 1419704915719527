#pragma once

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "platform/debug_output.h"
#include "platform/instance_guard.h"
#include "platform/win32/unique_handle.h"

namespace tavimora::win32 {

// One instance per logon: a named mutex in the session's namespace marks the first instance,
// which lives as long as its process; a later start finds the first one's main window by its
// title and hands it its request line as WM_COPYDATA (see copy_data_request.h).
class MutexInstanceGuard : public InstanceGuard {
 public:
  // How long a second start waits for the first to handle its message before it ends all the
  // same: a first instance that hangs must not hang every later start.
  static constexpr std::chrono::milliseconds kDefaultAnswerWait{5000};

  // The identity and the title of the main window belong to the program and are used exactly
  // as given, since other copies of the program look for them. What goes wrong is said on
  // `debug`, which must outlive the guard.
  MutexInstanceGuard(const InstanceIdentity& identity, std::string main_window_title,
                     DebugOutput& debug,
                     std::chrono::milliseconds answer_wait = kDefaultAnswerWait);
  ~MutexInstanceGuard() override;
  MutexInstanceGuard(const MutexInstanceGuard&) = delete;
  MutexInstanceGuard& operator=(const MutexInstanceGuard&) = delete;

  bool TryBecomeFirst() override;
  // The request goes as WM_COPYDATA to the first instance's main window, which hands it to
  // AnswerCopyData.
  RequestReply SendRequest(std::string_view line) override;
  // The main window's procedure hands its messages to AnswerCopyData and AnswerMessage, which
  // call `on_request` from now on.
  void Listen(std::function<std::string(std::string_view line)> on_request) override;

  // For the main window's procedure: true when `message` was the show-panel message of an
  // earlier copy's start, now handled as the identity's show-panel request line (its result
  // stays 0, which the sender ignores, and the answer goes nowhere); false for any other
  // message, and for every message before Listen.
  bool AnswerMessage(UINT message);
  // For the main window's procedure, with a WM_COPYDATA that `window` received: true when it
  // was a later start's request line, now answered or refused.
  bool AnswerCopyData(HWND window, WPARAM wparam, LPARAM lparam);
  UINT ShowPanelMessage() const { return message_; }
  const std::string& MainWindowTitle() const { return window_title_; }

 private:
  HWND FirstWindow() const;

  std::string mutex_name_;
  std::string window_title_;
  std::uint32_t message_;
  std::string show_panel_request_;
  std::chrono::milliseconds answer_wait_;
  DebugOutput& debug_;
  KernelHandle mutex_;
  bool first_ = false;
  std::function<std::string(std::string_view line)> on_request_;
};

}  // namespace tavimora::win32
