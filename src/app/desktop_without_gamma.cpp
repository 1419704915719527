#include "app/desktop_without_gamma.h"

namespace tavimora {

int ExplainDesktopWithoutGamma(ErrorDisplay& errors) {
  errors.ShowError(kDesktopWithoutGammaText);
  return 0;
}

}  // namespace tavimora
