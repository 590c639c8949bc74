// The recording commands and the refresh after waking through the real window: the
// recording subsystem's dialogs and pages, the engine and the previews are fakes that note
// what they were asked; the test sound is really rendered and read by soxi.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/main_dialog.h"
#include "llib/gui/test_control_window.h"
#include "llib/gui/wizard.h"
#include "llib/sys/product_preferences.h"
#include "llib/sys/settings_store.h"
#include "llib/sys/user_setting_values.h"
#include "project/clip_image.h"
#include "project/project.h"
#include "project/project_file_test_support.h"
#include "project/project_test_support.h"
#include "project/sequence.h"
#include "testsupport/test_support.h"

namespace {

namespace ui = platform::ui;
using Log = std::vector<std::string>;

// Stands for either preview; the name in front of each line tells the two apart in the shared log.
class FakePane : public QMClipPreviewPanel {
public:
  FakePane(Log& log, const char* name) : log_(log), name_(name) {}
  uint32_t GetActiveClip() const override { return active; }
  void CloseClip() override {
    log_.push_back(name_ + " close " + std::to_string(active));
    // Forgetting the clip here means that a handle read only after the close would be reopened as
    // 0 and show in the log.
    active = 0;
  }
  void OpenClip(uint32_t handle, bool force) override {
    log_.push_back(name_ + " open " + std::to_string(handle) + (force ? " forced" : ""));
    active = handle;
  }
  uint32_t active = 0;

private:
  Log& log_;
  std::string name_;
};

// Gives the narration command a timeline position that the step can choose.
class FakeViews : public QMSequenceViewsPanel {
public:
  int GetTimelinePosition() override { return position; }
  int position = 0;
};

// Not a QMMainDialogEngineOver, so the narration command finds no QMEngine behind it and passes
// null to the dialog.
class FakeEngine : public QMMainDialogEngine {
public:
  explicit FakeEngine(Log& log) : log_(log) {}
  void StopAllQueues() override { log_.push_back("queues stopped"); }
  void StartAllQueues() override { log_.push_back("queues started"); }

private:
  Log& log_;
};

// A wizard page that notes what the wizard shows with it, then answers as told: Next
// (Finish on the last page) or Cancel.
class FakePage : public LWizardPage {
public:
  FakePage(Log& log, bool cancel) : log_(log), cancel_(cancel) {}
  // Reads the title and subtitle back from the wizard's own controls, so the log holds what is
  // really displayed and not what the table says.
  void Activate() override {
    LWizard& wizard = *GetWizard();
    char title[260], subtitle[260];
    wizard.GetStaticText(LWizard::kTitleId, title, sizeof title);
    wizard.GetStaticText(LWizard::kSubtitleId, subtitle, sizeof subtitle);
    log_.push_back("page " + std::to_string(wizard.GetCurrentPageIndex()) + " " + std::to_string(GetPageWidth()) +
                   "x" + std::to_string(GetPageHeight()) + " \"" + title + "\" \"" + subtitle + "\"");
    // The press waits until Activate has returned, so the wizard does not change pages while it is
    // still showing this one. The answer is copied into the step.
    qmtest::Later([&wizard, cancel = cancel_] {
      qmtest::ClickControl(wizard, cancel ? int(kLCommandCancel) : LWizard::kNextId);
    });
  }

private:
  Log& log_;
  bool cancel_;
};

// What the fake dialogs answer and whether the pages are there; the window keeps it.
struct DialogScript {
  QMRecordingDialogs::Result answer = QMRecordingDialogs::kOk;
  bool pages = true;
  // The index of the page that answers Cancel, 0 or 1; with -1 both pages press Next and the
  // wizard finishes.
  int cancelOnPage = -1;
};

class FakeDialogs : public QMRecordingDialogs {
public:
  // The script is held by reference: the window makes this object once, and later changes to the
  // script must still reach it.
  FakeDialogs(Log& log, MainDialog& window, const DialogScript& script) : log_(log), window_(window), script_(script) {}
  Result RunCapture(MainDialog& window) override {
    log_.push_back(std::string("capture dialog") + (&window == &window_ ? " over the window" : ""));
    return script_.answer;
  }
  Result RunRecordAudio(MainDialog& window, int width, int height, const char* caption) override {
    // The undo flag is read at the moment the dialog opens, which shows whether the command
    // cleared it beforehand.
    log_.push_back("record dialog " + std::to_string(width) + "x" + std::to_string(height) + " \"" + caption +
                   "\" undo taken " + (window.bRecordAudioUndoTaken ? "yes" : "no"));
    return script_.answer;
  }
  Result RunNarration(MainDialog& window, QMProject& project, QMEngine*, int position) override {
    log_.push_back("narration dialog at " + std::to_string(position) +
                   (&window == &window_ && &project == window.GetData().GetProject() ? " on the project" : ""));
    return script_.answer;
  }
  std::unique_ptr<LWizardPage> MakeRecordSettingPage() override {
    // Null is how a page says it is not available; nothing is logged, so only the command's own
    // report appears.
    if (!script_.pages) return nullptr;
    return std::make_unique<FakePage>(log_, script_.cancelOnPage == 0);
  }
  std::unique_ptr<LWizardPage> MakePlaybackSettingPage(const char* testSound) override {
    if (!script_.pages) return nullptr;
    // Noted when the page is made, so this line comes before the first "page 0" line in every
    // expected log.
    log_.push_back(std::string("playback page plays ") + testSound);
    return std::make_unique<FakePage>(log_, script_.cancelOnPage == 1);
  }

private:
  Log& log_;
  MainDialog& window_;
  const DialogScript& script_;
};

// The real main window with its panels, engine and dialogs replaced by fakes writing to one log,
// which therefore keeps the order of calls across them. Run starts the loop, InitDialog queues the
// step, and the window closes itself when the step is done.
class RecordingWindow : public MainDialog {
public:
  int RunWelcomeDialog(std::string&) override { return 0; }
  void InitDialog() override {
    MainDialog::InitDialog();
    qmtest::Later([this] {
      // Waits up to 2000 ms for the launch command to arrive by itself; if it has not, the next
      // line sends it, so that the step does not start in a half-started window.
      ui::test::RunMainLoopUntil([this] { return IsLaunched(); }, 2000);
      if (!IsLaunched()) Command(int(kLaunchCommand), 0);
      // Drops what the start-up logged, so the step begins with an empty log.
      log.clear();
      step(*this);
      // The steps may have changed the project; with the mark cleared, CmExit finds no unsaved
      // work.
      GetData().GetProject()->SetDirty(false);
      CmExit();
    });
  }
  std::unique_ptr<QMClipPreviewPanel> MakeClipPreviewPanel(int kind) override {
    auto pane = std::make_unique<FakePane>(log, kind == 1 ? "clip preview" : "sequence preview");
    // Kind 1 is the clip preview and any other kind the sequence preview. Only the first pane made
    // for each is remembered; the window owns it, and this pointer merely looks at it.
    FakePane*& kept = kind == 1 ? clipPane : sequencePane;
    if (kept == nullptr) kept = pane.get();
    return pane;
  }
  std::unique_ptr<QMSequenceViewsPanel> MakeSequenceViews() override {
    auto views = std::make_unique<FakeViews>();
    this->views = views.get();
    return views;
  }
  std::unique_ptr<QMMainDialogEngine> MakeEngine() override { return std::make_unique<FakeEngine>(log); }
  std::unique_ptr<QMRecordingDialogs> MakeRecordingDialogs() override {
    return std::make_unique<FakeDialogs>(log, *this, script);
  }
  void DisplayError(const char* message, const char* title) override {
    log.push_back(std::string(title) + ": " + message);
  }
  void DisplayNotice(const char* message, const char* title) override {
    log.push_back(std::string(title) + ": " + message);
  }
  void ReportNotAvailable(const std::string& call) override { log.push_back("not available " + call); }
  // Runs the job at once on the calling thread and logs its result as a number, 0 for completed,
  // followed by the error text if there is one.
  LProcessResult RunJob(const char* caption, QMMainDialogJob& job) override {
    qmtest::RecordingProcess process;
    process.stopAfter = stopJobAfter;
    const LProcessResult result = job.run(process);
    log.push_back(std::string(caption) + " " + std::to_string(result) + (process.error.empty() ? "" : " " + process.error));
    return result;
  }
  void ArmTimer(int id, unsigned ms) override {
    // Only this timer is noted, to keep other timers out of the log; all of them are still armed.
    if (id == 2508) log.push_back("timer 2508 " + std::to_string(ms));
    MainDialog::ArmTimer(id, ms);
  }
  // Noted without calling the base, so the log shows the request and no real preview work follows.
  void UpdateSequencePreview() override { log.push_back("UpdateSequencePreview"); }
  void UpdateGUI() override { log.push_back("UpdateGUI"); }
  // Hands over the log and leaves it empty, so each Take covers only what happened since the last
  // one.
  Log Take() { return std::exchange(log, {}); }

  std::function<void(RecordingWindow&)> step;
  FakePane *clipPane = nullptr, *sequencePane = nullptr;
  FakeViews* views = nullptr;
  DialogScript script;
  int stopJobAfter = -1;
  Log log;
};

class Recording : public qmtest::ModalWindowTest {
protected:
  void SetUp() override {
    // The 0 keeps a platform already set outside, while the 1 on the next line forces the dummy
    // audio driver in every case.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ModalWindowTest::SetUp();
    // Starts out true, so that a change to false can only come from the wizard.
    LUserSettingSet<bool>("Settings", "RunAudioWizard", true);
  }
  void TearDown() override {
    LUserSettingDeleteItem("Settings", "RunAudioWizard");
    ModalWindowTest::TearDown();
  }
  static std::string SoundPath() {
    LFilePathBuffer folder;
    EXPECT_TRUE(QMGetCacheFolder(folder));
    return std::string(folder) + "/audiowiz.wav";
  }
  // "RunAudioWizard" as the settings file holds it, by another program.
  static std::string StoredRunAudioWizard() {
    // Brings the store file up to date first, since the script reads the file and not this
    // process's settings.
    EXPECT_TRUE(LSettingsSynchronize());
    // Each line is split at its first tab and the key compared in lower case:
    // "Settings/RunAudioWizard", a tab and "1" gives "1".
    const std::vector<std::string> lines = qmtest::PythonLines(R"(
import sys
for line in open(sys.stdin.readline().strip(), encoding='utf-8'):
    key, _, value = line.rstrip('\n').partition('\t')
    if key.lower() == 'settings/runaudiowizard':
        print(value)
)",
                                                               std::string(LSettingsGetStoreFilePath()) + "\n");
    // A dash means the setting is absent, which differs from a stored "0".
    return lines.empty() ? "-" : lines[0];
  }
};

TEST_F(Recording, CaptureRecordAndNarrationOpenTheirDialogsInOrderWhateverTheAnswer) {
  RecordingWindow w;
  struct Row {
    int command;
    QMRecordingDialogs::Result answer;
    Log expected;
  };
  // Both lists live outside the step: it fills them while the window runs, and they are compared
  // once Run has returned.
  std::vector<Log> seen;
  std::vector<Row> rows;
  w.step = [&](RecordingWindow& w) {
    QMProject& project = *w.GetData().GetProject();
    // An empty sequence is told, and no dialog opens.
    w.Command(1014, 0);
    seen.push_back(w.Take());
    QMSequence& sequence = *project.GetSequence();
    // A picture of length 3000 placed at 0 gives the sequence a duration, so the narration command
    // gets past its check for an empty one.
    QMClipImage& picture = qmtest::AddMedia<QMClipImage>(project, 3000, "picture.png");
    qmtest::Place(sequence, picture, sequence.GetTrackAtIndex(0, kQMTrackVideo, true), 0);
    w.views->position = 1250;
    using R = QMRecordingDialogs;
    rows = {
        {1010, R::kOk, {"queues stopped", "capture dialog over the window", "queues started"}},
        {1010, R::kCancel, {"queues stopped", "capture dialog over the window", "queues started"}},
        {1010, R::kNotAvailable,
         {"queues stopped", "capture dialog over the window", "queues started", "not available CmCapture()"}},
        {1011, R::kOk, {"record dialog 540x50 \"\" undo taken no", "UpdateSequencePreview"}},
        {1011, R::kCancel, {"record dialog 540x50 \"\" undo taken no"}},
        {1011, R::kNotAvailable, {"record dialog 540x50 \"\" undo taken no", "not available CmOpenRecordAudioDialog()"}},
        {1014, R::kOk, {"narration dialog at 1250 on the project"}},
        {1014, R::kNotAvailable, {"narration dialog at 1250 on the project", "not available CmOpenNarrationDialog()"}},
    };
    for (const Row& row : rows) {
      w.script.answer = row.answer;
      // Set before every row, so "undo taken no" proves that opening the record dialog cleared it
      // and that it was not simply never set.
      w.bRecordAudioUndoTaken = true;
      w.Command(row.command, 0);
      seen.push_back(w.Take());
    }
  };
  EXPECT_EQ(w.Run(), 0);
  // The extra entry is the empty-sequence notice, taken before the eight rows; that is why row i
  // is compared with seen[i + 1].
  ASSERT_EQ(seen.size(), rows.size() + 1);
  EXPECT_EQ(seen[0], Log{"Sequence Is Empty: You can not narrate an empty sequence."});
  for (size_t i = 0; i < rows.size(); ++i)
    EXPECT_EQ(seen[i + 1], rows[i].expected) << rows[i].command << " answered " << rows[i].answer;
}

TEST_F(Recording, AfterWakingTheShownClipIsReopenedAndTheSequencePreviewRefreshed) {
  RecordingWindow w;
  struct Row {
    uint32_t clip, sequence;
    Log expected;
  };
  // The four combinations of an empty or filled clip pane and sequence pane; 0 means nothing is
  // shown. UpdateGUI is expected last in each.
  const std::vector<Row> rows = {
      {0, 0, {"UpdateGUI"}},
      {7, 0, {"clip preview close 7", "clip preview open 7 forced", "UpdateGUI"}},
      {0, 9, {"UpdateSequencePreview", "UpdateGUI"}},
      {7, 9, {"clip preview close 7", "clip preview open 7 forced", "UpdateSequencePreview", "UpdateGUI"}},
  };
  std::vector<Log> seen;
  Log armed;
  w.step = [&](RecordingWindow& w) {
    // This command only arms the timer for 2000 ms. The rows then call EvTimer themselves instead
    // of waiting for it.
    w.Command(2561, 0);
    armed = w.Take();
    for (const Row& row : rows) {
      // Set anew for each row, because the reopening in the row before leaves its clip active.
      w.clipPane->active = row.clip;
      w.sequencePane->active = row.sequence;
      w.EvTimer(2508);
      seen.push_back(w.Take());
    }
  };
  EXPECT_EQ(w.Run(), 0);
  EXPECT_EQ(armed, Log{"timer 2508 2000"});
  ASSERT_EQ(seen.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i)
    EXPECT_EQ(seen[i], rows[i].expected) << "clip " << rows[i].clip << ", sequence " << rows[i].sequence;
}

TEST_F(Recording, TheWizardShowsItsTwoPagesOverTheTestSoundAndOnlyFinishingClearsTheSetting) {
  ASSERT_TRUE(qmtest::RequireTool("soxi"));
  const std::string sound = SoundPath();
  const std::string plays = "playback page plays " + sound;
  // The 0 is the result of a completed job, as RunJob logs it.
  const std::string made = "Creating Test File 0";
  const std::string first =
      "page 0 684x298 \"Microphone Connection and Record Volume\" "
      "\"Is my microphone working and is the recording volume appropriate?\"";
  const std::string second = "page 1 684x179 \"Audio Output Device and Volume\" \"\"";
  struct Row {
    const char* what;
    bool pages;
    int cancelOnPage;
    Log expected;
    std::string stored;
  };
  // The order matters. The first row renders the sound although its pages are missing, so the
  // later rows expect no job; the finishing row comes last because the setting stays "0" from then
  // on.
  const std::vector<Row> rows = {
      {"pages not there yet", false, -1, {made, "not available CmAudioSetupWizard()"}, "1"},
      {"cancelled on the first page", true, 0, {plays, first}, "1"},
      {"cancelled on the second page", true, 1, {plays, first, second}, "1"},
      {"finished", true, -1, {plays, first, second}, "0"},
  };
  RecordingWindow w;
  std::vector<std::pair<Log, std::string>> seen;
  std::vector<long> modified;
  w.step = [&](RecordingWindow& w) {
    for (const Row& row : rows) {
      w.script.pages = row.pages;
      w.script.cancelOnPage = row.cancelOnPage;
      w.Command(1015, 0);
      seen.emplace_back(w.Take(), StoredRunAudioWizard());
      // Taken after every run, so a second render of the file would show as a changed time.
      modified.push_back(LFile::GetFileModifiedTime(sound.c_str()));
    }
  };
  EXPECT_EQ(w.Run(), 0);
  ASSERT_EQ(seen.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(seen[i].first, rows[i].expected) << rows[i].what;
    EXPECT_EQ(seen[i].second, rows[i].stored) << rows[i].what;
  }
  // Made at the first run and left alone after.
  for (long time : modified) EXPECT_EQ(time, modified[0]);
  EXPECT_EQ(qmtest::RunTool({"soxi", "-t", sound}).out, "wav\n");
}

TEST_F(Recording, AStoppedRenderOrACacheFolderThatCannotBeWrittenOpensNoWizard) {
  const std::string caches = getenv("XDG_CACHE_HOME");
  // Lists every file below the caches folder by relative path, sorted so that two listings can be
  // compared directly.
  const std::string listing = R"(
import os, sys
top = sys.stdin.readline().strip()
print(sorted(os.path.relpath(os.path.join(f, n), top) for f, _, names in os.walk(top) for n in names))
)";
  RecordingWindow w;
  Log stopped, unwritable;
  std::vector<std::string> before, after;
  w.step = [&](RecordingWindow& w) {
    before = qmtest::PythonLines(listing, caches + "\n");
    // Makes the render stop early, so the job gives 1 instead of 0 and the command returns before
    // any page is made.
    w.stopJobAfter = 2;
    w.Command(1015, 0);
    stopped = w.Take();
    // Compared with the first listing, this shows that a stopped render leaves no partial sound
    // behind.
    after = qmtest::PythonLines(listing, caches + "\n");
    // The caches folder is a file: no folder can be made there.
    const std::string file = caches + "/not-a-folder";
    // Written after the second listing, so it does not appear in the comparison.
    ASSERT_TRUE(qmtest::WriteFile(file, "x"));
    setenv("XDG_CACHE_HOME", file.c_str(), 1);
    w.Command(1015, 0);
    // Put back straight after the command, so that the window closes with the usual caches folder.
    setenv("XDG_CACHE_HOME", caches.c_str(), 1);
    unwritable = w.Take();
  };
  EXPECT_EQ(w.Run(), 0);
  EXPECT_EQ(stopped, Log{"Creating Test File 1"});
  EXPECT_EQ(after, before);
  ASSERT_EQ(unwritable.size(), 1u);
  // rfind from position 0 can match only at the very start, so this checks the title and the
  // beginning of the message and leaves the rest open.
  EXPECT_EQ(unwritable[0].rfind("Unable to Write to Folder: Unable to write to folder", 0), 0u) << unwritable[0];
}

}  // namespace
