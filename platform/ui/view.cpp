#include "platform/ui/view.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "platform/ui/native_widgets.h"
#include "platform/ui/window.h"

namespace platform::ui {
namespace {

struct ViewRegistry {
  std::unordered_set<const View*> live;
  std::unordered_map<const QWidget*, View*> byWidget;
};

ViewRegistry& Views() {
  static ViewRegistry& registry = *new ViewRegistry;
  return registry;
}

QWidget* MakeWidget(uint32_t kind, QWidget* parent) {
  switch (kind) {
    case kViewKindPushButton:
      return new QPushButton(parent);
    case kViewKindCheckBox:
      return new QCheckBox(parent);
    case kViewKindRadioButton: {
      // Which radio buttons exclude each other is the program's business, not Qt's.
      auto* button = new QRadioButton(parent);
      button->setAutoExclusive(false);
      return button;
    }
    case kViewKindStaticText: {
      auto* label = new QLabel(parent);
      label->setTextFormat(Qt::PlainText);
      label->setWordWrap(true);
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      return label;
    }
    case kViewKindEditText:
      return new QLineEdit(parent);
    default:
      return new QWidget(parent);
  }
}

}  // namespace

View* ViewOfWidget(const QWidget* widget) {
  auto it = Views().byWidget.find(widget);
  return it != Views().byWidget.end() ? it->second : nullptr;
}

View::View(View* superview, Window* window, uint32_t kind, const Rect& frame) : native_(std::make_unique<Native>()) {
  native_->kind = kind;
  native_->superview = superview;
  native_->window = window;
  QWidget* parentWidget = superview != nullptr ? superview->native_->widget : NativeWidget(window);
  native_->widget = MakeWidget(kind, parentWidget);
  if (auto* button = qobject_cast<QAbstractButton*>(native_->widget))
    QObject::connect(button, &QAbstractButton::clicked, [this] { SendHit(); });
  Views().live.insert(this);
  Views().byWidget[native_->widget] = this;
  SetFrame(frame);
  native_->widget->setVisible(true);
}

View::~View() {
  Views().live.erase(this);
  Views().byWidget.erase(native_->widget);
  // Later, not now: the widget may be in the middle of delivering the event that ended it.
  QWidget* widget = native_->widget;
  widget->disconnect();
  widget->hide();
  widget->deleteLater();
}

View* View::Create(View* parent, uint32_t kind, const Rect& frame) {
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
  while (!native_->subviews.empty())
    native_->subviews.back()->Dispose();
  if (View* superview = native_->superview)
    std::erase(superview->native_->subviews, this);
  delete this;
}

EventTarget* View::PropagationParent() const {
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

Rect View::GetFrame() const {
  QRect r = native_->widget->geometry();
  return {r.x(), r.y(), r.width(), r.height()};
}

void View::SetFrame(const Rect& frame) {
  native_->widget->setGeometry(frame.x, frame.y, std::max(0, frame.width), std::max(0, frame.height));
}

Point View::GetOriginInContent() const {
  Point origin;
  for (const View* view = this; view != nullptr && view->native_->superview != nullptr; view = view->native_->superview) {
    Rect frame = view->GetFrame();
    origin.x += frame.x;
    origin.y += frame.y;
  }
  return origin;
}

void View::SetVisible(bool visible) { native_->widget->setVisible(visible); }
bool View::IsVisible() const { return !native_->widget->isHidden(); }
void View::SetEnabled(bool enabled) { native_->widget->setEnabled(enabled); }
bool View::IsEnabled() const { return !native_->widget->testAttribute(Qt::WA_ForceDisabled); }

void View::SetTitle(const std::string& title) {
  native_->title = title;
  QString text = QString::fromStdString(title);
  if (auto* button = qobject_cast<QAbstractButton*>(native_->widget))
    button->setText(text);
  else if (auto* label = qobject_cast<QLabel*>(native_->widget))
    label->setText(text);
  else if (auto* edit = qobject_cast<QLineEdit*>(native_->widget))
    edit->setText(text);
}

std::string View::GetTitle() const {
  if (auto* edit = qobject_cast<QLineEdit*>(native_->widget))
    return edit->text().toStdString();
  return native_->title;
}

void View::SetValue(int32_t value) {
  native_->value = value;
  if (auto* box = qobject_cast<QCheckBox*>(native_->widget)) {
    box->setTristate(value == 2 || box->isTristate());
    box->setCheckState(value == 0 ? Qt::Unchecked : value == 2 ? Qt::PartiallyChecked : Qt::Checked);
  } else if (auto* button = qobject_cast<QAbstractButton*>(native_->widget)) {
    if (button->isCheckable())
      button->setChecked(value != 0);
  }
}

int32_t View::GetValue() const {
  if (auto* box = qobject_cast<QCheckBox*>(native_->widget))
    return box->checkState() == Qt::Unchecked ? 0 : box->checkState() == Qt::PartiallyChecked ? 2 : 1;
  if (auto* button = qobject_cast<QAbstractButton*>(native_->widget); button != nullptr && button->isCheckable())
    return button->isChecked() ? 1 : 0;
  return native_->value;
}

void View::SetNeedsDisplay() { native_->widget->update(); }

// A click on a control: the control hit event first; when no handler takes it, the
// control's command goes up from the control as a command event.
void View::SendHit() {
  Event hit(kEventClassControl, kEventControlHit);
  hit.SetPointer(kEventParamDirectObject, kTypeControl, this);
  hit.SetParameter(kEventParamClickCount, kTypeUInt32, 1);
  if (Send(hit) == EventStatus::kHandled || !IsValid(this) || native_->command == 0)
    return;
  Event command(kEventClassCommand, kEventCommandProcess);
  command.SetCommand({kCommandFromControl, native_->command});
  command.SetPointer(kEventParamControl, kTypeControl, this);
  Send(command);
}

}  // namespace platform::ui
