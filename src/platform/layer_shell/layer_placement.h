#pragma once

#include "platform/window.h"

namespace tavimora::layer_shell {

// Where a window's surface goes on a layer anchored to the output's top and right edges. A
// surface the compositor would have to place partly beyond the output is a protocol error or
// is pulled in, so the surface covers only the part of the window's box on the output, and
// the scene is drawn from `scene_origin` on, as the X11 windows do.
struct LayerPlacement {
  int width = 0;  // 0: nothing of the window is on the output
  int height = 0;
  int margin_top = 0;    // from the output's top edge to the surface
  int margin_right = 0;  // from the surface to the output's right edge
  Point scene_origin;    // the scene's point at the surface's top-left corner
  bool operator==(const LayerPlacement&) const = default;
};

// `box` is the window's whole box, `output` the output's size, both in the output's pixels.
LayerPlacement PlaceOnOutput(const Rect& box, int output_width, int output_height);

}  // namespace tavimora::layer_shell
