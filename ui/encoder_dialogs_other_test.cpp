/*
 * Checks the bit rate, GIF and DV dialogs through tables of cases, and covers AVI, MPG, VOB and
 * M2TS as well for Restore Defaults and tool tips. Each case builds settings for one type, lets a
 * callback click and type in the running dialog, and then compares the settings with what the case
 * expects. PressOk returns the refusal text, empty when OK was accepted; after a refusal the
 * callback presses Cancel, as the dialog is still open.
 */
#include "ui/encoder_dialogs_other.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "ui/encoder_dialog_test_support.h"

namespace {

using qmtest::ClickControl;
using qmtest::ControlText;
using qmtest::PressOk;
using qmtest::RunEncoderDialog;
using qmtest::Selected;
using qmtest::Type;
using Settings = LVideoOutputSettings;

// The numbers in this text are the limits that the SWF and RM dialogs pass to their check, so a
// changed limit changes this message.
constexpr const char* kRange = "Wrong video bitrate specified, must be from 24 to 9000";
constexpr const char* kAboveMaximum =
    "Wrong average video bitrate specified, should be less or equal to the maximum bitrate";
// DPG words this refusal differently from the other bit rate dialogs, so it needs its own
// constant.
constexpr const char* kDpgAboveMaximum =
    "Average bitrate must be less than or equal to the maximum bitrate.";

class OtherDialogs : public qmtest::DialogTest {};

// Every field of the blocks these dialogs edit away from its default, the unshown ones too.
void Scramble(Settings& s) {
  s.AVI.Type = 0;
  // The values are positional, so a member inserted into one of these structs shifts those after
  // it.
  s.AVI.FFMPEG = {0, true, 1024, 2048, 64, 22050, 1, 31.0, {1, false, 256, true, 900, true, 48}};
  s.WindowsMedia = {1, 512, 1024, 48, true};
  s.MPG = {1, 2520, 4000, 320, 32000};
  s.VOB = {1, 2520, 4000, 224, 6, true, true, true, 2, true, 3, "mask", true};
  s.DPG = {64, 128};
  s.SWF = {true, 64, 128, 96};
  s.RM = {true, 64, 128, 7};
  s.GIF = {0};
  s.DV = {true, true};
  // M2TS is set field by field; a field not named here keeps the value it came in with, unlike the
  // blocks assigned whole above.
  s.M2TS.BDAV = false;
  s.M2TS.CRF = 31.0;
  s.M2TS.WideScreen = false;
  s.M2TS.VideoCodec = 2;
  s.M2TS.AudioCodec = 86017;
  std::strcpy(s.M2TS.Path, "/tmp/x.m2ts");
  s.M2TS.FrameRate = 1;
  s.M2TS.QTV = {1, false, 256, true, 900, true, 48};
}

TEST_F(OtherDialogs, RestoreDefaultsPutsBackTheTypesDefaultBlock) {
  struct Case {
    int type;
    int restore;
  };
  // The second number is the Restore Defaults button of that dialog. GIF is absent because it has
  // no such button.
  const Case cases[] = {
      {kLOutputTypeAVI, 110}, {kLOutputTypeWindowsMedia, 109}, {kLOutputTypeMPG, 116},
      {kLOutputTypeVOB, 118}, {kLOutputTypeDPG, 106},          {kLOutputTypeSWF, 110},
      {kLOutputTypeRM, 107},  {kLOutputTypeDV, 106},           {kLOutputTypeM2TS, 112}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Settings settings = qmtest::Defaults(c.type);
    Scramble(settings);
    // Starts as a copy of the scrambled settings and gets just one block replaced below, so the
    // test also fails if Restore Defaults touches the block of another type.
    Settings expected = settings;
    const Settings defaults = LVideoEncoderDefaults(c.type);
    switch (c.type) {
      case kLOutputTypeAVI:
        expected.AVI = defaults.AVI;
        break;
      case kLOutputTypeWindowsMedia:
        expected.WindowsMedia = defaults.WindowsMedia;
        break;
      case kLOutputTypeMPG:
        expected.MPG = defaults.MPG;
        break;
      case kLOutputTypeVOB:
        expected.VOB = defaults.VOB;
        break;
      case kLOutputTypeDPG:
        expected.DPG = defaults.DPG;
        break;
      // The check box is no value Restore Defaults sets: OK keeps what it shows.
      case kLOutputTypeSWF:
        expected.SWF = defaults.SWF;
        // True is what Scramble stored, and so what the box showed when the dialog opened.
        expected.SWF.CustomBitrate = true;
        break;
      case kLOutputTypeRM:
        expected.RM = defaults.RM;
        expected.RM.CustomBitrate = true;
        break;
      case kLOutputTypeDV:
        expected.DV = defaults.DV;
        break;
      case kLOutputTypeM2TS:
        expected.M2TS = defaults.M2TS;
        break;
      default:
        break;
    }
    // A value that is neither empty nor a real message makes the test fail if the callback never
    // runs.
    std::string refused = "not run";
    EXPECT_TRUE(RunEncoderDialog(parent_, settings, [&](LWindow& d) {
      ClickControl(d, c.restore);
      platform::ui::test::RunPendingEvents();
      refused = PressOk(d);
      if (!refused.empty()) ClickControl(d, kLCommandCancel);
    }));
    EXPECT_EQ(refused, "");
    EXPECT_EQ(qmtest::Fields(settings), qmtest::Fields(expected));
  }
}

TEST_F(OtherDialogs, BitRateDialogsRefuseAtTheirControlAndCancelLosesNothing) {
  struct Case {
    int type;
    bool custom;  // SWF and RM: the check box ticked
    const char* average;
    const char* maximum;
    const char* refused;
    int refusedAt;
    int storedAverage, storedMaximum;
  };
  // The rows sit on the edges: 24 and 9000 pass together, 9001 is refused at the maximum box, and
  // equal rates of 768 pass. A stored 20 is refused even with the box unticked. For 1024 over 512
  // both rates are in range, so the order alone is refused. Windows Media takes 1 as well as
  // 200000, having no range. Accepted rows leave refusedAt at 0, refused rows leave the stored
  // rates at 0.
  const Case cases[] = {
      {kLOutputTypeSWF, false, "20", "512", kRange, 103, 0, 0},
      {kLOutputTypeSWF, true, "256", "9001", kRange, 105, 0, 0},
      {kLOutputTypeSWF, true, "1024", "512", kAboveMaximum, 103, 0, 0},
      {kLOutputTypeSWF, true, "24", "9000", "", 0, 24, 9000},
      {kLOutputTypeRM, false, "20", "512", kRange, 103, 0, 0},
      {kLOutputTypeRM, true, "768", "768", "", 0, 768, 768},
      {kLOutputTypeWindowsMedia, false, "1", "2", "", 0, 1, 2},
      {kLOutputTypeWindowsMedia, false, "100000", "200000", "", 0, 100000, 200000},
      {kLOutputTypeWindowsMedia, false, "3", "2", kAboveMaximum, 102, 0, 0},
      {kLOutputTypeDPG, false, "2000", "1024", kDpgAboveMaximum, 102, 0, 0},
      {kLOutputTypeDPG, false, "1", "1", "", 0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " " + c.average + "/" + c.maximum);
    Settings settings = qmtest::Defaults(c.type);
    const bool wmvOrDpg = c.type == kLOutputTypeWindowsMedia || c.type == kLOutputTypeDPG;
    // The check box pushes the SWF and RM rate boxes one number up, to 103 and 105 from 102 and
    // 104.
    const int average = wmvOrDpg ? 102 : 103, maximum = wmvOrDpg ? 104 : 105;
    // Unticked, the boxes take no typing: the rates come stored.
    const bool typed = wmvOrDpg || c.custom;
    if (!typed) {
      // Both blocks are filled whichever type is under test; the snapshot below is taken
      // afterwards, so it includes these rates.
      settings.SWF.AverageBitrate = settings.RM.AverageBitrate = std::atoi(c.average);
      settings.SWF.MaximumBitrate = settings.RM.MaximumBitrate = std::atoi(c.maximum);
    }
    const std::string before = qmtest::Fields(settings);
    std::string refused;
    bool at = false, enabled = true;
    const bool answered = RunEncoderDialog(parent_, settings, [&](LWindow& d) {
      // A click toggles the box, so this ticks it only because the default is unticked. It has to
      // come before typing, which needs enabled boxes.
      if (c.custom) ClickControl(d, 102);
      if (!wmvOrDpg) enabled = d.IsControlEnabled(average);
      if (typed) {
        Type(d, average, c.average);
        Type(d, maximum, c.maximum);
      }
      refused = PressOk(d);
      if (!refused.empty()) {
        // The bubble must be looked at while the dialog is open, hence before Cancel.
        at = d.GetBubbleTip().GetControl() == d.FindControlHandle(c.refusedAt);
        ClickControl(d, kLCommandCancel);
      }
    });
    EXPECT_EQ(refused, c.refused);
    if (!wmvOrDpg) { EXPECT_EQ(enabled, c.custom); }
    if (!answered) {
      // Beyond the message, the refusal has to point at the right control, and the settings must
      // equal the snapshot although the dialog had already taken over the typed rates.
      EXPECT_TRUE(at);
      EXPECT_EQ(qmtest::Fields(settings), before);
      continue;
    }
    const int storedAverage = c.type == kLOutputTypeSWF   ? settings.SWF.AverageBitrate
                              : c.type == kLOutputTypeRM  ? settings.RM.AverageBitrate
                              : c.type == kLOutputTypeDPG ? settings.DPG.AverageBitrate
                                                          : settings.WindowsMedia.AverageBitrate;
    const int storedMaximum = c.type == kLOutputTypeSWF   ? settings.SWF.MaximumBitrate
                              : c.type == kLOutputTypeRM  ? settings.RM.MaximumBitrate
                              : c.type == kLOutputTypeDPG ? settings.DPG.MaximumBitrate
                                                          : settings.WindowsMedia.MaximumBitrate;
    EXPECT_EQ(storedAverage, c.storedAverage);
    EXPECT_EQ(storedMaximum, c.storedMaximum);
  }
}

TEST_F(OtherDialogs, AudioRatesNoEntryHoldsShowTheFirstEntry) {
  struct Case {
    int type;
    int stored;
    const char* shown;
    int kept;
  };
  // 100 is in neither list, so each dialog falls back to its own first entry, 128 for SWF and 320
  // for Windows Media, and OK stores that. 40 and 48 are entries and come back unchanged.
  const Case cases[] = {{kLOutputTypeSWF, 100, "128", 128},
                        {kLOutputTypeSWF, 40, "40", 40},
                        {kLOutputTypeWindowsMedia, 100, "320", 320},
                        {kLOutputTypeWindowsMedia, 48, "48", 48}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.stored));
    Settings settings = qmtest::Defaults(c.type);
    settings.SWF.AudioBitrate = settings.WindowsMedia.AudioBitrate = c.stored;
    std::string shown;
    EXPECT_TRUE(RunEncoderDialog(parent_, settings, [&](LWindow& d) {
      shown = Selected(d, c.type == kLOutputTypeSWF ? 108 : 107);
      ClickControl(d, kLCommandOk);
    }));
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(
        c.type == kLOutputTypeSWF ? settings.SWF.AudioBitrate : settings.WindowsMedia.AudioBitrate,
        c.kept);
  }
}

TEST_F(OtherDialogs, GifLoopingAndDvSystem) {
  constexpr int kLooping = 101, kNTSC = 103, kPAL = 104, kWide = 105;
  struct GifCase {
    int stored;
    bool shown;
    bool click;
    int kept;
  };
  // A count of 3 shows as not looping and is stored as -1 even without a click. The last two rows
  // toggle the box, once from -1 to 0 and once from 0 to -1.
  for (const GifCase& c : {GifCase{3, false, false, -1}, GifCase{0, true, false, 0},
                           GifCase{-1, false, true, 0}, GifCase{0, true, true, -1}}) {
    SCOPED_TRACE(c.stored);
    Settings settings = qmtest::Defaults(kLOutputTypeGIF);
    settings.GIF.LoopTimes = c.stored;
    // Starts as the opposite of the expected state, so a callback that never ran can't pass.
    bool shown = !c.shown;
    EXPECT_TRUE(RunEncoderDialog(parent_, settings, [&](LWindow& d) {
      shown = d.GetCheck(kLooping);
      if (c.click) ClickControl(d, kLooping);
      ClickControl(d, kLCommandOk);
    }));
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(settings.GIF.LoopTimes, c.kept);
  }
  struct DvCase {
    bool pal, wide;
    int click;  // a control clicked, 0 for none
    bool storedPal, storedWide;
  };
  // The first two rows click the other TV system and expect the wide screen flag to stay; the
  // third ticks wide screen and expects PAL to stay.
  for (const DvCase& c :
       {DvCase{false, false, kPAL, true, false}, DvCase{true, true, kNTSC, false, true},
        DvCase{true, false, kWide, true, true}}) {
    SCOPED_TRACE(std::to_string(c.pal) + std::to_string(c.wide));
    Settings settings = qmtest::Defaults(kLOutputTypeDV);
    settings.DV = {c.pal, c.wide};
    bool pal = false, ntsc = false, wide = false;
    EXPECT_TRUE(RunEncoderDialog(parent_, settings, [&](LWindow& d) {
      // Checks the fixed width that the DV dialog gives these two buttons in place of the standard
      // layout's.
      for (int id : {int(kLCommandOk), int(kLCommandCancel)}) {
        RECT r;
        d.GetControlRectPixels(id, r);
        EXPECT_EQ(r.right - r.left, 79) << id;
      }
      pal = d.GetRadioCheck(kPAL);
      ntsc = d.GetRadioCheck(kNTSC);
      wide = d.GetCheck(kWide);
      ClickControl(d, c.click);
      ClickControl(d, kLCommandOk);
    }));
    EXPECT_EQ(pal, c.pal);
    EXPECT_EQ(ntsc, !c.pal);
    EXPECT_EQ(wide, c.wide);
    EXPECT_EQ(settings.DV.PAL, c.storedPal);
    EXPECT_EQ(settings.DV.WideScreen, c.storedWide);
  }
  const Settings defaults = LVideoEncoderDefaults(kLOutputTypeDV);
  // The Restore Defaults test takes its expected values from the same function as the dialog, so
  // the actual DV defaults are pinned down here.
  EXPECT_FALSE(defaults.DV.PAL);
  EXPECT_FALSE(defaults.DV.WideScreen);
}

TEST_F(OtherDialogs, GifHelpOpensItsPageAndDpgHelpNothing) {
  qmtest::HelpPages pages;
  for (int type : {kLOutputTypeGIF, kLOutputTypeDPG}) {
    Settings settings = qmtest::Defaults(type);
    RunEncoderDialog(parent_, settings, [](LWindow& d) {
      ClickControl(d, kLCommandHelp);
      ClickControl(d, kLCommandCancel);
    });
  }
  // One page in the list proves both halves: GIF opened its page, and DPG, whose help method is
  // empty, added nothing.
  EXPECT_EQ(qmtest::HelpPages::opened(), std::vector<std::string>{"lgifencodedlg"});
}

TEST_F(OtherDialogs, ControlsCarryTheirTips) {
  struct Case {
    int type;
    int id;
    const char* tip;
  };
  // Each row pairs a control number with its full tip text. Numbers repeat across types, as 105
  // does for MPG and AVI, so the type has to be read with them.
  const Case cases[] = {
      {kLOutputTypeM2TS, 102,
       "This is the video quality factor.  Higher qualities will look slightly better, but will "
       "take longer to encode."},
      {kLOutputTypeM2TS, 110,
       "29.97 frames/second (59.94 fields/s) interlaced, may be better for high-framerate sources"},
      {kLOutputTypeVOB, 115,
       "This means the encoding will scan the file twice to distribute the bit of the average and "
       "maximum bitrate across time. If considerably slows the encoding but significantly "
       "increases the quality of the video for fast moving scenes."},
      {kLOutputTypeVOB, 109, kLToolTipMaximumBitrate},
      {kLOutputTypeMPG, 112,
       "This is the sampling rate for the audio. A CD uses a rate of 44100 while a DVD uses 48000. "
       "Lower rates decrease file size and quality of the audio."},
      {kLOutputTypeMPG, 105, kLToolTipVideoCodec},
      {kLOutputTypeAVI, 108, "Change audio codec specific settings for the selected audio codec"},
      {kLOutputTypeAVI, 105,
       "This allows you to change codec specific settings for the selected video codec."},
      {kLOutputTypeSWF, 108, kLToolTipAudioBitrate},
      {kLOutputTypeRM, 103, kLToolTipAverageBitrate},
      {kLOutputTypeWindowsMedia, 104, kLToolTipMaximumBitrate},
      {kLOutputTypeDPG, 102, kLToolTipAverageBitrate},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.id));
    Settings settings = qmtest::Defaults(c.type);
    std::string tip;
    RunEncoderDialog(parent_, settings, [&](LWindow& d) {
      // A control that can't be found leaves the tip empty, which fails the comparison below
      // instead of dereferencing null.
      if (QWidget* widget = qmtest::ControlWidget(d, c.id)) tip = widget->toolTip().toStdString();
      ClickControl(d, kLCommandCancel);
    });
    EXPECT_EQ(tip, c.tip);
  }
}

}  // namespace
