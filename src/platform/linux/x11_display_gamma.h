#pragma once

#include <memory>

#include "platform/debug_output.h"
#include "platform/display_gamma.h"

namespace tavimora::linux_platform {

// The gamma curves of the primary output's CRTC through X11 RandR (the first active CRTC
// when no output is marked primary). The connection to the X server is opened once, at
// construction, and kept; the CRTC is looked up at every call, so that a changed monitor
// setup is followed.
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

 private:
  struct Connection;
  std::unique_ptr<Connection> connection_;
};

}  // namespace tavimora::linux_platform
