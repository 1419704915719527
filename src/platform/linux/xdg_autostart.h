#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/autostart.h"
#include "platform/debug_output.h"

namespace tavimora::linux_platform {

// The program's path as the link /proc/self/exe names it. Once the running file has been
// replaced, as a package upgrade replaces it, the link reads "<path> (deleted)"; the new
// file at <path> is the program to start next time.
std::string ProgramPathFromExeLink(const std::filesystem::path& link_target);

// Starting at login through <config home>/autostart/tavimora.desktop, which desktops that
// follow the XDG autostart rules run when the user logs in.
class XdgAutostart : public Autostart {
 public:
  // The folder $XDG_CONFIG_HOME/autostart.
  explicit XdgAutostart(DebugOutput& debug);
  XdgAutostart(std::filesystem::path folder, DebugOutput& debug);

  std::string ProgramPath() override;
  std::unique_ptr<RunKey> OpenRunKey() override;

  std::filesystem::path EntryPath() const { return folder_ / "tavimora.desktop"; }

 private:
  std::filesystem::path folder_;
  DebugOutput& debug_;
};

}  // namespace tavimora::linux_platform
