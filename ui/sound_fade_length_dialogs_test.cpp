#include "ui/sound_fade_length_dialogs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ui/test_dialog_support.h"

// Last: Qt's keyword macros would clash with names of the headers above.
#include <QTest>

namespace {

constexpr int kField = 102;

class FadeLengthDialog : public qmtest::DialogTest {
protected:
  void SetUp() override {
    DialogTest::SetUp();
    watchdog_ = std::make_unique<qmtest::FrontDialogWatchdog>();
  }
  std::unique_ptr<qmtest::FrontDialogWatchdog> watchdog_;
};

// The dialog offers the last length taken, 1 s at first, and keeps the new one for the
// next time; Cancel keeps it too.
TEST_F(FadeLengthDialog, OffersTheLastLengthAndKeepsTheOneTaken) {
  QMWindowSoundFadeLengthDialogs dialogs(parent_);
  EXPECT_EQ(dialogs.GetStoredFadeLength(), 1000);
  std::string offered, caption;
  qmtest::Later([&] {
    LWindow* dialog = qmtest::FrontDialog();
    ASSERT_NE(dialog, nullptr);
    offered = qmtest::ControlText(*dialog, kField);
    char text[260] = {};
    dialog->GetCaption(text, sizeof text);
    caption = text;
    QTest::keyClicks(qmtest::ControlWidget(*dialog, kField), "2.5");
    qmtest::ClickControl(*dialog, kLCommandOk);
  });
  LSoundTime length;
  ASSERT_TRUE(QMGetSoundFadeLength(dialogs, false, length));
  EXPECT_EQ(offered, "1.00");
  EXPECT_EQ(caption, "Fade Out");
  EXPECT_EQ(length.GetTime(), 2500);
  EXPECT_EQ(dialogs.GetStoredFadeLength(), 2500);

  qmtest::Later([&] {
    LWindow* dialog = qmtest::FrontDialog();
    ASSERT_NE(dialog, nullptr);
    offered = qmtest::ControlText(*dialog, kField);
    qmtest::ClickControl(*dialog, kLCommandCancel);
  });
  EXPECT_FALSE(QMGetSoundFadeLength(dialogs, true, length));
  EXPECT_EQ(offered, "2.50");
  EXPECT_EQ(dialogs.GetStoredFadeLength(), 2500);
}

}  // namespace
