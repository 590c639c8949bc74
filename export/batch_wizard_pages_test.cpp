// The batch wizard's pages as the user drives them: clicks, typing and alerts answered
// inside the running wizard, on small files that ffmpeg makes.
#include "export/batch_wizard_pages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "export/batch_wizard.h"
#include "export/batch_wizard_effects_page.h"
#include "export/export_test_support.h"
#include "export/test_alert.h"
#include "llib/effects/effect_render_test_support.h"
#include "llib/gui/alert_with_check_box.h"
#include "llib/gui/mac_bubble_tip.h"
#include "llib/gui/test_pull_down.h"
#include "llib/media/media_test_support.h"
#include "llib/sys/settings_store.h"
#include "llib/sys/user_setting_values.h"
#include "ui/test_dialog_support.h"

namespace {

using qmtest::AlertView;
using qmtest::AnswerAlert;
using Media = QMBatchWizardPageMediaFiles;
using Transforms = QMBatchWizardPageTransforms;
using Output = QMBatchWizardPageOutputSettings;

// The tests tell which page is up by this text: GoTo clicks Next until it matches, and after a
// refused Next it must still read the same.
std::string Title(LWizard& wizard) {
  char text[260] = "";
  wizard.GetStaticText(LWizard::kTitleId, text, sizeof text);
  return text;
}

// The events are run after the click so that whatever it posted is done before the caller reads a
// control. An alert raised by the click runs inside this call, so its answer must be queued
// beforehand with Later or AlertAnswer.
void Click(LWindow& window, int id) {
  qmtest::ClickControl(window, id);
  platform::ui::test::RunPendingEvents();
}

// What the bubble last shown at the control says.
std::string Bubble(LWindow& window, int id) {
  // There is one bubble for the whole window. When it points at another control the result is
  // empty, so a search for the expected words fails instead of finding the text of another
  // refusal. Title and body are joined with nothing between them.
  LMacBubbleTip& tip = window.GetBubbleTip();
  if (tip.GetControl() != window.FindControlHandle(id)) return "";
  return std::string(tip.GetTitle()) + tip.GetBody();
}

// While it lives, answers the first alert that comes with the button: the standard alerts
// (texts and buttons in seen), or with command the question with a check box (its message
// and OK's text). It polls from the main loop without a loop of its own, so a progress
// dialog before the alert can end first, and stops with its scope.
class AlertAnswer {
public:
  // The timer's handler holds this object's address, so the object must stay where it was made for
  // as long as the timer runs. button is an index into the alert's buttons; command 0 means that a
  // question with a check box is not expected.
  explicit AlertAnswer(int button, int command = 0) : button_(button), command_(command) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
  }
  ~AlertAnswer() { timer_.stop(); }

  AlertView seen;
  std::string message, ok;
  bool answered = false;

private:
  // Runs on each tick and looks only at the front modal window. A window that is not the awaited
  // one is left alone and looked at again on the next tick.
  void Poll() {
    platform::ui::Window* front = LApplication::GetFrontMostModalWindow();
    if (front == nullptr) return;
    // The question with a check box is tested for first and never reaches the code for standard
    // alerts. Without a command it stays open and polling goes on.
    if (auto* question = dynamic_cast<LAlertWithButtonTextAndCheckBox*>(LWindow::GetThisProperty(front))) {
      if (command_ == 0) return;
      // Stopped before the click, because closing the window can run events, and another tick
      // would answer whatever window is in front next.
      timer_.stop();
      answered = true;
      message = qmtest::ControlText(*question, LAlertWithButtonTextAndCheckBox::kMessageId);
      char text[260] = "";
      question->GetButtonText(kLCommandOk, text, sizeof text);
      ok = text;
      qmtest::ClickControl(*question, command_);
      return;
    }
    // A trial look without touching anything: a progress dialog in front has no such button, so
    // the tick ends and seen stays empty until the real alert is there.
    AlertView probe;
    qmtest::CollectAlert(front->GetContentView(), probe);
    if (probe.buttons[button_] == nullptr) return;
    timer_.stop();
    answered = true;
    AnswerAlert(button_, seen);
  }

  int button_, command_;
  QTimer timer_;
};

// The page must be the one the test believes it is on; if the cast fails, the message gives the
// title of the page that is there instead.
template <class Page>
Page& Current(LWizard& wizard) {
  auto* page = dynamic_cast<Page*>(wizard.GetCurrentPage());
  EXPECT_NE(page, nullptr) << Title(wizard);
  return *page;
}

// Each test drives one modal wizard over data_. As data_ belongs to the fixture and not to the
// wizard, what the pages wrote can be checked after Run has returned.
class BatchWizard : public qmtest::DialogTest {
protected:
  void SetUp() override {
    DialogTest::SetUp();
    ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
    // SDL's dummy driver plays to no device, so the previews also work on a machine without sound.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  void TearDown() override {
    // Add Folder stores its folder in the user settings, which outlive the test; left there, the
    // next file panel would start in a temporary folder of this one.
    LUserSettingDeleteItem("Settings", "AddMediaFilesDefaultFolder");
    DialogTest::TearDown();
  }
  // An MP4 whatever the name's extension says.
  std::string Clip(const std::string& name, const std::string& size = "160x120", double seconds = 0.4) {
    // The name may hold sub-folders, as in "in/sub/b.mp4", so the parents are created before
    // ffmpeg writes there.
    const std::string path = dir_.file(name);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    EXPECT_TRUE(mediatest::MakeMedia(path, mediatest::Join({mediatest::Pattern(size, "25", seconds),
                                                            {"-c:v", "libx264", "-pix_fmt", "yuv420p", "-f", "mp4"}})));
    return path;
  }
  // Showing the wizard blocks, so step is queued first and runs inside the wizard's modal loop.
  // The tests see true once a conversion was started and the done page closed, even if it failed
  // or was stopped, and false when the wizard is canceled earlier.
  bool Run(std::function<void(LWizard&)> step) {
    qmtest::WhenModal("Batch Video Editor", [step](LWindow& window) { step(dynamic_cast<LWizard&>(window)); });
    qmtest::FrontDialogWatchdog watchdog(120000);
    return QMBatchWizardRun(parent_.GetWindowRef(), data_);
  }
  // From the media page with the files added to the page named.
  void GoTo(LWizard& wizard, const std::vector<std::string>& files, const std::string& title) {
    // An alert here would hold up the modal loop, so it is answered and then reported as a
    // failure. Its first text is read only when the expectation fails, that is, when there is one.
    AlertAnswer unexpected(1);
    Current<Media>(wizard).AddFiles(files);
    EXPECT_FALSE(unexpected.answered) << unexpected.seen.texts.front();
    while (Title(wizard) != title && wizard.IsControlEnabled(LWizard::kNextId)) Click(wizard, LWizard::kNextId);
    // The loop above also ends when Next is disabled, so arriving at the wanted page has to be
    // checked.
    ASSERT_EQ(Title(wizard), title);
  }
  // For a run that has files, where Cancel asks first. The question runs its own loop inside
  // Click, so the answer is queued before it; button 1 is the one that discards. Discarding closes
  // the wizard but does not undo what earlier pages wrote to data_.
  static void Cancel(LWizard& wizard) {
    AlertView seen;
    qmtest::Later([&seen, &wizard] { AnswerAlert(1, seen, wizard.GetWindowRef()); });
    Click(wizard, kLCommandCancel);
    EXPECT_EQ(seen.titles[1], "Discard Changes");
  }

  qmtest::TempDir dir_;
  QMBatchWizardData data_;
};

// Covers the link between rows and Next: no row, Next disabled; rows added, enabled; last row
// removed, disabled again.
TEST_F(BatchWizard, TheMediaPageKeepsNextForAListWithRowsAndSearchesSubFolders) {
  const std::string a = Clip("in/a.mp4"), b = Clip("in/sub/b.mp4");
  ASSERT_TRUE(qmtest::WriteFile(dir_.file("in/notes.txt"), "not a video"));
  // The folder's own listing, depth first, reversed: each file found goes in front.
  std::vector<std::string> expected;
  // The order in which a folder is listed is not fixed, so the expected order is worked out from a
  // real listing. If a.mp4 is listed before sub, the list becomes b, a; if sub comes first, it
  // becomes a, b.
  for (const auto& entry : std::filesystem::directory_iterator(dir_.file("in")))
    if (entry.path().filename() == "a.mp4") expected.insert(expected.begin(), a);
    else if (entry.path().filename() == "sub") expected.insert(expected.begin(), b);
  EXPECT_FALSE(Run([&](LWizard& wizard) {
    Media& page = Current<Media>(wizard);
    EXPECT_FALSE(wizard.IsControlEnabled(LWizard::kNextId)) << "no row yet";
    EXPECT_FALSE(wizard.IsControlEnabled(Media::kRemove));
    // Goes through the real file panel instead of calling AddFiles, because choosing there is also
    // what stores the default folder checked at the end.
    const std::string opened = qmtest::ClickAndChooseInFilePanel(wizard, Media::kAddFolder, dir_.file("in"));
    ASSERT_EQ(page.LVGetCount(Media::kList), 2);
    for (int row = 0; row < 2; ++row) {
      std::string text;
      page.LVGetColumnString(Media::kList, row, 0, text);
      EXPECT_EQ(text, expected[size_t(row)]) << row;
    }
    EXPECT_TRUE(wizard.IsControlEnabled(LWizard::kNextId));
    page.LVSelectAll(Media::kList);
    // Remove starts disabled and needs a selection, so the change of selection is handled before
    // the button is clicked.
    platform::ui::test::RunPendingEvents();
    Click(wizard, Media::kRemove);
    EXPECT_EQ(page.LVGetCount(Media::kList), 0);
    EXPECT_FALSE(wizard.IsControlEnabled(LWizard::kNextId)) << "the last row went";
    // The list is empty and nothing was taken: Cancel does not ask.
    Click(wizard, kLCommandCancel);
  }));
  char folder[4096] = "";
  LUserSettingGetText("Settings", "AddMediaFilesDefaultFolder", "", folder, sizeof folder);
  EXPECT_EQ(std::filesystem::path(folder), std::filesystem::path(dir_.file("in")));

  std::vector<std::string> found;
  // A folder that cannot be listed is told by the result alone; the list passed in stays as it
  // was. No page is needed, as the function is static.
  EXPECT_FALSE(Media::CollectFolder(dir_.file("missing").c_str(), found));
  EXPECT_TRUE(found.empty());
}

TEST_F(BatchWizard, AFileThatGivesNoPictureIsLeftOutWithOneAlert) {
  const std::string good = Clip("good.mp4"), other = Clip("other.mp4"), cut = dir_.file("cut.mp4");
  // The first 2000 bytes still begin like a video file but give no picture, so the file passes a
  // look at its name and fails only when it is opened.
  ASSERT_TRUE(qmtest::WriteFile(cut, qmtest::ReadFile(good).substr(0, 2000)));
  EXPECT_FALSE(Run([&](LWizard& wizard) {
    // Polling is used here since checking the files can show a progress dialog before the alert.
    AlertAnswer alert(1);
    Current<Media>(wizard).AddFiles({good, cut, other});
    EXPECT_EQ(alert.seen.texts, (std::vector<std::string>{
                              "Files Not Loaded",
                              "One or more files failed to load. They may be unsupported or just corrupt."}));
    // The bad file stands between two good ones, so two rows also show that the check goes on
    // after a failure.
    EXPECT_EQ(Current<Media>(wizard).LVGetCount(Media::kList), 2);
    EXPECT_TRUE(data_.inputFiles.IsEmpty()) << "taken only with Next";
    Click(wizard, LWizard::kNextId);
    ASSERT_EQ(data_.inputFiles.GetCount(), 2u);
    Cancel(wizard);
  }));
}

TEST_F(BatchWizard, TheRotationButtonsTurnByQuartersAndARatioIsFoundReduced) {
  const std::string clip = Clip("a.mp4");
  // Both ratios are given unreduced, to be matched with rows of the pull-down: 8:6 divided by 2 is
  // 4:3, and 32:18 divided by 2 is 16:9.
  data_.crop = LAspectRatio(8, 6);
  data_.stretch = LAspectRatio(32, 18);
  EXPECT_FALSE(Run([&](LWizard& wizard) {
    GoTo(wizard, {clip}, "Add simple transforms");
    Transforms& page = Current<Transforms>(wizard);
    EXPECT_EQ(qmtest::PullDownSelected(page, Transforms::kCrop), "4:3");
    EXPECT_EQ(qmtest::PullDownSelected(page, Transforms::kStretch), "16:9");
    EXPECT_EQ(qmtest::PullDownItems(page, Transforms::kCrop),
              (std::vector<std::string>{"Default", "1:1", "4:3", "16:9", "16:10", "2.21:1", "2.35:1", "2.39:1", "5:4"}));
    EXPECT_EQ(qmtest::ControlText(page, Transforms::kRotation), "0");
    // Starting from 0: left gives -90, shown as 270, then 180; right gives 270, then 360, shown as
    // 0. Both ends of the range are crossed once.
    const struct {
      int button;
      const char* after;
    } steps[] = {{Transforms::kRotateLeft, "270"}, {Transforms::kRotateLeft, "180"},
                 {Transforms::kRotateRight, "270"}, {Transforms::kRotateRight, "0"}};
    for (const auto& step : steps) {
      Click(wizard, step.button);
      EXPECT_EQ(qmtest::ControlText(page, Transforms::kRotation), step.after);
    }
    // A typed angle may lie outside 0 to 359; the button reads it as typed and brings only the
    // result into range.
    qmtest::TypeInto(page, Transforms::kRotation, "-450");
    Click(wizard, Transforms::kRotateRight);
    EXPECT_EQ(qmtest::ControlText(page, Transforms::kRotation), "0") << "(-450 + 90) mod 360";
    // One more quarter from 0 leaves 90, the rotation expected in data_ below.
    Click(wizard, Transforms::kRotateRight);
    Click(wizard, Transforms::kFlipHorizontal);
    EXPECT_TRUE(qmtest::ChooseInPullDown(page, Transforms::kCrop, "1:1"));
    EXPECT_EQ(page.GetPreview().GetLastRow(), 0) << "the first file is previewed";
    Click(wizard, LWizard::kNextId);
    EXPECT_EQ(Title(wizard), "Add video effects");
    Cancel(wizard);
  }));
  // Read after the wizard was canceled on the next page: Next had already written the controls to
  // data_. The stretch was not touched by hand, so it must come through the page with the ratio it
  // had.
  EXPECT_TRUE(data_.flipHorizontal);
  EXPECT_FALSE(data_.flipVertical);
  EXPECT_EQ(data_.rotation, 90);
  EXPECT_EQ(data_.crop, LAspectRatio(1, 1));
  EXPECT_EQ(data_.stretch, LAspectRatio(16, 9));
  // In C++ -90 % 360 is -90, so a remainder alone would not do; the result has to be lifted to
  // 270.
  EXPECT_EQ(Transforms::RotateBy(0, -90), 270);
  EXPECT_EQ(Transforms::RotateBy(270, 90), 0);
}

// The obstacles are met one at a time, each cleared before the next: folder, format, save path,
// then an output that exists. After every refusal the title must show that the wizard stayed on
// the page.
TEST_F(BatchWizard, TheOutputPageRefusesWhatCannotBeWrittenAndKeepsWhatWasTyped) {
  const std::string clip = Clip("a.mp4"), camera = Clip("cam.mts");
  const std::string out = dir_.file("out"), saved = dir_.file("run.qmb"), locked = dir_.file("locked.qmb");
  std::filesystem::create_directories(out);
  // Holds the file until the test ends, so it is in use for the whole run of the wizard. If the
  // hold failed, the refusal below would prove nothing.
  exporttest::HeldByAnotherProcess holder(locked);
  ASSERT_TRUE(holder.held);
  EXPECT_FALSE(Run([&](LWizard& wizard) {
    GoTo(wizard, {clip, camera}, "Choose output settings");
    Output& page = Current<Output>(wizard);
    EXPECT_EQ(qmtest::PullDownSelected(page, Output::kFormat), "Same as input");
    EXPECT_EQ(qmtest::ControlText(page, Output::kSavePath), "None");

    // A folder that cannot be written.
    qmtest::TypeInto(page, Output::kFolder, QString::fromStdString(dir_.file("missing")));
    Click(wizard, LWizard::kNextId);
    EXPECT_EQ(Title(wizard), "Choose output settings");
    EXPECT_NE(Bubble(wizard, Output::kFolder).find("Can not write to folder, choose another."), std::string::npos);
    // Hidden so that a later check cannot be met by the bubble of this refusal.
    wizard.BubbleTipHide();

    // ".mts" has no output type.
    qmtest::TypeInto(page, Output::kFolder, QString::fromStdString(out));
    AlertView seen;
    qmtest::Later([&] { AnswerAlert(1, seen, wizard.GetWindowRef()); });
    Click(wizard, LWizard::kNextId);
    // With "Same as input" each file keeps its own extension: a.mp4 passes and cam.mts is the one
    // named. Choosing ".mp4" below applies to both files and clears this obstacle.
    EXPECT_EQ(seen.texts, (std::vector<std::string>{
                              "Unsupported Format", "Unsupported file format specified: .mts. Select a different format."}));
    EXPECT_EQ(Title(wizard), "Choose output settings");

    // A save path another program holds.
    ASSERT_TRUE(qmtest::ChooseInPullDown(page, Output::kFormat, ".mp4"));
    qmtest::TypeInto(page, Output::kSavePath, QString::fromStdString(locked));
    Click(wizard, LWizard::kNextId);
    EXPECT_EQ(Title(wizard), "Choose output settings");
    EXPECT_NE(Bubble(wizard, Output::kSavePath).find("Can't write to file because it is already in use."),
              std::string::npos);
    wizard.BubbleTipHide();

    // Back after a refused Next, and return: what was typed is there.
    qmtest::TypeInto(page, Output::kSavePath, QString::fromStdString(saved));
    Click(wizard, LWizard::kBackId);
    EXPECT_EQ(Title(wizard), "Add video effects");
    Click(wizard, LWizard::kNextId);
    EXPECT_EQ(qmtest::ControlText(page, Output::kFolder), out);
    EXPECT_EQ(qmtest::ControlText(page, Output::kSavePath), saved);
    EXPECT_EQ(qmtest::PullDownSelected(page, Output::kFormat), ".mp4");

    // An output that exists is asked about; Cancel keeps the page.
    ASSERT_TRUE(qmtest::WriteFile(out + "/a.mp4", "old"));
    {
      // The button number is for standard alerts and the command for the question with the check
      // box, which is the one expected here. The block ends the polling before Cancel queues an
      // answer to its own question.
      AlertAnswer question(1, kLCommandCancel);
      Click(wizard, LWizard::kNextId);
      EXPECT_EQ(question.ok, "Overwrite");
      // The output's path is the folder, the input's name without its extension, and the chosen
      // extension.
      EXPECT_EQ(question.message, out + "/a.mp4 already exists. Overwrite it?");
    }
    EXPECT_EQ(Title(wizard), "Choose output settings");
    Cancel(wizard);
  }));
  // The typed values are in data_ although no Next on this page got through.
  EXPECT_STREQ(data_.outputExtension, ".mp4");
  EXPECT_EQ(std::string(data_.outputFolder), out);
  EXPECT_EQ(std::string(data_.batchFileSavePath), saved);
}

TEST_F(BatchWizard, NoneInAnyCaseSavesNoBatchFile) {
  const std::string clip = Clip("a.mp4"), out = dir_.file("out");
  std::filesystem::create_directories(out);
  for (const char* none : {"None", "NONE", "none"}) {
    SCOPED_TRACE(none);
    // A path is set beforehand, so an empty one afterwards can only come from the page having
    // understood the typed word.
    snprintf(data_.batchFileSavePath, sizeof data_.batchFileSavePath, "%s", dir_.file("x.qmb").c_str());
    EXPECT_FALSE(Run([&](LWizard& wizard) {
      GoTo(wizard, {clip}, "Choose output settings");
      Output& page = Current<Output>(wizard);
      qmtest::TypeInto(page, Output::kFolder, QString::fromStdString(out));
      qmtest::TypeInto(page, Output::kSavePath, none);
      // The process page would start the conversion: the values are read on its way.
      EXPECT_TRUE(page.CmOk());
      Cancel(wizard);
    }));
    EXPECT_STREQ(data_.batchFileSavePath, "");
    // The three rounds share data_, and the media page shows the files it holds, so the clip of
    // one round would still be listed in the next.
    data_.inputFiles.Clear();
  }
}

TEST_F(BatchWizard, ABatchFileThatDoesNotLoadChangesNothing) {
  const std::string clip = Clip("a.mp4"), bad = dir_.file("bad.qmb"), good = dir_.file("good.qmb");
  ASSERT_TRUE(qmtest::WriteFile(bad, "=1&=2"));
  QMBatchWizardData saved;
  // These values differ from both the defaults and the 180 given to data_, so the pages show whose
  // values they hold.
  saved.rotation = 90;
  saved.flipVertical = true;
  ASSERT_TRUE(saved.SaveToFile(good.c_str()));
  // A marker: it must survive both attempts with the bad file and give way to 90 once the good one
  // is taken.
  data_.rotation = 180;
  EXPECT_FALSE(Run([&](LWizard& wizard) {
    GoTo(wizard, {clip}, "Load an existing batch edit file (optional)");
    auto& page = Current<QMBatchWizardPageLoadBatchFile>(wizard);
    EXPECT_EQ(qmtest::ControlText(page, QMBatchWizardPageLoadBatchFile::kPath), "None");
    EXPECT_FALSE(wizard.IsControlEnabled(QMBatchWizardPageLoadBatchFile::kUnload));
    AlertView seen;
    // LoadFile shows its alert before it returns, so the answer has to be waiting.
    qmtest::Later([&] { AnswerAlert(1, seen, wizard.GetWindowRef()); });
    page.LoadFile(bad.c_str());
    EXPECT_EQ(seen.texts, (std::vector<std::string>{"Load Failed", "Failed to load the batch file."}));
    EXPECT_EQ(qmtest::ControlText(page, QMBatchWizardPageLoadBatchFile::kPath), "None");

    // Typed by hand, it is refused on Next with the page's values left.
    qmtest::TypeInto(page, QMBatchWizardPageLoadBatchFile::kPath, QString::fromStdString(bad));
    Click(wizard, LWizard::kNextId);
    EXPECT_EQ(Title(wizard), "Load an existing batch edit file (optional)");
    EXPECT_NE(Bubble(wizard, QMBatchWizardPageLoadBatchFile::kPath).find("Failed to load file. Please unload or try another."),
              std::string::npos);
    wizard.BubbleTipHide();
    EXPECT_EQ(data_.rotation, 180);

    page.LoadFile(good.c_str());
    EXPECT_TRUE(wizard.IsControlEnabled(QMBatchWizardPageLoadBatchFile::kUnload));
    Click(wizard, LWizard::kNextId);
    EXPECT_EQ(Title(wizard), "Add simple transforms");
    // The page shows the loaded rotation instead of 180, so the file's values were in data_ before
    // this page was activated.
    EXPECT_EQ(qmtest::ControlText(Current<Transforms>(wizard), Transforms::kRotation), "90");
    EXPECT_TRUE(Current<Transforms>(wizard).GetCheck(Transforms::kFlipVertical));
    Cancel(wizard);
  }));
  EXPECT_EQ(std::string(data_.loadedBatchFile), good);
}

TEST_F(BatchWizard, AFailedRunShowsFailedWithoutBoxesAndFinishesWithNothingToDo) {
  const std::string clip = Clip("a.mp4"), out = dir_.file("out");
  std::filesystem::create_directories(out);
  // A failed conversion still counts as a run, hence true; the outcome itself is in data_.result.
  EXPECT_TRUE(Run([&](LWizard& wizard) {
    GoTo(wizard, {clip}, "Choose output settings");
    Output& page = Current<Output>(wizard);
    ASSERT_TRUE(qmtest::ChooseInPullDown(page, Output::kFormat, ".mp4"));
    qmtest::TypeInto(page, Output::kFolder, QString::fromStdString(out));
    // Gone before the run: its format cannot be read.
    std::filesystem::remove(clip);
    Click(wizard, LWizard::kNextId);
    // The conversion is driven by a timer on this same thread, so it moves on only while the main
    // loop runs; a plain wait would block it.
    ASSERT_TRUE(platform::ui::test::RunMainLoopUntil(
        [&] { return dynamic_cast<QMBatchWizardPageDone*>(wizard.GetCurrentPage()) != nullptr; }, 60000));
    platform::ui::test::RunPendingEvents();
    EXPECT_EQ(Title(wizard), "Failed");
    EXPECT_FALSE(wizard.IsControlVisible(QMBatchWizardPageDone::kImport));
    EXPECT_FALSE(wizard.IsControlVisible(QMBatchWizardPageDone::kReveal));
    // Once the job has ended there is no way back to the settings; the page can only be finished.
    EXPECT_FALSE(wizard.IsControlEnabled(LWizard::kBackId));
    char finish[64] = "";
    wizard.GetButtonText(LWizard::kNextId, finish, sizeof finish);
    EXPECT_STREQ(finish, "Finish");
    Click(wizard, LWizard::kNextId);
  }));
  EXPECT_EQ(data_.result, kLProcessFailed);
  EXPECT_FALSE(data_.importOutputs);
  EXPECT_FALSE(data_.revealOutputFolder);
  EXPECT_TRUE(exporttest::Listing(out).empty());
}

// Waits until the preview has its file open and a moment for the picture to come.
void ShowsPicture(QMBatchWizardPreview& preview) {
  // The ruler has an end only once the file is open, so a positive one shows that the preview has
  // loaded it.
  EXPECT_TRUE(platform::ui::test::RunMainLoopUntil([&] { return preview.GetPreview().GetRuler().GetEnd() > 0; },
                                                   20000));
  // The condition is never true, so the loop runs for its full time; the result is of no interest.
  platform::ui::test::RunMainLoopUntil([] { return false; }, 500);
}

// ffmpeg's first picture of the file through the filters, as RGB bytes.
std::string FirstFrame(const std::string& path, const std::string& filters) {
  // Raw video has no header, so the output is just the pixels, three bytes each, and can be
  // compared directly with a decoded frame: 320 x 240 x 3 = 230400 bytes.
  return qmtest::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-i", path, "-vf", filters, "-frames:v", "1",
                          "-pix_fmt", "rgb24", "-f", "rawvideo", "-"})
      .out;
}

// The done page closed by Cancel after the files were made: the choices made there hold,
// and the run counts as done, so that the main window imports what was converted.
TEST_F(BatchWizard, CancelOnTheDonePageKeepsItsChoices) {
  const std::string one = Clip("one.mp4"), out = dir_.file("out");
  std::filesystem::create_directories(out);
  EXPECT_TRUE(Run([&](LWizard& wizard) {
    GoTo(wizard, {one}, "Choose output settings");
    Output& output = Current<Output>(wizard);
    ASSERT_TRUE(qmtest::ChooseInPullDown(output, Output::kFormat, ".mp4"));
    qmtest::TypeInto(output, Output::kFolder, QString::fromStdString(out));
    Click(wizard, LWizard::kNextId);
    ASSERT_TRUE(platform::ui::test::RunMainLoopUntil(
        [&] { return dynamic_cast<QMBatchWizardPageDone*>(wizard.GetCurrentPage()) != nullptr; }, 120000));
    platform::ui::test::RunPendingEvents();
    Click(wizard, QMBatchWizardPageDone::kImport);
    // No answer is queued, unlike in the Cancel helper, because the done page closes without a
    // question.
    Click(wizard, kLCommandCancel);
  }));
  EXPECT_EQ(data_.result, kLProcessCompleted);
  EXPECT_TRUE(data_.importOutputs);
  // Must hold before the first entry is read in the next check.
  ASSERT_EQ(data_.outputFiles.GetCount(), 1u);
  EXPECT_EQ(mediatest::ProbeStream(data_.outputFiles.GetFirst()->GetString(), "v:0", "width"), "160");
}

// The whole path in one go: two inputs, a flip, an effect, conversion, then the saved batch file
// loaded into a second object and compared.
TEST_F(BatchWizard, AWholeRunFlipsAndNegatesTwoFilesAndSavesABatchFileThatLoadsBackEqual) {
  ASSERT_TRUE(qmtest::RequireTool("ffprobe"));
  // Big enough for the default encoder settings to keep the picture.
  const std::string one = Clip("one.mp4", "320x240"), two = Clip("two.mov", "320x240"), out = dir_.file("out"),
                    saved = dir_.file("run.qmb");
  std::filesystem::create_directories(out);
  std::string transformsShot, effectsShot;
  EXPECT_TRUE(Run([&](LWizard& wizard) {
    GoTo(wizard, {one, two}, "Add simple transforms");
    Click(wizard, Transforms::kFlipHorizontal);
    ShowsPicture(Current<Transforms>(wizard).GetPreview());
    transformsShot = qmtest::KeepScreenshot(wizard, "batch_wizard_transforms_page");
    Click(wizard, LWizard::kNextId);
    auto& effects = Current<QMBatchWizardPageEffects>(wizard);
    // The effect is looked up by its name, so the test does not depend on its place in the
    // library.
    effects.LVSetCurSel(QMBatchWizardPageEffects::kLibrary,
                        effects.LVFindColumnString(QMBatchWizardPageEffects::kLibrary, 0, "Negative"));
    platform::ui::test::RunPendingEvents();
    Click(wizard, QMBatchWizardPageEffects::kAdd);
    ShowsPicture(effects.GetPreview());
    effectsShot = qmtest::KeepScreenshot(wizard, "batch_wizard_effects_page");
    Click(wizard, LWizard::kNextId);
    Output& output = Current<Output>(wizard);
    ASSERT_TRUE(qmtest::ChooseInPullDown(output, Output::kFormat, ".mp4"));
    qmtest::TypeInto(output, Output::kFolder, QString::fromStdString(out));
    qmtest::TypeInto(output, Output::kSavePath, QString::fromStdString(saved));
    Click(wizard, LWizard::kNextId);
    ASSERT_TRUE(platform::ui::test::RunMainLoopUntil(
        [&] { return dynamic_cast<QMBatchWizardPageDone*>(wizard.GetCurrentPage()) != nullptr; }, 120000));
    platform::ui::test::RunPendingEvents();
    EXPECT_EQ(Title(wizard), "Complete");
    EXPECT_TRUE(wizard.IsControlVisible(QMBatchWizardPageDone::kImport));
    EXPECT_TRUE(wizard.IsControlVisible(QMBatchWizardPageDone::kReveal));
    Click(wizard, QMBatchWizardPageDone::kImport);
    Click(wizard, LWizard::kNextId);
  }));
  EXPECT_EQ(transformsShot, "800 569");
  EXPECT_EQ(effectsShot, "800 569");
  EXPECT_EQ(data_.result, kLProcessCompleted);
  EXPECT_TRUE(data_.importOutputs);
  EXPECT_FALSE(data_.revealOutputFolder);
  const std::vector<std::string> inputs = {one, two}, outputs = {out + "/one.mp4", out + "/two.mp4"};
  std::vector<std::string> written;
  for (const LStringListable& path : data_.outputFiles) written.emplace_back(path.GetString());
  // Outputs are listed in the order of the inputs, and two.mov becomes two.mp4 because the chosen
  // extension replaces its own.
  EXPECT_EQ(written, outputs);
  for (size_t i = 0; i < outputs.size(); ++i) {
    SCOPED_TRACE(outputs[i]);
    // ffprobe names this container by a list of related formats, so "mp4" is searched for and not
    // compared with the whole text.
    EXPECT_NE(exporttest::ProbeFormat(outputs[i], "format_name").find("mp4"), std::string::npos);
    EXPECT_EQ(mediatest::ProbeStream(outputs[i], "v:0", "width"), "320");
    const std::string ours = mediatest::DecodeFrame(outputs[i], 0, "rgb24");
    ASSERT_FALSE(ours.empty());
    // ffmpeg applies the same flip and negation to the input as a reference. The output went
    // through a lossy encoder, so the pictures are compared by their signal-to-noise ratio, with
    // 30 dB as the floor, and not byte by byte.
    EXPECT_GE(effecttest::Psnr(ours, FirstFrame(inputs[i], "hflip,negate")), 30.0);
  }
  QMBatchWizardData loaded;
  ASSERT_TRUE(loaded.LoadFromFile(saved.c_str()));
  LStringLongTemplate<char> ours, theirs;
  data_.FormatBatchText(ours);
  loaded.FormatBatchText(theirs);
  // Comparing the formatted text covers everything the batch format writes at once, including
  // values this test does not set itself.
  EXPECT_STREQ(theirs.GetString(), ours.GetString());
  EXPECT_TRUE(loaded.flipHorizontal);
  EXPECT_TRUE(loaded.effects == data_.effects);
  EXPECT_EQ(loaded.effects.GetSize(false), 1);
}

TEST_F(BatchWizard, CancelDuringTheRunStopsItAndTheWizardSaysCanceled) {
  // Long enough to be running when Cancel comes.
  const std::string clip = Clip("long.mp4", "640x360", 20), out = dir_.file("out");
  std::filesystem::create_directories(out);
  bool stayedWhileRunning = false;
  EXPECT_TRUE(Run([&](LWizard& wizard) {
    GoTo(wizard, {clip}, "Choose output settings");
    qmtest::TypeInto(Current<Output>(wizard), Output::kFolder, QString::fromStdString(out));
    // Set before Next is clicked, since the conversion starts from that click on; it fires within
    // the main loop, between two steps of the job. What it captures lives until the wait below is
    // over.
    QTimer::singleShot(300, [&] {
      auto* process = dynamic_cast<QMBatchWizardPageOutputProcess*>(wizard.GetCurrentPage());
      ASSERT_NE(process, nullptr);
      EXPECT_TRUE(process->IsRunning());
      EXPECT_FALSE(wizard.IsControlEnabled(LWizard::kBackId));
      // This click runs no events afterwards, so the next line sees the wizard just as Cancel left
      // it, before the job has had a chance to stop and the page to move on.
      qmtest::ClickControl(wizard, kLCommandCancel);
      stayedWhileRunning = wizard.IsWindowValid() && !wizard.IsClosing();
    });
    Click(wizard, LWizard::kNextId);
    ASSERT_TRUE(platform::ui::test::RunMainLoopUntil(
        [&] { return dynamic_cast<QMBatchWizardPageDone*>(wizard.GetCurrentPage()) != nullptr; }, 60000));
    platform::ui::test::RunPendingEvents();
    EXPECT_EQ(Title(wizard), "Canceled");
    EXPECT_FALSE(wizard.IsControlVisible(QMBatchWizardPageDone::kImport));
    Click(wizard, LWizard::kNextId);
  }));
  EXPECT_TRUE(stayedWhileRunning) << "the wizard is not closed under the running job";
  // A stopped run has a result of its own, apart from failed and completed, and Run still returned
  // true for it.
  EXPECT_EQ(data_.result, kLProcessStopped);
  EXPECT_TRUE(exporttest::Listing(out).empty()) << "no half-written output in place";
}

TEST_F(BatchWizard, ThePreviewKeepsItsPlaceForTheSameFileAndStartsAnotherAtZero) {
  const std::string one = Clip("one.mp4", "160x120", 2), two = Clip("two.mp4", "160x120", 2);
  // Has to exist before Help is clicked, as it collects the pages that are opened.
  qmtest::HelpPages help;
  EXPECT_FALSE(Run([&](LWizard& wizard) {
    GoTo(wizard, {one, two}, "Add simple transforms");
    Transforms& page = Current<Transforms>(wizard);
    QMSimpleVideoPreview& preview = page.GetPreview().GetPreview();
    // Waits for a length beyond 1500, so that the position 1200 set next lies well inside the
    // file.
    ASSERT_TRUE(platform::ui::test::RunMainLoopUntil([&] { return preview.GetRuler().GetEnd() > 1500; }, 20000));
    // Moves the ruler without telling its listeners. The flip then makes the page update the
    // preview for the same row, which must take up the position again.
    preview.GetRuler().SetPositionNoNotify(1200, true);
    Click(wizard, Transforms::kFlipVertical);
    EXPECT_EQ(preview.GetPosition(), 1200) << "the same file again";
    page.LVSetCurSel(Transforms::kFiles, 1);
    platform::ui::test::RunPendingEvents();
    EXPECT_EQ(page.GetPreview().GetLastRow(), 1);
    EXPECT_EQ(preview.GetPosition(), 0) << "another file";
    Click(wizard, kLCommandHelp);
    Cancel(wizard);
  }));
  // Exactly one entry: the pages share one help topic, and the single click opened it once.
  EXPECT_EQ(qmtest::HelpPages::opened(), (std::vector<std::string>{"editing_batch"}));
}

}  // namespace
