/*
 * Tests the clip control panel on its own, under a fake pane that records what the panel sends and
 * answers what it asks. A test calls Make to build pane and panel, opens a clip, then clicks,
 * sends commands or fires timers and compares the recorded commands and messages with an exact
 * list. The panel's surroundings are plain fields of the fake, so a test changes a field and calls
 * EnableControls to have it take effect. User settings, the mouse button state and the RTF codec
 * outlive a single test, which is why small guards and TearDown reset them.
 */
#include "ui/clip_control_panel.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "llib/gui/inter_win_message_handler.h"
#include "llib/gui/mac_bubble_tip.h"
#include "llib/gui/popup_menu.h"
#include "llib/gui/test_menu_lines.h"
#include "llib/gui/rtf_codec.h"
#include "llib/gui/test_control_window.h"
#include "llib/sys/product_usage_counters.h"
#include "llib/sys/settings_store.h"
#include "llib/sys/user_setting_values.h"
#include "platform/ui/input_state.h"
#include "platform/ui/test_gui_application.h"
#include "project/clip_blank.h"
#include "project/clip_image.h"
#include "project/clip_sound.h"
#include "project/clip_text.h"
#include "project/clip_video.h"
#include "project/project.h"
#include "project/project_test_support.h"
#include "project/sequence.h"
#include "project/track.h"
#include "ui/clip_position_settings.h"
#include "ui/test_dialog_support.h"
#include "ui/time_ruler_test_support.h"
#include "ui/video_time_line_control.h"

namespace {

using P = QMClipControlPanel;
// Lay gives the panel this height at each width, and the screenshots shrink the pane to it, so
// both must change together.
constexpr int kPanelHeight = 64;

// A pane that writes down what the panel sends it and answers its queries.
class FakePane : public qmtest::RecordingWindow, public QMClipControlPanelPane, public LInterWinMessageHandler {
public:
  explicit FakePane(int kind) : kind(kind) {}
  LWindow& GetPaneWindow() override { return *this; }
  int GetPreviewInstance() const override { return kind; }
  bool IsPlayback() const override { return playing; }
  bool ArePlaybackSourcesOpen() const override { return open; }
  bool IsReloadingSource() const override { return reloading; }
  LVideoTimeLineControl& GetRuler() override { return ruler; }
  bool CanMoveInPointToCursor() const override { return canIn; }
  bool CanMoveOutPointToCursor() const override { return canOut; }
  // Registers this window for the ids it wants to hear. A test that expects a new id needs it
  // added here first, or its message list stays empty. The three queries 4045, 4084 and 4085
  // belong in the list too, since the panel's enabling depends on their answers.
  void Listen() {
    for (int id : {4020, 4021, 4022, 4023, 4024, 4027, 4034, 4035, 4036, 4045, 4069, 4070, 4073, 4074, 4075, 4076,
                   4084, 4085, 4086, 4087, 4089})
      HandleInterWinMessage(*this, id);
  }
  // Sorts what arrives into three kinds: queries, which are answered and not recorded; messages
  // carrying a pointer, whose content is copied out during the send; and the rest, recorded as
  // they came. A pointer that gets replaced by 1 lets a test write the expected message as plain
  // numbers, such as {4073, 1500, 1}.
  void EvInterWinMessage(int id, intptr_t a, intptr_t b) override {
    // A query passes the address of a bool in a. The matching field's address is picked here, so a
    // field changed by the test is seen at the panel's next question.
    const bool* answer = id == 4045 ? &storyboard : id == 4084 ? &zoomIn : id == 4085 ? &zoomOut : nullptr;
    if (answer != nullptr) {
      *reinterpret_cast<bool*>(a) = *answer;
      // Queries stay out of the recorded messages, so a test comparing the whole list does not
      // depend on how often the panel asks.
      return;
    }
    // The answer of a typed time and the colour are read during the send only.
    if (id >= 4073 && id <= 4076 && b != 0) {
      *reinterpret_cast<bool*>(b) = takesTimes;
      // The address differs from run to run; 1 only says that the sender wanted an answer. A
      // message sent with b as 0 keeps its 0, which is how a test tells the two apart.
      b = 1;
    }
    // The colour comes by address in b and is copied before the sender returns, then b becomes 1
    // in the same way as for the typed times.
    if (id == 4034 && b != 0) {
      colour = *reinterpret_cast<const LGuiColorRef*>(b);
      b = 1;
    }
    // The clip passed in a is read now and only its text is kept. The recorded a remains a raw
    // pointer, so tests compare the id of a 4027 message and look at sentText for the rest.
    if (id == 4027 && a != 0) sentText = reinterpret_cast<const QMClipText*>(a)->formattedText.GetText();
    messages.push_back({id, a, b});
  }
  // The defaulted comparison covers all three members, so whole vectors of messages can be
  // compared, order and count included.
  struct Message {
    int id;
    intptr_t a, b;
    bool operator==(const Message&) const = default;
  };

  // In these tests 1 is the clip pane, 2 the sequence pane and 3 the subtitles pane; 4 appears in
  // the group list test alone. The panel picks its groups, tips and messages by this number.
  int kind;
  bool playing = false, open = true, reloading = false, canIn = true, canOut = true;
  // takesTimes is the pane's answer to a typed time. False makes the pane refuse it, which must
  // leave the panel's edit open.
  bool storyboard = false, zoomIn = true, zoomOut = true, takesTimes = true;
  LGuiColorRef colour;
  std::string sentText;
  LVideoTimeLineControl ruler{true};
  std::vector<Message> messages;
};

// Holds the project, the fake pane and the panel. The panel and pane are built by Make rather than
// SetUp, because the pane kind and width differ by test. The project is declared first and so
// destroyed last, after the panel that was given a reference to it.
class ClipControlPanelTest : public testing::Test {
protected:
  void SetUp() override { platform::ui::test::EnsureGuiApplication(); }
  // The panel goes before the pane it is a child of, and the pending events run before the objects
  // are freed. Clearing the mouse buttons at the end keeps a test that failed while holding one
  // from passing the held state on to the next.
  void TearDown() override {
    if (panel_) panel_->Destroy();
    if (pane_) pane_->DestroyCommon();
    platform::ui::test::RunPendingEvents();
    platform::ui::SetCurrentMouseButtons(0);
  }
  // A shown pane of the kind with the panel under it, width pixels wide.
  P& Make(int kind, int width = 1400) {
    pane_ = std::make_unique<FakePane>(kind);
    // The pane is never narrower than 200 pixels, even when the panel under it is to be laid out
    // narrower. The panel's own width is set later by Lay.
    EXPECT_TRUE(pane_->Open(std::max(width, 200), 120));
    pane_->Listen();
    qmtest::Shape(pane_->ruler, 600, 24, 10000, 0, 5000);
    // The cursor starts at 2000, away from both ends of the ruler, so the buttons for going back
    // and forward can both be enabled. The tests of the ends and of the in and out points move
    // away from this state.
    pane_->ruler.SetPositionNoNotify(2000, false);
    panel_ = std::make_unique<P>(project_);
    panel_->SetParent(*pane_);
    EXPECT_TRUE(panel_->Init(*pane_));
    // Only remembered here: no layout happens until Open or Lay is called, and Open uses this
    // width.
    width_ = width;
    return *panel_;
  }
  // Remembers the width as well as applying it, so a later Open lays the new clip out at the width
  // last used and not at the one given to Make.
  void Lay(int width) {
    width_ = width;
    panel_->MovePixels(0, 0, width, kPanelHeight);
    panel_->RelayoutWindow();
  }
  template <class Kind>
  Kind& Media(int length = 10000) {
    return qmtest::AddMedia<Kind>(project_, length);
  }
  // Opens with force, lays out, and only then empties the recordings. What the panel sends while
  // opening is dropped, so a test's expected lists start at its own first action. A test that
  // wants another order calls OpenClip directly.
  void Open(const QMClip& clip) {
    panel_->OpenClip(clip, true);
    Lay(width_);
    pane_->commands.clear();
    pane_->messages.clear();
  }
  // Ids in layout order, hidden groups, spacers and chevron included.
  std::vector<int> GroupIds() const {
    std::vector<int> ids;
    for (const auto& g : panel_->GetControlGroups()) ids.push_back(g.id);
    return ids;
  }
  // Ids of the groups on show, sorted, without spacers and chevron. Sorting makes it comparable
  // with the order in which groups are culled, which is by id and not by place in the layout.
  std::vector<int> VisibleIds() const {
    std::vector<int> ids;
    for (const auto& g : panel_->GetControlGroups())
      if (g.visible && g.id != kQMGroupSpacer && g.id != kQMGroupChevron) ids.push_back(g.id);
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  // Gives -1 for a group the current clip does not have, so the widths are only meaningful after a
  // clip has been opened and laid out.
  int WidthOf(int id) const {
    for (const auto& g : panel_->GetControlGroups())
      if (g.id == id) return g.table->minWidth;
    return -1;
  }
  std::string Tip(int id) {
    char text[260] = {};
    LWindow::GetToolText(panel_->FindControlHandle(id), text);
    return text;
  }
  bool Enabled(int id) { return panel_->IsControlEnabled(id); }
  // Puts the clip at time 0 on the first video track of a sequence made on the first call and
  // added to the project. Later calls reuse that sequence, and sequence_ stays a plain pointer
  // that the fixture does not delete.
  QMTrackClip& Placed(const QMClip& clip) {
    if (sequence_ == nullptr) project_.AddClip(sequence_ = new QMSequence);
    return qmtest::Place(*sequence_, clip, sequence_->GetTrackAtIndex(0, kQMTrackVideo, false), 0);
  }

  QMProject project_;
  QMSequence* sequence_ = nullptr;
  std::unique_ptr<FakePane> pane_;
  std::unique_ptr<P> panel_;
  int width_ = 1400;
};

// The editor's RTF codec while it lives.
struct RTFCodec {
  // The codec and the font name hook are global, so an object of this type should live only as
  // long as the test needs styled text. The destructor clears both, and tests that follow run
  // without a codec again.
  RTFCodec() { LInstallRTFCodec(); }
  ~RTFCodec() {
    LSetFormattedTextRTFCodec(nullptr);
    LSetFormattedTextFontNameHook(nullptr);
  }
};

// Each row gives the full layout order for one pane and clip. 14 is a spacer and may occur several
// times, 12 is the chevron and ends each row. Placing a video on a track drops group 3 from its
// list, and a sound clip has no group 10.
TEST_F(ClipControlPanelTest, GroupListFollowsThePaneKindAndTheClipType) {
  enum Kind { kVideo, kTrackVideo, kSound, kBlank, kText, kImage, kSequenceClip };
  const struct {
    int pane;
    Kind clip;
    std::vector<int> ids;
  } cases[] = {
      {1, kVideo, {0, 14, 6, 7, 14, 3, 4, 10, 1, 12}},
      {1, kTrackVideo, {0, 14, 6, 7, 14, 4, 10, 1, 12}},
      {1, kSound, {0, 14, 6, 7, 14, 3, 4, 1, 12}},
      {1, kBlank, {0, 14, 9, 11, 14, 3, 10, 1, 12}},
      {1, kText, {0, 14, 2, 11, 14, 3, 10, 1, 12}},
      {1, kImage, {0, 14, 11, 14, 3, 10, 1, 12}},
      {2, kSequenceClip, {0, 14, 8, 14, 5, 10, 12}},
      {3, kVideo, {0, 14, 6, 7, 14, 1, 12}},
      {4, kVideo, {0, 14, 8, 14, 1, 12}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "pane " << c.pane << " clip " << c.clip);
    // 1920 pixels are enough for each of these lists, so nothing is culled and the chevron stays
    // hidden.
    Make(c.pane, 1920);
    const QMClip* clip = nullptr;
    switch (c.clip) {
      case kVideo: clip = &Media<QMClipVideo>(); break;
      case kTrackVideo: clip = &Placed(Media<QMClipVideo>()); break;
      case kSound: clip = &Media<QMClipSound>(); break;
      case kBlank: clip = &Media<QMClipBlank>(); break;
      case kText: clip = &Media<QMClipText>(); break;
      case kImage: clip = &Media<QMClipImage>(); break;
      case kSequenceClip: clip = project_.GetSequence(); break;
    }
    ASSERT_NE(clip, nullptr);
    Open(*clip);
    EXPECT_EQ(GroupIds(), c.ids);
    // The count leaves one entry of the list out: for the first row the list has ten ids and the
    // count is 9.
    EXPECT_EQ(panel_->GetControlGroupCount(), int(c.ids.size()) - 1);
    EXPECT_FALSE(panel_->IsChevronVisible());
    // Make assigns the new pane before the new panel. Taking both down here, panel first, lets the
    // next round start without a panel still attached to a pane being replaced.
    panel_->Destroy();
    pane_->DestroyCommon();
    panel_.reset();
    pane_.reset();
  }
}

TEST_F(ClipControlPanelTest, ANarrowPaneKeepsTheTransportAndWhatFitsInIdOrder) {
  Make(1, 300);
  Open(Media<QMClipVideo>());
  const std::vector<int> visible = VisibleIds();
  ASSERT_FALSE(visible.empty());
  EXPECT_EQ(visible.front(), 0);
  EXPECT_TRUE(panel_->IsChevronVisible());
  // The shown groups are the lowest ids, and the next id would not have fitted.
  const std::vector<int> order{0, 1, 3, 4, 6, 7, 10};
  int used = 0;
  size_t i = 0;
  // Adds up widths until the first id that is not shown. If i then equals the number of visible
  // groups, no group after that gap is visible either, so the shown ones are a run from the lowest
  // id.
  for (; i < order.size() && std::count(visible.begin(), visible.end(), order[i]); ++i) used += WidthOf(order[i]);
  EXPECT_EQ(i, visible.size());
  // A group fits only if the sum stays strictly under the width less the chevron's reserve. The
  // two bounds together pin the cut: the groups shown stay below it, and adding the next would
  // reach or pass it.
  EXPECT_LT(used, 300 - P::kChevronReserve);
  ASSERT_LT(i, order.size());
  EXPECT_GE(used + WidthOf(order[i]), 300 - P::kChevronReserve);
  EXPECT_TRUE(panel_->IsControlVisible(P::kPlay));
  EXPECT_TRUE(panel_->IsControlVisible(P::kChevron));
  EXPECT_FALSE(panel_->IsControlVisible(P::kSnapshot));

  Lay(1920);  // wide again: everything back, no chevron
  EXPECT_FALSE(panel_->IsChevronVisible());
  EXPECT_TRUE(panel_->IsControlVisible(P::kSnapshot));
  EXPECT_FALSE(panel_->IsControlVisible(P::kChevron));
}

// The panel lays the same groups out again at each width: what follows the last space moves
// with the right edge, the transport stays, and a group culled and shown again is placed.
TEST_F(ClipControlPanelTest, ANewWidthWithTheSameGroupsMovesWhatFollowsTheSpaces) {
  Make(1, 1400);
  Open(Media<QMClipVideo>());
  // Reads the left edge in pixels and drops the rest, as only sideways moves matter here.
  auto x = [&](int id) {
    int left = 0, top = 0, w = 0, h = 0;
    panel_->GetControlPixels(id, left, top, w, h);
    return left;
  };
  const std::vector<int> groups = VisibleIds();
  const int play = x(P::kPlay), zoom = x(P::kZoomIn), snapshot = x(P::kSnapshot);
  Lay(1600);
  EXPECT_EQ(VisibleIds(), groups);
  EXPECT_EQ(x(P::kPlay), play);
  // The panel grew from 1400 to 1600, and all 200 pixels went to the spacers before the zoom
  // buttons. The transport stands before the first spacer and therefore does not move.
  EXPECT_EQ(x(P::kZoomIn), zoom + 200);
  Lay(1400);
  EXPECT_EQ(x(P::kZoomIn), zoom);
  // Culling and showing again is the harder case: the snapshot button must come back at its old
  // place, not wherever it was left when it was hidden.
  Lay(300);
  ASSERT_FALSE(panel_->IsControlVisible(P::kSnapshot));
  Lay(1400);
  EXPECT_TRUE(panel_->IsControlVisible(P::kSnapshot));
  EXPECT_EQ(x(P::kSnapshot), snapshot);
  EXPECT_EQ(x(P::kZoomIn), zoom);
  EXPECT_EQ(x(P::kPlay), play);
}

TEST_F(ClipControlPanelTest, HidingOnlyTheInOutLengthBringsNoChevron) {
  Make(3, 1920);  // the subtitles pane: transport, zoom, in/out, in/out length last
  Open(Media<QMClipVideo>());
  // Room for groups 0, 1 and 6 with exactly one pixel to spare under the strict limit. Group 7 has
  // the highest id here and is wider than that pixel, so it is the only one culled. Since it has
  // nothing to offer in the overflow menu, no chevron is due.
  const int width = WidthOf(0) + WidthOf(1) + WidthOf(6) + P::kChevronReserve + 1;
  ASSERT_GT(WidthOf(7), 1);
  Lay(width);
  EXPECT_EQ(VisibleIds(), (std::vector<int>{0, 1, 6}));
  EXPECT_FALSE(panel_->IsChevronVisible());
  EXPECT_FALSE(panel_->IsControlVisible(P::kInOutLength));
}

TEST_F(ClipControlPanelTest, UnderTheMinimumWidthNothingIsLaidOut) {
  Make(1, 1920);
  QMClipVideo& video = Media<QMClipVideo>();
  // Calls OpenClip directly, because Open would first lay the panel out at 1920 pixels and the
  // groups would exist before the narrow layout is tried.
  panel_->OpenClip(video, true);
  Lay(P::kMinimumWidth - 1);
  EXPECT_TRUE(panel_->GetControlGroups().empty());
  for (int id : {P::kPlay, P::kCursorTime, P::kStartTime, P::kZoomIn, P::kChevron})
    EXPECT_FALSE(panel_->IsControlVisible(id)) << id;
  // Growing past the minimum must build the groups for the clip that is already open, without
  // opening it again.
  Lay(P::kMinimumWidth + 600);
  EXPECT_FALSE(panel_->GetControlGroups().empty());
  EXPECT_TRUE(panel_->IsControlVisible(P::kPlay));
}

// A press sends the scrub command at once and arms a timer; each tick sends one step. The release
// sends a step of its own only when no tick came before it, so a quick click moves exactly one
// frame and a long hold gets no extra one at the end.
TEST_F(ClipControlPanelTest, HeldFrameStepRepeatsOnItsTimerAndAClickStepsOnce) {
  Make(1);
  Open(Media<QMClipVideo>());
  for (bool back : {true, false}) {
    SCOPED_TRACE(back);
    const int press = back ? P::kPreviousFrame : P::kNextFrame, release = back ? P::kPreviousFrameUp : P::kNextFrameUp;
    const int scrub = back ? P::kScrubBack : P::kScrubForward, timer = back ? P::kTimerPrevious : P::kTimerNext;
    pane_->commands.clear();
    // Command brings no mouse event with it, so the button state is set by hand to stand for a
    // button held down.
    platform::ui::SetCurrentMouseButtons(platform::ui::kMouseButtonLeftBit);
    panel_->Command(press, 0);
    EXPECT_EQ(pane_->commands, std::vector<int>{scrub});
    EXPECT_TRUE(panel_->IsTimerArmed(timer));
    // The ticks are delivered by hand and no events run in between, which keeps the number of
    // steps exact.
    panel_->EvTimer(timer);  // 500 ms on
    panel_->EvTimer(timer);  // 25 ms more
    EXPECT_EQ(pane_->commands, (std::vector<int>{scrub, press, press}));
    EXPECT_TRUE(panel_->IsTimerArmed(timer));
    platform::ui::SetCurrentMouseButtons(0);
    panel_->Command(release, 0);
    EXPECT_EQ(pane_->commands, (std::vector<int>{scrub, press, press, release}));
    EXPECT_FALSE(panel_->IsTimerArmed(timer));

    pane_->commands.clear();
    panel_->Command(press, 0);
    panel_->Command(release, 0);
    // No tick came between press and release, so the single step here is the release's own, placed
    // before the release command.
    EXPECT_EQ(pane_->commands, (std::vector<int>{scrub, press, release}));
  }
  // The same with the mouse on the button.
  pane_->commands.clear();
  qmtest::ClickControl(*panel_, P::kPreviousFrame);
  platform::ui::test::RunPendingEvents();
  EXPECT_EQ(pane_->commands, (std::vector<int>{P::kScrubBack, P::kPreviousFrame, P::kPreviousFrameUp}));
}

// The same repeat with the real timer. The count is at least three and not exact, because the main
// loop decides how many ticks come before the condition is looked at.
TEST_F(ClipControlPanelTest, HeldButtonRepeatsOnTheMainLoopEvery25Ms) {
  Make(1);
  Open(Media<QMClipVideo>());
  platform::ui::SetCurrentMouseButtons(platform::ui::kMouseButtonLeftBit);
  panel_->Command(P::kNextFrame, 0);
  EXPECT_TRUE(platform::ui::test::RunMainLoopUntil(
      [&] { return std::count(pane_->commands.begin(), pane_->commands.end(), int(P::kNextFrame)) >= 3; }, 5000));
  platform::ui::SetCurrentMouseButtons(0);
  // Counted after the button is let go and before the release command, so the next check shows
  // that a release after ticks adds no step.
  const size_t steps = std::count(pane_->commands.begin(), pane_->commands.end(), int(P::kNextFrame));
  panel_->Command(P::kNextFrameUp, 0);
  EXPECT_EQ(size_t(std::count(pane_->commands.begin(), pane_->commands.end(), int(P::kNextFrame))), steps);
  EXPECT_EQ(pane_->commands.front(), int(P::kScrubForward));
  EXPECT_EQ(pane_->commands.back(), int(P::kNextFrameUp));
}

TEST_F(ClipControlPanelTest, ButtonsAndMessagesReachThePane) {
  Make(1);
  Open(Media<QMClipVideo>());
  // These go on to the pane under the same number. The second table below holds the commands that
  // the panel turns into messages instead.
  for (int id : std::vector<int>{P::kPlay, P::kGoStart, P::kGoEnd, P::kZoomIn, P::kZoomOut, P::kShowAll, P::kPlace, P::kClipSplit,
                 P::kSetStart, P::kSetEnd, 2129, 2132}) {
    pane_->commands.clear();
    panel_->Command(id, 0);
    EXPECT_EQ(pane_->commands, std::vector<int>{id}) << id;
  }
  // The split commands carry a track index in their number: 2203 becomes message 4022 with 2203 -
  // 2200 = 3, and 2250 becomes 4023 with index 0.
  const struct {
    int command;
    FakePane::Message message;
  } sent[] = {
      {P::kSnapshot, {4089, 0, 0}},    {P::kSplit, {4021, 0, 0}},       {P::kSplitSelected, {4024, 0, 0}},
      {P::kTextAttributes, {4070, 0, 0}}, {P::kNextEdge, {4087, 0, 0}}, {P::kPreviousEdge, {4086, 0, 0}},
      {2203, {4022, 3, 0}},            {2250, {4023, 0, 0}},
  };
  for (const auto& s : sent) {
    pane_->messages.clear();
    panel_->Command(s.command, 0);
    EXPECT_EQ(pane_->messages, std::vector<FakePane::Message>{s.message}) << s.command;
  }
}

TEST_F(ClipControlPanelTest, TheSequencePaneSnapshotIsTheSequences) {
  Make(2);
  Open(*project_.GetSequence());
  panel_->Command(P::kSnapshot, 0);
  EXPECT_EQ(pane_->messages, (std::vector<FakePane::Message>{{4020, 0, 0}}));
}

// Each row changes one thing from the working state of the first row and lists only the control
// ids that the change bears on. An id absent from both lists is not checked in that row.
TEST_F(ClipControlPanelTest, EnablingFollowsThePaneAndTheClip) {
  enum Change { kNone, kNoClip, kNotReady, kPlaying, kAtStart, kAtEnd, kOutside, kLocked, kStoryboard, kNoZoomOut,
                kInOutFixed };
  const struct {
    Change change;
    int pane;
    std::vector<int> on, off;
  } cases[] = {
      {kNone, 1, {2020, 2021, 2022, 2025, 2026, 2028, 2029, 2056, 2057, 2062, 2035, 2033, 2051}, {}},
      {kNoClip, 1, {}, {2020, 2021, 2022, 2025, 2056, 2057, 2033}},
      {kNotReady, 1, {}, {2020, 2021, 2022, 2028, 2056, 2035, 2051}},
      {kPlaying, 1, {2020, 2028}, {2021, 2022, 2025, 2026, 2056, 2057, 2062, 2035, 2051}},
      {kAtStart, 1, {2022, 2026}, {2021, 2025}},
      {kAtEnd, 1, {2021, 2025}, {2022, 2026}},
      {kOutside, 1, {2062, 2033}, {2035}},
      {kLocked, 1, {2020, 2056, 2051}, {2057, 2061, 2069, 2062, 2063, 2035, 2033}},
      {kStoryboard, 2, {2020, 2052}, {2028, 2029, 2030}},
      {kNoZoomOut, 2, {2028}, {2029, 2030}},
      {kInOutFixed, 1, {2056, 2069}, {2057, 2061, 2062, 2063}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    Make(c.pane);
    const QMClip* clip = c.pane == 2 ? static_cast<const QMClip*>(project_.GetSequence()) : &Media<QMClipVideo>();
    if (c.change == kLocked) {
      QMTrackClip& placed = Placed(*clip);
      // The lock is set on the track, not on the clip, so the panel has to find the clip's track
      // to know that it may not be edited.
      sequence_->GetTrack(sequence_->GetTrackForClip(placed.handle))->locked = true;
      clip = &placed;
    }
    if (c.change == kOutside) {
      // The ruler's cursor was put at 2000 by Make, so an in point of 3000 leaves it outside the
      // clip's range. The casts are allowed because the object itself was created non-const.
      const_cast<QMClip*>(clip)->SetIn(3000);
      const_cast<QMClip*>(clip)->SetOut(5000);
    }
    // With no clip the panel is left as Init made it, and EnableControls has to cope with having
    // nothing open.
    if (c.change != kNoClip) Open(*clip);
    FakePane& pane = *pane_;
    // The pane's state changes after the clip was opened, so the enabling has to read it afresh in
    // the call below and cannot rely on what it saw while opening.
    pane.open = c.change != kNotReady;
    pane.playing = c.change == kPlaying;
    pane.storyboard = c.change == kStoryboard;
    pane.zoomOut = c.change != kNoZoomOut;
    if (c.change == kAtStart) pane.ruler.SetPositionNoNotify(0, false);
    if (c.change == kAtEnd) pane.ruler.SetPositionNoNotify(pane.ruler.GetEnd(), false);
    // EnableControls is not called in this row: EnableChangingInOut must refresh the buttons by
    // itself.
    if (c.change == kInOutFixed)
      panel_->EnableChangingInOut(false);
    else
      panel_->EnableControls();
    for (int id : c.on) EXPECT_TRUE(Enabled(id)) << id;
    for (int id : c.off) EXPECT_FALSE(Enabled(id)) << id;
    panel_->Destroy();
    pane_->DestroyCommon();
    panel_.reset();
    pane_.reset();
  }
}

TEST_F(ClipControlPanelTest, PlayingTurnsThePlayButtonIntoPause) {
  Make(1);
  Open(Media<QMClipVideo>());
  EXPECT_EQ(Tip(P::kPlay), "Play (Shift+Space)");
  pane_->playing = true;
  panel_->EnableControls();
  EXPECT_EQ(Tip(P::kPlay), "Pause (Shift+Space)");
}

// The key in a tip depends on the pane: Play has Shift+Space in the clip pane, Space in the
// sequence pane and none in the subtitles pane. The wording depends on the clip too, since a sound
// clip is stepped by samples and the subtitles pane speaks of show and hide positions.
TEST_F(ClipControlPanelTest, TipsCarryTheKeysOfThePanesMap) {
  const struct {
    int pane;
    bool sound;
    int id;
    const char* tip;
  } cases[] = {
      {1, false, P::kPlay, "Play (Shift+Space)"},
      {1, false, P::kGoStart, "Go to start (Ctrl+Home)"},
      {1, false, P::kPreviousFrame, "Previous frame (Ctrl+[)"},
      {1, true, P::kPreviousFrame, "Previous sample (Ctrl+[)"},
      {1, true, P::kNextFrame, "Next sample (Ctrl+])"},
      {1, false, P::kSnapshot, "Save current clip frame as a new image clip (Ctrl+Shift+F5)"},
      {1, false, P::kStartTime, "Click to edit Start Time"},
      {2, false, P::kPlay, "Play (Space)"},
      {2, false, P::kSplit, "Split all tracks at the cursor position (L)"},
      {2, false, P::kSnapshot, "Save current sequence frame as a new image clip (Ctrl+Shift+F6)"},
      {2, false, P::kPreviousEdge, "Go to previous clip edge (Shift+Left)"},
      {3, false, P::kStartTime, "Click to edit show position"},
      {3, false, P::kEndTime, "Click to edit hide position"},
      {3, false, P::kSetStart, "Set show position to timeline position"},
      {3, false, P::kSetEnd, "Set hide position to timeline position"},
      {3, false, P::kPlay, "Play"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tip);
    Make(c.pane);
    if (c.sound)
      Open(Media<QMClipSound>());
    else if (c.pane == 2)
      Open(*project_.GetSequence());
    else
      Open(Media<QMClipVideo>());
    EXPECT_EQ(Tip(c.id), c.tip);
    panel_->Destroy();
    pane_->DestroyCommon();
    panel_.reset();
    pane_.reset();
  }
}

TEST_F(ClipControlPanelTest, ClearingTheMeterSilencesEveryConfiguredChannel) {
  Make(2);
  for (int channels : {2, 6}) {
    // The panel is made once for both rounds, so the meter has to take the channel count from the
    // setting when it is cleared and grow from 2 channels to 6.
    ASSERT_TRUE(LUserSettingSet<int>("Settings", "Channels", channels));
    panel_->ClearDBDisplay();
    const auto& levels = panel_->GetLevelMeter().GetLevels();
    ASSERT_EQ(levels.GetChannelCount(), channels);
    for (int c = 0; c < channels; ++c) EXPECT_EQ(levels[c].GetDB(), -127) << c;
  }
  LUserSettingSet<int>("Settings", "Channels", 2);
}

TEST_F(ClipControlPanelTest, TimesOfTheClipAndItsInToOutLength) {
  Make(1);
  QMClipVideo& video = Media<QMClipVideo>(8000);
  video.SetIn(1000);
  video.SetOut(5000);
  Open(video);
  EXPECT_EQ(panel_->GetTimeDisplay(P::kCursorTime).GetPosition(), 1000);
  EXPECT_EQ(panel_->GetTimeDisplay(P::kStartTime).GetPosition(), 1000);
  EXPECT_EQ(panel_->GetTimeDisplay(P::kEndTime).GetPosition(), 5000);
  // The length is out minus in, 5000 - 1000 = 4000. Moving the out point to 7500 below must update
  // it without the clip being opened again: 7500 - 1000 = 6500.
  EXPECT_EQ(panel_->GetTimeDisplay(P::kInOutLength).GetPosition(), 4000);
  panel_->SetOutPosition(7500);
  EXPECT_EQ(panel_->GetTimeDisplay(P::kInOutLength).GetPosition(), 6500);
  char text[260];
  // The display behind this id is a duration control, whose text puts the length in brackets to
  // set it apart from the times beside it.
  static_cast<QMDurationControl&>(panel_->GetTimeDisplay(P::kInOutLength)).GetDurationText(text);
  EXPECT_EQ(text[0], '(');
  EXPECT_EQ(std::string(text).back(), ')');
  panel_->CloseClip();
  EXPECT_EQ(panel_->GetOpenClip(), 0u);
  for (int id : {P::kCursorTime, P::kStartTime, P::kEndTime, P::kDurationTime, P::kInOutLength})
    EXPECT_EQ(panel_->GetTimeDisplay(id).GetPosition(), 0);
  EXPECT_FALSE(panel_->IsControlVisible(P::kPlay));
}

TEST_F(ClipControlPanelTest, ATrackClipWhoseClipIsGoneLeavesThePanelEmpty) {
  Make(1);
  QMClipVideo& video = Media<QMClipVideo>();
  QMTrackClip& placed = Placed(video);
  // The handle is copied before the clip is deleted, as the reference to the video may not be used
  // after that.
  const uint32_t shown = video.handle;
  project_.DeleteClip(shown);
  // The track clip still exists but names a clip the project no longer has. The panel must end up
  // as if nothing were open, even after a layout at full width.
  panel_->OpenClip(placed, true);
  Lay(1400);
  EXPECT_EQ(panel_->GetOpenClip(), 0u);
  EXPECT_TRUE(panel_->GetControlGroups().empty());
  EXPECT_FALSE(panel_->IsControlVisible(P::kPlay));
  // Reopening the same clip without force leaves the enabling working.
  QMClipVideo& other = Media<QMClipVideo>();
  Open(other);
  panel_->OpenClip(other, false);
  pane_->playing = true;
  panel_->EnableControls();
  EXPECT_FALSE(Enabled(P::kPreviousFrame));
}

TEST_F(ClipControlPanelTest, TextAndBlankClipsShowTheirContent) {
  Make(1);
  QMClipText& text = Media<QMClipText>();
  text.SetText("Hello title");
  Open(text);
  EXPECT_TRUE(panel_->IsControlVisible(P::kTextBox));
  EXPECT_EQ(qmtest::ControlText(*panel_, P::kTextBox), "Hello title");
  EXPECT_EQ(panel_->GetActiveTextClip(), &text);
  text.SetText("Changed");
  pane_->commands.clear();
  // The command makes the panel read the clip's text again and is also passed on to the pane,
  // which has its own picture to renew.
  panel_->Command(P::kTextChanged, 0);
  EXPECT_EQ(qmtest::ControlText(*panel_, P::kTextBox), "Changed");
  EXPECT_EQ(pane_->commands, std::vector<int>{P::kTextChanged});

  // With the editor's RTF codec the box shows the text's styles, on its background, aligned as it is.
  RTFCodec codec;
  // In RTF, fs48 counts half points and so means 24 points. The plain text becomes "A bold and red
  // word", where characters 2 to 6 are bold and 11 to 14 take the second colour of the table.
  ASSERT_TRUE(text.SetRichText("{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}}{\\colortbl;\\red255\\green255\\blue255;"
                               "\\red250\\green40\\blue40;}\\f0\\fs48\\cf1 A {\\b bold} and {\\cf2 red} word}"));
  text.settings.alignH = 2;
  text.settings.backgroundColor = LGuiColorRef(0, 0, 64);
  // The alignment and background were written straight into the clip's settings, so the same clip
  // is opened again with force to make the panel read them.
  panel_->OpenClip(text, true);
  EXPECT_EQ(qmtest::ControlText(*panel_, P::kTextBox), "A bold and red word");
  auto select = [&](int start, int end) { panel_->RichEditSetTextSelection(P::kTextBox, start, end); };
  select(2, 6);
  EXPECT_TRUE(panel_->RichEditGetSelectionBold(P::kTextBox));
  EXPECT_EQ(panel_->RichEditGetSelectionFontSize(P::kTextBox), 24);
  // The selection now mixes plain and bold characters, and a mixed selection does not count as
  // bold.
  select(0, 6);
  EXPECT_FALSE(panel_->RichEditGetSelectionBold(P::kTextBox));
  select(11, 14);
  EXPECT_EQ(panel_->RichEditGetSelectionFontColor(P::kTextBox).GetRed(), 250);
  EXPECT_EQ(panel_->RichEditGetSelectionFontColor(P::kTextBox).GetGreen(), 40);
  EXPECT_EQ(panel_->RichEditGetAlignmentX(P::kTextBox), 2);
  EXPECT_TRUE(panel_->IsTextReadOnly(P::kTextBox));
  QPalette::ColorRole base = QPalette::Base;
  EXPECT_EQ(qmtest::ControlWidget(*panel_, P::kTextBox)->palette().color(base), QColor(0, 0, 64));

  QMClipBlank& blank = Media<QMClipBlank>();
  blank.gradient = true;
  LList<QMClipBlankGradientStopColor> stops;
  // More stops than a swatch draws, from top to bottom.
  for (int i = 0; i < 25; ++i)
    stops.AddBottom(new QMClipBlankGradientStopColor(LGuiColorRef(uint8_t(10 * i), 0, 0), (i + 1) / 26.0f));
  // The reds run from 0 to 240 in steps of 10, with positions from 1/26 to 25/26, so each stop can
  // be told by its colour and none sits exactly on an edge.
  blank.SetGradientColors(stops);
  Open(blank);
  EXPECT_FALSE(panel_->IsControlVisible(P::kTextBox));
  EXPECT_EQ(panel_->GetActiveTextClip(), nullptr);
  EXPECT_TRUE(panel_->GetCheck(P::kGradientRadio));
  EXPECT_FALSE(panel_->GetCheck(P::kSolidRadio));
  EXPECT_TRUE(Enabled(P::kGradientPicker));
  EXPECT_FALSE(Enabled(P::kSolidPicker));
  QWidget* swatch = qmtest::ControlWidget(*panel_, P::kGradientPicker);
  ASSERT_NE(swatch, nullptr);
  platform::ui::test::RunPendingEvents();
  const QImage picture = swatch->grab().toImage();
  ASSERT_GT(picture.height(), 4);
  EXPECT_EQ(picture.pixel(picture.width() / 2, 0), qRgb(0, 0, 0));
  // Red 170 is 10 * 17, the stop with index 17. The swatch draws the first 18 stops, and the last
  // of them fills what is left below it.
  EXPECT_EQ(picture.pixel(picture.width() / 2, picture.height() - 1), qRgb(170, 0, 0)) << "the 18th stop's colour";
}

// ---- menus ----

std::vector<std::string> Lines(const LPopupMenu& menu) { return qmtest::MenuLines(menu); }

// Settings a test changes, put back as they were.
class KeptSettings {
public:
  // Reads the values before the test changes them, so the object must be made ahead of the first
  // write. The section and key are kept as pointers, which suits string literals but not text that
  // is freed earlier.
  KeptSettings(std::initializer_list<std::pair<const char*, const char*>> keys) {
    for (auto [section, key] : keys) {
      char text[260] = {};
      const bool had = LUserSettingGetText(section, key, "", text, sizeof text);
      kept_.push_back({section, key, had, text});
    }
  }
  // A key that was not set before is deleted rather than written as an empty string, so code that
  // falls back to a default finds it unset again.
  ~KeptSettings() {
    for (const auto& k : kept_) {
      if (k.had)
        LUserSettingSetString(k.section, k.key, k.value.c_str());
      else
        LUserSettingDeleteItem(k.section, k.key);
    }
  }

private:
  struct Kept {
    const char *section, *key;
    bool had;
    std::string value;
  };
  std::vector<Kept> kept_;
};

TEST_F(ClipControlPanelTest, TheOverflowMenuOffersTheHiddenGroups) {
  KeptSettings kept{{"Snapshots", "Width"}, {"Snapshots", "Height"}};
  LUserSettingSet<int>("Snapshots", "Width", 1920);
  LUserSettingSet<int>("Snapshots", "Height", 1080);
  const std::vector<std::string> snapshot = {
      "Snapshot",           "  4K Ultra HD (3840x2160)", "  HD 1080 (1920x1080) *", "  HD 720 (1280x720)",
      "  Widescreen TV (1024x576)", "  TV NTSC (640x480)", "  TV PAL (768x576)", "  Custom..."};
  // Inserts the snapshot block at a given index: 5 and 4 put it after the place entry and before
  // the zoom entries, 11 puts it at the end of the sequence pane's lines.
  auto withSnapshot = [&](std::vector<std::string> lines, size_t at) {
    lines.insert(lines.begin() + at, snapshot.begin(), snapshot.end());
    return lines;
  };
  // Marks as disabled each line that is not named in the list. The Snapshot title is spared
  // because a submenu's title stays enabled while its entries do not.
  auto off = [](std::vector<std::string> lines, std::initializer_list<std::string> on) {
    for (std::string& l : lines)
      if (std::find(on.begin(), on.end(), l) == on.end() && l != "Snapshot" && l.find("Split") != 0) l += " (off)";
    return lines;
  };
  // Only the transport fits: every other group comes from the menu, in the list's order.
  std::vector<std::string> video = withSnapshot(
      {"Set Start Time to Time", "Set End Time to Time", "Set Start Time to Current Time",
       "Set End Time to Current Time", "Place Clip on Sequence...", "Zoom In", "Zoom Out", "Show Entire Region",
       "Show region between Start and End"},
      5);
  const struct {
    int pane;
    bool blank, playing;
    std::vector<std::string> lines;
  } cases[] = {
      {1, false, false, video},
      {1, false, true, off(video, {"Zoom In", "Zoom Out", "Show Entire Region", "Show region between Start and End"})},
      {1, true, false,
       withSnapshot({"Change Solid Color (off)", "Change Gradient Color", "Duration", "Place Clip on Sequence...",
                     "Zoom In", "Zoom Out", "Show Entire Region", "Show region between Start and End"},
                    4)},
      {2, false, false,
       withSnapshot({"Set Current Point to Time", "Split", "  Split Selected Clip(s) [Shift+L] (off)",
                     "  Split All Tracks [L]", "  Split All Video Tracks [J]", "  Split All Audio Tracks [K]", "  -",
                     "  Video Tracks", "    Split Video Track 1", "  Audio Tracks", "    Split Audio Track 1"},
                   11)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "pane " << c.pane << (c.blank ? " blank" : "") << (c.playing ? " playing" : ""));
    Make(c.pane, 1920);
    if (c.pane == 2) {
      Open(*project_.GetSequence());
    } else if (c.blank) {
      QMClipBlank& blank = Media<QMClipBlank>();
      blank.gradient = true;
      Open(blank);
    } else {
      Open(Media<QMClipVideo>(20000));
    }
    // Leaves room for the transport with two pixels to spare, so each other group is hidden and
    // has to appear in the menu.
    Lay(WidthOf(0) + P::kChevronReserve + 2);
    ASSERT_TRUE(panel_->IsChevronVisible());
    pane_->playing = c.playing;
    // The pane's state was changed after the layout, so the panel is told before the menu is asked
    // for; the menu entries follow the same enabling as the buttons.
    panel_->EnableControls();
    EXPECT_EQ(Lines(*panel_->GetChevronMenu()), c.lines);
    panel_->Destroy();
    pane_->DestroyCommon();
    panel_.reset();
    pane_.reset();
  }
}

TEST_F(ClipControlPanelTest, AHiddenTimeDisplayAsksThePaneAndAShownOneOpensTheEdit) {
  Make(1);
  Open(Media<QMClipVideo>());
  Lay(WidthOf(0) + P::kChevronReserve + 2);
  ASSERT_FALSE(panel_->IsControlVisible(P::kStartTime));
  panel_->Command(P::kStartTime, 0);  // "Set Start Time to Time" from the overflow menu
  // A time of -1 says that none was typed, and b is 0 because no answer is awaited: asking for the
  // time is left to the pane. The panel opens no edit, as there is no visible display to put it
  // over.
  EXPECT_EQ(pane_->messages, (std::vector<FakePane::Message>{{4073, -1, 0}}));
  EXPECT_EQ(panel_->GetInlineEditedDisplay(), 0);

  Lay(1400);
  pane_->messages.clear();
  // The same command with the display visible opens the edit in its place, and nothing is sent
  // until a time is entered.
  qmtest::ClickControl(*panel_, P::kStartTime);
  platform::ui::test::RunPendingEvents();
  EXPECT_TRUE(pane_->messages.empty());
  EXPECT_EQ(panel_->GetInlineEditedDisplay(), int(P::kStartTime));
  EXPECT_TRUE(panel_->IsControlVisible(P::kInlineEdit));
  EXPECT_FALSE(panel_->IsControlVisible(P::kStartTime));
  EXPECT_EQ(qmtest::ControlText(*panel_, P::kInlineEdit), "0:00:00.000");
}

// Return first parses the text. Text that is no time keeps the edit open with a tip and sends
// nothing. A valid time goes to the pane, whose answer decides: when taken, the display changes
// and the edit closes; when refused, the edit stays without a tip.
TEST_F(ClipControlPanelTest, ATypedTimeIsCheckedSentAndShownWhenThePaneTakesIt) {
  Make(1);
  Open(Media<QMClipVideo>());
  const struct {
    const char* typed;
    bool takes;
    std::vector<FakePane::Message> sent;
    int shown;          // the start display afterwards
    bool stays, tip;    // the edit stays open; "Not a valid time." shows
  } cases[] = {
      {"0:00:01.5", true, {{4073, 1500, 1}}, 1500, false, false},
      {"  0:00:02 ", true, {{4073, 2000, 1}}, 2000, false, false},
      {"abc", true, {}, 0, true, true},
      {"", true, {}, 0, true, true},
      {"0:00:03", false, {{4073, 3000, 1}}, 0, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // An earlier row may have left the display at 1500 or 2000 and a tip on show. Both are reset
    // so that each row is judged on its own result.
    panel_->SetInPosition(0);
    pane_->takesTimes = c.takes;
    panel_->BubbleTipHide();
    qmtest::ClickControl(*panel_, P::kStartTime);
    platform::ui::test::RunPendingEvents();
    ASSERT_EQ(panel_->GetInlineEditedDisplay(), int(P::kStartTime));
    pane_->messages.clear();
    // There are no keys to press for an empty text, so the edit is emptied directly.
    if (*c.typed != '\0')
      qmtest::TypeInto(*panel_, P::kInlineEdit, c.typed);
    else
      panel_->SetText(P::kInlineEdit, "");
    qmtest::PressKey(*panel_, Qt::Key_Return);
    platform::ui::test::RunPendingEvents();
    EXPECT_EQ(pane_->messages, c.sent);
    EXPECT_EQ(panel_->GetTimeDisplay(P::kStartTime).GetPosition(), c.shown);
    EXPECT_EQ(panel_->GetInlineEditedDisplay() != 0, c.stays);
    EXPECT_EQ(panel_->IsControlVisible(P::kStartTime), !c.stays);
    const bool tip = panel_->BubbleTipHasActiveBubble() &&
                     std::string(panel_->GetBubbleTip().GetBody()) == "Not a valid time.";
    EXPECT_EQ(tip, c.tip);
    // The rows that keep the edit open would otherwise block the next click, since the start
    // display is hidden while it is being edited.
    panel_->CmInlineEditClose();
  }
  // Escape cancels without a word to the pane.
  qmtest::ClickControl(*panel_, P::kEndTime);
  platform::ui::test::RunPendingEvents();
  pane_->messages.clear();
  qmtest::TypeInto(*panel_, P::kInlineEdit, "0:00:04");
  qmtest::PressKey(*panel_, Qt::Key_Escape);
  platform::ui::test::RunPendingEvents();
  EXPECT_TRUE(pane_->messages.empty());
  EXPECT_EQ(panel_->GetInlineEditedDisplay(), 0);
  EXPECT_TRUE(panel_->IsControlVisible(P::kEndTime));

  // Another clip opened while a time is typed closes the input.
  qmtest::ClickControl(*panel_, P::kCursorTime);
  platform::ui::test::RunPendingEvents();
  ASSERT_EQ(panel_->GetInlineEditedDisplay(), int(P::kCursorTime));
  // The display is hidden while its edit is open, so closing the edit has to bring it back as
  // well, which the last check looks at.
  Open(Media<QMClipVideo>());
  EXPECT_EQ(panel_->GetInlineEditedDisplay(), 0);
  EXPECT_FALSE(panel_->IsControlVisible(P::kInlineEdit));
  EXPECT_TRUE(panel_->IsControlVisible(P::kCursorTime));
}

TEST_F(ClipControlPanelTest, ThePlaceMenuChecksTheRememberedPlacement) {
  KeptSettings kept{{"Settings", "AddClipPosition"}};
  const struct {
    int remembered;
    bool storyboard;
    const char* checked;  // null: none
  } cases[] = {
      {0, false, "Place on Sequence at Start"}, {1, false, "Place on Sequence at Cursor"},
      {2, false, "Place on Sequence at End"},   {3, false, "Overlay on Sequence at Cursor"},
      {3, true, nullptr},                       {1, true, "Place on Sequence at Cursor"},
      {7, false, nullptr},
  };
  Make(1);
  Open(Media<QMClipVideo>());
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.remembered << (c.storyboard ? " storyboard" : ""));
    // The mark is read from the stored placement each time the menu is built. Placement 3 is the
    // overlay entry, which a storyboard does not offer, so nothing is marked there; 7 matches no
    // entry either.
    QMClipPositionDlg::SetAddClipPosition(c.remembered);
    pane_->storyboard = c.storyboard;
    LPopupMenu menu;
    panel_->GetShowAddtoSequenceContextMenu(menu);
    std::vector<std::string> expected = {"Place on Sequence at Start", "Place on Sequence at Cursor",
                                         "Place on Sequence at End"};
    if (!c.storyboard) expected.push_back("Overlay on Sequence at Cursor");
    for (std::string& line : expected)
      if (c.checked != nullptr && line == c.checked) line += " *";
    EXPECT_EQ(Lines(menu), expected);
  }
}

TEST_F(ClipControlPanelTest, TheSplitMenuFollowsTheLocksAndSendsTrackIndexes) {
  Make(2);
  QMSequence& sequence = *project_.GetSequence();
  const uint32_t video2 = sequence.AddTrack(kQMTrackVideo);
  sequence.GetTrack(video2)->SetName("Titles");
  // One locked track out of several disables its own entry only, and the entry carries the name
  // the track was given.
  sequence.GetTrack(video2)->locked = true;
  Open(sequence);
  LPopupMenu menu;
  panel_->GetShowSplitContextMenu(menu);
  const std::vector<std::string> lines = Lines(menu);
  ASSERT_GE(lines.size(), 10u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4),
            (std::vector<std::string>{"Split Selected Clip(s) [Shift+L] (off)", "Split All Tracks [L]",
                                      "Split All Video Tracks [J]", "Split All Audio Tracks [K]"}));
  EXPECT_NE(std::find(lines.begin(), lines.end(), "  Split Titles (off)"), lines.end()) << testing::PrintToString(lines);
  // Every track locked: nothing splits any more.
  for (int type : {kQMTrackVideo, kQMTrackAudio})
    for (int i = 0; i < sequence.GetTrackCount(type); ++i)
      sequence.GetTrack(sequence.GetTrackAtIndex(unsigned(i), type, false))->locked = true;
  LPopupMenu locked;
  panel_->GetShowSplitContextMenu(locked);
  for (const std::string& line : Lines(locked))
    if (line != "-" && line.find("Tracks") == std::string::npos) EXPECT_NE(line.find("(off)"), std::string::npos) << line;

  const struct {
    int command;
    FakePane::Message sent;
  } sent[] = {{2200, {4022, 0, 0}}, {2201, {4022, 1, 0}}, {2251, {4023, 1, 0}}, {2054, {4024, 0, 0}}};
  // Sent by number and not through the menu, so the messages go out although the tracks are still
  // locked. The number less 2200 or 2250 is the track's index within its type, not its handle.
  for (const auto& s : sent) {
    pane_->messages.clear();
    panel_->Command(s.command, 0);
    EXPECT_EQ(pane_->messages, std::vector<FakePane::Message>{s.sent}) << s.command;
  }
}

TEST_F(ClipControlPanelTest, TheSnapshotMenuChecksTheStoredSizeAndAChoiceTakesTheSnapshot) {
  KeptSettings kept{{"Snapshots", "Width"}, {"Snapshots", "Height"}};
  // Builds a fresh menu on each call, because the mark is set from the stored size while the menu
  // is filled.
  auto checked = [&] {
    LPopupMenu menu;
    panel_->GetShowSnapshotContextMenu(menu);
    std::vector<std::string> marked;
    for (const std::string& line : Lines(menu))
      if (line.find(" *") != std::string::npos) marked.push_back(line);
    return marked;
  };
  Make(1);
  Open(Media<QMClipVideo>());
  LUserSettingSet<int>("Snapshots", "Width", 1280);
  LUserSettingSet<int>("Snapshots", "Height", 720);
  EXPECT_EQ(checked(), std::vector<std::string>{"HD 720 (1280x720) *"});
  LUserSettingSet<int>("Snapshots", "Width", 1000);
  LUserSettingSet<int>("Snapshots", "Height", 1000);
  // 1000 by 1000 is none of the fixed sizes, so the mark falls on the custom entry.
  EXPECT_EQ(checked(), std::vector<std::string>{"Custom... *"});

  // Choosing a size does two things: it stores the size and then takes the snapshot with it, so a
  // later click on the button uses the same one.
  panel_->Command(2122, 0);  // TV PAL
  EXPECT_EQ(LUserSettingGet<int>("Snapshots", "Width", 0), 768);
  EXPECT_EQ(LUserSettingGet<int>("Snapshots", "Height", 0), 576);
  EXPECT_EQ(pane_->messages, (std::vector<FakePane::Message>{{4089, 0, 0}}));

  // A cancelled custom size changes nothing and takes none.
  pane_->messages.clear();
  // The custom entry opens a dialog that Command waits for, so the cancel has to be arranged
  // beforehand. It waits until the dialog is in front and then closes it.
  qmtest::Later([] {
    ASSERT_TRUE(platform::ui::test::RunMainLoopUntil([] { return qmtest::FrontDialog() != nullptr; }, 10000));
    qmtest::FrontDialog()->Close(kLCommandCancel);
  });
  panel_->Command(P::kSnapshotCustom, 0);
  EXPECT_TRUE(pane_->messages.empty());
  EXPECT_EQ(LUserSettingGet<int>("Snapshots", "Width", 0), 768);

  pane_->playing = true;
  LPopupMenu menu;
  panel_->GetShowSnapshotContextMenu(menu);
  for (const std::string& line : Lines(menu)) EXPECT_NE(line.find("(off)"), std::string::npos) << line;

  // The sequence pane's snapshot is the sequence's.
  Make(2);
  Open(*project_.GetSequence());
  panel_->Command(2119, 0);
  EXPECT_EQ(pane_->messages, (std::vector<FakePane::Message>{{4020, 0, 0}}));
  // 2119 is the HD 720 entry. The size is shared by both panes; only the message sent differs.
  EXPECT_EQ(LUserSettingGet<int>("Snapshots", "Width", 0), 1280);
}

// ---- text clips ----

class FakeTextPopup : public QMClipControlPanelTextPopup {
public:
  // The counter belongs to the test and shows how often the panel asked the factory for a pop-up.
  explicit FakeTextPopup(QMClipControlPanelTextPopupNotifyee& notifyee, int& made) : notifyee(notifyee) { ++made; }
  void SetText(const LStringLongTemplate<char>& text, const QMRichTextSourceSettings& s) override {
    rtf = text.GetString();
    settings = s;
  }
  // Keeps the parent and the closing command so that CloseByUser can later report back as a real
  // window would. The position is not recorded.
  bool Open(LWindow& p, int command, int, int, int w, int h) override {
    parent = &p, closeCommand = command, width = w, height = h;
    open = true;
    return true;
  }
  // The panel's own way of closing: unlike CloseByUser, it posts no command back.
  void Close() override { open = false; }
  bool IsOpen() const override { return open; }
  void GetRTFText(LStringLongTemplate<char>& text) const override { text = rtf.c_str(); }
  const QMRichTextSourceSettings& GetSettings() const override { return settings; }
  // The user types: the pop-up tells the panel.
  void Type(const char* plain) {
    rtf = std::string("{\\rtf1 ") + plain + "}";
    notifyee.EvTextAreaPopupWindowTextChanged(*this);
  }
  // The user leaves it.
  void CloseByUser() {
    open = false;
    // Posted, not sent: the panel hears of the closing only when events run, after the caller has
    // returned. Open must have been called first to set the parent.
    parent->PostCommand(closeCommand);
  }

  QMClipControlPanelTextPopupNotifyee& notifyee;
  std::string rtf;
  QMRichTextSourceSettings settings;
  LWindow* parent = nullptr;
  int closeCommand = 0, width = 0, height = 0;
  bool open = false;
};

TEST_F(ClipControlPanelTest, TextChangesWaitForAPauseAndClosingSendsTheTextBeforeTheEdit) {
  using Clock = std::chrono::steady_clock;
  KeptSettings kept{{"MaxUsageStats", "txcl"}};
  // The usage value is a maximum, so a larger one left from earlier would hide the 5 expected at
  // the end.
  LUserSettingDeleteItem("MaxUsageStats", "txcl");
  RTFCodec codec;
  Make(1);
  int made = 0;
  FakeTextPopup* popup = nullptr;
  panel_->SetTextPopupFactory([&](QMClipControlPanelTextPopupNotifyee& n) {
    auto p = std::make_unique<FakeTextPopup>(n, made);
    // The panel owns the pop-up; the test borrows this pointer to type into it and must not use it
    // once the panel has let go of it.
    popup = p.get();
    return p;
  });
  // Without a text clip the box opens nothing.
  Open(Media<QMClipVideo>());
  panel_->Command(P::kTextOpen, 0);
  EXPECT_EQ(made, 0);

  QMClipText& text = Media<QMClipText>();
  text.SetText("Before");
  Open(text);
  panel_->Command(P::kTextOpen, 0);
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(panel_->IsTextPopupWindowOpen());
  EXPECT_EQ(popup->closeCommand, int(P::kTextPopupClosed));
  // The box is off while the pop-up edits its text, and comes back when the closing command has
  // been handled.
  EXPECT_FALSE(Enabled(P::kTextBox));
  int fx = 0, fy = 0, fw = 0, fh = 0;
  panel_->GetControlPixels(P::kTextFrame, fx, fy, fw, fh);
  EXPECT_EQ(popup->width, fw);
  EXPECT_EQ(popup->height, 4 * fh);

  auto rendered = [&] { return std::count(pane_->commands.begin(), pane_->commands.end(), int(P::kTextChanged)); };
  popup->Type("Aft");
  // The condition never holds, so this simply lets timers run for 300 ms.
  platform::ui::test::RunMainLoopUntil([] { return false; }, 300);
  popup->Type("After");  // typed again within the pause: the wait starts anew
  const Clock::time_point last = Clock::now();
  EXPECT_EQ(rendered(), 0);
  ASSERT_TRUE(platform::ui::test::RunMainLoopUntil([&] { return rendered() > 0; }, 10000));
  // Counted from "Aft" instead of "After", the same pause would end about 300 ms sooner. One
  // command for two changes also shows that the first wait was replaced and not merely joined by a
  // second.
  EXPECT_GE(Clock::now() - last, std::chrono::milliseconds(450));
  EXPECT_EQ(rendered(), 1);
  EXPECT_EQ(qmtest::ControlText(*panel_, P::kTextBox), "After");

  // The pop-up goes after a change: the last text at once, without waiting for the pause,
  // and then the copy from before the edit.
  text.SetText("After");  // as the live edit left the clip
  pane_->commands.clear();
  pane_->messages.clear();
  popup->Type("After!");
  // Closing right after typing must not lose the last text: the pending wait is cut short, the
  // text is passed on, and only then is the copy from before the edit sent in message 4027, which
  // here still reads "Before".
  popup->CloseByUser();
  platform::ui::test::RunPendingEvents();
  EXPECT_EQ(rendered(), 1);
  EXPECT_EQ(qmtest::ControlText(*panel_, P::kTextBox), "After!");
  ASSERT_EQ(pane_->messages.size(), 1u);
  EXPECT_EQ(pane_->messages[0].id, 4027);
  EXPECT_EQ(pane_->sentText, "Before");
  EXPECT_TRUE(Enabled(P::kTextBox));
  EXPECT_FALSE(panel_->IsTimerArmed(P::kTimerText));
  EXPECT_EQ(QMAppUsageGetMax("txcl", 0), 5);

  // Closing the clip closes an open pop-up.
  panel_->Command(P::kTextOpen, 0);
  EXPECT_TRUE(panel_->IsTextPopupWindowOpen());
  panel_->CloseClip();
  EXPECT_FALSE(panel_->IsTextPopupWindowOpen());
}

// ---- blank clips ----

TEST_F(ClipControlPanelTest, BlankClipColoursAreStoredAndSent) {
  KeptSettings kept{{"BlankClipSettings", "Gradient"}, {"BlankClipSettings", "Color"}};
  Make(1);
  QMClipBlank& blank = Media<QMClipBlank>();
  Open(blank);
  qmtest::ClickControl(*panel_, P::kGradientRadio);
  platform::ui::test::RunPendingEvents();
  EXPECT_FALSE(panel_->GetCheck(P::kSolidRadio));
  EXPECT_EQ(LUserSettingGet<int>("BlankClipSettings", "Gradient", -1), 1);
  // The last value is 1 for a solid colour and 0 for a gradient, the reverse of the stored
  // "Gradient" setting, and the handle says which clip changed.
  EXPECT_EQ(pane_->messages, (std::vector<FakePane::Message>{{4036, intptr_t(blank.handle), 0}}));
  EXPECT_TRUE(Enabled(P::kGradientPicker));
  EXPECT_FALSE(Enabled(P::kSolidPicker));
  pane_->messages.clear();
  qmtest::ClickControl(*panel_, P::kSolidRadio);
  platform::ui::test::RunPendingEvents();
  EXPECT_EQ(LUserSettingGet<int>("BlankClipSettings", "Gradient", -1), 0);
  EXPECT_EQ(pane_->messages, (std::vector<FakePane::Message>{{4036, intptr_t(blank.handle), 1}}));

  // A cancelled picker changes nothing; a chosen colour is stored as 0xRRGGBB and sent.
  LUserSettingSet<int>("BlankClipSettings", "Color", 7);
  bool choose = false;
  panel_->SetColorPicker([&](WindowRef, LGuiColor& colour) {
    if (choose) colour = LGuiColor(0x12, 0x34, 0x56);
    return choose;
  });
  pane_->messages.clear();
  panel_->Command(P::kSolidPicker, 0);
  EXPECT_TRUE(pane_->messages.empty());
  EXPECT_EQ(LUserSettingGet<int>("BlankClipSettings", "Color", 0), 7);
  choose = true;
  qmtest::ClickControl(*panel_, P::kSolidPicker);
  platform::ui::test::RunPendingEvents();
  // Red sits in the highest byte: 0x12, 0x34 and 0x56 give 0x123456. The colour sent to the pane
  // has wider components, so the checks below shift them down by 8 bits.
  EXPECT_EQ(LUserSettingGet<int>("BlankClipSettings", "Color", 0), 0x123456);
  EXPECT_EQ(pane_->messages, (std::vector<FakePane::Message>{{4034, intptr_t(blank.handle), 1}}));
  EXPECT_EQ(pane_->colour.red >> 8, 0x12);
  EXPECT_EQ(pane_->colour.blue >> 8, 0x56);
  EXPECT_EQ(panel_->GetTimeDisplay(P::kCursorTime).GetPosition(), 0);
}

TEST_F(ClipControlPanelTest, TheGradientPopupEditsTheClipLiveAndItsDirectionBecomesTheDefault) {
  KeptSettings kept{{"BlankClipSettings", "Gradient"},     {"BlankClipSettings", "GradientStartX"},
                    {"BlankClipSettings", "GradientStartY"}, {"BlankClipSettings", "GradientEndX"},
                    {"BlankClipSettings", "GradientEndY"}};
  Make(1);
  QMClipBlank& blank = Media<QMClipBlank>();
  blank.gradient = true;
  LList<QMClipBlankGradientStopColor> stops;
  // A project file may bring more stops than the pop-up takes.
  for (int i = 0; i < 25; ++i)
    stops.AddBottom(new QMClipBlankGradientStopColor(LGuiColorRef(uint8_t(10 * i), 0, 0), i / 24.0f));
  blank.SetGradientColors(stops);
  Open(blank);
  panel_->Command(P::kGradientPicker, 0);
  ASSERT_TRUE(panel_->IsGradientPopupWindowOpen());
  QMClipColorPopupWindow& popup = *panel_->GetGradientPopup();
  // The clip's 25 stops are cut to the pop-up's limit on opening. Deleting one afterwards
  // therefore leaves the limit less one, not 24.
  EXPECT_EQ(popup.GetGradientColors().GetCount(), P::kMaxGradientStops);

  // The direction reaches the clip with the next change made in the pop-up, the deleted stop
  // below. The values are exact in binary, so the floats can be compared with ==.
  popup.SetGradientDirection({0.25f, 0.5f}, {1.0f, 0.75f});
  pane_->messages.clear();
  popup.CmDeleteStop();  // a change in the pop-up reaches the open clip at once
  EXPECT_EQ(pane_->messages, (std::vector<FakePane::Message>{{4069, 0, 0}}));
  EXPECT_EQ(blank.gradientFrom.x, 0.25f);
  EXPECT_EQ(blank.gradientTo.y, 0.75f);
  EXPECT_EQ(blank.GetGradientColors().GetCount(), P::kMaxGradientStops - 1);

  pane_->messages.clear();
  // Closing sends a message of its own, 4035, after the live 4069 ones, and it is the point at
  // which the gradient settings are stored.
  popup.PopupClose(true);
  platform::ui::test::RunPendingEvents();
  ASSERT_EQ(pane_->messages.size(), 1u);
  EXPECT_EQ(pane_->messages[0].id, 4035);
  // As the settings file holds them for the next blank clip: floats with '.', whatever the locale.
  const std::vector<std::string> stored = qmtest::PythonLines(R"(
import sys
values = {}
for line in open(sys.stdin.readline().strip(), encoding='utf-8').read().split('\n')[1:]:
    if '\t' in line:
        key, value = line.split('\t', 1)
        values[key] = value
print(values.get('BlankClipSettings/Gradient', 'missing'))
for key in ('GradientStartX', 'GradientStartY', 'GradientEndX', 'GradientEndY'):
    print(float(values.get('BlankClipSettings/' + key, 'nan')))
)",
                                                              std::string(LSettingsGetStoreFilePath()) + "\n");
  // The file is read by a separate script and not through the settings calls, because those would
  // accept whatever form they had written themselves. A decimal comma would make the script's
  // float call fail.
  EXPECT_EQ(stored, (std::vector<std::string>{"1", "0.25", "0.5", "1.0", "0.75"}));

  // Closing the clip closes an open pop-up.
  panel_->Command(P::kGradientPicker, 0);
  EXPECT_TRUE(panel_->IsGradientPopupWindowOpen());
  panel_->CloseClip();
  EXPECT_EQ(panel_->GetGradientPopup(), nullptr);
}

TEST_F(ClipControlPanelTest, ScreenshotsOfTheClipAndSequencePanels) {
  for (int kind : {1, 2}) {
    Make(kind, 1000);
    // The pane shrinks to the panel's height, so the picture holds the panel and no empty pane
    // above or below it.
    pane_->MoveWindowPixels(0, 0, 1000, kPanelHeight);
    if (kind == 1)
      Open(Media<QMClipVideo>());
    else
      Open(*project_.GetSequence());
    const std::string size =
        qmtest::KeepScreenshot(*pane_, kind == 1 ? "clip_control_panel_clip" : "clip_control_panel_sequence");
    EXPECT_FALSE(size.empty());
    panel_->Destroy();
    pane_->DestroyCommon();
    panel_.reset();
    pane_.reset();
  }
}

}  // namespace
