/*
 * Tests how a Scene routes mouse input to nested elements: hit testing, which element takes a
 * press, when a click fires, leave events, and when a press starts a window drag. The fixture logs
 * each handler call by element name, so each test checks the exact order of events. As the logs
 * show, the scene's own mouse-up handler runs before the element's.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "scene/compose.h"
#include "scene/scene.h"

namespace tavimora::scene {
namespace {

using testing::ElementsAre;

// A handle with a button on it and a second button lying partly over the first.
class SceneMouseTest : public testing::Test {
 protected:
  SceneMouseTest() {
    // With hit testing off the handle takes no presses, so a press on it falls through as if on
    // the layout and starts a window drag.
    handle->SetHitTest(false);
    for (Element* e : {static_cast<Element*>(button), static_cast<Element*>(over)}) {
      const std::string name = e->Name();
      e->OnMouseDown = [this, name](MouseButton, float, float) { log.push_back(name + " down"); };
      e->OnMouseUp = [this, name](MouseButton, float, float) { log.push_back(name + " up"); };
      e->OnClick = [this, name] { log.push_back(name + " click"); };
      e->OnMouseLeave = [this, name] { log.push_back(name + " leave"); };
    }
    scene.OnMouseUp = [this](MouseButton, float, float) { log.push_back("scene up"); };
  }

  void Click(float x, float y) {
    scene.MousePress(MouseButton::Left, x, y);
    scene.MouseRelease(MouseButton::Left, x, y);
  }

  Scene scene{200, 200};
  Layout* panel = AddElement<Layout>(scene.Root(), "panel", {0, 0, 200, 200});
  Image* handle = AddElement<Image>(*panel, "handle", {10, 10, 100, 50});
  Image* button = AddElement<Image>(*handle, "button", {10, 10, 20, 20});
  // In scene space the button spans x 20 to 40 and this element x 30 to 50, so presses between 30
  // and 40 land on both.
  Image* over = AddElement<Image>(*handle, "over", {20, 10, 20, 20});
  std::vector<std::string> log;
};

TEST_F(SceneMouseTest, ALeftPressWhereNothingTakesPressesStartsTheWindowDrag) {
  struct Case {
    float x, y;
    MouseButton button;
    bool drag;
  };
  // MousePress returns true when the press should start a window drag.
  const Case cases[] = {
      {90, 50, MouseButton::Left, true},    // on the handle, hit test off
      {150, 150, MouseButton::Left, true},  // over the layout only
      {25, 25, MouseButton::Left, false},   // on the button
      {90, 50, MouseButton::Right, false},  // only the left button drags
  };
  for (const Case& c : cases) {
    EXPECT_EQ(scene.MousePress(c.button, c.x, c.y), c.drag) << c.x << "," << c.y;
    scene.MouseRelease(c.button, c.x, c.y);
  }
}

TEST_F(SceneMouseTest, TheLaterSiblingOnTopTakesTheClick) {
  Click(35, 25);
  EXPECT_THAT(log, ElementsAre("over down", "scene up", "over up", "over click"));
}

TEST_F(SceneMouseTest, HiddenElementsAndElementsOfHiddenParentsTakeNothing) {
  over->Hide();
  Click(35, 25);
  EXPECT_THAT(log, ElementsAre("button down", "scene up", "button up", "button click"));
  log.clear();
  handle->Hide();
  // Hiding the handle hides its children too, so the press reaches no element and starts a drag.
  EXPECT_TRUE(scene.MousePress(MouseButton::Left, 25, 25));
  scene.MouseRelease(MouseButton::Left, 25, 25);
  // The pointer had rested on the button, which it has now left in effect.
  EXPECT_THAT(log, ElementsAre("button leave", "scene up"));
}

TEST_F(SceneMouseTest, AClickNeedsTheLeftPressAndReleaseOnTheSameElement) {
  scene.MousePress(MouseButton::Left, 25, 25);
  scene.MouseMove(90, 50);
  scene.MouseRelease(MouseButton::Left, 90, 50);
  // The release lands on the handle, which takes nothing, so no element gets an up or a click, and
  // moving off the button logs its leave.
  EXPECT_THAT(log, ElementsAre("button down", "button leave", "scene up"));

  log.clear();
  scene.MousePress(MouseButton::Right, 25, 25);
  scene.MouseRelease(MouseButton::Right, 25, 25);
  // A right press and release on the button give a down and an up but no click.
  EXPECT_THAT(log, ElementsAre("button down", "scene up", "button up"));
}

TEST_F(SceneMouseTest, TheSecondPressOfADoubleClickIsAPressButNoClick) {
  Click(25, 25);
  log.clear();
  scene.MousePress(MouseButton::Left, 25, 25, /*double_click=*/true);
  scene.MouseRelease(MouseButton::Left, 25, 25);
  // A press marked as the second of a double click gives down and up but no click.
  EXPECT_THAT(log, ElementsAre("button down", "scene up", "button up"));
}

TEST_F(SceneMouseTest, AMouseUpHandlerThatHidesItsElementPreventsTheClick) {
  button->OnMouseUp = [this](MouseButton, float, float) { handle->Hide(); };
  Click(25, 25);
  // Hiding the button's parent in its mouse-up handler takes the button from under the pointer, so
  // a leave follows instead of a click.
  EXPECT_THAT(log, ElementsAre("button down", "scene up", "button leave"));
}

TEST_F(SceneMouseTest, EveryMoveReachesTheSceneAndLeavingAnElementIsReportedOnce) {
  int moves = 0;
  scene.OnMouseMove = [&](float, float) { ++moves; };
  scene.MouseMove(25, 25);
  scene.MouseMove(26, 25);
  scene.MouseMove(35, 25);  // onto the element lying over the button
  scene.MouseMove(150, 150);
  scene.MouseMove(160, 150);
  EXPECT_EQ(moves, 5);
  // Moves within one element log nothing, moving from the button onto over logs one leave, and
  // moves over nothing log none.
  EXPECT_THAT(log, ElementsAre("button leave", "over leave"));
  EXPECT_EQ(scene.Hovered(), nullptr);

  log.clear();
  scene.MouseMove(25, 25);
  // MouseLeave also reports leaving the hovered element.
  scene.MouseLeave();
  EXPECT_THAT(log, ElementsAre("button leave"));
}

}  // namespace
}  // namespace tavimora::scene
