#include "platform/wayland/wlr_display_gamma.h"

#include <sys/eventfd.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "platform/wayland/gamma_table_file.h"
#include "wlr-gamma-control-unstable-v1-client-protocol.h"

namespace tavimora::wayland_platform {

struct WlrDisplayGamma::Output {
  Output(WlrDisplayGamma& gamma, std::uint32_t global, wl_output* bound)
      : owner(gamma), name(global), output(bound) {}
  ~Output() {
    if (control != nullptr) zwlr_gamma_control_v1_destroy(control);
    if (wl_output_get_version(output) >= WL_OUTPUT_RELEASE_SINCE_VERSION) {
      wl_output_release(output);
    } else {
      wl_output_destroy(output);
    }
  }
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  // Its ramps can be set: the compositor gave the control and told its length.
  bool Usable() const { return control != nullptr && size > 0; }

  WlrDisplayGamma& owner;
  std::uint32_t name;
  wl_output* output;
  zwlr_gamma_control_v1* control = nullptr;
  std::uint32_t size = 0;  // entries per channel, once the compositor told it
  bool refused = false;    // `failed`: until a control asked again is given
  bool unusable = false;   // curves of a length no screen has: never asked again
  std::string connector;   // the output's name, once the compositor told it
  std::optional<GammaRamp> shown;
};

// The event loop reads the socket when the compositor speaks. What a call's round trip read
// is handled within the call, off the socket where no wait of the loop sees it: a change
// heard then is told through an eventfd the loop watches as well, after the call.
struct WlrDisplayGamma::Listening {
  linux_platform::UniqueFd told_later{eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)};
  std::unique_ptr<linux_platform::ReadWatch> socket_watch;
  std::unique_ptr<linux_platform::ReadWatch> told_later_watch;

  void TellLater() const {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(told_later.Get(), &one, sizeof one);
  }
  void TakeToldLater() const {
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t read_bytes = read(told_later.Get(), &count, sizeof count);
  }
};

namespace {

constexpr const char* kManagerInterface = "zwlr_gamma_control_manager_v1";
// The first version of wl_output that tells the output's name ("DP-1").
constexpr std::uint32_t kOutputVersion = 4;
// A longer name is no connector's: it is cut there.
constexpr std::size_t kLongestConnector = 64;

GammaRamp IdentityRamp() {
  GammaRamp ramp;
  for (std::size_t j = 0; j < ramp.red.size(); ++j) {
    ramp.red[j] = ramp.green[j] = ramp.blue[j] = static_cast<std::uint16_t>(j * 257);
  }
  return ramp;
}

}  // namespace

void WlrDisplayGamma::OnGlobal(void* data, wl_registry*, std::uint32_t name, const char* interface,
                               std::uint32_t version) {
  auto& gamma = *static_cast<WlrDisplayGamma*>(data);
  if (std::strcmp(interface, wl_output_interface.name) == 0) {
    gamma.AddOutput(name, version);
  } else if (std::strcmp(interface, kManagerInterface) == 0 && gamma.manager_ == nullptr) {
    gamma.manager_ = static_cast<zwlr_gamma_control_manager_v1*>(
        wl_registry_bind(gamma.registry_, name, &zwlr_gamma_control_manager_v1_interface, 1));
  }
}

void WlrDisplayGamma::OnGlobalRemove(void* data, wl_registry*, std::uint32_t name) {
  static_cast<WlrDisplayGamma*>(data)->RemoveOutput(name);
}

void WlrDisplayGamma::OnOutputName(void* data, wl_output*, const char* name) {
  auto& output = *static_cast<Output*>(data);
  output.connector = std::string(name).substr(0, kLongestConnector);
}

void WlrDisplayGamma::OnGammaSize(void* data, zwlr_gamma_control_v1*, std::uint32_t size) {
  auto& output = *static_cast<Output*>(data);
  output.owner.ControlSized(output, size);
}

void WlrDisplayGamma::OnFailed(void* data, zwlr_gamma_control_v1*) {
  auto& output = *static_cast<Output*>(data);
  output.owner.ControlFailed(output);
}

WlrDisplayGamma::WlrDisplayGamma(CompositorConnection connection, DebugOutput& debug,
                                 linux_platform::WatchReadable watch)
    : connection_(std::move(connection)), debug_(debug), watch_(std::move(watch)) {}

WlrDisplayGamma::~WlrDisplayGamma() {
  // Each control's end gives its output's own curves back.
  listening_.reset();
  outputs_.clear();
  if (manager_ != nullptr) zwlr_gamma_control_manager_v1_destroy(manager_);
  if (registry_ != nullptr) wl_registry_destroy(registry_);
  wl_display_flush(connection_.get());
}

// The outputs and the manager come with the registry's first answer, each output's control
// with the next one; the changes heard meanwhile are the start, not news.
bool WlrDisplayGamma::Open() {
  if (open_tried_) return !broken_;
  open_tried_ = true;
  static constexpr wl_registry_listener kRegistryListener{&OnGlobal, &OnGlobalRemove};
  wl_display* display = connection_.get();
  registry_ = wl_display_get_registry(display);
  wl_registry_add_listener(registry_, &kRegistryListener, this);
  if (wl_display_roundtrip(display) < 0) {
    ConnectionBroke();
    return false;
  }
  if (manager_ == nullptr) {
    debug_.Write(
        "The Wayland compositor no longer offers its gamma control: the filter cannot change "
        "the colours of the screen.");
    broken_ = true;
    return false;
  }
  for (const auto& output : outputs_) {
    if (output->control == nullptr) TakeControl(*output);
  }
  if (wl_display_roundtrip(display) < 0) {
    ConnectionBroke();
    return false;
  }
  change_heard_ = false;
  StartListening();
  return true;
}

void WlrDisplayGamma::SetChangeHandler(std::function<void()> changed) {
  changed_ = std::move(changed);
  if (!changed_) {
    listening_.reset();
    return;
  }
  StartListening();
}

// Only a handler of changes on an open connection needs them told.
void WlrDisplayGamma::StartListening() {
  if (!changed_ || !open_tried_ || broken_ || listening_ || !watch_) return;
  auto listening = std::make_unique<Listening>();
  if (!listening->told_later) {
    debug_.Write(
        "Could not listen to the Wayland compositor: a screen connected later stays "
        "unfiltered until the filter level changes.");
    return;
  }
  listening->socket_watch = watch_(wl_display_get_fd(connection_.get()), [this] {
    if (!DispatchArrived()) return;
    TellChanges();
  });
  listening->told_later_watch = watch_(listening->told_later.Get(), [this] {
    listening_->TakeToldLater();
    TellChanges();
  });
  listening_ = std::move(listening);
}

bool WlrDisplayGamma::DispatchArrived() {
  if (broken_) return false;
  if (DispatchWithoutWaiting(connection_.get())) return true;
  ConnectionBroke();
  return false;
}

void WlrDisplayGamma::TellChanges() {
  if (!change_heard_) return;
  change_heard_ = false;
  if (changed_) changed_();
}

void WlrDisplayGamma::TellChangesLater() {
  if (!change_heard_) return;
  if (listening_) {
    listening_->TellLater();
  } else {
    change_heard_ = false;  // nobody listens: the caller has just seen the displays as they are
  }
}

// The compositor ended or dropped the program: its controls went with the connection.
void WlrDisplayGamma::ConnectionBroke() {
  if (broken_) return;
  broken_ = true;
  debug_.Write(
      "The connection to the Wayland compositor broke: the filter cannot change the colours "
      "of the screen until Tavimora starts again.");
  if (listening_) listening_->socket_watch->SetEnabled(false);
  change_heard_ = std::any_of(outputs_.begin(), outputs_.end(),
                              [](const auto& output) { return output->Usable(); });
  TellChangesLater();
}

void WlrDisplayGamma::AddOutput(std::uint32_t name, std::uint32_t version) {
  // Only the name is of use; the other events are taken and dropped.
  static constexpr wl_output_listener kOutputListener{
      [](void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
         const char*, const char*, std::int32_t) {},
      [](void*, wl_output*, std::uint32_t, std::int32_t, std::int32_t, std::int32_t) {},
      [](void*, wl_output*) {},
      [](void*, wl_output*, std::int32_t) {},
      &OnOutputName,
      [](void*, wl_output*, const char*) {},
  };
  auto* bound = static_cast<wl_output*>(
      wl_registry_bind(registry_, name, &wl_output_interface, std::min(version, kOutputVersion)));
  outputs_.push_back(std::make_unique<Output>(*this, name, bound));
  wl_output_add_listener(bound, &kOutputListener, outputs_.back().get());
  // The outputs of the first answer get their controls once the manager is known too.
  if (manager_ != nullptr) TakeControl(*outputs_.back());
}

void WlrDisplayGamma::RemoveOutput(std::uint32_t name) {
  const auto found = std::find_if(outputs_.begin(), outputs_.end(),
                                  [name](const auto& output) { return output->name == name; });
  if (found == outputs_.end()) return;
  if ((*found)->Usable()) change_heard_ = true;
  outputs_.erase(found);
}

void WlrDisplayGamma::TakeControl(Output& output) {
  static constexpr zwlr_gamma_control_v1_listener kControlListener{&OnGammaSize, &OnFailed};
  output.control = zwlr_gamma_control_manager_v1_get_gamma_control(manager_, output.output);
  zwlr_gamma_control_v1_add_listener(output.control, &kControlListener, &output);
}

void WlrDisplayGamma::ControlSized(Output& output, std::uint32_t size) {
  if (size < 2 || size > kMaxGammaSize) {
    debug_.Write("The Wayland compositor gives output " + std::to_string(output.name) +
                 " gamma curves of " + std::to_string(size) +
                 " entries, which no screen has: that screen stays unfiltered.");
    zwlr_gamma_control_v1_destroy(output.control);
    output.control = nullptr;
    output.refused = false;
    output.unusable = true;
    return;
  }
  output.size = size;
  output.refused = false;
  change_heard_ = true;
}

// Whether to ask again and what to tell are the filter's: the output is only listed as refused.
void WlrDisplayGamma::ControlFailed(Output& output) {
  if (output.Usable()) change_heard_ = true;
  zwlr_gamma_control_v1_destroy(output.control);
  output.control = nullptr;
  output.size = 0;
  output.refused = true;
}

WlrDisplayGamma::Output* WlrDisplayGamma::Shown(DisplayId display) {
  if (broken_) return nullptr;
  const auto found = std::find_if(outputs_.begin(), outputs_.end(), [display](const auto& output) {
    return output->name == display && output->Usable();
  });
  return found != outputs_.end() ? found->get() : nullptr;
}

std::vector<DisplayId> WlrDisplayGamma::Displays() {
  if (!Open()) return {};
  DispatchArrived();
  TellChangesLater();
  std::vector<DisplayId> ids;
  for (const auto& output : outputs_) {
    if (!broken_ && output->Usable()) ids.push_back(output->name);
  }
  return ids;
}

std::string WlrDisplayGamma::NameOf(DisplayId display) {
  const auto found = std::find_if(outputs_.begin(), outputs_.end(), [display](const auto& output) {
    return output->name == display;
  });
  return found != outputs_.end() ? (*found)->connector : std::string();
}

std::vector<DisplayId> WlrDisplayGamma::Refused() {
  std::vector<DisplayId> ids;
  if (!Open()) return ids;
  for (const auto& output : outputs_) {
    if (output->refused) ids.push_back(output->name);
  }
  return ids;
}

// A new control for the output: the compositor answers with its length, and the output is
// listed again, or with `failed` once more.
void WlrDisplayGamma::AskAgain(DisplayId display) {
  if (!Open()) return;
  const auto found = std::find_if(outputs_.begin(), outputs_.end(), [display](const auto& output) {
    return output->name == display;
  });
  if (found == outputs_.end() || !(*found)->refused || (*found)->control != nullptr) return;
  TakeControl(**found);
  if (wl_display_flush(connection_.get()) < 0 && errno != EAGAIN) ConnectionBroke();
}

bool WlrDisplayGamma::ReadRamp(DisplayId display, GammaRamp& ramp) {
  if (!Open()) return false;
  const Output* output = Shown(display);
  if (output == nullptr) return false;
  ramp = output->shown ? *output->shown : IdentityRamp();
  return true;
}

bool WlrDisplayGamma::SetRamp(DisplayId display, const GammaRamp& ramp) {
  if (!Open()) return false;
  Output* output = Shown(display);
  if (output == nullptr) return false;
  const linux_platform::UniqueFd table = GammaTableFile(ramp, output->size);
  if (!table) {
    debug_.Write("Could not make the file of the gamma curves for the Wayland compositor.");
    return false;
  }
  // The request carries a copy of the descriptor.
  zwlr_gamma_control_v1_set_gamma(output->control, table.Get());
  if (wl_display_flush(connection_.get()) < 0 && errno != EAGAIN) {
    ConnectionBroke();
    return false;
  }
  output->shown = ramp;
  return true;
}

void WlrDisplayGamma::FinishUploads() {
  if (!open_tried_ || broken_) return;
  if (wl_display_roundtrip(connection_.get()) < 0) ConnectionBroke();
  TellChangesLater();
}

}  // namespace tavimora::wayland_platform
