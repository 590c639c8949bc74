#include "app/edit_commands.h"
#include "app/edit_commands_test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "llib/effects/transition_catalogue.h"
#include "llib/effects/transition_dialogs.h"
#include "llib/sys/user_setting_values.h"
#include "project/clip_sound.h"
#include "project/clip_video.h"
#include "project/project_file_verifier.h"
#include "project/project_test_support.h"
#include "project/transition_edits.h"
#include "testsupport/test_support.h"

namespace {

using qmtest::AddMedia;
using qmtest::Place;

class ReportingHost : public QMMainDialogHandlersHost {
public:
  void HandlerNotAvailable(const std::string& call) override { calls.push_back(call); }
  std::vector<std::string> calls;
};

struct Fixture {
  Fixture() {
    QMSequence& s = Sequence();
    s.tracks.Clear();
    v1 = s.AddTrack(kQMTrackVideo);
    a1 = s.AddTrack(kQMTrackAudio);
    commands.SetHost(&reporting);
  }
  QMProject& Project() { return host.project; }
  QMSequence& Sequence() { return *host.project.GetSequence(); }
  QMTrack& Track() { return *Sequence().GetTrack(v1); }
  QMTrackClip& Clip(uint32_t handle) { return *Sequence().GetTrackClip(handle); }
  uint32_t Put(int at, int length) { return Place(Sequence(), video, v1, at, 0, length).handle; }
  // Clip by clip: the transition's halves as "a/b", "-" for none.
  std::string Halves(const std::vector<uint32_t>& clips) {
    std::string text;
    for (uint32_t handle : clips) {
      if (!text.empty()) text += ' ';
      const QMTransitionBase* t = Sequence().GetTransition(Clip(handle).transition);
      text += t ? std::to_string(t->durationa) + "/" + std::to_string(t->durationb) : "-";
    }
    return text;
  }
  void Give(uint32_t clip, int a, int b) {
    LPtr<QMTransitionBase> t = QMTransitionCreate(1);
    t->durationa = a;
    t->durationb = b;
    Track().SetTransition(clip, t);
  }
  void Select(const std::vector<uint32_t>& clips) {
    Sequence().selection.Clear();
    for (uint32_t clip : clips) Sequence().SelectClip(clip);  // the last one is the main selection
  }
  qmtest::FakeHost host;
  ReportingHost reporting;
  QMEditCommands commands{host};
  QMClipVideo& video = AddMedia<QMClipVideo>(host.project, 60000, "v.mov");
  QMClipSound& sound = AddMedia<QMClipSound>(host.project, 60000, "v.mov");
  uint32_t v1 = 0, a1 = 0;
};

TEST(EditCommandsTransitions, AMenuTransitionTakesTheDefaultLengthHeldToTheRoom) {
  struct Case {
    int stored, length, halves;
  } cases[] = {
      {0, 3000, 500},      // nothing stored: 1000 ms, half each side
      {1600, 3000, 800},
      {1600, 600, 600},    // room 2 x 600
      {1600, 300, 300},
      {-5, 3000, 500},     // not a length
  };
  for (const Case& c : cases) {
    Fixture f;
    if (c.stored != 0) LUserSettingSet<int>("Settings", "TransitionDuration", c.stored);
    const uint32_t a = f.Put(0, c.length);
    const uint32_t b = f.Put(c.length, 10000);
    f.Select({a});
    f.commands.CmTransitionSet(1, 0);
    const std::string half = std::to_string(c.halves);
    EXPECT_EQ(f.Halves({a, b}), half + "/" + half + " -") << c.stored << " " << c.length;
    EXPECT_EQ(f.Project().GetUndoName(), std::string("Set Transition"));
    EXPECT_EQ(f.Sequence().GetTransition(f.Clip(a).transition)->hclipb, b);
    EXPECT_EQ(f.commands.hTransitionButtonClip, 0u);
  }
}

TEST(EditCommandsTransitions, SeveralClipsTakeTheFirstClipsLength) {
  Fixture f;
  const uint32_t c1 = f.Put(0, 5000), c2 = f.Put(5000, 5000), c3 = f.Put(10000, 5000), c4 = f.Put(15000, 5000);
  f.Give(c1, 1500, 1500);  // the first keeps its length, which the others take
  f.Select({c3, c2, c1});  // selection order: c1, c2, c3
  f.host.choice = 1;
  f.commands.CmTransitionSet(1, 0);
  ASSERT_EQ(f.host.questions.size(), 1u);
  EXPECT_EQ(f.host.questions[0],
            "Apply Transition: You have more than one clip selected. Do you want to apply this transition to all of "
            "them or just the main selection?");
  EXPECT_EQ(f.Halves({c1, c2, c3, c4}), "1500/1500 1500/1500 1500/1500 -");
  f.commands.CmUndo();
  EXPECT_EQ(f.Halves({c1, c2, c3, c4}), "1500/1500 - - -");

  // Without old transitions the first clip's default length is carried on.
  Fixture g;
  const uint32_t d1 = g.Put(0, 600), d2 = g.Put(600, 5000), d3 = g.Put(5600, 5000), d4 = g.Put(10600, 5000);
  LUserSettingSet<int>("Settings", "TransitionDuration", 1400);
  g.Select({d3, d2, d1});
  g.commands.CmTransitionSet(1, 0);
  // d1's room allows 1200 of the 1400; the others would have room for 1400.
  EXPECT_EQ(g.Halves({d1, d2, d3, d4}), "600/600 600/600 600/600 -");

  // Cancel changes nothing and takes no step.
  Fixture h;
  const uint32_t e1 = h.Put(0, 5000), e2 = h.Put(5000, 5000);
  h.Select({e2, e1});
  h.host.choice = 3;
  h.commands.CmTransitionSet(1, 0);
  EXPECT_EQ(h.Halves({e1, e2}), "- -");
  EXPECT_FALSE(h.Project().CanUndo(1));
}

TEST(EditCommandsTransitions, ApplyToOneOnAnAudioMainSelectionTakesItsLinkedVideo) {
  Fixture f;
  const uint32_t c1 = f.Put(0, 5000), c2 = f.Put(5000, 5000);
  f.Put(10000, 5000);
  QMTrackClip& s1 = Place(f.Sequence(), f.sound, f.a1, 5000, 0, 5000);
  s1.LinkClip(&f.Clip(c2));
  f.Clip(c2).LinkClip(&s1);
  f.Select({c2, c1, s1.handle});  // main: the sound
  f.host.choice = 2;
  f.commands.CmTransitionSet(1, 0);
  EXPECT_EQ(f.host.questions.size(), 1u);
  EXPECT_EQ(f.Halves({c1, c2}), "- 500/500");
}

TEST(EditCommandsTransitions, RemovingIsOneStepAndBadTypesDoNothing) {
  Fixture f;
  const uint32_t c1 = f.Put(0, 5000), c2 = f.Put(5000, 5000), c3 = f.Put(10000, 5000);
  f.Give(c1, 400, 400);
  f.Give(c2, 300, 300);
  f.Select({c2, c1});
  const uint32_t steps = f.Project().GetUndoRedoCount();
  for (int bad : {45, 46, -1, 1000}) f.commands.CmTransitionSet(bad, 0);
  EXPECT_EQ(f.Project().GetUndoRedoCount(), steps);
  EXPECT_EQ(f.Halves({c1, c2, c3}), "400/400 300/300 -");
  f.commands.CmTransitionSet(0, 0);  // 1701
  EXPECT_EQ(f.Halves({c1, c2, c3}), "- - -");
  EXPECT_EQ(f.Project().GetUndoRedoCount(), steps + 1);
  EXPECT_EQ(f.Project().GetUndoName(), std::string("Set Transition"));
  EXPECT_EQ(f.Track().transitions.GetCount(), 0u);
  f.commands.CmUndo();
  EXPECT_EQ(f.Halves({c1, c2, c3}), "400/400 300/300 -");
}

TEST(EditCommandsTransitions, ADraggedEdgeSetsBothHalvesOrRemovesIt) {
  struct Case {
    int length;
    bool clipB;
    const char* halves;
    const char* caption;
  } cases[] = {
      {1, true, "1/1", "Change Transition Duration"},
      {2, true, "1/1", "Change Transition Duration"},
      {1800, true, "900/900", "Change Transition Duration"},
      {700, false, "700/0", "Change Transition Duration"},
      {0, true, "-", "Remove Transition"},
      {-20, false, "-", "Remove Transition"},
  };
  for (const Case& c : cases) {
    Fixture f;
    const uint32_t a = f.Put(0, 5000);
    f.Put(c.clipB ? 5000 : 6000, 5000);
    f.Give(a, c.clipB ? 500 : 1000, c.clipB ? 500 : 0);
    f.commands.EvTransitionDurationChanged(a, c.length);
    EXPECT_EQ(f.Halves({a}), c.halves) << c.length;
    EXPECT_EQ(f.Project().GetUndoName(), std::string(c.caption)) << c.length;
    EXPECT_EQ(f.host.pending, 0u);  // the views were updated
  }
  // A missing clip ends quietly.
  Fixture f;
  f.commands.EvTransitionDurationChanged(4242, 300);
  EXPECT_TRUE(f.reporting.calls.empty());
}

TEST(EditCommandsTransitions, TheBrowsersLengthIsAppliedOnlyAboveZeroAndStored) {
  Fixture f;
  const uint32_t a = f.Put(0, 5000);
  f.Put(5000, 5000);
  f.Give(a, 500, 500);
  f.Select({a});
  const uint32_t steps = f.Project().GetUndoRedoCount();
  for (int none : {0, -300}) f.commands.CmTransitionDurationSet(none);
  EXPECT_EQ(f.Project().GetUndoRedoCount(), steps);
  EXPECT_EQ(LUserSettingGet<int>("Settings", "TransitionDuration", -1), -1);
  f.commands.CmTransitionDurationSet(1600);
  EXPECT_EQ(f.Halves({a}), "800/800");
  EXPECT_EQ(f.Project().GetUndoName(), std::string("Change Transition Duration"));
  EXPECT_EQ(LUserSettingGet<int>("Settings", "TransitionDuration", -1), 1600);
}

TEST(EditCommandsTransitions, TheButtonClipIsForgottenWhenNoBrowserFollows) {
  Fixture f;
  const uint32_t c1 = f.Put(0, 5000), c2 = f.Put(5000, 5000);
  f.Put(10000, 5000);
  f.Select({c1});
  // The button on c2 asks for the browser, which does not open: c2 is not kept.
  f.commands.EvTrackClipTransition(c2);
  EXPECT_TRUE(f.reporting.calls.empty());
  ASSERT_EQ(f.host.browsers.size(), 1u);
  EXPECT_EQ(f.host.browsers[0].buttonClip, c2);
  EXPECT_EQ(f.commands.hTransitionButtonClip, 0u);
  f.commands.CmTransitionSet(1, 0);
  EXPECT_EQ(f.Halves({c1, c2}), "500/500 -");
  // A browser closed without a command (Escape) applies nothing and forgets the clip.
  f.commands.hTransitionButtonClip = c2;
  const uint32_t steps = f.Project().GetUndoRedoCount();
  f.commands.EvTransitionPopupWindowClosed();
  EXPECT_EQ(f.commands.hTransitionButtonClip, 0u);
  EXPECT_EQ(f.Project().GetUndoRedoCount(), steps);
  // While set, a command acts on that clip alone.
  f.commands.hTransitionButtonClip = c2;
  f.commands.CmTransitionSet(1, 0);
  EXPECT_EQ(f.Halves({c1, c2}), "500/500 500/500");
  EXPECT_EQ(f.commands.hTransitionButtonClip, 0u);
}

// What the browser opens with: the button's clip alone, else what the selected picture
// clips have in common, and a duration field only for a clip with a transition.
TEST(EditCommandsTransitions, TheBrowserShowsWhatTheClipsHaveInCommon) {
  Fixture f;
  f.host.browserOpens = true;
  const uint32_t c1 = f.Put(0, 5000), c2 = f.Put(5000, 5000), c3 = f.Put(10000, 5000), c4 = f.Put(20000, 3000);
  const uint32_t voice = Place(f.Sequence(), f.sound, f.a1, 0, 0, 5000).handle;
  f.Give(c1, 500, 500);
  f.Give(c2, 500, 500);
  LPtr<QMTransitionBase> wipe = QMTransitionCreate(2);
  wipe->durationa = wipe->durationb = 300;
  f.Track().SetTransition(c3, wipe);
  const auto described = [](const QMTransitionsBrowserRequest& r) {
    return std::to_string(r.clip) + " type " + (r.typeCommon ? std::to_string(r.type) : "mixed") + " length " +
           (r.lengthCommon ? std::to_string(r.length) : "mixed") + " max " + std::to_string(r.maximumLength) +
           (r.fromToolbar ? " toolbar" : "");
  };
  const auto id = [](uint32_t clip) { return std::to_string(clip); };
  struct Case {
    std::vector<uint32_t> selected;  // the last is the main selection
    uint32_t button;                 // 0: the toolbar's button
    std::string shown;
  };
  const Case cases[] = {
      // c2 reaches c3, so its room is twice the shorter clip.
      {{c4}, c2, id(c2) + " type 1 length 1000 max 10000"},
      // A button clip without a transition: the main selection's is the one the buttons act on.
      {{c1}, c4, id(c1) + " type 0 length 0 max 10000"},
      {{c1, c2}, 0, id(c2) + " type 1 length 1000 max 10000 toolbar"},
      {{c2, c3}, 0, id(c3) + " type mixed length mixed max 0 toolbar"},
      // The sound clip is no picture clip and counts for nothing.
      {{c1, voice}, 0, "0 type 1 length 1000 max 0 toolbar"},
      {{c4}, 0, "0 type 0 length 0 max 0 toolbar"},
  };
  for (const Case& c : cases) {
    f.Select(c.selected);
    f.host.browsers.clear();
    if (c.button != 0)
      f.commands.EvTrackClipTransition(c.button);
    else
      f.commands.TransitionSelectionMenu(true);
    ASSERT_EQ(f.host.browsers.size(), 1u);
    EXPECT_EQ(described(f.host.browsers[0]), c.shown);
    EXPECT_EQ(f.host.browsers[0].buttonClip, c.button);
    EXPECT_EQ(f.commands.hTransitionButtonClip, c.button) << "kept while the browser is open";
  }
  // The toolbar's browser is for the selection, whatever button opened the last one.
  f.Select({c4});
  f.commands.EvTrackClipTransition(c2);
  f.commands.TransitionSelectionMenu(true);
  EXPECT_EQ(f.host.browsers.back().buttonClip, 0u);
  EXPECT_EQ(f.commands.hTransitionButtonClip, 0u);
}

TEST(EditCommandsTransitions, CancelledDialogsChangeNothing) {
  Fixture f;
  const uint32_t a = f.Put(0, 5000);
  f.Put(5000, 5000);
  f.Give(a, 600, 600);
  f.Select({a});
  const uint32_t steps = f.Project().GetUndoRedoCount();
  f.commands.EvTrackClipTransitionDuration(a);  // the base dialog answers cancelled
  f.commands.CmTransitionProperties();
  EXPECT_EQ(f.Halves({a}), "600/600");
  EXPECT_EQ(f.Project().GetUndoRedoCount(), steps);
  // A type with a dialog of its own, on a clip without a transition: Cancel ends it.
  int custom = 0;
  for (int type = 1; type <= 44 && custom == 0; ++type) {
    LPtr<QMTransitionBase> t = QMTransitionCreate(type);
    if (t && t->HasCustomDialog()) custom = type;
  }
  ASSERT_NE(custom, 0);
  Fixture g;
  const uint32_t b = g.Put(0, 5000);
  g.Put(5000, 5000);
  g.Select({b});
  g.commands.CmTransitionSet(custom, 0);
  EXPECT_EQ(g.Halves({b}), "-");
  EXPECT_FALSE(g.Project().CanUndo(1));
  // Missing clips end quietly.
  g.commands.EvTrackClipTransitionDuration(999);
  g.commands.hTransitionButtonClip = 999;
  g.commands.CmTransitionProperties();
  g.commands.hTransitionButtonClip = 999;
  g.commands.CmTransitionSet(1, 0);
  EXPECT_FALSE(g.Project().CanUndo(1));
  EXPECT_TRUE(g.reporting.calls.empty());
}

// The menu's properties reach the dialog of the transition's own type, bounded by the room
// at the clip's cut; what it confirms is kept without an undo step.
TEST(EditCommandsTransitions, PropertiesOpenTheTypesOwnDialog) {
  struct ZoomDialog : LVideoTransitionPropertiesDialogs {
    bool ZoomOpen(LWindow*, LVideoTransitionZoomProperties&, int& duration, int maximum) override {
      shownMaximum = maximum;
      duration = 1400;
      return true;
    }
    int shownMaximum = -1;
  } dialog;
  LVideoTransitionSetPropertiesDialogs(&dialog);
  Fixture f;
  const uint32_t a = f.Put(0, 5000), b = f.Put(5000, 5000);
  f.Put(10000, 5000);
  for (uint32_t clip : {a, b}) {
    LPtr<QMTransitionBase> zoom = QMTransitionCreate(34);
    zoom->durationa = zoom->durationb = 300;
    f.Track().SetTransition(clip, zoom);
  }
  f.Select({a});
  const uint32_t steps = f.Project().GetUndoRedoCount();
  f.commands.hTransitionButtonClip = b;  // the button's clip goes before the selection
  f.commands.CmTransitionProperties();
  LVideoTransitionSetPropertiesDialogs(nullptr);
  EXPECT_EQ(dialog.shownMaximum, GetMaxTransitionDuration(f.Sequence(), b));
  EXPECT_EQ(f.Halves({a, b}), "300/300 700/700");
  EXPECT_EQ(f.Project().GetUndoRedoCount(), steps);
  EXPECT_EQ(f.commands.hTransitionButtonClip, 0u);
}

TEST(EditCommandsTransitions, TheSavedFileHoldsTheHalves) {
  Fixture f;
  const uint32_t a = f.Put(0, 4000), b = f.Put(4000, 4000);
  const uint32_t c = f.Put(9000, 4000);
  f.Select({a});
  f.commands.CmTransitionSet(1, 1200);  // a length counts only where a transition was
  f.Select({c});
  f.commands.CmTransitionSet(1, 0);
  f.commands.EvTransitionDurationChanged(c, 900);  // alone: all before the end
  qmtest::TempDir folder;
  const std::string path = folder.file("transitions.qmj");
  {
    LStringLongTemplate<char> text;
    f.Project().SaveToString(text, false, false);
    std::ofstream out(path, std::ios::binary);
    out << text.GetString();
  }
  std::vector<std::string> records;
  for (const std::string& line : qmtest::VerifyProjectFile(path)) {
    ASSERT_EQ(line.rfind("verifier failed", 0), std::string::npos) << line;
    if (line.rfind("transition|", 0) == 0) records.push_back(line);
  }
  ASSERT_EQ(records.size(), 2u);
  const auto has = [&records](const std::string& part) {
    for (const std::string& r : records)
      if (r.find(part) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(has("|hclipa=" + std::to_string(a) + "|hclipb=" + std::to_string(b) + "|qmdurationa=500|qmdurationb=500"));
  EXPECT_TRUE(has("|hclipa=" + std::to_string(c) + "|hclipb=0|qmdurationa=900|qmdurationb=0"));
}

}  // namespace
