#pragma once

// The two windows in named states, reached the way the running program reaches them: the
// program itself runs on the in-memory platform and its own handlers show the panels, the
// filter looks and the level display. Used by the render tool and the front end's tests.

#include <memory>
#include <string>
#include <vector>

#include "filter/level_conversions.h"
#include "platform/sim/sim_platform.h"
#include "ui/forms.h"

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
    CreateForms(sim_.platform, forms_);
    forms_.form1->Show();
  }

  TForm1& Form1() { return *forms_.form1; }
  TForm2& Form2() { return *forms_.form2; }

  // Puts the windows into the named state and returns the scene that shows it, or nullptr
  // for a name that is not a state.
  scene::Scene* Apply(const std::string& state) {
    TForm1& f = *forms_.form1;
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
      return forms_.form2->dxscn1.get();
    }
    return nullptr;
  }

 private:
  sim::SimPlatform sim_;
  Forms forms_;
};

}  // namespace tavimora::preview
