#include "platform/layer_shell/layer_placement.h"

#include <algorithm>

namespace tavimora::layer_shell {

LayerPlacement PlaceOnOutput(const Rect& box, int output_width, int output_height) {
  const int left = std::max(box.left, 0);
  const int top = std::max(box.top, 0);
  const int right = std::min(box.right, output_width);
  const int bottom = std::min(box.bottom, output_height);
  if (right <= left || bottom <= top) return {};
  return {right - left, bottom - top, top, output_width - right, {left - box.left, top - box.top}};
}

}  // namespace tavimora::layer_shell
