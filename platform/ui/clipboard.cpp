/*
 * Reads and writes the system clipboard through Qt, as text or as bytes under a MIME type. Writing
 * several formats takes a fixed order: ClearClipboard takes ownership with an empty object, then
 * each PutClipboardData adds or replaces a format and publishes the whole set again. The set lives
 * in one process-wide OwnContent, and a put is refused once something else has replaced the
 * program's object.
 */
#include "platform/ui/clipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPointer>

#include <utility>

#include "platform/ui/pasteboard_types.h"

namespace platform::ui {
namespace {

// Qt's clipboard needs a QGuiApplication, so a console program, or one with no application object
// yet, gets null, which the callers test for.
QClipboard* Clipboard() {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr
             ? QGuiApplication::clipboard()
             : nullptr;
}

QByteArray Bytes(const std::string& text) {
  return QByteArray(text.data(), qsizetype(text.size()));
}

// What the program put since it last cleared the clipboard, in order, and the data object
// that carries it. The clipboard deletes that object once anyone else puts something, so
// the program owns the clipboard exactly while the object lives and is the clipboard's.
struct OwnContent {
  std::vector<std::pair<QString, QByteArray>> formats;
  QPointer<QMimeData> data;
};

OwnContent& Own() {
  static OwnContent& own = *new OwnContent;
  return own;
}

bool OwnsClipboard(QClipboard* clipboard) {
  return !Own().data.isNull() && clipboard->mimeData() == Own().data.data();
}

// The clipboard takes over the object it is given and deletes it when replaced, so each change
// builds a new one with every format: a second put publishes the first format again beside its
// own.
void PublishOwnContent(QClipboard* clipboard) {
  auto* data = new QMimeData;
  for (const auto& [mime, bytes] : Own().formats) data->setData(mime, bytes);
  Own().data = data;
  clipboard->setMimeData(data);
}

// A format put twice keeps its first place in the order and takes the new bytes.
void SetOwnFormat(const QString& mime, const QByteArray& bytes) {
  for (auto& format : Own().formats) {
    if (format.first == mime) {
      format.second = bytes;
      return;
    }
  }
  Own().formats.emplace_back(mime, bytes);
}

}  // namespace

bool ClipboardHasText() {
  QClipboard* clipboard = Clipboard();
  const QMimeData* data = clipboard != nullptr ? clipboard->mimeData() : nullptr;
  return data != nullptr &&
         (data->hasText() || data->hasFormat(QStringLiteral("text/rtf")) || data->hasHtml());
}

std::string GetClipboardText() {
  QClipboard* clipboard = Clipboard();
  return clipboard != nullptr ? clipboard->text().toStdString() : std::string();
}

// This replaces the clipboard's object without going through Own, so a PutClipboardData after it
// fails until ClearClipboard is called.
void SetClipboardText(const std::string& text) {
  if (QClipboard* clipboard = Clipboard())
    clipboard->setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
}

bool IsClipboardAvailable() { return Clipboard() != nullptr; }

std::vector<std::string> GetClipboardFormats() {
  std::vector<std::string> formats;
  QClipboard* clipboard = Clipboard();
  const QMimeData* data = clipboard != nullptr ? clipboard->mimeData() : nullptr;
  if (data != nullptr) {
    for (const QString& format : data->formats()) formats.push_back(format.toStdString());
  }
  return formats;
}

bool GetClipboardData(const std::string& mime, std::string& data) {
  QClipboard* clipboard = Clipboard();
  const QMimeData* content = clipboard != nullptr ? clipboard->mimeData() : nullptr;
  QString format = QString::fromStdString(mime);
  if (content == nullptr || !content->hasFormat(format)) return false;
  QByteArray bytes = content->data(format);
  // A format that is present but has no bytes counts as missing. data keeps its old content
  // whenever the result is false.
  if (bytes.isEmpty()) return false;
  data.assign(bytes.constData(), size_t(bytes.size()));
  return true;
}

bool ClearClipboard() {
  QClipboard* clipboard = Clipboard();
  if (clipboard == nullptr) return false;
  Own().formats.clear();
  PublishOwnContent(clipboard);
  return true;
}

bool PutClipboardData(const std::string& mime, const std::string& data) {
  QClipboard* clipboard = Clipboard();
  if (clipboard == nullptr || mime.empty() || !OwnsClipboard(clipboard)) return false;
  SetOwnFormat(QString::fromStdString(mime), Bytes(data));
  // Text of this pasteboard type is stored a second time under kMimeTypeText, so a program asking
  // for either name finds it.
  if (PasteboardTypeOfMimeType(mime) == kPasteboardTypeUtf8Text)
    SetOwnFormat(QString::fromLatin1(kMimeTypeText), Bytes(data));
  PublishOwnContent(clipboard);
  return true;
}

}  // namespace platform::ui
