#include "platform/linux/x11_global_hotkeys.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>
#include <utility>

#include "platform/linux/unique_handle.h"
#include "platform/linux/x11_error_trap.h"

namespace tavimora::linux_platform {
namespace {

// The program's key names that differ from the X key names.
struct KeyName {
  std::string_view program;
  const char* x;
};
constexpr std::array<KeyName, 6> kKeyNames = {{
    {"PageUp", "Prior"},
    {"PageDown", "Next"},
    {"Space", "space"},
    {"ScrollLock", "Scroll_Lock"},
    {"Insert", "Insert"},
    {"Delete", "Delete"},
}};

KeySym KeySymOf(const std::string& key) {
  for (const KeyName& name : kKeyNames) {
    if (key == name.program) return XStringToKeysym(name.x);
  }
  // A letter is the lower-case key; the others are spelt as X spells them (Home, F5, 7).
  if (key.size() == 1 && std::isalpha(static_cast<unsigned char>(key[0]))) {
    return XStringToKeysym(std::string(1, static_cast<char>(std::tolower(key[0]))).c_str());
  }
  return XStringToKeysym(key.c_str());
}

unsigned int ModifierMask(std::uint8_t modifiers) {
  unsigned int mask = 0;
  if (modifiers & KeyCombination::kCtrl) mask |= ControlMask;
  if (modifiers & KeyCombination::kAlt) mask |= Mod1Mask;
  if (modifiers & KeyCombination::kShift) mask |= ShiftMask;
  if (modifiers & KeyCombination::kSuper) mask |= Mod4Mask;
  return mask;
}

constexpr unsigned int kCombinationMasks = ControlMask | Mod1Mask | ShiftMask | Mod4Mask;

// The modifier bit that NumLock sets on this server, 0 when none.
unsigned int NumLockMask(Display* display) {
  const KeyCode num_lock = XKeysymToKeycode(display, XK_Num_Lock);
  const UniquePointer<XModifierKeymap, XFreeModifiermap> map(XGetModifierMapping(display));
  if (!map) return 0;
  unsigned int mask = 0;
  for (int modifier = 0; modifier < 8 && num_lock != 0; ++modifier) {
    for (int k = 0; k < map->max_keypermod; ++k) {
      if (map->modifiermap[modifier * map->max_keypermod + k] == num_lock) mask = 1u << modifier;
    }
  }
  return mask;
}

}  // namespace

// What the grabs need to know of the keyboard, learnt at the first grab.
struct X11GlobalHotkeys::Keyboard {
  Display* display = nullptr;
  Window root = 0;
  unsigned int num_lock = 0;
  std::array<unsigned int, 4> LockVariants() const {
    return {0u, LockMask, num_lock, LockMask | num_lock};
  }
};

struct X11GlobalHotkeys::Taken {
  KeyCode keycode;
  unsigned int mask;
  std::function<void()> on_press, on_release;
};

class X11GlobalHotkeys::Grabbed : public HotkeyGrab {
 public:
  Grabbed(X11GlobalHotkeys& owner, std::unique_ptr<Taken> taken)
      : owner_(owner), taken_(std::move(taken)) {
    owner_.taken_.push_back(taken_.get());
    owner_.x_.UpdateReading();
  }
  ~Grabbed() override {
    std::erase(owner_.taken_, taken_.get());
    owner_.x_.UpdateReading();
    const Keyboard& k = *owner_.keyboard_;
    X11Connection::Call call(owner_.x_);
    for (unsigned int variant : k.LockVariants()) {
      XUngrabKey(k.display, taken_->keycode, taken_->mask | variant, k.root);
    }
    XFlush(k.display);
  }

 private:
  X11GlobalHotkeys& owner_;
  std::unique_ptr<Taken> taken_;
};

X11GlobalHotkeys::X11GlobalHotkeys(X11Connection& connection) : x_(connection) {
  x_.Add(*this);
}

X11GlobalHotkeys::~X11GlobalHotkeys() {
  x_.Remove(*this);
}

X11GlobalHotkeys::Keyboard* X11GlobalHotkeys::Ready() {
  if (keyboard_) return keyboard_.get();
  Display* display = x_.Open();
  if (display == nullptr) return nullptr;
  auto keyboard = std::make_unique<Keyboard>();
  keyboard->display = display;
  keyboard->root = DefaultRootWindow(display);
  keyboard->num_lock = NumLockMask(display);
  // Repeats of a held key as presses alone, with no release between them.
  XkbSetDetectableAutoRepeat(display, True, nullptr);
  keyboard_ = std::move(keyboard);
  return keyboard_.get();
}

std::unique_ptr<HotkeyGrab> X11GlobalHotkeys::Grab(const KeyCombination& combination,
                                                   std::function<void()> on_press,
                                                   std::function<void()> on_release,
                                                   std::string& why_not) {
  const Keyboard* k = Ready();
  if (k == nullptr) {
    why_not = "there is no X display to take it from";
    return nullptr;
  }
  X11Connection::Call call(x_);
  const KeySym keysym = KeySymOf(combination.key);
  const KeyCode keycode = keysym == NoSymbol ? 0 : XKeysymToKeycode(k->display, keysym);
  if (keycode == 0) {
    why_not = "this keyboard has no such key";
    return nullptr;
  }
  const unsigned int mask = ModifierMask(combination.modifiers);
  {
    X11ErrorTrap trap(k->display);
    for (unsigned int variant : k->LockVariants()) {
      XGrabKey(k->display, keycode, mask | variant, k->root, False, GrabModeAsync, GrabModeAsync);
    }
    if (trap.SyncAndFailed()) {
      // Another client holds the combination in one state of the locks at least: none of
      // ours stays, so that the program never answers it only half of the time.
      for (unsigned int variant : k->LockVariants()) {
        XUngrabKey(k->display, keycode, mask | variant, k->root);
      }
      XFlush(k->display);
      why_not = "another program holds it";
      return nullptr;
    }
  }
  auto taken =
      std::make_unique<Taken>(Taken{keycode, mask, std::move(on_press), std::move(on_release)});
  return std::make_unique<Grabbed>(*this, std::move(taken));
}

void X11GlobalHotkeys::Note(XEvent& event) {
  if (event.type != KeyPress && event.type != KeyRelease) return;
  if (taken_.empty()) return;
  pressed_.push_back(
      {event.xkey.keycode, event.xkey.state & kCombinationMasks, event.type == KeyPress});
}

void X11GlobalHotkeys::Tell() {
  for (const Pressed& key : std::exchange(pressed_, {})) {
    const auto taken = taken_;  // a handler may give a combination back
    for (Taken* t : taken) {
      // A release counts whatever modifiers are still down: they may be let go first.
      if (t->keycode != key.keycode || (key.press && t->mask != key.modifiers)) continue;
      if (std::ranges::find(taken_, t) == taken_.end()) continue;
      (key.press ? t->on_press : t->on_release)();
    }
  }
}

}  // namespace tavimora::linux_platform
