// The preview pane's commands, the messages of its children, its menus, the typed times and
// its timers, offscreen with a host that writes down what the pane tells it.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "llib/gui/mac_bubble_tip.h"
#include "llib/gui/popup_menu.h"
#include "llib/gui/test_menu_lines.h"
#include "llib/sys/product_preferences.h"
#include "project/clip_text.h"
#include "project/sequence.h"
#include "project/track_clip.h"
#include "ui/clip_position_settings.h"
#include "ui/clip_preview_test_host.h"
#include "ui/test_dialog_support.h"
// After the library's headers: Qt's "slots" would otherwise stand for nothing in them.
#include <QTest>

namespace {

using previewtest::Message;

// A null menu gives an empty list, just as a menu without lines would, so tests that expect no
// menu at all compare the pointer with nullptr instead.
std::vector<std::string> Lines(const std::unique_ptr<LPopupMenu>& menu) {
  return menu ? qmtest::MenuLines(*menu) : std::vector<std::string>{};
}

// Every item of a submenu that is checked.
std::vector<std::string> Checked(const std::vector<std::string>& lines) {
  std::vector<std::string> kept;
  // The size is tested first because compare throws when its start lies past the end, and size() -
  // 2 wraps round for a shorter line. "  2.35:1 *" has 10 characters, so its last two are compared
  // from index 8 and it is kept.
  for (const std::string& l : lines)
    if (l.size() > 2 && l.compare(l.size() - 2, 2, " *") == 0) kept.push_back(l);
  return kept;
}

// A mouse handler that counts the events it is given and answers each with takes, so a test can
// tell both that the pane asked it and what the pane does once the mouse is taken.
class Taker : public QMPaintControlOverlayHandler {
public:
  bool EvLButtonDown(int, int) override { return Count(); }
  bool EvLButtonUp(int, int) override { return Count(); }
  bool EvRButtonDown(int, int) override { return Count(); }
  bool EvRButtonUp(int, int) override { return Count(); }
  bool EvDoubleClick(int, int) override { return Count(); }
  bool EvMouseMove(int, int) override { return Count(); }
  bool Count() {
    ++taken;
    return takes;
  }
  bool takes = true;
  int taken = 0;
};

// Reports x and y as its current offsets and a fixed 0.1 and 0.2 as its old ones, and keeps the
// last pair the pane hands it. That pair starts at -1, -1, which none of the expected offsets use,
// so an untouched widget can be recognised.
class Widget : public QMClipPreviewTextPosition {
public:
  void GetOffsets(float& a, float& b) override { a = x, b = y; }
  void GetOldOffsets(float& a, float& b) override { a = 0.1f, b = 0.2f; }
  void SetOffsets(float a, float b) override { set = {a, b}; }
  bool IsChanging() override { return changing; }
  float x = 0, y = 0;
  bool changing = false;
  std::pair<float, float> set{-1, -1};
};

class ClipPreviewCommandsTest : public previewtest::PaneTest {
protected:
  // Sends one command and returns what the host heard because of it. Old messages are dropped
  // first and pending events run before reading, so queued messages count too. The filter works on
  // a copy: host_.said keeps everything, and callers may go on to ask host_.Only.
  std::vector<Message> After(previewtest::WatchedPane& pane, int command) {
    host_.said.clear();
    pane.Command(command, 0);
    platform::ui::test::RunPendingEvents();
    // Without the picture's paints, the storyboard query, the source timer's reports and
    // the control panel's zoom queries as it enables its buttons.
    std::vector<Message> kept;
    for (const Message& m : host_.said) {
      const int id = std::get<0>(m);
      if (id != 4062 && id != 4045 && id != 4047 && id != 4084 && id != 4085) kept.push_back(m);
    }
    return kept;
  }
};

TEST_F(ClipPreviewCommandsTest, CommandsBecomeTheirMessagesToTheHost) {
  QMClipVideo& video = Video(8001);
  const intptr_t h = video.handle;
  previewtest::WatchedPane& pane = Make(1);
  pane.OpenClip(video.handle, false);
  pane.GetRuler().SetPositionNoNotify(1500, false);
  struct Case {
    int id;
    std::vector<Message> want;
  } cases[] = {
      {2015, {{4008, h, 1500}}},    {2035, {{4053, 0, 0}}},       {2088, {{4064, 1, 0}}},
      {2090, {{4079, -90, h}}},     {2091, {{4079, 90, h}}},      {2092, {{4088, 1, 0}}},
      {2093, {{4088, 0, 1}}},       {2094, {{4080, 0, 0}}},       {2095, {{4080, 1, 1}}},
      {2096, {{4080, 4, 3}}},       {2097, {{4080, 16, 9}}},      {2098, {{4080, 16, 10}}},
      {2099, {{4080, 221, 100}}},   {2100, {{4080, 235, 100}}},   {2101, {{4080, 239, 100}}},
      {2102, {{4080, 5, 4}}},       {2103, {{4081, 0, 0}}},       {2105, {{4081, 4, 3}}},
      {2109, {{4081, 235, 100}}},   {2111, {{4081, 5, 4}}},       {2129, {{4010, 3, 0}}},
      {2130, {{4010, 1, 0}}},       {2131, {{4010, 2, 0}}},       {2132, {{4010, 0, 0}}},
      {2065, {{4031, h, 0}}},       {2066, {{4032, h, 0}}},       {2067, {{4029, h, 0}}},
      {2068, {}},                   {2128, {{4090, 0, 0}}},       {2112, {}},
      {7, {}},
  };
  // An empty want means that nothing is left after the filter. 2068 is silent here as no fade
  // point is remembered, yet it sends 4033 in the waveform menu's test.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(After(pane, c.id), c.want);
  }

  // The sound clip opens its sound effects.
  QMClipSound& sound = qmtest::AddMedia<QMClipSound>(project_, 4000, "sound");
  pane.OpenClip(sound.handle, false);
  EXPECT_EQ(After(pane, 2088), (std::vector<Message>{{4064, 0, 0}}));

  // The sequence pane zooms its host's timeline.
  previewtest::WatchedPane& sequence = Make(2);
  sequence.OpenClip(Video(8001).handle, false);
  // In a pane of kind 2 these commands become messages to the host; in a pane of kind 4 the same
  // ids change the span of the pane's own ruler, as the zoom test shows.
  EXPECT_EQ(After(sequence, 2028), (std::vector<Message>{{4082, 0, 0}}));
  EXPECT_EQ(After(sequence, 2029), (std::vector<Message>{{4083, 0, 0}}));
}

TEST_F(ClipPreviewCommandsTest, TheRememberedPlacementIsAtTheCursorWhereTheStoryboardHasNoOverlay) {
  previewtest::WatchedPane& pane = Make(1);
  pane.OpenClip(Video(8001).handle, false);
  // With a storyboard both 4 and 3 turn into 1; without one, 4 turns into 3. The values 2 and 0
  // pass unchanged in the cases tried.
  struct Case {
    int remembered;
    bool storyboard;
    int placement;
  } cases[] = {{4, true, 1}, {3, true, 1}, {4, false, 3}, {2, true, 2}, {0, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.remembered << (c.storyboard ? " storyboard" : ""));
    QMClipPositionDlg::SetAddClipPosition(c.remembered);
    host_.storyboard = c.storyboard;
    After(pane, 2033);
    EXPECT_EQ(host_.Only({4010}), (std::vector<Message>{{4010, c.placement, 0}}));
  }
}

TEST_F(ClipPreviewCommandsTest, PreviousAndNextFramesAreToggledByTheHostAndTheFrameIsShownAgain) {
  previewtest::WatchedPane& pane = Make(1);
  pane.OpenClip(Video(8001).handle, false);
  pane.SetPosition(2000);
  pane.Seek();
  // Forgets the seek just made by Seek(), so the one found below must come from command 2008 and
  // prove that the frame is shown again at 2000.
  pane.calls.clear();
  EXPECT_EQ(After(pane, 2008).front(), (Message{4038, 1, 0}));
  EXPECT_EQ(pane.Calls("seek"), (std::vector<previewtest::PlayerCall>{{"seek", 2000, 0}})) << "the same cursor";
}

TEST_F(ClipPreviewCommandsTest, GoingToTheStartOrEndStopsAtTheInOrOutPointFirst) {
  // Each row's stops follow one another without the cursor being reset. In kind 1, command 2025
  // from 5000 halts at the in point 1000, then goes to 0 and stays there; 2026 halts at 6000, then
  // at 8000, the last position of a clip 8001 long. Kind 4 makes no halt on the way, and its end
  // is 4999, which is 6000 - 1000 - 1.
  struct Case {
    int kind, command, from;
    std::vector<int> stops;
  } cases[] = {
      {1, 2025, 5000, {1000, 0, 0}},
      {1, 2025, 1000, {0}},
      {1, 2026, 2000, {6000, 8000, 8000}},
      {4, 2025, 3000, {0}},
      {4, 2026, 10, {4999}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " command " << c.command << " from " << c.from);
    previewtest::WatchedPane& pane = Make(c.kind);
    pane.OpenClip(Video(8001, 1000, 6000).handle, false);
    pane.GetRuler().SetPositionNoNotify(c.from, false);
    for (int stop : c.stops) {
      pane.Command(c.command, 0);
      EXPECT_EQ(pane.GetPosition(), stop);
    }
  }
}

TEST_F(ClipPreviewCommandsTest, EveryMessageButTheNeighbourPicturesReachesTheHostUnchanged) {
  const std::vector<int> received = {4001, 4002, 4004, 4005, 4006, 4007, 4008, 4009, 4010, 4011, 4012, 4013, 4014,
                                     4016, 4017, 4019, 4020, 4021, 4022, 4023, 4024, 4025, 4026, 4027, 4028, 4030,
                                     4034, 4035, 4036, 4045, 4048, 4054, 4055, 4056, 4057, 4058, 4059, 4060, 4061,
                                     4062, 4063, 4069, 4070, 4073, 4074, 4075, 4076, 4084, 4085, 4086, 4087, 4089};
  // The two passes differ in the clip alone: the first pane holds none, the second has a video
  // open. The handler is attached in both.
  for (bool taken : {false, true}) {
    SCOPED_TRACE(taken ? "a handler takes the mouse" : "no handler");
    previewtest::WatchedPane& pane = Make(1);
    Taker taker;
    pane.AddOverlayHandler(taker);
    if (taken) pane.OpenClip(Video(8001).handle, false);  // the picture menu would open for an untaken release
    for (int id : received) {
      SCOPED_TRACE(id);
      // Times carry a pointer to a bool in their second value: none here.
      const intptr_t second = id >= 4073 && id <= 4076 ? 0 : 31;
      // The host's own query writes through its first value; a paint carries the context and
      // the rectangle.
      if (id == 4045 || id == 4062) continue;
      // A changed title carries its text.
      const intptr_t first = id == 4026 ? reinterpret_cast<intptr_t>("carried") : 17;
      // Cleared for each id, so a message from an earlier one cannot satisfy the check; the two
      // values sent differ, so a swap would show as well.
      host_.said.clear();
      pane.EvInterWinMessage(id, first, second);
      EXPECT_EQ(host_.Only({id}), (std::vector<Message>{{id, first, second}}));
    }
    for (int id : {4039, 4040}) {
      host_.said.clear();
      pane.EvInterWinMessage(id, 17, 31);
      EXPECT_FALSE(host_.Heard(id)) << id << " ends in the pane";
    }
    // taker is a local of this pass while the pane keeps a reference to it, so it must be detached
    // before it goes out of scope.
    pane.RemoveOverlayHandler(taker);
  }
}

TEST_F(ClipPreviewCommandsTest, AClickWithinTenPixelsOfThePressTogglesPlayButNeverForASoundClip) {
  // The limit is tested on each axis by itself and 10 still counts: up and left by 10 each is
  // about 14 pixels away in a straight line and toggles, while 11 on one axis does not.
  struct Case {
    const char* what;
    bool sound;
    int dx, dy;
    bool toggles;
  } cases[] = {
      {"in place", false, 0, 0, true},       {"10 px right", false, 10, 0, true},
      {"10 px up and left", false, -10, -10, true}, {"11 px right", false, 11, 0, false},
      {"11 px down", false, 0, 11, false},   {"a sound clip in place", true, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    previewtest::WatchedPane& pane = Make(1);
    pane.OpenClip(c.sound ? qmtest::AddMedia<QMClipSound>(project_, 4000, "sound").handle : Video(8001).handle, false);
    host_.said.clear();
    pane.EvInterWinMessage(4054, 100, 100);
    pane.EvInterWinMessage(4055, 100 + c.dx, 100 + c.dy);
    EXPECT_EQ(host_.Heard(4046), c.toggles);
    pane.CmStopPreview();
  }

  // A right press is the handlers' alone; their taking a release keeps the menu shut.
  previewtest::WatchedPane& pane = Make(1);
  pane.OpenClip(Video(8001).handle, false);
  Taker taker;
  pane.AddOverlayHandler(taker);
  host_.said.clear();
  pane.EvInterWinMessage(4057, 5, 5);
  pane.EvInterWinMessage(4058, 5, 5);
  EXPECT_EQ(taker.taken, 2);
  // Naming 4046 and 4050 in the list proves their absence too: the taken release neither toggles
  // play nor sends 4050, while both mouse messages still reach the host.
  EXPECT_EQ(host_.Only({4046, 4050, 4057, 4058}), (std::vector<Message>{{4057, 5, 5}, {4058, 5, 5}}));
  pane.RemoveOverlayHandler(taker);
}

TEST_F(ClipPreviewCommandsTest, TypedTimesAreHeldToTheirLimitsAndARefusalIsShownAtThePanelsInput) {
  qmtest::RecordingWindow panel;
  ASSERT_TRUE(panel.Open(300, 100));
  panel.AddStatic(QMClipPreview::kPanelTimeInput, "00:00:00.000", 0, 0, 100);
  children_.panel = &panel;
  // The clip is 8001 long with its points at 1000 and 6000, and the cursor starts at 3000. 4075 is
  // clamped: 99999 becomes 8000 and -5 becomes 0. 4076 takes 1 to 86400000, the milliseconds of 24
  // hours, both included. 4074 takes an end above 1000 and up to 8001, for which the cursor lands
  // on 8000; 4073 takes a start below 6000. A refusal leaves the cursor at 3000.
  struct Case {
    int kind, id, time;
    bool accepted;
    const char* refusal;
    std::vector<Message> said;  // of 4009, 4017, 4025
    int cursor;
  } cases[] = {
      {1, 4075, 99999, true, nullptr, {{4009, 8000, 0}}, 8000},
      {1, 4075, -5, true, nullptr, {{4009, 0, 0}}, 0},
      {3, 4075, 1234, true, nullptr, {{4017, 1234, 0}}, 1234},
      {1, 4076, 1, true, nullptr, {{4025, -1, 1}}, 3000},
      {1, 4076, 86400000, true, nullptr, {{4025, -1, 86400000}}, 3000},
      {1, 4076, 0, false, "The duration must be greater than zero, and less than 24 hours.", {}, 3000},
      {1, 4076, 86400001, false, "The duration must be greater than zero, and less than 24 hours.", {}, 3000},
      {1, 4074, 8001, true, nullptr, {}, 8000},
      {1, 4074, 8002, false, "End Time must be after the Start Time and before the end of the clip.", {}, 3000},
      {1, 4074, 1000, false, "End Time must be after the Start Time and before the end of the clip.", {}, 3000},
      {3, 4074, 8002, false, "Hide Point must be after the Show Point and before the end of the clip. ", {}, 3000},
      {1, 4073, 5999, true, nullptr, {}, 5999},
      {1, 4073, 6000, false, "Start Time must be before the End Time.", {}, 3000},
      {3, 4073, 7000, false, "Show Point must be before the Hide Point.", {}, 3000},
      {1, 4073, 1000, true, nullptr, {}, 3000},  // the same in: nothing to change
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " id " << c.id << " time " << c.time);
    previewtest::WatchedPane& pane = Make(c.kind);
    QMClipVideo& video = Video(8001, 1000, 6000);
    pane.OpenClip(video.handle, false);
    pane.GetRuler().SetPositionNoNotify(3000, false);
    // One panel serves all the cases, so its last refusal is wiped; otherwise an old text could
    // pass for a new one.
    panel.GetBubbleTip().SetText("");
    host_.said.clear();
    // Starts as the opposite of what is expected, so a pane that never writes through the pointer
    // fails the check.
    bool answer = !c.accepted;
    pane.EvInterWinMessage(c.id, c.time, reinterpret_cast<intptr_t>(&answer));
    EXPECT_EQ(answer, c.accepted);
    std::vector<Message> want = c.said;
    // -1 in the table stands for the clip's handle, which is not known until Video has made the
    // clip.
    for (Message& m : want)
      if (std::get<1>(m) == -1) std::get<1>(m) = intptr_t(video.handle);
    EXPECT_EQ(host_.Only({4009, 4017, 4025}), want);
    if (c.refusal != nullptr) {
      EXPECT_STREQ(panel.GetBubbleTip().GetBody(), c.refusal);
    }
    EXPECT_EQ(pane.GetPosition(), c.cursor);
    EXPECT_TRUE(host_.Heard(c.id)) << "passed on";
    if (c.accepted && c.id == 4074) {
      EXPECT_TRUE(host_.Heard(4004)) << "the out point set at the cursor";
    }
  }

  // Without a pointer nothing is written; without a clip the clip's times are refused.
  previewtest::WatchedPane& empty = Make(1);
  EXPECT_FALSE(empty.EvShowChangePointDlg(4076, 5000));
  EXPECT_FALSE(empty.EvShowChangePointDlg(4073, 10));
  empty.EvInterWinMessage(4076, 5000, 0);
  panel.DestroyCommon();
}

// A time the panel leaves untyped is asked for in the position dialog over the host: the
// answer acts as a typed one would, Cancel changes nothing.
TEST_F(ClipPreviewCommandsTest, AnUntypedTimeIsAskedForInTheDialog) {
  // The dialog opens with the value it is about to change: the cursor 3000 for 4075, the length
  // 8001 for 4076, the out point 6000 for 4074 and the in point 1000 for 4073. What is typed is
  // read as minutes and seconds, so 0:02.5 becomes 2500 and 0:07 becomes 7000.
  struct Case {
    int id;
    const char* typed;  // none: Cancel
    bool accepted;
    std::vector<Message> said;  // of 4009, 4025
    int cursor;
    const char* shown;  // the dialog's time when it opens
  } cases[] = {
      {4075, "0:05", true, {{4009, 5000, 0}}, 5000, "0:00:03.000"},
      {4075, nullptr, false, {}, 3000, "0:00:03.000"},
      {4076, "0:02.5", true, {{4025, -1, 2500}}, 3000, "0:00:08.001"},
      {4074, "0:07", true, {}, 7000, "0:00:06.000"},
      {4073, nullptr, false, {}, 3000, "0:00:01.000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "id " << c.id << " typed " << (c.typed ? c.typed : "(cancel)"));
    previewtest::WatchedPane& pane = Make(1);
    QMClipVideo& video = Video(8001, 1000, 6000);
    pane.OpenClip(video.handle, false);
    pane.GetRuler().SetPositionNoNotify(3000, false);
    host_.said.clear();
    qmtest::FrontDialogWatchdog watchdog;
    std::string shown;
    // Queued before the message is sent, because EvInterWinMessage comes back only after the
    // dialog is answered. The lambda runs while the dialog is open, reads control 103 before
    // typing over it, and ends with OK or Cancel.
    qmtest::Later([&] {
      LWindow* dialog = qmtest::FrontDialog();
      ASSERT_NE(dialog, nullptr);
      shown = qmtest::ControlText(*dialog, 103);
      if (c.typed != nullptr) qmtest::TypeInto(*dialog, 103, c.typed);
      qmtest::ClickControl(*dialog, c.typed != nullptr ? kLCommandOk : kLCommandCancel);
    });
    bool answer = !c.accepted;
    // A time of -1 asks for the dialog. Not every negative time does: -5 in the typed test is
    // clamped to 0 without asking.
    pane.EvInterWinMessage(c.id, -1, reinterpret_cast<intptr_t>(&answer));
    EXPECT_EQ(answer, c.accepted);
    EXPECT_EQ(shown, c.shown);
    std::vector<Message> want = c.said;
    for (Message& m : want)
      if (std::get<1>(m) == -1) std::get<1>(m) = intptr_t(video.handle);
    EXPECT_EQ(host_.Only({4009, 4017, 4025}), want);
    EXPECT_EQ(pane.GetPosition(), c.cursor);
    if (c.id == 4074) {
      EXPECT_TRUE(host_.Heard(4004)) << "the out point set at the answer";
    }
  }
}

TEST_F(ClipPreviewCommandsTest, ThePictureMenuOffersWhatTheClipCanChange) {
  QMShowPrevNext(1, false);
  QMShowPrevNext(2, false);
  QMClipVideo& video = Video(8001);
  // Ratios are matched by value, not by their terms: 47 * 100 and 235 * 20 are both 4700, so
  // 2.35:1 is checked. 3:2 equals no entry, so nothing in the Crop submenu is.
  video.SetStretchAspectRatio(LAspectRatio(47, 20));
  video.SetCropAspectRatio(LAspectRatio(3, 2));
  previewtest::WatchedPane& pane = Make(1);
  pane.OpenClip(video.handle, false);
  const std::vector<std::string> full = Lines(pane.BuildContextMenu());
  const std::vector<std::string> ratios = {"None", "1:1", "4:3", "16:9", "16:10", "2.21:1", "2.35:1", "2.39:1", "5:4"};
  std::vector<std::string> want = {"Edit Video Effects... [Alt+V]", "-", "Flip", "  Horizontal", "  Vertical",
                                   "Rotate", "  Rotate Left", "  Rotate Right", "Aspect Ratio"};
  for (const std::string& r : ratios) want.push_back("  " + r + (r == "2.35:1" ? " *" : ""));
  want.push_back("Crop");
  for (const std::string& r : ratios) want.push_back("  " + r);
  for (const char* tail : {"-", "Show Previous and Next Frames", "-", "Change Preview Resolution...", "-",
                           "Use This Frame for Thumb Frame"})
    want.push_back(tail);
  EXPECT_EQ(full, want);
  EXPECT_EQ(Checked(full), (std::vector<std::string>{"  2.35:1 *"})) << "47:20 is 2.35:1; 3:2 is none of them";

  const std::vector<std::string> plain = {"Edit Video Effects... [Alt+V]", "-", "Show Previous and Next Frames", "-",
                                          "Change Preview Resolution...", "-", "Use This Frame for Thumb Frame"};
  // A stereoscopic video and a placement on a track have none of the picture's changes.
  QMClipVideo& stereo = Video(8001);
  stereo.stereoFormat = 1;
  pane.OpenClip(stereo.handle, false);
  EXPECT_EQ(Lines(pane.BuildContextMenu()), plain);
  QMSequence& sequence = *project_.GetSequence();
  QMTrackClip& placed = qmtest::Place(sequence, video, sequence.GetTrackAtIndex(0, kQMTrackVideo, false), 0);
  pane.OpenClip(placed.handle, false);
  ASSERT_TRUE(pane.IsActiveClipTrackClip());
  EXPECT_EQ(Lines(pane.BuildContextMenu()), plain);

  previewtest::WatchedPane& sequencePane = Make(2);
  sequencePane.OpenClip(video.handle, false);
  EXPECT_EQ(Lines(sequencePane.BuildContextMenu()),
            (std::vector<std::string>{"Show Previous and Next Frames", "-", "Change Preview Resolution...", "-",
                                      "Use This Frame for Thumb Frame"}));

  for (int kind : {3, 4}) {
    previewtest::WatchedPane& other = Make(kind);
    other.OpenClip(video.handle, false);
    EXPECT_EQ(other.BuildContextMenu(), nullptr) << kind;
  }
  pane.OpenClip(qmtest::AddMedia<QMClipSound>(project_, 4000, "sound").handle, false);
  EXPECT_EQ(pane.BuildContextMenu(), nullptr) << "a sound clip";
  previewtest::WatchedPane& empty = Make(1);
  EXPECT_EQ(empty.BuildContextMenu(), nullptr) << "no clip";
}

TEST_F(ClipPreviewCommandsTest, TheWaveformMenuOffersRemovingAFadePointOnlyOverOne) {
  QMClipSound& sound = qmtest::AddMedia<QMClipSound>(project_, 4000, "sound");
  const intptr_t h = sound.handle;
  previewtest::WatchedPane& pane = Make(1);
  pane.OpenClip(sound.handle, false);
  EXPECT_EQ(pane.BuildWaveMenu(10, 10), nullptr) << "the waveform holds no clip";
  children_.wave = true;
  children_.fadeX = 40;
  // The time is 2^32 + 1234, so cutting it to 32 bits leaves 1234; a value that fits in 32 bits
  // would not show the cut.
  children_.fadeTime = (int64_t(1) << 32) + 1234;
  const std::vector<std::string> head = {"Edit Audio Effects... [Alt+A]", "-", "Fade In", "Fade Out", "-"};
  std::vector<std::string> over = head, elsewhere = head;
  over.push_back("Remove This Fade Point");
  over.push_back("Remove All Fade Points");
  elsewhere.push_back("Remove All Fade Points");
  // Building the menu also settles which fade point 2068 will remove. At x 41, one pixel off the
  // point at 40, none is remembered and the command stays silent; at 40 the extra item appears and
  // 2068 sends 4033.
  EXPECT_EQ(Lines(pane.BuildWaveMenu(41, 10)), elsewhere);
  EXPECT_EQ(After(pane, 2068), (std::vector<Message>{})) << "no fade point remembered";
  EXPECT_EQ(Lines(pane.BuildWaveMenu(40, 10)), over);
  EXPECT_EQ(After(pane, 2068), (std::vector<Message>{{4033, h, 1234}})) << "the low 32 bits of its time";

  previewtest::WatchedPane& effects = Make(4);
  effects.OpenClip(sound.handle, false);
  EXPECT_EQ(Lines(effects.BuildWaveMenu(41, 10)),
            (std::vector<std::string>{"Fade In", "Fade Out", "-", "Remove All Fade Points"}));
}

TEST_F(ClipPreviewCommandsTest, TheTextTimerAsksWhetherTheHostIsActiveAndATextDragIsOneChange) {
  previewtest::WatchedPane& pane = Make(1);
  for (bool active : {false, true}) {
    host_.active = active;
    host_.said.clear();
    children_.commands.clear();
    pane.EvTimer(3004);
    EXPECT_TRUE(host_.Heard(4077));
    EXPECT_EQ(children_.commands, active ? std::vector<int>{2076} : std::vector<int>{});
  }

  QMClipText& text = qmtest::AddMedia<QMClipText>(project_, 4000, "title");
  text.settings.offsetX = 0.25f;
  text.settings.offsetY = 0.75f;
  // Asked for before the opening: armed once by the next text clip, not by a repeat.
  pane.FocusTextAreaOnNextOpen();
  pane.OpenClip(text.handle, false);
  EXPECT_TRUE(pane.IsTimerArmed(3004));
  // The timer is disarmed by hand, so finding it unarmed after the second opening shows that the
  // request was used up by the first.
  pane.TimerReset(3004);
  pane.OpenClip(text.handle, true);
  EXPECT_FALSE(pane.IsTimerArmed(3004));
  Widget widget, stranger;
  pane.SetTextPositionWidget(&widget);
  host_.said.clear();
  host_.offsets.clear();
  // Both widgets claim to be changing, so stranger is ignored for being a different object from
  // the one the pane was given, not for being idle.
  widget.changing = stranger.changing = true;
  pane.EvWidgetChanged(stranger);
  for (float x : {0.3f, 0.4f, 0.5f}) {
    // Halving a float is exact here, so 0.3f / 2 equals 0.15f bit for bit and the recorded offsets
    // can be compared with ==.
    widget.x = x, widget.y = x / 2;
    pane.EvWidgetChanged(widget);
  }
  widget.changing = false;
  pane.EvWidgetFinishedChanging(widget);
  // The first change sends 4065 and then 4066, each later one just 4066, and the end sends 4067
  // and 4012, so three moves make one change. The offsets list holds a fourth pair, 0.1 and 0.2,
  // which is what GetOldOffsets gives.
  std::vector<int> ids;
  for (const Message& m : host_.Only({4012, 4065, 4066, 4067})) ids.push_back(std::get<0>(m));
  EXPECT_EQ(ids, (std::vector<int>{4065, 4066, 4066, 4066, 4067, 4012}));
  EXPECT_EQ(host_.Only({4012}), (std::vector<Message>{{4012, intptr_t(text.handle), 0}}));
  EXPECT_EQ(host_.offsets, (std::vector<std::pair<float, float>>{{0.3f, 0.15f}, {0.4f, 0.2f}, {0.5f, 0.25f}, {0.1f, 0.2f}}));
  EXPECT_EQ(widget.set, (std::pair<float, float>{0.25f, 0.75f})) << "the widget takes the text's offsets";
  EXPECT_EQ(stranger.set, (std::pair<float, float>{-1, -1}));
}

TEST_F(ClipPreviewCommandsTest, ARightReleaseOverANeighbourPictureCountsAsALeftRelease) {
  QMShowPrevNext(1, true);
  previewtest::WatchedPane& pane = Make(1);
  pane.OpenClip(Video(8001).handle, false);
  platform::ui::test::RunPendingEvents();
  QWidget* previous = qmtest::ControlWidget(pane, QMClipPreview::kPreviousPicture);
  ASSERT_NE(previous, nullptr);
  ASSERT_TRUE(previous->isVisible()) << "the neighbours are shown";
  // The release is measured against the press at 20, 20 in the main picture: 31, 20 is 11 away on
  // x and does not toggle, while 24, 28 is 4 and 8 away and does. The neighbour's coordinates are
  // used as they come.
  struct Case {
    QPoint release;
    bool toggles;
  } cases[] = {{{31, 20}, false}, {{24, 28}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.release.x());
    // The main picture's press (it takes the mouse only once its source has opened).
    pane.EvInterWinMessage(4054, 20, 20);
    host_.said.clear();
    QTest::mousePress(previous, Qt::RightButton, {}, c.release);
    QTest::mouseRelease(previous, Qt::RightButton, {}, c.release);
    platform::ui::test::RunPendingEvents();
    EXPECT_EQ(host_.Only({4055}), (std::vector<Message>{{4055, c.release.x(), c.release.y()}}));
    EXPECT_EQ(host_.Heard(4046), c.toggles);
    EXPECT_FALSE(host_.Heard(4058)) << "no menu from a neighbour";
    pane.CmStopPreview();
    // The neighbours are laid out only while stopped, so the next case must wait for playback to
    // end before it can click on one.
    RunUntil([&] { return !pane.IsPlayback(); });
  }
  QMShowPrevNext(1, false);
}

TEST_F(ClipPreviewCommandsTest, AFadeChangeIsHeardAtOnceInAPlayingSoundClip) {
  QMClipSound& sound = CachedSine(4);
  const intptr_t h = sound.handle;
  previewtest::WatchedPane& pane = Make(1);
  pane.OpenClip(sound.handle, false);
  children_.wave = true;
  struct Case {
    int command;
    Message said;
  } cases[] = {{2065, {4031, h, 0}}, {2066, {4032, h, 0}}, {2067, {4029, h, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    pane.CmPlay();
    ASSERT_TRUE(RunUntil([&] { return host_.Heard(4072); })) << "the sound plays";
    // The first 4072 is dropped, so the one awaited below can come only from the sound being
    // started again after the fade command.
    host_.said.clear();
    pane.Command(c.command, 0);
    EXPECT_EQ(host_.Only({std::get<0>(c.said)}), (std::vector<Message>{c.said}));
    EXPECT_TRUE(RunUntil([&] { return host_.Heard(4072); })) << "started again";
    EXPECT_TRUE(pane.IsPlayback());
    pane.CmStopPreview();
    RunUntil([&] { return !pane.IsPlayback(); });
    host_.said.clear();
  }
  // Stopped, a fade only tells the host.
  pane.Command(2065, 0);
  // The condition never holds, so events run for the full limit of 300, giving a start, if there
  // were one, the chance to be heard.
  RunUntil([] { return false; }, 300);
  EXPECT_FALSE(host_.Heard(4072));
  pane.CloseClipAndWait();
}

TEST_F(ClipPreviewCommandsTest, AChangedTitleTextGoesToTheHostOnlyForATextClip) {
  previewtest::WatchedPane& pane = Make(1);
  pane.OpenClip(Video(8001).handle, false);
  pane.Command(2075, 0);
  EXPECT_FALSE(host_.Heard(4026)) << "a video has no text";
  pane.OpenClip(qmtest::AddMedia<QMClipText>(project_, 4000, "title").handle, false);
  pane.Command(2075, 0);
  EXPECT_EQ(host_.texts, (std::vector<std::string>{"{\\rtf1 hello}"}));
}

TEST_F(ClipPreviewCommandsTest, WhilePlayingThePointsPlacementSplitAndJumpsWait) {
  QMClipSound& sound = CachedSine(4);
  previewtest::WatchedPane& pane = Make(1);
  pane.OpenClip(sound.handle, false);
  pane.CmPlay();
  ASSERT_TRUE(RunUntil([&] { return host_.Heard(4072); })) << "the sound plays";
  for (int command : {2062, 2063, 2033, 2129, 2035, 2025, 2026}) {
    SCOPED_TRACE(command);
    // Checked before every command: if an earlier one had stopped the sound, the silence below
    // would prove nothing about playing.
    ASSERT_TRUE(pane.IsPlayback());
    host_.said.clear();
    pane.Command(command, 0);
    // In a stopped pane 2033 and 2129 send 4010 and 2035 sends 4053, so their absence here is due
    // to playback.
    EXPECT_TRUE(host_.Only({4001, 4004, 4010, 4053, 4049}).empty());
  }
  pane.CmStopPreview();
  RunUntil([&] { return !pane.IsPlayback(); });
  pane.CloseClipAndWait();
}

TEST_F(ClipPreviewCommandsTest, TheZoomCommandsNarrowAndWidenTheRulerAndAtFullViewZoomingOutDoesNothing) {
  previewtest::WatchedPane& pane = Make(4);
  QMClipVideo& video = Video(60001, 10000, 20000);
  pane.OpenClip(video.handle, false);
  LVideoTimeLineControl& ruler = pane.GetRuler();
  const int length = ruler.GetEnd();
  // The test starts from full view, where the span equals the ruler's end; that leaves the 2029
  // below nothing more to show.
  ASSERT_EQ(ruler.GetSpan(), length);
  host_.said.clear();
  pane.Command(2029, 0);
  EXPECT_EQ(ruler.GetSpan(), length) << "already the whole clip";
  pane.Command(2028, 0);
  const int narrowed = ruler.GetSpan();
  EXPECT_LT(narrowed, length);
  pane.Command(2029, 0);
  EXPECT_GT(ruler.GetSpan(), narrowed);
  // Zoomed in again first, so that command 40 has a narrowed view to widen; the record is then
  // cleared, since only the 4007 sent by 40 is to be counted.
  pane.Command(2028, 0);
  host_.said.clear();
  pane.Command(40, 0);
  EXPECT_EQ(ruler.GetSpan(), length);
  EXPECT_EQ(host_.Only({4007}).size(), 1u) << "the effects pane hears of the region set by 40";
  pane.Command(2028, 0);
  pane.Command(2030, 0);
  EXPECT_EQ(ruler.GetSpan(), length);
}

}  // namespace
