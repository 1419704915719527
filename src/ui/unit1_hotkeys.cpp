#include <algorithm>

#include "app/hotkey_text.h"
#include "online/log_text.h"
#include "ui/unit1.h"

namespace tavimora {

void TForm1::GrabHotkeys(GlobalHotkeys& hotkeys) {
  Guarded([&] {
    hotkey_grabs_.clear();
    if (!hotkey_save_) {
      hotkey_save_ = platform_.timers.CreateTimer(1000, false, Handler(&TForm1::SaveHotkeyLevel));
      hotkey_hold_ =
          platform_.timers.CreateTimer(kHotkeyRepeatDelay, false, Handler(&TForm1::HotkeyHeld));
    }
    auto run = [this](std::function<void()> handler) {
      return [this, handler] { RunEvent(handler); };
    };
    GrabHotkey(hotkeys, "hotkey_up", kDefaultHotkeyUp,
               run([this] { HotkeyStepPressed(*Timer2, &TForm1::Timer2Timer); }),
               run([this] { HotkeyStepReleased(*Timer2); }));
    GrabHotkey(hotkeys, "hotkey_down", kDefaultHotkeyDown,
               run([this] { HotkeyStepPressed(*Timer1, &TForm1::Timer1Timer); }),
               run([this] { HotkeyStepReleased(*Timer1); }));
    GrabHotkey(hotkeys, "hotkey_toggle", kDefaultHotkeyToggle,
               run([this] { HotkeyTogglePressed(); }),
               run([this] { hotkey_toggle_held_ = false; }));
  });
}

void TForm1::GrabHotkeysOnceStarted(GlobalHotkeys& hotkeys) {
  const bool start_complete = started_ && !startup_rest_->Enabled();
  if (start_complete) {
    GrabHotkeys(hotkeys);
  } else {
    hotkeys_awaiting_start_ = &hotkeys;
  }
}

void TForm1::GrabHotkey(GlobalHotkeys& hotkeys, const char* setting, std::string_view fallback,
                        std::function<void()> on_press, std::function<void()> on_release) {
  const std::string text = config_.ReadHotkey(setting, fallback);
  if (text.empty()) return;  // none wanted
  const std::optional<Hotkey> hotkey = ParseHotkey(text);
  if (!hotkey) {
    debug_.Write(std::string(setting) + " \"" + LoggableText(text, 64) +
                 "\" names no key combination and does nothing. Write it like \"" +
                 std::string(fallback) + "\", or leave it empty for none.");
    return;
  }
  const std::string named = std::string(setting) + " " + HotkeyText(*hotkey);
  if (!IsGlobalCombination(*hotkey)) {
    debug_.Write(named +
                 " would take a key of typing from every other program and is skipped: a hotkey "
                 "needs Ctrl, Alt or Super.");
    return;
  }
  // One press must do one thing: the setting read first keeps the combination.
  const auto same = std::ranges::find(hotkey_grabs_, *hotkey, &HotkeyTaken::combination);
  if (same != hotkey_grabs_.end()) {
    debug_.Write(named + " is " + same->setting +
                 "'s combination already and is skipped. Choose another combination in the "
                 "settings.");
    return;
  }
  std::string why_not;
  auto grab = hotkeys.Grab(*hotkey, std::move(on_press), std::move(on_release), why_not);
  if (!grab) {
    debug_.Write(named + " cannot be used (" + why_not +
                 ") and is skipped. Choose another combination in the settings.");
    return;
  }
  hotkey_grabs_.push_back({setting, *hotkey, std::move(grab)});
}

// A press takes one step at once, as a tap of a key means one; held past the keyboard's own
// delay before repeating, the key steps at the pace of the stepper held. The keyboard's repeats
// of the press change nothing.
void TForm1::HotkeyStepPressed(Timer& stepper, void (TForm1::*step)()) {
  if (hotkey_stepper_ == &stepper) return;
  if (hotkey_stepper_) hotkey_stepper_->SetEnabled(false);  // the other one, still held
  hotkey_save_->SetEnabled(false);
  hotkey_stepper_ = &stepper;
  (this->*step)();
  hotkey_hold_->SetEnabled(false);  // from now on
  hotkey_hold_->SetEnabled(true);
}

void TForm1::HotkeyHeld() {
  hotkey_hold_->SetEnabled(false);
  if (hotkey_stepper_) hotkey_stepper_->SetEnabled(true);
}

// The level is saved a second after the keys are let go, so that presses in a row save once.
void TForm1::HotkeyStepReleased(Timer& stepper) {
  if (hotkey_stepper_ != &stepper) return;
  hotkey_stepper_ = nullptr;
  hotkey_hold_->SetEnabled(false);
  stepper.SetEnabled(false);
  hotkey_save_->SetEnabled(false);
  hotkey_save_->SetEnabled(true);
}

void TForm1::HotkeyTogglePressed() {
  if (hotkey_toggle_held_) return;  // the key repeats while held: one switch per press
  hotkey_toggle_held_ = true;
  RunCommand({CommandKind::kToggle});
}

void TForm1::SaveHotkeyLevel() {
  hotkey_save_->SetEnabled(false);
  config_.WritePos(static_cast<std::int32_t>(Percent));
}

}  // namespace tavimora
