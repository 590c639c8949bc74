/*
 * Exercises the shared panel code through a saturation slider panel and an on/off checkbox panel.
 * Mouse calls go straight to the panel in its own coordinates; the tests then read the effect
 * item, which the panel edits in place, and the messages the host dialog received. On the usual
 * clip of 10000 ms over 1001 pixels, pixel 300 is position 0.3. The preset tests compare the list,
 * the item and the stored strings with one another. Modal dialogs hold up the calling test, so an
 * answer is queued before the call that opens one.
 */
#include "ui/effect_item_window_base.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>

#include <string>
#include <vector>

#include "export/test_alert.h"
#include "llib/effects/one_parameter_effect_records.h"
#include "llib/gui/paint_test_support.h"
#include "ui/effect_item_window_with_checkbox.h"
#include "ui/effect_item_window_with_slider.h"
#include "ui/effect_panel_test_host.h"
#include "ui/test_dialog_support.h"

namespace {

namespace ui = platform::ui;
using Base = QMEffectItemWindowBase;
using Slider = QMEffectItemWindowWithSlider;
constexpr int kTitle = LEmbeddedWindowTitled::kTitleHeight;

// A value's height is 6 + (max - value) / (max - min) x 48, so 25 in -100..100 gives 6 + 75 / 200
// x 48 = 24.
TEST(EffectLaneMapping, ValuesAndHeightsOfALane) {
  EXPECT_EQ(Base::GetEffectYFromValue(100, -100, 100, 48), 6);
  EXPECT_EQ(Base::GetEffectYFromValue(-100, -100, 100, 48), 54);
  EXPECT_EQ(Base::GetEffectYFromValue(25, -100, 100, 48), 24);
  EXPECT_EQ(Base::GetEffectYFromValue(5, 5, 5, 48), 30) << "an empty range is the lane's middle";
  EXPECT_DOUBLE_EQ(Base::GetEffectValueFromY(6, -100, 100, 48), 100);
  EXPECT_DOUBLE_EQ(Base::GetEffectValueFromY(54, -100, 100, 48), -100);
  EXPECT_DOUBLE_EQ(Base::GetEffectValueFromY(0, -100, 100, 48), 100) << "clamped";
  EXPECT_DOUBLE_EQ(Base::GetEffectValueFromY(60, -100, 100, 48), -100);
  EXPECT_DOUBLE_EQ(Base::GetEffectValueFromY(30, 5, 5, 48), 5);
  // The limit is a tenth of the range, itself included: 200 / 10 = 20, so 45 against 25 just
  // passes.
  EXPECT_TRUE(Base::IsInRangeToAddKey(45, 25, -100, 100));
  EXPECT_FALSE(Base::IsInRangeToAddKey(45.01, 25, -100, 100));
}

// Panels refer to saturation_ instead of copying it, so a test may add keys before or after the
// panel is made and compare key pointers directly.
class EffectPanelBase : public qmtest::EffectPanelTest {
protected:
  Slider& SaturationPanel() { return Host(std::make_unique<Slider>(dialog_, 700, saturation_, ruler_)); }
  // A value's height in panel coordinates: 25 gives 28 + 24 = 52. It holds only for effects with
  // the range -100..100.
  int LaneY(double value) const { return kTitle + Base::GetEffectYFromValue(value, -100, 100, 48); }

  LEffectSaturation saturation_;  // -100..100, 25 at first
};

TEST_F(EffectPanelBase, APanelOfARulerOfLengthZeroIsAtPositionZero) {
  Slider& panel = SaturationPanel();
  SetCursor(2500);
  EXPECT_DOUBLE_EQ(panel.GetPositionPercent(), 0.25);
  // A length of 0 leaves no fraction to compute, so the position falls back to 0. The press below
  // lies exactly on the curve and would add a key on the usual clip, yet must add none here.
  qmtest::Shape(ruler_, 1001, 20, 0, 0, 0);
  EXPECT_DOUBLE_EQ(panel.GetPositionPercent(), 0.0);
  panel.UiPositionChange();  // no division by the length anywhere
  panel.EvKeyFrameMouseDown(300, LaneY(25));
  panel.EvKeyFrameMouseMove(320, LaneY(25));
  EXPECT_FALSE(saturation_.IsAnimated());
}

TEST_F(EffectPanelBase, AClickOnTheCurveAddsAKeyAndOneAwayFromItNone) {
  Slider& panel = SaturationPanel();
  // One pixel is 200 / 48 = 4.17 in value and the limit is 20, so five pixels off miss the curve
  // and four do not. A miss must also stay silent, or the dialog would take it for an edit.
  panel.EvKeyFrameMouseDown(300, LaneY(25) + 5);  // 20.8 below: more than a tenth of the range
  panel.EvKeyFrameMouseUp(300, LaneY(25) + 5);
  EXPECT_FALSE(saturation_.IsAnimated());
  EXPECT_TRUE(dialog_.Take().empty());

  panel.EvKeyFrameMouseDown(300, LaneY(25));
  ASSERT_EQ(saturation_.GetKeys().GetFirst() != nullptr, true);
  const LAnimationKey<double>& key = *saturation_.GetKeys().GetFirst();
  EXPECT_DOUBLE_EQ(key.position, 0.3);
  EXPECT_DOUBLE_EQ(key.value, 25);
  // The press that adds a key also starts dragging it, so placing and adjusting are one gesture.
  // Until the release the panel holds a pointer into the item's key list.
  EXPECT_EQ(panel.GetDraggedKey(), &key);
  EXPECT_EQ(dialog_.Count(10), 1);
  panel.EvKeyFrameMouseUp(300, LaneY(25));
  EXPECT_EQ(panel.GetDraggedKey(), nullptr);

  panel.EvKeyFrameMouseDown(600, LaneY(25) + 4);  // 16.7 below: near enough
  EXPECT_EQ(int(saturation_.GetKeys().GetFirst()->next != nullptr), 1);
}

TEST_F(EffectPanelBase, TheKeyUnderAPoint) {
  Slider& panel = SaturationPanel();
  LAnimationKey<double>* placed = saturation_.AddKey(0.3, 25);
  saturation_.AddKey(0.8, -100);
  struct Case {
    int x, y;
    bool hit;
  };
  // Each axis is tried on both sides of the limit: 3 pixels hit, 4 miss. The last row has the
  // key's x but the height of the minimum, 30 pixels lower, so inside the lane x alone is not
  // enough.
  const Case cases[] = {
      {300, LaneY(25), true},  {297, LaneY(25), true},      {303, LaneY(25), true},
      {296, LaneY(25), false}, {304, LaneY(25), false},     {300, LaneY(25) - 3, true},
      {300, LaneY(25) + 3, true}, {300, LaneY(25) + 4, false}, {300, LaneY(25) - 4, false},
      {300, -1, true},  // at the lane's top: by x alone
      {300, LaneY(-100), false},
  };
  for (const Case& c : cases) {
    // Reset for each case, so that an earlier hit cannot pass for a later one.
    LAnimationKey<double>* key = nullptr;
    panel.GetKeyAtPoint(c.x, c.y, &key);
    EXPECT_EQ(key == placed, c.hit) << c.x << "," << c.y;
  }
  LAnimationKey<double>* last = nullptr;
  panel.GetKeyAtPoint(800, LaneY(-100), &last);
  EXPECT_NE(last, nullptr) << "the minimum is drawn at 54";
}

TEST_F(EffectPanelBase, ADraggedKeyStopsAfterItsNeighbourAndTheFirstReachesZero) {
  Slider& panel = SaturationPanel();
  saturation_.AddKey(0.2, 25);
  LAnimationKey<double>* second = saturation_.AddKey(0.5, 25);
  panel.EvKeyFrameMouseDown(500, LaneY(25));
  ASSERT_EQ(panel.GetDraggedKey(), second);
  // The neighbour is at 2000 ms, so the earliest time allowed is 2001 ms, or 0.2001. The gap keeps
  // the keys in order and stops two from sharing a time. The height lies 20 pixels above the
  // maximum's and is clamped to 100.
  panel.EvKeyFrameMouseMove(100, LaneY(100) - 20);  // past the neighbour, above the lane
  EXPECT_DOUBLE_EQ(second->position, 0.2001) << "1 ms after the neighbour";
  EXPECT_DOUBLE_EQ(second->value, 100);
  EXPECT_EQ(panel.GetHighlightedKey(), second);
  panel.EvKeyFrameMouseUp(100, 0);

  LAnimationKey<double>* first = saturation_.GetKeys().GetFirst();
  panel.EvKeyFrameMouseDown(200, LaneY(25));
  ASSERT_EQ(panel.GetDraggedKey(), first);
  // Nothing lies to the left of the first key, so 0 is its bound; x -50 would otherwise give a
  // negative position.
  panel.EvKeyFrameMouseMove(-50, LaneY(-100) + 30);
  EXPECT_DOUBLE_EQ(first->position, 0.0);
  EXPECT_DOUBLE_EQ(first->value, -100);
  panel.EvKeyFrameMouseUp(0, 0);
  // The key now sits at pixel 0, and a press at 2 is still within 3 pixels of it. Its right bound
  // is the second key's 2001 ms less 1, that is 2000 ms.
  panel.EvKeyFrameMouseDown(2, LaneY(-100));
  ASSERT_EQ(panel.GetDraggedKey(), first);
  panel.EvKeyFrameMouseMove(2000, LaneY(-100));
  EXPECT_DOUBLE_EQ(first->position, 0.2000) << "stops 1 ms before the next key";
}

// Neighbours 1 ms apart leave no room: the key keeps its place rather than being clamped
// into bounds that are the wrong way round.
TEST_F(EffectPanelBase, AKeyBetweenNeighboursTooCloseKeepsItsPosition) {
  Slider& panel = SaturationPanel();
  qmtest::Shape(ruler_, 1001, 20, 100, 0, 100);  // a clip of 100 ms: 10 pixels a millisecond
  saturation_.AddKey(0.30, -100);                 // 30 ms
  LAnimationKey<double>* middle = saturation_.AddKey(0.305, 100);  // 30.5 ms
  saturation_.AddKey(0.31, 0);                    // 31 ms: no whole millisecond between
  // The first key sits at the minimum, 48 pixels lower, so this press takes the middle one. Its
  // bounds would be 30 + 1 = 31 ms on the left and 31 - 1 = 30 ms on the right.
  panel.EvKeyFrameMouseDown(300, LaneY(100));
  ASSERT_EQ(panel.GetDraggedKey(), middle);
  panel.EvKeyFrameMouseMove(700, LaneY(50));
  EXPECT_DOUBLE_EQ(middle->position, 0.305);
  // The tolerance is the value of one pixel, the finest step a drag can make.
  EXPECT_NEAR(middle->value, 50, 200.0 / 48) << "the value still follows";
}

TEST_F(EffectPanelBase, OnOffLanesAddOnlyWhereTheValueAlreadyEqualsTheClick) {
  LEffectBlackAndWhite blackAndWhite;  // on
  auto& panel = Host(std::make_unique<QMEffectItemWindowWithCheckbox>(dialog_, 700, blackAndWhite, ruler_));
  // An on/off value has no distance from the curve, so the click itself must name the value
  // already there. Lane y 57 means off and does not match; y 20 further down means on and does.
  panel.EvKeyFrameMouseDown(400, kTitle + 57);  // the bottom 6 pixels are off: the effect is on there
  panel.EvKeyFrameMouseUp(400, kTitle + 57);
  EXPECT_FALSE(blackAndWhite.IsAnimated());
  panel.EvKeyFrameMouseDown(400, kTitle + 20);
  ASSERT_TRUE(blackAndWhite.IsAnimated());
  LAnimationKey<bool>* key = blackAndWhite.GetKeys().GetFirst();
  EXPECT_DOUBLE_EQ(key->position, 0.4);
  EXPECT_TRUE(key->value);
  // One move changes both parts of the key: x 450 gives 0.45 and y 58 falls in the off band.
  panel.EvKeyFrameMouseMove(450, kTitle + 58);  // dragged down to off
  EXPECT_FALSE(key->value);
  EXPECT_DOUBLE_EQ(key->position, 0.45);
  panel.EvKeyFrameMouseUp(450, kTitle + 58);
  LAnimationKey<bool>* found = nullptr;
  panel.GetKeyAtPoint(450, kTitle + 54, &found);
  EXPECT_EQ(found, key) << "off keys sit at 54";
}

// ---- painting ----

LPixelColour At(const LImageBuffer& image, int x, int y) { return painttest::At(image, x, y); }
// An exact match with the curve's colour; a blended pixel does not count.
bool IsLine(LPixelColour c) { return c.red == 0x7F && c.green == 0x7F && c.blue == 0xFF; }

TEST_F(EffectPanelBase, LanesPaintTheirCurveKeysAndMiddleLine) {
  Slider& panel = SaturationPanel();
  {
    // Without keys the lane is one level line at the constant, here the maximum.
    painttest::BufferCanvas canvas(1001, 60);
    saturation_.SetConstant(100);
    panel.DrawParameter(0, canvas.ctx(), 0, 1001);
    LImageBuffer& image = canvas.Finish();
    EXPECT_TRUE(IsLine(At(image, 500, 6))) << "the maximum at y 6";
  }
  // The squares are centred on x 200, y 54 and x 600, y 6. Halfway, at x 400, the curve's value is
  // 0, which is y 30.
  saturation_.AddKey(0.2, -100);
  LAnimationKey<double>* lit = saturation_.AddKey(0.6, 100);
  // The cursor selects the key at 6000 ms, and the pointer move, with no button held, highlights
  // the other. The two states fall on different squares and so can be told apart by colour.
  SetCursor(6000);
  panel.UiPositionChange();
  ASSERT_EQ(panel.GetSelectedKey(), lit);
  panel.EvKeyFrameMouseMove(200, LaneY(-100));  // highlights the first
  painttest::BufferCanvas canvas(1001, 60);
  panel.DrawParameter(0, canvas.ctx(), 0, 1001);
  LImageBuffer& image = canvas.Finish();
  EXPECT_TRUE(IsLine(At(image, 100, 54))) << "flat at the first key's level";
  EXPECT_TRUE(IsLine(At(image, 900, 6))) << "flat after the last";
  EXPECT_TRUE(IsLine(At(image, 400, 30))) << "straight between the keys";
  // The frame pixel is 3 left of and 3 above the centre (200, 54), so it is the corner of the
  // highlighted square.
  const LPixelColour highlighted = At(image, 200, 54), selected = At(image, 600, 6), frame = At(image, 197, 51);
  EXPECT_EQ((std::vector<int>{highlighted.red, highlighted.green, highlighted.blue}), (std::vector<int>{255, 0xD2, 0}));
  EXPECT_EQ((std::vector<int>{selected.red, selected.green, selected.blue}), (std::vector<int>{255, 0, 0}));
  EXPECT_EQ((std::vector<int>{frame.red, frame.green, frame.blue}), (std::vector<int>{0, 0, 0}));

  // Minimum and maximum are both 5, so there is no range to divide by.
  LEffectItemT<double> flat(0, 0, 5, 5, 5);
  painttest::BufferCanvas middle(101, 60);
  panel.DrawAnimatedDoubleParameter(flat, middle.ctx(), 0, 101, 60);
  EXPECT_TRUE(IsLine(At(middle.Finish(), 50, 30))) << "an empty range draws the middle line";
}

// ---- presets ----

class EffectPresets : public EffectPanelBase {
protected:
  // Menu items count from 1. A separator is written as a dash, so one comparison checks both the
  // texts and the grouping.
  std::vector<std::string> ListTexts(Base& panel) {
    std::vector<std::string> texts;
    ControlRef list = panel.FindControlHandle(Base::kPresetList);
    EXPECT_NE(list, nullptr);
    for (int item = 1; item <= list->GetMenuItemCount(); ++item)
      texts.push_back(list->IsMenuItemSeparator(item) ? "-" : list->GetMenuItemText(item));
    return texts;
  }
  // The command has to follow the selection: it is what makes the panel load the name now in the
  // list.
  void Choose(Base& panel, const char* name) {
    panel.PDLSetCurSel(Base::kPresetList, name);
    panel.Command(Base::kCmPresetChanged, 0);
  }
  // The strings come from SaveToString, so they have the form the item reads back. The default is
  // an untouched item, hence 25; the other two differ in their constant and hold no keys, so
  // loading one also removes the item's keys.
  static void AddBuiltIns() {
    LStringLongTemplate<char> text;
    LEffectSaturation start;
    start.SaveToString(text);
    LEffectItem::AddBuiltInPreset(24, kEffectDefaultPresetName, text.GetString());
    for (auto [name, value] : {std::pair{"Vivid", 80.0}, std::pair{"Grey", -100.0}}) {
      LEffectSaturation preset;
      preset.SetConstant(value);
      preset.SaveToString(text);
      LEffectItem::AddBuiltInPreset(24, name, text.GetString());
    }
  }
  // The name dialog is modal inside CmSavePreset, so the typing and the OK must be queued first.
  // Only the pointer to the name is captured, so the text must outlive the call, as a literal
  // does.
  void SaveAs(Base& panel, const char* name) {
    qmtest::Later([name] {
      LWindow* dialog = qmtest::FrontDialog();
      ASSERT_NE(dialog, nullptr);
      dialog->SetText(102, name);
      qmtest::ClickControl(*dialog, kLCommandOk);
    });
    panel.CmSavePreset();
  }
};

// The separator the panel asks for first is not kept: a pull-down list starts with an item.
TEST_F(EffectPresets, AnEmptyStoreListsCustomOnly) {
  Slider& panel = SaturationPanel();
  EXPECT_EQ(ListTexts(panel), (std::vector<std::string>{"Custom"}));
  EXPECT_EQ(panel.GetPresetText(), "Custom");
  // Custom stands for values that belong to no stored preset: they can be saved, but there is
  // nothing to rename.
  EXPECT_TRUE(panel.IsControlEnabled(Base::kSavePreset));
  EXPECT_FALSE(panel.IsControlEnabled(Base::kRenamePreset));
}

TEST_F(EffectPresets, BuiltInsReversedThenUserPresetsThenCustom) {
  AddBuiltIns();
  LEffectItem::SavePreset(24, "mine", "value=10.000000&keys=0");
  LEffectItem::SavePreset(24, "ours", "value=20.000000&keys=0");
  saturation_.SetPresetName(kEffectDefaultPresetName);
  Slider& panel = SaturationPanel();
  // The built-ins were added as Default, Vivid, Grey, so their order here is not that of adding
  // reversed but that of the names reversed. The same holds for ours before mine.
  EXPECT_EQ(ListTexts(panel),
            (std::vector<std::string>{"Vivid", "Grey", "Default Preset", "-", "ours", "mine", "Custom"}));
  EXPECT_EQ(panel.GetPresetText(), "Default Preset");
  EXPECT_FALSE(panel.IsControlEnabled(Base::kRenamePreset));
  EXPECT_FALSE(panel.IsControlEnabled(Base::kSavePreset));

  Choose(panel, "Vivid");
  EXPECT_DOUBLE_EQ(saturation_.GetConstant(), 80);
  EXPECT_STREQ(saturation_.GetPresetName(), "Vivid");
  // Loading a preset is one complete edit: changed, selected keys changed, then finished, which
  // gives a single undo point.
  EXPECT_EQ(dialog_.Take(), (std::vector<int>{10, 12, 14}));
  EXPECT_EQ(qmtest::ControlText(panel, Slider::kEdit), "80.00");
}

TEST_F(EffectPresets, ASliderEditSwitchesToCustomAndStoresIt) {
  AddBuiltIns();
  saturation_.SetPresetName(kEffectDefaultPresetName);
  Slider& panel = SaturationPanel();
  // The track bar runs from 0 to 10000, so 7500 is -100 + 0.75 x 200 = 50. The list and the item's
  // own preset name must both turn to Custom, or the item would go on claiming values it no longer
  // has.
  panel.TBSetPosition(Slider::kTrackBar, 7500);
  panel.Command(Slider::kCmTrackBar, 0);
  EXPECT_DOUBLE_EQ(saturation_.GetConstant(), 50);
  EXPECT_EQ(panel.GetPresetText(), "Custom");
  EXPECT_STREQ(saturation_.GetPresetName(), "Custom");
  EXPECT_TRUE(panel.IsControlEnabled(Base::kSavePreset));
  EXPECT_FALSE(panel.IsControlEnabled(Base::kDeletePreset));
}

// Loading a preset replaces the keys: the panel keeps no pointer to the ones gone, so the
// next paint of the lane reads nothing freed.
TEST_F(EffectPresets, ChoosingAPresetForgetsTheKeysItReplaced) {
  AddBuiltIns();
  saturation_.AddKey(0.3, 25);
  Slider& panel = SaturationPanel();
  // The press makes the key the dragged one and the move highlights it, so the panel holds two
  // pointers to it when the preset replaces the keys. No release comes in between.
  panel.EvKeyFrameMouseDown(300, LaneY(25));
  panel.EvKeyFrameMouseMove(300, LaneY(25));
  ASSERT_NE(panel.GetHighlightedKey(), nullptr);
  Choose(panel, "Vivid");
  EXPECT_FALSE(saturation_.IsAnimated());
  EXPECT_EQ(panel.GetHighlightedKey(), nullptr);
  EXPECT_EQ(panel.GetDraggedKey(), nullptr);
  painttest::BufferCanvas canvas(1001, 60);
  panel.DrawParameter(0, canvas.ctx(), 0, 1001);
  panel.EvKeyFrameMouseMove(600, LaneY(80));  // no drag goes on
  EXPECT_FALSE(saturation_.IsAnimated());
}

TEST_F(EffectPresets, APresetThatDoesNotExistLoadsNothing) {
  Slider& panel = SaturationPanel();
  saturation_.SetConstant(33);
  // A failed load leaves the item as it was, so 33 survives the refresh that follows.
  EXPECT_FALSE(saturation_.LoadPreset("Nowhere"));
  panel.EvEffectItemChanged(true);
  EXPECT_DOUBLE_EQ(saturation_.GetConstant(), 33);
  EXPECT_EQ(dialog_.Count(10), 1);
}

class EffectPresetDialogs : public EffectPresets {
protected:
  // The watchdog is a member, so it stays alive through the whole test body and every modal run in
  // it.
  void SetUp() override {
    EffectPresets::SetUp();
    watchdog_ = std::make_unique<qmtest::FrontDialogWatchdog>();
  }
  std::unique_ptr<qmtest::FrontDialogWatchdog> watchdog_;
};

TEST_F(EffectPresetDialogs, SaveRefusesBlankCustomAndBuiltInNamesAndAsksBeforeOverwriting) {
#ifdef __SANITIZE_THREAD__
  // Nested modal runs answered from timers, nothing threaded: under ThreadSanitizer the
  // answering timer does not find the second alert within its wait; the other builds run it.
  GTEST_SKIP() << "modal answers timed for the other builds";
#endif
  AddBuiltIns();
  Slider& panel = SaturationPanel();
  struct Case {
    const char* name;
    const char* headline;
  };
  // Blanks alone count as no name. Custom is the list's entry for unsaved values and Vivid is a
  // built-in, so both are refused outright rather than offered for overwriting.
  for (const Case& c : {Case{"  ", "Preset Name Blank"}, Case{"Custom", "Preset Already Exists"},
                        Case{"Vivid", "Preset Already Exists"}}) {
    qmtest::AlertView seen;
    qmtest::Later([&] {
      LWindow* dialog = qmtest::FrontDialog();
      ASSERT_NE(dialog, nullptr);
      ui::Window* entry = dialog->GetWindowRef();
      dialog->SetText(102, c.name);
      qmtest::ClickControl(*dialog, kLCommandOk);
      // entry is copied because it is a local of the outer step, which has ended when this one
      // runs; seen belongs to the loop body and may be taken by reference.
      qmtest::Later([&, entry] { qmtest::AnswerAlert(1, seen, entry); });
    });
    panel.CmSavePreset();
    EXPECT_NE(std::find(seen.texts.begin(), seen.texts.end(), c.headline), seen.texts.end()) << c.name;
  }
  std::vector<std::string> names;
  LEffectItem::GetPresets(24, names);
  EXPECT_EQ(names.size(), 3u) << "nothing saved";

  saturation_.SetConstant(-40);
  // The blanks around the name are cut, so the preset is stored and found as Mine.
  SaveAs(panel, " Mine ");
  EXPECT_EQ(panel.GetPresetText(), "Mine");
  EXPECT_TRUE(LEffectItem::DoesPresetExist(24, "Mine"));
  EXPECT_TRUE(panel.IsControlEnabled(Base::kRenamePreset));

  saturation_.SetConstant(60);
  // Cancel has to come first: the stored -40 can be told from the item's 60 only while nothing has
  // been overwritten.
  for (int button : {2, 1}) {  // Cancel keeps the stored values, Overwrite replaces them
    qmtest::AlertView seen;
    qmtest::Later([&] {
      LWindow* dialog = qmtest::FrontDialog();
      ASSERT_NE(dialog, nullptr);
      ui::Window* entry = dialog->GetWindowRef();
      dialog->SetText(102, "Mine");
      qmtest::ClickControl(*dialog, kLCommandOk);
      qmtest::Later([&, entry] { qmtest::AnswerAlert(button, seen, entry); });
    });
    panel.CmSavePreset();
    EXPECT_EQ(seen.titles[1], "Overwrite");
    LStringLongTemplate<char> text;
    ASSERT_TRUE(LEffectItem::LoadPreset(24, "Mine", text));
    // Both texts are 16 characters long; the shorter number brings the following & with it.
    EXPECT_EQ(std::string(text.GetString()).substr(0, 16), button == 2 ? "value=-40.000000" : "value=60.000000&");
  }
}

TEST_F(EffectPresetDialogs, RenameAndDeleteRefuseBuiltInsAndResetCopiesTheDefault) {
  AddBuiltIns();
  LEffectItem::SavePreset(24, "Mine", "value=-40.000000&keys=0");
  saturation_.SetPresetName("Vivid");
  Slider& panel = SaturationPanel();
  // No answer is queued for these two calls, so a dialog opened here would be left waiting.
  panel.CmRenamePreset();  // a built-in: no dialog
  panel.CmDeletePreset();
  EXPECT_TRUE(LEffectItem::DoesPresetExist(24, "Vivid"));

  Choose(panel, "Mine");
  qmtest::Later([] {
    LWindow* dialog = qmtest::FrontDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(qmtest::ControlText(*dialog, 102), "Mine");
    dialog->SetText(102, "Yours");
    qmtest::ClickControl(*dialog, kLCommandOk);
  });
  // Renaming moves the preset: the old name is gone from the store and the list shows the new one.
  panel.CmRenamePreset();
  EXPECT_EQ(panel.GetPresetText(), "Yours");
  EXPECT_FALSE(LEffectItem::DoesPresetExist(24, "Mine"));

  qmtest::AlertView seen;
  qmtest::Later([&] { qmtest::AnswerAlert(1, seen); });
  // After the question, a reset writes to two places: the item takes the default's 25, and the
  // stored preset Yours is overwritten with it.
  panel.CmDefaultPreset();
  EXPECT_EQ(seen.titles[1], "Reset");
  EXPECT_DOUBLE_EQ(saturation_.GetConstant(), 25) << "the default's value";
  LStringLongTemplate<char> text;
  ASSERT_TRUE(LEffectItem::LoadPreset(24, "Yours", text));
  EXPECT_EQ(std::string(text.GetString()).substr(0, 15), "value=25.000000");
  // Renaming changes no value and therefore adds no undo point.
  EXPECT_EQ(dialog_.Count(14), 2) << "the choice of Mine, then the reset";

  qmtest::AlertView asked;
  qmtest::Later([&] { qmtest::AnswerAlert(1, asked); });
  panel.CmDeletePreset();
  EXPECT_EQ(asked.titles[1], "Delete");
  EXPECT_FALSE(LEffectItem::DoesPresetExist(24, "Yours"));
  EXPECT_EQ(panel.GetPresetText(), "Custom");
}

}  // namespace
