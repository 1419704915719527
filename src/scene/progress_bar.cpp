#include "scene/element.h"

namespace tavimora::scene {

void ProgressBar::SetRange(float minimum, float maximum) {
  if (minimum == minimum_ && maximum == maximum_) return;
  minimum_ = minimum;
  maximum_ = maximum;
  Changed();
}

// The bar only mirrors what it is given: a value outside the range is kept as it is.
void ProgressBar::SetValue(float value) {
  if (value == value_) return;
  value_ = value;
  Changed();
}

}  // namespace tavimora::scene
