#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/wall_clock.h"
#include "platform/win32/message_window.h"

namespace tavimora::win32 {

// The calendar clock of Windows and its time zone. The zone's place comes from a table made at
// build time (the zone's key name, through CLDR's mapping, to a zone of the time zone database
// and its coordinates), else from the user's country. A hidden top-level window hears the
// broadcasts of a clock or zone set and of waking from sleep.
class Win32WallClock : public WallClock {
 public:
  Win32WallClock();

  std::int64_t Now() override;
  LocalTime ToLocal(std::int64_t utc_seconds) override;
  SystemZone Zone() override;
  std::unique_ptr<ChangeNotices> NotifyTimeJumps(std::function<void()> on_jump) override;

 private:
  bool HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);

  NoticeList jumps_;
  std::unique_ptr<MessageWindow> window_;
};

// The tz database zone and place of a Windows zone's key name, from the built-in table.
struct WindowsZonePlace {
  const wchar_t* key;
  const char* zone;
  double latitude, longitude;
};
const WindowsZonePlace* FindWindowsZone(const std::wstring& key);

// Whether a broadcast tells of a change that a wait for a calendar moment may have missed.
bool IsTimeJumpMessage(UINT message, WPARAM wparam, LPARAM lparam);

}  // namespace tavimora::win32
