// The pointer's rules that every window system's window follows: the drag by the cursor's own
// steps, the hand cursor, the pointer held from a press to the last release, the double click.
#include "platform/pointer_driver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/compose.h"
#include "scene/scene.h"

namespace tavimora {
namespace {

using testing::ElementsAreArray;

// What the window was asked to do, beside what the scene's button saw.
class RecordingWindow : public PointerWindow {
 public:
  // Writes each request of the driver into the same vector the scene's button writes to, so one
  // log shows both in their true order.
  RecordingWindow(std::vector<std::string>& log, bool grabs) : log_(log), grabs_(grabs) {}
  void MoveWindowBy(Point delta) override {
    log_.push_back("move " + std::to_string(delta.x) + "," + std::to_string(delta.y));
  }
  void ShowHandCursor(bool hand) override { log_.push_back(hand ? "hand" : "arrow"); }
  // Logs a grab only for a window that holds the pointer itself; the result tells the driver
  // whether it now holds it.
  bool GrabPointer() override {
    if (grabs_) log_.push_back("grab");
    return grabs_;
  }
  void LetGoOfPointer() override { log_.push_back("let go"); }
  // The grab cases show its effect: after the last release, a held-back leave is logged only when
  // this is false.
  bool PointerOverWindow() const override { return pointer_over; }

  bool pointer_over = true;

 private:
  std::vector<std::string>& log_;
  const bool grabs_;
};

// One thing the window system tells the window. Points: the button is at (50..70, 50..70) in
// the scene; the rest of the scene gives a left press to the window's drag.
struct Event {
  // kTimedPress carries a clock time so the driver decides a double click itself. kPointerOut
  // reaches no driver call and only changes what the window reports.
  enum Kind { kEnter, kPress, kTimedPress, kRelease, kMove, kLeave, kGrabLost, kPointerOut };
  Kind kind;
  MouseButton button = MouseButton::Left;
  float x = 0, y = 0;
  Point cursor{};               // on the desktop
  bool flag = false;          // press: a double click; move: left held; release: buttons held
  std::uint32_t time_ms = 0;  // a timed press
};

// A second timed press at most this many milliseconds after the first counts as a double click, so
// 1000 then 1400 is one and 1000 then 1401 is not.
constexpr std::uint32_t kDoubleClickMs = 400;

Event Enter(float x, float y) {
  return {.kind = Event::kEnter, .x = x, .y = y};
}
Event Press(float x, float y, Point cursor = {}, MouseButton button = MouseButton::Left) {
  return {.kind = Event::kPress, .button = button, .x = x, .y = y, .cursor = cursor};
}
Event DoublePress(float x, float y) {
  return {.kind = Event::kPress, .x = x, .y = y, .flag = true};
}
// Timed presses all land on the button, at (60, 60).
Event TimedPress(std::uint32_t ms, MouseButton button = MouseButton::Left) {
  return {.kind = Event::kTimedPress, .button = button, .x = 60, .y = 60, .time_ms = ms};
}
// held is true when other buttons are still down after this release, so the pointer stays held.
Event Release(float x, float y, MouseButton button = MouseButton::Left, bool held = false) {
  return {.kind = Event::kRelease, .button = button, .x = x, .y = y, .flag = held};
}
Event Move(float x, float y, Point cursor = {}, bool left_held = true) {
  return {.kind = Event::kMove, .x = x, .y = y, .cursor = cursor, .flag = left_held};
}
Event Leave() {
  return {.kind = Event::kLeave};
}
Event GrabLost() {
  return {.kind = Event::kGrabLost};
}
// The pointer is off the window from now on.
Event PointerOut() {
  return {.kind = Event::kPointerOut};
}

struct Case {
  const char* what;
  bool window_grabs;  // the window holds the pointer itself, as on Windows
  std::vector<Event> events;
  std::vector<std::string> expected;
};

// Builds a fresh 200 by 200 scene with one hand-cursor button that logs its down, click and leave.
// It then drives a PointerDriver over the recording window with the case's events in order and
// returns the joint log.
std::vector<std::string> Replay(const Case& c) {
  std::vector<std::string> log;
  scene::Scene scene(200, 200);
  auto* button = scene::AddElement<scene::Rectangle>(scene.Root(), "button", {50, 50, 20, 20});
  button->SetCursor(scene::Cursor::HandPoint);
  button->OnMouseDown = [&](MouseButton, float, float) { log.push_back("down"); };
  button->OnClick = [&] { log.push_back("click"); };
  button->OnMouseLeave = [&] { log.push_back("off button"); };
  // window_grabs decides whether GrabPointer succeeds. With it, each press logs grab, a leave
  // before the release is held back, and the last release logs let go before any held-back leave.
  RecordingWindow window(log, c.window_grabs);
  PointerDriver pointer(scene, window);
  for (const Event& e : c.events) {
    // The cursor is asked for through a callback that returns the event's desktop point, so a drag
    // step is the difference between cursor points, not scene points.
    const auto cursor = [&e] { return e.cursor; };
    switch (e.kind) {
      case Event::kEnter:
        pointer.Entered(e.x, e.y);
        break;
      case Event::kPress:
        pointer.Pressed(e.button, e.x, e.y, e.flag, cursor);
        break;
      case Event::kTimedPress:
        pointer.PressedAt(e.button, e.x, e.y, e.time_ms, kDoubleClickMs, cursor);
        break;
      case Event::kRelease:
        pointer.Released(e.button, e.x, e.y, e.flag);
        break;
      case Event::kMove:
        pointer.Moved(e.x, e.y, e.flag, cursor);
        break;
      case Event::kLeave:
        pointer.Left();
        break;
      case Event::kGrabLost:
        pointer.GrabLost();
        break;
      // No driver call: only what the window reports about the pointer changes.
      case Event::kPointerOut:
        window.pointer_over = false;
        break;
    }
  }
  return log;
}

// In the timed cases, 0xFFFFFF00 to 0x40 is 0x140 = 320 ms in unsigned 32-bit arithmetic, under
// 400, so that pair is a double click. A press of another button between two left presses breaks
// the pair.
TEST(PointerDriver, DragCursorGrabAndDoubleClickFollowTheSameRulesOnEveryWindow) {
  // Dragging from cursor (300, 400) to (305, 398) logs move 5,-2. The same point again logs
  // nothing, and (290, 410) logs -15,12 from the last point. After the release no step moves the
  // window.
  const Case cases[] = {
      {"a left press on the background drags the window by the cursor's steps",
       false,
       {Press(10, 10, {300, 400}), Move(12, 9, {305, 398}), Move(12, 9, {305, 398}),
        Move(20, 20, {290, 410}), Release(20, 20), Move(30, 30, {320, 440})},
       {"move 5,-2", "move -15,12"}},
      {"the window moved under the pointer: the scene's point does not count, the cursor does",
       false,
       {Press(10, 10, {300, 400}), Move(10, 10, {301, 400})},
       {"move 1,0"}},
      {"no step while the window system says the left button is up",
       false,
       {Press(10, 10, {300, 400}), Move(12, 9, {305, 398}, false)},
       {}},
      {"a press on an element and a right press never drag",
       false,
       {Press(60, 60, {300, 400}), Move(10, 10, {320, 400}), Release(10, 10),
        Press(10, 10, {320, 400}, MouseButton::Right), Move(10, 10, {340, 400})},
       {"down", "hand", "off button", "arrow"}},
      {"a leave ends the drag",
       false,
       {Press(10, 10, {300, 400}), Leave(), Move(12, 9, {305, 398})},
       {}},
      {"the hand over a clickable element, told once, and the arrow again off it or away",
       false,
       {Enter(55, 55), Move(60, 60), Move(10, 10), Move(65, 65), Leave()},
       {"hand", "off button", "arrow", "hand", "off button", "arrow"}},
      {"a click on the element",
       false,
       {Enter(60, 60), Press(60, 60), Release(60, 60)},
       {"hand", "down", "click"}},
      {"the window system's double click: its second press is no click",
       false,
       {Press(60, 60), Release(60, 60), DoublePress(60, 60), Release(60, 60)},
       {"down", "hand", "click", "down"}},
      {"timed presses: the second within the time is a double click, a third starts a pair",
       false,
       {TimedPress(1000), Release(60, 60), TimedPress(1400), Release(60, 60), TimedPress(1500),
        Release(60, 60)},
       {"down", "hand", "click", "down", "down", "click"}},
      {"timed presses: too far apart, or of two buttons, make no double click",
       false,
       {TimedPress(1000), Release(60, 60), TimedPress(1401), Release(60, 60),
        TimedPress(1500, MouseButton::Right), TimedPress(1600), Release(60, 60)},
       {"down", "hand", "click", "down", "click", "down", "down", "click"}},
      {"timed presses across the clock's wrap",
       false,
       {TimedPress(0xFFFFFF00), Release(60, 60), TimedPress(0x40), Release(60, 60)},
       {"down", "hand", "click", "down"}},
      {"a window that holds the pointer itself holds back the leave until the release",
       true,
       {Enter(60, 60), Press(60, 60), Leave(), PointerOut(), Release(60, 60)},
       {"hand", "grab", "down", "click", "let go", "off button", "arrow"}},
      {"held until the last button is up, at every press again",
       true,
       {Press(10, 10), Press(10, 10, {}, MouseButton::Right),
        Release(10, 10, MouseButton::Left, true), Release(10, 10, MouseButton::Right)},
       {"grab", "grab", "let go"}},
      {"released over the window: no leave",
       true,
       {Enter(60, 60), Press(60, 60), Release(60, 60)},
       {"hand", "grab", "down", "click", "let go"}},
      {"a grab taken by another window ends the drag and the hold",
       true,
       {Press(10, 10, {300, 400}), GrabLost(), Move(12, 9, {305, 398}), Release(12, 9), Leave()},
       {"grab"}},
  };
  // Every case replays on its own scene, window and driver, so no state carries from one case into
  // the next.
  for (const Case& c : cases) {
    EXPECT_THAT(Replay(c), ElementsAreArray(c.expected)) << c.what;
  }
}

}  // namespace
}  // namespace tavimora
