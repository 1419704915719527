#pragma once

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/instance_guard.h"
#include "platform/win32/show_panel_window.h"

namespace tavimora::win32 {

// One instance per logon: a named mutex in the session's namespace marks the first instance,
// which lives as long as its process; a later start finds the first one's window by its title
// and sends it the show-panel message.
class MutexInstanceGuard : public InstanceGuard {
 public:
  // How long a second start waits for the first to handle its message before it ends all the
  // same: a first instance that hangs must not hang every later start.
  static constexpr std::chrono::milliseconds kDefaultAnswerWait{5000};

  // The identity and the title of the main window belong to the program and are used exactly
  // as given, since other copies of the program look for them.
  MutexInstanceGuard(const InstanceIdentity& identity, std::string main_window_title,
                     std::chrono::milliseconds answer_wait = kDefaultAnswerWait);
  ~MutexInstanceGuard() override;
  MutexInstanceGuard(const MutexInstanceGuard&) = delete;
  MutexInstanceGuard& operator=(const MutexInstanceGuard&) = delete;

  bool TryBecomeFirst() override;
  void SendShowPanel() override;
  // Until the main window is a Win32 window of its own, a hidden stand-in with its title
  // receives the message (see ShowPanelWindow). Call from the thread that runs the message
  // loop.
  void Listen(std::function<void()> on_show_panel) override;

 private:
  std::string mutex_name_;
  std::string window_title_;
  std::uint32_t message_;
  std::chrono::milliseconds answer_wait_;
  HANDLE mutex_ = nullptr;
  bool first_ = false;
  std::unique_ptr<ShowPanelWindow> window_;
};

}  // namespace tavimora::win32
