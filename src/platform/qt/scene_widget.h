#pragma once

#include <QElapsedTimer>
#include <QPoint>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "platform/pointer_driver.h"
#include "platform/qt/scene_renderer.h"
#include "scene/scene.h"

namespace tavimora::qt {

// The Qt side of a scene window: paints the scene on a translucent background, feeds it the
// mouse, moves the window while the scene's background is dragged, and keeps the window's
// shape on what is drawn so that input elsewhere reaches the windows beneath.
class SceneWidget : public QWidget, private PointerWindow {
 public:
  SceneWidget(scene::Scene& scene, Qt::WindowFlags flags);
  ~SceneWidget() override;

  // Without a compositing manager a translucent pixel shows darkened; the shape keeps only
  // the pixels whose alpha is above this, which read as part of the artwork.
  static constexpr int kShapeThresholdWithoutCompositor = 96;

  // Moves the window; the drag goes through here too, so that the owner keeps the position.
  std::function<void(QPoint)> move_by;
  // Whether translucent pixels are blended by a compositing manager; without one the shape
  // is cut tighter, since half-transparent pixels would show as dark fringes. Asked each time
  // the window appears, not at every change: the answer is a round trip to the display.
  std::function<bool()> has_compositor;

  // Where the window's top-left corner lies in the scene. The window covers only the part of
  // its scene that is on the desktop (see QtWindow), so this is not always (0, 0).
  void SetSceneOrigin(QPoint origin);
  QPoint SceneOrigin() const { return origin_; }

  // Shows the window once its scene draws anything: a window with nothing to show gets no
  // native window and no paint until then.
  void ShowWhenDrawn();
  void HideWindow();
  bool ShowPending() const { return show_pending_; }

  // What was last cut as the window's shape, in window coordinates; empty while the window
  // has none (one the mouse passes through, where a compositor blends it).
  const QRegion& Shape() const { return shape_; }
  // Whether the progress bars' highlight is being animated.
  bool Animating() const { return animation_.isActive(); }

  // Changes are drawn at most once per frame of the display: a change that comes sooner
  // after the last drawing waits for the next frame, together with those that follow it.
  // The frame is the screen's refresh period unless set here (tests hold changes longer).
  void SetFrameInterval(std::optional<int> ms) { frame_interval_ms_ = ms; }
  // Whether a change waits to be drawn: for its frame, or for the paint that cuts its shape.
  bool DrawPending() const { return draw_pending_ || !outline_to_recut_.isEmpty(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ScheduleDraw();
  int FrameIntervalMs() const;
  void DrawDamage();
  void RecutFromPaint(const QRegion& painted);
  const QImage* PaintedBuffer();
  QRegion DrawnRegion(const QRect& area);
  void CutWholeShape();
  void ApplyShape();
  void UpdateAnimation(bool visible);
  void AnimationTick();
  void Press(QMouseEvent* event, bool double_click);
  void MoveWindowBy(Point delta) override;
  void ShowHandCursor(bool hand) override;
  QPointF ScenePoint(const QMouseEvent* event) const;

  scene::Scene& scene_;
  SceneRenderer renderer_;
  bool shape_stale_ = true;
  bool shaped_ = true;
  bool show_pending_ = false;
  int shape_threshold_ = 0;   // alpha above which a pixel takes the mouse
  QRegion scene_shape_;       // in scene coordinates
  QRegion outline_to_recut_;  // in scene coordinates, cut again at the next paint
  QRegion shape_;             // as set on the window
  QPoint origin_;
  PointerDriver pointer_{scene_, *this};
  bool draw_pending_ = false;
  QElapsedTimer last_draw_;
  QTimer next_frame_;
  std::optional<int> frame_interval_ms_;
  QTimer animation_;
  QElapsedTimer animation_clock_;
  std::vector<QRectF> animated_boxes_;
};

}  // namespace tavimora::qt
