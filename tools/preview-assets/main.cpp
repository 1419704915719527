// preview-assets: renders every SVG of an asset folder with Qt's own SVG renderer,
// the one the Linux program draws sizes with that the build made no PNG for, and writes
// PNG previews:
//   <out>/<name>.png      at the stored size (1x)
//   <out>/<name>@2x.png   at twice the stored size
//   <out>/<name>@16.png   fitted into 16 x 16 (how a tiny icon reads)
//   <out>/sheet.png       all pictures at 1x on a light checkerboard, a dark and a
//                         mid-grey background, to judge transparency and shadows
// It exits non-zero when a file fails to load, when the renderer prints any warning
// (unsupported elements or attributes), or when a viewBox does not match width/height.
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

static int g_warnings = 0;

static void onMessage(QtMsgType type, const QMessageLogContext &, const QString &msg)
{
    if (msg.startsWith(QLatin1String("QStandardPaths:")))
        return; // environment noise of the offscreen platform, not about the pictures
    if (type != QtDebugMsg && type != QtInfoMsg) {
        ++g_warnings;
        std::fprintf(stderr, "warning: %s\n", qPrintable(msg));
    }
}

static QImage render(QSvgRenderer &r, QSize size)
{
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    r.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
    return img;
}

static void checker(QPainter &p, const QRect &rect)
{
    const int c = 8;
    for (int y = rect.top(); y < rect.bottom(); y += c)
        for (int x = rect.left(); x < rect.right(); x += c)
            p.fillRect(QRect(x, y, c, c).intersected(rect),
                       ((x / c + y / c) % 2) ? QColor(235, 235, 235) : QColor(255, 255, 255));
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen"
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    qInstallMessageHandler(onMessage);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <asset-dir> <out-dir>\n", argv[0]);
        return 2;
    }
    QDir in(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(QString::fromLocal8Bit(argv[2]));
    QDir out(QString::fromLocal8Bit(argv[2]));
    const QStringList files = in.entryList({"*.svg"}, QDir::Files, QDir::Name);
    int failures = 0;
    QList<QImage> images;
    QStringList names;
    for (const QString &f : files) {
        const int before = g_warnings;
        QSvgRenderer r(in.filePath(f));
        const QString name = QFileInfo(f).completeBaseName();
        if (!r.isValid()) {
            std::fprintf(stderr, "%s: failed to load\n", qPrintable(f));
            ++failures;
            continue;
        }
        const QSize size = r.defaultSize();
        const QRectF vb = r.viewBoxF();
        if (vb.topLeft() != QPointF(0, 0) || vb.size() != QSizeF(size)) {
            std::fprintf(stderr, "%s: viewBox %gx%g does not match size %dx%d\n", qPrintable(f),
                         vb.width(), vb.height(), size.width(), size.height());
            ++failures;
        }
        QImage one = render(r, size);
        one.save(out.filePath(name + ".png"));
        render(r, size * 2).save(out.filePath(name + "@2x.png"));
        const QSize tiny = size.scaled(16, 16, Qt::KeepAspectRatio);
        render(r, tiny).save(out.filePath(name + "@16.png"));
        images << one;
        names << name;
        std::printf("%-16s %4dx%-4d%s\n", qPrintable(name), size.width(), size.height(),
                    g_warnings > before ? "  (warnings)" : "");
        if (g_warnings > before)
            ++failures;
    }
    // Contact sheet: three rows of backgrounds, pictures side by side, wrapped at 1600 px.
    const int pad = 12, maxW = 1600;
    QList<QPoint> pos;
    int x = pad, y = pad, rowH = 0;
    for (const QImage &img : images) {
        if (x + img.width() + pad > maxW) {
            x = pad;
            y += rowH + pad;
            rowH = 0;
        }
        pos << QPoint(x, y);
        x += img.width() + pad;
        rowH = std::max(rowH, img.height());
    }
    const int bandH = y + rowH + pad;
    QImage sheet(maxW, bandH * 3, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&sheet);
    checker(p, QRect(0, 0, maxW, bandH));
    p.fillRect(QRect(0, bandH, maxW, bandH), QColor(40, 44, 52));
    p.fillRect(QRect(0, 2 * bandH, maxW, bandH), QColor(128, 128, 128));
    for (int band = 0; band < 3; ++band)
        for (int i = 0; i < images.size(); ++i)
            p.drawImage(pos[i] + QPoint(0, band * bandH), images[i]);
    p.end();
    sheet.save(out.filePath("sheet.png"));
    if (failures)
        std::fprintf(stderr, "%d problem(s)\n", failures);
    return failures ? 1 : 0;
}
