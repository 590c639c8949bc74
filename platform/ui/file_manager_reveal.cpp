/*
 * Turns a path into a file address and asks the desktop's file manager over D-Bus to select it,
 * falling back to opening the containing folder. The reply is handled later from the main loop, so
 * the caller returns at once. Two replaceable functions, empty by default, take the place of the
 * bus call and the folder opening.
 */
#include "platform/ui/file_manager_reveal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace platform::ui {
namespace {

std::function<bool(const std::string&)>& ShowItemsCall() {
  static std::function<bool(const std::string&)> call;
  return call;
}

std::function<void(const std::string&)>& OpenFolderCall() {
  static std::function<void(const std::string&)> call;
  return call;
}

QUrl FolderOf(const QString& path) { return QUrl::fromLocalFile(QFileInfo(path).absolutePath()); }

void OpenFolder(const QUrl& folder) {
  if (OpenFolderCall()) {
    OpenFolderCall()(folder.toString(QUrl::FullyEncoded).toStdString());
    return;
  }
  QDesktopServices::openUrl(folder);
}

}  // namespace

void RevealInFileManager(const std::string& path) {
  const QString file = QString::fromStdString(path);
  const QUrl uri = QUrl::fromLocalFile(file);
  const QUrl folder = FolderOf(file);
  if (ShowItemsCall()) {
    if (!ShowItemsCall()(uri.toString(QUrl::FullyEncoded).toStdString())) OpenFolder(folder);
    return;
  }
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    OpenFolder(folder);
    return;
  }
  QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.FileManager1",
                                                     "/org/freedesktop/FileManager1",
                                                     "org.freedesktop.FileManager1", "ShowItems");
  // ShowItems takes a list of addresses and a startup id, which is left empty here.
  call << QStringList{uri.toString(QUrl::FullyEncoded)} << QString();
  // Asynchronous: a file manager that is slow to start must not hold up the windows.
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000));
  // The folder is captured by value because this function has returned by the time the reply
  // arrives.
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished,
                   [folder](QDBusPendingCallWatcher* done) {
                     // A missing service, an error reply and no answer within 5000 ms all end up
                     // here.
                     if (done->isError()) OpenFolder(folder);
                     // The watcher is still emitting its signal, so it is deleted later from the
                     // event loop.
                     done->deleteLater();
                   });
}

namespace test {
void SetShowItemsCall(std::function<bool(const std::string& uri)> call) {
  ShowItemsCall() = std::move(call);
}
void SetOpenFolderCall(std::function<void(const std::string& uri)> call) {
  OpenFolderCall() = std::move(call);
}
}  // namespace test

}  // namespace platform::ui
