// Snapshots and screenshots through the main window: the render and the screen grab are
// faked, everything after them (names, files, import, undo, messages) is the program's.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/main_dialog.h"
#include "llib/gui/screen.h"
#include "llib/gui/test_control_window.h"
#include "llib/sys/settings_store.h"
#include "llib/sys/user_setting_values.h"
#include "llib/unix/file.h"
#include "project/add_files_log.h"
#include "project/clip_image.h"
#include "project/clip_sound.h"
#include "project/project.h"
#include "project/project_test_support.h"
#include "project/sequence.h"
#include "testsupport/test_support.h"
#include "ui/clip_bins_panel.h"
#include "ui/format_dialogs.h"

namespace {

namespace ui = platform::ui;
using Log = std::vector<std::string>;

// The separator goes in only once something has been joined, so one line comes out unchanged and
// no lines give an empty string.
std::string Join(const Log& lines, const char* between) {
  std::string joined;
  for (const std::string& line : lines) joined += (joined.empty() ? "" : between) + line;
  return joined;
}

// The bytes stand in blue, green, red, alpha order, so a reader of the saved file must see (255,
// 0, 0) and (0, 128, 255). Swapped channels or a mirrored picture would change that pair.
const LPixelColour kLeft(0, 0, 255, 255), kRight(255, 128, 0, 255);  // red | blue-green

// Red in the left half, blue-green in the right.
void FillKnownFrame(LImageBuffer& image, int width, int height) {
  image.AllocateNewBuffer(LImageFormat(LPF_B8G8R8A8, width, height));
  for (int y = 0; y < height; ++y) {
    LPixelColour* row = image.GetPictureRowAs<LPixelColour>(y);
    for (int x = 0; x < width; ++x) row[x] = x < width / 2 ? kLeft : kRight;
  }
}

// A folder that is missing or is a file gives an empty list. The order is that of text, so
// "Snapshot - 10.png" comes before "Snapshot - 2.png".
std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (const dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      // Hidden names too: a temporary left behind is a fault.
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// "width height" by ImageMagick, then the two halves' colours as PIL reads them.
std::string Inspect(const std::string& png) {
  // Tools outside the program read the file, so a mistake in its own PNG code cannot hide itself.
  const qmtest::ToolResult size = qmtest::RunTool({"identify", "-format", "%w %h", png});
  // One pixel near each side at half height is enough to tell the two halves apart.
  const std::vector<std::string> pixels = qmtest::PythonLines(R"(
import sys
from PIL import Image
im = Image.open(sys.stdin.readline().strip()).convert('RGB')
w, h = im.size
print(im.getpixel((1, h // 2)), im.getpixel((w - 2, h // 2)))
)",
                                                              png + "\n");
  // A question mark in place of the colours makes an unreadable picture fail the comparison with a
  // plain text.
  return size.out + " " + (pixels.empty() ? "?" : pixels[0]);
}

// The sizes as the settings file holds them.
std::string StoredSize() {
  // Read from the file and not through the settings calls, so a value that never reached the disk
  // shows up. The first line is skipped and a key that is absent prints as "-".
  const std::vector<std::string> lines = qmtest::PythonLines(R"(
import sys
values = {}
for line in open(sys.stdin.readline().strip(), encoding='utf-8').read().split('\n')[1:]:
    if '\t' in line:
        key, value = line.split('\t', 1)
        values[key] = value
print(values.get('Snapshots/Width', '-'), values.get('Snapshots/Height', '-'))
)",
                                                             std::string(LSettingsGetStoreFilePath()) + "\n");
  return lines.empty() ? "?" : lines[0];
}

// The real bins panel with only the tip caught, so the import and the choice of folder run as in
// the program.
class TipBins : public QMClipBinsPanel {
public:
  explicit TipBins(Log& log) : log_(log) {}
  void SelectedClipBubbleTipShow(const char* text) override { log_.push_back(std::string("tip ") + text); }

private:
  Log& log_;
};

// CmSnapshot asks a pane only whether it plays, which clip it shows and where it stands; here a
// test sets these three directly.
class FakePane : public QMClipPreviewPanel {
public:
  bool IsPlayback() const override { return playing; }
  uint32_t GetActiveClip() const override { return active; }
  int GetPosition() const override { return position; }
  bool playing = false;
  uint32_t active = 0;
  int position = 0;
};

// The real main window run through Run, with its messages, questions, render and screen grab
// replaced. What the replacements see goes into one log, so a test can check both the texts and
// their order.
class SnapshotWindow : public MainDialog {
public:
  int RunWelcomeDialog(std::string&) override { return 0; }
  void InitDialog() override {
    MainDialog::InitDialog();
    // Queued, so that the step runs after InitDialog has returned and with the main loop going.
    qmtest::Later([this] {
      ui::test::RunMainLoopUntil([this] { return IsLaunched(); }, 2000);
      // If the launch has not happened in the time allowed, its command is sent by hand, so that
      // each step finds a launched window.
      if (!IsLaunched()) Command(int(kLaunchCommand), 0);
      step(*this);
      // The step's changes are dropped so that the exit does not meet a dirty project.
      GetData().GetProject()->SetDirty(false);
      CmExit();
    });
  }
  std::unique_ptr<QMClipBinsPanel> MakeBinsPanel() override { return std::make_unique<TipBins>(log); }
  std::unique_ptr<QMClipPreviewPanel> MakeClipPreviewPanel(int kind) override {
    auto pane = std::make_unique<FakePane>();
    // Kind 1 is the clip preview, any other kind the sequence preview. The first pane of each is
    // remembered by a plain pointer, while the returned object belongs to the caller.
    FakePane*& kept = kind == 1 ? clipPane : sequencePane;
    if (kept == nullptr) kept = pane.get();
    return pane;
  }
  void DisplayError(const char* message, const char* title) override {
    log.push_back(std::string(title) + ": " + message);
  }
  void DisplayNotice(const char* message, const char* title) override {
    log.push_back(std::string(title) + ": " + message);
  }
  // The answer is the button's number: 1 is the first, "Start Timer", and 2 is "Cancel".
  int Ask(const char* message, const char* title, const char* first, const char* second, const char*) override {
    log.push_back(std::string(title) + ": " + message + " [" + first + "|" + second + "]");
    return answer;
  }
  void ArmTimer(int id, unsigned ms) override {
    // Other timers are armed without a line, so that the log holds only the screenshot's.
    if (id == 2507) log.push_back("timer " + std::to_string(id) + " " + std::to_string(ms));
    MainDialog::ArmTimer(id, ms);
  }
  // Empties the log as the real one does. CmSnapshot must therefore have asked for its state
  // beforehand, or it would show the tip as well.
  void OpenAddFilesLog() override {
    if (!QMAddFilesLog::IsEmpty()) log.push_back("log opened");
    QMAddFilesLog::Clear();
  }
  LProcessResult RenderSnapshot(const char* caption, uint32_t clip, int position, LImageBuffer& image) override {
    // The size is taken from the settings, which are the only way it comes from the size commands.
    // With nothing stored it is 1920 by 1080.
    const int width = LUserSettingGet<int>("Snapshots", "Width", 1920);
    const int height = LUserSettingGet<int>("Snapshots", "Height", 1080);
    log.push_back(std::string(caption) + " " + std::to_string(clip) + " @" + std::to_string(position) + " " +
                  std::to_string(width) + "x" + std::to_string(height));
    // Runs after the folder has passed its test and before the picture is saved, the moment at
    // which a test can take the folder away.
    if (beforeRender) beforeRender();
    // A completed render with frame off leaves the image empty, which is the case CmSnapshot
    // reports as an error.
    if (render == kLProcessCompleted && frame) FillKnownFrame(image, width, height);
    return render;
  }
  bool CaptureScreenshot(const LRectangle&, LImageBuffer& image) override {
    if (!captures) return false;
    // Painted at the size the window allocated, so the saved file shows whether CmScreenshotGo
    // worked out the pixels rightly.
    FillKnownFrame(image, image.GetWidth(), image.GetHeight());
    return true;
  }
  bool ChooseSnapshotSize(int& width, int& height) override {
    if (realCustomDialog) return MainDialog::ChooseSnapshotSize(width, height);
    log.push_back("custom asks " + std::to_string(width) + "x" + std::to_string(height));
    // A width of 0, the default, plays the Cancel button.
    if (custom.first == 0) return false;
    width = custom.first, height = custom.second;
    return true;
  }
  // Hands over the lines and leaves the log empty, so each call returns what was said since the
  // one before.
  Log Take() { return std::exchange(log, {}); }
  using MainDialog::CancelTimer;

  std::function<void(SnapshotWindow&)> step;
  std::function<void()> beforeRender;
  FakePane *clipPane = nullptr, *sequencePane = nullptr;
  LProcessResult render = kLProcessCompleted;
  bool frame = true, captures = true, realCustomDialog = false;
  int answer = 1;
  std::pair<int, int> custom{0, 0};
  Log log;
};

// Every test starts with no stored snapshot size, an empty add-files log and a snapshots folder of
// its own.
class Snapshots : public qmtest::ModalWindowTest {
protected:
  void SetUp() override {
    // The last argument keeps a platform that the caller's environment already names.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ModalWindowTest::SetUp();
    QMAddFilesLog::Clear();
    for (const char* key : {"Width", "Height"}) LUserSettingDeleteItem("Snapshots", key);
    // Only the name is set. The folder does not exist yet, so the first snapshot has to create it.
    folder = dir.file("pictures");
    LUserSettingSetString("Settings", "SnapshotsFolder", folder.c_str());
  }
  // Settings, the display source and the add-files log outlive a window, so they are put back
  // before the next test.
  void TearDown() override {
    for (const char* key : {"Width", "Height"}) LUserSettingDeleteItem("Snapshots", key);
    LUserSettingDeleteItem("Settings", "SnapshotsFolder");
    LScreen::SetDisplaySource({});
    QMAddFilesLog::Clear();
    ModalWindowTest::TearDown();
  }
  // An image clip shown in the clip preview and placed in the sequence, 3 s long.
  static uint32_t ShowPicture(SnapshotWindow& w) {
    QMProject& project = *w.GetData().GetProject();
    QMSequence& sequence = *project.GetSequence();
    QMClipImage& picture = qmtest::AddMedia<QMClipImage>(project, 3000, "picture.png");
    // Placing the picture gives the sequence a length above zero, without which a sequence
    // snapshot is refused.
    qmtest::Place(sequence, picture, sequence.GetTrackAtIndex(0, kQMTrackVideo, true), 0);
    w.clipPane->active = picture.handle;
    // Turns up as "@1200" in the log of clip snapshots, while sequence snapshots show "@0".
    w.clipPane->position = 1200;
    return picture.handle;
  }
  qmtest::TempDir dir;
  std::string folder;
};

TEST(SnapshotNames, TheLowestFreeNumberIsTakenAndNoFileIsEverReplaced) {
  qmtest::TempDir dir;
  LImageBuffer image;
  FillKnownFrame(image, 16, 8);
  LFilePathBuffer path;
  const std::string folder = dir.path();
  auto save = [&] {
    EXPECT_TRUE(MainDialog::SaveNumberedPicture(image, folder.c_str(), "Snapshot", path));
    // One more than the folder's length also drops the slash and leaves the bare file name.
    return std::string(path).substr(folder.size() + 1);
  };
  EXPECT_EQ(save(), "Snapshot - 1.png");
  EXPECT_EQ(save(), "Snapshot - 2.png");
  // Opens a gap below a taken number, which the next save must fill instead of going on to 3.
  ASSERT_EQ(unlink(dir.file("Snapshot - 1.png").c_str()), 0);
  EXPECT_EQ(save(), "Snapshot - 1.png");
  // The user's own file and a link to nowhere keep their names and contents.
  ASSERT_TRUE(qmtest::WriteFile(dir.file("Snapshot - 3.png"), "mine"));
  // A plain stat would follow the link, fail and call 4 free. With 3 and 4 both held, the next
  // save must give 5.
  ASSERT_EQ(symlink("gone", dir.file("Snapshot - 4.png").c_str()), 0);
  EXPECT_EQ(save(), "Snapshot - 5.png");
  EXPECT_EQ(qmtest::ReadFile(dir.file("Snapshot - 3.png")), "mine");
  EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"Snapshot - 1.png", "Snapshot - 2.png", "Snapshot - 3.png",
                                                       "Snapshot - 4.png", "Snapshot - 5.png"}))
      << "no temporary file is left";
  EXPECT_EQ(Inspect(dir.file("Snapshot - 5.png")), "16 8 (255, 0, 0) (0, 128, 255)");

  // A save that fails (nothing to write; a folder that is a file) leaves nothing and
  // names the file it meant.
  const LImageBuffer empty;
  // The image has no buffer, so the PNG writer fails after the temporary file was made. That file
  // must be gone again, which the count of five shows.
  EXPECT_FALSE(MainDialog::SaveNumberedPicture(empty, folder.c_str(), "Screenshot", path));
  EXPECT_EQ(std::string(path), dir.file("Screenshot - 1.png"));
  EXPECT_EQ(FilesIn(folder).size(), 5u);
  const std::string notFolder = dir.file("Snapshot - 3.png");
  // The temporary file cannot be made inside something that is not a folder, so the save ends
  // before any picture is written.
  EXPECT_FALSE(MainDialog::SaveNumberedPicture(image, notFolder.c_str(), "Snapshot", path));
}

// Two savers at once, as two windows' snapshots would be: every picture gets a name of its
// own from 1 up, none is written over another.
TEST(SnapshotNames, SaversRacingForTheSameNamesNeverOverwriteEachOther) {
  qmtest::TempDir dir;
  const std::string folder = dir.path();
  constexpr int kEach = 12;
  std::atomic<int> failures{0};
  // Each thread has its own image and path; they share the folder and the failure counter, which
  // is atomic for that reason.
  auto saver = [&](bool left) {
    LImageBuffer image;
    FillKnownFrame(image, 8, 4);
    // The second picture has one colour throughout, so the two savers' files can be told apart by
    // their first pixel.
    if (!left)  // all of it the right-hand colour
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) image.GetPictureRowAs<LPixelColour>(y)[x] = kRight;
    LFilePathBuffer path;
    for (int i = 0; i < kEach; ++i)
      if (!MainDialog::SaveNumberedPicture(image, folder.c_str(), "Snapshot", path)) ++failures;
  };
  std::thread a(saver, true), b(saver, false);
  a.join(), b.join();
  EXPECT_EQ(failures, 0);
  std::vector<std::string> expected;
  // Twelve saves from each thread must fill 1 to 24 without a gap. The list is sorted as text to
  // match FilesIn.
  for (int n = 1; n <= 2 * kEach; ++n) expected.push_back("Snapshot - " + std::to_string(n) + ".png");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FilesIn(folder), expected);
  // Half of the files are each saver's picture, whole.
  const std::vector<std::string> kinds = qmtest::PythonLines(R"(
import os, sys
from PIL import Image
folder = sys.stdin.readline().strip()
counts = {}
for name in os.listdir(folder):
    im = Image.open(os.path.join(folder, name)).convert('RGB')
    key = str(im.getpixel((0, 0))) + str(im.getpixel((7, 3)))
    counts[key] = counts.get(key, 0) + 1
for key in sorted(counts):
    print(key, counts[key])
)",
                                                            folder + "\n");
  // The first and the last pixel form the key. A file mixed from both pictures or overwritten
  // would upset the two counts of 12.
  EXPECT_EQ(kinds, (std::vector<std::string>{"(0, 128, 255)(0, 128, 255) 12", "(255, 0, 0)(0, 128, 255) 12"}));
}

TEST_F(Snapshots, EverySizeCommandStoresItsRowAndTheNextPlainSnapshotUsesTheLast) {
  for (const char* tool : {"identify", "pngcheck"}) ASSERT_TRUE(qmtest::RequireTool(tool));
  SnapshotWindow w;
  w.render = kLProcessStopped;  // the sizes alone: a cancelled render saves nothing
  Log rows;
  std::vector<std::string> stored;
  std::string custom, customCancel, png;
  uint32_t picture = 0;
  w.step = [&](SnapshotWindow& w) {
    picture = ShowPicture(w);
    for (int command = 1251; command <= 1264; ++command) {
      // Row 6 of each menu, 1251 + 6 and 1258 + 6, is the custom entry and is tried separately
      // below.
      if (command == 1257 || command == 1264) continue;
      w.Command(command, 0);
      Log taken = w.Take();
      // The render's line comes last. A dash would mark a command that never reached it.
      rows.push_back(taken.empty() ? "-" : taken.back());
      stored.push_back(StoredSize());
    }
    // "Custom" asks with the stored size; Cancel stores nothing and takes none.
    w.Command(1264, 0);
    // The loop ended with 1263, so the dialog is offered 768 by 576, and the same size must still
    // be stored after Cancel.
    customCancel = Join(w.Take(), "; ") + " / " + StoredSize();
    // From here the dialog answers with a size that no row of the table has.
    w.custom = {640, 360};
    w.Command(1257, 0);
    custom = Join(w.Take(), "; ") + " / " + StoredSize();
    // A plain snapshot renders and saves at the size chosen last.
    w.render = kLProcessCompleted;
    // The plain command carries no size, so a picture of 640 by 360 can only come from the stored
    // choice.
    w.Command(1801, 0);
    w.Take();
    png = folder + "/Snapshot - 1.png";
  };
  EXPECT_EQ(w.Run(), 0);
  const std::string c = std::to_string(picture);
  // Clip rows carry the picture's handle and its position; sequence rows carry 0 for both, the
  // form in which CmSnapshot asks for the sequence.
  EXPECT_EQ(rows, (Log{"Processing Clip Snapshot " + c + " @1200 3840x2160",
                       "Processing Clip Snapshot " + c + " @1200 1920x1080",
                       "Processing Clip Snapshot " + c + " @1200 1280x720",
                       "Processing Clip Snapshot " + c + " @1200 1024x576",
                       "Processing Clip Snapshot " + c + " @1200 640x480",
                       "Processing Clip Snapshot " + c + " @1200 768x576",
                       "Processing Sequence Snapshot 0 @0 3840x2160", "Processing Sequence Snapshot 0 @0 1920x1080",
                       "Processing Sequence Snapshot 0 @0 1280x720", "Processing Sequence Snapshot 0 @0 1024x576",
                       "Processing Sequence Snapshot 0 @0 640x480", "Processing Sequence Snapshot 0 @0 768x576"}));
  // The render was stopped each time and the size is stored all the same, since storing comes
  // first.
  EXPECT_EQ(stored, (std::vector<std::string>{"3840 2160", "1920 1080", "1280 720", "1024 576", "640 480", "768 576",
                                              "3840 2160", "1920 1080", "1280 720", "1024 576", "640 480", "768 576"}));
  EXPECT_EQ(customCancel, "custom asks 768x576 / 768 576");
  EXPECT_EQ(custom, "custom asks 768x576; Processing Clip Snapshot " + c + " @1200 640x360 / 640 360");
  EXPECT_EQ(qmtest::RunTool({"pngcheck", "-q", png}).exitCode, 0);
  EXPECT_EQ(Inspect(png), "640 360 (255, 0, 0) (0, 128, 255)");
}

// The size dialog itself: it opens on the stored size; Cancel leaves everything, OK snaps.
TEST_F(Snapshots, TheCustomSizeDialogOpensOnTheStoredSize) {
  SnapshotWindow w;
  w.realCustomDialog = true;
  w.render = kLProcessStopped;
  std::string cancelled, accepted;
  // Queued before each command, because the dialog is modal and the command does not return until
  // a button is clicked. It waits until the dialog in front really is the size dialog.
  auto answer = [](int button) {
    qmtest::Later([button] {
      LWindow* dialog = nullptr;
      ASSERT_TRUE(ui::test::RunMainLoopUntil([&] {
        dialog = LWindow::GetThisProperty(LApplication::GetFrontMostModalWindow());
        return dynamic_cast<LCustomResolutionDlg*>(dialog) != nullptr;
      }, 10000));
      qmtest::ClickControl(*dialog, button);
    });
  };
  w.step = [&](SnapshotWindow& w) {
    ShowPicture(w);
    // A size that is neither a table row nor the default, so seeing it again proves that the
    // dialog opened on the stored values.
    LUserSettingSet<int>("Snapshots", "Width", 1000);
    LUserSettingSet<int>("Snapshots", "Height", 500);
    answer(kLCommandCancel);
    w.Command(1264, 0);
    cancelled = Join(w.Take(), "; ") + " / " + StoredSize();
    answer(kLCommandOk);
    w.Command(1264, 0);
    accepted = Join(w.Take(), "; ") + " / " + StoredSize();
  };
  EXPECT_EQ(w.Run(), 0);
  // Nothing stands before the slash: after Cancel no render was asked for and no message shown.
  EXPECT_EQ(cancelled, " / 1000 500");
  EXPECT_EQ(accepted, "Processing Sequence Snapshot 0 @0 1000x500 / 1000 500");
}

TEST_F(Snapshots, ASnapshotBecomesOneUndoStepAndAClipOfTheOpenFolderWithItsTip) {
  ASSERT_TRUE(qmtest::RequireTool("identify"));
  SnapshotWindow w;
  Log first, second;
  std::string undoName, clipName;
  uint32_t clipBin = 0, openBin = 0;
  int undoSteps = 0, clipType = 0;
  w.step = [&](SnapshotWindow& w) {
    ShowPicture(w);
    LUserSettingSet<int>("Snapshots", "Width", 320);
    LUserSettingSet<int>("Snapshots", "Height", 180);
    QMProject& project = *w.GetData().GetProject();
    // The bins show the pictures' folder (a picture never goes into the videos' one).
    project.GetCurrentData()->currentBin = project.GetDefaultBin(kQMClipImage);
    // Compared with the count after the command, so that steps from setting up the picture do not
    // matter.
    const uint32_t undoBefore = project.GetUndoRedoCount();
    w.Command(1801, 0);
    first = w.Take();
    undoSteps = int(project.GetUndoRedoCount() - undoBefore);
    undoName = project.GetUndoName();
    const QMClip* made = nullptr;
    // The imported clip is looked up by its file name. If it is missing, the folder and type stay
    // 0 and the name empty, and the checks at the end fail.
    for (const QMClip& clip : project.GetCurrentData()->clips)
      if (clip.GetName() == std::string("Snapshot - 1.png")) made = &clip;
    if (made != nullptr) clipBin = made->GetFolder(), clipType = made->GetType(), clipName = made->GetName();
    openBin = project.GetCurrentData()->currentBin;
    // With entries in the add-files log, the log opens instead of the tip.
    QMAddFilesLog::AddLogEntry("/elsewhere/x.mov", "File does not exist.");
    // The clip preview's plain command this time, so both snapshot commands are seen to import.
    w.Command(1802, 0);
    second = w.Take();
  };
  EXPECT_EQ(w.Run(), 0);
  // The tip comes last and nothing else is said, so the import raised no message.
  EXPECT_EQ(first, (Log{"Processing Sequence Snapshot 0 @0 320x180", "tip Snapshot Saved"}));
  EXPECT_EQ(undoSteps, 1);
  EXPECT_EQ(undoName, "Snapshot");
  EXPECT_EQ(clipName, "Snapshot - 1.png");
  EXPECT_EQ(clipType, kQMClipImage);
  EXPECT_EQ(clipBin, openBin);
  EXPECT_EQ(Inspect(folder + "/Snapshot - 1.png"), "320 180 (255, 0, 0) (0, 128, 255)");
  ASSERT_FALSE(second.empty());
  // The entry made before the command must suppress the tip.
  EXPECT_EQ(second.back(), "log opened");
  EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"Snapshot - 1.png", "Snapshot - 2.png"}));
}

TEST_F(Snapshots, AScreenshotWaitsForStartTimerAndSavesTheDisplayWithoutAnUndoStep) {
  ASSERT_TRUE(qmtest::RequireTool("identify"));
  // One display of 200 by 120, so that the result does not depend on the machine's own screens.
  LScreen::SetDisplaySource([] { return std::vector<ui::DisplayInfo>{{{0, 0, 200, 120}, 24}}; });
  SnapshotWindow w;
  Log cancelled, started, failed, done;
  int undoSteps = -1;
  double scale = 0;
  w.step = [&](SnapshotWindow& w) {
    QMProject& project = *w.GetData().GetProject();
    const uint32_t undoBefore = project.GetUndoRedoCount();
    // Button 2 declines, so only the question may be logged and no timer.
    w.answer = 2;
    w.Command(1017, 0);
    cancelled = w.Take();
    w.answer = 1;
    w.Command(1017, 0);
    started = w.Take();
    // The window really armed the timer. It is cancelled so that it cannot fire during the test,
    // and CmScreenshotGo is called directly instead of after five seconds.
    w.CancelTimer(2507);
    w.captures = false;
    w.CmScreenshotGo();
    failed = w.Take();
    // The snapshots folder was never made, which lists as no files: a failed grab ends before the
    // folder is looked up.
    failed.push_back(std::to_string(FilesIn(folder).size()) + " files");
    w.captures = true;
    w.CmScreenshotGo();
    done = w.Take();
    undoSteps = int(project.GetUndoRedoCount() - undoBefore);
    scale = LWindow::GetBackingScaleFactor(w.GetWindowRef());
  };
  EXPECT_EQ(w.Run(), 0);
  const std::string question =
      "Prepare for Screenshot: Your screenshot will be taken in 5 seconds. Do you want to start the timer? "
      "[Start Timer|Cancel]";
  EXPECT_EQ(cancelled, (Log{question}));
  EXPECT_EQ(started, (Log{question, "timer 2507 5000"}));
  EXPECT_EQ(failed, (Log{"Capture Screenshot: Failed to capture screenshot.", "0 files"}));
  // A screenshot that succeeds shows neither a message nor a tip, unlike a snapshot.
  EXPECT_TRUE(done.empty()) << Join(done, "; ");
  EXPECT_EQ(undoSteps, 0);
  // The same rounding as in CmScreenshotGo, with the scale read from the running window, so the
  // test holds on displays of any scale.
  const int width = int(std::lround(200 * scale)), height = int(std::lround(120 * scale));
  EXPECT_EQ(Inspect(folder + "/Screenshot - 1.png"),
            std::to_string(width) + " " + std::to_string(height) + " (255, 0, 0) (0, 128, 255)");
}

// Each refusal says what it must (or nothing) and leaves the project as it was.
TEST_F(Snapshots, RefusedSnapshotsSayWhyAndChangeNothing) {
  SnapshotWindow w;
  // A first expected line of "*" stands for the render's line, whose handle and size are not what
  // the case is about.
  struct Case {
    const char* name;
    std::function<void(SnapshotWindow&)> arrange;
    int command;
    Log expected;
  };
  std::vector<std::string> results;
  Log expected;
  w.step = [&](SnapshotWindow& w) {
    QMProject& project = *w.GetData().GetProject();
    const std::string picturesAsFile = dir.file("a-file");
    qmtest::WriteFile(picturesAsFile, "x");
    // A path below a plain file can neither be created nor written, whatever rights the user
    // running the test has.
    const std::string unwritable = picturesAsFile + "/pictures";
    // The order matters, as all cases share one project. The empty sequence comes first because
    // later cases place a picture in it, and the failed save comes last because it stores another
    // size than the 1920 by 1080 expected above it.
    const std::vector<Case> cases = {
        {"empty sequence", [](SnapshotWindow&) {}, 1801,
         {"Sequence Is Empty: You can not take a snapshot of an empty sequence."}},
        {"sequence playing", [](SnapshotWindow& w) { ShowPicture(w), w.sequencePane->playing = true; }, 1801, {}},
        {"clip playing", [](SnapshotWindow& w) { ShowPicture(w), w.clipPane->playing = true; }, 1802, {}},
        {"no clip shown", [](SnapshotWindow& w) { w.clipPane->active = 0; }, 1802, {}},
        {"sound clip",
         [](SnapshotWindow& w) {
           // The clip exists and is shown, so the refusal can only come from its type.
           w.clipPane->active = qmtest::AddMedia<QMClipSound>(*w.GetData().GetProject(), 3000, "a.wav").handle;
         },
         1802, {}},
        {"unwritable folder",
         [&](SnapshotWindow& w) {
           ShowPicture(w);
           LUserSettingSetString("Settings", "SnapshotsFolder", unwritable.c_str());
         },
         1802,
         {"Unable to Write to Folder: Unable to write to folder \"" + unwritable +
          "\", please choose a different folder in Tools->Options->Disk"}},
        {"cancelled", [](SnapshotWindow& w) { ShowPicture(w), w.render = kLProcessStopped; }, 1801,
         {"Processing Sequence Snapshot 0 @0 1920x1080"}},
        {"empty clip image", [](SnapshotWindow& w) { ShowPicture(w), w.frame = false; }, 1802,
         {"*", "Snapshot: There was an error creating your snapshot. Please make sure the timeline cursor is "
               "positioned over a video or image file and you can see it in the Clip Preview display."}},
        {"empty sequence image", [](SnapshotWindow& w) { ShowPicture(w), w.frame = false; }, 1801,
         {"*", "Snapshot: There was an error creating your snapshot. Please make sure the timeline cursor is "
               "positioned over a video or image file and you can see it in the Sequence Preview display."}},
        {"failed save",
         [&](SnapshotWindow& w) {
           // The folder passes the writable test and is then replaced by a file, so the save fails
           // when it makes its temporary. No name below a file exists, hence the message names
           // number 1.
           ShowPicture(w);
           LUserSettingSet<int>("Snapshots", "Width", 64);
           LUserSettingSet<int>("Snapshots", "Height", 36);
           // The folder goes while the frame renders.
           w.beforeRender = [this] { LFile::DeleteFolderTree(folder.c_str()); qmtest::WriteFile(folder, "x"); };
         },
         1801, {"*", "Take Snapshot: Could not save snapshot:\n" + folder + "/Snapshot - 1.png\n"}},
    };
    for (const Case& c : cases) {
      w.render = kLProcessCompleted, w.frame = true, w.beforeRender = nullptr;
      // Done before the project is described, so that what the case sets up does not count as a
      // change.
      c.arrange(w);
      const std::string before = qmtest::Describe(project);
      const uint32_t undoBefore = project.GetUndoRedoCount();
      w.Command(c.command, 0);
      Log said = w.Take();
      // Only a line that was really said is masked; if nothing was said, the comparison still
      // fails.
      if (!c.expected.empty() && c.expected[0] == "*" && !said.empty()) said[0] = "*";
      std::string result = std::string(c.name) + ": " + Join(said, " | ");
      // Appended only on a difference and never part of the expected text, so either addition
      // fails the test under the case's name.
      if (qmtest::Describe(project) != before) result += " (project changed)";
      if (project.GetUndoRedoCount() != undoBefore) result += " (undo step)";
      results.push_back(result);
      expected.push_back(std::string(c.name) + ": " + Join(c.expected, " | "));
      // The next case starts from a fresh clip and folder.
      w.clipPane->playing = false;
      if (w.sequencePane != nullptr) w.sequencePane->playing = false;
      LUserSettingSetString("Settings", "SnapshotsFolder", folder.c_str());
      // Removes the file that the failed save left in the folder's place. In the other cases this
      // is a folder or nothing, and unlink has no effect.
      unlink(folder.c_str());
    }
  };
  EXPECT_EQ(w.Run(), 0);
  // All cases are compared in one go, so a failure shows every case's outcome side by side.
  EXPECT_EQ(results, expected);
  // No refusal may leave a picture or a hidden temporary behind.
  EXPECT_TRUE(FilesIn(folder).empty()) << Join(FilesIn(folder), ", ");
}

}  // namespace
