/*
 * Lists the GDI display devices attached to the desktop, primary first, and caches their ids and
 * names; ramp calls look a device up by id and list again once when it is missing. Reads and
 * writes go through GdiGammaCalls. SetChangeHandler adds a hidden top-level window and a
 * desktop-switch hook that both call the handler, and StopListening removes them before any new
 * handler and at destruction.
 */
#include "platform/win32/gdi_display_gamma.h"

#include <wtsapi32.h>

#include <cwchar>
#include <iterator>
#include <utility>

#include "platform/win32/wide_text.h"

namespace tavimora::win32 {
namespace {

// "\\.\DISPLAY2" is display 2; a name of another form is numbered after its place in the list,
// beyond any device number.
DisplayId IdOfDevice(const wchar_t* name, DWORD index) {
  constexpr wchar_t kPrefix[] = L"\\\\.\\DISPLAY";
  constexpr std::size_t kPrefixLength = std::size(kPrefix) - 1;
  if (std::wcsncmp(name, kPrefix, kPrefixLength) == 0) {
    wchar_t* end = nullptr;
    const unsigned long number = std::wcstoul(name + kPrefixLength, &end, 10);
    // Only digits that end the name and give a number above zero count, so "\\.\DISPLAY0" and
    // "\\.\DISPLAY2a" take the fallback.
    if (end != name + kPrefixLength && *end == L'\0' && number > 0) return number;
  }
  // Device numbers fit in 32 bits, so starting at 2^32 keeps these apart: index 3 gives
  // 4294967299.
  return (DisplayId{1} << 32) + index;
}

// The hook's callback knows only its hook; the one display gamma listening per hook.
std::vector<std::pair<HWINEVENTHOOK, std::function<void()>*>>& DesktopSwitchListeners() {
  static std::vector<std::pair<HWINEVENTHOOK, std::function<void()>*>> listeners;
  return listeners;
}

}  // namespace

GdiDisplayGamma::~GdiDisplayGamma() {
  StopListening();
}

std::vector<DisplayId> GdiDisplayGamma::Displays() {
  devices_.clear();
  const std::vector<GdiGammaCalls::Device> listed = calls_.ListDevices();
  // Indexes count every listed device, attached or not, so a fallback id follows the system's full
  // list.
  for (DWORD index = 0; index < listed.size(); ++index) {
    const GdiGammaCalls::Device& device = listed[index];
    if (!(device.state & DISPLAY_DEVICE_ATTACHED_TO_DESKTOP)) continue;
    Device known{IdOfDevice(device.name.c_str(), index), device.name};
    // The primary is moved to the front, making it the first id returned.
    if (device.state & DISPLAY_DEVICE_PRIMARY_DEVICE) {
      devices_.insert(devices_.begin(), std::move(known));
    } else {
      devices_.push_back(std::move(known));
    }
  }
  std::vector<DisplayId> ids;
  for (const Device& known : devices_) ids.push_back(known.id);
  return ids;
}

std::optional<std::wstring> GdiDisplayGamma::DeviceName(DisplayId display) {
  // The first pass looks in the cached list; if the id is absent, one fresh listing and a second
  // look, then nothing.
  for (int pass = 0; pass < 2; ++pass) {
    for (const Device& listed : devices_) {
      if (listed.id == display) return listed.name;
    }
    if (pass == 0) Displays();
  }
  return std::nullopt;
}

// As last listed: a name costs no listing of its own.
std::string GdiDisplayGamma::NameOf(DisplayId display) {
  for (const Device& listed : devices_) {
    if (listed.id == display) return WideToUtf8(listed.name);
  }
  return {};
}

bool GdiDisplayGamma::ReadRamp(DisplayId display, GammaRamp& ramp) {
  const std::optional<std::wstring> device = DeviceName(display);
  // An unknown display counts as a failed read and is reported like one.
  const bool read = device && calls_.GetRamp(*device, ramp);
  ReportFailure(!read, read_failure_said_,
                "Could not read the display's gamma ramp: the filter cannot change the colours "
                "of the screen.");
  return read;
}

bool GdiDisplayGamma::SetRamp(DisplayId display, const GammaRamp& ramp) {
  const std::optional<std::wstring> device = DeviceName(display);
  bool set = false;
  if (device) {
    set = calls_.SetRamp(*device, ramp);
  }
  return set;
}

bool GdiDisplayGamma::MayHaveResetRamps(UINT message, WPARAM wparam) {
  switch (message) {
    case WM_DISPLAYCHANGE:
      return true;
    case WM_POWERBROADCAST:
      // Every resume is told as "automatic", one that a user woke also as "suspend".
      return wparam == PBT_APMRESUMEAUTOMATIC;
    case WM_WTSSESSION_CHANGE:
      // Back at the session's own desktop after the lock screen or another session had it.
      return wparam == WTS_SESSION_UNLOCK || wparam == WTS_CONSOLE_CONNECT ||
             wparam == WTS_REMOTE_CONNECT;
    default:
      return false;
  }
}

void GdiDisplayGamma::SetChangeHandler(std::function<void()> changed) {
  // Old listeners go first, so only one handler is wired at a time; an empty handler leaves
  // nothing listening.
  StopListening();
  changed_ = std::move(changed);
  if (!changed_) return;
  // Broadcasts reach top-level windows only.
  change_listener_ = std::make_unique<MessageWindow>(
      MessageWindow::Kind::kTopLevel, [this](UINT message, WPARAM wparam, LPARAM, LRESULT&) {
        if (MayHaveResetRamps(message, wparam)) changed_();
        return false;  // the system's own handling goes on
      });
  // Session notices need a window; if it could not be made, only the desktop hook is tried.
  if (change_listener_->Handle() != nullptr) {
    session_notices_ =
        WTSRegisterSessionNotification(change_listener_->Handle(), NOTIFY_FOR_THIS_SESSION);
  }
  // Told through this thread's message loop, after the switch.
  desktop_switch_hook_ = SetWinEventHook(EVENT_SYSTEM_DESKTOPSWITCH, EVENT_SYSTEM_DESKTOPSWITCH,
                                         nullptr, DesktopSwitched, 0, 0, WINEVENT_OUTOFCONTEXT);
  if (desktop_switch_hook_ != nullptr) {
    // The shared list holds a pointer to this object's changed_; StopListening takes it out, at
    // the latest in the destructor.
    DesktopSwitchListeners().emplace_back(desktop_switch_hook_, &changed_);
  }
}

void CALLBACK GdiDisplayGamma::DesktopSwitched(HWINEVENTHOOK hook, DWORD event, HWND, LONG, LONG,
                                               DWORD, DWORD) {
  if (event != EVENT_SYSTEM_DESKTOPSWITCH) return;
  for (const auto& [listening, changed] : DesktopSwitchListeners()) {
    // The first entry for this hook is called; an empty handler is passed over.
    if (listening == hook && *changed) {
      (*changed)();
      return;
    }
  }
}

void GdiDisplayGamma::StopListening() {
  if (desktop_switch_hook_ != nullptr) {
    UnhookWinEvent(desktop_switch_hook_);
    // The match reads desktop_switch_hook_, so the entry is erased before the member is cleared.
    std::erase_if(DesktopSwitchListeners(),
                  [this](const auto& listener) { return listener.first == desktop_switch_hook_; });
    desktop_switch_hook_ = nullptr;
  }
  // Unregistered only if registration succeeded, and before the window it named is destroyed
  // below.
  if (session_notices_ && change_listener_) {
    WTSUnRegisterSessionNotification(change_listener_->Handle());
  }
  session_notices_ = false;
  change_listener_.reset();
}

void GdiDisplayGamma::ReportFailure(bool failed, SayOnce& said, const char* line) {
  // Success rearms the report: fail, fail, succeed, fail writes the line twice.
  if (!failed) {
    said.Rearm();
  } else if (said.Now()) {
    debug_.Write(line);
  }
}

}  // namespace tavimora::win32
