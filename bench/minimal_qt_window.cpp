// The anchor of the start-up and memory benchmarks: the least a Qt program must do to put a
// ball where the program puts its own. A frameless, stay-on-top, per-pixel translucent tool
// window, placed as the program places its window at start (half the ball over the right edge
// of the primary screen, a quarter down, the ball 82 pixels into the window), painting one
// filled circle. It links Qt Widgets and nothing else, so what the program costs beyond it is
// the program's own.
//
// Usage: minimal_qt_window [--quit-after-paint]
//   --quit-after-paint  ends the event loop once the first paint has reached the window
#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace {

constexpr int kBallSide = 60;
constexpr int kBallTop = 82;  // the ball's place within the program's window

class BallWindow : public QWidget {
 public:
  explicit BallWindow(bool quit_after_paint)
      : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
        quit_after_paint_(quit_after_paint) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xf2, 0x9a, 0x3b));
    painter.drawEllipse(0, 0, kBallSide, kBallSide);
    // Queued, so the loop first hands the painted picture to the window system.
    if (quit_after_paint_) QTimer::singleShot(0, qApp, &QCoreApplication::quit);
  }

 private:
  bool quit_after_paint_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const bool quit_after_paint =
      QCoreApplication::arguments().contains(QStringLiteral("--quit-after-paint"));
  BallWindow window(quit_after_paint);
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // Only the half of the ball that is on the screen: window managers pull a window that
  // reaches beyond the screen back in, and the program's window is cut the same way.
  window.setGeometry(screen.left() + screen.width() - kBallSide / 2,
                     screen.top() + screen.height() / 4 + kBallTop, kBallSide / 2, kBallSide);
  window.show();
  return QApplication::exec();
}
