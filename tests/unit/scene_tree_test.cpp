/*
 * Checks the scene tree through Scene and the AddElement and AddImage helpers. An element's scene
 * position is the sum of the offsets along its parents, and sizes keep their exact float values.
 * Whether an element is shown depends on its ancestors as well as its own flag, and a copied
 * picture belongs to the target alone.
 */
#include <gtest/gtest.h>

#include "scene/compose.h"
#include "scene/scene.h"

namespace tavimora::scene {
namespace {

TEST(SceneTreeTest, PositionsAddUpAlongTheParents) {
  Scene scene(200, 200);
  auto* panel = AddElement<Layout>(scene.Root(), "panel", {10, 20, 100, 100});
  auto* pill = AddElement<Image>(*panel, "pill", {-5, 7, 50, 50});
  auto* button = AddElement<Image>(*pill, "button", {3, 4, 10, 10});
  // Scene X adds the offsets up the chain: 10 + (-5) + 3 = 8, and Y is 20 + 7 + 4 = 31.
  EXPECT_EQ(button->SceneX(), 8);
  EXPECT_EQ(button->SceneY(), 31);
  EXPECT_EQ(scene.Find("button"), button);
  EXPECT_EQ(button->Parent(), pill);
  EXPECT_EQ(scene.Find("missing"), nullptr);
  panel->SetPosition(0, 0);
  // With the panel moved to the origin only -5 + 3 = -2 remains, so a child's scene position
  // follows a move of any ancestor.
  EXPECT_EQ(button->SceneX(), -2);
}

TEST(SceneTreeTest, SizesKeepTheirSinglePrecisionValues) {
  Scene scene(10, 10);
  auto* image = AddElement<Image>(scene.Root(), "image", {0, 0, 291.00003f, 98.99994f});
  // 291.00003f is a different float from 291.0f, so this shows the width was not rounded to a
  // whole number when it was stored.
  EXPECT_NE(image->Width(), 291.0f);
  EXPECT_EQ(image->Width(), 291.00003f);
  EXPECT_EQ(image->Height(), 98.99994f);
}

TEST(SceneTreeTest, HidingAnElementHidesItsSubtreeAndShowingKeepsHiddenChildrenHidden) {
  Scene scene(100, 100);
  auto* layout = AddElement<Layout>(scene.Root(), "layout", {0, 0, 100, 100});
  auto* shown = AddElement<Image>(*layout, "shown", {0, 0, 10, 10});
  auto* hidden = AddElement<Image>(*layout, "hidden", {0, 0, 10, 10}, false);
  layout->Hide();
  // Hiding the parent leaves the child's own Visible flag set, yet IsShown is false because an
  // ancestor is hidden.
  EXPECT_TRUE(shown->Visible());
  EXPECT_FALSE(shown->IsShown());
  layout->Show();
  EXPECT_TRUE(shown->IsShown());
  // Showing the layout again does not override a child that was added with visible set to false.
  EXPECT_FALSE(hidden->IsShown());
}

TEST(SceneTreeTest, ACopiedPictureIsTheTargetsOwnAndKeepsItsBox) {
  Scene scene(100, 100);
  auto* source = AddImage(scene.Root(), "source", {0, 0, 50, 50}, {"moon", 100, 100}, false);
  auto* target = AddImage(scene.Root(), "target", {5, 5, 80, 70}, {"sun", 100, 100});
  target->CopyPictureFrom(*source);
  // The source changes after the copy, but the target still holds "moon" and keeps its own 80 by
  // 70 box rather than the source's 50 by 50.
  source->SetPicture({"sun", 100, 100});
  EXPECT_EQ(target->GetPicture().asset, "moon");
  EXPECT_EQ(target->Width(), 80);
  EXPECT_EQ(target->Height(), 70);
}

}  // namespace
}  // namespace tavimora::scene
