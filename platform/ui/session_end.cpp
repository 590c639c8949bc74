#include "platform/ui/session_end.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QSessionManager>

namespace platform::ui {

namespace {

class QuitFilter : public QObject {
public:
  explicit QuitFilter(std::function<void()>& onQuit) : onQuit_(onQuit) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != QCoreApplication::instance() || event->type() != QEvent::Quit)
      return false;
    if (onQuit_)
      onQuit_();
    return true;
  }

private:
  std::function<void()>& onQuit_;
};

}  // namespace

struct SessionEnd::Impl {
  std::function<void()> onSaveWork;
  std::function<void()> onQuit;
  std::unique_ptr<QuitFilter> filter;
  QMetaObject::Connection commit;
};

SessionEnd::SessionEnd(std::function<void()> onSaveWork, std::function<void()> onQuit)
    : impl_(std::make_unique<Impl>()) {
  impl_->onSaveWork = std::move(onSaveWork);
  impl_->onQuit = std::move(onQuit);
  auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (application == nullptr)
    return;
  impl_->filter = std::make_unique<QuitFilter>(impl_->onQuit);
  application->installEventFilter(impl_->filter.get());
  Impl* impl = impl_.get();
  // Direct: the session manager waits for the answer before the log-out goes on.
  impl_->commit = QObject::connect(
      application, &QGuiApplication::commitDataRequest, application,
      [impl](QSessionManager&) {
        if (impl->onSaveWork)
          impl->onSaveWork();
      },
      Qt::DirectConnection);
}

SessionEnd::~SessionEnd() {
  QObject::disconnect(impl_->commit);
  if (QCoreApplication* application = QCoreApplication::instance(); application != nullptr && impl_->filter)
    application->removeEventFilter(impl_->filter.get());
}

}  // namespace platform::ui
