/*
 * Turns a window's cut box into a layer surface anchored top-right, sized to its shown part and
 * offset from the output's edges.
 */
#include "platform/layer_shell/layer_placement.h"

namespace tavimora::layer_shell {

LayerPlacement AnchorTopRight(const ScreenCut& cut, const Rect& output) {
  const bool no_output = output.right <= output.left || output.bottom <= output.top;
  if (no_output || cut.OffScreen()) return {};
  const Rect& shown = cut.shown;
  return {shown.right - shown.left, shown.bottom - shown.top, shown.top - output.top,
          output.right - shown.right, cut.origin};
}

}  // namespace tavimora::layer_shell
