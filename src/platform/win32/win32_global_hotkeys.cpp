/*
 * Turns key combinations into system hotkeys and reports both press and release. Grab resolves the
 * key name, creates the message-only window on first use and registers the hotkey under a new id.
 * It returns a Grabbed whose lifetime is the registration, and which adds its Taken to `taken_`
 * and removes it again. WM_HOTKEY marks matching entries as held and starts the release timer.
 * LookForReleases then polls each held key and stops the timer once none is down.
 */
#include "platform/win32/win32_global_hotkeys.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace tavimora::win32 {
namespace {

struct KeyName {
  std::string_view name;
  UINT key;
};
// Names with no one-character form. ScrollLock, single letters and digits, and F1 to F24 are
// handled after this table.
constexpr std::array<KeyName, 12> kKeyNames = {{
    {"PageUp", VK_PRIOR},
    {"PageDown", VK_NEXT},
    {"Home", VK_HOME},
    {"End", VK_END},
    {"Insert", VK_INSERT},
    {"Delete", VK_DELETE},
    {"Up", VK_UP},
    {"Down", VK_DOWN},
    {"Left", VK_LEFT},
    {"Right", VK_RIGHT},
    {"Space", VK_SPACE},
    {"Pause", VK_PAUSE},
}};

UINT ModifierFlags(std::uint8_t modifiers) {
  UINT flags = 0;
  if (modifiers & KeyCombination::kCtrl) flags |= MOD_CONTROL;
  if (modifiers & KeyCombination::kAlt) flags |= MOD_ALT;
  if (modifiers & KeyCombination::kShift) flags |= MOD_SHIFT;
  if (modifiers & KeyCombination::kSuper) flags |= MOD_WIN;
  return flags;
}

// How often a held combination's key is looked at: soon enough that a release ends the
// stepping before another step.
constexpr UINT kReleaseLookMs = 30;
// The timer is set on the hotkeys' own window, so this id only has to be unique on that window.
constexpr UINT_PTR kReleaseTimer = 1;

// The high bit of GetAsyncKeyState means the key is down at the moment of the call, regardless of
// which window has focus.
bool KeyDown(UINT key) {
  return (GetAsyncKeyState(static_cast<int>(key)) & 0x8000) != 0;
}

}  // namespace

UINT VirtualKeyOf(const std::string& key) {
  for (const KeyName& name : kKeyNames) {
    if (key == name.name) return name.key;
  }
  if (key == "ScrollLock") return VK_SCROLL;
  if (key.size() == 1 && ((key[0] >= 'A' && key[0] <= 'Z') || (key[0] >= '0' && key[0] <= '9'))) {
    return static_cast<UINT>(key[0]);  // the letters' and digits' codes are their characters
  }
  // For example, "F12" gives 12 and maps to VK_F1 + 11. "F0", "F05" and "F25" all return 0, and so
  // does a lowercase "a", which the letter test above rejects.
  if (key.size() >= 2 && key.size() <= 3 && key[0] == 'F') {
    int number = 0;
    for (char digit : key.substr(1)) {
      if (digit < '0' || digit > '9') return 0;
      number = number * 10 + (digit - '0');
    }
    if (number >= 1 && number <= 24 && key[1] != '0') return VK_F1 + static_cast<UINT>(number - 1);
  }
  return 0;
}

// `held` is set at each WM_HOTKEY and cleared when the polled key is up, so on_release runs once
// per hold, however many repeats called on_press.
struct Win32GlobalHotkeys::Taken {
  int id;
  UINT key;
  std::function<void()> on_press, on_release;
  bool held = false;
};

// The owner must outlive every Grabbed. Its destructor erases the entry from `owner_.taken_` and
// unregisters the id on the owner's window.
class Win32GlobalHotkeys::Grabbed : public HotkeyGrab {
 public:
  Grabbed(Win32GlobalHotkeys& owner, std::unique_ptr<Taken> taken)
      : owner_(owner), taken_(std::move(taken)) {
    owner_.taken_.push_back(taken_.get());
  }
  ~Grabbed() override {
    std::erase(owner_.taken_, taken_.get());
    UnregisterHotKey(owner_.Window(), taken_->id);
  }

 private:
  Win32GlobalHotkeys& owner_;
  std::unique_ptr<Taken> taken_;
};

Win32GlobalHotkeys::Win32GlobalHotkeys() = default;

Win32GlobalHotkeys::~Win32GlobalHotkeys() = default;

std::unique_ptr<HotkeyGrab> Win32GlobalHotkeys::Grab(const KeyCombination& combination,
                                                     std::function<void()> on_press,
                                                     std::function<void()> on_release,
                                                     std::string& why_not) {
  const UINT key = VirtualKeyOf(combination.key);
  if (key == 0) {
    why_not = "this keyboard has no such key";
    return nullptr;
  }
  // The window is made lazily, so a program that never grabs anything never creates one.
  if (!window_) {
    window_ = std::make_unique<MessageWindow>(
        MessageWindow::Kind::kMessageOnly,
        [this](UINT message, WPARAM wparam, LPARAM, LRESULT& result) {
          result = 0;
          return OnMessage(message, wparam);
        });
  }
  if (Window() == nullptr) {
    why_not = "the system gave no window to receive it";
    return nullptr;
  }
  // Ids only increase and are never reused, so an id still in the queue cannot reach a newer
  // combination.
  const int id = next_id_++;
  // Without MOD_NOREPEAT: a held combination repeats, as the keyboard repeats keys.
  if (!RegisterHotKey(Window(), id, ModifierFlags(combination.modifiers), key)) {
    why_not = GetLastError() == ERROR_HOTKEY_ALREADY_REGISTERED
                  ? "another program holds it"
                  : "the system refused it (error " + std::to_string(GetLastError()) + ")";
    return nullptr;
  }
  auto taken = std::make_unique<Taken>(Taken{id, key, std::move(on_press), std::move(on_release)});
  return std::make_unique<Grabbed>(*this, std::move(taken));
}

bool Win32GlobalHotkeys::OnMessage(UINT message, WPARAM wparam) {
  if (message == WM_TIMER && wparam == kReleaseTimer) {
    LookForReleases();
    return true;
  }
  if (message != WM_HOTKEY) return false;
  // The loop walks a copy because a handler may destroy a Grabbed, which erases from `taken_`
  // while the loop is still running.
  const auto taken = taken_;  // a handler may give a combination back
  for (Taken* t : taken) {
    if (t->id != static_cast<int>(wparam)) continue;
    if (std::ranges::find(taken_, t) == taken_.end()) continue;
    t->held = true;
    // Setting a timer with an existing id replaces it, so repeats restart the 30 ms period rather
    // than adding timers.
    SetTimer(Window(), kReleaseTimer, kReleaseLookMs, nullptr);
    t->on_press();
  }
  return true;
}

// Runs every 30 ms while anything is held. If a release handler grabs a new combination, that
// entry is not held and is skipped.
void Win32GlobalHotkeys::LookForReleases() {
  bool still_held = false;
  const auto taken = taken_;
  for (Taken* t : taken) {
    if (!t->held || std::ranges::find(taken_, t) == taken_.end()) continue;
    // The modifiers may be let go first: the combination ends with its key.
    if (KeyDown(t->key)) {
      still_held = true;
      continue;
    }
    t->held = false;
    t->on_release();
  }
  // The timer keeps running as long as at least one held key is still down.
  if (!still_held) KillTimer(Window(), kReleaseTimer);
}

}  // namespace tavimora::win32
