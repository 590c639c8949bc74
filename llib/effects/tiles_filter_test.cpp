/*
 * Checks the mosaic filter in two ways. The first test needs no reference: it looks at the
 * layout's numbers, at refused counts and at the alpha that has to survive. The second draws the
 * same picture here and in a Python script and compares the bytes. The mosaic reference is fed the
 * tile that CreateTile made, so placing and blending are checked apart from the tile's own shape,
 * which a second script covers for rectangles.
 */
#include "llib/effects/tiles_filter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "llib/effects/effect_render_test_support.h"
#include "llib/unix/process_interface_void.h"

namespace {

using effecttest::Bytes;
using effecttest::FirstDifference;

// The process object handed to each call; no test here expects a stopped result.
LProcessInterfaceVoid gVoid;

// DrawTiles changes the image it is given, so each run takes a fresh copy and the pattern stays as
// the input to compare with. With bottomUp the same picture is stored with its rows in the other
// order.
LImageBuffer Copy(const LImageBuffer& image, bool bottomUp = false) {
  LImageBuffer copy(LImageFormat(image.GetPixelFormat(), image.GetWidth(), image.GetHeight(), bottomUp));
  LImageBufferCopy(copy, image);
  return copy;
}

// Each call gives a new filter with no kept tile and no pool, so it draws on the caller's thread
// and a result cannot lean on an earlier setting.
LImgProTiles Tiles(float count, float edge, int shape) {
  LImgProTiles t;
  t.SetTileCount(count);
  t.SetEdgeSize(edge);
  t.SetShape(shape);
  return t;
}

TEST(TilesFilter, EdgeCases) {
  const LImageBuffer frame = effecttest::TestPattern(640, 480);
  ASSERT_TRUE(frame.IsValid());
  const std::string in = Bytes(frame);
  // Counts that are not finite or not above 0: 2, the image unchanged.
  for (float count : {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    LImageBuffer image = Copy(frame);
    // NaN needs a case of its own, because it compares false with everything and would pass a lone
    // "count <= 0" test.
    EXPECT_EQ(Tiles(count, 0.1f, 0).DrawTiles(gVoid, image), kLProcessFailed) << count;
    EXPECT_EQ(Bytes(image), in);
  }
  // 640 x 480 by 10: 48 high, 96 wide; hexagons step by less than their height.
  const LImgProTiles::Layout rect = Tiles(10, 0.1f, 0).GetLayout(480);
  // 480 / 10 = 48 high and twice that wide; the edge is 0.1 * 48 = 4.8, rounded to 5.
  EXPECT_TRUE(rect.width == 96 && rect.height == 48 && rect.rowStep == 48 && rect.edge == 5);
  const LImgProTiles::Layout hex = Tiles(10, 0.1f, 1).GetLayout(480);
  // A hexagon is made from twice the row height, 96, and its edge is 9.6, rounded to 10. The rows
  // overlap by 19, a quarter of the 96 - 2 * 10 = 76 pixels between the edges, so the slanted
  // sides interlock.
  EXPECT_TRUE(hex.width == 83 && hex.height == 96 && hex.edge == 10 && hex.rowStep == 96 - 19);
  // Huge counts: 6 x 3 tiles; a tiny one stays bounded.
  const LImgProTiles::Layout tiny = Tiles(1e9f, 0.1f, 0).GetLayout(480);
  // 480 / 1e9 would round to no pixels at all; the smallest tile still has an inside and keeps the
  // ratio of two to one.
  EXPECT_TRUE(tiny.width == 6 && tiny.height == 3);
  // 480 / 1e-30 is far beyond int, so the height has to be limited before it becomes a whole
  // number; the bound here is 1924.
  EXPECT_LE(Tiles(1e-30f, 0.1f, 0).GetLayout(480).height, 4 * 480 + 4);
  // Every shape and edge, also 0 (no ring) and a huge count, keeps the input's alpha.
  for (int shape : {0, 1, 2})
    for (float edge : {0.0f, 0.1f, 0.4f})
      for (float count : {10.0f, 1e9f}) {
        // Shape 2 is neither of the two named shapes and still has to draw without failing.
        LImageBuffer image = Copy(frame);
        ASSERT_EQ(Tiles(count, edge, shape).DrawTiles(gVoid, image), kLProcessCompleted);
        const std::string out = Bytes(image);
        // Alpha is the fourth byte of each BGRA pixel, hence the start at 3 and the step of 4; i /
        // 4 in the message is the pixel's index.
        for (size_t i = 3; i < out.size(); i += 4) ASSERT_EQ(out[i], in[i]) << shape << " " << edge << " " << i / 4;
      }
  // An edge of 0: the tile is its polygon alone, no ring.
  {
    // The size is the layout of ten tiles to a height of 480, as above.
    LImageBuffer tile(LImageFormat(LPF_B8G8R8A8, 96, 48));
    ASSERT_EQ(Tiles(10, 0, 0).CreateTile(gVoid, tile, 0), kLProcessCompleted);
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 96; ++x) ASSERT_NE(tile.GetPictureRowAs<LPFB8G8R8A8>(y)[x].a, 1) << x << " " << y;
  }
}

// The mosaic over a given tile image, and the rectangular tile itself: brush, outline
// through pixel centres, the polygon's coverage (half on its sides, a quarter at its
// corners) and the emboss.
const char kTiles[] = R"(
def mosaic(tile, step):
    th, tw = tile.shape[:2]; t = tile.astype(np.int64); i = img.astype(np.int64)
    out = np.zeros_like(img); out[:, :, :3] = 128; out[:, :, 3] = img[:, :, 3]
    y = -step; shifted = True
    while y < th + H:
        x = -(tw // 2) if shifted else 0
        while x < tw + W:
            y0, y1, x0, x1 = max(0, y), min(H, y + th), max(0, x), min(W, x + tw)
            if x0 < x1 and y0 < y1:
                L = i[y0:y1, x0:x1, :3].reshape(-1, 3).sum(0) // ((x1 - x0) * (y1 - y0))
                T = t[y0 - y:y1 - y, x0 - x:x1 - x]; a = T[:, :, 3]
                ring = (T[:, :, :3] * 127 + 382) >> 7
                inner = np.where(L >= 128, 255 - (((255 - L) * (255 - T[:, :, :3])) >> 7), (L * T[:, :, :3]) >> 7)
                v = np.where((a == 1)[:, :, None], ring, inner)
                region = out[y0:y1, x0:x1, :3]
                out[y0:y1, x0:x1, :3] = np.where((a > 0)[:, :, None], v, region)
            x += tw
        y += step; shifted = not shifted
    return out
def rect_tile(tw, th, e):
    side = 2 * e + 1; brush = np.zeros((side, side), np.int64)
    for by in range(-e, e + 1):
        for bx in range(-e, e + 1):
            r = math.sqrt(bx * bx + by * by)
            if e > 0 and r < e + 1:
                v = r * 255 / e - 255; brush[by + e, bx + e] = int(min(255, max(0, 255 - math.sqrt(max(0, 65025 - v * v)))))
    red = np.zeros((th, tw), np.int64); a = np.zeros((th, tw), np.int64)
    line = np.zeros((th, tw), bool)
    line[e, e:tw - e] = line[th - e - 1, e:tw - e] = True; line[e:th - e, e] = line[e:th - e, tw - e - 1] = True
    for y, x in zip(*np.nonzero(line)):
        for by in range(side):
            for bx in range(side):
                ty, tx = y + by - e, x + bx - e
                if 0 <= ty < th and 0 <= tx < tw and red[ty, tx] < brush[by, bx]:
                    red[ty, tx] = brush[by, bx]; a[ty, tx] = 1
    cover = np.zeros((th, tw)); cover[e:th - e, e:tw - e] = 1
    cover[e, :] *= 0.5; cover[th - e - 1, :] *= 0.5; cover[:, e] *= 0.5; cover[:, tw - e - 1] *= 0.5
    c = np.round(cover * 255).astype(np.int64)
    red = np.where(c > 0, (255 * c + red * (255 - c) + 127) // 255, red)
    a = np.where(c > 0, (255 * c + a * (255 - c) + 127) // 255, a)
    k = np.array([[-2, -1, 0.5], [-1, 0, 1], [-0.5, 1, 2]])
    p = np.pad(red.astype(np.float64), 1, mode='edge')
    d = sum(k[ky, kx] * p[ky:ky + th, kx:kx + tw] for ky in range(3) for kx in range(3))
    lo, hi = d.min(), d.max()
    st = np.where(d >= 0, np.floor(d + 0.5), np.ceil(d - 0.5)) - lo
    if hi - lo > 1: st = st / (hi - lo)
    g = np.clip(st * 255, 0, 255).astype(np.int64)
    out = np.zeros((th, tw, 4), np.uint8); out[:, :, 0] = out[:, :, 1] = out[:, :, 2] = g; out[:, :, 3] = a
    return out
)";

TEST(TilesFilter, EqualsNumpyReferences) {
  const LImageBuffer frame = effecttest::TestPattern(640, 480);
  ASSERT_TRUE(frame.IsValid());
  for (int shape : {0, 1}) {
    // One filter makes the tile and draws both pictures, so the bottom-up run also goes through
    // the tile kept from the first.
    const LImgProTiles tiles = Tiles(10, 0.1f, shape);
    const LImgProTiles::Layout l = tiles.GetLayout(480);
    // The image must have exactly the layout's size, since the script reshapes its bytes to
    // height, width and 4.
    LImageBuffer tile(LImageFormat(LPF_B8G8R8A8, l.width, l.height));
    ASSERT_EQ(tiles.CreateTile(gVoid, tile, l.edge), kLProcessCompleted);
    LImageBuffer image = Copy(frame);
    ASSERT_EQ(tiles.DrawTiles(gVoid, image), kLProcessCompleted);
    const std::string ours = Bytes(image);
    // The script blends in whole numbers, which makes an exact comparison possible. Inside a tile,
    // a mean of 100 under a grey of 200 gives 100 * 200 >> 7 = 156, and a mean of 200 gives 255 -
    // (55 * 55 >> 7) = 232.
    const std::string theirs = effecttest::PythonReference(
        std::string(kTiles) + "tile = np.frombuffer(bytes.fromhex('" + qmtest::Hex(Bytes(tile)) + "'), np.uint8).reshape(" +
            std::to_string(l.height) + ", " + std::to_string(l.width) + ", 4)\nout = mosaic(tile, " +
            std::to_string(l.rowStep) + ")",
        frame);
    EXPECT_TRUE(ours == theirs) << shape << ": " << FirstDifference(ours, theirs, 640);
    LImageBuffer upside = Copy(frame, true);
    ASSERT_EQ(tiles.DrawTiles(gVoid, upside), kLProcessCompleted);
    // The order in which rows are stored must not move the offset rows or change a byte.
    EXPECT_TRUE(Bytes(upside) == ours) << shape << " bottom-up";
    // The script has no hexagonal tile, so the rest is for rectangles.
    if (shape != 0) continue;
    // The rectangular tile: exact away from the anti-aliased polygon's border, within 2
    // levels on and next to it.
    const std::string tileOurs = Bytes(tile);
    // The helper wants a picture, but rect_tile does not read it.
    LImageBuffer dummy = Copy(frame);
    const std::string tileTheirs = effecttest::PythonReference(
        std::string(kTiles) + "out = rect_tile(" + std::to_string(l.width) + ", " + std::to_string(l.height) + ", " +
            std::to_string(l.edge) + ")",
        dummy);
    // Both strings are indexed together below, so a script that gave another size has to stop the
    // test here.
    ASSERT_EQ(tileTheirs.size(), tileOurs.size());
    for (int y = 0; y < l.height; ++y)
      for (int x = 0; x < l.width; ++x) {
        // For 96 x 48 with an edge of 5 this is rows 4 to 6 and 41 to 43, columns 4 to 6 and 89 to
        // 91. The neighbours count too, because the 3 x 3 emboss carries a difference in coverage
        // one pixel further.
        const bool near = std::abs(y - l.edge) <= 1 || std::abs(y - (l.height - l.edge - 1)) <= 1 ||
                          std::abs(x - l.edge) <= 1 || std::abs(x - (l.width - l.edge - 1)) <= 1;
        for (int k = 0; k < 4; ++k) {
          const size_t i = (size_t(y) * l.width + x) * 4 + k;
          // Without uint8_t a signed char would turn the neighbours 127 and 128 into 127 and -128,
          // 255 apart.
          const int d = std::abs(int(uint8_t(tileOurs[i])) - int(uint8_t(tileTheirs[i])));
          ASSERT_LE(d, near ? 2 : 0) << x << " " << y << " byte " << k;
        }
      }
  }
}

}  // namespace
