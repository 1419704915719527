#include "contracts/global_hotkeys_contract.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/win32_global_hotkeys.h"
#include "win32/message_pump.h"

namespace tavimora::contracts {
namespace {

// A hotkey registered for another window, as another program holds it.
class OtherProgramsGrab : public HotkeyGrab {
 public:
  explicit OtherProgramsGrab(const KeyCombination& combination) {
    std::string why_not;
    grab_ = hotkeys_.Grab(
        combination, [] {}, [] {}, why_not);
    EXPECT_NE(grab_, nullptr) << why_not;
  }

 private:
  win32::Win32GlobalHotkeys hotkeys_;
  std::unique_ptr<HotkeyGrab> grab_;
};

// The system's hotkeys, their keys pressed through SendInput as a keyboard presses them and
// delivered by this thread's message loop.
struct Win32Subject {
  GlobalHotkeys& Hotkeys() { return hotkeys; }
  std::unique_ptr<HotkeyGrab> HoldElsewhere(const KeyCombination& combination) {
    return std::make_unique<OtherProgramsGrab>(combination);
  }
  void Press(const KeyCombination& combination) { Keys(combination, true); }
  void Release(const KeyCombination& combination) { Keys(combination, false); }
  bool RunUntil(const std::function<bool()>& done) {
    return win32::testing_support::PumpMessagesUntil(done);
  }

  // The modifiers and then the key go down; the key and then the modifiers come up.
  static void Keys(const KeyCombination& combination, bool down) {
    std::vector<WORD> keys;
    const std::pair<std::uint8_t, WORD> modifiers[] = {{KeyCombination::kCtrl, VK_CONTROL},
                                                       {KeyCombination::kAlt, VK_MENU},
                                                       {KeyCombination::kShift, VK_SHIFT},
                                                       {KeyCombination::kSuper, VK_LWIN}};
    for (const auto& [modifier, key] : modifiers) {
      if ((combination.modifiers & modifier) != 0) keys.push_back(key);
    }
    keys.push_back(KeyOf(combination.key));
    if (!down) std::reverse(keys.begin(), keys.end());
    for (const WORD key : keys) {
      INPUT input{};
      input.type = INPUT_KEYBOARD;
      input.ki.wVk = key;
      input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
      SendInput(1, &input, sizeof input);
    }
  }
  // The keys the contract presses, as the system names them.
  static WORD KeyOf(const std::string& name) {
    if (name == "End") return VK_END;
    if (name.size() > 1 && name[0] == 'F') {
      return static_cast<WORD>(VK_F1 + std::stoi(name.substr(1)) - 1);
    }
    ADD_FAILURE() << "no key named " << name << " here";
    return 0;
  }

  win32::Win32GlobalHotkeys hotkeys;
};

INSTANTIATE_TYPED_TEST_SUITE_P(Win32GlobalHotkeys, GlobalHotkeysContract, Win32Subject);

}  // namespace
}  // namespace tavimora::contracts
