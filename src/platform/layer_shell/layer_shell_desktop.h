#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "platform/change_notices.h"
#include "platform/debug_output.h"
#include "platform/layer_shell/front_toplevel.h"
#include "platform/linux/read_watch.h"
#include "platform/wayland/wayland_compositor.h"
#include "platform/window.h"
#include "scene/element.h"

struct wl_compositor;
struct wl_output;
struct wl_pointer;
struct wl_registry;
struct wl_seat;
struct wl_shm;
struct wl_surface;
struct wl_cursor_theme;
struct zwlr_layer_shell_v1;

namespace tavimora::layer_shell {

// A surface of the program that the pointer can be over. Positions are in the surface's own
// pixels from its top-left corner.
class PointerTarget {
 public:
  virtual ~PointerTarget() = default;
  virtual Point SurfaceTopLeft() const = 0;  // on the output, as last committed
  virtual void PointerEntered(double x, double y) = 0;
  virtual void PointerMoved(double x, double y) = 0;
  virtual void PointerButton(scene::MouseButton button, bool pressed, std::uint32_t time_ms) = 0;
  virtual void PointerLeft() = 0;
};

// The program's own connection to a compositor with wlroots' layer shell: the globals a
// window needs, the size of the output the windows go on (the first one the compositor
// names: the protocol knows no primary output), and the pointer, handed to the surface it is
// over. A Wayland client learns where the pointer is only while it is over one of its own
// surfaces.
class LayerShellDesktop {
 public:
  // nullptr unless the compositor offers the layer shell, shared memory buffers and an output.
  // `watch` lets the event loop hear the compositor.
  static std::unique_ptr<LayerShellDesktop> Connect(
      wayland_platform::CompositorConnection connection, linux_platform::WatchReadable watch,
      DebugOutput& debug);
  ~LayerShellDesktop();
  LayerShellDesktop(const LayerShellDesktop&) = delete;
  LayerShellDesktop& operator=(const LayerShellDesktop&) = delete;

  wl_compositor* Compositor() const { return compositor_; }
  wl_shm* Shm() const { return shm_; }
  zwlr_layer_shell_v1* LayerShell() const { return layer_shell_; }
  wl_output* Output() const { return output_; }
  int OutputWidth() const { return output_width_; }
  int OutputHeight() const { return output_height_; }
  // Told when the output's size changed.
  NoticeList& OutputChanges() { return output_changes_; }
  // The other programs' windows, where the compositor tells of them; else null.
  const FrontToplevel* Front() const { return front_.get(); }
  // Told when the window in front or the output may have changed.
  NoticeList& FrontChanges() { return front_changes_; }

  // The pointer's events over `surface` go to `target` until it is removed.
  void AddTarget(wl_surface* surface, PointerTarget* target);
  void RemoveTarget(wl_surface* surface);
  // Where the pointer is on the output, while it is over a surface of the program.
  std::optional<Point> Pointer() const;
  // Told of each move of the pointer over the program's surfaces, and of its coming and going.
  NoticeList& PointerMoves() { return pointer_moves_; }
  // The hand over something to click, else the arrow.
  void ShowHandCursor(bool hand);

  // Sends the requests made since the last events were handled.
  void Flush();

 private:
  struct Listeners;
  explicit LayerShellDesktop(wayland_platform::CompositorConnection connection, DebugOutput& debug);
  void Listen(linux_platform::WatchReadable watch);
  void WatchFront();
  void OutputSized();
  void SetCursor(const char* name);
  PointerTarget* Target() const;
  void PointerGone();  // the seat has no pointer any more

  wayland_platform::CompositorConnection connection_;
  DebugOutput& debug_;
  wl_registry* registry_ = nullptr;
  wl_compositor* compositor_ = nullptr;
  wl_shm* shm_ = nullptr;
  zwlr_layer_shell_v1* layer_shell_ = nullptr;
  std::uint32_t layer_shell_version_ = 0;
  wl_output* output_ = nullptr;
  int mode_width_ = 0, mode_height_ = 0;  // in the output's own pixels
  int output_scale_ = 1;
  int output_width_ = 0;  // in logical pixels, which the windows' places are given in
  int output_height_ = 0;
  wl_seat* seat_ = nullptr;
  wl_pointer* pointer_ = nullptr;
  wl_cursor_theme* cursor_theme_ = nullptr;
  wl_surface* cursor_surface_ = nullptr;
  std::uint32_t enter_serial_ = 0;
  bool hand_cursor_ = false;
  std::map<wl_surface*, PointerTarget*> targets_;
  wl_surface* pointer_surface_ = nullptr;  // the program's surface under the pointer
  double pointer_x_ = 0, pointer_y_ = 0;   // on that surface
  NoticeList pointer_moves_;
  NoticeList output_changes_;
  NoticeList front_changes_;
  std::uint32_t toplevel_manager_name_ = 0;
  std::uint32_t toplevel_manager_version_ = 0;
  std::unique_ptr<FrontToplevel> front_;
  std::unique_ptr<linux_platform::ReadWatch> watch_;
  bool broken_ = false;
};

}  // namespace tavimora::layer_shell
