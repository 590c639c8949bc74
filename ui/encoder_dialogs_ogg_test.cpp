/*
 * Opens the Ogg and WebM dialogs on a fresh settings object and works their controls by number
 * from inside a callback, as a user would. The callback copies what the dialog shows into locals,
 * and the assertions after it compare those and the settings with the expected values. A refused
 * answer has to leave the settings as they were; an accepted one has to store what the controls
 * held.
 */
#include "ui/encoder_dialogs_ogg.h"

#include <gtest/gtest.h>

#include <QSlider>

#include "ui/encoder_dialog_test_support.h"

namespace {

using qmtest::ClickControl;
using qmtest::ControlText;
using qmtest::PressOk;
using qmtest::RunEncoderDialog;
using qmtest::Type;
using Settings = LVideoOutputSettings;

// The dialogs' header declares no control numbers, so they are repeated here and must follow any
// renumbering. The kW set belongs to WebM, the kO set to Ogg.
constexpr int kWBitrate = 104;
constexpr int kWVideoText = 107;
constexpr int kWVideoBar = 110;
constexpr int kWAudioText = 118;
constexpr int kWAudioBar = 121;
constexpr int kWRestore = 125;
constexpr int kOVideoText = 105;
constexpr int kOVideoBar = 108;
constexpr int kOAudioText = 117;
constexpr int kOAudioBar = 120;
constexpr int kORestore = 124;

class OggDialogs : public qmtest::DialogTest {};

TEST_F(OggDialogs, WebMQualityFieldsAndBarsKeepInStepAndTheBitRateHoldsItsRange) {
  struct Case {
    const char* video;  // typed into the video quality field
    const char* audio;
    const char* bitrate;
    int bar;  // video bar after typing
    const char* refused;
    int videoQuality, audioQuality, videoBitRate;
  };
  // Fractions are cut, not rounded: 3.7 puts the bar at 3 and stores 3. A comma also works as
  // decimal sign, and an audio quality of 12 is stored as 10. A bit rate of 50000 is still
  // accepted, while 20 and 60000 fall outside the range. The zeros in refused rows are never
  // compared.
  const Case cases[] = {
      {"3.7", "12", "16384", 3, "", 3, 10, 16384},
      {"4,2", "7.9", "50000", 4, "", 4, 7, 50000},
      {"2", "8", "20", 2, "Wrong video bitrate specified, must be from 24 to 50000", 0, 0, 0},
      {"2", "8", "60000", 2, "Wrong video bitrate specified, must be from 24 to 50000", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.video + std::string(" ") + c.bitrate);
    Settings settings = qmtest::Defaults(kLOutputTypeWEBM);
    const std::string before = qmtest::Fields(settings);
    int bar = -1;
    std::string refused;
    const bool answered = RunEncoderDialog(parent_, settings, [&](LWindow& d) {
      Type(d, kWVideoText, c.video);
      Type(d, kWAudioText, c.audio);
      Type(d, kWBitrate, c.bitrate);
      bar = d.TBGetPosition(kWVideoBar);
      refused = PressOk(d);
      // A refused OK leaves the dialog open, so Cancel has to end it.
      if (!refused.empty()) ClickControl(d, kLCommandCancel);
    });
    EXPECT_EQ(bar, c.bar);
    EXPECT_EQ(refused, c.refused);
    // An empty expected message has the terminator as its first character, so the row expects an
    // accepted dialog.
    EXPECT_EQ(answered, !c.refused[0]);
    if (answered) {
      EXPECT_EQ(settings.WEBM.VideoQuality, c.videoQuality);
      EXPECT_EQ(settings.WEBM.AudioQuality, c.audioQuality);
      EXPECT_EQ(settings.WEBM.VideoBitRate, c.videoBitRate);
    } else {
      // Comparing every field shows that the valid qualities 2 and 8 were not stored along with
      // the refused bit rate.
      EXPECT_EQ(qmtest::Fields(settings), before);
    }
  }
}

TEST_F(OggDialogs, BarsMoveTheFieldsAndRestoreDefaultsRefillsBoth) {
  struct Case {
    int type;
    int videoText, videoBar, audioText, audioBar, restore;
  };
  for (const Case& c : {Case{kLOutputTypeOGG, kOVideoText, kOVideoBar, kOAudioText, kOAudioBar, kORestore},
                        Case{kLOutputTypeWEBM, kWVideoText, kWVideoBar, kWAudioText, kWAudioBar, kWRestore}}) {
    SCOPED_TRACE(c.type);
    Settings settings = qmtest::Defaults(c.type);
    // Both blocks get values of their own, so that a change to the block of the type not being
    // edited would show up too.
    settings.OGG = {7, 8, 2, 3};
    settings.WEBM = {9, 10, 1024, 4, 2};
    const Settings defaults = LVideoEncoderDefaults(c.type);
    std::string moved, videoAfter, audioAfter;
    int videoBarAfter = -1, audioBarAfter = -1;
    EXPECT_TRUE(RunEncoderDialog(parent_, settings, [&](LWindow& d) {
      auto* slider = qobject_cast<QSlider*>(qmtest::ControlWidget(d, c.videoBar));
      ASSERT_NE(slider, nullptr);
      slider->setFocus();
      // Starting from the minimum makes the result independent of the stored quality. Four key
      // steps then have to read 4.0, which fits a scale that begins at 0 and moves by 1.
      slider->setValue(slider->minimum());
      for (int i = 0; i < 4; ++i) QTest::keyClick(slider, Qt::Key_Right);
      platform::ui::test::RunPendingEvents();
      moved = ControlText(d, c.videoText);
      ClickControl(d, c.restore);
      platform::ui::test::RunPendingEvents();
      videoAfter = ControlText(d, c.videoText);
      audioAfter = ControlText(d, c.audioText);
      videoBarAfter = d.TBGetPosition(c.videoBar);
      audioBarAfter = d.TBGetPosition(c.audioBar);
      ClickControl(d, kLCommandOk);
    }));
    EXPECT_EQ(moved, "4.0");
    const int video = c.type == kLOutputTypeOGG ? defaults.OGG.VideoQuality : defaults.WEBM.VideoQuality;
    const int audio = c.type == kLOutputTypeOGG ? defaults.OGG.AudioQuality : defaults.WEBM.AudioQuality;
    // The field shows one decimal even though the setting is an integer, so a stored 7 would read
    // 7.0.
    EXPECT_EQ(videoAfter, std::to_string(video) + ".0");
    EXPECT_EQ(audioAfter, std::to_string(audio) + ".0");
    EXPECT_EQ(videoBarAfter, video);
    EXPECT_EQ(audioBarAfter, audio);
    // The whole block is the default one, the codecs that no control writes included.
    Settings expected = qmtest::Defaults(c.type);
    expected.OGG = c.type == kLOutputTypeOGG ? defaults.OGG : Settings::tagOGG{7, 8, 2, 3};
    expected.WEBM = c.type == kLOutputTypeWEBM ? defaults.WEBM : Settings::tagWEBM{9, 10, 1024, 4, 2};
    EXPECT_EQ(qmtest::Fields(settings), qmtest::Fields(expected));
  }
}

TEST_F(OggDialogs, CodecsNoEntryCarriesShowTheOnlyEntryAndStayAsStored) {
  // The video codec list has the same number in both dialogs, the audio codec list does not.
  constexpr int kVideoCodec = 102, kWAudioCodec = 115, kOAudioCodec = 114;
  for (int type : {kLOutputTypeOGG, kLOutputTypeWEBM}) {
    SCOPED_TRACE(type);
    Settings settings = qmtest::Defaults(type);
    // Neither number matches a list entry, so the name shown cannot come from the stored value.
    settings.OGG.VideoCodec = settings.WEBM.VideoCodec = 999;
    settings.OGG.AudioCodec = settings.WEBM.AudioCodec = 998;
    std::string video, audio;
    EXPECT_TRUE(RunEncoderDialog(parent_, settings, [&](LWindow& d) {
      video = qmtest::Selected(d, kVideoCodec);
      audio = qmtest::Selected(d, type == kLOutputTypeOGG ? kOAudioCodec : kWAudioCodec);
      EXPECT_FALSE(d.IsControlEnabled(kVideoCodec));
      ClickControl(d, kLCommandOk);
    }));
    EXPECT_EQ(video, type == kLOutputTypeOGG ? "Theora" : "VP8");
    EXPECT_EQ(audio, "Vorbis");
    // OK must not replace the unknown number with that of the entry on show.
    EXPECT_EQ(type == kLOutputTypeOGG ? settings.OGG.VideoCodec : settings.WEBM.VideoCodec, 999);
  }
}

}  // namespace
