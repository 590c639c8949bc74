// Private to platform/ui (and to tests and later stand-in files that need the widget of a
// window or view): the Qt widgets behind windows and views. Never include it from a header
// outside platform/.
#pragma once

#include <QEventLoop>
#include <QPointer>
#include <QWidget>

#include <string>
#include <vector>

#include "platform/ui/view.h"
#include "platform/ui/window.h"

namespace platform::ui {

// The top-level widget of a window: turns Qt's window events into the window's events.
class NativeWindow : public QWidget {
public:
  NativeWindow(Window* owner, Qt::WindowFlags flags);
  Window* owner() const { return owner_; }
  void Detach() { owner_ = nullptr; }
  // While muted (flag changes that hide and re-show the widget) no event is sent.
  bool muted = false;

protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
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
  ActivationScope scope = ActivationScope::kAll;
  QPointer<QEventLoop> modalLoop;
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
};

inline QWidget* NativeWidget(const Window* window) { return window->GetNative().widget; }
inline QWidget* NativeWidget(const View* view) { return view->GetNative().widget; }
// The view whose widget this is; null for widgets that are no view's.
View* ViewOfWidget(const QWidget* widget);
// Makes sure mouse presses, focus changes and application activation are turned into events.
void InstallInputFilter();

}  // namespace platform::ui
