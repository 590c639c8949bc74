/*
 * Checks when a frame takes over, shares or copies a picture, and what is left in the frame it
 * came from. The address of the pixels is the witness: the same address means no copy was made,
 * another one means the picture was laid out anew. OutsideStore plays the store that cannot be
 * shared, while SetFrame provides heap stores. Fill and SamePicture make and compare pictures by
 * their content, whatever the row layout.
 */
#include "llib/media/video_frame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "llib/graphics/image_buffer_store.h"

namespace {

// Pixels that lie outside the heap, as a decoder's frame does.
class OutsideStore : public LImageBufferStore {
public:
  // The store only points at the vector's bytes, so the vector has to outlive the frames that show
  // it; the tests declare it before them.
  explicit OutsideStore(std::vector<unsigned char>& bytes) { data = bytes.data(); }
};

void Fill(LImageBuffer& image) {
  for (int y = 0; y < image.GetHeight(); ++y) {
    unsigned char* row = image.GetPictureRow(y);
    // Four bytes a pixel. The values wrap at 256, and the step of 31 makes neighbouring rows
    // differ in every column, so a shifted or flipped row shows up in a comparison.
    for (int x = 0; x < image.GetWidth() * 4; ++x) row[x] = uint8_t(y * 31 + x);
  }
}

bool SamePicture(const LImageBuffer& a, const LImageBuffer& b) {
  if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight()) return false;
  // Going through GetPictureRow lets pictures with different strides or row order compare equal;
  // only the pixel bytes count, not the padding after them.
  for (int y = 0; y < a.GetHeight(); ++y)
    if (std::memcmp(a.GetPictureRow(y), b.GetPictureRow(y), size_t(a.GetWidth()) * 4) != 0) return false;
  return true;
}

TEST(VideoFrame, SetFrameAllocatesAndKeepsTheFlags) {
  LVideoFrame frame;
  EXPECT_FALSE(frame.IsValid());
  EXPECT_EQ(frame.position, 0);
  EXPECT_EQ(frame.flags, 0u);
  // Set before SetFrame, to show that a new picture leaves the flags alone.
  frame.flags = kLVideoFrameFromCache;
  frame.SetFrame(LImageFormat(LPF_B8G8R8A8, 16, 9), 1234);
  ASSERT_TRUE(frame.IsValid());
  EXPECT_EQ(frame.position, 1234);
  EXPECT_EQ(frame.flags, kLVideoFrameFromCache);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(frame.image.GetData()) % 16, 0u);
  // A smaller picture reuses the store.
  const unsigned char* before = frame.image.GetData();
  // 12 x 9 pixels need 432 bytes and the store was made for 16 x 9, 576 bytes, so it still fits.
  frame.SetFrame(LImageFormat(LPF_B8G8R8A8, 12, 9), 0);
  EXPECT_EQ(frame.image.GetData(), before);
  // Without a pixel format or size no picture can be made, and the frame must say so rather than
  // keep showing the old one.
  frame.SetFrame(LImageFormat(LPF_NONE, 0, 0), 5);
  EXPECT_FALSE(frame.IsValid());
}

TEST(VideoFrame, AssignTakesAHeapPictureWithoutCopying) {
  LVideoFrame source, target;
  source.SetFrame(LImageFormat(LPF_B8G8R8A8, 8, 4), 400);
  source.flags = kLVideoFrameDelayedOpen;
  Fill(source.image);
  // Noted before the move, as the source has no picture to ask afterwards.
  const unsigned char* pixels = source.image.GetData();
  target.Assign(source);
  EXPECT_EQ(target.image.GetData(), pixels);
  EXPECT_EQ(target.position, 400);
  EXPECT_EQ(target.flags, kLVideoFrameDelayedOpen);
  EXPECT_FALSE(source.IsValid());
  EXPECT_EQ(source.position, 0);
  EXPECT_EQ(source.flags, 0u);
  // Assign ends by emptying the other frame, so assigning a frame to itself must return early or
  // the picture would be lost.
  target.Assign(target);
  EXPECT_TRUE(target.IsValid());
}

TEST(VideoFrame, AssignCopiesAPictureFromAnotherStoreAndStillEmptiesTheSource) {
  // Rows 40 bytes apart for a 8-pixel (32-byte) picture, bottom-up.
  std::vector<unsigned char> outside(40 * 4, 0xEE);
  LImageFormat format(LPF_B8G8R8A8, 8, 4, true);
  format.stride = 40;
  LVideoFrame source;
  source.image.AllocateNewStore(format, new OutsideStore(outside));
  ASSERT_TRUE(source.IsValid());
  Fill(source.image);
  source.position = 80;
  source.flags = kLVideoFrameNoContent;

  LVideoFrame reference;
  // CopyFrom leaves its source as it was, so this copy serves as the expected picture once Assign
  // has emptied the source.
  reference.CopyFrom(source);
  ASSERT_TRUE(reference.IsValid());
  // 8 pixels of 4 bytes: the 8 bytes of padding in each outside row are not carried over, while
  // the bottom-up order is.
  EXPECT_EQ(reference.image.GetRowStride(), 32u);  // laid out anew
  EXPECT_TRUE(reference.image.IsBottomUp());
  EXPECT_TRUE(SamePicture(reference.image, source.image));
  EXPECT_EQ(reference.position, 80);
  EXPECT_EQ(reference.flags, kLVideoFrameNoContent);

  LVideoFrame target;
  target.Assign(source);
  ASSERT_TRUE(target.IsValid());
  EXPECT_NE(target.image.GetData(), outside.data());
  // The store cannot be shared, so Assign has to copy into a heap store, after which the frame no
  // longer depends on the vector.
  EXPECT_EQ(target.image.GetStore()->GetStoreID(), kLImageStoreHeap);
  EXPECT_TRUE(SamePicture(target.image, reference.image));
  EXPECT_EQ(target.position, 80);
  EXPECT_EQ(target.flags, kLVideoFrameNoContent);
  EXPECT_FALSE(source.IsValid());
  EXPECT_EQ(source.position, 0);
  EXPECT_EQ(source.flags, 0u);
}

TEST(VideoFrame, SwapExchangesEverything) {
  LVideoFrame a, b;
  a.SetFrame(LImageFormat(LPF_B8G8R8A8, 2, 2), 1);
  a.flags = 4;
  const unsigned char* pixels = a.image.GetData();
  // One frame is empty, so a single swap shows both directions: the picture arrives in b and b's
  // blank state arrives in a.
  a.Swap(b);
  EXPECT_FALSE(a.IsValid());
  EXPECT_EQ(b.image.GetData(), pixels);
  EXPECT_EQ(b.position, 1);
  EXPECT_EQ(b.flags, 4u);
  EXPECT_EQ(a.position, 0);
  EXPECT_EQ(a.flags, 0u);
}

TEST(VideoFrame, MakeWritableCopiesOutOfAnotherStoreOnlyAndReleaseKeepsTheHeap) {
  std::vector<unsigned char> outside(32 * 4, 0);
  LVideoFrame frame;
  frame.image.AllocateNewStore(LImageFormat(LPF_B8G8R8A8, 8, 4), new OutsideStore(outside));
  Fill(frame.image);
  frame.position = 120;
  // A snapshot of the outside bytes, to prove that the write after MakeWritable does not reach
  // them.
  const std::vector<unsigned char> before = outside;
  frame.MakeWritable();
  ASSERT_EQ(frame.image.GetStore()->GetStoreID(), kLImageStoreHeap);
  EXPECT_EQ(frame.position, 120);
  const unsigned char* heap = frame.image.GetData();
  // 32 bytes are one row of 8 pixels.
  std::memset(frame.image.GetData(), 1, 32);
  EXPECT_EQ(outside, before);
  // A heap store that only this frame holds is accepted as it is; a second copy would change the
  // address.
  frame.MakeWritable();  // already its own
  EXPECT_EQ(frame.image.GetData(), heap);
  frame.ReleaseBorrowedPicture();
  EXPECT_EQ(frame.image.GetData(), heap);

  LVideoFrame borrowed;
  borrowed.image.AllocateNewStore(LImageFormat(LPF_B8G8R8A8, 8, 4), new OutsideStore(outside));
  // This frame still shows the outside store, so releasing it drops the picture, unlike the heap
  // picture above.
  borrowed.ReleaseBorrowedPicture();
  EXPECT_FALSE(borrowed.IsValid());
}

// A picture shared between frames is never written through one of them: the frame that
// changes it gets a copy first, unless no other frame shows it any more.
TEST(VideoFrame, SharedPictureIsCopiedBeforeAChangeWhileAnotherFrameShowsIt) {
  LVideoFrame kept;
  kept.SetFrame(LImageFormat(LPF_B8G8R8A8, 8, 4), 40);
  kept.flags = kLVideoFrameKey;
  Fill(kept.image);
  const unsigned char* pixels = kept.image.GetData();
  // A separate copy of the pixels. Comparing with a frame that shares the store would prove
  // nothing, as both would change together.
  LVideoFrame reference;
  reference.CopyFrom(kept);

  LVideoFrame shown;
  shown.ShareFrom(kept);
  EXPECT_EQ(shown.image.GetData(), pixels);  // no copy
  EXPECT_EQ(shown.position, 40);
  EXPECT_EQ(shown.flags, kLVideoFrameKey);
  EXPECT_TRUE(shown.image.IsSharedWithOthers());
  EXPECT_TRUE(kept.image.IsSharedWithOthers());

  // A stage that changes the picture in place.
  shown.MakeWritable();
  // Two frames hold the store here, so MakeWritable has to copy before the write below.
  ASSERT_NE(shown.image.GetData(), pixels);
  std::memset(shown.image.GetData(), 7, 32);
  EXPECT_TRUE(SamePicture(kept.image, reference.image));
  // Once shown has its own store, kept is the only holder left.
  EXPECT_FALSE(kept.image.IsSharedWithOthers());

  // The last holder takes the store back without a copy.
  kept.MakeWritable();
  EXPECT_EQ(kept.image.GetData(), pixels);
  EXPECT_EQ(kept.image.GetStore()->GetStoreID(), kLImageStoreHeap);

  // A new picture in a frame that shares one gets a store of its own; the other keeps
  // what it showed.
  shown.ShareFrom(kept);
  // The size is the same, so the store would fit; it must not be reused because kept still shows
  // it.
  shown.SetFrame(LImageFormat(LPF_B8G8R8A8, 8, 4), 80);
  ASSERT_TRUE(shown.IsValid());
  EXPECT_NE(shown.image.GetData(), pixels);
  std::memset(shown.image.GetData(), 9, 32);
  EXPECT_TRUE(SamePicture(kept.image, reference.image));
}

TEST(VideoFrame, SharingMovesWithAssignAndSwapAndEndsWithTheLastHolder) {
  LVideoFrame a;
  a.SetFrame(LImageFormat(LPF_B8G8R8A8, 8, 4), 1);
  Fill(a.image);
  const unsigned char* pixels = a.image.GetData();
  LVideoFrame b, c, d;
  b.ShareFrom(a);
  // b gives up its share as c gains one, which leaves a and c holding the store.
  c.Assign(b);  // a shared picture moves, it is not copied
  EXPECT_EQ(c.image.GetData(), pixels);
  EXPECT_FALSE(b.IsValid());
  // Swapping moves the share from c to d without adding a holder, so a and d remain.
  d.Swap(c);
  EXPECT_EQ(d.image.GetData(), pixels);
  EXPECT_TRUE(d.image.IsSharedWithOthers());

  // Letting go of a picture others still show ends this frame's share only.
  d.ReleaseBorrowedPicture();
  // The release empties d but must not free the pixels, which a still shows.
  EXPECT_FALSE(d.IsValid());
  EXPECT_FALSE(a.image.IsSharedWithOthers());
  // The sole holder keeps its store for the next picture.
  b.ShareFrom(a);
  // Destroying b's image makes a the sole holder again, so the release that follows keeps the
  // store.
  b.image.Destroy();
  a.ReleaseBorrowedPicture();
  EXPECT_EQ(a.image.GetData(), pixels);
  // A store held by one frame may be filled again, so the same address comes back.
  a.SetFrame(LImageFormat(LPF_B8G8R8A8, 8, 4), 2);
  EXPECT_EQ(a.image.GetData(), pixels);
}

TEST(VideoFrame, ShareFromAStoreThatLendsItsPixelsCopies) {
  std::vector<unsigned char> outside(32 * 4, 0);
  LVideoFrame decoded;
  decoded.image.AllocateNewStore(LImageFormat(LPF_B8G8R8A8, 8, 4), new OutsideStore(outside));
  Fill(decoded.image);
  decoded.position = 5;
  LVideoFrame shown;
  // Share refuses a store that only lends its pixels, and ShareFrom then falls back on CopyFrom.
  shown.ShareFrom(decoded);
  ASSERT_TRUE(shown.IsValid());
  EXPECT_NE(shown.image.GetData(), outside.data());
  EXPECT_EQ(shown.image.GetStore()->GetStoreID(), kLImageStoreHeap);
  EXPECT_EQ(shown.position, 5);
  EXPECT_TRUE(SamePicture(shown.image, decoded.image));
  // The failed attempt to share leaves the lender in its original store, not moved to the heap.
  EXPECT_EQ(decoded.image.GetStore()->GetStoreID(), 0);
}

}  // namespace
