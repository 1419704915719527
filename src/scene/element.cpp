#include "scene/element.h"

#include "scene/scene.h"

namespace tavimora::scene {

Element::Element(std::string name) : name_(std::move(name)) {}

Element::~Element() = default;

void Element::AdoptChild(std::unique_ptr<Element> child) {
  child->parent_ = this;
  children_.push_back(std::move(child));
  Changed();
}

Element* Element::Find(const std::string& name) {
  if (name_ == name) return this;
  for (const auto& child : children_) {
    if (Element* found = child->Find(name)) return found;
  }
  return nullptr;
}

void Element::SetPosition(float x, float y) {
  if (x == x_ && y == y_) return;
  x_ = x;
  y_ = y;
  Changed();
}

void Element::SetSize(float width, float height) {
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  Changed();
}

void Element::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  Changed();
}

bool Element::IsShown() const {
  for (const Element* e = this; e != nullptr; e = e->parent_) {
    if (!e->visible_) return false;
  }
  return true;
}

float Element::SceneX() const {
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

void Element::Changed() {
  if (Scene* scene = OwnerScene()) scene->NotifyChanged();
}

Layout::Layout(std::string name) : Element(std::move(name)) {
  SetHitTest(false);
}

void Image::SetPicture(Picture picture) {
  if (picture == picture_) return;
  picture_ = std::move(picture);
  Changed();
}

void Text::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  Changed();
}

}  // namespace tavimora::scene
