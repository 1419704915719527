#pragma once

#include <QHash>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <vector>

#include "platform/qt/picture_cache.h"
#include "scene/scene.h"

class QPainter;

namespace tavimora::qt {

// Draws a scene with QPainter: only shown elements, siblings in order, children over their
// parent. Keeps the rendered artwork between repaints.
class SceneRenderer {
 public:
  // `highlight_ms` is how long the progress bars' highlight has been sweeping. Only elements
  // whose drawing meets `area` (scene coordinates; a null rectangle for all) are drawn: the
  // caller clips the painter to it.
  void Paint(QPainter& painter, scene::Scene& scene, qint64 highlight_ms = 0,
             const QRect& area = QRect());

  // The whole scene on a transparent image of its size times `device_pixel_ratio`.
  QImage Render(scene::Scene& scene, double device_pixel_ratio = 1, qint64 highlight_ms = 0);
  // The part `area` of the scene (scene coordinates), pixel for pixel as in the whole.
  QImage RenderArea(scene::Scene& scene, const QRect& area, double device_pixel_ratio = 1,
                    qint64 highlight_ms = 0);

  // The artwork as drawn so far.
  const PictureCache& Pictures() const { return pictures_; }

 private:
  void PaintElement(QPainter& painter, const scene::Element& element, QPointF origin);
  void PaintOwn(QPainter& painter, const scene::Image& image);
  void PaintOwn(QPainter& painter, const scene::Text& text);
  void PaintOwn(QPainter& painter, const scene::TrackBar& bar);
  void PaintOwn(QPainter& painter, const scene::ProgressBar& bar);
  void PaintOwn(QPainter& painter, const scene::Rectangle& rectangle);
  void PaintPicture(QPainter& painter, const QString& asset, QRectF box);
  // Draws `image` into `box`, which it was made for at the device's pixel ratio.
  void DrawMadeFor(QPainter& painter, const QImage& image, const QRectF& box);

  PictureCache pictures_;
  QHash<quint64, QImage> thumb_glows_;  // by the thumb's device pixel size, w << 32 | h
  double device_pixel_ratio_ = 1;
  qint64 highlight_ms_ = 0;
  QRect area_;  // what is being drawn, in scene coordinates; null for everything
};

// The boxes, in scene coordinates, of the progress bars that are shown now: the only parts
// of a scene that move without a change of the scene.
std::vector<QRectF> ShownProgressBarBoxes(scene::Scene& scene);

}  // namespace tavimora::qt
