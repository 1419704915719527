#include "platform/linux/x11_desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/XInput2.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/linux/x11_error_trap.h"
#include "platform/linux/x11_primary_output.h"
#include "platform/linux/xrandr_handles.h"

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
  unsigned char* data = nullptr;
  std::vector<unsigned long> items;
  const int status = XGetWindowProperty(display, window, property, 0, most, False, type,
                                        &actual_type, &actual_format, &count, &remaining, &data);
  if (status == Success && data && actual_format == 32) {
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    items.assign(values, values + count);
  }
  if (data) XFree(data);
  return items;
}

::Window ParentOf(Display* display, ::Window window) {
  ::Window root = 0, parent = 0;
  ::Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return 0;
  if (children) XFree(children);
  return parent;
}

// The root tells of a new active window, a window manager coming or going, focus moving
// between no window, the pointer's window and a window, and a new screen size.
constexpr long kRootEvents = PropertyChangeMask | FocusChangeMask | StructureNotifyMask;
// The windows an answer was read from tell of a move, a resize, a new parent, their end and
// new properties.
constexpr long kWatchedEvents = StructureNotifyMask | PropertyChangeMask;

}  // namespace

// The guard asks twice a second, so every answer comes from what this connection was last
// told: the windows the answer depends on send their changes as events, which wait in the
// socket until the next question reads them without a round trip. Only a change leads to
// requests, and only for the part of the answer it touched. A round trip would block the
// program and wake it, which at rest is all it must not do.
struct X11Desktop::Connection {
  Display* display = nullptr;
  ::Window root = 0;
  Atom active_window = 0;
  Atom supporting_wm_check = 0;
  Atom window_type = 0;
  Atom window_type_desktop = 0;
  Atom compositor_selection = 0;
  Atom wm_state = 0;
  Atom client_list_stacking = 0;

  int root_width = 0, root_height = 0;
  // The window manager's stacking of its windows, bottom to top, as it last named it, and
  // whether it named it anew since the last notice.
  bool stacking_known = false;
  std::vector<unsigned long> stacking;
  bool restacked = false;
  // A window manager that follows the desktop conventions; its check window.
  bool wm_known = false;
  bool wm_runs = false;
  ::Window wm_check = 0;
  // The window manager's active window or, without one, the input focus.
  bool active_known = false;
  ::Window active = 0;
  // The active window and the windows above it up to the frame, the child of the root;
  // the window manager's frame around the client is what the user sees.
  bool front_known = false;
  std::vector<::Window> chain;
  Rect rect;
  bool is_desktop = false;
  // The events this connection has chosen on each window.
  std::map<::Window, long> selected;

  // The notices: while somebody listens, the connection is read as soon as the server sends
  // something, and the pointer's raw motion is chosen on the root.
  WatchReadable watch_readable;
  std::unique_ptr<ReadWatch> read_watch;
  int input_opcode = -1;  // the input extension 2's, or -1 without it
  NoticeList front_changes{[this](bool) { UpdateReadWatch(); }};
  NoticeList pointer_moves{[this](bool listened) {
    ChooseRawMotion(listened);
    UpdateReadWatch();
  }};
  bool front_changed = false;
  bool pointer_moved = false;
  // The primary screen's place, looked up again whenever RandR tells of a change of the
  // monitor setup; its listeners keep the connection read as the others do.
  int randr_event_base = -1;  // -1 without RandR 1.3
  Rect primary;
  bool screens_changed = false;
  NoticeList primary_changes{[this](bool) { UpdateReadWatch(); }};

  ~Connection() {
    read_watch.reset();
    if (display) CloseX11Display(display);
  }

  // What an answer about the window in front is made of.
  auto Answer() const {
    return std::tuple(wm_known, active_known, front_known, rect, root_width, root_height);
  }

  // Handles the events that have come, reading the socket as `mode` says (an XEventsQueued
  // mode), and notes which notices they call for.
  void ReadEvents(int mode) {
    X11ErrorTrap trap = Trap(display);
    const auto before = Answer();
    bool other_events = false;
    while (XEventsQueued(display, mode) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == GenericEvent && event.xcookie.extension == input_opcode) {
        if (event.xcookie.evtype == XI_RawMotion) pointer_moved = true;
        continue;
      }
      if (randr_event_base >= 0 && IsSetupChange(event, randr_event_base)) {
        screens_changed = true;
        continue;
      }
      Handle(event);
      other_events = true;
    }
    // An answer that must be looked up again has changed as far as anybody can tell.
    if (other_events && (!wm_known || !active_known || !front_known || Answer() != before)) {
      front_changed = true;
    }
    // Another window may have come over ours.
    if (std::exchange(restacked, false)) front_changed = true;
  }

  // Events read while waiting for a reply stay in Xlib's queue, where no readable socket
  // tells of them: each call ends by handling them, and by telling the listeners.
  void Settle() {
    ReadEvents(QueuedAlready);
    FollowPrimary();
    if (std::exchange(pointer_moved, false)) pointer_moves.Notify();
    if (std::exchange(front_changed, false)) front_changes.Notify();
  }

  // A burst of RandR events (one xrandr call sends several) leads to one look-up, and to a
  // notice only when the rectangle is another. Events read while waiting for the look-up's
  // replies are handled too, and a change among them is looked up again.
  void FollowPrimary() {
    if (!screens_changed) return;
    Rect now;
    do {
      screens_changed = false;
      now = PrimaryOutputBounds(display);
      ReadEvents(QueuedAlready);
    } while (screens_changed);
    if (now == primary) return;
    primary = now;
    primary_changes.Notify();
  }

  void OnReadable() {
    ReadEvents(QueuedAfterReading);
    Settle();
  }

  void UpdateReadWatch() {
    const bool wanted =
        front_changes.Listened() || pointer_moves.Listened() || primary_changes.Listened();
    if (read_watch) {
      read_watch->SetEnabled(wanted);
    } else if (wanted) {
      read_watch = watch_readable(ConnectionNumber(display), [this] { OnReadable(); });
    }
  }

  // Raw motion comes from every pointer move on the screen, whichever window it is over and
  // whoever grabs the pointer, and without the round trip of asking where the pointer is.
  void ChooseRawMotion(bool on) {
    unsigned char bits[XIMaskLen(XI_RawMotion)] = {};
    if (on) XISetMask(bits, XI_RawMotion);
    XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
    XISelectEvents(display, root, &mask, 1);
    XFlush(display);
  }

  // RandR 1.3, which names the primary output; its events chosen before the first look-up,
  // so that no change slips in between.
  void LookUpPrimary() {
    randr_event_base = Randr13EventBase(display);
    if (randr_event_base < 0) return;
    XRRSelectInput(display, root, kSetupChangeMask);
    primary = PrimaryOutputBounds(display);
  }

  // The input extension in version 2.2, whose raw events reach the root also during a grab.
  void LookUpInputExtension() {
    int event_base = 0, error_base = 0;
    if (!XQueryExtension(display, "XInputExtension", &input_opcode, &event_base, &error_base)) {
      input_opcode = -1;
      return;
    }
    int major = 2, minor = 2;
    if (XIQueryVersion(display, &major, &minor) != Success || major < 2) input_opcode = -1;
  }

  void Refresh() {
    X11ErrorTrap trap = Trap(display);
    ReadEvents(QueuedAfterFlush);
    // Focus has no property to watch: after choosing the events of a new focus window it is
    // asked once more, in case it moved on before they were chosen.
    for (int attempt = 0; attempt < 3; ++attempt) {
      if (!wm_known) LookUpWindowManager();
      if (!active_known) {
        const ::Window now = wm_runs ? ActiveByProperty() : FocusWindow();
        if (now != active) {
          active = now;
          front_known = false;
        }
        active_known = true;
      }
      if (front_known) break;
      LookUpFront();
      UpdateSelections();
      if (wm_runs || FocusWindow() == active) break;
      active_known = false;
    }
    Settle();
  }

  void Handle(const XEvent& event) {
    const ::Window window = event.xany.window;
    const bool in_chain = std::find(chain.begin(), chain.end(), window) != chain.end();
    const bool is_frame = !chain.empty() && window == chain.back();
    switch (event.type) {
      case PropertyNotify: {
        const Atom atom = event.xproperty.atom;
        if (window == root && atom == active_window) active_known = false;
        if (window == root && atom == client_list_stacking) {
          stacking_known = false;
          restacked = true;
        }
        if ((window == root || window == wm_check) && atom == supporting_wm_check) {
          wm_known = false;
        }
        // A window made full-screen or given back its size is read anew, also where the
        // window manager tells the new size only after the state.
        if (window == active && (atom == window_type || atom == wm_state)) front_known = false;
        break;
      }
      case FocusIn:
      case FocusOut:
        if (!wm_runs) active_known = false;
        break;
      case ConfigureNotify:
        if (window == root) {
          root_width = event.xconfigure.width;
          root_height = event.xconfigure.height;
        } else if (is_frame && front_known) {
          // A window manager's synthetic notice gives other coordinates: ask instead.
          if (event.xconfigure.send_event) {
            front_known = false;
          } else {
            SetRect(event.xconfigure.x, event.xconfigure.y, event.xconfigure.width,
                    event.xconfigure.height, event.xconfigure.border_width);
          }
        }
        break;
      case GravityNotify:
        if (is_frame) front_known = false;
        break;
      case ReparentNotify:
      case DestroyNotify:
        if (window == wm_check) wm_known = false;
        if (in_chain) front_known = false;
        break;
      default:
        break;
    }
  }

  // The manager names a check window on the root and on that window itself; a stale
  // property left by one that has gone does not count.
  void LookUpWindowManager() {
    X11ErrorTrap trap = Trap(display);
    wm_known = true;
    wm_runs = false;
    wm_check = 0;
    active_known = false;
    const auto on_root = Property(display, root, supporting_wm_check, XA_WINDOW);
    if (on_root.empty() || on_root[0] == 0) return;
    wm_check = on_root[0];
    Watch(wm_check, kWatchedEvents);
    const auto on_child = Property(display, wm_check, supporting_wm_check, XA_WINDOW);
    wm_runs = !trap.Failed() && !on_child.empty() && on_child[0] == wm_check;
  }

  ::Window ActiveByProperty() {
    X11ErrorTrap trap = Trap(display);
    const auto active_items = Property(display, root, active_window, XA_WINDOW);
    if (trap.Failed() || active_items.empty()) return 0;
    return active_items[0];
  }

  ::Window FocusWindow() {
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    if (focus == PointerRoot) return root;
    return focus == None ? 0 : focus;
  }

  // Each window's events are chosen before it is read, so no change slips in between.
  // A failed look-up is not kept: the next question tries again.
  void LookUpFront() {
    chain.clear();
    rect = {};
    is_desktop = false;
    front_known = true;
    if (active == 0 || active == root) return;
    X11ErrorTrap trap = Trap(display);
    ::Window frame = active;
    for (::Window window = active;;) {
      Watch(window, kWatchedEvents | (window == active ? FocusChangeMask : 0));
      chain.push_back(window);
      const ::Window parent = ParentOf(display, window);
      if (parent == 0 || parent == root) {
        frame = window;
        break;
      }
      window = parent;
    }
    ::Window frame_root = 0;
    int x = 0, y = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;
    if (trap.Failed() ||
        !XGetGeometry(display, frame, &frame_root, &x, &y, &width, &height, &border, &depth)) {
      front_known = false;
      return;
    }
    SetRect(x, y, static_cast<int>(width), static_cast<int>(height), static_cast<int>(border));

    for (unsigned long type : Property(display, active, window_type, XA_ATOM)) {
      if (type == window_type_desktop) is_desktop = true;
    }
    if (trap.Failed()) front_known = false;
  }

  // The frame is a child of the root: its position is in root coordinates already.
  void SetRect(int x, int y, int width, int height, int border) {
    rect = {x, y, x + width + 2 * border, y + height + 2 * border};
  }

  void Watch(::Window window, long events) {
    long& chosen = selected[window];
    if ((chosen & events) == events) return;
    chosen |= events;
    XSelectInput(display, window, chosen);
  }

  // Windows no longer part of any answer stop sending events.
  void UpdateSelections() {
    std::map<::Window, long> wanted{{root, kRootEvents}};
    if (wm_check != 0) wanted[wm_check] |= kWatchedEvents;
    for (::Window window : chain) wanted[window] |= kWatchedEvents;
    if (!chain.empty()) wanted[chain.front()] |= FocusChangeMask;
    for (const auto& [window, events] : selected) {
      const auto kept = wanted.find(window);
      const long now = kept == wanted.end() ? NoEventMask : kept->second;
      if (now != events) XSelectInput(display, window, now);
    }
    for (const auto& [window, events] : wanted) {
      if (!selected.contains(window)) XSelectInput(display, window, events);
    }
    selected = std::move(wanted);
  }
};

std::unique_ptr<X11Desktop> X11Desktop::Connect(WatchReadable watch_readable) {
  auto x = std::make_unique<Connection>();
  x->display = XOpenDisplay(nullptr);
  if (!x->display) return nullptr;
  x->watch_readable = std::move(watch_readable);
  x->LookUpInputExtension();
  x->root = DefaultRootWindow(x->display);
  // One round trip for all the names, before the first window is shown.
  std::string selection = "_NET_WM_CM_S" + std::to_string(DefaultScreen(x->display));
  char* names[] = {const_cast<char*>("_NET_ACTIVE_WINDOW"),
                   const_cast<char*>("_NET_SUPPORTING_WM_CHECK"),
                   const_cast<char*>("_NET_WM_WINDOW_TYPE"),
                   const_cast<char*>("_NET_WM_WINDOW_TYPE_DESKTOP"),
                   selection.data(),
                   const_cast<char*>("_NET_WM_STATE"),
                   const_cast<char*>("_NET_CLIENT_LIST_STACKING")};
  Atom atoms[std::size(names)] = {};
  XInternAtoms(x->display, names, static_cast<int>(std::size(names)), False, atoms);
  x->active_window = atoms[0];
  x->supporting_wm_check = atoms[1];
  x->window_type = atoms[2];
  x->window_type_desktop = atoms[3];
  x->compositor_selection = atoms[4];
  x->wm_state = atoms[5];
  x->client_list_stacking = atoms[6];
  x->Watch(x->root, kRootEvents);
  ::Window root_root = 0;
  int root_x = 0, root_y = 0;
  unsigned int width = 0, height = 0, border = 0, depth = 0;
  XGetGeometry(x->display, x->root, &root_root, &root_x, &root_y, &width, &height, &border, &depth);
  x->root_width = static_cast<int>(width);
  x->root_height = static_cast<int>(height);
  x->LookUpPrimary();
  return std::unique_ptr<X11Desktop>(new X11Desktop(std::move(x)));
}

X11Desktop::X11Desktop(std::unique_ptr<Connection> connection) : x_(std::move(connection)) {}
X11Desktop::~X11Desktop() = default;

unsigned long X11Desktop::ActiveWindow() {
  x_->Refresh();
  return x_->active;
}

bool X11Desktop::IsActive(unsigned long window) {
  x_->Refresh();
  // Windows read before a failed look-up still count, as when climbing from the active one.
  return std::find(x_->chain.begin(), x_->chain.end(), window) != x_->chain.end();
}

std::optional<ForegroundWindow> X11Desktop::Foreground() {
  x_->Refresh();
  if (x_->active == 0) return std::nullopt;
  ForegroundWindow result;
  if (x_->active == x_->root) {
    result.is_desktop = true;
    result.rect = {0, 0, x_->root_width, x_->root_height};
    return result;
  }
  if (!x_->front_known) return std::nullopt;
  result.is_desktop = x_->is_desktop;
  result.rect = x_->rect;
  return result;
}

void X11Desktop::RequestActivation(unsigned long window) {
  x_->Refresh();
  Display* d = x_->display;
  X11ErrorTrap trap = Trap(d);
  if (x_->wm_runs) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = x_->active_window;
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2;  // source indication: a pager, i.e. on the user's behalf
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, x_->root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  } else {
    XSetInputFocus(d, window, RevertToParent, CurrentTime);
  }
  trap.SyncAndFailed();  // an unmapped window simply stays unfocused
  x_->Settle();
}

bool X11Desktop::IsOnTop(unsigned long window) {
  x_->Refresh();
  if (!x_->wm_runs) return false;
  if (!x_->stacking_known) {
    X11ErrorTrap trap = Trap(x_->display);
    // Enough for any desktop; a longer list counts as not naming ours on top.
    x_->stacking = Property(x_->display, x_->root, x_->client_list_stacking, XA_WINDOW, 4096);
    x_->stacking_known = !trap.Failed();
    x_->Settle();
  }
  return !x_->stacking.empty() && x_->stacking.back() == window;
}

bool X11Desktop::HasCompositor() {
  X11ErrorTrap trap = Trap(x_->display);
  const bool owned = XGetSelectionOwner(x_->display, x_->compositor_selection) != None;
  x_->Settle();
  return owned;
}

std::unique_ptr<ChangeNotices> X11Desktop::NotifyFrontChanges(std::function<void()> on_change) {
  if (!x_->watch_readable) return nullptr;
  return x_->front_changes.Add(std::move(on_change));
}

std::optional<Rect> X11Desktop::PrimaryBounds() const {
  if (x_->randr_event_base < 0) return std::nullopt;
  return x_->primary;
}

std::unique_ptr<ChangeNotices> X11Desktop::NotifyPrimaryChanges(std::function<void()> on_change) {
  if (!x_->watch_readable || x_->randr_event_base < 0) return nullptr;
  return x_->primary_changes.Add(std::move(on_change));
}

std::unique_ptr<ChangeNotices> X11Desktop::NotifyPointerMoves(std::function<void()> on_move) {
  if (!x_->watch_readable || x_->input_opcode < 0) return nullptr;
  return x_->pointer_moves.Add(std::move(on_move));
}

}  // namespace tavimora::linux_platform
