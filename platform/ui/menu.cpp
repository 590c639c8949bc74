/*
 * Keeps menus as plain data and builds a Qt widget from that data when a menu is shown or
 * measured. Fill turns a Menu and its submenus into QMenus whose actions carry the owning Menu and
 * the item index as properties; Qt's signals are led back through these to menu events. PopUp runs
 * such a widget until it closes, then sends the chosen command to the menu that owns the item,
 * from where it can climb through shownUnder to the focus window. Handlers may dispose of menus
 * meanwhile, so stored menu pointers are checked against the set of live menus before they are
 * followed.
 */
#include "platform/ui/menu.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QPointer>

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "platform/paint/picture_qt.h"
#include "platform/ui/event.h"
#include "platform/ui/native_widgets.h"
#include "platform/ui/window.h"

namespace platform::ui {
namespace {

struct MenuItem {
  std::string text;
  uint32_t command = 0;
  bool separator = false;
  bool enabled = true;
  MenuMark mark = MenuMark::kNone;
  std::string shortcut;
  paint::Picture picture;
  // Not owned. The submenu may be disposed while the item still points to it, so it is checked
  // with IsValid before use.
  Menu* submenu = nullptr;
};

// Looking a pointer up here compares addresses without following them, so the question can be put
// about a menu that is already deleted.
std::unordered_set<const Menu*>& LiveMenus() {
  static std::unordered_set<const Menu*>& live = *new std::unordered_set<const Menu*>;
  return live;
}

// The Qt menu up now and the menu it shows.
struct Shown {
  // PopUp's widget lives on its stack; this becomes null by itself when that widget is destroyed.
  QPointer<QMenu> widget;
  Menu* menu = nullptr;
};

Shown& ShownNow() {
  static Shown& shown = *new Shown;
  return shown;
}

// Submenus deeper than this (a menu that holds itself) are left out.
constexpr int kMaxDepth = 16;
// The owner is stored on both the QMenu and its actions, the index on actions alone.
constexpr const char* kOwnerProperty = "qmMenuOwner";
constexpr const char* kIndexProperty = "qmMenuIndex";

QString MenuText(const std::string& text) {
  // An '&' is shown as it is, never taken as a mnemonic.
  return QString::fromUtf8(text.data(), qsizetype(text.size())).replace('&', "&&");
}

// An object without the property yields null, as does one whose menu has been disposed since.
Menu* OwnerOf(const QObject* object) {
  auto* owner = static_cast<Menu*>(object->property(kOwnerProperty).value<void*>());
  return Menu::IsValid(owner) ? owner : nullptr;
}

void SendMenuEvent(Menu* menu, uint32_t kind, int item = 0) {
  if (!Menu::IsValid(menu))
    return;
  Event event(kEventClassMenu, kind);
  event.SetPointer(kEventParamDirectObject, kTypePointer, menu);
  if (kind == kEventMenuTargetItem)
    event.SetParameter(kEventParamMenuItemIndex, kTypeMenuItemIndex, item);
  // Menu events stay with the menu they concern: a parent menu is not told of its submenu's
  // opening. Commands, sent in PopUp, do propagate.
  menu->Send(event, SendOption::kDontPropagate);
}

}  // namespace

struct Menu::Native {
  std::string title;
  bool enabled = true;
  std::vector<MenuItem> items;
  // While the menu is up as a submenu: the menu it opens from.
  Menu* shownUnder = nullptr;

  // Indices count from 1 and the vector from 0: with three items, 1 to 3 give elements 0 to 2,
  // while 0 and 4 give null. The setters and getters below rely on that null for bad indices. The
  // pointer lasts until the items next change.
  MenuItem* Item(int index) { return index >= 1 && index <= int(items.size()) ? &items[index - 1] : nullptr; }
  const MenuItem* Item(int index) const {
    return index >= 1 && index <= int(items.size()) ? &items[index - 1] : nullptr;
  }
};

namespace {

// The menu is the candidate or opens from it: a menu that holds itself gets no parent, so
// no event goes round in a circle.
bool OpensFrom(const Menu* menu, const Menu* candidate) {
  // The depth limit ends the walk even if the links should form a ring.
  for (int depth = 0; Menu::IsValid(menu) && depth <= kMaxDepth; ++depth) {
    if (menu == candidate) return true;
    menu = menu->GetNative().shownUnder;
  }
  return false;
}

}  // namespace

void ConnectMenuWidget(QMenu* widget, Menu* menu) {
  widget->setProperty(kOwnerProperty, QVariant::fromValue<void*>(menu));
  // The owner is looked up when the signal comes, not captured as a pointer, so a menu disposed
  // while its widget exists gets no event. With the widget as context, the connection ends
  // together with it.
  QObject::connect(widget, &QMenu::aboutToShow, widget, [widget] { SendMenuEvent(OwnerOf(widget), kEventMenuOpening); });
  QObject::connect(widget, &QMenu::aboutToHide, widget, [widget] { SendMenuEvent(OwnerOf(widget), kEventMenuClosed); });
  QObject::connect(widget, &QMenu::hovered, widget, [widget](QAction* action) {
    SendMenuEvent(OwnerOf(widget), kEventMenuTargetItem, action->property(kIndexProperty).toInt());
  });
}

namespace {

// Declared ahead because Fill and FillItems call each other for nested submenus.
void FillItems(QMenu* widget, Menu* menu, int depth);

// Connecting is kept apart from filling: a widget that is refilled, as the menu bar does, must not
// be connected again, or each event would be sent twice.
void Fill(QMenu* widget, Menu* menu, int depth) {
  ConnectMenuWidget(widget, menu);
  FillItems(widget, menu, depth);
}

void FillItems(QMenu* widget, Menu* menu, int depth) {
  widget->setEnabled(menu->IsEnabled());
  const auto& items = menu->GetNative().items;
  for (size_t i = 0; i < items.size(); ++i) {
    const MenuItem& item = items[i];
    QAction* action = nullptr;
    if (item.separator) {
      action = widget->addSeparator();
    } else if (Menu::IsValid(item.submenu) && depth < kMaxDepth) {
      // Owned by the parent widget, so destroying the top QMenu frees the whole tree.
      auto* sub = new QMenu(MenuText(item.text), widget);
      // If A holds B and B holds A, B gets A as its parent; at B's item for A the walk from B
      // reaches A, so A gets none. Without the test the two would name each other, and a command
      // would circle between them.
      if (!OpensFrom(menu, item.submenu)) item.submenu->GetNative().shownUnder = menu;
      Fill(sub, item.submenu, depth + 1);
      action = widget->addMenu(sub);
    } else {
      // Items whose submenu is gone or lies too deep also land here and show as plain entries.
      // QMenu draws what follows the tab in its shortcut column without registering a key for it.
      QString text = MenuText(item.text);
      if (!item.shortcut.empty())
        text += '\t' + QString::fromStdString(item.shortcut);
      action = widget->addAction(text);
      if (const QImage* image = paint::PictureImage(item.picture)) action->setIcon(QIcon(QPixmap::fromImage(*image)));
      // Both marks look the same on screen, a checked action. If Qt toggles the action when it is
      // chosen, that stays in the widget, and the item's mark is unchanged.
      if (item.mark != MenuMark::kNone) {
        action->setCheckable(true);
        action->setChecked(true);
      }
    }
    // Uses the enabled state of the menu holding the item, so disabling a parent does not mark the
    // actions of its submenus.
    action->setEnabled(item.enabled && menu->IsEnabled());
    action->setProperty(kIndexProperty, int(i + 1));
    action->setProperty(kOwnerProperty, QVariant::fromValue<void*>(menu));
  }
}

// Undoes the links that FillItems made, over the same items and with the same depth limit, which
// also ends the recursion for a menu that holds itself.
void ForgetShownUnder(Menu* menu, int depth) {
  for (const MenuItem& item : menu->GetNative().items) {
    if (Menu::IsValid(item.submenu) && depth < kMaxDepth) {
      item.submenu->GetNative().shownUnder = nullptr;
      ForgetShownUnder(item.submenu, depth + 1);
    }
  }
}

}  // namespace

void FillMenuWidget(QMenu* widget, Menu* menu) { Fill(widget, menu, 0); }
void FillMenuItems(QMenu* widget, Menu* menu) { FillItems(widget, menu, 0); }

// The index is written only when the owner is alive; otherwise the caller's value stays as it was.
Menu* MenuOfAction(const QObject* action, int* index) {
  Menu* owner = OwnerOf(action);
  if (owner != nullptr && index != nullptr)
    *index = action->property(kIndexProperty).toInt();
  return owner;
}

Menu::Menu() : native_(std::make_unique<Native>()) { LiveMenus().insert(this); }

Menu::~Menu() { LiveMenus().erase(this); }

Menu* Menu::Create() { return new Menu(); }

bool Menu::IsValid(const Menu* menu) { return menu != nullptr && LiveMenus().count(menu) != 0; }

void Menu::Dispose() {
  if (!IsValid(this))
    return;
  // Closes the widget, but the PopUp that runs it is still on the stack when this object is
  // deleted. That is why PopUp asks IsValid(this) before it touches members again.
  if (ShownNow().menu == this)
    CancelTracking();
  delete this;
}

// A submenu's events go on to the menu it opened from, as a hierarchical menu's do.
EventTarget* Menu::PropagationParent() const {
  // For a submenu the path is the parent menu, and from the topmost one the focus window, or the
  // application target when no window has the focus.
  if (IsValid(native_->shownUnder)) return native_->shownUnder;
  if (Window* focus = Window::GetUserFocusWindow())
    return focus;
  return &ApplicationEventTarget();
}

void Menu::SetTitle(const std::string& title) { native_->title = title; }
std::string Menu::GetTitle() const { return native_->title; }
void Menu::SetEnabled(bool enabled) { native_->enabled = enabled; }
bool Menu::IsEnabled() const { return native_->enabled; }

int Menu::GetItemCount() const { return int(native_->items.size()); }

int Menu::AppendItem(const std::string& text, uint32_t command) {
  return InsertItem(GetItemCount(), text, command, false);
}

int Menu::AppendSeparator(uint32_t command) { return InsertItem(GetItemCount(), std::string(), command, true); }

int Menu::InsertItem(int afterIndex, const std::string& text, uint32_t command, bool separator) {
  // An index outside the range is pulled in: in a menu of three items, 99 becomes 3, the item goes
  // to the end and the result is 4; a negative one inserts at the front.
  int at = std::clamp(afterIndex, 0, GetItemCount());
  MenuItem item;
  item.text = text;
  item.command = command;
  item.separator = separator;
  native_->items.insert(native_->items.begin() + at, item);
  return at + 1;
}

void Menu::DeleteItem(int index) {
  if (native_->Item(index) != nullptr)
    native_->items.erase(native_->items.begin() + (index - 1));
}

void Menu::DeleteAllItems() { native_->items.clear(); }

// Separators take part too, since they can carry a command. Searching for 0 finds the first item
// without one.
int Menu::FindItem(uint32_t command) const {
  for (size_t i = 0; i < native_->items.size(); ++i) {
    if (native_->items[i].command == command)
      return int(i + 1);
  }
  return 0;
}

bool Menu::IsSeparator(int index) const {
  const MenuItem* item = native_->Item(index);
  return item != nullptr && item->separator;
}

void Menu::SetItemText(int index, const std::string& text) {
  if (MenuItem* item = native_->Item(index))
    item->text = text;
}

std::string Menu::GetItemText(int index) const {
  const MenuItem* item = native_->Item(index);
  return item != nullptr ? item->text : std::string();
}

uint32_t Menu::GetItemCommand(int index) const {
  const MenuItem* item = native_->Item(index);
  return item != nullptr ? item->command : 0;
}

void Menu::SetItemEnabled(int index, bool enabled) {
  if (MenuItem* item = native_->Item(index))
    item->enabled = enabled;
}

bool Menu::IsItemEnabled(int index) const {
  const MenuItem* item = native_->Item(index);
  return item != nullptr && item->enabled;
}

void Menu::SetItemMark(int index, MenuMark mark) {
  if (MenuItem* item = native_->Item(index))
    item->mark = mark;
}

MenuMark Menu::GetItemMark(int index) const {
  const MenuItem* item = native_->Item(index);
  return item != nullptr ? item->mark : MenuMark::kNone;
}

void Menu::SetItemShortcutText(int index, const std::string& text) {
  if (MenuItem* item = native_->Item(index))
    item->shortcut = text;
}

std::string Menu::GetItemShortcutText(int index) const {
  const MenuItem* item = native_->Item(index);
  return item != nullptr ? item->shortcut : std::string();
}

void Menu::SetItemPicture(int index, const paint::Picture& picture) {
  if (MenuItem* item = native_->Item(index))
    item->picture = picture;
}

paint::Picture Menu::GetItemPicture(int index) const {
  const MenuItem* item = native_->Item(index);
  return item != nullptr ? item->picture : paint::Picture();
}

void Menu::SetItemSubmenu(int index, Menu* submenu) {
  if (MenuItem* item = native_->Item(index))
    item->submenu = submenu;
}

Menu* Menu::GetItemSubmenu(int index) const {
  const MenuItem* item = native_->Item(index);
  return item != nullptr && IsValid(item->submenu) ? item->submenu : nullptr;
}

uint32_t Menu::PopUp(Point screenPoint) {
  // QMenu is a widget and needs a QApplication; a plain core or GUI application is not enough.
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
    return 0;
  // If another PopUp is running, its menu closes here, but that call returns only after this one
  // has finished, as this one runs inside its event loop.
  CancelTracking();
  QMenu widget;
  Fill(&widget, this, 0);
  // Kept to be put back after exec, because this call may be nested in an earlier PopUp whose
  // widget still exists.
  Shown previous = ShownNow();
  ShownNow() = {&widget, this};
  QAction* chosen = widget.exec(QPoint(screenPoint.x, screenPoint.y));
  ShownNow() = previous;
  // The action may belong to a submenu, so its own properties, not this menu, tell where the
  // command is found. If the owner was disposed while the menu was up, nothing is sent and the
  // result is 0.
  Menu* owner = chosen != nullptr ? OwnerOf(chosen) : nullptr;
  uint32_t command = owner != nullptr ? owner->GetItemCommand(chosen->property(kIndexProperty).toInt()) : 0;
  if (command != 0) {
    Event event(kEventClassCommand, kEventCommandProcess);
    event.SetCommand({kCommandFromMenu, command});
    owner->Send(event);
  }
  // Only after the command was sent, since its way up follows these links. The handler may have
  // disposed of this menu, hence the check.
  if (IsValid(this)) ForgetShownUnder(this, 0);
  return command;
}

int Menu::GetWidth() const {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
    return 0;
  QMenu widget;
  // The widget is filled but not shown, so measuring sends no opening or closing event.
  Fill(&widget, const_cast<Menu*>(this), 0);
  return widget.sizeHint().width();
}

Menu* Menu::GetShownMenu() { return ShownNow().widget ? ShownNow().menu : nullptr; }

void Menu::CancelTracking() {
  if (QMenu* widget = ShownNow().widget)
    widget->close();
}

Menu& MenuBar() {
  static Menu& bar = *Menu::Create();
  return bar;
}

Point GetMouseScreenPosition() {
  QPoint position = QCursor::pos();
  return {position.x(), position.y()};
}

}  // namespace platform::ui
