// The subtitles editor offscreen over a real project: a sequence with a 10-second blank clip
// and two subtitles, the later one with a style of its own. Each test runs the editor
// modally and drives it from inside its run as the user would, then looks at what it hands
// back and at the project it was made from.
#include "ui/subtitles_dialog.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/engine_source_services.h"
#include "llib/gui/mac_bubble_tip.h"
#include "project/project.h"
#include "project/project_test_support.h"
#include "project/sequence.h"
#include "project/subtitle_clip.h"
#include "project/subtitle_track.h"
#include "project/track.h"
#include "testsupport/test_support.h"
#include "ui/clip_preview_cached.h"
#include "ui/subtitle_file_details_dialog.h"
#include "ui/test_dialog_support.h"
// After the library's headers: Qt's "slots" would otherwise stand for nothing in them.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include "export/test_alert.h"
#include "llib/gui/test_control_window.h"

namespace {

namespace ui = platform::ui;
using D = QMSubtitlesDialog;

// The editor with the colour picker answered by the test.
class Editor : public QMSubtitlesDialog {
public:
  using QMSubtitlesDialog::QMSubtitlesDialog;
  // Answers in place of the colour dialog: it hands back picked and reports a choice made, while
  // picks counts how often the editor asked.
  bool PickColour(LGuiColor& colour) override {
    ++picks;
    colour = picked;
    return true;
  }
  LGuiColor picked;
  int picks = 0;
};

// Turns the track's content from 0 to end into one string, so that two tracks can be compared, or
// searched for a text, without going through their clips.
std::string TrackState(const QMSubtitleTrack& track, const QMProject& project, int end) {
  QMClipState state;
  track.GetState(state, project, 0, end, true);
  return state.text.GetString();
}

// The lines a shell command writes.
std::vector<std::string> CommandLines(const std::string& command) {
  std::vector<std::string> lines;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return lines;
  char line[4096];
  // A read takes at most 4095 characters, so a longer line would come back as several entries.
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    std::string text = line;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    lines.push_back(text);
  }
  ::pclose(pipe);
  return lines;
}

// The editor's menu bar item by item: "Menu: text id", "Menu: -" for a separator, a check
// mark as " [x]".
std::vector<std::string> MenuListing(ui::Menu* bar) {
  std::vector<std::string> lines;
  // Items are counted from 1, in the bar as well as in its menus. A null bar gives an empty
  // listing.
  for (int m = 1; bar != nullptr && m <= bar->GetItemCount(); ++m) {
    const ui::Menu* menu = bar->GetItemSubmenu(m);
    if (menu == nullptr) continue;
    for (int i = 1; i <= menu->GetItemCount(); ++i) {
      std::string line = bar->GetItemText(m) + ": ";
      if (menu->IsSeparator(i)) {
        line += "-";
      } else {
        line += menu->GetItemText(i) + " " + std::to_string(menu->GetItemCommand(i));
        if (menu->GetItemMark(i) != ui::MenuMark::kNone) line += " [x]";
      }
      lines.push_back(line);
    }
  }
  return lines;
}

// Null when the window has no menu bar, which the callers check.
QMenuBar* BarOf(QMSubtitlesDialog& d) {
  return ui::NativeWidget(d.GetWindowRef())->findChild<QMenuBar*>();
}

// The item of the bar's menu as the user sees it with the menu open; null when there is none.
QAction* ShownItem(QMSubtitlesDialog& d, const QString& title, const QString& text) {
  QMenuBar* bar = BarOf(d);
  if (bar == nullptr) return nullptr;
  for (QAction* entry : bar->actions()) {
    QMenu* menu = entry->menu();
    if (menu == nullptr || entry->text() != title) continue;
    if (!menu->isVisible()) {
      // Qt emits aboutToShow when a menu pops up, so states that are refreshed on opening are
      // current by the time the items are read. The menu stays open for the caller to hide.
      menu->popup(QPoint(0, 0));
      ui::test::RunMainLoopUntil([&] { return menu->isVisible(); }, 5000);
    }
    // Qt displays what follows a tab in an item's text as its shortcut, so the comparison takes
    // just the part before the tab.
    for (QAction* item : menu->actions())
      if (item->text().section('\t', 0, 0) == text) return item;
  }
  return nullptr;
}

// Whether the item is enabled in the open menu, which is closed again.
bool ShownEnabled(QMSubtitlesDialog& d, const QString& title, const QString& text) {
  QAction* item = ShownItem(d, title, text);
  const bool enabled = item != nullptr && item->isEnabled();
  // The item's parent is its menu. Hiding it makes the next ShownItem call pop it up again instead
  // of reading a menu that was left open.
  if (item != nullptr) qobject_cast<QMenu*>(item->parent())->hide();
  return enabled;
}

// Chooses the item as the user would; false when it is missing or disabled.
bool Choose(QMSubtitlesDialog& d, const QString& title, const QString& text) {
  QAction* item = ShownItem(d, title, text);
  if (item == nullptr || !item->isEnabled()) return false;
  // The menu is fetched before the command runs, so hiding it afterwards does not depend on the
  // item.
  QMenu* menu = qobject_cast<QMenu*>(item->parent());
  item->trigger();
  menu->hide();
  // Work that the command queued is done before the caller looks at the result.
  ui::test::RunPendingEvents();
  return true;
}

// Google Test builds a new fixture for each test, so a project changed by one test does not reach
// the next. Rows and SelectRows are meant for a step inside Run, while the editor's list exists;
// RealState reads the project itself, whatever the editor's working copy holds.
class SubtitlesDialogTest : public qmtest::ModalWindowTest {
protected:
  void SetUp() override {
    qmtest::ModalWindowTest::SetUp();
    // Set before an editor opens its preview, so that SDL takes its dummy driver and the tests
    // need no sound device.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(host_.Open(1200, 800));
    QMSequence& sequence = *project_.GetSequence();
    sequence.SetName("Holiday");
    const uint32_t track = sequence.GetTrackAtIndex(0, kQMTrackVideo, true);
    // Ten seconds of blank video give the sequence its length, so the preview positions 5000 and
    // 7000 used below lie inside it.
    qmtest::PlaceBlank(project_, sequence, track, 0, 10000);
    sequence.UpdateDuration(true);
    qmtest::AddSubtitle(sequence, 1000, 2500, 2, "First", false);
    qmtest::AddSubtitle(sequence, 4000, 6000, 0, "Second\r\nline", true);
    QMSubtitleClip* last = nullptr;
    // Ends on the last clip of the track, the subtitle added second.
    for (QMSubtitleClip& clip : sequence.subtitleTrack.clips) last = &clip;
    QMSubtitleClip& later = *last;
    // Three different numbers, so a test that expects them on a new subtitle also notices if two
    // fields were mixed up.
    later.settings.heightPercent = 30;
    later.horizontalMargin = 7;
    later.verticalMargin = 9;
    laterHandle_ = later.handle;
  }
  void TearDown() override {
    // The host window goes before the base class cleans up, the reverse of the order in SetUp.
    host_.DestroyCommon();
    qmtest::ModalWindowTest::TearDown();
  }
  // Runs the editor; step looks at it once its start-up timers ran and closes it.
  bool Run(QMSubtitlesDialog& dialog, std::function<void(QMSubtitlesDialog&)> step) {
    qmtest::ModalWatchdog watchdog(dialog, 60000);
    // Open does not return until the dialog closes, so the step has to be queued first. The
    // lambdas capture by reference, which works because this frame lives on until the step has
    // closed the editor.
    qmtest::Later([&] { QTimer::singleShot(400, [&] { step(dialog); }); });
    // True after OK and false after Cancel or Escape, which the tests check as the value of Run.
    return dialog.Open(host_.GetWindowRef());
  }
  // The texts of one column from the top row down, as the list shows them: column 0 is the start,
  // 1 the end and 2 the text.
  static std::vector<std::string> Rows(QMSubtitlesDialog& d, int column) {
    std::vector<std::string> rows;
    for (int row = 0; row < d.LVGetCount(D::kList); ++row) {
      std::string text;
      d.LVGetColumnString(D::kList, row, column, text);
      rows.push_back(text);
    }
    return rows;
  }
  // Replaces the selection; an empty vector leaves no row selected. SelectionChanged is called by
  // hand so that the text box, the current clip and the enabled commands match the rows before the
  // next statement runs.
  static void SelectRows(QMSubtitlesDialog& d, std::vector<int> rows) {
    d.LVSelectNone(D::kList);
    for (int row : rows) d.LVSetSel(D::kList, row, true);
    d.SelectionChanged();
  }
  // Taken before and after a run, it shows whether anything the editor did reached the project.
  std::string RealState() {
    QMSequence& sequence = *project_.GetSequence();
    return TrackState(sequence.subtitleTrack, project_, sequence.GetMaxDuration(false));
  }

  qmtest::TempDir dir_;
  QMProject project_{true};
  QMEngineSourceServices services_;
  qmtest::RecordingWindow host_;
  uint32_t laterHandle_ = 0;
};

TEST_F(SubtitlesDialogTest, TypingWithoutASelectionMakesANewSubtitleAndTypingAgainEditsIt) {
  Editor dialog(project_, services_, nullptr, nullptr);
  std::string caption;
  std::vector<std::string> texts;
  int countAfterFirst = 0, countAfterSecond = 0, countAfterTwoSelected = 0;
  uint32_t made = 0;
  int start = -1, duration = -1, height = 0, hMargin = -1, vMargin = -1, vertical = -1;
  std::string madeText;
  const bool applied = Run(dialog, [&](QMSubtitlesDialog& d) {
    char c[300] = {};
    d.GetCaption(c, sizeof c);
    caption = c;
    SelectRows(d, {});
    d.GetPreview()->SetPosition(5000);
    // The last argument says whether the typing replaces the old text. With false it continues
    // after it, so "Hi" followed by "!" becomes "Hi!" in the same subtitle.
    qmtest::TypeInto(d, D::kText, "Hi", false);
    countAfterFirst = d.LVGetCount(D::kList);
    made = d.GetCurrentClip();
    qmtest::TypeInto(d, D::kText, "!", false);
    countAfterSecond = d.LVGetCount(D::kList);
    // The values are copied out here, before the edits below, so the checks after the run do not
    // depend on this pointer.
    if (const QMSubtitleClip* clip = d.GetSubtitleTrack()->GetClip(made)) {
      start = clip->startOffset, duration = clip->GetMaxDuration(false);
      height = clip->settings.heightPercent, vertical = clip->settings.verticalAlign;
      hMargin = clip->horizontalMargin, vMargin = clip->verticalMargin;
      madeText = clip->settings.text.GetString();
    }
    texts = Rows(d, 2);
    // Two rows selected: typing makes another subtitle instead of changing either.
    SelectRows(d, {0, 1});
    qmtest::TypeInto(d, D::kText, "X", false);
    countAfterTwoSelected = d.LVGetCount(D::kList);
    qmtest::ClickControl(d, kLCommandOk);
  });
  EXPECT_TRUE(applied);
  EXPECT_EQ(caption, "Subtitles - Holiday");
  EXPECT_EQ(countAfterFirst, 3);
  EXPECT_EQ(countAfterSecond, 3) << "typing again edits the same subtitle";
  EXPECT_EQ(countAfterTwoSelected, 4);
  EXPECT_EQ(madeText, "Hi!");
  EXPECT_EQ(start, 5001) << "just after the preview's position";
  EXPECT_EQ(duration, 3000);
  // Styled like the list's last row (the later subtitle), margins and all.
  EXPECT_EQ(height, 30);
  EXPECT_EQ(vertical, 0);
  EXPECT_EQ(hMargin, 7);
  EXPECT_EQ(vMargin, 9);
  // The new start of 5001 comes after 1000 and 4000, which makes the new subtitle the third row.
  // The line break stored in the second one appears as a space in the list.
  EXPECT_EQ(texts, (std::vector<std::string>{"First", "Second line", "Hi!"})) << "sorted by start";
  EXPECT_TRUE(dialog.IsSubtitlesTrackChanged());
}

// The first run makes a subtitle and empties it again, the second changes a text. The change flag
// must follow the resulting content and not the fact that something was edited: it is false after
// the first run although the list had been touched.
TEST_F(SubtitlesDialogTest, ApplyDropsEmptySubtitlesAndTheCallerCopiesOnlyARealChange) {
  const std::string before = RealState();
  {
    Editor dialog(project_, services_, nullptr, nullptr);
    EXPECT_TRUE(Run(dialog, [&](QMSubtitlesDialog& d) {
      SelectRows(d, {});
      d.GetPreview()->SetPosition(7000);
      qmtest::TypeInto(d, D::kText, "gone", false);
      // Empty text with replacement types nothing but leaves the old text selected, so the
      // Backspace that follows deletes all of it.
      qmtest::TypeInto(d, D::kText, "", true);
      QTest::keyClick(qmtest::ControlWidget(d, D::kText), Qt::Key_Backspace);
      ui::test::RunPendingEvents();
      qmtest::ClickControl(d, kLCommandOk);
    }));
    EXPECT_FALSE(dialog.IsSubtitlesTrackChanged()) << "the emptied subtitle was dropped";
    EXPECT_EQ(dialog.GetSubtitleTrack()->clips.GetCount(), 2u);
  }
  EXPECT_EQ(RealState(), before);

  Editor dialog(project_, services_, nullptr, nullptr);
  EXPECT_TRUE(Run(dialog, [&](QMSubtitlesDialog& d) {
    SelectRows(d, {0});
    qmtest::TypeInto(d, D::kText, "Changed", true);
    qmtest::ClickControl(d, kLCommandOk);
  }));
  ASSERT_TRUE(dialog.IsSubtitlesTrackChanged());
  // What the main window does with it: the track copied into the real sequence.
  QMSequence& real = *project_.GetSequence();
  real.subtitleTrack.CopyFrom(*dialog.GetSubtitleTrack());
  const QMSequence& working = *dialog.GetWorkingSequence();
  // Each state is taken with its own project and up to its own sequence's length. Equal strings
  // mean that the copy lost nothing, and the two checks below rule out that both simply stayed as
  // they were.
  EXPECT_EQ(RealState(), TrackState(working.subtitleTrack, dialog.GetWorkingProject(), working.GetMaxDuration(false)));
  EXPECT_NE(RealState(), before);
  EXPECT_NE(RealState().find("Changed"), std::string::npos);
}

// "B", "I" and "U" each show the style they give.
TEST_F(SubtitlesDialogTest, TheStyleButtonsAreDrawnInTheirStyles) {
  Editor dialog(project_, services_, nullptr, nullptr);
  std::vector<std::string> styles;
  Run(dialog, [&](QMSubtitlesDialog& d) {
    for (int id : {int(D::kBold), int(D::kItalic), int(D::kUnderline)}) {
      // The flags are read from the native widget and joined, so a button with two styles would
      // give "bolditalic" and fail.
      const QFont font = ui::NativeWidget(d.FindControlHandle(id))->font();
      styles.push_back(std::string(font.bold() ? "bold" : "") + (font.italic() ? "italic" : "") +
                       (font.underline() ? "underline" : ""));
    }
    qmtest::ClickControl(d, kLCommandCancel);
  });
  EXPECT_EQ(styles, (std::vector<std::string>{"bold", "italic", "underline"}));
}

// The number of undo steps is the distance the working project's current index moves during an
// action. The colour actions must leave the index alone and still change the clip, which the
// picker's count and the red value show.
TEST_F(SubtitlesDialogTest, StyleChangesAreUndoStepsButColoursAreNot) {
  Editor dialog(project_, services_, nullptr, nullptr);
  // The picker's channels run to 0xFFFF, while the clip's colour is read back on a scale to 255:
  // full red goes in as 0xFFFF and is expected as 255.
  dialog.picked.red = 0xFFFF, dialog.picked.green = 0, dialog.picked.blue = 0;
  struct Step {
    const char* what;
    std::function<void(QMSubtitlesDialog&)> act;
    int steps;
  };
  std::vector<std::pair<std::string, int>> seen;
  int pickedColour = -1, size = 0;
  bool undone = false;
  EXPECT_TRUE(Run(dialog, [&](QMSubtitlesDialog& d) {
    SelectRows(d, {0});
    const std::vector<Step> steps = {
        {"bold", [](QMSubtitlesDialog& e) { qmtest::ClickControl(e, D::kBold); }, 1},
        {"outline", [](QMSubtitlesDialog& e) { qmtest::ClickControl(e, D::kShowOutline); }, 1},
        {"background", [](QMSubtitlesDialog& e) { qmtest::ClickControl(e, D::kBackground); }, 1},
        {"alignment", [](QMSubtitlesDialog& e) { qmtest::ClickControl(e, D::kAlignFirst); }, 1},
        {"size", [](QMSubtitlesDialog& e) { qmtest::TypeInto(e, D::kSize + 1, "42"); }, 2},  // "4", "42"
        {"text colour", [](QMSubtitlesDialog& e) { e.EvColorPickerClicked(e.GetSwatch(D::kTextColor)); }, 0},
        {"outline colour", [](QMSubtitlesDialog& e) { e.EvColorPickerClicked(e.GetSwatch(D::kOutlineColor)); }, 0},
    };
    for (const Step& step : steps) {
      const uint32_t before = d.GetWorkingProject().GetCurrentIndex();
      step.act(d);
      // Queued notifications run before the index is read again; otherwise a step could be counted
      // for the following action.
      ui::test::RunPendingEvents();
      seen.emplace_back(step.what, int(d.GetWorkingProject().GetCurrentIndex() - before));
    }
    const QMSubtitleClip* clip = d.GetSubtitleTrack()->GetClip(d.GetCurrentClip());
    if (clip != nullptr) {
      pickedColour = clip->settings.textColor.GetRed();
      size = clip->settings.heightPercent;
    }
    // Undo takes back the last step (the size) and shows the size before it.
    d.Command(D::kCmUndo, 0);
    // The clip is looked up again after the undo, since the earlier pointer need not survive it.
    const QMSubtitleClip* back = d.GetSubtitleTrack()->GetClip(d.GetCurrentClip());
    // Typing "42" made two steps, for "4" and for "42", and the colours added none after them. One
    // undo therefore goes back to 4 and not to the size before the typing, and both the clip and
    // the size field have to say so.
    undone = back != nullptr && back->settings.heightPercent == 4 && d.UDGetInt(D::kSize) == 4;
    qmtest::ClickControl(d, kLCommandOk);
  }));
  for (const auto& [what, steps] : seen) {
    const int expected = what == "size" ? 2 : what.find("colour") != std::string::npos ? 0 : 1;
    EXPECT_EQ(steps, expected) << what;
  }
  EXPECT_EQ(dialog.picks, 2);
  EXPECT_EQ(pickedColour, 255);
  EXPECT_EQ(size, 42);
  EXPECT_TRUE(undone);
}

TEST_F(SubtitlesDialogTest, MoveUpNeedsADifferentStartAboveAndSwapsTheStarts) {
  QMSequence& sequence = *project_.GetSequence();
  // Gives the rows the starts 1000, 4000 and 4000. Row 0 has nothing above it, row 1 can swap only
  // with row 0, and row 2 has an equal start above it.
  qmtest::AddSubtitle(sequence, 4000, 5000, 2, "Same start", false);
  Editor dialog(project_, services_, nullptr, nullptr);
  // The Move Up flags start at the opposite of what is expected, so a step that did not run cannot
  // pass.
  bool upOnFirst = true, upOnSecond = false, upOnSameStart = true, downOnSecond = false;
  std::vector<std::string> shows, texts;
  EXPECT_TRUE(Run(dialog, [&](QMSubtitlesDialog& d) {
    // Rows by start: First 1000, then the two starting at 4000.
    SelectRows(d, {0});
    upOnFirst = d.IsCommandEnabled(D::kCmMoveUp);
    SelectRows(d, {1});
    upOnSecond = d.IsCommandEnabled(D::kCmMoveUp);
    downOnSecond = d.IsCommandEnabled(D::kCmMoveDown);
    SelectRows(d, {2});
    upOnSameStart = d.IsCommandEnabled(D::kCmMoveUp);
    SelectRows(d, {1});
    // The selected row takes the start 1000 and "First" takes 4000; the list is then in the new
    // order, which the rows read next show.
    d.Command(D::kCmMoveUp, 0);
    shows = Rows(d, 0);
    texts = Rows(d, 2);
    qmtest::ClickControl(d, kLCommandOk);
  }));
  EXPECT_FALSE(upOnFirst);
  EXPECT_TRUE(upOnSecond);
  EXPECT_FALSE(downOnSecond) << "the row below starts at the same time";
  EXPECT_FALSE(upOnSameStart);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0].substr(0, 6), "Second") << "it now starts at 1000";
  // "First" now shares the start 4000 with the third subtitle and is still expected ahead of it.
  EXPECT_EQ(texts[1], "First");
  EXPECT_NE(shows[0], shows[1]);
}

TEST_F(SubtitlesDialogTest, ASizeOutsideTheRangeShowsTheTipAndAppliesTheUpDownsValue) {
  Editor dialog(project_, services_, nullptr, nullptr);
  std::string tip, title;
  int size = 0;
  EXPECT_TRUE(Run(dialog, [&](QMSubtitlesDialog& d) {
    SelectRows(d, {0});
    // The typing goes into kSize + 1, the text field of the up-down kSize. The value -5 lies below
    // the range of 1 to 100, so the tip appears and the clip ends with the lower limit, 1.
    qmtest::TypeInto(d, D::kSize + 1, "-5");
    // The tip belongs to the open dialog, so its texts are copied before OK closes it.
    if (d.BubbleTipHasActiveBubble()) {
      tip = d.GetBubbleTip().GetBody();
      title = d.GetBubbleTip().GetTitle();
    }
    if (const QMSubtitleClip* clip = d.GetSubtitleTrack()->GetClip(d.GetCurrentClip()))
      size = clip->settings.heightPercent;
    qmtest::ClickControl(d, kLCommandOk);
  }));
  EXPECT_EQ(tip, "Please input font size between 1 and 100.");
  EXPECT_EQ(title, "Invalid Font Size");
  EXPECT_EQ(size, 1);
}

TEST_F(SubtitlesDialogTest, LoadingPicksTheReaderByExtensionAndAFailureLeavesTheList) {
  // Two entries, which is where the count of 2 for "film.txt" comes from; the script below has a
  // single Dialogue line and adds 1.
  const std::string srt = "1\r\n00:00:01,000 --> 00:00:02,000\r\nOne\r\n\r\n2\r\n00:00:03,000 --> 00:00:04,500\r\nTwo\r\n";
  const std::string ssa =
      "[Script Info]\r\nScriptType: v4.00+\r\nPlayResY: 480\r\n\r\n[Events]\r\n"
      "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n"
      "Dialogue: 0,0:00:05.00,0:00:06.00,Default,,0,0,0,,Script line\r\n";
  struct Case {
    const char* name;
    const std::string* content;
    bool loads;
    int added;
  } cases[] = {
      {"film.ass", &ssa, true, 1},
      {"film.txt", &srt, true, 2},   // any other extension: the SRT reader
      {"film.ssa", &srt, false, 0},  // SRT text read as a script: nothing
  };
  for (const Case& c : cases) {
    const std::string path = dir_.file(c.name);
    ASSERT_TRUE(qmtest::WriteFile(path, *c.content));
    // No case copies its result into the project, so each new editor starts from the same two
    // subtitles.
    Editor dialog(project_, services_, nullptr, nullptr);
    qmtest::AlertView question, answer;
    int rowsAfter = 0;
    // Begins as the wrong answer, so the check fails if the step does not get as far as loading.
    bool loaded = !c.loads;
    EXPECT_TRUE(Run(dialog, [&](QMSubtitlesDialog& d) {
      // LoadFromPath waits on its alerts, so the answers must be queued before the call. The
      // second one is queued from within the first, so that it meets the message that follows the
      // question.
      qmtest::Later([&] {
        qmtest::AnswerAlert(3, question, d.GetWindowRef());  // "Add"
        qmtest::Later([&] { qmtest::AnswerAlert(1, answer, d.GetWindowRef()); });
      });
      loaded = d.LoadFromPath(path.c_str());
      rowsAfter = d.LVGetCount(D::kList);
      qmtest::ClickControl(d, kLCommandOk);
    }));
    EXPECT_EQ(loaded, c.loads) << c.name;
    // "Add" keeps the rows already there: 2 + 2 = 4 for "film.txt", 2 + 1 = 3 for "film.ass", and
    // still 2 when the reader finds nothing.
    EXPECT_EQ(rowsAfter, 2 + c.added) << c.name;
    EXPECT_EQ(question.titles[1], "Remove") << c.name;
    EXPECT_EQ(question.titles[3], "Add") << c.name;
    // The message does not adapt to the number, so a single subtitle gives "1 subtitles
    // successfully loaded."
    const std::string expected = c.loads ? std::to_string(c.added) + " subtitles successfully loaded."
                                         : "Could not open the subtitles file.\n" + path;
    EXPECT_NE(std::find(answer.texts.begin(), answer.texts.end(), expected), answer.texts.end()) << c.name;
    EXPECT_EQ(dialog.IsSubtitlesTrackChanged(), c.loads) << c.name;
  }
}

TEST_F(SubtitlesDialogTest, SavedSRTReadsBackInFFprobeWithTheListsTimes) {
  if (!qmtest::RequireTool("ffprobe")) GTEST_SKIP() << "no ffprobe";
  const std::string path = dir_.file("out.srt");
  Editor dialog(project_, services_, nullptr, nullptr);
  bool saved = false;
  // Nothing changed: Cancel closes without a question.
  EXPECT_FALSE(Run(dialog, [&](QMSubtitlesDialog& d) {
    // The second argument chooses the format: false writes SRT, true writes SSA and asks for the
    // details first.
    saved = d.SaveToPath(path.c_str(), false);
    qmtest::ClickControl(d, kLCommandCancel);
  }));
  ASSERT_TRUE(saved);
  // Each packet comes back as start and duration in seconds, so the subtitle from 4000 to 6000
  // reads "4.000000,2.000000". The path stands in single quotes for the shell and must not contain
  // one itself.
  const std::vector<std::string> packets = CommandLines(
      "ffprobe -v error -show_entries packet=pts_time,duration_time -of csv=p=0 '" + path + "'");
  EXPECT_EQ(packets, (std::vector<std::string>{"1.000000,1.500000", "4.000000,2.000000"}));
}

TEST_F(SubtitlesDialogTest, SavingSSAAsksForTheDetailsFirstAndCancelWritesNothing) {
  const std::string cancelled = dir_.file("cancelled.ssa"), kept = dir_.file("kept.ssa");
  Editor dialog(project_, services_, nullptr, nullptr);
  bool first = true, second = false;
  std::string proposed;
  EXPECT_FALSE(Run(dialog, [&](QMSubtitlesDialog& d) {
    // SaveToPath waits for the details dialog, so its answer is queued beforehand. An ASSERT
    // inside this lambda leaves the lambda alone and not the test.
    qmtest::Later([&] {
      LWindow* details = qmtest::FrontDialog();
      ASSERT_NE(details, nullptr);
      proposed = qmtest::ControlText(*details, QMSubtitleFileDetailsDlg::kTitle);
      qmtest::ClickControl(*details, kLCommandCancel);
    });
    first = d.SaveToPath(cancelled.c_str(), true);
    qmtest::Later([&] {
      LWindow* details = qmtest::FrontDialog();
      ASSERT_NE(details, nullptr);
      // Typing here replaces the proposed title. The spaces around both values are deliberate: the
      // file has to contain them trimmed.
      qmtest::TypeInto(*details, QMSubtitleFileDetailsDlg::kTitle, "  Summer Trip ");
      qmtest::TypeInto(*details, QMSubtitleFileDetailsDlg::kAuthor, " Ann ");
      qmtest::ClickControl(*details, kLCommandOk);
    });
    second = d.SaveToPath(kept.c_str(), true);
    qmtest::ClickControl(d, kLCommandCancel);
  }));
  EXPECT_EQ(proposed, "Holiday") << "the sequence's name is proposed";
  EXPECT_FALSE(first);
  // The shell prints "none" only if the file does not exist, so even an empty file left behind by
  // the cancelled save would fail.
  EXPECT_EQ(CommandLines("test ! -e '" + cancelled + "' && echo none"), std::vector<std::string>{"none"});
  ASSERT_TRUE(second);
  const std::string script = qmtest::ReadFile(kept);
  // The line breaks on both sides tie the search to the whole line; a space left at either end of
  // the title would make it miss.
  EXPECT_NE(script.find("\r\nTitle: Summer Trip\r\n"), std::string::npos);
  EXPECT_NE(script.find("\r\nOriginal Script: Ann\r\n"), std::string::npos);
}

TEST_F(SubtitlesDialogTest, EscapeAsksOnlyAfterAChangeAndTheProjectStaysAsItWas) {
  const std::string before = RealState();
  {
    Editor unchanged(project_, services_, nullptr, nullptr);
    // No answer is queued here, so the editor has to close without asking.
    EXPECT_FALSE(Run(unchanged, [](QMSubtitlesDialog& d) { qmtest::PressKey(d, Qt::Key_Escape); }));
    EXPECT_TRUE(unchanged.IsCancelled()) << "closed at once";
  }
  qmtest::AlertView asked, discard;
  bool stillOpen = false;
  {
    Editor changed(project_, services_, nullptr, nullptr);
    EXPECT_FALSE(Run(changed, [&](QMSubtitlesDialog& d) {
      SelectRows(d, {0});
      qmtest::TypeInto(d, D::kText, "Other", true);
      d.SetFocus(D::kList);
      // Escape posts the Cancel: the answers come from timers that run inside the questions.
      QTimer::singleShot(300, [&] {
        qmtest::AnswerAlert(2, asked, d.GetWindowRef());  // "Cancel"
        QTimer::singleShot(300, [&] {
          // Read between the two questions: after the first answer the window must still be there
          // and not count as cancelled.
          stillOpen = d.IsWindowValid() && !d.IsCancelled();
          // The answer is queued before the click, because the click leads to the question and the
          // question waits for an answer.
          qmtest::Later([&] { qmtest::AnswerAlert(3, discard, d.GetWindowRef()); });  // "Discard"
          qmtest::ClickControl(d, kLCommandCancel);
        });
      });
      qmtest::PressKey(d, Qt::Key_Escape);
    }));
    EXPECT_TRUE(changed.IsCancelled());
  }
  EXPECT_TRUE(stillOpen);
  EXPECT_NE(std::find(asked.texts.begin(), asked.texts.end(), "You have unsaved changes. Save your changes now?"),
            asked.texts.end());
  EXPECT_EQ(asked.titles[1], "Save");
  EXPECT_EQ(asked.titles[3], "Discard");
  EXPECT_EQ(RealState(), before);
}

// The start and the end are both 8000, so the row comes last and shows the same time in both
// columns. The call to UpdatePreview makes the preview deal with a subtitle that covers no time at
// all.
TEST_F(SubtitlesDialogTest, ASubtitleOfNoLengthIsListedAndSelected) {
  qmtest::AddSubtitle(*project_.GetSequence(), 8000, 8000, 2, "Zero", false);
  Editor dialog(project_, services_, nullptr, nullptr);
  std::vector<std::string> shows, hides;
  std::string text;
  EXPECT_TRUE(Run(dialog, [&](QMSubtitlesDialog& d) {
    SelectRows(d, {2});
    text = qmtest::ControlText(d, D::kText);
    shows = Rows(d, 0);
    hides = Rows(d, 1);
    d.UpdatePreview();
    qmtest::ClickControl(d, kLCommandOk);
  }));
  EXPECT_EQ(text, "Zero");
  ASSERT_EQ(shows.size(), 3u);
  EXPECT_EQ(shows[2], hides[2]);
}

TEST_F(SubtitlesDialogTest, MarginsDeleteAndShowChangeOnlyTheWorkingCopy) {
  Editor dialog(project_, services_, nullptr, nullptr);
  qmtest::AlertView asked;
  bool marginsWhileMiddle = true, marginsOtherwise = false, shownAfter = true;
  std::vector<std::pair<int, int>> margins;
  std::vector<std::string> left;
  std::string selectedAfter;
  EXPECT_TRUE(Run(dialog, [&](QMSubtitlesDialog& d) {
    SelectRows(d, {0, 1});
    // With two rows selected the new margins must reach both clips, so the pair 5 and 6 is
    // expected twice.
    d.EvMarginsChanged(5, 6);
    for (uint32_t handle : d.GetSelectedClips())
      if (const QMSubtitleClip* clip = d.GetSubtitleTrack()->GetClip(handle))
        margins.emplace_back(clip->horizontalMargin, clip->verticalMargin);
    // Read before the click on the middle alignment, which turns the margins off for the same
    // selection.
    marginsOtherwise = d.IsCommandEnabled(D::kMargins);
    qmtest::ClickControl(d, D::kAlignMiddle);
    marginsWhileMiddle = d.IsCommandEnabled(D::kMargins);
    // Show is a toggle and the sequence starts with its subtitles shown, so one command turns them
    // off in the working copy.
    d.Command(D::kCmShow, 0);
    shownAfter = d.GetWorkingSequence()->subtitlesShown;
    // Deleting the first row asks, then selects the row that followed it.
    SelectRows(d, {0});
    // The command asks before it deletes, so the answer has to be waiting; button 1 is "Delete".
    qmtest::Later([&] { qmtest::AnswerAlert(1, asked, d.GetWindowRef()); });  // "Delete"
    d.Command(D::kCmDelete, 0);
    left = Rows(d, 2);
    selectedAfter = qmtest::ControlText(d, D::kText);
    qmtest::ClickControl(d, kLCommandOk);
  }));
  EXPECT_EQ(margins, (std::vector<std::pair<int, int>>{{5, 6}, {5, 6}}));
  EXPECT_TRUE(marginsOtherwise);
  EXPECT_FALSE(marginsWhileMiddle) << "a subtitle in the middle has no margins to adjust";
  EXPECT_FALSE(shownAfter);
  EXPECT_TRUE(project_.GetSequence()->subtitlesShown) << "the toggle stays in the working copy";
  EXPECT_NE(std::find(asked.texts.begin(), asked.texts.end(),
                      "Are you sure that you want to delete the selected subtitles?"),
            asked.texts.end());
  EXPECT_EQ(asked.titles[1], "Delete");
  // The clip stores its line break as "\r\n". The list shows it as a space, and the text box gives
  // it back as "\n".
  EXPECT_EQ(left, std::vector<std::string>{"Second line"});
  EXPECT_EQ(selectedAfter, "Second\nline") << "the text box keeps its lines";
  // OK closes the editor but copies nothing by itself. The project changes only when the caller
  // takes over the track, which this test does not do.
  EXPECT_EQ(project_.GetSequence()->subtitleTrack.clips.GetCount(), 2u) << "nothing reaches the project itself";
}

}  // namespace

namespace {

TEST_F(SubtitlesDialogTest, TheMenuBarHoldsTheEditorsCommandsAboveTheToolbar) {
  Editor dialog(project_, services_, nullptr, nullptr);
  std::vector<std::string> listing;
  QStringList titles;
  // Both start at -1, so a window without a menu bar fails the strict comparison at the end.
  int barBottom = -1, contentTop = -1;
  Run(dialog, [&](QMSubtitlesDialog& d) {
    listing = MenuListing(d.GetMenuBar());
    if (QMenuBar* bar = BarOf(d)) {
      for (QAction* action : bar->actions()) titles << action->text();
      barBottom = bar->geometry().bottom();
      contentTop = ui::NativeWidget(d.GetWindowRef()->GetContentView())->geometry().top();
    }
    qmtest::ClickControl(d, kLCommandCancel);
  });
  const std::string help = std::to_string(kLCommandHelp);
  // Close and the Help menu are not in the editor's own menu table, so the listing also fixes what
  // is added around it. The numbers are command ids, and Show carries its mark because the
  // subtitles start out shown.
  EXPECT_EQ(listing, (std::vector<std::string>{
                         "File: Load SSA or SRT File... 3111",
                         "File: Save SSA File... 3008",
                         "File: Save SRT File... 3009",
                         "File: -",
                         "File: Close 801",
                         "Edit: Add Subtitle 3113",
                         "Edit: Delete Selected Subtitles 3109",
                         "Edit: Move Subtitle Up 3114",
                         "Edit: Move Subtitle Down 3115",
                         "Edit: -",
                         "Edit: Undo 3116",
                         "Edit: Redo 3117",
                         "View: Show 3118 [x]",
                         "Help: Qumara Video Editor Help " + help,
                         "Help: -",
                         "Help: Qumara Home Page 9005",
                         "Help: Technical Support Page 9006",
                         "Help: -",
                         "Help: About Qumara Video Editor Free 9090",
                     }));
  EXPECT_EQ(titles, QStringList({"File", "Edit", "View", "Help"}));
  EXPECT_LT(barBottom, contentTop) << "the bar stands above the window's content";
}

// What the open menus show follows the selection, the list and the undo history, and a
// choice runs the same command as the toolbar.
TEST_F(SubtitlesDialogTest, MenuItemsFollowTheSelectionAndRunTheEditorsCommands) {
  Editor dialog(project_, services_, nullptr, nullptr);
  // Moving needs exactly one selected row with a different start next to it, while deleting needs
  // at least one row. Two selected rows therefore allow Delete but neither move.
  struct Case {
    std::vector<int> rows;
    bool remove, up, down;
  } cases[] = {
      {{}, false, false, false},
      {{0}, true, false, true},
      {{1}, true, true, false},
      {{0, 1}, true, false, false},
  };
  std::vector<std::string> wrong;
  int rowsAfterAdd = 0, rowsAfterUndo = 0, rowsAfterRedo = 0;
  bool undoAtStart = true, undoAfterAdd = false, redoAfterUndo = false, showAfter = true,
       showMarked = true;
  bool saveWithRows = false, saveWhenEmpty = true, showWhenEmpty = true, added = false;
  EXPECT_TRUE(Run(dialog, [&](QMSubtitlesDialog& d) {
    for (const Case& c : cases) {
      SelectRows(d, c.rows);
      const bool seen[] = {ShownEnabled(d, "Edit", "Delete Selected Subtitles"),
                           ShownEnabled(d, "Edit", "Move Subtitle Up"),
                           ShownEnabled(d, "Edit", "Move Subtitle Down")};
      if (seen[0] != c.remove || seen[1] != c.up || seen[2] != c.down)
        wrong.push_back(std::to_string(c.rows.size()) + " rows from " +
                        (c.rows.empty() ? "-" : std::to_string(c.rows[0])));
    }
    // Selecting rows is not an edit, so after all the selections above there must still be nothing
    // to undo.
    undoAtStart = ShownEnabled(d, "Edit", "Undo");
    saveWithRows =
        ShownEnabled(d, "File", "Save SSA File...") && ShownEnabled(d, "File", "Save SRT File...");
    // Add with a subtitle shown empties the text box; what is typed next is a new subtitle.
    SelectRows(d, {0});
    added = Choose(d, "Edit", "Add Subtitle");
    qmtest::TypeInto(d, D::kText, "From the menu", false);
    rowsAfterAdd = d.LVGetCount(D::kList);
    undoAfterAdd = ShownEnabled(d, "Edit", "Undo");
    // A single Undo has to take back the typed text together with the subtitle made for it, from 3
    // rows to 2; Redo then restores both.
    Choose(d, "Edit", "Undo");
    rowsAfterUndo = d.LVGetCount(D::kList);
    redoAfterUndo = ShownEnabled(d, "Edit", "Redo");
    Choose(d, "Edit", "Redo");
    rowsAfterRedo = d.LVGetCount(D::kList);
    Choose(d, "View", "Show");
    showAfter = d.IsShowingSubtitles();
    // The menu is opened again after the toggle, so the mark is read as the user would see it
    // next.
    if (QAction* show = ShownItem(d, "View", "Show")) {
      showMarked = show->isChecked();
      qobject_cast<QMenu*>(show->parent())->hide();
    }
    d.LVSelectAll(D::kList);
    // No answer to a question is queued here, so the call with false has to delete without asking.
    d.CmDelete(false);
    // Joined with "or", so one save item left enabled is enough to fail; with rows in the list,
    // the check above required both.
    saveWhenEmpty =
        ShownEnabled(d, "File", "Save SSA File...") || ShownEnabled(d, "File", "Save SRT File...");
    showWhenEmpty = ShownEnabled(d, "View", "Show");
    qmtest::ClickControl(d, kLCommandOk);
  }));
  EXPECT_EQ(wrong, std::vector<std::string>{})
      << "Delete, Move Up and Move Down for these selections";
  EXPECT_FALSE(undoAtStart);
  EXPECT_TRUE(saveWithRows);
  EXPECT_TRUE(added);
  EXPECT_EQ(rowsAfterAdd, 3);
  EXPECT_TRUE(undoAfterAdd);
  EXPECT_EQ(rowsAfterUndo, 2) << "Undo takes the new subtitle back";
  EXPECT_TRUE(redoAfterUndo);
  EXPECT_EQ(rowsAfterRedo, 3);
  EXPECT_FALSE(showAfter);
  EXPECT_FALSE(showMarked) << "the item shows the state";
  EXPECT_FALSE(saveWhenEmpty);
  EXPECT_FALSE(showWhenEmpty);
}

}  // namespace
