/*
 * Checks the main window's scene as the real start-up and fade-in leave it. Every TForm1 field
 * must point at the scene element of its name. Presses on the pill, the top bar, the card and the
 * resting ball start the window drag, while presses on each listed control do not. Hit-testing
 * also has to send a click on the percent text to the filter switch under it, and give nothing to
 * hidden elements. Panels are opened as a user would, by hovering the ball and clicking.
 */
#include <string>
#include <utility>
#include <vector>

#include "form1_fixture.h"

namespace tavimora {
namespace {

using scene::Element;
using scene::MouseButton;

// The main window's scene as the real start-up leaves it, its panels opened the user's way.
class Form1LayoutTest : public Form1Test {
 protected:
  // Each test begins with the fade-in over, so element positions and visibility no longer change
  // with the clock.
  void SetUp() override {
    Start();
    FinishFadeIn();
  }

  void OpenMiniPanel() { SlideMiniPanelOut(); }
  // Image4 must be visible before any test relies on positions on the card.
  void OpenFullPanelWithCard() {
    SlideMiniPanelOut();
    Click(*form->Image5);
    ASSERT_TRUE(form->Image4->Visible());
  }

  // MousePress returns whether the press began a window drag. The release follows at once, so no
  // drag stays open into the next check.
  bool PressStartsDrag(float x, float y) {
    const bool drag = scene().MousePress(MouseButton::Left, x, y);
    scene().MouseRelease(MouseButton::Left, x, y);
    return drag;
  }
  bool PressStartsDrag(const Element& e) {
    const auto [x, y] = Centre(e);
    return PressStartsDrag(x, y);
  }
  scene::Scene& scene() { return *form->dxScene1; }
};

TEST_F(Form1LayoutTest, EveryFieldHoldsTheElementOfItsName) {
  const std::vector<std::pair<Element*, const char*>> fields = {
      {form->Root2, "Root2"},
      {form->Image1, "Image1"},
      {form->Layout1, "Layout1"},
      {form->Image2, "Image2"},
      {form->Image5, "Image5"},
      {form->Image7, "Image7"},
      {form->Image8, "Image8"},
      {form->vxtxtText11, "vxtxtText11"},
      {form->vxtxtText1, "vxtxtText1"},
      {form->vxmgImage6, "vxmgImage6"},
      {form->vxmgImage7, "vxmgImage7"},
      {form->vxmgImage8, "vxmgImage8"},
      {form->vxmgImage9, "vxmgImage9"},
      {form->vxmgImage12, "vxmgImage12"},
      {form->Layout2, "Layout2"},
      {form->Image3, "Image3"},
      {form->Image9, "Image9"},
      {form->ProgressBar1, "ProgressBar1"},
      {form->TrackBar1, "TrackBar1"},
      {form->Image4, "Image4"},
      {form->vxlytLayout4, "vxlytLayout4"},
      {form->vxmgImage16, "vxmgImage16"},
      {form->vxmgImage14, "vxmgImage14"},
      {form->vxtxtText9, "vxtxtText9"},
      {form->vxtxtText10, "vxtxtText10"},
      {form->vxswtchSwitch7, "vxswtchSwitch7"},
      {form->vxmgImageRun, "vxmgImageRun"},
      {form->vxmgImageExit, "vxmgImageExit"},
      {form->vxtxtTextTip, "vxtxtTextTip"},
      {form->Rectangle1, "Rectangle1"},
      {form->vxtxtTextSmart, "vxtxtTextSmart"},
      {form->vxswtchSwitchSmart, "vxswtchSwitchSmart"},
      {form->vxmgImageSmart, "vxmgImageSmart"},
  };
  // Three checks per field. A null field stops the test, and a field holding a different element
  // with the same name still fails the Find comparison.
  for (const auto& [element, name] : fields) {
    ASSERT_NE(element, nullptr) << name;
    EXPECT_EQ(element->Name(), name);
    EXPECT_EQ(scene().Find(name), element) << name;
  }
}

TEST_F(Form1LayoutTest, TheHandlesStartTheWindowDrag) {
  OpenMiniPanel();
  EXPECT_TRUE(PressStartsDrag(279, 162)) << "pill outside its controls";
  OpenFullPanelWithCard();
  EXPECT_TRUE(PressStartsDrag(300, 100)) << "top bar outside its controls";
  EXPECT_TRUE(PressStartsDrag(350, 380)) << "card outside its controls";
}

TEST_F(Form1LayoutTest, TheBallAtRestStartsTheWindowDrag) {
  EXPECT_TRUE(PressStartsDrag(*form->Image1));
}

// A press on a control acts on it; each case starts the program afresh, as what the control
// does may change what the next one would find.
struct PanelControl {
  bool full_panel;
  const char* name;
};

// The parameter's name is used both to look the control up in the scene and, through the lambda
// below, to name each test instance.
class Form1ControlTest : public Form1LayoutTest,
                         public testing::WithParamInterface<PanelControl> {};

TEST_P(Form1ControlTest, APressOnItDoesNotStartTheWindowDrag) {
  if (GetParam().full_panel) {
    OpenFullPanelWithCard();
  } else {
    OpenMiniPanel();
  }
  Element* control = scene().Find(GetParam().name);
  ASSERT_NE(control, nullptr);
  EXPECT_FALSE(PressStartsDrag(*control));
}

INSTANTIATE_TEST_SUITE_P(
    EveryControl, Form1ControlTest,
    testing::Values(PanelControl{false, "Image5"}, PanelControl{false, "Image7"},
                    PanelControl{false, "Image8"}, PanelControl{false, "vxmgImage6"},
                    PanelControl{false, "vxtxtText11"}, PanelControl{true, "Image9"},
                    PanelControl{true, "TrackBar1"}, PanelControl{true, "vxswtchSwitch7"},
                    PanelControl{true, "vxtxtText10"}, PanelControl{true, "vxtxtText9"},
                    PanelControl{true, "vxswtchSwitchSmart"}, PanelControl{true, "vxtxtTextSmart"}),
    [](const testing::TestParamInfo<PanelControl>& param_info) {
      // Gives test names such as
      // EveryControl/Form1ControlTest.APressOnItDoesNotStartTheWindowDrag/TrackBar1. The names
      // must be unique valid identifiers, as the twelve given are.
      return std::string(param_info.param.name);
    });

TEST_F(Form1LayoutTest, AClickOnTheFilterRingReachesTheSwitchNotThePercentUnderIt) {
  OpenMiniPanel();
  int switch_clicks = 0, text_clicks = 0;
  form->vxmgImage6->OnClick = [&] { ++switch_clicks; };
  form->vxtxtText1->OnClick = [&] { ++text_clicks; };
  // Presses at the centre of the percent text. The hit must go to vxmgImage6, giving one switch
  // click and no text click.
  const auto [x, y] = Centre(*form->vxtxtText1);
  scene().MousePress(MouseButton::Left, x, y);
  scene().MouseRelease(MouseButton::Left, x, y);
  EXPECT_EQ(switch_clicks, 1);
  EXPECT_EQ(text_clicks, 0);
}

TEST_F(Form1LayoutTest, HiddenElementsTakeNothing) {
  int clicks = 0;
  form->Image5->OnClick = [&] { ++clicks; };
  form->vxmgImage7->OnClick = [&] { ++clicks; };
  // At creation the mini panel is hidden: a press where its ball would be starts a drag.
  EXPECT_TRUE(PressStartsDrag(*form->Image5));
  OpenMiniPanel();
  // Opening the mini panel leaves vxmgImage7 hidden. The hit test at its centre returns some other
  // element, so the press below reaches neither counted handler.
  EXPECT_NE(scene().HitElement(Centre(*form->vxmgImage7).first, Centre(*form->vxmgImage7).second),
            form->vxmgImage7);
  PressStartsDrag(*form->vxmgImage7);
  EXPECT_EQ(clicks, 0);
}

TEST_F(Form1LayoutTest, ClickingTheStartSwitchTogglesBeforeItsHandlerRuns) {
  OpenFullPanelWithCard();
  std::vector<bool> seen;
  // Records Checked() at the moment the handler runs.
  form->vxswtchSwitch7->OnChecked = [&] { seen.push_back(form->vxswtchSwitch7->Checked()); };
  PressStartsDrag(*form->vxswtchSwitch7);
  // The switch is on after start-up, so false here shows the state had already flipped when
  // OnChecked ran.
  EXPECT_EQ(seen, std::vector<bool>{false});
  // Setting the state from code does not call OnChecked, so seen keeps its single entry.
  form->vxswtchSwitch7->SetChecked(true);
  EXPECT_EQ(seen.size(), 1u);
}

}  // namespace
}  // namespace tavimora
