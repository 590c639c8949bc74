/*
 * Checks how the main dialog spreads input, notes, redraws and previews over its panes, in two
 * groups. The first builds a dialog that is never run, calls its handlers directly and compares
 * the strings that overridden hooks append to a log. The second runs the real dialog: a callback
 * set before Run is called from InitDialog and posts a step through qmtest::Later, and that step
 * waits for the launch, acts on the window and closes it. Run blocks until that close, so a step
 * must close the window on each path; results go into locals of the test and are asserted after
 * Run returns.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/main_dialog.h"
#include "app/main_dialog_job.h"
#include "engine/gui_cache_manager.h"
#include "engine/process_queue_interface.h"
#include "engine/queue_item_notify_custom_data.h"
#include "llib/media/media_test_support.h"
#include "llib/sys/usage_statistics.h"
#include "llib/sys/user_setting_values.h"
#include "llib/unix/process_interface_void.h"
#include "project/clip_blank.h"
#include "project/clip_sound.h"
#include "project/clip_text.h"
#include "project/clip_video.h"
#include "project/project_test_support.h"
#include "project/sequence.h"
#include "project/track_clip.h"
#include "testsupport/test_support.h"
#include "ui/clip_preview.h"
#include "ui/project_window.h"

// Last: Qt's keyword macros would clash with names of the headers above.
#include "llib/gui/test_control_window.h"
#include "platform/ui/native_widgets.h"
#include "platform/ui/test_gui_application.h"
#include <QTest>
#include <QApplication>
#include <QWheelEvent>
#include <QWidget>

namespace {

// Replaces the hooks through which MainDialog touches real windows, so that its decisions can be
// read back as text. The strings built here are the exact ones the tests compare, so a change of
// format must be made in both places.
class TestViews : public MainDialog {
public:
  // Nobody answers the welcome dialog here: the start-up road passes it.
  int RunWelcomeDialog(std::string&) override { return 0; }
  // The pane's enum value is the index into rects: 0 is the clip preview, 1 the sequence preview
  // and 2 the sequence window. The same number appears in the logged wheel line.
  QMViewRect GetPaneRect(QMWheelTarget pane) override { return rects[int(pane)]; }
  void DeliverWheel(QMWheelTarget pane, int x, int y, int delta, bool horizontal) override {
    log.push_back("wheel " + std::to_string(int(pane)) + " " + std::to_string(x) + "," + std::to_string(y) + " " +
                  std::to_string(delta) + (horizontal ? " h" : ""));
  }
  bool IsEffectsPopupOpen() override { return effectsOpen; }
  void ShowInfoBarNote(const char* text, const char* button) override {
    log.push_back(std::string("note ") + text + " [" + button + "]");
  }
  void HideInfoBarNote() override { log.push_back("note hidden"); }
  void ShowViewMessage(const char* message, const char* title) override {
    log.push_back(std::string("message ") + title + ": " + message);
  }
  void RunFullScreenPreview(uint32_t clip, int position, int start, int end) override {
    log.push_back("full screen " + std::to_string(clip) + " " + std::to_string(position) + " " +
                  std::to_string(start) + ".." + std::to_string(end));
  }
  bool IsWindowActiveDocked() override { return active; }
  void ArmRedrawTimer() override { log.push_back("timer 25"); }
  void SequenceWindowRepaint() override { log.push_back("repaint"); }
  void SequencePreviewUpdateTimelineControls() override {}
  void OpenInClipPreview(uint32_t clip) override { log.push_back("open " + std::to_string(clip)); }
  int GetToolbarTab() override { return tab; }
  // Keeps the pending bits of this update and then clears them, so that the next entry shows just
  // what was requested since. Without the reset, bits of an earlier update would show up again in
  // later entries.
  void UpdateViews() override {
    viewFlags.push_back(uPendingViewUpdates);
    uPendingViewUpdates = 0;
  }
  int tab = 10;
  std::vector<unsigned> viewFlags;

  QMViewRect rects[3];
  std::vector<std::string> log;
  bool effectsOpen = false, active = false;
};

class Views : public qmtest::ModalWindowTest {
protected:
  void SetUp() override {
    // The last argument 0 keeps a platform already chosen in the environment, so the tests can
    // still be run on a visible display. Qt reads the variable when the application object is
    // built, hence before the base class sets up.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ModalWindowTest::SetUp();
  }
};

TEST(ViewsRegion, TheTimelineRegionAfterTheStoryboardFollowsThePosition) {
  // The region keeps its width and moves around the position. For 1000..3000 at 7500 the half
  // width is 1000, which would give 6500..8500; the timeline ends at 8000, so the region slides
  // back to 6000..8000. At 500 the start would be -500, so it becomes 0..2000. A width of 2001 has
  // the integer half 1000 and so comes out as 3000..5000, one shorter than before.
  struct Case {
    int start, end, timelineEnd, position, newStart, newEnd;
  } cases[] = {
      {0, 50, 8000, 3000, 0, 8000},         // 50 ms wide: the whole timeline
      {100, 199, 8000, 3000, 0, 8000},      // 99 ms is still too narrow
      {0, 100, 8000, 3000, 2950, 3050},     // 100 ms follows the position
      {1000, 3000, 8000, 7500, 6000, 8000},  // near the end: held to it
      {0, 2000, 8000, 500, 0, 2000},        // near the start: from 0
      {0, 2000, 8000, 4000, 3000, 5000},    // centred on the position
      {0, 2001, 8000, 4000, 3000, 5000},    // integer halves
  };
  for (const Case& c : cases) {
    // -1 is in none of the expected results, so an output left unwritten fails the comparison.
    int s = -1, e = -1;
    MainDialog::TimelineRegionAfterSwitch(c.start, c.end, c.timelineEnd, c.position, s, e);
    EXPECT_EQ(s, c.newStart) << c.start << ".." << c.end << " at " << c.position;
    EXPECT_EQ(e, c.newEnd) << c.start << ".." << c.end << " at " << c.position;
  }
}

// Pointer positions come in the coordinates of rects and are delivered relative to the pane. In
// the sequence window the 208 pixels of track headers come off as well: x 300 becomes 92 and y 260
// becomes 60, while x 100 lies over the headers and is held at 0 instead of going negative.
TEST_F(Views, TheWheelGoesToThePaneUnderThePointerTheTrackHeadersLeftOut) {
  TestViews w;
  w.rects[0] = {0, 0, 100, 100};     // clip preview
  w.rects[1] = {200, 0, 100, 100};   // sequence preview
  w.rects[2] = {0, 200, 800, 300};   // sequence window
  struct Case {
    int x, y;
    bool horizontal, taken;
    const char* delivered;
  } cases[] = {
      {50, 40, false, true, "wheel 0 50,40 3"},
      {100, 100, true, true, "wheel 0 100,100 3 h"},  // the edges belong to the pane
      {250, 10, false, true, "wheel 1 50,10 3"},
      {100, 250, false, true, "wheel 2 0,50 3"},      // over the track headers: x = 0
      {300, 260, false, true, "wheel 2 92,60 3"},
      {1000, 1000, false, false, nullptr},
  };
  for (const Case& c : cases) {
    w.log.clear();
    // A nonzero return means a pane took the wheel. Both handlers get the same delta of 3, so the
    // logged lines differ just in the " h" that marks the horizontal one.
    const int taken = c.horizontal ? w.EvMouseHWheelMsg(c.x, c.y, 3) : w.EvMouseWheelMsg(c.x, c.y, 3);
    EXPECT_EQ(taken != 0, c.taken) << c.x << "," << c.y;
    if (c.delivered != nullptr) {
      // Stops the test before log[0] is read from an empty log, and also catches a wheel delivered
      // to two panes.
      ASSERT_EQ(w.log.size(), 1u) << c.x << "," << c.y;
      EXPECT_EQ(w.log[0], c.delivered);
    } else {
      EXPECT_TRUE(w.log.empty());
    }
  }
  // The point 50,40 was taken by the clip preview in the first case, so the 0 returned now can
  // come from nothing but the open pop-up.
  w.effectsOpen = true;
  w.log.clear();
  EXPECT_EQ(w.EvMouseWheelMsg(50, 40, 3), 0) << "an open effects pop-up keeps the wheel";
  EXPECT_TRUE(w.log.empty());
}

TEST_F(Views, TheAudioTabOpensTheSoundOfALinkedVideo) {
  TestViews w;
  // The project is there as soon as the dialog is constructed; this group of tests never calls
  // Run.
  QMProject& project = *w.GetData().GetProject();
  auto* video = new QMClipVideo;
  auto* sound = new QMClipSound;
  auto* alone = new QMClipVideo;
  // The link is set on both clips, as each call is made on one side. The last case relies on the
  // sound having its own link: selecting the sound must open the sound and not hop over to the
  // video.
  video->LinkClip(sound);
  sound->LinkClip(video);
  // The list type is spelled out because a plain braced list of QMClipVideo and QMClipSound
  // pointers has no single element type to deduce.
  for (QMClip* clip : std::initializer_list<QMClip*>{video, sound, alone}) project.AddClip(clip);
  struct Case {
    int tab;
    uint32_t clip, opened;
  } cases[] = {
      {14, video->handle, sound->handle},  // the audio tab: the video's sound
      {10, video->handle, video->handle},  // any other tab: the video
      {14, alone->handle, alone->handle},  // no sound to open
      {14, sound->handle, sound->handle},
  };
  for (const Case& c : cases) {
    w.log.clear();
    w.tab = c.tab;
    w.EvProjectClipSelected(c.clip);
    // Comparing the whole log also proves that one selection opens exactly one clip.
    EXPECT_EQ(w.log, (std::vector<std::string>{"open " + std::to_string(c.opened)})) << c.tab << " " << c.clip;
  }
}

TEST_F(Views, FullScreenOfAnEmptySequenceSaysSoAndStartsNothing) {
  TestViews w;
  w.CmOpenFullscreenPreview(false);
  // The message is the sole entry, which shows that no full screen preview was started after it.
  EXPECT_EQ(w.log, (std::vector<std::string>{"message Sequence Is Empty: You can not preview an empty sequence."}));

  QMProject& project = *w.GetData().GetProject();
  QMSequence& sequence = *project.GetSequence();
  qmtest::PlaceBlank(project, sequence, sequence.GetTrackAtIndex(0, kQMTrackVideo, false), 0, 4000);
  // The range passed to the full screen preview ends at the sequence's duration, so the duration
  // is brought up to date after the blank is placed. The expected 0..4000 is the length of that
  // blank.
  sequence.UpdateDuration(false);
  w.log.clear();
  w.CmOpenFullscreenPreview(false);
  ASSERT_EQ(w.log.size(), 1u);
  EXPECT_EQ(w.log[0], "full screen " + std::to_string(sequence.handle) + " 0 0..4000") << "no marked region: all";
}

TEST_F(Views, APlayWhileASoundProcessesShowsTheNoteAndTheNextWithoutHidesIt) {
  TestViews w;
  QMProject& project = *w.GetData().GetProject();
  QMSequence& sequence = *project.GetSequence();
  auto* sound = new QMClipSound;
  sound->SetSourceDuration(2000);
  sound->SetOut(2000);
  // 1 marks the sound as still processing, and 0 further down marks it as finished. The clip must
  // also sit on a track, since the note is about the clips on the sequence.
  sound->SetProcessingState(1);
  project.AddClip(sound);
  sequence.AddClipToTrack(*sound, sequence.GetTrackAtIndex(0, kQMTrackAudio, false), 0);

  // The sound is already processing at this point, so the empty log shows that it takes a play,
  // and not just any report, to bring up the note.
  w.EvClipPreviewPlayPause(2, false);
  EXPECT_TRUE(w.log.empty()) << "a stop shows nothing";
  // As the sequence preview reports it.
  w.EvInterWinMessage(4046, 2, 1);
  ASSERT_EQ(w.log.size(), 1u);
  EXPECT_EQ(w.log[0],
            "note One or more sound clips on your sequence is still processing. You will not hear these clips until "
            "processing finishes. [Okay]");
  // The dialog remembers that the note is up. That memory is what lets the next play hide it once,
  // and lets the play after that pass without a second "note hidden".
  EXPECT_TRUE(w.IsProcessingNoteShown());
  sound->SetProcessingState(0);
  w.log.clear();
  w.EvClipPreviewPlayPause(2, true);
  EXPECT_EQ(w.log, (std::vector<std::string>{"note hidden"}));
  w.log.clear();
  w.EvClipPreviewPlayPause(2, true);
  EXPECT_TRUE(w.log.empty()) << "nothing shown, nothing to hide";
}

// Clips placed by a view: the tracks left empty go, the sequence window rebuilds its views
// and tracks in one update, and the usage maxima take the project's counts.
TEST_F(Views, ClipsAddedByAViewTidyTheTracksAndRebuildTheViewsOnce) {
  TestViews w;
  QMProject& project = *w.GetData().GetProject();
  QMSequence& sequence = *project.GetSequence();
  qmtest::PlaceBlank(project, sequence, sequence.GetTrackAtIndex(0, kQMTrackVideo, false), 0, 2000);
  // Counted after the blank is placed and before the two empty tracks are added, so this is the
  // number the tidying must come back to.
  const size_t tracks = sequence.tracks.GetCount();
  sequence.AddTrack(kQMTrackVideo);
  sequence.AddTrack(kQMTrackAudio);
  // Both values are kept as maxima, so a larger one left in the settings would hide the new
  // counts. Starting from 0 makes the project's own counts the expected result.
  LUserSettingSet<int>(kLUsageStatsMaxSection, "bncc", 0);
  LUserSettingSet<int>(kLUsageStatsMaxSection, "seqc", 0);

  // As a view reports it.
  w.EvInterWinMessage(1009, 0, 0);
  EXPECT_EQ(project.GetSequence()->tracks.GetCount(), tracks) << "the empty tracks added last went";
  ASSERT_FALSE(w.viewFlags.empty());
  // The last update is the one looked at, and the mask 2 | 8 leaves other bits out of the
  // comparison. Both bits must be present in the same entry; spread over two updates they would
  // fail here.
  EXPECT_EQ(w.viewFlags.back() & (2 | 8), 2u | 8u) << "views and tracks rebuilt together";
  int sequences = 0;
  // The comparison adds 1 for a sequence and 0 for another clip. Counting from the project keeps
  // the expectation right whatever clips a new project starts with.
  for (const QMClip& clip : project.GetCurrentData()->clips) sequences += clip.GetType() == kQMClipSequence;
  EXPECT_EQ(LUserSettingGet<int>(kLUsageStatsMaxSection, "bncc", 0), int(project.GetCurrentData()->clips.GetCount()));
  EXPECT_EQ(LUserSettingGet<int>(kLUsageStatsMaxSection, "seqc", 0), sequences);
}

TEST_F(Views, ThePreviewTabsTakeTheirColoursInSixteenBitChannels) {
  TestViews w;
  // Each channel holds its 8-bit value in the high byte, so 0x37 is stored as 0x3700. The clip
  // preview comes first and last, which checks that its colours return after the sequence preview
  // has replaced them.
  struct Case {
    bool clip;
    uint16_t colour[3];
  } cases[] = {{true, {0x3700, 0x5900, 0xDF00}}, {false, {0x8000, 0x9400, 0xA400}}, {true, {0x3700, 0x5900, 0xDF00}}};
  for (const Case& c : cases) {
    if (c.clip)
      w.SelectClipPreview(true);
    else
      w.SelectSequencePreview(true);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(w.GetPreviewTabColour()[i], c.colour[i]) << c.clip << " " << i;
  }
}

// While the window is active a redraw request arms the timer, and while it is not the repaint
// happens within the call. The timer hook just logs, so the "repaint" in the log belongs to the
// second request and not to a timer that ran out.
TEST_F(Views, ASimpleRedrawWaitsForTheTimerOnlyWhileTheWindowIsActive) {
  TestViews w;
  w.active = true;
  w.ScheduleSequenceSimpleRedraw();
  w.active = false;
  w.ScheduleSequenceSimpleRedraw();
  EXPECT_EQ(w.log, (std::vector<std::string>{"timer 25", "repaint"}));
}

}  // namespace

namespace {

// The dialog as it really runs, with real panes and a loop, changed just where it would wait for a
// person or where a test needs to set the bins' answer.
class RunningViews : public MainDialog {
public:
  // Nobody answers the welcome dialog here: the start-up road passes it.
  int RunWelcomeDialog(std::string&) override { return 0; }
  // The base class goes first, so the callback finds the dialog already initialised. The callback
  // runs inside InitDialog, before the launch is complete, which is why the tests post their step
  // from it instead of acting there.
  void InitDialog() override {
    MainDialog::InitDialog();
    if (beforeLoop)
      beforeLoop(*this);
  }
  std::unique_ptr<QMMainDialogEngine> MakeEngine() override { return std::make_unique<QMMainDialogEngine>(); }
  // Answers each question at once with 2, so that no modal question holds up the run or the close.
  int Ask(const char*, const char*, const char*, const char*, const char*) override { return 2; }
  // A bins' count below 0 reads the real bins.
  int GetBinsSelectedCount() override { return binsCount >= 0 ? binsCount : MainDialog::GetBinsSelectedCount(); }
  // Follows binsCount and not its own value: setting binsCurrent alone has no effect while
  // binsCount is below 0.
  uint32_t GetBinsCurrentItem() override { return binsCount >= 0 ? binsCurrent : MainDialog::GetBinsCurrentItem(); }
  using MainDialog::GetClipPreviewPane;
  using MainDialog::OpenInClipPreview;
  // A notch over the middle of the clip preview: 1 when a pane took it.
  int WheelOverClipPreview() {
    // The rectangle is asked for on each call, so the point follows the layout of the moment. The
    // middle stays clear of the edges shared with neighbouring panes.
    const QMViewRect r = GetPaneRect(QMWheelTarget::kClipPreview);
    return EvMouseWheelMsg(r.left + r.width / 2, r.top + r.height / 2, 3);
  }
  std::function<void(RunningViews&)> beforeLoop;
  int binsCount = -1;
  uint32_t binsCurrent = 0;
};

class ViewsRunning : public qmtest::ModalWindowTest {
protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ModalWindowTest::SetUp();
    // The tests of this class each run an event loop in the same process, so the mark of a
    // finished loop is cleared before the next one starts.
    LApplication::SetApplicationEventLoopFinished(false);
  }
};

TEST_F(ViewsRunning, TheClipPreviewSaysWhatTheBinsSelectionIs) {
  RunningViews w;
  std::vector<std::string> texts;
  w.beforeLoop = [&texts](RunningViews& window) {
    // This step runs after the surrounding callback has returned. That is sound because window
    // refers to the dialog of the test itself, which, like the captured locals, lives until Run is
    // back.
    qmtest::Later([&window, &texts] {
      platform::ui::test::RunMainLoopUntil([&window] { return window.IsLaunched(); }, 5000);
      QMProject& project = *window.GetData().GetProject();
      auto* bins = dynamic_cast<QMProjectWindow*>(&*window.GetBins());
      auto* preview = dynamic_cast<QMClipPreview*>(&*window.GetClipPreview());
      // Closing here ends Run with no texts collected, so a missing pane shows up as a failed
      // comparison instead of a null access or a hang.
      if (bins == nullptr || preview == nullptr) {
        static_cast<LWindow&>(window).Close(kLCommandCancel);
        return;
      }
      const uint32_t videos = project.GetDefaultBin(kQMClipVideo);
      uint32_t first = 0;
      for (int i = 0; i < 2; ++i) {
        auto* clip = new QMClipBlank;
        if (first == 0) first = clip->handle;
        clip->SetName(("clip " + std::to_string(i)).c_str());
        clip->SetFolder(project.GetDefaultBin(kQMClipImage));
        project.AddClip(clip);
      }
      (void)videos;
      // A new clip or the launch may have left something selected, so the selection is emptied to
      // get the first text.
      bins->ClearSelection();
      window.UpdateClipPreviewText();
      texts.push_back(preview->GetLogoControl().GetText());
      bins->SelectClip(first, true);
      bins->SelectAll();
      window.UpdateClipPreviewText();
      texts.push_back(preview->GetLogoControl().GetText());
      // The clips above went into the project and not onto the timeline, so the sequence is still
      // empty. The expected text also needs the sequence to be the one selected item, in place of
      // the selection of everything before it.
      bins->SelectClip(project.GetSelectedSequence(), true);
      window.UpdateClipPreviewText();
      texts.push_back(preview->GetLogoControl().GetText());
      static_cast<LWindow&>(window).Close(kLCommandOk);
    });
  };
  // Created before Run because Run does not return until the dialog closes. Its 30000 leaves ample
  // room for the 5000 that the step itself may spend waiting for the launch.
  qmtest::ModalWatchdog watchdog(w, 30000);
  w.Run();
  EXPECT_EQ(texts, (std::vector<std::string>{"No clip selected.", "Multiple clips selected.",
                                             "Can't preview empty sequence."}));
}

// With nothing selected the bins' current item decides: one still processing says so; else
// the pane says nothing is selected unless the timeline has a selection.
TEST_F(ViewsRunning, WithNothingSelectedAClipStillProcessingSaysSo) {
  RunningViews w;
  struct Case {
    bool processing, timelineSelection;
    const char* status;
  } cases[] = {{true, false, "Clip is being processed..."},
               {true, true, "Clip is being processed..."},
               {false, false, "No clip selected."},
               {false, true, "No clip selected"}};  // cleared: the closed pane's own text
  std::vector<std::string> statuses;
  w.beforeLoop = [&](RunningViews& window) {
    qmtest::Later([&] {
      platform::ui::test::RunMainLoopUntil([&window] { return window.IsLaunched(); }, 5000);
      QMProject& project = *window.GetData().GetProject();
      QMSequence& sequence = *project.GetSequence();
      auto* preview = dynamic_cast<QMClipPreview*>(&*window.GetClipPreview());
      auto* clip = new QMClipSound;
      clip->SetSourceDuration(2000);
      clip->SetOut(2000);
      project.AddClip(clip);
      // The clip placed on the track has a handle of its own, and that one, not the project
      // clip's, is what the timeline selection takes.
      const uint32_t placed = sequence.AddClipToTrack(*clip, sequence.GetTrackAtIndex(0, kQMTrackAudio, false), 0);
      // From here the bins report nothing selected, with the new clip as the current item. That is
      // the situation in which the processing state decides the text.
      window.binsCount = 0;
      window.binsCurrent = clip->handle;
      for (const Case& c : cases) {
        clip->SetProcessingState(c.processing ? 1 : 0);
        // Each case starts without a timeline selection, so that the one made by the case before
        // does not carry over.
        sequence.selection.Clear();
        if (c.timelineSelection) sequence.SelectClip(placed);
        // A known wrong text is put in first, so that a case in which the update writes nothing
        // shows "stale" and cannot pass on the text of the case before.
        if (preview != nullptr) preview->SetPreviewStatus("stale");
        window.UpdateClipPreviewText();
        // An entry is added even without a pane, which keeps statuses in step with cases for the
        // comparison by index below.
        statuses.push_back(preview != nullptr ? preview->GetLogoControl().GetText() : "no pane");
      }
      static_cast<LWindow&>(window).Close(kLCommandOk);
    });
  };
  qmtest::ModalWatchdog watchdog(w, 30000);
  w.Run();
  ASSERT_EQ(statuses.size(), std::size(cases));
  for (size_t i = 0; i < statuses.size(); ++i)
    EXPECT_EQ(statuses[i], cases[i].status) << cases[i].processing << " " << cases[i].timelineSelection;
}

// While the clip preview's text pop-up is open the wheel is not the main window's, as while
// the effects pop-up is; once it closes the pane under the pointer takes it again.
TEST_F(ViewsRunning, AnOpenTextPopupOfTheClipPreviewKeepsTheWheel) {
  // A pop-up with no window of its own: being open is just a flag. The flag is public so that the
  // test can end the open state without going through the panel.
  struct Popup : QMClipControlPanelTextPopup {
    void SetText(const LStringLongTemplate<char>&, const QMRichTextSourceSettings&) override {}
    bool Open(LWindow&, int, int, int, int, int) override { return open = true; }
    void Close() override { open = false; }
    bool IsOpen() const override { return open; }
    void GetRTFText(LStringLongTemplate<char>&) const override {}
    const QMRichTextSourceSettings& GetSettings() const override { return settings; }
    bool open = false;
    QMRichTextSourceSettings settings;
  };
  RunningViews w;
  // -1 tells a step that never got this far from a wheel that was refused, which gives 0.
  int whileOpen = -1, afterwards = -1;
  bool opened = false;
  w.beforeLoop = [&](RunningViews& window) {
    qmtest::Later([&] {
      platform::ui::test::RunMainLoopUntil(
          [&window] { return window.IsLaunched() && window.IsWindowEnabled(); }, 10000);
      QMClipText& title = qmtest::AddMedia<QMClipText>(*window.GetData().GetProject(), 4000, "Title");
      window.OpenInClipPreview(title.handle);
      QMClipPreview* pane = window.GetClipPreviewPane();
      if (pane == nullptr) return static_cast<LWindow&>(window).Close(kLCommandCancel);
      QMClipControlPanel& panel = pane->GetControlPanel();
      // The pop-up edits the panel's active text clip, so opening waits until the clip just opened
      // has become that.
      platform::ui::test::RunMainLoopUntil([&panel] { return panel.GetActiveTextClip() != nullptr; }, 5000);
      Popup* popup = nullptr;
      // The panel receives the pop-up as a unique_ptr and owns it from then on. The plain pointer
      // is set aside before the move, and is valid only as long as the panel keeps the object.
      panel.SetTextPopupFactory([&popup](QMClipControlPanelTextPopupNotifyee&) {
        auto made = std::make_unique<Popup>();
        popup = made.get();
        return std::unique_ptr<QMClipControlPanelTextPopup>(std::move(made));
      });
      panel.CmOpenTextPopup();
      opened = panel.IsTextPopupWindowOpen();
      whileOpen = window.WheelOverClipPreview();
      // Only the flag changes; the object stays with the panel. The second wheel at the same place
      // therefore shows that IsOpen decides, not whether a pop-up exists.
      if (popup != nullptr) popup->open = false;
      afterwards = window.WheelOverClipPreview();
      static_cast<LWindow&>(window).Close(kLCommandOk);
    });
  };
  qmtest::ModalWatchdog watchdog(w, 30000);
  w.Run();
  // Without an opened pop-up the 0 below would prove nothing, so this is checked first.
  ASSERT_TRUE(opened);
  EXPECT_EQ(whileOpen, 0);
  EXPECT_EQ(afterwards, 1);
}

// A wheel turned over the sequence window's track headers, sent as Qt sends it, reaches the
// timeline through the main window and zooms it there.
TEST_F(ViewsRunning, AWheelOverTheTrackHeadersZoomsTheTimeline) {
  RunningViews w;
  int before[2] = {-1, -1}, after[2] = {-1, -1};
  bool sent = false;
  w.beforeLoop = [&](RunningViews& window) {
    qmtest::Later([&] {
      platform::ui::test::RunMainLoopUntil(
          [&window] { return window.IsLaunched() && window.IsWindowEnabled(); }, 10000);
      QMProject& project = *window.GetData().GetProject();
      QMSequence& sequence = *project.GetSequence();
      qmtest::PlaceBlank(project, sequence, sequence.GetTrackAtIndex(0, kQMTrackVideo, false), 0, 20000);
      project.UpdateSequenceDuration(sequence.handle);
      window.EvClipsAdded();
      window.UpdateTimeline();
      // Lets the layout and the updates requested above take effect, so that the region and the
      // position read next are the settled ones.
      platform::ui::test::RunPendingEvents();
      QMSequenceViewsPanel& views = window.GetSequenceViews();
      views.GetTimelineRegion(before[0], before[1]);
      int left = 0, top = 0, width = 0, height = 0;
      views.GetWindowPosition(left, top);
      views.GetWindowSize(width, height);
      QWidget* top_level = platform::ui::NativeWidget(window.GetWindowRef());
      // 100 pixels from the left edge is within the 208 pixels of track headers, and half the
      // height keeps clear of the top and bottom borders.
      const QPoint global(left + 100, top + height / 2);
      const QPoint local = top_level->mapFromGlobal(global);
      // Qt hands a wheel event to the deepest widget under the pointer, so that widget is looked
      // up first. childAt gives null where no child lies, and then the top-level widget itself
      // receives it.
      QWidget* under = top_level->childAt(local);
      if (under == nullptr) under = top_level;
      // This records that the panel has a usable size, with track area to the right of the
      // headers. It does not say that the event was accepted; the change of region shows that.
      sent = width > 208 && height > 0;
      // An angle delta of 120 is one notch of an ordinary wheel, and a positive y is a turn
      // forward. The event carries the point twice, in the receiver's coordinates and in global
      // ones.
      QWheelEvent wheel(under->mapFromGlobal(global), global, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
      // sendEvent delivers before it returns and leaves ownership with the caller, which is why
      // the event can live on the stack.
      QApplication::sendEvent(under, &wheel);
      platform::ui::test::RunPendingEvents();
      views.GetTimelineRegion(after[0], after[1]);
      static_cast<LWindow&>(window).Close(kLCommandOk);
    });
  };
  qmtest::ModalWatchdog watchdog(w, 30000);
  w.Run();
  ASSERT_TRUE(sent);
  // Over the headers the pointer counts as x = 0 of the track area. The time at that edge is the
  // fixed point of the zoom, so the start stays and the end moves in.
  EXPECT_EQ(after[0], before[0]) << "zoomed about the track area's left edge";
  EXPECT_LT(after[1], before[1]) << "a turn forward zooms in";
}

// A preview-cache job's report of the regions it rendered reaches the clip preview's ruler
// at once, as a green bar over those times of the clip shown.
TEST_F(ViewsRunning, ACachedRegionShowsOnTheClipPreviewsRulerAsItIsReported) {
  RunningViews w;
  bool opened = false;
  std::vector<std::pair<int, int>> before, after;
  w.beforeLoop = [&](RunningViews& window) {
    qmtest::Later([&] {
      platform::ui::test::RunMainLoopUntil([&window] { return window.IsLaunched(); }, 5000);
      QMProject& project = *window.GetData().GetProject();
      auto* clip = new QMClipBlank;
      clip->SetSourceDuration(4000);
      clip->SetOut(4000);
      project.AddClip(clip);
      auto* pane = dynamic_cast<QMClipPreview*>(&*window.GetClipPreview());
      if (pane != nullptr) {
        pane->OpenClip(clip->handle, true);
        opened = pane->GetActiveClip() == clip->handle;
        // Copies the ruler's regions out as plain pairs, so that the state before the report is
        // still there to compare after the ruler has changed.
        auto regions = [&pane] {
          std::vector<std::pair<int, int>> out;
          for (const LVideoTimeLineMarkRegion& region : pane->GetRuler().GetMarkRegions())
            out.emplace_back(region.start, region.end);
          return out;
        };
        before = regions();
        QMClipState state;
        clip->GetState(state, project, clip->GetIn(false), clip->GetOut(false), true, nullptr);
        auto* report = new QMQueueItemNotifyCustomDataVideoCache;
        // The report names its clip by the text of the clip's state, taken from its in to its out
        // point. The key is built from the same clip the pane shows, so that the regions can be
        // matched to it.
        report->cacheKey = state.text.GetString();
        report->regions.AddBottom(new QMGUIVideoCacheRegion(1000, 2500));
        report->projectClips.AddHandle(clip->handle);
        QMProcessQueueNotificationData record;
        record.kind = QMProcessQueueNotificationData::kCustomData;
        record.customData = report;
        // The handler is called directly with the record's address and size, as a queue's
        // notification would arrive. The regions are read straight afterwards with no events run
        // in between, which is what "at once" means here.
        window.EvQueuedNotifyData(3, &record, sizeof record);
        after = regions();
      }
      static_cast<LWindow&>(window).Close(kLCommandOk);
    });
  };
  qmtest::ModalWatchdog watchdog(w, 30000);
  w.Run();
  ASSERT_TRUE(opened);
  const std::pair<int, int> cached{1000, 2500};
  // Counting the one pair leaves room for other regions on the ruler. 0 before and 1 after shows
  // that the report added it, and added it once.
  EXPECT_EQ(std::count(before.begin(), before.end(), cached), 0);
  EXPECT_EQ(std::count(after.begin(), after.end(), cached), 1) << "the reported region, once";
}

// The user's road: a clip placed on the timeline, then a press on the "Sequence Preview" tab
// where the tab is drawn brings the sequence pane forward with the sequence in it.
TEST_F(ViewsRunning, PressingTheSequencePreviewTabShowsThePlacedSequence) {
  RunningViews w;
  bool laidOut = false;
  uint32_t selected = 0, shown = 0, expected = 0;
  bool visible = false, clipHidden = false;
  int followed = -1;
  w.beforeLoop = [&](RunningViews& window) {
    qmtest::Later([&] {
      // Pressed only once the window takes presses: the launch may still hold it disabled.
      platform::ui::test::RunMainLoopUntil(
          [&window] { return window.IsLaunched() && window.IsWindowEnabled() && window.GetWindowRef()->IsActive(); },
          10000);
      QMProject& project = *window.GetData().GetProject();
      QMSequence& sequence = *project.GetSequence();
      qmtest::PlaceBlank(project, sequence, sequence.GetTrackAtIndex(0, kQMTrackVideo, false), 0, 2000);
      project.UpdateSequenceDuration(sequence.handle);
      expected = sequence.handle;
      // Brings the clip preview to the front first, so that the sequence pane can get there only
      // through the press.
      window.SelectClipPreview(true);
      window.EvClipsAdded();
      QMPreviewTabBar& tabs = window.GetPreviewTabBar();
      const LTab* tab = tabs.GetTabWithDataTag(MainDialog::kSequencePreviewTag);
      platform::ui::View* bar = tabs.GetView();
      // A tab without width has not been laid out yet, and its middle would be no real target. The
      // click is then skipped and the assertion after Run reports it.
      laidOut = tab != nullptr && bar != nullptr && tab->bounds.right > tab->bounds.left;
      if (laidOut) {
        const QPoint middle((tab->bounds.left + tab->bounds.right) / 2, (tab->bounds.top + tab->bounds.bottom) / 2);
        // Goes through the bar's native widget, so the bar has to find the tab from the position
        // itself. The tab's bounds serve as positions within that widget.
        QTest::mouseClick(platform::ui::NativeWidget(bar), Qt::LeftButton, {}, middle);
      }
      platform::ui::test::RunPendingEvents();
      selected = tabs.pSelectedTab != nullptr ? tabs.pSelectedTab->dataTag : 0;
      auto* pane = dynamic_cast<QMClipPreview*>(&*window.GetSequencePreview());
      shown = pane != nullptr ? pane->GetActiveClip() : 0;
      // The pane's report of where it plays comes back to it through the sequence.
      window.EvInterWinMessage(4017, 1500, 0);
      // 1500 lies inside the 2000 of the placed blank, so the position comes back as sent and is
      // not held to the end.
      followed = pane != nullptr ? pane->GetPosition() : -1;
      // A docked pane is a view of the main window: shown or hidden with its root.
      visible = window.GetSequencePreview().GetDocked().GetRootControl()->IsVisible();
      clipHidden = !window.GetClipPreview().GetDocked().GetRootControl()->IsVisible();
      static_cast<LWindow&>(window).Close(kLCommandOk);
    });
  };
  qmtest::ModalWatchdog watchdog(w, 30000);
  w.Run();
  ASSERT_TRUE(laidOut);
  EXPECT_EQ(selected, MainDialog::kSequencePreviewTag) << "the press lands on the tab it is over";
  EXPECT_EQ(shown, expected) << "the sequence pane holds the sequence";
  EXPECT_EQ(followed, 1500) << "its cursor and time display follow the sequence";
  EXPECT_TRUE(visible);
  EXPECT_TRUE(clipHidden) << "one pane at a time in the single-preview layout";
}


// With the program's own engine: imports run at once instead of under a progress window.
class EngineViews : public MainDialog {
public:
  // Nobody answers the welcome dialog here: the start-up road passes it.
  int RunWelcomeDialog(std::string&) override { return 0; }
  void InitDialog() override {
    MainDialog::InitDialog();
    if (beforeLoop)
      beforeLoop(*this);
  }
  // Runs the job on the spot and returns its own result. Callers can therefore rely on an import
  // being finished when AddFile returns, as the thumbnail test below does.
  LProcessResult RunJob(const char*, QMMainDialogJob& job) override {
    LProcessInterfaceVoid process;
    return job.run(process);
  }
  int Ask(const char*, const char*, const char*, const char*, const char*) override { return 2; }
  std::function<void(EngineViews&)> beforeLoop;
};

// A video placed on the timeline: the track view's paint asks the engine for thumbnails,
// and the frames come back into the window's GUI cache under the key the view looks up.
TEST_F(ViewsRunning, APlacedVideosTimelineThumbnailsReachTheWindowsCache) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  // Declared before the dialog and so destroyed after it: the movie stays on disk for as long as
  // the window and its engine may read it.
  qmtest::TempDir dir;
  const std::string movie = dir.file("placed.mp4");
  ASSERT_TRUE(mediatest::MakeMedia(movie, mediatest::Join({mediatest::Pattern("320x180", "25", 3),
                                                           {"-c:v", "libx264", "-pix_fmt", "yuv420p", "-g", "10"}})));
  EngineViews w;
  bool placed = false, arrived = false;
  size_t framesUnderKey = 0;
  w.beforeLoop = [&](EngineViews& window) {
    qmtest::Later([&] {
      platform::ui::test::RunMainLoopUntil([&window] { return window.IsLaunched(); }, 10000);
      window.AddFile(movie.c_str());
      QMProject& project = *window.GetData().GetProject();
      const QMClip* video = nullptr;
      for (const QMClip& clip : project.GetCurrentData()->clips)
        if (clip.GetType() == kQMClipVideo) video = &clip;
      QMSequence& sequence = *project.GetSequence();
      const uint32_t track = sequence.GetTrackAtIndex(0, kQMTrackVideo, false);
      // 0 stands for not placed, also when the import gave no video. The steps that depend on the
      // clip are then skipped, but the window is still closed.
      const uint32_t handle = video != nullptr ? sequence.AddClipToTrack(*video, track, 0) : 0;
      placed = handle != 0;
      if (placed) {
        project.UpdateSequenceDuration(sequence.handle);
        window.EvClipsAdded();
        QMGUICacheManager& cache = window.GetGuiCache();
        // The frames are made by the engine's queues and arrive through the main loop, so the loop
        // has to keep running while waiting. The result is false if none came within the limit.
        arrived = platform::ui::test::RunMainLoopUntil([&cache] { return cache.GetThumbframeCount() > 0; }, 30000);
        const QMTrackClip* clip = project.GetSequence()->GetTrackClip(handle);
        if (clip != nullptr) {
          QMClipState key;
          // Rebuilds the timeline's lookup key piece by piece: the clip's state from in to out,
          // then its speed change, then the checkerboard suffix. The order and spelling matter,
          // because a key that differs in one character finds no frames even though the cache
          // holds some.
          clip->GetState(key, project, clip->GetIn(false), clip->GetOut(false), true, nullptr);
          key.SerialiseSpeedChangeSelf();
          key.text.Append("&checkerboard=1");
          framesUnderKey = cache.GetThumbframes(key.text.GetString()).frames.size();
        }
      }
      // What the stopped queues posted last is delivered, and so freed, before the close.
      window.Engine().StopAllQueues();
      // Handling one event may post another, so the pending events are run several times over.
      for (int i = 0; i < 3; ++i) platform::ui::test::RunPendingEvents();
      static_cast<LWindow&>(window).Close(kLCommandOk);
    });
  };
  // Longer than in the other tests, because the waits for the launch and for the frames may take
  // 10000 and 30000 one after the other.
  qmtest::ModalWatchdog watchdog(w, 60000);
  w.Run();
  ASSERT_TRUE(placed);
  EXPECT_TRUE(arrived) << "the engine's frames reach the window";
  EXPECT_GT(framesUnderKey, 0u) << "under the key the timeline looks its thumbnails up by";
}

}  // namespace
