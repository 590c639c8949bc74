// For the preview pane's tests: a host window that writes down every message the pane sends
// (answering the storyboard and active-window queries, and moving the pane's cursor and
// region back as the main window does for the sequence pane), children that write down what
// the pane asks of them, and a pane whose players are watched.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/cache_manager.h"
#include "engine/engine_source_services.h"
#include "engine/gui_cache_manager.h"
#include "llib/sys/user_setting_values.h"
#include "llib/unix/file.h"
#include "project/clip_sound.h"
#include "project/clip_video.h"
#include "project/project.h"
#include "project/project_test_support.h"
#include "testsupport/test_support.h"
#include "ui/clip_preview_cached.h"
// After the library's headers: Qt's "slots" would otherwise stand for nothing in them.
#include "llib/gui/test_control_window.h"
#include "platform/ui/native_widgets.h"

namespace previewtest {

using Message = std::tuple<int, intptr_t, intptr_t>;

class Host : public qmtest::RecordingWindow, public LInterWinMessageHandler {
public:
  void Listen() {
    HandleInterWinMessage(*this, 103);
    for (int id = 4001; id <= 4100; ++id) HandleInterWinMessage(*this, id);
  }
  void EvInterWinMessage(int id, intptr_t a, intptr_t b) override {
    said.emplace_back(id, a, b);
    if (id == 4045) *reinterpret_cast<bool*>(a) = storyboard;
    if (id == 4077) *reinterpret_cast<bool*>(a) = active;
    if (id == 4066) offsets.emplace_back(*reinterpret_cast<float*>(a), *reinterpret_cast<float*>(b));
    if (id == 4067) offsets.emplace_back(*reinterpret_cast<float*>(a), *reinterpret_cast<float*>(b));
    if (id == 4026) texts.emplace_back(reinterpret_cast<const char*>(a));
    if (pane != nullptr && id == 4017) pane->GetRuler().SetPositionNoNotify(int(a), true);
    if (pane != nullptr && id == 4018) pane->SetViewRegion(int(a), int(b));
  }
  // The messages with these ids, in order.
  std::vector<Message> Only(std::vector<int> ids) const {
    std::vector<Message> kept;
    for (const Message& m : said)
      for (int id : ids)
        if (std::get<0>(m) == id) kept.push_back(m);
    return kept;
  }
  bool Heard(int id) const { return !Only({id}).empty(); }
  bool storyboard = false, active = false;
  QMClipPreview* pane = nullptr;
  std::vector<Message> said;
  std::vector<std::pair<float, float>> offsets;
  std::vector<std::string> texts;
};

class Children : public QMClipPreviewChildren {
public:
  void SetCursorDisplay(int ms) override { cursor = ms; }
  void SetStartDisplay(int ms) override { start = ms; }
  void SetEndDisplay(int ms) override { end = ms; }
  void SetDurationDisplay(int ms) override { duration = ms; }
  void ClearDBDisplay() override { ++meterClears; }
  void PanelCommand(int id) override { commands.push_back(id); }
  std::string GetRichText() override { return "{\\rtf1 hello}"; }
  LWindow* GetPanelWindow() override { return panel; }
  bool IsWaveVisible() override { return wave; }
  bool WaveHoldsClip() override { return wave; }
  void WaveSetHighlight(int a, int b) override { highlight = {a, b}; }
  void ThumbsSetHighlight(int a, int b) override { highlight = {a, b}; }
  bool WaveFadePointAt(int x, int, int64_t& time) override {
    if (x != fadeX) return false;
    time = fadeTime;
    return true;
  }
  int cursor = -1, start = -1, end = -1, duration = -1, meterClears = 0;
  bool wave = false;
  int fadeX = -1;
  int64_t fadeTime = 0;
  std::pair<int, int> highlight{-1, -1};
  std::vector<int> commands;
  LWindow* panel = nullptr;
};

// What reached the players: ("seek", ms), ("start", ms), ("scrub", ms, samples), ("stop").
struct PlayerCall {
  std::string what;
  int a = 0, b = 0;
  bool operator==(const PlayerCall& o) const { return what == o.what && a == o.a && b == o.b; }
};

inline void PrintTo(const PlayerCall& c, std::ostream* os) { *os << c.what << "(" << c.a << ", " << c.b << ")"; }

class WatchedPane : public QMClipPreviewCached {
public:
  using QMClipPreviewCached::QMClipPreviewCached;
  // Seeks and scrubs still reach the players unless told otherwise.
  bool forward = true;
  std::vector<PlayerCall> calls;
  std::vector<PlayerCall> Calls(const std::string& what) const {
    std::vector<PlayerCall> kept;
    for (const PlayerCall& c : calls)
      if (c.what == what) kept.push_back(c);
    return kept;
  }

protected:
  void SeekPlayer(int position) override {
    calls.push_back({"seek", position, 0});
    if (forward) QMClipPreviewCached::SeekPlayer(position);
  }
  bool ScrubPlayerStart(LSoundSource& source, int position) override {
    calls.push_back({"start", position, 0});
    return forward ? QMClipPreviewCached::ScrubPlayerStart(source, position) : true;
  }
  void ScrubPlayer(int position, int samples) override {
    calls.push_back({"scrub", position, samples});
    if (forward) QMClipPreviewCached::ScrubPlayer(position, samples);
  }
  void ScrubPlayerStop() override {
    calls.push_back({"stop", 0, 0});
    if (forward) QMClipPreviewCached::ScrubPlayerStop();
  }
};

class PaneTest : public testing::Test {
protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    platform::ui::test::EnsureGuiApplication();
    ASSERT_TRUE(host_.Open(800, 600));
    host_.Listen();
    LUserSettingSet<bool>("Settings", "AudioScrubbing", false);
  }
  void TearDown() override {
    host_.pane = nullptr;
    for (auto& p : panes_) p->Destroy();
    panes_.clear();
    host_.DestroyCommon();
    platform::ui::test::RunPendingEvents();
  }
  // A pane of the kind, 801 px wide, with the children given to it.
  WatchedPane& Make(int kind, QMGUICacheManager* cache = nullptr) {
    auto pane = std::make_unique<WatchedPane>(project_, services_, kind, cache);
    EXPECT_TRUE(pane->Init(host_));
    pane->MovePixels(0, 0, 801, 600);
    pane->SetChildren(&children_);
    WatchedPane& made = *pane;
    panes_.push_back(std::move(pane));
    host_.pane = &made;
    platform::ui::test::RunPendingEvents();
    return made;
  }
  // A video clip of the length without a file: the pane's logic needs no picture.
  QMClipVideo& Video(int length, int in = -1, int out = -1) {
    QMClipVideo& clip = qmtest::AddMedia<QMClipVideo>(project_, length, "video");
    if (in >= 0) clip.SetIn(in);
    if (out >= 0) clip.SetOut(out);
    return clip;
  }
  // A sound clip of an ffmpeg sine (half of full scale, 48 kHz stereo) whose decoded sound
  // stands in the cache as the import leaves it.
  QMClipSound& CachedSine(int seconds) {
    EXPECT_TRUE(qmtest::RequireTool("ffmpeg"));
    soundDir_ = std::make_unique<qmtest::TempDir>();
    EXPECT_TRUE(LFile::CreateFolderTree(soundDir_->file("cache").c_str()));
    soundCache_ = std::make_unique<QMCacheManager>(soundDir_->file("cache").c_str(),
                                                   soundDir_->file("cache.cmdt").c_str());
    services_.SetCacheManager(soundCache_.get());
    const std::string sine = soundDir_->file("sine.wav");
    EXPECT_EQ(qmtest::RunTool({"ffmpeg", "-nostdin", "-y", "-v", "error", "-f", "lavfi", "-i",
                               "sine=frequency=440:sample_rate=48000:duration=" + std::to_string(seconds), "-af",
                               "volume=4", "-ac", "2", "-c:a", "pcm_s16le", sine})
                  .exitCode,
              0);
    QMCacheFile entry;
    QMCacheManager::GetCacheID(QMClipState(), kQMCacheTypeSoundData, entry.id);
    QMCacheManager::AppendFingerprint(entry.id.clipState.text, sine.c_str());
    entry.dataFilePath = sine.c_str();
    EXPECT_TRUE(soundCache_->AddCacheFile(entry));
    QMClipSound& sound = qmtest::AddMedia<QMClipSound>(project_, seconds * 1000, "sine");
    sound.SetFilePath(sine.c_str());
    return sound;
  }
  // Runs the main loop until the condition holds or the time has passed.
  template <class Condition>
  bool RunUntil(Condition condition, int ms = 5000) {
    for (int waited = 0; waited < ms && !condition(); waited += 10) {
      platform::ui::test::RunPendingEvents();
      ::usleep(10000);
    }
    return condition();
  }
  // The ruler of an open pane laid out as the control it is, w pixels wide.
  void RulerWidth(QMClipPreview& pane, int w) {
    pane.MoveControlPixels(QMClipPreview::kRuler, 0, 0, w, 24);
    platform::ui::test::RunPendingEvents();
  }

  std::unique_ptr<qmtest::TempDir> soundDir_;
  std::unique_ptr<QMCacheManager> soundCache_;
  QMEngineSourceServices services_;
  QMProject project_{true};
  Host host_;
  Children children_;
  std::vector<std::unique_ptr<WatchedPane>> panes_;
};

}  // namespace previewtest
