#pragma once

#include <optional>

#include "app/command_line.h"
#include "platform/global_hotkeys.h"
#include "platform/instance_guard.h"
#include "platform/platform.h"
#include "ui/forms.h"

namespace tavimora {

// The part of a start that needs neither the desktop nor a window: while another copy runs,
// this start hands it its request, and --status ends here when none runs. What to print and
// the status to end with when the start ends here; nothing when this start is the first and
// goes on (asked again then, nothing changes).
std::optional<CommandOutcome> HandOverToRunningCopy(InstanceGuard& guard, const Command& command);

// The process's start and end around the event loop: one instance per user and session,
// the two windows in their order, and the way out that restores the display.
class Application {
 public:
  // `command` is what this start was asked to do: by default, what a start without options
  // does.
  // `hotkeys`, where the platform has them, lends the combinations of the settings.
  Application(Platform& platform, InstanceGuard& guard, Command command = {},
              GlobalHotkeys* hotkeys = nullptr)
      : platform_(platform), guard_(guard), command_(command), hotkeys_(hotkeys) {}

  // Runs everything up to the event loop. False when the process must end now, as Outcome()
  // says: in a second instance, which has asked the first to open its panel or to act on the
  // command; for --status when no instance runs; and after an error that stopped the creation
  // of the windows, once it has been shown (a process without windows would only hold the
  // lock against the next start). The first instance acts on its own command once it is up.
  bool Start();

  // What the process prints and its exit status when Start() returned false.
  const CommandOutcome& Outcome() const { return outcome_; }

  // Ending on the system's request: the captured ramp goes back, the process ends with 0.
  void Quit();

  TForm1* Form1() { return forms_.form1.get(); }

 private:
  void CreateWindows();
  // A request from a later start: its answer.
  std::string AnswerRequest(std::string_view line);

  Platform& platform_;
  InstanceGuard& guard_;
  Command command_;
  GlobalHotkeys* hotkeys_;
  CommandOutcome outcome_;
  Forms forms_;
};

}  // namespace tavimora
