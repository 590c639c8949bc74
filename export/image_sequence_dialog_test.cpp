// The image-sequence window offscreen, driven as the user drives it: images made by
// ImageMagick, the written file read by ffprobe.
#include "export/image_sequence_dialog.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "export/test_alert.h"
#include "llib/gui/mac_bubble_tip.h"
#include "llib/gui/progress_dialog.h"
#include "llib/gui/test_control_window.h"
#include "testsupport/test_support.h"

namespace {

using D = LImageSequenceDialog;

// The level picks a flat colour, red being level % 256 and green (level * 7) % 256: level 20 gives
// rgb(20,140,90), level 40 gives rgb(40,24,90). The PNG24 prefix makes ImageMagick write plain
// 8-bit RGB whatever the colour, so all images share one pixel format.
std::string MakeImage(const qmtest::TempDir& dir, const std::string& name, int level,
                      const std::string& size = "320x240") {
  const std::string path = dir.file(name);
  char colour[48];
  std::snprintf(colour, sizeof colour, "xc:rgb(%d,%d,90)", level % 256, (level * 7) % 256);
  EXPECT_EQ(qmtest::RunTool({"convert", "-size", size, colour, "PNG24:" + path}).exitCode, 0);
  return path;
}

// The three-digit number keeps byte-wise path order equal to numeric order for up to 1000 images,
// so the returned vector is in the order the dialog plays them.
std::vector<std::string> MakeImages(const qmtest::TempDir& dir, int count) {
  std::vector<std::string> paths;
  for (int i = 0; i < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "frame%03d.png", i);
    paths.push_back(MakeImage(dir, name, i * 20));
  }
  return paths;
}

// With the error code passed in, a folder that can't be opened gives an empty set instead of an
// exception. The set holds names only; a changed file content has to be checked separately.
std::set<std::string> Listing(const std::string& folder) {
  std::set<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) names.insert(entry.path().filename());
  return names;
}

std::string OutputFolder() {
  LFilePathBuffer folder;
  EXPECT_TRUE(D::GetOutputFolder(folder));
  return folder;
}

// Once the window's progress dialog shows, clicks its Cancel.
void CancelProgressWhenShown() {
  // The timer lives on the heap because it must go on polling after this function returns, inside
  // the modal loop that the next click starts. It frees itself once it has found its dialog.
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer] {
    auto* front = dynamic_cast<LProgressDialog*>(LWindow::GetThisProperty(LApplication::GetFrontMostModalWindow()));
    if (front == nullptr) return;
    // Stopped before the click: handling the click may run events, and a second tick would then
    // click again. deleteLater is used because the timer's own signal is still being delivered.
    timer->stop();
    timer->deleteLater();
    qmtest::ClickControl(*front, kLCommandCancel);
  });
  timer->start();
}

// Answers the next alert in front of the window once it shows (progress dialogs pass by),
// then runs then; polls, so that the window's own modal runs go on meanwhile.
void AnswerNextAlert(int button, qmtest::AlertView& seen, LWindow& below, std::function<void()> then = {}) {
  // The timer holds seen and below by reference, so both must outlive the wait; then is copied.
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, button, &seen, &below, then] {
    platform::ui::Window* front = LApplication::GetFrontMostModalWindow();
    // While the front window is still the dialog itself, no alert is up yet, so the poll simply
    // tries again 10 ms later.
    if (front == nullptr || front == below.GetWindowRef() ||
        dynamic_cast<LProgressDialog*>(LWindow::GetThisProperty(front)) != nullptr)
      return;
    qmtest::AlertView view;
    qmtest::CollectAlert(front->GetContentView(), view);
    // An alert that does not have the wanted button is left alone and looked at again on the next
    // tick.
    if (view.buttons[button] == nullptr) return;
    timer->stop();
    timer->deleteLater();
    // Stored before the click that closes the alert. Afterwards only the texts and titles are of
    // use, as the button pointers refer to a window that may be gone.
    seen = view;
    QWidget* widget = platform::ui::NativeWidget(view.buttons[button]);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    // Runs after the click, so a follow-up poll armed here starts with this alert already
    // answered.
    if (then) then();
  });
  timer->start();
}

// Runs the dialog modally above a host window. Each test hands Run a step that drives the dialog
// from inside its modal loop, stores what it sees in locals of the test, and must end by closing
// the dialog; the expectations on those locals follow after Run has returned.
class ImageSequenceDialogTest : public qmtest::ModalWindowTest {
protected:
  void SetUp() override {
    qmtest::ModalWindowTest::SetUp();
    // SDL's dummy audio driver lets the preview play on a machine without a sound device.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(qmtest::RequireTool("convert"));
    ASSERT_TRUE(host_.Open(1400, 900));
  }
  void TearDown() override {
    host_.DestroyCommon();
    qmtest::ModalWindowTest::TearDown();
  }
  // Runs the window; step looks at it once it is up and closes it.
  bool Run(D& dialog, std::function<void(D&)> step) {
    qmtest::ModalWatchdog watchdog(dialog, 120000);
    // Open blocks until the dialog closes, so the step has to be queued before it. The references
    // captured here stay valid because Run can't return before Open does.
    qmtest::Later([&] { QTimer::singleShot(200, [&] { step(dialog); }); });
    return dialog.Open(host_.GetWindowRef(), "Add Image Sequence as Video", true);
  }
  static std::vector<std::string> Rows(D& d) {
    std::vector<std::string> rows;
    for (int row = 0; row < d.LVGetCount(D::kList); ++row) {
      std::string text;
      d.LVGetColumnString(D::kList, row, 0, text);
      rows.push_back(text);
    }
    return rows;
  }
  // The bubble's title after pressing "Import", empty when none shows; after a message
  // box the bubble follows once the window is active again.
  static std::string ImportRefusal(D& d, bool afterBox = false) {
    // Hides a bubble left by an earlier refusal, which would otherwise be taken for the answer to
    // this press.
    d.BubbleTipHide();
    qmtest::ClickControl(d, kLCommandOk);
    // The dialog retries the bubble up to 40 times at 50 ms, about 2 seconds, which the 5 second
    // limit covers.
    if (afterBox) platform::ui::test::RunMainLoopUntil([&] { return d.BubbleTipHasActiveBubble(); }, 5000);
    // Title and body are joined with a bar, so a bubble without a title gives a text that starts
    // with the bar.
    return d.BubbleTipHasActiveBubble() ? std::string(d.GetBubbleTip().GetTitle()) + "|" +
                                              d.GetBubbleTip().GetBody()
                                        : "";
  }

  qmtest::TempDir dir_;
  qmtest::RecordingWindow host_;
};

TEST_F(ImageSequenceDialogTest, ImagesListInPathOrderAndDamagedOrOtherSizedOnesAreSkippedWithWarnings) {
  const std::string one = MakeImage(dir_, "img1.png", 10), two = MakeImage(dir_, "img2.png", 20),
                    ten = MakeImage(dir_, "img10.png", 30), large = MakeImage(dir_, "large.png", 40, "640x480");
  const std::string damaged = dir_.file("damaged.png");
  // A PNG's signature and header chunk take 33 bytes, so the first 50 still tell the image size
  // but hold no complete pixel data.
  ASSERT_TRUE(qmtest::WriteFile(damaged, qmtest::ReadFile(one).substr(0, 50)));
  D dialog;
  qmtest::AlertView failed, mismatch;
  std::vector<std::string> rows, afterRemove;
  int selectedAfterRemove = -1;
  EXPECT_FALSE(Run(dialog, [&](D& d) {
    // Armed before AddImages, which blocks while its alerts are up. The second poll starts only
    // once the first alert is answered; started together, both would take the same alert.
    AnswerNextAlert(1, failed, d, [&] { AnswerNextAlert(1, mismatch, d); });
    d.AddImages({ten, damaged, two, one, large});
    rows = Rows(d);
    // Leaves row 1, "img10", as the only selected row, so Remove takes just that one. Row 1 is
    // expected to be selected afterwards too, now holding "img2".
    d.LVSelectNone(D::kList);
    d.LVSetCurSel(D::kList, 1);
    qmtest::ClickControl(d, D::kRemove);
    afterRemove = Rows(d);
    selectedAfterRemove = d.LVGetCurSel(D::kList);
    qmtest::ClickControl(d, kLCommandCancel);
  }));
  // Byte order puts "img10" before "img2", because '1' sorts below '2'. The paths were added in
  // another order, so this also shows the sorting.
  EXPECT_EQ(rows, (std::vector<std::string>{"img1", "img10", "img2"}));
  EXPECT_EQ(afterRemove, (std::vector<std::string>{"img1", "img2"}));
  EXPECT_EQ(selectedAfterRemove, 1);
  std::string failedText;
  for (const std::string& t : failed.texts) failedText += t + "\n";
  EXPECT_NE(failedText.find("The following files failed to load and have been skipped:"), std::string::npos);
  EXPECT_NE(failedText.find("    " + damaged), std::string::npos) << failedText;
  std::string mismatchText;
  for (const std::string& t : mismatch.texts) mismatchText += t + "\n";
  EXPECT_NE(mismatchText.find("Not all of the selected images had the same resolution. These file have been skipped."),
            std::string::npos)
      << mismatchText;
  EXPECT_NE(mismatchText.find("    " + large), std::string::npos) << mismatchText;
}

TEST_F(ImageSequenceDialogTest, ImportRefusesBadValuesAndShortSequencesAndAsksBeforeTakingASuffix) {
  ASSERT_TRUE(qmtest::RequireTool("ffprobe"));
  const std::vector<std::string> images = MakeImages(dir_, 13);
  const std::string folder = OutputFolder();
  std::filesystem::create_directories(folder);
  // With the plain name and suffix (1) taken, (2) is the first free one.
  ASSERT_TRUE(qmtest::WriteFile(folder + "/Image Sequence.avi", "earlier"));
  ASSERT_TRUE(qmtest::WriteFile(folder + "/Image Sequence (1).avi", "earlier"));
  const std::set<std::string> before = Listing(folder);

  D dialog;
  // Declared outside the step, since the polling timers write into them by reference.
  qmtest::AlertView tooShort, conflict, confirmed, shortDurationBox, longDurationBox;
  std::string fastRate, shortDuration, longDuration, noName, slowRate;
  std::set<std::string> afterCancel, afterStop;
  EXPECT_TRUE(Run(dialog, [&](D& d) {
    // At 40 ms an image, 12 images last 480 ms and fall below the 500 ms minimum; the 13th, added
    // below, brings the sequence to 520 ms.
    d.AddImages(std::vector<std::string>(images.begin(), images.begin() + 12));
    AnswerNextAlert(1, tooShort, d);
    qmtest::ClickControl(d, kLCommandOk);
    d.AddImages({images[12]});

    d.SetText(D::kRateText, "61");
    fastRate = ImportRefusal(d);
    d.SetText(D::kRateText, "9");
    slowRate = ImportRefusal(d);
    d.SetText(D::kRateText, "25");
    qmtest::ClickControl(d, D::kDurationRadio);
    // The limits mirror those of the rate: 1000 / 60 is 16.67 ms and 1000 / 10 is 100 ms, so 16 is
    // just too short and 150 too long.
    d.SetText(D::kDurationText, "16");
    AnswerNextAlert(1, shortDurationBox, d);
    shortDuration = ImportRefusal(d, true);
    d.SetText(D::kDurationText, "150");
    AnswerNextAlert(1, longDurationBox, d);
    longDuration = ImportRefusal(d, true);
    // 40 ms is 25 frames a second, the rate that ffprobe has to report for the written file.
    d.SetText(D::kDurationText, "40");
    // A name of blanks only counts as empty, while the blanks around the next name are dropped
    // from the file name.
    d.SetText(D::kFileName, "   ");
    noName = ImportRefusal(d);
    d.SetText(D::kFileName, " Image Sequence ");

    AnswerNextAlert(2, conflict, d);  // "Cancel"
    qmtest::ClickControl(d, kLCommandOk);
    afterCancel = Listing(folder);

    // The two polls don't disturb each other: this one passes progress dialogs by and the other
    // reacts to nothing else. First the suffix is accepted, then the conversion is cancelled.
    AnswerNextAlert(1, confirmed, d);
    CancelProgressWhenShown();
    qmtest::ClickControl(d, kLCommandOk);
    afterStop = Listing(folder);

    // The stopped run must leave no file behind, so (2) is offered again. This time the import
    // finishes and closes the dialog, which makes Run return true.
    AnswerNextAlert(1, confirmed, d);
    qmtest::ClickControl(d, kLCommandOk);
  }));
  EXPECT_EQ(tooShort.titles[1].empty(), false);
  std::string shortText;
  for (const std::string& t : tooShort.texts) shortText += t + "\n";
  EXPECT_NE(shortText.find("Total image sequence duration must not be less than 500ms."), std::string::npos)
      << shortText;
  EXPECT_EQ(fastRate, "Frame Rate Is Too High|Frame rate higher than 60 can slow down playback.");
  EXPECT_EQ(slowRate, "Frame Rate Is Too Low|Frame rate lower than 10 will cause quality drop while encoding.");
  EXPECT_EQ(shortDuration,
            "Frame Duration Is Too Short|Frame duration shorter than 16.67 milliseconds can slow down playback.");
  EXPECT_EQ(longDuration,
            "Frame Duration Is Too High|Frame duration longer than 100 milliseconds will cause quality drop while "
            "encoding.");
  // A duration out of range is also told in a box that names the field and its range.
  for (const qmtest::AlertView* box : {&shortDurationBox, &longDurationBox}) {
    std::string text;
    for (const std::string& t : box->texts) text += t + "\n";
    EXPECT_NE(text.find("The field \"Frame duration (ms):\" takes values from 16.67 to 100 milliseconds."),
              std::string::npos)
        << text;
  }
  std::string longBoxText;
  for (const std::string& t : longDurationBox.texts) longBoxText += t + "\n";
  EXPECT_NE(longBoxText.find("Frame Duration Is Too High"), std::string::npos) << longBoxText;
  EXPECT_NE(longBoxText.find("Frame duration longer than 100 milliseconds"), std::string::npos) << longBoxText;
  EXPECT_EQ(noName, "|You must enter a file name.");
  EXPECT_EQ(conflict.titles[1], "Use (2) suffix");
  EXPECT_EQ(afterCancel, before);
  EXPECT_EQ(afterStop, before);

  const std::string written = folder + "/Image Sequence (2).avi";
  EXPECT_EQ(std::string(dialog.GetOutputPath()), written);
  // The -count_frames option makes ffprobe decode the stream and count, so the 13 frames are those
  // really readable, not a number taken from the header.
  const qmtest::ToolResult probe =
      qmtest::RunTool({"ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                       "stream=nb_read_frames,r_frame_rate", "-of", "default=nw=1", written});
  EXPECT_NE(probe.out.find("r_frame_rate=25/1"), std::string::npos) << probe.out;
  EXPECT_NE(probe.out.find("nb_read_frames=13"), std::string::npos) << probe.out;
  // The listings compare names only; this shows that the existing file was not overwritten.
  EXPECT_EQ(qmtest::ReadFile(folder + "/Image Sequence.avi"), "earlier");
}

TEST_F(ImageSequenceDialogTest, PlayingDisablesEditingAndTheSelectionFollowsTheCursor) {
  const std::vector<std::string> images = MakeImages(dir_, 30);
  D dialog;
  bool played = false, editableWhilePlaying = true, editableAfter = false;
  int position = -1, selected = -1;
  EXPECT_FALSE(Run(dialog, [&](D& d) {
    d.AddImages(images);
    qmtest::ClickControl(d, D::kPlay);
    // Waits until 300 ms, so that the cursor has left the first rows and a selection that never
    // moved would show.
    played = platform::ui::test::RunMainLoopUntil([&] { return d.IsPlaying() && d.GetRuler().GetPosition() >= 300; },
                                                  20000);
    editableWhilePlaying = false;
    // One control left enabled is enough to make the result true.
    for (int id : {int(D::kRateRadio), int(D::kDurationRadio), int(D::kRateText), int(D::kAddFiles),
                   int(D::kAddFolder), int(D::kRemove), int(D::kEncoder), int(D::kFileName), int(D::kList),
                   kLCommandOk})
      editableWhilePlaying = editableWhilePlaying || d.IsControlEnabled(id);
    qmtest::ClickControl(d, D::kPlay);
    // Lets notifications still queued from playing arrive, so that position and selection are read
    // in a settled state.
    platform::ui::test::RunPendingEvents();
    position = d.GetRuler().GetPosition();
    selected = d.LVGetCurSel(D::kList);
    editableAfter = d.IsControlEnabled(D::kAddFiles) && d.IsControlEnabled(kLCommandOk);
    qmtest::ClickControl(d, kLCommandCancel);
  }));
  EXPECT_TRUE(played);
  EXPECT_FALSE(editableWhilePlaying);
  EXPECT_TRUE(editableAfter);
  // Each image covers 40 ms, so position 320 belongs to row 8. The min covers the very end: 1200 /
  // 40 would be 30, one past the last row.
  EXPECT_EQ(selected, std::min(29, position / 40)) << position;
}

}  // namespace
