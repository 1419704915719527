#pragma once

#include <functional>
#include <memory>
#include <string>

#include "scene/element.h"

namespace tavimora::scene {

// A window's element tree and its mouse rules. Later siblings and children are offered the
// mouse first; only shown elements with hit test on take presses. A left press that no
// element takes starts the window drag.
class Scene {
 public:
  Scene(float width, float height);
  ~Scene();

  Layout& Root() { return *root_; }
  float Width() const { return width_; }
  float Height() const { return height_; }
  Element* Find(const std::string& name) { return root_->Find(name); }

  // Scene-wide events, raised before the element's own.
  std::function<void(float, float)> OnMouseMove;
  std::function<void(MouseButton, float, float)> OnMouseUp;

  // Mouse input in scene coordinates. MousePress returns true when the press starts the
  // window drag. A double click's second press is reported with `double_click` set and
  // counts as a press but never as the start of a click. At a release the element that took
  // the left press ends its drag, then the scene's OnMouseUp runs, then the OnMouseUp of the
  // element under the pointer, then, for a click, that element's OnClick.
  bool MousePress(MouseButton button, float x, float y, bool double_click = false);
  void MouseRelease(MouseButton button, float x, float y);
  void MouseMove(float x, float y);
  void MouseLeave();  // the pointer left the window

  // The topmost shown element with hit test on under (x, y), or nullptr.
  Element* HitElement(float x, float y);
  // The element under the pointer, for the cursor shape.
  Element* Hovered() const { return hovered_; }

  // Called when something seen changes while no damage is pending: once per burst of
  // changes, until the window takes the damage and draws it.
  std::function<void()> OnChanged;
  // Adds pixels to draw again; `outline` when the drawn outline may have changed there.
  void AddDamage(const PixelRect& area, bool outline);
  const Damage& PendingDamage() const { return damage_; }
  // The damage gathered since the last call, which starts a new burst.
  Damage TakeDamage();

 private:
  static Element* HitIn(Element& element, float x, float y);
  void UpdateHover(float x, float y);

  float width_, height_;
  std::unique_ptr<Layout> root_;
  Element* pressed_ = nullptr;   // element that took the left press, for the click
  Element* captured_ = nullptr;  // element that follows the mouse until release (dial)
  Element* hovered_ = nullptr;
  Damage damage_;
};

}  // namespace tavimora::scene
