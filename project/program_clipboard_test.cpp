/*
 * Checks the spans measured over copied timeline items, and the clipboard's life from filling
 * through Clear to losing the marker. AddItem builds the timeline side for both tests, and the
 * in-process marker stands for the system clipboard.
 */
#include "project/program_clipboard.h"

#include <gtest/gtest.h>

#include "llib/effects/transition_catalogue.h"
#include "project/clip_sound.h"
#include "project/clip_video.h"

namespace {

void AddItem(QMSequenceCopyInsertObject& object, int offset, int length, int trackIndex, bool sound) {
  QMClipVideo shown;
  // Duration and out are both set to length, so an item ends at offset + length in the sums below.
  shown.SetDuration(length);
  shown.SetOut(length);
  auto* item = new QMSequenceCopyInsertItem;
  item->trackClip.reset(new QMTrackClip(shown, 0));
  item->offset = offset;
  item->trackIndex = trackIndex;
  item->sound = sound;
  object.items.AddBottom(item);
}

TEST(ProgramClipboard, TheSpanOfWhatWasCopiedOnTheFirstTrackOfEachKind) {
  QMSequenceCopyInsertObject copied;
  EXPECT_EQ(copied.GetVideoDurationOnFirstTrack(), 0);
  AddItem(copied, 0, 2000, 0, false);
  AddItem(copied, 5000, 1000, 0, false);
  AddItem(copied, 0, 9000, 1, false);  // a later track does not count
  AddItem(copied, 1000, 3000, 0, true);
  copied.items.GetFirst()->transition = QMTransitionCreate(1);
  // The last item on track 0 ends at 5000 + 1000; the gap from 2000 to 5000 counts, and the
  // transition adds nothing.
  EXPECT_EQ(copied.GetVideoDurationOnFirstTrack(), 6000);
  // The one sound item starts at 1000 and ends at 4000, so the span runs from 0 and not from the
  // item's start.
  EXPECT_EQ(copied.GetSoundDurationOnFirstTrack(), 4000);
}

TEST(ProgramClipboard, ACutOrCopyEmptiesBothSidesAndMarksTheSystemClipboard) {
  QMInProcessClipboardMarker marker;
  QMProgramClipboard clipboard(marker);
  EXPECT_FALSE(clipboard.HoldsOwnContent());
  auto* bin = new QMProjectClipboardItem;
  bin->bin.reset(new QMFolder("Holiday", 0));
  auto* child = new QMProjectClipboardItem;
  child->clip.reset(new QMClipVideo);
  child->linkedClip.reset(new QMClipSound);
  bin->children.AddBottom(child);
  clipboard.bins.AddTop(bin);
  AddItem(clipboard.timeline, 0, 1000, 0, false);
  clipboard.timeline.copied = true;
  clipboard.fromSequence = true;
  clipboard.MarkSystemClipboard();
  EXPECT_TRUE(clipboard.HoldsOwnContent());
  clipboard.Clear();
  EXPECT_TRUE(clipboard.bins.IsEmpty());
  EXPECT_TRUE(clipboard.timeline.items.IsEmpty());
  EXPECT_FALSE(clipboard.timeline.copied);
  EXPECT_FALSE(clipboard.fromSequence);
  // Another program's copy takes the system clipboard over.
  marker.Forget();
  // Clear does not touch the marker, so it takes Forget to end the claim on the content.
  EXPECT_FALSE(clipboard.HoldsOwnContent());
  EXPECT_STREQ(kQMClipboardFormatName, "OrvaneQumaraClipboardFormat");
}

}  // namespace
