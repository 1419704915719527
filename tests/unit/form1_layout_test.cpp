#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ui/unit1_layout.h"

namespace tavimora {
namespace {

using scene::Element;
using scene::MouseButton;

class Form1LayoutTest : public testing::Test {
 protected:
  Form1LayoutTest() {
    BuildForm1Layout(f);
    // The places the start-up sequence gives the panels.
    f.Layout1->SetPosition(0, 0);
    f.Layout2->SetPosition(0, 0);
    f.Image1->SetY(f.Image2->Y());
    f.vxlytLayout4->SetPosition(kOptionsListX, kOptionsListY);
  }

  void OpenMiniPanel() {
    f.Layout1->Show();
    f.Layout2->Hide();
  }
  void OpenFullPanelWithCard() {
    f.Layout1->Hide();
    f.Layout2->Show();
    f.Image4->Show();
    f.vxlytLayout4->Show();
  }

  static std::pair<float, float> Centre(const Element& e) {
    return {e.SceneX() + e.Width() / 2, e.SceneY() + e.Height() / 2};
  }
  bool PressStartsDrag(float x, float y) {
    const bool drag = scene().MousePress(MouseButton::Left, x, y);
    scene().MouseRelease(MouseButton::Left, x, y);
    return drag;
  }
  bool PressStartsDrag(const Element& e) {
    const auto [x, y] = Centre(e);
    return PressStartsDrag(x, y);
  }
  scene::Scene& scene() { return *f.dxScene1; }

  TForm1Layout f;
};

TEST_F(Form1LayoutTest, EveryFieldHoldsTheElementOfItsName) {
  const std::vector<std::pair<Element*, const char*>> fields = {
      {f.Root2, "Root2"},
      {f.Image1, "Image1"},
      {f.Layout1, "Layout1"},
      {f.Image2, "Image2"},
      {f.Image5, "Image5"},
      {f.Image7, "Image7"},
      {f.Image8, "Image8"},
      {f.vxtxtText11, "vxtxtText11"},
      {f.vxtxtText1, "vxtxtText1"},
      {f.vxmgImage6, "vxmgImage6"},
      {f.vxmgImage7, "vxmgImage7"},
      {f.vxmgImage8, "vxmgImage8"},
      {f.vxmgImage9, "vxmgImage9"},
      {f.vxmgImage12, "vxmgImage12"},
      {f.Layout2, "Layout2"},
      {f.Image3, "Image3"},
      {f.Image9, "Image9"},
      {f.ProgressBar1, "ProgressBar1"},
      {f.TrackBar1, "TrackBar1"},
      {f.Image4, "Image4"},
      {f.vxlytLayout4, "vxlytLayout4"},
      {f.vxmgImage16, "vxmgImage16"},
      {f.vxmgImage14, "vxmgImage14"},
      {f.vxtxtText9, "vxtxtText9"},
      {f.vxtxtText10, "vxtxtText10"},
      {f.vxswtchSwitch7, "vxswtchSwitch7"},
      {f.vxmgImageRun, "vxmgImageRun"},
      {f.vxmgImageExit, "vxmgImageExit"},
      {f.vxtxtTextTip, "vxtxtTextTip"},
      {f.Rectangle1, "Rectangle1"},
      {f.vxtxtTextSmart, "vxtxtTextSmart"},
      {f.vxswtchSwitchSmart, "vxswtchSwitchSmart"},
      {f.vxmgImageSmart, "vxmgImageSmart"},
  };
  for (const auto& [element, name] : fields) {
    ASSERT_NE(element, nullptr) << name;
    EXPECT_EQ(element->Name(), name);
    EXPECT_EQ(scene().Find(name), element) << name;
  }
}

TEST_F(Form1LayoutTest, TheMiniPanelPillKeepsItsStoredSize) {
  EXPECT_EQ(f.Image2->Width(), 291.00003f);
  EXPECT_EQ(f.Image2->Height(), 98.99994f);
  EXPECT_GT(f.Image2->Width(), 291.0f);
  EXPECT_LT(f.Image2->Height(), 99.0f);
}

TEST_F(Form1LayoutTest, DialAndBarStartAtTheLeftEnd) {
  EXPECT_EQ(f.TrackBar1->Value(), -135);
  EXPECT_EQ(f.TrackBar1->Minimum(), -135);
  EXPECT_EQ(f.TrackBar1->Maximum(), 135);
  EXPECT_EQ(f.ProgressBar1->Value(), -135);
  EXPECT_TRUE(f.vxswtchSwitch7->Checked());
  EXPECT_EQ(f.vxtxtText1->GetText(), "10%");
}

TEST_F(Form1LayoutTest, HandlesStartTheWindowDragAndControlsDoNot) {
  OpenMiniPanel();
  EXPECT_TRUE(PressStartsDrag(*f.Image1)) << "ball";
  EXPECT_TRUE(PressStartsDrag(279, 162)) << "pill outside its controls";
  for (Element* control :
       std::vector<Element*>{f.Image5, f.Image7, f.Image8, f.vxmgImage6, f.vxtxtText11}) {
    EXPECT_FALSE(PressStartsDrag(*control)) << control->Name();
  }

  OpenFullPanelWithCard();
  EXPECT_TRUE(PressStartsDrag(300, 100)) << "top bar outside its controls";
  EXPECT_TRUE(PressStartsDrag(350, 380)) << "card outside its controls";
  for (Element* control :
       std::vector<Element*>{f.Image9, f.TrackBar1, f.vxswtchSwitch7, f.vxtxtText10, f.vxtxtText9,
                             f.vxswtchSwitchSmart, f.vxtxtTextSmart}) {
    EXPECT_FALSE(PressStartsDrag(*control)) << control->Name();
  }
}

TEST_F(Form1LayoutTest, AClickOnTheFilterRingReachesTheSwitchNotThePercentUnderIt) {
  OpenMiniPanel();
  int switch_clicks = 0, text_clicks = 0;
  f.vxmgImage6->OnClick = [&] { ++switch_clicks; };
  f.vxtxtText1->OnClick = [&] { ++text_clicks; };
  const auto [x, y] = Centre(*f.vxtxtText1);
  scene().MousePress(MouseButton::Left, x, y);
  scene().MouseRelease(MouseButton::Left, x, y);
  EXPECT_EQ(switch_clicks, 1);
  EXPECT_EQ(text_clicks, 0);
}

TEST_F(Form1LayoutTest, HiddenElementsTakeNothing) {
  int clicks = 0;
  f.Image5->OnClick = [&] { ++clicks; };
  f.vxmgImage7->OnClick = [&] { ++clicks; };
  // At creation the mini panel is hidden: a press where its ball would be starts a drag.
  EXPECT_TRUE(PressStartsDrag(*f.Image5));
  OpenMiniPanel();
  EXPECT_NE(scene().HitElement(Centre(*f.vxmgImage7).first, Centre(*f.vxmgImage7).second),
            f.vxmgImage7);
  PressStartsDrag(*f.vxmgImage7);
  EXPECT_EQ(clicks, 0);
}

TEST_F(Form1LayoutTest, ClickingTheStartSwitchTogglesBeforeItsHandlerRuns) {
  OpenFullPanelWithCard();
  std::vector<bool> seen;
  f.vxswtchSwitch7->OnChecked = [&] { seen.push_back(f.vxswtchSwitch7->Checked()); };
  PressStartsDrag(*f.vxswtchSwitch7);
  EXPECT_EQ(seen, std::vector<bool>{false});
  f.vxswtchSwitch7->SetChecked(true);
  EXPECT_EQ(seen.size(), 1u);
}

}  // namespace
}  // namespace tavimora
