// tavimora-render: draws the program's windows in named states into PNG files, without a
// display, to look at the artwork and the layout together.
//
//   tavimora-render [--checkerboard] [--scale F] <out-dir> [state...]
//
// Without states it draws them all. The PNGs keep the windows' transparency; with
// --checkerboard they are laid over a grey checkerboard instead, which shows what is
// translucent.

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/qt/scene_renderer.h"
#include "preview_states.h"

namespace {

QImage OverCheckerboard(const QImage& image) {
  QImage board(image.size(), QImage::Format_ARGB32_Premultiplied);
  board.setDevicePixelRatio(image.devicePixelRatio());
  QPainter painter(&board);
  constexpr int kCell = 8;
  for (int y = 0; y < board.height(); y += kCell) {
    for (int x = 0; x < board.width(); x += kCell) {
      const bool dark = ((x + y) / kCell) % 2;
      painter.fillRect(QRectF(x / image.devicePixelRatio(), y / image.devicePixelRatio(),
                              kCell / image.devicePixelRatio(), kCell / image.devicePixelRatio()),
                       dark ? QColor(150, 150, 150) : QColor(190, 190, 190));
    }
  }
  painter.drawImage(QPointF(0, 0), image);
  return board;
}

int Usage() {
  std::fprintf(stderr,
               "usage: tavimora-render [--checkerboard] [--scale F] <out-dir> [state...]\n"
               "states:");
  for (const std::string& name : tavimora::preview::StateNames()) {
    std::fprintf(stderr, " %s", name.c_str());
  }
  std::fprintf(stderr, "\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);

  bool checkerboard = false;
  double scale = 1;
  QString out_dir;
  std::vector<std::string> states;
  const QStringList args = app.arguments().mid(1);
  for (int i = 0; i < args.size(); ++i) {
    if (args[i] == "--checkerboard") {
      checkerboard = true;
    } else if (args[i] == "--scale" && i + 1 < args.size()) {
      scale = args[++i].toDouble();
      if (scale <= 0) return Usage();
    } else if (args[i].startsWith("-")) {
      return Usage();
    } else if (out_dir.isEmpty()) {
      out_dir = args[i];
    } else {
      states.push_back(args[i].toStdString());
    }
  }
  if (out_dir.isEmpty()) return Usage();
  if (states.empty()) states = tavimora::preview::StateNames();
  if (!QDir().mkpath(out_dir)) {
    std::fprintf(stderr, "tavimora-render: cannot create the folder %s; check the path and "
                 "its permissions.\n", qPrintable(out_dir));
    return 1;
  }

  tavimora::qt::SceneRenderer renderer;
  for (const std::string& state : states) {
    tavimora::preview::Program program;  // each state from a fresh start
    tavimora::scene::Scene* scene = program.Apply(state);
    if (!scene) {
      std::fprintf(stderr, "tavimora-render: unknown state \"%s\".\n", state.c_str());
      return Usage();
    }
    QImage image = renderer.Render(*scene, scale);
    if (checkerboard) image = OverCheckerboard(image);
    const QString path = QDir(out_dir).filePath(QString::fromStdString(state) + ".png");
    if (!image.save(path)) {
      std::fprintf(stderr, "tavimora-render: cannot write %s; check that the folder is "
                   "writable and the disk not full.\n", qPrintable(path));
      return 1;
    }
    std::printf("%s\n", qPrintable(path));
  }
  return 0;
}
