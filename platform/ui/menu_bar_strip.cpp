#include "platform/ui/menu_bar_strip.h"

#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>

#include "platform/ui/event.h"
#include "platform/ui/menu.h"
#include "platform/ui/native_widgets.h"

namespace platform::ui {
namespace {

struct Strip {
  QPointer<QMenuBar> bar;
  Window* window = nullptr;
  std::vector<Menu*> menus;  // the menus the bar's entries stand for
};

Strip& TheStrip() {
  static Strip& strip = *new Strip;
  return strip;
}

QString TitleText(const std::string& title) {
  return QString::fromUtf8(title.data(), qsizetype(title.size())).replace('&', "&&");
}

void DeliverChoice(QAction* action) {
  int index = 0;
  Menu* owner = MenuOfAction(action, &index);
  uint32_t command = owner != nullptr ? owner->GetItemCommand(index) : 0;
  if (command == 0) return;
  QTimer::singleShot(0, [command] {
    Window* window = TheStrip().window;
    if (!Window::IsValid(window)) return;
    Event event(kEventClassCommand, kEventCommandProcess);
    event.SetCommand({kCommandFromMenu, command});
    window->Send(event);
  });
}

void Rebuild(Strip& strip) {
  strip.bar->clear();
  for (QMenu* old : strip.bar->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) old->deleteLater();
  strip.menus.clear();
  Menu& model = MenuBar();
  for (int index = 1; index <= model.GetItemCount(); ++index) {
    Menu* menu = model.GetItemSubmenu(index);
    if (menu == nullptr) continue;
    auto* widget = new QMenu(TitleText(model.GetItemText(index)), strip.bar);
    ConnectMenuWidget(widget, menu);
    // After the opening event above: what the program changed then is shown.
    QObject::connect(widget, &QMenu::aboutToShow, widget, [widget] {
      int unused = 0;
      Menu* shown = MenuOfAction(widget, &unused);
      for (QMenu* old : widget->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        old->deleteLater();
      widget->clear();
      if (Menu::IsValid(shown)) FillMenuItems(widget, shown);
    });
    widget->setEnabled(menu->IsEnabled() && model.IsEnabled());
    strip.bar->addMenu(widget);
    strip.menus.push_back(menu);
  }
}

}  // namespace

void ShowMenuBarIn(Window* window) {
  Strip& strip = TheStrip();
  if (strip.window == window && Window::IsValid(window) && strip.bar != nullptr)
    return RefreshMenuBar();
  if (Window::IsValid(strip.window)) {
    Rect content = strip.window->GetContentBounds();
    strip.window->GetNative().menuBar = nullptr;
    delete strip.bar.data();
    strip.window->SetContentBounds(content);
  } else {
    delete strip.bar.data();
  }
  strip.window = nullptr;
  if (!Window::IsValid(window)) return;
  Rect content = window->GetContentBounds();
  strip.bar = new QMenuBar(NativeWidget(window));
  strip.bar->setNativeMenuBar(false);
  QObject::connect(strip.bar, &QMenuBar::triggered, strip.bar, &DeliverChoice);
  strip.window = window;
  Rebuild(strip);
  strip.bar->setFixedHeight(strip.bar->sizeHint().height());
  strip.bar->show();
  window->GetNative().menuBar = strip.bar.data();
  window->SetContentBounds(content);
}

Window* GetMenuBarWindow() {
  Strip& strip = TheStrip();
  return Window::IsValid(strip.window) && strip.bar != nullptr ? strip.window : nullptr;
}

void RefreshMenuBar() {
  Strip& strip = TheStrip();
  if (strip.bar == nullptr || !Window::IsValid(strip.window)) return;
  Menu& model = MenuBar();
  std::vector<Menu*> now;
  std::vector<std::string> titles;
  for (int index = 1; index <= model.GetItemCount(); ++index) {
    if (Menu* menu = model.GetItemSubmenu(index)) {
      now.push_back(menu);
      titles.push_back(model.GetItemText(index));
    }
  }
  if (now != strip.menus) {
    Rebuild(strip);
    return;
  }
  QList<QAction*> actions = strip.bar->actions();
  for (int i = 0; i < actions.size() && i < int(now.size()); ++i) {
    actions[i]->setText(TitleText(titles[i]));
    actions[i]->setEnabled(now[i]->IsEnabled() && model.IsEnabled());
  }
}

}  // namespace platform::ui
