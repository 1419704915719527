#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/debug_output.h"
#include "platform/display_gamma.h"
#include "platform/linux/read_watch.h"

namespace tavimora::linux_platform {

// The gamma curves of every active CRTC through X11 RandR, the primary output's first; a
// display's id is its CRTC. The connection to the X server is opened once, at construction,
// and kept; the CRTCs are looked up once and again after RandR tells of a changed monitor
// setup, so that an upload costs no round trip. The server's refusal of an upload therefore
// comes known at a later call: it is told once on the debug output, and the next upload looks
// the CRTCs up afresh.
class X11DisplayGamma : public DisplayGamma {
 public:
  // Connects to $DISPLAY. Without a usable server every read and set fails. With `watch`,
  // the event loop learns of changed monitor setups as they happen, through a second
  // connection that only listens; without it, changes are only found at the next call.
  explicit X11DisplayGamma(DebugOutput& debug, WatchReadable watch = {});
  ~X11DisplayGamma() override;
  X11DisplayGamma(const X11DisplayGamma&) = delete;
  X11DisplayGamma& operator=(const X11DisplayGamma&) = delete;

  std::vector<DisplayId> Displays() override;
  bool ReadRamp(DisplayId display, GammaRamp& ramp) override;
  bool SetRamp(DisplayId display, const GammaRamp& ramp) override;
  void SetChangeHandler(std::function<void()> changed) override;

  // Tells the change handler that the displays may show other ramps now, as after the
  // machine woke from sleep, when drivers put their own ramps back.
  void TellChange();

  bool Connected() const { return connection_ != nullptr; }
  // How many requests went to the X server so far: what a benchmark counts round trips by.
  unsigned long RequestsSent() const;

 private:
  struct Connection;
  struct ChangeListener;
  std::unique_ptr<Connection> connection_;
  DebugOutput& debug_;
  WatchReadable watch_;
  std::function<void()> changed_;
  std::unique_ptr<ChangeListener> listener_;
};

}  // namespace tavimora::linux_platform
