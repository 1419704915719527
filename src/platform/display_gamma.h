#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tavimora {

// The three curves through which every pixel value passes on its way to the screen: index j
// of each channel is the output for input intensity j.
struct GammaRamp {
  std::array<std::uint16_t, 256> red{};
  std::array<std::uint16_t, 256> green{};
  std::array<std::uint16_t, 256> blue{};

  bool operator==(const GammaRamp&) const = default;
};
static_assert(sizeof(GammaRamp) == 768 * sizeof(std::uint16_t));

// The ramp that leaves every value as it is (257 x j at index j), which a display shows
// when nothing has set it.
GammaRamp IdentityRamp();

// Names one display (an X11 CRTC, a Windows display device) for as long as the system keeps
// it; a display that goes and comes back may come back under the same name.
using DisplayId = std::uint64_t;

// The gamma ramps of every active display.
class DisplayGamma {
 public:
  virtual ~DisplayGamma() = default;
  // The displays whose ramps can be read and set now, the primary one first.
  virtual std::vector<DisplayId> Displays() = 0;
  // Fills `ramp` with the display's current ramp; false when it cannot be read.
  virtual bool ReadRamp(DisplayId display, GammaRamp& ramp) = 0;
  // Asks the display to use `ramp`; false when the display refused it.
  virtual bool SetRamp(DisplayId display, const GammaRamp& ramp) = 0;
  // Returns once the displays have taken every ramp set so far. Setting one need not wait for
  // that, but a process that ends right after might otherwise never see it shown.
  virtual void FinishUploads() {}
  // `changed` runs from the event loop after displays came, went or changed their mode, or
  // the machine woke from sleep: any display may then show a ramp other than the one set
  // last. An empty function stops the calls.
  virtual void SetChangeHandler(std::function<void()> changed) = 0;

  // The name the system gives `display` (an output's connector such as "DP-1", a Windows
  // display device), as it gave it; empty where it gives none.
  virtual std::string NameOf(DisplayId) { return {}; }
  // The displays whose ramps the system refused to this program, for now: a compositor gave
  // them to another client or took them back. They are not among Displays() until a question
  // of AskAgain is answered yes.
  virtual std::vector<DisplayId> Refused() { return {}; }
  // Asks the system once more for the ramps of a refused display. A yes comes later, as a
  // change, with the display listed again; a no leaves it refused.
  virtual void AskAgain(DisplayId) {}
};

}  // namespace tavimora
