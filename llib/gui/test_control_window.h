// For tests only: a window object that notes the commands it runs and how often it
// enables its controls, shown as after a run so that clicks and keys reach it, and helpers
// that inject real Qt input into a control's widget.
#pragma once

#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

#include "llib/gui/application.h"
#include "llib/gui/window.h"
#include "llib/gui/window_settings_store.h"
#include "platform/main_queue/main_queue.h"
#include "platform/ui/native_widgets.h"
#include "platform/ui/test_gui_application.h"
#include "testsupport/test_support.h"

namespace qmtest {

// Runs later on the main loop, that is inside the modal loop of a window being run.
inline void Later(std::function<void()> step) { QTimer::singleShot(0, std::move(step)); }

inline QWidget* ControlWidget(LWindow& window, int id) {
  ControlRef control = window.FindControlHandle(id);
  return control != nullptr ? platform::ui::NativeWidget(control) : nullptr;
}

// A click into the middle of the control, as the user makes it.
inline void ClickControl(LWindow& window, int id) {
  QWidget* widget = ControlWidget(window, id);
  ASSERT_NE(widget, nullptr) << "no control " << id;
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

// A key pressed while the window is in front, sent where the desktop sends it.
inline void PressKey(LWindow& window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWidget* top = platform::ui::NativeWidget(window.GetWindowRef());
  QTest::keyClick(top->focusWidget() != nullptr ? top->focusWidget() : top, key, modifiers);
}

// Tests of windows that run modally: no window may be left on the modal stack, nor a menu
// counted open. Each starts as a first start does, whatever earlier tests of the process did:
// the application runs and its main queue is open (a main window's run ends both, as the
// program's end does), and windows have no places kept in memory.
class ModalWindowTest : public testing::Test {
protected:
  void SetUp() override {
    platform::ui::test::EnsureGuiApplication();
    LApplication::SetApplicationEventLoopFinished(false);
    platform::main_queue::OpenMainQueue();
    if (auto* memory = dynamic_cast<LWindowSettingsStoreMemory*>(&LWindowSettingsStore::Current()))
      memory->Clear();
  }
  void TearDown() override {
    platform::ui::test::RunPendingEvents();
    EXPECT_EQ(LApplication::GetModalWindowCount(), 0);
    EXPECT_EQ(LWindow::uMenuRefCount, 0u) << "a menu is still counted open";
    EXPECT_FALSE(LWindow::bIsUsingPopupMenu) << "a pop-up menu still takes every command";
  }
};

// "width height" of a PNG file, as python reads its header (empty lines when it is none).
inline std::vector<std::string> PngSize(const std::string& path) {
  return PythonLines(R"(
import struct, sys
data = open(sys.stdin.readline().strip(), 'rb').read()
if data[:8] == b'\x89PNG\r\n\x1a\n':
    print(*struct.unpack('>II', data[16:24]))
)",
                     path + "\n");
}

// Ends a modal run that a failed test would leave waiting forever: after the time, the
// window is closed with Cancel and the test fails.
class ModalWatchdog {
public:
  explicit ModalWatchdog(LWindow& window, int ms = 30000) {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [&window] {
      ADD_FAILURE() << "the modal run did not end";
      window.Close(kLCommandCancel);
    });
    timer_.start(ms);
  }

private:
  QTimer timer_;
};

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

  QWidget* Widget(int id) { return ControlWidget(*this, id); }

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
