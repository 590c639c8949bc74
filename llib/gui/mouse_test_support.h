// For tests only: mouse handlers that note every call as text ("down 10,20"), and real Qt
// mouse input injected into a control's widget.
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include <string>
#include <vector>

#include "llib/gui/mouse_capture.h"
#include "platform/ui/test_gui_application.h"

namespace qmtest {

template <class Base>
class RecordingMouse : public Base {
public:
  void EvMouseIn() override {
    if (noteMoves)
      Note("in");
  }
  void EvMouseOut() override {
    if (noteMoves)
      Note("out");
  }
  void EvLButtonDown(int x, int y) override { Note("down", x, y); }
  void EvDoubleClick(int x, int y) override { Note("double", x, y); }
  void EvLButtonUp(int x, int y) override { Note("up", x, y); }
  void EvRButtonDown(int x, int y) override { Note("rdown", x, y); }
  void EvRButtonUp(int x, int y) override { Note("rup", x, y); }
  void EvMButtonDown(int x, int y) override { Note("mdown", x, y); }
  void EvMButtonUp(int x, int y) override { Note("mup", x, y); }
  void EvMouseMove(int x, int y) override {
    if (noteMoves)
      Note("move", x, y);
  }
  void EvMouseHover(int x, int y) override { Note("hover", x, y); }
  void EvMouseWheel(int x, int y, int delta) override { Note("wheel " + std::to_string(delta), x, y); }
  void EvMouseHWheel(int x, int y, int delta) override { Note("hwheel " + std::to_string(delta), x, y); }

  // The calls of one kind ("move"), points left out.
  int Count(const std::string& kind) const {
    int n = 0;
    for (const std::string& call : calls)
      n += call.rfind(kind + " ", 0) == 0 || call == kind;
    return n;
  }

  std::vector<std::string> calls;
  // Off: entering, leaving and moves are not noted.
  bool noteMoves = true;

private:
  void Note(const std::string& kind) { calls.push_back(kind); }
  void Note(const std::string& kind, int x, int y) {
    calls.push_back(kind + " " + std::to_string(x) + "," + std::to_string(y));
  }
};

// Each event has a time of its own, as the desktop's have: the copies Qt makes for the
// parents of a widget that does not take an event are told apart by it.
inline quint64 NextTimestamp() {
  static quint64 timestamp = 1000;
  return ++timestamp;
}

inline void SendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button,
                      Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QMouseEvent event(type, at, widget->mapToGlobal(at), button, buttons, modifiers);
  event.setTimestamp(NextTimestamp());
  QApplication::sendEvent(widget, &event);
  platform::ui::test::RunPendingEvents();
}

inline void MoveMouse(QWidget* widget, QPoint at, Qt::MouseButtons buttons = Qt::NoButton) {
  SendMouse(widget, QEvent::MouseMove, at, Qt::NoButton, buttons);
}

// The mouse comes to rest in the middle of the widget.
inline void MoveMouseOver(QWidget* widget) { MoveMouse(widget, widget->rect().center()); }

// One wheel notch is Qt's angle 120.
inline void TurnWheel(QWidget* widget, QPoint at, QPoint angle, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), angle, Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
  event.setTimestamp(NextTimestamp());
  QApplication::sendEvent(widget, &event);
  platform::ui::test::RunPendingEvents();
}

}  // namespace qmtest
