/*
 * Shows menus as a QMenuBar inside a window: one strip for the application's bar, which moves from
 * window to window, and further strips for windows with a bar of their own. Attach builds the bar
 * and Detach removes it, both keeping the window's content bounds. Refresh compares the model with
 * what the bar shows, and rebuilds it only when the list of menus differs. A menu's items are
 * filled in each time it opens, and a chosen command is sent to the strip's window.
 */
#include "platform/ui/menu_bar_strip.h"

#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <vector>

#include "platform/ui/event.h"
#include "platform/ui/menu.h"
#include "platform/ui/native_widgets.h"

namespace platform::ui {
namespace {

struct Strip {
  // A child of the window's widget, so Qt deletes it with that widget and the pointer turns null;
  // hence the tests for null beside those of the window.
  QPointer<QMenuBar> bar;
  Window* window = nullptr;
  Menu* model = nullptr;     // null: the application's bar
  std::vector<Menu*> menus;  // the menus the bar's entries stand for
};

Strip& TheStrip() {
  static Strip& strip = *new Strip;
  return strip;
}

// The strips of windows with bars of their own; a strip lives as long as the program.
std::vector<Strip*>& OwnStrips() {
  static std::vector<Strip*>& strips = *new std::vector<Strip*>;
  return strips;
}

Menu& ModelOf(const Strip& strip) { return strip.model != nullptr ? *strip.model : MenuBar(); }
// The application's bar may be disabled as a whole; a window's own bar follows its menus.
bool BarEnabled(const Strip& strip) { return strip.model != nullptr || MenuBar().IsEnabled(); }

QString TitleText(const std::string& title) {
  return QString::fromUtf8(title.data(), qsizetype(title.size())).replace('&', "&&");
}

void DeliverChoice(Strip* strip, QAction* action) {
  int index = 0;
  Menu* owner = MenuOfAction(action, &index);
  uint32_t command = owner != nullptr ? owner->GetItemCommand(index) : 0;
  if (command == 0) return;
  Window* target = strip->window;
  // Sent from a later turn of the event loop, when Qt is done with the click. The window and the
  // number are captured rather than the action, which may be deleted by then, and the window is
  // checked again because it may have gone meanwhile.
  QTimer::singleShot(0, [target, command] {
    if (!Window::IsValid(target)) return;
    Event event(kEventClassCommand, kEventCommandProcess);
    event.SetCommand({kCommandFromMenu, command});
    target->Send(event);
  });
}

void Rebuild(Strip& strip) {
  strip.bar->clear();
  // QMenuBar::clear removes the entries but not the QMenus behind them. They are deleted later,
  // not at once, as this may run inside a signal from one of them.
  for (QMenu* old : strip.bar->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) old->deleteLater();
  strip.menus.clear();
  Menu& model = ModelOf(strip);
  for (int index = 1; index <= model.GetItemCount(); ++index) {
    Menu* menu = model.GetItemSubmenu(index);
    // Items without a live submenu get no entry. Refresh skips the same ones, so entry i of the
    // bar, strip.menus[i] and its own list stay in step.
    if (menu == nullptr) continue;
    auto* widget = new QMenu(TitleText(model.GetItemText(index)), strip.bar);
    // Must come before the connection below: Qt calls slots in the order they were connected, and
    // the refill has to follow the opening event.
    ConnectMenuWidget(widget, menu);
    // After the opening event above: what the program changed then is shown.
    QObject::connect(widget, &QMenu::aboutToShow, widget, [widget] {
      int unused = 0;
      // Looked up anew, as a handler of the opening event may have disposed of the menu; the
      // widget then stays empty.
      Menu* shown = MenuOfAction(widget, &unused);
      for (QMenu* old : widget->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        old->deleteLater();
      widget->clear();
      if (Menu::IsValid(shown)) FillMenuItems(widget, shown);
    });
    widget->setEnabled(menu->IsEnabled() && BarEnabled(strip));
    strip.bar->addMenu(widget);
    strip.menus.push_back(menu);
  }
}

void Refresh(Strip& strip) {
  if (strip.bar == nullptr || !Window::IsValid(strip.window)) return;
  Menu& model = ModelOf(strip);
  std::vector<Menu*> now;
  std::vector<std::string> titles;
  for (int index = 1; index <= model.GetItemCount(); ++index) {
    if (Menu* menu = model.GetItemSubmenu(index)) {
      now.push_back(menu);
      titles.push_back(model.GetItemText(index));
    }
  }
  // With the same menus in the same order the widgets are kept and just titles and enabled states
  // are updated, so a refresh does not destroy a menu that is open.
  if (now != strip.menus) {
    Rebuild(strip);
    return;
  }
  QList<QAction*> actions = strip.bar->actions();
  for (int i = 0; i < actions.size() && i < int(now.size()); ++i) {
    actions[i]->setText(TitleText(titles[i]));
    actions[i]->setEnabled(now[i]->IsEnabled() && BarEnabled(strip));
  }
}

// Takes the strip's bar away from its window, which keeps its content's place and size.
void Detach(Strip& strip) {
  if (Window::IsValid(strip.window)) {
    Rect content = strip.window->GetContentBounds();
    // Cleared before the bar is deleted, so the window holds no pointer to a dead widget when its
    // bounds are set.
    strip.window->GetNative().menuBar = nullptr;
    delete strip.bar.data();
    strip.window->SetContentBounds(content);
  } else {
    delete strip.bar.data();
  }
  strip.window = nullptr;
}

void Attach(Strip& strip, Window* window) {
  Rect content = window->GetContentBounds();
  strip.bar = new QMenuBar(NativeWidget(window));
  // Keeps the bar inside the window instead of handing it to a desktop-wide menu bar.
  strip.bar->setNativeMenuBar(false);
  // Captured by address in the connection; strips are not freed, so it outlasts the bar.
  Strip* target = &strip;
  QObject::connect(strip.bar, &QMenuBar::triggered, strip.bar,
                   [target](QAction* action) { DeliverChoice(target, action); });
  strip.window = window;
  Rebuild(strip);
  // The size hint depends on the entries, so the bar is filled first.
  strip.bar->setFixedHeight(strip.bar->sizeHint().height());
  strip.bar->show();
  window->GetNative().menuBar = strip.bar.data();
  window->SetContentBounds(content);
}

// The window's own strip; null when it has none. Strips of windows that are gone are reused.
Strip* OwnStripOf(const Window* window) {
  for (Strip* strip : OwnStrips())
    if (strip->window == window && Window::IsValid(window) && strip->bar != nullptr) return strip;
  return nullptr;
}

}  // namespace

void ShowMenuBarIn(Window* window) {
  Strip& strip = TheStrip();
  if (strip.window == window && Window::IsValid(window) && strip.bar != nullptr)
    return RefreshMenuBar();
  Detach(strip);
  // With a null window the bar is just taken away from where it was.
  if (Window::IsValid(window)) Attach(strip, window);
}

Window* GetMenuBarWindow() {
  Strip& strip = TheStrip();
  return Window::IsValid(strip.window) && strip.bar != nullptr ? strip.window : nullptr;
}

void RefreshMenuBar() { Refresh(TheStrip()); }

void ShowOwnMenuBarIn(Window* window, Menu* bar) {
  if (!Window::IsValid(window)) return;
  Strip* strip = OwnStripOf(window);
  // Same bar: an update is enough. With another one the old bar is removed first, and if the new
  // one is null or disposed the window is left without a bar.
  if (strip != nullptr && strip->model == bar) return Refresh(*strip);
  if (strip != nullptr) Detach(*strip);
  if (!Menu::IsValid(bar)) return;
  if (strip == nullptr) {
    auto& strips = OwnStrips();
    const auto free = std::find_if(strips.begin(), strips.end(), [](const Strip* s) {
      return !Window::IsValid(s->window) || s->bar == nullptr;
    });
    if (free != strips.end()) {
      strip = *free;
      // The window may be gone while its bar still exists; deleting a null pointer does nothing.
      delete strip->bar.data();
    } else {
      strip = strips.emplace_back(new Strip);
    }
  }
  // Set before Attach, whose Rebuild reads the model to make the entries.
  strip->model = bar;
  strip->menus.clear();
  Attach(*strip, window);
}

void RefreshOwnMenuBar(Window* window) {
  if (Strip* strip = OwnStripOf(window)) Refresh(*strip);
}

}  // namespace platform::ui
