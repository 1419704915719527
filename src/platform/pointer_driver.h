#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "input/mouse_button.h"
#include "platform/geometry.h"

namespace tavimora {

namespace scene {
class Scene;
}

// What a window does when the pointer driver asks, in its own system's calls.
class PointerWindow {
 public:
  virtual ~PointerWindow() = default;
  // Moves the window by `delta`, in the pixels of the cursor positions it was given.
  virtual void MoveWindowBy(Point delta) = 0;
  // The hand over a clickable element, the arrow elsewhere; asked only when it changes.
  virtual void ShowHandCursor(bool hand) = 0;
  // Takes every move and release of the pointer until LetGoOfPointer, wherever the pointer
  // is; answers false where the window system does so by itself for a press (and then also
  // holds back the pointer's leave until the release).
  virtual bool GrabPointer() { return false; }
  virtual void LetGoOfPointer() {}
  // Whether the pointer is over the window now; asked when a grab ends.
  virtual bool PointerOverWindow() const { return true; }
};

// The pointer's rules for a window that shows a scene, the same on every window system: the
// scene is told of every move, press, release and leave; a left press the scene gives to the
// window drags it by the cursor's own movement; the cursor shows the hand over a clickable
// element; the pointer is held from a press to the last release; two presses of one button in
// quick succession make a double click. Points `x`, `y` are in the scene's pixels; `cursor`
// answers where the pointer is on the desktop and is asked only when a drag needs it.
class PointerDriver {
 public:
  using CursorQuery = std::function<Point()>;

  PointerDriver(scene::Scene& scene, PointerWindow& window);
  PointerDriver(const PointerDriver&) = delete;
  PointerDriver& operator=(const PointerDriver&) = delete;

  void Entered(float x, float y);
  // `double_click`: the window system counts this press as the second of a double click.
  void Pressed(MouseButton button, float x, float y, bool double_click, const CursorQuery& cursor);
  // For a window system that tells only when a press came (in ms of any clock that wraps):
  // the second press of one button within `double_click_ms` makes the double click, and a
  // third starts a new pair.
  void PressedAt(MouseButton button, float x, float y, std::uint32_t time_ms,
                 std::uint32_t double_click_ms, const CursorQuery& cursor);
  // `buttons_held`: the window system's word that a button is still down after this release.
  void Released(MouseButton button, float x, float y, bool buttons_held);
  // `left_held`: the window system's word that the left button is down, where it tells one.
  void Moved(float x, float y, bool left_held, const CursorQuery& cursor);
  void Left();
  // The window system took the pointer from the window (another window grabbed it).
  void GrabLost();

  bool HandCursor() const { return hand_cursor_; }

 private:
  void LetGo();
  void UpdateCursor();

  scene::Scene& scene_;
  PointerWindow& window_;
  bool dragging_ = false;
  Point drag_cursor_;  // where the cursor was at the last step of the drag
  bool hand_cursor_ = false;
  bool holding_ = false;  // the window grabbed the pointer itself and has it still
  std::optional<MouseButton> last_press_button_;
  std::uint32_t last_press_ms_ = 0;
};

}  // namespace tavimora
