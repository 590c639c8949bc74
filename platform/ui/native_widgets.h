// Private to platform/ui (and to tests and later stand-in files that need the widget of a
// window or view): the Qt widgets behind windows and views. Never include it from a header
// outside platform/.
#pragma once

#include <QEventLoop>
#include <QFont>
#include <QPointer>
#include <QWidget>

#include <string>
#include <vector>

#include "platform/ui/menu.h"
#include "platform/ui/view.h"
#include "platform/ui/window.h"

class QMenu;

namespace platform::ui {

// The top-level widget of a window: turns Qt's window events into the window's events.
class NativeWindow : public QWidget {
public:
  NativeWindow(Window* owner, Qt::WindowFlags flags);
  Window* owner() const { return owner_; }
  void Detach() { owner_ = nullptr; }
  // While muted (flag changes that hide and re-show the widget) no event is sent.
  bool muted = false;
  // A click asked the desktop to activate the window and it has not done so yet.
  bool activationPending = false;

protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // Return and Enter that no view took press the default button, Escape the cancel button.
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  Window* owner_;
};

struct Window::Native {
  NativeWindow* widget = nullptr;
  View* content = nullptr;
  WindowClass windowClass = kDocumentWindowClass;
  uint32_t attributes = 0;
  WindowClass group = kDocumentWindowClass;
  WindowModality modality = WindowModality::kNone;
  Window* modalParent = nullptr;
  Window* owner = nullptr;
  ActivationScope scope = ActivationScope::kAll;
  QPointer<QEventLoop> modalLoop;
  View* defaultButton = nullptr;
  View* cancelButton = nullptr;
  int minimumWidth = 0;
  int minimumHeight = 0;
  // The menu bar strip, then a toolbar strip, above the content view; the window's widget
  // is that much taller.
  QPointer<QWidget> menuBar;
  QPointer<QWidget> toolbar;
  static int StripHeight(const QWidget* strip) { return strip != nullptr && !strip->isHidden() ? strip->height() : 0; }
  int ToolbarHeight() const { return StripHeight(menuBar) + StripHeight(toolbar); }
  void PlaceStrips(int width) const {
    if (menuBar != nullptr)
      menuBar->setGeometry(0, 0, width, StripHeight(menuBar));
    if (toolbar != nullptr)
      toolbar->setGeometry(0, StripHeight(menuBar), width, StripHeight(toolbar));
  }
};

struct View::Native {
  QWidget* widget = nullptr;
  uint32_t kind = 0;
  View* superview = nullptr;
  Window* window = nullptr;
  std::vector<View*> subviews;
  ControlID controlID;
  uint32_t command = 0;
  std::string title;
  int32_t value = 0;
  int32_t minimum = 0;
  int32_t maximum = 0;
  int32_t viewSize = 0;
  int32_t increment = 1;
  int tickMarks = 0;
  bool indeterminate = false;
  bool embedding = false;
  // The widget is this much larger than the view on every side: a text field draws its
  // frame around the text area, outside the view's bounds.
  int outset = 0;
  TextStyle style;
  // Subviews are shown moved by minus this point.
  Point boundsOrigin;
  std::string helpTag;
  Rect helpTagArea;
  QObject* helpTagAreaFilter = nullptr;
  std::string description;
  // The filter that tells the view of the mouse entering, leaving and moving over it.
  QObject* tracking = nullptr;
  LiveAction liveAction;
  // Above 0 while the program itself changes the widget: what the widget reports then is
  // no action of the user.
  int programmatic = 0;
  // What the program marked for repainting since RenderNow last drew, as one rectangle.
  QRect marked;
};

// While alive, the widget's signals of a change come from the program.
class ProgrammaticChange {
public:
  explicit ProgrammaticChange(View::Native& native) : native_(native) { ++native_.programmatic; }
  ~ProgrammaticChange() { --native_.programmatic; }
  ProgrammaticChange(const ProgrammaticChange&) = delete;
  ProgrammaticChange& operator=(const ProgrammaticChange&) = delete;

private:
  View::Native& native_;
};

inline QWidget* NativeWidget(const Window* window) { return window->GetNative().widget; }
inline QWidget* NativeWidget(const View* view) { return view->GetNative().widget; }
// The view whose widget this is; null for widgets that are no view's.
View* ViewOfWidget(const QWidget* widget);
// The Qt menu of a menu and its submenus, each telling its menu when it opens, closes and
// is pointed at; FillMenuItems adds the items alone.
void FillMenuWidget(QMenu* widget, Menu* menu);
void ConnectMenuWidget(QMenu* widget, Menu* menu);
void FillMenuItems(QMenu* widget, Menu* menu);
// The menu and item index of an action that FillMenuItems made; null when none.
Menu* MenuOfAction(const QObject* action, int* index);
// Makes sure mouse presses, focus changes and application activation are turned into events.
void InstallInputFilter();
// The widget for a view of the kind; kinds without a widget of their own get a plain one.
QWidget* MakeControlWidget(View* view, uint32_t kind, QWidget* parent);
// The nearest view at or above the widget.
View* ViewAtOrAbove(const QWidget* widget);
// A theme font (theme_font.h) as a Qt font, and text measured in a font.
QFont ThemeFontOf(int themeFont);
// The 20-point system font of command links' titles.
QFont CommandLinkTitleFont();
bool MeasureTextInFont(const QFont& font, const std::string& text, int wrapWidth, int* width, int* height);

}  // namespace platform::ui
