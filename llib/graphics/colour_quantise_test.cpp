/*
 * Checks palette generation, the nearest-colour cache and the conversion to 8-bit pixels against
 * hand-worked results, size limits and a numpy reference. Small helpers turn colour lists, byte
 * strings or a generated FFmpeg frame into palettes and images; Generate and Convert then wrap
 * these in the process structs and run Process with a Recorder that keeps the error and status
 * texts and can ask for a stop. Many tests make a palette first and feed it to the conversion,
 * where its transparent index decides what clear pixels become. The one state that reaches beyond
 * a test's own objects is the allocation limit, lowered while a guard object lives.
 */
#include "llib/graphics/colour_quantise.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "llib/unix/process_interface_void.h"
#include "testsupport/test_support.h"

namespace {

// The arguments follow the memory order, blue first, so BGR(0, 0, 255) is red. Each int is
// narrowed to a byte, so 256 would wrap to 0.
LPFB8G8R8 BGR(int b, int g, int r) {
  LPFB8G8R8 p;
  p.b = uint8_t(b);
  p.g = uint8_t(g);
  p.r = uint8_t(r);
  return p;
}

// The transparent argument is an index into colours and is stored without a range check; -1 means
// that no entry is transparent.
LPalette<LPFB8G8R8> PaletteOf(std::vector<LPFB8G8R8> colours, int transparent = -1) {
  LPalette<LPFB8G8R8> palette(colours.size());
  for (size_t i = 0; i < colours.size(); ++i) palette[i] = colours[i];
  palette.transparentIndex = transparent;
  return palette;
}

// Writes each entry red first, the reverse of its memory order, then a space and the transparent
// index. This is the format hexpal prints in the Python reference, so the two can be compared as
// strings. An entry of blue 200, green 100, red 7 with no transparent index gives "0764c8 -1".
std::string Hex(const LPalette<LPFB8G8R8>& palette) {
  std::string bytes;
  for (size_t i = 0; i < palette.GetSize(); ++i) bytes += {char(palette[i].r), char(palette[i].g), char(palette[i].b)};
  return qmtest::Hex(bytes) + " " + std::to_string(palette.transparentIndex);
}

// Copies only width × bytes per pixel from each row, so any padding at the end of a row stays out
// of the comparison. The result is a tight top-to-bottom block, which Image can read back when the
// format is B8G8R8A8.
std::string Bytes(const LImageBuffer& image) {
  const int bpp = LPixelFormatBytesPerPixel(image.GetPixelFormat());
  std::string bytes;
  for (int y = 0; y < image.GetHeight(); ++y)
    bytes.append(reinterpret_cast<const char*>(image.GetPictureRow(y)), size_t(image.GetWidth()) * bpp);
  return bytes;
}

// The string has to hold at least w × h × 4 bytes, since the copy does not check its length.
LImageBuffer Image(int w, int h, const std::string& bgra) {
  LImageBuffer image(LImageFormat(LPF_B8G8R8A8, w, h));
  for (int y = 0; y < h; ++y) std::memcpy(image.GetPictureRow(y), bgra.data() + size_t(y) * w * 4, size_t(w) * 4);
  return image;
}

LImageBuffer Filled(int w, int h, LPixelColour c, int32_t pf = LPF_B8G8R8A8) {
  LImageBuffer image(LImageFormat(pf, w, h));
  image.Clear(c);
  return image;
}

// One frame of FFmpeg's testsrc2 pattern, as B8G8R8A8.
LImageBuffer TestFrame(int w, int h) {
  // An image without a size stands for failure here. Callers therefore test IsValid with
  // ASSERT_TRUE before they use the frame.
  if (!qmtest::RequireTool("ffmpeg")) return {};
  const qmtest::ToolResult r =
      qmtest::RunTool({"ffmpeg", "-v", "error", "-f", "lavfi", "-i",
                       "testsrc2=size=" + std::to_string(w) + "x" + std::to_string(h) + ":rate=1", "-frames:v", "1",
                       "-pix_fmt", "bgra", "-f", "rawvideo", "pipe:1"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // EXPECT is used because a fatal ASSERT can only stand in a function that returns void. The size
  // is tested again below so that Image never reads past a short output.
  EXPECT_EQ(r.out.size(), size_t(w) * h * 4);
  if (r.out.size() != size_t(w) * h * 4) return {};
  return Image(w, h, r.out);
}

struct Recorder : LProcessInterfaceVoid {
  void SetError(const char* text) override { error = text; }
  void SetStatus(const char* text, int line) override {
    if (line == 0) status = text;
  }
  bool IsToStop() override { return stop; }
  std::string error, status;
  bool stop = false;
};

// Runs the palette process once and fills palette in place, through the reference in the struct.
// Without a recorder a local one is used, which never asks for a stop and whose texts are lost on
// return.
LProcessResult Generate(const LImageBuffer& image, unsigned long colours, int algorithm, bool ignore,
                        LPalette<LPFB8G8R8>& palette, Recorder* recorder = nullptr) {
  Recorder own;
  LProcessGeneratePaletteFromImage data{image, colours, algorithm, ignore, palette};
  return Process(recorder ? *recorder : own, data);
}

// The counterpart of Generate for the conversion. The struct holds references only, so out is
// replaced directly and the same buffer can be passed as source and destination to test that case.
LProcessResult Convert(const LImageBuffer& image, LPalette<LPFB8G8R8>& palette, int dithering, LImageBuffer& out,
                       Recorder* recorder = nullptr) {
  Recorder own;
  LProcessConvertImageToIndexed<LPFB8G8R8> data{image, palette, out, dithering};
  return Process(recorder ? *recorder : own, data);
}

TEST(ColourQuantise, NearestColourSearch) {
  struct Case {
    std::vector<LPFB8G8R8> entries;
    int transparent;
    LPFB8G8R8 colour;
    int expected;
  } cases[] = {
      // equal distances: the lower index
      {{BGR(0, 0, 10), BGR(0, 0, 20)}, -1, BGR(0, 0, 15), 0},
      {{BGR(0, 0, 20), BGR(0, 0, 10), BGR(0, 0, 10)}, -1, BGR(0, 0, 10), 1},
      // the transparent entry is never an answer, even when exact
      {{BGR(5, 5, 5), BGR(90, 90, 90)}, 0, BGR(5, 5, 5), 1},
      {{BGR(5, 5, 5)}, 0, BGR(5, 5, 5), -1},
      {{}, -1, BGR(1, 2, 3), -1},
      // channels weigh alike: blue 3 away beats red 4 away
      {{BGR(0, 0, 4), BGR(3, 0, 0)}, -1, BGR(0, 0, 0), 1},
  };
  for (const Case& c : cases) {
    const LPalette<LPFB8G8R8> palette = PaletteOf(c.entries, c.transparent);
    EXPECT_EQ(palette.GetIndexOfClosestMatch(c.colour), c.expected) << Hex(palette);
  }

  LPalette<LPFB8G8R8> palette = PaletteOf({BGR(1, 1, 1)});
  // The first append makes index 1 transparent and the second moves the mark to index 2. Index 1
  // keeps its colour but loses its special role, so the search may answer it again.
  palette.AppendTransparentColor(BGR(2, 2, 2));
  palette.AppendTransparentColor(BGR(3, 3, 3));
  EXPECT_EQ(palette.GetSize(), 3u);
  EXPECT_EQ(palette.transparentIndex, 2);
  EXPECT_EQ(palette.GetIndexOfClosestMatch(BGR(2, 2, 2)), 1);  // the earlier one is a colour again
}

TEST(ColourQuantise, CacheAnswersAsThePlainSearch) {
  const LImageBuffer frame = TestFrame(160, 90);
  ASSERT_TRUE(frame.IsValid());
  LPalette<LPFB8G8R8> palette;
  ASSERT_EQ(Generate(frame, 256, kQuantizeMedianCut, false, palette), kLProcessCompleted);
  palette.AppendTransparentColor(palette[3]);  // an exact colour that must not be answered

  for (size_t limit : {size_t(-1), size_t(1000)}) {
    // The limit has to be lowered before the cache is made, because the slot array is requested
    // during construction. With 1000 bytes the 262,144 pointers are refused, the slot count is 0
    // and each look-up goes to the search, which must give the same answers.
    LQuantiseAllocationLimit refuse(limit);
    LColorMapCacheTable<LPFB8G8R8> cache(palette);
    EXPECT_EQ(cache.GetSlotCount(), limit == size_t(-1) ? LColorMapCacheTable<LPFB8G8R8>::kSlotCount : 0u);
    // Every six-bit colour, each with low bits of a gradient, asked twice.
    for (int pass = 0; pass < 2; ++pass)
      for (int i = 0; i < (1 << 18); ++i) {
        // The pass changes only the two low bits of blue and green, so the second pass asks for
        // another colour from the same block of 64. For i = 1 the first pass asks blue 3, green 0,
        // red 5 and the second blue 0, green 3, red 5. An answer stored for one must not be
        // returned for the other.
        const int low = (i * 7 + pass) & 3;
        const LPFB8G8R8 c = BGR((i >> 12) << 2 | low, ((i >> 6) & 63) << 2 | (3 - low), (i & 63) << 2 | (i & 3));
        ASSERT_EQ(cache.GetClosestMatchedIndex(c), palette.GetIndexOfClosestMatch(c)) << i;
      }
  }
  // Nothing to match stays -1 from the cache too.
  LPalette<LPFB8G8R8> onlyTransparent = PaletteOf({BGR(9, 9, 9)}, 0);
  LColorMapCacheTable<LPFB8G8R8> cache(onlyTransparent);
  EXPECT_EQ(cache.GetClosestMatchedIndex(BGR(1, 1, 1)), -1);
  // The same question is put twice because the cache stores indices as uint8_t: a stored -1 would
  // come back as 255 the second time.
  EXPECT_EQ(cache.GetClosestMatchedIndex(BGR(1, 1, 1)), -1);
}

TEST(ColourQuantise, PaletteSizesAndTheTransparentEntry) {
  const LImageBuffer frame = TestFrame(320, 180);
  ASSERT_TRUE(frame.IsValid());
  LImageBuffer withHole = Image(320, 180, Bytes(frame));
  // Clears the pixel at x = 9, y = 7. LPixelColour takes blue, green, red, alpha, and as the only
  // clear pixel its colour is also the exact average that the transparent entry must hold.
  withHole.GetPictureRowAs<LPixelColour>(7)[9] = LPixelColour(40, 50, 60, 0);
  LImageBuffer bgr(LImageFormat(LPF_B8G8R8, 320, 180));
  // Copies three of every four bytes, so the 24-bit image has the same colours as the frame but no
  // alpha.
  for (int y = 0; y < 180; ++y)
    for (int x = 0; x < 320; ++x) std::memcpy(bgr.GetPictureRow(y) + 3 * x, frame.GetPictureRow(y) + 4 * x, 3);

  for (int algorithm : {kQuantizeOctree, kQuantizeMedianCut}) {
    SCOPED_TRACE(algorithm);
    LPalette<LPFB8G8R8> palette;
    // Opaque 32-bit: one entry is kept back, and none is transparent.
    ASSERT_EQ(Generate(frame, 256, algorithm, false, palette), kLProcessCompleted);
    EXPECT_LE(palette.GetSize(), 255u);
    // The lower bound is loose because one octree merge can remove several leaves at once: folding
    // a node with five leaves lowers the count by four, which may land well below the target.
    EXPECT_GE(palette.GetSize(), 100u);
    EXPECT_EQ(palette.transparentIndex, -1);
    // One transparent pixel: the transparent entry comes last, with its colour.
    ASSERT_EQ(Generate(withHole, 256, algorithm, false, palette), kLProcessCompleted);
    EXPECT_LE(palette.GetSize(), 256u);
    ASSERT_EQ(palette.transparentIndex, int(palette.GetSize()) - 1);
    const LPFB8G8R8& t = palette[palette.GetSize() - 1];
    // Packs the three channels into one number, blue highest, so a single comparison covers them
    // all.
    EXPECT_EQ(t.b * 65536 + t.g * 256 + t.r, 40 * 65536 + 50 * 256 + 60);
    // With the flag, or in 24 bits, all 256 are colours.
    ASSERT_EQ(Generate(withHole, 256, algorithm, true, palette), kLProcessCompleted);
    EXPECT_EQ(palette.transparentIndex, -1);
    EXPECT_LE(palette.GetSize(), 256u);
    if (algorithm == kQuantizeMedianCut) {
      // Median cut adds one box per split and stops at the target, so a frame with enough
      // different colours gives exactly 256. The octree can overshoot downwards and gets only the
      // upper bound.
      EXPECT_EQ(palette.GetSize(), 256u);
    }
    ASSERT_EQ(Generate(bgr, 256, algorithm, false, palette), kLProcessCompleted);
    EXPECT_EQ(palette.transparentIndex, -1);

    // One colour: one entry, in 24 and 32 bits.
    for (int32_t pf : {LPF_B8G8R8, LPF_B8G8R8A8}) {
      ASSERT_EQ(Generate(Filled(33, 17, LPixelColour(200, 100, 7, 255), pf), 256, algorithm, false, palette),
                kLProcessCompleted);
      // Red comes first in the text: 07 64 c8 is red 7, green 100, blue 200. In the median cut the
      // 561 equal pixels are still split into several boxes, but their averages are the same and
      // only one is kept.
      EXPECT_EQ(Hex(palette), "0764c8 -1") << pf;
    }
  }
}

// Merging takes inner nodes below the root and never the root itself, so the result cannot fall
// below one leaf for each of the root's occupied children. That is why a target of 2 with eight
// octants still gives 8 colours, and a target of 0 with two octants gives 2.
TEST(ColourQuantise, OctreeKeepsOneColourPerOccupiedOctant) {
  // target, octants used (red, green, blue high bits), colours expected
  struct Case {
    unsigned long target;
    std::vector<int> octants;
    size_t expected;
  } cases[] = {{2, {0, 1, 2, 3, 4, 5, 6, 7}, 8}, {1, {0, 5, 6}, 3}, {0, {3, 4}, 2}, {1, {6}, 1}};
  for (const Case& c : cases) {
    // Bit 0 of the octant sets the high bit of blue, bit 1 that of green and bit 2 that of red.
    // With k up to 39 the offsets reach 117, 39 and 78, all below 128, so no colour leaves its
    // octant.
    std::string bgra;
    for (int octant : c.octants)
      for (int k = 0; k < 40; ++k)  // 40 colours inside each octant
        bgra += {char((octant & 1) * 128 + k * 3), char((octant >> 1 & 1) * 128 + k), char((octant >> 2) * 128 + k * 2),
                 char(255)};
    const LImageBuffer image = Image(int(bgra.size() / 4), 1, bgra);
    LPalette<LPFB8G8R8> palette;
    ASSERT_EQ(Generate(image, c.target, kQuantizeOctree, true, palette), kLProcessCompleted);
    EXPECT_EQ(palette.GetSize(), c.expected) << c.target;
  }
}

TEST(ColourQuantise, MedianCutDropsDuplicateAverages) {
  // Two colours, two pixels each: boxes of one pixel, one pair left unsplit,
  // and two averages.
  const std::string a = {char(10), char(20), char(30), char(255)}, b = {char(200), char(100), char(0), char(255)};
  const LImageBuffer image = Image(4, 1, a + b + a + b);
  LMedianCutColor cut(image, 4, kMedianCutAutomatic, true);
  LPalette<LPFB8G8R8> palette;
  Recorder process;
  ASSERT_EQ(cut.GetOptimizedPalette(process, palette), kLProcessCompleted);
  // The two colours occupy two histogram cells, fewer than the target of 4, so the automatic
  // choice settles on one point per pixel.
  EXPECT_EQ(cut.GetMethod(), kMedianCutEveryPixel);
  // Blue has the longest range, 10 to 200, so the first split sorts on it and gives the boxes a a
  // and b b, both of length 0. A new box goes before its equals, so b b comes first and is split
  // into b and b. The front box now has one point, which ends the splitting at three boxes. Their
  // averages are b, b and a; the second b is dropped, leaving 0064c8 and 1e140a.
  EXPECT_EQ(Hex(palette), "0064c81e140a -1");
  // A second call keeps the boxes.
  ASSERT_EQ(cut.GetOptimizedPalette(process, palette), kLProcessCompleted);
  EXPECT_EQ(Hex(palette), "0064c81e140a -1");
}

TEST(ColourQuantise, FourKTransparentColourIsExact) {
  // A quarter of the picture is transparent of one colour, the rest a gradient.
  const int w = 3840, h = 2160;
  LImageBuffer image(LImageFormat(LPF_B8G8R8A8, w, h));
  for (int y = 0; y < h; ++y) {
    auto* row = image.GetPictureRowAs<LPixelColour>(y);
    for (int x = 0; x < w; ++x)
      row[x] = y < h / 4 ? LPixelColour(13, 77, 201, 0) : LPixelColour(uint8_t(x), uint8_t(y), uint8_t(x + y), 255);
  }
  for (int algorithm : {kQuantizeOctree, kQuantizeMedianCut}) {
    LPalette<LPFB8G8R8> palette;
    ASSERT_EQ(Generate(image, 256, algorithm, false, palette), kLProcessCompleted);
    ASSERT_EQ(palette.transparentIndex, int(palette.GetSize()) - 1);
    const LPFB8G8R8& t = palette[palette.GetSize() - 1];
    // The 540 clear rows hold 2,073,600 pixels, so the red sum reaches 416,793,600. That is far
    // beyond 2^24, above which a float cannot hold every integer, while the integer sum divides
    // back to exactly 201.
    EXPECT_EQ((std::vector<int>{t.b, t.g, t.r}), (std::vector<int>{13, 77, 201})) << algorithm;
  }
}

TEST(ColourQuantise, RefusedMemoryFailsWithoutAnException) {
  const LImageBuffer frame = TestFrame(640, 360);
  ASSERT_TRUE(frame.IsValid());
  // Two colours: one point per pixel (1.2 MB) once the histogram (1 MiB) is made.
  LImageBuffer twoColours = Filled(1000, 400, LPixelColour(1, 2, 3, 255));
  // One different pixel gives a second colour. Two occupied histogram cells are far below the 255
  // colours wanted, so the automatic method goes on to the point array of 400,000 × 3 bytes.
  twoColours.GetPictureRowAs<LPixelColour>(5)[5] = LPixelColour(200, 2, 3, 255);
  // The two limits make the automatic method fail at different steps. With 1,100,000 bytes the
  // histogram of 1,048,576 fits and the 1,200,000 bytes of points are refused; with 100,000 the
  // histogram itself is refused.
  struct Case {
    const LImageBuffer* image;
    size_t limit;
  } cases[] = {{&twoColours, 1100000}, {&frame, 100000}};
  for (const Case& c : cases) {
    LQuantiseAllocationLimit refuse(c.limit);
    LPalette<LPFB8G8R8> palette;
    Recorder process;
    EXPECT_EQ(Generate(*c.image, 256, kQuantizeMedianCut, false, palette, &process), kLProcessFailed) << c.limit;
    // Naming the method takes the automatic choice out of play. Here the points need 1,200,000
    // bytes for the first image and 691,200 for the frame, each above its limit.
    LMedianCutColor everyPixel(*c.image, 256, kMedianCutEveryPixel, false);
    EXPECT_EQ(everyPixel.GetOptimizedPalette(process, palette), kLProcessFailed) << c.limit;
    // A refused allocation is reported by the return value alone, and no error text is set for it.
    EXPECT_EQ(process.error, "");
  }
  {
    LQuantiseAllocationLimit refuse(1100000);
    LPalette<LPFB8G8R8> palette;
    // The method is forced so that the result does not depend on how many cells the frame
    // occupies. The histogram's 1,048,576 bytes stay just under the limit.
    LMedianCutColor histogram(frame, 256, kMedianCutHistogram, false);
    Recorder process;
    EXPECT_EQ(histogram.GetOptimizedPalette(process, palette), kLProcessCompleted);
    EXPECT_EQ(histogram.GetMethod(), kMedianCutHistogram);
  }
  // The octree needs no large array; conversion only loses its cache.
  LPalette<LPFB8G8R8> palette;
  LImageBuffer refused, plain;
  {
    LQuantiseAllocationLimit refuse(100000);
    EXPECT_EQ(Generate(frame, 16, kQuantizeOctree, false, palette), kLProcessCompleted);
    // The cache's slot array is over this limit, so each pixel is matched by a full search. Only
    // speed may differ from the conversion made after the block, where the limit no longer holds.
    ASSERT_EQ(Convert(frame, palette, 1, refused), kLProcessCompleted);
  }
  ASSERT_EQ(Convert(frame, palette, 1, plain), kLProcessCompleted);
  // Comparing inside EXPECT_TRUE keeps the two strings of 230,400 bytes out of a failure message.
  EXPECT_TRUE(Bytes(refused) == Bytes(plain));
}

TEST(ColourQuantise, BadInputAndStopRequests) {
  LImageBuffer invalid, out;
  LPalette<LPFB8G8R8> palette = PaletteOf({BGR(0, 0, 0), BGR(255, 255, 255)}), empty;
  const LImageBuffer image = Filled(8, 8, LPixelColour(1, 2, 3, 255));
  for (int algorithm : {kQuantizeOctree, kQuantizeMedianCut}) {
    Recorder r;
    EXPECT_EQ(Generate(invalid, 256, algorithm, false, palette, &r), kLProcessFailed);
    EXPECT_EQ(r.error, "Invalid source image");
    // The status is there even though the run failed, so it has to be set before the source image
    // is checked.
    EXPECT_EQ(r.status, "Generating color palette");
    Recorder stop;
    stop.stop = true;
    EXPECT_EQ(Generate(image, 256, algorithm, false, palette, &stop), kLProcessStopped);
  }
  for (int dithering : {0, 1}) {
    Recorder r;
    EXPECT_EQ(Convert(invalid, palette, dithering, out, &r), kLProcessFailed);
    EXPECT_EQ(r.error, "Invalid source image");
    EXPECT_EQ(r.status, "Converting to indexed color");
    Recorder e;
    EXPECT_EQ(Convert(image, empty, dithering, out, &e), kLProcessFailed);
    EXPECT_EQ(e.error, "Invalid color palette");
    Recorder self;
    LImageBuffer both = Filled(8, 8, LPixelColour(1, 2, 3, 255));
    // The destination is replaced during a conversion, which would take away the pixels still to
    // be read if it were also the source. The format check below shows that the refusal comes
    // before the image is touched.
    EXPECT_EQ(Convert(both, palette, dithering, both, &self), kLProcessFailed);
    EXPECT_EQ(self.error, "Invalid destination image");
    EXPECT_EQ(both.GetPixelFormat(), LPF_B8G8R8A8);
    Recorder stop;
    stop.stop = true;
    EXPECT_EQ(Convert(image, palette, dithering, out, &stop), kLProcessStopped);
    // A palette of nothing but its transparent entry: every opaque pixel gets
    // the byte of -1 and no error is spread from an entry that is not there.
    LPalette<LPFB8G8R8> onlyTransparent = PaletteOf({BGR(9, 9, 9)}, 0);
    ASSERT_EQ(Convert(image, onlyTransparent, dithering, out), kLProcessCompleted);
    // The 8 × 8 image gives 64 index bytes, and -1 narrowed to a byte is 255.
    EXPECT_EQ(Bytes(out), std::string(64, char(255)));
  }
}

// The Part's rules written again in numpy and plain Python: the median cut on
// the histogram and on pixel points, the octree with its merging, and both
// conversions. Images come as raw B8G8R8A8 files; results are printed in hex.
const char kReference[] = R"(
import sys
import numpy as np

def load(path, w, h):
    return np.fromfile(path, dtype=np.uint8).reshape(h, w, 4).astype(np.int64)

def hexpal(pal, t):
    return bytes(int(v) for e in pal for v in e).hex() + ' ' + str(t)

def median_cut(P, W, target, counted):
    P = P.copy(); W = W.copy(); n = len(P)
    def box(first, count, sd):
        seg = P[first:first + count]; rng = seg.max(0) - seg.min(0); d = int(np.argmax(rng))
        return [first, count, sd, int(rng[d]), d]
    boxes = []
    def add(b):
        for i, o in enumerate(boxes):
            if o[3] <= b[3]:
                boxes.insert(i, b); return
        boxes.append(b)
    if n == 0 or target == 0: return []
    boxes.append(box(0, n, -1)); counter = 1
    while counter < target:
        b = boxes.pop(0)
        if b[1] == 1:
            boxes.insert(0, b); break
        first, count, sd, _, d = b
        if sd != d:
            idx = np.argsort(P[first:first + count, d], kind='stable')
            P[first:first + count] = P[first:first + count][idx]; W[first:first + count] = W[first:first + count][idx]
        if counted:
            half = int(W[first:first + count].sum()) // 2
            prefix = np.concatenate([[0], np.cumsum(W[first:first + count])])[:count]
            hits = np.nonzero(prefix >= half)[0]
            h = min(int(hits[0]) if len(hits) else count - 1, count - 1)
        else:
            h = (count + 1) // 2
        add(box(first, h, d)); add(box(first + h, count - h, d)); counter += 1
    pal = []
    for first, count, _, _, _ in boxes:
        seg = P[first:first + count]; w = W[first:first + count]
        if counted:
            tot = np.float32(int(w.sum()))
            e = [int(np.float32(np.float32(int((seg[:, c] * w).sum())) / tot) * np.float32(4)) for c in range(3)]
            pal.append(e)
        else:
            e = [int((2 * int(seg[:, c].sum()) + count) // (2 * count)) for c in range(3)]
            if e not in pal: pal.append(e)
    return pal

def mc_palette(img, colours, ignore, method=0):
    a = img.reshape(-1, 4); r, g, b, al = a[:, 2], a[:, 1], a[:, 0], a[:, 3]
    target = colours - (0 if ignore else 1)
    hist = np.bincount((b >> 2) << 12 | (g >> 2) << 6 | (r >> 2), minlength=262144)
    nz = np.nonzero(hist)[0]
    if method == 0 and target < len(nz):
        P = np.stack([nz & 63, (nz >> 6) & 63, nz >> 12], 1); pal = median_cut(P, hist[nz], target, True)
    else:
        P = np.stack([r, g, b], 1); pal = median_cut(P, np.ones(len(P), np.int64), target, False)
    return with_transparent(pal, a, ignore)

def with_transparent(pal, a, ignore):
    t = -1; clear = a[a[:, 3] == 0]
    if not ignore and len(clear):
        pal = pal + [[int(clear[:, 2].sum()) // len(clear), int(clear[:, 1].sum()) // len(clear), int(clear[:, 0].sum()) // len(clear)]]
        t = len(pal) - 1
    return pal, t

class Node:
    __slots__ = ('c', 'n', 'ch')
    def __init__(s): s.c = None; s.n = 0; s.ch = None

def child_index(c, depth):
    bit = 7 - depth
    return ((c[0] >> bit) & 1) << 2 | ((c[1] >> bit) & 1) << 1 | ((c[2] >> bit) & 1)

def has_children(s): return s.ch is not None and any(x is not None for x in s.ch)

def insert(s, c, depth):
    while True:
        if depth >= 8:
            s.c = c; s.n += 1; return False
        if s.n == 0 and not has_children(s):
            s.c = c; s.n = 1; return True
        if s.n == 0: break
        if s.c == c:
            s.n += 1; return False
        if s.ch is None: s.ch = [None] * 8
        m = Node(); m.c = s.c; m.n = s.n; s.ch[child_index(s.c, depth)] = m; s.n = 0
    i = child_index(c, depth)
    if s.ch[i] is None:
        s.ch[i] = Node(); insert(s.ch[i], c, depth + 1); return True
    return insert(s.ch[i], c, depth + 1)

def merge(s):
    if s.ch is None: return
    kids = []
    for i in range(8):
        k = s.ch[i]
        if k is None: continue
        s.ch[i] = None; merge(k); s.n += k.n; kids.append(k)
    if kids:
        s.c = tuple(sum(k.c[j] for k in kids) // len(kids) for j in range(3))

def leaves(s):
    if s.n: return 1
    return sum(leaves(k) for k in s.ch if k is not None)

def find(s, depth, out):
    if s.n: return s.n
    rec = [s, depth, 0]
    if depth > 0: out.append(rec)
    rec[2] = sum(find(k, depth + 1, out) for k in s.ch if k is not None)
    return rec[2]

def reduce(tree):
    if tree[1] <= tree[2]: return
    out = []; find(tree[0], 0, out)
    for node, depth, pixels in sorted(out, key=lambda r: (r[2], -r[1])):
        if tree[1] <= tree[2]: break
        l = leaves(node); merge(node); tree[1] = tree[1] - l + 1

def collect(s, pal):
    if s.n: pal.append(list(s.c)); return
    for k in s.ch:
        if k is not None: collect(k, pal)

def octree_palette(img, colours, ignore):
    a = img.reshape(-1, 4); tree = [Node(), 0, colours - (0 if ignore else 1)]
    for b, g, r, _ in a.tolist():
        if insert(tree[0], (r, g, b), 0): tree[1] += 1
        if tree[1] > tree[2] + 256: reduce(tree)
    reduce(tree); pal = []
    if tree[1]: collect(tree[0], pal)
    return with_transparent(pal, a, ignore)

def convert(img, pal, t, dither):
    h, w, _ = img.shape; P = np.array(pal, np.int64).reshape(-1, 3); cache = {}
    def nearest(r, g, b):
        k = (r, g, b)
        if k not in cache:
            d = ((P - np.array([r, g, b])) ** 2).sum(1)
            if t >= 0: d[t] = 1 << 40
            cache[k] = int(np.argmin(d))
        return cache[k]
    buf = img[:, :, :3][:, :, ::-1].copy().tolist(); alpha = img[:, :, 3]
    out = np.zeros((h, w), np.uint8); pl = P.tolist()
    for y in range(h):
        row = buf[y]
        for x in range(w):
            if t >= 0 and alpha[y, x] == 0:
                out[y, x] = t; continue
            c = row[x]; i = nearest(*c); out[y, x] = i
            if not dither: continue
            e = [c[j] - pl[i][j] for j in range(3)]
            def spread(p, wt):
                for j in range(3): p[j] = min(255, max(0, p[j] + ((wt * e[j]) >> 4)))
            if x + 1 < w: spread(row[x + 1], 7)
            if y + 1 < h:
                if x > 0: spread(buf[y + 1][x - 1], 3)
                spread(buf[y + 1][x], 5)
                if x + 1 < w: spread(buf[y + 1][x + 1], 1)
    return out.tobytes().hex()

for line in sys.stdin.read().split('\n'):
    if not line.strip(): continue
    job = line.split(); img = load(job[1], int(job[2]), int(job[3]))
    if job[0] == 'palettes':
        for pal, t in (mc_palette(img, 256, False), octree_palette(img, 256, False), mc_palette(img, 256, True, 1)):
            print(hexpal(pal, t))
            print(convert(img, pal, t, False))
            print(convert(img, pal, t, True))
    else:
        pal = [[0, 0, 0], [255, 255, 255], [255, 0, 0], [0, 0, 255]]
        print(convert(img, pal, -1, True))
)";

// Lower-level form of the comparison: one index byte per pixel, row after row, as the reference
// prints with tobytes().hex().
std::string IndexHex(const LImageBuffer& indexed) { return qmtest::Hex(Bytes(indexed)); }

TEST(ColourQuantise, EqualsANumpyReferenceOnATestFrame) {
  if (!qmtest::RequirePythonModule("numpy", "python3-numpy")) return;
  const LImageBuffer opaque = TestFrame(640, 360);
  ASSERT_TRUE(opaque.IsValid());
  // The same frame with a transparent band over a square, in one colour and not.
  LImageBuffer clear = Image(640, 360, Bytes(opaque));
  // Only alpha changes, so the 130 × 80 pixels keep the colours of the frame below it. The
  // transparent entry must then be the mean of these 10,400 colours, with the remainder dropped.
  for (int y = 100; y < 180; ++y)
    for (int x = 200; x < 330; ++x) clear.GetPictureRowAs<LPixelColour>(y)[x].alpha = 0;
  // Thin images, where the error may only go down or right.
  const std::string middle = Bytes(opaque).substr(size_t(180) * 640 * 4, 200 * 4);
  // Both images hold the same 200 pixels from the start of row 180. In the column only the 5/16
  // share of the error has a pixel to go to, in the row only the 7/16 share.
  const LImageBuffer column = Image(1, 200, middle), row = Image(200, 1, middle);

  qmtest::TempDir dir;
  std::string jobs;
  const std::vector<std::pair<std::string, const LImageBuffer*>> images = {
      {"palettes", &opaque}, {"palettes", &clear}, {"thin", &column}, {"thin", &row}};
  for (size_t i = 0; i < images.size(); ++i) {
    const std::string path = dir.file(std::to_string(i) + ".raw");
    ASSERT_TRUE(qmtest::WriteFile(path, Bytes(*images[i].second)));
    // Each job is one line of kind, path, width and height. The script splits it at white space,
    // so the path must not contain any, and it answers the jobs in this order.
    jobs += images[i].first + " " + path + " " + std::to_string(images[i].second->GetWidth()) + " " +
            std::to_string(images[i].second->GetHeight()) + "\n";
  }
  const std::vector<std::string> lines = qmtest::PythonLines(kReference, jobs);
  // Each of the two palette jobs prints three palettes with three lines apiece, and each thin job
  // prints one: 2 × 9 + 2 = 20. The count must be asserted because the lines are then read by
  // index without a check.
  ASSERT_EQ(lines.size(), 20u);

  size_t at = 0;
  // The cast gives both list elements the same type. Without it one would be a pointer to const
  // and the other not, and the type of the list could not be deduced.
  for (const LImageBuffer* image : {&opaque, static_cast<const LImageBuffer*>(&clear)}) {
    SCOPED_TRACE(image == &opaque ? "opaque" : "transparent band");
    // The order has to match the tuple in the script: median cut with the automatic method,
    // octree, then median cut on every pixel with transparency ignored. The third palette has no
    // transparent entry, so clear pixels are converted there by their colour.
    LPalette<LPFB8G8R8> palettes[3];
    ASSERT_EQ(Generate(*image, 256, kQuantizeMedianCut, false, palettes[0]), kLProcessCompleted);
    ASSERT_EQ(Generate(*image, 256, kQuantizeOctree, false, palettes[1]), kLProcessCompleted);
    LMedianCutColor everyPixel(*image, 256, kMedianCutEveryPixel, true);
    Recorder process;
    ASSERT_EQ(everyPixel.GetOptimizedPalette(process, palettes[2]), kLProcessCompleted);
    for (int k = 0; k < 3; ++k) {
      SCOPED_TRACE(k);
      // The lines are used up in printing order: the palette, the plain conversion, then the
      // dithered one. The position moves on even when a comparison fails, so later results are
      // still held against their own lines.
      EXPECT_EQ(Hex(palettes[k]), lines[at++]);
      for (int dithering : {0, 1}) {
        LImageBuffer indexed;
        ASSERT_EQ(Convert(*image, palettes[k], dithering, indexed), kLProcessCompleted);
        EXPECT_EQ(indexed.GetPixelFormat(), LPF_I8);
        EXPECT_TRUE(IndexHex(indexed) == lines[at++]) << "dithering " << dithering;
      }
    }
  }
  // The same four colours as in the script, in the same order: black, white, red, blue. They look
  // swapped because BGR takes blue first while the script lists red first.
  LPalette<LPFB8G8R8> four = PaletteOf({BGR(0, 0, 0), BGR(255, 255, 255), BGR(0, 0, 255), BGR(255, 0, 0)});
  for (const LImageBuffer* image : {&column, &row}) {
    LImageBuffer indexed;
    ASSERT_EQ(Convert(*image, four, 1, indexed), kLProcessCompleted);
    // The width in the message tells the two images apart, 1 for the column and 200 for the row.
    EXPECT_EQ(IndexHex(indexed), lines[at++]) << image->GetWidth();
  }
}

}  // namespace
