// Mock-ups: the pictures placed the way the program's windows place them (boxes in
// window pixels, each picture fitted into its box with its proportions kept and centred),
// over a desktop-like background, to check that sizes, gaps and text areas line up.
// Rendered at 2x. Placeholder texts stand in for the program's own.
#include <QDir>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>

namespace {

struct Scene {
    QPainter &p;
    QDir dir;
    QPointF origin;

    void pic(const char *name, double x, double y, double w, double h)
    {
        QSvgRenderer r(dir.filePath(QString::fromLatin1(name) + ".svg"));
        const QSizeF s = r.defaultSize();
        const double k = std::min({w / s.width(), h / s.height(), 1.0});
        const QSizeF d = s * k;
        r.render(&p, QRectF(origin + QPointF(x + (w - d.width()) / 2, y + (h - d.height()) / 2), d));
    }
    void text(const QString &t, double x, double y, double w, double h, int px, QColor c,
              Qt::Alignment a = Qt::AlignCenter)
    {
        QFont f("DejaVu Sans");
        f.setPixelSize(px);
        p.setFont(f);
        p.setPen(c);
        p.drawText(QRectF(origin + QPointF(x, y), QSizeF(w, h)), int(a) | Qt::TextDontClip, t);
    }
};

void miniPanel(Scene s, bool on)
{
    // Image2 at (9, 82), 291 x 99; its children relative to it.
    const double X = 9, Y = 82;
    s.pic(on ? "mini_panel_on" : "mini_panel_off", X, Y, 291, 99);
    s.pic("ball", X + 39, Y + 15, 60, 59);
    s.pic("chevron_left", X + 135, Y + 15, 18, 45);
    s.text("10%", X + 158, Y + 36, 50, 10, 14, QColor("#575757"));
    s.pic(on ? "filter_on" : "filter_off", X + 159, Y + 15, 48, 47);
    s.pic("chevron_right", X + 215, Y + 15, 20, 45);
    s.text(on ? "Filter on" : "Filter off", X + 145, Y + 66, 76, 11, 13, QColor("#575757"));
}

void fullPanel(Scene s, bool on, double level)
{
    s.origin += QPointF(90, -60);
    // Top bar Image3 at (-33, 85), 389 x 89, in Layout2.
    const double X = -33, Y = 85;
    s.pic(on ? "top_bar_on" : "top_bar_off", X, Y, 389, 89);
    s.pic("ball", X + 80, Y + 13, 67, 66);
    // Filled track (ProgressBar1) and thumb (TrackBar1).
    const QRectF track(s.origin + QPointF(X + 159, Y + 38), QSizeF(151, 12));
    QLinearGradient g(track.topLeft(), track.bottomLeft());
    g.setColorAt(0, QColor("#C1C1C1"));
    g.setColorAt(0.248, QColor("#DEDEDE"));
    g.setColorAt(0.836, QColor("#BEB7B7"));
    g.setColorAt(1, QColor("#DADADA"));
    s.p.setPen(QColor("#C7C7C7"));
    s.p.setBrush(g);
    s.p.drawRoundedRect(track, 2, 2);
    s.p.setPen(Qt::NoPen);
    s.p.setBrush(QColor("#75B1E5"));
    s.p.drawRect(QRectF(track.topLeft() + QPointF(1, 1), QSizeF((track.width() - 2) * level, 10)));
    const double cx = X + 147 + 7.5 + level * (163 - 15), cy = Y + 31 + 14.5;
    s.pic("thumb", cx - 21.5, cy - 20, 43, 40);
    // Options card Image4 at (-83, 83), 486 x 329; list at (113, 95) inside it.
    s.pic("card", -83, 83, 486, 329);
    const double LX = -83 + 113, LY = 83 + 95;
    s.text("Autostart", LX + 48, LY + 19, 74, 11, 14, QColor("#575757"));
    s.text("Exit", LX + 58, LY + 62, 184, 14, 14, QColor("#575757"), Qt::AlignLeft | Qt::AlignVCenter);
    s.pic(on ? "switch_on" : "switch_off", LX + 199, LY + 11, 43, 29);
    s.pic("start", LX + 11, LY + 7, 35, 35);
    s.pic("exit", LX + 14, LY + 54, 30, 30);
    s.text("More smart functions coming soon", LX + 26, LY + 181, 207, 23, 12, QColor("#51A9C8"));
    s.p.fillRect(QRectF(s.origin + QPointF(LX + 35, LY + 204 - 1), QSizeF(190, 1)), QColor("#E0DDDD"));
}

void levelDisplay(Scene s, int dial, const char *icon, const QString &word)
{
    s.pic("plate", 131, 172, 140, 136);
    s.text("23%", 131 + 24, 172 + 21, 76, 47, 25, QColor(120, 120, 120));
    s.text(word, 131 + 57, 172 + 68, 50, 50, 25, QColor(120, 120, 120));
    const double a = dial * 0.017453292366666668;
    s.pic(icon, 160 + std::floor(100 * std::sin(a)), 180 - std::floor(100 * std::cos(a)), 80, 70);
}

} // namespace

void writeMockups(const QDir &assets, const QDir &out)
{
    const int W = 1400, H = 900;
    QImage img(W * 2, H * 2, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(2, 2);
    // A desktop-like backdrop: a light half and a dark half with a coloured sweep.
    QLinearGradient bg(0, 0, W, H);
    bg.setColorAt(0, QColor("#e9edf2"));
    bg.setColorAt(0.45, QColor("#b8c6d6"));
    bg.setColorAt(0.55, QColor("#3b4a5e"));
    bg.setColorAt(1, QColor("#1f2733"));
    p.fillRect(QRect(0, 0, W, H), bg);
    p.fillRect(QRect(0, 0, 150, H), QColor("#ffffff"));
    Scene s{p, assets, {}};
    s.origin = {20, -60};
    miniPanel(s, true);
    s.origin = {20, 60};
    miniPanel(s, false);
    s.origin = {700, -60};
    miniPanel(s, true);
    s.origin = {700, 60};
    miniPanel(s, false);
    s.origin = {0, 250};
    fullPanel(s, true, 0.4);
    s.origin = {350, 250};
    fullPanel(s, false, 0.0);
    s.origin = {700, 250};
    fullPanel(s, true, 1.0);
    s.origin = {1000, -120};
    levelDisplay(s, -45, "sun", "Day");
    s.origin = {1000, 150};
    levelDisplay(s, 20, "sun_cloud", "Eve");
    s.origin = {1000, 420};
    levelDisplay(s, 100, "moon_stars", "Night");
    p.end();
    img.save(out.filePath("mockup.png"));
}
