#pragma once

#include <QDeadlineTimer>
#include <QTimer>
#include <memory>

#include "platform/qt/primary_screen.h"
#include "platform/qt/scene_widget.h"
#include "platform/window.h"

namespace tavimora::linux_platform {
class X11Desktop;
}

namespace tavimora::qt {

// A scene in a frameless, per-pixel translucent top-level window without a taskbar entry.
// Its position counts from the primary screen's top-left corner, and it shows on the primary
// screen only.
class QtWindow : public Window {
 public:
  // `desktop` may be null (no X display); it must outlive the window. The pointer's moves
  // over the window, its coming and going, and the window's moves are told to
  // `pointer_moves`, if given, which must outlive the window as well.
  // `primary`, if given, tells where the primary screen is and must outlive the window;
  // without it the window asks on its own.
  QtWindow(scene::Scene& scene, const WindowOptions& options, linux_platform::X11Desktop* desktop,
           NoticeList* pointer_moves = nullptr, PrimaryScreen* primary = nullptr);
  ~QtWindow() override;

  int Left() const override { return position_.x(); }
  int Top() const override { return position_.y(); }
  void Move(int left, int top) override;
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  bool IsVisible() const override;
  void Show() override;
  void Hide() override;
  void Raise() override;
  void BringToForeground() override;
  bool IsForeground() const override;
  std::unique_ptr<ChangeNotices> NotifyForegroundChanges(std::function<void()> on_change) override;

  SceneWidget& Widget() { return *widget_; }

 private:
  void PlaceOnDesktop();

  std::unique_ptr<SceneWidget> widget_;
  linux_platform::X11Desktop* desktop_;
  std::unique_ptr<QObject> pointer_event_filter_;
  // The position last asked for, from the primary screen's top-left corner. The window system
  // confirms moves later; a slide that reads Left back every 10 ms must see its own last step,
  // not a stale confirmation. The X window itself covers only the part of this box that is on
  // the primary screen: window managers pull a window that is mostly off the screen back in,
  // which would show the whole resting ball instead of its left half, and the half beyond the
  // edge must not show on a screen next to it.
  QPoint position_;
  int width_, height_;
  std::unique_ptr<PrimaryScreen> own_primary_;
  PrimaryScreen& primary_;
  // The same box lies elsewhere on the desktop once the primary screen moves.
  std::unique_ptr<ChangeNotices> primary_changes_;
  // A window manager hands the focus over some time after it is asked, while the program
  // checks the foreground every 20 ms and would close the panel it has just opened. Until the
  // window manager has answered (this window, or another than the one of the request, is
  // active), or until the wait runs out, the window counts as in front, as a system that
  // activates at once has it. Seeing this window active ends the wait.
  unsigned long active_at_request_ = 0;
  mutable QDeadlineTimer activation_pending_;
  // What changes IsForeground() besides the desktop's front: the window shown or hidden, and
  // the end of the wait for the window manager's answer, told by this timer.
  NoticeList own_foreground_changes_;
  QTimer activation_wait_over_;
};

}  // namespace tavimora::qt
