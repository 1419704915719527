#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tavimora {

// A key combination that works anywhere on the desktop.
struct KeyCombination {
  enum Modifier : std::uint8_t { kCtrl = 1, kAlt = 2, kShift = 4, kSuper = 8 };
  std::uint8_t modifiers = 0;
  // A name of the program's list: "PageUp", "PageDown", "Home", "End", "Insert", "Delete",
  // "Up", "Down", "Left", "Right", "Space", "Pause", "ScrollLock", "A" to "Z", "0" to "9",
  // "F1" to "F24".
  std::string key;

  bool operator==(const KeyCombination&) const = default;
};

// Holds a combination taken; destroying it gives the combination back.
class HotkeyGrab {
 public:
  virtual ~HotkeyGrab() = default;
};

// Combinations taken from the whole desktop for the program.
class GlobalHotkeys {
 public:
  virtual ~GlobalHotkeys() = default;
  // Takes the combination, whatever the state of NumLock and CapsLock: from then on
  // `on_press` is called on the user-interface thread when it is pressed (and again as the
  // key repeats while held), `on_release` when it is let go. Nothing when it cannot be taken,
  // with `why_not` saying why: another program holds it, this desktop has no such key, or
  // there is no desktop to take it from.
  virtual std::unique_ptr<HotkeyGrab> Grab(const KeyCombination& combination,
                                           std::function<void()> on_press,
                                           std::function<void()> on_release,
                                           std::string& why_not) = 0;
};

}  // namespace tavimora
