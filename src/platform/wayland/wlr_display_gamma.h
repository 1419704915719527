#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/debug_output.h"
#include "platform/display_gamma.h"
#include "platform/linux/read_watch.h"
#include "platform/linux/unique_fd.h"
#include "platform/wayland/wayland_compositor.h"

struct wl_registry;
struct wl_output;
struct zwlr_gamma_control_manager_v1;
struct zwlr_gamma_control_v1;

namespace tavimora::wayland_platform {

// The gamma curves of every output of a wlroots compositor, through its gamma control
// protocol: one control per output, held for the life of the program. Only one client may
// hold an output's control, and the compositor puts the output's own curves back when the
// control goes, also when the program ends or crashes. A display's id is the output's global
// name, the order the compositor's (it knows no primary output).
//
// The compositor never tells an output's curves, and no other client can change them while
// the control is held: a display reads as the ramp set last, else as the identity, which is
// what an output shows while no client holds its control. An output whose control the
// compositor refuses or takes away (`failed`: it has no curves, another program holds them)
// is listed as refused until a control asked for again is given; a display's name is the
// output's (wl_output 4), such as "DP-1".
class WlrDisplayGamma : public DisplayGamma {
 public:
  // `connection` offers the gamma control manager. The outputs are looked up at the first
  // call that needs them. With `watch`, the event loop hears the compositor as it speaks
  // (outputs that come and go, a control that fails); without it, at the next call.
  WlrDisplayGamma(CompositorConnection connection, DebugOutput& debug,
                  linux_platform::WatchReadable watch = {});
  ~WlrDisplayGamma() override;
  WlrDisplayGamma(const WlrDisplayGamma&) = delete;
  WlrDisplayGamma& operator=(const WlrDisplayGamma&) = delete;

  std::vector<DisplayId> Displays() override;
  bool ReadRamp(DisplayId display, GammaRamp& ramp) override;
  bool SetRamp(DisplayId display, const GammaRamp& ramp) override;
  // The compositor has read every table once it answers a round trip.
  void FinishUploads() override;
  void SetChangeHandler(std::function<void()> changed) override;
  std::string NameOf(DisplayId display) override;
  std::vector<DisplayId> Refused() override;
  void AskAgain(DisplayId display) override;

 private:
  struct Output;
  struct Listening;

  bool Open();
  void StartListening();
  // Reads and handles what the compositor has sent, without waiting; false once the
  // connection is broken.
  bool DispatchArrived();
  // After a call: changes heard meanwhile are told from the event loop, not from inside it.
  void TellChangesLater();
  void TellChanges();
  void ConnectionBroke();
  Output* Shown(DisplayId display);

  void AddOutput(std::uint32_t name, std::uint32_t version);
  void RemoveOutput(std::uint32_t name);
  void TakeControl(Output& output);
  void ControlSized(Output& output, std::uint32_t size);
  void ControlFailed(Output& output);

  static void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                       std::uint32_t version);
  static void OnGlobalRemove(void* data, wl_registry* registry, std::uint32_t name);
  static void OnOutputName(void* data, wl_output* output, const char* name);
  static void OnGammaSize(void* data, zwlr_gamma_control_v1* control, std::uint32_t size);
  static void OnFailed(void* data, zwlr_gamma_control_v1* control);

  CompositorConnection connection_;
  DebugOutput& debug_;
  linux_platform::WatchReadable watch_;
  bool open_tried_ = false;
  bool broken_ = false;
  wl_registry* registry_ = nullptr;
  zwlr_gamma_control_manager_v1* manager_ = nullptr;
  std::vector<std::unique_ptr<Output>> outputs_;  // in the order the compositor named them
  bool change_heard_ = false;
  std::function<void()> changed_;
  std::unique_ptr<Listening> listening_;
};

}  // namespace tavimora::wayland_platform
