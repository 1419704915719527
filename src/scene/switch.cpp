#include "scene/element.h"

namespace tavimora::scene {

void Switch::SetChecked(bool checked) {
  checked_ = checked;
  SetPicture(checked_ ? checked_look_ : unchecked_look_);
}

void Switch::SetLooks(Picture checked_look, Picture unchecked_look) {
  checked_look_ = std::move(checked_look);
  unchecked_look_ = std::move(unchecked_look);
  SetChecked(checked_);
}

// The handler of OnChecked reads Checked, so the toggle comes first.
void Switch::HandleClick() {
  SetChecked(!checked_);
  if (OnChecked) OnChecked();
  Image::HandleClick();
}

}  // namespace tavimora::scene
