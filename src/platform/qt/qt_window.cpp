#include "platform/qt/qt_window.h"

#include <QEvent>

#include "platform/linux/x11_desktop.h"
#include "platform/qt/compositing_manager.h"
#include "platform/qt/flush_requests.h"
#include "platform/screen_cut.h"

namespace tavimora::qt {

namespace {

// Long enough for a busy window manager to answer, short enough that a refused request
// closes the panel soon after.
constexpr int kActivationAnswerTime = 500;  // milliseconds

Qt::WindowFlags FlagsFor(const WindowOptions& options) {
  // A tool window has no taskbar entry.
  Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint;
  if (options.stay_on_top) flags |= Qt::WindowStaysOnTopHint;
  if (options.transparent_for_input) {
    // Unmanaged as well: a window manager's frame around it would take the clicks that the
    // window itself lets through.
    flags |= Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus |
             Qt::X11BypassWindowManagerHint;
  }
  return flags;
}

// Tells of the pointer's moves over a window before the window handles them. The desktop's raw
// motion misses a pointer that is put somewhere rather than moved (XWarpPointer, as input
// tools and remote desktops do); the window still hears of it when it lands on or leaves it.
class PointerEventFilter : public QObject {
 public:
  explicit PointerEventFilter(NoticeList& moves) : moves_(moves) {}

  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseMove:
      case QEvent::Enter:
      case QEvent::Leave:
      case QEvent::Move:
        moves_.Notify();
        break;
      default:
        break;
    }
    return false;
  }

 private:
  NoticeList& moves_;
};

}  // namespace

QtWindow::QtWindow(scene::Scene& scene, const WindowOptions& options,
                   linux_platform::X11Desktop* desktop, NoticeList* pointer_moves,
                   PrimaryScreen* primary)
    : widget_(std::make_unique<SceneWidget>(scene, FlagsFor(options))),
      desktop_(desktop),
      width_(options.width),
      height_(options.height),
      own_primary_(primary ? nullptr : std::make_unique<PrimaryScreen>(desktop)),
      primary_(primary ? *primary : *own_primary_),
      primary_changes_(primary_.NotifyChanges([this] { PlaceOnDesktop(); })) {
  widget_->setWindowTitle(QString::fromStdString(options.title));
  // Appearing is no reason to take the keyboard from the user's window: the ball comes back
  // after every full-screen program and at every start. Only a click on the window and the
  // opening of the full panel (BringToForeground) bring it forward.
  widget_->setAttribute(Qt::WA_ShowWithoutActivating);
  // A position set before the first show is taken as given, not placed by the window manager.
  PlaceOnDesktop();
  widget_->move_by = [this](QPoint delta) {
    Move(position_.x() + delta.x(), position_.y() + delta.y());
  };
  widget_->has_compositor = [this] { return !desktop_ || CompositingManagerRuns(); };
  if (pointer_moves) {
    pointer_event_filter_ = std::make_unique<PointerEventFilter>(*pointer_moves);
    widget_->installEventFilter(pointer_event_filter_.get());
  }
  activation_wait_over_.setSingleShot(true);
  activation_wait_over_.setInterval(kActivationAnswerTime);
  QObject::connect(&activation_wait_over_, &QTimer::timeout,
                   [this] { own_foreground_changes_.Notify(); });
}

QtWindow::~QtWindow() = default;

void QtWindow::Move(int left, int top) {
  // The level display is put in the middle of the screen at every change of level: a
  // window left where it is is neither moved nor reshaped.
  if (QPoint(left, top) == position_) return;
  position_ = QPoint(left, top);
  PlaceOnDesktop();
}

void QtWindow::PlaceOnDesktop() {
  const QRect primary = primary_.Rect();
  const QPoint corner = primary.topLeft() + position_;
  const ScreenCut cut =
      CutToScreen({corner.x(), corner.y(), corner.x() + width_, corner.y() + height_},
                  {primary.left(), primary.top(), primary.left() + primary.width(),
                   primary.top() + primary.height()});
  widget_->setGeometry(
      QRect(QPoint(cut.shown.left, cut.shown.top),
            QSize(cut.shown.right - cut.shown.left, cut.shown.bottom - cut.shown.top)));
  widget_->SetSceneOrigin(QPoint(cut.origin.x, cut.origin.y));
}

bool QtWindow::IsVisible() const {
  return widget_->isVisible() || widget_->ShowPending();
}

void QtWindow::Show() {
  widget_->ShowWhenDrawn();
  own_foreground_changes_.Notify();
}

void QtWindow::Hide() {
  widget_->HideWindow();
  own_foreground_changes_.Notify();
}

void QtWindow::Raise() {
  // On top already, as the window manager last named its stacking: a raise would only make
  // it name the same stacking again.
  if (desktop_ && widget_->isVisible() && desktop_->IsOnTop(widget_->winId())) return;
  widget_->raise();
  // Meant for now: Qt leaves the request in its buffer until something else is sent.
  FlushRequests();
}

void QtWindow::BringToForeground() {
  widget_->raise();
  widget_->activateWindow();
  if (desktop_ && widget_->isVisible()) {
    active_at_request_ = desktop_->ActiveWindow();
    desktop_->RequestActivation(widget_->winId());
    activation_pending_.setRemainingTime(kActivationAnswerTime);
    activation_wait_over_.start();
  }
}

bool QtWindow::IsForeground() const {
  if (desktop_) {
    if (!widget_->isVisible()) return false;
    if (desktop_->IsActive(widget_->winId())) {
      // Answered: from now on the desktop's front alone counts.
      activation_pending_ = QDeadlineTimer();
      return true;
    }
    if (activation_pending_.hasExpired()) return false;
    // Some window managers name no window active between taking the focus from one window
    // and giving it to the next: that is not yet their answer.
    const unsigned long active = desktop_->ActiveWindow();
    return active == active_at_request_ || active == 0;
  }
  return widget_->isActiveWindow();
}

std::unique_ptr<ChangeNotices> QtWindow::NotifyForegroundChanges(std::function<void()> on_change) {
  if (!desktop_) return nullptr;
  auto front = desktop_->NotifyFrontChanges(on_change);
  if (!front) return nullptr;
  return std::make_unique<BothNotices>(std::move(front),
                                       own_foreground_changes_.Add(std::move(on_change)));
}

}  // namespace tavimora::qt
