#include "app/application.h"

#include "ui/exception_guard.h"

namespace tavimora {

bool Application::Start() {
  if (!guard_.TryBecomeFirst()) {
    guard_.SendShowPanel();
    return false;
  }
  bool created = false;
  RunGuarded(platform_.errors, [this, &created] {
    CreateWindows();
    created = true;
  });
  return created;
}

void Application::CreateWindows() {
  CreateForms(platform_, forms_);
  // A second start before this point finds nobody listening and ends all the same.
  guard_.Listen([this] { forms_.form1->HandleShowPanelMessage(); });
  forms_.form1->Show();
}

void Application::Quit() {
  if (forms_.form1) forms_.form1->RestoreGamma();
  platform_.process.Exit(0);
}

}  // namespace tavimora
