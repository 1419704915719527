#include "platform/qt/font_resolution.h"

#include <QFontDatabase>
#include <QHash>

namespace tavimora::qt {

namespace {

// In the order we would rather see them; the first installed one wins.
const char* const kCjkFallbacks[] = {"WenQuanYi Micro Hei", "Noto Sans CJK SC"};

bool IsInstalled(const QString& family) {
  return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

QString Resolve(const QString& designed) {
  if (!designed.isEmpty() && IsInstalled(designed)) return designed;
  for (const char* fallback : kCjkFallbacks) {
    if (IsInstalled(QString::fromLatin1(fallback))) return QString::fromLatin1(fallback);
  }
  return designed;  // let Qt's own substitution do what it can
}

}  // namespace

QString ResolveFontFamily(const std::string& designed_family) {
  // The font database is asked once per family: texts are drawn on every repaint.
  static QHash<QString, QString> resolved;
  const QString designed = QString::fromStdString(designed_family);
  auto found = resolved.constFind(designed);
  if (found != resolved.constEnd()) return *found;
  return *resolved.insert(designed, Resolve(designed));
}

}  // namespace tavimora::qt
