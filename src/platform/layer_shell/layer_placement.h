#pragma once

#include "platform/geometry.h"
#include "platform/screen_cut.h"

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

// The placement of a window's box cut to `output` (CutToScreen), in the output's pixels. A box
// with nothing on the output, or an output whose size is not known yet, gets no surface.
LayerPlacement AnchorTopRight(const ScreenCut& cut, const Rect& output);

}  // namespace tavimora::layer_shell
