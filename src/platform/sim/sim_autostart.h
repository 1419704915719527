#pragma once

#include <optional>
#include <string>

#include "platform/autostart.h"

namespace tavimora::sim {

class SimAutostart : public Autostart {
 public:
  std::string ProgramPath() override { return program_path; }
  std::unique_ptr<RunKey> OpenRunKey() override;
  std::optional<bool> UserChoice() override { return user_choice; }

  std::string program_path = "/opt/tavimora/bin/tavimora";
  std::optional<std::string> entry;  // the program the system starts at login, if any
  bool open_fails = false;
  std::optional<std::string> set_fails;  // the reason SetEntry gives, if it fails
  // The user's on or off in the system's own start-up list, if the user chose there.
  std::optional<bool> user_choice;
  int marked_on = 0;  // how often the program marked it on there
};

}  // namespace tavimora::sim
