/*
 * Drives the main window through simulated disk events and real start-up and shut-down. A fake
 * disk source hands its callbacks to the tests, and each test puts its steps into inLoop, which
 * runs inside the window's own event loop once it has launched. The first tests check mounts,
 * ejects and the preview tab bar. The connected-media tests script the answers to the questions
 * and compare the copied files by checksum. The last one runs two windows in turn to see what the
 * cache leaves on disk.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/main_dialog.h"
#include "app/main_dialog_engine_over.h"
#include "engine/clear_unused_cache.h"
#include "engine/gui_cache_manager.h"
#include "llib/gui/application.h"
#include "llib/gui/disk_event_listener.h"
#include "llib/sys/settings_store.h"
#include "llib/sys/user_setting_values.h"
#include "llib/unix/process_copy_file.h"
#include "project/add_files_log.h"
#include "project/clip_file.h"
#include "project/project_file_test_support.h"
#include "testsupport/test_support.h"

// Last: Qt's keyword macros would clash with names of the headers above.
#include "llib/gui/test_control_window.h"
#include "platform/ui/native_widgets.h"
#include "platform/ui/test_gui_application.h"
#include <QImage>
#include <QTest>
#include <QWidget>

namespace {

// The listener creates this source through a factory and keeps it to itself, so the callbacks are
// static: a test can then play a mount or an eject by calling them. They are empty until a
// listener has called Start.
class Source : public LDiskEventSource {
public:
  static std::function<void(const LDiskDescription&)> appeared, disappeared;
  static std::vector<LDiskDescription> atStart;
  void Start(std::function<void(const LDiskDescription&)> in, std::function<void(const LDiskDescription&)> out) override {
    appeared = std::move(in);
    disappeared = std::move(out);
    // Reports the volumes already connected through the same callback as later mounts, so the
    // listener has to tell old from new by the appearance time.
    for (const LDiskDescription& disk : atStart) appeared(disk);
  }
};
std::function<void(const LDiskDescription&)> Source::appeared, Source::disappeared;
std::vector<LDiskDescription> Source::atStart;

// Gives each preview a fixed status text, so the title of the tab bar shows which preview it came
// from. Kind 1 is the clip preview; any other kind answers as the sequence.
class StatusPreview : public QMClipPreviewPanel {
public:
  explicit StatusPreview(int kind) : kind_(kind) {}
  std::string GetStatusText() const override { return kind_ == 1 ? "beach.mov - 00:00:02.000" : "Sequence 1 - 00:00:00.000"; }

private:
  int kind_;
};

// Runs the window's true start-up, then the test's inLoop, then closes itself so that Run()
// returns.
class DiskWindow : public MainDialog {
public:
  // Nobody answers the welcome dialog here: the start-up road passes it.
  int RunWelcomeDialog(std::string&) override { return 0; }
  void InitDialog() override {
    MainDialog::InitDialog();
    // Queued rather than called, because launching is not finished while InitDialog still runs. If
    // launching takes longer than 10 seconds, inLoop runs all the same. A failed ASSERT inside
    // inLoop leaves that function alone, so the window is still closed.
    qmtest::Later([this] {
      platform::ui::test::RunMainLoopUntil([this] { return IsLaunched() && IsWindowEnabled(); }, 10000);
      if (inLoop)
        inLoop(*this);
      static_cast<LWindow&>(*this).Close(kLCommandOk);
    });
  }
  std::unique_ptr<QMMainDialogEngine> MakeEngine() override { return std::make_unique<QMMainDialogEngine>(); }
  std::unique_ptr<QMClipPreviewPanel> MakeClipPreviewPanel(int kind) override {
    return std::make_unique<StatusPreview>(kind);
  }
  // Answers with the second button, so no question can block the loop.
  int Ask(const char*, const char*, const char*, const char*, const char*) override { return 2; }
  // Records the mount instead of asking about it. The text is the device name, " at " and the path
  // of the volume last mounted; a null device gives an empty name.
  void CmDevicePluggedIn(const char* device) override {
    plugged.push_back(std::string(device != nullptr ? device : "") + " at " +
                      LDiskEventListener::HandleDiskGetLastVolumePath(*this));
  }
  std::function<void(DiskWindow&)> inLoop;
  std::vector<std::string> plugged;
};

// Replaces the system's disk source for the length of one test.
class MainDialogDisk : public qmtest::ModalWindowTest {
protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ModalWindowTest::SetUp();
    // The flag belongs to the application, not to a window, so it is reset here in case an earlier
    // test left it set.
    LApplication::SetApplicationEventLoopFinished(false);
    // Must be in place before a window starts listening, as the listener gets its source from this
    // factory.
    LDiskEventListener::SetSourceFactory([] { return std::make_unique<Source>(); });
  }
  void TearDown() override {
    LDiskEventListener::SetSourceFactory(nullptr);
    // These are static and would carry volumes and callbacks of a finished window into the next
    // test.
    Source::atStart.clear();
    Source::appeared = Source::disappeared = nullptr;
    ModalWindowTest::TearDown();
  }
  // Makes a real folder inside the temporary directory, because the code under test checks and
  // reads the path. The time decides whether a volume is news: 1.0 lies long before the window's
  // start, LDiskEventListenerNow() after it.
  LDiskDescription Volume(const char* name, const char* folder, double appeared) {
    LDiskDescription disk;
    disk.bsdName = name;
    disk.volumePath = dir.file(folder);
    mkdir(disk.volumePath.c_str(), 0755);
    disk.ejectable = true;
    disk.appearanceTime = appeared;
    return disk;
  }
  qmtest::TempDir dir;
};

// A stick in at start brings a clip; a card put in asks to add files from it; pulling the
// stick out marks its clip missing.
TEST_F(MainDialogDisk, AMountedCardOffersItsFilesAndAnEjectedStickMarksItsClipsMissing) {
  const LDiskDescription stick = Volume("sdb1", "STICK", 1.0);
  Source::atStart = {stick};
  const std::string media = stick.volumePath + "/beach.mov";
  // A line of text is enough here, as the file is read by the fake importer below and not decoded
  // as a movie.
  std::ofstream(media) << "video 60000 sound\n";
  DiskWindow w;
  std::vector<std::string> pluggedAtStart;
  int stateBefore = -1, stateAfter = -1;
  uint32_t clip = 0;
  w.inLoop = [&](DiskWindow& window) {
    // Copied before the card is mounted, so it holds what the start alone has reported.
    pluggedAtStart = window.plugged;
    QMProject& project = *window.GetData().GetProject();
    qmtest::FakeMediaImporter importer;
    qmtest::RecordingProcess process;
    QMProcessAddMediaFile add(project, importer, media.c_str(), 0, 0, 0);
    ASSERT_EQ(Process(process, add), kLProcessCompleted);
    clip = add.lastAdded;
    ASSERT_TRUE(Source::appeared != nullptr);
    Source::appeared(Volume("mmcblk0p1", "CARD", LDiskEventListenerNow()));
    stateBefore = project.GetProjectClip(clip)->GetProcessingState();
    // The folder of the stick stays in the temporary directory, so the file itself has to go
    // before the eject is reported; otherwise the clip would still find it.
    unlink(media.c_str());
    Source::disappeared(stick);
    stateAfter = project.GetProjectClip(clip)->GetProcessingState();
  };
  qmtest::ModalWatchdog watchdog(w, 30000);
  w.Run();
  EXPECT_TRUE(pluggedAtStart.empty()) << "what was in before the start is not news";
  EXPECT_EQ(w.plugged, std::vector<std::string>{" at " + dir.file("CARD")});
  EXPECT_EQ(stateBefore, 0);
  // The state goes from 0, a usable clip, to 2, a clip whose file is missing.
  EXPECT_EQ(stateAfter, 2);
}

struct Rgb {
  int r, g, b;
};
// Keeps the high byte of each 16-bit channel: 0x80FF gives 128.
Rgb ColourOf(const LGuiColor& c) { return {c.red >> 8, c.green >> 8, c.blue >> 8}; }
bool operator==(const Rgb& a, const Rgb& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
// Lets a failed EXPECT_EQ print the three numbers instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// The bar opens on the sequence preview's colour and text; a press on "Clip Preview" gives
// it the clip preview's, and the window shows it so.
TEST_F(MainDialogDisk, ThePreviewTabBarTakesTheColourAndTitleOfThePreviewChosen) {
  DiskWindow w;
  // Filled inside the loop and compared after Run(), so a failed comparison cannot cut the
  // window's run short.
  Rgb atStart{}, afterPress{}, onScreen{}, tabsAfter{};
  std::string titleAtStart, titleAfter, tabText;
  uint32_t selected = 0;
  int imageWidth = 0, imageHeight = 0;
  const std::string picture = qmtest::ArtifactsFolder() + "/main_window_preview_tabs.png";
  // Without this a picture from an earlier run could be read if saving failed.
  std::remove(picture.c_str());
  w.inLoop = [&](DiskWindow& window) {
    QMPreviewTabBar& tabs = window.GetPreviewTabBar();
    atStart = ColourOf(tabs.GetBackColor());
    titleAtStart = tabs.GetTitle();
    const LTab* clipTab = tabs.GetTabWithDataTag(MainDialog::kClipPreviewTag);
    platform::ui::View* bar = tabs.GetView();
    // The click goes to the middle of the tab, which exists only once the tab has been laid out
    // with some width.
    ASSERT_TRUE(clipTab != nullptr && bar != nullptr && clipTab->bounds.right > clipTab->bounds.left);
    QWidget* widget = platform::ui::NativeWidget(bar);
    QTest::mouseClick(widget, Qt::LeftButton, {},
                      QPoint((clipTab->bounds.left + clipTab->bounds.right) / 2,
                             (clipTab->bounds.top + clipTab->bounds.bottom) / 2));
    // Handles what the click has queued before the new colour and title are read.
    platform::ui::test::RunPendingEvents();
    selected = tabs.pSelectedTab != nullptr ? tabs.pSelectedTab->dataTag : 0;
    afterPress = ColourOf(tabs.GetBackColor());
    titleAfter = tabs.GetTitle();
    tabText = clipTab->szText;
    const uint16_t* kept = window.GetPreviewTabColour();
    // The window keeps its own copy of the colour as three 16-bit channels; it must agree with the
    // bar's.
    tabsAfter = {kept[0] >> 8, kept[1] >> 8, kept[2] >> 8};
    ASSERT_TRUE(window.GetWindowRef()->SaveImage(picture));
    const QImage image(QString::fromStdString(picture));
    imageWidth = image.width(), imageHeight = image.height();
    // Beside the title, clear of the tabs, the text and the button at the right end.
    const QPoint spot = widget->mapTo(widget->window(), QPoint(widget->width() - widget->height() - 10, 2));
    // The spot was mapped to window coordinates because the picture shows the whole window. In a
    // bar 800 wide and 30 high it lies at 800 - 30 - 10 = 760 across and 2 down.
    const QRgb pixel = image.pixel(spot);
    onScreen = {qRed(pixel), qGreen(pixel), qBlue(pixel)};
  };
  qmtest::ModalWatchdog watchdog(w, 30000);
  w.Run();
  EXPECT_EQ(atStart, (Rgb{128, 148, 164}));
  EXPECT_EQ(titleAtStart, "Sequence 1 - 00:00:00.000");
  EXPECT_EQ(selected, MainDialog::kClipPreviewTag);
  // The clip preview's colour is checked in three places: in the bar, in the window's kept copy
  // and in the picture's pixel. This way a bar that knows its colour but does not paint it is
  // noticed too.
  EXPECT_EQ(afterPress, (Rgb{55, 89, 223}));
  EXPECT_EQ(tabsAfter, (Rgb{55, 89, 223}));
  EXPECT_EQ(titleAfter, "beach.mov - 00:00:02.000");
  EXPECT_EQ(tabText, "Clip Preview") << "the tab keeps its name; the text is the bar's title";
  EXPECT_EQ(onScreen, (Rgb{55, 89, 223}));
  // An independent reader agrees on the picture kept.
  ASSERT_TRUE(qmtest::RequireTool("identify"));
  const qmtest::ToolResult size = qmtest::RunTool({"identify", "-format", "%w %h", picture});
  EXPECT_EQ(size.out, std::to_string(imageWidth) + " " + std::to_string(imageHeight));
  EXPECT_GT(imageWidth, 600);
}

// ---- Newly connected media ----

struct Answer {
  // Counted as AskWithCheckBox returns it: 1 is the first button, 2 the second, 3 the third.
  int button;
  bool box = false;
};

// Answers every question from a script, and imports and copies without progress dialogs.
class MediaWindow : public DiskWindow {
public:
  std::unique_ptr<QMMainDialogEngine> MakeEngine() override { return std::make_unique<QMMainDialogEngineOver>(*this); }
  // Takes one answer per question from the front of the script. With the script used up it answers
  // 2, which declines the files when the volume is announced. The recorded text holds title, box
  // and first button.
  int AskWithCheckBox(const char* message, const char* title, const char* box, bool& boxState, const char* first,
                      const char*, const char*) override {
    asked.push_back(std::string(title) + " / " + box + " / " + first);
    if (answers.empty())
      return 2;
    const Answer answer = answers.front();
    answers.pop_front();
    boxState = answer.box;
    (void)message;
    return answer.button;
  }
  // Shares the script and the record with AskWithCheckBox, so one list describes a whole command
  // in order. The record holds the title alone, and an answer's box is ignored.
  int Ask(const char*, const char* title, const char*, const char*, const char*) override {
    asked.push_back(title);
    if (answers.empty())
      return 2;
    const int button = answers.front().button;
    answers.pop_front();
    return button;
  }
  // Stands for the file panel: it records the folder the panel would open in and returns the
  // test's choice. An empty choice counts as cancelled.
  bool ChooseAddFiles(std::vector<std::string>& paths, LFilePathBuffer& folder) override {
    panelFolder = folder;
    paths = chosen;
    return !chosen.empty();
  }
  LProcessResult RunCopyFile(LProcessCopyFile& copy) override {
    // Noted before the stop and the pull, so copies lists the attempts and not the successes.
    copies.push_back(copy.destination);
    if (stopAt == copy.source)
      return kLProcessStopped;
    // Deletes the source just before the real copy starts, which makes that copy fail as if the
    // card had been pulled out.
    if (pullAt == copy.source)
      unlink(copy.source);
    qmtest::RecordingProcess process;
    return Process(process, copy);
  }
  LProcessResult RunJob(const char*, QMMainDialogJob& job) override {
    qmtest::RecordingProcess process;
    return job.run(process);
  }
  void DisplayError(const char* message, const char* title) override {
    errors.push_back(std::string(title) + ": " + message);
  }
  void OpenAddFilesLog() override {
    // The log is shared by the whole program, so its entries are taken over and then cleared; a
    // later command does not report them again.
    for (const QMAddFilesLogEntry& entry : QMAddFilesLog::GetEntries()) logged.push_back(entry.path);
    QMAddFilesLog::Clear();
  }
  // Goes past DiskWindow's recording override back to the real command, which is what these tests
  // are about.
  void CmDevicePluggedIn(const char* device) override { MainDialog::CmDevicePluggedIn(device); }

  std::deque<Answer> answers;
  std::vector<std::string> chosen, asked, copies, errors, logged;
  // stopAt and pullAt hold the source path of the copy to stop or to spoil; while empty they match
  // none of the files.
  std::string panelFolder, stopAt, pullAt;
};

// The file paths of the project's file clips, in the order added.
std::vector<std::string> ClipFiles(QMProject& project) {
  std::vector<std::string> files;
  for (const QMClip& clip : project.GetCurrentData()->clips)
    if (auto* file = dynamic_cast<const QMClipFile*>(&clip)) files.push_back(file->GetFilePath());
  return files;
}

std::string Sha(const std::string& path) {
  const qmtest::ToolResult sum = qmtest::RunTool({"sha256sum", path});
  // The checksum is the first 64 characters of the output. The text for a failed call contains the
  // path, so two different missing files do not compare as equal.
  return sum.exitCode == 0 ? sum.out.substr(0, 64) : "missing " + path;
}

// Adds a card with two real movies to the disk fixture and clears the settings that the command
// reads or writes.
class ConnectedMedia : public MainDialogDisk {
protected:
  void SetUp() override {
    MainDialogDisk::SetUp();
    QMAddFilesLog::Clear();
    card = Volume("sdc1", "CARD", 1.0);
    for (const char* tool : {"ffmpeg", "ffprobe", "sha256sum"}) ASSERT_TRUE(qmtest::RequireTool(tool));
    // The lengths differ, so the two files have different bytes and a checksum shows which one was
    // copied.
    Clip("MOV_0001.mp4", "1");
    Clip("MOV_0002.mp4", "2");
  }
  void TearDown() override {
    // User settings outlast the test, and a cleared question setting would silence the command in
    // the next one.
    for (const char* key : {"RemovableMediaAskToAddFiles", "RemovableMediaAction", "RemovableFilesDestination",
                            "AddMediaFilesDefaultFolder"})
      LUserSettingDeleteItem("Settings", key);
    QMAddFilesLog::Clear();
    MainDialogDisk::TearDown();
  }
  void Clip(const char* name, const char* seconds) {
    const qmtest::ToolResult made =
        qmtest::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-f", "lavfi", "-i",
                         std::string("testsrc=size=64x48:rate=25:duration=") + seconds, "-c:v", "mpeg4", "-y",
                         card.volumePath + "/" + name});
    ASSERT_EQ(made.exitCode, 0) << made.err;
  }
  std::string OnCard(const char* name) { return card.volumePath + "/" + name; }
  // Mounts the card again (the command runs), with a fresh destination folder.
  void Plug(MediaWindow&, int action, const std::string& destination) {
    // The settings come first because the command reads them while the mount is being reported. By
    // the time Plug returns the command has run, so the tests check its results directly after it.
    LUserSettingSet<int>("Settings", "RemovableMediaAction", action);
    LUserSettingSetString("Settings", "RemovableFilesDestination", destination.c_str());
    // The eject comes before the new mount, and the fresh time makes the card count as newly
    // connected.
    Source::disappeared(card);
    card.appearanceTime = LDiskEventListenerNow();
    Source::appeared(card);
  }
  LDiskDescription card;
};

// Each answer and action, as the user meets them one card at a time.
TEST_F(ConnectedMedia, TheAnswersAndTheActionSettingDecideWhatIsAddedAndHow) {
  // answers holds the buttons in the order of the questions. The four flags say what must follow:
  // clips added, files copied, one undo step, and the question setting still on afterwards.
  struct Case {
    const char* name;
    bool askSetting;
    std::vector<Answer> answers;
    int action;
    bool imports, copies, undoStep, askStaysOn;
  };
  const std::vector<Case> cases = {
      {"setting off asks nothing", false, {}, 1, false, false, false, false},
      {"No ends", true, {{2}}, 1, false, false, false, true},
      {"No with the box ticked clears the setting", true, {{2, true}}, 1, false, false, false, false},
      {"the box ticked with Add Files clears it too", true, {{1, true}}, 2, true, false, false, false},
      {"action 2 adds in place", true, {{1}}, 2, true, false, false, true},
      {"action 1 copies", true, {{1}}, 1, true, true, true, true},
      {"action 0 and Copy", true, {{1}, {1}}, 0, true, true, true, true},
      {"action 0 and No adds in place", true, {{1}, {2}}, 0, true, false, false, true},
      {"action 5 adds nothing", true, {{1}}, 5, false, false, false, true},
  };
  MediaWindow w;
  std::map<std::string, std::string> failures;
  w.inLoop = [&](DiskWindow&) {
    QMProject& project = *w.GetData().GetProject();
    int n = 0;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      // A new folder per case, dest0, dest1 and so on, keeps the copies of one case from causing
      // name conflicts in the next.
      const std::string destination = dir.file("dest" + std::to_string(n++));
      LUserSettingSet<bool>("Settings", "RemovableMediaAskToAddFiles", c.askSetting);
      w.answers.assign(c.answers.begin(), c.answers.end());
      w.asked.clear(), w.copies.clear();
      w.chosen = {OnCard("MOV_0001.mp4"), OnCard("MOV_0002.mp4")};
      const std::vector<std::string> before = ClipFiles(project);
      const uint32_t undoBefore = project.GetUndoRedoCount();
      Plug(w, c.action, destination);
      EXPECT_TRUE(w.answers.empty()) << "every scripted question was asked";
      // The first question is asked exactly when the setting is on.
      EXPECT_EQ(w.asked.empty(), !c.askSetting);
      if (!w.asked.empty())
        EXPECT_EQ(w.asked[0], "Qumara Video Editor / Don't ask me again / Add Files");
      EXPECT_EQ(LUserSettingGet<bool>("Settings", "RemovableMediaAskToAddFiles", true), c.askStaysOn);
      std::vector<std::string> added = ClipFiles(project);
      // Clips are added at the end, so cutting off as many as there were before leaves those of
      // this case.
      added.erase(added.begin(), added.begin() + static_cast<long>(before.size()));
      EXPECT_EQ(project.GetUndoRedoCount(), undoBefore + (c.undoStep ? 1 : 0));
      if (c.undoStep)
        EXPECT_STREQ(project.GetUndoName(), "Add File(s)");
      if (!c.imports) {
        EXPECT_TRUE(added.empty());
        continue;
      }
      // The panel must open on the card itself, not on the folder used last.
      EXPECT_EQ(w.panelFolder, card.volumePath);
      if (c.copies) {
        // In panel order, each the card's bytes.
        EXPECT_EQ(added, (std::vector<std::string>{destination + "/MOV_0001.mp4", destination + "/MOV_0002.mp4"}));
        for (const char* name : {"MOV_0001.mp4", "MOV_0002.mp4"})
          EXPECT_EQ(Sha(destination + "/" + name), Sha(OnCard(name)));
      } else {
        // In place, the last chosen first; nothing written.
        EXPECT_EQ(added, (std::vector<std::string>{OnCard("MOV_0002.mp4"), OnCard("MOV_0001.mp4")}));
        EXPECT_FALSE(LFile::TestFileExists(destination.c_str()));
      }
    }
    // The imported clips last as long as ffprobe says their files do.
    for (const QMClip& clip : project.GetCurrentData()->clips) {
      auto* file = dynamic_cast<const QMClipFile*>(&clip);
      if (file == nullptr)
        continue;
      const qmtest::ToolResult probe = qmtest::RunTool(
          {"ffprobe", "-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", file->GetFilePath()});
      const double seconds = std::stod(probe.out);
      // The clip's duration is in milliseconds: a 2 second file must give about 2000. The 45
      // allowed are a little more than one frame, which lasts 40 at 25 frames a second.
      EXPECT_NEAR(clip.GetDuration(false), seconds * 1000, 45) << file->GetFilePath();
    }
  };
  qmtest::ModalWatchdog watchdog(w, 60000);
  w.Run();
  EXPECT_TRUE(w.errors.empty());
}

// A file of the same name at the destination: each answer, the kept answer, the old file
// kept whole when its overwriting copy fails, a stop ending the command, and CD tracks
// imported where they are.
TEST_F(ConnectedMedia, NameConflictsFailedCopiesAndStopsLoseNoFile) {
  // The steps build on each other: clips and files left by one are still there in the next, so
  // clips are counted from the start of each step.
  MediaWindow w;
  w.inLoop = [&](DiskWindow&) {
    QMProject& project = *w.GetData().GetProject();
    LUserSettingSet<bool>("Settings", "RemovableMediaAskToAddFiles", true);
    const std::string destination = dir.file("Video");
    mkdir(destination.c_str(), 0755);
    const std::string old1 = destination + "/MOV_0001.mp4", old2 = destination + "/MOV_0002.mp4",
                      oldPulled = destination + "/PULLED.mp4";
    // Old files that are clips too, each with other bytes than the card's of its name.
    ASSERT_EQ(qmtest::RunTool({"cp", OnCard("MOV_0002.mp4"), old1}).exitCode, 0);
    ASSERT_EQ(qmtest::RunTool({"cp", OnCard("MOV_0001.mp4"), old2}).exitCode, 0);
    ASSERT_TRUE(qmtest::WriteFile(oldPulled, "the old pulled"));
    // Taken before any command runs, to show later that the old files are unchanged.
    const std::string oldSum1 = Sha(old1), oldSumPulled = Sha(oldPulled);
    auto addedSince = [&](size_t count) {
      const std::vector<std::string> files = ClipFiles(project);
      return std::vector<std::string>(files.begin() + static_cast<long>(count), files.end());
    };

    // Use existing for the first, Cancel for the second: the old first goes in, nothing is copied.
    w.chosen = {OnCard("MOV_0001.mp4"), OnCard("MOV_0002.mp4")};
    size_t count = ClipFiles(project).size();
    // The first answer accepts the card's files, the second uses the existing file, the third
    // cancels.
    w.answers = {{1}, {2}, {3}};
    Plug(w, 1, destination);
    // One question for the card and one for each conflict, since no answer was kept.
    ASSERT_EQ(w.asked.size(), 3u);
    EXPECT_EQ(w.asked[1], "File Already Exists / Do this for all future conflicts / Overwrite the file");
    EXPECT_TRUE(w.copies.empty());
    EXPECT_EQ(addedSince(count), std::vector<std::string>{old1});
    EXPECT_EQ(Sha(old1), oldSum1);

    // Overwrite, kept for all: the card pulled out during the first copy fails that file
    // alone and leaves its old file whole; the next one is copied over its old file
    // without a second question.
    ASSERT_EQ(qmtest::RunTool({"cp", OnCard("MOV_0001.mp4"), OnCard("PULLED.mp4")}).exitCode, 0);
    w.pullAt = OnCard("PULLED.mp4");
    w.chosen = {OnCard("PULLED.mp4"), OnCard("MOV_0002.mp4")};
    w.asked.clear();
    count = ClipFiles(project).size();
    // The first answer adds the files; the second overwrites with the box ticked, so the conflict
    // of MOV_0002.mp4 needs no answer of its own.
    w.answers = {{1}, {1, true}};
    Plug(w, 1, destination);
    EXPECT_EQ(w.asked.size(), 2u) << "the second conflict takes the kept answer";
    // The failed copy had this file as its target, yet its bytes are the same as before.
    EXPECT_EQ(Sha(oldPulled), oldSumPulled);
    EXPECT_EQ(Sha(old2), Sha(OnCard("MOV_0002.mp4")));
    EXPECT_EQ(w.errors, std::vector<std::string>{"File Copy Failed: Could not save PULLED.mp4 to the new location"});
    EXPECT_EQ(addedSince(count), std::vector<std::string>{old2});

    // A stop on the first copy ends the command: the second file is not touched.
    w.errors.clear(), w.copies.clear();
    // The copy is stopped before a byte is written, so the old file must keep its checksum below.
    w.stopAt = OnCard("MOV_0001.mp4");
    w.chosen = {OnCard("MOV_0001.mp4"), OnCard("MOV_0002.mp4")};
    const uint32_t undoBefore = project.GetUndoRedoCount();
    count = ClipFiles(project).size();
    w.answers = {{1}, {1, true}};
    Plug(w, 1, destination);
    // One attempt and no second: the stop leaves the loop instead of going on to the next file.
    EXPECT_EQ(w.copies, std::vector<std::string>{old1});
    EXPECT_EQ(Sha(old1), oldSum1);
    EXPECT_TRUE(w.errors.empty()) << "a stop is no failure";
    // The undo step is prepared with the first import, which was not reached.
    EXPECT_EQ(project.GetUndoRedoCount(), undoBefore);
    EXPECT_EQ(ClipFiles(project).size(), count);
    w.stopAt.clear();

    // A destination that cannot be made: each file fails, nothing is copied or imported.
    ASSERT_TRUE(qmtest::WriteFile(dir.file("plain"), "x"));
    w.copies.clear();
    w.answers = {{1}};
    // The parent of this path is a plain file, so no folder can be made below it. One answer is
    // enough, because the missing folder fails a file before a conflict question could come up.
    Plug(w, 1, dir.file("plain") + "/Video");
    // One message for each of the two files still chosen from the step before.
    EXPECT_EQ(w.errors.size(), 2u);
    EXPECT_TRUE(w.copies.empty());
    EXPECT_EQ(ClipFiles(project).size(), count);

    // A CD track (any case) is imported where it is, uncopied; the file after it is copied.
    const std::string track = OnCard("Track 01.CDA");
    // The extension is in capitals to show that case does not matter.
    ASSERT_TRUE(qmtest::WriteFile(track, "RIFF cd track"));
    const std::string fresh = dir.file("fresh");
    w.chosen = {track, OnCard("MOV_0002.mp4")};
    w.errors.clear(), w.logged.clear(), w.copies.clear();
    w.answers = {{1}};
    count = ClipFiles(project).size();
    Plug(w, 1, fresh);
    EXPECT_EQ(w.copies, std::vector<std::string>{fresh + "/MOV_0002.mp4"});
    EXPECT_FALSE(LFile::TestFileExists((fresh + "/Track 01.CDA").c_str()));
    EXPECT_EQ(Sha(fresh + "/MOV_0002.mp4"), Sha(OnCard("MOV_0002.mp4")));
    // This fake track is no sound: its import was tried and reached the log.
    EXPECT_EQ(w.logged, std::vector<std::string>{track});
    EXPECT_EQ(addedSince(count), std::vector<std::string>{fresh + "/MOV_0002.mp4"});
  };
  qmtest::ModalWatchdog watchdog(w, 60000);
  w.Run();
}

// A volume that has gone by the time the command runs, and a path too long for the
// library's buffers, end quietly or fail one file.
TEST_F(ConnectedMedia, AVanishedVolumeEndsQuietlyAndAnOverlongNameFailsItsFile) {
  MediaWindow w;
  w.inLoop = [&](DiskWindow&) {
    QMProject& project = *w.GetData().GetProject();
    LUserSettingSet<bool>("Settings", "RemovableMediaAskToAddFiles", true);
    LDiskDescription gone = Volume("sdd1", "GONE", LDiskEventListenerNow());
    // The folder is gone before the mount is reported, so the command runs and finds no volume
    // there.
    rmdir(gone.volumePath.c_str());
    Source::appeared(gone);
    EXPECT_TRUE(w.asked.empty());

    const std::string destination = dir.file("long");
    // The name alone is as long as the whole path buffer, so with the card's folder before it the
    // path cannot fit. The normal file after it shows that the loop goes on.
    w.chosen = {OnCard(std::string(kLFilePathSize, 'a').c_str()), OnCard("MOV_0001.mp4")};
    w.answers = {{1}};
    const size_t count = ClipFiles(project).size();
    Plug(w, 1, destination);
    ASSERT_EQ(w.errors.size(), 1u);
    // Compares the start of the message only, because the long name may be cut off by the
    // message's buffer.
    EXPECT_EQ(w.errors[0].rfind("File Copy Failed: Could not save aaaa", 0), 0u);
    // Just MOV_0001.mp4 came in.
    EXPECT_EQ(ClipFiles(project).size(), count + 1);
  };
  qmtest::ModalWatchdog watchdog(w, 60000);
  w.Run();
}

// ---- The cache at start and at the end ----

// The program's own engine and end, nothing else of the media windows.
class CacheWindow : public DiskWindow {
public:
  using MainDialog::GetExportEngine;
  std::unique_ptr<QMMainDialogEngine> MakeEngine() override { return std::make_unique<QMMainDialogEngineOver>(*this); }
};

// A first run makes a preview-cache entry and ends: the index is kept. The next start shows
// the entry's region at once and runs the size limit's check; with "Clear all cache files on
// exit" its end leaves no cache behind.
TEST_F(MainDialogDisk, TheCacheIndexOutlivesTheEndUnlessTheCacheGoesWithIt) {
  LUserSettingSet<bool>("Settings", "RemoveCacheOnExit", false);
  LUserSettingSet<bool>("Settings", "LimitCache", true);
  // Hold the paths from the first window, as the files are looked at after that window is gone.
  std::string folder, index;
  {
    // The block ends the first window's life before the second begins, so what the second one
    // knows can come only from the saved index.
    CacheWindow w;
    w.inLoop = [&](DiskWindow&) {
      QMCacheManager& cache = w.GetExportEngine().GetCacheManager();
      folder = cache.GetCacheFolder();
      index = cache.GetIndexFilePath();
      QMClipState state;
      // The text identifies the clip state; the second window looks up the region with the same
      // text.
      state.text = "clip=kept-region";
      state.in = 0;
      state.out = 2000;
      QMCacheID id;
      QMCacheManager::GetCacheID(state, kQMCacheTypeVideo, id);
      QMCacheFile entry;
      ASSERT_TRUE(cache.CreateCacheFile(id, entry));
      // As long as the state's range: from 0 to 2000 makes 2000.
      entry.targetLength = 2000;
      ASSERT_TRUE(cache.AddCacheFile(entry));
    };
    qmtest::ModalWatchdog watchdog(w, 30000);
    w.Run();
  }
  struct stat info;
  ASSERT_EQ(stat(index.c_str(), &info), 0) << "the index was not saved at the end";
  bool regionShown = false, limitChecked = false;
  {
    CacheWindow w;
    w.inLoop = [&](DiskWindow&) {
      regionShown = w.GetGuiCache().GetVideoCacheRegions("clip=kept-region") != nullptr;
      const QMClearCacheThread* thread = w.GetExportEngine().GetCacheManager().GetClearThread();
      // The thread pointer may be null when no check was started, so it is tested before it is
      // asked.
      limitChecked = thread != nullptr && thread->IsRunning();
      // Switched on inside the running window: its end is still ahead and follows the new value,
      // while its start could still load the kept index.
      LUserSettingSet<bool>("Settings", "RemoveCacheOnExit", true);
    };
    qmtest::ModalWatchdog watchdog(w, 30000);
    w.Run();
  }
  EXPECT_TRUE(regionShown) << "the GUI cache was not loaded at start";
  EXPECT_TRUE(limitChecked) << "the size limit's thread did not start";
  // stat returning something other than 0 means here that the path no longer exists.
  EXPECT_NE(stat(folder.c_str(), &info), 0) << "the cache folder outlived the end";
  EXPECT_NE(stat(index.c_str(), &info), 0) << "the index outlived the end";
  // Both settings would otherwise stay for the tests that follow.
  LUserSettingDeleteItem("Settings", "RemoveCacheOnExit");
  LUserSettingDeleteItem("Settings", "LimitCache");
}

}  // namespace
