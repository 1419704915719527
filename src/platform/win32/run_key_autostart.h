#pragma once

#include <memory>
#include <string>

#include "platform/autostart.h"
#include "platform/debug_output.h"

namespace tavimora::win32 {

// Starting at logon through the value "tavimora" of the current user's Run key, which holds
// the program's path in quotes: unquoted, the system would cut a path with spaces at the
// first one and start another program, or none.
class RunKeyAutostart : public Autostart {
 public:
  static constexpr const char* kRunKeyPath = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
  static constexpr const char* kValueName = "tavimora";

  explicit RunKeyAutostart(DebugOutput& debug) : debug_(debug) {}

  // In UTF-8, whatever the characters of the path.
  std::string ProgramPath() override;
  std::unique_ptr<RunKey> OpenRunKey() override;

 private:
  DebugOutput& debug_;
};

}  // namespace tavimora::win32
