#include "platform/win32/win32_window_system.h"

#include <cmath>
#include <cwchar>
#include <iterator>

#include "platform/win32/win32_tray_icon.h"

namespace tavimora::win32 {

namespace {

// Posted to the screen listener when a look found the primary monitor changed.
constexpr UINT kScreenChangedMessage = WM_APP + 20;

int ToLogical(LONG physical, double scale) {
  return static_cast<int>(std::lround(physical / scale));
}

Rect ToLogical(const RECT& r, double scale) {
  return {ToLogical(r.left, scale), ToLogical(r.top, scale), ToLogical(r.right, scale),
          ToLogical(r.bottom, scale)};
}

}  // namespace

Win32WindowSystem::Win32WindowSystem(bool front_events)
    : front_events_(front_events),
      screen_listener_(MessageWindow::Kind::kTopLevel,
                       [this](UINT message, WPARAM wparam, LPARAM, LRESULT&) {
                         if (message == kScreenChangedMessage) screen_check_posted_ = false;
                         if (message == WM_DISPLAYCHANGE || message == kScreenChangedMessage ||
                             (message == WM_SETTINGCHANGE && wparam == SPI_SETWORKAREA)) {
                           ScreenMayHaveChanged();
                         }
                         return false;  // the system's own handling goes on
                       }) {}

Win32WindowSystem::~Win32WindowSystem() = default;

void Win32WindowSystem::ScreenMayHaveChanged() {
  context_.primary = QueryPrimaryMonitor();
  // Both broadcasts also come for changes that leave the primary monitor as it was (another
  // monitor's mode, the taskbar moved): the ball stays where it is then. The handle is taken
  // all the same, for the next look to ask about.
  const bool unchanged = context_.primary == announced_;
  announced_ = context_.primary;
  if (unchanged) return;
  if (OnScreenChanged) OnScreenChanged();
  FrontChanged();  // DesktopRect answers anew
}

void Win32WindowSystem::FrontChanged() {
  ++context_.front_changes;
  front_changes_.Notify();
}

void Win32WindowSystem::LookForScreenChange() {
  // Under Wine a look costs its server a round of requests about the displays' registry keys:
  // one look every fourth of the guard's ticks, every 2 s, follows a screen made primary soon
  // enough. A change of scale alone each window hears itself (WM_DPICHANGED); the look leaves
  // the scale out, whose query would cost another call.
  constexpr int kTicksPerLook = 4;
  if (++ticks_since_look_ < kTicksPerLook) return;
  ticks_since_look_ = 0;
  if (screen_check_posted_ || IsStillPrimary(announced_)) return;
  screen_check_posted_ =
      PostMessageW(screen_listener_.Handle(), kScreenChangedMessage, 0, 0) != FALSE;
}

std::unique_ptr<Window> Win32WindowSystem::CreateWindow(scene::Scene& scene,
                                                        const WindowOptions& options) {
  return std::make_unique<Win32Window>(scene, options, context_);
}

int Win32WindowSystem::ScreenWidth() {
  const PrimaryMonitor& primary = context_.primary;
  return ToLogical(primary.rect.right - primary.rect.left, primary.scale);
}

int Win32WindowSystem::ScreenHeight() {
  const PrimaryMonitor& primary = context_.primary;
  return ToLogical(primary.rect.bottom - primary.rect.top, primary.scale);
}

Rect Win32WindowSystem::DesktopRect() {
  return ToLogical(context_.primary.rect, context_.primary.scale);
}

Point Win32WindowSystem::CursorPos() {
  POINT cursor{};
  if (!GetCursorPos(&cursor)) return {};
  return {ToLogical(cursor.x, context_.primary.scale), ToLogical(cursor.y, context_.primary.scale)};
}

// No notices of pointer moves: a low-level mouse hook would give them on Windows, but under
// Wine it hears only the moves over Wine's own windows, and the mini panel would stay out
// after the pointer left it. The watch asks for the cursor on its timer instead.

// The desktop's own windows never count as a full-screen program: the desktop window, the
// shell's window, and the "WorkerW" windows behind the icons (that exact class name).
std::optional<ForegroundWindow> Win32WindowSystem::Foreground() {
  if (!front_events_) LookForScreenChange();
  const HWND foreground = GetForegroundWindow();
  if (foreground == nullptr) return std::nullopt;
  if (foreground != foreground_) {
    // Where no window events come, what this query finds is all that is seen of changes in
    // front; where they come, it sees them too, when the guard looks after an event.
    ++context_.front_changes;
    wchar_t class_name[256] = {};
    if (GetClassNameW(foreground, class_name, std::size(class_name)) == 0) return std::nullopt;
    foreground_ = foreground;
    foreground_is_desktop_ = std::wcscmp(class_name, L"WorkerW") == 0 ||
                             foreground == GetDesktopWindow() || foreground == GetShellWindow();
  }
  ForegroundWindow result;
  result.is_desktop = foreground_is_desktop_;
  // The desktop is never a full-screen program. Its rectangle is the whole virtual screen,
  // which under Wine is a round of requests to its server at every tick of the guard.
  if (result.is_desktop) return result;
  RECT rect{};
  if (!GetWindowRect(foreground, &rect)) return std::nullopt;
  if (!EqualRect(&rect, &foreground_rect_)) ++context_.front_changes;
  foreground_rect_ = rect;
  result.rect = ToLogical(rect, context_.primary.scale);
  return result;
}

// Where the system sends no window events, nothing could wake a guard that waited for them.
std::unique_ptr<ChangeNotices> Win32WindowSystem::NotifyFrontChanges(
    std::function<void()> on_change) {
  if (!front_events_) return nullptr;
  return front_changes_.Add(std::move(on_change));
}

// Only the tray picture is ever asked for; the icon loads it from the program's resources.
std::unique_ptr<TrayIcon> Win32WindowSystem::CreateTrayIcon(const std::string&,
                                                            const std::string& tooltip) {
  return std::make_unique<Win32TrayIcon>(tooltip);
}

}  // namespace tavimora::win32
