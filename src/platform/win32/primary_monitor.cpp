/*
 * Finds the primary monitor's rectangle, device name, handle and display scale, and later checks
 * whether a kept record still describes that monitor.
 */
#include "platform/win32/primary_monitor.h"

#include <shellscalingapi.h>

namespace tavimora::win32 {

namespace {

HMONITOR PrimaryHandle() {
  // The primary monitor's top-left is (0, 0), so the monitor holding that point is the primary
  // one.
  return MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
}

bool MonitorInfo(HMONITOR monitor, MONITORINFOEXW& info) {
  info = {};
  info.cbSize = sizeof info;
  return monitor != nullptr && GetMonitorInfoW(monitor, &info);
}

PrimaryMonitor PlaceOf(HMONITOR monitor) {
  PrimaryMonitor primary;
  MONITORINFOEXW info;
  if (MonitorInfo(monitor, info)) {
    primary.rect = info.rcMonitor;
    primary.device = info.szDevice;
    primary.handle = monitor;
  } else {
    // Without monitor information, the rectangle falls back to the screen's size at the origin,
    // the device stays empty and the handle stays null.
    primary.rect = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  }
  return primary;
}

}  // namespace

bool IsStillPrimary(const PrimaryMonitor& known) {
  MONITORINFOEXW info;
  return MonitorInfo(known.handle, info) && (info.dwFlags & MONITORINFOF_PRIMARY) != 0 &&
         EqualRect(&info.rcMonitor, &known.rect) && known.device == info.szDevice;
}

PrimaryMonitor QueryPrimaryMonitor() {
  const HMONITOR monitor = PrimaryHandle();
  PrimaryMonitor primary = PlaceOf(monitor);
  UINT dpi_x = 0, dpi_y = 0;
  // The horizontal effective DPI sets the scale, so 144 gives 1.5; failing that, the system DPI
  // does.
  if (monitor != nullptr && GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpi_x, &dpi_y) == S_OK) {
    primary.scale = ScaleOfDpi(dpi_x);
  } else {
    primary.scale = ScaleOfDpi(GetDpiForSystem());
  }
  return primary;
}

}  // namespace tavimora::win32
