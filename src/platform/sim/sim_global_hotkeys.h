#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/global_hotkeys.h"

namespace tavimora::sim {

// Combinations taken in memory; a test presses and releases them, or has another program
// hold one already.
class SimGlobalHotkeys : public GlobalHotkeys {
 public:
  std::unique_ptr<HotkeyGrab> Grab(const KeyCombination& combination,
                                   std::function<void()> on_press, std::function<void()> on_release,
                                   std::string& why_not) override {
    if (std::ranges::find(held_elsewhere, combination) != held_elsewhere.end()) {
      why_not = "another program holds it";
      return nullptr;
    }
    auto grab = std::make_unique<SimGrab>(*this);
    taken.push_back({combination, std::move(on_press), std::move(on_release), grab.get()});
    return grab;
  }

  // The key's press (and each repeat of a held key) and its release; false when nobody took
  // the combination.
  bool Press(const KeyCombination& combination) { return Call(combination, true); }
  bool Release(const KeyCombination& combination) { return Call(combination, false); }

  struct Taken {
    KeyCombination combination;
    std::function<void()> on_press, on_release;
    const HotkeyGrab* grab;
  };
  std::vector<Taken> taken;
  std::vector<KeyCombination> held_elsewhere;

 private:
  class SimGrab : public HotkeyGrab {
   public:
    explicit SimGrab(SimGlobalHotkeys& owner) : owner_(owner) {}
    ~SimGrab() override {
      std::erase_if(owner_.taken, [this](const Taken& t) { return t.grab == this; });
    }

   private:
    SimGlobalHotkeys& owner_;
  };

  bool Call(const KeyCombination& combination, bool press) {
    for (const Taken& t : taken) {
      if (t.combination != combination) continue;
      (press ? t.on_press : t.on_release)();
      return true;
    }
    return false;
  }
};

}  // namespace tavimora::sim
