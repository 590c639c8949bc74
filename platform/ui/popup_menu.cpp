#include "platform/ui/popup_menu.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QPointer>

namespace platform::ui {
namespace {

QPointer<QMenu>& ShownMenu() {
  static QPointer<QMenu>& menu = *new QPointer<QMenu>;
  return menu;
}

}  // namespace

uint32_t PopUpMenuAtPoint(const std::vector<PopupMenuItem>& items, Point screenPoint) {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr || ShownMenu())
    return 0;
  QMenu menu;
  for (const PopupMenuItem& item : items) {
    if (item.separator) {
      menu.addSeparator();
      continue;
    }
    QAction* action = menu.addAction(QString::fromStdString(item.text));
    action->setEnabled(item.enabled);
    action->setData(QVariant::fromValue<uint>(item.command));
  }
  ShownMenu() = &menu;
  QAction* chosen = menu.exec(QPoint(screenPoint.x, screenPoint.y));
  ShownMenu() = nullptr;
  return chosen != nullptr ? chosen->data().toUInt() : 0;
}

Point GetMouseScreenPosition() {
  QPoint position = QCursor::pos();
  return {position.x(), position.y()};
}

void CancelPopUpMenu() {
  if (QMenu* menu = ShownMenu())
    menu->close();
}

bool IsPopUpMenuShown() { return !ShownMenu().isNull(); }

}  // namespace platform::ui
