/*
 * Runs the navigation commands on a real project, with fakes in place of the windows. Each fixture
 * holds a host, the commands and a recording navigation host; a test places clips, calls a
 * command, then compares the stored position and region with the log of calls. The log is compared
 * as an ordered list, so a changed order of refreshes fails as well as a missing one. Taking the
 * log empties it, which lets one test check several steps in turn.
 */
#include "app/edit_commands.h"
#include "app/edit_commands_test_support.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "llib/gen/random_number.h"
#include "project/clip_video.h"
#include "project/project_file_verifier.h"
#include "project/project_test_support.h"
#include "testsupport/test_support.h"

namespace {

using qmtest::AddMedia;
using qmtest::Place;

// The timeline control's cursor and the view mode, over the editing tests' views.
class NavigationViews : public qmtest::FakeViews {
public:
  // Returns the control's own cursor, which is separate from the sequence's position. Tests set
  // the two apart to show which one a command starts from.
  int GetTimelinePosition() override { return cursor; }
  bool IsStoryboard() const override { return storyboard; }
  void ZoomIn() override { log.push_back("zoom in"); }
  void ZoomOut() override { log.push_back("zoom out"); }
  int cursor = 0;
  bool storyboard = false;
};

// The timeline control, the sequence window's refreshes, the sequence preview and the
// boxes, noting every call.
class RecordingNavigation : public QMSequenceNavigationHost {
public:
  // The flags become words: both set give "controls scroll zoom", neither gives "controls -".
  void UpdateSequenceTimelineControls(bool scroll, bool zoom) override {
    log.push_back(std::string("controls ") + (scroll ? "scroll" : "-") + (zoom ? " zoom" : ""));
  }
  bool IsZoomInEnabled() override { return zoomInEnabled; }
  void UpdateTimelineNow() override { log.push_back("ruler now"); }
  // An unset bookmark gives false, which stands for no bookmark under the cursor.
  bool GetCurrentBookmark(LTimeLineBookmark& bookmark) override {
    if (!current) return false;
    bookmark.SetName(current->GetName());
    bookmark.position = current->position;
    bookmark.colour = current->colour;
    return true;
  }
  // Changes the name alone, and only if the test set editedName. Otherwise it acts as a box closed
  // without a change.
  void EditCurrentBookmark() override {
    log.push_back("edit box");
    if (current && editedName) current->SetName(editedName->c_str());
  }
  int GetTimelineEnd() override { return timelineEnd; }
  // Notes the region but leaves it as it is, so the regions the tests expect come from the
  // commands and the project code.
  void CorrectViewRegion(int& start, int& end) override {
    log.push_back("correct " + std::to_string(start) + "-" + std::to_string(end));
  }
  void UiUpdateSequence() override { log.push_back("sequence"); }
  void UiUpdateScroll(bool scroll) override { log.push_back(std::string("scroll ") + (scroll ? "true" : "false")); }
  void UpdateViewsNow() override { log.push_back("views now"); }
  void UiUpdateTimelineCursor() override { log.push_back("cursor"); }
  void ShowSequenceTab(uint32_t) override { log.push_back("tab"); }
  bool ScrollToTrackControls(uint32_t) override {
    log.push_back("track shown");
    return true;
  }
  void FocusSequenceWindow() override { log.push_back("focus"); }
  void PreviewSetPosition(int position) override { log.push_back("preview at " + std::to_string(position)); }
  void PreviewSeek() override { log.push_back("preview seek"); }
  bool PreviewIsPlayback() override { return playing; }
  bool PreviewIsScrubbing() override { return scrubbing; }
  void PreviewScrub(int position, int samples) override {
    log.push_back("scrub " + std::to_string(position) + " " + std::to_string(samples));
  }
  bool PreviewGetViewRegion(int& start, int& end) override {
    start = previewStart;
    end = previewEnd;
    return true;
  }
  void PreviewClearMarkRegion() override { log.push_back("preview mark cleared"); }
  bool AskTimelinePosition(int min, int max, const char* rangeMessage, int& position) override {
    // Noted before the cancel check, so a test can read the range and message even when no
    // position is typed.
    asked = std::to_string(min) + ".." + std::to_string(max) + " " + rangeMessage;
    if (!typed) return false;
    position = *typed;
    return true;
  }
  bool AskNewBookmark(std::string& name, LGuiColorRef& colour) override {
    // The proposed colour is kept for cancelled boxes too. On success the colour is not touched,
    // so the bookmark gets the proposed one.
    proposed.push_back(colour);
    if (!newName) return false;
    name = *newName;
    return true;
  }

  std::vector<std::string> Take() {
    std::vector<std::string> taken;
    // Swapping leaves the log empty, so the next expectation sees just the calls made since this
    // one.
    taken.swap(log);
    return taken;
  }

  std::vector<std::string> log;
  bool zoomInEnabled = true, playing = false, scrubbing = false;
  int timelineEnd = 60000, previewStart = 0, previewEnd = 1;
  // An unset value plays the part of a cancelled box.
  std::optional<int> typed;
  std::optional<std::string> newName, editedName;
  std::optional<LTimeLineBookmark> current;
  std::string asked;
  std::vector<LGuiColorRef> proposed;
};

class Host : public qmtest::FakeHost {
public:
  QMSequenceViewsPanel& GetEditViews() override { return navViews; }
  // Keeps the flags of each update and then clears them, so every entry in the list shows what
  // that one call delivered.
  void UpdateViews() override {
    updated.push_back(pending);
    pending = 0;
  }
  NavigationViews navViews;
  std::vector<unsigned> updated;
};

// A project with one sequence, two empty video tracks and one long media clip. The host is
// declared before the commands because they are built on it.
struct Fixture {
  Fixture() {
    QMSequence& s = Sequence();
    // Drops the tracks the sequence came with, so that v1 and v2 are the only ones a search for
    // clip borders meets.
    s.tracks.Clear();
    v1 = s.AddTrack(kQMTrackVideo);
    v2 = s.AddTrack(kQMTrackVideo);
    commands.SetNavigationHost(&navigation);
  }
  // Looked up on every call, because an undo step makes another copy of the project current and a
  // kept reference would still point at the old one.
  QMSequence& Sequence() { return *host.project.GetSequence(); }
  // Each placed clip starts at 0 in the media, whose 100000 ms are longer than any length used
  // here.
  QMTrackClip& Put(uint32_t track, int at, int length) { return Place(Sequence(), media, track, at, 0, length); }
  std::string Region() {
    int start = 0, end = 0;
    Sequence().GetViewRegion(start, end, false);
    return std::to_string(start) + "-" + std::to_string(end);
  }

  Host host;
  QMEditCommands commands{host};
  RecordingNavigation navigation;
  QMClipVideo& media = AddMedia<QMClipVideo>(host.project, 100000, "m.mov");
  uint32_t v1 = 0, v2 = 0;
};

using Log = std::vector<std::string>;

TEST(EditCommandsNavigation, APositionFromThePreviewIsKeptUpToTheSlackAndTheRegionFollows) {
  struct Case {
    intptr_t position;
    int stored;
    std::string region;
    Log calls;
  } cases[] = {
      // Within the region: only the cursor moves.
      {5000, 5000, "1000-9000", {"controls -"}},
      // Past the end: kept up to 299,999 ms past the full length, the region ends there.
      {10000 + 299999, 309999, "301999-309999", {"correct 301999-309999", "controls scroll"}},
      {INT64_C(10) << 40, 309999, "301999-309999", {"correct 301999-309999", "controls scroll"}},
      {-40, 0, "0-8000", {"correct 0-8000", "controls scroll"}},
  };
  for (const Case& c : cases) {
    // A new fixture for each case, so a stored position or a moved region does not carry over.
    Fixture f;
    f.Put(f.v1, 0, 10000);
    // The region spans 8000 ms, and the expected regions keep that span: 309999 - 8000 = 301999 at
    // the far end, and 0-8000 for the negative time. The huge time is first limited to an int and
    // then to 309999, the same as the case before it.
    f.Sequence().SetViewRegion(1000, 9000, false);
    f.commands.EvSequenceTimelinePositionChanged(c.position);
    EXPECT_EQ(f.Sequence().GetTimelinePosition(), c.stored) << c.position;
    EXPECT_EQ(f.Region(), c.region) << c.position;
    EXPECT_EQ(f.navigation.Take(), c.calls) << c.position;
  }
}

TEST(EditCommandsNavigation, TheTimelinesCursorMovesTheSequenceWhenItIsInView) {
  struct Case {
    int cursor;
    bool scrubbing, playing;
    int stored;
    Log calls;
  } cases[] = {
      {4000, false, false, 4000, {"focus"}},
      {4000, true, false, 4000, {"focus", "scrub 4000 -1"}},
      {4000, true, true, 4000, {"focus"}},
      {25000, false, false, 100, {"focus"}},  // outside the visible region: nothing more
  };
  for (const Case& c : cases) {
    Fixture f;
    f.Put(f.v1, 0, 10000);
    // The starting position of 100 is the marker: if it is still there afterwards, the handler
    // returned before storing anything.
    f.Sequence().SetTimelinePosition(100);
    f.host.navViews.regionStart = 0, f.host.navViews.regionEnd = 20000;
    f.host.navViews.cursor = c.cursor;
    f.navigation.scrubbing = c.scrubbing, f.navigation.playing = c.playing;
    f.commands.EvSequenceTimelinePositionChanged();
    EXPECT_EQ(f.Sequence().GetTimelinePosition(), c.stored) << c.cursor;
    EXPECT_EQ(f.navigation.Take(), c.calls) << c.cursor;
    // A stored cursor brings exactly one update carrying the position flag; the case outside the
    // region brings none.
    EXPECT_EQ(f.host.updated, (c.stored == c.cursor ? std::vector<unsigned>{0x04} : std::vector<unsigned>{}));
  }
}

TEST(EditCommandsNavigation, ZoomCommands) {
  {
    Fixture f;
    f.Put(f.v1, 0, 50);
    // The zoom works from the selection, so the clip has to be selected first.
    f.Sequence().SelectClip(f.Sequence().GetTrack(f.v1)->clips.GetFirst()->handle);
    f.commands.CmSequenceZoomToSelection();
    // A clip of 50 ms does not fill the view by itself; the region comes out wider than the
    // selection.
    EXPECT_EQ(f.Region(), "0-101");
    EXPECT_EQ(f.navigation.Take(), Log{"controls scroll zoom"});
    EXPECT_EQ(f.host.updated, std::vector<unsigned>{0x20});
  }
  {
    Fixture f;
    f.Put(f.v1, 0, 10000);
    f.Put(f.v2, 2000, 30000);
    f.commands.CmSequencePlayerZoomEntire();
    // The second track ends last, at 2000 + 30000 = 32000, and that end sets the region.
    EXPECT_EQ(f.Region(), "0-32000");
    EXPECT_EQ(f.navigation.Take(), (Log{"controls scroll", "sequence"}));
  }
  // Zooming in depends on the host's enabled flag alone. Zooming out is refused when the region
  // already covers the length, as 0-5000 of 5000 does, and when the length is 0.
  struct Case {
    bool in, enabled;
    int start, end, length;
    bool zooms;
  } cases[] = {
      {true, true, 0, 1000, 5000, true},   {true, false, 0, 1000, 5000, false},
      {false, true, 0, 1000, 5000, true},  {false, true, 0, 5000, 5000, false},
      {false, true, 0, 1000, 0, false},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.navigation.zoomInEnabled = c.enabled;
    f.host.navViews.regionStart = c.start, f.host.navViews.regionEnd = c.end, f.host.navViews.length = c.length;
    c.in ? f.commands.CmSequencePlayerZoomIn() : f.commands.CmSequencePlayerZoomOut();
    EXPECT_EQ(f.host.navViews.log, c.zooms ? Log{c.in ? "zoom in" : "zoom out"} : Log{}) << c.in << c.end;
    // A refused zoom must not refresh the scroll bar either.
    EXPECT_EQ(f.navigation.Take(), c.zooms ? Log{"scroll false"} : Log{});
  }
}

TEST(EditCommandsNavigation, BorderStepsAndBoundaryJumpsMoveTheSequencesPosition) {
  Fixture f;
  f.Put(f.v1, 0, 3000);
  // The clips cover 0-3000 and 2000-4000, so the borders are 0, 2000, 3000 and 4000. From 1000 the
  // forward steps go to 2000, 3000 and 4000.
  f.Put(f.v2, 2000, 2000);
  f.Sequence().SetTimelinePosition(1000);
  f.Sequence().SetViewRegion(0, 3000, false);
  // Inside a clip on one track and before a clip on the other: the first border.
  f.commands.CmIterateTimeToClipBorder(1);
  EXPECT_EQ(f.Sequence().GetTimelinePosition(), 2000);
  EXPECT_EQ(f.navigation.Take(), Log{"controls -"});
  // A border out of view brings the region along.
  f.commands.CmIterateTimeToClipBorder(1);
  f.commands.CmIterateTimeToClipBorder(1);
  // The step to 3000 still fits, since the end of the region counts as inside. The step to 4000
  // moves 0-3000 on by 1000.
  EXPECT_EQ(f.Region(), "1000-4000");
  EXPECT_EQ(f.Sequence().GetTimelinePosition(), 4000);
  f.navigation.Take();
  f.commands.CmIterateTimeToClipBorder(1);  // past every clip: nothing
  EXPECT_EQ(f.Sequence().GetTimelinePosition(), 4000);
  EXPECT_EQ(f.navigation.Take(), Log{});
  // Zero counts as backward, so this goes from 4000 to the border at 3000.
  f.commands.CmIterateTimeToClipBorder(0);
  EXPECT_EQ(f.Sequence().GetTimelinePosition(), 3000);

  // The boundary jump starts from the control's cursor and follows like the preview.
  f.host.navViews.cursor = 2500;
  // Leaves the target out of view: from the cursor at 2500 the boundary before it is 2000, and the
  // region of 1000 ms moves to end there.
  f.Sequence().SetViewRegion(0, 1000, false);
  f.commands.CmNavigateToClipBoundary(false);
  EXPECT_EQ(f.Sequence().GetTimelinePosition(), 2000);
  EXPECT_EQ(f.Region(), "1000-2000");
  f.host.navViews.cursor = 4000;
  f.navigation.Take();
  f.commands.CmNavigateToClipBoundary(true);  // at the end already
  EXPECT_EQ(f.navigation.Take(), Log{});
}

TEST(EditCommandsNavigation, ATypedPositionNeedsASequenceWithLength) {
  {
    Fixture f;
    // A position is ready to be typed, so an empty message afterwards proves that the box was
    // never opened.
    f.navigation.typed = 10;
    f.commands.CmSequencePlayerGotoPosition();
    EXPECT_EQ(f.navigation.asked, "");
    EXPECT_EQ(f.navigation.Take(), Log{});
  }
  Fixture f;
  f.Put(f.v1, 0, 65000);
  f.commands.CmSequencePlayerGotoPosition();  // cancelled
  // The length is shown as a time: 65000 ms is one minute and five seconds.
  EXPECT_EQ(f.navigation.asked,
            "0..65000 Timeline position must be between 0 and the length of the sequence (0:01:05.000).");
  EXPECT_EQ(f.Sequence().GetTimelinePosition(), 0);
  f.navigation.typed = 42000;
  f.commands.CmSequencePlayerGotoPosition();
  EXPECT_EQ(f.Sequence().GetTimelinePosition(), 42000);
  // The order matters here: the preview must be given its position before it is told to seek.
  EXPECT_EQ(f.navigation.Take(), (Log{"controls scroll", "scroll true", "preview at 42000", "preview seek"}));
}

TEST(EditCommandsNavigation, BookmarkJumps) {
  Fixture f;
  f.Put(f.v1, 0, 10000);
  QMSequence& s = f.Sequence();
  s.AddBookmark("late", 8000, LGuiColorRef());
  // Added second but listed first, so the menu's index 0 is "early" at 2000 and index 1 is "late"
  // at 8000.
  s.AddBookmark("early", 2000, LGuiColorRef());
  s.SetViewRegion(0, 10000, false);
  f.host.navViews.cursor = 8000;  // at the last one
  const uint32_t steps = f.host.project.GetUndoRedoCount();
  // A bookmark at the cursor does not count as the next one. Nothing lies after 8000, so the
  // position stays 0.
  f.commands.CmSequenceBookmarkNext();
  EXPECT_EQ(s.GetTimelinePosition(), 0);
  EXPECT_EQ(f.navigation.Take(), Log{});
  // Searches back from the control's cursor at 8000, not from the sequence's position of 0, and
  // finds 2000.
  f.commands.CmSequenceBookmarkPrev();
  EXPECT_EQ(s.GetTimelinePosition(), 2000);
  EXPECT_EQ(f.navigation.Take(), (Log{"preview at 2000", "controls -", "preview seek"}));
  // The menu's ids count the list in its order (newest first).
  f.commands.EvBookmarksGoto(14001);
  EXPECT_EQ(s.GetTimelinePosition(), 8000);
  // Index 2 is past the two bookmarks, and 13999 lies below the menu's ids; both leave the
  // position at 8000.
  f.commands.EvBookmarksGoto(14002);
  f.commands.EvBookmarksGoto(13999);
  EXPECT_EQ(s.GetTimelinePosition(), 8000);
  // Jumping changes the position but adds no undo step.
  EXPECT_EQ(f.host.project.GetUndoRedoCount(), steps);

  // A sequence without length ignores them.
  Fixture empty;
  empty.Sequence().AddBookmark("b", 5000, LGuiColorRef());
  empty.commands.EvBookmarksGoto(14000);
  EXPECT_EQ(empty.Sequence().GetTimelinePosition(), 0);
  EXPECT_EQ(empty.navigation.Take(), Log{});
}

// Hands out a fixed series and starts again after six. Each new bookmark takes three draws, so the
// first box gets 254, 255 and 256 and the second gets 65535, 0 and 1234567.
int Draw() {
  static int next = 0;
  const int draws[] = {254, 255, 256, 65535, 0, 1234567};
  return draws[next++ % 6];
}

TEST(EditCommandsNavigation, NewBookmarksProposeAColourAndAreUndoSteps) {
  const LRandomNumberSource before = LSetRandomNumberSource(Draw);
  Fixture f;
  f.Put(f.v1, 0, 10000);
  f.Sequence().SetTimelinePosition(3000);
  // With no name set the box counts as cancelled, yet it has already used three draws and noted
  // its proposed colour.
  f.commands.CmSequenceBookmarkAdd();  // cancelled
  f.navigation.newName = "Intro";
  f.commands.CmSequenceBookmarkAdd();
  // Restored before the first ASSERT, which would leave the test on failure and let later tests
  // draw from the fixed series.
  LSetRandomNumberSource(before);
  ASSERT_EQ(f.navigation.proposed.size(), 2u);
  for (const LGuiColorRef& c : f.navigation.proposed) {
    for (uint16_t channel : {c.red, c.green, c.blue}) {
      // Channels are remainders of 255 times 256: always a multiple of 256, at most 254 * 256 =
      // 65024 and so below 65280.
      EXPECT_EQ(channel % 256, 0);
      EXPECT_LT(channel, 65280);
    }
  }
  // Red from the third draw, blue from the first.
  EXPECT_EQ(f.navigation.proposed[0].red, (256 % 255) * 256);
  EXPECT_EQ(f.navigation.proposed[0].blue, 254 * 256);
  // Two boxes were opened but the cancelled one must leave nothing behind.
  ASSERT_EQ(f.Sequence().bookmarks.GetCount(), 1u);
  const LTimeLineBookmark& mark = *f.Sequence().bookmarks.GetFirst();
  EXPECT_STREQ(mark.GetName(), "Intro");
  EXPECT_EQ(mark.position, 3000);
  EXPECT_STREQ(f.host.project.GetUndoName(), "Set Sequence Bookmark");
  EXPECT_EQ(f.navigation.Take(), (Log{"sequence", "ruler now"}));

  // Undone and redone with the rest of the project.
  f.commands.CmUndo();
  EXPECT_EQ(f.Sequence().bookmarks.GetCount(), 0u);
  // The rulers' copies of the bookmarks are renewed.
  EXPECT_EQ(f.navigation.Take(), Log{"sequence"});
  f.commands.CmRedo();
  EXPECT_EQ(f.Sequence().bookmarks.GetCount(), 1u);
  EXPECT_EQ(f.navigation.Take(), Log{"sequence"});

  // The saved project carries the record the file's own verifier accepts.
  LStringLongTemplate<char> text;
  f.host.project.SaveToString(text, false, true);
  qmtest::TempDir folder;
  const std::string path = folder.file("bookmarks.qmj");
  {
    // The inner block closes the stream, so the whole text is on disk before the verifier opens
    // it. Binary mode keeps line ends as they are, which matters for a checksum over the text.
    std::ofstream out(path, std::ios::binary);
    out << text.GetString();
  }
  const std::vector<std::string> verdict = qmtest::VerifyProjectFile(path);
  // Must stop the test when it fails, because the next line reads the first entry.
  ASSERT_FALSE(verdict.empty());
  EXPECT_EQ(verdict[0], "checksum ok");
  std::vector<std::string> bookmarks;
  for (const std::string& line : verdict)
    if (line.rfind("bookmark|", 0) == 0) bookmarks.push_back(line);
  ASSERT_EQ(bookmarks.size(), 1u);
  // The closing bar belongs to the match: without it a position of 30000 would pass as well.
  EXPECT_NE(bookmarks[0].find("name=Intro|position=3000|"), std::string::npos) << bookmarks[0];
}

TEST(EditCommandsNavigation, EditingABookmarkTakesAStepOnlyWhenItChanged) {
  Fixture f;
  f.Put(f.v1, 0, 10000);
  QMSequence& s = f.Sequence();
  // Both bookmarks share position and colour, so the name alone tells them apart when the edited
  // one is looked up.
  s.AddBookmark("same", 4000, LGuiColorRef(10, 20, 30));
  s.AddBookmark("Cut", 4000, LGuiColorRef(10, 20, 30));
  // Returns before the edit box is opened, so not even a refresh is logged.
  f.commands.CmSequenceBookmarkEdit();  // none under the cursor
  EXPECT_EQ(f.navigation.Take(), Log{});

  f.navigation.current.emplace("Cut", 4000, LGuiColorRef(10, 20, 30));
  const uint32_t steps = f.host.project.GetUndoRedoCount();
  // The box opens and closes with the bookmark unchanged. The refreshes still run, but the undo
  // count stays the same.
  f.commands.CmSequenceBookmarkEdit();
  EXPECT_EQ(f.host.project.GetUndoRedoCount(), steps);
  EXPECT_EQ(f.navigation.Take(), (Log{"edit box", "sequence", "ruler now"}));

  f.navigation.editedName = "Chorus";
  // The box now renames its own copy to "Chorus"; the command looks up the old "Cut" in the
  // project and writes the new name there.
  f.commands.CmSequenceBookmarkEdit();
  EXPECT_STREQ(f.host.project.GetUndoName(), "Move Sequence Bookmark");
  std::vector<std::string> names;
  // The undo step made a new copy of the project current.
  for (const LTimeLineBookmark& mark : f.Sequence().bookmarks) names.push_back(mark.GetName());
  // The edited bookmark keeps its place at the front of the list; it is changed where it stands,
  // not added again.
  EXPECT_EQ(names, (std::vector<std::string>{"Chorus", "same"}));

  // Removing takes the first equal one only.
  f.navigation.current.emplace("same", 4000, LGuiColorRef(10, 20, 30));
  f.commands.CmSequenceBookmarkRemove();
  EXPECT_STREQ(f.host.project.GetUndoName(), "Remove Sequence Bookmark");
  ASSERT_EQ(f.Sequence().bookmarks.GetCount(), 1u);
  EXPECT_STREQ(f.Sequence().bookmarks.GetFirst()->GetName(), "Chorus");
  f.commands.CmUndo();
  // Undoing the removal brings "same" back beside "Chorus", so the rename, an earlier step, is
  // still in place.
  EXPECT_EQ(f.Sequence().bookmarks.GetCount(), 2u);
}

TEST(EditCommandsNavigation, RegionsFromTheRulersAndThePan) {
  Fixture f;
  f.Put(f.v1, 0, 60000);
  QMSequence& s = f.Sequence();
  s.SetViewRegion(4000, 6000, false);
  // The preview's ruler: stored, a changed span asks for the zoom refresh.
  f.commands.EvSequenceTimelineViewRegionChanged(intptr_t(1000), intptr_t(3000));
  EXPECT_EQ(f.Region(), "1000-3000");
  EXPECT_EQ(f.navigation.Take(), (Log{"correct 1000-3000", "controls scroll"}));
  f.commands.EvSequenceTimelineViewRegionChanged(intptr_t(0), intptr_t(9000));
  EXPECT_EQ(f.navigation.Take(), (Log{"correct 0-9000", "controls scroll zoom"}));
  // A damaged region is ignored.
  f.commands.EvSequenceTimelineViewRegionChanged(intptr_t(9000), intptr_t(9000));
  EXPECT_EQ(f.Region(), "0-9000");

  // The timeline's own region: narrower than 100 ms keeps 100 ms of the old one.
  f.host.navViews.regionStart = 5000, f.host.navViews.regionEnd = 5040, f.host.navViews.cursor = 5010;
  f.commands.EvSequenceTimelineViewRegionChanged();
  EXPECT_EQ(f.Region(), "4450-4550");
  // The cursor is taken over from the control even though 5010 lies outside the region that was
  // kept.
  EXPECT_EQ(s.GetTimelinePosition(), 5010);

  // Pane 2 is the sequence preview; the clip preview's ruler is not the sequence's.
  f.navigation.previewStart = 7000, f.navigation.previewEnd = 8000;
  // The control's region differs from the preview's on purpose: 7000 in the control afterwards
  // shows that the preview's region was copied into it before the sequence took it.
  f.host.navViews.regionStart = 100, f.host.navViews.regionEnd = 200;
  f.commands.EvClipPreviewTimelineViewRegionChanged(1);
  EXPECT_EQ(f.Region(), "4450-4550");
  f.commands.EvClipPreviewTimelineViewRegionChanged(2);
  EXPECT_EQ(f.host.navViews.regionStart, 7000);
  EXPECT_EQ(f.Region(), "7000-8000");

  f.navigation.Take();
  // The pan stores the region as given, with no "correct" entry in the log, and refreshes the
  // ruler and the views at once.
  f.commands.EvSeqencePan(intptr_t(20000), intptr_t(30000));
  EXPECT_EQ(f.Region(), "20000-30000");
  EXPECT_EQ(f.navigation.Take(), (Log{"controls scroll", "ruler now", "views now"}));

  f.commands.ClearSequenceMarkedRegion();
  EXPECT_EQ(f.navigation.Take(), Log{"preview mark cleared"});
}

TEST(EditCommandsNavigation, AClipsUseChosenFromTheBinsIsSelectedAndShown) {
  Fixture f;
  f.Put(f.v1, 0, 1000);
  // The clip covers 30000-32000, well outside the visible 0-10000, so the jump has to move the
  // region.
  const QMTrackClip& used = f.Put(f.v2, 30000, 2000);
  // Filled beforehand, so that the check for an empty bins selection can show that the jump
  // cleared it.
  f.host.binsSelection = {f.media.handle};
  f.host.navViews.regionStart = 0, f.host.navViews.regionEnd = 10000;
  // Outside the menu's ids, or no clip: nothing.
  f.commands.EvJumpToClipInSequence(12999, f.media.handle);
  f.commands.EvJumpToClipInSequence(13000, 0);
  EXPECT_EQ(f.navigation.Take(), Log{});
  // The places sort by their texts: the one at 0:00:30 comes second.
  f.commands.EvJumpToClipInSequence(13001, f.media.handle);
  EXPECT_EQ(f.Sequence().GetMainSelection(), used.handle);
  EXPECT_TRUE(f.host.binsSelection.empty());
  EXPECT_EQ(f.Sequence().GetTimelinePosition(), 30000);
  // The visible region keeps its span and ends at the clip's end.
  EXPECT_EQ(f.host.navViews.regionStart, 22000);
  // The clip's end at 32000 becomes the right edge, and the span of 10000 puts the left edge at
  // 22000.
  EXPECT_EQ(f.host.navViews.regionEnd, 32000);
  EXPECT_EQ(f.navigation.Take(), (Log{"tab", "track shown", "controls scroll", "preview at 30000", "preview seek", "cursor",
                                       "sequence"}));
  // The media is used in two places, ids 13000 and 13001. This id is within the menu's range but
  // matches neither, so the jump ends before it selects or refreshes anything.
  f.commands.EvJumpToClipInSequence(13002, f.media.handle);  // no such place
  EXPECT_EQ(f.navigation.Take(), Log{});
}

}  // namespace
