// The anchor of the start-up and memory benchmarks: the least a Qt program must do to put a
// ball where the program puts its own. A frameless, stay-on-top, per-pixel translucent tool
// window, placed as the program places its window at start (half the ball over the right edge
// of the primary screen, a quarter down, the ball 82 pixels into the window), painting one
// filled circle. It links Qt Widgets and nothing else, so what the program costs beyond it is
// the program's own.
//
// The anchor of the drag benchmark, with --follow-pointer: the least a Qt window does to follow
// a drag over it. A plain window that repaints a small square under the pointer at every move.
//
// Usage: minimal_qt_window [--quit-after-paint]
//        minimal_qt_window --follow-pointer X Y WIDTH HEIGHT
//   --quit-after-paint  ends the event loop once the first paint has reached the window
//   --follow-pointer    the pointer-following window, at that place and of that size
#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <optional>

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

class PointerWindow : public QWidget {
 public:
  PointerWindow()
      : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setMouseTracking(true);
  }

 protected:
  void mouseMoveEvent(QMouseEvent* event) override {
    const QRect before = Square();
    pointer_ = event->position().toPoint();
    update(before.united(Square()));
  }

  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    painter.fillRect(event->rect(), QColor(0x30, 0x30, 0x30));
    painter.fillRect(Square(), QColor(0xf2, 0x9a, 0x3b));
  }

 private:
  QRect Square() const { return QRect(pointer_ - QPoint(10, 10), QSize(20, 20)); }

  QPoint pointer_{-100, -100};
};

// The place given by --follow-pointer X Y WIDTH HEIGHT; nullopt without the option. Ends the
// program when the place is missing or empty, rather than measure another window.
std::optional<QRect> FollowPointerBox(const QStringList& arguments) {
  const qsizetype at = arguments.indexOf(QStringLiteral("--follow-pointer"));
  if (at < 0) return std::nullopt;
  int values[4] = {};
  bool ok = at + 4 < arguments.size();
  for (int i = 0; ok && i < 4; ++i) values[i] = arguments[at + 1 + i].toInt(&ok);
  if (!ok || values[2] <= 0 || values[3] <= 0) {
    std::fprintf(stderr, "usage: minimal_qt_window --follow-pointer X Y WIDTH HEIGHT\n");
    std::exit(2);
  }
  return QRect(values[0], values[1], values[2], values[3]);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (const std::optional<QRect> box = FollowPointerBox(QCoreApplication::arguments())) {
    PointerWindow window;
    window.setGeometry(*box);
    window.show();
    return QApplication::exec();
  }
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
