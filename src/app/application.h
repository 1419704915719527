#pragma once

#include "platform/instance_guard.h"
#include "platform/platform.h"
#include "ui/forms.h"

namespace tavimora {

// The process's start and end around the event loop: one instance per user and session,
// the two windows in their order, and the way out that restores the display.
class Application {
 public:
  Application(Platform& platform, InstanceGuard& guard) : platform_(platform), guard_(guard) {}

  // Runs everything up to the event loop. False when the process must end now with status 0:
  // in a second instance, which has asked the first to open its panel, and after an error
  // that stopped the creation of the windows, once it has been shown (a process without
  // windows would only hold the lock against the next start).
  bool Start();

  // Ending on the system's request: the captured ramp goes back, the process ends with 0.
  void Quit();

  TForm1* Form1() { return forms_.form1.get(); }

 private:
  void CreateWindows();

  Platform& platform_;
  InstanceGuard& guard_;
  Forms forms_;
};

}  // namespace tavimora
