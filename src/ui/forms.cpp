#include "ui/forms.h"

namespace tavimora {

void CreateForms(Platform& platform, Forms& forms) {
  // Windows made before go first: each form hooks the window system's events on creation and
  // unhooks them when it goes, which must not unhook its successor.
  forms.form1.reset();
  forms.form2.reset();
  forms.form1 = std::make_unique<TForm1>(platform);
  forms.form2 = CreateForm2(platform.windows);
  forms.form1->AttachForm2(*forms.form2);
}

}  // namespace tavimora
