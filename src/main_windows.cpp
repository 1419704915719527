// The Windows program, as far as it goes today: one instance per logon, kept by the same
// guard the full program will use. The windows, renderer and tray are not built for Windows
// yet, so instead of running a filter that could not be seen or ended, the first start says
// so; a later start brings that notice forward, as it will bring the full panel.
#include <windows.h>

#include "app/instance_names.h"
#include "platform/win32/mutex_instance_guard.h"
#include "ui/unit1_layout.h"

namespace {

constexpr const wchar_t* kNoticeTitle = L"Tavimora";

void BringNoticeForward() {
  // The notice is a message box: the system's dialog class, with the title given above.
  if (HWND notice = FindWindowW(L"#32770", kNoticeTitle)) SetForegroundWindow(notice);
}

}  // namespace

int main() {
  using namespace tavimora;
  win32::MutexInstanceGuard guard(kInstanceIdentity, kForm1Caption);
  if (!guard.TryBecomeFirst()) {
    guard.SendShowPanel();
    return 0;
  }
  guard.Listen(BringNoticeForward);
  MessageBoxW(nullptr,
              L"This build of Tavimora holds the filter's program layer and its Windows "
              L"services, but not yet its windows, so it has nothing to show and ends when "
              L"you close this message.\n\nUse the Linux build to run the filter for now.",
              kNoticeTitle, MB_OK | MB_ICONINFORMATION);
  return 0;
}
