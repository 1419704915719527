#include "platform/qt/qt_process.h"

#include <cstdio>
#include <cstdlib>

namespace tavimora::qt {

void QtProcess::Exit(int status) {
  std::fflush(nullptr);
  std::exit(status);
}

}  // namespace tavimora::qt
