#include "scene/scene.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tavimora::scene {

Scene::Scene(float width, float height)
    : width_(width), height_(height), root_(std::make_unique<Layout>("SceneRoot")) {
  root_->SetSize(width, height);
  root_->scene_ = this;
}

Scene::~Scene() = default;

// Later siblings lie over earlier ones and children over their parent, so they are asked
// first; a hidden element hides its whole subtree from the mouse.
Element* Scene::HitIn(Element& element, float x, float y) {
  if (!element.Visible()) return nullptr;
  const auto& children = element.Children();
  for (auto child = children.rbegin(); child != children.rend(); ++child) {
    if (Element* hit = HitIn(**child, x, y)) return hit;
  }
  return element.HitTest() && element.Contains(x, y) ? &element : nullptr;
}

Element* Scene::HitElement(float x, float y) {
  return HitIn(*root_, x, y);
}

bool Scene::MousePress(MouseButton button, float x, float y, bool double_click) {
  UpdateHover(x, y);
  Element* target = HitElement(x, y);
  if (target == nullptr) return button == MouseButton::Left;
  if (button == MouseButton::Left) {
    pressed_ = double_click ? nullptr : target;
    captured_ = target;
  }
  target->HandlePress(button, x, y);
  return false;
}

void Scene::MouseRelease(MouseButton button, float x, float y) {
  Element* pressed = nullptr;
  if (button == MouseButton::Left) {
    pressed = std::exchange(pressed_, nullptr);
    if (Element* captured = std::exchange(captured_, nullptr)) captured->HandleRelease();
  }
  if (OnMouseUp) OnMouseUp(button, x, y);
  // Asked after the scene's handler, which may have changed what lies under the pointer.
  Element* target = HitElement(x, y);
  if (target != nullptr && target->OnMouseUp) target->OnMouseUp(button, x, y);
  // The element's own mouse-up handler may have hidden it; a hidden element takes no click.
  if (pressed != nullptr && pressed == target && pressed->IsShown()) pressed->HandleClick();
  UpdateHover(x, y);
}

void Scene::MouseMove(float x, float y) {
  if (OnMouseMove) OnMouseMove(x, y);
  if (captured_ != nullptr) captured_->HandleDrag(x, y);
  UpdateHover(x, y);
}

void Scene::MouseLeave() {
  if (Element* left = std::exchange(hovered_, nullptr)) left->HandleLeave();
}

void Scene::UpdateHover(float x, float y) {
  Element* now = HitElement(x, y);
  if (now != hovered_) {
    if (Element* left = std::exchange(hovered_, now)) left->HandleLeave();
  }
  if (hovered_ != nullptr) hovered_->HandleHover(x, y);
}

void Scene::AddDamage(const PixelRect& area, bool outline) {
  const PixelRect on_scene = {std::max(area.left, 0), std::max(area.top, 0),
                              std::min(area.right, static_cast<int>(std::ceil(width_))),
                              std::min(area.bottom, static_cast<int>(std::ceil(height_)))};
  if (on_scene.Empty()) return;
  const bool first = damage_.Empty();
  AddRect(damage_.repaint, on_scene);
  if (outline) AddRect(damage_.outline, on_scene);
  if (first && OnChanged) OnChanged();
}

Damage Scene::TakeDamage() {
  return std::exchange(damage_, Damage{});
}

}  // namespace tavimora::scene
