#include "ui/preview_play_range.h"

#include <gtest/gtest.h>

TEST(PreviewPlayRange, StartsInsideTheRangePlayToItsEndNearItsEndReplayItElsewhereToTheEnd) {
  struct Case {
    int kind, start, a, b, wantStart, wantEnd;
  };
  const Case cases[] = {
      {1, 3000, 1000, 5000, 3000, 5000}, {1, 4970, 1000, 5000, 4970, 5000}, {1, 5000, 1000, 5000, 1000, 5000},
      {1, 6000, 1000, 5000, 6000, -1},   {1, 500, 1000, 5000, 500, -1},     {1, 995, 1000, 1030, 1000, 1030},
      {1, 1000, 1000, 5000, 1000, 5000}, {1, 4959, 1000, 5000, 4959, 5000},
      // the marked region of the sequence pane; none when its end is 0 or its start
      {2, 1500, 1000, 2000, 1500, 2000}, {2, 300, 0, 0, 300, -1},           {2, 300, 700, 700, 300, -1},
      {2, 2000, 1000, 2000, 1000, 2000},
      // the subtitles and effects panes play to the end
      {3, 1500, 1000, 2000, 1500, -1},   {4, 1990, 1000, 2000, 1990, -1},
  };
  for (const Case& c : cases) {
    QMPreviewPlayRange r = QMGetPlaybackPositions(c.kind, c.start, c.a, c.b);
    EXPECT_EQ(r.start, c.wantStart) << c.kind << " " << c.start << " " << c.a << ".." << c.b;
    EXPECT_EQ(r.end, c.wantEnd) << c.kind << " " << c.start << " " << c.a << ".." << c.b;
  }
}
