#pragma once

#include <memory>

#include "scene/scene.h"

namespace tavimora {

// The main window's composition: the scene that fills it and every element under its name.
struct TForm1Layout {
  std::unique_ptr<scene::Scene> dxScene1;
  scene::Layout* Root2 = nullptr;

  // The floating ball.
  scene::Image* Image1 = nullptr;

  // The mini panel.
  scene::Layout* Layout1 = nullptr;
  scene::Image* Image2 = nullptr;
  scene::Image* Image5 = nullptr;
  scene::Image* Image7 = nullptr;
  scene::Image* Image8 = nullptr;
  scene::Text* vxtxtText11 = nullptr;
  scene::Text* vxtxtText1 = nullptr;
  scene::Image* vxmgImage6 = nullptr;
  scene::Image* vxmgImage7 = nullptr;
  scene::Image* vxmgImage8 = nullptr;
  scene::Image* vxmgImage9 = nullptr;
  scene::Image* vxmgImage12 = nullptr;

  // The full panel.
  scene::Layout* Layout2 = nullptr;
  scene::Image* Image3 = nullptr;
  scene::Image* Image9 = nullptr;
  scene::ProgressBar* ProgressBar1 = nullptr;
  scene::TrackBar* TrackBar1 = nullptr;
  scene::Image* Image4 = nullptr;
  scene::Layout* vxlytLayout4 = nullptr;
  scene::Image* vxmgImage16 = nullptr;
  scene::Image* vxmgImage14 = nullptr;

  // The options list on the card.
  scene::Text* vxtxtText9 = nullptr;
  scene::Text* vxtxtText10 = nullptr;
  scene::Switch* vxswtchSwitch7 = nullptr;
  scene::Image* vxmgImageRun = nullptr;
  scene::Image* vxmgImageExit = nullptr;
  scene::Text* vxtxtTextTip = nullptr;
  scene::Rectangle* Rectangle1 = nullptr;
  // The smart adjustment row, under the exit row.
  scene::Text* vxtxtTextSmart = nullptr;
  scene::Switch* vxswtchSwitchSmart = nullptr;
  scene::Image* vxmgImageSmart = nullptr;
};

// The main window's size.
inline constexpr int kForm1Width = 641;
inline constexpr int kForm1Height = 771;

// The main window's title. It is never seen, but a later start of the program finds the
// running one's window by it.
inline constexpr const char* kForm1Caption = "TavimoraForm";

// Where the options list sits on the card whenever the card shows it; its designed place
// lies outside the card.
inline constexpr float kOptionsListX = 113;
inline constexpr float kOptionsListY = 95;

// Builds the composition as designed (positions, sizes, pictures, texts, visibility); binds
// no handler.
void BuildForm1Layout(TForm1Layout& layout);

}  // namespace tavimora
