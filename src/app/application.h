#pragma once

#include <memory>

#include "platform/instance_guard.h"
#include "platform/platform.h"
#include "ui/unit1.h"
#include "ui/unit2.h"

namespace tavimora {

// The process's start and end around the event loop: one instance per user and session,
// the two windows in their order, and the way out that restores the display.
class Application {
 public:
  Application(Platform& platform, InstanceGuard& guard) : platform_(platform), guard_(guard) {}

  // Runs everything up to the event loop. False in a second instance, which has asked the
  // first to open its panel and must end now with status 0.
  bool Start();

  // Ending on the system's request: the captured ramp goes back, the process ends with 0.
  void Quit();

  TForm1* Form1() { return form1_.get(); }
  TForm2* Form2() { return form2_.get(); }

 private:
  void CreateWindows();

  Platform& platform_;
  InstanceGuard& guard_;
  std::unique_ptr<TForm1> form1_;
  std::unique_ptr<TForm2> form2_;
};

}  // namespace tavimora
