#include "platform/linux/x11_front_window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

#include "platform/linux/unique_handle.h"
#include "platform/linux/x11_error_trap.h"

namespace tavimora::linux_platform {

namespace {

// Windows vanish between two requests; an error then fails the one query. The choice of
// events on other clients' windows is the exception: a window that has gone just sends no
// events, and the request reading it next reports the loss.
X11ErrorTrap Trap(Display* display) {
  return X11ErrorTrap(display, X_ChangeWindowAttributes);
}

// The first `most` 32-bit items of a window property, empty when it is missing.
std::vector<unsigned long> Property(Display* display, ::Window window, Atom property, Atom type,
                                    long most = 64) {
  Atom actual_type = None;
  int actual_format = 0;
  unsigned long count = 0, remaining = 0;
  UniquePointer<unsigned char, XFree> data;
  std::vector<unsigned long> items;
  const int status =
      XGetWindowProperty(display, window, property, 0, most, False, type, &actual_type,
                         &actual_format, &count, &remaining, data.Receive());
  if (status == Success && data && actual_format == 32) {
    const auto* values = reinterpret_cast<const unsigned long*>(data.Get());
    items.assign(values, values + count);
  }
  return items;
}

::Window ParentOf(Display* display, ::Window window) {
  ::Window root = 0, parent = 0;
  UniquePointer<::Window, XFree> children;
  unsigned int count = 0;
  if (!XQueryTree(display, window, &root, &parent, children.Receive(), &count)) return 0;
  return parent;
}

// The root tells of a new active window, a window manager coming or going, focus moving
// between no window, the pointer's window and a window, and a new screen size.
constexpr long kRootEvents = PropertyChangeMask | FocusChangeMask | StructureNotifyMask;
// The windows an answer was read from tell of a move, a resize, a new parent, their end and
// new properties.
constexpr long kWatchedEvents = StructureNotifyMask | PropertyChangeMask;

// The events of the windows this watch has chosen; the connection's other users read keys,
// raw motion and RandR's events, which tell nothing about the window in front.
bool IsWindowEvent(const XEvent& event) {
  return event.type < LASTEvent && event.type != GenericEvent && event.type != KeyPress &&
         event.type != KeyRelease;
}

}  // namespace

X11FrontWindow::X11FrontWindow(X11Connection& connection) : x_(connection) {
  x_.Add(*this);
  if (x_.IsOpen()) Opened();
}

X11FrontWindow::~X11FrontWindow() {
  x_.Remove(*this);
}

// One round trip for all the names, one for the screen's size.
void X11FrontWindow::Opened() {
  display_ = x_.Open();
  root_ = DefaultRootWindow(display_);
  char* names[] = {
      const_cast<char*>("_NET_ACTIVE_WINDOW"),  const_cast<char*>("_NET_SUPPORTING_WM_CHECK"),
      const_cast<char*>("_NET_WM_WINDOW_TYPE"), const_cast<char*>("_NET_WM_WINDOW_TYPE_DESKTOP"),
      const_cast<char*>("_NET_WM_STATE"),       const_cast<char*>("_NET_CLIENT_LIST_STACKING")};
  Atom atoms[std::size(names)] = {};
  XInternAtoms(display_, names, static_cast<int>(std::size(names)), False, atoms);
  atoms_ = {atoms[0], atoms[1], atoms[2], atoms[3], atoms[4], atoms[5]};
  Watch(root_, kRootEvents);
  ::Window root_root = 0;
  int root_x = 0, root_y = 0;
  unsigned int width = 0, height = 0, border = 0, depth = 0;
  XGetGeometry(display_, root_, &root_root, &root_x, &root_y, &width, &height, &border, &depth);
  root_width_ = static_cast<int>(width);
  root_height_ = static_cast<int>(height);
}

bool X11FrontWindow::Ready() {
  return x_.Open() != nullptr;
}

void X11FrontWindow::Note(XEvent& event) {
  if (!display_ || !IsWindowEvent(event)) return;
  const auto before = Answer();
  Handle(event);
  // An answer that must be looked up again has changed as far as anybody can tell; a restack
  // may have put another window over ours.
  if (!wm_known_ || !active_known_ || !front_known_ || Answer() != before) changed_ = true;
  if (std::exchange(restacked_, false)) changed_ = true;
}

void X11FrontWindow::Tell() {
  if (std::exchange(changed_, false)) changes_.Notify();
}

void X11FrontWindow::Refresh() {
  X11ErrorTrap trap = Trap(display_);
  x_.ReadEvents(QueuedAfterFlush);
  // Focus has no property to watch: after choosing the events of a new focus window it is
  // asked once more, in case it moved on before they were chosen.
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (!wm_known_) LookUpWindowManager();
    if (!active_known_) {
      const ::Window now = wm_runs_ ? ActiveByProperty() : FocusWindow();
      if (now != active_) {
        active_ = now;
        front_known_ = false;
      }
      active_known_ = true;
    }
    if (front_known_) break;
    LookUpFront();
    UpdateSelections();
    if (wm_runs_ || FocusWindow() == active_) break;
    active_known_ = false;
  }
}

void X11FrontWindow::Handle(const XEvent& event) {
  const ::Window window = event.xany.window;
  const bool in_chain = std::find(chain_.begin(), chain_.end(), window) != chain_.end();
  const bool is_frame = !chain_.empty() && window == chain_.back();
  switch (event.type) {
    case PropertyNotify:
      HandlePropertyChange(window, event.xproperty.atom);
      break;
    case FocusIn:
    case FocusOut:
      if (!wm_runs_) active_known_ = false;
      break;
    case ConfigureNotify:
      HandleConfigure(event, is_frame);
      break;
    case GravityNotify:
      if (is_frame) front_known_ = false;
      break;
    case ReparentNotify:
    case DestroyNotify:
      if (window == wm_check_) wm_known_ = false;
      if (in_chain) front_known_ = false;
      break;
    default:
      break;
  }
}

void X11FrontWindow::HandlePropertyChange(unsigned long window, unsigned long atom) {
  if (window == root_ && atom == atoms_.active_window) active_known_ = false;
  if (window == root_ && atom == atoms_.client_list_stacking) {
    stacking_known_ = false;
    restacked_ = true;
  }
  if ((window == root_ || window == wm_check_) && atom == atoms_.supporting_wm_check) {
    wm_known_ = false;
  }
  // A window made full-screen or given back its size is read anew, also where the window
  // manager tells the new size only after the state.
  if (window == active_ && (atom == atoms_.window_type || atom == atoms_.wm_state)) {
    front_known_ = false;
  }
}

void X11FrontWindow::HandleConfigure(const XEvent& event, bool is_frame) {
  const XConfigureEvent& configure = event.xconfigure;
  if (event.xany.window == root_) {
    root_width_ = configure.width;
    root_height_ = configure.height;
  } else if (is_frame && front_known_) {
    // A window manager's synthetic notice gives other coordinates: ask instead.
    if (configure.send_event) {
      front_known_ = false;
    } else {
      SetRect(configure.x, configure.y, configure.width, configure.height, configure.border_width);
    }
  }
}

// The manager names a check window on the root and on that window itself; a stale property
// left by one that has gone does not count.
void X11FrontWindow::LookUpWindowManager() {
  X11ErrorTrap trap = Trap(display_);
  wm_known_ = true;
  wm_runs_ = false;
  wm_check_ = 0;
  active_known_ = false;
  const auto on_root = Property(display_, root_, atoms_.supporting_wm_check, XA_WINDOW);
  if (on_root.empty() || on_root[0] == 0) return;
  wm_check_ = on_root[0];
  Watch(wm_check_, kWatchedEvents);
  const auto on_child = Property(display_, wm_check_, atoms_.supporting_wm_check, XA_WINDOW);
  wm_runs_ = !trap.Failed() && !on_child.empty() && on_child[0] == wm_check_;
}

unsigned long X11FrontWindow::ActiveByProperty() {
  X11ErrorTrap trap = Trap(display_);
  const auto active_items = Property(display_, root_, atoms_.active_window, XA_WINDOW);
  if (trap.Failed() || active_items.empty()) return 0;
  return active_items[0];
}

unsigned long X11FrontWindow::FocusWindow() {
  ::Window focus = 0;
  int revert = 0;
  XGetInputFocus(display_, &focus, &revert);
  if (focus == PointerRoot) return root_;
  return focus == None ? 0 : focus;
}

// Each window's events are chosen before it is read, so no change slips in between.
// A failed look-up is not kept: the next question tries again.
void X11FrontWindow::LookUpFront() {
  chain_.clear();
  rect_ = {};
  is_desktop_ = false;
  front_known_ = true;
  if (active_ == 0 || active_ == root_) return;
  X11ErrorTrap trap = Trap(display_);
  ::Window frame = active_;
  for (::Window window = active_;;) {
    Watch(window, kWatchedEvents | (window == active_ ? FocusChangeMask : 0));
    chain_.push_back(window);
    const ::Window parent = ParentOf(display_, window);
    if (parent == 0 || parent == root_) {
      frame = window;
      break;
    }
    window = parent;
  }
  ::Window frame_root = 0;
  int x = 0, y = 0;
  unsigned int width = 0, height = 0, border = 0, depth = 0;
  if (trap.Failed() ||
      !XGetGeometry(display_, frame, &frame_root, &x, &y, &width, &height, &border, &depth)) {
    front_known_ = false;
    return;
  }
  SetRect(x, y, static_cast<int>(width), static_cast<int>(height), static_cast<int>(border));
  for (unsigned long type : Property(display_, active_, atoms_.window_type, XA_ATOM)) {
    if (type == atoms_.window_type_desktop) is_desktop_ = true;
  }
  if (trap.Failed()) front_known_ = false;
}

// The frame is a child of the root: its position is in root coordinates already.
void X11FrontWindow::SetRect(int x, int y, int width, int height, int border) {
  rect_ = {x, y, x + width + 2 * border, y + height + 2 * border};
}

void X11FrontWindow::Watch(unsigned long window, long events) {
  long& chosen = selected_[window];
  if ((chosen & events) == events) return;
  chosen |= events;
  XSelectInput(display_, window, chosen);
}

// Windows no longer part of any answer stop sending events.
void X11FrontWindow::UpdateSelections() {
  std::map<unsigned long, long> wanted{{root_, kRootEvents}};
  if (wm_check_ != 0) wanted[wm_check_] |= kWatchedEvents;
  for (::Window window : chain_) wanted[window] |= kWatchedEvents;
  if (!chain_.empty()) wanted[chain_.front()] |= FocusChangeMask;
  for (const auto& [window, events] : selected_) {
    const auto kept = wanted.find(window);
    const long now = kept == wanted.end() ? NoEventMask : kept->second;
    if (now != events) XSelectInput(display_, window, now);
  }
  for (const auto& [window, events] : wanted) {
    if (!selected_.contains(window)) XSelectInput(display_, window, events);
  }
  selected_ = std::move(wanted);
}

unsigned long X11FrontWindow::ActiveWindow() {
  if (!Ready()) return 0;
  X11Connection::Call call(x_);
  Refresh();
  return active_;
}

bool X11FrontWindow::IsActive(unsigned long window) {
  if (!Ready()) return false;
  X11Connection::Call call(x_);
  Refresh();
  // Windows read before a failed look-up still count, as when climbing from the active one.
  return std::find(chain_.begin(), chain_.end(), window) != chain_.end();
}

std::optional<ForegroundWindow> X11FrontWindow::Foreground() {
  if (!Ready()) return std::nullopt;
  X11Connection::Call call(x_);
  Refresh();
  if (active_ == 0) return std::nullopt;
  ForegroundWindow result;
  if (active_ == root_) {
    result.is_desktop = true;
    result.rect = {0, 0, root_width_, root_height_};
    return result;
  }
  if (!front_known_) return std::nullopt;
  result.is_desktop = is_desktop_;
  result.rect = rect_;
  return result;
}

void X11FrontWindow::RequestActivation(unsigned long window) {
  if (!Ready()) return;
  X11Connection::Call call(x_);
  Refresh();
  X11ErrorTrap trap = Trap(display_);
  if (wm_runs_) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = atoms_.active_window;
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2;  // source indication: a pager, i.e. on the user's behalf
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  } else {
    XSetInputFocus(display_, window, RevertToParent, CurrentTime);
  }
  trap.SyncAndFailed();  // an unmapped window simply stays unfocused
}

// Before the connection is open nobody has named a stacking yet: a raise then costs less than
// opening it would.
bool X11FrontWindow::IsOnTop(unsigned long window) {
  if (!x_.IsOpen()) return false;
  X11Connection::Call call(x_);
  Refresh();
  if (!wm_runs_) return false;
  if (!stacking_known_) {
    X11ErrorTrap trap = Trap(display_);
    // Enough for any desktop; a longer list counts as not naming ours on top.
    stacking_ = Property(display_, root_, atoms_.client_list_stacking, XA_WINDOW, 4096);
    stacking_known_ = !trap.Failed();
  }
  return !stacking_.empty() && stacking_.back() == window;
}

std::unique_ptr<ChangeNotices> X11FrontWindow::NotifyChanges(std::function<void()> on_change) {
  if (!x_.CanTell()) return nullptr;
  return changes_.Add(std::move(on_change));
}

}  // namespace tavimora::linux_platform
