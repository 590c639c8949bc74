/*
 * Drives the display page inside a real preferences sheet and compares the controls and the
 * settings with what is expected. RunPreferences gets a lambda that plays the user: it types,
 * picks, and ends with OK or Cancel. Its result tells whether the sheet was accepted. Values
 * needed after the sheet closes are captured into variables outside the lambda, because the point
 * of several checks is the difference between the settings while it is open and afterwards.
 */
#include "ui/settings_page_display.h"

#include <gtest/gtest.h>

#include "llib/sys/product_preferences.h"
#include "llib/sys/settings_store.h"
#include "llib/sys/user_setting_values.h"
#include "ui/test_preferences_sheet.h"
#include "ui/test_stored_settings.h"

namespace {

using D = QMSettingsPageDisplay;
using qmtest::ClickControl;
using qmtest::ControlText;

std::string Selected(LWindow& page) {
  char text[260] = "";
  page.PDLGetText(D::kPreset, text);
  return text;
}

// Counts matches instead of stopping at the first, so a Custom item added twice shows up as 2.
int CountOf(LWindow& page, const char* text) {
  int n = 0;
  for (int i = 0; i < page.PDLGetCount(D::kPreset); ++i) {
    char item[260] = "";
    page.PDLGetText(D::kPreset, i, item);
    n += std::string(item) == text;
  }
  return n;
}

class DisplayPage : public qmtest::DialogTest {};

// Each case stores a size as text, opens the page, checks the list and both boxes, then cancels.
TEST_F(DisplayPage, TheStoredSizePicksItsPresetAndAnUnusableSizeOpensAsTheDefault) {
  int defaultWidth = 0, defaultHeight = 0;
  QMGetPreviewResolution(defaultWidth, defaultHeight);  // nothing stored yet
  // The default size depends on the application variant, so the expected preset is derived from it
  // and not fixed.
  const char* defaultPreset = defaultWidth == 1024 ? "1024x576 (16:9)" : "512x288 (16:9)";
  struct Case {
    const char* width;
    const char* height;
    std::string preset, shownWidth, shownHeight;
  };
  const std::string w = std::to_string(defaultWidth), h = std::to_string(defaultHeight);
  // The Media page stores its copy folder when none is stored: one is.
  qmtest::TempDir copies;
  LUserSettingSetString("Settings", "RemovableFilesDestination", copies.path().c_str());
  // The cases cover two exact presets, a valid size without a preset (first entry shown, boxes
  // kept), a text that is no number, a width above 1920, and a height of 0 that also discards the
  // good width of 640.
  for (const Case& c : {Case{"512", "288", "512x288 (16:9)", "512", "288"},
                        Case{"1920", "1080", "1920x1080 (16:9)", "1920", "1080"},
                        Case{"1000", "700", "384x288 (4:3)", "1000", "700"},
                        Case{"abc", "288", defaultPreset, w, h},
                        Case{"5000", "288", defaultPreset, w, h},
                        Case{"640", "0", defaultPreset, w, h}}) {
    SCOPED_TRACE(std::string(c.width) + "x" + c.height);
    LUserSettingSetString("Settings", "PreviewWidth", c.width);
    LUserSettingSetString("Settings", "PreviewHeight", c.height);
    QMPreferencesSheet sheet;
    // Taken after the cases' own writes, so the comparison at the end sees only what opening and
    // cancelling did.
    const std::string before = qmtest::SettingsFileText();
    EXPECT_FALSE(qmtest::RunPreferences(sheet, parent_, [&](QMPreferencesSheet& s) {
      EXPECT_EQ(Selected(s.Display()), c.preset);
      EXPECT_EQ(CountOf(s.Display(), "Custom"), 0);
      EXPECT_EQ(ControlText(s.Display(), D::kWidthText), c.shownWidth);
      EXPECT_EQ(ControlText(s.Display(), D::kHeightText), c.shownHeight);
      ClickControl(s, kLCommandCancel);
    }));
    EXPECT_EQ(qmtest::SettingsFileText(), before) << "opening and cancelling stores nothing";
  }
}

// Starts with no preset keys stored, then repeats the cancel with both present, covering the
// deleting and the restoring branch of CmCancel.
TEST_F(DisplayPage, TypingMarksCustomOnceAPresetTakesItAwayAndCancelPutsThePresetKeysBack) {
  QMSetPreviewResolution(512, 288);
  QMPreferencesSheet sheet;
  std::vector<std::string> keys;
  EXPECT_FALSE(qmtest::RunPreferences(sheet, parent_, [&](QMPreferencesSheet& s) {
    D& page = s.Display();
    EXPECT_EQ(Selected(page), "512x288 (16:9)");
    qmtest::TypeInto(page, D::kWidthText, "600");
    qmtest::TypeInto(page, D::kHeightText, "300");
    // Two boxes were edited, yet there must be a single Custom item.
    EXPECT_EQ(CountOf(page, "Custom"), 1);
    EXPECT_EQ(Selected(page), "Custom");
    EXPECT_EQ(qmtest::StoredSettings({"Settings/CustomPreviewResolutionPreset"}), std::vector<std::string>{"1"});
    // A preset chosen with the keys, as the user does: the list's own event.
    page.SetFocus(D::kPreset);
    // From index 2 one press of Down lands on index 3, 768x432, so the selection really changes
    // and the list reports it.
    page.PDLSetCurSel(D::kPreset, 2);
    qmtest::PressKey(s, Qt::Key_Down);
    EXPECT_EQ(Selected(page), "768x432 (16:9)");
    EXPECT_EQ(CountOf(page, "Custom"), 0);
    EXPECT_EQ(ControlText(page, D::kWidthText), "768");
    EXPECT_EQ(ControlText(page, D::kHeightText), "432");
    // Read while the sheet is still open, to prove that the pick was written at once: 3 for the
    // preset and 0 for Custom. Without this the "missing" check after Cancel could pass with
    // nothing ever written.
    keys = qmtest::StoredSettings({"Settings/PreviewResolutionPreset", "Settings/CustomPreviewResolutionPreset"});
    ClickControl(s, kLCommandCancel);
  }));
  EXPECT_EQ(keys, (std::vector<std::string>{"3", "0"}));
  // Cancel does not run Store, so the new size still equals the starting one even though 768x432
  // was in the boxes.
  EXPECT_FALSE(sheet.Display().IsPreviewResolutionChanged());
  EXPECT_EQ(qmtest::StoredSettings({"Settings/PreviewResolutionPreset", "Settings/CustomPreviewResolutionPreset",
                                    "Settings/PreviewWidth", "Settings/PreviewHeight"}),
            (std::vector<std::string>{"missing", "missing", "512", "288"}));

  // Keys that were stored go back to their values.
  LUserSettingSet<int>("Settings", "PreviewResolutionPreset", 1);
  LUserSettingSet<bool>("Settings", "CustomPreviewResolutionPreset", false);
  QMPreferencesSheet again;
  EXPECT_FALSE(qmtest::RunPreferences(again, parent_, [&](QMPreferencesSheet& s) {
    // Here the command is sent directly after the selection, in place of a key press.
    s.Display().PDLSetCurSel(D::kPreset, 6);
    s.Display().Command(D::kPresetChosen, 0);
    ClickControl(s, kLCommandCancel);
  }));
  EXPECT_EQ(qmtest::StoredSettings({"Settings/PreviewResolutionPreset", "Settings/CustomPreviewResolutionPreset"}),
            (std::vector<std::string>{"1", "0"}));
}

// The accepted ratio runs from 0.2 to 5. Each case types a size and presses OK; an empty bubble
// text means that OK is expected to succeed.
TEST_F(DisplayPage, OkTakesAtLeast256PixelsAndARatioUnderTenAndARefusalStoresNothing) {
  struct Case {
    const char* width;
    const char* height;
    std::string bubble;
  };
  // 15 x 17 = 255 is one pixel short, 1000 / 100 = 10 and 100 / 1000 = 0.1 lie outside the ratio
  // on either side, and 16 x 16 = 256 sits exactly on the lower pixel limit.
  for (const Case& c :
       {Case{"15", "17", "Resolution Invalid: Pixel count (width x height) must be between 256 and 2073600."},
        Case{"1000", "100", "Aspect Ratio Invalid: Aspect ratio (width / height) must be between 0.200000 and 5.000000."},
        Case{"100", "1000", "Aspect Ratio Invalid: Aspect ratio (width / height) must be between 0.200000 and 5.000000."},
        Case{"16", "16", ""}}) {
    SCOPED_TRACE(std::string(c.width) + "x" + c.height);
    QMSetPreviewResolution(512, 288);
    QMPreferencesSheet sheet;
    std::string before, bubble, afterRefusal;
    bool refused = false;
    const bool ok = qmtest::RunPreferences(sheet, parent_, [&](QMPreferencesSheet& s) {
      s.SwitchToTab(3);  // the refusal brings its page to the front
      // A pending change that only Store writes: if a refused OK stored anything, the settings
      // text would differ.
      s.Display().SetCheck(D::kShowWelcome, false);
      qmtest::TypeInto(s.Display(), D::kWidthText, c.width);
      qmtest::TypeInto(s.Display(), D::kHeightText, c.height);
      // Must follow the typing, which itself writes the Custom key; an earlier snapshot would
      // differ without any fault in the refusal.
      before = qmtest::SettingsFileText();
      refused = qmtest::OkRefused(s);
      if (!refused)
        return;
      bubble = qmtest::BubbleShown(s);
      // The page sits at tab 1, so the refusal has moved the sheet there from tab 3.
      EXPECT_EQ(s.GetCurrentTab(), 1);
      afterRefusal = qmtest::SettingsFileText();
      ClickControl(s, kLCommandCancel);
    });
    EXPECT_EQ(refused, !c.bubble.empty());
    EXPECT_EQ(ok, c.bubble.empty());
    EXPECT_EQ(bubble, c.bubble);
    if (refused) {
      EXPECT_EQ(afterRefusal, before);
    }
    if (ok) {
      EXPECT_TRUE(sheet.Display().IsPreviewResolutionChanged());
      int width = 0, height = 0;
      sheet.Display().GetNewPreviewResolution(width, height);
      EXPECT_EQ(width, 16);
      EXPECT_EQ(height, 16);
      // The page leaves the size to its host.
      EXPECT_EQ(qmtest::StoredSettings({"Settings/PreviewWidth", "Settings/ShowWelcomeDialog"}),
                (std::vector<std::string>{"512", "0"}));
    }
  }
}

}  // namespace
