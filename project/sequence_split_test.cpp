/*
 * Cuts clips through SplitTrack and SplitTracks and compares the outcome as text, where Layout
 * prints each clip as start-end@media start. A test places clips in a new Fixture, keeps the
 * handles it needs, makes the cut and looks the pieces up again by handle. The left piece keeps
 * the handle of the clip that was cut, and SplitTrack returns the handle of the right piece, or 0
 * when nothing was cut.
 */
#include "project/sequence_split.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "llib/effects/one_parameter_effect_records.h"
#include "project/clip_image.h"
#include "project/clip_sound.h"
#include "project/clip_video.h"
#include "project/project_test_support.h"

namespace {

using qmtest::AddMedia;
using qmtest::Layout;
using qmtest::Place;

// The project is declared before the media references because members are initialised in that
// order and AddMedia needs it. The constructor body then replaces the tracks a new sequence comes
// with, so that the video track stands first and the audio track second.
struct Fixture {
  Fixture() {
    QMSequence& s = Sequence();
    s.tracks.Clear();
    v1 = s.AddTrack(kQMTrackVideo);
    a1 = s.AddTrack(kQMTrackAudio);
  }
  QMSequence& Sequence() { return *project.GetSequence(); }
  QMProject project{true};
  QMClipVideo& video = AddMedia<QMClipVideo>(project, 10000, "v");
  QMClipSound& sound = AddMedia<QMClipSound>(project, 10000, "s");
  QMClipImage& still = AddMedia<QMClipImage>(project, 3000, "p");
  uint32_t v1 = 0, a1 = 0;
};

TEST(SequenceSplit, EachPieceKeepsSomeLength) {
  struct Case {
    int at;  // ms after the clip's start (it lasts 1000)
    bool split;
    const char* layout;
  } cases[] = {
      {0, false, "2000-3000@500"},
      {1, true, "2000-2001@500 2001-3000@501"},
      {400, true, "2000-2400@500 2400-3000@900"},
      {998, true, "2000-2998@500 2998-3000@1498"},
      {999, false, "2000-3000@500"},
      {1000, false, "2000-3000@500"},
  };
  for (const Case& c : cases) {
    Fixture f;
    QMSequence& s = f.Sequence();
    // The clip shows media 500 to 1500 at 2000 to 3000. A cut at 998 leaves 2 ms on the right,
    // starting at media 500 + 998 = 1498. A cut at 999 would leave 1 ms there and is refused,
    // while 1 ms on the left is accepted.
    Place(s, f.video, f.v1, 2000, 500, 1500);
    // Starts at a value other than 0 to show that SplitTrack writes the partner track itself, also
    // when it refuses the cut.
    uint32_t partnerTrack = 99;
    uint32_t right = SplitTrack(f.project, s, f.v1, partnerTrack, 2000 + c.at, true);
    EXPECT_EQ(right != 0, c.split) << c.at;
    EXPECT_EQ(partnerTrack, 0u);
    EXPECT_EQ(Layout(*s.GetTrack(f.v1)), c.layout) << c.at;
  }
  // A locked track, or a time on no clip, cuts nothing.
  Fixture f;
  QMSequence& s = f.Sequence();
  Place(s, f.video, f.v1, 0, 0, 1000);
  uint32_t partnerTrack = 0;
  EXPECT_EQ(SplitTrack(f.project, s, f.v1, partnerTrack, 1500, true), 0u);
  // The next time, 500, lies inside the clip, so the lock alone must stop the cut.
  s.GetTrack(f.v1)->locked = true;
  EXPECT_EQ(SplitTrack(f.project, s, f.v1, partnerTrack, 500, true), 0u);
}

TEST(SequenceSplit, AStillSplitsItsLength) {
  Fixture f;
  QMSequence& s = f.Sequence();
  Place(s, f.still, f.v1, 0);
  uint32_t partnerTrack = 0;
  uint32_t right = SplitTrack(f.project, s, f.v1, partnerTrack, 1000, true);
  ASSERT_NE(right, 0u);
  // A still has no running media position, so both pieces start at media 0. The right piece's
  // maximum duration shrinks to the 3000 - 1000 = 2000 ms it covers.
  EXPECT_EQ(Layout(*s.GetTrack(f.v1)), "0-1000@0 1000-3000@0");
  EXPECT_EQ(s.GetTrackClip(right)->GetMaxDuration(true), 2000);
}

TEST(SequenceSplit, LinkedSoundIsSplitAlongAndTheRightPiecesLinked) {
  struct Case {
    bool splitLinked;
    int soundAt;  // where the sound starts
    const char* sound;
    const char* links;  // left-partner right-partner
  } cases[] = {
      {true, 0, "0-500@0 500-1000@500", "LL RR"},
      {false, 0, "0-1000@0", "-- --"},
      // A sound wholly after the left piece goes with the right piece.
      {true, 600, "600-1600@0", "-- RS"},
  };
  // The cut is always at 500. A sound at 0 lies across it and is cut as well if splitLinked is
  // set; one at 600 stays whole and moves over to the right piece. Without splitLinked the sound
  // stays whole and neither piece keeps a link.
  for (const Case& c : cases) {
    Fixture f;
    QMSequence& s = f.Sequence();
    QMTrackClip& v = Place(s, f.video, f.v1, 0, 0, 1000);
    QMTrackClip& a = Place(s, f.sound, f.a1, c.soundAt, 0, 1000);
    v.LinkClip(&a);
    a.LinkClip(&v);
    uint32_t vh = v.handle, ah = a.handle;
    uint32_t partnerTrack = 0;
    uint32_t right = SplitTrack(f.project, s, f.v1, partnerTrack, 500, c.splitLinked);
    ASSERT_NE(right, 0u);
    EXPECT_EQ(Layout(*s.GetTrack(f.a1)), c.sound) << c.splitLinked << c.soundAt;
    const QMTrackClip* left = s.GetTrackClip(vh);
    const QMTrackClip* r = s.GetTrackClip(right);
    const QMTrackClip* leftPartner = s.GetTrackClip(left->GetLinkedClip());
    const QMTrackClip* rightPartner = s.GetTrackClip(r->GetLinkedClip());
    // LL means that the left piece's partner links back to it, L? that it does not. RS means that
    // the right piece is linked to the original sound, RR that it is linked to another clip, the
    // new right half of the sound.
    std::string links = std::string(leftPartner ? (leftPartner->GetLinkedClip() == vh ? "LL" : "L?") : "--") + " " +
                        (rightPartner ? (rightPartner->handle == ah ? "RS" : "RR") : "--");
    EXPECT_EQ(links, c.links) << c.splitLinked << c.soundAt;
    // The partner track is reported when the sound was cut too. Merely linking the right piece to
    // a whole sound leaves it 0.
    EXPECT_EQ(partnerTrack, std::string(c.links) == "LL RR" ? f.a1 : 0u);
  }
}

TEST(SequenceSplit, KeyFramesFollowTheTimelineSplitAtAnySpeed) {
  for (double speed : {1.0, 2.0}) {
    Fixture f;
    QMSequence& s = f.Sequence();
    QMTrackClip& v = Place(s, f.video, f.v1, 0);
    v.GetEffectChain().speed = speed;
    v.SetIn(0);
    v.SetOut(2000);  // 2000 ms of timeline
    auto* item = new LEffectNoise;
    item->AddKey(0.25, 25);
    item->AddKey(0.75, 75);
    v.GetEffectChain().effects.AddBottom(item);
    uint32_t vh = v.handle, partnerTrack = 0;
    uint32_t right = SplitTrack(f.project, s, f.v1, partnerTrack, 1000, true);
    ASSERT_NE(right, 0u);
    auto keys = [](const QMTrackClip& clip) {
      std::vector<std::pair<double, double>> out;
      // The cast holds because the chain's first effect is the LEffectNoise added above.
      const auto& value = static_cast<const LEffectItemT<double>&>(*clip.GetEffectChain().effects.GetFirst());
      for (const auto& key : value.GetKeys()) out.emplace_back(key.position, key.value);
      return out;
    };
    using Keys = std::vector<std::pair<double, double>>;
    // Key positions are fractions of the clip's length. The cut at 0.5 gives both pieces an edge
    // key with the interpolated value 50, and the old keys are rescaled: 0.25 / 0.5 = 0.5 on the
    // left, (0.75 - 0.5) / 0.5 = 0.5 on the right. Outside the old keys the nearest value is held,
    // hence 25 at the start and 75 at the end. The speed must not change any of this.
    EXPECT_EQ(keys(*s.GetTrackClip(vh)), (Keys{{0, 25}, {0.5, 25}, {1, 50}})) << speed;
    EXPECT_EQ(keys(*s.GetTrackClip(right)), (Keys{{0, 50}, {0.5, 75}, {1, 75}})) << speed;
  }
}

TEST(SequenceSplit, AGroupSpanningTheTimeBecomesTwoAndTheSelectionComesBack) {
  Fixture f;
  QMSequence& s = f.Sequence();
  QMTrackClip& v = Place(s, f.video, f.v1, 0, 0, 1000);
  QMTrackClip& later = Place(s, f.video, f.v1, 3000, 0, 1000);
  QMTrackClip& a = Place(s, f.sound, f.a1, 0, 0, 2000);
  auto* group = new QMGroup;
  group->AddClip(v.handle);
  group->AddClip(later.handle);
  group->AddClip(a.handle);
  s.groups.AddBottom(group);
  uint32_t vh = v.handle, laterHandle = later.handle, ah = a.handle;
  // The video is selected last and so is the main selection, which must be the same after the
  // split.
  s.SelectClip(ah);
  s.SelectClip(vh);
  QMHandleList tracks;
  GetAllTracks(s, tracks);
  SplitTracks(f.project, s, tracks, false, 500);
  EXPECT_EQ(Layout(*s.GetTrack(f.v1)), "0-500@0 500-1000@500 3000-4000@0");
  EXPECT_EQ(Layout(*s.GetTrack(f.a1)), "0-500@0 500-2000@500");
  ASSERT_EQ(s.groups.GetCount(), 2u);
  // The pieces left of the cut stay grouped together, while the later clip, wholly to the right,
  // ends up in the other group.
  EXPECT_EQ(s.GetGroupForTrackClip(vh), s.GetGroupForTrackClip(ah));
  EXPECT_NE(s.GetGroupForTrackClip(vh), s.GetGroupForTrackClip(laterHandle));
  EXPECT_EQ(s.GetMainSelection(), vh);

  // Then a split with a shift pushes what follows on the listed tracks.
  // At 0 nothing is cut but everything moves (an insert at the start).
  SplitTracks(f.project, s, tracks, false, 0, 1000);
  EXPECT_EQ(Layout(*s.GetTrack(f.v1)), "1000-1500@0 1500-2000@500 4000-5000@0");
  // The clip at 4000 is cut at 4500 and its right piece moves on to 5500. The sound ends at 3000,
  // before the cut, and stays where it is.
  SplitTracks(f.project, s, tracks, true, 4500, 1000);
  EXPECT_EQ(Layout(*s.GetTrack(f.v1)), "1000-1500@0 1500-2000@500 4000-4500@0 5500-6000@500");
  EXPECT_EQ(Layout(*s.GetTrack(f.a1)), "1000-1500@0 1500-3000@500");
}

}  // namespace
