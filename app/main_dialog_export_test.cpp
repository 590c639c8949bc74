#include <gtest/gtest.h>

#include <numeric>
#include <sys/resource.h>

#include <csignal>
#include <cstdio>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/main_dialog.h"
#include "export/batch_wizard_data.h"
#include "export/export_process_data.h"
#include "export/export_queue.h"
#include "export/codec_presets.h"
#include "export/default_presets.h"
#include "export/export_test_support.h"
#include "export/video_export_wizard.h"
#include "llib/gui/property_sheet.h"
#include "ui/settings_page_uploads.h"
#include "ui/test_dialog_support.h"
#include "llib/gui/gui_icon.h"
#include "llib/gui/test_control_window.h"
#include "llib/gui/test_pull_down.h"
#include "llib/gui/wizard.h"
#include "llib/media/media_test_support.h"
#include "llib/sys/components.h"
#include "llib/media/fade_out_source.h"
#include "llib/gui/tabbed_tool_bar_private.h"
#include "llib/graphics/stereo_format.h"
#include "llib/sys/settings_store.h"
#include "llib/sys/user_setting_values.h"
#include "platform/ui/menu.h"
#include "platform/ui/native_widgets.h"
#include "testsupport/test_support.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include "project/sequence.h"

#include <QCoreApplication>
#include <QImage>
#include <QWidget>

namespace {

using qmtest::Later;

// A decoded sound held whole, as the sound cache serves a clip's sound.
class HeldSound : public LSoundSourceBase {
public:
  explicit HeldSound(LSoundSource file) : LSoundSourceBase(file.GetSampleRate(), file.Get()->GetChannels(), file.Get()->GetMaxSample()) {
    const int channels = GetChannels();
    std::vector<int> block(4096 * size_t(channels));
    while (file.Get()->IsStreaming() || file.GetPositionSample() < file.GetEndSample()) {
      const int64_t frames = std::min<int64_t>(file.GetEndSample() - file.GetPositionSample(), 4096);
      if (frames <= 0) {
        file.Get()->WaitForStreamingData(10);
        continue;
      }
      file.Get()->Read(block.data(), int(frames));
      samples_.insert(samples_.end(), block.begin(), block.begin() + frames * channels);
    }
  }
  void Read(int* buffer, int frames) override {
    const int channels = GetChannels();
    for (int i = 0; i < frames * channels; ++i) {
      const size_t at = size_t(position_ * channels + i);
      buffer[i] = at < samples_.size() ? samples_[at] : 0;
    }
    position_ += frames;
  }
  int64_t GetPositionSample() override { return position_; }
  int64_t GetEndSample() override { return int64_t(samples_.size()) / GetChannels(); }
  void Seek(int64_t frame) override { position_ = frame; }

private:
  std::vector<int> samples_;
  int64_t position_ = 0;
};

// The sequence's sources as the file opener makes them, with the render format asked for.
// A clip's sound is whole before it is handed out, as the sound cache's is after the wait
// for the sound queue.
class RecordingServices : public exporttest::FileOpeningServices {
public:
  LSoundSource OpenClipSound(uint32_t, const char* path, int in, int out, const LEffectChain&) override {
    LProcessInterfaceVoid process;
    return OpenSoundRegion(LSoundSource(new HeldSound(LVideoFile::OpenSoundSource(process, path))), in, out);
  }
  LVideoSource OpenSequenceVideoSource(const QMSequence& sequence, const QMProject& project,
                                       const LVideoFormat& format, const QMSequenceOpenSourceFlags& flags) override {
    renders.push_back(format);
    stereoModes.push_back(flags.stereoMode);
    return exporttest::FileOpeningServices::OpenSequenceVideoSource(sequence, project, format, flags);
  }
  std::vector<LVideoFormat> renders;
  std::vector<int> stereoModes;
};

struct Queued {
  int width, height;
  int outputWidth;
  int64_t soundEnd;
  bool faded;
  int type;
  int videoLength;
  std::function<bool(LVideoSource&, LSoundSource&)> reopen;
};

// A picture's straight-alpha pixels, empty for none.
std::vector<uint8_t> Pixels(const platform::paint::Picture& picture) {
  std::vector<uint8_t> bytes(size_t(std::max(0, picture.GetWidth() * picture.GetHeight() * 4)));
  if (picture.IsNull() || !picture.CopyToBGRA(bytes.data(), picture.GetWidth() * 4)) bytes.clear();
  return bytes;
}

std::vector<uint8_t> MenuPicture(int image) {
  LGuiIcon icon;
  EXPECT_TRUE(icon.LoadFromResource(std::to_string(image).c_str()));
  return Pixels(icon.CreateCGImageRefWithSpecificSize(16));
}

class ExportDialog : public MainDialog {
public:
  // Nobody answers the welcome dialog here: the start-up road passes it.
  int RunWelcomeDialog(std::string&) override { return 0; }
  void InitDialog() override {
    MainDialog::InitDialog();
    if (beforeLoop)
      beforeLoop(*this);
  }
  bool RunExportWizard(LVideoExportSettings& settings, int type) override {
    log.push_back("wizard " + std::to_string(type));
    return wizard ? wizard(settings, type) : false;
  }
  bool WaitForSoundQueue() override {
    log.push_back("sound wait");
    return ownEngine ? MainDialog::WaitForSoundQueue() : soundWaitDone;
  }
  int AskExportQuestion(const char* message, const char* title, const char*, const char*, const char*) override {
    log.push_back(title);
    messages.push_back(message);
    if (std::string(title) == "Create Menu") return menuAnswer;
    return Answer();
  }
  bool RunMenuCreator(LMovieAuthor& author, const DiscMenuMovie& movie) override {
    log.push_back("menu creator");
    designer = movie;
    designerType = author.GetType();
    designerFolder = author.GetFolder();
    designerFolderExisted = LFile::IsFolder(author.GetFolder().c_str());
    designerVideos.clear();
    designerChapters.clear();
    for (const LMovieTitleVideo& v : author.GetManager().GetTitle(1)->GetVideos()) {
      designerVideos.push_back(v.name);
      designerChapters = v.chapters->GetChapters(v.video.GetLength(), 99);
    }
    if (!designerOk) return false;
    LCountedPtr<LDiscMenu> menu(new LDiscMenu());
    menu->pages.emplace_back();
    author.SetMenu(menu);
    return true;
  }
  int AskExportQuestionWithBox(const char*, const char* title, const char*, bool& box, const char*,
                               const char*) override {
    log.push_back(title);
    box = tickBoxes;
    return Answer();
  }
  void TellExport(const char* message, const char* title, bool) override {
    log.push_back(std::string(title) + ": " + message);
  }
  bool AskExportDone(const char* message) override {
    log.push_back(message);
    return false;
  }
  void ShowExportTip(const char* text) override { log.push_back(std::string("tip: ") + text); }
  bool RunBatchWizard(QMBatchWizardData& data) override {
    return batchWizard ? batchWizard(data) : MainDialog::RunBatchWizard(data);
  }
  void RevealExport(const char* path) override { log.push_back(std::string("reveal ") + path); }
  LProcessResult RunForegroundExport(LVideoExportProcessData& data) override {
    if (realForeground)
      return MainDialog::RunForegroundExport(data);
    log.push_back("foreground");
    snprintf(data.errorText, sizeof data.errorText, "%s", errorText.c_str());
    data.discUnusable = discUnusable;
    chapterPoints = data.chapterPoints;
    runHadAuthor = data.author.Get() != nullptr;
    if (runHadAuthor) {
      runAuthorHadMenu = bool(data.author->GetMenu());
      runAuthorVideos = data.author->GetManager().GetTitle(1)->GetVideos().size();
      runAuthorFolder = data.author->GetFolder();
    }
    return foreground;
  }
  LProcessResult RunVideoExport(LVideoExportProcessData&) override {
    log.push_back("run, sleep denied " + std::to_string(LWindow::nPowerOffDeny));
    return foreground;
  }
  int RunNoDiscDialog() override {
    log.push_back("no disc");
    return noDisc.empty() ? 3 : Take(noDisc);
  }
  bool AskDiscImagePath(LVideoExportSettings& settings, bool afterNoDisc) override {
    log.push_back(afterNoDisc ? "image path after no disc" : "image path");
    if (imagePath.empty()) return false;
    snprintf(settings.Disc.ImagePath, sizeof settings.Disc.ImagePath, "%s", imagePath.c_str());
    return true;
  }
  QMEngineSourceServices& GetExportSourceServices() override {
    return ownEngine ? MainDialog::GetExportSourceServices() : services;
  }
  uint64_t ClearUnusedExportCache() override {
    log.push_back("clear cache");
    return 0;
  }
  bool IsCacheDriveAlsoTheOutputDrive(uint64_t& free, const LVideoExportSettings&) override {
    free = freeMiB;
    return sameDrive;
  }
  void QueueExport(LVideoExportProcessData& data) override {
    if (realQueue)
      return MainDialog::QueueExport(data);
    log.push_back("queued");
    const LImageFormat& image = data.videoSource.GetFormat().imageFormat;
    queued.push_back({image.width, image.height, data.outputSettings->EditOutput.Width, data.soundSource.GetEndSample(),
                      dynamic_cast<QMFadeOutSource*>(data.soundSource.Get()) != nullptr, data.exportSettings->Type,
                      data.videoSource.GetLength(), data.reopenSources});
  }
  void PopupExportMenu(int, LPopupMenu& menu) override {
    platform::ui::Menu& shown = *menu.GetMenuRef();
    popup.clear();
    pictures.clear();
    for (int i = 1; i <= shown.GetItemCount(); ++i) {
      std::string text = shown.GetItemText(i);
      if (shown.GetItemMark(i) != platform::ui::MenuMark{})
        text += " *";
      if (shown.GetItemCommand(i) != 0) pictures.push_back(Pixels(shown.GetItemPicture(i)));
      popup.push_back(shown.GetItemCommand(i) == 0 ? "-" : text);
    }
  }
  int64_t GetExportClockSeconds() override {
    return clock > 0 ? clock : MainDialog::GetExportClockSeconds();
  }
  int Answer() { return answers.empty() ? 1 : Take(answers); }
  static int Take(std::vector<int>& list) {
    const int first = list.front();
    list.erase(list.begin());
    return first;
  }
  const LToolBarItemInternal& Button(int command) { return *GetTabbedToolBarPrivate().GetItem(command); }
  QMEngine& Engine() { return GetExportEngine(); }

  std::function<void(ExportDialog&)> beforeLoop;
  std::function<bool(LVideoExportSettings&, int)> wizard;
  std::function<bool(QMBatchWizardData&)> batchWizard;
  RecordingServices services;
  std::vector<std::string> log, messages, popup;
  std::vector<std::vector<uint8_t>> pictures;  // of the last pop-up's items
  std::vector<int> answers, noDisc;
  std::vector<Queued> queued;
  bool soundWaitDone = true, tickBoxes = false, sameDrive = false, realQueue = false, realForeground = false;
  // The sources and the sound wait of the window's own engine, as the program has them.
  bool ownEngine = false;
  uint64_t freeMiB = 100000;
  int64_t clock = 0;  // seconds; 0 for the real clock
  LProcessResult foreground = kLProcessCompleted;
  std::string errorText;
  bool discUnusable = false;
  std::string imagePath;  // empty: the image-path panel is cancelled
  LCountedPtr<ChapterPoints> chapterPoints;  // of the last foreground run
  // The menu question's answer (2: "No Menu") and what the designer was given.
  int menuAnswer = 2;
  bool designerOk = true;
  DiscMenuMovie designer;
  int designerType = 0;
  std::string designerFolder;
  bool designerFolderExisted = false;
  std::vector<std::string> designerVideos;
  std::vector<int64_t> designerChapters;
  // The authoring job the last foreground run was given (gone after the run).
  bool runHadAuthor = false;
  bool runAuthorHadMenu = false;
  std::string runAuthorFolder;
  size_t runAuthorVideos = 0;
};

// A preset of the computer list with an MP4 output of that size.
void SavePreset(const char* key, int width, int height, int type = kLOutputTypeMP4) {
  LVideoOutputSettings output(type, "VideoOutput");
  output.AVI.FFMPEG.Type = 0;
  output.EditOutput.Resize = true;
  output.EditOutput.Width = width;
  output.EditOutput.Height = height;
  output.EditOutput.Framerate = 25;
  LCodecPresetsList("ComputerPresets").SavePreset(key, output);
  LCodecPresetsList("StereoscopicPresets").SavePreset(key, output);
}

// Seconds from the first decoded sample of the file's first sound to the first one louder
// than -27 dBFS, or -1 when none is.
double SoundOnset(const std::string& path) {
  const qmtest::ToolResult pcm = qmtest::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-i", path, "-map", "0:a:0",
                                                  "-ac", "1", "-ar", "48000", "-f", "s16le", "-"});
  for (size_t i = 0; i + 1 < pcm.out.size(); i += 2) {
    const int16_t v = int16_t(uint8_t(pcm.out[i]) | uint8_t(pcm.out[i + 1]) << 8);
    if (std::abs(v) > 1500) return double(i / 2) / 48000;
  }
  return -1;
}

LVideoExportSettings Settings(int type, const char* preset, const std::string& path) {
  LVideoExportSettings settings;
  settings.Load("movie");
  settings.Type = type;
  snprintf(settings.Computer.Preset, sizeof settings.Computer.Preset, "%s", preset);
  snprintf(settings.Computer.FilePath, sizeof settings.Computer.FilePath, "%s", path.c_str());
  snprintf(settings.Stereoscopic.Preset, sizeof settings.Stereoscopic.Preset, "%s", preset);
  snprintf(settings.Stereoscopic.FilePath, sizeof settings.Stereoscopic.FilePath, "%s", path.c_str());
  return settings;
}

void SetPreview(int width, int height) {
  LUserSettingSet<int>("Settings", "PreviewWidth", width);
  LUserSettingSet<int>("Settings", "PreviewHeight", height);
}

class MainDialogExport : public qmtest::ModalWindowTest {
protected:
  void SetUp() override {
    ModalWindowTest::SetUp();
    LApplication::SetApplicationEventLoopFinished(false);
  }
  void Fill(ExportDialog& window, int seconds) {
    QMSequence& sequence = *window.GetData().GetProject()->GetSequence();
    for (int type : {kQMTrackVideo, kQMTrackAudio})
      sequence.GetTrackAtIndex(0, type, true);
    exporttest::FillProject(*window.GetData().GetProject(), exporttest::MakeMedia(dir, seconds), seconds * 1000);
    window.GetData().GetProject()->GetSequence()->UpdateDuration(true);
  }
  int RunWith(ExportDialog& window, std::function<void(ExportDialog&)> step) {
    window.beforeLoop = [step](ExportDialog& w) {
      Later([&w, step] {
        platform::ui::test::RunMainLoopUntil([&w] { return w.IsLaunched(); }, 5000);
        step(w);
        w.CmExit();
      });
    };
    qmtest::ModalWatchdog watchdog(window, 120000);
    return window.Run();
  }
  qmtest::TempDir dir;
};

}  // namespace

TEST(MainDialogExportRules, CommandsMapToTheirTypesAndTheLengthCheckIsSixtyFourBit) {
  const int table[][2] = {{1950, 2}, {2315, 2}, {2750, 2}, {1951, 0}, {2751, 0}, {1956, 6}, {2319, 6},
                          {2755, 4}, {1961, 13}, {2761, 13}, {1962, -1}, {2762, -1}, {2316, -2}, {1963, -2}};
  for (const auto& row : table)
    EXPECT_EQ(MainDialog::GetExportTypeOfCommand(row[0]), row[1]) << row[0];
  EXPECT_EQ(MainDialog::GetExportPopupCommand(9), 2759);
  EXPECT_EQ(MainDialog::GetExportPopupCommand(-1), 2762);
  EXPECT_EQ(MainDialog::GetExportPopupCommand(7), 2762);
  // 44,739 whole seconds at 48 kHz stay below 2^31 samples, 44,740 do not.
  EXPECT_FALSE(MainDialog::IsExportTooLong(44739999, 0, 48000));
  EXPECT_TRUE(MainDialog::IsExportTooLong(0, 44740000, 48000));
  EXPECT_TRUE(MainDialog::IsExportTooLong(int64_t{1} << 40, 0, 48000));
}

// The questions before a render, each with its way out, and the sources the export gets.
TEST_F(MainDialogExport, TheQuestionsBeforeARenderAndTheSourcesTheExportGets) {
  struct Case {
    const char* name;
    int previewWidth, previewHeight, width, height;
    std::vector<int> answers;
    bool sameDrive;
    uint64_t freeMiB;
    std::vector<std::string> log;
    int renderWidth, renderHeight;  // 0: nothing rendered
  };
  const Case cases[] = {
      {"16:9 preview, 4:3 output, fitted", 1024, 576, 640, 480, {2}, false, 0, {"Aspect Ratio Conflict", "queued"}, 853, 480},
      {"cropped", 1024, 576, 640, 480, {1}, false, 0, {"Aspect Ratio Conflict", "queued"}, 853, 480},
      {"4:3 preview, 16:9 output", 640, 480, 1280, 720, {1}, false, 0, {"Aspect Ratio Conflict", "queued"}, 1280, 960},
      {"aspect cancelled", 1024, 576, 640, 480, {3}, false, 0, {"Aspect Ratio Conflict"}, 0, 0},
      {"no conflict", 1024, 576, 1280, 720, {}, false, 0, {"queued"}, 1280, 720},
      // Sizes rounded to what encoders take are 16:9 to the eye; one off by 5 % is not.
      {"854 x 480", 512, 288, 854, 480, {}, false, 0, {"queued"}, 854, 480},
      {"852 x 480", 512, 288, 852, 480, {}, false, 0, {"queued"}, 852, 480},
      {"848 x 480", 512, 288, 848, 480, {}, false, 0, {"queued"}, 848, 480},
      {"900 x 480", 512, 288, 900, 480, {2}, false, 0, {"Aspect Ratio Conflict", "queued"}, 900, 506},
      {"1023 MB free", 1024, 576, 1280, 720, {1}, true, 1023, {"Drive Almost Full", "clear cache", "queued"}, 1280, 720},
      {"1023 MB free, export", 1024, 576, 1280, 720, {2}, true, 1023, {"Drive Almost Full", "queued"}, 1280, 720},
      {"1023 MB free, cancelled", 1024, 576, 1280, 720, {3}, true, 1023, {"Drive Almost Full"}, 0, 0},
      {"1024 MB free", 1024, 576, 1280, 720, {}, true, 1024, {"queued"}, 1280, 720},
      {"1023 MB on another drive", 1024, 576, 1280, 720, {}, false, 1023, {"queued"}, 1280, 720},
      {"2560 x 1440", 1024, 576, 2560, 1440, {}, false, 0, {"High Export Resolution", "queued"}, 2560, 1440},
      {"2559 x 1440", 2559, 1440, 2559, 1440, {}, false, 0, {"queued"}, 2559, 1440},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExportDialog window;
    Fill(window, 1);
    SetPreview(c.previewWidth, c.previewHeight);
    SavePreset("Test", c.width, c.height);
    LVideoExportSettings settings = Settings(kLExportComputerFile, "Test", dir.file("out.mp4"));
    window.answers = c.answers;
    window.sameDrive = c.sameDrive;
    window.freeMiB = c.freeMiB;
    EXPECT_EQ(window.ExportVideo(settings), c.renderWidth != 0);
    EXPECT_EQ(window.log, c.log);
    if (c.renderWidth == 0)
      continue;
    ASSERT_EQ(window.services.renders.size(), 1u);
    EXPECT_EQ(window.services.renders[0].imageFormat.width, c.renderWidth);
    EXPECT_EQ(window.services.renders[0].imageFormat.height, c.renderHeight);
    ASSERT_EQ(window.queued.size(), 1u);
    // Fitted or cropped, the export gets the output's size.
    EXPECT_EQ(window.queued[0].width, c.width);
    EXPECT_EQ(window.queued[0].height, c.height);
  }
}

TEST_F(MainDialogExport, TheSoundIsFadedAndShiftedAsTheOutputAsksAndStereoDoublesTheWidth) {
  struct Case {
    const char* name;
    int type;
    int outputType;
    bool fadeSetting;
    int stereoFormat;
    bool faded;
    int64_t soundEnd;  // frames at 48 kHz of the 1000 ms sequence
    int outputWidth;
    std::vector<int> stereoModes;
  };
  const Case cases[] = {
      {"MP4, fade on", kLExportComputerFile, kLOutputTypeMP4, true, 0, true, 48000, 1024, {0}},
      {"MP4, fade off", kLExportComputerFile, kLOutputTypeMP4, false, 0, false, 48000, 1024, {0}},
      {"MP3 sound from the in point, fade off", kLExportComputerFile, kLOutputTypeAVI, false, 0, false, 48000, 1024, {0}},
      {"MP3 sound from the in point, fade on", kLExportComputerFile, kLOutputTypeAVI, true, 0, true, 48000, 1024, {0}},
      {"image sequence: never faded", kLExportImageSequence, kLOutputTypeMP4, true, 0, false, 48000, 1024, {0}},
      {"3D side by side", kLExportStereoscopicFile, kLOutputTypeMP4, true, 2, true, 48000, 2048, {1, 0}},
      {"3D top and bottom", kLExportStereoscopicFile, kLOutputTypeMP4, true, 4, true, 48000, 1024, {1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExportDialog window;
    Fill(window, 1);
    SetPreview(1024, 576);
    SavePreset("Test", 1024, 576, c.outputType);
    LUserSettingSet<bool>("Settings", "FadeOutAudioExport", c.fadeSetting);
    LVideoExportSettings settings = Settings(c.type, "Test", dir.file("out"));
    settings.ImageSequence.Width = 1024;
    settings.ImageSequence.Height = 576;
    settings.Stereoscopic.StereoFormat = c.stereoFormat;
    EXPECT_TRUE(window.ExportVideo(settings));
    ASSERT_EQ(window.queued.size(), 1u);
    EXPECT_EQ(window.queued[0].faded, c.faded);
    EXPECT_EQ(window.queued[0].soundEnd, c.soundEnd);
    if (c.type != kLExportImageSequence) {
      EXPECT_EQ(window.queued[0].outputWidth, c.outputWidth);
    }
    EXPECT_EQ(window.services.stereoModes, c.stereoModes);
    // Ranges rendered at once open the same sources again: the same pictures, as long,
    // the same sound, as faded. A 3D file renders in one.
    const Queued& job = window.queued[0];
    ASSERT_EQ(bool(job.reopen), c.type != kLExportStereoscopicFile);
    if (!job.reopen) continue;
    LVideoSource video;
    LSoundSource sound;
    ASSERT_TRUE(job.reopen(video, sound));
    EXPECT_EQ(video.GetFormat().imageFormat.width, job.width);
    EXPECT_EQ(video.GetFormat().imageFormat.height, job.height);
    EXPECT_EQ(video.GetLength(), job.videoLength);
    EXPECT_EQ(sound.GetEndSample(), job.soundEnd);
    EXPECT_EQ(dynamic_cast<QMFadeOutSource*>(sound.Get()) != nullptr, c.faded);
  }
}

// A 3D export's turning of 2D clips into 3D is its own: the export after it keeps them 2D
// (or it would write no picture of them).
TEST_F(MainDialogExport, AnExportAfterA3DOneKeepsTheClipsTwoDimensional) {
  for (int type : {kLExportStereoscopicFile, kLExportComputerFile}) {
    ExportDialog window;
    Fill(window, 1);
    SetPreview(1024, 576);
    SavePreset("Test", 1024, 576);
    LVideoExportSettings settings = Settings(type, "Test", dir.file("out"));
    settings.Stereoscopic.StereoFormat = 2;
    settings.Stereoscopic.ConvertTo3D = true;
    EXPECT_TRUE(window.ExportVideo(settings));
    EXPECT_EQ(QMStereoFormat::IsConvert2DToPseudo3D(), type == kLExportStereoscopicFile) << type;
  }
  QMStereoFormat::Convert2DToPseudo3D(false);
}

// A DVD movie runs in the foreground; its questions come once per command, and the
// no-disc answers end or repeat the attempt.
TEST_F(MainDialogExport, ADiscExportAsksForChaptersOnceAcrossRetriesAndEndsByTheNoDiscAnswer) {
  const std::string chapters = "Qumara Video Editor";
  const std::string failed = "Error: Failed to create your movie.\nNo disc in the drive";
  struct Case {
    const char* name;
    bool unusable;
    std::vector<int> noDisc;
    std::string imagePath;
    bool result;
    std::vector<std::string> log;
  };
  // The menu question ("No Menu" here) opens every attempt of a movie disc; the chapters
  // question only the first.
  const std::string menu = "Create Menu";
  const Case cases[] = {
      {"retry, then cancel", true, {0, 3}, "", false,
       {menu, chapters, "foreground", "no disc", menu, "foreground", "no disc", failed}},
      {"a failure no other disc mends", false, {}, "", false, {menu, chapters, "foreground", failed}},
      {"image path cancelled", true, {2}, "", false,
       {menu, chapters, "foreground", "no disc", "image path after no disc",
        "Qumara Video Editor: Movie creation canceled."}},
      {"an image file instead", true, {2, 3}, "/tmp/x.iso", false,
       {menu, chapters, "foreground", "no disc", "image path after no disc", menu, "foreground", "no disc",
        "Error: Failed to create your movie.\n/tmp/x.iso\n\nNo disc in the drive"}},
      {"a computer file instead", true, {1}, "", true,
       {menu, chapters, "foreground", "no disc", "wizard -1", "queued"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExportDialog window;
    Fill(window, 1);
    SetPreview(1024, 576);
    QMSequence& sequence = *window.GetData().GetProject()->GetSequence();
    for (int at : {300, 1000, 5000})
      sequence.AddBookmark("mark", at, LGuiColorRef(0, 0, 0));
    LVideoExportSettings settings = Settings(kLExportDVDMovieDisc, "", dir.file("out"));
    settings.Disc.DVD.NTSC = settings.Disc.DVD.Widescreen = true;
    settings.Disc.IDDrive = 0;
    window.answers = {1};  // bookmarks as chapters
    window.noDisc = c.noDisc;
    window.imagePath = c.imagePath;
    window.discUnusable = c.unusable;
    window.foreground = kLProcessFailed;
    window.errorText = "No disc in the drive";
    window.wizard = [](LVideoExportSettings&, int) { return true; };
    EXPECT_EQ(window.ExportVideo(settings), c.result);
    EXPECT_EQ(window.log, c.log);
    // Bookmarks past the sequence's full length are no chapters; a file has none.
    std::vector<int32_t> got = window.GetExportChapters();
    std::sort(got.begin(), got.end());
    const std::vector<int32_t> expected = c.result ? std::vector<int32_t>() : std::vector<int32_t>({300, 1000});
    EXPECT_EQ(got, expected);
    if (c.result) {
      EXPECT_STREQ(settings.Computer.Preset, "Widescreen TV");
    } else {
      // The disc job gets them as its chapter points.
      ASSERT_TRUE(window.chapterPoints);
      EXPECT_EQ(window.chapterPoints->GetChapters(60000, 99), (std::vector<int64_t>{0, 300, 1000}));
    }
    if (!c.imagePath.empty()) {
      EXPECT_EQ(settings.Disc.IDDrive, 255);
      EXPECT_STREQ(settings.Disc.ImagePath, c.imagePath.c_str());
    }
  }
}

// "Create Menu": the designer works on an authoring job of the disc's type in a folder of
// its own, over the movie with the chapters the disc gets; its menu goes with that job to
// the disc run, and the folder goes when the export ends. Closed without OK nothing runs.
TEST_F(MainDialogExport, CreateMenuHandsTheDesignedMenuToTheDiscRunAndCancelEndsTheExport) {
  struct Case {
    const char* name;
    int type;
    bool designerOk;
    bool result;
    std::vector<std::string> log;
  };
  const std::string chapters = "Qumara Video Editor", done = "Qumara Video Editor: Your movie has been successfully created.";
  const Case cases[] = {
      {"DVD, OK", kLExportDVDMovieDisc, true, true, {"Create Menu", chapters, "menu creator", "foreground", done}},
      {"DVD, cancelled", kLExportDVDMovieDisc, false, false, {"Create Menu", chapters, "menu creator"}},
      {"Blu-ray, OK", kLExportBlurayMovieDisc, true, true, {"Create Menu", "menu creator", "foreground", done}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExportDialog window;
    Fill(window, 2);
    SetPreview(1024, 576);
    QMSequence& sequence = *window.GetData().GetProject()->GetSequence();
    for (int at : {500, 1200}) sequence.AddBookmark("mark", at, LGuiColorRef(0, 0, 0));
    LVideoExportSettings settings = Settings(c.type, "", dir.file("out"));
    settings.Disc.DVD.NTSC = settings.Disc.DVD.Widescreen = true;
    settings.Disc.IDDrive = 0;
    window.menuAnswer = 1;
    window.designerOk = c.designerOk;
    window.answers = {1};  // bookmarks as chapters
    EXPECT_EQ(window.ExportVideo(settings), c.result);
    EXPECT_EQ(window.log, c.log);
    EXPECT_EQ(window.messages.front(), "Would you like to create a menu for your disc?");
    EXPECT_EQ(window.designerType, c.type == kLExportBlurayMovieDisc ? kLMovieTypeBluray : kLMovieTypeDVD);
    EXPECT_TRUE(window.designerFolderExisted);
    EXPECT_FALSE(LFile::IsFolder(window.designerFolder.c_str())) << "the designer's folder goes with the export";
    const char* project = window.GetData().GetProject()->GetProjectName();
    EXPECT_EQ(window.designerVideos, std::vector<std::string>{project}) << "title 1 holds the movie for the designer";
    EXPECT_GT(window.designer.video.GetLength(), 1000);
    const bool dvd = c.type == kLExportDVDMovieDisc;
    EXPECT_EQ(window.designerChapters, dvd ? std::vector<int64_t>({0, 500, 1200}) : std::vector<int64_t>({0}));
    EXPECT_EQ(window.designer.width, dvd ? 720 : 1920);
    EXPECT_EQ(window.designer.height, dvd ? 480 : 1080);
    EXPECT_TRUE(window.designer.wide);
    EXPECT_EQ(window.runHadAuthor, c.designerOk);
    if (c.designerOk) {
      EXPECT_TRUE(window.runAuthorHadMenu);
      EXPECT_EQ(window.runAuthorVideos, 0u) << "the designer's entry is gone; the disc run adds the movie";
      EXPECT_EQ(window.runAuthorFolder, window.designerFolder);
    }
    if (dvd) {
      // The chapters question came once, before the designer; the run has its answer.
      ASSERT_EQ(c.designerOk, bool(window.chapterPoints));
      if (window.chapterPoints) {
        EXPECT_EQ(window.chapterPoints->GetChapters(60000, 99), window.designerChapters);
      }
    }
  }
  // "No Menu": the disc run makes its own job.
  ExportDialog plain;
  Fill(plain, 1);
  SetPreview(1024, 576);
  LVideoExportSettings settings = Settings(kLExportBlurayMovieDisc, "", dir.file("out"));
  settings.Disc.IDDrive = 0;
  EXPECT_TRUE(plain.ExportVideo(settings));
  EXPECT_FALSE(plain.runHadAuthor);
  EXPECT_EQ(std::count(plain.log.begin(), plain.log.end(), "menu creator"), 0);
}

TEST_F(MainDialogExport, SleepIsHeldOffJustAroundAForegroundRun) {
  ExportDialog window;
  Fill(window, 1);
  SetPreview(1024, 576);
  window.realForeground = true;
  LVideoExportSettings settings = Settings(kLExportDVDMovieDisc, "", dir.file("out"));
  settings.Disc.DVD.NTSC = settings.Disc.DVD.Widescreen = true;
  settings.Disc.IDDrive = 0;
  window.answers = {1};  // go on without chapters
  const int before = LWindow::nPowerOffDeny;
  EXPECT_TRUE(window.ExportVideo(settings));
  EXPECT_EQ(LWindow::nPowerOffDeny, before);
  EXPECT_EQ(window.log, (std::vector<std::string>{"Create Menu", "Qumara Video Editor",
                                                  "run, sleep denied " + std::to_string(before + 1),
                                                  "Qumara Video Editor: Your movie has been successfully created."}));
}

// A foreground run counts its type and picture; a file type only for the kinds that write
// one file, a failed run's as failed.
TEST_F(MainDialogExport, AForegroundRunCountsItsTypeItsPictureAndAFailedFileType) {
  LUserSettingDeleteSection("UsageStats");
  LUserSettingDeleteSection("UsageStatsChoice");
  ExportDialog window;
  Fill(window, 1);
  SetPreview(1024, 576);
  LVideoExportSettings settings = Settings(kLExportDVDMovieDisc, "", dir.file("out"));
  settings.Disc.DVD.NTSC = settings.Disc.DVD.Widescreen = true;
  window.answers = {1};  // go on without chapters
  window.foreground = kLProcessCompleted;
  EXPECT_TRUE(window.ExportVideo(settings));
  EXPECT_EQ(LUserSettingGet<int>("UsageStats", "xt0", 0), 1);
  const uint32_t size = uint32_t(LUserSettingGet<int>("UsageStatsChoice", "xrz", 0));
  const uint32_t w = size >> 16, h = size & 0xFFFF;
  ASSERT_GT(w * h, 0u);
  const uint32_t ratio = uint32_t(LUserSettingGet<int>("UsageStatsChoice", "xar", 0));
  EXPECT_EQ((ratio >> 16) * h, (ratio & 0xFFFF) * w);
  EXPECT_EQ(std::gcd(ratio >> 16, ratio & 0xFFFF), 1u);

  // A failed run names the file it was to write and why.
  LVideoExportSettings data = Settings(kLExportDVDDataDisc, "", dir.file("out"));
  data.Disc.IDDrive = 255;
  snprintf(data.Disc.ImagePath, sizeof data.Disc.ImagePath, "%s", dir.file("disc.iso").c_str());
  window.answers = {1, 1, 1, 1};
  window.foreground = kLProcessFailed;
  window.errorText = "The disk is full.";
  window.log.clear();
  EXPECT_FALSE(window.ExportVideo(data));
  ASSERT_FALSE(window.log.empty());
  EXPECT_EQ(window.log.back(), "Error: Failed to create your movie.\n" + dir.file("disc.iso") +
                                   "\n\nThe disk is full.");
  EXPECT_EQ(LUserSettingGet<int>("UsageStats", "xt1", 0), 1);
  LStringLongTemplate<char> failed;
  LUserSettingGetString("UsageStats", "LastFailed", "", failed);
  EXPECT_EQ(std::string(failed.GetString()).rfind("xft.", 0), 0u) << failed.GetString();
}

TEST_F(MainDialogExport, WithoutBookmarksTheChapterQuestionHasItsBoxAndItsWayOut) {
  ExportDialog window;
  Fill(window, 1);
  LVideoExportSettings settings = Settings(kLExportDVDMovieDisc, "", dir.file("out"));
  LVideoOutputSettings output;
  LVideoExportProcessData data(LVideoSource(), LSoundSource(), settings, output);
  bool use = false, asked = false;
  window.answers = {2};
  EXPECT_FALSE(window.ExportDvdSettings(data, use, asked));
  EXPECT_FALSE(asked);
  window.tickBoxes = true;
  EXPECT_TRUE(window.ExportDvdSettings(data, use, asked));
  EXPECT_TRUE(asked);
  EXPECT_TRUE(LUserSettingGet<bool>("Settings", "ChaptersDontAsk", false));
  asked = false;
  EXPECT_TRUE(window.ExportDvdSettings(data, use, asked));
  EXPECT_EQ(window.log.size(), 2u);  // not asked again
  settings.Type = kLExportBlurayMovieDisc;
  EXPECT_TRUE(window.ExportDvdSettings(data, use, asked));
  EXPECT_EQ(window.log.size(), 2u);
}

TEST_F(MainDialogExport, AnEmptySequenceATypeNotOfferedOpenNothingAndTheBatchOpensItsWizard) {
  ExportDialog window;
  bool empty = true, flickr = true;
  std::string status, batchPage, accountsLine;
  RunWith(window, [&](ExportDialog& w) {
    empty = w.CmExportVideo(1950, "");
    Fill(w, 1);
    LUserSettingSetString("WebService_Flickr", "APIKey", "");
    // Without its key the upload opens the place to enter it, saying what it is for.
    qmtest::WhenModal("Upload Accounts", [&](LWindow& accounts) {
      LWindow& page = *dynamic_cast<LPropertySheet&>(accounts).GetCurrentPage();
      char line[512] = "";
      page.GetStaticText(QMSettingsPageUploads::kIntro, line, sizeof line);
      accountsLine = line;
      accounts.Close(kLCommandCancel);
    });
    flickr = w.CmExportVideo(1959, "");
    status = w.GetPart(0).text;
    qmtest::WhenModal("Upload Accounts", [&](LWindow& accounts) {
      LWindow& page = *dynamic_cast<LPropertySheet&>(accounts).GetCurrentPage();
      page.SetText(QMSettingsPageUploads::FieldOf(LWebServiceKind::kFlickr, LWebServiceCredential::kAPIKey),
                   "entered-flickr-key");
      qmtest::ClickControl(accounts, kLCommandOk);
    });
    w.CmExportVideo(1959, "");
    w.StatusBarSetText("", 0);
    qmtest::WhenModal("Batch Video Editor", [&](LWindow& wizard) {
      char title[260] = "";
      wizard.GetStaticText(LWizard::kTitleId, title, sizeof title);
      batchPage = title;
      wizard.Close(kLCommandCancel);
    });
    w.CmBatch();
    status += "|" + std::string(w.GetPart(0).text);
  });
  EXPECT_FALSE(empty);
  EXPECT_FALSE(flickr);
  EXPECT_FALSE(window.IsExporting());
  // Given there, the export goes on to its settings.
  EXPECT_EQ(window.log, (std::vector<std::string>{
                            "tip: You must add at least one clip to your sequence before exporting is possible.",
                            "wizard 9"}));
  EXPECT_EQ(accountsLine,
            "Uploading to Flickr needs the Key of an app of your own at Flickr, made in its developer console: the "
            "program ships none. It is kept in the desktop's keyring.");
  EXPECT_EQ(status.find("Not available yet"), std::string::npos) << status;
  EXPECT_EQ(batchPage, "Select media files for the batch edit");
}

// The batch wizard's outcome: the outputs go into the bins and the folder is shown, as the
// user asked, and only after a complete run.
TEST_F(MainDialogExport, TheBatchImportsItsOutputsAndShowsTheirFolderAsAsked) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  const std::vector<std::string> outputs = {dir.file("one.mp4"), dir.file("two.mp4")};
  for (const std::string& path : outputs)
    ASSERT_TRUE(mediatest::MakeMedia(path, mediatest::Join({mediatest::Pattern("160x120", "25", 1),
                                                            {"-c:v", "libx264", "-pix_fmt", "yuv420p"}})));
  struct Case {
    bool ok;
    LProcessResult result;
    bool import, reveal, ownFolder;
    std::vector<std::string> clips, log;
  } cases[] = {
      {true, kLProcessCompleted, true, true, false, {"one.mp4", "two.mp4"}, {"reveal " + dir.path()}},
      {true, kLProcessCompleted, false, true, true, {}, {"reveal " + dir.path()}},
      {true, kLProcessCompleted, true, false, false, {"one.mp4", "two.mp4"}, {}},
      {true, kLProcessFailed, true, true, false, {}, {}},
      {true, kLProcessStopped, true, true, false, {}, {}},
      {false, kLProcessCompleted, true, true, false, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clips.size() * 100 + c.result * 10 + c.ok);
    ExportDialog window;
    window.batchWizard = [&](QMBatchWizardData& data) {
      for (const std::string& path : outputs) data.outputFiles.AddBottom(new LStringListable(path.c_str()));
      if (c.ownFolder) snprintf(data.outputFolder, sizeof data.outputFolder, "%s", dir.path().c_str());
      data.result = c.result;
      data.importOutputs = c.import;
      data.revealOutputFolder = c.reveal;
      return c.ok;
    };
    std::vector<std::string> clips;
    RunWith(window, [&](ExportDialog& w) {
      w.CmBatch();
      for (const QMClip& clip : w.GetData().GetProject()->GetCurrentData()->clips)
        if (clip.GetType() != kQMClipSequence) clips.push_back(clip.GetName());
    });
    EXPECT_EQ(clips, c.clips);
    EXPECT_EQ(window.log, c.log);
  }
}

TEST_F(MainDialogExport, ThePopupAndTheButtonFollowTheChoiceOfACommandThatPassed) {
  ExportDialog window;
  struct Look {
    std::string text;
    int picture;
    bool operator==(const Look&) const = default;
  };
  std::vector<Look> looks;
  std::vector<std::string> popup, choiceMenu;
  std::vector<std::vector<uint8_t>> pictures;
  int choiceAfterCancel = 0, choiceAfterFinish = 0, stored9 = 0;
  std::string statusAfterButton = "unset";
  RunWith(window, [&](ExportDialog& w) {
    Fill(w, 1);
    SetPreview(1024, 576);
    auto look = [&] {
      for (int button : {2014, 2208})
        looks.push_back({w.Button(button).label, w.Button(button).image});
    };
    look();
    w.Command(2015, 0);
    popup = w.popup;
    pictures = w.pictures;
    // Cancelling the wizard keeps the choice.
    w.Command(2755, 0);
    choiceAfterCancel = LUserSettingGet<int>("Settings", "ExportChoice", -1);
    w.wizard = [](LVideoExportSettings& settings, int) {
      snprintf(settings.Stereoscopic.Preset, sizeof settings.Stereoscopic.Preset, "%s", "Widescreen TV");
      return true;
    };
    w.Command(2756, 0);
    choiceAfterFinish = LUserSettingGet<int>("Settings", "ExportChoice", -1);
    look();
    // A preview's report that arrives while the wizard is up is not the export's.
    w.wizard = [&w](LVideoExportSettings& settings, int) {
      w.PostInterWinMessage(103, 1, 0);
      platform::ui::test::RunPendingEvents();
      snprintf(settings.Stereoscopic.Preset, sizeof settings.Stereoscopic.Preset, "%s", "Widescreen TV");
      return true;
    };
    w.StatusBarSetText("", 0);
    w.Command(2014, 0);
    statusAfterButton = w.GetPart(0).text;
    w.Command(2209, 0);
    choiceMenu = w.popup;
    w.Command(2208, 0);  // the button runs the stored choice
    // A stored type this build does not make shows and runs as the wizard.
    LUserSettingSet<int>("Settings", "ExportChoice", 9);
    w.UpdateExportToolbarButtons();
    look();
    w.Command(2014, 0);
    stored9 = LUserSettingGet<int>("Settings", "ExportChoice", 0);
  });
  EXPECT_EQ(looks, (std::vector<Look>{{"Export Video", 426}, {"Export Video", 426}, {"Export 3D", 448},
                                      {"Export 3D", 448}, {"Export Video", 426}, {"Export Video", 426}}));
  EXPECT_EQ(popup, (std::vector<std::string>{"Video File", "3D Video File", "-", "Blu-ray Movie Disc",
                                             "Blu-ray Data Disc", "-", "DVD Movie Disc", "DVD Data Disc", "-",
                                             "Image Sequence", "-", "Export Wizard *"}));
  EXPECT_EQ(choiceMenu, (std::vector<std::string>{"Video File", "3D Video File *", "-", "Blu-ray Movie Disc",
                                                  "Blu-ray Data Disc", "-", "DVD Movie Disc", "DVD Data Disc", "-",
                                                  "Image Sequence", "-", "Export Wizard"}));
  const std::vector<std::vector<uint8_t>> itemPictures{MenuPicture(447), MenuPicture(448), MenuPicture(449),
                                                       MenuPicture(449), MenuPicture(450), MenuPicture(450),
                                                       MenuPicture(453), MenuPicture(426)};
  EXPECT_FALSE(itemPictures[0].empty());
  EXPECT_NE(itemPictures[0], itemPictures[4]);
  EXPECT_TRUE(pictures == itemPictures) << "each item shows its type's picture";
  EXPECT_EQ(statusAfterButton, "");
  EXPECT_EQ(choiceAfterCancel, -1);
  EXPECT_EQ(choiceAfterFinish, 6);
  EXPECT_EQ(stored9, -1);
  const std::vector<std::string> wizards(window.log.begin(), window.log.end());
  EXPECT_EQ(std::count(wizards.begin(), wizards.end(), "wizard 4"), 1);
  EXPECT_EQ(std::count(wizards.begin(), wizards.end(), "wizard 6"), 3);
  EXPECT_EQ(std::count(wizards.begin(), wizards.end(), "wizard -1"), 1);
}

TEST_F(MainDialogExport, AProjectsFirstExportOfEachTypeProposesTheSequencesFormatAndLaterOnesDoNot) {
  struct Seen {
    bool proposed, found;
    int width, height;
    double rate;
  };
  struct Step {
    int command;  // the pop-up's: 2750 video file, 2756 3D file
    bool finish;
  };
  std::vector<Seen> seen;
  // One window's exports, each wizard finished or cancelled.
  auto run = [&](const std::string& project, std::vector<Step> steps) {
    ExportDialog window;
    RunWith(window, [&](ExportDialog& w) {
      Fill(w, 1);
      QMProject& document = *w.GetData().GetProject();
      if (!project.empty()) {
        document.SetProjectFilePath(project.c_str());
        document.SetProjectName(project.c_str());
      }
      for (const Step& step : steps) {
        w.wizard = [&w, &seen, step](LVideoExportSettings& settings, int) {
          Seen s{w.ProposesSequenceFormat(), false, 0, 0, 0};
          s.found = w.GetSequenceFormat(w, s.width, s.height, s.rate);
          seen.push_back(s);
          snprintf(settings.Stereoscopic.Preset, sizeof settings.Stereoscopic.Preset, "%s", "Widescreen TV");
          return step.finish;
        };
        w.CmExportVideo(step.command, "");
      }
    });
  };
  // The first wizard is cancelled: no export was made.
  run("", {{2750, false}, {2750, true}, {2750, true}, {2756, true}, {2756, true}});
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_TRUE(seen[0].proposed);
  EXPECT_TRUE(seen[1].proposed);
  EXPECT_FALSE(seen[2].proposed);
  EXPECT_TRUE(seen[3].proposed) << "the project's first 3D file";
  EXPECT_FALSE(seen[4].proposed);
  // The pattern's own size and rate.
  for (const Seen& s : seen) {
    EXPECT_TRUE(s.found);
    EXPECT_EQ(s.width, 320);
    EXPECT_EQ(s.height, 240);
    EXPECT_DOUBLE_EQ(s.rate, 25);
  }
  // A project file remembers its exports for the next time it is open; another does not.
  const std::string trip = dir.file("trip.qmj"), walk = dir.file("walk.qmj");
  seen.clear();
  run(trip, {{2750, true}});
  run(trip, {{2750, true}, {2756, true}});
  run(walk, {{2750, true}});
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_TRUE(seen[0].proposed);
  EXPECT_FALSE(seen[1].proposed);
  EXPECT_TRUE(seen[2].proposed);
  EXPECT_TRUE(seen[3].proposed);
}

TEST_F(MainDialogExport, SaveAsStoresTheCustomPresetOfItsExtension) {
  ASSERT_TRUE(qmtest::RequireTool("python3"));
  ExportDialog window;
  bool asf = true, xyz = true;
  RunWith(window, [&](ExportDialog& w) {
    Fill(w, 1);
    asf = w.CmExportVideo(1950, dir.file("clip.asf").c_str());
    xyz = w.CmExportVideo(1950, dir.file("clip.xyz").c_str());
  });
  EXPECT_FALSE(asf);  // the wizard was cancelled
  EXPECT_FALSE(xyz);
  EXPECT_EQ(window.log, (std::vector<std::string>{"wizard 2", "Error: Failed to create your movie."}));
  char preset[260] = {}, path[4096] = {};
  LUserSettingGetText("ExportDialog", "Computer_Preset", "", preset, sizeof preset);
  LUserSettingGetText("ExportDialog", "Computer_FilePath", "", path, sizeof path);
  EXPECT_STREQ(preset, "Custom");
  EXPECT_EQ(std::string(path), dir.file("clip.asf"));
  const qmtest::ToolResult fields = qmtest::RunTool(
      {"python3", "-c",
       "import glob,os,sys,urllib.parse\n"
       "files=[f for v in ('HOME','XDG_DATA_HOME','XDG_CONFIG_HOME') "
       "for f in glob.glob(os.environ[v]+'/**/ComputerPresets/Custom.dat',recursive=True)]\n"
       "d=dict(urllib.parse.parse_qsl(open(files[0]).read().strip(),keep_blank_values=True))\n"
       "print(d.get('Type'),d.get('WindowsMedia_Format'))"});
  EXPECT_EQ(fields.out, "1 1\n") << fields.err;
}

// The whole road of a computer file: the queued job writes the file with the preset's
// codecs and size, its sound faded at the end, the progress in the status bar meanwhile.
TEST_F(MainDialogExport, AVideoFileIsQueuedWrittenAndFollowedInTheStatusBar) {
  for (const char* tool : {"ffprobe", "ffmpeg", "sox"})
    ASSERT_TRUE(qmtest::RequireTool(tool));
  ExportDialog window;
  window.realQueue = true;
  const std::string out = dir.file("out.mp4");
  window.wizard = [&](LVideoExportSettings& settings, int) {
    snprintf(settings.Computer.FilePath, sizeof settings.Computer.FilePath, "%s", out.c_str());
    snprintf(settings.Computer.Preset, sizeof settings.Computer.Preset, "%s", "Widescreen TV");
    return true;
  };
  bool queued = false, exportingAfter = true, progressSeen = false, cleared = false;
  std::string state, midway;
  RunWith(window, [&](ExportDialog& w) {
    Fill(w, 3);
    SetPreview(1024, 576);
    queued = w.CmExportVideo(1950, "");
    exportingAfter = w.IsExporting();
    platform::ui::test::RunMainLoopUntil(
        [&] {
          const int bar = w.GetPart(2).progressBar->GetValue();
          if (std::string(w.GetPart(1).text) == "Exporting Videos: " && bar > 0 && bar < 90 &&
              !progressSeen) {
            progressSeen = true;
            midway = w.GetPart(3).text;
            QImage shot = platform::ui::NativeWidget(w.GetWindowRef())->grab().toImage();
            shot.save(QString::fromStdString(qmtest::ArtifactsFolder() +
                                             "/export_progress_status_bar.png"));
          }
          return progressSeen && !w.GetExportQueue().IsStillProcessing();
        },
        90000);
    platform::ui::test::RunMainLoopUntil([&] { return w.GetPart(1).text[0] == '\0'; }, 5000);
    cleared = w.GetPart(1).text[0] == '\0';
    platform::ui::test::RunMainLoopUntil([] { return false; }, 300);
    QImage done = platform::ui::NativeWidget(w.GetWindowRef())->grab().toImage();
    done.save(QString::fromStdString(qmtest::ArtifactsFolder() + "/export_done_status_bar.png"));
    char text[100] = {};
    LUserSettingGetText("ExportDialog", "LastExportState", "", text, sizeof text);
    state = text;
  });
  EXPECT_TRUE(queued);
  EXPECT_FALSE(exportingAfter);
  EXPECT_EQ(window.log, (std::vector<std::string>{"wizard 2", "sound wait"}));  // no message after queueing
  EXPECT_TRUE(progressSeen) << "the bar moved on the way";
  EXPECT_NE(midway.find("% Complete"), std::string::npos) << midway;
  EXPECT_TRUE(cleared);
  EXPECT_EQ(state.size(), 64u);
  EXPECT_EQ(mediatest::ProbeStream(out, "v:0", "codec_name"), "h264");
  EXPECT_EQ(mediatest::ProbeStream(out, "a:0", "codec_name"), "aac");
  EXPECT_EQ(mediatest::ProbeStream(out, "v:0", "width") + "x" + mediatest::ProbeStream(out, "v:0", "height"),
            "1024x576");
  // 3 s at the preset's 29.97 fps; the run's last frame may stand one frame more.
  EXPECT_NEAR(std::atof(mediatest::ProbeStream(out, "v:0", "duration").c_str()), 3.0, 2 / 29.97);
  // The last 100 ms of sound against the rest, by sox's RMS amplitude: the fade's gain
  // falls to -20 dB along the last half second, about -14 dB over its last 100 ms.
  const std::string wav = dir.file("sound.wav");
  ASSERT_EQ(qmtest::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-i", out, "-vn", "-y", wav}).exitCode, 0);
  std::string reports;
  auto rms = [&](const std::vector<std::string>& trim) {
    std::vector<std::string> argv = {"sox", wav, "-n"};
    argv.insert(argv.end(), trim.begin(), trim.end());
    argv.push_back("stat");
    const std::string report = qmtest::RunTool(argv).err;
    reports += report;
    const size_t at = report.find("RMS     amplitude:");
    return at == std::string::npos ? 0.0 : std::atof(report.c_str() + at + 18);
  };
  const double soundLength = std::atof(mediatest::ProbeStream(out, "a:0", "duration").c_str());
  const double rest = rms({"trim", "0", std::to_string(soundLength - 0.6)});
  const double last = rms({"trim", std::to_string(soundLength - 0.1)});
  ASSERT_GT(rest, 0) << reports;
  EXPECT_LE(20 * std::log10(last / rest), -12) << last << " " << rest;
}

// The status bar follows the queue's run as the progress windows do: its percentage and,
// from the first whole per cent on, the time it still needs; the bar at the queue's progress.
TEST_F(MainDialogExport, TheStatusBarShowsTheRunningJobsPercentageAndTimeLeft) {
  ExportDialog window;
  struct Shown {
    std::string text;
    int bar;
    bool barVisible;
  };
  std::vector<Shown> shown;
  RunWith(window, [&](ExportDialog& w) {
    QMQueueItemBase job;
    LVideoExportSettings settings;
    settings.Type = kLExportComputerFile;
    snprintf(settings.Computer.FilePath, sizeof settings.Computer.FilePath, "%s", "/tmp/movie.mp4");
    w.GetExportQueueWindow().QueueItemAdded(job.handle, settings, LVideoOutputSettings());
    auto notify = [&](int64_t clock, int32_t kind, double progress) {
      w.clock = clock;
      QMProcessQueueNotificationData record;
      record.kind = kind;
      record.item = &job;
      if (kind == QMProcessQueueNotificationData::kCustomData) {
        auto* report = new QMQueueItemNotifyCustomDataExport;
        report->progress = progress;
        record.customData = report;
      }
      w.EvExportQueueNotifyData(record);
      const LStatusBarPart& bar = w.GetPart(2);
      shown.push_back(
          {w.GetPart(3).text, bar.progressBar->GetValue(), bar.progressBar->IsVisible()});
    };
    notify(1000, QMProcessQueueNotificationData::kStarted, 0);
    notify(1004, QMProcessQueueNotificationData::kCustomData, 0.0);  // the clock starts at 0 %
    notify(1034, QMProcessQueueNotificationData::kCustomData, 0.25);
    notify(1064, QMProcessQueueNotificationData::kCustomData, 0.5);
    notify(1066, QMProcessQueueNotificationData::kCustomData, 0.5);  // no creep by 2 s
    notify(1214, QMProcessQueueNotificationData::kCustomData, 0.8);
    QImage shot = platform::ui::NativeWidget(w.GetWindowRef())->grab().toImage();
    shot.copy(0, shot.height() - 40, shot.width(), 40)
        .save(QString::fromStdString(qmtest::ArtifactsFolder() +
                                     "/export_progress_status_bar_time_left.png"));
  });
  const std::vector<std::pair<std::string, int>> expected = {
      {"0% Complete", 0},
      {"0% Complete", 0},
      {"25% Complete, Estimated Time Remaining: 00:01:30", 25},
      {"50% Complete, Estimated Time Remaining: 00:01:00", 50},
      {"50% Complete, Estimated Time Remaining: 00:01:00", 50},
      {"80% Complete, Estimated Time Remaining: 00:00:52", 80},
  };
  ASSERT_EQ(shown.size(), expected.size());
  for (size_t i = 0; i < shown.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(shown[i].text, expected[i].first);
    EXPECT_EQ(shown[i].bar, expected[i].second);
    EXPECT_TRUE(shown[i].barVisible);
  }
}

// A second export after a finished one: the queue window's caption, its entry and the status
// bar's bar and text give the one figure of the job that runs, not a mean with the old one.
TEST_F(MainDialogExport, AnExportAfterAFinishedOneShowsOneFigureEverywhere) {
  ExportDialog window;
  std::string caption, entry, text;
  int bar = -1;
  RunWith(window, [&](ExportDialog& w) {
    QMQueueItemBase first, second;
    LVideoExportSettings settings;
    settings.Type = kLExportComputerFile;
    snprintf(settings.Computer.FilePath, sizeof settings.Computer.FilePath, "%s", "/tmp/movie.mp4");
    auto notify = [&](QMQueueItemBase& job, int32_t kind, double progress) {
      QMProcessQueueNotificationData record;
      record.kind = kind;
      record.item = &job;
      if (kind == QMProcessQueueNotificationData::kCustomData) {
        auto* report = new QMQueueItemNotifyCustomDataExport;
        report->progress = progress;
        record.customData = report;
      }
      w.EvExportQueueNotifyData(record);
    };
    QMExportQueueDialog& queue = w.GetExportQueueWindow();
    queue.QueueItemAdded(first.handle, settings, LVideoOutputSettings());
    notify(first, QMProcessQueueNotificationData::kStarted, 0);
    notify(first, QMProcessQueueNotificationData::kCustomData, 0.6);
    queue.QueueItemFinished(first.handle, kLProcessCompleted);  // as the finished report does, without freeing
    w.UpdateExportStatusBarProgress();
    queue.QueueItemAdded(second.handle, settings, LVideoOutputSettings());
    notify(second, QMProcessQueueNotificationData::kStarted, 0);
    notify(second, QMProcessQueueNotificationData::kCustomData, 0.168);
    char title[260] = {};
    queue.GetCaption(title, sizeof title);
    caption = title;
    entry = queue.GetContainer().FindItem(second.handle)->GetStateText();
    text = w.GetPart(3).text;
    bar = w.GetPart(2).progressBar->GetValue();
  });
  EXPECT_EQ(caption, "Export Queue - 16%");
  EXPECT_EQ(entry, ", 16% Complete");
  EXPECT_EQ(text.substr(0, 12), "16% Complete") << text;
  EXPECT_EQ(bar, 16);
}

// A queued upload that completed: its entry says so in the upload's own words, and with
// the queue window hidden so does an alert, as a foreground upload does ("Complete" alone).
TEST_F(MainDialogExport, AQueuedUploadEndsWithTheUploadsOwnWords) {
  for (bool hidden : {true, false}) {
    SCOPED_TRACE(hidden ? "hidden" : "shown");
    ExportDialog window;
    std::string entry;
    RunWith(window, [&](ExportDialog& w) {
      LVideoExportSettings settings;
      settings.Type = kLExportYouTube;
      snprintf(settings.Upload.Youtube.Title, sizeof settings.Upload.Youtube.Title, "%s", "Holiday");
      LVideoOutputSettings output;
      LVideoExportProcessData job(LVideoSource(), LSoundSource(), settings, output);
      auto* item = new QMQueueItemExport(w.Engine(), w.GetExportQueue(), *w.GetData().GetProject(),
                                         QMExportProcessData(w.Engine(), *w.GetData().GetProject(), job));
      const uint32_t handle = item->handle;
      w.GetExportQueueWindow().QueueItemAdded(handle, settings, output);
      if (hidden)
        w.GetExportQueueWindow().Hide();
      else
        w.GetExportQueueWindow().Show();
      QMProcessQueueNotificationData record;
      record.item = item;
      record.kind = QMProcessQueueNotificationData::kStarted;
      w.EvExportQueueNotifyData(record);
      record.kind = QMProcessQueueNotificationData::kFinished;
      record.result = kLProcessCompleted;
      w.EvExportQueueNotifyData(record);  // takes the item
      entry = w.GetExportQueueWindow().GetContainer().FindItem(handle)->GetStateText();
    });
    EXPECT_EQ(entry, "Your movie has been successfully uploaded.");
    EXPECT_EQ(window.log, hidden ? std::vector<std::string>{"Qumara Video Editor: Your movie has been successfully uploaded."}
                                 : std::vector<std::string>{});
  }
}

// A render that cannot be written whole (the file size limit) leaves the user's old file
// as it was. With the queue window hidden an alert names the file and the reason (the size
// limit); shown, the window's entry says it.
TEST_F(MainDialogExport, AFailedExportLeavesTheOldFileByteForByteAndIsToldOfWhereNobodySeesIt) {
  ASSERT_TRUE(qmtest::RequireTool("cmp"));
  const std::string out = dir.file("out.mp4"), copy = dir.file("before.mp4");
  for (const std::string& path : {out, copy}) {
    std::ofstream file(path, std::ios::binary);
    for (int i = 0; i < 4096; ++i)
      file << "old movie " << i << "\n";
  }
  const std::string reason = "The file grew larger than its drive can hold in one file:\n" + out +
                             "\n\nDrives formatted as FAT32 hold at most 4 GB a file: choose another drive, a "
                             "lower bitrate or a shorter export.";
  const std::string alert = "Error: Failed to create your movie.\n" + out + "\n\n" + reason;
  struct Case {
    const char* what;
    bool hidden;
    std::vector<std::string> log;
  };
  const Case cases[] = {
      {"queue window hidden", true, {"wizard 2", "sound wait", alert}},
      {"queue window shown", false, {"wizard 2", "sound wait"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExportDialog window;
    window.realQueue = true;
    window.wizard = [&](LVideoExportSettings& settings, int) {
      snprintf(settings.Computer.FilePath, sizeof settings.Computer.FilePath, "%s", out.c_str());
      snprintf(settings.Computer.Preset, sizeof settings.Computer.Preset, "%s", "HD 720p");
      return true;
    };
    bool queued = false, idle = false;
    std::string entry;
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    RunWith(window, [&](ExportDialog& w) {
      Fill(w, 2);
      SetPreview(1280, 720);
      signal(SIGXFSZ, SIG_IGN);
      rlimit limit = before;
      limit.rlim_cur = 200 * 1024;
      setrlimit(RLIMIT_FSIZE, &limit);
      queued = w.CmExportVideo(1950, "");
      if (c.hidden) w.GetExportQueueWindow().Hide();
      idle = platform::ui::test::RunMainLoopUntil(
          [&] { return !w.GetExportQueue().IsStillProcessing(); }, 90000);
      platform::ui::test::RunMainLoopUntil([] { return false; }, 200);
      setrlimit(RLIMIT_FSIZE, &before);
      signal(SIGXFSZ, SIG_DFL);
      for (const auto& item : w.GetExportQueueWindow().GetContainer().GetItems())
        entry = item->GetStateText();
    });
    EXPECT_TRUE(queued);
    EXPECT_TRUE(idle);
    EXPECT_EQ(window.log, c.log);
    EXPECT_EQ(entry, "Failed: " + reason);
    EXPECT_EQ(qmtest::RunTool({"cmp", out, copy}).exitCode, 0);
    EXPECT_EQ(exporttest::Listing(dir.path()),
              (std::vector<std::string>{"before.mp4", "out.mp4", "pattern.nut", "tone.wav"}));
  }
}

// As the user does it: a file added to the project, placed on the sequence by the preview's
// Place and exported; the job reads the clip through the engine the file was imported into.
TEST_F(MainDialogExport, AnAddedAndPlacedClipIsExportedThroughTheWindowsOwnEngine) {
  for (const char* tool : {"ffprobe", "ffmpeg"})
    ASSERT_TRUE(qmtest::RequireTool(tool));
  const std::string clip = dir.file("clip.mp4"), out = dir.file("out.mp4");
  const qmtest::ToolResult made = qmtest::RunTool(
      {"ffmpeg", "-nostdin", "-v", "error", "-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25", "-f", "lavfi", "-i",
       "sine=frequency=440:sample_rate=48000", "-t", "3", "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac",
       "-y", clip});
  ASSERT_EQ(made.exitCode, 0) << made.err;
  ExportDialog window;
  window.realQueue = window.ownEngine = true;
  window.wizard = [&](LVideoExportSettings& settings, int) {
    snprintf(settings.Computer.FilePath, sizeof settings.Computer.FilePath, "%s", out.c_str());
    snprintf(settings.Computer.Preset, sizeof settings.Computer.Preset, "%s", "Widescreen TV");
    return true;
  };
  bool placed = false, queued = false, idle = false;
  RunWith(window, [&](ExportDialog& w) {
    SetPreview(1024, 576);
    w.AddFiles({clip});
    // On the tracks as Place puts them: the video and its linked sound, both from 0.
    QMProject& project = *w.GetData().GetProject();
    QMSequence& sequence = *project.GetSequence();
    for (const QMClip& one : project.GetCurrentData()->clips) {
      if (one.GetType() == kQMClipVideo || one.GetType() == kQMClipSound)
        sequence.AddClipToTrack(one, sequence.GetTrackAtIndex(0, one.GetType() == kQMClipSound ? kQMTrackAudio
                                                                                               : kQMTrackVideo, true),
                                0);
    }
    sequence.UpdateDuration(true);
    placed = sequence.GetDuration(true) > 0;
    if (!placed)
      return;
    queued = w.CmExportVideo(1950, "");
    idle = platform::ui::test::RunMainLoopUntil([&] { return !w.GetExportQueue().IsStillProcessing(); }, 90000);
  });
  ASSERT_TRUE(placed);
  EXPECT_TRUE(queued);
  EXPECT_TRUE(idle);
  EXPECT_EQ(mediatest::ProbeStream(out, "v:0", "codec_name"), "h264");
  EXPECT_EQ(mediatest::ProbeStream(out, "a:0", "codec_name"), "aac");
  EXPECT_NEAR(std::atof(mediatest::ProbeStream(out, "v:0", "duration").c_str()), 3.0, 2 / 29.97);
}

// Black and silent until 1 s, then white with a tone: in the AVI (H.264 and MP3 through the
// LAME bridge) and the RealMedia file (RealAudio 14.4) that the window's own queue writes,
// the sound starts with the picture as ffmpeg places both. Neither keeps times of its own
// for the sound, which starts with the file, so an encoder's delay is heard unless cut:
// leaving out 25 ms of sound on top of the writer's own cut of the MP3 delay put it 25 ms
// early, and RealAudio's one frame of delay put it 20 ms late.
TEST_F(MainDialogExport, SoundWithoutTimesStartsWithItsPicture) {
  for (const char* tool : {"ffprobe", "ffmpeg"})
    ASSERT_TRUE(qmtest::RequireTool(tool));
  LComponentSetBundlesComponentsFolderForTesting(QM_LAMEBRIDGE_FOLDER);
  const std::string clip = dir.file("onset.mov");
  const qmtest::ToolResult made = qmtest::RunTool(
      {"ffmpeg", "-nostdin", "-v", "error", "-f", "lavfi", "-i",
       "color=black:size=320x240:rate=25:duration=3,drawbox=c=white:t=fill:enable='gte(t,1)'", "-f", "lavfi", "-i",
       "sine=frequency=440:sample_rate=48000:duration=3,volume=0:enable='lt(t,1)'", "-ac", "2", "-c:v", "libx264",
       "-pix_fmt", "yuv420p", "-c:a", "pcm_s16le", "-shortest", "-y", clip});
  ASSERT_EQ(made.exitCode, 0) << made.err;
  struct Case {
    int type;
    const char* extension;
    const char* sound;
  };
  for (const Case& c : {Case{kLOutputTypeAVI, ".avi", "mp3"}, Case{kLOutputTypeRM, ".rm", "ra_144"}}) {
    SCOPED_TRACE(c.extension);
    const std::string out = dir.file(std::string("out") + c.extension);
    SavePreset("Test", 320, 240, c.type);
    LVideoOutputSettings output(c.type, "VideoOutput");
    ASSERT_TRUE(LCodecPresetsList("ComputerPresets").LoadPreset("Test", output));
    output.AVI.FFMPEG.Type = 2;  // H.264, as the AVI preset of the panel writes
    LCodecPresetsList("ComputerPresets").SavePreset("Test", output);
    ExportDialog window;
    window.realQueue = window.ownEngine = true;
    window.wizard = [&](LVideoExportSettings& settings, int) {
      snprintf(settings.Computer.FilePath, sizeof settings.Computer.FilePath, "%s", out.c_str());
      snprintf(settings.Computer.Preset, sizeof settings.Computer.Preset, "%s", "Test");
      return true;
    };
    bool queued = false, idle = false;
    RunWith(window, [&](ExportDialog& w) {
      SetPreview(320, 240);
      w.AddFiles({clip});
      QMProject& project = *w.GetData().GetProject();
      QMSequence& sequence = *project.GetSequence();
      for (const QMClip& one : project.GetCurrentData()->clips) {
        if (one.GetType() == kQMClipVideo || one.GetType() == kQMClipSound)
          sequence.AddClipToTrack(
              one, sequence.GetTrackAtIndex(0, one.GetType() == kQMClipSound ? kQMTrackAudio : kQMTrackVideo, true),
              0);
      }
      sequence.UpdateDuration(true);
      queued = w.CmExportVideo(1950, "");
      idle = platform::ui::test::RunMainLoopUntil([&] { return !w.GetExportQueue().IsStillProcessing(); }, 90000);
    });
    ASSERT_TRUE(queued);
    ASSERT_TRUE(idle);
    ASSERT_EQ(mediatest::ProbeStream(out, "a:0", "codec_name"), c.sound);
    const qmtest::ToolResult grey = qmtest::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-i", out, "-map", "0:v:0",
                                                     "-vf", "scale=1:1,format=gray", "-f", "rawvideo", "-"});
    double picture = -1;
    for (size_t k = 0; k < grey.out.size() && picture < 0; ++k)
      if (static_cast<unsigned char>(grey.out[k]) > 128) picture = k / 25.0;
    const double sound = SoundOnset(out);
    // RealMedia's sound packets all carry the time 0 (ffmpeg's own writer's too), which a
    // raw sample writer would complain of: the file's whole decode is what must be clean.
    EXPECT_EQ(qmtest::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-i", out, "-f", "null", "-"}).err, "");
    ASSERT_GE(picture, 0);
    ASSERT_GE(sound, 0);
    EXPECT_NEAR(sound, picture, 0.010) << "sound at " << sound << " s, picture at " << picture << " s";
  }
}

// Two numbered 30 fps clips end to end, exported through the window's own engine to PAL DV
// (25 fps, another size: the decoders read at another rate and scaled) and then to FLV at
// the clips' own size and rate, and to FLV alone: each FLV frame shows the clip frame due
// at its time, from the first one, and the sound, silent until 1 s, starts with frame 30.
// An FLV export after a DV one once showed the first clip a frame late.
TEST_F(MainDialogExport, AnFLVAfterADVExportShowsEachFrameAtItsTime) {
  for (const char* tool : {"ffprobe", "ffmpeg"})
    ASSERT_TRUE(qmtest::RequireTool(tool));
  const int width = 640, height = 360, seconds = 3, frames = 30 * seconds;
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  // The second clip's numbers start at 1000, so that a frame of either clip tells itself.
  const std::string clips[] = {dir.file("first.mp4"), dir.file("second.mp4")};
  for (int c = 0; c < 2; ++c)
    ASSERT_TRUE(mediatest::MakeMedia(
        clips[c], {"-f", "lavfi", "-i",
                   "nullsrc=size=" + size + ":rate=30:duration=" + std::to_string(seconds) +
                       ",geq=lum='if(bitand(floor((N+" + std::to_string(1000 * c) +
                       ")/pow(2,floor(X*16/W))),1),235,16)':cb=128:cr=128",
                   "-f", "lavfi", "-i",
                   "sine=frequency=440:sample_rate=48000:duration=" + std::to_string(seconds) +
                       ",volume=0:enable='lt(t,1)'",
                   "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac", "-ac", "2",
                   "-shortest"}));
  auto preset = [&](const char* key, int type, int w, int h, double rate) {
    LVideoOutputSettings output(type, "VideoOutput");
    output.EditOutput.Resize = true;
    output.EditOutput.Width = w;
    output.EditOutput.Height = h;
    output.EditOutput.Framerate = rate;
    if (type == kLOutputTypeDV) output.DV.PAL = true;
    LCodecPresetsList("ComputerPresets").SavePreset(key, output);
  };
  preset("DV", kLOutputTypeDV, 720, 576, 25);
  preset("FLV", kLOutputTypeFLV, width, height, 30);
  const std::string dv = dir.file("out.dv"), flv = dir.file("out.flv");
  for (bool afterDV : {true, false}) {
    SCOPED_TRACE(afterDV ? "after DV" : "alone");
    std::filesystem::remove(flv);
    ExportDialog window;
    window.realQueue = window.ownEngine = true;
    bool placed = false, queued = true, idle = false;
    RunWith(window, [&](ExportDialog& w) {
      SetPreview(width, height);
      w.AddFiles({clips[0], clips[1]});
      QMProject& project = *w.GetData().GetProject();
      QMSequence& sequence = *project.GetSequence();
      int count = 0;
      for (const QMClip& one : project.GetCurrentData()->clips) {
        if (one.GetType() != kQMClipVideo && one.GetType() != kQMClipSound) continue;
        const int offset = std::strstr(one.GetName(), "second") ? seconds * 1000 : 0;
        count += sequence.AddClipToTrack(
                     one, sequence.GetTrackAtIndex(0, one.GetType() == kQMClipSound ? kQMTrackAudio : kQMTrackVideo,
                                                   true),
                     offset) != 0;
      }
      sequence.UpdateDuration(true);
      placed = count == 4;
      if (!placed) return;
      LVideoExportSettings toDV = Settings(kLExportComputerFile, "DV", dv);
      LVideoExportSettings toFLV = Settings(kLExportComputerFile, "FLV", flv);
      if (afterDV) queued = w.ExportVideo(toDV);
      queued = w.ExportVideo(toFLV) && queued;
      idle = platform::ui::test::RunMainLoopUntil([&] { return !w.GetExportQueue().IsStillProcessing(); }, 300000);
    });
    ASSERT_TRUE(placed);
    ASSERT_TRUE(queued);
    ASSERT_TRUE(idle);
    if (afterDV) {
      EXPECT_EQ(mediatest::ProbeStream(dv, "v:0", "codec_name"), "dvvideo");
    }
    ASSERT_EQ(mediatest::ProbeStream(flv, "v:0", "codec_name"), "h264");
    const std::vector<int> numbers = mediatest::ReadFrameNumbers(flv);
    ASSERT_EQ(numbers.size(), size_t(2 * frames));
    // Each frame a thirtieth of a second after the one before, showing the clip frame due.
    const std::vector<int> times = mediatest::ProbeFrameTimes(flv);
    ASSERT_EQ(times.size(), numbers.size());
    std::string wrong;
    for (int k = 0; k < 2 * frames && wrong.size() < 400; ++k) {
      const int due = k < frames ? k : 1000 + k - frames;
      if (numbers[size_t(k)] != due || std::abs(times[size_t(k)] - times[0] - k * 1000 / 30.0) > 1)
        wrong += " " + std::to_string(k) + ":" + std::to_string(numbers[size_t(k)]) + "@" +
                 std::to_string(times[size_t(k)] - times[0]);
    }
    EXPECT_EQ(wrong, "") << "frame:shown@ms";
    // The sound, silent until 1 s, starts with frame 30 as a player places both.
    const double picture = std::atof(exporttest::ProbeFormat(flv, "start_time").c_str()) + times[30] / 1000.0;
    const double sound = std::atof(mediatest::ProbeStream(flv, "a:0", "start_time").c_str()) + SoundOnset(flv);
    EXPECT_NEAR(sound, picture, 0.010) << "sound at " << sound << " s, picture at " << picture << " s";
  }
}

// A 1 s sequence exported as an image sequence runs to its end: its 25 pictures and a
// sound file of 48000 frames as soxi counts them (it was 1 ms short).
TEST_F(MainDialogExport, AnExportRunsToTheSequencesEnd) {
  for (const char* tool : {"ffmpeg", "soxi"})
    ASSERT_TRUE(qmtest::RequireTool(tool));
  ExportDialog window;
  window.realQueue = true;
  const std::string folder = dir.file("frames");
  ASSERT_TRUE(std::filesystem::create_directory(folder));
  bool queued = false, idle = false;
  RunWith(window, [&](ExportDialog& w) {
    Fill(w, 1);
    SetPreview(320, 240);
    LVideoExportSettings settings = Settings(kLExportImageSequence, "Test", folder);
    snprintf(settings.ImageSequence.FilePath, sizeof settings.ImageSequence.FilePath, "%s", folder.c_str());
    settings.ImageSequence.Width = 320;
    settings.ImageSequence.Height = 240;
    queued = w.ExportVideo(settings);
    idle = platform::ui::test::RunMainLoopUntil([&] { return !w.GetExportQueue().IsStillProcessing(); }, 90000);
  });
  ASSERT_TRUE(queued);
  ASSERT_TRUE(idle);
  int pictures = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) pictures += entry.path().filename() != "sound.wav";
  EXPECT_GE(pictures, 25);
  const qmtest::ToolResult frames = qmtest::RunTool({"soxi", "-s", folder + "/sound.wav"});
  EXPECT_EQ(frames.out, "48000\n") << frames.err;
}

// A list that lacks the built-in presets gets them, also when Save As put its "Custom" there
// first; a list that has them is left as it is.
TEST_F(MainDialogExport, TheBuiltInPresetsAreMadeWhereTheirListLacksThem) {
  for (const char* list : {"ComputerPresets", "PortablePresets"})
    std::filesystem::remove_all(LCodecPresetsList(list).GetFolder());
  SavePreset("Custom", 640, 360);
  ExportDialog window;
  window.CreateDefaultExportPresets();
  LVideoOutputSettings output(kLOutputTypeNone, "VideoOutput");
  ASSERT_TRUE(LCodecPresetsList("ComputerPresets").LoadPreset("Widescreen TV", output));
  EXPECT_EQ(output.EditOutput.Width, 1024);
  EXPECT_TRUE(LCodecPresetsList("PortablePresets").LoadPreset("PSP", output));
  ASSERT_TRUE(LCodecPresetsList("ComputerPresets").LoadPreset("Custom", output));
  EXPECT_EQ(output.EditOutput.Width, 640);

  const std::string file = std::string(LCodecPresetsList("ComputerPresets").GetFolder()) + "/TV%20PAL.dat";
  const auto before = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  std::filesystem::last_write_time(file, before);
  window.CreateDefaultExportPresets();
  EXPECT_EQ(std::filesystem::last_write_time(file), before);
}

namespace {

// Luma PSNR of two pictures of the same size, in dB; 0 when they differ in size or are empty.
double LumaPSNR(const std::string& a, const std::string& b) {
  if (a.empty() || a.size() != b.size()) return 0;
  double sum = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    const double d = double(uint8_t(a[i])) - double(uint8_t(b[i]));
    sum += d * d;
  }
  return sum == 0 ? 99 : 10 * std::log10(255.0 * 255.0 * double(a.size()) / sum);
}

// Whole rows of a luma picture darker than any of the bars: those of a letterbox.
int BlackRows(const std::string& luma, int width) {
  int rows = 0;
  for (size_t top = 0; width > 0 && top + size_t(width) <= luma.size(); top += size_t(width)) {
    double sum = 0;
    for (int x = 0; x < width; ++x) sum += uint8_t(luma[top + size_t(x)]);
    rows += sum / width < 20;
  }
  return rows;
}

// A frame of a file as ffmpeg shows it: decoded, filtered, in luma.
std::string ShownLuma(const std::string& path, const std::string& filters) {
  return qmtest::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-i", path, "-vf", "select=eq(n\\,5)," + filters,
                          "-frames:v", "1", "-pix_fmt", "gray", "-f", "rawvideo", "-"})
      .out;
}

}  // namespace

// A 16:9 sequence of colour bars (softened, so that the scalers' ways with a hard edge
// weigh less than where the picture is) exported with Crop Edges to outputs whose pixels are not
// square: each file says the sample and display aspect of its kind, and its picture,
// scaled to that display size, is ffmpeg's own crop and scale of the source, with no bars.
TEST_F(MainDialogExport, OutputsOfPixelsNotSquareAreCroppedToTheAspectTheyAreShownAt) {
  for (const char* tool : {"ffprobe", "ffmpeg"})
    ASSERT_TRUE(qmtest::RequireTool(tool));
  const exporttest::Media media{dir.file("bars.nut"), dir.file("tone.wav")};
  ASSERT_TRUE(mediatest::MakeMedia(media.video, {"-f", "lavfi", "-i", "smptehdbars=size=640x360:rate=30:duration=1,gblur=sigma=1.5",
                                                 "-c:v", "rawvideo", "-pix_fmt", "yuv420p"}));
  ASSERT_TRUE(mediatest::MakeMedia(media.sound, mediatest::Join({mediatest::Tone(48000, 1), {"-ac", "2"}})));
  CreateDefaultPortablePresets("PortablePresets");
  struct Case {
    const char* name;
    int outputType;
    bool phone;  // the phone preset, else a video file of that type and size
    int width, height;
    bool pal, wide;
    const char* sar;
    const char* dar;
    int shownWidth, shownHeight;
    const char* crop;  // of the 640 x 360 source, before ffmpeg's scale to the shown size
    std::vector<std::string> log;
  };
  const std::vector<std::string> asked = {"Aspect Ratio Conflict"}, plain = {};
  const Case cases[] = {
      {"DV NTSC 4:3", kLOutputTypeDV, false, 720, 480, false, false, "8:9", "4:3", 640, 480, "crop=480:360", asked},
      {"DV PAL 4:3", kLOutputTypeDV, false, 720, 576, true, false, "16:15", "4:3", 768, 576, "crop=480:360", asked},
      {"DV NTSC 16:9", kLOutputTypeDV, false, 720, 480, false, true, "32:27", "16:9", 853, 480, "null", plain},
      {"phone 3GP", kLOutputType3GP, true, 352, 288, false, false, "12:11", "4:3", 384, 288, "crop=480:360", asked},
      // As the file panel leaves it: resized to H.263's own size.
      {"3GP file", kLOutputType3GP, false, 176, 144, false, false, "12:11", "4:3", 192, 144, "crop=480:360", asked},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExportDialog window;
    window.realQueue = true;
    const std::string out = dir.file(c.outputType == kLOutputTypeDV ? "out.dv" : "out.3gp");
    std::filesystem::remove(out);
    LVideoExportSettings settings = Settings(kLExportComputerFile, "Test", out);
    if (!c.phone) {
      LVideoOutputSettings output(c.outputType, "VideoOutput");
      output.EditOutput.Resize = true;
      output.EditOutput.Width = c.width;
      output.EditOutput.Height = c.height;
      output.DV.PAL = c.pal;
      output.DV.WideScreen = c.wide;
      output.ThreeGP.VideoCodec = 5;
      output.ThreeGP.Width = c.width;
      output.ThreeGP.Height = c.height;
      LCodecPresetsList("ComputerPresets").SavePreset("Test", output);
    } else {
      settings.Type = kLExportPortableFile;
      snprintf(settings.Portable.Preset, sizeof settings.Portable.Preset, "%s", "Mobile Phone");
      snprintf(settings.Portable.FilePath, sizeof settings.Portable.FilePath, "%s", out.c_str());
    }
    bool queued = false, idle = false;
    RunWith(window, [&](ExportDialog& w) {
      QMSequence& sequence = *w.GetData().GetProject()->GetSequence();
      for (int type : {kQMTrackVideo, kQMTrackAudio}) sequence.GetTrackAtIndex(0, type, true);
      exporttest::FillProject(*w.GetData().GetProject(), media, 1000);
      sequence.UpdateDuration(true);
      SetPreview(1024, 576);
      w.answers = {1};  // Crop Edges
      queued = w.ExportVideo(settings);
      idle = platform::ui::test::RunMainLoopUntil([&] { return !w.GetExportQueue().IsStillProcessing(); }, 90000);
    });
    ASSERT_TRUE(queued);
    ASSERT_TRUE(idle);
    EXPECT_EQ(window.log, c.log);
    ASSERT_TRUE(std::filesystem::exists(out));
    EXPECT_EQ(mediatest::ProbeStream(out, "v:0", "width") + "x" + mediatest::ProbeStream(out, "v:0", "height"),
              std::to_string(c.width) + "x" + std::to_string(c.height));
    EXPECT_EQ(mediatest::ProbeStream(out, "v:0", "sample_aspect_ratio"), c.sar);
    EXPECT_EQ(mediatest::ProbeStream(out, "v:0", "display_aspect_ratio"), c.dar);
    const std::string size = std::to_string(c.shownWidth) + ":" + std::to_string(c.shownHeight);
    const std::string shown = ShownLuma(out, "scale=" + size + ",setsar=1");
    const std::string wanted = ShownLuma(media.video, std::string(c.crop) + ",scale=" + size + ",setsar=1");
    ASSERT_EQ(shown.size(), size_t(c.shownWidth) * c.shownHeight);
    EXPECT_EQ(BlackRows(shown, c.shownWidth), 0);
    const double psnr = LumaPSNR(shown, wanted);
    EXPECT_GE(psnr, 30.0);
    std::printf("%s: SAR %s DAR %s, black rows %d, PSNR %.1f dB\n", c.name,
                mediatest::ProbeStream(out, "v:0", "sample_aspect_ratio").c_str(),
                mediatest::ProbeStream(out, "v:0", "display_aspect_ratio").c_str(), BlackRows(shown, c.shownWidth),
                psnr);
  }
}

// Numbered pictures, silent until 1 s and then a tone, exported to 3D files of both
// layouts, the 2D clip turned 3D (the export's default) or not: each eye's half of every
// frame read back by ffmpeg. The left eye, the picture itself, shows frame k at k's time,
// so the tone starts with picture 25; the right eye, made from the picture before where the
// clip is turned 3D, follows a frame behind and starts with the first. The 3D pair once
// began with the clip's second picture, shown at the first one's time.
TEST_F(MainDialogExport, The3DFilesEyesShowEachPictureAtItsTimeAndTheSoundStartsWithIt) {
  for (const char* tool : {"ffprobe", "ffmpeg"})
    ASSERT_TRUE(qmtest::RequireTool(tool));
  const exporttest::Media media{dir.file("numbered.nut"), dir.file("onset.wav")};
  ASSERT_TRUE(mediatest::MakeMedia(
      media.video, mediatest::Join({mediatest::NumberedFrames("320x180", "25", 2),
                                    {"-c:v", "rawvideo", "-pix_fmt", "yuv420p"}})));
  ASSERT_TRUE(mediatest::MakeMedia(
      media.sound, {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=2,volume=0:enable='lt(t,1)'",
                    "-ac", "2"}));
  struct Case {
    int layout;  // 3 side by side, 5 over and under: the left eye first
    bool convert;
    const char* leftEye;
    const char* rightEye;
  };
  const Case cases[] = {
      {3, true, "crop=iw/2:ih:0:0", "crop=iw/2:ih:iw/2:0"},
      {5, true, "crop=iw:ih/2:0:0", "crop=iw:ih/2:0:ih/2"},
      {3, false, "crop=iw/2:ih:0:0", "crop=iw/2:ih:iw/2:0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "layout " << c.layout << (c.convert ? ", 2D made 3D" : ""));
    ExportDialog window;
    window.realQueue = true;
    const std::string out = dir.file("out3d.mp4");
    std::filesystem::remove(out);
    SavePreset("Test", 320, 180);
    LVideoExportSettings settings = Settings(kLExportStereoscopicFile, "Test", out);
    settings.Stereoscopic.StereoFormat = c.layout;
    settings.Stereoscopic.ConvertTo3D = c.convert;
    bool queued = false, idle = false;
    RunWith(window, [&](ExportDialog& w) {
      QMSequence& sequence = *w.GetData().GetProject()->GetSequence();
      for (int type : {kQMTrackVideo, kQMTrackAudio}) sequence.GetTrackAtIndex(0, type, true);
      exporttest::FillProject(*w.GetData().GetProject(), media, 2000);
      sequence.UpdateDuration(true);
      SetPreview(320, 180);
      queued = w.ExportVideo(settings);
      idle = platform::ui::test::RunMainLoopUntil([&] { return !w.GetExportQueue().IsStillProcessing(); }, 90000);
    });
    QMStereoFormat::Convert2DToPseudo3D(false);
    ASSERT_TRUE(queued);
    ASSERT_TRUE(idle);
    ASSERT_TRUE(std::filesystem::exists(out));
    const std::vector<int> times = mediatest::ProbeFrameTimes(out);
    const std::vector<int> left = mediatest::ReadFrameNumbers(out, c.leftEye);
    const std::vector<int> right = mediatest::ReadFrameNumbers(out, c.rightEye);
    ASSERT_EQ(times.size(), 50u);
    ASSERT_EQ(left.size(), 50u);
    ASSERT_EQ(right.size(), 50u);
    for (int k = 0; k < 50; ++k) {
      EXPECT_EQ(times[size_t(k)], 40 * k) << "frame " << k;
      EXPECT_EQ(left[size_t(k)], k) << "left eye, frame " << k;
      EXPECT_EQ(right[size_t(k)], c.convert ? std::max(k - 1, 0) : k) << "right eye, frame " << k;
    }
    // The sound from the file's start, as the picture's times are.
    const double start = std::atof(mediatest::ProbeStream(out, "a:0", "start_time").c_str()) -
                         std::atof(exporttest::ProbeFormat(out, "start_time").c_str());
    const double sound = start + SoundOnset(out);
    const auto shown = std::find(left.begin(), left.end(), 25);
    ASSERT_NE(shown, left.end());
    EXPECT_NEAR(sound, times[size_t(shown - left.begin())] / 1000.0, 0.010) << "sound at " << sound << " s";
  }
}

// Numbered 30 fps pictures, silent until 1 s and then a tone, exported with each portable
// preset at 29.97: the sound starts with the frame due at 1 s (within 10 ms, as a player
// places both), whatever the preset's writer.
TEST_F(MainDialogExport, PortablePresetsStartTheSoundWithItsPicture) {
  for (const char* tool : {"ffprobe", "ffmpeg"})
    ASSERT_TRUE(qmtest::RequireTool(tool));
  const exporttest::Media media{dir.file("numbered.nut"), dir.file("onset.wav")};
  ASSERT_TRUE(mediatest::MakeMedia(
      media.video, mediatest::Join({mediatest::NumberedFrames("320x240", "30", 2),
                                    {"-c:v", "rawvideo", "-pix_fmt", "yuv420p"}})));
  ASSERT_TRUE(mediatest::MakeMedia(
      media.sound, {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=2,volume=0:enable='lt(t,1)'",
                    "-ac", "2"}));
  CreateDefaultPortablePresets("PortablePresets");
  for (const char* preset : {"PSP", "iPod Classic", "iPhone 4 / iPad"}) {
    SCOPED_TRACE(preset);
    ExportDialog window;
    window.realQueue = true;
    const std::string out = dir.file("portable.mp4");
    std::filesystem::remove(out);
    LVideoExportSettings settings = Settings(kLExportPortableFile, "", out);
    snprintf(settings.Portable.Preset, sizeof settings.Portable.Preset, "%s", preset);
    snprintf(settings.Portable.FilePath, sizeof settings.Portable.FilePath, "%s", out.c_str());
    bool queued = false, idle = false;
    RunWith(window, [&](ExportDialog& w) {
      QMSequence& sequence = *w.GetData().GetProject()->GetSequence();
      for (int type : {kQMTrackVideo, kQMTrackAudio}) sequence.GetTrackAtIndex(0, type, true);
      exporttest::FillProject(*w.GetData().GetProject(), media, 2000);
      sequence.UpdateDuration(true);
      SetPreview(320, 240);
      queued = w.ExportVideo(settings);
      idle = platform::ui::test::RunMainLoopUntil([&] { return !w.GetExportQueue().IsStillProcessing(); }, 90000);
    });
    ASSERT_TRUE(queued);
    ASSERT_TRUE(idle);
    ASSERT_TRUE(std::filesystem::exists(out));
    const double fileStart = std::atof(exporttest::ProbeFormat(out, "start_time").c_str());
    const std::vector<int> times = mediatest::ProbeFrameTimes(out);
    const std::vector<int> numbers = mediatest::ReadFrameNumbers(out);
    const double start = std::atof(mediatest::ProbeStream(out, "a:0", "start_time").c_str()) - fileStart;
    const double sound = start + SoundOnset(out);
    const auto shown = std::find_if(numbers.begin(), numbers.end(), [](int n) { return n >= 30; });
    ASSERT_NE(shown, numbers.end());
    ASSERT_LT(size_t(shown - numbers.begin()), times.size());
    // The picture can change only on a frame: the first one due at or after 1 s.
    const double due = std::ceil(30000.0 / 1001 - 1e-6) * 1001 / 30000, picture = times[size_t(shown - numbers.begin())] / 1000.0;
    std::printf("%s: sound %.4f picture %.4f (audio start %.4f)\n", preset, sound, picture, start);
    EXPECT_NEAR(sound - picture, 1.0 - due, 0.010) << "sound at " << sound << " s, picture at " << picture << " s";
  }
}

// A 2 s sequence of numbered pictures at 25 and at 30 fps exported as an image sequence,
// whose rate is 30: one picture per frame of that rate, each the clip frame due, none twice
// at the end (clips of another rate went through at their own, and the last one twice).
TEST_F(MainDialogExport, AnImageSequenceHoldsEachFrameOnce) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  for (const char* rate : {"25", "30"}) {
    SCOPED_TRACE(rate);
    const exporttest::Media media{dir.file(std::string("numbered") + rate + ".nut"), dir.file("tone.wav")};
    ASSERT_TRUE(mediatest::MakeMedia(media.video, mediatest::Join({mediatest::NumberedFrames("320x240", rate, 2),
                                                                   {"-c:v", "rawvideo", "-pix_fmt", "yuv420p"}})));
    ASSERT_TRUE(mediatest::MakeMedia(media.sound, mediatest::Join({mediatest::Tone(48000, 2), {"-ac", "2"}})));
    ExportDialog window;
    window.realQueue = true;
    const std::string folder = dir.file(std::string("frames") + rate);
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    bool queued = false, idle = false;
    RunWith(window, [&](ExportDialog& w) {
      QMSequence& sequence = *w.GetData().GetProject()->GetSequence();
      for (int type : {kQMTrackVideo, kQMTrackAudio}) sequence.GetTrackAtIndex(0, type, true);
      exporttest::FillProject(*w.GetData().GetProject(), media, 2000);
      sequence.UpdateDuration(true);
      SetPreview(320, 240);
      LVideoExportSettings settings = Settings(kLExportImageSequence, "Test", folder);
      snprintf(settings.ImageSequence.FilePath, sizeof settings.ImageSequence.FilePath, "%s", folder.c_str());
      settings.ImageSequence.Format = 1;
      settings.ImageSequence.Width = 320;
      settings.ImageSequence.Height = 240;
      queued = w.ExportVideo(settings);
      idle = platform::ui::test::RunMainLoopUntil([&] { return !w.GetExportQueue().IsStillProcessing(); }, 90000);
    });
    ASSERT_TRUE(queued);
    ASSERT_TRUE(idle);
    std::vector<std::string> pictures;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      if (entry.path().extension() == ".png") pictures.push_back(entry.path().filename());
    std::sort(pictures.begin(), pictures.end());
    ASSERT_EQ(pictures.size(), 60u);  // 30 a second, as image sequences are written
    // Picture k at k / 30 s shows the clip's frame due then.
    const int clipRate = std::atoi(rate);
    std::vector<int> due(60);
    for (int k = 0; k < 60; ++k) due[size_t(k)] = int(k * clipRate / 30.0 + 1e-6);
    EXPECT_EQ(mediatest::ReadFrameNumbers(folder + "/%06d.png"), due);
  }
}

namespace {

// Where the keyboard focus is, for a message: the widget's class and the control's id.
std::string FocusName() {
  QWidget* focus = QApplication::focusWidget();
  if (focus == nullptr) return "nothing";
  platform::ui::View* view = platform::ui::ViewAtOrAbove(focus);
  return std::string(focus->metaObject()->className()) + " " +
         std::to_string(view != nullptr ? LWindow::_GetControlID(view) : 0);
}

// The middle of the panel, clicked as the user does.
void ClickPanel(LWindow& panel) {
  QWidget* widget = platform::ui::NativeWidget(panel.GetRootControl());
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
  platform::ui::test::RunPendingEvents();
}

// A key where the desktop sends it: to the focus, or to the window when nothing has it.
void Type(LWindow& window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWidget* focus = QApplication::focusWidget();
  QTest::keyClick(focus != nullptr ? focus : platform::ui::NativeWidget(window.GetWindowRef()), key, modifiers);
  platform::ui::test::RunPendingEvents();
}

// The bar's first menu, opened by a click on its title as the user does; null when it did
// not open.
QMenu* OpenFirstMenu(LWindow& window) {
  QMenuBar* bar = platform::ui::NativeWidget(window.GetWindowRef())->findChild<QMenuBar*>();
  if (bar == nullptr || bar->actions().isEmpty()) return nullptr;
  QAction* title = bar->actions().front();
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(title).center());
  QMenu* menu = title->menu();
  return platform::ui::test::RunMainLoopUntil([&] { return menu->isVisible(); }, 5000) ? menu : nullptr;
}

// The placed clips are not saved at the end: the question takes its second answer.
class UnsavedExportDialog : public ExportDialog {
public:
  int Ask(const char*, const char*, const char*, const char*, const char*) override { return 2; }
};

}  // namespace

// Ctrl+B opens the wizard wherever the user is: right after the clips were placed from the
// bins by their keys, after a click into the timeline, the bins or either preview, and
// after a menu of the bar was opened and closed (the bar kept the focus it took for its
// keys when nothing had it before, and took the shortcuts).
TEST_F(MainDialogExport, CtrlBOpensTheWizardWhereverTheUserIs) {
  const exporttest::Media media = exporttest::MakeMedia(dir, 2);
  UnsavedExportDialog window;
  std::vector<std::string> missed;
  int tries = 0;
  RunWith(window, [&](ExportDialog& w) {
    auto wizards = [&w] { return std::count(w.log.begin(), w.log.end(), std::string("wizard -1")); };
    auto ctrlB = [&](const std::string& where) {
      ++tries;
      const auto before = wizards();
      const std::string focus = FocusName();
      Type(w, Qt::Key_B, Qt::ControlModifier);
      if (!platform::ui::test::RunMainLoopUntil([&] { return wizards() > before; }, 5000))
        missed.push_back(where + " (focus: " + focus + ")");
    };
    w.AddFiles({media.video});
    platform::ui::test::RunPendingEvents();
    ClickPanel(*w.GetBins());
    Type(w, Qt::Key_A, Qt::ControlModifier);
    Type(w, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_GT(w.GetData().GetProject()->GetSequence()->GetDuration(true), 0) << "nothing placed";
    ctrlB("right after placing");
    ClickPanel(w.GetSequenceViews());
    ctrlB("timeline");
    ClickPanel(*w.GetBins());
    ctrlB("bins");
    ClickPanel(*w.GetClipPreview());
    ctrlB("clip preview");
    ClickPanel(*w.GetSequencePreview());
    ctrlB("sequence preview");

    w.GetWindowRef()->ClearFocus();
    QMenu* menu = OpenFirstMenu(w);
    ASSERT_NE(menu, nullptr);
    QTest::keyClick(menu, Qt::Key_Escape);
    platform::ui::test::RunPendingEvents();
    ctrlB("a menu closed by Escape, its title still lit");
    Type(w, Qt::Key_Escape);
    ctrlB("a menu closed by Escape, the bar left by Escape");
    ASSERT_NE(menu = OpenFirstMenu(w), nullptr);
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Escape);
    Type(w, Qt::Key_Escape);
    ctrlB("a menu walked and closed");
    ClickPanel(w.GetSequenceViews());
    ctrlB("a click into the timeline after the menus");
  });
  EXPECT_EQ(missed, std::vector<std::string>{});
  EXPECT_EQ(tries, 9);
}
