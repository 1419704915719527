#pragma once

#include <QApplication>
#include <QImage>

namespace tavimora::qt_testing {

// One widget application for the whole test program, on Qt's offscreen platform unless the
// environment names another; it stays until the program ends.
inline void EnsureGuiApp() {
  if (QCoreApplication::instance() != nullptr) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "tavimora_qt_tests";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

// For fixtures whose members need the application: declared first, it is made first.
struct GuiApp {
  GuiApp() { EnsureGuiApp(); }
};

inline int AlphaAt(const QImage& image, double x, double y) {
  const double ratio = image.devicePixelRatio();
  return qAlpha(image.pixel(int(x * ratio), int(y * ratio)));
}

}  // namespace tavimora::qt_testing
