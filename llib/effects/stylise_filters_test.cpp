/*
 * Checks the Sobel, oil-painting, block-average and cartoon filters against hand-computed results
 * and against numpy restatements of the same arithmetic. Small uniform pictures and a computed
 * pattern cover refused sizes, clamped settings and partial blocks. For the frame tests a filter's
 * output is turned into a byte string and compared with what a Python script makes of the same
 * frame; a bottom-up copy of the frame must give the same bytes as well. The first three filters
 * write to a second image, while the cartoon changes its image in place and is therefore run on a
 * copy.
 */
#include "llib/effects/stylise_filters.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "llib/effects/effect_render_test_support.h"
#include "llib/unix/process_interface_void.h"

namespace {

using effecttest::Bytes;
using effecttest::FirstDifference;

// At these sizes a block of 7 leaves partial blocks on both sides (320 = 45 * 7 + 5, 180 = 25 * 7
// + 5), while 16 divides the width and leaves a last row of blocks 4 high.
constexpr int kW = 320, kH = 180;

// Pixels are written through GetPictureRow, so y counts picture rows from the top for a bottom-up
// buffer too.
LImageBuffer Filled(int w, int h, uint8_t b, uint8_t g, uint8_t r, uint8_t a, bool bottomUp = false) {
  LImageBuffer image(LImageFormat(LPF_B8G8R8A8, w, h, bottomUp));
  for (int y = 0; y < h; ++y) {
    uint8_t* p = image.GetPictureRow(y);
    for (int x = 0; x < w; ++x) {
      p[4 * x] = b;
      p[4 * x + 1] = g;
      p[4 * x + 2] = r;
      p[4 * x + 3] = a;
    }
  }
  return image;
}

// Only the orientation flag of the format changes; the comparisons below need the copy to show the
// same picture as the original.
LImageBuffer BottomUpCopy(const LImageBuffer& image) {
  LImageBuffer copy(LImageFormat(image.GetPixelFormat(), image.GetWidth(), image.GetHeight(), true));
  LImageBufferCopy(copy, image);
  return copy;
}

// Runs a two-image filter into a fresh destination of the source's format.
std::string Into(const LImageBuffer& source, const std::function<void(LImageBuffer&, const LImageBuffer&)>& run) {
  // Nothing is put into the new buffer before the run, so a filter that refuses its input would be
  // judged by whatever the buffer holds. The refusal cases below therefore call the filter
  // directly on a filled destination.
  LImageBuffer out(source.GetFormat());
  run(out, source);
  return Bytes(out);
}

LProcessInterfaceVoid gVoid;

// Each call of the returned function builds a new filter, so no setting or buffer carries over
// from one picture to the next.
auto Sobel() {
  return [](LImageBuffer& d, const LImageBuffer& s) { LImgProSobelEdgeDetector<LPFB8G8R8A8>().ProcessImage(gVoid, d, s); };
}
auto Oil(int radius) {
  return [radius](LImageBuffer& d, const LImageBuffer& s) {
    LImgProOilPainting oil;
    oil.SetRadius(radius);
    // The result is checked here because Into takes a function without a return value and looks at
    // the bytes alone.
    EXPECT_EQ(oil.ProcessImage(gVoid, d, s), kLProcessCompleted);
  };
}
auto Pixelate(int size) {
  return [size](LImageBuffer& d, const LImageBuffer& s) {
    LImgProPixelate p;
    p.SetBlockSize(size);
    p.ProcessImage(gVoid, d, s);
  };
}

TEST(StyliseFilters, EdgeCases) {
  // Sobel: 2 rows high leaves the destination; a uniform picture has no edges, alpha kept.
  {
    // The source and destination are filled with different values, so any write to the destination
    // would show, even a plain copy of the source.
    const LImageBuffer thin = Filled(10, 2, 1, 2, 3, 4);
    LImageBuffer out = Filled(10, 2, 9, 9, 9, 9);
    LImgProSobelEdgeDetector<LPFB8G8R8A8>().ProcessImage(gVoid, out, thin);
    EXPECT_EQ(Bytes(out), Bytes(Filled(10, 2, 9, 9, 9, 9)));
    // An image without a format differs in size from the destination, which must again stay at 9.
    LImageBuffer empty;
    LImgProSobelEdgeDetector<LPFB8G8R8A8>().ProcessImage(gVoid, out, empty);
    EXPECT_EQ(Bytes(out), Bytes(Filled(10, 2, 9, 9, 9, 9)));
    // Both gradients are 0 for equal neighbours, so the colours drop to 0 at the border as well,
    // while 77 stays in the alpha.
    EXPECT_EQ(Into(Filled(7, 5, 40, 80, 120, 77), Sobel()), Bytes(Filled(7, 5, 0, 0, 0, 77)));
  }
  // Oil painting of a uniform picture is the picture, at any radius and also clamped ones.
  for (int radius : {-4, 1, 3, 21, 300}) {
    // Radius -4 is held to 1 and 300 to 255; at 21 the window of 43 x 43 is already larger than
    // the picture and is cut at its sides. All pixels fall into one intensity bin, so the mean of
    // that bin is the colour itself.
    const LImageBuffer flat = Filled(30, 20, 10, 200, 99, 31);
    EXPECT_EQ(Into(flat, Oil(radius)), Bytes(flat)) << radius;
  }
  {
    // The widths differ by one, 3 against 4, and that alone must fail the call.
    LImgProOilPainting oil;
    LImageBuffer small = Filled(3, 3, 0, 0, 0, 0);
    EXPECT_EQ(oil.ProcessImage(gVoid, small, Filled(4, 3, 0, 0, 0, 0)), kLProcessFailed);
  }
  // Pixelate 16 on 100 x 50: the last blocks are 4 wide and 2 high.
  {
    // All four bytes of a pixel get the same value, so testing the first byte of a pixel is enough
    // below.
    LImageBuffer pattern(LImageFormat(LPF_B8G8R8A8, 100, 50));
    for (int y = 0; y < 50; ++y)
      for (int x = 0; x < 100; ++x) std::memset(pattern.GetPictureRow(y) + 4 * x, (x * 7 + y * 3) & 255, 4);
    LImageBuffer out(pattern.GetFormat());
    Pixelate(16)(out, pattern);
    const uint8_t* last = out.GetPictureRow(49);
    // Columns 96 to 99, rows 48 and 49: the mean of (7x + 3y) over that block.
    int sum = 0;
    // The eight values are 48, 55, 62, 69 and 51, 58, 65, 72: their sum is 480 and the mean 60.
    // Dividing by the full block's 256 pixels would give 1 instead.
    for (int y = 48; y < 50; ++y)
      for (int x = 96; x < 100; ++x) sum += (x * 7 + y * 3) & 255;
    EXPECT_EQ(last[4 * 99], sum / 8);
    EXPECT_EQ(last[4 * 96], sum / 8);
    // Column 95 belongs to the block of columns 80 to 95, whose mean is 142, so a block boundary
    // off by one column is noticed.
    EXPECT_NE(last[4 * 95], sum / 8);
    EXPECT_EQ(out.GetPictureRow(48)[4 * 97], sum / 8);
    EXPECT_NE(out.GetPictureRow(47)[4 * 97], sum / 8);
    // Below 1 counts as 1: a copy.
    EXPECT_EQ(Into(pattern, Pixelate(0)), Bytes(pattern));
    // Negative sizes must take the same path as 0; used as a step they would never reach the
    // picture's end.
    EXPECT_EQ(Into(pattern, Pixelate(-3)), Bytes(pattern));
  }
}

// The picture is widened to 64-bit integers since differences of bytes would wrap. A vertical step
// of 40 gives gx = 4 * 40 = 160; a step of 100 gives 400, capped at 255. The border is copied
// after the inside is done, side columns first and then whole rows, so corner pixel (0, 0) ends up
// as pixel (1, 1). These copies take all four channels, so a border pixel has its inner
// neighbour's alpha.
const char kSobel[] = R"(
def sobel(img, keep_alpha=True):
    a = img.astype(np.int64); out = img.copy(); c = a[:, :, :3]
    gx = (c[:-2, 2:] + 2 * c[1:-1, 2:] + c[2:, 2:]) - (c[:-2, :-2] + 2 * c[1:-1, :-2] + c[2:, :-2])
    gy = (c[:-2, :-2] + 2 * c[:-2, 1:-1] + c[:-2, 2:]) - (c[2:, :-2] + 2 * c[2:, 1:-1] + c[2:, 2:])
    out[1:-1, 1:-1, :3] = np.minimum(255, abs(gx) + abs(gy))
    out[1:-1, 0] = out[1:-1, 1]; out[1:-1, -1] = out[1:-1, -2]
    out[0] = out[1]; out[-1] = out[-2]
    return out
)";

// The weights add up to 256, so intensities stay within 0 to 255. Window sums come from a
// summed-area table with an extra zero row and column, which lets a window cut at the top or left
// subtract 0. Bins are visited in rising order and replace the best only when strictly fuller, so
// a tie goes to the darker bin: with 3 pixels each at 10 and 200, bin 10 wins. The filter must
// break ties the same way.
const char kOil[] = R"(
def oil(r):
    a = img.astype(np.int64)
    I = (a[:, :, 2] * 76 + a[:, :, 1] * 155 + a[:, :, 0] * 25) >> 8
    y = np.arange(H); x = np.arange(W)
    y0 = np.maximum(0, y - r); y1 = np.minimum(H - 1, y + r) + 1
    x0 = np.maximum(0, x - r); x1 = np.minimum(W - 1, x + r) + 1
    def box(m):
        P = np.zeros((H + 1, W + 1), np.int64); P[1:, 1:] = m.cumsum(0).cumsum(1)
        return P[y1][:, x1] - P[y0][:, x1] - P[y1][:, x0] + P[y0][:, x0]
    best = np.zeros((H, W), np.int64); sums = np.zeros((H, W, 3), np.int64)
    for b in np.unique(I):
        m = (I == b).astype(np.int64)
        n = box(m)
        better = n > best
        if better.any():
            best = np.where(better, n, best)
            for c in range(3):
                sums[:, :, c] = np.where(better, box(m * a[:, :, c]), sums[:, :, c])
    out = img.copy()
    out[:, :, :3] = sums // np.maximum(best, 1)[:, :, None]
    return out
)";

// Slices past the edge come out shorter, and the divisor is the size of the slice, not s * s.
// Alpha is averaged along with the colours, and the division rounds down.
const char kPixelate[] = R"(
def pixelate(s):
    out = img.copy(); a = img.astype(np.int64)
    for y in range(0, H, s):
        for x in range(0, W, s):
            blk = a[y:y + s, x:x + s]
            out[y:y + s, x:x + s] = blk.reshape(-1, 4).sum(0) // (blk.shape[0] * blk.shape[1])
    return out
)";

TEST(StyliseFilters, EqualNumpyReferencesOnATestFrame) {
  const LImageBuffer frame = effecttest::TestPattern(kW, kH);
  ASSERT_TRUE(frame.IsValid());
  const LImageBuffer upside = BottomUpCopy(frame);
  struct Case {
    std::string name;
    std::function<void(LImageBuffer&, const LImageBuffer&)> run;
    std::string script;
  };
  // The scripts use img, H and W without defining them and leave their result in out.
  const std::vector<Case> cases = {
      {"sobel", Sobel(), std::string(kSobel) + "out = sobel(img)"},
      {"oil 3", Oil(3), std::string(kOil) + "out = oil(3)"},
      {"oil 9", Oil(9), std::string(kOil) + "out = oil(9)"},
      {"oil 21", Oil(21), std::string(kOil) + "out = oil(21)"},
      {"pixelate 16", Pixelate(16), std::string(kPixelate) + "out = pixelate(16)"},
      {"pixelate 7", Pixelate(7), std::string(kPixelate) + "out = pixelate(7)"},
  };
  for (const Case& c : cases) {
    const std::string ours = Into(frame, c.run);
    const std::string theirs = effecttest::PythonReference(c.script, frame);
    // The strings are compared inside EXPECT_TRUE so that a failure prints the first difference
    // rather than two whole pictures.
    EXPECT_TRUE(ours == theirs) << c.name << ": " << FirstDifference(ours, theirs, kW);
    EXPECT_TRUE(Into(upside, c.run) == ours) << c.name << " bottom-up";
  }
}

// The cartoon over a frame without smoothing, so that its steps are plain to restate:
// Sobel of the colours, grey, the threshold, the median cut of the histogram and the
// nearest palette colour less the edge.
const char kCartoon[] = R"(
def median_cut(P, Wt, target):
    P = P.copy(); Wt = Wt.copy(); n = len(P)
    def box(first, count, sd):
        seg = P[first:first + count]; rng = seg.max(0) - seg.min(0); d = int(np.argmax(rng))
        return [first, count, sd, int(rng[d]), d]
    boxes = []
    def add(b):
        for i, o in enumerate(boxes):
            if o[3] <= b[3]:
                boxes.insert(i, b); return
        boxes.append(b)
    boxes.append(box(0, n, -1)); counter = 1
    while counter < target:
        b = boxes.pop(0)
        if b[1] == 1:
            boxes.insert(0, b); break
        first, count, sd, _, d = b
        if sd != d:
            idx = np.argsort(P[first:first + count, d], kind='stable')
            P[first:first + count] = P[first:first + count][idx]; Wt[first:first + count] = Wt[first:first + count][idx]
        half = int(Wt[first:first + count].sum()) // 2
        prefix = np.concatenate([[0], np.cumsum(Wt[first:first + count])])[:count]
        hits = np.nonzero(prefix >= half)[0]
        h = min(int(hits[0]) if len(hits) else count - 1, count - 1)
        add(box(first, h, d)); add(box(first + h, count - h, d)); counter += 1
    pal = []
    for first, count, _, _, _ in boxes:
        seg = P[first:first + count]; w = Wt[first:first + count]
        tot = np.float32(int(w.sum()))
        pal.append([int(np.float32(np.float32(int((seg[:, c] * w).sum())) / tot) * np.float32(4)) for c in range(3)])
    return np.array(pal, np.int64)

def cartoon(colours, threshold):
    s = sobel(img)
    a = s.astype(np.int64)
    grey = (76 * a[:, :, 2] + 155 * a[:, :, 1] + 25 * a[:, :, 0]) // 256
    edge = np.where(grey < threshold, 0, grey)
    p = img.reshape(-1, 4).astype(np.int64); r, g, b = p[:, 2], p[:, 1], p[:, 0]
    hist = np.bincount((b >> 2) << 12 | (g >> 2) << 6 | (r >> 2), minlength=262144)
    nz = np.nonzero(hist)[0]
    pal = median_cut(np.stack([nz & 63, (nz >> 6) & 63, nz >> 12], 1), hist[nz], colours)
    rgb = np.stack([r, g, b], 1)
    d = ((rgb[:, None, :] - pal[None, :, :]) ** 2).sum(-1)
    chosen = pal[np.argmin(d, axis=1)].reshape(H, W, 3)
    out = img.copy()
    for c, k in ((0, 2), (1, 1), (2, 0)):
        out[:, :, k] = np.maximum(0, chosen[:, :, c] - edge)
    return out
)";

// The filter overwrites its image, so it gets a copy and the same frame can serve several
// settings.
std::string Cartoon(const LImageBuffer& source, int colours, uint8_t threshold, double radius) {
  LImageBuffer image(source.GetFormat());
  LImageBufferCopy(image, source);
  LImageProcessCartoon cartoon;
  cartoon.SetColourCount(colours);
  cartoon.SetEdgeThreshold(threshold);
  cartoon.SetSmoothingRadius(radius);
  EXPECT_EQ(cartoon.ProcessImage(gVoid, image), kLProcessCompleted);
  return Bytes(image);
}

TEST(StyliseFilters, CartoonIsThePaletteLessTheEdges) {
  const LImageBuffer frame = effecttest::TestPattern(kW, kH);
  ASSERT_TRUE(frame.IsValid());
  // An edge below the threshold counts as 0: at 60 a grey of 59 is dropped and one of 60 is kept
  // in full, and at 255 only a grey of 255 is left.
  for (int threshold : {0, 60, 255}) {
    const std::string ours = Cartoon(frame, 16, uint8_t(threshold), 0);
    const std::string theirs = effecttest::PythonReference(
        std::string(kSobel) + kCartoon + "out = cartoon(16, " + std::to_string(threshold) + ")", frame);
    // The loop below indexes both strings by the length of ours, so unequal lengths have to stop
    // the test here.
    ASSERT_EQ(ours.size(), theirs.size());
    int worst = 0;
    // The bytes pass through uint8_t first, as char may be signed and 200 would then read as -56.
    for (size_t i = 0; i < ours.size(); ++i) worst = std::max(worst, std::abs(int(uint8_t(ours[i])) - uint8_t(theirs[i])));
    EXPECT_LE(worst, 2) << threshold << ": " << FirstDifference(ours, theirs, kW);
  }
  // Threshold 0 blacks no edge: darker than the palette wherever the edge is strong,
  // while at 255 only the strongest edges darken; alpha is the input's throughout.
  const std::string none = Cartoon(frame, 16, 0, 0), all = Cartoon(frame, 16, 255, 0), input = Bytes(frame);
  size_t darker = 0;
  for (size_t i = 0; i < none.size(); ++i) {
    if (i % 4 == 3) {
      ASSERT_EQ(none[i], input[i]);
      continue;
    }
    // The palette does not depend on the threshold, so both runs subtract from the same colour,
    // and threshold 0 never subtracts less than 255 does.
    ASSERT_LE(uint8_t(none[i]), uint8_t(all[i]));
    darker += uint8_t(none[i]) < uint8_t(all[i]);
  }
  // The frame has 320 * 180 * 4 = 230400 bytes, so more than 4608 of them must be darker; without
  // this, two equal pictures would pass the loop.
  EXPECT_GT(darker, none.size() / 50);
  // Smoothing runs through the blur and keeps the picture's layout for a bottom-up buffer.
  EXPECT_EQ(Cartoon(BottomUpCopy(frame), 8, 30, 3), Cartoon(frame, 8, 30, 3));
}

}  // namespace
