#pragma once

#include <memory>

#include "platform/debug_output.h"
#include "platform/display_gamma.h"

namespace tavimora::linux_platform {

// The gamma curves of the primary output's CRTC through X11 RandR (the first active CRTC
// when no output is marked primary). The connection to the X server is opened once, at
// construction, and kept; the CRTC is looked up once and again after RandR tells of a changed
// monitor setup, so that an upload costs no round trip. The server's refusal of an upload
// therefore comes known at the next call: it is told once on the debug output, and the next
// upload looks the CRTC up afresh.
class X11DisplayGamma : public DisplayGamma {
 public:
  // Connects to $DISPLAY. Without a usable server every read and set fails.
  explicit X11DisplayGamma(DebugOutput& debug);
  ~X11DisplayGamma() override;
  X11DisplayGamma(const X11DisplayGamma&) = delete;
  X11DisplayGamma& operator=(const X11DisplayGamma&) = delete;

  bool ReadRamp(GammaRamp& ramp) override;
  bool SetRamp(const GammaRamp& ramp) override;

  bool Connected() const { return connection_ != nullptr; }
  // How many requests went to the X server so far: what a benchmark counts round trips by.
  unsigned long RequestsSent() const;

 private:
  struct Connection;
  std::unique_ptr<Connection> connection_;
};

}  // namespace tavimora::linux_platform
