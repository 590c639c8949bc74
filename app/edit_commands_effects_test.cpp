/*
 * Runs the effect commands on a small project and checks the effect types in the clips' chains,
 * the undo steps and what the host was asked to do. The fixture owns a host, which holds the
 * project, and the commands that act on it. The host answers the effects dialog from preset fields
 * and logs the calls, while the commands' subclass replaces the clearing of fade points with a log
 * entry and an undo step. A test sets the answers, selects clips by handle, calls a command and
 * reads the logs and chains.
 */
#include "app/edit_commands.h"
#include "app/edit_commands_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_dialog.h"
#include "llib/effects/effect_catalogue.h"
#include "llib/effects/transition_catalogue.h"
#include "project/clip_image.h"
#include "project/clip_sound.h"
#include "project/clip_video.h"
#include "project/project_test_support.h"

namespace {

using qmtest::AddMedia;
using qmtest::Place;

// The effects dialog answers as told: OK or Cancel, with the chain it was opened on, one
// effect more when told to change it.
class DialogHost : public qmtest::FakeHost {
public:
  // The result starts as a copy of the clip's present chain, including an effect the command added
  // just before. It is filled even when the answer is Cancel, so a command that used it regardless
  // would show up in the chains.
  bool RunEffectsDialog(uint32_t clip, bool video, LEffectChain& result, bool& changed) override {
    opened.push_back((video ? "video " : "sound ") + std::to_string(clip));
    result.CopyFrom(project.GetClip(clip)->GetEffectChain());
    if (change) result.AddEffectItem(LEffectCreate(video ? 3 : 1005));
    changed = change;
    return ok;
  }
  uint32_t GetClipPreviewClip() override { return previewed; }
  void ReloadPreview(bool sequencePreview) override { reloaded.push_back(sequencePreview); }
  void ReloadThumbsForClip(uint32_t clip) override { thumbs.push_back(clip); }
  void RefreshClipAndSequencePreviews(uint32_t clip) override { refreshed.push_back(clip); }
  std::vector<std::string> opened;
  std::vector<bool> reloaded;
  std::vector<uint32_t> thumbs, refreshed;
  uint32_t previewed = 0;
  // By default the dialog is closed with OK and nothing changed in it.
  bool ok = true, change = false;
};

// The fades' handler as the removal reaches it.
class Commands : public QMEditCommands {
public:
  using QMEditCommands::QMEditCommands;
  // Leaves the fade points alone but takes the step under the real handler's caption, so that undo
  // names and order can be checked. It does so for whatever clip it gets, without asking whether
  // the clip takes fade points.
  void EvClearFadePoints(uint32_t clip, bool undo) override {
    cleared.push_back(clip);
    if (undo) PrepareUndo("Clear Fade Points");
  }
  std::vector<uint32_t> cleared;
};

struct Fixture {
  Fixture() {
    QMSequence& s = Sequence();
    // Tracks the sequence already had are dropped, so v1 and a1 are the only ones.
    s.tracks.Clear();
    v1 = s.AddTrack(kQMTrackVideo);
    a1 = s.AddTrack(kQMTrackAudio);
  }
  QMProject& Project() { return host.project; }
  QMSequence& Sequence() { return *host.project.GetSequence(); }
  // Looks the clip up at each call, because an undo step replaces the objects while the handles
  // stay good. The handle must exist: the result is not tested for null.
  QMClip& Clip(uint32_t handle) { return *Project().GetClip(handle); }
  // The types of the clip's effects, in order.
  std::vector<int> Types(uint32_t handle) {
    std::vector<int> types;
    for (const LEffectItem& item : Clip(handle).GetEffectChain().effects) types.push_back(item.GetType());
    return types;
  }
  // A video clip on the timeline with its sound, linked.
  std::pair<uint32_t, uint32_t> PutPair(int at) {
    QMTrackClip& v = Place(Sequence(), video, v1, at, 0, 4000);
    QMTrackClip& a = Place(Sequence(), sound, a1, at, 0, 4000);
    // Linked both ways, as the commands go from the video to its sound and from the sound to its
    // video.
    v.LinkClip(&a);
    a.LinkClip(&v);
    return {v.handle, a.handle};
  }
  void Select(const std::vector<uint32_t>& clips) {
    Sequence().selection.Clear();
    for (uint32_t clip : clips) Sequence().SelectClip(clip);  // the last is the main selection
  }
  // The host has to stay above the members below: they are built in the order of declaration, and
  // the commands and both media clips need it.
  DialogHost host;
  Commands commands{host};
  QMClipVideo& video = AddMedia<QMClipVideo>(host.project, 60000, "v.mov");
  QMClipSound& sound = AddMedia<QMClipSound>(host.project, 60000, "v.mov");
  uint32_t v1 = 0, a1 = 0;
};

// The video clip is selected in each case, so a sound effect must find its own way to the linked
// sound and leave the video's chain empty.
TEST(EditCommandsEffects, MenuCommandsAddTheirTypeAndOpenTheDialog) {
  struct Case {
    int command, type;
  } cases[] = {{1542, 46}, {1507, 17}, {1506, 1}, {1607, 1001}, {1611, 1005}, {1615, 1009}};
  for (const Case& c : cases) {
    Fixture f;
    const auto [v, a] = f.PutPair(0);
    f.Select({v});
    // The sound types follow by offset: command 1611 gives 1001 + 4, which is 1005. The video
    // types come from MainDialog's own mapping.
    const bool sound = c.command >= 1600;
    if (sound)
      f.commands.AddAudioEffectAndOpenDialog(1001 + c.command - 1607);
    else
      f.commands.AddVideoEffectAndOpenDialog(MainDialog::GetVideoEffectType(c.command));
    const uint32_t edited = sound ? a : v;
    EXPECT_EQ(f.Types(edited), std::vector<int>{c.type}) << c.command;
    EXPECT_TRUE(f.Types(sound ? v : a).empty()) << c.command;
    EXPECT_EQ(f.host.opened, std::vector<std::string>{(sound ? "sound " : "video ") + std::to_string(edited)});
    EXPECT_EQ(f.Project().GetUndoName(), "Add " + std::string(LEffectGetName(c.type)));
    EXPECT_EQ(f.host.refreshed, std::vector<uint32_t>{edited});
    // A handle left set after the dialog would make the next effect command return at once.
    EXPECT_EQ(f.commands.hEffectsDialogClip, 0u);
  }
}

// Three clips share one step, so a single undo must empty all three chains.
TEST(EditCommandsEffects, ApplyToAllIsOneStepWithoutADialog) {
  Fixture f;
  const uint32_t c1 = f.PutPair(0).first, c2 = f.PutPair(4000).first, c3 = f.PutPair(8000).first;
  f.Select({c1, c2, c3});
  // Counted after the clips are placed, so only the command's own step makes a difference.
  const uint32_t steps = f.Project().GetUndoRedoCount();
  f.host.choice = 1;
  f.commands.AddVideoEffectAndOpenDialog(1);
  ASSERT_EQ(f.host.questions.size(), 1u);
  EXPECT_EQ(f.host.questions[0], "Apply Effect: Apply Black and White to 3 selected clips or just one?");
  for (uint32_t c : {c1, c2, c3}) EXPECT_EQ(f.Types(c), std::vector<int>{1});
  EXPECT_TRUE(f.host.opened.empty());
  EXPECT_EQ(f.host.thumbs.size(), 3u) << "every clip's pictures again";
  EXPECT_EQ(f.Project().GetUndoRedoCount(), steps + 1);
  f.commands.CmUndo();
  for (uint32_t c : {c1, c2, c3}) EXPECT_TRUE(f.Types(c).empty());

  // "Apply to One": the main selection alone, through the dialog; Cancel: nothing.
  f.host.choice = 2;
  f.commands.AddVideoEffectAndOpenDialog(1);
  // c3 was selected last and is therefore the main selection, the clip that "one" refers to.
  EXPECT_EQ(f.Types(c3), std::vector<int>{1});
  EXPECT_TRUE(f.Types(c1).empty());
  EXPECT_EQ(f.host.opened.size(), 1u);
  // 3 is neither of the two accepted answers, so the command leaves before it takes a step.
  f.host.choice = 3;
  const uint32_t now = f.Project().GetUndoRedoCount();
  f.commands.AddVideoEffectAndOpenDialog(1);
  EXPECT_EQ(f.Project().GetUndoRedoCount(), now);
}

// Tries the side switch on the timeline and in the bins, and then with clips that have no linked
// clip to switch to.
TEST(EditCommandsEffects, ASoundEffectGoesToTheLinkedSoundOrNowhere) {
  Fixture f;
  const auto [v, a] = f.PutPair(0);
  f.Select({v});
  f.commands.AddAudioEffectAndOpenDialog(1003);
  EXPECT_EQ(f.Types(a), std::vector<int>{1003});
  EXPECT_TRUE(f.Types(v).empty());
  // In the bins: a video clip's linked sound clip, and an image has no sound.
  Fixture g;
  QMClipSound& linked = AddMedia<QMClipSound>(g.Project(), 5000, "s.wav");
  QMClipVideo& withSound = AddMedia<QMClipVideo>(g.Project(), 5000, "w.mov");
  withSound.LinkClip(&linked);
  linked.LinkClip(&withSound);
  QMClipImage& image = AddMedia<QMClipImage>(g.Project(), 5000, "i.png");
  g.host.binsSelection = {withSound.handle};
  g.commands.AddAudioEffectAndOpenDialog(1001);
  EXPECT_EQ(g.Types(linked.handle), std::vector<int>{1001});
  const uint32_t steps = g.Project().GetUndoRedoCount();
  // Neither the image nor the fixture's own video is linked to a sound, so both calls must end
  // before the undo step.
  for (uint32_t lone : {image.handle, g.video.handle}) {
    g.host.binsSelection = {lone};
    g.commands.AddAudioEffectAndOpenDialog(1001);
    EXPECT_TRUE(g.Types(lone).empty());
  }
  EXPECT_EQ(g.Project().GetUndoRedoCount(), steps);
  // A video effect on a lone timeline sound clip goes nowhere.
  Fixture h;
  // Placed without a link, so the switch to the video side finds no clip.
  const uint32_t lone = Place(h.Sequence(), h.sound, h.a1, 0, 0, 3000).handle;
  h.Select({lone});
  h.commands.AddVideoEffectAndOpenDialog(1);
  EXPECT_TRUE(h.Types(lone).empty());
  EXPECT_FALSE(h.Project().CanUndo(1));
}

// The two commands reach the same end differently: adding takes its step first and undoes it on
// Cancel, while editing takes a step only after an OK with a change.
TEST(EditCommandsEffects, CancelledOrUnchangedDialogsLeaveNoStep) {
  Fixture f;
  const auto [v, a] = f.PutPair(0);
  f.Select({v});
  const uint32_t steps = f.Project().GetUndoRedoCount();
  f.host.ok = false;
  f.commands.AddVideoEffectAndOpenDialog(46);  // the added effect is taken back
  EXPECT_TRUE(f.Types(v).empty());
  EXPECT_FALSE(f.Project().CanUndo(1));
  // Handle 0 falls back to the main selection, which is the video clip, as the log below confirms.
  f.commands.CmEffectsDialog(true, 0);
  f.host.ok = true;
  f.commands.CmEffectsDialog(true, 0);  // OK, the same chain
  f.commands.EvSelectedTrackClipEffect(true);
  EXPECT_EQ(f.host.opened, (std::vector<std::string>{"video " + std::to_string(v), "video " + std::to_string(v),
                                                      "video " + std::to_string(v), "sound " + std::to_string(a)}));
  EXPECT_FALSE(f.Project().CanUndo(1));
  // A changed chain is one step.
  f.host.change = true;
  f.commands.CmEffectsDialog(false, v);  // the video's sound side
  EXPECT_EQ(f.Types(a), std::vector<int>{1005});
  EXPECT_EQ(f.Project().GetUndoName(), std::string("Edit Effects"));
  // Counted from before the cancelled addition, so the check also shows that the addition left
  // nothing behind.
  EXPECT_EQ(f.Project().GetUndoRedoCount(), steps + 1);
  // A missing clip ends quietly.
  f.commands.CmEffectsDialog(true, 4242);
  // Ends at the lookup, before the question and the step.
  f.commands.EvClipRemoveEffectsAndTransitions(4242);
  EXPECT_EQ(f.Project().GetUndoRedoCount(), steps + 1);
}

// Both clips of the pair are marked, so a command is refused whichever side it looks at. The
// effect already on the video must survive.
TEST(EditCommandsEffects, AClipBeingProcessedRefusesEveryEffectCommand) {
  Fixture f;
  const auto [v, a] = f.PutPair(0);
  f.Clip(v).GetEffectChain().AddEffectItem(LEffectCreate(2));
  f.Clip(v).SetProcessingState(1);
  f.Clip(a).SetProcessingState(1);
  f.Select({v});
  f.commands.AddVideoEffectAndOpenDialog(1);
  f.commands.AddAudioEffectAndOpenDialog(1001);
  f.commands.CmEffectsDialog(true, v);
  f.commands.CmEffectsDialog(false, 0);
  f.commands.EvSelectedTrackClipEffect(false);
  f.commands.EvClipRemoveEffectsAndTransitions(v);
  // One warning for each of the six calls above.
  EXPECT_EQ(f.host.warnings,
            std::vector<std::string>(6, "Clip Is Being Processed: Can't edit effects while clip is being processed."));
  EXPECT_FALSE(f.Project().CanUndo(1));
  EXPECT_TRUE(f.host.opened.empty());
  EXPECT_EQ(f.Types(v), std::vector<int>{2});
}

// Removes from the video first and then from its sound, so both timeline questions are asked, and
// then undoes the sound's removal step by step.
TEST(EditCommandsEffects, RemovingEffectsTakesEffectsTransitionsAndFadePoints) {
  Fixture f;
  const auto [v, a] = f.PutPair(0);
  Place(f.Sequence(), f.video, f.v1, 4000, 0, 4000);
  f.Clip(v).GetEffectChain().AddEffectItem(LEffectCreate(1));
  f.Clip(v).GetEffectChain().AddEffectItem(LEffectCreate(3));
  f.Clip(a).GetEffectChain().AddEffectItem(LEffectCreate(1002));
  LPtr<QMTransitionBase> t = QMTransitionCreate(1);
  f.Sequence().GetTrack(f.v1)->SetTransition(v, t);
  // Counted after the effects and the transition are in place, so that "Don't Remove" can be shown
  // to take no step.
  const uint32_t steps = f.Project().GetUndoRedoCount();
  f.host.answer = false;  // "Don't Remove"
  f.commands.EvClipRemoveEffectsAndTransitions(v);
  EXPECT_EQ(f.Types(v).size(), 2u);
  EXPECT_EQ(f.Project().GetUndoRedoCount(), steps);
  f.host.answer = true;
  f.commands.EvClipRemoveEffectsAndTransitions(v);
  EXPECT_TRUE(f.Types(v).empty());
  // The link is checked from both ends: the clip's handle of the transition and the track's list.
  EXPECT_EQ(f.Sequence().GetTrackClip(v)->transition, 0u);
  EXPECT_EQ(f.Sequence().GetTrack(f.v1)->transitions.GetCount(), 0u);
  f.commands.EvClipRemoveEffectsAndTransitions(a);
  EXPECT_TRUE(f.Types(a).empty());
  EXPECT_EQ(f.host.questions,
            (std::vector<std::string>{
                "Remove Effects: Are you sure that you want to remove all effects and transitions for this clip?",
                "Remove Effects: Are you sure that you want to remove all effects and transitions for this clip?",
                "Remove Effects: Are you sure that you want to remove all effects and fade points for this clip?"}));
  // The sound clip's removal is two steps, the fade points' last.
  EXPECT_EQ(f.commands.cleared, (std::vector<uint32_t>{v, a}));
  EXPECT_EQ(f.Project().GetUndoName(), std::string("Clear Fade Points"));
  f.commands.CmUndo();
  EXPECT_EQ(f.Project().GetUndoName(), std::string("Remove Effects and Transitions"));
  // The first undo took back only the fade points' step; this one brings the sound effect back.
  f.commands.CmUndo();
  EXPECT_EQ(f.Types(a), std::vector<int>{1002});
  // A bin clip is asked about its effects alone.
  f.host.questions.clear();
  // The handle is the media clip's own, not that of a timeline clip showing it, so the question
  // names neither transitions nor fade points.
  f.commands.EvClipRemoveEffectsAndTransitions(f.video.handle);
  EXPECT_EQ(f.host.questions,
            std::vector<std::string>{"Remove Effects: Are you sure that you want to remove all effects for this clip?"});
}

TEST(EditCommandsEffects, TheBrowsersValuesReachTheirSides) {
  Fixture f;
  const auto [v, a] = f.PutPair(0);
  f.Select({v});
  f.commands.EvEffectsPopupWindowApplyEffect(46);
  f.commands.EvEffectsPopupWindowApplyEffect(44);
  f.commands.EvEffectsPopupWindowApplyEffect(1004);
  // 518 lies in the browser's middle range and goes on as 517, where the command must end for want
  // of such an effect. The other four match no range.
  for (int none : {52, 499, 518, 1011, -1}) f.commands.EvEffectsPopupWindowApplyEffect(none);
  // The order matters: a new effect goes to the end of the chain.
  EXPECT_EQ(f.Types(v), (std::vector<int>{46, 44}));
  EXPECT_EQ(f.Types(a), std::vector<int>{1004});
}

}  // namespace
