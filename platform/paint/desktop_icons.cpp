/*
 * Finds an icon as a square Picture, either by its theme name or by a MIME type worked out from a
 * path or an extension. The type lookups end in one helper that tries the theme and then draws a
 * page itself, while a lookup by name gives a null picture when the theme has nothing. Both share
 * the conversion from QIcon and keep the side within 1 to 1024.
 */
#include "platform/paint/desktop_icons.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QMimeDatabase>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "platform/paint/picture_qt.h"

namespace platform::paint {

namespace {

// A page with a folded corner, the colour saying what kind of content it holds.
Picture DrawPageIcon(const QMimeType& type, int side) {
  // The part before the slash picks the colour: "video/mp4" gives "video" and blue, while
  // "application/pdf" matches no case and keeps the grey.
  QString kind = type.name().section('/', 0, 0);
  QColor tint(0x8A, 0x8F, 0x99);
  if (kind == "video") tint = QColor(0x2F, 0x6F, 0xD0);
  else if (kind == "audio") tint = QColor(0x2E, 0x9E, 0x5B);
  else if (kind == "image") tint = QColor(0xE0, 0x8A, 0x1E);
  else if (kind == "text") tint = QColor(0x6B, 0x6B, 0x6B);
  QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // The shapes below are laid out on a 32 by 32 grid; at side 64 one unit is two pixels and the
  // 1.2 pen is 2.4 pixels wide.
  p.scale(side / 32.0, side / 32.0);
  QPainterPath page;
  page.moveTo(7, 3);
  page.lineTo(20, 3);
  page.lineTo(26, 9);
  page.lineTo(26, 29);
  page.lineTo(7, 29);
  page.closeSubpath();
  p.fillPath(page, Qt::white);
  p.setPen(QPen(tint.darker(130), 1.2));
  p.drawPath(page);
  QPainterPath fold;
  fold.moveTo(20, 3);
  fold.lineTo(20, 9);
  fold.lineTo(26, 9);
  p.drawPath(fold);
  p.fillRect(QRectF(10, 14, 13, 11), tint);
  p.end();
  return PictureFromQImage(image);
}

Picture FromIcon(const QIcon& icon, int side) {
  if (icon.isNull()) return Picture();
  QPixmap pixmap = icon.pixmap(side, side);
  if (pixmap.isNull()) return Picture();
  // QIcon may hand back a pixmap smaller than asked for, or larger on a high-density screen, so it
  // is brought to exactly side by side pixels.
  return PictureFromQImage(pixmap.toImage().scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

Picture ForType(const QMimeType& type, int side) {
  side = std::clamp(side, 1, 1024);
  // Theme icons need a running application with a platform theme.
  if (QGuiApplication::instance()) {
    for (const QString& name : {type.iconName(), type.genericIconName()}) {
      if (name.isEmpty() || !QIcon::hasThemeIcon(name)) continue;
      Picture picture = FromIcon(QIcon::fromTheme(name), side);
      if (!picture.IsNull()) return picture;
    }
  }
  return DrawPageIcon(type, side);
}

}  // namespace

Picture LoadThemeIcon(const char* name, int side) {
  if (!name || !*name || !QGuiApplication::instance()) return Picture();
  QString themeName = QString::fromUtf8(name);
  if (!QIcon::hasThemeIcon(themeName)) return Picture();
  return FromIcon(QIcon::fromTheme(themeName), std::clamp(side, 1, 1024));
}

Picture LoadFileTypeIcon(const char* path, int side) {
  if (!path || !*path) return Picture();
  QMimeDatabase database;
  QString file = QString::fromUtf8(path);
  QMimeType type = QFileInfo::exists(file) ? database.mimeTypeForFile(file)
                                            : database.mimeTypeForFile(file, QMimeDatabase::MatchExtension);
  return ForType(type, side);
}

Picture LoadExtensionIcon(const char* extension, int side) {
  if (!extension) return Picture();
  QMimeDatabase database;
  // A made-up name carries the extension into the matcher: "png" is looked up as "file.png".
  QMimeType type = database.mimeTypeForFile(QString("file.") + QString::fromUtf8(extension), QMimeDatabase::MatchExtension);
  return ForType(type, side);
}

}  // namespace platform::paint
