// For tests only: the help pages the dialogs open, and screenshots of a dialog kept among
// the build's artefacts for a person to look at.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>

#include <string>
#include <vector>

#include "llib/gui/test_control_window.h"
#include "llib/gui/window_services.h"

namespace qmtest {

// Records the help pages opened while it lives.
class HelpPages {
public:
  HelpPages() {
    opened().clear();
    LWindowServices::Current().openHelpPage = [](const char* page, platform::ui::Window*) {
      opened().push_back(page != nullptr ? page : "(null)");
    };
  }
  ~HelpPages() { LWindowServices::Current().openHelpPage = nullptr; }
  static std::vector<std::string>& opened() {
    static std::vector<std::string> pages;
    return pages;
  }
};

// The window object of the modal window in front: a dialog that a function made and runs.
inline LWindow* FrontDialog() {
  return LWindow::GetThisProperty(LApplication::GetFrontMostModalWindow());
}

// ModalWatchdog for a dialog the test cannot name: the one in front is closed with Cancel.
class FrontDialogWatchdog {
public:
  explicit FrontDialogWatchdog(int ms = 30000) {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [] {
      ADD_FAILURE() << "the modal run did not end";
      if (LWindow* front = FrontDialog()) front->Close(kLCommandCancel);
    });
    timer_.start(ms);
  }

private:
  QTimer timer_;
};

// Dialogs run modally over a parent window, in the font the screenshots are taken in.
class DialogTest : public ModalWindowTest {
protected:
  void SetUp() override {
    ModalWindowTest::SetUp();
    QApplication::setFont(QFont("DejaVu Sans", 10));
    QApplication::setCursorFlashTime(0);
    ASSERT_TRUE(parent_.Open(800, 600));
  }
  void TearDown() override {
    parent_.DestroyCommon();
    ModalWindowTest::TearDown();
  }
  RecordingWindow parent_;
};

// The dialog as shown, into <artifacts>/<name>.png; the picture's "width height".
inline std::string KeepScreenshot(LWindow& dialog, const std::string& name) {
  platform::ui::test::RunPendingEvents();
  std::string path = ArtifactsFolder() + "/" + name + ".png";
  EXPECT_TRUE(dialog.GetWindowRef()->SaveImage(path)) << path;
  std::vector<std::string> size = PngSize(path);
  return size.empty() ? "" : size.front();
}

// The control's text.
inline std::string ControlText(LWindow& window, int id) {
  LStringLongTemplate<char> text;
  window.GetText(id, text);
  return text.GetString();
}

// Types into the control as the user does, replacing what is selected.
inline void TypeInto(LWindow& window, int id, const QString& text, bool replaceAll = true) {
  QWidget* widget = ControlWidget(window, id);
  ASSERT_NE(widget, nullptr) << "no control " << id;
  window.SetFocus(id);
  if (replaceAll) window.SetTextSelectionAll(id);
  QTest::keyClicks(widget, text);
  platform::ui::test::RunPendingEvents();
}

}  // namespace qmtest
