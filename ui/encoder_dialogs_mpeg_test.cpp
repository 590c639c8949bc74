/*
 * Drives the MPEG, DVD and Blu-ray dialogs through their controls and compares what is shown and
 * stored with tables of cases. Each case builds a settings object, hands it to RunEncoderDialog
 * with a lambda that acts as the user, and checks the results after the dialog has closed. The
 * lambda copies what it saw into locals, because the controls can be read only while the dialog is
 * up. When OK is refused, the lambda cancels, and the test then expects the settings to equal a
 * text snapshot taken beforehand.
 */
#include "ui/encoder_dialogs_mpeg.h"

#include <gtest/gtest.h>

#include <QSlider>

#include "ui/encoder_dialog_test_support.h"

namespace {

using qmtest::ClickControl;
using qmtest::ControlText;
using qmtest::PressOk;
using qmtest::RunEncoderDialog;
using qmtest::Selected;
using qmtest::Type;
using Settings = LVideoOutputSettings;

// The 24 and 9000 are the limits held as constants in the dialog code, so a change there has to be
// repeated in this text.
constexpr const char* kRange = "Wrong video bitrate specified, must be from 24 to 9000";

class MpegDialogs : public qmtest::DialogTest {};

TEST_F(MpegDialogs, MpegSoundListsFollowTheRateAndOkTestsTheVideoRates) {
  // The same numbers as the control ids in the dialog source, where they are private to that file.
  constexpr int kCodec = 105, kAverage = 107, kMaximum = 109, kRate = 112, kAudio = 114;
  struct Case {
    int codec, samplerate, audio;
    const char* chosenRate;  // picked from the list, or empty
    const char* average;     // typed, or empty to leave it
    const char* maximum;
    const char* shownRate;
    const char* shownAudio;
    const char* refused;
    // The control that the error bubble must point at; 0 in the cases where OK goes through.
    int refusedAt;
    // Compared only when OK is accepted, so the refused cases fill these with zeros.
    int storedCodec, storedRate, storedAudio, storedAverage, storedMaximum;
  };
  // The first three cases are accepted: unknown audio values fall back to 44100 and 128, a new
  // frequency keeps the audio rate of 384, and codec 7 is stored as 2 with both rates at the lower
  // limit of 24. The others are refused: an average under 24, a maximum over 9000, and an average
  // above the maximum.
  const Case cases[] = {
      {2, 22050, 100, "", "", "", "44100", "128", "", 0, 2, 44100, 128, 4000, 9000},
      {1, 48000, 384, "32000", "", "", "32000", "384", "", 0, 1, 32000, 384, 4000, 9000},
      {7, 44100, 64, "48000", "24", "24", "48000", "64", "", 0, 2, 48000, 64, 24, 24},
      {2, 48000, 128, "", "20", "", "48000", "128", kRange, kAverage, 0, 0, 0, 0, 0},
      {2, 48000, 128, "", "", "9500", "48000", "128", kRange, kMaximum, 0, 0, 0, 0, 0},
      {2, 48000, 128, "", "5000", "4000", "48000", "128",
       "Wrong average video bitrate specified, should be less or equal to the maximum bitrate",
       kAverage, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.samplerate) + " " + c.average + "/" + c.maximum);
    Settings settings = qmtest::Defaults(kLOutputTypeMPG);
    // Filled by position: codec, average, maximum, audio rate, frequency. The 4000 and 9000 come
    // back in the stored columns wherever no rate is typed.
    settings.MPG = {c.codec, 4000, 9000, c.audio, c.samplerate};
    const std::string before = qmtest::Fields(settings);
    std::string rate, audio, refused, rates, codec;
    bool bubbleAt = false;
    const bool answered = RunEncoderDialog(parent_, settings, [&](LWindow& d) {
      // Read before anything is chosen, so they show what the dialog made of the stored values
      // alone.
      rates = qmtest::Entries(d, kRate);
      codec = Selected(d, kCodec);
      if (*c.chosenRate) { EXPECT_TRUE(qmtest::ChooseInPullDown(d, kRate, c.chosenRate)); }
      // Read after the choice, because choosing a frequency rebuilds the audio list.
      rate = Selected(d, kRate);
      audio = Selected(d, kAudio);
      if (*c.average) Type(d, kAverage, c.average);
      if (*c.maximum) Type(d, kMaximum, c.maximum);
      refused = PressOk(d);
      if (!refused.empty()) {
        bubbleAt = d.GetBubbleTip().GetControl() == d.FindControlHandle(c.refusedAt);
        // A refused OK leaves the dialog open, so it has to be cancelled for RunEncoderDialog to
        // return.
        ClickControl(d, kLCommandCancel);
      }
    });
    EXPECT_EQ(rates, "48000|44100|32000");
    EXPECT_EQ(codec, c.codec == 1 ? "MPEG1 (VCD standard, low bit rate)" : "MPEG2 (DVD Standard)");
    EXPECT_EQ(rate, c.shownRate);
    EXPECT_EQ(audio, c.shownAudio);
    EXPECT_EQ(refused, c.refused);
    if (!answered) {
      EXPECT_TRUE(bubbleAt);
      EXPECT_EQ(qmtest::Fields(settings), before);
      continue;
    }
    EXPECT_EQ(settings.MPG.VideoCodec, c.storedCodec);
    EXPECT_EQ(settings.MPG.Samplerate, c.storedRate);
    EXPECT_EQ(settings.MPG.AudioBitrate, c.storedAudio);
    EXPECT_EQ(settings.MPG.AverageBitrate, c.storedAverage);
    EXPECT_EQ(settings.MPG.MaximumBitrate, c.storedMaximum);
  }
}

TEST_F(MpegDialogs, DvdQualityPresetsFillTheRatesAndCustomOnesAreTested) {
  // Maximum comes before average here, at 109 and 111, while the MPEG dialog has average at 107
  // and maximum at 109.
  constexpr int kNTSC = 103, kPAL = 104, kHigh = 106, kMedium = 107, kCustom = 108, kMaximum = 109,
                kAverage = 111, kAudio = 113, kTwoPass = 115, kInterlaced = 116;
  struct Case {
    int quality;          // stored
    int click;            // the radio clicked
    bool pal;             // clicked PAL instead of NTSC
    const char* average;  // typed after the click, or empty
    const char* shownMaximum;
    const char* shownAverage;
    bool ratesEnabled;
    const char* refused;
    int storedQuality, storedAverage, storedMaximum;
  };
  // The two presets must replace the rates and leave the boxes disabled. Custom keeps the maximum
  // of 9000 and takes the typed average. 9500 is above the maximum as well as out of range, and
  // the range message is the one expected.
  const Case cases[] = {
      {0, kMedium, true, "", "4000", "1150", false, "", 1, 1150, 4000},
      {1, kHigh, false, "", "9000", "4000", false, "", 0, 4000, 9000},
      {0, kCustom, true, "2520", "9000", "2520", true, "", 2, 2520, 9000},
      {2, kCustom, false, "9500", "9000", "9500", true, kRange, 0, 0, 0},
      {2, kCustom, false, "0", "9000", "0", true, kRange, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.click) + " " + c.average);
    Settings settings = qmtest::Defaults(kLOutputTypeVOB);
    settings.VOB.Quality = c.quality;
    // Must come back as 192 in every accepted case, even under a preset, where the audio list is
    // disabled.
    settings.VOB.AudioBitrate = 192;
    const std::string before = qmtest::Fields(settings);
    std::string maximum, average, audio, refused;
    bool enabled = false, bubbleAtAverage = false;
    const bool answered = RunEncoderDialog(parent_, settings, [&](LWindow& d) {
      // Quality is an offset from the High radio, so a stored 2 expects 108, Custom.
      EXPECT_TRUE(d.GetRadioCheck(kHigh + c.quality));
      EXPECT_TRUE(d.GetRadioCheck(kNTSC));
      ClickControl(d, c.pal ? kPAL : kNTSC);
      ClickControl(d, c.click);
      // Clicked after the quality radio on purpose: under a preset the box is disabled and the
      // click must change nothing.
      ClickControl(d, kTwoPass);
      if (*c.average) Type(d, kAverage, c.average);
      maximum = ControlText(d, kMaximum);
      average = ControlText(d, kAverage);
      audio = Selected(d, kAudio);
      // Takes one control near each end of the range of ids that is switched together.
      enabled = d.IsControlEnabled(kAverage) && d.IsControlEnabled(kInterlaced);
      refused = PressOk(d);
      if (!refused.empty()) {
        bubbleAtAverage = d.GetBubbleTip().GetControl() == d.FindControlHandle(kAverage);
        ClickControl(d, kLCommandCancel);
      }
    });
    EXPECT_EQ(maximum, c.shownMaximum);
    EXPECT_EQ(average, c.shownAverage);
    EXPECT_EQ(audio, "192");
    EXPECT_EQ(enabled, c.ratesEnabled);
    EXPECT_EQ(refused, c.refused);
    if (!answered) {
      EXPECT_TRUE(bubbleAtAverage);
      EXPECT_EQ(qmtest::Fields(settings), before);
      continue;
    }
    EXPECT_EQ(settings.VOB.Quality, c.storedQuality);
    EXPECT_EQ(settings.VOB.AverageBitrate, c.storedAverage);
    EXPECT_EQ(settings.VOB.MaximumBitrate, c.storedMaximum);
    EXPECT_EQ(settings.VOB.PAL, c.pal);
    EXPECT_EQ(settings.VOB.AudioBitrate, 192);
    // Two-pass is one of the custom settings, disabled under the presets.
    EXPECT_EQ(settings.VOB.TwoPass, c.click == kCustom);
  }
}

TEST_F(MpegDialogs, BluRayQualityScaleAndFormatCodes) {
  constexpr int kBar = 102, k24p = 108, k25i = 109, k30i = 110, kAuto = 111;
  struct Case {
    double crf;
    int frameRate;
    // Only 1 and 5 can be reached, as the bar is moved with the Home and End keys.
    int moveTo;  // the bar's position set by the user, 0 to leave it
    int click;   // a format radio, 0 for none
    int shownPosition;
    const char* shownFormats;  // the ticked radios among 24p, 25i, 30i, auto
    double storedCRF;
    int storedFrameRate;
  };
  // Untouched factors still move to their step on OK, as 18.0 shows at 5 and is saved as 15.0.
  // Frame rate 2 ticks no radio and stays 2 until one is clicked; 25i then stores 3.
  const Case cases[] = {
      {23.0, 5, 0, 0, 3, "0001", 23.0, 5},    {18.0, 1, 0, 0, 5, "1000", 15.0, 1},
      {22.9, 3, 0, 0, 4, "0100", 19.0, 3},    {31.0, 4, 0, 0, 1, "0010", 31.0, 4},
      {26.9, 2, 0, 0, 3, "0000", 23.0, 2},    {23.0, 5, 5, 0, 3, "0001", 15.0, 5},
      {23.0, 2, 1, k25i, 3, "0000", 31.0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.crf) + " " + std::to_string(c.frameRate));
    Settings settings = qmtest::Defaults(kLOutputTypeM2TS);
    settings.M2TS.CRF = c.crf;
    settings.M2TS.FrameRate = c.frameRate;
    int position = 0;
    std::string formats;
    // OK must succeed in every case, since this dialog has no input that it refuses.
    EXPECT_TRUE(RunEncoderDialog(parent_, settings, [&](LWindow& d) {
      position = d.TBGetPosition(kBar);
      // Collected before the click, so the last case expects "0000" although it goes on to choose
      // 25i.
      for (int id : {k24p, k25i, k30i, kAuto}) formats += d.GetRadioCheck(id) ? '1' : '0';
      if (c.moveTo) {
        auto* slider = qobject_cast<QSlider*>(qmtest::ControlWidget(d, kBar));
        ASSERT_NE(slider, nullptr);
        slider->setFocus();
        // End goes to 5 and Home to 1. From position 3, a moveTo of 5 sends End and a moveTo of 1
        // sends Home.
        QTest::keyClick(slider, c.moveTo > position ? Qt::Key_End : Qt::Key_Home);
        platform::ui::test::RunPendingEvents();
      }
      if (c.click) ClickControl(d, c.click);
      ClickControl(d, kLCommandOk);
    }));
    EXPECT_EQ(position, c.shownPosition);
    EXPECT_EQ(formats, c.shownFormats);
    EXPECT_DOUBLE_EQ(settings.M2TS.CRF, c.storedCRF);
    EXPECT_EQ(settings.M2TS.FrameRate, c.storedFrameRate);
  }
}

}  // namespace
