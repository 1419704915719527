#pragma once

#include <windows.h>

#include <functional>

namespace tavimora::win32 {

// Whether this system tells other processes of the window in front through its window events.
// Windows does; Wine (8 at least) generates none of the events below, so a guard that waited
// for them would never wake: there the window in front can only be asked for.
bool SystemSendsFrontEvents();

// The system's window events about the window in front, heard out of context on the thread
// that makes this object, which must run a message loop; `on_event` is called from that loop
// at each event that tells of a change in front: another window in front, a window minimised
// or restored, the window in front moved or resized (its own frame, not its caret, the mouse
// cursor or a part inside it). The moves of the window in front are heard only from its own
// thread, followed from one window in front to the next, so that the moves of every caret and
// of the mouse cursor elsewhere wake nobody. The hooks end with the object.
class FrontEventHooks {
 public:
  explicit FrontEventHooks(std::function<void()> on_event);
  ~FrontEventHooks();
  FrontEventHooks(const FrontEventHooks&) = delete;
  FrontEventHooks& operator=(const FrontEventHooks&) = delete;

 private:
  static void CALLBACK Heard(HWINEVENTHOOK hook, DWORD event, HWND window, LONG object,
                             LONG child, DWORD thread, DWORD time);
  void Take(DWORD event, HWND window, LONG object, LONG child);
  void FollowMovesOf(HWND foreground);

  std::function<void()> on_event_;
  HWINEVENTHOOK foreground_hook_ = nullptr;
  HWINEVENTHOOK minimize_hook_ = nullptr;
  HWINEVENTHOOK location_hook_ = nullptr;  // of the window in front's thread
  DWORD location_thread_ = 0;
};

}  // namespace tavimora::win32
