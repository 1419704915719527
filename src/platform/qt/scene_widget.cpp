#include "platform/qt/scene_widget.h"

#include <QBackingStore>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "platform/qt/alpha_region.h"
#include "scene/style_book.h"

namespace tavimora::qt {

namespace {

std::optional<scene::MouseButton> SceneButton(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return scene::MouseButton::Left;
    case Qt::RightButton:
      return scene::MouseButton::Right;
    case Qt::MiddleButton:
      return scene::MouseButton::Middle;
    default:
      return std::nullopt;
  }
}

// The cursor on the desktop, in the pixels the window moves by.
Point GlobalCursor(const QMouseEvent* event) {
  const QPoint cursor = event->globalPosition().toPoint();
  return {cursor.x(), cursor.y()};
}

QRegion ToRegion(const std::vector<scene::PixelRect>& rects) {
  QRegion region;
  for (const scene::PixelRect& r : rects) {
    region += QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
  }
  return region;
}

}  // namespace

SceneWidget::SceneWidget(scene::Scene& scene, Qt::WindowFlags flags)
    : QWidget(nullptr, flags), scene_(scene) {
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_NoSystemBackground);
  setMouseTracking(true);  // the scene watches moves without a button held
  // The first paint draws everything and the first show cuts the whole shape.
  scene_.TakeDamage();
  scene_.OnChanged = [this] { ScheduleDraw(); };
  next_frame_.setSingleShot(true);
  next_frame_.setTimerType(Qt::PreciseTimer);
  connect(&next_frame_, &QTimer::timeout, this, [this] { DrawDamage(); });
  animation_.setSingleShot(true);
  animation_.setTimerType(Qt::CoarseTimer);
  connect(&animation_, &QTimer::timeout, this, [this] { AnimationTick(); });
}

SceneWidget::~SceneWidget() {
  scene_.OnChanged = nullptr;
}

void SceneWidget::ShowWhenDrawn() {
  show_pending_ = true;
  if (!scene_.Root().ShownPixels().Empty()) {
    show_pending_ = false;
    show();
  }
}

void SceneWidget::HideWindow() {
  show_pending_ = false;
  hide();
}

// A mouse reports its moves faster than a display shows frames (a hundred to a thousand
// times a second): drawing each would cost that many paints, shapes and uploads for
// pictures nobody sees.
void SceneWidget::ScheduleDraw() {
  if (draw_pending_) return;
  draw_pending_ = true;
  const qint64 wait = last_draw_.isValid() ? FrameIntervalMs() - last_draw_.elapsed() : 0;
  if (wait > 0) {
    next_frame_.start(static_cast<int>(wait));
    return;
  }
  // The rest of the burst (a handler sets several elements) joins before it is drawn.
  QMetaObject::invokeMethod(
      this, [this] { DrawDamage(); }, Qt::QueuedConnection);
}

int SceneWidget::FrameIntervalMs() const {
  if (frame_interval_ms_) return *frame_interval_ms_;
  const QScreen* shown_on = screen();
  const double hertz = shown_on != nullptr ? shown_on->refreshRate() : 0;
  constexpr double kUsualHertz = 60;
  // Rounded up: never more than one drawing in a frame.
  return static_cast<int>(std::ceil(1000 / (hertz >= 1 ? hertz : kUsualHertz)));
}

void SceneWidget::DrawDamage() {
  draw_pending_ = false;
  next_frame_.stop();
  const scene::Damage damage = scene_.TakeDamage();
  if (damage.Empty()) return;
  if (show_pending_) {
    ShowWhenDrawn();
    if (isVisible()) return;  // the show draws and shapes it all
  }
  if (!isVisible()) {
    // Drawn and shaped whole at the next show.
    if (damage.OutlineChanged()) shape_stale_ = true;
    return;
  }
  last_draw_.start();
  if (damage.OutlineChanged()) {
    // Cut again once painted, unless it is cut whole before it is next needed, or not at all.
    if (!shape_stale_ && shaped_) outline_to_recut_ += ToRegion(damage.outline);
    UpdateAnimation(true);
  }
  // The repaint covers the outline's part.
  update(ToRegion(damage.repaint).translated(-origin_));
}

// The shape over a changed outline is cut from the pixels the paint has just put into the
// window's buffer, which then need not be drawn a second time for it. Where they cannot be
// read as the scene's (no alpha in the buffer, another pixel ratio, a part outside the window
// or not painted), the scene is drawn again for the cut.
void SceneWidget::RecutFromPaint(const QRegion& painted) {
  const QImage* buffer = PaintedBuffer();
  for (const QRect& rect : std::exchange(outline_to_recut_, QRegion())) {
    scene_shape_ -= rect;
    const QRect in_window = rect.translated(-origin_);
    if (buffer != nullptr && buffer->rect().contains(in_window) &&
        (QRegion(in_window) - painted).isEmpty()) {
      const QImage part(buffer->constScanLine(in_window.top()) + in_window.left() * sizeof(QRgb),
                        in_window.width(), in_window.height(), buffer->bytesPerLine(),
                        buffer->format());
      scene_shape_ += AlphaRegion(part, shape_threshold_).translated(rect.topLeft());
    } else {
      scene_shape_ += DrawnRegion(rect);
    }
  }
  ApplyShape();
}

const QImage* SceneWidget::PaintedBuffer() {
  QBackingStore* store = backingStore();
  const QPaintDevice* device = store != nullptr ? store->paintDevice() : nullptr;
  if (device == nullptr || device->devType() != QInternal::Image) return nullptr;
  const auto* image = static_cast<const QImage*>(device);
  const bool scene_pixels =
      image->format() == QImage::Format_ARGB32_Premultiplied && image->devicePixelRatio() == 1;
  return scene_pixels ? image : nullptr;
}

// The drawn part of `area`, from the scene rendered a band of rows at a time: a whole
// scene at once would leave a large freed block behind in the heap.
QRegion SceneWidget::DrawnRegion(const QRect& area) {
  constexpr int kBandRows = 32;
  QRegion drawn;
  for (int top = area.top(); top <= area.bottom(); top += kBandRows) {
    const QRect band(area.left(), top, area.width(), std::min(kBandRows, area.bottom() + 1 - top));
    drawn += AlphaRegion(renderer_.RenderArea(scene_, band), shape_threshold_)
                 .translated(band.topLeft());
  }
  return drawn;
}

void SceneWidget::CutWholeShape() {
  const bool blended = !has_compositor || has_compositor();
  shape_threshold_ = blended ? 0 : kShapeThresholdWithoutCompositor;
  shape_stale_ = false;
  outline_to_recut_ = QRegion();
  // A window the mouse passes through is shaped for its looks alone; where a compositor
  // blends its translucent pixels there is nothing to cut, and a change of its outline then
  // costs no recut here and no reshaping in the display server.
  shaped_ = !(blended && windowFlags().testFlag(Qt::WindowTransparentForInput));
  if (!shaped_) {
    scene_shape_ = shape_ = QRegion();
    if (QWindow* window = windowHandle()) window->setMask(QRegion());
    return;
  }
  const QRect scene_box(0, 0, static_cast<int>(scene_.Width()), static_cast<int>(scene_.Height()));
  scene_shape_ = DrawnRegion(ToRegion({scene_.Root().ShownPixels()}).boundingRect() & scene_box);
  ApplyShape();
}

// The mask goes to the native window alone. A widget's own mask would also clip every paint
// to it: a repaint of a few rectangles inside a rounded outline would then reach the display
// as an upload per row of the outline, where the display server cuts the same pixels to the
// window's shape by itself.
void SceneWidget::ApplyShape() {
  if (!shaped_) return;
  QWindow* window = windowHandle();
  if (window == nullptr) {
    shape_stale_ = true;  // cut whole when the window is first shown
    return;
  }
  QRegion shape = scene_shape_.translated(-origin_) & rect();
  // An empty mask would mean no mask at all: a shape outside the window takes nothing.
  if (shape.isEmpty()) shape = QRegion(-1, -1, 1, 1);
  if (shape == shape_) return;
  shape_ = shape;
  window->setMask(shape_);
}

void SceneWidget::SetSceneOrigin(QPoint origin) {
  if (origin == origin_) return;
  origin_ = origin;
  if (!shape_stale_) ApplyShape();
  update();
}

void SceneWidget::resizeEvent(QResizeEvent*) {
  if (!shape_stale_) ApplyShape();
}

QPointF SceneWidget::ScenePoint(const QMouseEvent* event) const {
  return event->position() + QPointF(origin_);
}

// Only the damaged part is drawn; the rest of the window keeps its pixels. The part is
// cleared first: a window system without per-pixel alpha (no 32-bit visual) does not clear
// it, and pixels of an element that has moved away would stay.
void SceneWidget::paintEvent(QPaintEvent* event) {
  if (shape_stale_) CutWholeShape();
  {
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& rect : event->region()) painter.fillRect(rect, Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.translate(-origin_);
    renderer_.Paint(painter, scene_, animation_clock_.isValid() ? animation_clock_.elapsed() : 0,
                    event->region().boundingRect().translated(origin_));
  }
  if (!outline_to_recut_.isEmpty()) RecutFromPaint(event->region());
}

void SceneWidget::showEvent(QShowEvent*) {
  // What changed while hidden was not drawn; the window is drawn whole when it appears.
  scene_.TakeDamage();
  CutWholeShape();
  UpdateAnimation(true);
}

void SceneWidget::hideEvent(QHideEvent*) {
  UpdateAnimation(false);
}

void SceneWidget::UpdateAnimation(bool visible) {
  animated_boxes_ = visible ? ShownProgressBarBoxes(scene_) : std::vector<QRectF>{};
  if (animated_boxes_.empty()) {
    // Nothing moves: no timer may wake the program up.
    animation_.stop();
    animation_clock_.invalidate();
    return;
  }
  if (!animation_clock_.isValid()) animation_clock_.start();
  if (!animation_.isActive()) animation_.start(scene::style::kHighlightFrameMs);
}

void SceneWidget::AnimationTick() {
  double widest = 0;
  for (const QRectF& box : animated_boxes_) {
    update(box.toAlignedRect().translated(-origin_));
    widest = std::max(widest, box.width());
  }
  animation_.start(scene::style::MsToNextHighlightFrame(animation_clock_.elapsed(), widest));
}

void SceneWidget::Press(QMouseEvent* event, bool double_click) {
  const auto button = SceneButton(event->button());
  if (!button) return;
  const QPointF at = ScenePoint(event);
  pointer_.Pressed(*button, float(at.x()), float(at.y()), double_click,
                   [event] { return GlobalCursor(event); });
}

void SceneWidget::mousePressEvent(QMouseEvent* event) {
  Press(event, false);
}

void SceneWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  Press(event, true);
}

void SceneWidget::mouseReleaseEvent(QMouseEvent* event) {
  const auto button = SceneButton(event->button());
  if (!button) return;
  const QPointF at = ScenePoint(event);
  pointer_.Released(*button, float(at.x()), float(at.y()), event->buttons() != Qt::NoButton);
}

void SceneWidget::mouseMoveEvent(QMouseEvent* event) {
  const QPointF at = ScenePoint(event);
  pointer_.Moved(float(at.x()), float(at.y()), (event->buttons() & Qt::LeftButton) != 0,
                 [event] { return GlobalCursor(event); });
}

// Qt drops a move to the place where it saw the cursor last, which is where the pointer comes
// back after leaving the window and moving elsewhere unseen, so the enter itself is passed on.
void SceneWidget::enterEvent(QEnterEvent* event) {
  const QPointF at = event->position() + QPointF(origin_);
  pointer_.Entered(float(at.x()), float(at.y()));
}

void SceneWidget::leaveEvent(QEvent*) {
  pointer_.Left();
}

void SceneWidget::MoveWindowBy(Point delta) {
  if (move_by) move_by(QPoint(delta.x, delta.y));
}

void SceneWidget::ShowHandCursor(bool hand) {
  if (hand) {
    setCursor(Qt::PointingHandCursor);
  } else {
    unsetCursor();
  }
}

}  // namespace tavimora::qt
