#include "platform/linux/session_bus.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/linux/xdg_paths.h"

namespace tavimora::linux_platform {
namespace {

// A value in a D-Bus address keeps only these bytes as they are; the rest are %XX.
bool PlainInAddress(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' ||
         c == '_' || c == '/' || c == '.' || c == '*';
}

std::string AddressValue(const std::string& text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string value;
  for (const unsigned char c : text) {
    if (PlainInAddress(c)) {
      value += static_cast<char>(c);
    } else {
      value += {'%', kHex[c >> 4], kHex[c & 0xf]};
    }
  }
  return value;
}

// Whether `path` is a socket the current user owns: where another user's socket stands, the
// program would talk to that user's services.
bool IsOwnSocket(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode) &&
         status.st_uid == ::getuid();
}

}  // namespace

std::string SessionBusAddress() {
  if (const char* named = std::getenv("DBUS_SESSION_BUS_ADDRESS"); named && *named) return named;
  if (const auto runtime = RuntimeDir()) {
    const std::string socket = (*runtime / "bus").string();
    if (IsOwnSocket(socket)) return "unix:path=" + AddressValue(socket);
  }
  // The library answers at once that there is no bus rather than launching one (an empty
  // address counts as none given).
  return "disabled:";
}

void NameTheSessionBus() {
  setenv("DBUS_SESSION_BUS_ADDRESS", SessionBusAddress().c_str(), 1);
}

}  // namespace tavimora::linux_platform
