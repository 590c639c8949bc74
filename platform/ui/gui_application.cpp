#include "platform/ui/gui_application.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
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
  // Every menu bar asks for its overflow button's picture when it is made; the desktop's
  // icon theme takes milliseconds to search for it at start, so the chevron is drawn here.
  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override {
    if (icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton)
      return Chevron(icon == SP_ToolBarVerticalExtensionButton);
    return QProxyStyle::standardIcon(icon, option, widget);
  }

private:
  static QIcon Chevron(bool down) {
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(80, 80, 80), 1.5));
    for (double at : {4.5, 9.0}) {
      const QPointF tip = down ? QPointF(8, at + 3) : QPointF(at + 3, 8);
      const QPointF a = down ? QPointF(4, at) : QPointF(at, 4), b = down ? QPointF(12, at) : QPointF(at, 12);
      painter.drawLine(a, tip);
      painter.drawLine(b, tip);
    }
    return QIcon(picture);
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
