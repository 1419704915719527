/*
 * Tests the TrackBar, ProgressBar and Switch controls through a Scene. The dial fixture sets a
 * range of -135 to 135 and records each value its change handler sees, so each test checks both
 * the value and how many change events a call or mouse gesture raised. The switch fixture records
 * Checked() from OnChecked, which tells changes made from code, which only swap the picture, from
 * clicks, which also notify.
 */
#include <gtest/gtest.h>

#include "scene/compose.h"
#include "scene/scene.h"

namespace tavimora::scene {
namespace {

// The dial of the full panel: 270 degrees on a track just under 163 pixels.
class DialTest : public testing::Test {
 protected:
  DialTest() {
    dial->SetRange(-135, 135);
    dial->SetValue(-135);
    // The handler reads Value() when it runs, so it records the value after clamping.
    dial->OnChange = [this] { changes.push_back(dial->Value()); };
  }

  // The thumb is 15 pixels wide, so adding 7.5 to its left edge gives its centre in scene
  // coordinates.
  float ThumbCentreX() const { return dial->SceneX() + dial->ThumbOffset() + 7.5f; }

  Scene scene{400, 100};
  // A width just under 163 gives a travel of 147.99998, so the offset checks test float scaling
  // rather than a round number.
  TrackBar* dial = AddElement<TrackBar>(scene.Root(), "dial", {100, 20, 162.99998f, 29});
  std::vector<float> changes;
};

TEST_F(DialTest, SettingAValueQuantisesComparesThenClamps) {
  struct Case {
    float start, request, value;
    bool change;
  };
  // Ties round to the even integer (2.5 to 2, 3.5 to 4, -2.5 to -2). A request that rounds to the
  // current value raises no change, while one past either end still raises one and is then clamped
  // to that end.
  const Case cases[] = {
      {0, 12.4f, 12, true},     {0, 12.6f, 13, true},      {0, 2.5f, 2, true},
      {0, 3.5f, 4, true},       {0, -2.5f, -2, true},      {5, 5.4f, 5, false},
      {-135, -140, -135, true},  // beyond the end: still a change event
      {135, 140, 135, true},    {-135, -135, -135, false}, {-135, -135.4f, -135, false},
  };
  for (const Case& c : cases) {
    // Setting the start and then clearing the log keeps the event of reaching the start out of the
    // count.
    dial->SetValue(c.start);
    changes.clear();
    dial->SetValue(c.request);
    EXPECT_EQ(dial->Value(), c.value) << c.start << " -> " << c.request;
    EXPECT_EQ(changes.size(), c.change ? 1u : 0u) << c.start << " -> " << c.request;
  }
}

TEST_F(DialTest, TheChangeHandlerSeesTheClampedValue) {
  dial->SetValue(-140);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0], -135);
}

TEST_F(DialTest, TheThumbRunsFromTheLeftEndToTheWidthLessItsOwn) {
  EXPECT_EQ(dial->ThumbWidth(), 15);
  EXPECT_FLOAT_EQ(dial->ThumbOffset(), 0);
  dial->SetValue(135);
  EXPECT_FLOAT_EQ(dial->ThumbOffset(), 162.99998f - 15);
  dial->SetValue(0);
  // Value 0 lies halfway along the range, so the offset is half the travel.
  EXPECT_FLOAT_EQ(dial->ThumbOffset(), (162.99998f - 15) / 2);
}

TEST_F(DialTest, APressOnTheTrackBringsTheThumbThereWithOneChange) {
  const float middle = dial->SceneX() + dial->Width() / 2;
  // A press on the track away from the thumb returns false, so it starts no window drag. The thumb
  // jumps to the middle value 0 with a single change, and the release adds none.
  EXPECT_FALSE(scene.MousePress(MouseButton::Left, middle, 30));
  EXPECT_EQ(dial->Value(), 0);
  EXPECT_EQ(changes.size(), 1u);
  scene.MouseRelease(MouseButton::Left, middle, 30);
  EXPECT_EQ(changes.size(), 1u);
}

TEST_F(DialTest, DraggingRaisesAChangeForEachNewValueAndReleasingNone) {
  const float grab = ThumbCentreX();
  scene.MousePress(MouseButton::Left, grab, 30);  // on the thumb: it does not jump
  EXPECT_TRUE(changes.empty());
  scene.MouseMove(grab + 0.1f, 30);  // less than one degree: no change
  EXPECT_TRUE(changes.empty());
  scene.MouseMove(grab + 10, 30);
  scene.MouseMove(grab + 20, 30);
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_LT(changes[0], changes[1]);
  scene.MouseMove(grab + 500, 90);  // far beyond the end and off the dial
  scene.MouseMove(grab + 600, 90);
  EXPECT_EQ(dial->Value(), 135);
  EXPECT_EQ(changes.size(), 3u);
  scene.MouseRelease(MouseButton::Left, grab + 600, 90);
  scene.MouseMove(grab, 30);  // no longer dragging
  EXPECT_EQ(changes.size(), 3u);
  EXPECT_EQ(dial->Value(), 135);
}

TEST_F(DialTest, TheThumbGlowsWhileThePointerIsOverIt) {
  scene.MouseMove(ThumbCentreX(), 30);
  EXPECT_TRUE(dial->ThumbHovered());
  scene.MouseMove(ThumbCentreX() + 50, 30);
  EXPECT_FALSE(dial->ThumbHovered());
  scene.MouseMove(ThumbCentreX(), 30);
  scene.MouseLeave();
  EXPECT_FALSE(dial->ThumbHovered());
}

TEST(ProgressBarTest, StoresAnyValueWithoutClamping) {
  Scene scene(100, 100);
  auto* bar = AddElement<ProgressBar>(scene.Root(), "bar", {0, 0, 100, 10});
  bar->SetRange(-135, 135);
  // -140 lies outside the range yet is kept as given, and 12.5 keeps its fraction.
  bar->SetValue(-140);
  EXPECT_EQ(bar->Value(), -140);
  bar->SetValue(12.5f);
  EXPECT_EQ(bar->Value(), 12.5f);
}

class SwitchTest : public testing::Test {
 protected:
  SwitchTest() {
    toggle->SetLooks(on, off);
    toggle->OnChecked = [this] { seen.push_back(toggle->Checked()); };
  }
  Scene scene{100, 100};
  Switch* toggle = AddElement<Switch>(scene.Root(), "toggle", {0, 0, 40, 30});
  // Both looks have the same size and differ only by name, so comparing GetPicture shows which one
  // is in use.
  const Picture on{"switch_on", 102, 62};
  const Picture off{"switch_off", 102, 62};
  std::vector<bool> seen;
};

TEST_F(SwitchTest, SettingCheckedFromCodeChangesThePictureOnly) {
  EXPECT_EQ(toggle->GetPicture(), off);
  toggle->SetChecked(true);
  EXPECT_EQ(toggle->GetPicture(), on);
  toggle->SetChecked(false);
  EXPECT_EQ(toggle->GetPicture(), off);
  EXPECT_TRUE(seen.empty());
}

TEST_F(SwitchTest, AClickTogglesAndThenTellsTheHandlerTheNewValue) {
  toggle->SetChecked(true);
  // The click turns true to false, and the handler sees false, the value after the toggle.
  scene.MousePress(MouseButton::Left, 10, 10);
  scene.MouseRelease(MouseButton::Left, 10, 10);
  EXPECT_EQ(seen, std::vector<bool>{false});
  EXPECT_EQ(toggle->GetPicture(), off);
  scene.MousePress(MouseButton::Left, 10, 10);
  scene.MouseRelease(MouseButton::Left, 10, 10);
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
  EXPECT_EQ(toggle->GetPicture(), on);
}

}  // namespace
}  // namespace tavimora::scene
