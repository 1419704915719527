#include "app/application.h"

#include "app/exception_guard.h"

namespace tavimora {

bool Application::Start() {
  if (!guard_.TryBecomeFirst()) {
    guard_.SendShowPanel();
    return false;
  }
  RunGuarded(platform_.errors, [this] { CreateWindows(); });
  return true;
}

void Application::CreateWindows() {
  form1_ = std::make_unique<TForm1>(platform_);
  form2_ = CreateForm2(platform_.windows);
  form1_->AttachForm2(*form2_);
  // A second start before this point finds nobody listening and ends all the same.
  guard_.Listen([this] { form1_->HandleShowPanelMessage(); });
  form1_->Show();
}

void Application::Quit() {
  if (form1_) form1_->RestoreGamma();
  platform_.process.Exit(0);
}

}  // namespace tavimora
