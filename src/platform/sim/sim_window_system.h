#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/window.h"

namespace tavimora::sim {

class SimWindowSystem;

class SimWindow : public Window {
 public:
  SimWindow(SimWindowSystem& system, scene::Scene& scene, WindowOptions options);
  ~SimWindow() override;

  int Left() const override { return left; }
  int Top() const override { return top; }
  void Move(int new_left, int new_top) override;
  int Width() const override { return options.width; }
  int Height() const override { return options.height; }
  bool IsVisible() const override { return visible; }
  void Show() override;
  void Hide() override { visible = false; }
  void Raise() override { ++raises; }
  void BringToForeground() override;
  bool IsForeground() const override;
  std::unique_ptr<ChangeNotices> NotifyForegroundChanges(std::function<void()> on_change) override;

  scene::Scene& scene;
  WindowOptions options;
  int left = 0, top = 0;
  bool visible = false;
  int raises = 0;

 private:
  SimWindowSystem& system_;
};

// Keeps every notice shown, and the tooltip; a test clicks the last notice with ClickNotice.
class SimTrayIcon : public TrayIcon {
 public:
  struct Notice {
    std::string title;
    std::string text;
    bool operator==(const Notice&) const = default;
  };
  void ShowNotice(const std::string& title, const std::string& text) override {
    notices.push_back({title, text});
  }
  void ClickNotice() {
    if (OnNoticeClicked) OnNoticeClicked();
  }
  void SetTooltip(const std::string& text) override { tooltip = text; }
  std::vector<Notice> notices;
  std::string tooltip;
};

// A desktop in memory: one screen, a cursor, and whichever window the test puts in front.
class SimWindowSystem : public WindowSystem {
 public:
  std::unique_ptr<Window> CreateWindow(scene::Scene& scene, const WindowOptions& options) override;
  int ScreenWidth() override { return screen_width; }
  int ScreenHeight() override { return screen_height; }
  Rect DesktopRect() override { return {0, 0, screen_width, screen_height}; }
  Point CursorPos() override { return cursor_; }
  std::unique_ptr<ChangeNotices> NotifyPointerMoves(std::function<void()> on_move) override;
  std::optional<ForegroundWindow> Foreground() override;
  std::unique_ptr<ChangeNotices> NotifyFrontChanges(std::function<void()> on_change) override;
  std::unique_ptr<TrayIcon> CreateTrayIcon(const std::string& asset,
                                           const std::string& tooltip) override;

  SimWindow* FindWindow(const std::string& title) const;
  // The user moves the pointer.
  void MoveCursor(Point to);
  // Puts another program's window in front.
  void ActivateOther(Rect rect);
  // Puts one of the desktop's own windows in front, as each platform reports them.
  void ActivateDesktop(Rect rect);
  // No window in front, or a query of the window in front that fails.
  void ActivateNone();
  // Another program's window comes over ours, the window in front staying as it was.
  void CoverWindows();
  // Another primary screen, or the same one at a new size, as the desktop reports it.
  void ChangeScreen(int width, int height);

  int screen_width = 1920;
  int screen_height = 1080;
  // Off: a desktop that sends no notices of pointer moves, foreground and front changes.
  bool sends_notices = true;
  bool tray_available = true;
  SimTrayIcon* tray = nullptr;
  std::vector<SimWindow*> windows;
  SimWindow* foreground_window = nullptr;            // one of ours in front
  std::optional<ForegroundWindow> other_foreground;  // else another program's, or none

 private:
  friend class SimWindow;
  std::unique_ptr<ChangeNotices> Subscribe(NoticeList& list, std::function<void()> on_change);

  Point cursor_{0, 0};
  NoticeList pointer_moves_;
  NoticeList foreground_changes_;
  NoticeList front_changes_;  // of what Foreground() and DesktopRect() answer, and the stacking
};

}  // namespace tavimora::sim
