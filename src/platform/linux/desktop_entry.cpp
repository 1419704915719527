#include "platform/linux/desktop_entry.h"

namespace tavimora::linux_platform {

namespace {

// The length of the UTF-8 sequence that starts `text`, or 0 when it is not well-formed:
// no overlong forms, no surrogates, nothing beyond U+10FFFF.
std::size_t Utf8SequenceLength(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xbf;  // the range of the second byte
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    if (lead == 0xe0) low = 0xa0;
    if (lead == 0xed) high = 0x9f;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    if (lead == 0xf0) low = 0x90;
    if (lead == 0xf4) high = 0x8f;
  } else {
    return 0;
  }
  if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xbf) return 0;
  }
  return length;
}

}  // namespace

std::optional<std::string> WhyNoEntryCanStart(std::string_view program_path) {
  for (std::string_view rest = program_path; !rest.empty();) {
    const std::size_t length = Utf8SequenceLength(rest);
    if (length == 0) return "its path is not valid UTF-8 text";
    const auto c = static_cast<unsigned char>(rest.front());
    if ((c < 0x20 && c != '\n' && c != '\t' && c != '\r') || c == 0x7f) {
      return "its path holds a control character";
    }
    if (c == '%') return "its path holds a % sign";
    rest.remove_prefix(length);
  }
  return std::nullopt;
}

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
      case '\\':
        value += "\\\\";
        break;
      case '\n':
        value += "\\n";
        break;
      case '\t':
        value += "\\t";
        break;
      case '\r':
        value += "\\r";
        break;
      default:
        value += c;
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
         "Exec=" +
         ExecValueFor(program_path) +
         "\n"
         "Terminal=false\n"
         "X-GNOME-Autostart-enabled=true\n"
         "X-GNOME-Autostart-Delay=5\n";
}

}  // namespace tavimora::linux_platform
