/*
 * Puts a tree of View objects over Qt widgets: each View holds one widget from MakeControlWidget,
 * and most calls cast that widget to the Qt class they need. A call that does not suit the widget
 * does nothing or returns a neutral value. A registry knows the live views and leads from a widget
 * back to its view; Create and Dispose check pointers against it. The native record keeps what Qt
 * does not, such as the outset, the bounds origin and the range. SetTitle, SetValue and ApplyRange
 * hold a ProgrammaticChange while they touch the widget. Menu items and tabs are numbered from 1,
 * combo box list items from 0.
 */
#include "platform/ui/view.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "platform/paint/font_faces_qt.h"
#include "platform/ui/control_reports.h"
#include "platform/ui/control_widgets.h"
#include "platform/ui/native_widgets.h"
#include "platform/ui/theme_font.h"
#include "platform/ui/window.h"

namespace platform::ui {
namespace {

// The live set answers whether a pointer is still a view without reading through it; the map leads
// back from a Qt widget. The constructor fills both and the destructor empties both.
struct ViewRegistry {
  std::unordered_set<const View*> live;
  std::unordered_map<const QWidget*, View*> byWidget;
};

ViewRegistry& Views() {
  // Allocated once and not deleted, so a view destroyed while the program's static objects go down
  // still finds its registry.
  static ViewRegistry& registry = *new ViewRegistry;
  return registry;
}

// The caller's number for a menu item is kept under a role of its own, apart from the roles that
// Qt uses for text, font and separators.
constexpr int kMenuItemDataRole = Qt::UserRole + 1;

// These kinds hold their value between minimum and maximum. The others take it as it comes: a
// check box needs 2 for its mixed state whatever the range is.
bool KeepsValueInRange(uint32_t kind) {
  return kind == kViewKindSlider || kind == kViewKindScrollBar || kind == kViewKindLittleArrows ||
         kind == kViewKindProgressBar;
}

// The length is passed along, so a zero byte inside the text does not end it.
QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

bool IsSeparatorItem(const QComboBox* box, int index) {
  // QComboBox::insertSeparator marks its row with this description, and that mark is how the row
  // is recognised here.
  return box->itemData(index, Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator");
}

// The field of a text kind: a line edit (its own or a combo box's) or a text view.
QLineEdit* LineEditOf(QWidget* widget) {
  if (auto* field = qobject_cast<QLineEdit*>(widget))
    return field;
  // A combo box that cannot be edited has no line edit, so the result can be null here as well.
  if (auto* box = qobject_cast<QComboBox*>(widget))
    return box->lineEdit();
  return nullptr;
}

QPixmap ToPixmap(const ViewImage& image) {
  if (image.IsEmpty())
    return {};
  // This QImage only borrows the caller's bytes, in rows of width * 4 without padding (40 bytes
  // for a width of 10). The copy below gives the pixmap pixels that do not depend on the caller's
  // buffer.
  QImage copy(reinterpret_cast<const uchar*>(image.pixels.data()), image.width, image.height, image.width * 4,
              QImage::Format_ARGB32);
  return QPixmap::fromImage(copy.copy());
}

}  // namespace

View* ViewOfWidget(const QWidget* widget) {
  // Finds only a view's main widget; for a widget inside it, such as a combo box's line edit, use
  // ViewAtOrAbove.
  auto it = Views().byWidget.find(widget);
  return it != Views().byWidget.end() ? it->second : nullptr;
}

View* ViewAtOrAbove(const QWidget* widget) {
  for (; widget != nullptr; widget = widget->parentWidget()) {
    if (View* view = ViewOfWidget(widget))
      return view;
    // The search ends at the edge of a window, after that window's own widget was looked up, so a
    // pop-up or dialog does not lead to a view in the window that owns it.
    if (widget->isWindow())
      break;
  }
  return nullptr;
}

View::View(View* superview, Window* window, uint32_t kind, const Rect& frame) : native_(std::make_unique<Native>()) {
  native_->kind = kind;
  native_->superview = superview;
  native_->window = window;
  native_->embedding = kind == kViewKindContent || kind == kViewKindRadioGroup || kind == kViewKindGroupBox ||
                       kind == kViewKindTabs;
  // A text field's widget reaches 3 beyond the view's frame on each side. This has to be set
  // before SetFrame runs below, which adds it.
  if (kind == kViewKindEditText)
    native_->outset = 3;
  // GetValue returns this as long as the tab bar has no tabs.
  if (kind == kViewKindTabs)
    native_->value = -1;
  // A view without a superview hangs directly on the window's widget.
  QWidget* parentWidget = superview != nullptr ? superview->native_->widget : NativeWidget(window);
  native_->widget = MakeControlWidget(this, kind, parentWidget);
  // Qt sends clicked for clicks and not for setChecked or setDown, so SetValue does not report a
  // hit. The lambda holds this, which is why the destructor disconnects the widget.
  if (auto* button = qobject_cast<QAbstractButton*>(native_->widget))
    QObject::connect(button, &QAbstractButton::clicked, [this] { ReportHit(this); });
  Views().live.insert(this);
  Views().byWidget[native_->widget] = this;
  SetFrame(frame);
  // A child made after its parent is on screen stays hidden until it is shown explicitly.
  native_->widget->setVisible(true);
}

View::~View() {
  // The registry forgets the view first, so that whatever still reaches the widget from here on
  // finds no view for it.
  Views().live.erase(this);
  Views().byWidget.erase(native_->widget);
  // Later, not now: the widget may be in the middle of delivering the event that ended it.
  QWidget* widget = native_->widget;
  // The widget outlives the view until the event loop deletes it. Cutting its signals keeps the
  // clicked lambda from calling into a deleted view.
  widget->disconnect();
  widget->hide();
  widget->deleteLater();
}

View* View::Create(View* parent, uint32_t kind, const Rect& frame) {
  // Content views are refused here. The new view belongs to the tree: its superview lists it, and
  // Dispose deletes it.
  if (!IsValid(parent) || kind == kViewKindContent)
    return nullptr;
  View* view = new View(parent, parent->native_->window, kind, frame);
  parent->native_->subviews.push_back(view);
  return view;
}

bool View::IsValid(const View* view) { return view != nullptr && Views().live.count(view) != 0; }

void View::Dispose() {
  if (!IsValid(this))
    return;
  // A content view goes only with its window.
  if (native_->superview == nullptr && Window::IsValid(native_->window) && native_->window->GetContentView() == this)
    return;
  // Each call takes the last subview out of this list, through the erase near the end of this
  // method, and that is what ends the loop.
  while (!native_->subviews.empty())
    native_->subviews.back()->Dispose();
  // Sent when the subviews are gone but this view is still whole, so handlers can still ask it for
  // its state. It is not passed on to the superviews.
  Event dispose(kEventClassControl, kEventControlDispose);
  dispose.SetPointer(kEventParamDirectObject, kTypeControl, this);
  Send(dispose, SendOption::kDontPropagate);
  // A handler may have disposed of this view itself. Then the object is gone and no member may be
  // touched.
  if (!IsValid(this))
    return;
  // The window must not go on naming a deleted view as its default or cancel button.
  if (Window::IsValid(native_->window)) {
    Window::Native& window = native_->window->GetNative();
    if (window.defaultButton == this)
      window.defaultButton = nullptr;
    if (window.cancelButton == this)
      window.cancelButton = nullptr;
  }
  if (View* superview = native_->superview)
    std::erase(superview->native_->subviews, this);
  delete this;
}

EventTarget* View::PropagationParent() const {
  // Events climb from superview to superview, and from the topmost view to the window.
  if (native_->superview != nullptr)
    return native_->superview;
  return native_->window;
}

uint32_t View::GetKind() const { return native_->kind; }
View* View::GetSuperview() const { return native_->superview; }
Window* View::GetWindow() const { return native_->window; }
const std::vector<View*>& View::GetSubviews() const { return native_->subviews; }

void View::SetControlID(ControlID id) { native_->controlID = id; }
ControlID View::GetControlID() const { return native_->controlID; }
void View::SetCommandID(uint32_t command) { native_->command = command; }
uint32_t View::GetCommandID() const { return native_->command; }

namespace {

// Frames are given in the superview's bounds coordinates, whose top left corner is boundsOrigin,
// while Qt counts from 0. Without a superview there is no shift.
Point SuperviewOrigin(const View::Native& native) {
  return native.superview != nullptr ? native.superview->GetNative().boundsOrigin : Point{};
}

void SendStateChange(View* view, uint32_t kind) {
  Event changed(kEventClassControl, kind);
  changed.SetPointer(kEventParamDirectObject, kTypeControl, view);
  view->Send(changed, SendOption::kDontPropagate);
}

}  // namespace

// The exact reverse of SetFrame. A widget smaller than its two outsets gives a size of 0, not a
// negative one.
Rect View::GetFrame() const {
  QRect r = native_->widget->geometry();
  int outset = native_->outset;
  Point shift = SuperviewOrigin(*native_);
  return {r.x() + outset + shift.x, r.y() + outset + shift.y, std::max(0, r.width() - 2 * outset),
          std::max(0, r.height() - 2 * outset)};
}

void View::SetFrame(const Rect& frame) {
  // A text field (outset 3) with frame {10, 20, 100, 22} in a superview whose bounds origin is {0,
  // 50} gets the widget geometry {7, -33, 106, 28}. GetFrame turns that back into the same frame.
  int outset = native_->outset;
  Point shift = SuperviewOrigin(*native_);
  // A negative width or height counts as 0 before the outsets are added.
  native_->widget->setGeometry(frame.x - outset - shift.x, frame.y - outset - shift.y,
                               std::max(0, frame.width) + 2 * outset, std::max(0, frame.height) + 2 * outset);
  // The line runs along the longer side; a square frame gives a horizontal one.
  if (auto* line = qobject_cast<QFrame*>(native_->widget); line != nullptr && native_->kind == kViewKindSeparator)
    line->setFrameShape(frame.width >= frame.height ? QFrame::HLine : QFrame::VLine);
}

Point View::GetOriginInContent() const {
  Point origin;
  // Adds up the places on the way to the topmost view, which is not counted itself. Taking off the
  // shift gives the place from the superview's visible corner: x 30 under a bounds origin of 20
  // adds 10.
  for (const View* view = this; view != nullptr && view->native_->superview != nullptr; view = view->native_->superview) {
    Rect frame = view->GetFrame();
    Point shift = SuperviewOrigin(*view->native_);
    origin.x += frame.x - shift.x;
    origin.y += frame.y - shift.y;
  }
  return origin;
}

void View::SetBoundsOrigin(Point origin) {
  if (origin == native_->boundsOrigin)
    return;
  // The frames are read under the old origin and written back under the new one, so they stay the
  // same while the widgets move. With the origin going from y 0 to 40, a child at 100 keeps that
  // frame, but its widget goes to 60.
  std::vector<Rect> frames;
  for (View* child : native_->subviews)
    frames.push_back(child->GetFrame());
  native_->boundsOrigin = origin;
  for (size_t i = 0; i < frames.size(); ++i)
    native_->subviews[i]->SetFrame(frames[i]);
}

Point View::GetBoundsOrigin() const { return native_->boundsOrigin; }

bool View::AddSubview(View* child) {
  // This moves a view that already sits in the same window. A view without a superview, such as
  // the content view, cannot be moved.
  if (!IsValid(child) || child->native_->superview == nullptr || child->native_->window != native_->window)
    return false;
  // Putting a view into itself or into one of its own descendants would close the tree into a
  // ring.
  for (const View* around = this; around != nullptr; around = around->native_->superview) {
    if (around == child)
      return false;
  }
  // Read before the superview changes and set again after it, so the child has the same frame
  // numbers in its new superview's coordinates.
  Rect frame = child->GetFrame();
  std::erase(child->native_->superview->native_->subviews, child);
  child->native_->superview = this;
  native_->subviews.push_back(child);
  QWidget* widget = child->native_->widget;
  // QWidget::setParent hides the widget, so its own hidden flag is noted first and put back
  // afterwards.
  bool hidden = widget->isHidden();
  widget->setParent(native_->widget);
  widget->setVisible(!hidden);
  child->SetFrame(frame);
  return true;
}

void View::SetVisible(bool visible) {
  if (visible == IsVisible())
    return;
  native_->widget->setVisible(visible);
  SendStateChange(this, kEventControlVisibilityChanged);
}

// Tells the view's own flag: a view inside a hidden superview still counts as visible. SetVisible
// compares with it, so the event goes out only on a real change.
bool View::IsVisible() const { return !native_->widget->isHidden(); }

void View::SetEnabled(bool enabled) {
  if (enabled == IsEnabled())
    return;
  native_->widget->setEnabled(enabled);
  SendStateChange(this, kEventControlEnabledStateChanged);
}
// Qt sets this attribute when the widget itself was disabled, not when only a parent was.
// isEnabled would mix the two, and SetEnabled would then miss changes.
bool View::IsEnabled() const { return !native_->widget->testAttribute(Qt::WA_ForceDisabled); }

void View::SetTitle(const std::string& title) {
  // Kept for GetTitle, since buttons, boxes and labels answer from here. A StaticTextWidget is
  // tried first because it takes the full text and does its own cutting.
  native_->title = title;
  QString text = FromUtf8(title);
  QWidget* widget = native_->widget;
  ProgrammaticChange change(*native_);
  if (auto* label = dynamic_cast<StaticTextWidget*>(widget))
    label->SetFullText(text);
  else if (auto* button = qobject_cast<QAbstractButton*>(widget))
    button->setText(text);
  else if (auto* box = qobject_cast<QGroupBox*>(widget))
    box->setTitle(text);
  else if (auto* edit = qobject_cast<QTextEdit*>(widget))
    edit->setPlainText(text);
  else if (QLineEdit* field = LineEditOf(widget))
    field->setText(text);
  else if (auto* label = qobject_cast<QLabel*>(widget))
    label->setText(text);
}

std::string View::GetTitle() const {
  // The user can edit these texts, so the widget is asked and not the stored title.
  QWidget* widget = native_->widget;
  if (auto* edit = qobject_cast<QTextEdit*>(widget))
    return edit->toPlainText().toStdString();
  if (QLineEdit* field = LineEditOf(widget))
    return field->text().toStdString();
  return native_->title;
}

void View::SetValue(int32_t value) {
  uint32_t kind = native_->kind;
  // std::clamp needs its lower bound not to exceed the upper one, so a maximum below the minimum
  // counts as the minimum: with 10 and 5, every value becomes 10.
  if (KeepsValueInRange(kind))
    value = std::clamp(value, native_->minimum, std::max(native_->minimum, native_->maximum));
  native_->value = value;
  QWidget* widget = native_->widget;
  ProgrammaticChange change(*native_);
  if (auto* box = qobject_cast<QCheckBox*>(widget)) {
    // The mixed state needs a tristate box, and once on it stays on. Values other than 0 and 2
    // check the box, so 5 reads back as 1.
    box->setTristate(value == 2 || box->isTristate());
    box->setCheckState(value == 0 ? Qt::Unchecked : value == 2 ? Qt::PartiallyChecked : Qt::Checked);
  } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    // A button that cannot be checked shows a value other than 0 by looking pressed; GetValue then
    // answers from the stored value.
    if (button->isCheckable())
      button->setChecked(value != 0);
    else
      button->setDown(value != 0);
  } else if (auto* slider = qobject_cast<QAbstractSlider*>(widget)) {
    slider->setValue(value);
  } else if (auto* bar = qobject_cast<QProgressBar*>(widget)) {
    bar->setValue(value);
  } else if (kind == kViewKindPopupButton) {
    auto* popup = static_cast<QComboBox*>(widget);
    // Item numbers start at 1 and Qt's at 0. A value outside the menu selects nothing (-1), which
    // GetValue reads back as 0.
    popup->setCurrentIndex(value >= 1 && value <= popup->count() ? value - 1 : -1);
  } else if (auto* tabs = dynamic_cast<TabsWidget*>(widget)) {
    // A number without a tab leaves the current tab as it is, and GetValue goes on reporting that
    // one.
    if (value >= 1 && value <= tabs->Bar()->count())
      tabs->Bar()->setCurrentIndex(value - 1);
  }
}

// The widget is asked wherever it holds the value, because the user may have changed it. Other
// widgets, such as progress bars, buttons without a checked state and an empty tab bar, answer
// with the stored value.
int32_t View::GetValue() const {
  QWidget* widget = native_->widget;
  if (auto* box = qobject_cast<QCheckBox*>(widget))
    return box->checkState() == Qt::Unchecked ? 0 : box->checkState() == Qt::PartiallyChecked ? 2 : 1;
  if (auto* button = qobject_cast<QAbstractButton*>(widget); button != nullptr && button->isCheckable())
    return button->isChecked() ? 1 : 0;
  if (auto* slider = qobject_cast<QAbstractSlider*>(widget))
    return slider->value();
  if (native_->kind == kViewKindPopupButton)
    return static_cast<QComboBox*>(widget)->currentIndex() + 1;
  if (auto* tabs = dynamic_cast<TabsWidget*>(widget); tabs != nullptr && tabs->Bar()->count() > 0)
    return tabs->Bar()->currentIndex() + 1;
  return native_->value;
}

void View::SetNeedsDisplay() { native_->widget->update(); }
void View::SetNeedsDisplayInRect(const Rect& rect) {
  native_->widget->update(rect.x, rect.y, rect.width, rect.height);
}
// Paints before it returns, whereas SetNeedsDisplay only queues the painting for the event loop.
void View::RenderNow() { native_->widget->repaint(); }
void View::ScrollRect(int dx, int dy, const Rect& rect) {
  // An empty rectangle means the whole view, and then Qt moves the child widgets along with the
  // pixels. With a rectangle the children stay where they are.
  if (rect.width <= 0 || rect.height <= 0)
    native_->widget->scroll(dx, dy);
  else
    native_->widget->scroll(dx, dy, QRect(rect.x, rect.y, rect.width, rect.height));
}
// Qt then leaves out the background before a paint event, so the view's drawing has to cover every
// pixel it is asked for.
void View::SetOpaque(bool opaque) { native_->widget->setAttribute(Qt::WA_OpaquePaintEvent, opaque); }
bool View::IsOpaque() const { return native_->widget->testAttribute(Qt::WA_OpaquePaintEvent); }

// ---- Embedding ----

void View::SetSupportsEmbedding(bool supports) { native_->embedding = supports; }
bool View::SupportsEmbedding() const { return native_->embedding; }

// ---- Ranges ----

namespace {

// Carries the stored range, view size, tick marks and mode over to the widget, then brings the
// value in line. Each setter of one of these calls it, so the order in which they are set does not
// matter to Qt.
void ApplyRange(View::Native& native) {
  ProgrammaticChange change(native);
  QWidget* widget = native.widget;
  // Both slider and progress bar get an upper end that is not below the lower one. A progress bar
  // with a fixed range also needs at least one step, so 0 to 0 becomes 0 to 1 there.
  int maximum = std::max(native.minimum, native.maximum);
  if (auto* slider = qobject_cast<QAbstractSlider*>(widget)) {
    slider->setRange(native.minimum, maximum);
    // The page step also sets the length of the thumb: a view size of 50 over a range of 0 to 150
    // gives 50 / (150 + 50), a quarter of the track.
    if (native.kind == kViewKindScrollBar)
      slider->setPageStep(std::max(0, native.viewSize));
    if (auto* ticks = qobject_cast<QSlider*>(widget)) {
      ticks->setTickPosition(native.tickMarks > 0 ? QSlider::TicksBelow : QSlider::NoTicks);
      int span = maximum - native.minimum;
      // Marks include both ends: 11 of them over 0 to 100 are 100 / 10 = 10 apart. The result is
      // kept at 1 or more because Qt takes 0 as leave to choose the interval itself.
      ticks->setTickInterval(native.tickMarks > 1 ? std::max(1, span / (native.tickMarks - 1)) : std::max(1, span));
    }
  } else if (auto* bar = qobject_cast<QProgressBar*>(widget)) {
    // Qt shows an empty range as the barber pole: that is for indeterminate mode only.
    if (native.indeterminate)
      bar->setRange(0, 0);
    else
      bar->setRange(native.minimum, std::max(native.minimum + 1, maximum));
  }
  if (KeepsValueInRange(native.kind))
    native.value = std::clamp(native.value, native.minimum, maximum);
  // Setting a range can move a slider's value, so the stored one is read back from it. A progress
  // bar is given the stored value instead, except in indeterminate mode, where its range is empty.
  if (auto* slider = qobject_cast<QAbstractSlider*>(widget))
    native.value = slider->value();
  else if (auto* bar = qobject_cast<QProgressBar*>(widget); bar != nullptr && !native.indeterminate)
    bar->setValue(native.value);
}

}  // namespace

void View::SetMinimum(int32_t minimum) {
  native_->minimum = minimum;
  ApplyRange(*native_);
}

int32_t View::GetMinimum() const { return native_->minimum; }

void View::SetMaximum(int32_t maximum) {
  // For tabs the maximum is the number of tabs. Going from 3 to 5 adds two untitled ones at the
  // end for SetTabTitle to name; going down removes the last ones, and a negative number removes
  // all.
  if (auto* tabs = dynamic_cast<TabsWidget*>(native_->widget)) {
    ProgrammaticChange change(*native_);
    QTabBar* bar = tabs->Bar();
    maximum = std::max(0, maximum);
    while (bar->count() < maximum)
      bar->addTab(QString());
    while (bar->count() > maximum)
      bar->removeTab(bar->count() - 1);
  }
  native_->maximum = maximum;
  ApplyRange(*native_);
}

int32_t View::GetMaximum() const {
  // The tab bar's own count is the answer, not the stored maximum.
  if (auto* tabs = dynamic_cast<TabsWidget*>(native_->widget))
    return tabs->Bar()->count();
  return native_->maximum;
}

void View::SetViewSize(int32_t size) {
  native_->viewSize = size;
  ApplyRange(*native_);
}

int32_t View::GetViewSize() const { return native_->viewSize; }
void View::SetIncrement(int32_t increment) { native_->increment = increment; }
int32_t View::GetIncrement() const { return native_->increment; }

void View::SetTickMarkCount(int count) {
  native_->tickMarks = std::max(0, count);
  ApplyRange(*native_);
}

int View::GetTickMarkCount() const { return native_->tickMarks; }

void View::SetIndeterminate(bool indeterminate) {
  native_->indeterminate = indeterminate;
  ApplyRange(*native_);
}

bool View::IsIndeterminate() const { return native_->indeterminate; }
void View::SetLiveAction(LiveAction action) { native_->liveAction = std::move(action); }

void View::RunLiveAction(int part) {
  // Brings the stored value up to date from the widget before the action runs. Little arrows are
  // left out: their stored value stands as it is.
  if (native_->kind != kViewKindLittleArrows)
    native_->value = GetValue();
  if (native_->liveAction) {
    LiveAction action = native_->liveAction;  // the action may replace itself
    // The last statement here, running on a local copy: no member is touched after it, so the
    // action may also dispose of the view.
    action(this, part);
  }
}

// ---- Pop-up buttons and combo boxes ----

int View::GetMenuItemCount() const {
  auto* popup = qobject_cast<QComboBox*>(native_->widget);
  // Gives 0 for every other kind, so the range checks in the item methods below turn those views
  // away too and their casts to QComboBox hold.
  return popup != nullptr && native_->kind == kViewKindPopupButton ? popup->count() : 0;
}

void View::AppendMenuItem(const std::string& text) {
  if (native_->kind != kViewKindPopupButton)
    return;
  ProgrammaticChange change(*native_);
  auto* popup = static_cast<QComboBox*>(native_->widget);
  // Qt selects the first item added to an empty box. Putting back the old index, -1 there, keeps
  // the menu's value at 0.
  int selected = popup->currentIndex();
  popup->addItem(FromUtf8(text));
  popup->setCurrentIndex(selected);  // a menu's value stays until it is set
}

void View::AppendMenuSeparator() {
  if (native_->kind != kViewKindPopupButton)
    return;
  ProgrammaticChange change(*native_);
  auto* popup = static_cast<QComboBox*>(native_->widget);
  // A separator takes a number like any item: after one item and a separator, the next item is
  // number 3.
  popup->insertSeparator(popup->count());
}

void View::DeleteMenuItem(int item) {
  // The items after a removed one move down: with 2 gone, the old 3 is the new 2.
  if (item < 1 || item > GetMenuItemCount())
    return;
  ProgrammaticChange change(*native_);
  static_cast<QComboBox*>(native_->widget)->removeItem(item - 1);
}

void View::DeleteAllMenuItems() {
  if (native_->kind != kViewKindPopupButton)
    return;
  ProgrammaticChange change(*native_);
  static_cast<QComboBox*>(native_->widget)->clear();
}

bool View::IsMenuItemSeparator(int item) const {
  if (item < 1 || item > GetMenuItemCount())
    return false;
  return IsSeparatorItem(static_cast<QComboBox*>(native_->widget), item - 1);
}

std::string View::GetMenuItemText(int item) const {
  if (item < 1 || item > GetMenuItemCount() || IsMenuItemSeparator(item))
    return {};
  return static_cast<QComboBox*>(native_->widget)->itemText(item - 1).toStdString();
}

void View::SetMenuItemData(int item, intptr_t data) {
  if (item < 1 || item > GetMenuItemCount())
    return;
  // Stored as a 64-bit integer, which holds a whole intptr_t. Separators can carry data too.
  static_cast<QComboBox*>(native_->widget)->setItemData(item - 1, QVariant::fromValue<qlonglong>(data), kMenuItemDataRole);
}

intptr_t View::GetMenuItemData(int item) const {
  if (item < 1 || item > GetMenuItemCount())
    return 0;
  // An item without data gives an empty QVariant, which reads as 0, so it looks the same as an
  // item whose data was set to 0.
  return static_cast<intptr_t>(static_cast<QComboBox*>(native_->widget)->itemData(item - 1, kMenuItemDataRole).toLongLong());
}

void View::SetMenuItemFont(int item, uint32_t face) {
  if (item < 1 || item > GetMenuItemCount() || IsMenuItemSeparator(item))
    return;
  auto* popup = static_cast<QComboBox*>(native_->widget);
  // Face 0 takes the item's own font away, and the item is drawn in the pop-up button's font
  // again.
  if (face == 0) {
    popup->setItemData(item - 1, QVariant(), Qt::FontRole);
    return;
  }
  QFont own = popup->font();
  paint::FontStyle style;
  style.face = face;
  // A font sized in points reports a pixel size of -1, so its points are converted: 12 points at
  // 96 dots per inch are 12 * 96 / 72 = 16.
  style.size = own.pixelSize() > 0 ? own.pixelSize() : own.pointSizeF() * paint::FontDotsPerInch() / 72;
  popup->setItemData(item - 1, paint::QtFontOf(style), Qt::FontRole);
}

bool View::IsPopupShown() const {
  if (auto* popup = dynamic_cast<PopupButtonWidget*>(native_->widget))
    return popup->IsShown();
  if (auto* combo = dynamic_cast<ComboBoxWidget*>(native_->widget))
    return combo->IsShown();
  return false;
}

int View::GetListItemCount() const {
  return native_->kind == kViewKindComboBox ? static_cast<QComboBox*>(native_->widget)->count() : 0;
}

int View::AppendListItem(const std::string& text) {
  // The index returned counts from 0, unlike menu item numbers; -1 says that the view has no such
  // list.
  if (native_->kind != kViewKindComboBox)
    return -1;
  ProgrammaticChange change(*native_);
  auto* combo = static_cast<QComboBox*>(native_->widget);
  // Adding to the list leaves the field's text alone.
  QString field = combo->currentText();
  combo->addItem(FromUtf8(text));
  combo->setEditText(field);
  return combo->count() - 1;
}

std::string View::GetListItemText(int index) const {
  if (index < 0 || index >= GetListItemCount())
    return {};
  return static_cast<QComboBox*>(native_->widget)->itemText(index).toStdString();
}

void View::DeleteAllListItems() {
  if (native_->kind != kViewKindComboBox)
    return;
  ProgrammaticChange change(*native_);
  auto* combo = static_cast<QComboBox*>(native_->widget);
  // Clearing a combo box empties its field as well, so the text is saved first and put back.
  QString field = combo->currentText();
  combo->clear();
  combo->setEditText(field);
}

// ---- Tabs ----

void View::SetTabTitle(int tab, const std::string& title) {
  // Tab numbers start at 1 and the tab bar's at 0. A number without a tab, like a view without
  // tabs, is ignored.
  auto* tabs = dynamic_cast<TabsWidget*>(native_->widget);
  if (tabs != nullptr && tab >= 1 && tab <= tabs->Bar()->count())
    tabs->Bar()->setTabText(tab - 1, FromUtf8(title));
}

std::string View::GetTabTitle(int tab) const {
  auto* tabs = dynamic_cast<TabsWidget*>(native_->widget);
  if (tabs == nullptr || tab < 1 || tab > tabs->Bar()->count())
    return {};
  return tabs->Bar()->tabText(tab - 1).toStdString();
}

Rect View::GetTabContentRect() const {
  Rect frame = GetFrame();
  auto* tabs = dynamic_cast<TabsWidget*>(native_->widget);
  if (tabs == nullptr)
    return {0, 0, frame.width, frame.height};
  // In the view's own coordinates: a frame of 300 by 200 with the content starting at 30 gives {0,
  // 30, 300, 170}.
  int top = tabs->ContentTop();
  return {0, top, frame.width, std::max(0, frame.height - top)};
}

// ---- Scroll views ----

void View::SetScrollBars(bool horizontal, bool vertical) {
  if (auto* scroller = dynamic_cast<ScrollViewWidget*>(native_->widget))
    scroller->SetBars(horizontal, vertical);
}

void View::SetScrollBarsAutoHide(bool autoHide) {
  if (auto* scroller = dynamic_cast<ScrollViewWidget*>(native_->widget))
    scroller->SetAutoHide(autoHide);
}

bool View::IsScrollBarShown(bool horizontal) const {
  auto* scroller = dynamic_cast<ScrollViewWidget*>(native_->widget);
  return scroller != nullptr && scroller->IsBarShown(horizontal);
}

// ---- Command links ----

void View::SetDescription(const std::string& text) {
  // The widget is not handed this text, only asked to paint again.
  native_->description = text;
  native_->widget->update();
}

std::string View::GetDescription() const { return native_->description; }

// ---- Text fields ----

void View::SetPassword(bool password) {
  // Only the display changes: GetTitle still returns the real text. A combo box's field is not
  // affected, since the view's widget itself must be the line edit.
  if (auto* field = qobject_cast<QLineEdit*>(native_->widget))
    field->setEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
}

void View::SetReadOnly(bool readOnly) {
  if (auto* edit = qobject_cast<QTextEdit*>(native_->widget))
    edit->setReadOnly(readOnly);
  else if (QLineEdit* field = LineEditOf(native_->widget))
    field->setReadOnly(readOnly);
}

bool View::IsReadOnly() const {
  if (auto* edit = qobject_cast<QTextEdit*>(native_->widget))
    return edit->isReadOnly();
  if (QLineEdit* field = LineEditOf(native_->widget))
    return field->isReadOnly();
  return false;
}

// Positions count Qt's UTF-16 units, not bytes of the UTF-8 text that GetTitle returns: an
// accented letter can be two bytes there and one position here. Other kinds give 0 and 0, and
// either pointer may be null.
void View::GetSelection(int* start, int* end) const {
  int from = 0, to = 0;
  if (auto* edit = qobject_cast<QTextEdit*>(native_->widget)) {
    from = edit->textCursor().selectionStart();
    to = edit->textCursor().selectionEnd();
  } else if (QLineEdit* field = LineEditOf(native_->widget)) {
    // Without a selection a line edit reports a start of -1, so the caret's position stands for
    // both ends. A text cursor does this by itself.
    if (field->hasSelectedText()) {
      from = field->selectionStart();
      to = field->selectionEnd();
    } else {
      from = to = field->cursorPosition();
    }
  }
  if (start != nullptr)
    *start = from;
  if (end != nullptr)
    *end = to;
}

void View::SetSelection(int start, int end) {
  if (auto* edit = qobject_cast<QTextEdit*>(native_->widget)) {
    QTextCursor cursor = edit->textCursor();
    // The count includes the closing paragraph mark, so an empty document counts 1 and has length
    // 0.
    int length = edit->document()->characterCount() - 1;
    cursor.setPosition(std::clamp(start, 0, length));
    // The first call sets the anchor and this one moves only the caret, so an end before the start
    // selects backwards.
    cursor.setPosition(std::clamp(end, 0, length), QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);
  } else if (QLineEdit* field = LineEditOf(native_->widget)) {
    int length = int(field->text().size());
    start = std::clamp(start, 0, length);
    end = std::clamp(end, 0, length);
    // An empty selection just places the caret. An end before the start gives a negative length,
    // which Qt selects to the left.
    if (start == end)
      field->setCursorPosition(start);
    else
      field->setSelection(start, end - start);
  }
}

void View::SelectAll() {
  if (auto* edit = qobject_cast<QTextEdit*>(native_->widget))
    edit->selectAll();
  else if (QLineEdit* field = LineEditOf(native_->widget))
    field->selectAll();
}

void View::SetTextMargins(int left, int top, int right, int bottom) {
  // A text document has a single margin for all four sides, so the largest wins: 2, 4, 2 and 6
  // give 6 all round. A line edit takes the four as they are.
  if (auto* edit = qobject_cast<QTextEdit*>(native_->widget))
    edit->document()->setDocumentMargin(std::max({left, top, right, bottom}));
  else if (auto* field = qobject_cast<QLineEdit*>(native_->widget))
    field->setTextMargins(left, top, right, bottom);
}

void View::SetPrompt(const std::string& prompt) {
  if (auto* edit = qobject_cast<QTextEdit*>(native_->widget))
    edit->setPlaceholderText(FromUtf8(prompt));
  else if (QLineEdit* field = LineEditOf(native_->widget))
    field->setPlaceholderText(FromUtf8(prompt));
}

std::string View::GetPrompt() const {
  if (auto* edit = qobject_cast<QTextEdit*>(native_->widget))
    return edit->placeholderText().toStdString();
  if (QLineEdit* field = LineEditOf(native_->widget))
    return field->placeholderText().toStdString();
  return {};
}

// True means that an editable field took the command, not that text was cut: it is also true when
// nothing is selected.
bool View::Cut() {
  if (auto* edit = qobject_cast<QTextEdit*>(native_->widget); edit != nullptr && !edit->isReadOnly()) {
    edit->cut();
    return true;
  }
  if (QLineEdit* field = LineEditOf(native_->widget); field != nullptr && !field->isReadOnly()) {
    field->cut();
    return true;
  }
  return false;
}

// Copying changes nothing, so unlike Cut it also works in read-only fields.
bool View::Copy() {
  if (auto* edit = qobject_cast<QTextEdit*>(native_->widget)) {
    edit->copy();
    return true;
  }
  if (QLineEdit* field = LineEditOf(native_->widget)) {
    field->copy();
    return true;
  }
  return false;
}

bool View::Paste() {
  // For a text view canPaste covers both read-only and a clipboard without usable text; for a line
  // edit only read-only is checked.
  if (auto* edit = qobject_cast<QTextEdit*>(native_->widget); edit != nullptr && edit->canPaste()) {
    edit->paste();
    return true;
  }
  if (QLineEdit* field = LineEditOf(native_->widget); field != nullptr && !field->isReadOnly()) {
    field->paste();
    return true;
  }
  return false;
}

bool View::Undo() {
  // Unlike Cut and Copy, this answers true only when there was a step to take back. Redo works the
  // same way in the other direction.
  if (auto* edit = qobject_cast<QTextEdit*>(native_->widget); edit != nullptr && edit->document()->isUndoAvailable()) {
    edit->undo();
    return true;
  }
  if (QLineEdit* field = LineEditOf(native_->widget); field != nullptr && field->isUndoAvailable()) {
    field->undo();
    return true;
  }
  return false;
}

bool View::Redo() {
  if (auto* edit = qobject_cast<QTextEdit*>(native_->widget); edit != nullptr && edit->document()->isRedoAvailable()) {
    edit->redo();
    return true;
  }
  if (QLineEdit* field = LineEditOf(native_->widget); field != nullptr && field->isRedoAvailable()) {
    field->redo();
    return true;
  }
  return false;
}

bool View::CanUndo() const {
  if (auto* edit = qobject_cast<QTextEdit*>(native_->widget))
    return edit->document()->isUndoAvailable();
  QLineEdit* field = LineEditOf(native_->widget);
  return field != nullptr && field->isUndoAvailable();
}

bool View::CanRedo() const {
  if (auto* edit = qobject_cast<QTextEdit*>(native_->widget))
    return edit->document()->isRedoAvailable();
  QLineEdit* field = LineEditOf(native_->widget);
  return field != nullptr && field->isRedoAvailable();
}

void View::SetTextViewOptions(bool horizontalBar, bool verticalBar, bool singleLine) {
  auto* edit = dynamic_cast<TextViewWidget*>(native_->widget);
  if (edit == nullptr)
    return;
  edit->SetSingleLine(singleLine);
  // Text that wraps at the view's width has nothing to scroll sideways, so asking for a horizontal
  // bar turns wrapping off, and so does the single-line mode.
  edit->setLineWrapMode(horizontalBar || singleLine ? QTextEdit::NoWrap : QTextEdit::WidgetWidth);
  edit->setHorizontalScrollBarPolicy(horizontalBar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  edit->setVerticalScrollBarPolicy(verticalBar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

// ---- Static texts and text fields ----

namespace {

Qt::Alignment QtAlignment(TextAlignment alignment) {
  switch (alignment) {
    case TextAlignment::kCentre:
      return Qt::AlignHCenter;
    case TextAlignment::kRight:
      return Qt::AlignRight;
    default:
      return Qt::AlignLeft;
  }
}

TextAlignment OurAlignment(Qt::Alignment alignment) {
  // Tests single bits, so vertical flags in the same value do no harm. Whatever is neither centred
  // nor right counts as left.
  if ((alignment & Qt::AlignHCenter) != 0)
    return TextAlignment::kCentre;
  if ((alignment & Qt::AlignRight) != 0)
    return TextAlignment::kRight;
  return TextAlignment::kLeft;
}

}  // namespace

void View::SetTextAlignment(TextAlignment alignment) {
  QWidget* widget = native_->widget;
  if (auto* label = qobject_cast<QLabel*>(widget)) {
    // setAlignment replaces the whole set of flags, so the label's vertical part is carried over.
    label->setAlignment(QtAlignment(alignment) | (label->alignment() & Qt::AlignVertical_Mask));
  } else if (auto* edit = qobject_cast<QTextEdit*>(widget)) {
    // The default option serves paragraphs without an alignment of their own, and GetTextAlignment
    // reads it back.
    QTextOption option = edit->document()->defaultTextOption();
    option.setAlignment(QtAlignment(alignment));
    edit->document()->setDefaultTextOption(option);
    // An alignment in a paragraph's own format goes before the default, so the existing paragraphs
    // are changed one by one.
    for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next()) {
      QTextCursor cursor(block);
      QTextBlockFormat format = cursor.blockFormat();
      format.setAlignment(QtAlignment(alignment));
      cursor.setBlockFormat(format);
    }
  } else if (QLineEdit* field = LineEditOf(widget)) {
    // The vertical part is given again because this call replaces it too.
    field->setAlignment(QtAlignment(alignment) | Qt::AlignVCenter);
  }
}

TextAlignment View::GetTextAlignment() const {
  QWidget* widget = native_->widget;
  if (auto* label = qobject_cast<QLabel*>(widget))
    return OurAlignment(label->alignment());
  if (auto* edit = qobject_cast<QTextEdit*>(widget))
    return OurAlignment(edit->document()->defaultTextOption().alignment());
  if (QLineEdit* field = LineEditOf(widget))
    return OurAlignment(field->alignment());
  return TextAlignment::kLeft;
}

void View::SetTruncation(TextTruncation truncation) {
  if (auto* label = dynamic_cast<StaticTextWidget*>(native_->widget))
    label->SetTruncation(truncation);
}

void View::SetTextStyle(const TextStyle& style) {
  native_->style = style;
  QWidget* widget = native_->widget;
  // Starts from the application's font for this widget class, not from the current one, so styles
  // do not pile up over several calls. Family and point size come after the small font and
  // override it.
  QFont font = QApplication::font(widget);
  if (style.small)
    font = ThemeFontOf(kThemeSmallSystemFont);
  if (!style.family.empty())
    font.setFamily(QString::fromStdString(style.family));
  if (style.pointSize > 0)
    font.setPointSize(style.pointSize);
  font.setBold(style.bold);
  font.setUnderline(style.underline);
  widget->setFont(font);
  QPalette palette = widget->palette();
  if (style.hasColour) {
    // The top byte is set to make the colour opaque: 0x336699 becomes 0xFF336699. Three roles are
    // set because labels, fields and buttons take their text colour from different ones.
    QColor colour(QRgb(0xFF000000u | style.rgb));
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    palette.setColor(QPalette::ButtonText, colour);
  } else {
    // Without a colour the roles go back to the standard palette, which removes one that an
    // earlier style has set.
    QPalette standard = QApplication::palette(widget);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
      palette.setColor(role, standard.color(role));
  }
  widget->setPalette(palette);
  if (auto* label = dynamic_cast<StaticTextWidget*>(widget))
    label->SetFullText(label->FullText());  // a truncated text is cut again in the new font
}

TextStyle View::GetTextStyle() const { return native_->style; }

bool View::MeasureText(const std::string& text, int wrapWidth, int* width, int* height) const {
  // Uses the widget's current font, so a style set by SetTextStyle counts in the result.
  return MeasureTextInFont(native_->widget->font(), text, wrapWidth, width, height);
}

// ---- Buttons ----

void View::SetDefaultLook(bool isDefault) {
  if (auto* button = qobject_cast<QPushButton*>(native_->widget))
    button->setDefault(isDefault);
}

void View::SetToggles(bool toggles) {
  // Also decides how the value works: a checkable button keeps it as its checked state, any other
  // in the stored value and its pressed look.
  if (auto* button = qobject_cast<QAbstractButton*>(native_->widget))
    button->setCheckable(toggles);
}

void View::SetButtonContent(ButtonContent content) {
  if (auto* button = qobject_cast<QToolButton*>(native_->widget))
    button->setToolButtonStyle(content == ButtonContent::kBelow ? Qt::ToolButtonTextUnderIcon
                                                                  : Qt::ToolButtonTextBesideIcon);
}

void View::SetImage(const ViewImage& image) {
  // An empty image gives a null pixmap, which clears a button's icon and leaves its icon size
  // alone.
  QPixmap picture = ToPixmap(image);
  if (auto* button = qobject_cast<QAbstractButton*>(native_->widget)) {
    button->setIcon(QIcon(picture));
    // The icon is not made larger than the button: a 64 by 64 picture on a 20 by 30 button gets an
    // icon size of 20 by 30. The size is taken now, so a later SetFrame does not change it.
    if (!picture.isNull())
      button->setIconSize(picture.size().boundedTo(native_->widget->size()));
  } else {
    SetIconPicture(native_->widget, picture);
  }
}

namespace {

// Our own drawing when the desktop's theme has no help icon: a question mark in a disc.
QIcon DrawnHelpIcon(const QPalette& palette) {
  QIcon icon;
  // Drawn once for each size, so the icon need not be scaled up from 16 when it is shown at 32.
  for (int size : {16, 32}) {
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette.color(QPalette::Highlight));
    // Half a pixel in from each edge, so the smoothed rim stays inside the picture: from 0.5 to
    // 15.5 at size 16.
    painter.drawEllipse(QRectF(0.5, 0.5, size - 1.0, size - 1.0));
    QFont font = QApplication::font();
    font.setBold(true);
    // Three quarters of the disc: 12 pixels at 16 and 24 at 32.
    font.setPixelSize(size * 3 / 4);
    painter.setFont(font);
    painter.setPen(palette.color(QPalette::HighlightedText));
    painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QStringLiteral("?"));
    // The painter has to let go of the pixmap before the icon takes it.
    painter.end();
    icon.addPixmap(picture);
  }
  return icon;
}

}  // namespace

void View::SetHelpIcon() {
  auto* button = qobject_cast<QAbstractButton*>(native_->widget);
  if (button == nullptr)
    return;
  // Two theme names are tried in turn, and only a theme with neither leads to our own drawing, in
  // the button's colours.
  QIcon icon = QIcon::fromTheme(QStringLiteral("help-contents"));
  if (icon.isNull())
    icon = QIcon::fromTheme(QStringLiteral("help-browser"));
  if (icon.isNull())
    icon = DrawnHelpIcon(button->palette());
  button->setIcon(icon);
  button->setIconSize(QSize(16, 16));
}

// ---- Help tags and the cursor ----

void View::SetHelpTag(const std::string& text) {
  native_->helpTag = text;
  native_->widget->setToolTip(FromUtf8(text));
  // The accessible description gives the same text to screen readers, which do not depend on the
  // pointer resting on the view.
  native_->widget->setAccessibleDescription(FromUtf8(text));
}

std::string View::GetHelpTag() const { return native_->helpTag; }

void View::ShowHelpTag(const std::string& text, const Rect& around) {
  QWidget* widget = native_->widget;
  int outset = native_->outset;
  // The rectangle counts from the view's frame and the widget starts one outset earlier: in a text
  // field {0, 0, 50, 20} becomes {3, 3, 50, 20}. The tag appears at its lower left corner, and Qt
  // hides it when the pointer leaves the area.
  QRect area(around.x + outset, around.y + outset, around.width, around.height);
  QToolTip::showText(widget->mapToGlobal(area.bottomLeft()), FromUtf8(text), widget, area);
}

void View::SetCursor(CursorShape shape) {
  switch (shape) {
    case CursorShape::kPointingHand:
      native_->widget->setCursor(Qt::PointingHandCursor);
      break;
    case CursorShape::kIBeam:
      native_->widget->setCursor(Qt::IBeamCursor);
      break;
    default:
      // With no cursor of its own, the widget shows its parent's.
      native_->widget->unsetCursor();
      break;
  }
}

}  // namespace platform::ui
