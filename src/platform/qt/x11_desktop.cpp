#include "platform/qt/x11_desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>
#include <vector>

namespace tavimora::qt {

struct X11Desktop::Connection {
  Display* display = nullptr;
  ::Window root = 0;
  Atom active_window = 0;
  Atom supporting_wm_check = 0;
  Atom window_type = 0;
  Atom window_type_desktop = 0;
  Atom compositor_selection = 0;
  ~Connection() {
    if (display) XCloseDisplay(display);
  }
};

namespace {

// Windows vanish between two requests; an error then must fail the one query, not end the
// process as Xlib's default handler would. The previous handler (Qt's) comes back afterwards.
class ErrorTrap {
 public:
  explicit ErrorTrap(Display* display) : display_(display), outer_failed_(failed_) {
    failed_ = false;
    previous_ = XSetErrorHandler(&ErrorTrap::Record);
  }
  // An enclosing trap sees only its own requests' errors, not those of a nested one.
  ~ErrorTrap() {
    XSync(display_, False);
    XSetErrorHandler(previous_);
    failed_ = outer_failed_;
  }
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;
  bool Failed() {
    XSync(display_, False);
    return failed_;
  }

 private:
  static int Record(Display*, XErrorEvent*) {
    failed_ = true;
    return 0;
  }
  static inline bool failed_ = false;
  Display* display_;
  bool outer_failed_;
  XErrorHandler previous_;
};

// The 32-bit items of a window property, empty when it is missing.
std::vector<unsigned long> Property(Display* display, ::Window window, Atom property,
                                    Atom type, bool* exists = nullptr) {
  Atom actual_type = None;
  int actual_format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> items;
  const int status = XGetWindowProperty(display, window, property, 0, 64, False, type,
                                        &actual_type, &actual_format, &count, &remaining, &data);
  if (exists) *exists = status == Success && actual_type != None;
  if (status == Success && data && actual_format == 32) {
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    items.assign(values, values + count);
  }
  if (data) XFree(data);
  return items;
}

::Window ParentOf(Display* display, ::Window window, ::Window* root_out = nullptr) {
  ::Window root = 0, parent = 0;
  ::Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return 0;
  if (children) XFree(children);
  if (root_out) *root_out = root;
  return parent;
}

}  // namespace

std::unique_ptr<X11Desktop> X11Desktop::Connect() {
  auto x = std::make_unique<Connection>();
  x->display = XOpenDisplay(nullptr);
  if (!x->display) return nullptr;
  x->root = DefaultRootWindow(x->display);
  x->active_window = XInternAtom(x->display, "_NET_ACTIVE_WINDOW", False);
  x->supporting_wm_check = XInternAtom(x->display, "_NET_SUPPORTING_WM_CHECK", False);
  x->window_type = XInternAtom(x->display, "_NET_WM_WINDOW_TYPE", False);
  x->window_type_desktop = XInternAtom(x->display, "_NET_WM_WINDOW_TYPE_DESKTOP", False);
  const std::string selection = "_NET_WM_CM_S" + std::to_string(DefaultScreen(x->display));
  x->compositor_selection = XInternAtom(x->display, selection.c_str(), False);
  return std::unique_ptr<X11Desktop>(new X11Desktop(std::move(x)));
}

X11Desktop::X11Desktop(std::unique_ptr<Connection> connection) : x_(std::move(connection)) {}
X11Desktop::~X11Desktop() = default;

namespace {

// A window manager that follows the desktop conventions names a check window on the root
// and on that window itself; a stale property left by one that has gone does not count.
bool WindowManagerRuns(Display* display, ::Window root, Atom check) {
  ErrorTrap trap(display);
  const auto on_root = Property(display, root, check, XA_WINDOW);
  if (on_root.empty() || on_root[0] == 0) return false;
  const auto on_child = Property(display, on_root[0], check, XA_WINDOW);
  return !trap.Failed() && !on_child.empty() && on_child[0] == on_root[0];
}

}  // namespace

unsigned long X11Desktop::ActiveWindow() {
  Display* d = x_->display;
  if (WindowManagerRuns(d, x_->root, x_->supporting_wm_check)) {
    ErrorTrap trap(d);
    const auto active = Property(d, x_->root, x_->active_window, XA_WINDOW);
    if (trap.Failed() || active.empty()) return 0;
    return active[0];
  }
  ::Window focus = 0;
  int revert = 0;
  XGetInputFocus(d, &focus, &revert);
  if (focus == PointerRoot) return x_->root;
  return focus == None ? 0 : focus;
}

bool X11Desktop::IsActive(unsigned long window) {
  Display* d = x_->display;
  ErrorTrap trap(d);
  for (::Window w = ActiveWindow(); w != 0 && w != x_->root; w = ParentOf(d, w)) {
    if (w == window) return !trap.Failed();
  }
  return false;
}

std::optional<ForegroundWindow> X11Desktop::Foreground() {
  Display* d = x_->display;
  const ::Window active = ActiveWindow();
  if (active == 0) return std::nullopt;
  ErrorTrap trap(d);
  ForegroundWindow result;
  if (active == x_->root) {
    XWindowAttributes root{};
    if (!XGetWindowAttributes(d, x_->root, &root) || trap.Failed()) return std::nullopt;
    result.is_desktop = true;
    result.rect = {0, 0, root.width, root.height};
    return result;
  }

  // The window manager's frame around the client is the child of the root.
  ::Window frame = active;
  for (::Window parent = ParentOf(d, frame); parent != 0 && parent != x_->root;
       parent = ParentOf(d, frame)) {
    frame = parent;
  }
  XWindowAttributes attributes{};
  int x = 0, y = 0;
  ::Window child = 0;
  if (!XGetWindowAttributes(d, frame, &attributes) ||
      !XTranslateCoordinates(d, frame, x_->root, 0, 0, &x, &y, &child) || trap.Failed()) {
    return std::nullopt;
  }
  const int border = attributes.border_width;
  result.rect = {x - border, y - border, x + attributes.width + border,
                 y + attributes.height + border};

  // The class name sits on the client; the focus may be on a window inside it.
  for (::Window w = active; w != 0 && w != x_->root; w = ParentOf(d, w)) {
    XClassHint hint{};
    if (XGetClassHint(d, w, &hint)) {
      if (hint.res_class) result.class_name = hint.res_class;
      if (hint.res_name) XFree(hint.res_name);
      if (hint.res_class) XFree(hint.res_class);
      break;
    }
  }
  for (unsigned long type : Property(d, active, x_->window_type, XA_ATOM)) {
    if (type == x_->window_type_desktop) result.is_desktop = true;
  }
  if (trap.Failed()) return std::nullopt;
  return result;
}

void X11Desktop::RequestActivation(unsigned long window) {
  Display* d = x_->display;
  ErrorTrap trap(d);
  if (WindowManagerRuns(d, x_->root, x_->supporting_wm_check)) {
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
  trap.Failed();  // syncs; an unmapped window simply stays unfocused
}

bool X11Desktop::HasCompositor() {
  return XGetSelectionOwner(x_->display, x_->compositor_selection) != None;
}

}  // namespace tavimora::qt
