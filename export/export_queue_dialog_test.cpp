// The export queue window as the main window feeds it: captions and overall progress, the
// states of an entry, cancelling and removing with a recording stand-in for the queue,
// "Open in folder" through a recording stand-in for the file manager's bus call, hiding,
// the stored size, and a screenshot of a busy queue.
#include "export/export_queue_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "export/video_export_settings.h"
#include "llib/gui/application.h"
#include "llib/gui/control_text.h"
#include "llib/gui/test_control_window.h"
#include "llib/gui/window_settings_store.h"
#include "llib/unix/resources_folder.h"
#include "platform/ui/file_manager_reveal.h"
#include "platform/ui/standard_alert.h"

namespace {

namespace ui = platform::ui;
namespace fs = std::filesystem;
using Item = QMExportQueueDialogItem;

ui::Window* FrontAlert() { return LApplication::GetFrontMostModalWindow(); }

// Searches depth first below the given view, which is not tested itself. A match function that
// returns false throughout turns it into a walk over all the views.
ui::View* FindView(ui::View* view, const std::function<bool(ui::View*)>& match) {
  for (ui::View* child : view->GetSubviews()) {
    if (match(child)) return child;
    if (ui::View* found = FindView(child, match)) return found;
  }
  return nullptr;
}

// Once the question shows: notes its texts and presses button 1 (yes) or 2 (no). It looks
// again a little later each time, so the question's own loop is never waited on.
void AnswerAlert(int button, std::vector<std::string>* texts, int triesLeft = 500) {
  // Looks every 20 ms up to 501 times, about 10 seconds, which ends before the 15000 the tests
  // wait for. It has to be armed before the click that raises the question, and texts must outlive
  // the timer.
  QTimer::singleShot(20, [button, texts, triesLeft] {
    ui::Window* alert = FrontAlert();
    if (alert == nullptr || !alert->IsVisible()) {
      if (triesLeft > 0)
        AnswerAlert(button, texts, triesLeft - 1);
      else
        ADD_FAILURE() << "no question";
      return;
    }
    // Used as a walk: returning false keeps it going, so the texts of all labels and buttons are
    // collected.
    FindView(alert->GetContentView(), [texts](ui::View* view) {
      if (view->GetKind() == ui::kViewKindStaticText || view->GetKind() == ui::kViewKindPushButton)
        texts->push_back(view->GetTitle());
      return false;
    });
    // The button is found by its control id and not by its caption, so the captions stay something
    // the tests can check.
    ui::View* pressed = FindView(alert->GetContentView(), [button](ui::View* view) {
      ui::ControlID id = view->GetControlID();
      return id.signature == ui::kAlertControlSignature && id.id == button;
    });
    // Leaves only this callback on failure; the test itself goes on and then runs into its own
    // time limit.
    ASSERT_NE(pressed, nullptr);
    QWidget* widget = ui::NativeWidget(pressed);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
  });
}

// The defaults end a title with " (1280x720 @ 25.00FPS)", which several tests rely on.
struct Job {
  int type;
  std::string name;  // a path for the file types, a title for the uploads
  int width = 1280, height = 720;
  double rate = 25;
};

// Opens the window without a queue behind it: the tests play the queue by calling the QueueItem
// methods, and what the window asks of the queue or the file manager ends up in removed_ and
// revealed_.
class ExportQueueWindow : public qmtest::ModalWindowTest {
protected:
  void SetUp() override {
    ModalWindowTest::SetUp();
    // Text widths decide where lines wrap and so how high an entry is; a fixed font keeps the
    // expected heights steady.
    QApplication::setFont(QFont("DejaVu Sans", 10));
    // Kept in memory, so a size stored by one test or by the user does not reach another.
    LWindowSettingsStore::SetCurrent(&store_);
    // Returning true reports that the file manager took the request; the test without a file
    // manager covers the other answer.
    ui::test::SetShowItemsCall([this](const std::string& uri) {
      revealed_.push_back(uri);
      return true;
    });
    // Records the handle and does nothing else, so an entry that disappears was removed by the
    // window's own code.
    window_ =
        std::make_unique<QMExportQueueDialog>([this](uint32_t job) { removed_.push_back(job); });
    ASSERT_TRUE(window_->OpenHidden(nullptr));
    window_->Show();
    ui::test::RunPendingEvents();
  }
  void TearDown() override {
    // The window goes before the recorders and the store are unset, since closing it may still use
    // them and they belong to this fixture.
    window_->Close();
    window_.reset();
    ui::test::RunPendingEvents();
    ui::test::SetShowItemsCall(nullptr);
    LWindowSettingsStore::SetCurrent(nullptr);
    ModalWindowTest::TearDown();
  }

  // Fills in just the field that names the export for its type. Types without a case here keep an
  // empty name.
  void Add(uint32_t handle, const Job& job) {
    LVideoExportSettings settings;
    settings.Type = job.type;
    char* field = nullptr;
    switch (job.type) {
      case kLExportComputerFile:
        field = settings.Computer.FilePath;
        break;
      case kLExportPortableFile:
        field = settings.Portable.FilePath;
        break;
      case kLExportImageSequence:
        field = settings.ImageSequence.FilePath;
        break;
      case kLExportStereoscopicFile:
        field = settings.Stereoscopic.FilePath;
        break;
      case kLExportYouTube:
        field = settings.Upload.Youtube.Title;
        break;
      case kLExportFacebook:
        field = settings.Upload.Facebook.Title;
        break;
      case kLExportDropbox:
        field = settings.Upload.Dropbox.FilePath;
        break;
      default:
        break;
    }
    // Cuts names at 259 bytes, which the tests with long paths have to reckon with.
    if (field != nullptr) snprintf(field, 260, "%s", job.name.c_str());
    LVideoOutputSettings output;
    output.EditOutput.Width = job.width;
    output.EditOutput.Height = job.height;
    output.EditOutput.Framerate = job.rate;
    window_->QueueItemAdded(handle, settings, output);
    // Lets the window finish its layout, so that a test can read frames and texts right after
    // adding.
    ui::test::RunPendingEvents();
  }
  std::string Caption() {
    char caption[260] = {};
    window_->GetCaption(caption, sizeof caption);
    return caption;
  }
  Item* Entry(uint32_t job) { return window_->GetContainer().FindItem(job); }
  std::string Text(LWindow& window, int id) {
    // Large enough for the longest state text checked here, the 439 bytes of the wrapped failure.
    char text[600] = {};
    window.GetStaticText(id, text, sizeof text);
    return text;
  }
  bool Visible(LWindow& window, int id) { return window.FindControlHandle(id)->IsVisible(); }
  // The colour as 0xRRGGBB, so the entry's green of 0, 150, 25 reads 0x009619.
  uint32_t Colour(Item& item, int id) { return item.FindControlHandle(id)->GetTextStyle().rgb; }
  // The height the entry was really given by the list, not the one it asks for.
  int Height(Item& item) { return item.GetRootControl()->GetFrame().height; }
  // The cancel link only posts a message, so the pending events have to run before its effect can
  // be seen.
  void Click(LWindow& window, int id) {
    qmtest::ClickControl(window, id);
    ui::test::RunPendingEvents();
  }

  LWindowSettingsStoreMemory store_;
  std::unique_ptr<QMExportQueueDialog> window_;
  std::vector<uint32_t> removed_;
  std::vector<std::string> revealed_;
};

TEST_F(ExportQueueWindow, TheCaptionAndOverallProgressFollowTheEntries) {
  EXPECT_EQ(Caption(), "Export Queue - Empty");
  EXPECT_TRUE(Visible(window_->GetContainer(), QMExportQueueDialogItemContainer::kEmptyText));
  EXPECT_EQ(Text(window_->GetContainer(), QMExportQueueDialogItemContainer::kEmptyText),
            "The export queue is empty.");
  // With no entries there is nothing left to do, which counts as complete.
  EXPECT_EQ(window_->GetOverallProgress(), 1);

  struct Step {
    const char* what;
    std::function<void()> act;
    const char* caption;
    double overall;
    bool processing;
  };
  // The steps build on each other: each one starts from the entries and states its predecessors
  // left, so their order matters and none can be taken out alone.
  const Step steps[] = {
      {"one pending",
       [&] {
         // A waiting job alone is not processing. The caption then shows no percentage, although
         // the overall progress is already 0.
         Add(7, {kLExportComputerFile, "/tmp/a.mp4"});
       },
       "Export Queue - Complete", 0, false},
      {"running at half",
       [&] {
         window_->QueueItemStarted(7);
         window_->QueueItemProgressed(7, 0.5);
       },
       "Export Queue - 50%", 0.5, true},
      {"a second one waits",
       [&] {
         // The waiting job counts as 0, so the mean is (0.5 + 0) / 2 = 0.25. When the first one
         // completes it becomes (1 + 0) / 2 = 0.5.
         Add(8, {kLExportComputerFile, "/tmp/b.mp4"});
       },
       "Export Queue - 25%", 0.25, true},
      {"the first is done", [&] { window_->QueueItemFinished(7, kLProcessCompleted); },
       "Export Queue - Complete", 0.5, false},
      {"the second fails at a third",
       [&] {
         // (1 + 0.333) / 2 is 0.6665, and the caption cuts it to 66% instead of rounding to 67%.
         window_->QueueItemStarted(8);
         window_->QueueItemProgressed(8, 0.333);
       },
       "Export Queue - 66%", (1 + 0.333) / 2, true},
      {"and ends", [&] { window_->QueueItemFinished(8, kLProcessFailed); },
       "Export Queue - 1 Failed", 1, false},
      // A new run counts from 0 %: the jobs of the last one are left out.
      {"a third runs",
       [&] {
         // Jobs 7 and 8 are done and no longer count towards the progress, or it would start at 2
         // / 3. The failure of job 8 stays in the caption until its entry is cleared.
         Add(9, {kLExportComputerFile, "/tmp/c.mp4"});
         window_->QueueItemStarted(9);
       },
       "Export Queue - 0%, 1 Failed", 0, true},
      {"at 16 %", [&] { window_->QueueItemProgressed(9, 0.168); }, "Export Queue - 16%, 1 Failed", 0.168, true},
      {"and fails too", [&] { window_->QueueItemFinished(9, kLProcessFailed); },
       "Export Queue - 2 Failed", 1, false},
      {"the failures cleared", [&] { window_->Command(QMExportQueueDialog::kClearCompleted, 0); },
       "Export Queue - Empty", 1, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    ui::test::RunPendingEvents();
    EXPECT_EQ(Caption(), step.caption);
    EXPECT_DOUBLE_EQ(window_->GetOverallProgress(), step.overall);
    EXPECT_EQ(window_->IsAnyItemProcessing(), step.processing);
    // The text for an empty list must show exactly while there are no entries, so it is checked
    // after each step.
    EXPECT_EQ(Visible(window_->GetContainer(), QMExportQueueDialogItemContainer::kEmptyText),
              window_->GetContainer().GetItems().empty());
  }
}

TEST_F(ExportQueueWindow, AnEntryRunsThroughItsStates) {
  struct Case {
    LProcessResult result;
    const char* error;
    const char* state;
    uint32_t colour;
  };
  // An error text is added after "Failed: "; without one the word stands alone, with no colon.
  const Case cases[] = {
      {kLProcessCompleted, "", "Complete", 0x009619},
      {kLProcessFailed, "Disk full", "Failed: Disk full", 0xD70000},
      {kLProcessFailed, "", "Failed", 0xD70000},
  };
  uint32_t job = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    // The entries of earlier rounds stay in the list, which the position checks after the loop
    // need.
    Add(++job, {kLExportComputerFile, "/tmp/movie.mp4"});
    Item& item = *Entry(job);
    EXPECT_EQ(Text(item, Item::kState), "Pending...");
    EXPECT_EQ(Text(item, Item::kCancel), "Cancel");
    // One line each for title and state, so this is kHeight.
    EXPECT_EQ(Height(item), 58);
    EXPECT_FALSE(Visible(item, Item::kProgress));

    window_->QueueItemStarted(job);
    window_->QueueItemStatus(job, "Encoding", 0);
    // A status sent with 2 must leave "Encoding" in place; the text check below would show it
    // otherwise.
    window_->QueueItemStatus(job, "ignored", 2);
    window_->QueueItemProgressed(job, 0.5);
    ui::test::RunPendingEvents();
    // The row with the progress bar adds 28 pixels to the 58.
    EXPECT_EQ(Height(item), 86);
    EXPECT_TRUE(Visible(item, Item::kProgress));
    // The control counts to 100, while the entry keeps its progress between 0 and 1.
    EXPECT_EQ(item.FindControlHandle(Item::kProgress)->GetValue(), 50);
    EXPECT_EQ(Text(item, Item::kState), "Encoding, 50% Complete");
    EXPECT_EQ(Colour(item, Item::kState), 0u);

    // Sent before the end of the job, so the reason is at hand when the finished entry is laid
    // out.
    if (*c.error) window_->QueueItemError(job, c.error);
    window_->QueueItemFinished(job, c.result);
    ui::test::RunPendingEvents();
    EXPECT_EQ(Height(item), 58);
    EXPECT_FALSE(Visible(item, Item::kProgress));
    EXPECT_EQ(Text(item, Item::kState), c.state);
    EXPECT_EQ(Colour(item, Item::kState), c.colour);
    EXPECT_EQ(Text(item, Item::kCancel), "Remove");
  }
  // Entries follow each other without gaps, with lines between them.
  const auto& items = window_->GetContainer().GetItems();
  // Three finished entries of 58 pixels start at 0, 58 and 2 * 58 = 116.
  EXPECT_EQ(items[1]->GetRootControl()->GetFrame().y, 58);
  EXPECT_EQ(items[2]->GetRootControl()->GetFrame().y, 116);

  // A job that ends stopped leaves no entry.
  Add(30, {kLExportComputerFile, "/tmp/stopped.mp4"});
  window_->QueueItemStarted(30);
  window_->QueueItemFinished(30, kLProcessStopped);
  EXPECT_EQ(Entry(30), nullptr);
  // items is a reference to the list's own vector, so it reflects the entry that came and went.
  EXPECT_EQ(items.size(), 3u);
  // The queue reported the stop itself, so the window must not ask it to remove the job as well.
  EXPECT_TRUE(removed_.empty());
}

TEST_F(ExportQueueWindow, NotificationsForUnknownJobsChangeNothing) {
  Add(1, {kLExportComputerFile, "/tmp/a.mp4"});
  // A handle that is already listed adds no second entry, and the title of the first stays.
  Add(1, {kLExportComputerFile, "/tmp/again.mp4"});
  window_->QueueItemStarted(99);
  window_->QueueItemProgressed(99, 0.7);
  window_->QueueItemStatus(99, "x", 0);
  window_->QueueItemError(99, "x");
  window_->QueueItemFinished(99, kLProcessCompleted);
  // Stopped is tried too because for a known job it deletes the entry instead of updating it.
  window_->QueueItemFinished(99, kLProcessStopped);
  ASSERT_EQ(window_->GetContainer().GetItems().size(), 1u);
  EXPECT_TRUE(Entry(1)->IsPending());
  EXPECT_EQ(Text(*Entry(1), Item::kTitle), "a.mp4 (1280x720 @ 25.00FPS)");
  EXPECT_EQ(Caption(), "Export Queue - Complete");
}

TEST_F(ExportQueueWindow, TitlesAndIconsFollowTheExportType) {
  struct Case {
    Job job;
    const char* title;
    int icon;
  };
  // A file shows the last part of its path, also with a trailing slash as in "frames/", and an
  // upload shows its title. Dropbox is given a path but no file name, so its name comes from the
  // path. Rates show two decimals.
  const Case cases[] = {
      {{kLExportComputerFile, "/home/u/Movies/Holiday.mp4"},
       "Holiday.mp4 (1280x720 @ 25.00FPS)",
       -1},
      {{kLExportImageSequence, "/home/u/Pictures/frames/", 640, 360, 29.97},
       "frames (640x360 @ 29.97FPS)",
       561},
      {{kLExportYouTube, "My trip", 1920, 1080, 30}, "My trip (1920x1080 @ 30.00FPS)", 566},
      {{kLExportStereoscopicFile, "/home/u/Movies/Depth.mkv", 1920, 1080, 24},
       "Depth.mkv (1920x1080 @ 24.00FPS)",
       560},
      {{kLExportDropbox, "/home/u/.cache/Cloud.mp4"}, "Cloud.mp4 (1280x720 @ 25.00FPS)", 570},
  };
  uint32_t job = 40;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    Add(++job, c.job);
    EXPECT_EQ(Text(*Entry(job), Item::kTitle), c.title);
    EXPECT_EQ(Entry(job)->GetIcon(), c.icon);
  }
  // A name too long for the title gives way at a character's edge and keeps the size.
  std::string longName = "/tmp/";
  // "é" takes two bytes. Add cuts the path at 259 bytes, after "/tmp/" and 127 whole letters,
  // which leaves a name of 254 bytes. That is more than the title has room for beside its 22-byte
  // size, so the name is cut a second time.
  for (int i = 0; i < 200; ++i) longName += "é";
  Add(++job, {kLExportComputerFile, longName + ".mp4"});
  const std::string title = Text(*Entry(job), Item::kTitle);
  EXPECT_LE(title.size(), 259u);
  const std::string size = " (1280x720 @ 25.00FPS)";
  EXPECT_EQ(title.substr(title.size() - size.size()), size) << title;
  // Two bytes make up the first letter, so this shows that the name is cut at its end and not at
  // its start.
  EXPECT_EQ(title.substr(0, 2), "é");
  EXPECT_TRUE(LIsValidUTF8(title.c_str()));
}

// The export types' icons as the independent icon tool lists them, and as the entries load them.
TEST(ExportTypeIcons, EachHasItsTwoSizes) {
  ASSERT_TRUE(qmtest::RequireTool("icns2png"));
  // Covers the whole run of numbers, a few of which the queue's entries do not use.
  for (int number = 560; number <= 570; ++number) {
    SCOPED_TRACE(number);
    LFilePathBuffer path;
    ASSERT_TRUE(LGuiFindResourceFile(path, "icns", std::to_string(number).c_str(), "icns"));
    qmtest::ToolResult listing = qmtest::RunTool({"icns2png", "-l", path});
    // 16x16 is the size an entry paints its icon at.
    EXPECT_NE(listing.out.find("'is32' 16x16"), std::string::npos) << listing.out;
    EXPECT_NE(listing.out.find("'il32' 32x32"), std::string::npos) << listing.out;
    // Loaded the same way as an entry does it, with the number as the name.
    LGuiIcon icon;
    ASSERT_TRUE(icon.LoadIcon(std::to_string(number).c_str()));
    EXPECT_EQ(icon.GetLargestSize(), 32);
  }
}

TEST_F(ExportQueueWindow, CancellingAsksFirstAndRemovingDoesNot) {
  Add(1, {kLExportComputerFile, "/tmp/a.mp4"});
  Add(2, {kLExportComputerFile, "/tmp/b.mp4"});
  Add(3, {kLExportComputerFile, "/tmp/c.mp4"});
  window_->QueueItemStarted(1);
  ui::test::RunPendingEvents();
  // There is nothing to clear while no entry is done.
  EXPECT_FALSE(window_->FindControlHandle(QMExportQueueDialog::kClearCompleted)->IsEnabled());

  std::vector<std::string> texts;
  // Armed first, because the click below runs events and with them the question. Button 2
  // declines.
  AnswerAlert(2, &texts);
  Click(*Entry(1), Item::kCancel);
  // The texts are noted before the button is pressed, so the test also waits for the question to
  // go away.
  ASSERT_TRUE(
      ui::test::RunMainLoopUntil([&] { return !texts.empty() && FrontAlert() == nullptr; }, 15000));
  // After a no, neither the queue nor the entry has changed.
  EXPECT_TRUE(removed_.empty());
  ASSERT_NE(Entry(1), nullptr);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Are you sure you want to cancel the export?"),
            texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Cancel Export"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Don't Cancel"), texts.end());

  // Emptied so that the wait below cannot be satisfied by the texts of the first question.
  texts.clear();
  AnswerAlert(1, &texts);
  Click(*Entry(1), Item::kCancel);
  ASSERT_TRUE(
      ui::test::RunMainLoopUntil([&] { return !texts.empty() && FrontAlert() == nullptr; }, 15000));
  // After a yes the queue is asked exactly once.
  EXPECT_EQ(removed_, std::vector<uint32_t>{1});
  EXPECT_EQ(Entry(1), nullptr);

  // A waiting job is cancelled the same way; a done one is removed without a question.
  window_->QueueItemStarted(2);
  window_->QueueItemFinished(2, kLProcessCompleted);
  ui::test::RunPendingEvents();
  EXPECT_TRUE(window_->FindControlHandle(QMExportQueueDialog::kClearCompleted)->IsEnabled());
  // No answer is armed here: a done entry must go without a question, within the events that Click
  // runs.
  Click(*Entry(2), Item::kCancel);
  // The queue is told about a done job as well, so that it can let go of it.
  EXPECT_EQ(removed_, (std::vector<uint32_t>{1, 2}));
  EXPECT_EQ(Entry(2), nullptr);
  // Job 3 is still waiting, so nothing that could be cleared is left.
  EXPECT_FALSE(window_->FindControlHandle(QMExportQueueDialog::kClearCompleted)->IsEnabled());
  EXPECT_NE(Entry(3), nullptr);
}

// Over the real queue: the entry is made from the job's own copy of the export, and
// cancelling a waiting job takes it out of the queue before it ever runs.
TEST(ExportQueueWindowOverTheQueue, CancellingAWaitingJobDropsItFromTheQueue) {
  // This test does without the fixture, so it sets up the application and the settings store
  // itself.
  ui::test::EnsureGuiApplication();
  LWindowSettingsStoreMemory store;
  LWindowSettingsStore::SetCurrent(&store);
  // The engine wants a receiver for its reports; this one drops them, as the test looks only at
  // the queue and the window.
  class Ignore : public LQueuedNotifyDataHandler {
    void EvQueuedNotifyData(unsigned, const void*, unsigned long) override {}
  } reports;
  qmtest::TempDir dir;
  QMEngine engine(reports, {}, dir.file("cache").c_str(), dir.file("cache.cmdt").c_str());
  QMExportQueue queue;
  QMProject project{true};
  LVideoExportSettings settings;
  settings.Type = kLExportComputerFile;
  snprintf(settings.Computer.FilePath, sizeof settings.Computer.FilePath, "%s",
           dir.file("Queued.mp4").c_str());
  LVideoOutputSettings output;
  output.EditOutput.Width = 640;
  output.EditOutput.Height = 360;
  output.EditOutput.Framerate = 25;
  LVideoExportProcessData record(LVideoSource(), LSoundSource(), settings, output);
  QMQueueItemExport job(engine, queue, project, QMExportProcessData(engine, project, record));
  // The job waits in the queue from here on, which the count of 1 below confirms before the
  // cancelling starts.
  queue.AddItem(job, true);
  {
    // The window lives in an inner scope, so it is gone before the queue is stopped and the store
    // is unset.
    QMExportQueueDialog window(queue);
    ASSERT_TRUE(window.OpenHidden(nullptr));
    window.Show();
    // Takes the job itself instead of handle and settings, so the title checked below has to come
    // from the job's own data.
    window.QueueItemAdded(job);
    ui::test::RunPendingEvents();
    Item* entry = window.GetContainer().FindItem(job.handle);
    ASSERT_NE(entry, nullptr);
    char title[260] = {};
    entry->GetStaticText(Item::kTitle, title, sizeof title);
    EXPECT_STREQ(title, "Queued.mp4 (640x360 @ 25.00FPS)");
    EXPECT_EQ(queue.GetWaitingCount(), 1u);

    std::vector<std::string> texts;
    AnswerAlert(1, &texts);
    qmtest::ClickControl(*entry, Item::kCancel);
    ASSERT_TRUE(ui::test::RunMainLoopUntil(
        [&] { return !texts.empty() && FrontAlert() == nullptr; }, 15000));
    // The confirmed removal may leave events behind after the question has closed.
    ui::test::RunPendingEvents();
    EXPECT_EQ(queue.GetWaitingCount(), 0u);
    // Both sides must agree: the queue has dropped the job and the list has dropped its entry.
    EXPECT_EQ(window.GetContainer().FindItem(job.handle), nullptr);
    window.Close();
  }
  ui::test::RunPendingEvents();
  queue.StopQueue();
  LWindowSettingsStore::SetCurrent(nullptr);
}

TEST_F(ExportQueueWindow, ClearCompletedItemsRemovesOnlyDoneEntries) {
  // All four share one path, so only their handles tell them apart.
  for (uint32_t job : {1u, 2u, 3u, 4u}) Add(job, {kLExportComputerFile, "/tmp/a.mp4"});
  window_->QueueItemStarted(1);
  window_->QueueItemFinished(1, kLProcessCompleted);
  window_->QueueItemStarted(2);
  window_->QueueItemFinished(2, kLProcessFailed);
  window_->QueueItemStarted(3);
  ui::test::RunPendingEvents();
  Click(*window_, QMExportQueueDialog::kClearCompleted);
  std::vector<uint32_t> left;
  for (const auto& item : window_->GetContainer().GetItems()) left.push_back(item->GetJob());
  EXPECT_EQ(left, (std::vector<uint32_t>{3, 4}));
  // Clearing takes away entries alone. The queue is not asked, unlike with the "Remove" link of a
  // single entry.
  EXPECT_TRUE(removed_.empty());
  EXPECT_FALSE(window_->FindControlHandle(QMExportQueueDialog::kClearCompleted)->IsEnabled());
  // Job 3 runs at 0 and job 4 waits, and the failure of job 2 has left the caption along with its
  // entry.
  EXPECT_EQ(Caption(), "Export Queue - 0%");
  // The remaining entries move up to the top of the list.
  EXPECT_EQ(Entry(3)->GetRootControl()->GetFrame().y, 0);
}

TEST_F(ExportQueueWindow, OpenInFolderShowsWhatAFinishedFileExportWrote) {
  qmtest::TempDir dir;
  const std::string movie = dir.file("My Movie.mp4");
  const std::string frames = dir.file("frames");
  ASSERT_TRUE(qmtest::WriteFile(movie, "data"));
  // A subfolder beside the pictures, which must not be mistaken for the first of them.
  fs::create_directories(frames + "/sub");
  // Written in reverse, so that choosing by name and choosing by time of creation give different
  // results.
  ASSERT_TRUE(qmtest::WriteFile(frames + "/000001.jpg", "b"));
  ASSERT_TRUE(qmtest::WriteFile(frames + "/000000.jpg", "a"));
  auto uri = [](const std::string& path) {
    // Slashes stay as they are and the space in "My Movie.mp4" becomes %20.
    return "file://" + QString::fromStdString(path).toUtf8().toPercentEncoding("/").toStdString();
  };
  struct Case {
    const char* what;
    Job job;
    LProcessResult result;
    bool link;
    std::vector<std::string> revealed;
  };
  // The vanished file still has a link, because the entry knows its path, but the click shows
  // nothing. The failed export has no link even though its file exists, and an upload has no local
  // file to offer.
  const Case cases[] = {
      {"a file", {kLExportComputerFile, movie}, kLProcessCompleted, true, {uri(movie)}},
      {"an image sequence shows its first picture",
       {kLExportImageSequence, frames},
       kLProcessCompleted,
       true,
       {uri(frames + "/000000.jpg")}},
      {"a file that has gone",
       {kLExportPortableFile, dir.file("gone.mp4")},
       kLProcessCompleted,
       true,
       {}},
      {"a failed export", {kLExportComputerFile, movie}, kLProcessFailed, false, {}},
      {"an upload", {kLExportYouTube, "Trip"}, kLProcessCompleted, false, {}},
  };
  uint32_t job = 50;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Emptied for each case, so a call left from the one before cannot count.
    revealed_.clear();
    Add(++job, c.job);
    Item& item = *Entry(job);
    window_->QueueItemStarted(job);
    ui::test::RunPendingEvents();
    // The path is known from the start, yet the link must wait for the end of the job.
    EXPECT_FALSE(Visible(item, Item::kOpenFolder));
    window_->QueueItemFinished(job, c.result);
    ui::test::RunPendingEvents();
    EXPECT_EQ(Visible(item, Item::kOpenFolder), c.link);
    if (c.link) {
      EXPECT_EQ(Text(item, Item::kOpenFolder), "Open in folder");
      Click(item, Item::kOpenFolder);
    }
    EXPECT_EQ(revealed_, c.revealed);
  }
}

TEST_F(ExportQueueWindow, WithoutAFileManagerTheFolderOpens) {
  qmtest::TempDir dir;
  const std::string movie = dir.file("clip.mp4");
  ASSERT_TRUE(qmtest::WriteFile(movie, "data"));
  std::vector<std::string> opened;
  // Returning false makes it look as if no file manager answered, which leads to the second call
  // being used.
  ui::test::SetShowItemsCall([](const std::string&) { return false; });
  ui::test::SetOpenFolderCall([&opened](const std::string& folder) { opened.push_back(folder); });
  Add(1, {kLExportComputerFile, movie});
  window_->QueueItemStarted(1);
  window_->QueueItemFinished(1, kLProcessCompleted);
  ui::test::RunPendingEvents();
  Click(*Entry(1), Item::kOpenFolder);
  // Unset before the end of the test, since the function refers to the local vector.
  ui::test::SetOpenFolderCall(nullptr);
  // The folder that holds the file is opened, not the file.
  EXPECT_EQ(opened, std::vector<std::string>{"file://" + dir.path()});
}

TEST_F(ExportQueueWindow, TheUserOnlyHidesTheWindow) {
  Add(1, {kLExportComputerFile, "/tmp/a.mp4"});
  QWidget* top = ui::NativeWidget(window_->GetWindowRef());
  // Closing by the title bar, two keys and the button must all end the same way.
  const std::vector<std::pair<const char*, std::function<void()>>> ways = {
      {"close box", [&] { top->close(); }},
      {"Return", [&] { qmtest::PressKey(*window_, Qt::Key_Return); }},
      {"Escape", [&] { qmtest::PressKey(*window_, Qt::Key_Escape); }},
      {"Hide", [&] { qmtest::ClickControl(*window_, QMExportQueueDialog::kHide); }},
  };
  for (const auto& [what, act] : ways) {
    SCOPED_TRACE(what);
    // Shown again each time because the way before has hidden it.
    window_->Show();
    ui::test::RunPendingEvents();
    ASSERT_TRUE(window_->IsWindowVisible());
    act();
    ui::test::RunPendingEvents();
    // Hidden but still valid and open: the entries live in this window, and the queue goes on
    // reporting to it.
    EXPECT_TRUE(window_->IsWindowValid());
    EXPECT_FALSE(window_->IsWindowVisible());
    EXPECT_TRUE(window_->IsOpened());
  }
  window_->Show();
  EXPECT_NE(Entry(1), nullptr);
  // Closing from code, in contrast, does end the window.
  window_->Close();
  ui::test::RunPendingEvents();
  EXPECT_FALSE(window_->IsWindowValid());
  EXPECT_FALSE(window_->IsOpened());
}

// It opens large enough for four running entries, keeps the size the user gives it when
// hidden, and never goes below one running entry over the footer. The 520 x 85 that
// earlier builds stored at every exit counts as no choice.
TEST_F(ExportQueueWindow, ItOpensToShowItsEntriesAndKeepsTheUsersSize) {
  // The fixture's window uses the same store, so it is closed before the cases clear and fill it.
  window_->Close();
  ui::test::RunPendingEvents();
  struct Case {
    const char* what;
    int width, height;  // stored; 0 for none
    int expectedWidth, expectedHeight;
  };
  // Four running entries need 4 * 86 = 344 of the 408 pixels. 100 x 20 is raised to the smallest
  // size, while 520 x 85 is replaced by the opening size and not merely raised to 153.
  const Case cases[] = {
      {"nothing stored", 0, 0, 640, 408},
      {"the user's size", 700, 300, 700, 300},
      {"too small", 100, 20, 520, 153},
      {"the old default", 520, 85, 640, 408},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store_.Clear();
    // A width of 0 leaves the store empty, as at a first start.
    if (c.width > 0) {
      store_.SetInt(QMExportQueueDialog::kSettingsName, "Width", c.width);
      store_.SetInt(QMExportQueueDialog::kSettingsName, "Height", c.height);
    }
    QMExportQueueDialog window([](uint32_t) {});
    ASSERT_TRUE(window.OpenHidden(nullptr));
    window.Show();
    ui::test::RunPendingEvents();
    int width = 0, height = 0;
    window.GetClientSize(width, height);
    EXPECT_EQ(width, c.expectedWidth);
    EXPECT_EQ(height, c.expectedHeight);
    // At the smallest height of 153 this leaves at most 67 pixels for the footer.
    EXPECT_GE(height - QMExportQueueDialog::kFooterHeight, Item::kHeightRunning);
    window.Close();
    ui::test::RunPendingEvents();
  }
  // Resized by the user and hidden, the size is there for the next start.
  store_.Clear();
  {
    QMExportQueueDialog window([](uint32_t) {});
    ASSERT_TRUE(window.OpenHidden(nullptr));
    window.Show();
    const ui::Rect bounds = window.GetWindowRef()->GetContentBounds();
    // Changes the window from outside, as dragging its edge would, and keeps its position.
    window.GetWindowRef()->SetContentBounds({bounds.x, bounds.y, 760, 520});
    ui::test::RunPendingEvents();
    window.Hide();
    int width = 0, height = 0;
    // Read before Close, so the stored size cannot come from closing the window.
    EXPECT_TRUE(store_.GetInt(QMExportQueueDialog::kSettingsName, "Width", &width));
    EXPECT_TRUE(store_.GetInt(QMExportQueueDialog::kSettingsName, "Height", &height));
    EXPECT_EQ(width, 760);
    EXPECT_EQ(height, 520);
    window.Close();
    ui::test::RunPendingEvents();
  }
}

// A failure's reason is shown whole: wrapped at the window's width, the entry as high as it
// needs, the next entry below it, and the whole text in the entry's tip.
TEST_F(ExportQueueWindow, AFailureShowsItsWholeReason) {
  // The long runs of letters have no spaces, so wrapping at words alone would not fit them into
  // the width.
  const std::string folder = "/home/user/Videos/" + std::string(30, 'a') + "/" +
                             std::string(30, 'b') + "/" + std::string(300, 'c') + "/exports";
  const std::string reason = "The specified folder cannot be written to:\n" + folder;
  // Add cuts this path at 259 bytes, inside the run of c's, so the title is a long unbroken name
  // too. The reason is passed separately and stays whole.
  Add(1, {kLExportComputerFile, folder + "/movie.mp4"});
  Add(2, {kLExportComputerFile, "/tmp/next.mp4"});
  window_->QueueItemStarted(1);
  window_->QueueItemError(1, reason.c_str());
  window_->QueueItemFinished(1, kLProcessFailed);
  ui::test::RunPendingEvents();
  // The first round can lay out the entry and post its new height; the second lets the list and
  // the window respond to that.
  ui::test::RunPendingEvents();
  Item& item = *Entry(1);
  EXPECT_EQ(item.GetErrorText(), reason);
  EXPECT_EQ(Text(item, Item::kState), "Failed: " + reason);
  const ui::Rect state = item.FindControlHandle(Item::kState)->GetFrame();
  // Measured at the control's own width, so the check holds whatever the window's width is.
  EXPECT_GE(state.height,
            item.MeasureTextHeight(Item::kState, ("Failed: " + reason).c_str(), state.width));
  EXPECT_GT(state.height, 3 * 18) << "wrapped over several lines";
  // The entry must enclose its state text, or the next entry would cover the last lines.
  EXPECT_GE(Height(item), state.y + state.height);
  // The second entry starts right where the first one ends, so the list has followed the greater
  // height.
  EXPECT_EQ(Entry(2)->GetRootControl()->GetFrame().y, Height(item));
  EXPECT_EQ(item.FindControlHandle(Item::kState)->GetHelpTag(), "Failed: " + reason);
  // Narrower, it wraps onto more lines.
  const int wide = Height(item);
  const ui::Rect bounds = window_->GetWindowRef()->GetContentBounds();
  // 520 is the smallest width the window opens with, so this is where the text wraps most.
  window_->GetWindowRef()->SetContentBounds({bounds.x, bounds.y, 520, bounds.height});
  ui::test::RunPendingEvents();
  ui::test::RunPendingEvents();
  // Height must follow the width even though nothing about the job has changed.
  EXPECT_GT(Height(item), wide);
  EXPECT_EQ(Entry(2)->GetRootControl()->GetFrame().y, Height(item));
}

TEST_F(ExportQueueWindow, AScreenshotOfABusyQueueIsKept) {
  // The four entries show a finished, a failed, a running and a waiting job side by side, with and
  // without icons.
  Add(1, {kLExportComputerFile, "/home/user/Movies/Summer Holiday.mp4", 1920, 1080, 29.97});
  Add(2, {kLExportImageSequence, "/home/user/Pictures/Title frames", 1280, 720, 25});
  Add(3, {kLExportYouTube, "Our trip to the mountains", 1280, 720, 30});
  Add(4, {kLExportStereoscopicFile, "/home/user/Movies/Depth.mkv", 1920, 1080, 24});
  window_->QueueItemStarted(1);
  window_->QueueItemFinished(1, kLProcessCompleted);
  window_->QueueItemStarted(2);
  // The line break in the reason makes this entry higher than one with a single line.
  window_->QueueItemError(
      2, "The specified folder cannot be written to:\n/home/user/Pictures/Title frames");
  window_->QueueItemFinished(2, kLProcessFailed);
  window_->QueueItemStarted(3);
  window_->QueueItemStatus(3, "Encoding", 0);
  window_->QueueItemProgressed(3, 0.42);
  // At the size it opens at.
  ui::test::RunPendingEvents();
  ui::test::RunPendingEvents();
  const fs::path artifact = fs::path(qmtest::ArtifactsFolder()) / "export_queue_window.png";
  // Saved among the test artifacts for people to look at; the checks below cover only its width
  // and one line.
  ASSERT_TRUE(window_->GetWindowRef()->SaveImage(artifact.string()));
  QImage image(QString::fromStdString(artifact.string()));
  ASSERT_FALSE(image.isNull());
  EXPECT_GE(image.width(), 520);
  // The footer's line runs along the top of the footer.
  const int lineY = image.height() - QMExportQueueDialog::kFooterHeight;
  // Sampled in the middle of the width, at the first row of the footer.
  EXPECT_EQ(image.pixelColor(image.width() / 2, lineY), QColor(200, 200, 200));
}

}  // namespace
