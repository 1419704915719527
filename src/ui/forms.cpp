#include "ui/forms.h"

namespace tavimora {

void CreateForms(Platform& platform, Forms& forms) {
  forms.form1 = std::make_unique<TForm1>(platform);
  forms.form2 = CreateForm2(platform.windows);
  forms.form1->AttachForm2(*forms.form2);
}

}  // namespace tavimora
