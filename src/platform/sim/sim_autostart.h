#pragma once

#include <optional>
#include <string>

#include "platform/autostart.h"

namespace tavimora::sim {

class SimAutostart : public Autostart {
 public:
  std::string ProgramPath() override { return program_path; }
  std::unique_ptr<RunKey> OpenRunKey() override;

  std::string program_path = "/opt/tavimora/bin/tavimora";
  std::optional<std::string> entry;  // the program the system starts at login, if any
  bool open_fails = false;
  std::optional<std::string> set_fails;  // the reason SetEntry gives, if it fails
};

}  // namespace tavimora::sim
