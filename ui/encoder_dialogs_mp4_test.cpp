/*
 * Drives the MP4, MOV, MKV, FLV and 3GP option dialogs through their controls and compares the
 * settings before and after. One test presses Restore Defaults in each dialog and then cancels, to
 * see what the button alone changes. The others hand tables of rows to RunRows, which prepares
 * settings, acts in the open dialog, presses OK and expects either a given refusal text or given
 * stored values. Steps that touch a dialog run as callbacks while it is open, since opening it
 * does not return before it closes.
 */
#include "ui/encoder_dialogs_mp4.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "ui/encoder_dialog_test_support.h"

namespace {

using qmtest::ClickControl;
using qmtest::ControlText;
using qmtest::PressOk;
using qmtest::RunEncoderDialog;
using qmtest::Type;
using Settings = LVideoOutputSettings;

// These repeat the ids of the dialogs' source, where they sit in an unnamed namespace and cannot
// be reached from here. A renumbered control has to be changed in both places.
constexpr int kCodec = 102;
constexpr int kCustom = 104;
constexpr int kAverage = 105;
constexpr int kMaximum = 107;
constexpr int kResolution = 109;
constexpr int kAudioRate = 116;
constexpr int kRestore = 118;
// The FLV form numbers its controls differently: 105 is its check box but the average rate in the
// other forms, so each case has to name the ids of its own form.
constexpr int kFlvCustom = 105;
constexpr int kFlvAverage = 106;
constexpr int kFlvAudioRate = 112;
constexpr int kFlvRestore = 114;

// Every field of a codec block away from its default.
void Unusual(Settings::tagCodecBitrates& b) {
  // 13 is MPEG4, the codec for which the shared form shows the bit-rate fields that the tests
  // read.
  b.VideoCodec = 13;
  b.CustomBitrate = true;
  b.AverageBitrate = 333;
  b.MaximumBitrate = 444;
  b.AudioBitrate = 96;
  b.CRF = 18.5;
  b.QTV.Quality = 0;
  b.QTV.UseAverageBitrate = false;
  b.QTV.AverageBitrate = 77;
  b.QTV.UseKeyFrameInterval = true;
  b.QTV.MaxKeyFrameInterval = 9;
}

Settings Unusual(int type) {
  Settings s = qmtest::Defaults(type);
  // The casts give the list one element type, a pointer to the base that the four blocks have in
  // common; 3GP has no such base and is filled by itself below.
  for (Settings::tagCodecBitrates* b : {static_cast<Settings::tagCodecBitrates*>(&s.MP4),
                                        static_cast<Settings::tagCodecBitrates*>(&s.MOV),
                                        static_cast<Settings::tagCodecBitrates*>(&s.FLV),
                                        static_cast<Settings::tagCodecBitrates*>(&s.MKV)})
    Unusual(*b);
  // Has to follow the loop, which set 13: the FLV list offers only 28 and 22.
  s.FLV.VideoCodec = 22;
  s.MP4.PSPMuxer = s.MP4.iPodMuxer = true;
  s.MKV.AudioCodec = 86021;
  // Filled by position, so the values depend on the order in which the fields of this struct are
  // declared.
  s.ThreeGP = {13, true, 100, 200, 352, 288, 86018, 64};
  return s;
}

class Mp4Dialogs : public qmtest::DialogTest {};

// Runs every dialog class once, with a block full of unusual values, and looks at the settings
// right after the click and before the dialog closes.
TEST_F(Mp4Dialogs, RestoreDefaultsPutsBackEveryFieldOfTheBlockAndKeepsTheBoxesSetOnlyAtOpening) {
  struct Case {
    const char* name;
    int type;
    int restore;
    int custom;
    // Whether the tick survives the button. It is false only for the two MP4 forms, which set the
    // box from the block on each refresh; the others set it once, on opening.
    bool customKept;
    int average;
    // Builds the dialog on the caller's settings, so the test sees changes to the block while the
    // dialog is still open.
    std::function<std::unique_ptr<LVideoEncoderDialog>(Settings&)> make;
  };
  const Case cases[] = {
      {"MP4", 4, kRestore, kCustom, false, kAverage, [](Settings& s) { return std::make_unique<LMP4Dlg>(s.MP4); }},
      {"PSP", 4, kRestore, kCustom, false, kAverage, [](Settings& s) { return std::make_unique<LMP4PSPDlg>(s.MP4); }},
      {"MOV", 5, kRestore, kCustom, true, kAverage, [](Settings& s) { return std::make_unique<LMOVDlg>(s.MOV); }},
      {"MKV", 15, kRestore, kCustom, true, kAverage, [](Settings& s) { return std::make_unique<LMKVDlg>(s.MKV); }},
      {"FLV", 6, kFlvRestore, kFlvCustom, true, kFlvAverage,
       [](Settings& s) { return std::make_unique<LFLVDlg>(s.FLV); }},
      {"3GP", 3, kRestore, kCustom, true, kAverage, [](Settings& s) { return std::make_unique<L3GPDlg>(s.ThreeGP); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Settings settings = Unusual(c.type);
    // The expected result is the unusual settings with only the block of this type replaced.
    // Comparing all fields thus also shows a button that resets too little or reaches into another
    // type's block.
    Settings expected = settings;
    const Settings defaults = LVideoEncoderDefaults(c.type);
    expected.MP4 = c.type == 4 ? defaults.MP4 : expected.MP4;
    expected.MOV = c.type == 5 ? defaults.MOV : expected.MOV;
    expected.FLV = c.type == 6 ? defaults.FLV : expected.FLV;
    expected.MKV = c.type == 15 ? defaults.MKV : expected.MKV;
    expected.ThreeGP = c.type == 3 ? defaults.ThreeGP : expected.ThreeGP;
    auto dialog = c.make(settings);
    qmtest::ModalWatchdog watchdog(*dialog);
    std::string restored, average;
    bool customBefore = false, customAfter = false;
    // Has to be queued before Open, which returns only once the dialog is closed. The captured
    // locals outlive the callback because Open is called in the same scope.
    qmtest::Later([&] {
      customBefore = dialog->GetCheck(c.custom);
      ClickControl(*dialog, c.restore);
      // Lets the click take effect; without it the fields might be read before the defaults are in
      // place.
      platform::ui::test::RunPendingEvents();
      restored = qmtest::Fields(settings);
      customAfter = dialog->GetCheck(c.custom);
      average = ControlText(*dialog, c.average);
      // Closes by Cancel, so whatever changed in the settings came from the button and not from
      // OK.
      ClickControl(*dialog, kLCommandCancel);
    });
    EXPECT_FALSE(dialog->Open(parent_));
    EXPECT_EQ(restored, qmtest::Fields(expected));
    // Unusual ticks the box for every type, so a tick afterwards means it was kept, and no tick
    // means it followed the default block.
    EXPECT_TRUE(customBefore);
    EXPECT_EQ(customAfter, c.customKept);
    const int defaultAverage = c.type == 3 ? defaults.ThreeGP.AverageBitrate
                               : c.type == 4 ? defaults.MP4.AverageBitrate
                               : c.type == 5 ? defaults.MOV.AverageBitrate
                               : c.type == 6 ? defaults.FLV.AverageBitrate
                                             : defaults.MKV.AverageBitrate;
    // Shows that the controls were refreshed too, not just the block: the average must have gone
    // from 333, or 100 for 3GP, to the default.
    EXPECT_EQ(average, std::to_string(defaultAverage));
  }
}

// One row: settings made ready, steps in the dialog, the bubble OK shows (empty: it closes)
// and what the settings hold after OK.
struct Row {
  const char* name;
  std::function<void(Settings&)> prepare;
  std::function<void(LWindow&)> act;
  // Compared as a whole with the text PressOk returns, so an empty string means that OK has to
  // succeed.
  const char* refused;
  // Called only when the dialog was accepted. Rows that expect a refusal pass an empty function,
  // as RunRows itself checks that nothing changed.
  std::function<void(const Settings&)> check;
};

void RunRows(LWindow& parent, int type, const std::vector<Row>& rows) {
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Each row starts from fresh defaults, so rows do not depend on one another or on their order.
    Settings settings = qmtest::Defaults(type);
    r.prepare(settings);
    // Taken after prepare, so it holds exactly what the dialog was opened with; a refused and
    // cancelled dialog has to leave the settings equal to it.
    const std::string before = qmtest::Fields(settings);
    std::string refused;
    const bool answered = RunEncoderDialog(parent, settings, [&](LWindow& dialog) {
      r.act(dialog);
      refused = PressOk(dialog);
      // A refused OK leaves the dialog open, and without this Cancel the run would not come to an
      // end.
      if (!refused.empty()) ClickControl(dialog, kLCommandCancel);
    });
    EXPECT_EQ(refused, r.refused);
    EXPECT_EQ(answered, !r.refused[0]);
    if (answered)
      r.check(settings);
    else
      EXPECT_EQ(qmtest::Fields(settings), before);
  }
}

TEST_F(Mp4Dialogs, MP4AndItsPortablePlayerFormTestTheBitRatesOfTheirCodec) {
  const auto none = [](const Settings&) {};
  RunRows(parent_, kLOutputTypeMP4,
          {
              {"PSP on H.264 shows MPEG4 alone",
               [](Settings& s) {
                 s.MP4.PSPMuxer = true;
                 // H.264 is stored but not offered by this form, so the only entry, MPEG4, is
                 // shown and OK stores 13 in its place. The rates 512 and 768 lie within the
                 // form's limit of 768, so the check lets them pass.
                 s.MP4.VideoCodec = 28;
                 s.MP4.AverageBitrate = 512;
                 s.MP4.MaximumBitrate = 768;
               },
               [](LWindow& d) {
                 EXPECT_EQ(qmtest::Entries(d, kCodec), "MPEG4");
                 EXPECT_FALSE(d.IsControlEnabled(kCodec));
                 EXPECT_TRUE(d.IsControlVisible(kAverage));
               },
               "", [](const Settings& s) { EXPECT_EQ(s.MP4.VideoCodec, 13); }},
              {"PSP caps the maximum shown and refuses 800",
               [](Settings& s) {
                 s.MP4.PSPMuxer = true;
                 s.MP4.VideoCodec = 13;
                 s.MP4.CustomBitrate = true;
                 s.MP4.MaximumBitrate = 1024;
               },
               [](LWindow& d) {
                 // The stored 1024 is shown as the limit, 768. The typed 800 exceeds that limit as
                 // well as the maximum shown, and the message about the range is the one reported.
                 EXPECT_EQ(ControlText(d, kMaximum), "768");
                 Type(d, kAverage, "800");
               },
               "Wrong video bitrate specified, must be from 24 to 768", none},
              {"H.264 leaves the hidden bit rates alone",
               [](Settings& s) {
                 s.MP4.VideoCodec = 28;
                 // Both rates lie outside 24 to 50000. OK still succeeds and keeps them, because
                 // the check is made for MPEG4 only.
                 s.MP4.AverageBitrate = 1;
                 s.MP4.MaximumBitrate = 99999;
               },
               [](LWindow& d) {
                 EXPECT_EQ(qmtest::Entries(d, kCodec), "H264|MPEG4");
                 EXPECT_FALSE(d.IsControlVisible(kAverage));
               },
               "",
               [](const Settings& s) {
                 EXPECT_EQ(s.MP4.AverageBitrate, 1);
                 EXPECT_EQ(s.MP4.MaximumBitrate, 99999);
               }},
              {"MPEG4 chosen: the fields come, the average above the maximum is refused",
               [](Settings& s) { s.MP4.VideoCodec = 28; },
               [](LWindow& d) {
                 EXPECT_TRUE(qmtest::ChooseInPullDown(d, kCodec, "MPEG4"));
                 EXPECT_TRUE(d.IsControlVisible(kAverage));
                 EXPECT_FALSE(d.IsControlEnabled(kResolution));
                 ClickControl(d, kCustom);
                 // 4096 and 2048 are both within 24 to 50000, so only their order can be at fault
                 // here, and the other message appears.
                 Type(d, kAverage, "4096");
                 Type(d, kMaximum, "2048");
               },
               "Wrong average video bitrate specified, should be less or equal to the maximum bitrate", none},
              {"a codec no entry carries shows the first",
               [](Settings& s) { s.MP4.VideoCodec = 5; },
               [](LWindow& d) {
                 EXPECT_EQ(qmtest::Selected(d, kCodec), "H264");
                 EXPECT_FALSE(d.IsControlVisible(kAverage));
               },
               "", [](const Settings& s) { EXPECT_EQ(s.MP4.VideoCodec, 28); }},
              {"MPEG4 at 20 is below the range",
               [](Settings& s) {
                 s.MP4.VideoCodec = 13;
                 s.MP4.CustomBitrate = true;
               },
               [](LWindow& d) { Type(d, kAverage, "20"); },
               "Wrong video bitrate specified, must be from 24 to 50000", none},
              {"MPEG4 in range with an audio rate from the list",
               [](Settings& s) {
                 s.MP4.VideoCodec = 13;
                 s.MP4.CustomBitrate = true;
                 s.MP4.AudioBitrate = 150;  // no entry: the selection stays
               },
               [](LWindow& d) {
                 Type(d, kAverage, "2048");
                 Type(d, kMaximum, "4096");
                 EXPECT_TRUE(qmtest::ChooseInPullDown(d, kAudioRate, "192"));
               },
               "",
               [](const Settings& s) {
                 EXPECT_EQ(s.MP4.AverageBitrate, 2048);
                 EXPECT_EQ(s.MP4.MaximumBitrate, 4096);
                 EXPECT_EQ(s.MP4.AudioBitrate, 192);
               }},
          });
}

TEST_F(Mp4Dialogs, MOVKeepsItsCustomBoxThroughRestoreDefaultsAndOkWritesIt) {
  RunRows(parent_, kLOutputTypeMOV,
          {{"custom kept",
            [](Settings& s) {
              // The box starts unticked, one click ticks it, and Restore Defaults does not untick
              // it. The codec going from 13 back to 28 proves that the button did its work, while
              // the tick stays in the dialog and is stored by OK.
              s.MOV.CustomBitrate = false;
              s.MOV.VideoCodec = 13;
            },
            [](LWindow& d) {
              ClickControl(d, kCustom);
              ClickControl(d, kRestore);
              EXPECT_TRUE(d.GetCheck(kCustom));
            },
            "",
            [](const Settings& s) {
              EXPECT_TRUE(s.MOV.CustomBitrate);
              EXPECT_EQ(s.MOV.VideoCodec, 28);
            }}});
}

TEST_F(Mp4Dialogs, FLVRefillsItsAudioRatesFromTheStoredValueWhenTheCodecChanges) {
  const auto none = [](const Settings&) {};
  std::vector<Row> rows;
  // 112 is missing from the FLV1 rates and ends up as 128, while 64 is listed and stays. Both the
  // selection shown and the value stored by OK are tested.
  for (auto [stored, shown] : {std::pair<int, const char*>{112, "128"}, {64, "64"}}) {
    rows.push_back({"FLV1 chosen",
                    [stored](Settings& s) {
                      s.FLV.VideoCodec = 28;
                      s.FLV.AudioBitrate = stored;
                    },
                    [shown](LWindow& d) {
                      EXPECT_TRUE(qmtest::ChooseInPullDown(d, kCodec, "FLV1"));
                      // The list has to be refilled when the codec changes, as H.264 and FLV1
                      // offer different audio rates.
                      EXPECT_EQ(qmtest::Entries(d, kFlvAudioRate), "128|96|80|64|56|48|40|32");
                      EXPECT_EQ(qmtest::Selected(d, kFlvAudioRate), shown);
                      EXPECT_TRUE(d.IsControlVisible(kFlvAverage));
                    },
                    "",
                    [shown](const Settings& s) {
                      EXPECT_EQ(s.FLV.VideoCodec, 22);
                      EXPECT_EQ(s.FLV.AudioBitrate, atoi(shown));
                    }});
  }
  rows.push_back({"FLV1 above 9000", [](Settings& s) { s.FLV.VideoCodec = 22; },
                  [](LWindow& d) {
                    // The average can be typed only after the box is ticked, since the box enables
                    // the fields.
                    ClickControl(d, kFlvCustom);
                    Type(d, kFlvAverage, "10000");
                  },
                  "Wrong video bitrate specified, must be from 24 to 9000", none});
  RunRows(parent_, kLOutputTypeFLV, rows);
}

TEST_F(Mp4Dialogs, ThreeGPSizesFollowTheCodecAndItsRangeHoldsWithoutCustomRates) {
  const auto none = [](const Settings&) {};
  RunRows(parent_, kLOutputType3GP,
          {
              {"MPEG4 writes no size", [](Settings& s) { s.ThreeGP.VideoCodec = 13; },
               [](LWindow& d) {
                 // MPEG4 leaves the size list both empty and disabled, and OK stores 0 for width
                 // and height.
                 EXPECT_EQ(qmtest::Entries(d, kResolution), "");
                 EXPECT_FALSE(d.IsControlEnabled(kResolution));
               },
               "",
               [](const Settings& s) {
                 EXPECT_EQ(s.ThreeGP.VideoCodec, 13);
                 EXPECT_EQ(s.ThreeGP.Width, 0);
                 EXPECT_EQ(s.ThreeGP.Height, 0);
               }},
              {"H263 chosen starts at the smallest size",
               [](Settings& s) {
                 s.ThreeGP.VideoCodec = 13;
                 s.ThreeGP.AudioBitrate = 112;
               },
               [](LWindow& d) {
                 EXPECT_TRUE(qmtest::ChooseInPullDown(d, kCodec, "H263"));
                 // A codec picked by the user starts at the first size, whatever size is stored.
                 // The audio rate keeps its 112, because a change of codec refills the sizes
                 // alone.
                 EXPECT_EQ(qmtest::Selected(d, kResolution), "128 x 96");
                 EXPECT_TRUE(d.IsControlEnabled(kResolution));
                 EXPECT_EQ(qmtest::Selected(d, kAudioRate), "112");
               },
               "",
               [](const Settings& s) {
                 EXPECT_EQ(s.ThreeGP.VideoCodec, 5);
                 EXPECT_EQ(s.ThreeGP.Width, 128);
                 EXPECT_EQ(s.ThreeGP.Height, 96);
                 EXPECT_EQ(s.ThreeGP.SoundCodec, 86018);
                 EXPECT_EQ(s.ThreeGP.AudioBitrate, 112);
               }},
              {"3000 refused with the box unticked",
               [](Settings& s) {
                 s.ThreeGP.CustomBitrate = true;
                 s.ThreeGP.AverageBitrate = 3000;
                 s.ThreeGP.MaximumBitrate = 3000;
               },
               [](LWindow& d) { ClickControl(d, kCustom); },
               "Wrong video bitrate specified, must be from 24 to 2500", none},
          });
}

}  // namespace
