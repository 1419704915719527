#include "platform/win32/primary_monitor.h"

#include <shellscalingapi.h>

namespace tavimora::win32 {

namespace {

HMONITOR PrimaryHandle() {
  return MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
}

PrimaryMonitor PlaceOf(HMONITOR monitor) {
  PrimaryMonitor primary;
  MONITORINFOEXW info{};
  info.cbSize = sizeof info;
  if (monitor != nullptr && GetMonitorInfoW(monitor, &info)) {
    primary.rect = info.rcMonitor;
    primary.device = info.szDevice;
  } else {
    primary.rect = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  }
  return primary;
}

}  // namespace

PrimaryMonitor QueryPrimaryPlace() {
  return PlaceOf(PrimaryHandle());
}

PrimaryMonitor QueryPrimaryMonitor() {
  const HMONITOR monitor = PrimaryHandle();
  PrimaryMonitor primary = PlaceOf(monitor);
  UINT dpi_x = 0, dpi_y = 0;
  if (monitor != nullptr && GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpi_x, &dpi_y) == S_OK) {
    primary.scale = ScaleOfDpi(dpi_x);
  } else {
    primary.scale = ScaleOfDpi(GetDpiForSystem());
  }
  return primary;
}

}  // namespace tavimora::win32
