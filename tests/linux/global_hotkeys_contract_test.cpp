#include "contracts/global_hotkeys_contract.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "linux/poll_loop.h"
#include "linux/temp_folder.h"
#include "platform/linux/x11_connection.h"
#include "platform/linux/x11_global_hotkeys.h"

// Last: Xlib's macros would otherwise rewrite names in the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace tavimora::contracts {
namespace {

using linux_platform::X11Connection;
using linux_platform::X11GlobalHotkeys;
using linux_platform::testing_support::PollLoop;
using linux_platform::testing_support::ScopedEnv;

// Hotkeys on an X connection of their own, as another program takes them.
class OtherProgramsGrab : public HotkeyGrab {
 public:
  explicit OtherProgramsGrab(const KeyCombination& combination) {
    std::string why_not;
    grab_ = hotkeys_.Grab(
        combination, [] {}, [] {}, why_not);
    EXPECT_NE(grab_, nullptr) << why_not;
  }

 private:
  X11Connection x11_;
  X11GlobalHotkeys hotkeys_{x11_};
  std::unique_ptr<HotkeyGrab> grab_;
};

// The X server the test program is started on (Xvfb), its keys pressed through XTest as a
// keyboard presses them.
struct X11Subject {
  static std::optional<std::string> WhyNotHere() {
    if (std::getenv("DISPLAY") != nullptr) return std::nullopt;
    return "no DISPLAY: run under tests/with-xvfb";
  }
  X11Subject() : keyboard(XOpenDisplay(nullptr)) {}
  ~X11Subject() {
    if (keyboard != nullptr) XCloseDisplay(keyboard);
  }

  GlobalHotkeys& Hotkeys() { return hotkeys; }
  std::unique_ptr<HotkeyGrab> HoldElsewhere(const KeyCombination& combination) {
    return std::make_unique<OtherProgramsGrab>(combination);
  }
  void Press(const KeyCombination& combination) { Keys(combination, true); }
  void Release(const KeyCombination& combination) { Keys(combination, false); }
  bool RunUntil(const std::function<bool()>& done) { return loop.RunUntil(done); }

  // The modifiers and then the key go down; the key and then the modifiers come up.
  void Keys(const KeyCombination& combination, bool down) {
    ASSERT_NE(keyboard, nullptr);
    std::vector<KeySym> keys;
    const std::pair<std::uint8_t, KeySym> modifiers[] = {{KeyCombination::kCtrl, XK_Control_L},
                                                         {KeyCombination::kAlt, XK_Alt_L},
                                                         {KeyCombination::kShift, XK_Shift_L},
                                                         {KeyCombination::kSuper, XK_Super_L}};
    for (const auto& [modifier, key] : modifiers) {
      if ((combination.modifiers & modifier) != 0) keys.push_back(key);
    }
    keys.push_back(XStringToKeysym(combination.key.c_str()));
    if (!down) std::reverse(keys.begin(), keys.end());
    for (const KeySym key : keys) {
      const KeyCode code = XKeysymToKeycode(keyboard, key);
      ASSERT_NE(code, 0) << "the server's keyboard has no " << XKeysymToString(key);
      XTestFakeKeyEvent(keyboard, code, down ? True : False, CurrentTime);
    }
    XSync(keyboard, False);
  }

  ScopedEnv no_wayland{"WAYLAND_DISPLAY", std::nullopt};
  ScopedEnv x11_session{"XDG_SESSION_TYPE", std::string("x11")};
  PollLoop loop;
  X11Connection x11{loop.Watcher()};
  X11GlobalHotkeys hotkeys{x11};
  Display* keyboard;
};

INSTANTIATE_TYPED_TEST_SUITE_P(X11GlobalHotkeys, GlobalHotkeysContract, X11Subject);

}  // namespace
}  // namespace tavimora::contracts
