#pragma once

#include <windows.h>

#include <string>

namespace tavimora::win32 {

// The program lays its windows out in 96-DPI pixels on the primary monitor; the system
// works in each monitor's physical pixels (the process is per-monitor DPI aware).
struct PrimaryMonitor {
  RECT rect{};          // physical pixels; the primary monitor's top-left is (0, 0)
  double scale = 1;     // physical pixels per program pixel: 1.5 at 150 %
  std::wstring device;  // "\\.\DISPLAY1": which monitor is primary, when two are alike
  HMONITOR handle = nullptr;  // as found; a handle says nothing of the place by itself

  bool operator==(const PrimaryMonitor& other) const {
    return EqualRect(&rect, &other.rect) && device == other.device && scale == other.scale;
  }
};

PrimaryMonitor QueryPrimaryMonitor();
// Whether the monitor `known` names is still the primary one, at the same place, under the
// same device name: one call, where finding the primary monitor anew takes two. Its scale is
// left out.
bool IsStillPrimary(const PrimaryMonitor& known);

// The scale that goes with a DPI value (96 is 100 %).
inline double ScaleOfDpi(unsigned dpi) {
  return dpi > 0 ? dpi / 96.0 : 1.0;
}

}  // namespace tavimora::win32
