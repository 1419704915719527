// A window draws only what changed. Whatever the sequence of changes, its pixels are those of
// its scene drawn afresh and its shape is the one cut from the whole scene: a change that is
// left out of the damage would leave stale pixels or a stale shape behind. The shape is
// checked on every platform, with a compositor and without: on a display server, the shape
// over a change is cut from the pixels just painted into the window's buffer.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <functional>
#include <vector>

#include "../tools/preview_states.h"
#include "filter/level_conversions.h"
#include "drawn_changes.h"
#include "gui_test_app.h"
#include "platform/qt/alpha_region.h"
#include "platform/qt/qt_window.h"
#include "platform/qt/scene_renderer.h"

namespace tavimora::qt {
namespace {

struct Step {
  const char* what;
  std::function<void(TForm1&)> change;
};

class DamageDrawingTest : public ::testing::Test {
 protected:
  void SetUp() override { qt_testing::EnsureGuiApp(); }

  // Shows `scene` in a window at the screen's top-left corner, runs the steps and compares
  // after each one; once as blended by a compositor, once without one. The steps start from
  // the program's state as the last run left it.
  void Check(scene::Scene& scene, const std::vector<Step>& steps) {
    for (const bool compositor : {true, false}) {
      QtWindow window(scene, WindowOptions{"damage", int(scene.Width()), int(scene.Height())},
                      nullptr);
      window.Widget().has_compositor = [compositor] { return compositor; };
      const int threshold = compositor ? 0 : SceneWidget::kShapeThresholdWithoutCompositor;
      window.Show();
      ASSERT_TRUE(qt_testing::DrawChanges(window.Widget()));
      for (const Step& step : steps) {
        step.change(program_.Form1());
        ASSERT_TRUE(qt_testing::DrawChanges(window.Widget())) << step.what;
        // Reading a window's pixels back is what the offscreen platform offers: it keeps
        // the window's own buffer, into which only the damage is drawn.
        if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
          ExpectPaintedAfresh(window, scene, step.what);
        }
        ExpectShapedAfresh(window, scene, threshold, step.what);
      }
    }
  }

  static void ExpectPaintedAfresh(QtWindow& window, scene::Scene& scene, const char* what) {
    SceneWidget& widget = window.Widget();
    const QRect shown(widget.SceneOrigin(), widget.size());
    QImage drawn = QGuiApplication::primaryScreen()->grabWindow(widget.winId()).toImage();
    // The whole scene painted at once, the way the window paints into its buffer.
    QImage fresh(shown.size(), drawn.format());
    fresh.fill(Qt::transparent);
    {
      QPainter painter(&fresh);
      painter.translate(-shown.topLeft());
      SceneRenderer().Paint(painter, scene);
    }
    ASSERT_EQ(drawn.size(), fresh.size()) << what;
    // Only what lies in the window's shape is ever painted or seen. The bars' highlight
    // sweeps by the clock.
    QRegion compared = widget.Shape();
    for (const QRectF& bar : ShownProgressBarBoxes(scene)) {
      compared -= bar.toAlignedRect().translated(-shown.topLeft());
    }
    for (QImage* image : {&fresh, &drawn}) {
      QPainter painter(image);
      painter.setCompositionMode(QPainter::CompositionMode_Source);
      painter.setClipRegion(QRegion(image->rect()) - compared);
      painter.fillRect(image->rect(), Qt::transparent);
    }
    EXPECT_LE(qt_testing::MaxChannelDifference(drawn, fresh), qt_testing::kBlendRounding) << what;
  }

  static void ExpectShapedAfresh(QtWindow& window, scene::Scene& scene, int threshold,
                                 const char* what) {
    SceneWidget& widget = window.Widget();
    const QRect shown(widget.SceneOrigin(), widget.size());
    QRegion shape = AlphaRegion(SceneRenderer().Render(scene), threshold)
                        .translated(-shown.topLeft()) &
                    QRect(QPoint(), shown.size());
    if (shape.isEmpty()) shape = QRegion(-1, -1, 1, 1);
    const QRegion wrong = widget.Shape() ^ shape;
    EXPECT_TRUE(wrong.isEmpty()) << what << " (alpha above " << threshold
                                 << "): the shape is wrong within "
                                 << wrong.boundingRect().x() << "," << wrong.boundingRect().y()
                                 << " " << wrong.boundingRect().width() << "x"
                                 << wrong.boundingRect().height();
  }

  static void ShowLevel(TForm1& f, int level, bool label = true) {
    f.ShowLevelDisplay(level, LevelToDial(level), label);
  }

  preview::Program program_;
};

TEST_F(DamageDrawingTest, LevelDisplayThroughChangesOfLevelAndHiding) {
  Check(*program_.Form2().dxscn1,
        {
            {"first level", [](TForm1& f) { ShowLevel(f, 10); }},
            {"the icon moves on and changes picture", [](TForm1& f) { ShowLevel(f, 25); }},
            {"a step without the label", [](TForm1& f) { ShowLevel(f, 60, false); }},
            {"a burst of levels",
             [](TForm1& f) {
               for (int l = 61; l <= 90; ++l) ShowLevel(f, l);
             }},
            {"hidden after the wait", [](TForm1& f) { f.tmr6Timer(); }},
            {"shown again at the end", [](TForm1& f) { ShowLevel(f, 100); }},
        });
}

TEST_F(DamageDrawingTest, MainWindowThroughPanelsDialAndSwitches) {
  Check(*program_.Form1().dxScene1,
        {
            {"the mini panel slides out", [](TForm1& f) { f.dxScene1MouseMove(); }},
            {"the filter's off look", [](TForm1& f) { f.ShowFilterOffLook(); }},
            {"the full panel with the card",
             [](TForm1& f) { f.TrayIcon1MouseDown(scene::MouseButton::Right); }},
            {"the dial moves", [](TForm1& f) { f.TrackBar1->SetValue(LevelToDial(70)); }},
            {"the thumb glows", [](TForm1& f) { f.TrackBar1->SetThumbHovered(true); }},
            {"the glowing thumb moves back",
             [](TForm1& f) {
               for (int l = 69; l >= 5; --l) f.TrackBar1->SetValue(LevelToDial(l));
             }},
            {"the thumb stops glowing", [](TForm1& f) { f.TrackBar1->SetThumbHovered(false); }},
            {"the start switch turns off", [](TForm1& f) { f.vxswtchSwitch7->SetChecked(false); }},
        });
}

}  // namespace
}  // namespace tavimora::qt
