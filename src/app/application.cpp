#include "app/application.h"

#include "ui/exception_guard.h"

namespace tavimora {

bool Application::Start() {
  if (!guard_.TryBecomeFirst()) {
    SendToFirstInstance();
    return false;
  }
  if (command_.kind == CommandKind::kStatus) {
    outcome_ = NotRunningOutcome();
    return false;
  }
  bool created = false;
  RunGuarded(platform_.errors, [this, &created] {
    CreateWindows();
    created = true;
  });
  if (created && command_.kind != CommandKind::kShowPanel) {
    // Refused only while an error box of the start-up waits, and then nothing of the start
    // is over to act on.
    forms_.form1->HandleCommand(command_);
  }
  if (created && hotkeys_) forms_.form1->GrabHotkeysOnceStarted(*hotkeys_);
  return created;
}

void Application::SendToFirstInstance() {
  if (command_.kind == CommandKind::kShowPanel) {
    guard_.SendShowPanel();
    return;
  }
  outcome_ = OutcomeOfAnswer(command_, guard_.SendRequest(RequestText(command_)));
}

std::string Application::AnswerRequest(std::string_view line) {
  const std::optional<Command> command = ParseRequest(line);
  if (!command || !forms_.form1) return std::string(kRefusedAnswer);
  const std::optional<std::string> output = forms_.form1->HandleCommand(*command);
  return output ? AcceptedAnswer(*output) : std::string(kRefusedAnswer);
}

void Application::CreateWindows() {
  CreateForms(platform_, forms_);
  // A second start before this point finds nobody listening and ends all the same.
  guard_.ListenForRequests([this](std::string_view line) { return AnswerRequest(line); });
  guard_.Listen([this] { forms_.form1->HandleShowPanelMessage(); });
  forms_.form1->Show();
}

void Application::Quit() {
  if (forms_.form1) forms_.form1->RestoreGammaForExit();
  platform_.process.Exit(0);
}

}  // namespace tavimora
