#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include "platform/change_notices.h"
#include "platform/linux/x11_connection.h"
#include "platform/window.h"

namespace tavimora::linux_platform {

// The window in front on an X desktop, as the full-screen guard and our windows ask for it:
// the window manager's active window or the input focus, the frame around it, whether it is the
// desktop's own, and the window manager's stacking.
//
// The guard asks twice a second, so every answer comes from what the connection was last told:
// the windows the answer depends on send their changes as events, which wait in the socket
// until the next question reads them without a round trip. Only a change leads to requests, and
// only for the part of the answer it touched. A round trip would block the program and wake it,
// which at rest is all it must not do.
class X11FrontWindow : private X11Connection::Listener {
 public:
  // `connection` must outlive the watch; it is opened by the first question that needs it.
  explicit X11FrontWindow(X11Connection& connection);
  ~X11FrontWindow() override;
  X11FrontWindow(const X11FrontWindow&) = delete;
  X11FrontWindow& operator=(const X11FrontWindow&) = delete;

  // See X11Desktop for each question.
  unsigned long ActiveWindow();
  std::optional<ForegroundWindow> Foreground();
  bool IsActive(unsigned long window);
  bool IsOnTop(unsigned long window);
  void RequestActivation(unsigned long window);
  std::unique_ptr<ChangeNotices> NotifyChanges(std::function<void()> on_change);

 private:
  void Opened() override;
  void Note(XEvent& event) override;
  void Tell() override;
  bool Listened() const override { return changes_.Listened(); }

  bool Ready();
  void Refresh();
  void Handle(const XEvent& event);
  void HandlePropertyChange(unsigned long window, unsigned long atom);
  void HandleConfigure(const XEvent& event, bool is_frame);
  void LookUpWindowManager();
  unsigned long ActiveByProperty();
  unsigned long FocusWindow();
  void LookUpFront();
  void SetRect(int x, int y, int width, int height, int border);
  void Watch(unsigned long window, long events);
  void UpdateSelections();
  // What an answer about the window in front is made of.
  auto Answer() const {
    return std::tuple(wm_known_, active_known_, front_known_, rect_, root_width_, root_height_);
  }

  X11Connection& x_;
  Display* display_ = nullptr;  // once opened
  unsigned long root_ = 0;
  struct Atoms {
    unsigned long active_window = 0;
    unsigned long supporting_wm_check = 0;
    unsigned long window_type = 0;
    unsigned long window_type_desktop = 0;
    unsigned long wm_state = 0;
    unsigned long client_list_stacking = 0;
  } atoms_;

  int root_width_ = 0, root_height_ = 0;
  // The window manager's stacking of its windows, bottom to top, as it last named it, and
  // whether it named it anew since the last notice.
  bool stacking_known_ = false;
  std::vector<unsigned long> stacking_;
  bool restacked_ = false;
  // A window manager that follows the desktop conventions; its check window.
  bool wm_known_ = false;
  bool wm_runs_ = false;
  unsigned long wm_check_ = 0;
  // The window manager's active window or, without one, the input focus.
  bool active_known_ = false;
  unsigned long active_ = 0;
  // The active window and the windows above it up to the frame, the child of the root;
  // the window manager's frame around the client is what the user sees.
  bool front_known_ = false;
  std::vector<unsigned long> chain_;
  Rect rect_;
  bool is_desktop_ = false;
  // The events this connection has chosen on each window.
  std::map<unsigned long, long> selected_;

  bool changed_ = false;
  NoticeList changes_{[this](bool) { x_.UpdateReading(); }};
};

}  // namespace tavimora::linux_platform
