#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/debug_output.h"
#include "platform/display_gamma.h"

namespace tavimora::qt {

// The gamma curves of every active CRTC through GNOME's display configuration service on the
// session bus, the primary monitor's first; a display's id is its CRTC. Unlike a wlroots
// compositor, GNOME keeps a ramp set this way after the program ends, and its own colour
// manager (night light, colour profiles) writes the ramps again on its updates: the filter's
// kept capture and its read-back check answer both, as on X11. The CRTCs and the
// configuration's serial are looked up again after the service tells of changed monitors, and
// after a call it refused.
class MutterDisplayGamma : public QObject, public DisplayGamma {
  Q_OBJECT

 public:
  explicit MutterDisplayGamma(DebugOutput& debug);

  std::vector<DisplayId> Displays() override;
  bool ReadRamp(DisplayId display, GammaRamp& ramp) override;
  bool SetRamp(DisplayId display, const GammaRamp& ramp) override;
  void SetChangeHandler(std::function<void()> changed) override;

 private slots:
  void MonitorsChanged();

 private:
  struct Crtc {
    std::uint32_t id;
    std::size_t size = 0;  // the length of its curves, once read
  };
  bool Resolve();
  Crtc* Find(DisplayId display);

  DebugOutput& debug_;
  bool stale_ = true;
  bool unreachable_told_ = false;
  std::uint32_t serial_ = 0;
  std::vector<Crtc> crtcs_;
  std::function<void()> changed_;
  bool listening_ = false;
};

}  // namespace tavimora::qt
