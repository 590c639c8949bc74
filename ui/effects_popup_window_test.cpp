#include "ui/effects_popup_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "llib/gui/test_control_window.h"
#include "ui/test_dialog_support.h"

namespace {

namespace ui = platform::ui;
using Action = QMEffectsPopupWindow::Action;

class RecordingNotifyee : public QMEffectsPopupWindowNotifyee {
public:
  void EvEffectsPopupWindowApplyTransition(QMEffectsPopupWindow&) override { calls.push_back("ApplyTransition"); }
  void EvEffectsPopupWindowTransitionProperties(QMEffectsPopupWindow&) override {
    calls.push_back("TransitionProperties");
  }
  void EvEffectsPopupWindowApplyEffect(int number) override { Say("ApplyEffect", number); }
  void EvEffectsPopupWindowCurrentVideoEffects(uint32_t clip) override { Say("CurrentVideoEffects", clip); }
  void EvEffectsPopupWindowCurrentSoundEffects(uint32_t clip) override { Say("CurrentSoundEffects", clip); }
  void EvEffectsPopupWindowSpeedChange(uint32_t clip) override { Say("SpeedChange", clip); }
  void EvEffectsPopupWindowFadeIn(uint32_t clip) override { Say("FadeIn", clip); }
  void EvEffectsPopupWindowFadeOut(uint32_t clip) override { Say("FadeOut", clip); }
  void EvEffectsPopupWindowNoFade(uint32_t clip) override { Say("NoFade", clip); }
  void EvEffectsPopupWindowVolume(uint32_t clip) override { Say("Volume", clip); }
  std::vector<std::string> calls;

private:
  void Say(const char* name, int64_t value) { calls.push_back(std::string(name) + "(" + std::to_string(value) + ")"); }
};

class EffectsPopupWindowTest : public testing::Test {
protected:
  EffectsPopupWindowTest() {
    ui::test::EnsureGuiApplication();
    EXPECT_TRUE(parent.Open(600, 400));
  }
  ~EffectsPopupWindowTest() override {
    if (popup.IsPopupOpen())
      popup.Close(kLCommandCancel);
    parent.DestroyCommon();
    ui::test::RunPendingEvents();
  }
  static std::vector<QMEffectsPopupWindow::Entry> Effects(bool video) {
    if (video)
      return {{"Crop", Action::kApplyEffect, 6}, {"Motion", Action::kApplyEffect, 14}};
    return {{"Amplify", Action::kApplyEffect, 1001}, {"Pan", Action::kApplyEffect, 1009}};
  }
  // The row's text and what choosing it called.
  std::string Choose(int row) {
    notifyee.calls.clear();
    EXPECT_TRUE(popup.PopupOpen(parent, 0, 10, 10, true));
    popup.SelectRow(row);
    popup.Command(QMEffectsPopupWindow::kChoose, 0);
    EXPECT_FALSE(popup.IsPopupOpen());
    return notifyee.calls.size() == 1 ? notifyee.calls.front() : "(" + std::to_string(notifyee.calls.size()) + " calls)";
  }

  qmtest::RecordingWindow parent;
  RecordingNotifyee notifyee;
  QMEffectsPopupWindow popup{notifyee};
};

TEST_F(EffectsPopupWindowTest, EachRowReachesItsOperationWithTheClip) {
  struct Case {
    bool video;
    uint32_t clip;
    int row;
    const char* call;
  };
  const Case cases[] = {
      {true, 7, 0, "ApplyEffect(6)"},           {true, 7, 1, "ApplyEffect(14)"},
      {true, 7, 2, "CurrentVideoEffects(7)"},   {true, 7, 3, "SpeedChange(7)"},
      {false, 9, 0, "ApplyEffect(1001)"},       {false, 9, 1, "ApplyEffect(1009)"},
      {false, 9, 2, "CurrentSoundEffects(9)"},  {false, 9, 3, "FadeIn(9)"},
      {false, 9, 4, "FadeOut(9)"},              {false, 9, 5, "NoFade(9)"},
      {false, 9, 6, "Volume(9)"},               {false, 9, 7, "SpeedChange(9)"},
  };
  for (const Case& c : cases) {
    popup.SetContents(c.video, c.clip, Effects(c.video));
    EXPECT_EQ(Choose(c.row), c.call) << c.video << " row " << c.row;
  }
}

TEST_F(EffectsPopupWindowTest, WithoutAClipOnlyTheEffectsShowAndArrowsMoveTheChoice) {
  popup.SetContents(true, 0, Effects(true));
  ASSERT_EQ(popup.GetEntries().size(), 2u);
  ASSERT_TRUE(popup.PopupOpen(parent, 0, 10, 10, true));
  EXPECT_EQ(popup.GetSelectedRow(), 0);
  popup.GetKeyPopup().EvKeyDown(LKey(0x7D000000));  // down
  EXPECT_EQ(popup.GetSelectedRow(), 1);
  popup.GetKeyPopup().EvKeyDown(LKey(0x7D000000));  // stays on the last row
  EXPECT_EQ(popup.GetSelectedRow(), 1);
  popup.GetKeyPopup().EvKeyDown(LKey(0x24000000));  // Return
  EXPECT_EQ(notifyee.calls, std::vector<std::string>{"ApplyEffect(14)"});
  // Escape takes nothing.
  notifyee.calls.clear();
  ASSERT_TRUE(popup.PopupOpen(parent, 0, 10, 10, true));
  popup.GetKeyPopup().EvKeyDown(LKey(0x35000000));
  EXPECT_TRUE(notifyee.calls.empty());
}

}  // namespace
