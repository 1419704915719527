#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/change_notices.h"
#include "platform/pointer_driver.h"
#include "platform/win32/dib_surface.h"
#include "platform/win32/gdiplus_scene_renderer.h"
#include "platform/win32/mouse_messages.h"
#include "platform/win32/primary_monitor.h"
#include "platform/win32/routed_window.h"
#include "platform/win32/windows_api.h"
#include "platform/window.h"
#include "scene/scene.h"

namespace tavimora::win32 {

// Offered every message of the program's windows before the window's own handling; a value
// means the message was handled and is the result.
using MessageHook = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

// What the windows of one window system share.
struct WindowContext {
  PrimaryMonitor primary = QueryPrimaryMonitor();
  MessageHook hook;
  // How many changes in front the window system has seen: another window in front, the one in
  // front moved, minimised or restored, the primary monitor changed. Only such a change can
  // bring a window over one that stays on top.
  std::uint64_t front_changes = 0;
};

// A layered top-level window (WS_EX_LAYERED | WS_EX_TOOLWINDOW: per-pixel alpha, no taskbar
// button) that shows a scene drawn into a 32-bit premultiplied DIB and handed to the system
// with UpdateLayeredWindow, and feeds the scene its mouse input as the Qt window does.
// Positions and sizes are the program's 96-DPI pixels; the window lies at the matching
// physical pixels and draws its scene at its monitor's scale. Like the Qt window it covers
// only the part of its box that lies on the primary monitor.
class Win32Window : public Window, private MessageTarget, private PointerWindow {
 public:
  Win32Window(scene::Scene& scene, const WindowOptions& options, WindowContext& context);
  ~Win32Window() override;
  Win32Window(const Win32Window&) = delete;
  Win32Window& operator=(const Win32Window&) = delete;

  int Left() const override { return left_; }
  int Top() const override { return top_; }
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

  HWND Handle() const { return window_.get(); }
  double Scale() const { return scale_; }
  // The pixels last handed to the system, rows top-down, premultiplied 0xAARRGGBB.
  const std::uint32_t* Pixels() const { return surface_.Pixels(); }
  SIZE PixelSize() const { return {shown_.right - shown_.left, shown_.bottom - shown_.top}; }
  // Where the window lies now, physical pixels.
  RECT ShownRect() const { return shown_; }
  // Whether the pointer shows the hand, over a clickable element.
  bool HandCursor() const { return pointer_.HandCursor(); }

 private:
  LRESULT HandleWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
  // The window's own handling of the messages it answers otherwise than the system would;
  // nothing for those it leaves to the system.
  std::optional<LRESULT> HandleInput(UINT message, WPARAM wparam, LPARAM lparam);
  std::optional<LRESULT> HandleState(UINT message, WPARAM wparam);

  void SceneChanged();
  void Place();
  void Redraw();
  void DrawDamage();
  void RedrawArea(const RECT* dirty);
  void ScaleChanged(UINT dpi);

  void MouseButtonMessage(const MouseMessage& mouse, WPARAM wparam, LPARAM lparam);
  void MouseMove(WPARAM wparam, LPARAM lparam);
  void MoveWindowBy(Point delta) override;
  void ShowHandCursor(bool hand) override;
  bool GrabPointer() override;
  void LetGoOfPointer() override;
  bool PointerOverWindow() const override;
  bool IsTopmost() const;
  bool NoShownWindowAbove() const;
  void UpdateAnimation();
  void AnimationTick();
  Point LogicalCursor() const;
  void ScenePoint(LPARAM lparam, float& x, float& y) const;

  scene::Scene& scene_;
  WindowContext& context_;
  const bool stay_on_top_;
  const bool transparent_for_input_;
  RoutedWindow window_;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  double scale_ = 1;
  // The count of changes in front at the last raise; none while the window is hidden, as it
  // may come back under a window that came meanwhile.
  std::optional<std::uint64_t> raised_at_;
  RECT shown_{};    // physical pixels
  POINT origin_{};  // the shown part's top-left in the drawn scene, physical pixels

  GdiplusSceneRenderer renderer_;
  DibSurface surface_;
  bool content_stale_ = true;
  bool redraw_posted_ = false;

  bool tracking_leave_ = false;
  // Drags in program pixels.
  PointerDriver pointer_{scene_, *this};

  // Told whenever the window is activated or deactivated: that is when it comes to the
  // foreground or leaves it, whichever program takes it.
  NoticeList foreground_notices_;

  bool animating_ = false;
  std::uint64_t animation_start_ms_ = 0;
};

}  // namespace tavimora::win32
