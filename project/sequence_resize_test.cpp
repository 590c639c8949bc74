#include "project/sequence_resize.h"

#include <gtest/gtest.h>

#include "project/clip_image.h"
#include "project/clip_video.h"
#include "project/project_test_support.h"

namespace {

using qmtest::AddMedia;
using qmtest::Layout;
using qmtest::Place;

struct Fixture {
  Fixture() {
    QMSequence& s = Sequence();
    s.tracks.Clear();
    v1 = s.AddTrack(kQMTrackVideo);
    v2 = s.AddTrack(kQMTrackVideo);
  }
  QMSequence& Sequence() { return *project.GetSequence(); }
  QMProject project{true};
  QMClipVideo& video = AddMedia<QMClipVideo>(project, 10000, "v");
  QMClipImage& still = AddMedia<QMClipImage>(project, 3000, "p");
  uint32_t v1 = 0, v2 = 0;
};

TEST(SequenceResize, TheTightestClipSetsTheLimitsAndStillsSetNoSourceLimit) {
  // Two clips resized together: 600 ms from in 200 (room 9200), 400 ms from in 900
  // (room 8700); with the still (3000 ms) beside them.
  struct Case {
    bool withVideo, startEdge;
    int offset, deltaStart, deltaEnd;
  } cases[] = {
      {true, true, -5000, -200, 0},   // the smaller in point
      {true, true, 5000, 401, 0},     // the shorter clip's length + 1
      {true, false, 20000, 0, 8700},  // the smaller room
      {true, false, -5000, 0, -401},
      {true, false, 100, 0, 100},
      {false, true, -5000, -5000, 0},  // a still alone: no source before it
      {false, false, 20000, 0, 20000},
      {false, false, -5000, 0, -3001},
  };
  for (const Case& c : cases) {
    Fixture f;
    QMSequence& s = f.Sequence();
    QMHandleList clips;
    if (c.withVideo) {
      clips.AddBottom(new QMHandle(Place(s, f.video, f.v1, 0, 200, 800).handle));
      clips.AddBottom(new QMHandle(Place(s, f.video, f.v2, 0, 900, 1300).handle));
    }
    clips.AddBottom(new QMHandle(Place(s, f.still, f.v1, 5000).handle));
    int deltaStart = 7, deltaEnd = 7;
    SequenceResizeClipGetRealPositions(f.project, s, clips, c.startEdge, c.offset, deltaStart, deltaEnd);
    EXPECT_EQ(deltaStart, c.deltaStart) << c.withVideo << c.startEdge << " " << c.offset;
    EXPECT_EQ(deltaEnd, c.deltaEnd) << c.withVideo << c.startEdge << " " << c.offset;
  }
}

TEST(SequenceResize, TheLargestCollisionWinsAndAStartBeforeZeroCountsAsOne) {
  Fixture f;
  QMSequence& s = f.Sequence();
  // Both tracks' clips grown at the end into their neighbours by 300 and 500 ms.
  QMHandleList resized;
  resized.AddBottom(new QMHandle(Place(s, f.video, f.v1, 0, 0, 1300).handle));
  Place(s, f.video, f.v1, 1000, 0, 1000);
  resized.AddBottom(new QMHandle(Place(s, f.video, f.v2, 0, 0, 1500).handle));
  Place(s, f.video, f.v2, 1000, 0, 1000);
  QMCollisionDescriptor collision{};
  ASSERT_TRUE(GetResizeCollision(s, resized, false, collision));
  EXPECT_EQ(collision.position, 1000);
  EXPECT_EQ(collision.overlap, 500);
  EXPECT_FALSE(GetResizeCollision(s, resized, true, collision));

  // A still grown at its start to before 0, nothing in its way: pushed back to 0 with the
  // rest of the sequence.
  Fixture g;
  QMSequence& t = g.Sequence();
  QMTrackClip& grown = Place(t, g.still, g.v1, 0);
  grown.offset = -700;
  Place(t, g.video, g.v2, 100, 0, 500);
  QMHandleList one;
  one.AddBottom(new QMHandle(grown.handle));
  ASSERT_TRUE(GetResizeCollision(t, one, true, collision));
  EXPECT_EQ(collision.position, 0);
  EXPECT_EQ(collision.overlap, 700);
  PushAfterCollision(t, one, true, collision);
  EXPECT_EQ(Layout(*t.GetTrack(g.v1)), "0-3000@0");
  EXPECT_EQ(Layout(*t.GetTrack(g.v2)), "800-1300@0");
}

}  // namespace
