/*
 * Simulates a desktop where each SimWindow registers with its SimWindowSystem, which tracks the
 * foreground as either one of those windows or another program's rectangle. Moves, activations and
 * screen changes fire the pointer, foreground and front notice lists. Subscriptions go through
 * Subscribe, which returns no handle when the desktop sends no notices.
 */
#include "platform/sim/sim_window_system.h"

#include <algorithm>

namespace tavimora::sim {

SimWindow::SimWindow(SimWindowSystem& system, scene::Scene& s, WindowOptions o)
    : scene(s), options(std::move(o)), system_(system) {
  system_.windows.push_back(this);
}

SimWindow::~SimWindow() {
  std::erase(system_.windows, this);
  // Destroying the foreground window leaves nothing in front, because other_foreground is already
  // empty whenever one of ours is in front.
  if (system_.foreground_window == this) system_.foreground_window = nullptr;
}

void SimWindow::Move(int new_left, int new_top) {
  left = new_left;
  top = new_top;
  // A test moves the window as a drag would, and a drag comes with the pointer's moves.
  system_.pointer_moves_.Notify();
  // The front only changes when the moved window is the one in front, whose rectangle Foreground
  // reports.
  if (system_.foreground_window == this) system_.front_changes_.Notify();
}

void SimWindow::Show() {
  visible = true;
}

void SimWindow::BringToForeground() {
  system_.foreground_window = this;
  system_.other_foreground.reset();
  // Foreground notices go out before front notices, in the same order as the Activate methods.
  system_.foreground_changes_.Notify();
  system_.front_changes_.Notify();
}

bool SimWindow::IsForeground() const {
  return system_.foreground_window == this;
}

std::unique_ptr<ChangeNotices> SimWindow::NotifyForegroundChanges(std::function<void()> on_change) {
  return system_.Subscribe(system_.foreground_changes_, std::move(on_change));
}

std::unique_ptr<Window> SimWindowSystem::CreateWindow(scene::Scene& scene,
                                                      const WindowOptions& options) {
  return std::make_unique<SimWindow>(*this, scene, options);
}

std::optional<ForegroundWindow> SimWindowSystem::Foreground() {
  if (foreground_window) {
    const SimWindow& w = *foreground_window;
    // A window at 100,50 that is 300 by 200 is reported as 100,50 to 400,250.
    return ForegroundWindow{false, {w.left, w.top, w.left + w.Width(), w.top + w.Height()}};
  }
  return other_foreground;
}

std::unique_ptr<ChangeNotices> SimWindowSystem::NotifyFrontChanges(
    std::function<void()> on_change) {
  return Subscribe(front_changes_, std::move(on_change));
}

std::unique_ptr<TrayIcon> SimWindowSystem::CreateTrayIcon(const std::string&,
                                                          const std::string& tooltip) {
  // The asset is not used, and tray points at the latest icon created.
  if (!tray_available) return nullptr;
  auto icon = std::make_unique<SimTrayIcon>();
  icon->tooltip = tooltip;
  tray = icon.get();
  return icon;
}

SimWindow* SimWindowSystem::FindWindow(const std::string& title) const {
  // The first window with that title in creation order is returned.
  const auto it = std::find_if(windows.begin(), windows.end(),
                               [&](SimWindow* w) { return w->options.title == title; });
  return it == windows.end() ? nullptr : *it;
}

std::unique_ptr<ChangeNotices> SimWindowSystem::NotifyPointerMoves(std::function<void()> on_move) {
  return Subscribe(pointer_moves_, std::move(on_move));
}

std::unique_ptr<ChangeNotices> SimWindowSystem::Subscribe(NoticeList& list,
                                                          std::function<void()> on_change) {
  // A null handle stands for a desktop that sends no notices.
  if (!sends_notices) return nullptr;
  return list.Add(std::move(on_change));
}

void SimWindowSystem::MoveCursor(Point to) {
  cursor_ = to;
  pointer_moves_.Notify();
}

void SimWindowSystem::ActivateOther(Rect rect) {
  foreground_window = nullptr;
  other_foreground = ForegroundWindow{false, rect};
  foreground_changes_.Notify();
  front_changes_.Notify();
}

void SimWindowSystem::ActivateDesktop(Rect rect) {
  foreground_window = nullptr;
  // Differs from ActivateOther only in the first field, which marks one of the desktop's own
  // windows.
  other_foreground = ForegroundWindow{true, rect};
  foreground_changes_.Notify();
  front_changes_.Notify();
}

void SimWindowSystem::ActivateNone() {
  foreground_window = nullptr;
  other_foreground.reset();
  foreground_changes_.Notify();
  front_changes_.Notify();
}

void SimWindowSystem::CoverWindows() {
  front_changes_.Notify();
}

void SimWindowSystem::ChangeScreen(int width, int height) {
  screen_width = width;
  screen_height = height;
  // OnScreenChanged runs before the front notice, so front listeners already see the new size.
  if (OnScreenChanged) OnScreenChanged();
  front_changes_.Notify();
}

}  // namespace tavimora::sim
