#include "platform/linux/stderr_debug_output.h"

#include <unistd.h>

#include <cerrno>
#include <string>

namespace tavimora::linux_platform {

void StderrDebugOutput::Write(std::string_view line) {
  std::string text;
  text.reserve(line.size() + 1);
  text.append(line);
  text += '\n';
  // A diagnostic that cannot be written is dropped; there is nowhere else to say so.
  while (::write(STDERR_FILENO, text.data(), text.size()) < 0 && errno == EINTR) {
  }
}

}  // namespace tavimora::linux_platform
