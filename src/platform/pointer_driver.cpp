#include "platform/pointer_driver.h"

#include "scene/scene.h"

namespace tavimora {

PointerDriver::PointerDriver(scene::Scene& scene, PointerWindow& window)
    : scene_(scene), window_(window) {}

// Coming onto the window is a movement over it.
void PointerDriver::Entered(float x, float y) {
  scene_.MouseMove(x, y);
  UpdateCursor();
}

void PointerDriver::Pressed(MouseButton button, float x, float y, bool double_click,
                            const CursorQuery& cursor) {
  // Held before the scene hears of the press: what the press opens (a menu, a message box)
  // may take the pointer in turn, and must not have it taken back afterwards.
  if (window_.GrabPointer()) holding_ = true;
  const bool drag = scene_.MousePress(button, x, y, double_click);
  if (drag && button == MouseButton::Left) {
    dragging_ = true;
    drag_cursor_ = cursor();
  }
  UpdateCursor();
}

void PointerDriver::PressedAt(MouseButton button, float x, float y, std::uint32_t time_ms,
                              std::uint32_t double_click_ms, const CursorQuery& cursor) {
  const bool double_click =
      last_press_button_ == button && time_ms - last_press_ms_ <= double_click_ms;
  // A third press starts a new pair.
  last_press_button_ = double_click ? std::nullopt : std::optional(button);
  last_press_ms_ = time_ms;
  Pressed(button, x, y, double_click, cursor);
}

void PointerDriver::Released(MouseButton button, float x, float y, bool buttons_held) {
  if (button == MouseButton::Left) dragging_ = false;
  scene_.MouseRelease(button, x, y);
  if (!buttons_held && holding_) {
    LetGo();
    // A leave held back while a button was down is told now.
    if (!window_.PointerOverWindow()) {
      scene_.MouseLeave();
    }
  }
  UpdateCursor();
}

void PointerDriver::Moved(float x, float y, bool left_held, const CursorQuery& cursor) {
  scene_.MouseMove(x, y);
  if (dragging_ && left_held) {
    // Step by step from the cursor's own movement, so that a move the program makes during
    // the drag (the full panel opening further left) is kept.
    const Point now = cursor();
    const Point delta{now.x - drag_cursor_.x, now.y - drag_cursor_.y};
    drag_cursor_ = now;
    if (delta.x != 0 || delta.y != 0) window_.MoveWindowBy(delta);
  }
  UpdateCursor();
}

void PointerDriver::Left() {
  // While a button holds the pointer it still belongs to this window; the last release tells
  // the scene whether it left.
  if (holding_) return;
  dragging_ = false;
  scene_.MouseLeave();
  UpdateCursor();
}

void PointerDriver::GrabLost() {
  holding_ = false;
  dragging_ = false;
}

void PointerDriver::LetGo() {
  holding_ = false;
  window_.LetGoOfPointer();
}

void PointerDriver::UpdateCursor() {
  const scene::Element* hovered = scene_.Hovered();
  const bool hand = hovered != nullptr && hovered->GetCursor() == scene::Cursor::HandPoint;
  if (hand == hand_cursor_) return;
  hand_cursor_ = hand;
  window_.ShowHandCursor(hand);
}

}  // namespace tavimora
