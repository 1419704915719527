#pragma once

#include <memory>

#include "platform/window.h"
#include "scene/scene.h"

namespace tavimora {

// The level display: a window in the middle of the screen with the plate, the percent, the
// time-of-day word and the arc icon. It has no code of its own; Form1 sets what it shows.
struct TForm2 {
  std::unique_ptr<scene::Scene> dxscn1;
  scene::Layout* Root1 = nullptr;
  scene::Image* Image1 = nullptr;  // the plate; Text1 and Text2 are its children
  scene::Text* Text1 = nullptr;
  scene::Text* Text2 = nullptr;
  scene::Image* Image2 = nullptr;  // day, evening and night pictures, never shown
  scene::Image* Image3 = nullptr;
  scene::Image* Image4 = nullptr;
  scene::Image* Image5 = nullptr;  // the arc icon
  std::unique_ptr<Window> window;
};

inline constexpr int kForm2Width = 421;
inline constexpr int kForm2Height = 364;

// Builds the composition as designed; the window is created separately.
void BuildForm2Layout(TForm2& form);

// Creates Form2 with its scene and its window at (20, 0), visible, never taking the mouse.
std::unique_ptr<TForm2> CreateForm2(WindowSystem& windows);

}  // namespace tavimora
