// The artwork as the front end draws it: from the PNGs made at build time wherever the build
// foresaw the size, from the SVG at any other, and always at exactly the size asked for.

#include "platform/qt/picture_cache.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QResource>
#include <string>
#include <string_view>
#include <vector>

#include "../tools/preview_states.h"
#include "gui_test_app.h"
#include "platform/qt/png_picture.h"
#include "platform/qt/qt_tray_icon.h"
#include "platform/qt/scene_renderer.h"

namespace tavimora::qt {
namespace {

class PictureCacheTest : public ::testing::Test {
 protected:
  qt_testing::GuiApp app_;
  PictureCache pictures_;
};

TEST_F(PictureCacheTest, EveryAssetHasAPictureOfItsDrawingsOwnSize) {
  const QFileInfoList svgs = QDir(QStringLiteral(":/assets")).entryInfoList({"*.svg"});
  ASSERT_GT(svgs.size(), 10);
  for (const QFileInfo& svg : svgs) {
    const QString asset = svg.completeBaseName();
    SCOPED_TRACE(asset.toStdString());
    const QSize drawn_at = QImageReader(svg.filePath()).size();
    ASSERT_FALSE(drawn_at.isEmpty());
    EXPECT_EQ(pictures_.NaturalSize(asset), drawn_at);
    const QImage& picture = pictures_.Get(asset, drawn_at);
    EXPECT_EQ(picture.size(), drawn_at);
    EXPECT_EQ(picture.format(), QImage::Format_ARGB32_Premultiplied);
  }
  EXPECT_TRUE(pictures_.MissingRenditions().isEmpty());
}

TEST_F(PictureCacheTest, GivesExactlyTheSizeAskedForWithOrWithoutAPngMadeForIt) {
  struct Case {
    const char* asset;
    QSize size;
    bool made_at_build_time;
  };
  const Case cases[] = {
      {"ball", {60, 60}, true},    {"ball", {61, 61}, false},  // a display scale of its own
      {"ball", {200, 100}, false}, {"tray", {22, 22}, true},    {"tray", {64, 64}, true},
      {"card", {260, 329}, true},  {"card", {261, 330}, false},
  };
  for (const Case& c : cases) {
    const QString asset = QString::fromLatin1(c.asset);
    const QString name =
        QStringLiteral("%1 %2x%3").arg(asset).arg(c.size.width()).arg(c.size.height());
    SCOPED_TRACE(name.toStdString());
    const QImage& picture = pictures_.Get(asset, c.size);
    ASSERT_EQ(picture.size(), c.size);
    EXPECT_EQ(picture.format(), QImage::Format_ARGB32_Premultiplied);
    // The drawing itself, not an empty canvas: opaque in its middle, clear in a corner.
    EXPECT_EQ(qAlpha(picture.pixel(c.size.width() / 2, c.size.height() * 2 / 3)), 255);
    EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);
    EXPECT_EQ(pictures_.MissingRenditions().contains(name), !c.made_at_build_time);
  }
}

// A missing picture is said once, on the program's diagnostic output, with what to do.
TEST_F(PictureCacheTest, AMissingAssetIsLeftOutAndSaidOnce) {
  struct : DebugOutput {
    void Write(std::string_view line) override { lines.emplace_back(line); }
    std::vector<std::string> lines;
  } debug;
  PictureCache pictures(debug);
  EXPECT_TRUE(pictures.NaturalSize(QStringLiteral("no_such_picture")).isEmpty());
  EXPECT_TRUE(pictures.Get(QStringLiteral("no_such_picture"), QSize(10, 10)).isNull());
  EXPECT_TRUE(pictures.Get(QStringLiteral("ball"), QSize()).isNull());
  ASSERT_EQ(debug.lines.size(), 1u);
  EXPECT_EQ(debug.lines[0],
            "Tavimora: the picture \"no_such_picture\" is missing from the program's artwork; it "
            "is left out. Rebuild the program with assets/no_such_picture.svg in place.");
}

TEST(PngPicture, ReadsEveryEmbeddedPngAsQtsOwnReaderDoes) {
  qt_testing::EnsureGuiApp();
  const QFileInfoList pngs = QDir(QStringLiteral(":/pictures")).entryInfoList({"*.png"});
  ASSERT_GT(pngs.size(), 100);
  for (const QFileInfo& png : pngs) {
    SCOPED_TRACE(png.fileName().toStdString());
    const QByteArray bytes = QResource(png.filePath()).uncompressedData();
    const QImage expected =
        QImage(png.filePath()).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(PngSize(bytes), expected.size());
    EXPECT_EQ(DecodePng(bytes), expected);
  }
}

TEST(PngPicture, BytesThatAreNoPngGiveNothing) {
  const QByteArray ball = QResource(QStringLiteral(":/pictures/ball.png")).uncompressedData();
  for (const QByteArray& bytes :
       {QByteArray(), QByteArray("GIF89a not a picture"), ball.left(ball.size() / 2)}) {
    EXPECT_TRUE(DecodePng(bytes).isNull());
  }
  EXPECT_TRUE(PngSize(QByteArray("GIF89a")).isEmpty());
}

// A size the list of renditions lacks costs the SVG plugin's start and a softer or slower
// picture: every window state at the usual display scales, and the tray's sizes, must have
// theirs.
TEST(PictureRenditions, CoverEveryStateAtTheUsualScalesAndTheTraySizes) {
  qt_testing::EnsureGuiApp();
  QSet<QString> missing;
  for (double ratio : {1.0, 1.25, 1.5, 1.75, 2.0}) {
    SceneRenderer renderer;
    for (const std::string& state : preview::StateNames()) {
      preview::Program program;
      renderer.Render(*program.Apply(state), ratio);
    }
    missing += renderer.Pictures().MissingRenditions();
  }
  PictureCache tray;
  for (int side : kTrayIconSides) tray.Get(QStringLiteral("tray"), QSize(side, side));
  missing += tray.MissingRenditions();
  for (const QString& size : missing) {
    ADD_FAILURE() << "no PNG for \"" << size.toStdString()
                  << "\": add it to assets/picture_sizes.txt";
  }
}

}  // namespace
}  // namespace tavimora::qt
