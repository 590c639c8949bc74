// Before Qt's headers, whose keyword macros would clash with them.
#include "engine/engine.h"
#include "engine/media_import.h"
#include "llib/media/media_test_support.h"

#include "ui/clip_properties_dialog.h"

#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "llib/gui/inter_win_message_handler.h"
#include "llib/unix/process_interface_void.h"
#include "testsupport/test_support.h"
#include "llib/gui/mac_bubble_tip.h"
#include "platform/ui/file_manager_reveal.h"
#include "platform/ui/view.h"
#include "platform/ui/window.h"
#include "project/clip_sound.h"
#include "project/clip_video.h"
#include "project/project.h"
#include "project/project_test_support.h"
#include "project/sequence.h"
#include "project/text_values.h"
#include "project/track_clip.h"
#include "ui/test_dialog_support.h"

namespace {

namespace ui = platform::ui;
using qmtest::ClickControl;
using qmtest::Later;
using Dialog = QMClipPropertiesDlg;

// The dialog's parent in these tests. It records the messages it receives in order, so a test can
// check both that the undo step came before the reload and that nothing was sent at all.
class Host : public qmtest::RecordingWindow, public LInterWinMessageHandler {
public:
  bool Open() {
    if (!qmtest::RecordingWindow::Open(900, 700)) return false;
    HandleInterWinMessage(*this, Dialog::kUndoMessage);
    HandleInterWinMessage(*this, Dialog::kReloadPreviewMessage);
    return true;
  }
  void EvInterWinMessage(int id, intptr_t a, intptr_t) override {
    // For the undo message the first argument is a pointer to text, which is copied at once. The
    // reload message carries 0 there, so it must not be read as a string.
    got.push_back(id == Dialog::kUndoMessage ? "90 " + std::string(reinterpret_cast<const char*>(a))
                                             : std::to_string(id));
  }
  std::vector<std::string> got;
};

// Expected durations go through the program's own formatter, so these tests check which duration
// is shown and not how it is written.
std::string PositionText(int ms) {
  char text[260];
  return QMPositionToText(ms, text);
}

std::string Cell(LWindow& dialog, int row, int column) {
  std::string text;
  dialog.LVGetColumnString(Dialog::kList, row, column, text);
  return text;
}

// Joins each row as "property=value" from top to bottom, so one comparison covers the texts and
// their order.
std::vector<std::string> Rows(LWindow& dialog) {
  std::vector<std::string> rows;
  for (int row = 0; row < dialog.LVGetCount(Dialog::kList); ++row)
    rows.push_back(Cell(dialog, row, 0) + "=" + Cell(dialog, row, 1));
  return rows;
}

// An empty result means the list has no Dimensions row.
std::string Dimensions(LWindow& dialog) {
  const int row = dialog.LVFindColumnString(Dialog::kList, 0, "Dimensions");
  return row < 0 ? "" : Cell(dialog, row, 1);
}

std::vector<std::string> Choices(LWindow& dialog, int id) {
  std::vector<std::string> texts;
  for (int i = 0; i < dialog.PDLGetCount(id); ++i) {
    char text[260] = {};
    dialog.PDLGetText(id, i, text);
    texts.push_back(text);
  }
  return texts;
}

bool Enabled(LWindow& dialog, int id) { return dialog.IsControlEnabled(id); }

// Imitates a user's choice: the selection is set first, because the command's handler reads the
// current row back from the list.
void Choose(Dialog& dialog, int id, int index) {
  dialog.PDLSetCurSel(id, index);
  dialog.Command(id == Dialog::kStereoLayout ? Dialog::kLayoutChosen : Dialog::kSizeChosen, 0);
}

// Walks the whole tree below the view, parents before their children, so a message is found
// however deeply the alert nests it. The starting view's own title is not included.
void CollectTitles(ui::View* view, std::vector<std::string>& out) {
  for (ui::View* child : view->GetSubviews()) {
    out.push_back(child->GetTitle());
    CollectTitles(child, out);
  }
}

// Provides a project with a 3840 x 1080 video linked to a sound. Run opens the dialog on a handle
// and performs a step inside it, while host collects what the dialog sends.
class ClipPropertiesTest : public qmtest::ModalWindowTest {
protected:
  void SetUp() override {
    ModalWindowTest::SetUp();
    QApplication::setFont(QFont("DejaVu Sans", 10));
    ASSERT_TRUE(host.Open());
    video = &qmtest::AddMedia<QMClipVideo>(project, 12000, "Beach.mp4");
    video->SetFilePath("/media/holiday/Beach.mp4");
    video->SetNote("Morning light");
    // Wide enough to hold two 1920 x 1080 pictures side by side, which the stereo test relies on.
    video->frameWidth = 3840;
    video->frameHeight = 1080;
    sound = &qmtest::AddMedia<QMClipSound>(project, 12000, "Beach.mp4");
    sound->channels = 2;
    sound->sampleRate = 48000;
    // The dialog follows the video's link to list the sound's properties after its own.
    video->LinkClip(sound);
    sound->LinkClip(video);
  }
  void TearDown() override {
    host.DestroyCommon();
    ModalWindowTest::TearDown();
  }
  // The dialog for the handle, the step run in it once it shows; its answer.
  bool Run(uint32_t handle, std::function<void(Dialog&)> step) {
    // Constructed directly, so the processing state check in QMClipPropertiesDlgOpen is not part
    // of what Run tests.
    Dialog dialog(project, handle);
    qmtest::ModalWatchdog watchdog(dialog);
    // Queued before Open, which does not return until the dialog closes. The step must therefore
    // end by closing it, and may safely refer to locals of the calling test.
    Later([&] { step(dialog); });
    return dialog.Open(host);
  }
  Host host;
  QMProject project{true};
  // Both point at clips held by project and are set in SetUp.
  QMClipVideo* video = nullptr;
  QMClipSound* sound = nullptr;
};

TEST_F(ClipPropertiesTest, ABlankNameIsRefusedATrimmedOneStoredAndOkWithoutChangesSendsNothing) {
  qmtest::HelpPages help;
  std::vector<std::string> rows;
  std::string tip;
  bool stayed = false;
  EXPECT_TRUE(Run(video->handle, [&](Dialog& d) {
    EXPECT_EQ(qmtest::ControlText(d, Dialog::kName), "Beach.mp4");
    EXPECT_EQ(qmtest::ControlText(d, Dialog::kNotes), "Morning light");
    char text[260] = {};
    d.GetStaticText(Dialog::kType, text, sizeof text);
    EXPECT_STREQ(text, "Video");
    d.GetStaticText(Dialog::kFile, text, sizeof text);
    EXPECT_STREQ(text, "/media/holiday/Beach.mp4");
    EXPECT_EQ(d.FindControlHandle(Dialog::kStereoLayout), nullptr) << "a 2D video has no layout";
    rows = Rows(d);
    ClickControl(d, kLCommandHelp);
    ClickControl(d, kLCommandOk);
  }));
  EXPECT_EQ(help.opened(), std::vector<std::string>{"clipproperties"});
  // The duration leads, then come the video's own properties and last those of the linked sound.
  EXPECT_EQ(rows, (std::vector<std::string>{"Duration=" + PositionText(12000),
                                            "Dimensions=3840 x 1080", "Aspect ratio=32 : 9", "Audio channels=2",
                                            "Audio sample rate (Hz)=48000"}));
  EXPECT_EQ(host.got, std::vector<std::string>{}) << "nothing changed";

  EXPECT_TRUE(Run(video->handle, [&](Dialog& d) {
    qmtest::TypeInto(d, Dialog::kName, "   ");
    // Clears any earlier tip text, so that "Invalid name" can only come from the click that
    // follows.
    d.GetBubbleTip().SetText("");
    ClickControl(d, kLCommandOk);
    ui::test::RunPendingEvents();
    // Noted while the dialog is still up, since it is gone by the time Run returns.
    stayed = d.IsWindowValid() && d.IsWindowVisible();
    tip = d.BubbleTipHasActiveBubble() ? d.GetBubbleTip().GetBody() : "";
    qmtest::TypeInto(d, Dialog::kName, "  Sunset walk \t");
    qmtest::TypeInto(d, Dialog::kNotes, "Evening");
    ClickControl(d, kLCommandOk);
  }));
  EXPECT_TRUE(stayed);
  EXPECT_EQ(tip, "Invalid name");
  EXPECT_STREQ(video->GetName(), "Sunset walk");
  EXPECT_STREQ(video->GetNote(), "Evening");
  EXPECT_EQ(host.got, (std::vector<std::string>{"90 Change Clip Properties", "995"}));

  // A long name is cut at 259 bytes on a character boundary.
  std::string accents;
  for (int i = 0; i < 200; ++i) accents += "\xC3\xA9";
  EXPECT_TRUE(Run(video->handle, [&](Dialog& d) {
    d.SetText(Dialog::kName, (" " + accents + " ").c_str());
    ClickControl(d, kLCommandOk);
  }));
  // Each accented letter takes two bytes, 400 in all. The 130th would end at byte 260, past the
  // limit of 259, so 129 whole letters or 258 bytes remain.
  EXPECT_EQ(std::string(video->GetName()), accents.substr(0, 258));
  // Puts a short known name back for the cancel check below to compare with.
  video->SetName("Sunset walk");

  // Cancel writes nothing.
  host.got.clear();
  EXPECT_FALSE(Run(video->handle, [&](Dialog& d) {
    qmtest::TypeInto(d, Dialog::kName, "Other");
    ClickControl(d, kLCommandCancel);
  }));
  EXPECT_STREQ(video->GetName(), "Sunset walk");
  EXPECT_TRUE(host.got.empty());
}

// Makes four choices in one session and notes the lists and dimensions before the first and after
// each, then checks what OK stored.
TEST_F(ClipPropertiesTest, TheLayoutAndSizeChoicesGiveEachEyesDimensions) {
  video->stereoFormat = 3;
  video->stereoStretch = false;
  struct Seen {
    std::vector<std::string> layouts, sizes;
    std::string dimensions;
    bool sizeEnabled;
  };
  std::vector<Seen> seen;
  auto look = [&](Dialog& d) {
    seen.push_back({Choices(d, Dialog::kStereoLayout), Choices(d, Dialog::kStereoSize), Dimensions(d),
                    Enabled(d, Dialog::kStereoSize)});
  };
  EXPECT_TRUE(Run(video->handle, [&](Dialog& d) {
    EXPECT_EQ(d.PDLGetCurSel(Dialog::kStereoLayout), 0) << "Left Image First is listed first";
    look(d);
    qmtest::KeepScreenshot(d, "clip_properties_dialog");
    Choose(d, Dialog::kStereoSize, 1);
    look(d);
    // Row 3 is code 4. The half size chosen before carries over, so the wording turns to heights
    // while the dimensions stay at the whole frame.
    Choose(d, Dialog::kStereoLayout, 3);  // Over / Under, Right Image Top
    look(d);
    // Back to full size: the eyes are stacked, so each gets 1080 / 2 = 540 lines.
    Choose(d, Dialog::kStereoSize, 0);
    look(d);
    // Row 4 is code 7. An anaglyph overlays both eyes on the whole frame, so nothing is halved and
    // the size list is disabled.
    Choose(d, Dialog::kStereoLayout, 4);  // Anaglyph Image, Red-Cyan
    look(d);
    ClickControl(d, kLCommandOk);
  }));
  const std::vector<std::string> layouts = {
      "Side by Side, Left Image First", "Side by Side, Right Image First", "Over / Under, Left Image Top",
      "Over / Under, Right Image Top",  "Anaglyph Image, Red-Cyan",        "Anaglyph Image, Cyan-Red"};
  const std::vector<std::string> widths = {"Full Width", "Half Width"}, heights = {"Full Height", "Half Height"};
  // Must stop the test on a mismatch, because the loop below indexes expected by the position in
  // seen.
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[0].layouts, layouts);
  const std::vector<std::tuple<std::vector<std::string>, std::string, bool>> expected = {
      {widths, "1920 x 1080", true},  {widths, "3840 x 1080", true}, {heights, "3840 x 1080", true},
      {heights, "3840 x 540", true}, {{"Full Width"}, "3840 x 1080", false}};
  for (size_t i = 0; i < seen.size(); ++i)
    EXPECT_EQ(std::make_tuple(seen[i].sizes, seen[i].dimensions, seen[i].sizeEnabled), expected[i]) << i;
  EXPECT_EQ(video->stereoFormat, 7);
  EXPECT_FALSE(video->stereoStretch);
  // Four choices and one OK give a single undo step; the choices themselves send nothing.
  EXPECT_EQ(host.got, (std::vector<std::string>{"90 Change Clip Properties", "995"}));
}

TEST_F(ClipPropertiesTest, ATimelineClipShowsItsOwnDurationAndItsClipsFieldsReadOnly) {
  // Makes the clip stereo so that the layout and size lists exist and can be checked as disabled.
  video->stereoFormat = 2;
  QMSequence& sequence = *project.GetSequence();
  QMTrackClip& placed =
      qmtest::Place(sequence, *video, sequence.GetTrackAtIndex(0, kQMTrackVideo, false), 1000, 2000, 6500);
  std::string duration, name, notes;
  std::vector<bool> enabled;
  EXPECT_TRUE(Run(placed.handle, [&](Dialog& d) {
    duration = Cell(d, 0, 0) + "=" + Cell(d, 0, 1);
    name = qmtest::ControlText(d, Dialog::kName);
    notes = qmtest::ControlText(d, Dialog::kNotes);
    for (int id : {Dialog::kName, Dialog::kNotes, Dialog::kStereoLayout, Dialog::kStereoSize, Dialog::kShow})
      enabled.push_back(Enabled(d, id));
    ClickControl(d, kLCommandOk);
  }));
  // The placed clip runs from 2000 to 6500 of its source, so it shows 4500 and not the 12000 of
  // the project clip.
  EXPECT_EQ(duration, "Duration=" + PositionText(4500));
  EXPECT_EQ(name, "Beach.mp4");
  EXPECT_EQ(notes, "Morning light");
  // Show stays enabled for a timeline clip, since revealing the file changes nothing.
  EXPECT_EQ(enabled, (std::vector<bool>{false, false, false, false, true}));
  // The disabled fields still hold the stored values, so OK finds no change and sends nothing.
  EXPECT_TRUE(host.got.empty());
}

TEST_F(ClipPropertiesTest, AClipBeingProcessedOrInErrorIsToldAndNoDialogOpens) {
  struct Case {
    int state;
    const char* message;
  };
  const Case cases[] = {
      {1, "The selected clip is currently being processed and cannot have its properties displayed at this "
          "time.\n\nPlease try again when the clip is ready."},
      {2, "The selected clip has encountered some form of error and cannot have its properties displayed at "
          "this time."},
  };
  for (const Case& c : cases) {
    sound->SetProcessingState(c.state);
    std::vector<std::string> titles;
    // Queued before the call under test, because the alert blocks it until something dismisses the
    // alert.
    Later([&] {
      ASSERT_TRUE(ui::test::RunMainLoopUntil(
          [] { return LApplication::GetFrontMostModalWindow() != nullptr &&
                      LApplication::GetFrontMostModalWindow()->IsVisible(); },
          10000));
      ui::Window* alert = LApplication::GetFrontMostModalWindow();
      CollectTitles(alert->GetContentView(), titles);
      QWidget* top = ui::NativeWidget(alert);
      // Return goes to the focused widget, or to the window itself when none has the focus.
      QTest::keyClick(top->focusWidget() != nullptr ? top->focusWidget() : top, Qt::Key_Return);
    });
    EXPECT_FALSE(QMClipPropertiesDlgOpen(host, project, sound->handle));
    EXPECT_NE(std::find(titles.begin(), titles.end(), c.message), titles.end()) << c.state;
  }
  // An unknown handle returns false without an alert, so nothing is queued here to dismiss one.
  EXPECT_FALSE(QMClipPropertiesDlgOpen(host, project, 987654)) << "no such clip";
  EXPECT_TRUE(host.got.empty());
}

// Discards the notifications of the engine, which needs a handler to be constructed.
class NoReceiver : public LQueuedNotifyDataHandler {
  void EvQueuedNotifyData(unsigned, const void*, unsigned long) override {}
};

// "h:mm:ss.mmm" in ms.
int TimeTextMs(const std::string& text) {
  int h = 0, m = 0, s = 0, ms = 0;
  // All four numbers must be read, otherwise -1 comes back, which lies far outside the test's
  // tolerance. "0:00:03.000" gives 3000. The last part is taken as whole milliseconds, so it needs
  // its three digits.
  return std::sscanf(text.c_str(), "%d:%d:%d.%d", &h, &m, &s, &ms) == 4 ? ((h * 60 + m) * 60 + s) * 1000 + ms : -1;
}

// A file made by ffmpeg, imported as the program does: its rows agree with ffprobe.
TEST_F(ClipPropertiesTest, AnImportedFilesRowsAgreeWithFfprobe) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg") && qmtest::RequireTool("ffprobe"));
  // Declared before the engine and so destroyed after it, which keeps the cache folder in place
  // for as long as the engine exists.
  qmtest::TempDir dir;
  const std::string path = dir.file("Harbour.mp4");
  ASSERT_TRUE(mediatest::MakeMedia(
      path, mediatest::Join({mediatest::Pattern("640x360", "25", 3), {"-c:v", "libx264", "-pix_fmt", "yuv420p"}})));
  std::filesystem::create_directories(dir.file("cache"));
  NoReceiver receiver;
  QMEngine engine(receiver, {}, dir.file("cache").c_str(), dir.file("cache/index").c_str());
  QMProcessAddMediaFile data(project, engine, path.c_str(), 0, 0, 0);
  LProcessInterfaceVoid quiet;
  // The import has to complete before lastType and lastAdded are read from data.
  ASSERT_EQ(Process(quiet, data), kLProcessCompleted);
  ASSERT_EQ(data.lastType, kQMClipVideo);
  std::string file, duration, dimensions;
  std::vector<std::string> shown;
  // Takes the place of the real file manager request and records the address it would have been
  // given. It refers to shown, so it is removed again once the dialog has closed.
  ui::test::SetShowItemsCall([&shown](const std::string& uri) {
    shown.push_back(uri);
    return true;
  });
  // The step ends with Cancel, hence the false answer.
  EXPECT_FALSE(Run(data.lastAdded, [&](Dialog& d) {
    char text[4096] = {};
    d.GetStaticText(Dialog::kFile, text, sizeof text);
    file = text;
    duration = Cell(d, 0, 1);
    dimensions = Dimensions(d);
    ClickControl(d, Dialog::kShow);
    ClickControl(d, kLCommandCancel);
  }));
  ui::test::SetShowItemsCall(nullptr);
  EXPECT_EQ(file, path);
  EXPECT_EQ(shown, std::vector<std::string>{"file://" + path}) << "Show reveals the file";
  EXPECT_EQ(dimensions, mediatest::ProbeStream(path, "v:0", "width") + " x " +
                            mediatest::ProbeStream(path, "v:0", "height"));
  const double probed = std::atof(mediatest::ProbeStream(path, "v:0", "duration").c_str()) * 1000;
  // The tolerance of 40 ms is one frame at 25 frames a second.
  EXPECT_NEAR(TimeTextMs(duration), probed, 40) << duration;
}

}  // namespace
