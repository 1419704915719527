#include "platform/win32/front_event_hooks.h"

#include <algorithm>
#include <vector>

namespace tavimora::win32 {

namespace {

// The hooks of this thread: the events come without a context, on the thread that took them.
thread_local std::vector<FrontEventHooks*> live_hooks;

HWINEVENTHOOK Hook(DWORD first, DWORD last, WINEVENTPROC procedure, DWORD process = 0,
                   DWORD thread = 0) {
  return SetWinEventHook(first, last, nullptr, procedure, process, thread, WINEVENT_OUTOFCONTEXT);
}

// Whether one event tells of a change in front. `foreground` is asked only for the moves of a
// window's frame, which are few beside those of carets and the cursor.
bool IsFrontEvent(DWORD event, HWND window, LONG object, LONG child,
                  const std::function<HWND()>& foreground) {
  switch (event) {
    case EVENT_SYSTEM_FOREGROUND:
    case EVENT_SYSTEM_MINIMIZESTART:
    case EVENT_SYSTEM_MINIMIZEEND:
      return true;
    case EVENT_OBJECT_LOCATIONCHANGE:
      return object == OBJID_WINDOW && child == CHILDID_SELF && window != nullptr &&
             window == foreground();
    default:
      return false;
  }
}

}  // namespace

bool SystemSendsFrontEvents() {
  return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") == nullptr;
}

FrontEventHooks::FrontEventHooks(std::function<void()> on_event) : on_event_(std::move(on_event)) {
  live_hooks.push_back(this);
  foreground_hook_ = Hook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, Heard);
  minimize_hook_ = Hook(EVENT_SYSTEM_MINIMIZESTART, EVENT_SYSTEM_MINIMIZEEND, Heard);
  FollowMovesOf(GetForegroundWindow());
}

FrontEventHooks::~FrontEventHooks() {
  for (HWINEVENTHOOK hook : {foreground_hook_, minimize_hook_, location_hook_}) {
    if (hook != nullptr) UnhookWinEvent(hook);
  }
  std::erase(live_hooks, this);
}

void CALLBACK FrontEventHooks::Heard(HWINEVENTHOOK hook, DWORD event, HWND window, LONG object,
                                     LONG child, DWORD, DWORD) {
  // A handler called from here may end the hooks; the list is looked at again for each.
  const std::vector<FrontEventHooks*> owners = live_hooks;
  for (FrontEventHooks* owner : owners) {
    if (std::find(live_hooks.begin(), live_hooks.end(), owner) == live_hooks.end()) continue;
    if (hook == owner->foreground_hook_ || hook == owner->minimize_hook_ ||
        hook == owner->location_hook_) {
      owner->Take(event, window, object, child);
    }
  }
}

void FrontEventHooks::Take(DWORD event, HWND window, LONG object, LONG child) {
  if (!IsFrontEvent(event, window, object, child, [] { return GetForegroundWindow(); })) return;
  if (event == EVENT_SYSTEM_FOREGROUND) FollowMovesOf(window);
  // The listener may end these hooks, and with them `on_event_`, while it runs.
  const std::function<void()> on_event = on_event_;
  on_event();
}

void FrontEventHooks::FollowMovesOf(HWND foreground) {
  DWORD process = 0;
  const DWORD thread = foreground != nullptr ? GetWindowThreadProcessId(foreground, &process) : 0;
  if (thread == location_thread_ && location_hook_ != nullptr) return;
  if (location_hook_ != nullptr) UnhookWinEvent(location_hook_);
  location_hook_ = nullptr;
  location_thread_ = thread;
  // No window in front, or one already gone: the next one in front is followed.
  if (thread == 0) return;
  location_hook_ =
      Hook(EVENT_OBJECT_LOCATIONCHANGE, EVENT_OBJECT_LOCATIONCHANGE, Heard, process, thread);
}

}  // namespace tavimora::win32
