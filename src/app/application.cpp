#include "app/application.h"

#include <utility>

#include "ui/exception_guard.h"

namespace tavimora {

std::optional<CommandOutcome> HandOverToRunningCopy(InstanceGuard& guard, const Command& command) {
  if (!guard.TryBecomeFirst()) {
    return OutcomeOfAnswer(command, guard.SendRequest(RequestText(command)));
  }
  if (command.kind == CommandKind::kStatus) return NotRunningOutcome();
  return std::nullopt;
}

bool Application::Start() {
  if (auto outcome = HandOverToRunningCopy(guard_, command_)) {
    outcome_ = std::move(*outcome);
    return false;
  }
  bool created = false;
  RunGuarded(platform_.errors, [this, &created] {
    CreateWindows();
    created = true;
  });
  // The box of the error does not hold the start up: the process ends once it is read.
  if (!created) platform_.errors.WaitUntilClosed();
  if (created && command_.kind != CommandKind::kShowPanel) {
    forms_.form1->HandleCommand(command_);
  }
  if (created && hotkeys_) forms_.form1->GrabHotkeysOnceStarted(*hotkeys_);
  return created;
}

std::string Application::AnswerRequest(std::string_view line) {
  const std::optional<Command> command = ParseRequest(line);
  if (!command || !forms_.form1) return std::string(kRefusedAnswer);
  // The panel comes forward at any time, as a click on the tray icon brings it.
  if (command->kind == CommandKind::kShowPanel) {
    forms_.form1->HandleShowPanelMessage();
    return AcceptedAnswer({});
  }
  const std::optional<std::string> output = forms_.form1->HandleCommand(*command);
  return output ? AcceptedAnswer(*output) : std::string(kRefusedAnswer);
}

void Application::CreateWindows() {
  CreateForms(platform_, forms_);
  // A second start before this point finds nobody listening and ends all the same.
  guard_.Listen([this](std::string_view line) { return AnswerRequest(line); });
  forms_.form1->Show();
}

void Application::Quit() {
  if (forms_.form1) forms_.form1->RestoreGammaForExit();
  platform_.process.Exit(0);
}

}  // namespace tavimora
