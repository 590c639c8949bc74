#include "export/preset_panel.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "export/default_presets.h"
#include "export/format_list_items.h"
#include "export/export_format_detector.h"
#include "export/test_alert.h"
#include "llib/gui/test_pull_down.h"
#include "llib/gui/inter_win_message_handler.h"
#include "llib/gui/mac_bubble_tip.h"
#include "llib/media/amr_nb_dll_interface.h"
#include "llib/media/ffmpeg_codec_numbers.h"
#include "llib/sys/settings_store.h"
#include "platform/ui/standard_alert.h"
#include "llib/sys/user_setting_values.h"
#include "llib/sys/web_pages.h"
#include "ui/encoder_dialogs_mp4.h"
#include "ui/test_dialog_support.h"

namespace {

using qmtest::ChooseInPullDown;
using qmtest::ClickControl;
using qmtest::AlertView;
using qmtest::AnswerAlert;
using qmtest::Later;
using qmtest::PullDownItems;
using qmtest::PullDownSelected;
using Panel = LPresetPanelBase;
using Strings = std::vector<std::string>;

std::string ListFolder(const char* list) { return std::string(getenv("XDG_DATA_HOME")) + "/Qumara/" + list; }

// The host window of the panels, noting the format texts the panels tell it.
class Host : public qmtest::RecordingWindow, public LInterWinMessageHandler {
public:
  void EvInterWinMessage(int id, intptr_t value1, intptr_t value2) override {
    (void)value1;
    if (id == LPresetPanelBase::kFormatChangedMessage) formats.push_back(reinterpret_cast<const char*>(value2));
  }
  Strings formats;
};

class FakeDetector : public LVideoExportFormatDetector {
public:
  bool DetectFormat(LWindow& parent, int& w, int& h, double& rate) override {
    (void)parent;
    ++calls;
    w = width;
    h = height;
    rate = frameRate;
    return found;
  }
  // The sequence's own format, as the main window finds it for an export.
  bool GetSequenceFormat(LWindow& parent, int& w, int& h, double& rate) override {
    (void)parent;
    w = sequenceWidth;
    h = sequenceHeight;
    rate = sequenceRate;
    return sequenceWidth > 0;
  }
  bool ProposesSequenceFormat() override { return firstExport; }
  int width = 1280, height = 720;
  double frameRate = 29.97;
  bool found = true;
  int calls = 0;
  int sequenceWidth = 0, sequenceHeight = 0;
  double sequenceRate = 0;
  bool firstExport = false;
};

// A 1080p30 sequence's detector.
FakeDetector Sequence(int width = 1920, int height = 1080, double rate = 30, bool first = false) {
  FakeDetector detector;
  detector.sequenceWidth = width;
  detector.sequenceHeight = height;
  detector.sequenceRate = rate;
  detector.firstExport = first;
  return detector;
}

std::string ShownText(LWindow& window, int id) {
  if (!window.IsControlVisible(id)) return "";
  char text[520] = {};
  window.GetText(id, text, sizeof text);
  return text;
}

// Answers the custom size dialog that the next choice opens.
std::function<void()> EnterSize(int width, int height, bool ok = true) {
  return [=] {
    qmtest::WhenModal("Custom Resolution", [=](LWindow& dialog) {
      qmtest::TypeInto(dialog, 103, QString::number(width));
      qmtest::TypeInto(dialog, 107, QString::number(height));
      ClickControl(dialog, ok ? kLCommandOk : kLCommandCancel);
    });
  };
}

std::function<void()> EnterRate(const char* rate, bool ok = true) {
  return [=] {
    qmtest::WhenModal("Custom Frame Rate", [=](LWindow& dialog) {
      qmtest::TypeInto(dialog, 102, rate);
      ClickControl(dialog, ok ? kLCommandOk : kLCommandCancel);
    });
  };
}

Strings Tail(const Strings& items, size_t n) {
  return Strings(items.end() - std::min(n, items.size()), items.end());
}

class PresetPanel : public qmtest::ModalWindowTest {
protected:
  void SetUp() override {
    ModalWindowTest::SetUp();
    QApplication::setFont(QFont("DejaVu Sans", 10));
    Reset();
    ASSERT_TRUE(host_.Open(700, 360));
    host_.HandleInterWinMessage(host_, LPresetPanelBase::kFormatChangedMessage);
  }
  void TearDown() override {
    host_.DestroyCommon();
    ModalWindowTest::TearDown();
  }
  // What a fresh user has: no remembered sizes or output settings, the built-in presets.
  static void Reset() {
    LUserSettingDeleteSection("ExportDialog");
    LUserSettingDeleteSection("VideoOutput");
    std::filesystem::remove_all(ListFolder("ComputerPresets"));
    std::filesystem::remove_all(ListFolder("PortablePresets"));
    CreateDefaultComputerPresets("ComputerPresets");
    CreateDefaultPortablePresets("PortablePresets");
  }
  // Each case of a table in the C locale and again in one whose decimal separator is ','.
  static void InEachLocale(const std::function<void()>& body) {
    for (bool comma : {false, true}) {
      SCOPED_TRACE(comma ? "comma locale" : "C locale");
      std::optional<qmtest::CommaDecimalLocale> locale;
      if (comma) {
        locale.emplace();
        ASSERT_TRUE(locale->IsActive());
      }
      Reset();
      body();
    }
  }
  template <class P = LPresetPanelComputer>
  std::unique_ptr<P> Make(LVideoExportFormatDetector* detector = nullptr, const char* list = "ComputerPresets",
                          const char* key = "HD 720p") {
    auto panel = std::make_unique<P>(list, detector, true);
    EXPECT_TRUE(panel->Init(host_));
    panel->MovePixels(0, 0, 680, 240);
    if (key) {
      char buffer[260];
      snprintf(buffer, sizeof buffer, "%s", key);
      panel->SetActivePreset(buffer);
    }
    platform::ui::test::RunPendingEvents();
    return panel;
  }

  Host host_;
};

TEST_F(PresetPanel, CustomSizesAreRememberedNewestFirstFiveAtMostForEveryPanel) {
  InEachLocale([&] {
    auto panel = Make();
    const Strings table = Tail(PullDownItems(*panel, Panel::kResolutionList), 2);
    ASSERT_EQ(table, (Strings{"3840 x 2160 - YouTube 2160p (4K)", "Custom"})) << "no sizes yet";
    ASSERT_TRUE(ChooseInPullDown(*panel, Panel::kResolutionList, "Custom", EnterSize(1000, 500)));
    EXPECT_EQ(Tail(PullDownItems(*panel, Panel::kResolutionList), 3),
              (Strings{"3840 x 2160 - YouTube 2160p (4K)", "1000 x 500", "Custom"}));
    EXPECT_EQ(PullDownSelected(*panel, Panel::kResolutionList), "1000 x 500");
    EXPECT_EQ(PullDownSelected(*panel, Panel::kPresetList), "Custom");
    EXPECT_TRUE(panel->IsModified());

    struct Step {
      int width, height;
      Strings tail;  // the user's entries, then "Custom"
      const char* selected;
    };
    const Step steps[] = {
        {800, 600, {"800 x 600", "1000 x 500", "Custom"}, "800 x 600"},
        {1000, 500, {"800 x 600", "1000 x 500", "Custom"}, "1000 x 500"},  // chosen again: no copy
        {100, 100, {"100 x 100", "800 x 600", "1000 x 500", "Custom"}, "100 x 100"},
        {200, 200, {"200 x 200", "100 x 100", "800 x 600", "1000 x 500", "Custom"}, "200 x 200"},
        {300, 300, {"300 x 300", "200 x 200", "100 x 100", "800 x 600", "1000 x 500", "Custom"}, "300 x 300"},
        // A sixth size: the oldest goes.
        {400, 400, {"400 x 400", "300 x 300", "200 x 200", "100 x 100", "800 x 600", "Custom"}, "400 x 400"},
    };
    for (const Step& s : steps) {
      SCOPED_TRACE(s.selected);
      ASSERT_TRUE(ChooseInPullDown(*panel, Panel::kResolutionList, "Custom", EnterSize(s.width, s.height)));
      Strings items = PullDownItems(*panel, Panel::kResolutionList);
      EXPECT_EQ(Tail(items, s.tail.size() + 1), [&] {
        Strings expected{"3840 x 2160 - YouTube 2160p (4K)"};
        expected.insert(expected.end(), s.tail.begin(), s.tail.end());
        return expected;
      }());
      EXPECT_EQ(PullDownSelected(*panel, Panel::kResolutionList), s.selected);
    }
    EXPECT_EQ(LUserSettingGet<int>("ExportDialog", "CustomWidth1", 0), 400);
    EXPECT_EQ(LUserSettingGet<int>("ExportDialog", "CustomHeight5", 0), 600);

    // A cancelled dialog gives the choice before back.
    ASSERT_TRUE(ChooseInPullDown(*panel, Panel::kResolutionList, "854 x 480 - YouTube 480p"));
    ASSERT_TRUE(ChooseInPullDown(*panel, Panel::kResolutionList, "Custom", EnterSize(5, 5, false)));
    EXPECT_EQ(PullDownSelected(*panel, Panel::kResolutionList), "854 x 480 - YouTube 480p");
    EXPECT_EQ(LUserSettingGet<int>("ExportDialog", "CustomWidth1", 0), 400);

    // A panel filled later offers them too.
    panel.reset();
    auto portable = Make<LPresetPanelPortable>(nullptr, "PortablePresets", "iPod Classic");
    EXPECT_EQ(Tail(PullDownItems(*portable, Panel::kResolutionList), 7),
              (Strings{"1024 x 768 - iPhone 4 / iPad", "400 x 400", "300 x 300", "200 x 200", "100 x 100",
                       "800 x 600", "Custom"}));
  });
}

TEST_F(PresetPanel, ADamagedStoreOfSizesEndsTheListWhereItStopsMakingSense) {
  struct Case {
    const char* width1;
    const char* height1;
    const char* width2;
    const char* height2;
    Strings entries;
  };
  for (const Case& c : {Case{"abc", "100", "200", "200", {}}, Case{"0", "100", "200", "200", {}},
                        Case{"100", "100", "-5", "200", {"100 x 100"}},
                        Case{"100", "100", "70000", "200", {"100 x 100"}},
                        Case{"100", "100", "12abc", "200", {"100 x 100"}},
                        Case{"100", "100", "65535", "1", {"100 x 100", "65535 x 1"}}}) {
    SCOPED_TRACE(std::string(c.width1) + "/" + c.width2);
    LUserSettingSetString("ExportDialog", "CustomWidth1", c.width1);
    LUserSettingSetString("ExportDialog", "CustomHeight1", c.height1);
    LUserSettingSetString("ExportDialog", "CustomWidth2", c.width2);
    LUserSettingSetString("ExportDialog", "CustomHeight2", c.height2);
    auto panel = Make();
    Strings expected{"3840 x 2160 - YouTube 2160p (4K)"};
    expected.insert(expected.end(), c.entries.begin(), c.entries.end());
    expected.push_back("Custom");
    EXPECT_EQ(Tail(PullDownItems(*panel, Panel::kResolutionList), expected.size()), expected);
  }
  // A size entered after a damaged pair keeps what lay beyond it out of the list.
  LUserSettingSetString("ExportDialog", "CustomWidth1", "100");
  LUserSettingSetString("ExportDialog", "CustomHeight1", "100");
  LUserSettingSetString("ExportDialog", "CustomWidth2", "x");
  LUserSettingSetString("ExportDialog", "CustomWidth3", "300");
  LUserSettingSetString("ExportDialog", "CustomHeight3", "300");
  auto panel = Make();
  panel->SetCustomResolution(50, 50);
  auto again = Make();
  EXPECT_EQ(Tail(PullDownItems(*again, Panel::kResolutionList), 3), (Strings{"50 x 50", "100 x 100", "Custom"}));
}

TEST_F(PresetPanel, FrameRatesWithinAHundredthSelectTheListAndOneCustomRateReplacesTheLast) {
  InEachLocale([&] {
    auto panel = Make();
    EXPECT_FALSE(panel->SetFramerate(29.975));
    EXPECT_EQ(PullDownSelected(*panel, Panel::kFramerateList), "29.97 [TV NTSC]");
    ASSERT_TRUE(ChooseInPullDown(*panel, Panel::kFramerateList, "Custom", EnterRate("29.95")));
    EXPECT_EQ(Tail(PullDownItems(*panel, Panel::kFramerateList), 3), (Strings{"60.00", "29.950", "Custom"}));
    EXPECT_EQ(PullDownSelected(*panel, Panel::kFramerateList), "29.950");
    EXPECT_EQ(PullDownSelected(*panel, Panel::kPresetList), "Custom");
    EXPECT_TRUE(panel->SetFramerate(12.5));
    EXPECT_EQ(Tail(PullDownItems(*panel, Panel::kFramerateList), 3), (Strings{"60.00", "12.500", "Custom"}));
    // Cancelled: the rate before comes back.
    ASSERT_TRUE(ChooseInPullDown(*panel, Panel::kFramerateList, "Custom", EnterRate("40", false)));
    EXPECT_EQ(PullDownSelected(*panel, Panel::kFramerateList), "12.500");
    ASSERT_TRUE(ChooseInPullDown(*panel, Panel::kFramerateList, "50.00"));
    ASSERT_TRUE(ChooseInPullDown(*panel, Panel::kFramerateList, "Custom", EnterRate("40", false)));
    EXPECT_EQ(PullDownSelected(*panel, Panel::kFramerateList), "50.00");
  });
}

TEST_F(PresetPanel, BitRatesGoOnToTheNextFormatWithinItsLimitsUnlessCustomIsShown) {
  struct Case {
    bool custom;
    const char* format;
    int average, maximum;  // -1: the stored rates of that type
  };
  for (const Case& c : {Case{false, ".mpg", 9000, 9000}, Case{false, ".mkv", 20000, 40000},
                        Case{false, ".3gp", 2500, 2500}, Case{true, ".mpg", -1, -1}}) {
    SCOPED_TRACE(std::string(c.custom ? "custom " : "named ") + c.format);
    Reset();
    auto panel = Make();
    if (c.custom) {
      ASSERT_TRUE(ChooseInPullDown(*panel, Panel::kPresetList, "Custom"));
    }
    EXPECT_EQ(PullDownSelected(*panel, Panel::kPresetList), c.custom ? "Custom" : "HD 720p");
    LVideoOutputSettings& settings = panel->GetOutputSettings();
    ASSERT_EQ(settings.GetType(), kLOutputTypeMP4);
    settings.MP4.AverageBitrate = 20000;
    settings.MP4.MaximumBitrate = 40000;
    const LVideoOutputSettings stored(LGetSettingsTypeFromExtension(c.format), "VideoOutput");
    ASSERT_TRUE(ChooseInPullDown(*panel, Panel::kFormatList, c.format));
    ASSERT_EQ(settings.GetExtension(), std::string(c.format));
    int average = 0, maximum = 0, storedAverage = 0, storedMaximum = 0;
    if (settings.GetType() == kLOutputTypeMPG) {
      average = settings.MPG.AverageBitrate, maximum = settings.MPG.MaximumBitrate;
      storedAverage = stored.MPG.AverageBitrate, storedMaximum = stored.MPG.MaximumBitrate;
    } else if (settings.GetType() == kLOutputTypeMKV) {
      average = settings.MKV.AverageBitrate, maximum = settings.MKV.MaximumBitrate;
    } else {
      average = settings.ThreeGP.AverageBitrate, maximum = settings.ThreeGP.MaximumBitrate;
    }
    EXPECT_EQ(average, c.average < 0 ? storedAverage : c.average);
    EXPECT_EQ(maximum, c.maximum < 0 ? storedMaximum : c.maximum);
    EXPECT_EQ(PullDownSelected(*panel, Panel::kPresetList), "Custom");
    EXPECT_TRUE(panel->IsModified());
    // The MP4 block went to the store on the way.
    EXPECT_EQ(LVideoOutputSettings(kLOutputTypeMP4, "VideoOutput").MP4.MaximumBitrate, 40000);
  }
}

TEST_F(PresetPanel, EncoderOptionsEditTheChosenTypeAndOnlyOkMakesThePresetCustom) {
  constexpr int kKeyFramesBox = 111, kKeyFramesText = 113;
  for (bool ok : {false, true}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    Reset();
    auto panel = Make();
    ASSERT_TRUE(panel->IsControlVisible(Panel::kEncoderOptions));
    ASSERT_EQ(panel->GetOutputSettings().GetType(), kLOutputTypeMP4);
    const int interval = panel->GetOutputSettings().MP4.QTV.MaxKeyFrameInterval;
    qmtest::WhenModal("MP4 Encoding Settings", [ok](LWindow& dialog) {
      // The H.264 options are a pane of their own inside the dialog.
      auto* mp4 = dynamic_cast<LMP4Dlg*>(&dialog);
      ASSERT_NE(mp4, nullptr);
      LWindow* options = &mp4->GetPanel();
      ClickControl(*options, kKeyFramesBox);
      qmtest::TypeInto(*options, kKeyFramesText, "12");
      ClickControl(dialog, ok ? kLCommandOk : kLCommandCancel);
    });
    ClickControl(*panel, Panel::kEncoderOptions);
    platform::ui::test::RunPendingEvents();
    const LVideoOutputSettings& settings = panel->GetOutputSettings();
    EXPECT_EQ(settings.MP4.QTV.UseKeyFrameInterval, ok);
    EXPECT_EQ(settings.MP4.QTV.MaxKeyFrameInterval, ok ? 12 : interval);
    EXPECT_EQ(PullDownSelected(*panel, Panel::kPresetList), ok ? "Custom" : "HD 720p");
    EXPECT_EQ(LVideoOutputSettings(kLOutputTypeMP4, "VideoOutput").MP4.QTV.MaxKeyFrameInterval, ok ? 12 : interval);
  }
}

TEST_F(PresetPanel, AnimatedGIFOffersItsLoopingOption) {
  auto panel = Make();
  ASSERT_TRUE(ChooseInPullDown(*panel, Panel::kFormatList, ".gif"));
  ASSERT_EQ(panel->GetOutputSettings().GetType(), kLOutputTypeGIF);
  ASSERT_TRUE(panel->IsControlVisible(Panel::kEncoderOptions));
  const bool looping = panel->GetOutputSettings().GIF.LoopTimes == 0;
  qmtest::WhenModal("GIF Encoding Settings", [](LWindow& dialog) {
    ClickControl(dialog, 101);
    ClickControl(dialog, kLCommandOk);
  });
  ClickControl(*panel, Panel::kEncoderOptions);
  platform::ui::test::RunPendingEvents();
  EXPECT_EQ(panel->GetOutputSettings().GIF.LoopTimes, looping ? -1 : 0);
}

TEST_F(PresetPanel, DVOffersItsTwoCoupledFormatsAndTheFormerChoicesComeBackAfterIt) {
  InEachLocale([&] {
    FakeDetector detector;
    auto panel = Make(&detector);
    ASSERT_TRUE(ChooseInPullDown(*panel, Panel::kResolutionList, "1280 x 720 - YouTube 720p"));
    ASSERT_TRUE(ChooseInPullDown(*panel, Panel::kFramerateList, "25.00 [TV PAL]"));
    EXPECT_TRUE(panel->IsControlVisible(Panel::kDetect));
    ASSERT_TRUE(ChooseInPullDown(*panel, Panel::kFormatList, ".dv"));
    EXPECT_EQ(PullDownItems(*panel, Panel::kResolutionList),
              (Strings{"720 x 480 NTSC - DV", "720 x 576 PAL - DV"}));
    EXPECT_EQ(PullDownItems(*panel, Panel::kFramerateList), (Strings{"29.97 ", "25.00 "}));
    // The rate chosen before is one DV offers: its pair.
    EXPECT_EQ(PullDownSelected(*panel, Panel::kFramerateList), "25.00 ");
    EXPECT_EQ(PullDownSelected(*panel, Panel::kResolutionList), "720 x 576 PAL - DV");
    EXPECT_FALSE(panel->IsControlVisible(Panel::kDetect));
    EXPECT_FALSE(panel->IsControlVisible(Panel::kEncoderOptions));
    ASSERT_TRUE(ChooseInPullDown(*panel, Panel::kResolutionList, "720 x 576 PAL - DV"));
    EXPECT_EQ(PullDownSelected(*panel, Panel::kFramerateList), "25.00 ");
    ASSERT_TRUE(ChooseInPullDown(*panel, Panel::kFramerateList, "29.97 "));
    EXPECT_EQ(PullDownSelected(*panel, Panel::kResolutionList), "720 x 480 NTSC - DV");
    ASSERT_TRUE(ChooseInPullDown(*panel, Panel::kResolutionList, "720 x 576 PAL - DV"));
    panel->CmSavePreset();
    EXPECT_TRUE(panel->GetOutputSettings().DV.PAL);
    EXPECT_DOUBLE_EQ(panel->GetOutputSettings().EditOutput.Framerate, 25.0);

    ASSERT_TRUE(ChooseInPullDown(*panel, Panel::kFormatList, ".mp4"));
    EXPECT_EQ(PullDownSelected(*panel, Panel::kResolutionList), "1280 x 720 - YouTube 720p");
    EXPECT_EQ(PullDownSelected(*panel, Panel::kFramerateList), "25.00 [TV PAL]");
    EXPECT_TRUE(panel->IsControlVisible(Panel::kDetect));
    // The settings follow the lists that came back, not the DV ones that went.
    EXPECT_EQ(panel->GetOutputSettings().EditOutput.Width, 1280);
    EXPECT_EQ(panel->GetOutputSettings().EditOutput.Height, 720);
    EXPECT_DOUBLE_EQ(panel->GetOutputSettings().EditOutput.Framerate, 25.0);
    EXPECT_EQ(detector.calls, 0);
  });
}

TEST_F(PresetPanel, AChoiceTheNextFileTypeDoesNotOfferGivesWayToTheProjectsNearestNeverToTheFirstEntry) {
  struct Case {
    const char* name;
    FakeDetector detector;
    const char* format;
    const char* resolution;
    const char* rate;
    double value;
  };
  const Case cases[] = {
      {"1080p30 to FLV", Sequence(), ".flv", "1920 x 1080 - YouTube 1080p", "30.00", 30},
      {"720p25 to WebM", Sequence(1280, 720, 25), ".webm", "1280 x 720 - YouTube 720p", "25.00 [TV PAL]", 25},
      {"23.976 to MKV", Sequence(1920, 1080, 24000.0 / 1001), ".mkv", "1920 x 1080 - YouTube 1080p", "24.00 [Film]",
       24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    FakeDetector detector = c.detector;
    // What a DV export leaves: the list's "Custom" holds a PAL DV block.
    auto dv = Make(&detector);
    ASSERT_TRUE(ChooseInPullDown(*dv, Panel::kFormatList, ".dv"));
    ASSERT_TRUE(ChooseInPullDown(*dv, Panel::kResolutionList, "720 x 576 PAL - DV"));
    char key[260] = {};
    ASSERT_TRUE(dv->SaveSettings(key));
    ASSERT_STREQ(key, "Custom");
    dv.reset();

    auto panel = Make(&detector, "ComputerPresets", "Custom");
    ASSERT_EQ(PullDownSelected(*panel, Panel::kFramerateList), "25.00 ");
    ASSERT_TRUE(ChooseInPullDown(*panel, Panel::kFormatList, c.format));
    EXPECT_EQ(PullDownSelected(*panel, Panel::kResolutionList), c.resolution);
    EXPECT_EQ(PullDownSelected(*panel, Panel::kFramerateList), c.rate);
    EXPECT_DOUBLE_EQ(panel->GetOutputSettings().EditOutput.Framerate, c.value);
    ASSERT_TRUE(panel->SaveSettings(key));
    panel.reset();
    // The next export starts from what this one wrote.
    auto again = Make(&detector, "ComputerPresets", "Custom");
    EXPECT_EQ(PullDownSelected(*again, Panel::kFramerateList), c.rate);
  }
}

TEST_F(PresetPanel, AProjectsFirstExportProposesItsOwnSizeAndRateFromTheNearestPresetOfTheStoredType) {
  struct Case {
    const char* name;
    FakeDetector detector;
    const char* list;
    const char* stored;
    const char* preset;  // what the panel shows
    const char* format;
    const char* resolution;
    const char* rate;
  };
  const Case cases[] = {
      {"1080p30", Sequence(1920, 1080, 30, true), "ComputerPresets", "Widescreen TV", "Custom", ".mp4",
       "1920 x 1080 - YouTube 1080p", "30.00"},
      {"1080p at the preset's rate", Sequence(1920, 1080, 30000.0 / 1001, true), "ComputerPresets", "Widescreen TV",
       "HD 1080p", ".mp4", "1920 x 1080 - YouTube 1080p", "29.97 [TV NTSC]"},
      {"720p25", Sequence(1280, 720, 25, true), "ComputerPresets", "Widescreen TV", "Custom", ".mp4",
       "1280 x 720 - YouTube 720p", "25.00 [TV PAL]"},
      {"FLV stays FLV", Sequence(1920, 1080, 30, true), "ComputerPresets", "YouTube 480p", "Custom", ".flv",
       "1920 x 1080 - YouTube 1080p", "30.00"},
      {"a rate the list lacks", Sequence(1280, 720, 12.5, true), "ComputerPresets", "HD 720p", "Custom", ".mp4",
       "1280 x 720 - YouTube 720p", "12.500"},
      {"portable", Sequence(1920, 1080, 30, true), "PortablePresets", "iPhone 4 / iPad", "Custom", ".mp4",
       "1024 x 768 - iPhone 4 / iPad", "30.00"},
      {"the PSP takes one size and rate", Sequence(1920, 1080, 30, true), "PortablePresets", "PSP", "PSP", ".mp4",
       "320 x 240 - iPod Classic / PSP", "29.97 [PSP]"},
      {"not the first export", Sequence(1920, 1080, 30), "ComputerPresets", "Widescreen TV", "Widescreen TV", ".mp4",
       "1024 x 576 - TV Wide", "29.97 [TV NTSC]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    FakeDetector detector = c.detector;
    std::unique_ptr<Panel> panel;
    if (std::string(c.list) == "PortablePresets")
      panel = Make<LPresetPanelPortable>(&detector, c.list, c.stored);
    else
      panel = Make(&detector, c.list, c.stored);
    EXPECT_EQ(PullDownSelected(*panel, Panel::kPresetList), c.preset);
    EXPECT_EQ(PullDownSelected(*panel, Panel::kFormatList), c.format);
    EXPECT_EQ(PullDownSelected(*panel, Panel::kResolutionList), c.resolution);
    EXPECT_EQ(PullDownSelected(*panel, Panel::kFramerateList), c.rate);
    char key[260] = {};
    ASSERT_TRUE(panel->SaveSettings(key));
    EXPECT_STREQ(key, c.preset);
    // What the export then reads.
    LVideoOutputSettings written(kLOutputTypeNone, "VideoOutput");
    ASSERT_TRUE(LCodecPresetsList(c.list).LoadPreset(key, written));
    double rate = 0;
    ASSERT_TRUE(LScanFramerateText(c.rate, rate));
    EXPECT_NEAR(written.EditOutput.Framerate, rate, 0.01);
  }
}

TEST_F(PresetPanel, ASizeOrRateTheFileFormatWritesOtherwiseIsShownUnderTheLists) {
  auto panel = Make();
  EXPECT_EQ(ShownText(*panel, Panel::kWrittenNote), "");
  ASSERT_TRUE(ChooseInPullDown(*panel, Panel::kFormatList, ".mpg"));
  ASSERT_TRUE(ChooseInPullDown(*panel, Panel::kResolutionList, "854 x 480 - YouTube 480p"));
  ASSERT_TRUE(ChooseInPullDown(*panel, Panel::kFramerateList, "15.00"));
  EXPECT_EQ(ShownText(*panel, Panel::kWrittenNote),
            "Written as 848 x 480 at 23.976 fps, the nearest this file format holds.");
  ASSERT_TRUE(ChooseInPullDown(*panel, Panel::kFramerateList, "30.00"));
  EXPECT_EQ(ShownText(*panel, Panel::kWrittenNote), "Written as 848 x 480 at 30 fps, the nearest this file format holds.");
  ASSERT_TRUE(ChooseInPullDown(*panel, Panel::kResolutionList, "1920 x 1080 - YouTube 1080p"));
  EXPECT_EQ(ShownText(*panel, Panel::kWrittenNote), "");
  ASSERT_TRUE(ChooseInPullDown(*panel, Panel::kResolutionList, "854 x 480 - YouTube 480p"));
  ASSERT_TRUE(ChooseInPullDown(*panel, Panel::kFormatList, ".rm"));
  EXPECT_EQ(ShownText(*panel, Panel::kWrittenNote), "Written as 852 x 480 at 30 fps, the nearest this file format holds.");
  ASSERT_TRUE(ChooseInPullDown(*panel, Panel::kFormatList, ".mkv"));
  EXPECT_EQ(ShownText(*panel, Panel::kWrittenNote), "");
}

TEST_F(PresetPanel, H263FixesTheSizeAndDetectOffersTheMPEG4CompressorFirst) {
  const char* question =
      "The output option you have chosen (.3gp file with H263 Compressor) does not support changing output "
      "resolution. The 'Detect' feature will change your output resolution. \n\n"
      "If you want to create a .3gp file and use the 'Detect' feature, you need to use MPEG4 Compressor. \n\n"
      "Would you like to change to MPEG4 Compressor? It can be changed later by clicking Encoder Options.";
  for (bool accept : {false, true}) {
    SCOPED_TRACE(accept ? "MPEG-4" : "cancelled");
    Reset();
    FakeDetector detector;
    auto panel = Make(&detector);
    ASSERT_TRUE(ChooseInPullDown(*panel, Panel::kFormatList, ".3gp"));
    LVideoOutputSettings& settings = panel->GetOutputSettings();
    ASSERT_EQ(settings.ThreeGP.VideoCodec, kLCodecH263);
    EXPECT_FALSE(panel->IsControlEnabled(Panel::kResolutionList));
    EXPECT_EQ(PullDownSelected(*panel, Panel::kResolutionList), "176 x 144");
    EXPECT_EQ(panel->PDLGetItemData(Panel::kResolutionList, panel->PDLGetCurSel(Panel::kResolutionList)), 1);
    // Its one size is no choice to carry on: the next type gets the size before it back.
    ASSERT_TRUE(ChooseInPullDown(*panel, Panel::kFormatList, ".asf"));
    EXPECT_EQ(PullDownSelected(*panel, Panel::kResolutionList), "1280 x 720 - YouTube 720p");
    EXPECT_EQ(panel->GetOutputSettings().EditOutput.Width, 1280);
    EXPECT_TRUE(panel->IsControlEnabled(Panel::kResolutionList));
    ASSERT_TRUE(ChooseInPullDown(*panel, Panel::kFormatList, ".3gp"));
    ASSERT_EQ(PullDownSelected(*panel, Panel::kResolutionList), "176 x 144");

    AlertView alert;
    Later([&] {
      if (accept) {
        qmtest::WhenModal("Detected Format", [](LWindow& detected) {
          EXPECT_EQ(PullDownSelected(detected, 104), "1280 x 720 - YouTube 720p");
          EXPECT_EQ(PullDownSelected(detected, 108), "29.97 [TV NTSC]");
          ClickControl(detected, kLCommandOk);
        });
      }
      AnswerAlert(accept ? 1 : 2, alert);
    });
    ClickControl(*panel, Panel::kDetect);
    platform::ui::test::RunPendingEvents();
    EXPECT_NE(std::find(alert.texts.begin(), alert.texts.end(), question), alert.texts.end());
    EXPECT_NE(std::find(alert.texts.begin(), alert.texts.end(), "Detect"), alert.texts.end());
    EXPECT_EQ(alert.titles[1], "Use MPEG4 Compressor");
    EXPECT_EQ(alert.titles[2], "Cancel");
    EXPECT_EQ(settings.ThreeGP.VideoCodec, accept ? kLCodecMPEG4 : kLCodecH263);
    EXPECT_EQ(detector.calls, accept ? 1 : 0);
    EXPECT_EQ(panel->IsControlEnabled(Panel::kResolutionList), accept);
    if (accept) {
      EXPECT_EQ(PullDownSelected(*panel, Panel::kResolutionList), "1280 x 720 - YouTube 720p");
      EXPECT_EQ(PullDownSelected(*panel, Panel::kFramerateList), "29.97 [TV NTSC]");
      EXPECT_EQ(PullDownSelected(*panel, Panel::kPresetList), "Custom");
      EXPECT_TRUE(panel->IsModified());
    }
  }
  // Nothing found: nothing changes; no detector: no button.
  FakeDetector none;
  none.found = false;
  auto panel = Make(&none);
  ClickControl(*panel, Panel::kDetect);
  EXPECT_EQ(none.calls, 1);
  EXPECT_EQ(PullDownSelected(*panel, Panel::kPresetList), "HD 720p");
  EXPECT_FALSE(Make()->IsControlVisible(Panel::kDetect));
}

TEST_F(PresetPanel, WhatThisBuildCannotWriteIsNotOfferedAndAnUnknownKeyTakesTheFirstPreset) {
  auto computer = Make();
  const Strings formats = PullDownItems(*computer, Panel::kFormatList);
  EXPECT_EQ(formats, (Strings{".3gp", ".asf", ".avi", ".dv", ".flv", ".gif", ".mkv", ".mov", ".mp4", ".mpg", ".ogv", ".rm",
                              ".swf", ".webm", ".wmv"}));
  const Strings presets = PullDownItems(*computer, Panel::kPresetList);
  EXPECT_EQ(std::count(presets.begin(), presets.end(), "Animated GIF"), 1);
  EXPECT_EQ(std::count(presets.begin(), presets.end(), "Internet Video"), 1);
  EXPECT_EQ(std::count(presets.begin(), presets.end(), "Custom"), 1);
  // "Mobile Phone" (AMR-NB sound) is offered where opencore-amr is installed, not without it.
  LAMRNBDLLInterface::SetHiddenForTesting(true);
  EXPECT_EQ(PullDownItems(*Make<LPresetPanelPortable>(nullptr, "PortablePresets", "iPod Classic"),
                          Panel::kPresetList),
            (Strings{"iPod Classic", "iPhone 4 / iPad", "PSP", "Custom"}));
  LAMRNBDLLInterface::SetHiddenForTesting(false);
  auto portable = Make<LPresetPanelPortable>(nullptr, "PortablePresets", "iPod Classic");
  EXPECT_EQ(PullDownItems(*portable, Panel::kPresetList),
            (Strings{"iPod Classic", "iPhone 4 / iPad", "PSP", "Mobile Phone", "Custom"}));

  struct Case {
    const char* key;
    const char* written;
    bool custom;
  };
  for (const Case& c : {Case{"No Such Preset", "HD 2160p (4K)", false}, Case{"Animated GIF", "Animated GIF", false},
                        Case{"Mobile Phone", "HD 2160p (4K)", false}, Case{"TV PAL", "TV PAL", false}}) {
    SCOPED_TRACE(c.key);
    char key[260];
    snprintf(key, sizeof key, "%s", c.key);
    EXPECT_EQ(computer->SetActivePreset(key), c.custom);
    EXPECT_STREQ(key, c.written);
    EXPECT_EQ(PullDownSelected(*computer, Panel::kPresetList), c.written);
  }
  EXPECT_EQ(computer->GetOutputSettings().EditOutput.Height, 576) << "TV PAL loaded";

  // A "Custom" animated GIF loads as it was saved: this build writes GIF files.
  LVideoOutputSettings gif(kLOutputTypeGIF, "VideoOutput");
  ASSERT_TRUE(LCodecPresetsList("ComputerPresets").SavePreset("Custom", gif));
  char key[260] = "Custom";
  EXPECT_TRUE(computer->SetActivePreset(key));
  EXPECT_EQ(computer->GetOutputSettings().GetType(), kLOutputTypeGIF);

  // The built-in "Mobile Phone" loads as it is.
  char mobile[260] = "Mobile Phone";
  EXPECT_FALSE(portable->SetActivePreset(mobile));
  EXPECT_STREQ(mobile, "Mobile Phone");
  EXPECT_EQ(portable->GetOutputSettings().ThreeGP.SoundCodec, kLCodecAMR_NB);
  EXPECT_EQ(portable->GetOutputSettings().ThreeGP.AudioBitrate, 10200);

  // A "Custom" 3GP block with AMR-NB sound keeps it, and takes AAC without opencore-amr.
  LVideoOutputSettings phone(kLOutputType3GP, "VideoOutput");
  phone.ThreeGP.SoundCodec = kLCodecAMR_NB;
  ASSERT_TRUE(LCodecPresetsList("PortablePresets").SavePreset("Custom", phone));
  for (bool hidden : {false, true}) {
    SCOPED_TRACE(hidden);
    LAMRNBDLLInterface::SetHiddenForTesting(hidden);
    char custom[260] = "Custom";
    EXPECT_TRUE(portable->SetActivePreset(custom));
    EXPECT_EQ(portable->GetOutputSettings().GetType(), kLOutputType3GP);
    EXPECT_EQ(portable->GetOutputSettings().ThreeGP.SoundCodec, hidden ? kLCodecAAC : kLCodecAMR_NB);
    EXPECT_TRUE(LVideoOutputSettingsCanWrite(portable->GetOutputSettings(), nullptr));
    LAMRNBDLLInterface::SetHiddenForTesting(false);
  }
}

TEST_F(PresetPanel, TheCustomRecordAndTheRememberedSizeReadBackInPython) {
  InEachLocale([&] {
    host_.formats.clear();
    auto panel = Make();
    ASSERT_TRUE(ChooseInPullDown(*panel, Panel::kFormatList, ".mov"));
    ASSERT_TRUE(ChooseInPullDown(*panel, Panel::kResolutionList, "Custom", EnterSize(1000, 500)));
    ASSERT_TRUE(ChooseInPullDown(*panel, Panel::kFramerateList, "Custom", EnterRate("29.95")));
    char key[260] = "";
    ASSERT_TRUE(panel->SaveSettings(key));
    EXPECT_STREQ(key, "Custom");
    EXPECT_EQ(host_.formats, (Strings{".mp4", ".mov"}));
    const Strings record = qmtest::PythonLines(R"(
import sys, urllib.parse
text = open(sys.stdin.readline().strip(), encoding='utf-8').read()
fields = dict(urllib.parse.parse_qsl(text, keep_blank_values=True, strict_parsing=True))
for name in ('Type', 'EditOutput_Width', 'EditOutput_Height', 'EditOutput_Framerate'):
    print(name + '=' + fields[name])
)",
                                               ListFolder("ComputerPresets") + "/Custom.dat\n");
    EXPECT_EQ(record, (Strings{"Type=5", "EditOutput_Width=1000", "EditOutput_Height=500",
                               "EditOutput_Framerate=29.950000"}));
    const Strings stored = qmtest::PythonLines(R"(
import sys
lines = open(sys.stdin.readline().strip(), encoding='utf-8').read().split('\n')[1:]
for line in lines:
    key, _, value = line.partition('\t')
    if key in ('ExportDialog/CustomWidth1', 'ExportDialog/CustomHeight1'):
        print(key + '=' + value)
)",
                                               std::string(LSettingsGetStoreFilePath()) + "\n");
    EXPECT_EQ(stored, (Strings{"ExportDialog/CustomHeight1=500", "ExportDialog/CustomWidth1=1000"}));
    // A named preset chosen now keeps what was made as "Custom".
    ASSERT_TRUE(ChooseInPullDown(*panel, Panel::kPresetList, "HD 1080p"));
    EXPECT_FALSE(panel->IsModified());
    ASSERT_TRUE(ChooseInPullDown(*panel, Panel::kPresetList, "Custom"));
    EXPECT_EQ(panel->GetOutputSettings().GetType(), kLOutputTypeMOV);
    EXPECT_EQ(PullDownSelected(*panel, Panel::kResolutionList), "1000 x 500");
    EXPECT_EQ(PullDownSelected(*panel, Panel::kFramerateList), "29.950");
  });
}

TEST_F(PresetPanel, AListWithoutAValidChoiceKeepsThePageAtThatList) {
  struct Case {
    int cleared;
    const char* message;
    const char* title;
  };
  for (const Case& c : {Case{Panel::kFormatList, "Please select a valid file format.", "Invalid file format"},
                        Case{Panel::kResolutionList, "Please select a valid resolution.", "Invalid video resolution"},
                        Case{Panel::kFramerateList, "Please select a valid framerate.", "Invalid video framerate"}}) {
    SCOPED_TRACE(c.title);
    auto panel = Make();
    panel->PDLClear(c.cleared);
    char key[260] = "unchanged";
    EXPECT_FALSE(panel->SaveSettings(key));
    EXPECT_STREQ(key, "unchanged");
    ASSERT_TRUE(panel->BubbleTipHasActiveBubble());
    EXPECT_STREQ(panel->GetBubbleTip().GetBody(), c.message);
    EXPECT_STREQ(panel->GetBubbleTip().GetTitle(), c.title);
    panel->BubbleTipHide();
  }
  EXPECT_FALSE(std::filesystem::exists(ListFolder("ComputerPresets") + "/Custom.dat"));
}

TEST_F(PresetPanel, TheStereoscopicFormatAndConversionRoundTrip) {
  auto panel = Make<LPresetPanelStereoscopic>();
  EXPECT_EQ(PullDownItems(*panel, LPresetPanelStereoscopic::kStereoFormat).size(), 6u);
  struct Case {
    int format;
    bool convert;
    const char* shown;
    int saved;
  };
  for (const Case& c : {Case{4, true, "Over/Under, Right Image Top", 4}, Case{6, false, "Anaglyph Image, Cyan-Red", 6},
                        Case{99, true, "Side by Side, Left Image First", 3}}) {
    SCOPED_TRACE(c.format);
    LVideoExportSettings::tagStereoscopic in{};
    in.StereoFormat = c.format;
    in.ConvertTo3D = c.convert;
    panel->SetExtraParameters(in);
    EXPECT_EQ(PullDownSelected(*panel, LPresetPanelStereoscopic::kStereoFormat), c.shown);
    LVideoExportSettings::tagStereoscopic out{};
    panel->SaveExtraSettings(out);
    EXPECT_EQ(out.StereoFormat, c.saved);
    EXPECT_EQ(out.ConvertTo3D, c.convert);
  }
  // Refilled lists keep the stereoscopic choice.
  ASSERT_TRUE(ChooseInPullDown(*panel, Panel::kFormatList, ".dv"));
  EXPECT_EQ(PullDownItems(*panel, LPresetPanelStereoscopic::kStereoFormat).size(), 6u);
  EXPECT_EQ(PullDownSelected(*panel, LPresetPanelStereoscopic::kStereoFormat), "Side by Side, Left Image First");
}

TEST_F(PresetPanel, WhatsThisOpensTheGuideAndTheComputerPanelIsKeptAsAPicture) {
  ASSERT_TRUE(qmtest::RequireTool("identify"));
  qmtest::TempDir dir;
  std::string log = dir.file("opened");
  std::string script = dir.file("xdg-open");
  ASSERT_TRUE(qmtest::WriteFile(script, "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + log + "'\n"));
  ASSERT_EQ(chmod(script.c_str(), 0700), 0);
  const std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
  setenv("PATH", (dir.path() + ":" + oldPath).c_str(), 1);
  FakeDetector detector;
  auto panel = Make(&detector);
  for (int id : {Panel::kFormatHelp, Panel::kResolutionHelp, Panel::kFramerateHelp}) {
    ClickControl(*panel, id);
    platform::ui::test::RunPendingEvents();
  }
  Strings opened;
  platform::ui::test::RunMainLoopUntil(
      [&] {
        std::string text = qmtest::ReadFile(log);
        opened.clear();
        for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
          opened.push_back(text.substr(at, end - at));
        return opened.size() >= 3;
      },
      20000);
  setenv("PATH", oldPath.c_str(), 1);
  ASSERT_EQ(opened.size(), 3u);
  // The opener runs on its own: the order it records in is not the order of the clicks.
  std::sort(opened.begin(), opened.end());
  // Each opens the part on exports of the user guide that ships with the program.
  LStringLongTemplate<char> guide;
  LHelpGetHelpPageFilePath(guide, "index#export");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(opened[i], guide.GetString());
  EXPECT_TRUE(host_.commands.empty());

  const std::string size = qmtest::KeepScreenshot(host_, "computer_preset_panel");
  EXPECT_EQ(size, "700 360");
  qmtest::ToolResult identify =
      qmtest::RunTool({"identify", "-format", "%m %w %h", qmtest::ArtifactsFolder() + "/computer_preset_panel.png"});
  EXPECT_EQ(identify.exitCode, 0) << identify.err;
  EXPECT_EQ(identify.out, "PNG 700 360");
}

}  // namespace
