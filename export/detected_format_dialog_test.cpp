/*
 * Runs the dialog modally and drives it through its controls, first for found values that are
 * listed or not, then for custom values accepted and cancelled. The steps are queued before Open
 * is called, act while it blocks, and end with a click on OK. After that the getters are compared
 * with what the lists showed.
 */
#include "export/detected_format_dialog.h"

#include <gtest/gtest.h>

#include <optional>

#include "export/format_list_items.h"
#include "export/preset_panel.h"
#include "llib/gui/test_pull_down.h"
#include "ui/test_dialog_support.h"

namespace {

using qmtest::ClickControl;
using qmtest::Later;
using qmtest::ModalWatchdog;
using qmtest::PullDownItems;
using qmtest::PullDownSelected;

// These repeat ids that the dialog keeps private to its source, so both must change together.
constexpr int kResolutionList = 104;
constexpr int kResolutionChange = 105;
constexpr int kFramerateList = 108;

class DetectedFormat : public qmtest::DialogTest {};

TEST_F(DetectedFormat, AFoundSizeOrRateThatIsNotListedBecomesTheOneUsersEntryAboveCustom) {
  // 29.97 is looked up in lists that spell it 29.970 and 29.976. The second spelling shows that
  // the lookup allows a small difference: a custom entry would read "29.970".
  const char* const rates970[] = {"25.000", "29.970", "Custom", nullptr};
  const char* const rates976[] = {"25.000", "29.976", "Custom", nullptr};
  struct Case {
    int width, height;
    double rate;
    const char* const* resolutions;
    const char* const* rates;
    std::vector<std::string> resolutionItems;
    const char* resolution;
    const char* frameRate;
  };
  const Case cases[] = {
      {1280, 720, 29.97, kLResolutionsPortable, rates970,
       {"320 x 240 - iPod Classic / PSP", "480 x 320 - iPhone / iPod Touch", "1024 x 768 - iPhone 4 / iPad",
        "1280 x 720", "Custom"},
       "1280 x 720", "29.970"},
      {1280, 720, 29.97, kLResolutionsComputer, rates976, {}, "1280 x 720 - YouTube 720p", "29.976"},
      {1024, 768, 23.976, kLResolutionsPortable, kLFrameratesPortable, {}, "1024 x 768 - iPhone 4 / iPad",
       "23.976"},
      {1920, 1080, 30.0, kLResolutionsComputer, kLFrameratesComputer, {}, "1920 x 1080 - YouTube 1080p", "30.00"},
  };
  for (bool comma : {false, true}) {
    // Lives for one pass of the loop, so the second pass formats and scans under a decimal comma
    // while the expected texts keep the point.
    std::optional<qmtest::CommaDecimalLocale> locale;
    if (comma) locale.emplace();
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(comma ? "comma " : "") + c.resolution + " " + c.frameRate);
      LDetectedFormatDlg dialog(c.width, c.height, c.rate, c.resolutions, c.rates);
      ModalWatchdog watchdog(dialog);
      Later([&] {
        // An empty item list in a case means that only the selection is compared.
        if (!c.resolutionItems.empty()) {
          EXPECT_EQ(PullDownItems(dialog, kResolutionList), c.resolutionItems);
        }
        EXPECT_EQ(PullDownSelected(dialog, kResolutionList), c.resolution);
        EXPECT_EQ(PullDownSelected(dialog, kFramerateList), c.frameRate);
        ClickControl(dialog, kLCommandOk);
      });
      ASSERT_TRUE(dialog.Open(parent_));
      EXPECT_EQ(dialog.GetWidth(), c.width);
      EXPECT_EQ(dialog.GetHeight(), c.height);
      // The rate returned is the one shown, not the one found, so the expected number is scanned
      // from the text: 29.97 in, 29.976 out for the second case.
      double shown = 0;
      LScanFramerateText(c.frameRate, shown);
      EXPECT_DOUBLE_EQ(dialog.GetFrameRate(), shown);
    }
  }
}

TEST_F(DetectedFormat, ALaterCustomSizeReplacesTheFoundOneAndACancelledOneKeepsTheChoice) {
  // The portable list lacks 1280 x 720, so the dialog opens with that size as its custom entry.
  LDetectedFormatDlg dialog(1280, 720, 25, kLResolutionsPortable, kLFrameratesPortable);
  ModalWatchdog watchdog(dialog);
  Later([&] {
    // "Change..." starts from the selected size with its ratio kept.
    qmtest::WhenModal("Custom Resolution", [](LWindow& size) {
      EXPECT_EQ(qmtest::ControlText(size, 103), "1280");
      qmtest::TypeInto(size, 103, "854");
      // The height follows the width: 854 * 720 / 1280 = 480.375, shown as 480.
      EXPECT_EQ(qmtest::ControlText(size, 107), "480");
      ClickControl(size, kLCommandOk);
    });
    ClickControl(dialog, kResolutionChange);
    // Still five items: 854 x 480 has taken the place of 1280 x 720 instead of joining it.
    EXPECT_EQ(PullDownItems(dialog, kResolutionList),
              (std::vector<std::string>{"320 x 240 - iPod Classic / PSP", "480 x 320 - iPhone / iPod Touch",
                                        "1024 x 768 - iPhone 4 / iPad", "854 x 480", "Custom"}));
    EXPECT_EQ(PullDownSelected(dialog, kResolutionList), "854 x 480");
    // "Custom" chosen and cancelled: the size chosen before comes back.
    ASSERT_TRUE(qmtest::ChooseInPullDown(dialog, kResolutionList, "Custom", [] {
      qmtest::WhenModal("Custom Resolution", [](LWindow& size) {
        EXPECT_EQ(qmtest::ControlText(size, 103), "1280") << "starts from the detected size";
        ClickControl(size, kLCommandCancel);
      });
    }));
    // The cancelled dialog started from 1280, yet the selection returns to the last accepted size,
    // not to the detected one.
    EXPECT_EQ(PullDownSelected(dialog, kResolutionList), "854 x 480");
    // A custom frame rate replaces the list's choice.
    ASSERT_TRUE(qmtest::ChooseInPullDown(dialog, kFramerateList, "Custom", [] {
      qmtest::WhenModal("Custom Frame Rate", [](LWindow& rate) {
        qmtest::TypeInto(rate, 102, "12.5");
        ClickControl(rate, kLCommandOk);
      });
    }));
    EXPECT_EQ(PullDownSelected(dialog, kFramerateList), "12.500");
    ClickControl(dialog, kLCommandOk);
  });
  ASSERT_TRUE(dialog.Open(parent_));
  // The getters still held 1280 x 720 and 25 up to the OK.
  EXPECT_EQ(dialog.GetWidth(), 854);
  EXPECT_EQ(dialog.GetHeight(), 480);
  EXPECT_DOUBLE_EQ(dialog.GetFrameRate(), 12.5);
}

}  // namespace
