#include <algorithm>
#include <cmath>

#include "scene/element.h"

namespace tavimora::scene {

void TrackBar::SetRange(float minimum, float maximum) {
  Change(Extent::Own, Reach::Content, [&] {
    minimum_ = minimum;
    maximum_ = maximum;
    value_ = std::clamp(value_, minimum_, std::max(minimum_, maximum_));
  });
}

// The comparison with the current value comes before the clamping: a request beyond an end
// still raises OnChange although the value stays at the end. The stepper handlers rely on
// every one of their ticks running the change handler.
void TrackBar::SetValue(float value) {
  const float quantised = frequency_ > 0 ? std::nearbyint(value / frequency_) * frequency_ : value;
  if (quantised == value_) return;
  Change(Extent::Own, Reach::Content,
         [&] { value_ = std::clamp(quantised, minimum_, std::max(minimum_, maximum_)); });
  if (OnChange) OnChange();
}

float TrackBar::ThumbOffset() const {
  const float travel = Width() - thumb_width_;
  const float span = maximum_ - minimum_;
  if (travel <= 0 || span <= 0) return 0;
  return (value_ - minimum_) / span * travel;
}

// The value whose thumb has its grabbed point at scene_x, kept inside the range so that a
// drag beyond an end raises no change once the end is reached.
float TrackBar::ValueAt(float scene_x) const {
  const float travel = Width() - thumb_width_;
  const float span = maximum_ - minimum_;
  if (travel <= 0 || span <= 0) return minimum_;
  const float thumb_left = std::clamp(scene_x - SceneX() - grab_offset_, 0.0f, travel);
  return minimum_ + thumb_left / travel * span;
}

bool TrackBar::OnThumb(float scene_x) const {
  const float local = scene_x - SceneX();
  return local >= ThumbOffset() && local < ThumbOffset() + thumb_width_;
}

// A press on the thumb grabs it where it was hit; a press elsewhere on the track brings the
// thumb's middle under the pointer.
void TrackBar::HandlePress(MouseButton button, float x, float y) {
  Element::HandlePress(button, x, y);
  if (button != MouseButton::Left) return;
  dragging_ = true;
  if (OnThumb(x)) {
    grab_offset_ = x - SceneX() - ThumbOffset();
  } else {
    grab_offset_ = thumb_width_ / 2;
    SetValue(ValueAt(x));
  }
}

void TrackBar::HandleDrag(float x, float) {
  if (dragging_) SetValue(ValueAt(x));
}

void TrackBar::HandleRelease() {
  dragging_ = false;
}

void TrackBar::HandleHover(float x, float) {
  SetThumbHovered(OnThumb(x));
}

void TrackBar::HandleLeave() {
  SetThumbHovered(false);
  Element::HandleLeave();
}

void TrackBar::SetThumbHovered(bool hovered) {
  if (hovered == thumb_hovered_) return;
  Change(Extent::Own, Reach::Content, [&] { thumb_hovered_ = hovered; });
}

Box TrackBar::DrawnBox() const {
  const float centre_x = ThumbOffset() + thumb_width_ / 2;
  const float centre_y = Height() / 2;
  return {centre_x - kThumbReach, centre_y - kThumbReach, 2 * kThumbReach, 2 * kThumbReach};
}

}  // namespace tavimora::scene
