#include "platform/win32/win32_window.h"

#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/screen_cut.h"
#include "platform/win32/wide_text.h"
#include "scene/style_book.h"

namespace tavimora::win32 {

namespace {

// Posted to the window itself: a burst of scene changes is drawn once, after the handler
// that made them.
constexpr UINT kRedrawMessage = WM_APP + 1;
constexpr UINT_PTR kAnimationTimer = 1;

DWORD ExtendedStyle(const WindowOptions& options) {
  DWORD style = WS_EX_LAYERED | WS_EX_TOOLWINDOW;
  if (options.stay_on_top) style |= WS_EX_TOPMOST;
  // Input passes through to the windows beneath, and a click never activates it.
  if (options.transparent_for_input) style |= WS_EX_TRANSPARENT | WS_EX_NOACTIVATE;
  return style;
}

int ToPhysical(int logical, double scale) {
  return static_cast<int>(std::lround(logical * scale));
}

}  // namespace

Win32Window::Win32Window(scene::Scene& scene, const WindowOptions& options, WindowContext& context)
    : scene_(scene),
      context_(context),
      stay_on_top_(options.stay_on_top),
      transparent_for_input_(options.transparent_for_input),
      width_(options.width),
      height_(options.height) {
  const std::wstring title = Utf8ToWide(options.title);
  window_ = CreateRoutedWindow({.class_name = L"TavimoraSceneWindow",
                                // Double clicks arrive as such: the scene counts the second
                                // press of one as a press but never as the start of a click.
                                .class_style = CS_DBLCLKS,
                                .extended_style = ExtendedStyle(options),
                                .title = title.c_str(),
                                .width = 1,
                                .height = 1},
                               *this);
  if (!window_) return;
  scale_ = ScaleOfDpi(GetDpiForWindow(window_.get()));
  scene_.OnChanged = [this] { SceneChanged(); };
  Place();
}

Win32Window::~Win32Window() {
  scene_.OnChanged = nullptr;
  window_.reset();
}

LRESULT Win32Window::HandleWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // While the system makes the window, the messages of its making have the default answer.
  if (!window_) return DefWindowProcW(window, message, wparam, lparam);
  if (context_.hook) {
    if (const std::optional<LRESULT> result = context_.hook(window, message, wparam, lparam))
      return *result;
  }
  if (const std::optional<MouseMessage> mouse = ReadMouseMessage(message)) {
    MouseButtonMessage(*mouse, wparam, lparam);
    return 0;
  }
  std::optional<LRESULT> result = HandleInput(message, wparam, lparam);
  if (!result) result = HandleState(message, wparam);
  return result ? *result : DefWindowProcW(window, message, wparam, lparam);
}

std::optional<LRESULT> Win32Window::HandleInput(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_MOUSEMOVE:
      MouseMove(wparam, lparam);
      return 0;
    case WM_MOUSELEAVE:
      tracking_leave_ = false;
      pointer_.Left();
      return 0;
    case WM_CAPTURECHANGED:
      pointer_.GrabLost();
      return 0;
    case WM_SETCURSOR:
      if (LOWORD(lparam) != HTCLIENT) return std::nullopt;
      SetCursor(LoadCursorW(nullptr, pointer_.HandCursor() ? IDC_HAND : IDC_ARROW));
      return TRUE;
    case WM_MOUSEACTIVATE:
      if (transparent_for_input_) return MA_NOACTIVATE;
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

std::optional<LRESULT> Win32Window::HandleState(UINT message, WPARAM wparam) {
  switch (message) {
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
      foreground_notices_.Notify();
      return std::nullopt;
    case WM_CLOSE:
      // The program's windows live as long as the program: a request from outside (the task
      // list asks every window of a program) hides the window, as a closed form is hidden,
      // and the program shows it again when it has something to show. The main window's
      // request, which ends the program, is answered before it comes here.
      Hide();
      return 0;
    case WM_TIMER:
      if (wparam != kAnimationTimer) return std::nullopt;
      AnimationTick();
      return 0;
    case kRedrawMessage:
      redraw_posted_ = false;
      DrawDamage();
      UpdateAnimation();
      return 0;
    case WM_DPICHANGED:
      ScaleChanged(LOWORD(wparam));
      return 0;
    case WM_DISPLAYCHANGE:
      context_.primary = QueryPrimaryMonitor();
      Place();
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

// Moved onto a monitor of another scale, or the scale was changed: the same program pixels,
// drawn again at the new scale.
void Win32Window::ScaleChanged(UINT dpi) {
  scale_ = ScaleOfDpi(dpi);
  context_.primary = QueryPrimaryMonitor();
  content_stale_ = true;
  Place();
}

void Win32Window::SceneChanged() {
  if (!redraw_posted_ && window_) {
    redraw_posted_ = PostMessageW(window_.get(), kRedrawMessage, 0, 0) != FALSE;
  }
}

void Win32Window::Move(int left, int top) {
  left_ = left;
  top_ = top;
  Place();
}

// Where the box lies in physical pixels, cut to the primary monitor, and which part of the
// drawn scene that shows; the window is moved there, and drawn again when the cut changed.
void Win32Window::Place() {
  if (!window_) return;
  const PrimaryMonitor& primary = context_.primary;
  const int box_left = ToPhysical(left_, primary.scale);
  const int box_top = ToPhysical(top_, primary.scale);
  const ScreenCut cut =
      CutToScreen({box_left, box_top, box_left + ToPhysical(width_, scale_),
                   box_top + ToPhysical(height_, scale_)},
                  {primary.rect.left, primary.rect.top, primary.rect.right, primary.rect.bottom});
  const RECT shown{cut.shown.left, cut.shown.top, cut.shown.right, cut.shown.bottom};
  const POINT origin{cut.origin.x, cut.origin.y};
  const bool cut_changed = origin.x != origin_.x || origin.y != origin_.y ||
                           shown.right - shown.left != shown_.right - shown_.left ||
                           shown.bottom - shown.top != shown_.bottom - shown_.top;
  shown_ = shown;
  origin_ = origin;
  if (cut_changed) content_stale_ = true;
  if (IsVisible() && content_stale_) {
    Redraw();  // moves the window too
  } else {
    SetWindowPos(window_.get(), nullptr, shown.left, shown.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void Win32Window::Redraw() {
  RedrawArea(nullptr);
}

// Draws again only the pixels the scene's changes touched, or everything when the window
// was cut anew or changed while hidden.
void Win32Window::DrawDamage() {
  const scene::Damage damage = scene_.TakeDamage();
  if (damage.Empty() && !content_stale_) return;
  if (!IsVisible()) {
    content_stale_ = true;
    return;
  }
  if (content_stale_) {
    Redraw();
    return;
  }
  RECT dirty{};
  for (const scene::PixelRect& area : damage.repaint) {
    const RECT box{static_cast<LONG>(std::floor(area.left * scale_)) - origin_.x,
                   static_cast<LONG>(std::floor(area.top * scale_)) - origin_.y,
                   static_cast<LONG>(std::ceil(area.right * scale_)) - origin_.x,
                   static_cast<LONG>(std::ceil(area.bottom * scale_)) - origin_.y};
    UnionRect(&dirty, &dirty, &box);
  }
  const RECT window{0, 0, shown_.right - shown_.left, shown_.bottom - shown_.top};
  if (IntersectRect(&dirty, &dirty, &window)) RedrawArea(&dirty);
}

// Draws the scene again, all of it or only `dirty` (window pixels), and hands the result to
// the system, which then copies only the dirty part.
void Win32Window::RedrawArea(const RECT* dirty) {
  // Whatever is drawn now includes the changes gathered so far; the scene tells of the next
  // ones again.
  scene_.TakeDamage();
  const int width = shown_.right - shown_.left, height = shown_.bottom - shown_.top;
  const bool new_surface = !surface_.Fits(width, height);
  if (width <= 0 || height <= 0 || !surface_.Resize(width, height)) return;
  if (new_surface || content_stale_) dirty = nullptr;
  PaintTarget target{surface_.Pixels(), width, height, origin_.x, origin_.y};
  if (dirty != nullptr) {
    target.clip_left = dirty->left;
    target.clip_top = dirty->top;
    target.clip_right = dirty->right;
    target.clip_bottom = dirty->bottom;
  }
  const std::uint64_t highlight_ms = animating_ ? GetTickCount64() - animation_start_ms_ : 0;
  renderer_.Paint(target, scene_, scale_, static_cast<std::int64_t>(highlight_ms));
  GdiFlush();  // GDI+ wrote straight into the section's memory
  POINT position{shown_.left, shown_.top};
  SIZE size{width, height};
  POINT source{0, 0};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  UPDATELAYEREDWINDOWINFO update{};
  update.cbSize = sizeof update;
  update.pptDst = &position;
  update.psize = &size;
  update.hdcSrc = surface_.Context();
  update.pptSrc = &source;
  update.pblend = &blend;
  update.dwFlags = ULW_ALPHA;
  update.prcDirty = dirty;
  UpdateLayeredWindowIndirect(window_.get(), &update);
  content_stale_ = false;
}

bool Win32Window::IsVisible() const {
  return window_ && IsWindowVisible(window_.get());
}

void Win32Window::Show() {
  if (!window_ || IsVisible()) return;
  // A layered window shows what it was last given: the scene goes in before it appears.
  Redraw();
  // Appearing is no reason to take the keyboard from the user's window: the ball comes back
  // after every full-screen program and at every start.
  ShowWindow(window_.get(), SW_SHOWNOACTIVATE);
  UpdateAnimation();
}

void Win32Window::Hide() {
  if (!window_) return;
  raised_at_.reset();
  ShowWindow(window_.get(), SW_HIDE);
  UpdateAnimation();
}

void Win32Window::Raise() {
  if (!window_) return;
  // A stay-on-top window that no shown window covers is where a raise would put it: the
  // system would only go through the z-order again, which under Wine is a round of requests
  // to its server. Nothing can have come over it while nothing changed in front, and then
  // even the walk down the z-order is spared.
  if (stay_on_top_ && IsVisible() && IsTopmost()) {
    const bool unchanged = raised_at_ == context_.front_changes;
    raised_at_ = context_.front_changes;
    if (unchanged || NoShownWindowAbove()) return;
  }
  SetWindowPos(window_.get(), stay_on_top_ ? HWND_TOPMOST : HWND_TOP, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

bool Win32Window::IsTopmost() const {
  return (GetWindowLongPtrW(window_.get(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

// Hidden windows may lie above in the z-order and cover nothing; a long run of them counts as
// covering, so that the walk stays short.
bool Win32Window::NoShownWindowAbove() const {
  constexpr int kMostHiddenAbove = 32;
  int hidden = 0;
  for (HWND above = GetWindow(window_.get(), GW_HWNDPREV); above != nullptr;
       above = GetWindow(above, GW_HWNDPREV)) {
    if (IsWindowVisible(above) || ++hidden > kMostHiddenAbove) return false;
  }
  return true;
}

// The system lets a program take the foreground only from the thread that has it: the
// input of this thread is joined to that thread's for the call. Each step may fail (no
// window in front, or it is this thread's own); what follows does not depend on it.
void Win32Window::BringToForeground() {
  if (!window_) return;
  const DWORD foreground_thread = GetWindowThreadProcessId(GetForegroundWindow(), nullptr);
  const DWORD own_thread = GetCurrentThreadId();
  AttachThreadInput(own_thread, foreground_thread, TRUE);
  SetForegroundWindow(window_.get());
  AttachThreadInput(own_thread, foreground_thread, FALSE);
}

bool Win32Window::IsForeground() const {
  return window_ && GetForegroundWindow() == window_.get();
}

std::unique_ptr<ChangeNotices> Win32Window::NotifyForegroundChanges(
    std::function<void()> on_change) {
  return foreground_notices_.Add(std::move(on_change));
}

void Win32Window::ScenePoint(LPARAM lparam, float& x, float& y) const {
  x = static_cast<float>((GET_X_LPARAM(lparam) + origin_.x) / scale_);
  y = static_cast<float>((GET_Y_LPARAM(lparam) + origin_.y) / scale_);
}

Point Win32Window::LogicalCursor() const {
  POINT cursor{};
  GetCursorPos(&cursor);
  const double scale = context_.primary.scale;
  return {static_cast<int>(std::lround(cursor.x / scale)),
          static_cast<int>(std::lround(cursor.y / scale))};
}

void Win32Window::MouseButtonMessage(const MouseMessage& mouse, WPARAM wparam, LPARAM lparam) {
  float x = 0, y = 0;
  ScenePoint(lparam, x, y);
  if (mouse.act == MouseAct::kRelease) {
    pointer_.Released(mouse.button, x, y, (wparam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) != 0);
  } else {
    pointer_.Pressed(mouse.button, x, y, mouse.act == MouseAct::kDoubleClick,
                     [this] { return LogicalCursor(); });
  }
}

void Win32Window::MouseMove(WPARAM wparam, LPARAM lparam) {
  if (!tracking_leave_) {
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window_.get(), 0};
    tracking_leave_ = TrackMouseEvent(&track) != FALSE;
  }
  float x = 0, y = 0;
  ScenePoint(lparam, x, y);
  pointer_.Moved(x, y, (wparam & MK_LBUTTON) != 0, [this] { return LogicalCursor(); });
}

void Win32Window::MoveWindowBy(Point delta) {
  Move(left_ + delta.x, top_ + delta.y);
}

// Called while handling this window's mouse input: the pointer is over it or held by it.
void Win32Window::ShowHandCursor(bool hand) {
  SetCursor(LoadCursorW(nullptr, hand ? IDC_HAND : IDC_ARROW));
}

// Like the pointer grab of other systems: until the last button is released, the moves come
// here wherever the pointer is, so that the dial and the drag follow it.
bool Win32Window::GrabPointer() {
  SetCapture(window_.get());
  return true;
}

void Win32Window::LetGoOfPointer() {
  if (GetCapture() == window_.get()) ReleaseCapture();
}

bool Win32Window::PointerOverWindow() const {
  POINT cursor{};
  GetCursorPos(&cursor);
  return WindowFromPoint(cursor) == window_.get();
}

void Win32Window::UpdateAnimation() {
  std::vector<scene::style::RectF> bars;
  if (IsVisible()) scene::style::CollectShownBars(scene_.Root(), bars);
  if (bars.empty()) {
    // Nothing moves: no timer may wake the program up.
    if (animating_) KillTimer(window_.get(), kAnimationTimer);
    animating_ = false;
    return;
  }
  if (animating_) return;
  animating_ = true;
  animation_start_ms_ = GetTickCount64();
  SetTimer(window_.get(), kAnimationTimer, scene::style::kHighlightFrameMs, nullptr);
}

void Win32Window::AnimationTick() {
  std::vector<scene::style::RectF> bars;
  scene::style::CollectShownBars(scene_.Root(), bars);
  double widest = 0;
  RECT dirty{};
  for (const scene::style::RectF& bar : bars) {
    widest = std::max(widest, bar.width);
    const RECT box{static_cast<LONG>(std::floor(bar.x * scale_)) - origin_.x,
                   static_cast<LONG>(std::floor(bar.y * scale_)) - origin_.y,
                   static_cast<LONG>(std::ceil((bar.x + bar.width) * scale_)) - origin_.x,
                   static_cast<LONG>(std::ceil((bar.y + bar.height) * scale_)) - origin_.y};
    UnionRect(&dirty, &dirty, &box);
  }
  const RECT window{0, 0, shown_.right - shown_.left, shown_.bottom - shown_.top};
  if (IntersectRect(&dirty, &dirty, &window)) RedrawArea(&dirty);
  const auto elapsed_ms = static_cast<std::int64_t>(GetTickCount64() - animation_start_ms_);
  SetTimer(window_.get(), kAnimationTimer,
           static_cast<UINT>(scene::style::MsToNextHighlightFrame(elapsed_ms, widest)), nullptr);
}

}  // namespace tavimora::win32
