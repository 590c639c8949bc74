// The text entry dialog over a window on a real X display, kept as a screenshot.
#include "llib/gui/text_edit_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>

#include "llib/gui/screen_shot_test_support.h"
#include "llib/gui/test_control_window.h"

namespace {

class TextEditDialogOnScreen : public qmtest::XScreenTest {
protected:
  void SetUp() override {
    XScreenTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it has to be asked for
    // here before going on.
    if (HasFatalFailure()) return;
    LApplication::SetApplicationEventLoopFinished(false);
    platform::main_queue::OpenMainQueue();
    // A fixed font and a cursor that does not blink keep the picture alike from run to run.
    QApplication::setFont(QFont("DejaVu Sans", 10));
    QApplication::setCursorFlashTime(0);
    ASSERT_TRUE(parent_.Open(800, 600));
    parent_.SetCaption("Test Window");
  }
  void TearDown() override {
    parent_.DestroyCommon();
    platform::ui::test::RunPendingEvents();
    EXPECT_EQ(LApplication::GetModalWindowCount(), 0);
  }
  qmtest::RecordingWindow parent_;
};

TEST_F(TextEditDialogOnScreen, ShowsItsPromptAndTextOverTheWindow) {
  char buffer[260] = "Summer holiday 2024";
  std::string shot;
  platform::ui::Rect frame;
  // Queued before LTextEdit blocks, so the step runs inside the dialog's own loop. Frame and
  // picture are taken before the click on OK, which ends the dialog.
  qmtest::Later([&] {
    LWindow* dialog = LWindow::GetThisProperty(LApplication::GetFrontMostModalWindow());
    ASSERT_NE(dialog, nullptr);
    frame = dialog->GetWindowRef()->GetContentBounds();
    shot = qmtest::ShootScreen("text_edit_dialog_over_window");
    qmtest::ClickControl(*dialog, kLCommandOk);
  });
  EXPECT_TRUE(LTextEdit(buffer, "Rename Clip", parent_.GetWindowRef(), "New name of the clip:", "rename_clip"));
  EXPECT_STREQ(buffer, "Summer holiday 2024");
  ASSERT_FALSE(shot.empty());
  // The picture covers the whole screen, which is why the colour count below is limited to the
  // dialog's frame.
  EXPECT_EQ(qmtest::IdentifySize(shot), qmtest::ScreenSize());
  EXPECT_EQ(frame.width, 540);
  EXPECT_EQ(frame.height, 118);
  // Text, a selected field and buttons bring many colours; an empty window a handful.
  EXPECT_GT(qmtest::IdentifyColours(shot, frame), 30) << shot;
}

}  // namespace
