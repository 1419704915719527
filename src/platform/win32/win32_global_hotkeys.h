#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "platform/global_hotkeys.h"
#include "platform/win32/message_window.h"

namespace tavimora::win32 {

// Combinations taken with RegisterHotKey on a message-only window of their own, made at the
// first Grab. The system repeats WM_HOTKEY while the key is held (no MOD_NOREPEAT), but tells
// of no release: while a combination is held, a short timer looks at its key
// (GetAsyncKeyState) and reports the release once the key is up.
class Win32GlobalHotkeys : public GlobalHotkeys {
 public:
  Win32GlobalHotkeys();
  ~Win32GlobalHotkeys() override;

  std::unique_ptr<HotkeyGrab> Grab(const KeyCombination& combination,
                                   std::function<void()> on_press, std::function<void()> on_release,
                                   std::string& why_not) override;

  // The window that receives WM_HOTKEY; null before the first Grab.
  HWND Window() const { return window_ ? window_->Handle() : nullptr; }

 private:
  struct Taken;
  class Grabbed;
  bool OnMessage(UINT message, WPARAM wparam);
  void LookForReleases();

  std::unique_ptr<MessageWindow> window_;
  std::vector<Taken*> taken_;
  int next_id_ = 1;
};

// The virtual-key code of one of the program's key names (see KeyCombination); 0 for none.
UINT VirtualKeyOf(const std::string& key);

}  // namespace tavimora::win32
