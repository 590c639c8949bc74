/*
 * Makes the Qt widget behind each kind of view and passes what the user does with it on to the
 * view. Qt's signals and event overrides call the reports of control_reports.h, and several
 * widgets use the view's programmatic count to keep the program's own changes quiet. Pop-up menus
 * and combo lists close in two steps, because Qt hides the list before it names the chosen row.
 * Scroll views take their range and position from what the content answers, and kinds without a
 * case of their own get a pane that the view paints through draw events.
 */
#include "platform/ui/control_widgets.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QStylePainter>
#include <QTextBlock>
#include <QValidator>
#include <QWheelEvent>

#include "platform/paint/context_qt.h"
#include "platform/ui/control_reports.h"
#include "platform/ui/data_browser_view.h"
#include "platform/ui/native_widgets.h"
#include "platform/ui/theme_font.h"

namespace platform::ui {
namespace {

// Above 0 while the program itself is changing the widget, so that signals Qt raises meanwhile are
// not told as the user's.
bool FromProgram(View* view) { return view->GetNative().programmatic > 0; }

// The program decides what a click does to a radio button. Check boxes and radio buttons
// take clicks anywhere in their bounds, not only on their mark and title.
class RadioButtonWidget : public QRadioButton {
public:
  // Qt's own exclusivity works among buttons of one parent widget; it is off because ReportHit
  // turns the others of a radio group off.
  explicit RadioButtonWidget(QWidget* parent) : QRadioButton(parent) { setAutoExclusive(false); }

protected:
  // Qt calls this on a click to check the button; being empty, it leaves the mark to whoever sets
  // the value, as ReportHit does.
  void nextCheckState() override {}
  bool hitButton(const QPoint& position) const override { return rect().contains(position); }
};

// A click turns a check box on, or off when it was on; a mixed box goes on.
class CheckBoxWidget : public QCheckBox {
public:
  explicit CheckBoxWidget(QWidget* parent) : QCheckBox(parent) {}

protected:
  bool hitButton(const QPoint& position) const override { return rect().contains(position); }
  void nextCheckState() override {
    bool wasOn = checkState() == Qt::Checked;
    // Leaves the mixed state behind: it comes back when the box is set to it, not by a click.
    setTristate(false);
    setCheckState(wasOn ? Qt::Unchecked : Qt::Checked);
  }
};

// The field asks its view before each change the user makes. Qt validates the text once it
// has changed: the text before is the one last accepted or set.
class ShouldChangeValidator : public QValidator {
public:
  ShouldChangeValidator(View* view, QLineEdit* field) : QValidator(field), view_(view) {
    // textChanged also comes for texts the program sets, which textEdited does not, so accepted_
    // keeps up with both.
    connect(field, &QLineEdit::textChanged, this,
            [this](const QString& text) { accepted_ = text; });
  }
  State validate(QString& input, int&) const override {
    // Qt also validates a text that did not change, as when Return is pressed; that needs no
    // question.
    if (input == accepted_) return Acceptable;
    // Invalid makes QLineEdit put the earlier text back, where Intermediate would let the refused
    // one stand.
    return AskShouldChange(view_, accepted_, input) ? Acceptable : Invalid;
  }

private:
  View* view_;
  QString accepted_;
};

// The field of a combo box: its context menu and keys are the combo box's.
class ComboFieldWidget : public QLineEdit {
public:
  ComboFieldWidget(View* view, QWidget* parent) : QLineEdit(parent), view_(view) {}

protected:
  void contextMenuEvent(QContextMenuEvent* event) override {
    ReportContextMenu(view_);
    event->accept();
  }

private:
  View* view_;
};

// Keeps the picture as it was given and scales from that each time, so repeated resizing does not
// wear it down.
class IconWidget : public QLabel {
public:
  IconWidget(bool scaled, QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
    setScaledContents(false);
    scaled_ = scaled;
  }
  void SetPicture(const QPixmap& picture) {
    picture_ = picture;
    Refresh();
  }

protected:
  void resizeEvent(QResizeEvent* event) override {
    QLabel::resizeEvent(event);
    Refresh();
  }

private:
  // Icons fill their bounds keeping their shape; pictures keep their size.
  void Refresh() {
    // A picture of 32 by 32 in a widget of 64 by 48 is drawn 48 by 48, centred by the label's
    // alignment. A null picture just clears the label.
    if (picture_.isNull() || !scaled_ || picture_.size() == size())
      setPixmap(picture_);
    else
      setPixmap(picture_.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
  }
  QPixmap picture_;
  bool scaled_;
};

}  // namespace

// ---- Static texts ----

StaticTextWidget::StaticTextWidget(View* view, QWidget* parent) : QLabel(parent), view_(view) {
  // Without this, QLabel would take a text that looks like markup for rich text.
  setTextFormat(Qt::PlainText);
  setWordWrap(true);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void StaticTextWidget::SetFullText(const QString& text) {
  // The whole text is kept here, since the label itself may hold only the shortened line.
  full_ = text;
  Refresh();
}

void StaticTextWidget::SetTruncation(TextTruncation truncation) {
  truncation_ = truncation;
  // A cut text is a single line, so wrapping is on only while nothing is cut.
  setWordWrap(truncation == TextTruncation::kNone);
  Refresh();
}

void StaticTextWidget::Refresh() {
  if (truncation_ == TextTruncation::kNone) {
    setText(full_);
    return;
  }
  QString line = full_;
  // Line breaks become spaces, so that all lines share the one that is cut: "Name" over "Size" is
  // measured as "Name Size".
  line.replace(QLatin1Char('\n'), QLatin1Char(' '));
  Qt::TextElideMode mode =
      truncation_ == TextTruncation::kMiddle ? Qt::ElideMiddle : Qt::ElideRight;
  setText(fontMetrics().elidedText(line, mode, width()));
}

void StaticTextWidget::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  // Only a cut text depends on the width here; an uncut one is wrapped anew by QLabel.
  if (truncation_ != TextTruncation::kNone) Refresh();
}

void StaticTextWidget::mousePressEvent(QMouseEvent* event) {
  if (ReportClick(view_))
    event->accept();
  else
    QLabel::mousePressEvent(event);
}

// ---- Text fields ----

EditFieldWidget::EditFieldWidget(View* view, QWidget* parent) : QLineEdit(parent), view_(view) {
  // The validator is a child of the field and goes with it.
  setValidator(new ShouldChangeValidator(view, this));
  // textEdited comes for the user's changes alone, so the program's count need not be checked as
  // in TextViewWidget.
  connect(this, &QLineEdit::textEdited, this, [this] { ReportTextChanged(view_); });
}

void EditFieldWidget::contextMenuEvent(QContextMenuEvent* event) {
  ReportContextMenu(view_);
  event->accept();
}

void EditFieldWidget::mouseReleaseEvent(QMouseEvent* event) {
  // Qt finishes the click first, so a handler of the hit finds the caret and selection settled.
  QLineEdit::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton) ReportFieldHit(view_);
}

TextViewWidget::TextViewWidget(View* view, QWidget* parent) : QTextEdit(parent), view_(view) {
  // Pasted text loses its formatting, and Tab types a tab instead of moving the focus.
  setAcceptRichText(false);
  setTabChangesFocus(false);
  // QTextEdit has no signal for the user's edits alone, so the program's own are told apart by the
  // count.
  connect(this, &QTextEdit::textChanged, this, [this] {
    if (!FromProgram(view_)) ReportTextChanged(view_);
  });
}

void TextViewWidget::mouseReleaseEvent(QMouseEvent* event) {
  QTextEdit::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton) ReportFieldHit(view_);
}

// The text as it would stand once the insertion has replaced the selection: with "bc" selected in
// "abcd", typing "X" gives "aXd".
QString TextViewWidget::Candidate(const QString& inserted) const {
  QTextCursor cursor = textCursor();
  QString text = toPlainText();
  return text.left(cursor.selectionStart()) + inserted + text.mid(cursor.selectionEnd());
}

void TextViewWidget::keyPressEvent(QKeyEvent* event) {
  bool lineBreak = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (lineBreak && singleLine_) {
    // An ignored key goes on to the parent widget, so a single-line view leaves Return to its
    // surroundings.
    event->ignore();
    return;
  }
  QString typed = lineBreak ? QStringLiteral("\n") : event->text();
  // A line break counts as an insertion, and so does a key whose text starts with a printable
  // character; with Control or Meta held it is taken for a shortcut and goes to Qt unasked.
  bool inserts = !typed.isEmpty() && (lineBreak || typed.at(0).isPrint()) &&
                 (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) == 0;
  if (inserts && !isReadOnly() && !AskShouldChange(view_, toPlainText(), Candidate(typed))) {
    // Accepted although nothing is typed, so that the refused key does not travel on to the
    // parent.
    event->accept();
    return;
  }
  QTextEdit::keyPressEvent(event);
}

// Pastes and drops both arrive here, and a refusal drops the whole insertion, not a part of it.
void TextViewWidget::insertFromMimeData(const QMimeData* source) {
  if (source != nullptr && source->hasText() &&
      !AskShouldChange(view_, toPlainText(), Candidate(source->text())))
    return;
  QTextEdit::insertFromMimeData(source);
}

void TextViewWidget::contextMenuEvent(QContextMenuEvent* event) {
  ReportContextMenu(view_);
  event->accept();
}

// ---- Pop-up buttons ----

PopupButtonWidget::PopupButtonWidget(View* view, QWidget* parent) : QComboBox(parent), view_(view) {
  setEditable(false);
  setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  connect(this, qOverload<int>(&QComboBox::highlighted), this, [this](int index) {
    // Qt counts rows from 0, the view's items from 1.
    if (shown_) ReportMenuTarget(view_, index + 1);
  });
  connect(this, qOverload<int>(&QComboBox::activated), this, [this](int index) {
    // While closing_ is set, the choice belongs to a menu that has just been hidden; it is noted
    // here and told by FinishClosing.
    if (closing_) {
      chosen_ = index + 1;
      return;
    }
    // The arrow keys and the wheel choose without the menu: as a choice from it.
    ReportMenuTarget(view_, index + 1);
    ReportMenuClosed(view_);
  });
}

void PopupButtonWidget::mousePressEvent(QMouseEvent* event) {
  ReportClick(view_);
  QComboBox::mousePressEvent(event);
}

void PopupButtonWidget::showPopup() {
  // Without items there is no menu, and so no opening or closing to tell.
  if (count() == 0) return;
  chosen_ = 0;
  closing_ = false;
  // Told before Qt shows the list, so that items a handler changes now appear in it.
  ReportMenuOpening(view_);
  if (!filterInstalled_) {
    // Presses in the open list go to its viewport, not to this button, so they are watched there.
    view()->viewport()->installEventFilter(this);
    filterInstalled_ = true;
  }
  // Set before Qt's own call, so that highlights raised while the list comes up are told as well.
  shown_ = true;
  QComboBox::showPopup();
}

// The choice, when there is one, comes after the menu has gone: the closing is told once
// both are known.
void PopupButtonWidget::hidePopup() {
  bool wasShown = shown_;
  QComboBox::hidePopup();
  // Qt may hide a menu that is not open or is already closing; only the first hiding of an open
  // one starts the closing.
  if (!wasShown || closing_) return;
  shown_ = false;
  closing_ = true;
  QPointer<PopupButtonWidget> self(this);
  // The zero timer runs after Qt has returned from the hiding and sent activated. Choosing the
  // third row thus leaves chosen_ at 3, told as target 3 and then closed; leaving with Escape
  // keeps the 0 set at the opening.
  QTimer::singleShot(0, this, [self] {
    if (self) self->FinishClosing();
  });
}

void PopupButtonWidget::FinishClosing() {
  closing_ = false;
  // A menu left without a choice has no item targeted at its end.
  ReportMenuTarget(view_, chosen_);
  ReportMenuClosed(view_);
}

bool PopupButtonWidget::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view()->viewport() && event->type() == QEvent::MouseButtonPress) {
    // The position is in the viewport's coordinates, as indexAt expects. A press beside the items
    // gives no valid index and is not told; the press itself still goes on to Qt.
    QModelIndex index = view()->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
    if (index.isValid()) ReportMenuItemPress(view_, index.row() + 1);
  }
  return QComboBox::eventFilter(watched, event);
}

// ---- Combo boxes ----

ComboBoxWidget::ComboBoxWidget(View* view, QWidget* parent) : QComboBox(parent), view_(view) {
  setEditable(true);
  setLineEdit(new ComboFieldWidget(view, this));
  // A typed text is accepted without being added to the list.
  setInsertPolicy(QComboBox::NoInsert);
  // No inline completion: typed "20" would become the list's "2048", taken unless the user
  // noticed and deleted the rest.
  setCompleter(nullptr);
  setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  // Opening the list takes the focus from the field: that accepts nothing.
  connect(lineEdit(), &QLineEdit::editingFinished, this, [this] {
    if (!closing_ && !shown_) ReportTextAccepted(view_);
  });
  // A text taken from the list is accepted as a typed one.
  connect(this, qOverload<int>(&QComboBox::activated), this, [this](int) {
    // Outside a closing the choice did not come from the open list, and it is not told here.
    if (closing_) ReportTextAccepted(view_);
  });
}

void ComboBoxWidget::showPopup() {
  // Goes up before Qt shows the list, because that takes the focus and raises editingFinished at
  // once.
  shown_ = true;
  QComboBox::showPopup();
  ReportListShownOrHidden(view_);
}

void ComboBoxWidget::hidePopup() {
  bool wasShown = shown_;
  shown_ = false;
  // Covers both the hiding and the activated that follows it; the zero timer below ends it after
  // both.
  closing_ = true;
  QComboBox::hidePopup();
  // Qt may also hide a list that was not open, which is no change to tell.
  if (wasShown) ReportListShownOrHidden(view_);
  QPointer<ComboBoxWidget> self(this);
  QTimer::singleShot(0, this, [self] {
    if (self) self->closing_ = false;
  });
}

// ---- Buttons that a handler may track ----

template <class Button>
void TrackedButton<Button>::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    // The track handler may destroy the button; the guard tells whether it is still there before
    // any member is used again.
    QPointer<QWidget> self(this);
    QPointF mouse = event->globalPosition();
    // A press the handler takes never reaches Qt, so the button does not sink. tracking_ then
    // makes the matching release go to the handler too.
    if (AskToTrack(view_, {int(mouse.x()), int(mouse.y())})) {
      if (self) tracking_ = true;
      event->accept();
      return;
    }
    if (!self) return;
  }
  Button::mousePressEvent(event);
}

template <class Button>
void TrackedButton<Button>::mouseReleaseEvent(QMouseEvent* event) {
  if (tracking_ && event->button() == Qt::LeftButton) {
    tracking_ = false;
    event->accept();
    // Comes last, since its handler may destroy the button.
    ReportTrackingEnded(view_);
    return;
  }
  Button::mouseReleaseEvent(event);
}

// ---- Little arrows ----

LittleArrowsWidget::LittleArrowsWidget(View* view, QWidget* parent) : QWidget(parent), view_(view) {
  // A click on the arrows leaves the keyboard focus where it is.
  setFocusPolicy(Qt::NoFocus);
  repeat_.setInterval(60);
  // The press starts the timer with 300 ms and the first tick shortens it to 60, so a held arrow
  // steps at 0, 300, 360, 420 ms and so on.
  connect(&repeat_, &QTimer::timeout, this, [this] {
    repeat_.setInterval(60);
    Step();
  });
}

void LittleArrowsWidget::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  // The lower half takes the odd pixel: a height of 25 gives 12 above and 13 below.
  int half = height() / 2;
  const QRect halves[2] = {QRect(0, 0, width(), half), QRect(0, half, width(), height() - half)};
  for (int i = 0; i < 2; ++i) {
    QStyleOptionButton button;
    button.initFrom(this);
    button.rect = halves[i];
    bool pressed = held_ == (i == 0 ? Arrow::kUp : Arrow::kDown);
    button.state |= pressed ? QStyle::State_Sunken : QStyle::State_Raised;
    painter.drawPrimitive(QStyle::PE_PanelButtonBevel, button);
    QStyleOption arrow;
    arrow.initFrom(this);
    // A quarter of the half's shorter side stays free around the arrow, but at least one pixel: a
    // half 13 wide and 11 high gives 2.
    int inset = std::max(1, std::min(halves[i].width(), halves[i].height()) / 4);
    arrow.rect = halves[i].adjusted(inset, inset, -inset, -inset);
    painter.drawPrimitive(i == 0 ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown,
                          arrow);
  }
}

void LittleArrowsWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !isEnabled()) {
    QWidget::mousePressEvent(event);
    return;
  }
  // Splits where paintEvent does: at a height of 25, y 11 is the upper arrow and y 12 the lower.
  held_ = event->position().y() < height() / 2 ? Arrow::kUp : Arrow::kDown;
  update();
  repeat_.start(300);
  // The press itself makes the first step, so a click too short for the timer still counts once.
  Step();
}

// The release of any button ends the hold.
void LittleArrowsWidget::mouseReleaseEvent(QMouseEvent* event) {
  repeat_.stop();
  held_ = Arrow::kNone;
  update();
  event->accept();
}

void LittleArrowsWidget::Step() {
  // A tick that arrives after the release finds no arrow held and changes nothing.
  if (held_ != Arrow::kNone) ReportArrowStep(view_, held_ == Arrow::kUp);
}

// ---- Sliders and scroll bars ----

SliderWidget::SliderWidget(View* view, QWidget* parent)
    : QSlider(Qt::Horizontal, parent), view_(view) {
  // With tracking on, valueChanged comes all through a drag, not only when the thumb is let go.
  setTracking(true);
  connect(this, &QSlider::valueChanged, this, [this](int) {
    if (!FromProgram(view_)) ReportValueTracked(view_);
  });
}

void SliderWidget::mouseReleaseEvent(QMouseEvent* event) {
  QSlider::mouseReleaseEvent(event);
  // The hit ends the tracking: it comes after Qt has settled the value, by which time the drag has
  // been told step by step.
  if (event->button() == Qt::LeftButton) ReportHit(view_);
}

ScrollBarWidget::ScrollBarWidget(View* view, QWidget* parent)
    : QScrollBar(Qt::Horizontal, parent), view_(view) {
  setTracking(true);
  // The arrows and page areas leave the value to the action; the thumb moves it itself.
  connect(this, &QScrollBar::actionTriggered, this, [this](int action) {
    bool arrow = action == SliderSingleStepSub || action == SliderSingleStepAdd;
    bool page = action == SliderPageStepSub || action == SliderPageStepAdd;
    // Other actions, such as a jump to either end, keep Qt's own change and are told through
    // valueChanged.
    if (FromProgram(view_) || !(arrow || page)) return;
    // When actionTriggered comes, Qt has moved the slider position but not yet the value, so
    // putting the position back cancels Qt's step. With value 40 and a step of 5, the position
    // returns from 45 to 40, and the view's action alone decides what follows.
    setSliderPosition(value());
    // On a horizontal bar, up means left.
    bool up = action == SliderSingleStepSub || action == SliderPageStepSub;
    if (arrow)
      ReportArrowStep(view_, up);
    else
      ReportPageStep(view_, up);
  });
  connect(this, &QScrollBar::valueChanged, this, [this](int) {
    if (!FromProgram(view_)) ReportValueTracked(view_);
  });
}

void ScrollBarWidget::mouseReleaseEvent(QMouseEvent* event) {
  QScrollBar::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton) ReportHit(view_);
}

// ---- Tabs ----

TabsWidget::TabsWidget(View* view, QWidget* parent)
    : QWidget(parent), view_(view), bar_(new QTabBar(this)) {
  // The bar draws no base line, since paintEvent draws the frame that the tabs stand on.
  bar_->setDrawBase(false);
  bar_->setExpanding(false);
  // Qt changes the current tab already when the first one is added; under the program's count that
  // is not told as a choice.
  connect(bar_, &QTabBar::currentChanged, this, [this](int) {
    if (!FromProgram(view_)) ReportValueChanged(view_);
  });
}

void TabsWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  bar_->setGeometry(0, 0, width(), bar_->sizeHint().height());
}

int TabsWidget::ContentTop() const { return bar_->sizeHint().height(); }

void TabsWidget::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionTabWidgetFrame frame;
  frame.initFrom(this);
  int top = bar_->sizeHint().height();
  // The frame begins one pixel above the bar's lower edge, so that it joins the tabs: with a bar
  // 30 high in a widget 200 high, it starts at 29 and is 171 high, ending at the bottom.
  frame.rect = QRect(0, top - 1, width(), height() - top + 1);
  frame.tabBarSize = bar_->sizeHint();
  frame.shape = QTabBar::RoundedNorth;
  painter.drawPrimitive(QStyle::PE_FrameTabWidget, frame);
}

// ---- Scroll views ----

ScrollViewWidget::ScrollViewWidget(View* view, QWidget* parent)
    : QWidget(parent),
      view_(view),
      horizontal_(new QScrollBar(Qt::Horizontal, this)),
      vertical_(new QScrollBar(Qt::Vertical, this)) {
  // Both bars stay hidden until Refresh has an answer from the content.
  horizontal_->hide();
  vertical_->hide();
  for (QScrollBar* bar : {horizontal_, vertical_}) {
    connect(bar, &QScrollBar::valueChanged, this, [this](int) {
      // Values that Refresh sets come from the content itself; without the flag they would go back
      // to it as requests to scroll. A request names a whole point, so both bars are read
      // whichever moved.
      if (!refreshing_) ScrollContentTo({horizontal_->value(), vertical_->value()});
    });
  }
  // Told that the content's answers changed.
  OnScrollInfoChanged(view, [this] { Refresh(); });
}

// The first subview is the content that is asked and scrolled; null when there is none yet.
View* ScrollViewWidget::Content() const {
  const auto& subviews = view_->GetSubviews();
  return subviews.empty() ? nullptr : subviews.front();
}

void ScrollViewWidget::SetBars(bool horizontal, bool vertical) {
  wantHorizontal_ = horizontal;
  wantVertical_ = vertical;
  Refresh();
}

void ScrollViewWidget::SetAutoHide(bool autoHide) {
  autoHide_ = autoHide;
  Refresh();
}

bool ScrollViewWidget::IsBarShown(bool horizontal) const {
  // isVisible would be false for both bars while the window itself is not shown; isHidden tells
  // what Refresh decided.
  return !(horizontal ? horizontal_ : vertical_)->isHidden();
}

// Brings the bars in line with the content, which holds the real position. It must run after
// anything that changes the content's answers, the wanted bars or the size.
void ScrollViewWidget::Refresh() {
  View* content = Content();
  ScrollInfo info;
  // The last known line size goes in as the default and so survives an answer that gives none.
  info.line = line_;
  bool answered = content != nullptr && AskScrollInfo(content, &info);
  line_ = info.line;
  refreshing_ = true;
  struct Axis {
    QScrollBar* bar;
    bool wanted;
    int image, page, origin, line;
  };
  for (const Axis& axis :
       {Axis{horizontal_, wantHorizontal_, info.image.x, info.page.x, info.origin.x, line_.x},
        Axis{vertical_, wantVertical_, info.image.y, info.page.y, info.origin.y, line_.y}}) {
    // The farthest origin: an image of 1000 with a page of 300 gives 700, and content that fits
    // gives 0.
    int maximum = std::max(0, axis.image - axis.page);
    // The range is set before the value, because setValue clips to it.
    axis.bar->setRange(0, maximum);
    axis.bar->setPageStep(std::max(1, axis.page));
    axis.bar->setSingleStep(std::max(1, axis.line));
    axis.bar->setValue(axis.origin);
    // Without an answer neither bar shows, even a wanted one; with auto-hide, a bar with nothing
    // to scroll goes as well.
    axis.bar->setVisible(answered && axis.wanted && (!autoHide_ || maximum > 0));
  }
  refreshing_ = false;
  // Last, as each bar's length depends on whether both are shown.
  PlaceBars();
}

void ScrollViewWidget::PlaceBars() {
  int thickness = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  // With both bars shown, each stops short of the corner: at 400 by 300 and a thickness of 16, the
  // horizontal one is 384 wide at y 284 and the vertical one 284 high at x 384.
  bool both = !horizontal_->isHidden() && !vertical_->isHidden();
  horizontal_->setGeometry(0, height() - thickness, width() - (both ? thickness : 0), thickness);
  vertical_->setGeometry(width() - thickness, 0, thickness, height() - (both ? thickness : 0));
  // The content fills the whole widget, so the bars have to lie above it.
  horizontal_->raise();
  vertical_->raise();
}

void ScrollViewWidget::ScrollContentTo(Point origin) {
  if (View* content = Content()) AskToScrollTo(content, origin);
}

void ScrollViewWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Subviews get the full area, the strip under the bars included. Refresh follows, since a new
  // size may change what the content answers.
  for (View* child : view_->GetSubviews()) child->SetFrame({0, 0, width(), height()});
  Refresh();
}

void ScrollViewWidget::wheelEvent(QWheelEvent* event) {
  View* content = Content();
  // One notch is 120, and QPoint's division rounds: 240 gives 2, while 40 gives 0 and is passed on
  // to QWidget.
  QPoint steps = event->angleDelta() / 120;
  if (content == nullptr || steps.isNull()) {
    QWidget::wheelEvent(event);
    return;
  }
  // A turn on both axes counts as vertical.
  bool horizontal = steps.y() == 0;
  event->accept();
  // The content has the first say; when it took the wheel, or a handler destroyed it, nothing more
  // is scrolled here.
  if (ReportWheel(content, horizontal, horizontal ? steps.x() : steps.y()) ||
      !View::IsValid(content))
    return;
  // What counts is whether the bar is wanted, not whether it is shown at the moment.
  if (!(horizontal ? wantHorizontal_ : wantVertical_)) return;
  Point origin{horizontal_->value(), vertical_->value()};
  // A notch is three lines, and up or left is positive and so lowers the origin: from y 100 with a
  // line of 10, one notch up asks for 70.
  if (horizontal)
    origin.x -= steps.x() * 3 * line_.x;
  else
    origin.y -= steps.y() * 3 * line_.y;
  ScrollContentTo(origin);
}

// ---- Command links ----

CommandLinkWidget::CommandLinkWidget(View* view, QWidget* parent)
    : QAbstractButton(parent), view_(view) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_Hover);
}

void CommandLinkWidget::enterEvent(QEnterEvent* event) {
  hover_ = true;
  update();
  QAbstractButton::enterEvent(event);
}

void CommandLinkWidget::leaveEvent(QEvent* event) {
  hover_ = false;
  update();
  QAbstractButton::leaveEvent(event);
}

// The places of the parts follow the measure that callers size the button with
// (CommandLinkTitleFont, theme_font.h).
void CommandLinkWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // A press lights the border and the title's underline too, while the shading below follows the
  // mouse alone.
  bool lit = hover_ || isDown();
  int w = width(), h = height();
  if (hover_) {
    QLinearGradient shade(0, 2, 0, h - 3);
    shade.setColorAt(0, QColor(0xDC, 0xDC, 0xDC));
    shade.setColorAt(1, QColor(0xFA, 0xFA, 0xFA));
    painter.fillRect(2, 2, w - 4, h - 4, shade);
  }
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(lit ? QColor(Qt::black) : palette().color(QPalette::Mid));
  // The half pixels put the line on pixel centres, where antialiasing leaves it one sharp pixel
  // wide.
  painter.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 3, 3);
  QFont titleFont = CommandLinkTitleFont();
  QFontMetrics metrics(titleFont);
  // The title's height places everything below it: at 20, the arrow box starts at y 13 + 2 = 15,
  // the underline lies at 33 and the note begins at 43.
  int th = metrics.height();
  int tw = metrics.horizontalAdvance(text());
  // The arrow, 16 by 16, beside the title.
  QPointF arrowAt(13, 13 + (th - 16) / 2.0);
  QPainterPath arrow;
  arrow.moveTo(arrowAt + QPointF(2, 6));
  arrow.lineTo(arrowAt + QPointF(9, 6));
  arrow.lineTo(arrowAt + QPointF(9, 2));
  arrow.lineTo(arrowAt + QPointF(15, 8));
  arrow.lineTo(arrowAt + QPointF(9, 14));
  arrow.lineTo(arrowAt + QPointF(9, 10));
  arrow.lineTo(arrowAt + QPointF(2, 10));
  arrow.closeSubpath();
  painter.fillPath(arrow, isEnabled() ? QColor(0x2A, 0x7A, 0x2A) : palette().color(QPalette::Mid));
  painter.setRenderHint(QPainter::Antialiasing, false);
  QColor ink =
      isEnabled() ? QColor(Qt::black) : palette().color(QPalette::Disabled, QPalette::WindowText);
  painter.setPen(ink);
  painter.setFont(titleFont);
  painter.drawText(QRect(39, 13, w - 39, th), Qt::AlignLeft | Qt::AlignTop, text());
  if (lit) painter.drawLine(39, th + 13, 39 + tw, th + 13);
  painter.setFont(font());
  QString note = QString::fromStdString(view_->GetDescription());
  // The note keeps 51 pixels free on the left and 7 on the right, 58 together; the limits at 0
  // keep a small button from asking for a negative size.
  painter.drawText(QRect(51, th + 23, std::max(0, w - 58), std::max(0, h - th - 23)),
                   Qt::TextWordWrap, note);
}

// ---- Making them ----

UserPaneWidget::UserPaneWidget(View* view, QWidget* parent) : QWidget(parent), view_(view) {}

// Lends the view a paint context over the given painter for the length of one draw event. The
// context and the region are passed as pointers and end with this call, so a handler must not keep
// them. The event does not propagate, so no parent's handler is asked to draw this view.
void SendDrawEvent(View* view, QPainter& painter, int width, int height, const Rect& region) {
  std::unique_ptr<paint::Context> context = paint::CreateContextOverPainter(painter, width, height);
  if (!context) return;
  Event draw(kEventClassControl, kEventControlDraw);
  draw.SetPointer(kEventParamDirectObject, kTypeControl, view);
  draw.SetPointer(kEventParamCGContextRef, kTypePointer, context.get());
  draw.SetPointer(kEventParamRgnHandle, kTypePointer, &region);
  view->Send(draw, SendOption::kDontPropagate);
}

namespace {

void SendDraw(View* view, QWidget& widget, const QPaintEvent& event) {
  QPainter painter(&widget);
  // Separate damaged areas become the one rectangle around them: 10 by 10 at x 0 and at x 90 give
  // a region 100 wide.
  QRect area = event.region().boundingRect();
  SendDrawEvent(view, painter, widget.width(), widget.height(), {area.x(), area.y(), area.width(), area.height()});
}

// What a view draws may follow its window's activation (the painted controls dim in an
// inactive window): a change of it repaints the whole view, not only what the program
// marks afterwards.
void RepaintOnActivationChange(QWidget& widget, const QEvent& event) {
  if (event.type() == QEvent::WindowActivate || event.type() == QEvent::WindowDeactivate)
    widget.update();
}

}  // namespace

void UserPaneWidget::paintEvent(QPaintEvent* event) { SendDraw(view_, *this, *event); }

bool UserPaneWidget::event(QEvent* event) {
  RepaintOnActivationChange(*this, *event);
  return QWidget::event(event);
}

void BevelButtonWidget::paintEvent(QPaintEvent* event) {
  // Paints in layers: Qt's button, then the focus frame, then whatever the view draws on top.
  TrackedButton<QToolButton>::paintEvent(event);
  if (hasFocus() && focusShown_) {
    // Lives in this block, so that it has ended before SendDraw opens its own painter; a widget
    // takes one at a time.
    QStylePainter painter(this);
    QStyleOptionFocusRect frame;
    frame.initFrom(this);
    // Some styles draw the focus frame only when this state is set.
    frame.state |= QStyle::State_KeyboardFocusChange;
    frame.rect = rect().adjusted(3, 3, -3, -3);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, frame);
  }
  SendDraw(view_, *this, *event);
}

void BevelButtonWidget::focusInEvent(QFocusEvent* event) {
  // A click takes the focus without a frame; Tab, a shortcut or the program's own setting shows
  // one.
  const Qt::FocusReason reason = event->reason();
  // A window coming to the front gives back the focus it had (or the one the program set
  // while it was hidden), as it was shown.
  if (reason == Qt::MouseFocusReason)
    focusShown_ = false;
  else if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
    focusShown_ = true;
  TrackedButton<QToolButton>::focusInEvent(event);
}

bool BevelButtonWidget::event(QEvent* event) {
  RepaintOnActivationChange(*this, *event);
  return TrackedButton<QToolButton>::event(event);
}

void BevelButtonWidget::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // The keypad's Enter carries the keypad modifier, which is masked out so that it works like
  // Return. Repeats of a held key do not click again.
  if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && !event->isAutoRepeat()) {
    event->accept();
    click();  // the button may be gone once its command ran
    return;
  }
  TrackedButton<QToolButton>::keyPressEvent(event);
}

void UserPaneWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Told after Qt has taken the new size, so geometry gives the new bounds.
  SendBoundsChanged(view_, *this);
}

// The bounds are in the parent widget's coordinates and are passed as a pointer to a local, good
// only while Send runs.
void SendBoundsChanged(View* view, QWidget& widget) {
  QRect g = widget.geometry();
  Rect bounds{g.x(), g.y(), g.width(), g.height()};
  Event changed(kEventClassControl, kEventControlBoundsChanged);
  changed.SetPointer(kEventParamDirectObject, kTypeControl, view);
  changed.SetPointer(kEventParamCurrentBounds, kTypePointer, &bounds);
  view->Send(changed, SendOption::kDontPropagate);
}

// Chooses the widget by the view's kind. A kind without a case gets a user pane, which paints
// nothing itself and leaves its look to the view's draw handler.
QWidget* MakeControlWidget(View* view, uint32_t kind, QWidget* parent) {
  switch (kind) {
    case kViewKindPushButton:
      return new TrackedButton<QPushButton>(view, parent);
    case kViewKindBevelButton: {
      auto* button = new BevelButtonWidget(view, parent);
      button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
      button->setFocusPolicy(Qt::StrongFocus);
      return button;
    }
    case kViewKindRoundButton: {
      // Unlike the push and bevel buttons, this one offers its presses to no track handler.
      auto* button = new QToolButton(parent);
      button->setFocusPolicy(Qt::StrongFocus);
      return button;
    }
    case kViewKindCheckBox:
      return new CheckBoxWidget(parent);
    case kViewKindRadioButton:
      return new RadioButtonWidget(parent);
    case kViewKindStaticText:
      return new StaticTextWidget(view, parent);
    case kViewKindEditText:
      return new EditFieldWidget(view, parent);
    case kViewKindTextView:
      return new TextViewWidget(view, parent);
    case kViewKindGroupBox:
      return new QGroupBox(parent);
    case kViewKindSeparator: {
      auto* line = new QFrame(parent);
      line->setFrameShadow(QFrame::Sunken);
      line->setFrameShape(QFrame::HLine);
      return line;
    }
    case kViewKindIcon:
      return new IconWidget(true, parent);
    case kViewKindImageView:
      return new IconWidget(false, parent);
    case kViewKindScrollView:
      return new ScrollViewWidget(view, parent);
    case kViewKindCommandLink:
      return new CommandLinkWidget(view, parent);
    case kViewKindLittleArrows:
      return new LittleArrowsWidget(view, parent);
    case kViewKindPopupButton:
      return new PopupButtonWidget(view, parent);
    case kViewKindComboBox:
      return new ComboBoxWidget(view, parent);
    case kViewKindSlider:
      return new SliderWidget(view, parent);
    case kViewKindScrollBar:
      return new ScrollBarWidget(view, parent);
    case kViewKindProgressBar: {
      auto* bar = new QProgressBar(parent);
      // The bar alone is shown, without Qt's percentage.
      bar->setTextVisible(false);
      return bar;
    }
    case kViewKindTabs:
      return new TabsWidget(view, parent);
    case kViewKindDataBrowser:
      return MakeDataBrowserWidget(view, parent);
    default:
      return new UserPaneWidget(view, parent);
  }
}

// IconWidget is known only in this file, so pictures are set through here; a null widget or one of
// another type is left alone.
void SetIconPicture(QWidget* widget, const QPixmap& picture) {
  if (auto* icon = dynamic_cast<IconWidget*>(widget)) icon->SetPicture(picture);
}

}  // namespace platform::ui
