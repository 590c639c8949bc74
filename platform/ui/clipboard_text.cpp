/*
 * Reads and writes the desktop clipboard's text through Qt, fetching the clipboard anew on each
 * call; without one, reading gives false or an empty string and writing does nothing.
 */
#include "platform/ui/clipboard_text.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

namespace platform::ui {
namespace {

// Null unless the running application is a QGuiApplication, which Qt's clipboard needs.
QClipboard* Clipboard() {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr ? QGuiApplication::clipboard()
                                                                                  : nullptr;
}

}  // namespace

bool ClipboardHasText() {
  QClipboard* clipboard = Clipboard();
  const QMimeData* data = clipboard != nullptr ? clipboard->mimeData() : nullptr;
  // Rich text counts even when no plain text comes with it.
  return data != nullptr && (data->hasText() || data->hasFormat(QStringLiteral("text/rtf")) || data->hasHtml());
}

std::string GetClipboardText() {
  QClipboard* clipboard = Clipboard();
  return clipboard != nullptr ? clipboard->text().toStdString() : std::string();
}

void SetClipboardText(const std::string& text) {
  if (QClipboard* clipboard = Clipboard())
    clipboard->setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
}

}  // namespace platform::ui
