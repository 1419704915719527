// The anchor of the start-up and memory benchmarks: the least a Qt program must do to put a
// ball where the program puts its own. A frameless, stay-on-top, per-pixel translucent tool
// window, placed as the program places its window at start (half the ball over the right edge
// of the primary screen, a quarter down, the ball 82 pixels into the window), painting one
// filled circle. It links Qt Widgets and nothing else, so what the program costs beyond it is
// the program's own.
//
// The anchor of the drag benchmark, with --follow-pointer: the least a Qt window does to follow
// a drag over it. A plain window that repaints a small square under the pointer at every move.
// With --show-value as well, a second, translucent window in the middle of the screen that
// the mouse passes through writes the pointer's place at every move, as a program that shows
// the value being dragged in a window of its own must do.
//
// Usage: minimal_qt_window [--quit-after-paint]
//        minimal_qt_window --follow-pointer X Y WIDTH HEIGHT [--show-value]
//   --quit-after-paint  ends the event loop once the first paint has reached the window
//   --follow-pointer    the pointer-following window, at that place and of that size
//   --show-value        the second window, showing the value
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

class ValueWindow : public QWidget {
 public:
  ValueWindow()
      : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                             Qt::WindowTransparentForInput) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
  }

  void SetValue(int value) {
    if (value == value_) return;
    value_ = value;
    update(kTextBox);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(event->rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xf0, 0xf0, 0xf0, 0xe0));
    painter.drawRoundedRect(rect(), 16, 16);
    painter.setPen(QColor(0x78, 0x78, 0x78));
    painter.drawText(kTextBox, Qt::AlignCenter, QString::number(value_) + QLatin1Char('%'));
  }

 private:
  static constexpr QRect kTextBox{20, 20, 100, 50};
  int value_ = 0;
};

class PointerWindow : public QWidget {
 public:
  explicit PointerWindow(ValueWindow* value_window)
      : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
        value_window_(value_window) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setMouseTracking(true);
  }

 protected:
  void mouseMoveEvent(QMouseEvent* event) override {
    const QRect before = Square();
    pointer_ = event->position().toPoint();
    update(before.united(Square()));
    if (value_window_ != nullptr) value_window_->SetValue(pointer_.x());
  }

  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    painter.fillRect(event->rect(), QColor(0x30, 0x30, 0x30));
    painter.fillRect(Square(), QColor(0xf2, 0x9a, 0x3b));
  }

 private:
  QRect Square() const { return QRect(pointer_ - QPoint(10, 10), QSize(20, 20)); }

  ValueWindow* value_window_;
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
    std::optional<ValueWindow> value_window;
    if (QCoreApplication::arguments().contains(QStringLiteral("--show-value"))) {
      value_window.emplace();
      const QRect screen = QGuiApplication::primaryScreen()->geometry();
      value_window->setGeometry(QRect(0, 0, 140, 136).translated(screen.center() -
                                                                  QPoint(70, 68)));
      value_window->show();
    }
    PointerWindow window(value_window ? &*value_window : nullptr);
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
