/*
 * Builds a window's toolbar on a QToolBar and keeps a look-up from identifiers to its items.
 * Buttons and custom items are both QActions in one map; a custom item has its widget in a second
 * map too, so adding and removing must keep the two in step. Showing, hiding or resizing the strip
 * reads the window's content bounds first and sets them again afterwards. The window's native
 * record points at the bar from construction until the destructor clears it.
 */
#include "platform/ui/toolbar.h"

#include <QAction>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QToolBar>
#include <QToolButton>

#include <map>

#include "platform/paint/picture_qt.h"
#include "platform/ui/native_widgets.h"
#include "platform/ui/window.h"

namespace platform::ui {

namespace {

// A custom item's widget: our drawing and our mouse tracking.
class CustomItemWidget : public QWidget {
public:
  explicit CustomItemWidget(ToolbarCustomItem item) : item_(std::move(item)) {
    // A bare QWidget has no size hint, so the fixed size is what the toolbar's layout goes by.
    setFixedSize(item_.width, item_.height);
    setMouseTracking(true);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    if (item_.paint)
      item_.paint(painter);
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && item_.press)
      item_.press(event->position().toPoint().x(), event->position().toPoint().y());
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    // A move event's button() is Qt::NoButton, so the held buttons are asked. Mouse tracking also
    // delivers moves with no button down, and this test drops them.
    if ((event->buttons() & Qt::LeftButton) != 0 && item_.drag) {
      // Qt keeps sending the mouse to the widget where the press began, so the point can lie
      // outside it, even at negative coordinates; the last argument tells the item which it is.
      QPoint at = event->position().toPoint();
      item_.drag(at.x(), at.y(), rect().contains(at));
    }
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && item_.release) {
      QPoint at = event->position().toPoint();
      item_.release(at.x(), at.y(), rect().contains(at));
    }
  }
  void leaveEvent(QEvent*) override {
    if (item_.leave)
      item_.leave();
  }

private:
  ToolbarCustomItem item_;
};

// Tries the theme's icon, then the picture, then gives an empty icon. An empty theme name skips
// the theme, which SetPicture uses to get the picture itself.
QIcon IconFor(const paint::Picture& picture, const std::string& themeIcon) {
  if (!themeIcon.empty() && QIcon::hasThemeIcon(QString::fromStdString(themeIcon)))
    return QIcon::fromTheme(QString::fromStdString(themeIcon));
  if (const QImage* image = paint::PictureImage(picture))
    return QIcon(QPixmap::fromImage(*image));
  return QIcon();
}

}  // namespace

struct Toolbar::Native {
  // Becomes null by itself when Qt deletes the bar together with its parent, the window's widget.
  QPointer<QToolBar> bar;
  // Plain pointers: the actions and widgets belong to Qt, and an entry has to leave these maps
  // when its item leaves the bar.
  std::map<std::string, QAction*> items;
  std::map<std::string, QWidget*> customs;
};

Toolbar::Toolbar(Window* window, int height) : native_(std::make_unique<Native>()), window_(window), height_(height) {
  QWidget* top = NativeWidget(window);
  native_->bar = new QToolBar(top);
  native_->bar->setMovable(false);
  native_->bar->setFixedHeight(height);
  native_->bar->setIconSize(QSize(32, 32));
  native_->bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  native_->bar->hide();
  window->GetNative().toolbar = native_->bar.data();
}

Toolbar::~Toolbar() {
  // The window's widget may have deleted the bar already; then there is nothing left to take down.
  if (native_->bar == nullptr)
    return;
  bool shown = IsShown();
  if (Window::IsValid(window_)) {
    // Read while the bar still counts, and set again once it is gone, so the content keeps its
    // rectangle. A hidden bar took no room, so the bounds are not set again.
    Rect content = window_->GetContentBounds();
    window_->GetNative().toolbar = nullptr;
    delete native_->bar.data();
    if (shown)
      window_->SetContentBounds(content);
  } else {
    delete native_->bar.data();
  }
}

void Toolbar::AddButton(const std::string& identifier, const std::string& label, const std::string& tip,
                        const paint::Picture& picture, const std::string& themeIcon, bool checkable,
                        std::function<void()> action) {
  QAction* item = native_->bar->addAction(IconFor(picture, themeIcon), QString::fromStdString(label));
  item->setToolTip(QString::fromStdString(tip));
  item->setCheckable(checkable);
  item->setObjectName(QString::fromStdString(identifier));
  // Qt sends triggered when the user activates the item, not for setChecked, so SetChecked does
  // not run the action. The connection holds its own copy of the action.
  QObject::connect(item, &QAction::triggered, [action] {
    if (action)
      action();
  });
  native_->items[identifier] = item;
}

void Toolbar::AddCustom(const std::string& identifier, const std::string& label, const std::string& tip,
                        ToolbarCustomItem item) {
  auto* widget = new CustomItemWidget(std::move(item));
  widget->setToolTip(QString::fromStdString(tip));
  widget->setAccessibleName(QString::fromStdString(label));
  widget->setObjectName(QString::fromStdString(identifier));
  // The bar wraps the widget in a QAction and takes ownership of it, so the look-ups through items
  // work for custom items as for buttons. The second map lets Redraw and GetTip reach the widget
  // itself.
  native_->items[identifier] = native_->bar->addWidget(widget);
  native_->customs[identifier] = widget;
}

void Toolbar::AddSeparator() { native_->bar->addSeparator(); }

void Toolbar::AddFlexibleSpace() {
  auto* space = new QWidget;
  // Takes the room that is left and pushes later items to the far end; several such spaces share
  // it. Spaces have no identifier, so Remove cannot name them.
  space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  native_->bar->addWidget(space);
}

void Toolbar::AddFixedSpace() {
  auto* space = new QWidget;
  space->setFixedWidth(16);
  native_->bar->addWidget(space);
}

void Toolbar::RemoveAll() {
  native_->bar->clear();
  native_->items.clear();
  native_->customs.clear();
}

bool Toolbar::Remove(const std::string& identifier) {
  auto found = native_->items.find(identifier);
  if (found == native_->items.end())
    return false;
  native_->bar->removeAction(found->second);
  // Deleted later because the call may come from this very item's action, while its signal is
  // still being delivered. Deleting a custom item's action deletes its widget too.
  found->second->deleteLater();
  native_->items.erase(found);
  native_->customs.erase(identifier);
  return true;
}

bool Toolbar::Has(const std::string& identifier) const { return native_->items.count(identifier) != 0; }

bool Toolbar::SetEnabled(const std::string& identifier, bool enabled) {
  auto found = native_->items.find(identifier);
  if (found == native_->items.end())
    return false;
  found->second->setEnabled(enabled);
  return true;
}

bool Toolbar::IsEnabled(const std::string& identifier) const {
  auto found = native_->items.find(identifier);
  return found != native_->items.end() && found->second->isEnabled();
}

bool Toolbar::SetChecked(const std::string& identifier, bool checked) {
  auto found = native_->items.find(identifier);
  if (found == native_->items.end())
    return false;
  // An action that is not checkable does not report itself as checked, so a plain button is made
  // checkable first.
  found->second->setCheckable(true);
  found->second->setChecked(checked);
  return true;
}

bool Toolbar::IsChecked(const std::string& identifier) const {
  auto found = native_->items.find(identifier);
  return found != native_->items.end() && found->second->isChecked();
}

bool Toolbar::SetPicture(const std::string& identifier, const paint::Picture& picture) {
  auto found = native_->items.find(identifier);
  // A picture without an image is refused, and the old icon stays.
  if (found == native_->items.end() || paint::PictureImage(picture) == nullptr)
    return false;
  found->second->setIcon(IconFor(picture, ""));
  return true;
}

void Toolbar::Redraw(const std::string& identifier) {
  auto found = native_->customs.find(identifier);
  if (found != native_->customs.end())
    found->second->update();
}

Rect Toolbar::GetItemFrame(const std::string& identifier) const {
  auto found = native_->items.find(identifier);
  if (found == native_->items.end())
    return {};
  // For a button this is the tool button that the bar made for the action; for a custom item it is
  // the item's own widget.
  QWidget* widget = native_->bar->widgetForAction(found->second);
  if (widget == nullptr)
    return {};
  // Mapped to the bar's parent, the window's widget, so the bar's own position is included.
  QPoint at = widget->mapTo(native_->bar->parentWidget(), QPoint(0, 0));
  return {at.x(), at.y(), widget->width(), widget->height()};
}

std::string Toolbar::GetTip(const std::string& identifier) const {
  auto found = native_->items.find(identifier);
  if (found == native_->items.end())
    return {};
  // AddCustom puts the tip on the widget and not on its action, so the widget is asked first.
  auto custom = native_->customs.find(identifier);
  return (custom != native_->customs.end() ? custom->second->toolTip() : found->second->toolTip()).toStdString();
}

void Toolbar::SetShown(bool shown) {
  if (native_->bar == nullptr || shown == IsShown())
    return;
  Rect content = window_->GetContentBounds();
  native_->bar->setVisible(shown);
  // The content keeps its place and size; the window grows or shrinks by the strip.
  window_->SetContentBounds(content);
}

void Toolbar::SetHeight(int height) {
  if (height == height_ || native_->bar == nullptr)
    return;
  // Taken before the strip changes, so that the same rectangle can be put back: with a shown bar
  // going from 50 to 70, the window makes up the 20 and the content does not.
  Rect content = window_->GetContentBounds();
  height_ = height;
  native_->bar->setFixedHeight(height);
  window_->SetContentBounds(content);
}

// Asks for the bar's own hidden flag, not isVisible, so a bar in a window that is not on screen
// yet still counts as shown.
bool Toolbar::IsShown() const { return native_->bar != nullptr && !native_->bar->isHidden(); }

void Toolbar::SetDisplayMode(ToolbarDisplayMode mode) {
  displayMode_ = mode;
  native_->bar->setToolButtonStyle(mode == ToolbarDisplayMode::kIconOnly    ? Qt::ToolButtonIconOnly
                                   : mode == ToolbarDisplayMode::kLabelOnly ? Qt::ToolButtonTextOnly
                                                                            : Qt::ToolButtonTextUnderIcon);
}

}  // namespace platform::ui
