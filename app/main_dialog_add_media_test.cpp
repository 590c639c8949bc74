/*
 * Runs the main dialog's ways of adding media and checks the clips, undo steps, thumbnails,
 * selections and log entries they leave. TestAddMedia overrides the dialog's seams, so a job runs
 * at once inside RunJob and calls to the bins, views and alerts are recorded in vectors and
 * counters. Its engine is a fake importer that goes by the text in a file, such as "video 3000
 * sound", unless realEngine is set before the engine is made. File panels block the command that
 * opens them, so their answer is queued with a timer before the command is called. Settings and
 * the log outlive a dialog, so tests set the keys they rely on and the fixture clears the log.
 */
#include <gtest/gtest.h>
#include <locale.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QTimer>
#include <map>
#include <string>
#include <vector>

#include "app/main_dialog.h"
#include "app/main_dialog_engine_over.h"
#include "llib/gui/stereo_format_dialog.h"
#include "llib/media/stereo_source.h"
#include "llib/media/video_file.h"
#include "llib/gui/test_control_window.h"
#include "llib/media/wave_file.h"
#include "llib/sys/product_preferences.h"
#include "llib/unix/process_interface_void.h"
#include "llib/sys/settings_store.h"
#include "llib/sys/user_setting_values.h"
#include "platform/ui/test_gui_application.h"
#include "project/add_files_log.h"
#include "project/clip_blank.h"
#include "project/clip_image.h"
#include "project/project_file_test_support.h"
#include "project/project_file_verifier.h"
#include "project/project_file_write.h"
#include "project/project_test_support.h"
#include "project/sequence.h"
#include "testsupport/test_support.h"

// Last: Qt's keyword macros would clash with names of the headers above.
#include <QMimeData>
#include <QUrl>

namespace {

// Imports through the fake importer: files need not exist, their claims say what they are.
class FakeImportEngine : public QMMainDialogEngine {
public:
  // ImportOne gets its importer here and ImportMediaFiles uses the same object, so
  // importer.imports covers both roads while the imported list covers only the second.
  QMMediaImportServices* GetMediaImport() override { return &importer; }
  LProcessResult ImportMediaFiles(LProcessInterface& process, QMProject& project, const std::vector<std::string>& paths,
                                  uint32_t bin, QMProcessMediaFilesBase& result) override {
    for (const std::string& path : paths) {
      // Noted before the import is tried, so the list also holds files that fail.
      imported.push_back(path);
      QMProcessAddMediaFile one(project, importer, path.c_str(), 0, 0, bin);
      // A failed file is logged and the loop goes on. The job as a whole still reports success, so
      // callers have to go by the count in result.
      if (Process(process, one) != kLProcessCompleted)
        QMAddFilesLog::AddLogEntry(path.c_str(), "The file could not be added.");
      result << one;
    }
    return kLProcessCompleted;
  }
  qmtest::FakeMediaImporter importer;
  std::vector<std::string> imported;
};

class TestAddMedia : public MainDialog {
public:
  // Nobody answers the welcome dialog here: the start-up road passes it.
  int RunWelcomeDialog(std::string&) override { return 0; }
  // realEngine has to be set before the first call that makes the engine. With the real one fake
  // stays null; otherwise it points at an object the returned pointer owns.
  std::unique_ptr<QMMainDialogEngine> MakeEngine() override {
    if (realEngine)
      return std::make_unique<QMMainDialogEngineOver>(*this);
    auto engine = std::make_unique<FakeImportEngine>();
    fake = engine.get();
    return engine;
  }
  // Runs the job before returning, as the callers need. An empty captions list therefore proves
  // that no job was started.
  LProcessResult RunJob(const char* caption, QMMainDialogJob& job) override {
    captions.push_back(caption);
    qmtest::RecordingProcess process;
    return job.run(process);
  }
  // Counts only the calls that would have something to show, and empties the log so that the next
  // addition starts afresh.
  void OpenAddFilesLog() override {
    if (!QMAddFilesLog::IsEmpty()) {
      ++logOpened;
      QMAddFilesLog::Clear();
    }
  }
  void LoadSubtitleFile(const char* path) override { subtitles.push_back(path); }
  void BinsSelectClip(uint32_t handle) override { selected.push_back(handle); }
  void BinsSelectDefaultTab(int type) override { tabs.push_back(type); }
  void BinsApplyClipChanges() override { ++applied; }
  void EndTrackDropFeedback() override { events.push_back("feedback ended"); }
  void UpdateViews() override {
    // The flags are written down and then cleared, so each entry shows just what was set since the
    // update before it.
    events.push_back("views " + std::to_string(uPendingViewUpdates));
    uPendingViewUpdates = 0;
  }
  void DisplayError(const char* message, const char* title) override {
    errors.push_back(std::string(title) + ": " + message);
  }
  bool RunCDRipperDialog(std::vector<QMRippedTrack>& chosen) override {
    chosen = ripped;
    // With no tracks prepared this acts like a cancelled dialog.
    return !ripped.empty();
  }
  int GetSequenceWindowMode() override { return mode; }
  using MainDialog::ChooseAddFiles;

  bool realEngine = false;
  FakeImportEngine* fake = nullptr;
  std::vector<std::string> captions, subtitles, events, errors;
  std::vector<uint32_t> selected;
  std::vector<int> tabs;
  std::vector<QMRippedTrack> ripped;
  int applied = 0, logOpened = 0, mode = 0;
};

// Answers the next file panel with the names, or cancels it.
void WhenPanelShows(std::function<void(QFileDialog&)> act) {
  // Must be called before the command that opens the panel: the timer fires once the panel's own
  // event loop runs.
  QTimer::singleShot(0, [act = std::move(act)] {
    QFileDialog* panel = nullptr;
    // The panel may not be up yet when the timer fires, so this keeps events running for up to ten
    // seconds until a visible file panel is the active modal window.
    ASSERT_TRUE(platform::ui::test::RunMainLoopUntil([&] {
      panel = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      return panel != nullptr && panel->isVisible();
    }, 10000));
    act(*panel);
  });
}

class AddMedia : public qmtest::ModalWindowTest {
protected:
  void SetUp() override {
    // The last argument 0 keeps a platform that the environment has already chosen.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ModalWindowTest::SetUp();
    // The log is shared by the whole process, so entries of an earlier test would otherwise be
    // counted in this one.
    QMAddFilesLog::Clear();
  }
  // Runs ffmpeg with the given arguments and puts the result in the test's folder. A failure is
  // reported but the path is still returned, so the test goes on.
  std::string Make(const std::string& name, const std::vector<std::string>& args) {
    std::vector<std::string> argv = {"ffmpeg", "-nostdin", "-v", "error"};
    argv.insert(argv.end(), args.begin(), args.end());
    argv.push_back("-y");
    argv.push_back(dir.file(name));
    const qmtest::ToolResult made = qmtest::RunTool(argv);
    EXPECT_EQ(made.exitCode, 0) << made.err;
    return dir.file(name);
  }
  // One second of a 440 Hz tone in 16-bit samples.
  std::string Sound(const std::string& name, int rate, int channels) {
    const qmtest::ToolResult made = qmtest::RunTool(
        {"sox", "-n", "-r", std::to_string(rate), "-c", std::to_string(channels), "-b", "16", dir.file(name), "synth",
         "1", "sine", "440"});
    EXPECT_EQ(made.exitCode, 0) << made.err;
    return dir.file(name);
  }
  qmtest::TempDir dir;
};

// The last clip of the type in the project's order, or null if there is none.
const QMClip* LastClipOfType(QMProject& project, int type) {
  const QMClip* found = nullptr;
  for (const QMClip& clip : project.GetCurrentData()->clips)
    if (clip.GetType() == type) found = &clip;
  return found;
}

TEST_F(AddMedia, TheAddPanelImportsTheLastChosenFirstAndStoresItsFolder) {
  for (const char* tool : {"ffmpeg", "sox"}) ASSERT_TRUE(qmtest::RequireTool(tool));
  const std::string a = Make("a.mp4", {"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=2", "-c:v",
                                       "libx264", "-pix_fmt", "yuv420p"});
  const std::string b = Sound("b.wav", 44100, 2);
  const std::string png = dir.file("c.png");
  ASSERT_EQ(qmtest::RunTool({"convert", "-size", "64x48", "xc:red", png}).exitCode, 0);
  TestAddMedia w;
  w.realEngine = true;
  w.Engine().LoadCacheIndex();  // makes the cache folder
  QMProject& project = *w.GetData().GetProject();
  const uint32_t undoBefore = project.GetUndoRedoCount();

  // Cancel: nothing, not even an undo step.
  WhenPanelShows([](QFileDialog& panel) { panel.reject(); });
  w.CmAddFiles();
  EXPECT_EQ(project.GetUndoRedoCount(), undoBefore);
  EXPECT_TRUE(w.captions.empty());

  LUserSettingSetString("Settings", "AddMediaFilesDefaultFolder", dir.path().c_str());
  QStringList filters;
  WhenPanelShows([&](QFileDialog& panel) {
    filters = panel.nameFilters();
    // Several names are given as one text, each in quotes, the way the panel's name field takes
    // them.
    panel.selectFile("\"a.mp4\" \"b.wav\"");
    // QFileDialog's accept is protected, so it is reached by name through the meta object.
    QMetaObject::invokeMethod(&panel, "accept");
  });
  w.CmAddFiles();
  EXPECT_EQ(project.GetUndoRedoCount(), undoBefore + 1);
  EXPECT_STREQ(project.GetUndoName(), "Add File(s)");
  // One caption for two files: they go through a single job.
  EXPECT_EQ(w.captions, (std::vector<std::string>{"Import Files"}));
  ASSERT_FALSE(filters.isEmpty());
  EXPECT_TRUE(filters[0].contains("*.srt")) << filters[0].toStdString();
  EXPECT_FALSE(filters[0].contains("*.qmj")) << "no project pattern among the media";
  LFilePathBuffer stored;
  ASSERT_TRUE(LUserSettingGetString("Settings", "AddMediaFilesDefaultFolder", "", stored));
  EXPECT_EQ(std::string(stored), dir.path());

  // b.wav went in first; two files name the tab of the last kind (a video), no clip.
  const QMClip* sound = LastClipOfType(project, kQMClipSound);
  const QMClip* video = LastClipOfType(project, kQMClipVideo);
  ASSERT_NE(video, nullptr);
  ASSERT_NE(sound, nullptr);
  std::vector<std::string> order;
  for (const QMClip& clip : project.GetCurrentData()->clips)
    if (clip.GetType() != kQMClipSequence) order.push_back(clip.GetName());
  ASSERT_FALSE(order.empty());
  EXPECT_EQ(order[0], "b.wav");
  EXPECT_EQ(w.tabs, (std::vector<int>{kQMClipVideo}));
  EXPECT_GE(w.applied, 1);
  EXPECT_TRUE(w.selected.empty());
  const LImageBuffer* thumb = w.GetGuiCache().GetClipListThumbframe(video->handle);
  ASSERT_NE(thumb, nullptr);
  // The film is 320 x 240, yet the thumbnail is 112 x 63, which is the 16:9 shape.
  EXPECT_EQ(thumb->GetWidth(), 112);
  EXPECT_EQ(thumb->GetHeight(), 63);
  EXPECT_EQ(w.logOpened, 0);

  // One file selects its clip; a file that fails reaches only the log, shown once.
  QMAddFilesLog::Clear();
  // Two files are given but only the picture makes a clip, so the count is 1 and its handle is
  // selected instead of a tab.
  w.AddFiles({png, dir.file("missing.mp4")});
  const QMClip* image = LastClipOfType(project, kQMClipImage);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(w.selected, (std::vector<uint32_t>{image->handle}));
  EXPECT_NE(w.GetGuiCache().GetClipListThumbframe(image->handle), nullptr);
  EXPECT_EQ(w.logOpened, 1);
  EXPECT_TRUE(QMAddFilesLog::IsEmpty());
  EXPECT_TRUE(w.errors.empty()) << "import failures are no alerts";
}

// A side-by-side file of two 64 x 48 views: the dialog asks once, and the clip keeps the
// layout and the half-width flag, which its stereo reader turns back into whole frames.
TEST_F(AddMedia, A3DFileTakesTheLayoutAndHalfWidthChosenInTheDialog) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  const std::string sbs = Make("sbs.mp4", {"-f", "lavfi", "-i", "testsrc2=size=64x48:rate=25", "-f", "lavfi", "-i",
                                           "testsrc2=size=64x48:rate=25", "-filter_complex", "hstack", "-t", "1",
                                           "-c:v", "libx264", "-pix_fmt", "yuv420p"});
  // A known start value, so that the check near the end can tell whether the dialog stored its
  // choice.
  LUserSettingSet<int>("Settings", "StereoFormatInput", 0);
  LUserSettingSetString("Settings", "AddMediaFilesDefaultFolder", dir.path().c_str());
  TestAddMedia w;
  w.realEngine = true;
  w.Engine().LoadCacheIndex();
  QMProject& project = *w.GetData().GetProject();
  const uint32_t undoBefore = project.GetUndoRedoCount();

  // Cancel in the dialog: nothing imported, no undo step.
  int dialogs = 0;
  // Queued from inside the panel's answer, because the stereo dialog opens only after the panel
  // has closed. It waits until the front modal window is that dialog.
  auto answerDialog = [&](bool ok) {
    QTimer::singleShot(0, [&, ok] {
      LWindow* dialog = nullptr;
      ASSERT_TRUE(platform::ui::test::RunMainLoopUntil([&] {
        dialog = LWindow::GetThisProperty(LApplication::GetFrontMostModalWindow());
        return dynamic_cast<LStereoFormatDlg*>(dialog) != nullptr;
      }, 10000));
      ++dialogs;
      if (ok) {
        auto* box = qobject_cast<QComboBox*>(qmtest::ControlWidget(*dialog, LStereoFormatDlg::kHalfList));
        ASSERT_NE(box, nullptr);
        // The popup must be open and its events handled before the row's rectangle can be read and
        // clicked.
        box->showPopup();
        platform::ui::test::RunPendingEvents();
        QAbstractItemView* list = box->view();
        // Index 1 is the second row; the click goes through the list's viewport, as a user's
        // would.
        const QRect half = list->visualRect(list->model()->index(1, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, half.center());
        platform::ui::test::RunPendingEvents();
      }
      qmtest::ClickControl(*dialog, ok ? kLCommandOk : kLCommandCancel);
    });
  };
  QStringList filters;
  WhenPanelShows([&](QFileDialog& panel) {
    filters = panel.nameFilters();
    EXPECT_EQ(panel.fileMode(), QFileDialog::ExistingFile);
    panel.selectFile("sbs.mp4");
    QMetaObject::invokeMethod(&panel, "accept");
    answerDialog(false);
  });
  w.CmAdd3DFile();
  EXPECT_EQ(dialogs, 1);
  // Media, video, image and all files: two fewer than in the ordinary panel, which also has sound
  // and subtitles.
  ASSERT_EQ(filters.size(), 4);
  EXPECT_TRUE(filters[0].startsWith("Media Files")) << filters[0].toStdString();
  EXPECT_FALSE(filters[0].contains("*.wav")) << "no sound among 3D media";
  EXPECT_EQ(project.GetUndoRedoCount(), undoBefore);
  EXPECT_EQ(LastClipOfType(project, kQMClipVideo), nullptr);
  // No caption means that the cancel came before any import job.
  EXPECT_TRUE(w.captions.empty());

  WhenPanelShows([&](QFileDialog& panel) {
    panel.selectFile("sbs.mp4");
    QMetaObject::invokeMethod(&panel, "accept");
    answerDialog(true);
  });
  w.CmAdd3DFile();
  EXPECT_EQ(dialogs, 2);
  EXPECT_EQ(project.GetUndoRedoCount(), undoBefore + 1);
  EXPECT_STREQ(project.GetUndoName(), "Add 3D File(s)");
  const auto* clip = static_cast<const QMClipImage*>(LastClipOfType(project, kQMClipVideo));
  ASSERT_NE(clip, nullptr);
  // The values the dialog gave back after the click on the second row, now kept on the clip.
  EXPECT_EQ(clip->stereoFormat, 3);
  EXPECT_TRUE(clip->stereoStretch);
  EXPECT_EQ(LUserSettingGet<int>("Settings", "StereoFormatInput", -1), 0) << "the box was not ticked";

  LProcessInterfaceVoid process;
  // The file is read again through the clip's path and the stored values, which shows that they
  // fit the actual picture and were not merely copied.
  LVideoSource file = LVideoFile::OpenSource(process, clip->GetFilePath());
  ASSERT_FALSE(file.Error());
  LVideoSource left(new LQMStereo(file, clip->stereoFormat, kStereoFlatLeft, clip->stereoStretch));
  LVideoFrame frame;
  ASSERT_TRUE(left.ReadFrame(process, frame, 0));
  // The stacked file is 128 wide and one view fills 64 of that; the stretch brings the view back
  // to 128 while the height stays 48.
  EXPECT_EQ(frame.image.GetWidth(), 128) << "a half-width view stretched over the whole frame";
  EXPECT_EQ(frame.image.GetHeight(), 48);
}

TEST_F(AddMedia, ASubtitleAmongTheChosenFilesIsLoadedAndNothingIsImported) {
  TestAddMedia w;
  for (const char* name : {"a.mp4", "s.srt", "b.mp4"}) qmtest::WriteFile(dir.file(name), "video 3000 sound\n");
  // Replaces the text the loop above gave s.srt, so that it holds a real subtitle.
  qmtest::WriteFile(dir.file("s.srt"), "1\n00:00:00,000 --> 00:00:01,000\nHello\n");
  LUserSettingSetString("Settings", "AddMediaFilesDefaultFolder", dir.path().c_str());
  WhenPanelShows([&](QFileDialog& panel) {
    panel.selectFile("\"a.mp4\" \"s.srt\" \"b.mp4\"");
    QMetaObject::invokeMethod(&panel, "accept");
  });
  // Makes the engine beforehand: no import is expected, so nothing else would be sure to set fake
  // for the check below.
  w.Engine();
  w.CmAddFiles();
  EXPECT_EQ(w.subtitles, (std::vector<std::string>{dir.file("s.srt")}));
  ASSERT_NE(w.fake, nullptr);
  EXPECT_TRUE(w.fake->imported.empty());
  // The two media files are neither imported nor given a job, although one of them comes before
  // the subtitle.
  EXPECT_TRUE(w.captions.empty());
}

// Add File(s) of which no file makes a clip leaves no undo step (nor an "Undo Add File(s)"
// in the Edit menu); the log still tells what failed.
TEST_F(AddMedia, AnAddOfOnlyDamagedFilesLeavesNoUndoStep) {
  TestAddMedia w;
  qmtest::WriteFile(dir.file("damaged.mp4"), "not a media file\n");
  qmtest::WriteFile(dir.file("good.mp4"), "video 3000 sound\n");
  LUserSettingSetString("Settings", "AddMediaFilesDefaultFolder", dir.path().c_str());
  w.Engine();
  QMProject& project = *w.GetData().GetProject();
  // A step with another name lies beneath, so that its name showing up again proves the add's own
  // step is gone.
  project.PrepareUndo("Cut");
  const uint32_t steps = project.GetUndoRedoCount();
  // The address of the data is compared later: taking the step back must return to this very
  // snapshot, not to an equal copy.
  const QMProjectData* before = project.GetCurrentData();
  WhenPanelShows([&](QFileDialog& panel) {
    panel.selectFile("damaged.mp4");
    QMetaObject::invokeMethod(&panel, "accept");
  });
  w.CmAddFiles();
  ASSERT_NE(w.fake, nullptr);
  // The file did reach the importer, so the missing step comes from the failed import and not from
  // an early return.
  EXPECT_EQ(w.fake->imported, (std::vector<std::string>{dir.file("damaged.mp4")}));
  EXPECT_EQ(project.GetUndoRedoCount(), steps);
  EXPECT_EQ(project.GetCurrentData(), before);
  EXPECT_STREQ(project.GetUndoName(), "Cut");
  EXPECT_EQ(w.logOpened, 1);
  // With one good file among them the step stays.
  WhenPanelShows([&](QFileDialog& panel) {
    // One clip out of two files is enough to keep the step, since only a count of 0 takes it back.
    panel.selectFile("\"damaged.mp4\" \"good.mp4\"");
    QMetaObject::invokeMethod(&panel, "accept");
  });
  w.CmAddFiles();
  EXPECT_EQ(project.GetUndoRedoCount(), steps + 1);
  EXPECT_STREQ(project.GetUndoName(), "Add File(s)");
}

TEST_F(AddMedia, ABlankClipTakesItsSettingsLocaleFreeAndASolidThumbnail) {
  // Settings as they would be stored and what the clip must make of them. A null is written as an
  // empty text, which has to read as missing. 16711680 is 255 * 65536, pure red, and 65280 is 255
  // * 256, pure green.
  struct Case {
    const char* gradient;
    const char* colour;
    const char* endY;
    LGuiColorRef expected;
    float y;
    bool thumbnail;
  } cases[] = {
      {nullptr, nullptr, nullptr, LGuiColorRef(50, 100, 255), 1.0f, true},  // 3302655 by default
      {"0", "16711680", "0,5", LGuiColorRef(255, 0, 0), 0.5f, true},      // an older file's comma
      {"1", "65280", "0.25", LGuiColorRef(0, 255, 0), 0.25f, false},       // a gradient has no solid picture
  };
  // A comma locale must not change what is read.
  const char* comma = setlocale(LC_NUMERIC, "de_DE.UTF-8");
  for (const Case& c : cases) {
    LUserSettingSetString("BlankClipSettings", "Gradient", c.gradient ? c.gradient : "");
    LUserSettingSetString("BlankClipSettings", "Color", c.colour ? c.colour : "");
    LUserSettingSetString("BlankClipSettings", "GradientEndY", c.endY ? c.endY : "");
    TestAddMedia w;
    QMProject& project = *w.GetData().GetProject();
    const uint32_t undo = project.GetUndoRedoCount();
    // Added twice, for two undo steps and two different names in one folder.
    w.CmAddBlank();
    w.CmAddBlank();
    EXPECT_EQ(project.GetUndoRedoCount(), undo + 2);
    EXPECT_STREQ(project.GetUndoName(), "Add Blank Clip");
    ASSERT_EQ(w.selected.size(), 2u);
    const auto* first = static_cast<const QMClipBlank*>(project.GetClip(w.selected[0]));
    const auto* second = static_cast<const QMClipBlank*>(project.GetClip(w.selected[1]));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(first->GetName(), "Blank Clip");
    EXPECT_STRNE(second->GetName(), "Blank Clip") << "a name of its own";
    EXPECT_EQ(first->GetFolder(), project.GetDefaultBin(kQMClipImage)) << "where a still would go";
    EXPECT_EQ(first->colour.red, c.expected.red);
    EXPECT_EQ(first->colour.green, c.expected.green);
    EXPECT_EQ(first->colour.blue, c.expected.blue);
    EXPECT_FLOAT_EQ(first->gradientTo.y, c.y);
    EXPECT_EQ(first->GetDuration(false), QMGetTextClipDuration());
    // The two stops are there for solid clips as well.
    ASSERT_EQ(first->GetGradientColors().GetCount(), 2u);
    const LImageBuffer* thumb = w.GetGuiCache().GetClipListThumbframe(first->handle);
    EXPECT_EQ(thumb != nullptr, c.thumbnail);
  }
  // The locale belongs to the whole process, so it is set back for the tests that follow.
  if (comma != nullptr) setlocale(LC_NUMERIC, "C");
}

TEST_F(AddMedia, AProjectFileAmongDroppedMediaOnlyOpensTheProject) {
  TestAddMedia w;
  const std::string project = dir.file("p.qmj");
  {
    // The saving dialog lives only in this block and is gone before the other one opens the file.
    TestAddMedia saver;
    LFilePathBuffer unused;
    ASSERT_TRUE(saver.SaveProjectToFile(project.c_str()));
    (void)unused;
  }
  QMimeData mime;
  // The project comes second on purpose: the whole drop has to be searched before the first media
  // file may be imported.
  mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(dir.file("a.mp4"))),
                QUrl::fromLocalFile(QString::fromStdString(project))});
  qmtest::WriteFile(dir.file("a.mp4"), "video 3000 sound\n");
  platform::ui::DragContent content(&mime, {0, 0}, false);
  LDroppedFileData drop(content);
  const uint32_t undo = w.GetData().GetProject()->GetUndoRedoCount();
  w.EvDropFiles(drop);
  ASSERT_NE(w.fake, nullptr);
  EXPECT_TRUE(w.fake->imported.empty());
  EXPECT_STREQ(w.GetData().GetProject()->GetProjectName(), "p");
  (void)undo;
}

TEST_F(AddMedia, FilesDroppedOnATrackGoToABlockBoundaryAndLieOnTheTrack) {
  ASSERT_TRUE(qmtest::RequireTool("python3"));
  // The blank clip lies from 1000 to 3000, so its middle is 2000: a drop at 1400 snaps back to
  // 1000 and one at 2600 forward to 3000. In mode 3 the time 2600 stays as it is.
  struct Case {
    int time, placedAt, mode;
  } cases[] = {
      {1400, 1000, 0},  // before the middle of the clip at 1000..3000
      {2600, 3000, 0},  // after it
      {2600, 2600, 3},  // the storyboard places by itself
  };
  for (const Case& c : cases) {
    TestAddMedia w;
    w.mode = c.mode;
    QMProject& project = *w.GetData().GetProject();
    QMSequence& sequence = *project.GetSequence();
    const uint32_t track = sequence.GetTrackAtIndex(0, kQMTrackVideo, false);
    // Start 1000 and length 2000, the block whose edges the first two cases snap to.
    qmtest::PlaceBlank(project, sequence, track, 1000, 2000);
    sequence.UpdateDuration(false);
    const std::string media = dir.file("m.mov");
    qmtest::WriteFile(media, "video 4000 sound\n");
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(media))});
    platform::ui::DragContent content(&mime, {0, 0}, false);
    LDroppedFileData drop(content);
    w.EvDropFilesToTrack(track, c.time, drop);
    ASSERT_GE(w.events.size(), 2u);
    EXPECT_EQ(w.events[0], "feedback ended");
    // The second event comes from the update that runs before the import, so it carries flag 2 and
    // nothing else.
    EXPECT_EQ(w.events[1], "views 2") << "flag 2 before the import";
    EXPECT_STREQ(project.GetUndoName(), "Drop Files to Track");
    const QMClip* video = LastClipOfType(project, kQMClipVideo);
    ASSERT_NE(video, nullptr);
    // The edit works on a new snapshot of the project.
    const QMSequence& now = *project.GetSequence();
    QMHandleList placed;
    // Looks up the track clips made from the imported video; exactly one must lie on the timeline.
    now.GetDerivedClips(video->handle, placed);
    ASSERT_EQ(placed.GetCount(), 1u) << c.time;
    EXPECT_EQ(now.GetTrackClip(placed.GetFirst()->handle)->offset, c.placedAt) << c.time;

    // The edited project is also saved and its file checked, so a drop that leaves the project in
    // a state that cannot be written properly would show.
    const std::string saved = dir.file("dropped.qmj");
    ASSERT_TRUE(w.SaveProjectToFile(saved.c_str()));
    const std::vector<std::string> verified = qmtest::VerifyProjectFile(saved);
    ASSERT_FALSE(verified.empty());
    EXPECT_EQ(verified[0], "checksum ok");
  }
}

TEST_F(AddMedia, RecordingsOfOneOpeningShareAnUndoStepAndCapturesCountTheNotice) {
  TestAddMedia w;
  QMProject& project = *w.GetData().GetProject();
  const uint32_t undo = project.GetUndoRedoCount();
  // Opening the dialog starts a new group of recordings; the first one in it takes the undo step
  // and the next two join it.
  w.EvRecordAudioDialogOpened();
  for (int i = 0; i < 3; ++i) {
    const std::string path = dir.file("rec" + std::to_string(i) + ".wav");
    qmtest::WriteFile(path, "sound 2000 44100\n");
    w.EvAddRecordedAudioFile(path.c_str(), nullptr);
  }
  // A path that does not exist and a null path return before the import, so the count of imports
  // stays at 3.
  w.EvAddRecordedAudioFile(dir.file("gone.wav").c_str(), nullptr);
  w.EvAddRecordedAudioFile(nullptr, nullptr);
  EXPECT_EQ(project.GetUndoRedoCount(), undo + 1);
  EXPECT_STREQ(project.GetUndoName(), "Record Audio");
  ASSERT_NE(w.fake, nullptr);
  EXPECT_EQ(w.fake->importer.imports, 3);
  const uint32_t bin = project.GetFolderWithName("Audio Recordings");
  ASSERT_NE(bin, 0u);
  // Each recording also makes its bin the project's current one.
  EXPECT_EQ(project.GetCurrentData()->currentBin, bin);
  w.EvRecordAudioDialogOpened();
  const std::string next = dir.file("rec3.wav");
  qmtest::WriteFile(next, "sound 2000 44100\n");
  w.EvAddRecordedAudioFile(next.c_str(), nullptr);
  EXPECT_EQ(project.GetUndoRedoCount(), undo + 2) << "a new opening, a new step";

  // The fifth, tenth and twentieth capture set the notice, no other.
  LUserSettingSet<int>("Stats", "NumVideosCaptured", 0);
  std::vector<int> noticed;
  for (int capture = 1; capture <= 21; ++capture) {
    // Cleared before each capture, so a set flag can only come from that capture.
    LUserSettingSet<bool>("InfoBar", "ShowLumoxAd", false);
    const std::string path = dir.file("cap" + std::to_string(capture) + ".mov");
    qmtest::WriteFile(path, "video 1000 sound\n");
    w.EvVideoCaptureDialogLoadFileRequested(path.c_str(), nullptr);
    if (LUserSettingGet<bool>("InfoBar", "ShowLumoxAd", false)) noticed.push_back(capture);
  }
  // The stored count starts at 0 and is read before it is raised, so the fifth capture reads 4.
  EXPECT_EQ(noticed, (std::vector<int>{5, 10, 20}));
  EXPECT_STREQ(project.GetUndoName(), "Capture Video");
}

class NarratingDialog : public TestAddMedia {
public:
  void SendNarrationPosition(LWindow& window, int position) override {
    // Only the first and third numbers vary: whether the window was the expected one, and the
    // position. The other two are fixed.
    got.push_back({&window == expected ? 1 : 0, 997, position, 0});
  }
  std::vector<std::vector<int>> got;
  LWindow* expected = nullptr;
};

TEST_F(AddMedia, ANarrationOverBusyTracksGetsANewTrackAndTellsItsNewPosition) {
  NarratingDialog w;
  QMProject& project = *w.GetData().GetProject();
  QMSequence& sequence = *project.GetSequence();
  const uint32_t audio = sequence.GetTrackAtIndex(0, kQMTrackAudio, false);
  // Fills the first audio track from 0 to 10000, so a narration at 2000 has no room there.
  qmtest::PlaceBlank(project, sequence, audio, 0, 10000);
  const int audioTracks = sequence.GetTrackCount(kQMTrackAudio);
  const std::string path = dir.file("narration.wav");
  qmtest::WriteFile(path, "sound 3000 44100\n");
  LDialog window;
  w.expected = &window;

  // Ignored: a negative position, an empty path, no window.
  w.EvAddNarrationClip(new MainDialog::QMNarrationClip{path, -1, &window});
  w.EvAddNarrationClip(new MainDialog::QMNarrationClip{"", 100, &window});
  w.EvAddNarrationClip(new MainDialog::QMNarrationClip{path, 100, nullptr});
  // The three ignored records have left no track and sent no position.
  EXPECT_EQ(sequence.GetTrackCount(kQMTrackAudio), audioTracks);
  EXPECT_TRUE(w.got.empty());

  w.EvAddNarrationClip(new MainDialog::QMNarrationClip{path, 2000, &window});
  EXPECT_STREQ(project.GetUndoName(), "Narration");
  // Fetched again: the narration took an undo step, after which the project works on a new
  // snapshot and the earlier reference is out of date.
  QMSequence& now = *project.GetSequence();
  EXPECT_EQ(now.GetTrackCount(kQMTrackAudio), audioTracks + 1);
  const QMClip* sound = LastClipOfType(project, kQMClipSound);
  ASSERT_NE(sound, nullptr);
  QMHandleList placed;
  now.GetDerivedClips(sound->handle, placed);
  ASSERT_EQ(placed.GetCount(), 1u);
  // The new track follows the busy one, at index 1 among the audio tracks.
  EXPECT_EQ(now.GetTrackForClip(placed.GetFirst()->handle), now.GetTrackAtIndex(1, kQMTrackAudio, false));
  EXPECT_EQ(now.GetTrackClip(placed.GetFirst()->handle)->offset, 2000);
  ASSERT_EQ(w.got.size(), 1u);
  // The position sent is the end of the placed clip, its start of 2000 plus its length.
  EXPECT_EQ(w.got[0], (std::vector<int>{1, 997, 2000 + sound->GetDuration(true), 0}));
}

TEST_F(AddMedia, CDTracksNamedAlikeGetFreeNamesAndAFailedOneLeavesNoFile) {
  ASSERT_TRUE(qmtest::RequireTool("sox") && qmtest::RequireTool("soxi"));
  const std::string source = Sound("source.wav", 44100, 2);
  const std::string out = dir.file("Audio");
  LUserSettingSetString("CDAudioDialog", "SaveToFolder", out.c_str());
  TestAddMedia w;
  // Two tracks share a name to force a second free file name, and the third has an empty source so
  // that its copy fails.
  w.ripped = {{"x", LWaveFile::OpenSource(source.c_str())},
              {"x", LWaveFile::OpenSource(source.c_str())},
              {"broken", LSoundSource()}};
  w.CmAddCDAudio();
  EXPECT_STREQ(w.GetData().GetProject()->GetUndoName(), "Add CD Audio");
  // The folder is read back from the settings, so the paths below rest on what is stored after the
  // command.
  LFilePathBuffer folder;
  ASSERT_TRUE(LUserSettingGetString("CDAudioDialog", "SaveToFolder", "", folder));
  const std::string first = std::string(folder) + "/x.wav", second = std::string(folder) + "/x (1).wav";
  for (const std::string& path : {first, second}) {
    ASSERT_TRUE(LFile::TestFileExists(path.c_str())) << path;
    // soxi reads the written files independently of the code that wrote them: 16 bits, signed PCM.
    const qmtest::ToolResult bits = qmtest::RunTool({"soxi", "-b", path});
    EXPECT_EQ(bits.out, "16\n") << path;
    const qmtest::ToolResult encoding = qmtest::RunTool({"soxi", "-e", path});
    EXPECT_NE(encoding.out.find("Signed Integer PCM"), std::string::npos) << encoding.out;
  }
  // The failed track's file was removed after its sink had been closed.
  EXPECT_FALSE(LFile::TestFileExists((std::string(folder) + "/broken.wav").c_str()));
  ASSERT_NE(w.fake, nullptr);
  EXPECT_EQ(w.fake->imported, (std::vector<std::string>{second, first})) << "only whole tracks, the last first";
}

}  // namespace
