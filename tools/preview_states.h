#pragma once

// The two windows in named states, reached the way the running program reaches them: the
// program itself runs on the in-memory platform and its own handlers show the panels, the
// filter looks and the level display. Used by the render tool and the front end's tests.

#include <memory>
#include <string>
#include <vector>

#include "filter/level_conversions.h"
#include "platform/sim/sim_platform.h"
#include "ui/unit1.h"
#include "ui/unit2.h"

namespace tavimora::preview {

// The level the panels' dial shows in the states that show it.
inline constexpr int kPanelLevel = 40;

inline const std::vector<std::string>& StateNames() {
  static const std::vector<std::string> names = {
      "ball",     "mini-on", "mini-off", "full",     "full-card",
      "level-0",  "level-25", "level-50", "level-100"};
  return names;
}

// The program after start-up: ball at rest, both windows built, the level display empty.
class Program {
 public:
  Program() {
    form1_ = std::make_unique<TForm1>(sim_.platform);
    form2_ = CreateForm2(sim_.windows);
    form1_->AttachForm2(*form2_);
    form1_->Show();
  }

  TForm1& Form1() { return *form1_; }
  TForm2& Form2() { return *form2_; }

  // Puts the windows into the named state and returns the scene that shows it, or nullptr
  // for a name that is not a state.
  scene::Scene* Apply(const std::string& state) {
    TForm1& f = *form1_;
    if (state == "ball") return f.dxScene1.get();
    if (state == "mini-on" || state == "mini-off") {
      f.dxScene1MouseMove();  // the pointer over the ball slides the mini panel out
      if (state == "mini-off") f.ShowFilterOffLook();
      return f.dxScene1.get();
    }
    if (state == "full" || state == "full-card") {
      f.TrackBar1->SetValue(static_cast<float>(LevelToDial(kPanelLevel)));
      // A right-button press on the tray icon opens the panel with the options card.
      f.TrayIcon1MouseDown(state == "full" ? scene::MouseButton::Left
                                           : scene::MouseButton::Right);
      return f.dxScene1.get();
    }
    const std::string level_prefix = "level-";
    if (state.rfind(level_prefix, 0) == 0) {
      const int level = std::stoi(state.substr(level_prefix.size()));
      f.ShowLevelDisplay(level, LevelToDial(level), true);
      return form2_->dxscn1.get();
    }
    return nullptr;
  }

 private:
  sim::SimPlatform sim_;
  std::unique_ptr<TForm1> form1_;
  std::unique_ptr<TForm2> form2_;
};

}  // namespace tavimora::preview
