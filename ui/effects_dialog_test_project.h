// For tests only: the effects dialog offscreen over a project made here: an ffmpeg test
// pattern in the bins with Sepia, Blur / Sharpen and Black and White, placed on a track with
// a second clip that overlaps it, saved and read back. Each test runs the dialog modally and
// looks at it from inside its run.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/cache_manager.h"
#include "engine/engine_source_services.h"
#include "engine/gui_cache_manager.h"
#include "engine/video_index_import.h"
#include "llib/effects/effect_catalogue.h"
#include "llib/effects/effect_item_t.h"
#include "llib/media/media_test_support.h"
#include "llib/sys/settings_store.h"
#include "llib/sys/user_setting_values.h"
#include "llib/unix/file.h"
#include "llib/unix/process_interface_void.h"
#include "project/clip_video.h"
#include "project/project.h"
#include "project/project_file_test_support.h"
#include "project/project_file_verifier.h"
#include "project/project_file_open.h"
#include "project/project_file_write.h"
#include "project/project_test_support.h"
#include "project/sequence.h"
#include "project/track.h"
#include "project/track_clip.h"
#include "testsupport/test_support.h"
#include "ui/clip_preview_cached.h"
#include "ui/effects_dialog.h"
#include "ui/effect_item_window_base.h"
#include "ui/effect_item_window_with_slider.h"
#include "ui/test_dialog_support.h"
// After the library's headers: Qt's "slots" would otherwise stand for nothing in them.
#include "export/test_alert.h"
#include "llib/gui/test_control_window.h"

namespace qmtest {

inline std::string ChainText(const LEffectChain& chain) {
  LStringLongTemplate<char> text;
  chain.SaveToString(text, false, false);
  return text.GetString();
}

class EffectsDialogTest : public ModalWindowTest {
protected:
  static void SetUpTestSuite() {
    if (!qmtest::RequireTool("ffmpeg")) return;
    media_ = new qmtest::TempDir;
    mediatest::MakeMedia(media_->file("pattern.mp4"),
                         mediatest::Join({{"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25:duration=4"},
                                          {"-c:v", "libx264", "-pix_fmt", "yuv420p", "-g", "25"}}));
  }
  static void TearDownTestSuite() {
    delete media_;
    media_ = nullptr;
  }
  void SetUp() override {
    if (media_ == nullptr) GTEST_SKIP() << "no ffmpeg";
    qmtest::ModalWindowTest::SetUp();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(LFile::CreateFolderTree(dir_.file("cache").c_str()));
    services_.SetCacheManager(&cache_);
    ASSERT_TRUE(host_.Open(900, 700));
    LVideoFileIndex index;
    LFilePathBuffer path;
    std::snprintf(path, sizeof path, "%s", media_->file("pattern.mp4").c_str());
    LProcessInterfaceVoid process;
    ASSERT_EQ(ProcessBuildVideoIndex(process, index, cache_, path), kLProcessCompleted);

    QMProject made(true);
    QMClipVideo& video = qmtest::AddMedia<QMClipVideo>(made, 4000, "pattern");
    video.SetFilePath(path);
    for (int type : {2, 16, 1}) video.GetEffectChain().AddEffectItem(LEffectCreate(type));
    QMClipVideo& other = qmtest::AddMedia<QMClipVideo>(made, 4000, "other");
    other.SetFilePath(path);
    QMSequence& sequence = *made.GetSequence();
    const uint32_t track = sequence.GetTrackAtIndex(0, kQMTrackVideo, true);
    const uint32_t track2 = sequence.GetTrackAtIndex(1, kQMTrackVideo, true);
    QMTrackClip& placed = qmtest::Place(sequence, video, track, 0);
    qmtest::Place(sequence, other, track2, 2000);
    QMClipVideo& alone = qmtest::AddMedia<QMClipVideo>(made, 1000, "alone");
    alone.SetFilePath(path);
    QMTrackClip& lonely = qmtest::Place(sequence, alone, track, 10000);
    videoHandle_ = video.handle, trackClip_ = placed.handle, lonelyClip_ = lonely.handle;

    // Saved, checked by the independent reader and read back: the dialog edits what a file holds.
    LStringLongTemplate<char> text;
    made.SaveToString(text, false, false);
    const std::string file = dir_.file("project.qmj");
    QMProjectFileWrite write(file.c_str(), text);
    qmtest::RecordingProcess writing;
    ASSERT_EQ(Process(writing, write), kLProcessCompleted) << writing.error;
    const std::vector<std::string> verdict = qmtest::VerifyProjectFile(file);
    ASSERT_FALSE(verdict.empty());
    ASSERT_EQ(verdict[0], "checksum ok");
    // The media file is found again as the importer reads it (the claim stands for ffprobe).
    importer_.claims[path] = "video 4000";
    QMProjectFileOpen open(project_, importer_, file.c_str());
    qmtest::RecordingProcess reading;
    Process(reading, open);
    ASSERT_EQ(open.outcome, QMProjectOpenOutcome::kOpened) << reading.error;
    ASSERT_NE(project_.GetClip(videoHandle_), nullptr);
    ASSERT_EQ(project_.GetClip(videoHandle_)->GetEffectChain().effects.GetCount(), 3u);
    for (uint32_t handle : {videoHandle_, other.handle, alone.handle}) {
      auto* read = static_cast<QMClipVideo*>(project_.GetClip(handle));
      read->frameWidth = 320, read->frameHeight = 240;
    }
  }
  void TearDown() override {
    if (media_ == nullptr) return;
    host_.DestroyCommon();
    qmtest::ModalWindowTest::TearDown();
  }
  // Runs the dialog on the clip; step looks at it once its panels are built and closes it.
  bool Run(QMEffectsDialog& dialog, std::function<void(QMEffectsDialog&)> step) {
    qmtest::ModalWatchdog watchdog(dialog);
    qmtest::Later([&] { Settle(dialog, [&] { step(dialog); }); });
    return dialog.Open(host_.GetWindowRef());
  }
  // After the start-up timers (panels at once, the preview's source after 100 ms).
  static void Settle(QMEffectsDialog& dialog, std::function<void()> then) {
    (void)dialog;
    QTimer::singleShot(400, std::move(then));
  }
  static void Wait(int ms) {
    for (int waited = 0; waited < ms; waited += 10) {
      platform::ui::test::RunPendingEvents();
      ::usleep(10000);
    }
  }

  static inline qmtest::TempDir* media_ = nullptr;
  qmtest::TempDir dir_;
  QMCacheManager cache_{dir_.file("cache").c_str(), dir_.file("cache.cmdt").c_str()};
  QMEngineSourceServices services_;
  QMGUICacheManager levels_;
  qmtest::FakeMediaImporter importer_;
  QMProject project_;
  qmtest::RecordingWindow host_;
  uint32_t videoHandle_ = 0, trackClip_ = 0, lonelyClip_ = 0;
};

}  // namespace qmtest
