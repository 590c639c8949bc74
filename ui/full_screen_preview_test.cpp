// The full-screen preview over a project with ffmpeg's patterns: the format "Auto" plays at,
// the resolution choice and its setting, the ranges Play plays, the keys and full screen.
#include "ui/full_screen_preview.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "engine/cache_manager.h"
#include "engine/engine.h"
#include "engine/engine_source_services.h"
#include "engine/preview_cache_test_support.h"
#include "engine/preview_queue.h"
#include "engine/video_index_import.h"
#include "llib/media/media_test_support.h"
#include "llib/sys/product_preferences.h"
#include "llib/sys/settings_store.h"
#include "llib/sys/user_setting_values.h"
#include "llib/unix/file.h"
#include "llib/unix/process_interface_void.h"
#include "platform/sys/preferences_domain.h"
#include "project/clip_sound.h"
#include "project/clip_video.h"
#include "project/media_import.h"
#include "project/project.h"
#include "project/project_test_support.h"
#include "project/sequence.h"
#include "testsupport/test_support.h"
// After the library's headers: Qt's "slots" would otherwise stand for nothing in them.
#include <QColor>
#include <QImage>
#include <QWidget>

#include "llib/gui/test_control_window.h"
#include "platform/ui/native_widgets.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"

namespace {

namespace ui = platform::ui;
using qmtest::Later;

using Dialog = QMFullScreenPreviewDlg;

struct Detection {
  bool answers = false;
  bool cancelled = false;
  int width = 0, height = 0;
  double rate = 0;
};

// The sequence's detection as the test says, and the dialog's commands at hand.
class TestDialog : public Dialog {
public:
  using Dialog::Command;
  using Dialog::Dialog;
  Detection detection;
  std::function<void(TestDialog&)> onRun;

protected:
  bool DetectSequenceFormat(const QMSequence&, int& width, int& height, double& rate, bool& cancelled) override {
    cancelled = detection.cancelled;
    if (!detection.answers) return false;
    width = detection.width, height = detection.height, rate = detection.rate;
    return true;
  }
  void InitDialog() override {
    Dialog::InitDialog();
    if (onRun) Later([this] { onRun(*this); });
  }
};

bool Until(const std::function<bool()>& done, int ms) {
  for (auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms); !done();) {
    if (std::chrono::steady_clock::now() > end) return false;
    ui::test::RunPendingEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

class FullScreenPreviewTest : public qmtest::ModalWindowTest {
protected:
  static void SetUpTestSuite() {
    if (!qmtest::RequireTool("ffmpeg")) return;
    media_ = new qmtest::TempDir;
    const std::vector<std::string> h264 = {"-c:v", "libx264", "-pix_fmt", "yuv420p", "-g", "25"};
    mediatest::MakeMedia(media_->file("wide.mp4"), mediatest::Join({mediatest::Pattern("1440x1080", "25", 1), h264}));
    mediatest::MakeMedia(media_->file("small.mp4"), mediatest::Join({mediatest::Pattern("320x240", "25", 6), h264}));
  }
  static void TearDownTestSuite() {
    delete media_;
    media_ = nullptr;
  }
  void SetUp() override {
    if (media_ == nullptr) GTEST_SKIP() << "no ffmpeg";
    ModalWindowTest::SetUp();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(LFile::CreateFolderTree(dir_.file("cache").c_str()));
    services_.SetCacheManager(&cache_);
    QMSetPreviewResolution(1024, 576);
    ASSERT_TRUE(host_.Open(900, 700));
    wide_ = &Video("wide.mp4", 1000);
    small_ = &Video("small.mp4", 6000);
  }
  void TearDown() override {
    if (media_ == nullptr) return;
    host_.DestroyCommon();
    ModalWindowTest::TearDown();
  }
  QMClipVideo& Video(const char* name, int length) {
    LVideoFileIndex index;
    LFilePathBuffer path;
    std::snprintf(path, sizeof path, "%s", media_->file(name).c_str());
    LProcessInterfaceVoid process;
    EXPECT_EQ(ProcessBuildVideoIndex(process, index, cache_, path), kLProcessCompleted);
    QMClipVideo& clip = qmtest::AddMedia<QMClipVideo>(project_, length, name);
    clip.SetFilePath(path);
    return clip;
  }
  // Runs the dialog of the clip with the steps; false when it ended without being shown.
  bool Run(TestDialog& dialog, std::function<void(TestDialog&)> steps) {
    bool shown = false;
    dialog.onRun = [&shown, steps](TestDialog& d) {
      shown = true;
      steps(d);
    };
    qmtest::ModalWatchdog watchdog(dialog, 60000);
    dialog.Open(host_);
    return shown;
  }

  static qmtest::TempDir* media_;
  qmtest::TempDir dir_;
  QMCacheManager cache_{dir_.file("cache").c_str(), dir_.file("cache.cmdt").c_str()};
  QMEngineSourceServices services_;
  QMProject project_;
  qmtest::RecordingWindow host_;
  QMClipVideo* wide_ = nullptr;
  QMClipVideo* small_ = nullptr;
};

qmtest::TempDir* FullScreenPreviewTest::media_ = nullptr;

TEST_F(FullScreenPreviewTest, AutoPlaysAtTheDetectedFormatFittedToThePreviewShape) {
  QMSequence& sequence = *project_.AddSequence();
  struct Case {
    const char* what;
    uint32_t clip;
    Detection detection;
    int previewWidth, previewHeight;
    bool previewable;
    int width, height;
    double rate;
    bool checkerboard;
  };
  const Case cases[] = {
      {"a 4:3 video, 16:9 preview", wide_->handle, {}, 1024, 576, true, 1920, 1080, 25.0, true},
      {"a 4:3 video, 4:3 preview", wide_->handle, {}, 640, 480, true, 1440, 1080, 25.0, true},
      {"a sequence, detected", sequence.handle, {true, false, 1280, 720, 25.0}, 1024, 576, true, 1280, 720, 25.0, false},
      {"a sequence, nothing detected", sequence.handle, {}, 1024, 576, true, 1024, 576, QMGetPreviewFPS(), false},
      {"a sequence, detection cancelled", sequence.handle, {false, true}, 1024, 576, false, 0, 0, 0, false},
      {"a clip the project lacks", 987654, {}, 1024, 576, false, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QMSetPreviewResolution(c.previewWidth, c.previewHeight);
    TestDialog dialog(c.clip, project_, services_, 0, -1, -1);
    dialog.detection = c.detection;
    ASSERT_EQ(dialog.DetectDefaultFormat(), c.previewable);
    if (!c.previewable) {
      EXPECT_FALSE(Run(dialog, [](TestDialog& d) { d.Close(kLCommandCancel); })) << "ended before it was shown";
      continue;
    }
    const LVideoFormat& f = dialog.GetDetectedFormat();
    EXPECT_EQ(f.imageFormat.width, c.width);
    EXPECT_EQ(f.imageFormat.height, c.height);
    EXPECT_DOUBLE_EQ(f.frameRate, c.rate);
    EXPECT_EQ(dialog.IsShowingCheckerboard(), c.checkerboard);
  }
  // A sound clip cannot be previewed here.
  QMClipSound& tone = qmtest::AddMedia<QMClipSound>(project_, 2000, "tone");
  TestDialog sound(tone.handle, project_, services_, 0, -1, -1);
  EXPECT_FALSE(Run(sound, [](TestDialog& d) { d.Close(kLCommandCancel); }));
}

TEST_F(FullScreenPreviewTest, ThePullDownNamesEachSizeWithItsReducedRatio) {
  const char* expected[] = {"320x240 (4:3)",    "512x288 (16:9)",   "640x480 (4:3)",     "854x480 (427:240)",
                            "768x576 (4:3)",    "1024x768 (4:3)",   "1280x720 (16:9)",   "1920x1080 (16:9)",
                            "2560x1440 (16:9)", "3840x2160 (16:9)"};
  TestDialog dialog(small_->handle, project_, services_, 0, -1, -1);
  std::vector<std::string> listed;
  std::string playTip, seekTip;
  EXPECT_TRUE(Run(dialog, [&](TestDialog& d) {
    char text[260];
    for (int i = 0; i < d.PDLGetCount(Dialog::kResolution); ++i) {
      d.PDLGetText(Dialog::kResolution, i, text);
      listed.emplace_back(text);
    }
    LWindow::GetToolText(d.FindControlHandle(Dialog::kPlay), text);
    playTip = text;
    LWindow::GetToolText(d.FindControlHandle(Dialog::kSeekStart), text);
    seekTip = text;
    d.Close(kLCommandCancel);
  }));
  ASSERT_EQ(listed.size(), 11u) << "the separator is no item";
  EXPECT_EQ(listed[0], "Auto");
  for (int i = 0; i < 10; ++i) EXPECT_EQ(listed[size_t(i) + 1], expected[i]);
  EXPECT_EQ(playTip, "Play (Space)");
  EXPECT_EQ(seekTip, "Seek to start (Home)");
}

TEST_F(FullScreenPreviewTest, Choosing640x480WhilePlayingPlaysOnThereAndIsRememberedForTheNextRun) {
  TestDialog dialog(small_->handle, project_, services_, 0, -1, -1);
  int before = -1, restartedAt = -1, end = -1;
  bool playingAfter = false;
  LVideoFormat after;
  EXPECT_TRUE(Run(dialog, [&](TestDialog& d) {
    if (!Until([&] { return d.IsPlaying() && d.GetRuler().GetPosition() >= 600; }, 20000)) {
      ADD_FAILURE() << "no playback";
      return d.Close(kLCommandCancel);
    }
    before = d.GetRuler().GetPosition();
    d.PDLSetCurSel(Dialog::kResolution, 3);  // "640x480 (4:3)"
    d.Command(Dialog::kResolution, 0);
    playingAfter = Until([&] { return d.IsPlaying(); }, 10000);
    after = d.GetPlayingFormat();
    d.GetLastPlayRange(restartedAt, end);
    d.Close(kLCommandCancel);
  }));
  EXPECT_TRUE(playingAfter);
  EXPECT_EQ(after.imageFormat.width, 640);
  EXPECT_EQ(after.imageFormat.height, 480);
  EXPECT_DOUBLE_EQ(after.frameRate, 30.0);
  EXPECT_GE(restartedAt, before);
  EXPECT_LT(restartedAt, before + 500);
  EXPECT_EQ(end, 6000);

  // The settings file as another program reads it.
  ASSERT_TRUE(LSettingsSynchronize());
  const std::string file =
      platform::sys::PreferencesDomain::DefaultFolder() + "/com.orvanelabs.qumara";
  qmtest::ToolResult stored = qmtest::RunTool(
      {"python3", "-c",
       "import sys\nfor line in open(sys.argv[1], encoding='utf-8'):\n"
       "    k, _, v = line.rstrip('\\n').partition('\\t')\n"
       "    if k.lower() == 'fullscreenpreview/resolution': print(v)\n",
       file});
  EXPECT_EQ(stored.out, "3\n") << stored.err;
  TestDialog next(small_->handle, project_, services_, 0, -1, -1);
  EXPECT_EQ(next.GetResolutionIndex(), 3);
  EXPECT_TRUE(next.DetectDefaultFormat());

  // A stored index outside the list reads as "Auto".
  for (int bad : {-1, 11, 99}) {
    LUserSettingSet<int>(Dialog::kSection, "Resolution", bad);
    TestDialog odd(small_->handle, project_, services_, 0, -1, -1);
    EXPECT_EQ(odd.GetResolutionIndex(), 0) << bad;
  }
}

TEST_F(FullScreenPreviewTest, PlayChoosesItsRangeFromTheCursorAndTheMarks) {
  struct Case {
    const char* what;
    int p, in, out;
    int start, end;
  };
  constexpr int L = 6000, nearEnd = 5950;
  const Case cases[] = {
      {"before the in point", 500, 1000, 4000, 500, L}, {"between the marks", 2000, 1000, 4000, 2000, 4000},
      {"on the out point", 4000, 1000, 4000, 1000, 4000}, {"after the out point", 4500, 1000, 4000, 4500, L},
      {"at the very end", L, 0, L, 0, L},                  {"within the last pixels", 5960, 1000, 4000, 0, L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int start = -1, end = -1;
    QMFullScreenPreviewPlayRange(c.p, L, c.in, c.out, nearEnd, start, end);
    EXPECT_EQ(start, c.start);
    EXPECT_EQ(end, c.end);
  }
  // The dialog opens playing; on the out point it plays in..out, and Home does nothing
  // meanwhile; Space pauses.
  TestDialog dialog(small_->handle, project_, services_, 3000, 1000, 3000);
  int start = -1, end = -1, homeWhilePlaying = -1;
  bool pausedBySpace = false;
  EXPECT_TRUE(Run(dialog, [&](TestDialog& d) {
    if (!Until([&] { return d.IsPlaying() && d.GetRuler().GetPosition() > 1100; }, 20000)) {
      ADD_FAILURE() << "no playback";
      return d.Close(kLCommandCancel);
    }
    d.GetLastPlayRange(start, end);
    qmtest::PressKey(d, Qt::Key_Home);
    homeWhilePlaying = d.GetRuler().GetPosition();
    qmtest::PressKey(d, Qt::Key_Space);
    pausedBySpace = Until([&] { return !d.IsPlaying(); }, 5000);
    d.Close(kLCommandCancel);
  }));
  EXPECT_EQ(start, 1000);
  EXPECT_EQ(end, 3000);
  EXPECT_GT(homeWhilePlaying, 1000);
  EXPECT_TRUE(pausedBySpace);
}

TEST_F(FullScreenPreviewTest, EscapeLeavesFullScreenThenClosesAndADoubleClickOnThePictureToggles) {
  TestDialog dialog(small_->handle, project_, services_, 0, -1, -1);
  bool coveredAfterButton = false, onlyPicture = false, backAfterEscape = false, coveredAfterDoubleClick = false,
       backAfterDoubleClick = false, openAfterFirstEscape = false;
  EXPECT_TRUE(Run(dialog, [&](TestDialog& d) {
    ui::Window* window = d.GetWindowRef();
    const ui::Rect before = window->GetContentBounds();
    const ui::Rect screen = ui::GetScreenBoundsForFrame(window->GetStructureBounds());
    qmtest::ClickControl(d, Dialog::kFullScreen);
    ui::test::RunPendingEvents();
    coveredAfterButton = window->GetContentBounds() == screen && d.IsInFullScreen();
    onlyPicture = d.IsControlVisible(Dialog::kVideo) && !d.IsControlVisible(Dialog::kRuler) &&
                  !d.IsControlVisible(Dialog::kPlay) && !d.IsControlVisible(Dialog::kClose);
    qmtest::PressKey(d, Qt::Key_Escape);
    ui::test::RunPendingEvents();
    backAfterEscape = window->GetContentBounds() == before && !d.IsInFullScreen() && d.IsControlVisible(Dialog::kPlay);
    openAfterFirstEscape = d.IsWindowValid();

    QWidget* picture = qmtest::ControlWidget(d, Dialog::kVideo);
    QTest::mouseDClick(picture, Qt::LeftButton, Qt::NoModifier, picture->rect().center());
    ui::test::RunPendingEvents();
    coveredAfterDoubleClick = d.IsInFullScreen() && window->GetContentBounds() == screen;
    picture = qmtest::ControlWidget(d, Dialog::kVideo);
    QTest::mouseDClick(picture, Qt::LeftButton, Qt::NoModifier, picture->rect().center());
    ui::test::RunPendingEvents();
    backAfterDoubleClick = !d.IsInFullScreen() && window->GetContentBounds() == before;
    qmtest::PressKey(d, Qt::Key_Escape);
  }));
  EXPECT_TRUE(coveredAfterButton);
  EXPECT_TRUE(onlyPicture);
  EXPECT_TRUE(backAfterEscape);
  EXPECT_TRUE(openAfterFirstEscape);
  EXPECT_TRUE(coveredAfterDoubleClick);
  EXPECT_TRUE(backAfterDoubleClick);
  EXPECT_FALSE(dialog.IsWindowValid()) << "the second Escape closes it";
}

// The window plays the sequence from the preview cache that the background renders made
// for the docked preview, as that one does: while it plays the rendered clip, the cache's
// files are held open for reading (the exclusive probe of the cache clearing fails), and
// the picture is the clip's.
TEST_F(FullScreenPreviewTest, ASequencePlaysFromThePreviewCacheAsTheDockedPreviewDoes) {
  const std::string red = dir_.file("red.mp4");
  ASSERT_TRUE(mediatest::MakeMedia(red, {"-f", "lavfi", "-i", "color=c=red:size=320x240:rate=25:duration=3",
                                         "-c:v", "libx264", "-pix_fmt", "yuv420p", "-g", "25"}));
  ASSERT_TRUE(LFile::CreateFolderTree(dir_.file("engine-cache").c_str()));
  qmtest::DroppedEngineReports window;
  QMEngine engine(window, QMEngineQueueFactory{}, dir_.file("engine-cache").c_str(), dir_.file("engine.cmdt").c_str());
  // Imported as the program imports it, with its index in the engine's cache.
  LProcessInterfaceVoid process;
  QMProcessAddMediaFile add(project_, engine, red.c_str(), 0, 0, 0);
  ASSERT_EQ(Process(process, add), kLProcessCompleted);
  const QMClip* clip = project_.GetProjectClip(add.lastAdded);
  ASSERT_NE(clip, nullptr);
  QMSequence& sequence = *project_.AddSequence();
  const uint32_t placed = sequence.AddClipToTrack(*clip, sequence.GetTrackAtIndex(0, kQMTrackVideo, true), 0);
  sequence.UpdateDuration(true);

  ASSERT_TRUE(qmtest::RenderPreviewCache(engine, project_, placed));
  // The render's entries, as the job names them.
  const QMQueueItemPreview render(&engine, project_, placed, -1, -1);
  QMCacheID id;
  QMCacheManager::GetCacheID(render.clipState, kQMCacheTypeVideo, id);
  QMCacheFileList files;
  engine.GetCacheManager().GetCacheFiles(id, files, false);
  ASSERT_FALSE(files.IsEmpty());
  const std::string data = files.GetFirst()->dataFilePath.GetString();
  auto heldByAReader = [&data] {
    const int fd = open(data.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0;
    close(fd);
    return held;
  };
  ASSERT_FALSE(heldByAReader());

  // At "Auto", of the preview's shape, and at 640x480, of another, which plays live.
  for (const auto& [resolution, fromCache] : {std::pair{0, true}, std::pair{3, false}}) {
    SCOPED_TRACE(resolution);
    LUserSettingSet<int>(Dialog::kSection, "Resolution", resolution);
    TestDialog dialog(sequence.handle, project_, engine.sourceServices, 0, -1, -1);
    dialog.detection = {true, false, 320, 240, 25.0};
    bool held = false;
    QColor shown;
    EXPECT_TRUE(Run(dialog, [&](TestDialog& d) {
      Until(
          [&] {
            held = held || heldByAReader();
            return d.GetShownPosition() >= 400 && (held || !fromCache);
          },
          10000);
      d.CmPlayPause();
      ui::test::RunPendingEvents();
      QWidget* picture = qmtest::ControlWidget(d, Dialog::kVideo);
      shown = picture->grab().toImage().pixelColor(picture->rect().center());
      d.Close(kLCommandCancel);
    }));
    EXPECT_EQ(held, fromCache);
    EXPECT_GT(shown.red(), 180) << shown.name().toStdString();
    EXPECT_LT(shown.green(), 90) << shown.name().toStdString();
  }
}

}  // namespace
