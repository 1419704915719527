#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/autostart.h"
#include "platform/debug_output.h"

namespace tavimora::win32 {

// Starting at logon through the value "tavimora" of the current user's Run key, which holds
// the program's path in quotes: unquoted, the system would cut a path with spaces at the
// first one and start another program, or none. The user's own on or off from Task Manager
// or Settings lies beside it, in the value of the same name under StartupApproved\Run: twelve
// bytes whose first is even for on (2, 6) and odd for off (3, 7), followed by when it was
// turned off. Without that value Windows starts the program.
class RunKeyAutostart : public Autostart {
 public:
  static constexpr const char* kRunKeyPath = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
  static constexpr const char* kStartupApprovedPath =
      "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";
  static constexpr const char* kValueName = "tavimora";

  explicit RunKeyAutostart(DebugOutput& debug) : debug_(debug) {}

  // In UTF-8, whatever the characters of the path.
  std::string ProgramPath() override;
  std::unique_ptr<RunKey> OpenRunKey() override;
  std::optional<bool> UserChoice() override;

 private:
  DebugOutput& debug_;
};

}  // namespace tavimora::win32
