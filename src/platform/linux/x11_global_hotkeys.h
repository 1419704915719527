#pragma once

#include <memory>
#include <vector>

#include "platform/global_hotkeys.h"
#include "platform/linux/x11_connection.h"

namespace tavimora::linux_platform {

// Combinations taken with passive grabs on the root window, on the platform's shared X
// connection, opened by the first Grab if it is not yet: one grab for each state of NumLock and
// CapsLock, so that either lock leaves them working. The keyboard's repeats come as presses
// without releases between them (detectable auto-repeat), so a held key is one press, its
// repeats and one release.
class X11GlobalHotkeys : public GlobalHotkeys, private X11Connection::Listener {
 public:
  // `connection` must outlive the hotkeys; it must be read by the event loop for the keys to
  // be heard.
  explicit X11GlobalHotkeys(X11Connection& connection);
  ~X11GlobalHotkeys() override;

  std::unique_ptr<HotkeyGrab> Grab(const KeyCombination& combination,
                                   std::function<void()> on_press, std::function<void()> on_release,
                                   std::string& why_not) override;

 private:
  struct Keyboard;
  struct Taken;
  // A key event as read, told from the event loop.
  struct Pressed {
    unsigned int keycode;
    unsigned int modifiers;
    bool press;
  };
  class Grabbed;
  Keyboard* Ready();
  void Note(XEvent& event) override;
  void Tell() override;
  bool Listened() const override { return !taken_.empty(); }

  X11Connection& x_;
  std::unique_ptr<Keyboard> keyboard_;
  std::vector<Taken*> taken_;
  std::vector<Pressed> pressed_;  // read, not yet told
};

}  // namespace tavimora::linux_platform
