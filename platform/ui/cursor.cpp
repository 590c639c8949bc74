/*
 * Keeps the program's mouse cursor as one Qt override cursor, put up on the first change and
 * altered in place afterwards. The theme path turns a number into a Qt shape, the picture path
 * builds a pixmap, and both end in Show. gTheme remembers what was shown last, so it can be read
 * back without asking Qt.
 */
#include "platform/ui/cursor.h"

#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>

namespace platform::ui {
namespace {

int gTheme = kThemeArrowCursor;

Qt::CursorShape ShapeOfTheme(int theme) {
  switch (theme) {
    case kThemeCopyArrowCursor:
      return Qt::DragCopyCursor;
    case kThemeIBeamCursor:
      return Qt::IBeamCursor;
    case kThemeCrossCursor:
    case kThemePlusCursor:
      return Qt::CrossCursor;
    case kThemeWatchCursor:
      return Qt::WaitCursor;
    case kThemePointingHandCursor:
      return Qt::PointingHandCursor;
    case kThemeOpenHandCursor:
      return Qt::OpenHandCursor;
    case kThemeClosedHandCursor:
      return Qt::ClosedHandCursor;
    case kThemeResizeLeftRightCursor:
      return Qt::SplitHCursor;
    case kThemeNotAllowedCursor:
      return Qt::ForbiddenCursor;
    case kThemeResizeUpDownCursor:
      return Qt::SplitVCursor;
    default:
      return Qt::ArrowCursor;
  }
}

bool HaveApplication() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

// The program keeps at most one override cursor, changed in place.
void Show(const QCursor& cursor) {
  if (QGuiApplication::overrideCursor() != nullptr)
    QGuiApplication::changeOverrideCursor(cursor);
  else
    QGuiApplication::setOverrideCursor(cursor);
}

}  // namespace

void SetThemeCursor(int theme) {
  if (!HaveApplication())
    return;
  gTheme = theme;
  // With no override in place the arrow needs none; setting one would cover the cursors that
  // widgets choose for themselves.
  if (theme == kThemeArrowCursor && QGuiApplication::overrideCursor() == nullptr)
    return;
  Show(QCursor(ShapeOfTheme(theme)));
}

bool SetImageCursor(const ViewImage& image, int hotX, int hotY) {
  if (!HaveApplication() || image.IsEmpty())
    return false;
  // This image only borrows the caller's pixels, so copy() below gives the cursor data of its own.
  QImage picture(reinterpret_cast<const uchar*>(image.pixels.data()), image.width, image.height, image.width * 4,
                 QImage::Format_ARGB32);
  Show(QCursor(QPixmap::fromImage(picture.copy()), hotX, hotY));
  gTheme = -1;
  return true;
}

void RestoreArrowCursor() {
  gTheme = kThemeArrowCursor;
  if (!HaveApplication())
    return;
  // Qt stacks override cursors; the loop empties the stack, where SetThemeCursor would leave an
  // arrow override.
  while (QGuiApplication::overrideCursor() != nullptr)
    QGuiApplication::restoreOverrideCursor();
}

int GetCurrentThemeCursor() { return gTheme; }

}  // namespace platform::ui
