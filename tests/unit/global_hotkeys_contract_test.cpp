/*
 * Runs the shared global-hotkey contract suite against the in-memory hotkeys. SimSubject gives the
 * suite the hotkeys object, a way to mark a combination as taken by another program, and key
 * presses and releases. Nothing waits on a thread, so RunUntil checks its condition once and
 * returns that answer.
 */
#include "contracts/global_hotkeys_contract.h"

#include <algorithm>

#include "platform/sim/sim_global_hotkeys.h"

namespace tavimora::contracts {
namespace {

// Combinations in memory; the test is the keyboard and the other program.
struct SimSubject {
  GlobalHotkeys& Hotkeys() { return hotkeys; }
  std::unique_ptr<HotkeyGrab> HoldElsewhere(const KeyCombination& combination) {
    return std::make_unique<HeldElsewhere>(hotkeys, combination);
  }
  void Press(const KeyCombination& combination) { hotkeys.Press(combination); }
  void Release(const KeyCombination& combination) { hotkeys.Release(combination); }
  bool RunUntil(const std::function<bool()>& done) { return done(); }

  class HeldElsewhere : public HotkeyGrab {
   public:
    HeldElsewhere(sim::SimGlobalHotkeys& hotkeys, KeyCombination combination)
        : hotkeys_(hotkeys), combination_(std::move(combination)) {
      hotkeys_.held_elsewhere.push_back(combination_);
    }
    // std::erase removes every equal entry, so two grabs of the same combination both end when
    // either object is destroyed.
    ~HeldElsewhere() override { std::erase(hotkeys_.held_elsewhere, combination_); }

   private:
    sim::SimGlobalHotkeys& hotkeys_;
    KeyCombination combination_;
  };

  sim::SimGlobalHotkeys hotkeys;
};

INSTANTIATE_TYPED_TEST_SUITE_P(Sim, GlobalHotkeysContract, SimSubject);

}  // namespace
}  // namespace tavimora::contracts
