#include "platform/linux/desktop_entry.h"

namespace tavimora::linux_platform {

std::string ExecValueFor(std::string_view program_path) {
  // Three layers, innermost first: %% keeps a percent sign from being read as a field code;
  // inside double quotes " ` $ and \ take a backslash; then the desktop file's own string
  // escaping doubles every backslash once more and spells out line breaks and tabs.
  std::string argument = "\"";
  for (const char c : program_path) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') argument += '\\';
    argument += c;
    if (c == '%') argument += '%';
  }
  argument += '"';

  std::string value;
  for (const char c : argument) {
    switch (c) {
      case '\\': value += "\\\\"; break;
      case '\n': value += "\\n"; break;
      case '\t': value += "\\t"; break;
      case '\r': value += "\\r"; break;
      default: value += c;
    }
  }
  return value;
}

std::string AutostartEntryFor(std::string_view program_path) {
  return "# Written by Tavimora while its start-at-login switch is on. The delay lets the\n"
         "# desktop's tray come up before the program adds its icon.\n"
         "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=Tavimora\n"
         "Comment=Warms and dims the whole screen\n"
         "Exec=" + ExecValueFor(program_path) + "\n"
         "Terminal=false\n"
         "X-GNOME-Autostart-enabled=true\n"
         "X-GNOME-Autostart-Delay=5\n";
}

}  // namespace tavimora::linux_platform
