#include "platform/ui/gui_application.h"

#include <QApplication>
#include <QIcon>
#include <QProxyStyle>

#include "platform/main_queue/main_queue.h"
#include "platform/ui/native_widgets.h"
#include "platform/ui/window.h"

namespace platform::ui {

namespace {

// Help tags show after the mouse rests 750 ms on a view; the rest is the desktop's style.
class HelpTagStyle : public QProxyStyle {
public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* answer) const override {
    if (hint == SH_ToolTip_WakeUpDelay)
      return 750;
    return QProxyStyle::styleHint(hint, option, widget, answer);
  }
};

}  // namespace

struct GuiApplication::Impl {
  Impl(int& argc, char** argv) : app(argc, argv) {}
  QApplication app;
};

GuiApplication::GuiApplication(int& argc, char** argv) : impl_(std::make_unique<Impl>(argc, argv)) {
  // Closing windows is the program's decision, never a reason to end the loop by itself.
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setStyle(new HelpTagStyle);
  main_queue::OpenMainQueue();
  InstallInputFilter();
}

GuiApplication::~GuiApplication() {
  main_queue::CloseMainQueue();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int GuiApplication::Exec() { return QApplication::exec(); }

void GuiApplication::Quit(int code) { QCoreApplication::exit(code); }

void GuiApplication::SetIcon(const char* pictureFile) {
  QApplication::setWindowIcon(QIcon(QString::fromUtf8(pictureFile)));
}

bool GuiApplication::IsForeground() { return QGuiApplication::applicationState() == Qt::ApplicationActive; }

void GuiApplication::BringToForeground() {
  if (Window* front = Window::GetFrontWindow())
    front->Select();
}

}  // namespace platform::ui
