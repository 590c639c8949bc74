// The preview pane offscreen inside a host window that writes down the pane's messages: a
// project video clip (an ffmpeg test pattern) opened, played and closed, the status texts,
// the ruler of each kind, the notification guards and the overlays over the picture.
#include "ui/clip_preview_cached.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/cache_manager.h"
#include "engine/engine_source_services.h"
#include "engine/gui_cache_manager.h"
#include "engine/video_index_import.h"
#include "llib/unix/process_interface_void.h"
#include "llib/media/media_test_support.h"
#include "llib/sys/product_preferences.h"
#include "llib/unix/file.h"
#include "llib/media/wave_test_support.h"
#include "project/clip_sound.h"
#include "project/clip_video.h"
#include "project/track.h"
#include "project/project.h"
#include "project/project_test_support.h"
#include "project/sequence.h"
#include "testsupport/test_support.h"
// After the library's headers: Qt's "slots" would otherwise stand for nothing in them.
#include <QImage>
#include <QWidget>

#include "llib/gui/test_control_window.h"
#include "platform/ui/native_widgets.h"

namespace {

namespace ui = platform::ui;

// The parent window of the panes under test. It notes the messages it receives in said, and the
// tests compare that record with what the pane's own getters report. Tests clear said before the
// step they look at, since Heard searches everything noted since the last clearing.
class Host : public qmtest::RecordingWindow, public LInterWinMessageHandler {
public:
  void Listen() {
    // An id must be in this list before Heard can say anything about it. Expecting an unlisted
    // message not to be heard would pass without proving anything.
    for (int id : {103, 4017, 4045, 4068, 4071, 4072, 4046, 4049, 4050, 4051, 4052, 4054, 4055, 4056, 4062, 4078}) HandleInterWinMessage(*this, id);
  }
  void EvInterWinMessage(int id, intptr_t a, intptr_t) override {
    // The first argument is cut to an int and the second is dropped, so the record suits handles
    // and small numbers but not pointers.
    said.emplace_back(id, int(a));
    // Message 4045 is a question: its first argument is the address of a bool in which the sender
    // looks for the answer.
    if (id == 4045) *reinterpret_cast<bool*>(a) = storyboard;
  }
  bool storyboard = false;
  bool Heard(int id) const {
    for (auto& m : said)
      if (m.first == id) return true;
    return false;
  }
  std::vector<std::pair<int, int>> said;
};

// An overlay that takes left presses by returning true and counts them along with its paints. It
// does not override the double click, which one test relies on.
class Taker : public QMPaintControlOverlayHandler {
public:
  bool EvLButtonDown(int, int) override {
    ++presses;
    return true;
  }
  void EvPaint(LPaintContext&, LRectangle&) override { ++paints; }
  int presses = 0, paints = 0;
};

class ClipPreviewTest : public testing::Test {
protected:
  // Makes the film once for the whole suite. Without ffmpeg media_ stays null and SetUp skips the
  // tests. The pattern runs 8 seconds at 25 frames a second, so frames lie 40 ms apart, which is
  // the step behind times such as 3040 below.
  static void SetUpTestSuite() {
    if (!qmtest::RequireTool("ffmpeg")) return;
    media_ = new qmtest::TempDir;
    mediatest::MakeMedia(media_->file("pattern.mp4"),
                         mediatest::Join({mediatest::Pattern("320x240", "25", 8),
                                          {"-c:v", "libx264", "-pix_fmt", "yuv420p", "-g", "25"}}));
  }
  static void TearDownTestSuite() {
    delete media_;
    media_ = nullptr;
  }
  void SetUp() override {
    if (media_ == nullptr) GTEST_SKIP() << "no ffmpeg";
    // SDL reads this when its audio starts, so it has to be set before a pane plays. The dummy
    // driver lets sound play on a machine without a sound device.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ui::test::EnsureGuiApplication();
    ASSERT_TRUE(LFile::CreateFolderTree(dir_.file("cache").c_str()));
    services_.SetCacheManager(&cache_);
    ASSERT_TRUE(host_.Open(800, 600));
    host_.Listen();
    // The index the media import leaves in the cache, so that the file opens.
    LVideoFileIndex index;
    LFilePathBuffer path;
    std::snprintf(path, sizeof path, "%s", media_->file("pattern.mp4").c_str());
    LProcessInterfaceVoid process;
    ASSERT_EQ(ProcessBuildVideoIndex(process, index, cache_, path), kLProcessCompleted);
    // 8000 ms matches the film's length, and the last position on a ruler over the whole clip is
    // therefore 7999.
    video_ = &qmtest::AddMedia<QMClipVideo>(project_, 8000, "pattern");
    video_->SetFilePath(path);
  }
  // The panes live inside the host's window, so they are destroyed before it. The events run last
  // to deal with what the destruction has posted.
  void TearDown() override {
    for (auto& p : panes_) p->Destroy();
    panes_.clear();
    host_.DestroyCommon();
    ui::test::RunPendingEvents();
  }
  // Builds a pane of the given kind in the host. The pane is initialised before it is sized, and
  // panes_ then owns it, so the returned reference stays good until TearDown.
  template <class Pane>
  Pane& Make(int kind, int w = 801, int h = 600) {
    auto pane = std::make_unique<Pane>(project_, services_, kind);
    EXPECT_TRUE(pane->Init(host_));
    pane->MovePixels(0, 0, w, h);
    Pane& made = *pane;
    panes_.push_back(std::move(pane));
    ui::test::RunPendingEvents();
    return made;
  }
  // Handles events between real sleeps of 10 ms, which gives work on other threads time to post
  // its results. Time spent on the events is not counted, so the call may last longer than ms.
  void RunFor(int ms) {
    for (int waited = 0; waited < ms; waited += 10) {
      ui::test::RunPendingEvents();
      ::usleep(10000);
    }
  }
  // Kept for a person to look at, and checked with ImageMagick.
  void Keep(const QImage& shot, const std::string& name) {
    const std::string path = qmtest::ArtifactsFolder() + "/" + name;
    ASSERT_TRUE(shot.save(QString::fromStdString(path)));
    // The shot is of the host, hence 800 and not the pane's width of 801.
    EXPECT_EQ(qmtest::PngSize(path), (std::vector<std::string>{"800 600"}));
  }
  QImage Shot() {
    for (int i = 0; i < 3; ++i) ui::test::RunPendingEvents();
    return ui::NativeWidget(host_.GetWindowRef())->grab().toImage();
  }

  // A steady sound standing in the cache as its file's decoded sound.
  QMClipSound& Tone(int ms) {
    // The media file holds plain text, because its contents are not meant to be decoded. It must
    // exist before its fingerprint is taken, and the cache entry under that fingerprint supplies
    // the real samples.
    const std::string media = dir_.file("tone.wav"), decoded = dir_.file("decoded.wav");
    EXPECT_TRUE(qmtest::WriteFile(media, "not really sound"));
    // 48 samples a millisecond in two channels make 96 values, so 1000 ms takes 96000 of them.
    EXPECT_TRUE(qmtest::WriteFile(decoded, wavetest::Wave16(2, 48000, std::vector<int>(size_t(96) * ms, 12000))));
    QMCacheFile entry;
    QMCacheManager::GetCacheID(QMClipState(), kQMCacheTypeSoundData, entry.id);
    QMCacheManager::AppendFingerprint(entry.id.clipState.text, media.c_str());
    entry.dataFilePath = decoded.c_str();
    EXPECT_TRUE(cache_.AddCacheFile(entry));
    QMClipSound& sound = qmtest::AddMedia<QMClipSound>(project_, ms, "tone");
    sound.SetFilePath(media.c_str());
    return sound;
  }

  static inline qmtest::TempDir* media_ = nullptr;
  qmtest::TempDir dir_;
  // The order of the members matters. dir_ comes first because the cache's paths are built from
  // it, and panes_ comes last so that the panes go before the project, services and host they were
  // made with.
  QMCacheManager cache_{dir_.file("cache").c_str(), dir_.file("cache.cmdt").c_str()};
  QMEngineSourceServices services_;
  QMGUICacheManager levels_;
  QMProject project_{true};
  QMClipVideo* video_ = nullptr;
  Host host_;
  std::vector<std::unique_ptr<QMClipPreview>> panes_;
};

TEST_F(ClipPreviewTest, AClipPaneOpensPlaysToTheOutPointAndCloses) {
  video_->SetIn(1000);
  video_->SetOut(2000);
  QMClipPreviewCached& pane = Make<QMClipPreviewCached>(1);
  EXPECT_EQ(pane.GetPreviewStatus(), "Clip Preview");
  EXPECT_EQ(pane.GetLogoControl().GetText(), "No clip selected");
  Keep(Shot(), "clip_preview_empty.png");

  host_.said.clear();
  pane.OpenClip(video_->handle, false);
  EXPECT_EQ(pane.GetActiveClip(), video_->handle);
  EXPECT_EQ(pane.GetPreviewStatus(), "pattern");
  EXPECT_EQ(pane.GetCaption(), "Clip Preview: pattern");
  EXPECT_TRUE(host_.Heard(4052));
  EXPECT_TRUE(host_.Heard(103));
  // The ruler covers the whole media and not just the range from in to out, but the cursor starts
  // at the in point.
  EXPECT_EQ(pane.GetRuler().GetEnd(), 7999);
  EXPECT_EQ(pane.GetRuler().GetPosition(), 1000);

  // Sources open while events run, so the test polls. The limit of about 10 seconds turns a hang
  // into a failed expectation further down.
  for (int waited = 0; waited < 10000 && !pane.GetEngine().AreSourcesOpen(); waited += 10) RunFor(10);
  pane.CmPlay();
  for (int waited = 0; waited < 10000 && pane.GetRuler().GetPosition() < 1200; waited += 10) RunFor(10);
  EXPECT_TRUE(pane.IsPlayback());
  Keep(Shot(), "clip_preview_playing.png");
  for (int waited = 0; waited < 10000 && pane.IsPlayback(); waited += 10) RunFor(10);
  // Leaves time for reports still on their way after the play has ended, so that the position
  // checked below is the final one.
  RunFor(100);
  EXPECT_TRUE(host_.Heard(4046));
  EXPECT_FALSE(pane.IsPlayback()) << "stops at the out point";
  EXPECT_GT(pane.GetRuler().GetPosition(), 1500);
  EXPECT_LE(pane.GetRuler().GetPosition(), 2000);

  host_.said.clear();
  pane.CloseClip(true);
  EXPECT_EQ(pane.GetActiveClip(), 0u);
  EXPECT_EQ(pane.GetPreviewStatus(), "Clip Preview");
  ASSERT_FALSE(host_.said.empty());
  // 4078 must be the last message of the closing and still name the clip, although the pane has
  // already let it go.
  EXPECT_EQ(host_.said.back(), std::make_pair(4078, int(video_->handle)));
}

TEST_F(ClipPreviewTest, OpeningTheActiveClipAgainOnlyRefreshesAndTheHostAnswersThroughAPointer) {
  QMClipPreviewCached& pane = Make<QMClipPreviewCached>(1);
  pane.OpenClip(video_->handle, false);
  host_.said.clear();
  pane.OpenClip(video_->handle, false);
  EXPECT_FALSE(host_.Heard(4052)) << "not opened anew";
  EXPECT_TRUE(host_.Heard(103));
  EXPECT_EQ(pane.GetLastShownPosition(), 0) << "the source handed over again and sought";
  // The force argument makes the difference: the same handle is now opened in full and 4052 is
  // sent again.
  pane.OpenClip(video_->handle, true);
  EXPECT_TRUE(host_.Heard(4052));
  EXPECT_FALSE(pane.IsActiveClipAudio()) << "a video without linked sound";
  EXPECT_FALSE(pane.IsStoryboard());
  // Changed with no reopening, which shows that the pane asks the host anew instead of keeping the
  // first answer.
  host_.storyboard = true;
  EXPECT_TRUE(pane.IsStoryboard());
}

TEST_F(ClipPreviewTest, SoundTimesHaveTheOppositeGuardAndForgetTheEndAsZero) {
  QMClipPreviewCached& pane = Make<QMClipPreviewCached>(1);
  pane.OpenClip(Tone(1000).handle, false);
  EXPECT_TRUE(pane.IsActiveClipAudio());
  pane.spntfTime(LSoundTime(500), 0);
  pane.spntfTime(LSoundTime(300), 0);  // stopped: any time moves the cursor
  EXPECT_EQ(pane.GetRuler().GetPosition(), 300);
  // Beyond the end of a 1000 ms sound, so the cursor is held at 999. The last shown position then
  // goes back to 0, where the same case for a video gives -1.
  pane.spntfTime(LSoundTime(5000), 0);
  EXPECT_EQ(pane.GetRuler().GetPosition(), 999);
  EXPECT_EQ(pane.GetLastShownPosition(), 0);
}

TEST_F(ClipPreviewTest, BadClipsAreIgnoredOrOnlyTellTheyAreProcessing) {
  QMClipPreviewCached& pane = Make<QMClipPreviewCached>(1);
  pane.OpenClip(video_->handle, false);
  QMClipVideo& busy = qmtest::AddMedia<QMClipVideo>(project_, 1000, "busy");
  busy.SetProcessingState(1);
  pane.OpenClip(busy.handle, false);
  EXPECT_EQ(pane.GetPreviewStatus(), "Clip is still processing.");
  EXPECT_EQ(pane.GetActiveClip(), video_->handle) << "the content stays";
  // In state 1 the refusal shows a status text. State 2 and a handle unknown to the project are
  // refused too, and in all three cases the video stays open.
  busy.SetProcessingState(2);
  pane.OpenClip(busy.handle, false);
  pane.OpenClip(987654, false);
  EXPECT_EQ(pane.GetActiveClip(), video_->handle);

  QMClipPreviewSequenceCached& sequence = Make<QMClipPreviewSequenceCached>(2);
  sequence.OpenClip(video_->handle, false);
  EXPECT_EQ(sequence.GetActiveClip(), 0u) << "not a sequence";
}

TEST_F(ClipPreviewTest, TheEffectsPaneRulerStartsAtTheInPoint) {
  video_->SetIn(2000);
  video_->SetOut(5000);
  QMClipPreviewCached& effects = Make<QMClipPreviewCached>(4);
  effects.OpenClip(video_->handle, false);
  // Out minus in is 3000, so the last position is 2999. A pane of kind 1 with the same clip would
  // run to 7999.
  EXPECT_EQ(effects.GetRuler().GetEnd(), 2999);
  EXPECT_EQ(effects.GetPreviewStatus(), "pattern");
}

TEST_F(ClipPreviewTest, ACloseScopeEmptiesThePaneAndOpensTheClipAgain) {
  QMClipPreviewCached& pane = Make<QMClipPreviewCached>(1);
  pane.OpenClip(video_->handle, false);
  {
    QMClipPreviewCloseScope scope(pane, "Editing effects...");
    EXPECT_EQ(pane.GetActiveClip(), 0u);
    // said was not cleared after the opening, so this covers the whole test up to here.
    EXPECT_FALSE(host_.Heard(4078)) << "no message while the scope empties it";
  }
  EXPECT_EQ(pane.GetActiveClip(), video_->handle);
  EXPECT_EQ(pane.GetPreviewStatus(), "pattern");

  // A clip deleted meanwhile is not opened again.
  {
    QMClipPreviewCloseScope scope(pane, "Previewing Sequence");
    // Deleted while the pane is empty. The scope opens its clip again when it ends, so it has to
    // find out at that point that the handle no longer leads to a clip.
    ASSERT_TRUE(project_.DeleteClip(video_->handle));
  }
  EXPECT_EQ(pane.GetActiveClip(), 0u);
}

// After drops the titles read "Clip Preview: Clip Preview" and "Sequence Preview: Sequence
// Preview": a status cleared (a reload clears it) or given back by a close scope.
TEST_F(ClipPreviewTest, AClearedStatusNamesTheOpenClipNeverTheTitleTwice) {
  QMSequence& sequence = *project_.GetSequence();
  qmtest::Place(sequence, *video_, sequence.GetTrackAtIndex(0, kQMTrackVideo, false), 0);
  for (int kind : {1, 2}) {
    SCOPED_TRACE(kind);
    const std::string title = kind == 1 ? "Clip Preview" : "Sequence Preview";
    const std::string name = kind == 1 ? "pattern" : sequence.GetName();
    // The cast gives both branches the common base type, without which the conditional would not
    // compile.
    QMClipPreview& pane =
        kind == 1 ? static_cast<QMClipPreview&>(Make<QMClipPreviewCached>(1)) : Make<QMClipPreviewSequenceCached>(2);
    pane.OpenClip(kind == 1 ? video_->handle : sequence.handle, false);
    // Null, an empty text and the bare title must all count as cleared. Another status is set
    // before each of them, so that there is something to replace.
    for (const char* cleared : {static_cast<const char*>(nullptr), "", title.c_str()}) {
      pane.SetPreviewStatus("Clip is still processing.");
      pane.SetPreviewStatus(cleared);
      EXPECT_EQ(pane.GetCaption(), title + ": " + name);
      EXPECT_EQ(pane.GetPreviewStatus(), name);
    }
    pane.ReloadSource(false);
    EXPECT_EQ(pane.GetCaption(), title + ": " + name);
    pane.CloseClipAndWait();
    EXPECT_EQ(pane.GetCaption(), title);
  }
}

TEST_F(ClipPreviewTest, TimeReportsAreGuardedAfterAReloadAndWhileStopped) {
  QMClipPreviewCached& pane = Make<QMClipPreviewCached>(1);
  pane.OpenClip(video_->handle, false);
  pane.SetPosition(3000);
  pane.ReloadSource(false);
  // From here until a believable time arrives, reports are held back. 3000 equals the cursor and 0
  // lies before it, so neither counts; 3040, one frame on, ends the wait.
  ASSERT_TRUE(pane.IsReloadPending());
  host_.said.clear();
  pane.qmntfTime(3000);  // the cursor itself, right after the reload
  pane.qmntfTime(0);
  EXPECT_FALSE(host_.Heard(4049));
  pane.qmntfTime(3040);
  EXPECT_FALSE(pane.IsReloadPending());
  EXPECT_EQ(pane.GetRuler().GetPosition(), 3040);
  host_.said.clear();
  // The last shown time is now 3040, and a stopped pane takes only later times.
  pane.qmntfTime(3000);  // not after the last shown while stopped
  EXPECT_FALSE(host_.Heard(4049));
  pane.qmntfTime(99999);  // held to the ruler's length, then forgotten
  EXPECT_EQ(pane.GetRuler().GetPosition(), 7999);
  EXPECT_EQ(pane.GetLastShownPosition(), -1);
}

// Go to End, then Go to Start before the end's frame was reported: the end's report and a
// play's last reports are late and leave the cursor; the stop still ends the play state.
TEST_F(ClipPreviewTest, ReportsOfAnEarlierSeekOrPlayLeaveTheCursorWhereTheUserPutIt) {
  QMClipPreviewCached& pane = Make<QMClipPreviewCached>(1);
  pane.OpenClip(video_->handle, false);
  QMPlaybackVideo& engine = pane.GetEngine();
  // A seek gives the engine a new placing number, and reports carry the number they belong to.
  // Keeping the old numbers lets the test play the part of a late report.
  const uint32_t opened = engine.GetPlacing();
  pane.SetPosition(7999);
  pane.Seek();
  const uint32_t toEnd = engine.GetPlacing();
  EXPECT_NE(toEnd, opened);
  pane.SetPosition(0);
  pane.Seek();
  host_.said.clear();
  // The second seek has replaced toEnd, so this 7999 must not pull the cursor back to the end. The
  // report numbered opened is older still.
  pane.qmntfPlacedTime(7999, toEnd);
  pane.qmntfPlacedTime(3000, opened);
  EXPECT_EQ(pane.GetPosition(), 0);
  EXPECT_FALSE(host_.Heard(4049));
  // A late stop is treated in two halves: its time is ignored, but the change of play state is
  // passed on.
  pane.qmntfPlacedStop(7999, toEnd);
  EXPECT_EQ(pane.GetPosition(), 0);
  EXPECT_TRUE(host_.Heard(4046)) << "the play state is still told";
  pane.qmntfPlacedTime(40, engine.GetPlacing());
  EXPECT_EQ(pane.GetPosition(), 40) << "the latest seek's own report";
  pane.CloseClipAndWait();
}

TEST_F(ClipPreviewTest, PlayAtTheEndStartsFromZeroAndTheRangeFollowsTheInAndOutPoints) {
  video_->SetIn(1000);
  video_->SetOut(5000);
  QMClipPreviewCached& pane = Make<QMClipPreviewCached>(1);
  pane.OpenClip(video_->handle, false);
  // Standing on the out point, a play starts over at the in point. From 6000, past the out point,
  // the end is -1 and the play runs on to the end of the media.
  EXPECT_EQ(pane.GetPlaybackPositions(5000).start, 1000);
  EXPECT_EQ(pane.GetPlaybackPositions(6000).end, -1);
  QMClipPreviewSequenceCached& sequence = Make<QMClipPreviewSequenceCached>(2);
  sequence.SetMarkRegion(1000, 0);
  EXPECT_EQ(sequence.GetPlaybackPositions(1200).end, -1) << "a mark end of 0 plays to the end";
  for (int waited = 0; waited < 10000 && !pane.GetEngine().AreSourcesOpen(); waited += 10) RunFor(10);
  const int end = pane.GetRuler().GetEnd();
  pane.SetPosition(end);
  pane.CmPlay();
  // The seek to the in point may still report 1000 once; the play's own times start at 0.
  int lowest = end;
  for (int waited = 0; waited < 10000 && lowest >= 1000; waited += 10) {
    RunFor(10);
    // Keeps the smallest position seen, because the cursor may pass the early times between two
    // looks. Anything under 1000 can only come from a play that began before the in point.
    lowest = std::min(lowest, pane.GetRuler().GetPosition());
  }
  EXPECT_LT(lowest, 1000) << "from 0";
  pane.CmStopPreview();
}

TEST_F(ClipPreviewTest, AnOverlayThatTakesAPressStopsThePanesOwnReaction) {
  QMClipPreviewCached& pane = Make<QMClipPreviewCached>(1);
  Taker taker;
  pane.AddOverlayHandler(taker);
  pane.InitOverlayHandlers();
  // While no clip is open the picture is not shown, so overlays attach to the logo; opening a clip
  // moves them to the main picture without a new call from the test.
  EXPECT_EQ(taker.GetControlId(), QMClipPreview::kLogo) << "on the logo while empty";
  // The empty pane's logo hands on its presses and its painting as the picture's messages.
  pane.GetLogoControl().EvLButtonDown(3, 4);
  EXPECT_EQ(taker.presses, 1);
  pane.GetLogoControl().UpdateNow();
  RunFor(100);
  EXPECT_GT(taker.paints, 0);
  taker.presses = taker.paints = 0;
  pane.OpenClip(video_->handle, false);
  EXPECT_EQ(taker.GetControlId(), QMClipPreview::kMainPicture);
  host_.said.clear();
  // Taker leaves double clicks alone, so the pane's own reaction must follow. The press after it
  // is taken, and counts as 1 because the counters were reset above.
  pane.EvInterWinMessage(4056, 5, 5);  // a double click nobody takes opens the full screen
  EXPECT_TRUE(host_.Heard(4050));
  pane.EvInterWinMessage(4054, 5, 5);
  EXPECT_EQ(taker.presses, 1);
  RunFor(200);
  EXPECT_GT(taker.paints, 0) << "the picture's paint reaches the overlay";
  // Needed before the test ends: taker is a local and goes at the closing brace, while the pane
  // lives until TearDown and would still point at it.
  pane.RemoveOverlayHandler(taker);
  EXPECT_FALSE(taker.IsAttached());
}

TEST_F(ClipPreviewTest, ASoundClipPlaysOnTheSoundPlayerAndReloadsThereNeverInTheEngine) {
  QMClipSound& sound = Tone(1000);

  QMClipPreviewCached& pane = Make<QMClipPreviewCached>(1);
  pane.OpenClip(sound.handle, false);
  EXPECT_EQ(pane.GetActiveClipType(), int(kQMClipSound));
  pane.CmPlay();
  for (int waited = 0; waited < 5000 && !host_.Heard(4072); waited += 10) RunFor(10);
  EXPECT_TRUE(host_.Heard(4072)) << "the sound player started";
  EXPECT_TRUE(pane.IsPlayback());
  // The pane counts as playing while its engine does not, which shows that the sound player is
  // doing the work.
  EXPECT_FALSE(pane.GetEngine().IsPlayback());

  QMTrack track(kQMTrackAudio);
  // Marks the volume as changed; the reload below takes the change up and clears the mark while
  // the sound keeps playing.
  pane.UpdateTrackSourceVolume(track);
  EXPECT_TRUE(pane.IsVolumeChanged());
  pane.ReloadSource(false);
  EXPECT_FALSE(pane.IsVolumeChanged());
  RunFor(100);
  EXPECT_TRUE(pane.IsPlayback()) << "plays on with the new source";
  EXPECT_FALSE(pane.GetEngine().IsPlayback());
  EXPECT_FALSE(pane.GetEngine().AreSourcesOpen()) << "the engine never had the sound clip";
  pane.CmStopPreview();
  RunFor(50);
  EXPECT_FALSE(pane.IsPlayback());
  // Waits for the closing before the fixture is taken down, then lets the remaining events arrive
  // while the host is still there to receive them.
  pane.CloseClipAndWait();
  RunFor(200);
}

TEST_F(ClipPreviewTest, TheSequencePanePlaysTheMarkedRegionAndCollectsTrackLevels) {
  QMSequence& sequence = *project_.GetSequence();
  qmtest::Place(sequence, *video_, sequence.GetTrackAtIndex(0, kQMTrackVideo, false), 0);
  // The sound gives the play track levels to report. It lasts 3000 ms, longer than the marked
  // region, so levels can come during the whole play.
  qmtest::Place(sequence, Tone(3000), sequence.GetTrackAtIndex(0, kQMTrackAudio, false), 0);
  QMClipPreviewSequenceCached& pane = Make<QMClipPreviewSequenceCached>(2);
  pane.OpenClip(sequence.handle, false);
  ASSERT_EQ(pane.GetActiveClip(), sequence.handle);
  pane.SetMarkRegion(0, 1500);
  // From 200, inside the region, the play is to end at its mark of 1500 and not at the sequence's
  // end near 8000.
  EXPECT_EQ(pane.GetPlaybackPositions(200).end, 1500);
  pane.CmPlay();
  for (int waited = 0; waited < 10000 && !host_.Heard(4068); waited += 10) RunFor(10);
  EXPECT_TRUE(host_.Heard(4068));
  // A sequence pane tells its time with 4017 and never with 4049, the message that clip panes use.
  EXPECT_TRUE(host_.Heard(4017)) << "the host's timeline is the ruler";
  EXPECT_FALSE(host_.Heard(4049));
  // Nothing calls for a stop here, so only reaching the mark can end the play within the time
  // allowed.
  for (int waited = 0; waited < 10000 && pane.IsPlayback(); waited += 10) RunFor(10);
  EXPECT_FALSE(pane.IsPlayback()) << "the marked region ends the play";
  pane.CloseClipAndWait();
  RunFor(200);
}

}  // namespace
