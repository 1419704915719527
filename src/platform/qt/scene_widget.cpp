#include "platform/qt/scene_widget.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <optional>

#include "platform/qt/alpha_region.h"

namespace tavimora::qt {

namespace {

// Without a compositing manager a translucent pixel shows darkened; the shape keeps only
// the pixels that read as part of the artwork.
constexpr int kShapeThresholdWithoutCompositor = 96;
// The highlight moves about 7 pixels per frame at this rate: smooth, yet few wake-ups.
constexpr int kAnimationFrameMs = 33;

std::optional<scene::MouseButton> SceneButton(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton: return scene::MouseButton::Left;
    case Qt::RightButton: return scene::MouseButton::Right;
    case Qt::MiddleButton: return scene::MouseButton::Middle;
    default: return std::nullopt;
  }
}

}  // namespace

SceneWidget::SceneWidget(scene::Scene& scene, Qt::WindowFlags flags)
    : QWidget(nullptr, flags), scene_(scene) {
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_NoSystemBackground);
  setMouseTracking(true);  // the scene watches moves without a button held
  scene_.OnChanged = [this] { SceneChanged(); };
  animation_.setSingleShot(true);
  animation_.setTimerType(Qt::CoarseTimer);
  connect(&animation_, &QTimer::timeout, this, [this] { AnimationTick(); });
}

SceneWidget::~SceneWidget() { scene_.OnChanged = nullptr; }

void SceneWidget::SceneChanged() {
  if (!shape_stale_) {
    shape_stale_ = true;
    // One shape for a burst of changes, cut just before they are painted.
    QMetaObject::invokeMethod(this, [this] { UpdateShape(); }, Qt::QueuedConnection);
  }
  update();
  UpdateAnimation(isVisible());
}

void SceneWidget::UpdateShape() {
  if (shape_stale_) {
    shape_stale_ = false;
    const bool blended = !has_compositor || has_compositor();
    scene_shape_ = AlphaRegion(renderer_.Render(scene_),
                               blended ? 0 : kShapeThresholdWithoutCompositor);
  }
  QRegion shape = scene_shape_.translated(-origin_) & rect();
  // An empty mask would mean no mask at all: a shape outside the window takes nothing.
  if (shape.isEmpty()) shape = QRegion(-1, -1, 1, 1);
  if (shape == shape_) return;
  shape_ = shape;
  setMask(shape_);
}

void SceneWidget::SetSceneOrigin(QPoint origin) {
  const bool moved = origin != origin_;
  origin_ = origin;
  UpdateShape();
  if (moved) update();
}

void SceneWidget::resizeEvent(QResizeEvent*) { UpdateShape(); }

QPointF SceneWidget::ScenePoint(const QMouseEvent* event) const {
  return event->position() + QPointF(origin_);
}

void SceneWidget::paintEvent(QPaintEvent*) {
  UpdateShape();
  QPainter painter(this);
  painter.translate(-origin_);
  renderer_.Paint(painter, scene_,
                  animation_clock_.isValid() ? animation_clock_.elapsed() : 0);
}

void SceneWidget::showEvent(QShowEvent*) {
  UpdateShape();
  UpdateAnimation(true);
}

void SceneWidget::hideEvent(QHideEvent*) { UpdateAnimation(false); }

void SceneWidget::UpdateAnimation(bool visible) {
  animated_boxes_ = visible ? ShownProgressBarBoxes(scene_) : std::vector<QRectF>{};
  if (animated_boxes_.empty()) {
    // Nothing moves: no timer may wake the program up.
    animation_.stop();
    animation_clock_.invalidate();
    return;
  }
  if (!animation_clock_.isValid()) animation_clock_.start();
  if (!animation_.isActive()) animation_.start(kAnimationFrameMs);
}

void SceneWidget::AnimationTick() {
  double widest = 0;
  for (const QRectF& box : animated_boxes_) {
    update(box.toAlignedRect().translated(-origin_));
    widest = std::max(widest, box.width());
  }
  // The highlight crosses the bar in about a quarter of its period; for the rest it is out
  // of sight, and the next frame that matters is the start of the next sweep.
  const qint64 phase_ms = animation_clock_.elapsed() % kHighlightPeriodMs;
  const double x = -50 + 850.0 * phase_ms / kHighlightPeriodMs;
  if (x < widest) {
    animation_.start(kAnimationFrameMs);
  } else {
    animation_.start(static_cast<int>(kHighlightPeriodMs - phase_ms));
  }
}

void SceneWidget::Press(QMouseEvent* event, bool double_click) {
  const auto button = SceneButton(event->button());
  if (!button) return;
  const QPointF at = ScenePoint(event);
  const bool drag = scene_.MousePress(*button, float(at.x()), float(at.y()), double_click);
  if (drag && *button == scene::MouseButton::Left) {
    dragging_ = true;
    drag_cursor_ = event->globalPosition().toPoint();
  }
}

void SceneWidget::mousePressEvent(QMouseEvent* event) { Press(event, false); }

void SceneWidget::mouseDoubleClickEvent(QMouseEvent* event) { Press(event, true); }

void SceneWidget::mouseReleaseEvent(QMouseEvent* event) {
  const auto button = SceneButton(event->button());
  if (!button) return;
  if (*button == scene::MouseButton::Left) dragging_ = false;
  const QPointF at = ScenePoint(event);
  scene_.MouseRelease(*button, float(at.x()), float(at.y()));
  UpdateCursor();
}

void SceneWidget::mouseMoveEvent(QMouseEvent* event) {
  const QPointF at = ScenePoint(event);
  scene_.MouseMove(float(at.x()), float(at.y()));
  if (dragging_ && (event->buttons() & Qt::LeftButton)) {
    // Step by step from the cursor's own movement, so that a move the program makes during
    // the drag (the full panel opening 60 pixels further left) is kept.
    const QPoint cursor = event->globalPosition().toPoint();
    const QPoint delta = cursor - drag_cursor_;
    drag_cursor_ = cursor;
    if (!delta.isNull() && move_by) move_by(delta);
  }
  UpdateCursor();
}

// Coming onto the window is a movement over it. Qt drops a move to the place where it saw
// the cursor last, which is where the pointer comes back after leaving the window and
// moving elsewhere unseen, so the enter itself is passed on.
void SceneWidget::enterEvent(QEnterEvent* event) {
  const QPointF at = event->position() + QPointF(origin_);
  scene_.MouseMove(float(at.x()), float(at.y()));
  UpdateCursor();
}

void SceneWidget::leaveEvent(QEvent*) {
  scene_.MouseLeave();
  UpdateCursor();
}

void SceneWidget::UpdateCursor() {
  const scene::Element* hovered = scene_.Hovered();
  const bool hand = hovered && hovered->GetCursor() == scene::Cursor::HandPoint;
  if (hand == hand_cursor_) return;
  hand_cursor_ = hand;
  if (hand) {
    setCursor(Qt::PointingHandCursor);
  } else {
    unsetCursor();
  }
}

}  // namespace tavimora::qt
