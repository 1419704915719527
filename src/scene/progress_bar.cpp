#include "scene/element.h"

namespace tavimora::scene {

void ProgressBar::SetRange(float minimum, float maximum) {
  if (minimum == minimum_ && maximum == maximum_) return;
  Change(Extent::Own, Reach::Content, [&] {
    minimum_ = minimum;
    maximum_ = maximum;
  });
}

// The bar only mirrors what it is given: a value outside the range is kept as it is.
void ProgressBar::SetValue(float value) {
  if (value == value_) return;
  Change(Extent::Own, Reach::Content, [&] { value_ = value; });
}

}  // namespace tavimora::scene
