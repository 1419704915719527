#include "app/desktop_without_gamma.h"

namespace tavimora {

int ExplainDesktopWithoutGamma(ErrorDisplay& errors) {
  errors.ShowError(kDesktopWithoutGammaText);
  errors.WaitUntilClosed();  // the box is all this process has to show
  return 0;
}

}  // namespace tavimora
