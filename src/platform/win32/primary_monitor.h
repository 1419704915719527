#pragma once

#include <windows.h>

namespace tavimora::win32 {

// The program lays its windows out in 96-DPI pixels on the primary monitor; the system
// works in each monitor's physical pixels (the process is per-monitor DPI aware).
struct PrimaryMonitor {
  RECT rect{};       // physical pixels; the primary monitor's top-left is (0, 0)
  double scale = 1;  // physical pixels per program pixel: 1.5 at 150 %
};

PrimaryMonitor QueryPrimaryMonitor();

// The scale that goes with a DPI value (96 is 100 %).
inline double ScaleOfDpi(unsigned dpi) {
  return dpi > 0 ? dpi / 96.0 : 1.0;
}

}  // namespace tavimora::win32
