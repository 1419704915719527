#pragma once

#include <cstdio>
#include <string>

namespace tavimora {

// A diagnostic line formatted printf-style, as the program's log lines are written.
template <typename... Args>
std::string DebugFormat(const char* format, Args... args) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, format, args...);
  return buffer;
}

}  // namespace tavimora
