// For tests only: a window object that notes the commands it runs and how often it
// enables its controls, shown as after a run so that clicks and keys reach it, and helpers
// that inject real Qt input into a control's widget.
#pragma once

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include <vector>

#include "llib/gui/window.h"
#include "platform/ui/native_widgets.h"
#include "platform/ui/test_gui_application.h"

namespace qmtest {

class RecordingWindow : public LWindow {
public:
  // A shown window of the size, handling its events as a running window does.
  bool Open(int width = 400, int height = 320, bool dialog = false) {
    if (!(dialog ? CreateNonResizableModalWindow(width, height) : CreateResizableModelessWindow(width, height)))
      return false;
    SetModeless();
    InstallWindowEventHandler();
    initialised_ = true;
    ShowWindow(true);
    GetWindowRef()->Select();
    platform::ui::test::RunPendingEvents();
    return true;
  }
  void Command(int command, int notification) override {
    (void)notification;
    commands.push_back(command);
  }
  void EnableControls() override { ++enables; }
  bool CmOk() override {
    ++oks;
    return false;  // stays open for the test
  }

  QWidget* Widget(int id) {
    ControlRef control = FindControlHandle(id);
    return control != nullptr ? platform::ui::NativeWidget(control) : nullptr;
  }

  std::vector<int> commands;
  int enables = 0;
  int oks = 0;
};

class ControlTest : public testing::Test {
protected:
  void SetUp() override {
    platform::ui::test::EnsureGuiApplication();
    ASSERT_TRUE(window_.Open(400, 320, Dialog()));
  }
  void TearDown() override {
    window_.DestroyCommon();
    platform::ui::test::RunPendingEvents();
  }
  virtual bool Dialog() const { return false; }

  void Click(int id, QPoint at = QPoint()) {
    QWidget* widget = window_.Widget(id);
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at.isNull() ? widget->rect().center() : at);
    platform::ui::test::RunPendingEvents();
  }
  // Keys go to the window's focused widget, as the desktop sends them.
  void Type(const QString& text) {
    QTest::keyClicks(FocusWidget(), text);
    platform::ui::test::RunPendingEvents();
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(FocusWidget(), key, modifiers);
    platform::ui::test::RunPendingEvents();
  }
  QWidget* FocusWidget() {
    QWidget* top = platform::ui::NativeWidget(window_.GetWindowRef());
    return top->focusWidget() != nullptr ? top->focusWidget() : top;
  }
  int CountOf(int command) const {
    return static_cast<int>(std::count(window_.commands.begin(), window_.commands.end(), command));
  }

  RecordingWindow window_;
};

}  // namespace qmtest
