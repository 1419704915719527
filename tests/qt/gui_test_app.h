#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QThread>
#include <algorithm>
#include <cstdlib>
#include <functional>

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

// Runs the event loop until `done` holds, for at most 10 s: a real display server answers
// in its own time. Whether it held.
inline bool WaitFor(const std::function<bool()>& done) {
  QDeadlineTimer bound(10'000);
  while (!done()) {
    if (bound.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(10);
  }
  return true;
}

inline int AlphaAt(const QImage& image, double x, double y) {
  const double ratio = image.devicePixelRatio();
  return qAlpha(image.pixel(int(x * ratio), int(y * ratio)));
}

// The largest difference of any channel of any pixel of two images of one size. Qt blends
// under a clip of many rectangles, or at another offset, on paths of its own that now and
// then round a channel one step the other way; a stale or missing pixel is far off.
inline int MaxChannelDifference(const QImage& a, const QImage& b) {
  int most = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y);
      const QRgb q = b.pixel(x, y);
      for (int d :
           {qAlpha(p) - qAlpha(q), qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)}) {
        most = std::max(most, std::abs(d));
      }
    }
  }
  return most;
}

// Blending rounds differently now and then (see above), never by more than this.
inline constexpr int kBlendRounding = 1;

}  // namespace tavimora::qt_testing
