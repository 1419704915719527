// What a change of a scene asks its window to draw again: the pixels the element covered
// before and covers after, whether the outline may have changed there, and one call to the
// window per burst of changes.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "scene/compose.h"
#include "scene/scene.h"

namespace tavimora::scene {

void PrintTo(const PixelRect& r, std::ostream* os) {
  *os << "[" << r.left << "," << r.top << " - " << r.right << "," << r.bottom << ")";
}

namespace {

class SceneDamageTest : public ::testing::Test {
 protected:
  SceneDamageTest() : scene_(300, 200) {
    panel_ = AddElement<Layout>(scene_.Root(), "panel", {100, 100, 150, 80});
    image_ = AddImage(*panel_, "image", {10, 10, 20, 20}, {"ball", 20, 20});
    text_ = AddText(*panel_, "text", {40, 10, 40, 10}, "10%", {"sans", 12});
    hidden_ = AddImage(scene_.Root(), "hidden", {0, 0, 10, 10}, {"ball", 10, 10}, false);
    dial_ = AddElement<TrackBar>(scene_.Root(), "dial", {0, 150, 115, 20});
    dial_->SetRange(0, 100);
    bar_ = AddElement<ProgressBar>(scene_.Root(), "bar", {0, 180, 100.5f, 12});
    toggle_ = AddElement<Switch>(scene_.Root(), "toggle", {200, 10, 40.5f, 20});
    toggle_->SetLooks({"on", 40, 20}, {"off", 40, 20});
    scene_.TakeDamage();
    scene_.OnChanged = [this] { ++calls_; };
  }

  Scene scene_;
  Layout* panel_;
  Image* image_;
  Text* text_;
  Image* hidden_;
  TrackBar* dial_;
  ProgressBar* bar_;
  Switch* toggle_;
  int calls_ = 0;
};

TEST_F(SceneDamageTest, EachChangeRepaintsWhatItCoveredBeforeAndAfter) {
  // The thumb is 15 wide: at value 0 its centre is at x 7.5, at 50 at 57.5 (travel 100),
  // and it reaches 36 pixels around its centre.
  struct Edit {
    const char* what;
    std::function<void()> edit;
    std::vector<PixelRect> repaint;
    bool outline;
  };
  const std::vector<Edit> edits = {
      {"an image moved apart from where it was",
       [&] { image_->SetPosition(60, 50); },
       {{110, 110, 130, 130}, {160, 150, 180, 170}},
       true},
      {"an image moved by a pixel",
       [&] { image_->SetPosition(61, 50); },
       {{160, 150, 181, 170}},
       true},
      {"a picture replaced",
       [&] {
         image_->SetPicture({"moon", 20, 20});
       },
       {{161, 150, 181, 170}},
       true},
      {"a resize", [&] { image_->SetSize(10, 5); }, {{161, 150, 181, 170}}, true},
      {"the words of a text, with a line's room on each side",
       [&] { text_->SetText("55%"); },
       {{128, 98, 192, 132}},
       false},
      {"a layout hidden: all it holds", [&] { panel_->Hide(); }, {{128, 98, 192, 155}}, true},
      {"a layout shown again", [&] { panel_->Show(); }, {{128, 98, 192, 155}}, true},
      {"the dial's thumb: its old and new reach",
       [&] { dial_->SetValue(50); },
       {{0, 124, 94, 196}},
       false},
      {"the thumb's hover glow",
       [&] { dial_->SetThumbHovered(true); },
       {{21, 124, 94, 196}},
       false},
      {"the bar's fill, rounded outward", [&] { bar_->SetValue(30); }, {{0, 180, 101, 192}}, false},
      {"a switch turned", [&] { toggle_->SetChecked(true); }, {{200, 10, 241, 30}}, true},
  };
  for (const Edit& e : edits) {
    calls_ = 0;
    e.edit();
    const Damage damage = scene_.TakeDamage();
    EXPECT_EQ(calls_, 1) << e.what;
    EXPECT_EQ(damage.repaint, e.repaint) << e.what;
    EXPECT_EQ(damage.OutlineChanged(), e.outline) << e.what;
    if (e.outline) {
      EXPECT_EQ(damage.outline, damage.repaint) << e.what;
    }
    e.edit();  // the same again changes nothing that is seen
    EXPECT_TRUE(scene_.TakeDamage().Empty()) << e.what << ", repeated";
  }
}

TEST_F(SceneDamageTest, WhatIsNotSeenChangesNothingOnTheScreen) {
  hidden_->SetPosition(50, 50);
  hidden_->SetPicture({"moon", 10, 10});
  panel_->Hide();
  scene_.TakeDamage();
  calls_ = 0;
  image_->SetPosition(0, 0);  // inside the hidden panel
  text_->SetText("99%");
  AddImage(*panel_, "late", {0, 0, 10, 10}, {"sun", 10, 10});
  auto* off_scene = AddImage(scene_.Root(), "off", {-50, -50, 20, 20}, {"sun", 20, 20});
  off_scene->SetPosition(-40, -50);
  EXPECT_EQ(calls_, 0);
  EXPECT_TRUE(scene_.TakeDamage().Empty());
}

TEST_F(SceneDamageTest, ABurstOfChangesCallsTheWindowOnceAndOverlapsMerge) {
  for (int value = 1; value <= 40; ++value) dial_->SetValue(static_cast<float>(value));
  text_->SetText("40%");
  AddImage(scene_.Root(), "late", {280, 0, 30, 10}, {"sun", 30, 10});  // cut at the edge
  EXPECT_EQ(calls_, 1);
  Damage damage = scene_.TakeDamage();
  // The thumb's forty steps are one rectangle; the text and the newcomer have their own.
  EXPECT_EQ(damage.repaint,
            (std::vector<PixelRect>{{0, 124, 84, 196}, {128, 98, 192, 132}, {280, 0, 300, 10}}));
  EXPECT_EQ(damage.outline, (std::vector<PixelRect>{{280, 0, 300, 10}}));
  // Taken, the damage starts a new burst.
  bar_->SetValue(10);
  EXPECT_EQ(calls_, 2);
}

}  // namespace
}  // namespace tavimora::scene
