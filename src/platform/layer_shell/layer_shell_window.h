#pragma once

#include <QTimer>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/layer_shell/layer_placement.h"
#include "platform/layer_shell/layer_shell_desktop.h"
#include "platform/layer_shell/shm_buffer.h"
#include "platform/pointer_driver.h"
#include "platform/qt/scene_renderer.h"
#include "platform/window.h"
#include "scene/scene.h"

struct wl_surface;
struct zwlr_layer_surface_v1;

namespace tavimora::layer_shell {

// A scene on the compositor's overlay layer, over every window and full-screen program (on
// its top layer, under full-screen programs, where the compositor tells of none), anchored to the
// output's top and right edges at the window's place, never taking the keyboard. Its input region
// is what is drawn, so the pointer elsewhere reaches the windows beneath. The compositor has no
// word of a foreground for such a surface: it counts as in front from a press on it or a call to
// the front until the pointer leaves it.
class LayerShellWindow : public Window, private PointerTarget, private PointerWindow {
 public:
  LayerShellWindow(scene::Scene& scene, const WindowOptions& options, LayerShellDesktop& desktop);
  ~LayerShellWindow() override;
  LayerShellWindow(const LayerShellWindow&) = delete;
  LayerShellWindow& operator=(const LayerShellWindow&) = delete;

  int Left() const override { return left_; }
  int Top() const override { return top_; }
  void Move(int left, int top) override;
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  bool IsVisible() const override { return shown_; }
  void Show() override;
  void Hide() override;
  void Raise() override {}  // the overlay layer is above all the rest already
  void BringToForeground() override;
  bool IsForeground() const override;
  std::unique_ptr<ChangeNotices> NotifyForegroundChanges(std::function<void()> on_change) override;

 private:
  struct Listeners;

  void Place();
  void Map(const LayerPlacement& placement);
  void Unmap();
  void SendPlacement(const LayerPlacement& placement);
  void SceneChanged();
  void Draw();
  ShmBuffer* FreeBuffer(int width, int height);
  void SetInputRegion(const QImage& drawn);
  void SetInFront(bool in_front);
  Point ScenePoint(double x, double y) const;

  Point SurfaceTopLeft() const override;
  void PointerEntered(double x, double y) override;
  void PointerMoved(double x, double y) override;
  void PointerButton(scene::MouseButton button, bool pressed, std::uint32_t time_ms) override;
  void PointerLeft() override;
  void MoveWindowBy(Point delta) override;
  void ShowHandCursor(bool hand) override;

  scene::Scene& scene_;
  LayerShellDesktop& desktop_;
  const bool takes_input_;
  int left_ = 0, top_ = 0;
  const int width_, height_;
  bool shown_ = false;
  bool show_pending_ = false;  // shown once the scene draws anything
  qt::SceneRenderer renderer_;
  QTimer draw_soon_;  // a burst of changes is drawn once

  wl_surface* surface_ = nullptr;
  zwlr_layer_surface_v1* layer_surface_ = nullptr;
  bool configured_ = false;
  LayerPlacement placement_;  // as sent to the compositor
  std::vector<std::unique_ptr<ShmBuffer>> buffers_;

  // The surface is placed anew on an output of another size.
  std::unique_ptr<ChangeNotices> output_changes_;
  bool pointer_inside_ = false;
  bool in_front_ = false;
  NoticeList foreground_changes_;
  // Drags in the output's pixels.
  PointerDriver pointer_{scene_, *this};
};

}  // namespace tavimora::layer_shell
