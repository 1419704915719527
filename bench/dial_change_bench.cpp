// One change of level on the real front end: a mouse move over the dial of the open full
// panel, through the program, to the ramp handed to the display and both windows repainted
// and taken in by the X server. The anchor is the raw ramp upload, timed in turns with it so
// that both see the same load; x_raw is the ratio of their medians. Run under
// tests/with-xvfb.
#include <benchmark/benchmark.h>
#include <time.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QWidget>
#include <cstdlib>
#include <vector>

#include "platform/linux/x11_display_gamma.h"
#include "platform/qt/qt_window_system.h"
#include "platform/qt/scene_widget.h"
#include "platform/sim/sim_platform.h"
#include "ui/forms.h"
#include "ui/unit1_layout.h"

// Last: Xlib's macros would otherwise rewrite names in the headers above.
#include "bench_anchors.h"

namespace tavimora {
namespace {

// Lets Qt take the burst of changes, paint, and send the pictures; then waits until the X
// server has dealt with all of it.
void Settle() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 != nullptr) XSync(x11->display(), False);
}

// The program on the in-memory platform, but for its windows (Qt on the X server) and the
// display's ramp (RandR): what a change of level touches.
struct FrontEnd {
  FrontEnd() {
    CreateForms(platform, forms);
    forms.form1->Show();
    sim.clock.Advance(2000);  // the fade-in is over
    forms.form1->ShowPanelRequest();
    Settle();
  }

  sim::SimPlatform sim;
  linux_platform::X11DisplayGamma gamma{sim.debug};
  qt::QtWindowSystem windows;
  Platform platform{gamma,     sim.ramp_keeper, sim.settings, sim.autostart, sim.debug,
                    sim.clock, windows,         sim.errors,   sim.process,   sim.http,
                    sim.guids, sim.os_version,  sim.prompt,   sim.worker,    sim.wall_clock};
  Forms forms;
};

QWidget* TopLevel(const char* title) {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->windowTitle() == QLatin1String(title)) return widget;
  }
  return nullptr;
}

// Counts the paints a window receives and the pixels they cover.
class PaintCounter : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::Paint) return false;
    ++paints;
    for (const QRect& rect : static_cast<QPaintEvent*>(event)->region()) {
      pixels += static_cast<double>(rect.width()) * rect.height();
    }
    return false;
  }
  int paints = 0;
  double pixels = 0;
};

double ProcessCpuMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return now.tv_sec * 1e6 + now.tv_nsec / 1e3;
}

void BM_DialChangeToRampAndRepaintVsRawUpload_X11(benchmark::State& state) {
  FrontEnd front;
  RawUpload raw;
  QWidget* form1 = TopLevel(kForm1Caption);
  QWidget* form2 = TopLevel("Form2");
  if (!front.gamma.Connected() || !raw.Ready() || form1 == nullptr) {
    state.SkipWithError("needs an X display with gamma curves: run under tests/with-xvfb");
    return;
  }
  // Every change here is drawn, as the first one after a frame is: this is the cost of one
  // change drawn. How many a drag draws is up to the display's frames (bench/drawing_bench.sh).
  for (QWidget* window : {form1, form2}) {
    if (window != nullptr) static_cast<qt::SceneWidget*>(window)->SetFrameInterval(0);
  }
  PaintCounter main_paints, level_paints;
  form1->installEventFilter(&main_paints);
  if (form2 != nullptr) form2->installEventFilter(&level_paints);
  TForm1& form = *front.forms.form1;
  const scene::TrackBar& dial = *form.TrackBar1;
  const float y = dial.SceneY() + dial.Height() / 2;
  const float left = dial.SceneX() + dial.ThumbWidth() / 2;
  const float right = dial.SceneX() + dial.Width() - dial.ThumbWidth() / 2;
  // The window may cover only part of its scene (see QtWindow).
  const QPoint scene_origin = static_cast<qt::SceneWidget*>(form1)->SceneOrigin();
  auto send = [&](QEvent::Type type, float x, Qt::MouseButton button, Qt::MouseButtons held) {
    const QPointF at = QPointF(x, y) - QPointF(scene_origin);
    QMouseEvent event(type, at, at, form1->mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(form1, &event);
  };
  send(QEvent::MouseButtonPress, left, Qt::LeftButton, Qt::LeftButton);
  Settle();

  TurnTimes times(2);
  std::vector<double> cpu_us;
  // A drag sweeps the dial three pixels at a time, back and forth, as a hand does.
  float x = left;
  float step = 3;
  main_paints.paints = level_paints.paints = 0;
  main_paints.pixels = level_paints.pixels = 0;
  for (auto _ : state) {
    if (x + step > right || x + step < left) step = -step;
    x += step;
    const double cpu_start = ProcessCpuMicroseconds();
    times.Time(0, [&] {
      send(QEvent::MouseMove, x, Qt::NoButton, Qt::LeftButton);
      Settle();
    });
    cpu_us.push_back(ProcessCpuMicroseconds() - cpu_start);
    times.TimeEach(1, 10, [&] {
      for (int i = 0; i < 10; ++i) raw.Upload();
    });
  }
  send(QEvent::MouseButtonRelease, x, Qt::LeftButton, Qt::NoButton);
  Settle();
  const double change = times.MedianMicroseconds(0);
  const double anchor = times.MedianMicroseconds(1);
  state.counters["change_us"] = change;
  state.counters["program_cpu_us"] = Median(cpu_us);
  state.counters["raw_us"] = anchor;
  state.counters["x_raw"] = change / anchor;
  const double changes = static_cast<double>(state.iterations());
  state.counters["main_paints_per_change"] = main_paints.paints / changes;
  state.counters["level_paints_per_change"] = level_paints.paints / changes;
  state.counters["main_pixels_per_change"] = main_paints.pixels / changes;
  state.counters["level_pixels_per_change"] = level_paints.pixels / changes;
  front.forms.form1->RestoreGamma();
}
BENCHMARK(BM_DialChangeToRampAndRepaintVsRawUpload_X11)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tavimora

int main(int argc, char** argv) {
  if (std::getenv("DISPLAY") == nullptr) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
