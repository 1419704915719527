#pragma once

#include <QCoreApplication>

#include "gui_test_app.h"
#include "platform/qt/scene_widget.h"

namespace tavimora::qt_testing {

// Lets a scene window draw the changes made so far. A change that follows the last drawing
// within a frame of the display waits for the next frame, so the wait comes first; then the
// event loop takes the drawing's update request and paints. Whether it was drawn.
inline bool DrawChanges(qt::SceneWidget& widget) {
  QCoreApplication::processEvents();
  const bool drawn = WaitFor([&] { return !widget.DrawPending(); });
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  return drawn;
}

}  // namespace tavimora::qt_testing
