/*
 * Connects the program to a compositor with the wlroots layer shell and keeps what its windows
 * need from that connection. Connect creates the registry and makes two round trips: in them
 * Global binds the globals and hangs listeners on the output and seat, and the output's mode and
 * scale pass through OutputSized into a size in logical pixels. The seat's pointer events go
 * through Target() to the PointerTarget registered for the surface under the pointer. Listen hands
 * the display's descriptor to the event loop, and after a failed dispatch broken_ stops all
 * further reads and flushes. NoticeLists tell listeners of pointer moves, output size changes and
 * changes to the front window.
 */
#include "platform/layer_shell/layer_shell_desktop.h"

#include <linux/input-event-codes.h>
#include <wayland-client.h>
#include <wayland-cursor.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"

namespace tavimora::layer_shell {

namespace {

// The newest versions whose events the listeners below handle.
constexpr std::uint32_t kCompositorVersion = 1;
constexpr std::uint32_t kShmVersion = 1;
constexpr std::uint32_t kSeatVersion = 1;
constexpr std::uint32_t kOutputVersion = 2;
constexpr std::uint32_t kLayerShellVersion = 3;
constexpr std::uint32_t kToplevelManagerVersion = 2;  // the first with the full-screen state
// Size in pixels asked of the cursor theme; SetCursor draws the theme's images at this size.
constexpr int kCursorSize = 24;

// Maps Linux input button codes to scene buttons; every other code gives nullopt, and Button drops
// those presses.
std::optional<scene::MouseButton> SceneButton(std::uint32_t code) {
  switch (code) {
    case BTN_LEFT:
      return scene::MouseButton::Left;
    case BTN_RIGHT:
      return scene::MouseButton::Right;
    case BTN_MIDDLE:
      return scene::MouseButton::Middle;
    default:
      return std::nullopt;
  }
}

// Binds at the lower of the offered and handled versions, so an output offered at version 4 is
// bound at 2, and only events with listeners here arrive.
template <typename Proxy>
Proxy* Bind(wl_registry* registry, std::uint32_t name, const wl_interface& interface,
            std::uint32_t offered, std::uint32_t newest) {
  return static_cast<Proxy*>(
      wl_registry_bind(registry, name, &interface, std::min(offered, newest)));
}

}  // namespace

struct LayerShellDesktop::Listeners {
  static void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                     std::uint32_t version) {
    auto& desktop = *static_cast<LayerShellDesktop*>(data);
    const std::string_view offered(interface);
    // Each `!desktop.x_` test keeps the first global of its kind, so a second output or seat named
    // later is ignored.
    if (offered == wl_compositor_interface.name && !desktop.compositor_) {
      desktop.compositor_ =
          Bind<wl_compositor>(registry, name, wl_compositor_interface, version, kCompositorVersion);
    } else if (offered == wl_shm_interface.name && !desktop.shm_) {
      desktop.shm_ = Bind<wl_shm>(registry, name, wl_shm_interface, version, kShmVersion);
    } else if (offered == zwlr_layer_shell_v1_interface.name && !desktop.layer_shell_) {
      // Kept because the destructor picks the destroy request by the bound version.
      desktop.layer_shell_version_ = std::min(version, kLayerShellVersion);
      desktop.layer_shell_ = Bind<zwlr_layer_shell_v1>(
          registry, name, zwlr_layer_shell_v1_interface, version, kLayerShellVersion);
    } else if (offered == wl_output_interface.name && !desktop.output_) {
      desktop.output_ =
          Bind<wl_output>(registry, name, wl_output_interface, version, kOutputVersion);
      // The listener is added in the same dispatch as the bind, so the mode and scale sent in the
      // second round trip reach OutputMode and OutputScale.
      wl_output_add_listener(desktop.output_, &kOutput, &desktop);
    } else if (offered == zwlr_foreign_toplevel_manager_v1_interface.name &&
               version >= kToplevelManagerVersion) {
      // Bound once the output is known, which the toplevels' outputs are compared with.
      desktop.toplevel_manager_name_ = name;
      // Not bound here; a later manager of a high enough version overwrites the name kept.
      desktop.toplevel_manager_version_ = version;
    } else if (offered == wl_seat_interface.name && !desktop.seat_) {
      desktop.seat_ = Bind<wl_seat>(registry, name, wl_seat_interface, version, kSeatVersion);
      wl_seat_add_listener(desktop.seat_, &kSeat, &desktop);
    }
  }
  // Removed globals are not followed: proxies already bound stay until the destructor.
  static void GlobalRemove(void*, wl_registry*, std::uint32_t) {}

  static void OutputGeometry(void*, wl_output*, std::int32_t, std::int32_t, std::int32_t,
                             std::int32_t, std::int32_t, const char*, const char*, std::int32_t) {}
  static void OutputMode(void* data, wl_output*, std::uint32_t flags, std::int32_t width,
                         std::int32_t height, std::int32_t) {
    // Only the current mode sizes the output; the other mode events list modes it could switch to.
    if (!(flags & WL_OUTPUT_MODE_CURRENT) || width <= 0 || height <= 0) return;
    auto& desktop = *static_cast<LayerShellDesktop*>(data);
    desktop.mode_width_ = width;
    desktop.mode_height_ = height;
    desktop.OutputSized();
  }
  static void OutputDone(void*, wl_output*) {}
  static void OutputScale(void* data, wl_output*, std::int32_t scale) {
    auto& desktop = *static_cast<LayerShellDesktop*>(data);
    // A scale below 1 is raised to 1, so OutputSized never divides by zero.
    desktop.output_scale_ = std::max(scale, 1);
    desktop.OutputSized();
  }
  static void OutputText(void*, wl_output*, const char*) {}

  static void SeatCapabilities(void* data, wl_seat* seat, std::uint32_t capabilities) {
    auto& desktop = *static_cast<LayerShellDesktop*>(data);
    const bool has_pointer = capabilities & WL_SEAT_CAPABILITY_POINTER;
    // A repeated capabilities event that still has a pointer keeps the pointer already made.
    if (has_pointer && !desktop.pointer_) {
      desktop.pointer_ = wl_seat_get_pointer(seat);
      wl_pointer_add_listener(desktop.pointer_, &kPointer, &desktop);
    } else if (!has_pointer && desktop.pointer_) {
      desktop.PointerGone();
    }
  }

  static void SeatName(void*, wl_seat*, const char*) {}

  static void Enter(void* data, wl_pointer*, std::uint32_t serial, wl_surface* surface,
                    wl_fixed_t x, wl_fixed_t y) {
    auto& desktop = *static_cast<LayerShellDesktop*>(data);
    // Kept because wl_pointer_set_cursor must name the serial of the latest enter.
    desktop.enter_serial_ = serial;
    desktop.pointer_surface_ = surface;
    desktop.pointer_x_ = wl_fixed_to_double(x);
    desktop.pointer_y_ = wl_fixed_to_double(y);
    // The hand flag is reset with the arrow so ShowHandCursor(true) sends the hand again on this
    // surface.
    desktop.hand_cursor_ = false;
    desktop.SetCursor("left_ptr");
    if (PointerTarget* target = desktop.Target()) {
      target->PointerEntered(desktop.pointer_x_, desktop.pointer_y_);
    }
    desktop.pointer_moves_.Notify();
  }
  static void Leave(void* data, wl_pointer*, std::uint32_t, wl_surface*) {
    auto& desktop = *static_cast<LayerShellDesktop*>(data);
    // Looked up before pointer_surface_ is cleared, since Target() finds the target by that
    // surface.
    PointerTarget* target = desktop.Target();
    desktop.pointer_surface_ = nullptr;
    if (target) target->PointerLeft();
    desktop.pointer_moves_.Notify();
  }
  static void Motion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
    auto& desktop = *static_cast<LayerShellDesktop*>(data);
    desktop.pointer_x_ = wl_fixed_to_double(x);
    desktop.pointer_y_ = wl_fixed_to_double(y);
    if (PointerTarget* target = desktop.Target()) {
      target->PointerMoved(desktop.pointer_x_, desktop.pointer_y_);
    }
    desktop.pointer_moves_.Notify();
  }
  static void Button(void* data, wl_pointer*, std::uint32_t, std::uint32_t time, std::uint32_t code,
                     std::uint32_t state) {
    auto& desktop = *static_cast<LayerShellDesktop*>(data);
    const auto button = SceneButton(code);
    PointerTarget* target = desktop.Target();
    // Buttons without a scene mapping, or over a surface with no target, are dropped; presses do
    // not notify pointer_moves_.
    if (!button || !target) return;
    target->PointerButton(*button, state == WL_POINTER_BUTTON_STATE_PRESSED, time);
  }
  // Scroll and frame events are ignored.
  static void Axis(void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {}
  static void Frame(void*, wl_pointer*) {}
  static void AxisSource(void*, wl_pointer*, std::uint32_t) {}
  static void AxisStop(void*, wl_pointer*, std::uint32_t, std::uint32_t) {}
  static void AxisSteps(void*, wl_pointer*, std::uint32_t, std::int32_t) {}

  static constexpr wl_registry_listener kRegistry{Global, GlobalRemove};
  // Only the events of the versions bound above come; the rest are filled for completeness.
  static constexpr wl_output_listener kOutput{OutputGeometry, OutputMode, OutputDone,
                                              OutputScale,    OutputText, OutputText};
  static constexpr wl_seat_listener kSeat{SeatCapabilities, SeatName};
  static constexpr wl_pointer_listener kPointer{Enter, Leave,      Motion,   Button,    Axis,
                                                Frame, AxisSource, AxisStop, AxisSteps, AxisSteps};
};

std::unique_ptr<LayerShellDesktop> LayerShellDesktop::Connect(
    wayland_platform::CompositorConnection connection, linux_platform::WatchReadable watch,
    DebugOutput& debug) {
  // An empty connection gives nullptr before anything is made.
  if (!connection) return nullptr;
  std::unique_ptr<LayerShellDesktop> desktop(new LayerShellDesktop(std::move(connection), debug));
  wl_display* display = desktop->connection_.get();
  desktop->registry_ = wl_display_get_registry(display);
  // The unique_ptr keeps the object at one address, so the raw pointer given as listener data
  // stays valid.
  wl_registry_add_listener(desktop->registry_, &Listeners::kRegistry, desktop.get());
  // The first round trip names the globals, the second brings the output's mode.
  if (wl_display_roundtrip(display) < 0 || wl_display_roundtrip(display) < 0) return nullptr;
  // A positive output_width_ proves a current mode came in the second round trip; returning
  // nullptr destroys the object, and its destructor frees what was bound.
  if (!desktop->compositor_ || !desktop->shm_ || !desktop->layer_shell_ || !desktop->output_ ||
      desktop->output_width_ <= 0) {
    return nullptr;
  }
  // Done after the round trips, since FrontToplevel is given output_, which Global may bind after
  // the manager is named.
  desktop->WatchFront();
  // A null theme name asks for the default theme; if loading fails, cursor_theme_ stays null and
  // SetCursor does nothing.
  desktop->cursor_theme_ = wl_cursor_theme_load(nullptr, kCursorSize, desktop->shm_);
  desktop->cursor_surface_ = wl_compositor_create_surface(desktop->compositor_);
  desktop->Listen(std::move(watch));
  desktop->Flush();  // the binds made since the round trips
  return desktop;
}

LayerShellDesktop::LayerShellDesktop(wayland_platform::CompositorConnection connection,
                                     DebugOutput& debug)
    : connection_(std::move(connection)), debug_(debug) {}

// Layer surfaces are placed in the output's logical pixels: its mode's divided by its scale.
void LayerShellDesktop::OutputSized() {
  // Integer division: a 3840×2160 mode at scale 2 gives 1920×1080, and 1366 at scale 2 gives 683.
  const int width = mode_width_ / output_scale_;
  const int height = mode_height_ / output_scale_;
  if (width <= 0 || height <= 0 || (width == output_width_ && height == output_height_)) return;
  // The first size comes during Connect's round trips and is stored without notices; each later
  // change tells both output and front listeners.
  const bool first = output_width_ == 0;
  output_width_ = width;
  output_height_ = height;
  if (first) return;
  output_changes_.Notify();
  front_changes_.Notify();
}

void LayerShellDesktop::WatchFront() {
  // Zero means no manager was offered at kToplevelManagerVersion or above.
  if (toplevel_manager_name_ == 0) {
    debug_.Write(
        "The Wayland compositor tells of no full-screen window: the windows go on its "
        "top layer, which full-screen programs cover.");
    return;
  }
  auto* manager = Bind<zwlr_foreign_toplevel_manager_v1>(
      registry_, toplevel_manager_name_, zwlr_foreign_toplevel_manager_v1_interface,
      toplevel_manager_version_, kToplevelManagerVersion);
  front_ = std::make_unique<FrontToplevel>(manager, output_, [this] { front_changes_.Notify(); });
}

LayerShellDesktop::~LayerShellDesktop() {
  // The watch goes first so no dispatch runs into listeners while proxies are destroyed, and
  // front_ before the registry and output it uses.
  watch_.reset();
  front_.reset();
  if (cursor_surface_) wl_surface_destroy(cursor_surface_);
  if (cursor_theme_) wl_cursor_theme_destroy(cursor_theme_);
  if (pointer_) wl_pointer_destroy(pointer_);
  if (seat_) wl_seat_destroy(seat_);
  if (output_) wl_output_destroy(output_);
  if (layer_shell_) {
    // Older bound versions have no destroy request, so only the client-side proxy is freed.
    if (layer_shell_version_ >= ZWLR_LAYER_SHELL_V1_DESTROY_SINCE_VERSION) {
      zwlr_layer_shell_v1_destroy(layer_shell_);
    } else {
      wl_proxy_destroy(reinterpret_cast<wl_proxy*>(layer_shell_));
    }
  }
  if (shm_) wl_shm_destroy(shm_);
  if (compositor_) wl_compositor_destroy(compositor_);
  if (registry_) wl_registry_destroy(registry_);
  // Sends the destroy requests before connection_, destroyed after this body, closes.
  wl_display_flush(connection_.get());
}

void LayerShellDesktop::Listen(linux_platform::WatchReadable watch) {
  if (!watch) return;
  watch_ = watch(wl_display_get_fd(connection_.get()), [this] {
    // After the first failed dispatch nothing more is read; disabling the watch stops the loop
    // from calling again on a dead descriptor.
    if (broken_ || wayland_platform::DispatchWithoutWaiting(connection_.get())) return;
    broken_ = true;
    watch_->SetEnabled(false);
    debug_.Write(
        "The Wayland compositor closed the windows' connection: they stay hidden until "
        "the program is started again.");
  });
}

void LayerShellDesktop::AddTarget(wl_surface* surface, PointerTarget* target) {
  // Registering a surface again replaces its target.
  targets_[surface] = target;
}

void LayerShellDesktop::RemoveTarget(wl_surface* surface) {
  targets_.erase(surface);
  // Cleared so a later surface created at the same address is not taken as under the pointer; the
  // removed target is not told it was left.
  if (pointer_surface_ == surface) pointer_surface_ = nullptr;
}

PointerTarget* LayerShellDesktop::Target() const {
  const auto found = targets_.find(pointer_surface_);
  return found == targets_.end() ? nullptr : found->second;
}

void LayerShellDesktop::PointerGone() {
  // The target is told before pointer_surface_ is cleared, since Target() looks it up by that
  // surface.
  if (PointerTarget* target = Target()) target->PointerLeft();
  pointer_surface_ = nullptr;
  wl_pointer_destroy(pointer_);
  // Null again, so a later capabilities event with a pointer makes a new one and SetCursor does
  // nothing meanwhile.
  pointer_ = nullptr;
  pointer_moves_.Notify();
}

std::optional<Point> LayerShellDesktop::Pointer() const {
  const PointerTarget* target = Target();
  if (!target) return std::nullopt;
  const Point corner = target->SurfaceTopLeft();
  // Fractions are truncated: a surface at (1600, 0) with the pointer at (12.7, 30.2) gives (1612,
  // 30).
  return Point{corner.x + static_cast<int>(pointer_x_), corner.y + static_cast<int>(pointer_y_)};
}

void LayerShellDesktop::ShowHandCursor(bool hand) {
  // Nothing is sent without a program surface under the pointer, nor when the shape asked for is
  // already shown.
  if (hand == hand_cursor_ || !pointer_surface_) return;
  hand_cursor_ = hand;
  SetCursor(hand ? "hand2" : "left_ptr");
  Flush();
}

// Without a cursor theme the compositor keeps the picture it showed before.
void LayerShellDesktop::SetCursor(const char* name) {
  if (!pointer_ || !cursor_theme_) return;
  wl_cursor* cursor = wl_cursor_theme_get_cursor(cursor_theme_, name);
  // Only the first image is used, so an animated cursor shows one still frame.
  if (!cursor || cursor->image_count == 0) return;
  wl_cursor_image* image = cursor->images[0];
  wl_buffer* buffer = wl_cursor_image_get_buffer(image);
  if (!buffer) return;
  // The cursor surface is given the cursor role first; the commit below then shows its buffer with
  // the image's hotspot.
  wl_pointer_set_cursor(pointer_, enter_serial_, cursor_surface_,
                        static_cast<std::int32_t>(image->hotspot_x),
                        static_cast<std::int32_t>(image->hotspot_y));
  wl_surface_attach(cursor_surface_, buffer, 0, 0);
  wl_surface_damage(cursor_surface_, 0, 0, static_cast<std::int32_t>(image->width),
                    static_cast<std::int32_t>(image->height));
  wl_surface_commit(cursor_surface_);
}

void LayerShellDesktop::Flush() {
  // Nothing is written once the connection is found broken.
  if (!broken_) wl_display_flush(connection_.get());
}

}  // namespace tavimora::layer_shell
