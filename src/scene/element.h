#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "input/mouse_button.h"
#include "scene/damage.h"
#include "scene/element_visitor.h"

namespace tavimora::scene {

class Scene;

// Colours as 0xAARRGGBB.
using Argb = std::uint32_t;

using tavimora::MouseButton;
enum class Cursor { Default, HandPoint };

struct Box {
  float x = 0, y = 0, width = 0, height = 0;
};

// A picture of the artwork: which drawing and the size in pixels at which it is stored.
// Pictures are never changed in place, so copying one copies the pixels.
struct Picture {
  std::string asset;  // file name under assets/, without extension; empty for no picture
  float width = 0;
  float height = 0;
  bool operator==(const Picture&) const = default;
};

// One element of a window's tree. Positions are relative to the parent's top-left corner;
// sizes are kept as the single-precision values they are stored as.
class Element {
 public:
  explicit Element(std::string name);
  virtual ~Element();
  Element(const Element&) = delete;
  Element& operator=(const Element&) = delete;

  const std::string& Name() const { return name_; }
  Element* Parent() const { return parent_; }
  const std::vector<std::unique_ptr<Element>>& Children() const { return children_; }

  // Appends a child (drawn over the earlier ones) and returns it.
  template <typename T>
  T* Add(std::unique_ptr<T> child) {
    T* raw = child.get();
    AdoptChild(std::move(child));
    return raw;
  }
  // The element of that name in this subtree, or nullptr.
  Element* Find(const std::string& name);

  float X() const { return x_; }
  float Y() const { return y_; }
  void SetPosition(float x, float y);
  void SetX(float x) { SetPosition(x, y_); }
  void SetY(float y) { SetPosition(x_, y); }
  float Width() const { return width_; }
  float Height() const { return height_; }
  void SetSize(float width, float height);

  // Own visibility; the element is seen only while it and all its ancestors are visible.
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  bool IsShown() const;

  // Whether the element takes presses and clicks; off for layouts.
  bool HitTest() const { return hit_test_; }
  void SetHitTest(bool hit_test) { hit_test_ = hit_test; }
  Cursor GetCursor() const { return cursor_; }
  void SetCursor(Cursor cursor) { cursor_ = cursor; }

  // Top-left corner in scene coordinates.
  float SceneX() const;
  float SceneY() const;
  // Whether a point in scene coordinates lies in the element's box (right and bottom open).
  bool Contains(float scene_x, float scene_y) const;

  // Events. Mouse handlers get the button and the position in scene coordinates.
  std::function<void(MouseButton, float, float)> OnMouseDown;
  std::function<void(MouseButton, float, float)> OnMouseUp;
  std::function<void()> OnMouseLeave;
  std::function<void()> OnClick;

  Scene* OwnerScene() const;

  // Where the element's own drawing may fall, in its own coordinates (its children not
  // included); empty for elements that draw nothing. Renderers keep within it, since a
  // change repaints only there.
  virtual Box DrawnBox() const;
  // Meets `visitor` as the kind this element draws as; nothing for one that draws nothing.
  virtual void Accept(ElementVisitor& visitor) const { (void)visitor; }
  // The pixels the element and its shown children cover on the screen now, in scene
  // coordinates; empty while it is not shown.
  PixelRect ShownPixels() const;

  // Called by the scene's dispatch; a switch toggles here, a dial follows the mouse.
  // HandlePress raises OnMouseDown, HandleClick raises OnClick and HandleLeave raises
  // OnMouseLeave, so an override calls the base to keep the event. HandleDrag and
  // HandleRelease go to the element that took the left press, wherever the pointer is;
  // HandleHover to the element under the pointer at each move. OnMouseUp is raised by the
  // scene on the element under the pointer at the release.
  virtual void HandleClick();
  virtual void HandlePress(MouseButton button, float x, float y);
  virtual void HandleDrag(float x, float y);
  virtual void HandleRelease();
  virtual void HandleHover(float x, float y);
  virtual void HandleLeave();

 protected:
  // What a change touches: the element's own drawing, or its whole subtree (a move or a
  // change of visibility carries the children along).
  enum class Extent { Own, Subtree };
  // Whether the change can alter the drawn outline, or only what is drawn inside it.
  enum class Reach { Content, Outline };

  // Runs `edit` and tells the scene which pixels it may have changed: the area the element
  // covered before and the one it covers after.
  template <typename Edit>
  void Change(Extent extent, Reach reach, Edit&& edit) {
    const PixelRect before = ShownArea(extent);
    edit();
    ReportChange(before, reach);
    ReportChange(ShownArea(extent), reach);
  }

 private:
  void AdoptChild(std::unique_ptr<Element> child);
  PixelRect ShownArea(Extent extent) const;
  PixelRect OwnPixels() const;
  void ReportChange(const PixelRect& area, Reach reach);

  std::string name_;
  Element* parent_ = nullptr;
  Scene* scene_ = nullptr;  // set on the root only
  std::vector<std::unique_ptr<Element>> children_;
  float x_ = 0, y_ = 0, width_ = 0, height_ = 0;
  bool visible_ = true;
  bool hit_test_ = true;
  Cursor cursor_ = Cursor::Default;

  friend class Scene;
};

// Holds children and draws nothing; never takes the mouse itself.
class Layout : public Element {
 public:
  explicit Layout(std::string name);
  Box DrawnBox() const override { return {}; }
};

// A picture scaled down to fit its box with its proportions kept, centred, never enlarged.
class Image : public Element {
 public:
  using Element::Element;
  void Accept(ElementVisitor& visitor) const override { visitor.Visit(*this); }
  const Picture& GetPicture() const { return picture_; }
  void SetPicture(Picture picture);
  // Replaces this element's picture with a copy of the other's; box and fit stay.
  void CopyPictureFrom(const Image& source) { SetPicture(source.picture_); }

 private:
  Picture picture_;
};

enum class TextAlign { Center, Left };

class Text : public Element {
 public:
  using Element::Element;
  void Accept(ElementVisitor& visitor) const override { visitor.Visit(*this); }
  const std::string& GetText() const { return text_; }
  void SetText(std::string text);
  // Words may overflow a box lower or narrower than they are, by up to a line on each side.
  Box DrawnBox() const override;

  std::string font_family;
  float font_size = 12;
  Argb color = 0xFF000000;
  TextAlign align = TextAlign::Center;  // always centred vertically; words wrap

 private:
  std::string text_;
};

// An image with one picture while checked and another while not. Setting Checked from code
// fires no event; a click toggles it and then fires OnChecked.
class Switch : public Image {
 public:
  using Image::Image;
  bool Checked() const { return checked_; }
  void SetChecked(bool checked);
  void SetLooks(Picture checked_look, Picture unchecked_look);
  std::function<void()> OnChecked;

  void HandleClick() override;

 private:
  Picture checked_look_, unchecked_look_;
  bool checked_ = false;
};

// A horizontal dial. Setting the value quantises it to the frequency (nearest, ties to
// even); a value equal to the current one changes nothing; otherwise it is stored, clamped to
// the range, and OnChange runs inside the call. Dragging the thumb raises OnChange for each
// change; releasing raises none.
class TrackBar : public Element {
 public:
  using Element::Element;
  void Accept(ElementVisitor& visitor) const override { visitor.Visit(*this); }
  void SetRange(float minimum, float maximum);
  float Minimum() const { return minimum_; }
  float Maximum() const { return maximum_; }
  void SetFrequency(float frequency) { frequency_ = frequency; }
  float Value() const { return value_; }
  void SetValue(float value);
  std::function<void()> OnChange;

  // Geometry of the thumb for the renderer and the drag: its left edge in the element.
  float ThumbWidth() const { return thumb_width_; }
  float ThumbOffset() const;
  bool ThumbHovered() const { return thumb_hovered_; }
  void SetThumbHovered(bool hovered);
  // How far from the thumb's centre its picture and hover glow may be drawn; the track
  // itself draws nothing.
  static constexpr float kThumbReach = 36;
  Box DrawnBox() const override;

  void HandlePress(MouseButton button, float x, float y) override;
  void HandleDrag(float x, float y) override;
  void HandleRelease() override;
  void HandleHover(float x, float y) override;
  void HandleLeave() override;

 private:
  float ValueAt(float scene_x) const;
  bool OnThumb(float scene_x) const;

  float minimum_ = 0, maximum_ = 10, frequency_ = 1, value_ = 0;
  float thumb_width_ = 15;
  float grab_offset_ = 0;
  bool dragging_ = false;
  bool thumb_hovered_ = false;
};

// A filled track; stores any value, without clamping and without an event.
class ProgressBar : public Element {
 public:
  using Element::Element;
  void Accept(ElementVisitor& visitor) const override { visitor.Visit(*this); }
  void SetRange(float minimum, float maximum);
  float Minimum() const { return minimum_; }
  float Maximum() const { return maximum_; }
  float Value() const { return value_; }
  void SetValue(float value);

 private:
  float minimum_ = 0, maximum_ = 100, value_ = 0;
};

class Rectangle : public Element {
 public:
  using Element::Element;
  void Accept(ElementVisitor& visitor) const override { visitor.Visit(*this); }
  Argb fill = 0xFFFFFFFF;
  Argb stroke = 0xFF000000;
  float scale_y = 1;  // -1 mirrors the box upward about its top edge
  Box DrawnBox() const override;
};

// Calls `draw` with `element` as its own kind (one overload per kind above), or not at all
// for an element that draws nothing of its own.
template <typename Draw>
void VisitAsOwnKind(const Element& element, Draw&& draw) {
  struct Adapter final : ElementVisitor {
    explicit Adapter(Draw& d) : draw(d) {}
    void Visit(const Image& image) override { draw(image); }
    void Visit(const Text& text) override { draw(text); }
    void Visit(const TrackBar& bar) override { draw(bar); }
    void Visit(const ProgressBar& bar) override { draw(bar); }
    void Visit(const Rectangle& rectangle) override { draw(rectangle); }
    Draw& draw;
  } adapter(draw);
  element.Accept(adapter);
}

}  // namespace tavimora::scene
