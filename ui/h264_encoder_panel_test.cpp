#include "ui/h264_encoder_panel.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "ui/encoder_dialog_test_support.h"

namespace {

using qmtest::ClickControl;
using qmtest::ControlText;
using qmtest::ModalWatchdog;
using qmtest::Type;

constexpr int kQuality = 104;
constexpr int kUseAverage = 107;
constexpr int kAverageText = 109;
constexpr int kUseKeyFrames = 111;
constexpr int kKeyFrameText = 113;

// The panel in a dialog of its own, as the AVI dialog holds it.
class PanelHost : public LDialog {
public:
  explicit PanelHost(LVideoOutputSettings::tagQTV& block) : panel(block) {}
  void InitDialog() override {
    panel.Init(*this);
    AddOkButton();
    AddCancelButton();
    LayoutOkCancelHelp(0, 0, 496, 160);
  }
  void DestroyDialog() override { panel.Destroy(); }
  bool CmOk() override { return panel.CmOk(); }
  LQuickTimeVideoEncodePanel panel;
};

LVideoOutputSettings::tagQTV Stored() {
  return LVideoOutputSettings::tagQTV{0x61766331, false, 768, true, 5000, true, 300};
}

class H264Panel : public qmtest::DialogTest {};

TEST_F(H264Panel, QualityEntriesAndTypedNumbersAsStored) {
  struct Case {
    int quality;
    const char* shown;
    const char* chosen;  // null: left
    const char* average;  // typed, null: left
    const char* keyFrames;
    bool useKeyFrames;  // after the step
    const char* refused;
    LVideoOutputSettings::tagQTV result;
  };
  const Case cases[] = {
      {600, "Medium", nullptr, nullptr, nullptr, true, "", {0x61766331, false, 512, true, 5000, true, 300}},
      {1023, "Best", "Least", "40000", "12", true, "", {0x61766331, false, 0, true, 40000, true, 12}},
      {256, "Low", nullptr, nullptr, "12", false, "", {0x61766331, false, 256, true, 5000, false, 300}},
      {768, "High", nullptr, "", nullptr, true, "Average bitrate 0 kbps is invalid. It must be 1 or higher.", {}},
      {768, "High", nullptr, nullptr, "", true, "Key frame interval 0 is invalid. It must be 1 or higher.", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    LVideoOutputSettings::tagQTV block = Stored();
    block.Quality = c.quality;
    PanelHost host(block);
    ModalWatchdog watchdog(host);
    std::string shown, refused, averageAfter, keyFramesAfter;
    qmtest::Later([&] {
      LWindow& p = host.panel;
      shown = qmtest::Selected(p, kQuality);
      if (c.chosen) {
        EXPECT_TRUE(qmtest::ChooseInPullDown(p, kQuality, c.chosen));
      }
      if (c.average) Type(p, kAverageText, c.average);
      if (c.keyFrames) Type(p, kKeyFrameText, c.keyFrames);
      if (!c.useKeyFrames) ClickControl(p, kUseKeyFrames);
      ClickControl(host, kLCommandOk);
      platform::ui::test::RunPendingEvents();
      if (c.refused[0]) {
        if (p.BubbleTipHasActiveBubble()) refused = p.GetBubbleTip().GetBody();
        if (host.BubbleTipHasActiveBubble()) refused = host.GetBubbleTip().GetBody();
        averageAfter = ControlText(p, kAverageText);
        keyFramesAfter = ControlText(p, kKeyFrameText);
        ClickControl(host, kLCommandCancel);
      }
    });
    const bool answered = host.OpenBlankNonResizable(parent_, 248, 80);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(refused, c.refused);
    EXPECT_EQ(answered, !c.refused[0]);
    if (answered) {
      EXPECT_EQ(block.Quality, c.result.Quality);
      EXPECT_EQ(block.UseAverageBitrate, c.result.UseAverageBitrate);
      EXPECT_EQ(block.AverageBitrate, c.result.AverageBitrate);
      EXPECT_EQ(block.UseKeyFrameInterval, c.result.UseKeyFrameInterval);
      EXPECT_EQ(block.MaxKeyFrameInterval, c.result.MaxKeyFrameInterval);
    } else {
      // The field at fault gets the stored number back.
      EXPECT_EQ(averageAfter, "5000");
      EXPECT_EQ(keyFramesAfter, "300");
    }
  }
}

TEST_F(H264Panel, TickingABoxEnablesItsFieldAndMovesTheFocusThere) {
  for (int box : {kUseAverage, kUseKeyFrames}) {
    SCOPED_TRACE(box);
    LVideoOutputSettings::tagQTV block = Stored();
    block.UseAverageBitrate = block.UseKeyFrameInterval = false;
    PanelHost host(block);
    ModalWatchdog watchdog(host);
    bool enabledBefore = true, enabledAfter = false, focused = false;
    const int field = box == kUseAverage ? kAverageText : kKeyFrameText;
    qmtest::Later([&] {
      LWindow& p = host.panel;
      enabledBefore = p.IsControlEnabled(field);
      ClickControl(p, box);
      platform::ui::test::RunPendingEvents();
      enabledAfter = p.IsControlEnabled(field);
      focused = QApplication::focusWidget() == qmtest::ControlWidget(p, field);
      ClickControl(host, kLCommandCancel);
    });
    EXPECT_FALSE(host.OpenBlankNonResizable(parent_, 248, 80));
    EXPECT_FALSE(enabledBefore);
    EXPECT_TRUE(enabledAfter);
    EXPECT_TRUE(focused);
  }
}

}  // namespace
