#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/sim/sim_platform.h"
#include "settings/config_store.h"
#include "ui/forms.h"

namespace tavimora {

// The program started on the in-memory platform: Form1 created, Form2 created, Form1 shown.
class Form1Test : public testing::Test {
 protected:
  // Stores a saved level before the start; call before Start().
  void SavePos(std::int32_t level) { Config()["pos"] = {ValueType::Dword, level, {}}; }
  sim::SimSettingsStore::Key& Config() { return sim.settings.keys[kConfigKey]; }

  void Start() {
    CreateForms(sim.platform, forms);
    form = forms.form1.get();
    form2 = forms.form2.get();
    form->Show();
  }

  sim::SimWindow& Window1() { return *sim.windows.FindWindow("TavimoraForm"); }
  int Left() { return Window1().left; }
  int Top() { return Window1().top; }
  void Advance(int ms) { sim.clock.Advance(ms); }
  std::vector<std::string> TakeLines() { return std::exchange(sim.debug.lines, {}); }

  // Scene coordinates of the centre of a shown element.
  static std::pair<float, float> Centre(const scene::Element& e) {
    return {e.SceneX() + e.Width() / 2, e.SceneY() + e.Height() / 2};
  }
  void Click(const scene::Element& e, scene::MouseButton button = scene::MouseButton::Left) {
    const auto [x, y] = Centre(e);
    form->dxScene1->MousePress(button, x, y);
    form->dxScene1->MouseRelease(button, x, y);
  }
  void Press(const scene::Element& e) {
    const auto [x, y] = Centre(e);
    form->dxScene1->MousePress(scene::MouseButton::Left, x, y);
  }
  void Release(const scene::Element& e) {
    const auto [x, y] = Centre(e);
    form->dxScene1->MouseRelease(scene::MouseButton::Left, x, y);
  }
  // Hovers the ball and lets the mini panel slide all the way out.
  void SlideMiniPanelOut() {
    sim.windows.MoveCursor({Left() + 10, Top() + 100});
    const auto [x, y] = Centre(*form->Image1);
    form->dxScene1->MouseMove(x, y);
    Advance(250);
  }
  void FinishFadeIn() { Advance(2000); }

  sim::SimPlatform sim;
  Forms forms;
  TForm1* form = nullptr;
  TForm2* form2 = nullptr;
};

}  // namespace tavimora
