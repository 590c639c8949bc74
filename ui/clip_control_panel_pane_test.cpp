// The control panel under a real preview pane: a test pattern with a tone played, paused,
// sent to its end and start and stepped by clicks on the panel, and a sound clip playing
// through the waveform's source.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/cache_manager.h"
#include "engine/engine_source_services.h"
#include "engine/video_index_import.h"
#include "llib/media/media_test_support.h"
#include "llib/media/wave_test_support.h"
#include "llib/unix/file.h"
#include "llib/unix/process_interface_void.h"
#include "project/clip_sound.h"
#include "project/clip_video.h"
#include "project/project.h"
#include "project/project_test_support.h"
#include "testsupport/test_support.h"
#include "ui/clip_preview_cached.h"
#include "ui/peak_file_test_support.h"
// After the library's headers: Qt's "slots" would otherwise stand for nothing in them.
#include "llib/gui/test_control_window.h"
#include "ui/test_dialog_support.h"

namespace {

namespace ui = platform::ui;
using P = QMClipControlPanel;

// The pane's answers to the panel's transport commands, as its command table gives them.
class CommandedPane : public QMClipPreviewCached {
public:
  using QMClipPreviewCached::QMClipPreviewCached;
  void Command(int command, int notification) override {
    const int at = GetRuler().GetPosition();
    switch (command) {
      case P::kPlay: CmPlayPause(); break;
      case P::kGoStart: vrcnNewPosition(0); break;
      case P::kGoEnd: vrcnNewPosition(GetRuler().GetEnd()); break;
      case P::kPreviousFrame: vrcnNewPosition(std::max(0, at - 40)); break;
      case P::kNextFrame: vrcnNewPosition(std::min(GetRuler().GetEnd(), at + 40)); break;
      default: QMClipPreviewCached::Command(command, notification);
    }
    commands.push_back(command);
    EnableControls();
  }
  std::vector<int> commands;
};

class Host : public qmtest::RecordingWindow, public LInterWinMessageHandler {
public:
  void Listen() {
    for (int id : {4045, 4072}) HandleInterWinMessage(*this, id);
  }
  void EvInterWinMessage(int id, intptr_t a, intptr_t) override {
    heard.push_back(id);
    if (id == 4045) *reinterpret_cast<bool*>(a) = false;
  }
  std::vector<int> heard;
};

class ControlPanelPaneTest : public testing::Test {
protected:
  static void SetUpTestSuite() {
    if (!qmtest::RequireTool("ffmpeg")) return;
    media_ = new qmtest::TempDir;
    mediatest::MakeMedia(media_->file("pattern.mp4"),
                         mediatest::Join({mediatest::Pattern("320x240", "25", 5), mediatest::Tone(48000, 5),
                                          {"-c:v", "libx264", "-pix_fmt", "yuv420p", "-g", "25", "-c:a", "aac"}}));
  }
  static void TearDownTestSuite() {
    delete media_;
    media_ = nullptr;
  }
  void SetUp() override {
    if (media_ == nullptr) GTEST_SKIP() << "no ffmpeg";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ui::test::EnsureGuiApplication();
    ASSERT_TRUE(LFile::CreateFolderTree(dir_.file("cache").c_str()));
    services_.SetCacheManager(&cache_);
    ASSERT_TRUE(host_.Open(800, 600));
    host_.Listen();
    LVideoFileIndex index;
    LFilePathBuffer path;
    std::snprintf(path, sizeof path, "%s", media_->file("pattern.mp4").c_str());
    LProcessInterfaceVoid process;
    ASSERT_EQ(ProcessBuildVideoIndex(process, index, cache_, path), kLProcessCompleted);
    // The tone's decoded sound stands in the cache.
    const std::string decoded = dir_.file("decoded.wav");
    ASSERT_EQ(std::system(("ffmpeg -nostdin -y -v error -i " + media_->file("pattern.mp4") +
                           " -vn -ac 2 -ar 48000 -c:a pcm_s16le " + decoded)
                              .c_str()),
              0);
    QMCacheFile entry;
    QMCacheManager::GetCacheID(QMClipState(), kQMCacheTypeSoundData, entry.id);
    QMCacheManager::AppendFingerprint(entry.id.clipState.text, path);
    entry.dataFilePath = decoded.c_str();
    ASSERT_TRUE(cache_.AddCacheFile(entry));
    const std::string peaks = dir_.file("peaks.grf");
    ASSERT_TRUE(trackviewtest::WritePeakFile(decoded.c_str(), peaks.c_str()));
    QMCacheManager::GetCacheID(QMClipState(), kQMCacheTypeSoundPeaks, entry.id);
    QMCacheManager::AppendFingerprint(entry.id.clipState.text, path);
    entry.dataFilePath = peaks.c_str();
    ASSERT_TRUE(cache_.AddCacheFile(entry));
    video_ = &qmtest::AddMedia<QMClipVideo>(project_, 5000, "pattern");
    video_->SetFilePath(path);
    sound_ = &qmtest::AddMedia<QMClipSound>(project_, 5000, "tone");
    sound_->SetFilePath(path);
    pane_ = std::make_unique<CommandedPane>(project_, services_, 1);
    ASSERT_TRUE(pane_->Init(host_));
    pane_->MovePixels(0, 0, 800, 600);
    ui::test::RunPendingEvents();
  }
  void TearDown() override {
    if (pane_) pane_->Destroy();
    host_.DestroyCommon();
    ui::test::RunPendingEvents();
  }
  bool RunUntil(const std::function<bool()>& done, int ms = 10000) {
    for (int waited = 0; waited < ms; waited += 10) {
      if (done()) return true;
      ui::test::RunPendingEvents();
      ::usleep(10000);
    }
    return done();
  }
  void Click(int id) {
    ASSERT_TRUE(Panel().IsControlVisible(id)) << id;
    // A step just asked for holds the buttons until its frame is shown, longer on a busy machine.
    ASSERT_TRUE(RunUntil([&] { return Panel().IsControlEnabled(id); })) << id;
    qmtest::ClickControl(Panel(), id);
    ui::test::RunPendingEvents();
  }
  P& Panel() { return pane_->GetControlPanel(); }
  int Cursor() { return pane_->GetRuler().GetPosition(); }
  int Shown() { return Panel().GetTimeDisplay(P::kCursorTime).GetPosition(); }

  static inline qmtest::TempDir* media_ = nullptr;
  qmtest::TempDir dir_;
  QMCacheManager cache_{dir_.file("cache").c_str(), dir_.file("cache.cmdt").c_str()};
  QMEngineSourceServices services_;
  QMProject project_{true};
  QMClipVideo* video_ = nullptr;
  QMClipSound* sound_ = nullptr;
  Host host_;
  std::unique_ptr<CommandedPane> pane_;
};

TEST_F(ControlPanelPaneTest, ClicksOnThePanelPlayPauseGoToTheEndsAndStep) {
  pane_->OpenClip(video_->handle, false);
  ASSERT_EQ(Panel().GetOpenClip(), video_->handle);
  ASSERT_TRUE(RunUntil([&] { return pane_->GetEngine().AreSourcesOpen(); }));
  pane_->EnableControls();
  EXPECT_TRUE(Panel().IsWindowVisible());
  EXPECT_EQ(qmtest::KeepScreenshot(host_, "clip_preview_with_control_panel"), "800 600");

  Click(P::kPlay);
  ASSERT_TRUE(RunUntil([&] { return pane_->IsPlayback() && Cursor() > 300; }));
  EXPECT_EQ(Shown(), Cursor()) << "the cursor display follows the engine";
  EXPECT_FALSE(Panel().IsControlEnabled(P::kNextFrame)) << "no stepping while playing";
  Click(P::kPlay);
  // The thread idles once the play's last reports are posted.
  ASSERT_TRUE(RunUntil([&] { return !pane_->IsPlayback() && pane_->GetEngine().IsIdle(); }));
  ui::test::RunPendingEvents();
  const int paused = Cursor();
  EXPECT_EQ(Shown(), paused);

  Click(P::kGoEnd);
  EXPECT_EQ(Cursor(), pane_->GetRuler().GetEnd());
  EXPECT_EQ(Shown(), Cursor());
  EXPECT_FALSE(Panel().IsControlEnabled(P::kGoEnd));
  Click(P::kGoStart);
  EXPECT_EQ(Cursor(), 0);
  EXPECT_FALSE(Panel().IsControlEnabled(P::kPreviousFrame));
  Click(P::kNextFrame);
  EXPECT_EQ(Cursor(), 40);
  EXPECT_EQ(Shown(), 40);
  Click(P::kNextFrame);
  Click(P::kPreviousFrame);
  EXPECT_EQ(Cursor(), 40);
  EXPECT_EQ(pane_->commands,
            (std::vector<int>{P::kPlay, P::kPlay, P::kGoEnd, P::kGoStart, P::kScrubForward, P::kNextFrame,
                              P::kNextFrameUp, P::kScrubForward, P::kNextFrame, P::kNextFrameUp, P::kScrubBack,
                              P::kPreviousFrame, P::kPreviousFrameUp}));
  pane_->CloseClipAndWait();
}

// The engine's note that the sources opened may come before the pane's poll sees them:
// the guard against a reload's stale times must still end, or every later seek's time
// (equal to the cursor) is left aside and the display stays where it was.
TEST_F(ControlPanelPaneTest, TheCursorDisplayFollowsStepsWhenTheOpenedNoteCameFirst) {
  pane_->OpenClip(video_->handle, false);
  ASSERT_TRUE(RunUntil([&] { return pane_->GetEngine().AreSourcesOpen(); }));
  ui::test::RunPendingEvents();
  pane_->ReloadSource(false);  // as the main window reloads a clip it changed
  ASSERT_TRUE(pane_->IsReloadPending());
  // The engine opens on its own thread; no event runs, so the poll has not looked yet.
  for (int i = 0; i < 1000 && !pane_->GetEngine().AreSourcesOpen(); ++i) ::usleep(10000);
  ASSERT_TRUE(pane_->GetEngine().AreSourcesOpen());
  pane_->qmntfVideoSourceOpened(5000);  // as the notifier delivers it, ahead of the poll
  ASSERT_TRUE(RunUntil([&] { return !pane_->IsReloadPending(); }));
  pane_->EnableControls();
  Click(P::kNextFrame);
  ASSERT_TRUE(RunUntil([&] { return Shown() > 0; }));
  EXPECT_EQ(Shown(), Cursor());
  Click(P::kNextFrame);
  ASSERT_TRUE(RunUntil([&] { return Shown() > 40; }));
  EXPECT_EQ(Shown(), Cursor());
  pane_->CloseClipAndWait();
}

TEST_F(ControlPanelPaneTest, ASoundClipPlaysThroughTheWaveformsSource) {
  pane_->OpenClip(sound_->handle, false);
  ASSERT_EQ(Panel().GetOpenClipType(), int(kQMClipSound));
  ASSERT_NE(pane_->GetWaveWindow().GetClip(), nullptr);
  EXPECT_EQ(pane_->GetWaveWindow().GetClip()->handle, sound_->handle);
  EXPECT_FALSE(pane_->GetWaveWindow().OpenSoundSource().Error());
  EXPECT_TRUE(pane_->IsControlVisible(QMClipPreview::kWaveView));
  std::vector<unsigned char> up, down;
  pane_->GetWaveWindow().GetPeakColumns(up, down);
  ASSERT_FALSE(up.empty());
  EXPECT_GT(*std::max_element(up.begin(), up.end()), 20) << "the tone's peaks from its peak file (an eighth of full scale)";
  pane_->EnableControls();
  EXPECT_EQ(qmtest::KeepScreenshot(host_, "clip_preview_sound_with_control_panel"), "800 600");
  Click(P::kPlay);
  EXPECT_TRUE(RunUntil([&] { return std::count(host_.heard.begin(), host_.heard.end(), 4072) > 0; }, 5000))
      << "the sound player started";
  EXPECT_TRUE(pane_->IsPlayback());
  EXPECT_FALSE(pane_->GetEngine().IsPlayback());
  Click(P::kPlay);
  EXPECT_TRUE(RunUntil([&] { return !pane_->IsPlayback(); }));
  pane_->CloseClipAndWait();
}

// Moving the in or out point moves the waveform's shading of what lies outside them.
TEST_F(ControlPanelPaneTest, TheWaveformsShadingFollowsTheInAndOutPoints) {
  pane_->OpenClip(sound_->handle, false);
  ASSERT_NE(pane_->GetWaveWindow().GetClip(), nullptr);
  pane_->SetIn(1500);
  pane_->SetOut(4000);
  int in = -1, out = -1;
  EXPECT_TRUE(pane_->GetWaveWindow().GetInOutShading(in, out));
  EXPECT_EQ(in, 1500);
  EXPECT_EQ(out, 4000);
  pane_->CloseClipAndWait();
}

}  // namespace
