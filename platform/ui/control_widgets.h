// Private to platform/ui: the Qt widgets behind the control kinds of views, and what views
// ask of them beyond what QWidget offers. Each widget turns what the user does into the
// view's events (clicks, presses on its parts, menu and list events, value changes,
// should-change questions before an edit) and shows no menu of its own.
#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QScrollBar>
#include <QSlider>
#include <QTabBar>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <string>

#include "platform/ui/view.h"

namespace platform::ui {

// The picture of an icon or image view.
void SetIconPicture(QWidget* widget, const QPixmap& picture);
// The view's draw event over a painter of a width-by-height area.
void SendDrawEvent(View* view, QPainter& painter, int width, int height, const Rect& region);
// Tells the view that its widget has a new size.
void SendBoundsChanged(View* view, QWidget& widget);
// The data browser's widget (data_browser_view.cpp).
QWidget* MakeDataBrowserWidget(View* view, QWidget* parent);

// User panes and kinds without a control of their own: their painting is the view's draw
// event, and a change of size is told as bounds changed.
class UserPaneWidget : public QWidget {
public:
  UserPaneWidget(View* view, QWidget* parent);

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;

private:
  View* view_;
};

class StaticTextWidget : public QLabel {
public:
  StaticTextWidget(View* view, QWidget* parent);
  void SetFullText(const QString& text);
  const QString& FullText() const { return full_; }
  void SetTruncation(TextTruncation truncation);

protected:
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

private:
  void Refresh();
  View* view_;
  QString full_;
  TextTruncation truncation_ = TextTruncation::kNone;
};

class EditFieldWidget : public QLineEdit {
public:
  EditFieldWidget(View* view, QWidget* parent);

protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  View* view_;
};

class TextViewWidget : public QTextEdit {
public:
  TextViewWidget(View* view, QWidget* parent);
  void SetSingleLine(bool singleLine) { singleLine_ = singleLine; }
  // Rich text views keep their text's styles in runs (view.h).
  void SetRich(bool rich) { rich_ = rich; }
  bool IsRich() const { return rich_; }

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  QString Candidate(const QString& inserted) const;
  View* view_;
  bool singleLine_ = false;
  bool rich_ = false;
};

class PopupButtonWidget : public QComboBox {
public:
  PopupButtonWidget(View* view, QWidget* parent);
  void showPopup() override;
  void hidePopup() override;
  bool IsShown() const { return shown_; }

protected:
  void mousePressEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void FinishClosing();
  View* view_;
  bool shown_ = false;
  bool closing_ = false;
  int chosen_ = 0;
  bool filterInstalled_ = false;
};

class ComboBoxWidget : public QComboBox {
public:
  ComboBoxWidget(View* view, QWidget* parent);
  void showPopup() override;
  void hidePopup() override;
  bool IsShown() const { return shown_; }

private:
  View* view_;
  bool shown_ = false;
  bool closing_ = false;
};

// A press that a track handler of the view takes is the handler's until the release.
template <class Button>
class TrackedButton : public Button {
public:
  TrackedButton(View* view, QWidget* parent) : Button(parent), view_(view) {}

protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  View* view_;
  bool tracking_ = false;
};

// A picture button over which its view may draw: after the theme drew the button, the
// view gets the draw event a user pane gets. Focused, it is pressed by Space and, as the
// desktop's focused buttons are, by Return and Enter; it never is a window's default button.
class BevelButtonWidget : public TrackedButton<QToolButton> {
public:
  BevelButtonWidget(View* view, QWidget* parent) : TrackedButton<QToolButton>(view, parent), view_(view) {}

protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

private:
  View* view_;
  // The focus came by the keyboard or from the program, not by a click: it is drawn,
  // whether or not the theme draws it for this window.
  bool focusShown_ = true;
};

class LittleArrowsWidget : public QWidget {
public:
  LittleArrowsWidget(View* view, QWidget* parent);

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  enum class Arrow { kNone, kUp, kDown };
  void Step();
  View* view_;
  Arrow held_ = Arrow::kNone;
  QTimer repeat_;
};

class SliderWidget : public QSlider {
public:
  SliderWidget(View* view, QWidget* parent);

protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  View* view_;
};

class ScrollBarWidget : public QScrollBar {
public:
  ScrollBarWidget(View* view, QWidget* parent);

protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  View* view_;
};

// Tabs along the top of a framed pane that holds the views put inside the control.
class TabsWidget : public QWidget {
public:
  TabsWidget(View* view, QWidget* parent);
  QTabBar* Bar() const { return bar_; }
  // Where the pane under the tabs begins.
  int ContentTop() const;

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  View* view_;
  QTabBar* bar_;
};

// Keeps the view inside it (its content) as large as itself, with the bars it was given
// over the content's right and bottom edges; see view.h.
class ScrollViewWidget : public QWidget {
public:
  ScrollViewWidget(View* view, QWidget* parent);
  void SetBars(bool horizontal, bool vertical);
  void SetAutoHide(bool autoHide);
  bool IsBarShown(bool horizontal) const;
  // Asks the content for its sizes and origin and sets the bars from them.
  void Refresh();

protected:
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

private:
  View* Content() const;
  void ScrollContentTo(Point origin);
  void PlaceBars();
  View* view_;
  QScrollBar* horizontal_;
  QScrollBar* vertical_;
  bool wantHorizontal_ = false;
  bool wantVertical_ = false;
  bool autoHide_ = true;
  bool refreshing_ = false;
  Point line_{20, 20};
};

// A large button: an arrow, the title in a large font and the note wrapped below it,
// highlighted while the mouse is over it.
class CommandLinkWidget : public QAbstractButton {
public:
  CommandLinkWidget(View* view, QWidget* parent);

protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

private:
  View* view_;
  bool hover_ = false;
};

}  // namespace platform::ui
