#pragma once

#include <memory>
#include <vector>

#include "platform/global_hotkeys.h"
#include "platform/linux/read_watch.h"

namespace tavimora::linux_platform {

// Combinations taken with passive grabs on the root window, on an X connection of their own
// opened at the first Grab: one grab for each state of NumLock and CapsLock, so that either
// lock leaves them working. The keyboard's repeats come as presses without releases between
// them (detectable auto-repeat), so a held key is one press, its repeats and one release.
class X11GlobalHotkeys : public GlobalHotkeys {
 public:
  explicit X11GlobalHotkeys(WatchReadable watch);
  ~X11GlobalHotkeys() override;

  std::unique_ptr<HotkeyGrab> Grab(const KeyCombination& combination,
                                   std::function<void()> on_press, std::function<void()> on_release,
                                   std::string& why_not) override;

 private:
  struct Connection;
  struct Taken;
  class Grabbed;
  void ReadEvents();

  WatchReadable watch_;
  std::unique_ptr<Connection> x_;
  std::vector<Taken*> taken_;
};

}  // namespace tavimora::linux_platform
