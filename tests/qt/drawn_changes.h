#pragma once

#include <QCoreApplication>

#include "gui_test_app.h"
#include "platform/qt/scene_widget.h"

namespace tavimora::qt_testing {

// Lets a scene window draw the changes made so far: a change that follows the last drawing
// within a frame of the display waits for the next frame, and its shape is cut when it is
// painted. Whether it was drawn.
inline bool DrawChanges(qt::SceneWidget& widget) {
  const bool drawn = WaitFor([&] { return !widget.DrawPending(); });
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();  // the paint of the rest
  return drawn;
}

}  // namespace tavimora::qt_testing
