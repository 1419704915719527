#include "platform/qt/qt_process.h"

#include <cstdio>
#include <cstdlib>

namespace tavimora::qt {

void QtProcess::Exit(int status) {
  std::fflush(nullptr);
  // A report or the update check may still be inside a request on its own thread. Running
  // the global destructors under it (the TLS library's among them) could crash the process on
  // its way out, after the display is already restored; nothing left needs them.
  std::_Exit(status);
}

}  // namespace tavimora::qt
