/*
 * Drives the encoder dialogs through their real controls and checks what they show, refuse, change
 * and store. RunEncoderDialog opens the dialog for a settings object and hands it to a callback,
 * which works the controls, notes texts in local variables and closes the dialog; the expectations
 * on those notes mostly follow after it returns. The dialogs are modal, so a callback that leaves
 * its dialog open would hold up the test. Case tables supply the inputs, and the settings or the
 * stored section are captured beforehand to prove that a cancelled or refused dialog changed
 * nothing.
 */
#include "ui/encoder_dialog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <typeinfo>

#include "llib/sys/settings_store.h"
#include "llib/sys/web_pages.h"
#include "ui/edit_output_dialog.h"
#include "ui/encoder_dialog_test_support.h"
#include "ui/encoder_dialogs_mp4.h"
#include "ui/encoder_dialogs_ogg.h"

namespace {

using qmtest::ClickControl;
using qmtest::ControlText;
using qmtest::PressOk;
using qmtest::RunEncoderDialog;
using qmtest::Type;

// The "VideoOutput" keys of the settings file with their values, as Python reads the file.
std::vector<std::string> StoredVideoOutput() {
  // The store's path travels to the script on standard input. The script drops the file's first
  // line, gives no lines when the file does not exist, and sorts the rest, so two snapshots
  // compare equal whatever order the keys were written in.
  return qmtest::PythonLines(R"(
import os, sys
path = sys.stdin.readline().strip()
lines = open(path, encoding='utf-8').read().split('\n')[1:] if os.path.exists(path) else []
for line in sorted(lines):
    if line.startswith('VideoOutput/'):
        print(line)
)",
                             std::string(LSettingsGetStoreFilePath()) + "\n");
}

class EncoderDialogs : public qmtest::DialogTest {};

TEST_F(EncoderDialogs, EachTypeOpensItsDialogAndOnlyOkWritesTheSection) {
  struct Case {
    int type;
    bool psp;
    const char* dialog;  // the class's name as typeid spells it, without its length
    const char* caption;
    const char* size;
  };
  const char* common = "LEditOutputDlg";
  const char* options = "Video Output Options";
  // Type 4 appears twice because the PSP flag alone decides between its two dialogs. The rows for
  // -1 and 18 lie on either side of the listed types and expect the common dialog.
  const Case cases[] = {
      {0, false, "LAVIDlg", "AVI Encoding Settings", "495 182"},
      {1, false, "LWindowsMediaDlg", "Windows Media Encoding Settings", "495 224"},
      {2, false, "LMPGDlg", "MPEG Encoding Settings", "495 284"},
      {3, false, "L3GPDlg", "3GP Encoding Settings", "495 340"},
      {4, false, "LMP4Dlg", "MP4 Encoding Settings", "495 340"},
      {4, true, "LMP4PSPDlg", "MP4 Encoding Settings", "495 340"},
      {5, false, "LMOVDlg", "MOV Encoding Settings", "495 340"},
      {6, false, "LFLVDlg", "FLV Encoding Settings", "495 323"},
      {7, false, "LVOBDlg", "DVD Video Encoder Settings", "495 390"},
      {8, false, "LDPGDlg", "DPG Encoding Settings", "495 154"},
      {9, false, "LSWFDlg", "SWF Encoding Settings", "495 250"},
      {10, false, "LRMDlg", "RM Encoding Settings", "495 180"},
      {11, false, "LGIFDlg", "GIF Encoding Settings", "405 86"},
      {12, false, "LDVDlg", "DV Encoding Settings", "405 178"},
      {13, false, "LM2TSDlg", "Blu-ray Video Encoding Settings", "495 294"},
      {14, false, common, options, "585 332"},
      {15, false, "LMKVDlg", "MKV Encoding Settings", "495 340"},
      {16, false, "LOGGEncodeDlg", "Ogv Encoding Settings", "495 409"},
      {17, false, "LWEBMEncodeDlg", "WebM Encoding Settings", "495 406"},
      {-1, false, common, options, "585 332"},
      {18, false, common, options, "585 332"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + (c.psp ? " PSP" : ""));
    LVideoOutputSettings settings = qmtest::Defaults(c.type);
    settings.MP4.PSPMuxer = c.psp;
    // Cancel goes first, on the same settings object that OK then uses. The snapshot is taken anew
    // in each pass because an OK for an earlier type has already written to the section.
    for (bool ok : {false, true}) {
      const std::vector<std::string> before = StoredVideoOutput();
      std::string name, caption, size;
      const bool answered = RunEncoderDialog(parent_, settings, [&](LWindow& dialog) {
        name = typeid(dialog).name();
        char text[260] = "";
        dialog.GetCaption(text, sizeof text);
        caption = text;
        int width = 0, height = 0;
        dialog.GetClientSize(width, height);
        size = std::to_string(width) + " " + std::to_string(height);
        // This compares pointers, which works because the common rows all use the variable common
        // itself. Of those rows only HLS keeps a picture, as they would share one file name.
        // Adding 1 skips the leading L, so "LAVIDlg" gives "encoder_dialog_AVIDlg".
        if (!ok && (c.dialog != common || c.type == kLOutputTypeHLS)) {
          std::string shot = std::string("encoder_dialog_") + (c.dialog + 1);
          qmtest::KeepScreenshot(dialog, shot);
        }
        ClickControl(dialog, ok ? kLCommandOk : kLCommandCancel);
      });
      EXPECT_EQ(answered, ok);
      EXPECT_TRUE(name.ends_with(c.dialog)) << name;
      EXPECT_EQ(caption, c.caption);
      EXPECT_EQ(size, c.size);
      const std::vector<std::string> after = StoredVideoOutput();
      if (!ok) {
        EXPECT_EQ(after, before);
      } else {
        // The common block always, and the type's block with it.
        EXPECT_TRUE(std::any_of(after.begin(), after.end(),
                                [](const std::string& l) { return l.starts_with("VideoOutput/EditOutput_Width\t"); }));
        // Only types 4 and 17 have their own block looked for; for the others the prefix is null
        // and the check is skipped.
        const char* prefix = c.type == 4 ? "VideoOutput/MP4_" : c.type == 17 ? "VideoOutput/WEBM_" : nullptr;
        if (prefix) {
          EXPECT_TRUE(std::any_of(after.begin(), after.end(), [&](const std::string& l) { return l.starts_with(prefix); }));
        }
      }
    }
  }
}

TEST_F(EncoderDialogs, EveryWritableTypeOffersItsOptions) {
  // The loop starts below 0 and includes the count itself, so numbers just outside the types are
  // asked about too.
  for (int type = -1; type <= kLOutputTypeCount; ++type) {
    SCOPED_TRACE(type);
    LVideoOutputSettings probe;
    probe.SetType(type);
    EXPECT_EQ(LVideoEncoderDialogAvailable(type), LVideoOutputSettingsCanWrite(probe, nullptr));
  }
  // The loop demands agreement only and would pass if both sides refused everything; this pins one
  // type to true.
  EXPECT_TRUE(LVideoEncoderDialogAvailable(kLOutputTypeGIF));
}

TEST_F(EncoderDialogs, TheFrameSizeFollowsTheArrowsTheRatioAndAnEvenOK) {
  // These control ids have to match the numbers the common dialog gives its controls.
  constexpr int kWidthText = 107, kHeightText = 110, kKeepRatio = 114, kRatio4x3 = 117, kRatio16x9 = 118;
  struct Case {
    int width, height;
    bool keep;
    int ratio;           // the radio to pick when keeping the ratio
    const char* typed;   // into the width field, key by key
    bool pasted;         // the text arrives in one change instead
    const char* shownWidth;
    const char* shownHeight;
    const char* refused;  // empty: OK closes
  };
  // Typing 0 shows 1, which OK then refuses as odd; 1921 is brought down to 1920, while 1919 stays
  // and is refused. At 16:9 a width of 1280 gives 1280 * 9 / 16 = 720. At 4:3 a width of 1920
  // would need a height of 1440, and the pasted text ends with 720 by 540 still shown.
  const Case cases[] = {
      {640, 480, false, 0, "0", false, "1", "480", "Width must be an even number"},
      {640, 480, false, 0, "1921", false, "1920", "480", ""},
      {640, 480, false, 0, "1919", false, "1919", "480", "Width must be an even number"},
      {640, 360, true, kRatio16x9, "1280", false, "1280", "720", ""},
      {720, 540, true, kRatio4x3, "1920", true, "720", "540", ""},
      {640, 481, false, 0, "640", false, "640", "481", "Height must be an even number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    LVideoOutputSettings settings = qmtest::Defaults(kLOutputTypeHLS);
    settings.EditOutput.Resize = true;
    settings.EditOutput.Width = c.width;
    settings.EditOutput.Height = c.height;
    settings.EditOutput.ResizeKeepRatio = c.keep;
    const std::string before = qmtest::Fields(settings);
    std::string width, height, refused;
    const bool answered = RunEncoderDialog(parent_, settings, [&](LWindow& dialog) {
      EXPECT_EQ(dialog.GetCheck(kKeepRatio), c.keep);
      // The ratio is picked before the width changes, so the height that follows is worked out
      // with it; 0 picks none.
      if (c.ratio) ClickControl(dialog, c.ratio);
      if (c.pasted)
        dialog.SetText(kWidthText, c.typed);
      else
        Type(dialog, kWidthText, c.typed);
      width = ControlText(dialog, kWidthText);
      height = ControlText(dialog, kHeightText);
      refused = PressOk(dialog);
      // A refused OK leaves the dialog open, so Cancel has to end it; answered is then false and
      // the settings must equal the earlier snapshot.
      if (!refused.empty()) ClickControl(dialog, kLCommandCancel);
    });
    EXPECT_EQ(width, c.shownWidth);
    EXPECT_EQ(height, c.shownHeight);
    EXPECT_EQ(refused, c.refused);
    EXPECT_EQ(answered, !c.refused[0]);
    if (answered) {
      EXPECT_EQ(settings.EditOutput.Width, atoi(c.shownWidth));
      EXPECT_EQ(settings.EditOutput.Height, atoi(c.shownHeight));
    } else {
      EXPECT_EQ(qmtest::Fields(settings), before);
    }
  }
}

TEST_F(EncoderDialogs, TheFrameRateIsReadInAnyLocaleAndHeldToTenAndAbove) {
  constexpr int kLimitRate = 119, kRateText = 122;
  struct Case {
    double stored;
    const char* shown;
    const char* typed;  // null: as shown
    bool pasted;        // letters cannot be typed, only pasted
    const char* refused;
    double result;
  };
  // A stored 5 is shown as 10.00, and OK without typing saves 10. The value 9.99 falls just under
  // the limit, and "29,97" must read as 29.97 with either decimal sign in force. The result column
  // is compared only when OK is accepted; refused rows are held to the snapshot instead.
  const Case cases[] = {
      {5, "10.00", nullptr, false, "", 10},
      {25, "25.00", "9.99", false, "Frame rate must be at least 10 FPS", 25},
      {25, "25.00", "abc", true, "Invalid framerate specified", 25},
      {25, "25.00", "29,97", false, "", 29.97},
      {25, "25.00", "2000000", false, "Invalid framerate specified", 25},
  };
  for (bool comma : {false, true}) {
    // The optional creates the comma locale for the second pass alone. The expected texts keep
    // their decimal point in both passes, so the field's display must not follow the locale.
    std::optional<qmtest::CommaDecimalLocale> locale;
    if (comma) locale.emplace();
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(comma ? "comma " : "") + (c.typed ? c.typed : c.shown));
      LVideoOutputSettings settings = qmtest::Defaults(kLOutputTypeHLS);
      settings.EditOutput.ChangeFramerate = true;
      settings.EditOutput.Framerate = c.stored;
      const std::string before = qmtest::Fields(settings);
      std::string shown, refused;
      const bool answered = RunEncoderDialog(parent_, settings, [&](LWindow& dialog) {
        EXPECT_TRUE(dialog.GetCheck(kLimitRate));
        shown = ControlText(dialog, kRateText);
        if (c.pasted)
          dialog.SetText(kRateText, c.typed);
        else if (c.typed)
          Type(dialog, kRateText, c.typed);
        refused = PressOk(dialog);
        if (!refused.empty()) ClickControl(dialog, kLCommandCancel);
      });
      EXPECT_EQ(shown, c.shown);
      EXPECT_EQ(refused, c.refused);
      EXPECT_EQ(answered, !c.refused[0]);
      if (answered)
        EXPECT_DOUBLE_EQ(settings.EditOutput.Framerate, c.result);
      else
        EXPECT_EQ(qmtest::Fields(settings), before);
    }
  }
  // A fixed rate is shown and neither the box nor the field can change it.
  LVideoOutputSettings fixed = qmtest::Defaults(kLOutputTypeHLS);
  fixed.EditOutput.AllowFramerateChange = false;
  // The flag goes in as true although changes are not allowed, so the last check proves that OK
  // clears it.
  fixed.EditOutput.ChangeFramerate = true;
  fixed.EditOutput.FixedFramerate = 29.97;
  std::string shown;
  // Starting from true makes the later check fail if the callback does not run.
  bool enabled = true;
  EXPECT_TRUE(RunEncoderDialog(parent_, fixed, [&](LWindow& dialog) {
    shown = ControlText(dialog, kRateText);
    enabled = dialog.IsControlEnabled(kLimitRate) || dialog.IsControlEnabled(kRateText);
    ClickControl(dialog, kLCommandOk);
  }));
  EXPECT_EQ(shown, "29.97");
  EXPECT_FALSE(enabled);
  EXPECT_FALSE(fixed.EditOutput.ChangeFramerate);
}

// Each dialog's Help opens the part on exports of the user guide that ships with the
// program (the maker's knowledge-base articles are not shipped); DPG's opens nothing.
TEST_F(EncoderDialogs, HelpOpensTheGuide) {
  LStringLongTemplate<char> guide;
  LHelpGetHelpPageFilePath(guide, "index#export");
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test.
  ASSERT_EQ(std::string(guide.GetString()).rfind("file://", 0), 0u) << guide.GetString();
  qmtest::TempDir dir;
  const std::string log = dir.file("opened");
  const std::string script = dir.file("xdg-open");
  // This script takes the place of the desktop's opener and appends each argument it gets to the
  // log, one per line.
  ASSERT_TRUE(qmtest::WriteFile(script, "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + log + "'\n"));
  ASSERT_EQ(chmod(script.c_str(), 0700), 0);
  // The value is copied into a string because the pointer from getenv may not survive the setenv
  // below.
  const std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
  // The script's folder comes first so that its xdg-open is found before the system's; the old
  // entries stay for other programs. The ASSERT checks all come earlier, so none of them can leave
  // the test with the changed path.
  setenv("PATH", (dir.path() + ":" + oldPath).c_str(), 1);
  // DPG's Help opens nothing; it goes first so that a stray page would arrive in time.
  const std::vector<std::pair<int, int>> articles = {
      {8, 0},      {14, 10070}, {3, 10086},  {4, 10252}, {5, 10253},  {6, 10254},  {15, 10262}, {16, 10096}, {17, 10268},
      {0, 10249},  {1, 10069},  {2, 10080}, {7, 10166},  {9, 10243},  {10, 10244}, {12, 10255}, {13, 10258}};
  std::vector<std::string> expected;
  for (auto [type, article] : articles) {
    LVideoOutputSettings settings = qmtest::Defaults(type);
    RunEncoderDialog(parent_, settings, [](LWindow& dialog) {
      ClickControl(dialog, kLCommandHelp);
      ClickControl(dialog, kLCommandCancel);
    });
    // An article number matters here only as zero or not: each of the 16 others adds one opening
    // of the same guide page.
    if (article != 0) expected.push_back(guide.GetString());
  }
  // The AVI dialog's MPEG-4 sub-dialog has an article of its own.
  LVideoOutputSettings avi = qmtest::Defaults(kLOutputTypeAVI);
  RunEncoderDialog(parent_, avi, [](LWindow& dialog) {
    // The codec is chosen before control 105 leads to the sub-dialog, and the sub-dialog is closed
    // before the dialog that owns it.
    EXPECT_TRUE(qmtest::ChooseInPullDown(dialog, 101, "MPEG4 (Native)"));
    qmtest::InSubDialog(dialog, 105, [](LWindow& sub) {
      ClickControl(sub, kLCommandHelp);
      ClickControl(sub, kLCommandCancel);
    });
    ClickControl(dialog, kLCommandCancel);
  });
  expected.push_back(guide.GetString());
  std::vector<std::string> opened;
  // The opener runs as a process of its own, so lines may reach the log after the dialogs have
  // closed. The loop reads the log again until enough lines are there or the time limit ends the
  // wait; a shortfall then shows in the final comparison.
  platform::ui::test::RunMainLoopUntil(
      [&] {
        std::string text = qmtest::ReadFile(log);
        opened.clear();
        // Only text closed by a line break counts, so a half-written line waits for the next
        // reading. The list is cleared first because the whole log is read each time.
        for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
          opened.push_back(text.substr(at, end - at));
        return opened.size() >= expected.size();
      },
      20000);
  // The path is restored only after the wait, since an opener still being started needs the
  // script's folder.
  setenv("PATH", oldPath.c_str(), 1);
  // Separate processes can finish in any order, so both lists are sorted before they are compared;
  // duplicates stay, which keeps the number of openings part of the check.
  std::sort(opened.begin(), opened.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(opened, expected);
}

}  // namespace
