#include "platform/layer_shell/layer_shell_window.h"

#include <wayland-client.h>

#include <QGuiApplication>
#include <QPainter>
#include <QStyleHints>
#include <algorithm>

#include "platform/qt/alpha_region.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"

namespace tavimora::layer_shell {

namespace {

// The compositor blends every surface, so any pixel with some colour is part of the artwork.
constexpr int kInputAlphaThreshold = 0;
constexpr char kLayerNamespace[] = "tavimora";

}  // namespace

struct LayerShellWindow::Listeners {
  static void Configure(void* data, zwlr_layer_surface_v1* layer_surface, std::uint32_t serial,
                        std::uint32_t, std::uint32_t) {
    auto& window = *static_cast<LayerShellWindow*>(data);
    zwlr_layer_surface_v1_ack_configure(layer_surface, serial);
    window.configured_ = true;
    window.Draw();
  }
  // The output went or the compositor dropped the surface: it is made again when next shown
  // or moved.
  static void Closed(void* data, zwlr_layer_surface_v1*) {
    static_cast<LayerShellWindow*>(data)->Unmap();
  }
  static constexpr zwlr_layer_surface_v1_listener kLayerSurface{Configure, Closed};
};

LayerShellWindow::LayerShellWindow(scene::Scene& scene, const WindowOptions& options,
                                   LayerShellDesktop& desktop)
    : scene_(scene),
      desktop_(desktop),
      takes_input_(!options.transparent_for_input),
      width_(options.width),
      height_(options.height) {
  draw_soon_.setSingleShot(true);
  draw_soon_.setInterval(0);
  QObject::connect(&draw_soon_, &QTimer::timeout, [this] { Draw(); });
  scene_.TakeDamage();
  scene_.OnChanged = [this] { SceneChanged(); };
  output_changes_ = desktop_.OutputChanges().Add([this] { Place(); });
}

LayerShellWindow::~LayerShellWindow() {
  scene_.OnChanged = nullptr;
  Unmap();
  desktop_.Flush();
}

void LayerShellWindow::Move(int left, int top) {
  left_ = left;
  top_ = top;
  Place();
}

void LayerShellWindow::Show() {
  if (scene_.Root().ShownPixels().Empty()) {
    show_pending_ = true;
    return;
  }
  show_pending_ = false;
  if (shown_) return;
  shown_ = true;
  Place();
  foreground_changes_.Notify();
}

void LayerShellWindow::Hide() {
  show_pending_ = false;
  if (!shown_) return;
  shown_ = false;
  Unmap();
  desktop_.Flush();
  SetInFront(false);
  foreground_changes_.Notify();
}

void LayerShellWindow::BringToForeground() {
  SetInFront(true);
}

bool LayerShellWindow::IsForeground() const {
  return shown_ && (in_front_ || pointer_inside_);
}

std::unique_ptr<ChangeNotices> LayerShellWindow::NotifyForegroundChanges(
    std::function<void()> on_change) {
  return foreground_changes_.Add(std::move(on_change));
}

void LayerShellWindow::SetInFront(bool in_front) {
  if (in_front == in_front_) return;
  in_front_ = in_front;
  foreground_changes_.Notify();
}

// The surface follows the window's box: made when part of it comes onto the output, dropped
// when none is left there.
void LayerShellWindow::Place() {
  if (!shown_) return;
  const Rect output{0, 0, desktop_.OutputWidth(), desktop_.OutputHeight()};
  const LayerPlacement placement =
      AnchorTopRight(CutToScreen({left_, top_, left_ + width_, top_ + height_}, output), output);
  if (placement.width == 0) {
    Unmap();
  } else if (!surface_) {
    Map(placement);
  } else if (placement != placement_) {
    const bool redraw = placement.width != placement_.width ||
                        placement.height != placement_.height ||
                        placement.scene_origin != placement_.scene_origin;
    SendPlacement(placement);
    if (redraw) {
      Draw();  // commits the new place with the new picture
    } else {
      wl_surface_commit(surface_);
    }
  }
  desktop_.Flush();
}

void LayerShellWindow::Map(const LayerPlacement& placement) {
  surface_ = wl_compositor_create_surface(desktop_.Compositor());
  // Over everything, full-screen programs included, where the guard learns of them and hides
  // the windows itself; else under them.
  const std::uint32_t layer =
      desktop_.Front() ? ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY : ZWLR_LAYER_SHELL_V1_LAYER_TOP;
  layer_surface_ = zwlr_layer_shell_v1_get_layer_surface(desktop_.LayerShell(), surface_,
                                                         desktop_.Output(), layer, kLayerNamespace);
  zwlr_layer_surface_v1_add_listener(layer_surface_, &Listeners::kLayerSurface, this);
  zwlr_layer_surface_v1_set_anchor(
      layer_surface_, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
  // Kept exactly where the program puts it, never pushed aside by a panel's reserved zone.
  zwlr_layer_surface_v1_set_exclusive_zone(layer_surface_, -1);
  zwlr_layer_surface_v1_set_keyboard_interactivity(
      layer_surface_, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE);
  SendPlacement(placement);
  configured_ = false;
  // The first commit carries no picture: the compositor answers with a configure.
  wl_surface_commit(surface_);
  desktop_.AddTarget(surface_, this);
}

void LayerShellWindow::Unmap() {
  if (!surface_) return;
  if (pointer_inside_) PointerLeft();
  desktop_.RemoveTarget(surface_);
  zwlr_layer_surface_v1_destroy(layer_surface_);
  wl_surface_destroy(surface_);
  layer_surface_ = nullptr;
  surface_ = nullptr;
  configured_ = false;
  placement_ = {};
}

void LayerShellWindow::SendPlacement(const LayerPlacement& placement) {
  zwlr_layer_surface_v1_set_size(layer_surface_, static_cast<std::uint32_t>(placement.width),
                                 static_cast<std::uint32_t>(placement.height));
  zwlr_layer_surface_v1_set_margin(layer_surface_, placement.margin_top, placement.margin_right, 0,
                                   0);
  placement_ = placement;
}

void LayerShellWindow::SceneChanged() {
  if (show_pending_) Show();
  if (!draw_soon_.isActive()) draw_soon_.start();
}

void LayerShellWindow::Draw() {
  draw_soon_.stop();
  scene_.TakeDamage();
  if (!surface_ || !configured_) return;
  ShmBuffer* buffer = FreeBuffer(placement_.width, placement_.height);
  if (!buffer) return;
  QImage& image = buffer->Image();
  image.fill(Qt::transparent);
  {
    const QRect area(placement_.scene_origin.x, placement_.scene_origin.y, placement_.width,
                     placement_.height);
    QPainter painter(&image);
    painter.translate(-area.topLeft());
    painter.setClipRect(area);
    renderer_.Paint(painter, scene_, 0, area);
  }
  SetInputRegion(image);
  wl_surface_attach(surface_, buffer->Buffer(), 0, 0);
  wl_surface_damage(surface_, 0, 0, placement_.width, placement_.height);
  wl_surface_commit(surface_);
  buffer->MarkAttached();
  desktop_.Flush();
}

// One buffer is on screen while the next is drawn; a buffer the compositor still reads is
// never drawn into nor freed, and one of an old size goes once it is released.
ShmBuffer* LayerShellWindow::FreeBuffer(int width, int height) {
  std::erase_if(buffers_, [&](const std::unique_ptr<ShmBuffer>& buffer) {
    return !buffer->Busy() && buffer->Image().size() != QSize(width, height);
  });
  for (const auto& buffer : buffers_) {
    if (!buffer->Busy()) return buffer.get();
  }
  auto made = ShmBuffer::Create(desktop_.Shm(), width, height);
  if (!made) return nullptr;
  buffers_.push_back(std::move(made));
  return buffers_.back().get();
}

void LayerShellWindow::SetInputRegion(const QImage& drawn) {
  wl_region* region = wl_compositor_create_region(desktop_.Compositor());
  if (takes_input_) {
    for (const QRect& rect : qt::AlphaRegion(drawn, kInputAlphaThreshold)) {
      wl_region_add(region, rect.x(), rect.y(), rect.width(), rect.height());
    }
  }
  wl_surface_set_input_region(surface_, region);
  wl_region_destroy(region);
}

Point LayerShellWindow::ScenePoint(double x, double y) const {
  return {placement_.scene_origin.x + static_cast<int>(x),
          placement_.scene_origin.y + static_cast<int>(y)};
}

Point LayerShellWindow::SurfaceTopLeft() const {
  return {desktop_.OutputWidth() - placement_.margin_right - placement_.width,
          placement_.margin_top};
}

void LayerShellWindow::PointerEntered(double x, double y) {
  pointer_inside_ = true;
  const Point at = ScenePoint(x, y);
  pointer_.Entered(float(at.x), float(at.y));
  foreground_changes_.Notify();
}

void LayerShellWindow::PointerMoved(double x, double y) {
  const Point at = ScenePoint(x, y);
  // A Wayland motion tells no buttons: the drag ends with the left release or the leave.
  pointer_.Moved(float(at.x), float(at.y), true, [this, x, y] {
    const Point corner = SurfaceTopLeft();
    return Point{corner.x + static_cast<int>(x), corner.y + static_cast<int>(y)};
  });
}

void LayerShellWindow::PointerButton(scene::MouseButton button, bool pressed,
                                     std::uint32_t time_ms) {
  const std::optional<Point> cursor = desktop_.Pointer();
  if (!cursor) return;
  const Point corner = SurfaceTopLeft();
  const Point at = ScenePoint(cursor->x - corner.x, cursor->y - corner.y);
  if (!pressed) {
    // The compositor holds the pointer for the surface itself while a button is down.
    pointer_.Released(button, float(at.x), float(at.y), false);
    return;
  }
  SetInFront(true);
  const auto double_click_ms =
      static_cast<std::uint32_t>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
  pointer_.PressedAt(button, float(at.x), float(at.y), time_ms, double_click_ms,
                     [&cursor] { return *cursor; });
}

void LayerShellWindow::PointerLeft() {
  pointer_inside_ = false;
  in_front_ = false;
  pointer_.Left();
  foreground_changes_.Notify();
}

void LayerShellWindow::MoveWindowBy(Point delta) {
  Move(left_ + delta.x, top_ + delta.y);
}

// Only while the pointer is over the surface: the cursor is the surface's to set then alone.
void LayerShellWindow::ShowHandCursor(bool hand) {
  if (pointer_inside_) desktop_.ShowHandCursor(hand);
}

}  // namespace tavimora::layer_shell
