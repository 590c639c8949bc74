/*
 * Checks the rows of the track clip menu against a project model held in memory, with no window.
 * The fixture supplies one video and one audio track, media to place on them and the window state
 * to pass in. Each test arranges clips, selection, locks or state, calls Build and looks at the
 * rows it returns. Describe flattens a whole menu into one string for the table test, while Has
 * and Row pick out single items by id.
 */
#include "app/track_clip_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/edit_commands.h"
#include "app/edit_commands_test_support.h"
#include "llib/effects/one_parameter_effect_records.h"
#include "project/clip_image.h"
#include "project/clip_sound.h"
#include "project/clip_video.h"
#include "project/project_test_support.h"
#include "project/track.h"

namespace {

using qmtest::AddMedia;
using qmtest::Layout;
using qmtest::Place;

// "Text(id)" per row, "-" for a separator, then " off", " checked" and the shortcut's text.
std::string Describe(const QMTrackClipMenu& menu) {
  std::string out;
  for (const QMContextMenuRow& row : menu.rows) {
    if (!out.empty()) out += "; ";
    // A separator has no text or flags worth showing, so the rest of the row is skipped.
    if (row.id == 0) {
      out += "-";
      continue;
    }
    out += row.text + "(" + std::to_string(row.id) + ")";
    if (!row.enabled) out += " off";
    if (row.checked) out += " checked";
    if (row.key != 0) out += " [" + QMShortcutText(row.key) + "]";
  }
  return out;
}

bool Has(const QMTrackClipMenu& menu, int id) {
  for (const QMContextMenuRow& row : menu.rows)
    if (row.id == id) return true;
  return false;
}

// The pointer leads into the menu passed in and is good only as long as that menu; null when no
// row has the id.
const QMContextMenuRow* Row(const QMTrackClipMenu& menu, int id) {
  for (const QMContextMenuRow& row : menu.rows)
    if (row.id == id) return &row;
  return nullptr;
}

// Member order matters: host is built first because commands, video and sound are all initialised
// from it. The constructor body runs last and replaces whatever tracks the sequence had, so v1 and
// a1 are the only ones until a test adds more.
struct Fixture {
  Fixture() {
    QMSequence& s = Sequence();
    s.tracks.Clear();
    v1 = s.AddTrack(kQMTrackVideo);
    a1 = s.AddTrack(kQMTrackAudio);
  }
  QMProject& Project() { return host.project; }
  QMSequence& Sequence() { return *host.project.GetSequence(); }
  QMTrackClip& Clip(uint32_t handle) { return *Sequence().GetTrackClip(handle); }
  // Places video and sound over the same span and links them in both directions, since the menu
  // looks for the partner from whichever clip was clicked. The video's handle comes first in the
  // result.
  std::pair<uint32_t, uint32_t> PutPair(int at, int length) {
    QMTrackClip& v = Place(Sequence(), video, v1, at, 0, length);
    QMTrackClip& a = Place(Sequence(), sound, a1, at, 0, length);
    v.LinkClip(&a);
    a.LinkClip(&v);
    return {v.handle, a.handle};
  }
  void Select(std::initializer_list<uint32_t> clips) {
    Sequence().selection.Clear();
    for (uint32_t clip : clips) Sequence().SelectClip(clip);
  }
  // The builder's return value is kept in built, so a test can tell a refused menu from the rows
  // it gets back. Each call overwrites it.
  QMTrackClipMenu Build(uint32_t clip, int hit = 0) {
    QMTrackClipMenu menu;
    built = QMBuildTrackClipMenu(Project(), Sequence(), clip, hit, state, menu);
    return menu;
  }
  qmtest::FakeHost host;
  QMEditCommands commands{host};
  QMClipVideo& video = AddMedia<QMClipVideo>(host.project, 10000, "v.mov");
  QMClipSound& sound = AddMedia<QMClipSound>(host.project, 10000, "v.mov");
  uint32_t v1 = 0, a1 = 0;
  QMTrackClipMenuState state;
  bool built = false;
};

// Cuts a linked pair of 2000 at 800, checks which edges offer the join, then joins the pieces
// again through the edit commands.
TEST(TrackClipMenu, TheEdgeOfASplitOffersToJoinItsPiecesUntilTheyDiffer) {
  Fixture f;
  const auto [v, a] = f.PutPair(0, 2000);
  f.Select({v, a});
  f.Sequence().SetTimelinePosition(800);
  f.commands.EvSplitClipsSelected();
  // The cut leaves v as the left piece, 0 to 800; position 1200 lies in the right one, whose
  // handle is new.
  const uint32_t right = f.Sequence().GetTrack(f.v1)->GetClipFromPosition(1200)->handle;
  ASSERT_NE(right, v);

  struct Case {
    uint32_t clip;
    int hit;
    // Only the two edges that meet at the cut qualify. The right piece's right edge and the left
    // piece's left edge have no neighbour, and hit 0 is no edge at all.
    bool offered;
  } cases[] = {{right, 5, true}, {v, 6, true}, {right, 6, false}, {v, 5, false}, {right, 0, false}};
  for (const Case& c : cases) {
    const QMTrackClipMenu menu = f.Build(c.clip, c.hit);
    EXPECT_EQ(Has(menu, 2413), c.offered) << c.clip << " " << c.hit;
    // Without the offer both handles must stay 0, so that no stale pair reaches the join command.
    EXPECT_EQ(menu.unsplitFirst, c.offered ? v : 0u);
    EXPECT_EQ(menu.unsplitSecond, c.offered ? right : 0u);
  }
  // Playing, or a locked selection, offers neither split nor join.
  f.state.playing = true;
  EXPECT_FALSE(Has(f.Build(right, 5), 2413));
  f.state.playing = false;

  // An effect on one half makes the two different clips.
  f.Clip(right).GetEffectChain().effects.AddBottom(new LEffectNoise);
  EXPECT_FALSE(Has(f.Build(right, 5), 2413));
  // With the effect gone the two chains are equal again, which the join below depends on.
  f.Clip(right).GetEffectChain().effects.Clear();

  // The pair handed over is what the join acts on.
  const QMTrackClipMenu menu = f.Build(right, 5);
  // The pair has to be set before the join command runs. It names the video pieces only, yet the
  // sound track is expected whole again too.
  f.commands.SetUnsplitPair(menu.unsplitFirst, menu.unsplitSecond);
  f.commands.EvUnSplitClips();
  EXPECT_EQ(Layout(*f.Sequence().GetTrack(f.v1)), "0-2000@0");
  EXPECT_EQ(Layout(*f.Sequence().GetTrack(f.a1)), "0-2000@0");
}

// Compares whole menus, so a missing, extra or reordered row fails as well as a wrong flag or
// shortcut.
TEST(TrackClipMenu, RowsByClipKindSelectionLockAndMode) {
  struct Case {
    const char* name;
    int kind;  // 0 sound alone, 1 video with its sound, 2 still, 3 sequence
    bool storyboard;
    bool lockTrack;
    int extraSelected;  // unlocked clips selected beside it
    std::string rows;
  };
  const std::vector<Case> cases = {
      {"sound", 0, false, false, 0,
       "Split Selected Clips(2412) [Shift+L]; -; Save Audio Clip as New File(1238); -; Show Original Clip(2409); "
       "Change Clip File...(1246); Zoom to Selected Clips(1428); -; Cut(2700) [Ctrl+X]; Copy(2701) [Ctrl+C]; "
       "Paste (insert)(2702) off [Ctrl+V]; Paste (overwrite)(2703) [Ctrl+Alt+V]; Paste (overlay)(2704) off "
       "[Ctrl+Shift+V]; -; Delete(2400); Delete (ripple)(2401) [Ctrl+Backspace]; -; Mute Audio(2405); Fade In(1603); "
       "Fade Out(1604); -; Effects...(2402) [Alt+A]; Reverse Clip(2414); Change Clip Speed...(2410); "
       "Properties...(1213) [Ctrl+I]"},
      {"video with sound", 1, false, false, 0,
       "Split Selected Clips(2412) [Shift+L]; -; Unlink from Audio(2404); -; Show Original Clip(2409); "
       "Change Clip File...(1246); Zoom to Selected Clips(1428); -; Cut(2700) [Ctrl+X]; Copy(2701) [Ctrl+C]; "
       "Paste (insert)(2702) off [Ctrl+V]; Paste (overwrite)(2703) [Ctrl+Alt+V]; Paste (overlay)(2704) off "
       "[Ctrl+Shift+V]; -; Delete(2400); Delete (ripple)(2401) [Ctrl+Backspace]; -; Mute Linked Audio(2405); "
       "Effects...(2402) [Alt+V]; Reverse Clip(2414); Change Clip Speed...(2410); Properties...(1213) [Ctrl+I]"},
      {"video in storyboard", 1, true, false, 0,
       "Split Selected Clips(2412) [Shift+L]; -; Show Original Clip(2409); Change Clip File...(1246); -; "
       "Cut(2700) [Ctrl+X]; Copy(2701) [Ctrl+C]; Paste (insert)(2702) off [Ctrl+V]; Paste (overwrite)(2703) "
       "[Ctrl+Alt+V]; Paste (overlay)(2704) off [Ctrl+Shift+V]; -; Delete(2400); -; Mute Audio(2405); "
       "Video Effects...(2402) [Alt+V]; Audio Effects...(2403) [Alt+A]; Reverse Clip(2414); "
       "Change Clip Speed...(2410); Properties...(1213) [Ctrl+I]"},
      {"still with two more", 2, false, false, 2,
       "Split Selected Clips(2412) [Shift+L]; -; Group Selected Clips(2406); Ungroup Selected Clips(2407); "
       "Remove Clip from Group(2408) off; -; Show Original Clip(2409); Zoom to Selected Clips(1428); -; "
       "Cut(2700) [Ctrl+X]; Copy(2701) [Ctrl+C]; Paste (insert)(2702) off [Ctrl+V]; Paste (overwrite)(2703) "
       "[Ctrl+Alt+V]; Paste (overlay)(2704) off [Ctrl+Shift+V]; -; Delete(2400); Delete (ripple)(2401) "
       "[Ctrl+Backspace]; -; Effects...(2402) [Alt+V]; Reverse Clip(2414); Change Clip Speed...(2410); "
       "Properties...(1213) [Ctrl+I]"},
      {"sequence", 3, false, false, 0,
       "Split Selected Clips(2412) [Shift+L]; -; Save Sequence Audio as New File(1238); -; Show Original Clip(2409); "
       "Zoom to Selected Clips(1428); -; Cut(2700) [Ctrl+X]; Copy(2701) [Ctrl+C]; Paste (insert)(2702) off "
       "[Ctrl+V]; Paste (overwrite)(2703) [Ctrl+Alt+V]; Paste (overlay)(2704) off [Ctrl+Shift+V]; -; Delete(2400); "
       "Delete (ripple)(2401) [Ctrl+Backspace]; -; Effects...(2402) [Alt+V]; Reverse Clip(2414); "
       "Change Clip Speed...(2410); Properties...(1213) [Ctrl+I]"},
      // Right-clicked on a locked track while the selection is elsewhere.
      {"locked sound", 0, false, true, 2,
       "Split Selected Clips(2412) off [Shift+L]; -; Save Audio Clip as New File(1238); -; Show Original Clip(2409); "
       "Zoom to Selected Clips(1428); -; Cut(2700) [Ctrl+X]; Copy(2701) [Ctrl+C]; Paste (insert)(2702) off "
       "[Ctrl+V]; Paste (overwrite)(2703) [Ctrl+Alt+V]; Paste (overlay)(2704) off [Ctrl+Shift+V]; -; Delete(2400); "
       "Delete (ripple)(2401) [Ctrl+Backspace]; -; Mute Audio(2405); Effects...(2402) off [Alt+A]; "
       "Reverse Clip(2414) off; Change Clip Speed...(2410) off; Properties...(1213) [Ctrl+I]"},
  };
  for (const Case& c : cases) {
    Fixture f;
    // In field order: not playing, the mode, properties enabled, a profile count that is replaced
    // below, then the paste flags. Only overwrite is on, so a mix-up among the three paste rows
    // would show.
    f.state = {false, c.storyboard, true, 1, false, true, false};
    QMSequence& s = f.Sequence();
    uint32_t clip = 0;
    if (c.kind == 0) {
      clip = Place(s, f.sound, f.a1, 0, 0, 2000).handle;
    } else if (c.kind == 1) {
      clip = f.PutPair(0, 2000).first;
    } else if (c.kind == 2) {
      clip = Place(s, AddMedia<QMClipImage>(f.Project(), 2000, "p.png"), f.v1, 0, 0, 2000).handle;
    } else {
      auto* nested = new QMSequence;
      // The nested sequence is empty, so its duration and out point are set by hand to match the
      // 2000 placed below.
      nested->SetDuration(2000);
      nested->SetOut(2000);
      f.Project().AddClip(nested);
      clip = Place(s, *nested, f.v1, 0, 0, 2000).handle;
    }
    // Halfway through the clip from 0 to 2000, so the split row appears in every case.
    s.SetTimelinePosition(1000);
    s.selection.Clear();
    std::vector<uint32_t> others;
    if (c.extraSelected > 0) {
      const uint32_t v2 = s.AddTrack(kQMTrackVideo);
      // The extras start at 0, 3000 and so on, on an unlocked track of their own. The first spans
      // position 1000, which is why the locked case still lists the split, though disabled.
      for (int i = 0; i < c.extraSelected; ++i) others.push_back(Place(s, f.video, v2, 3000 * i, 0, 2000).handle);
    }
    // Selecting with the group brings in the linked partner as well: the video case needs a count
    // of 2 for its "Unlink from Audio" row. A clip on a track to be locked stays unselected.
    if (!c.lockTrack) s.SelectClipAndGroup(f.Project(), clip);
    for (uint32_t other : others) s.SelectClip(other);
    s.GetTrack(s.GetTrackForClip(clip))->locked = c.lockTrack;
    // Taken after all selecting is done, so the profile count agrees with the sequence. With three
    // selected, or two that exclude the clicked clip, "Change Clip File..." is not expected.
    f.state.profileSelectedClips = static_cast<int>(s.GetSelectedClipsSize());
    EXPECT_EQ(Describe(f.Build(clip)), c.rows) << c.name;
  }
}

// The clicked clips are not linked and not selected, so the lock of their own tracks is the one
// thing that changes between the two rounds.
TEST(TrackClipMenu, LockedTracksHideGroupsFadesAndRestore) {
  Fixture f;
  f.video.SetHadLinkedAudio(true);
  const uint32_t v = Place(f.Sequence(), f.video, f.v1, 0, 0, 2000).handle;
  const uint32_t a = Place(f.Sequence(), f.sound, f.a1, 3000, 0, 2000).handle;
  const uint32_t v2 = f.Sequence().AddTrack(kQMTrackVideo);
  const uint32_t other = Place(f.Sequence(), f.video, v2, 0, 0, 2000).handle;
  f.Clip(a).GetFadeList().AddBottom(new LSoundClipFadePoint);
  // Two clips on the unlocked third track form the selection. That is enough for the group rows,
  // and it keeps the selection itself unlocked in both rounds.
  f.Select({other, f.Sequence().GetTrackClip(Place(f.Sequence(), f.video, v2, 3000, 0, 2000).handle)->handle});
  for (bool locked : {false, true}) {
    f.Sequence().GetTrack(f.v1)->locked = f.Sequence().GetTrack(f.a1)->locked = locked;
    const QMTrackClipMenu video = f.Build(v), sound = f.Build(a);
    EXPECT_EQ(Has(video, 2411), !locked);
    EXPECT_EQ(Has(video, 2406) || Has(sound, 2406), !locked);
    // The fade point added above is what makes "Remove All Fades" possible. When locked, none of
    // the three rows may be present.
    EXPECT_EQ(Has(sound, 1603) || Has(sound, 1604) || Has(sound, 1605), !locked);
    // These rows stay in the menu when locked and are only disabled, so Row finds them in both
    // rounds.
    for (int id : {2402, 2414, 2410}) EXPECT_EQ(Row(sound, id)->enabled, !locked) << id;
  }
}

TEST(TrackClipMenu, ReverseIsCheckedForANegativeSpeedAndMuteFollowsTheClip) {
  Fixture f;
  const auto [v, a] = f.PutPair(0, 2000);
  f.Select({v, a});
  // The speed is changed on the video and the mute on the sound, so each check shows which clip a
  // row reads: reverse its own, mute the sound partner's.
  f.Clip(v).GetEffectChain().speed = -1;
  f.Clip(a).GetEffectChain().SetMute(true);
  const QMTrackClipMenu video = f.Build(v);
  EXPECT_TRUE(Row(video, 2414)->checked);
  EXPECT_EQ(Row(video, 2405)->text, "Unmute Linked Audio");
  // The temporary menu lives until the end of the statement, which keeps the pointer from Row
  // valid here.
  EXPECT_EQ(Row(f.Build(a), 2405)->text, "Unmute Audio");
  EXPECT_FALSE(Row(f.Build(a), 2414)->checked);
}

TEST(TrackClipMenu, AClipOrPartnerThatIsGoneOpensNoMenu) {
  Fixture f;
  const auto [v, a] = f.PutPair(0, 2000);
  // The intact pair builds first, so the refusals below come from what each step breaks.
  QMTrackClipMenu menu = f.Build(v);
  EXPECT_TRUE(f.built);
  f.Build(99999);
  EXPECT_FALSE(f.built);
  // The partner's link pointing at a clip no longer there.
  f.Clip(v).SetLinkedClip(88888);
  menu = f.Build(v);
  EXPECT_FALSE(f.built);
  // The link is looked up after the clip itself was found, and still no row may be left behind.
  EXPECT_TRUE(menu.rows.empty());
  // The project clip shown has gone.
  f.Clip(a).shownClip = 77777;
  // The sound clip's own link to the video is still good, so its missing project clip alone causes
  // the refusal.
  f.Build(a);
  EXPECT_FALSE(f.built);
}

}  // namespace
