#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct wl_client;
struct wl_display;
struct wl_resource;

namespace tavimora::testing_support {

// A rectangle of the tests' compositor, in a surface's pixels.
struct SurfaceRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const SurfaceRect&) const = default;
};

// What the tests' compositor was told of one layer surface, as applied at its last commit.
struct LayerSurfaceRecord {
  std::uint32_t layer = 0;
  std::string scope;
  std::uint32_t anchor = 0;
  std::int32_t exclusive_zone = 0;
  std::int32_t margin_top = 0, margin_right = 0, margin_bottom = 0, margin_left = 0;
  std::uint32_t keyboard_interactivity = 0;
  std::uint32_t width = 0, height = 0;  // asked for with set_size
  bool configured = false;              // a configure was acknowledged
  int commits = 0;
  // The picture of the last commit: its size and alpha, row by row; 0 x 0 before one.
  int buffer_width = 0, buffer_height = 0;
  std::vector<std::uint8_t> alpha;
  // Where the surface takes the pointer: everywhere until the client sets a region.
  bool whole_input = true;
  std::vector<SurfaceRect> input;
  bool destroyed = false;
};

// The surfaces, regions, shared-memory buffers, seat with a pointer and layer shell of the
// tests' compositor, on its thread. Layer surfaces are numbered in order of creation from 0.
class LayerShellServer {
 public:
  // `record` applies a change to the records under the compositor's lock and wakes waiters.
  using Record = std::function<void(const std::function<void(std::vector<LayerSurfaceRecord>&)>&)>;
  // `output_of` names a client's first output object, for the toplevels' outputs. With
  // `offer_toplevels`, wlroots' foreign toplevel manager is offered too.
  LayerShellServer(wl_display* display, Record record,
                   std::function<wl_resource*(wl_client*)> output_of, bool offer_toplevels);
  ~LayerShellServer();

  // The pointer comes onto layer surface `index` at (x, y), moves there, presses or releases a
  // button (a Linux input code); false when the surface or its client's pointer is missing.
  bool PointerEnter(int index, double x, double y);
  bool PointerMotion(double x, double y);
  bool PointerButton(std::uint32_t code, bool pressed);
  bool PointerLeave();

  // Another program's window on the first output, told to every client of the toplevel
  // manager; returns its number from 0.
  int AddToplevel(bool activated, bool fullscreen);
  void SetToplevel(int toplevel, bool activated, bool fullscreen);
  void CloseToplevel(int toplevel);

  struct State;

 private:
  State* state_;
};

}  // namespace tavimora::testing_support
