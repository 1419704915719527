#include "ui/unit1_layout.h"

#include "scene/compose.h"
#include "ui/pictures.h"

namespace tavimora {

using scene::AddElement;
using scene::AddImage;
using scene::AddText;
using scene::Box;
using scene::Cursor;

namespace {

constexpr float kDialMinimum = -135;
constexpr float kDialMaximum = 135;

const scene::TextStyle kPanelText{pictures::kFontFamily, 12, 0xFF575757};
const scene::TextStyle kOptionText{pictures::kFontFamily, 13, 0xFF575757};
const scene::TextStyle kOptionTextLeft{pictures::kFontFamily, 13, 0xFF575757,
                                       scene::TextAlign::Left};
const scene::TextStyle kNoticeText{pictures::kFontFamily, 11, 0xFF51A9C8};

// A control that takes its own presses and shows the hand over it.
template <typename T>
T* WithHand(T* element) {
  element->SetCursor(Cursor::HandPoint);
  return element;
}

// The ball, the pill and the bars are handles for moving the window: presses on them fall
// through to the window drag, while the controls on them take their own.
template <typename T>
T* AsDragHandle(T* element) {
  element->SetHitTest(false);
  return element;
}

void BuildMiniPanel(TForm1Layout& f) {
  f.Layout1 = AddElement<scene::Layout>(*f.Root2, "Layout1", {0, 81, 375, 196}, false);
  f.Image2 = AsDragHandle(
      AddImage(*f.Layout1, "Image2", {9, 82, 291.00003f, 98.99994f}, pictures::kMiniPanelOn));
  f.Image5 = WithHand(AddImage(*f.Image2, "Image5", {39, 15, 60, 59}, pictures::kBall));
  f.Image7 = WithHand(AddImage(*f.Image2, "Image7", {135, 15, 18, 45}, pictures::kChevronLeft));
  f.Image8 = WithHand(AddImage(*f.Image2, "Image8", {215, 15, 20, 45}, pictures::kChevronRight));
  f.vxtxtText11 = AddText(*f.Image2, "vxtxtText11", {145, 66, 76, 11}, "过滤  开启", kPanelText);
  f.vxtxtText1 = AddText(*f.Image2, "vxtxtText1", {158, 36, 50, 10}, "10%", kPanelText);
  // Drawn over the percent text, so a click on the ring reaches the switch.
  f.vxmgImage6 =
      WithHand(AddImage(*f.Image2, "vxmgImage6", {159, 15, 48, 47}, pictures::kFilterOn));

  // Holders of the filter's off and on looks, copied into the visible elements.
  f.vxmgImage7 = AddImage(*f.Layout1, "vxmgImage7", {310, 72, 44, 43}, pictures::kFilterOff, false);
  f.vxmgImage8 = AddImage(*f.Layout1, "vxmgImage8", {308, 125, 44, 43}, pictures::kFilterOn, false);
  f.vxmgImage9 =
      AddImage(*f.Layout1, "vxmgImage9", {177, 4, 41, 44}, pictures::kMiniPanelOff, false);
  f.vxmgImage12 =
      AddImage(*f.Layout1, "vxmgImage12", {223, 4, 41, 44}, pictures::kMiniPanelOn, false);
}

// The dial and the bar that mirrors it share range and starting value.
template <typename Bar>
Bar* AddDialPart(scene::Element& parent, std::string name, Box box) {
  Bar* bar = AddElement<Bar>(parent, std::move(name), box);
  bar->SetRange(kDialMinimum, kDialMaximum);
  bar->SetValue(kDialMinimum);
  return bar;
}

void BuildOptionsList(TForm1Layout& f) {
  f.vxlytLayout4 =
      AddElement<scene::Layout>(*f.Image4, "vxlytLayout4", {348, -290, 262, 197}, false);
  scene::Layout& list = *f.vxlytLayout4;
  f.vxtxtText9 = AddText(list, "vxtxtText9", {48, 19, 74, 11}, "开机启动", kOptionText);
  f.vxtxtText10 =
      WithHand(AddText(list, "vxtxtText10", {58, 62, 184, 14}, "完全退出", kOptionTextLeft));
  f.vxswtchSwitch7 = WithHand(AddElement<scene::Switch>(list, "vxswtchSwitch7", {199, 11, 43, 29}));
  f.vxswtchSwitch7->SetLooks(pictures::kSwitchOn, pictures::kSwitchOff);
  f.vxswtchSwitch7->SetChecked(true);
  f.vxmgImageRun = AddImage(list, "vxmgImageRun", {11, 7, 35, 35}, pictures::kStart);
  f.vxmgImageExit = AddImage(list, "vxmgImageExit", {14, 54, 30, 30}, pictures::kExit);
  f.vxtxtTextTip =
      AddText(list, "vxtxtTextTip", {26, 181, 207, 23}, "智能助眠等功能敬请期待", kNoticeText);
  f.Rectangle1 = AddElement<scene::Rectangle>(list, "Rectangle1", {35, 204, 190, 1});
  f.Rectangle1->fill = 0xFFE0DDDD;
  f.Rectangle1->stroke = 0xFFE0DDDD;
  f.Rectangle1->scale_y = -1;
  // The third row, a row's height (43 px) under the exit row, as the first row is laid out.
  f.vxtxtTextSmart = AddText(list, "vxtxtTextSmart", {48, 105, 74, 11}, "智能调节", kOptionText);
  f.vxswtchSwitchSmart =
      WithHand(AddElement<scene::Switch>(list, "vxswtchSwitchSmart", {199, 97, 43, 29}));
  f.vxswtchSwitchSmart->SetLooks(pictures::kSwitchOn, pictures::kSwitchOff);
  f.vxmgImageSmart = AddImage(list, "vxmgImageSmart", {11, 93, 35, 35}, pictures::kSmart);
}

void BuildFullPanel(TForm1Layout& f) {
  f.Layout2 = AddElement<scene::Layout>(*f.Root2, "Layout2", {45, 297, 375, 464}, false);
  f.Image3 = AsDragHandle(AddImage(*f.Layout2, "Image3", {-33, 85, 389, 89}, pictures::kTopBarOn));
  f.Image9 = WithHand(AddImage(*f.Image3, "Image9", {80, 13, 67, 66}, pictures::kBall));
  f.ProgressBar1 = AddDialPart<scene::ProgressBar>(*f.Image3, "ProgressBar1", {159, 38, 151, 12});
  // Drawn over the bar, whose filled track it leaves visible under its own invisible one.
  f.TrackBar1 = AddDialPart<scene::TrackBar>(*f.Image3, "TrackBar1", {147, 31, 162.99998f, 29});
  f.TrackBar1->SetFrequency(1);

  f.Image4 =
      AsDragHandle(AddImage(*f.Layout2, "Image4", {-83, 83, 486, 329}, pictures::kCard, false));
  BuildOptionsList(f);

  // Holders of the top bar's off and on looks.
  f.vxmgImage16 =
      AddImage(*f.Layout2, "vxmgImage16", {135, 3, 50, 30}, pictures::kTopBarOff, false);
  f.vxmgImage14 =
      AddImage(*f.Layout2, "vxmgImage14", {135, 27, 50, 30}, pictures::kTopBarOn, false);
}

}  // namespace

void BuildForm1Layout(TForm1Layout& f) {
  f.dxScene1 = std::make_unique<scene::Scene>(kForm1Width, kForm1Height);
  f.Root2 = WithHand(
      AddElement<scene::Layout>(f.dxScene1->Root(), "Root2", {0, 0, kForm1Width, kForm1Height}));
  f.Image1 = AsDragHandle(AddImage(*f.Root2, "Image1", {0, 0, 60, 60}, pictures::kBall));
  BuildMiniPanel(f);
  BuildFullPanel(f);
}

}  // namespace tavimora
