#pragma once

#include <memory>

#include "platform/platform.h"
#include "ui/unit1.h"
#include "ui/unit2.h"

namespace tavimora {

// The program's two windows.
struct Forms {
  std::unique_ptr<TForm2> form2;  // declared first, so that it outlives Form1, which uses it
  std::unique_ptr<TForm1> form1;
};

// Builds both windows in the program's order: Form1, whose creation runs FormCreate, then the
// level display Form2, which Form1 is given to show the level on. Neither is shown here; the
// first show of Form1 runs FormShow. Each window is kept as soon as it is built, so a Form1
// stays with the program when Form2 fails.
void CreateForms(Platform& platform, Forms& forms);

}  // namespace tavimora
