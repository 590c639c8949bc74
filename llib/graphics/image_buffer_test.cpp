/*
 * Checks LImageBuffer and its stores: when a heap store is reused or replaced, where rows and
 * planes lie, how ownership moves, and what copying and clearing do to the picture. Small formats
 * keep the expected offsets and sizes easy to work out by hand. Pictures are compared through
 * PictureBytes, which lets images with different strides or row orders be tested for equality. A
 * small store class defined here stands for decoded frames whose planes lie in separate memory.
 */
#include "llib/graphics/image_buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "llib/graphics/image_iterator.h"
#include "llib/graphics/image_scanline_iterator.h"
#include "llib/graphics/image_test_support.h"

namespace {

using qmtest::PictureBytes;

TEST(ImageBuffer, EmptyImageHasNothingAndDoesNothing) {
  LImageBuffer image;
  EXPECT_FALSE(image.IsValid());
  EXPECT_EQ(image.GetData(), nullptr);
  EXPECT_EQ(image.GetLastScanLine(), nullptr);
  EXPECT_EQ(image.GetFirstScanLineU(), nullptr);
  EXPECT_EQ(image.Clear(LPixelColour(1, 2, 3, 4)), kLProcessCompleted);
  LImageBuffer other;
  // Both stores are null and so equal, which ends the copy at its first test.
  LImageBufferCopy(image, other);
  EXPECT_FALSE(image.IsValid());
  EXPECT_FALSE(LImageScanlineIterator(image).IsValid());
}

TEST(ImageBuffer, HeapStoreIsAlignedAndPlanesFollowTheLuma) {
  LImageBuffer image(LImageFormat(LPF_YUV420P, 7, 5));
  ASSERT_TRUE(image.IsValid());
  EXPECT_EQ(reinterpret_cast<uintptr_t>(image.GetData()) % 16, 0u);
  // Luma is 5 rows of 7 bytes, 35 in all; each chroma plane rounds up to 3 rows of 4, so V follows
  // 12 bytes later at 47. The last luma row starts at 4 * 7 = 28.
  EXPECT_EQ(image.GetFirstScanLineU() - image.GetData(), 35);
  EXPECT_EQ(image.GetFirstScanLineV() - image.GetData(), 47);
  EXPECT_EQ(image.GetLastScanLine() - image.GetData(), 28);
  EXPECT_EQ(image.GetStore()->GetStoreID(), kLImageStoreHeap);
}

TEST(ImageBuffer, HeapStoreTakesSizesFromHalfToAllOfItsCapacity) {
  // Half of 1000 is 500, and both ends count: 500 and 1000 fit, 499 and 1001 do not. A kind other
  // than 1 is refused even when the size would do.
  LImageBufferStoreHeap store(1000);
  struct Case {
    int kind;
    long size;
    bool compatible;
  } cases[] = {{1, 500, true},   {1, 1000, true}, {1, 600, true}, {1, 499, false},
               {1, 1001, false}, {3, 600, false}, {0, 600, false}};
  for (const Case& c : cases) EXPECT_EQ(store.IsCompatibleStore(c.kind, c.size), c.compatible) << c.size;
  LImageBufferStoreHeap empty(0);
  EXPECT_EQ(empty.GetDataAddress(), nullptr);
  // With capacity 0 the range shrinks to 0 alone, so the sizes agree although there is no data.
  EXPECT_TRUE(empty.IsCompatibleStore(1, 0));
}

TEST(ImageBuffer, ReallocationKeepsAStoreOfSimilarSizeWithItsBytes) {
  struct Case {
    int32_t bytes;  // of the new format, 4 bytes per row
    bool kept;
  } cases[] = {{600, true}, {1000, true}, {500, true}, {496, false}, {1004, false}};
  // Each case starts from a fresh store of 4 x 250 = 1000 bytes; otherwise one case would change
  // the capacity the next one is measured against.
  for (const Case& c : cases) {
    LImageBuffer image(LImageFormat(LPF_I8, 4, 250));
    ASSERT_TRUE(image.IsValid());
    std::memset(image.GetData(), 0x5A, 1000);
    const LImageBufferStore* store = image.GetStore();
    image.AllocateNewBuffer(LImageFormat(LPF_I8, 4, c.bytes / 4));
    ASSERT_TRUE(image.IsValid());
    // Comparing addresses is enough: a replacement store is made while the old one still exists,
    // so it cannot land at the same address.
    EXPECT_EQ(image.GetStore() == store, c.kept) << c.bytes;
    EXPECT_EQ(image.GetHeight(), c.bytes / 4);
    if (c.kept) {
      // A reused store is not cleared, so the last byte of the new size still holds the old fill.
      EXPECT_EQ(image.GetData()[c.bytes - 1], 0x5A) << c.bytes;
    }
  }
}

TEST(ImageBuffer, OversizedFormatIsRefusedButKept) {
  LImageBuffer image(LImageFormat(LPF_B8G8R8A8, 8, 8));
  ASSERT_TRUE(image.IsValid());
  // 65536 * 16384 * 4 is 4,294,967,296, one more than the largest 32-bit size.
  LImageFormat huge(LPF_B8G8R8A8, 65536, 16384);
  image.AllocateNewBuffer(huge);
  EXPECT_FALSE(image.IsValid());
  EXPECT_EQ(image.GetStore(), nullptr);
  EXPECT_EQ(image.GetWidth(), 65536);
  EXPECT_EQ(image.GetData(), nullptr);
  // A format whose stride was refused allocates nothing either.
  image.AllocateNewBuffer(LImageFormat(LPF_B8G8R8A8, 1 << 29, 4));
  EXPECT_FALSE(image.IsValid());
}

TEST(ImageBuffer, AssignAndSwapMoveFormatAndStore) {
  LImageBuffer a(LImageFormat(LPF_B8G8R8, 3, 2));
  LImageBuffer b(LImageFormat(LPF_I8, 5, 5));
  const LImageBufferStore* storeA = a.GetStore();
  a.SetResolution(2835, 2835);
  a.Swap(b);
  // The stores change hands without being copied or remade, and the resolution goes along because
  // it is part of the format.
  EXPECT_EQ(b.GetStore(), storeA);
  EXPECT_EQ(b.GetFormat().xResolution, 2835);
  EXPECT_EQ(a.GetPixelFormat(), LPF_I8);
  a.Assign(b);
  EXPECT_EQ(a.GetStore(), storeA);
  EXPECT_FALSE(b.IsValid());
  EXPECT_EQ(b.GetPixelFormat(), LPF_NONE);
  a.Destroy();
  EXPECT_FALSE(a.IsValid());
  EXPECT_EQ(a.GetFormat(), LImageFormat());
}

// A store whose data is a table of plane addresses, as decoded frames have.
class PlaneTableStore : public LImageBufferStore {
public:
  PlaneTableStore(unsigned char* y, unsigned char* u, unsigned char* v) : table{y, u, v} {
    // The data address points at the table inside this object, so it is good for as long as the
    // store lives. The planes themselves belong to the caller and must outlive it.
    data = reinterpret_cast<unsigned char*>(table);
  }
  // With this kind TakeSoleStore returns false, and the inherited IsCompatibleStore refuses every
  // size, so AllocateNewBuffer cannot write into the planes.
  int GetStoreID() const override { return kLImageStoreLibraryFrame; }

private:
  unsigned char* table[3];
};

TEST(ImageBuffer, PlanesByReferenceComeFromTheTableAndAreNeverReused) {
  std::vector<unsigned char> y(64 * 4), u(40 * 2), v(40 * 2);
  LImageFormat f(LPF_YUV420P, 8, 4);
  // Strides far wider than the 8-byte luma rows show that the plane addresses and the copy follow
  // the format, not the width.
  f.stride = 64;
  f.strideU = f.strideV = 40;
  f.planesByReference = 1;
  LImageBuffer image;
  image.AllocateNewStore(f, new PlaneTableStore(y.data(), u.data(), v.data()));
  ASSERT_TRUE(image.IsValid());
  EXPECT_EQ(image.GetData(), y.data());
  EXPECT_EQ(image.GetFirstScanLineU(), u.data());
  EXPECT_EQ(image.GetFirstScanLineV(), v.data());
  EXPECT_EQ(image.GetLastScanLine(), y.data() + 3 * 64);

  LImageBuffer copy(LImageFormat(LPF_YUV420P, 8, 4));
  qmtest::FillPattern(image, 3);
  // Goes row by row, since the source planes are three separate blocks.
  LImageBufferCopy(copy, image);
  EXPECT_EQ(PictureBytes(copy), PictureBytes(image));

  // The same format without the flag: the table store is dropped first, then a heap store is made.
  image.AllocateNewBuffer(LImageFormat(LPF_YUV420P, 8, 4));
  EXPECT_EQ(image.GetStore()->GetStoreID(), kLImageStoreHeap);
  EXPECT_FALSE(image.ArePlanesByReference());

  LImageBuffer none;
  none.AllocateNewStore(f, new PlaneTableStore(nullptr, nullptr, nullptr));
  EXPECT_TRUE(none.IsValid());  // the table itself is the data
  LImageBuffer empty;
  // A store of size 0 has no data, so AllocateNewStore drops it together with the format.
  empty.AllocateNewStore(LImageFormat(LPF_I8, 4, 4), new LImageBufferStoreHeap(0));
  EXPECT_FALSE(empty.IsValid());
  EXPECT_EQ(empty.GetStore(), nullptr);
}

TEST(ImageBuffer, RowsOfABottomUpImageStartAtTheLastStoredRow) {
  LImageBuffer image(LImageFormat(LPF_B8G8R8A8, 2, 3, true));
  std::vector<const unsigned char*> rows;
  for (LImageScanlineConstIterator it(image); it; ++it) rows.push_back(it.Get());
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], image.GetLastScanLine());
  EXPECT_EQ(rows[2], image.GetData());
  EXPECT_EQ(image.GetPictureRow(0), image.GetLastScanLine());
  // A row is 2 * 4 = 8 bytes; stepping down the picture means stepping back in memory.
  EXPECT_EQ(image.GetPictureStride(), -8);

  LImageBuffer top(LImageFormat(LPF_B8G8R8A8, 2, 3));
  rows.clear();
  for (LImageScanlineConstIterator it(top); it; ++it) rows.push_back(it.Get());
  EXPECT_EQ(rows[0], top.GetData());
  EXPECT_EQ(rows[2], top.GetLastScanLine());

  LImageBuffer planar(LImageFormat(LPF_YUV420P, 5, 5, true));
  int chromaRows = 0;
  const unsigned char* firstU = nullptr;
  for (LImageScanlineConstIteratorU it(planar); it; ++it, ++chromaRows)
    if (!firstU) firstU = it.Get();
  // Five luma rows need three chroma rows, the last one serving a single luma row.
  EXPECT_EQ(chromaRows, 3);
  EXPECT_EQ(firstU, planar.GetFirstScanLineU());  // chroma is top-down
}

TEST(ImageBuffer, CopyKeepsThePictureUprightAcrossFlagsAndStrides) {
  // The last case has equal flags and strides and so takes the single block copy; the others
  // differ in one of them and go row by row. The odd width and height bring in rounded chroma
  // sizes.
  struct Case {
    int32_t pf;
    bool sourceBottomUp, destinationBottomUp;
    uint32_t extraStride;
  } cases[] = {
      {LPF_B8G8R8, false, true, 0},  {LPF_B8G8R8A8, true, false, 0},   {LPF_B5G6R5, false, false, 8},
      {LPF_YUV420P, false, true, 0}, {LPF_YUVJ420P, false, false, 16}, {LPF_I4, true, false, 0},
      {LPF_YUYV422, false, true, 0}, {LPF_B8G8R8A8, true, true, 0},
  };
  for (const Case& c : cases) {
    LImageBuffer source(LImageFormat(c.pf, 7, 5, c.sourceBottomUp));
    qmtest::FillPattern(source, uint32_t(c.pf));
    LImageFormat f(c.pf, 7, 5, c.destinationBottomUp);
    f.stride += c.extraStride;
    // Only formats with chroma planes have a U stride; leaving it at 0 for the others keeps their
    // layout packed.
    if (f.strideU) f.strideU += c.extraStride, f.strideV += c.extraStride;
    LImageBuffer destination(f);
    LImageBufferCopy(destination, source);
    EXPECT_EQ(PictureBytes(destination), PictureBytes(source)) << "format " << c.pf;
    // Picture row 0 is the same bytes in both.
    EXPECT_EQ(std::memcmp(destination.GetPictureRow(0), source.GetPictureRow(0), size_t(f.GetRowBytes())), 0);
  }
}

TEST(ImageBuffer, CopyIgnoresImagesThatDiffer) {
  LImageBuffer source(LImageFormat(LPF_B8G8R8A8, 4, 4));
  qmtest::FillPattern(source, 1);
  // One format differs only in height, the other only in pixel format; either is enough to make
  // the copy do nothing.
  for (LImageFormat f : {LImageFormat(LPF_B8G8R8A8, 4, 5), LImageFormat(LPF_R8G8B8A8, 4, 4)}) {
    LImageBuffer destination(f);
    // A new heap store holds whatever its memory held before, so it must be zeroed for the check
    // below to mean anything.
    std::memset(destination.GetData(), 0, destination.GetFormat().CalculateBufferSize());
    LImageBufferCopy(destination, source);
    EXPECT_EQ(destination.GetData()[0], 0);
  }
  // A destination whose allocation was refused keeps the format, not pixels.
  LImageBuffer refused(LImageFormat(LPF_B8G8R8A8, 4, 4));
  // A null store makes AllocateNewStore empty the image, format included, so the copy returns when
  // it compares formats.
  refused.AllocateNewStore(LImageFormat(LPF_B8G8R8A8, 4, 4), nullptr);
  LImageBufferCopy(refused, source);
  // An image copied onto itself has equal stores and returns at once.
  LImageBufferCopy(source, source);
}

TEST(ImageBuffer, ClearFillsThePictureThroughTheWriter) {
  LImageBuffer image(LImageFormat(LPF_B5G5R5A1, 3, 4, true));
  EXPECT_EQ(image.Clear(LPixelColour(255, 0, 0, 128)), kLProcessCompleted);
  // The two bytes are joined low byte first. The first channel, 255, becomes 31 in the low five
  // bits (0x001F), and the fourth, 128, sets the top bit (0x8000).
  for (LImageScanlineConstIterator row(image); row; ++row)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(row.Get()[2 * x] | row.Get()[2 * x + 1] << 8, 0x801F);

  // Only the top row is written when told to stop before the second row.
  LImageBuffer stopped(LImageFormat(LPF_B8G8R8A8, 2, 3, true));
  std::memset(stopped.GetData(), 0, 24);
  qmtest::StopAtOnce stop;
  EXPECT_EQ(stopped.Clear(stop, LPixelColour(9, 9, 9, 9)), kLProcessStopped);
  // Picture row 0 is the last stored row here, so this also shows that Clear starts at the top of
  // the picture and not at the start of memory.
  EXPECT_EQ(stopped.GetPictureRow(0)[0], 9);
  EXPECT_EQ(stopped.GetPictureRow(1)[0], 0);

  // Formats without a writer keep their bytes; planar ones only touch luma.
  LImageBuffer planar(LImageFormat(LPF_YUV420P, 4, 4));
  std::memset(planar.GetData(), 7, planar.GetFormat().CalculateBufferSize());
  planar.Clear(LPixelColour(1, 1, 1, 1));
  // 16 luma bytes and two chroma planes of 2 x 2 make the 24 bytes.
  EXPECT_EQ(PictureBytes(planar), std::vector<uint8_t>(24, 7));
}

}  // namespace
