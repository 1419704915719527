/*
 * Keeps a tree of elements and turns each edit into damage for its scene. A setter skips equal
 * values; otherwise Change records the pixels shown before and after the edit, and ReportChange
 * finds the root's scene and adds both areas. Moves and visibility report the whole subtree, sizes
 * and pictures only the element's own drawing, and text only its content. Scene coordinates add up
 * the offsets along the parent chain.
 */
#include "scene/element.h"

#include <algorithm>
#include <cmath>

#include "scene/scene.h"

namespace tavimora::scene {

Element::Element(std::string name) : name_(std::move(name)) {}

Element::~Element() = default;

void Element::AdoptChild(std::unique_ptr<Element> child) {
  Element* adopted = child.get();
  child->parent_ = this;
  children_.push_back(std::move(child));
  // Outline damage for the new child and its shown children; nothing while it is hidden or the
  // tree has no scene.
  adopted->ReportChange(adopted->ShownPixels(), Reach::Outline);
}

Element* Element::Find(const std::string& name) {
  if (name_ == name) return this;
  for (const auto& child : children_) {
    if (Element* found = child->Find(name)) return found;
  }
  return nullptr;
}

void Element::SetPosition(float x, float y) {
  // Exact comparison: setting the same values reports no damage.
  if (x == x_ && y == y_) return;
  Change(Extent::Subtree, Reach::Outline, [&] {
    x_ = x;
    y_ = y;
  });
}

void Element::SetSize(float width, float height) {
  if (width == width_ && height == height_) return;
  Change(Extent::Own, Reach::Outline, [&] {
    width_ = width;
    height_ = height;
  });
}

void Element::SetVisible(bool visible) {
  if (visible == visible_) return;
  Change(Extent::Subtree, Reach::Outline, [&] { visible_ = visible; });
}

bool Element::IsShown() const {
  for (const Element* e = this; e != nullptr; e = e->parent_) {
    if (!e->visible_) return false;
  }
  return true;
}

float Element::SceneX() const {
  // Recurses to the root, so the cost grows with depth.
  return parent_ ? parent_->SceneX() + x_ : x_;
}
float Element::SceneY() const {
  return parent_ ? parent_->SceneY() + y_ : y_;
}

bool Element::Contains(float scene_x, float scene_y) const {
  const float left = SceneX();
  const float top = SceneY();
  return scene_x >= left && scene_x < left + width_ && scene_y >= top && scene_y < top + height_;
}

Scene* Element::OwnerScene() const {
  const Element* root = this;
  while (root->parent_ != nullptr) root = root->parent_;
  // Only the root holds the scene; a detached subtree gives nullptr and its changes report
  // nothing.
  return root->scene_;
}

void Element::HandleClick() {
  if (OnClick) OnClick();
}

void Element::HandlePress(MouseButton button, float x, float y) {
  if (OnMouseDown) OnMouseDown(button, x, y);
}

void Element::HandleDrag(float, float) {}
void Element::HandleRelease() {}
void Element::HandleHover(float, float) {}

void Element::HandleLeave() {
  if (OnMouseLeave) OnMouseLeave();
}

Box Element::DrawnBox() const {
  return {0, 0, width_, height_};
}

PixelRect Element::OwnPixels() const {
  const Box box = DrawnBox();
  return CoveringPixels(SceneX() + box.x, SceneY() + box.y, box.width, box.height);
}

PixelRect Element::ShownPixels() const {
  if (!IsShown()) return {};
  // Children may lie outside their parent's box, so their areas are added to its own.
  PixelRect area = OwnPixels();
  for (const auto& child : children_) area = Union(area, child->ShownPixels());
  return area;
}

PixelRect Element::ShownArea(Extent extent) const {
  if (extent == Extent::Subtree) return ShownPixels();
  return IsShown() ? OwnPixels() : PixelRect{};
}

void Element::ReportChange(const PixelRect& area, Reach reach) {
  // Hidden elements and those that draw nothing give empty areas, which never reach the scene.
  if (area.Empty()) return;
  if (Scene* scene = OwnerScene()) scene->AddDamage(area, reach == Reach::Outline);
}

Layout::Layout(std::string name) : Element(std::move(name)) {
  // A layout never takes the mouse itself.
  SetHitTest(false);
}

void Image::SetPicture(Picture picture) {
  if (picture == picture_) return;
  Change(Extent::Own, Reach::Outline, [&] { picture_ = std::move(picture); });
}

void Text::SetText(std::string text) {
  if (text == text_) return;
  Change(Extent::Own, Reach::Content, [&] { text_ = std::move(text); });
}

Box Text::DrawnBox() const {
  // A font size of room on each side: a 100 x 20 box with size 12 gives {-12, -12, 124, 44}.
  return {-font_size, -font_size, Width() + 2 * font_size, Height() + 2 * font_size};
}

Box Rectangle::DrawnBox() const {
  // With scale_y -1 and height 20, mirrored is -20, so the box becomes {0, -20, width, 20}, above
  // the top edge.
  const float mirrored = Height() * scale_y;
  return {0, std::min(0.0f, mirrored), Width(), std::abs(mirrored)};
}

}  // namespace tavimora::scene
