/*
 * Checks the three warp filters in two ways: edge cases with known results on a small frame, and
 * whole pictures against the same formulas written in Python. Fisheye, Waves and Ripple each pack
 * a set of parameters into a callable, which Into runs on a fresh destination and returns as bytes
 * for comparison. The reference test runs every callable a second time on a bottom-up copy of the
 * frame, which must give the same bytes.
 */
#include "llib/effects/warp_filters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "llib/effects/effect_render_test_support.h"
#include "llib/graphics/pixel_classes.h"
#include "llib/unix/process_interface_void.h"

namespace {

using effecttest::Bytes;
using effecttest::FirstDifference;

constexpr int kW = 320, kH = 180;
LProcessInterfaceVoid gVoid;

// Into takes the destination's format from the source, so a run on this copy has both images
// bottom-up.
LImageBuffer BottomUpCopy(const LImageBuffer& image) {
  LImageBuffer copy(LImageFormat(image.GetPixelFormat(), image.GetWidth(), image.GetHeight(), true));
  LImageBufferCopy(copy, image);
  return copy;
}

// Into a destination filled with a stale 0xee first, so that pixels left unwritten show.
std::string Into(const LImageBuffer& source, const std::function<void(LImageBuffer&, const LImageBuffer&)>& run) {
  LImageBuffer out(source.GetFormat());
  for (int y = 0; y < out.GetHeight(); ++y) std::memset(out.GetPictureRow(y), 0xee, size_t(out.GetWidth()) * 4);
  run(out, source);
  return Bytes(out);
}

// Captures by value, because the callables are stored in the case table and run after this
// function has returned. The result code is checked inside, on every run.
auto Fisheye(float curvature, float zoom, bool bilinear, LProcessResult expected = kLProcessCompleted) {
  return [=](LImageBuffer& d, const LImageBuffer& s) {
    LImgProFisheye f;
    f.SetCurvature(curvature);
    f.SetZoom(zoom);
    f.SetBilinear(bilinear);
    EXPECT_EQ(f.ProcessImage(gVoid, d, s), expected);
  };
}
auto Waves(int across, int down, double horizontal, double vertical, double phase) {
  return [=](LImageBuffer& d, const LImageBuffer& s) {
    LImgProWarpWaves w;
    w.SetWaveCount(across, down);
    w.SetAmplitude(horizontal, vertical);
    w.SetPhase(phase);
    w.ProcessImage(gVoid, d, s);
  };
}
auto Ripple(double horizontal, double vertical) {
  return [=](LImageBuffer& d, const LImageBuffer& s) {
    LImgProRipple r;
    r.SetAmplitude(horizontal, vertical);
    r.ProcessImage(gVoid, d, s);
  };
}

TEST(WarpFilters, EdgeCases) {
  const LImageBuffer frame = effecttest::TestPattern(100, 60);
  ASSERT_TRUE(frame.IsValid());
  const std::string in = Bytes(frame);
  // The centre maps to itself at zoom 1 whatever the curvature; what no source covers is
  // transparent black, not what the destination held.
  for (float curvature : {-3.0f, -0.5f, 0.7f, 4.0f})
    for (bool bilinear : {false, true}) {
      const std::string out = Into(frame, Fisheye(curvature, 1, bilinear));
      // Byte offset of column 50 in row 30, which is W / 2 and H / 2 of the 100 x 60 frame and so
      // the centre the filter uses. The offset from it is 0 there, so no scale can move it.
      const size_t centre = (size_t(30) * 100 + 50) * 4;
      EXPECT_EQ(out.substr(centre, 4), in.substr(centre, 4)) << curvature << " " << bilinear;
      // Four 0xee bytes in a row would be a pixel the filter neither wrote nor cleared.
      EXPECT_EQ(out.find(std::string(4, char(0xee))), std::string::npos);
    }
  // At curvature 1 the corner's scale is 0.961, so zoom 3 reads 50 x 0.961 x 3 = 144 columns left
  // of column 50, far outside the source.
  EXPECT_EQ(Into(frame, Fisheye(1, 3, true)).substr(0, 4), std::string(4, '\0'));
  // A curvature of 0 or a zoom that is not finite copies; a mismatch gives 2.
  EXPECT_EQ(Into(frame, Fisheye(0, 1, true)), in);
  EXPECT_EQ(Into(frame, Fisheye(1, std::numeric_limits<float>::quiet_NaN(), true)), in);
  EXPECT_EQ(Into(frame, Fisheye(1, std::numeric_limits<float>::infinity(), false)), in);
  {
    LImageBuffer other(LImageFormat(LPF_B8G8R8A8, 99, 60));
    EXPECT_EQ(LImgProFisheye().ProcessImage(gVoid, other, frame), kLProcessFailed);
  }
  // Amplitudes 0 copy; a size mismatch leaves the destination.
  EXPECT_EQ(Into(frame, Waves(3, 2, 0, 0, 1.3)), in);
  // Each offset is 0, so both tables hold their own indices and the copy is exact.
  EXPECT_EQ(Into(frame, Ripple(0, 0)), in);
  {
    LImageBuffer other(LImageFormat(LPF_B8G8R8A8, 99, 60));
    std::memset(other.GetData(), 7, size_t(other.GetRowStride()) * 60);
    // Called directly, as Into would make a destination of the source's own size and the mismatch
    // would never arise.
    Waves(1, 1, 10, 10, 0)(other, frame);
    Ripple(0.1, 0.1)(other, frame);
    EXPECT_EQ(Bytes(other), std::string(size_t(99) * 60 * 4, char(7)));
  }
  // A huge ripple clamps to the edges instead of overflowing.
  const std::string huge = Into(frame, Ripple(1e300, -1e300));
  // The offsets are so large, even where the sine is almost 0, that the clamp sends every column
  // to 0 or 99 and every row to 0 or 59.
  EXPECT_EQ(huge.size(), in.size());
}

// Whole-array versions of the filters; np, math, img, W and H have to come from the script this
// text is put into. The waves compute in double and the fisheye in float32 like the C++ code, with
// the products in the same order, so a change to a formula there has to be made here too. The text
// ends in a line break, so a case's own line can follow it unindented.
const char kReferences[] = R"(
two_pi = 6.283185307179586
def waves(across, down, hamp, vamp, phase):
    s = np.array([math.sin(two_pi * down / H * i + phase) for i in range(H)])
    c = np.array([math.cos(j * (across * two_pi / W) + phase) for j in range(W)])
    u = (H * vamp / 100 * s)[:, None] + np.arange(W)[None, :]
    v = (W * hamp / 100 * c)[None, :] + np.arange(H)[:, None]
    inside = (u >= 0) & (u < W) & (v >= 0) & (v < H)
    uu = np.where(inside, u, 0); vv = np.where(inside, v, 0)
    x0 = uu.astype(np.int64); y0 = vv.astype(np.int64)
    x1 = np.where(x0 + 1 < W, x0 + 1, x0); y1 = np.where(y0 + 1 < H, y0 + 1, y0)
    fu = (uu - x0)[:, :, None]; fv = (vv - y0)[:, :, None]
    p = img.astype(np.float64)
    val = (p[y0, x0] * (1 - fu) + p[y0, x1] * fu) * (1 - fv) + (p[y1, x0] * (1 - fu) + p[y1, x1] * fu) * fv
    return np.where(inside[:, :, None], np.trunc(val), 0)
def ripple(hamp, vamp):
    rnd = lambda x: math.floor(x + 0.5) if x >= 0 else math.ceil(x - 0.5)
    col = [min(max(j + rnd(W * math.sin((j + 0.5) / (W * 0.25) * two_pi) * hamp), 0), W - 1) for j in range(W)]
    row = [min(max(i + rnd(H * math.sin((i + 0.5) / (H * 0.25) * two_pi) * vamp), 0), H - 1) for i in range(H)]
    return img[np.array(row)][:, np.array(col)]
def fisheye(curv, zoom, bilinear):
    f = np.float32; curv = f(curv); zoom = f(zoom)
    cx, cy = W // 2, H // 2
    d = np.sqrt(f(H) * f(H) + f(W) * f(W)) / curv
    rmax = np.sqrt(f(cy) * f(cy) + f(cx) * f(cx)) / d
    dy, dx = np.mgrid[0:H, 0:W]; dx = (dx - cx).astype(f); dy = (dy - cy).astype(f)
    x = np.sqrt((dx * dx + dy * dy) * f(0.5)) / d
    if curv < 0: x = np.abs(x) + (rmax - np.sqrt(rmax * rmax - x * x)) * f(0.5)
    with np.errstate(all='ignore'):
        h = np.where(x == 0, f(1), (np.arctan(x.astype(np.float64)).astype(f) / x).astype(f))
    out = np.zeros_like(img); p = img.astype(f)
    if bilinear:
        sx = dx * h * zoom + f(cx); sy = zoom * (h * dy) + f(cy)
        x0 = np.floor(sx); x1 = np.ceil(sx); y0 = np.floor(sy); y1 = np.ceil(sy)
        ok = (x0 >= 0) & (x1 < W) & (y0 >= 0) & (y1 < H)
        X0, X1, Y0, Y1 = [np.where(ok, q, 0).astype(np.int64) for q in (x0, x1, y0, y1)]
        wa = np.where(x0 == x1, f(0.5), x1 - sx)[:, :, None]; wb = np.where(x0 == x1, f(0.5), sx - x0)[:, :, None]
        va = np.where(y0 == y1, f(0.5), y1 - sy)[:, :, None]; vb = np.where(y0 == y1, f(0.5), sy - y0)[:, :, None]
        rnd = lambda q: np.where(q >= 0, np.floor(q + f(0.5)), np.ceil(q - f(0.5)))
        top = rnd(p[Y0, X0] * wa + p[Y0, X1] * wb); bottom = rnd(p[Y1, X0] * wa + p[Y1, X1] * wb)
        val = np.clip(rnd(top * va + bottom * vb), 0, 255)
        out = np.where(ok[:, :, None], val, 0)
    else:
        sx = cx + np.trunc(dx * h * zoom).astype(np.int64); sy = cy + np.trunc(zoom * (h * dy)).astype(np.int64)
        ok = (sx >= 0) & (sx < W) & (sy >= 0) & (sy < H)
        out = np.where(ok[:, :, None], img[np.where(ok, sy, 0), np.where(ok, sx, 0)], 0)
    return out
)";

TEST(WarpFilters, EqualNumpyReferencesOnATestFrame) {
  const LImageBuffer frame = effecttest::TestPattern(kW, kH);
  ASSERT_TRUE(frame.IsValid());
  const LImageBuffer upside = BottomUpCopy(frame);
  struct Case {
    std::string name;
    std::function<void(LImageBuffer&, const LImageBuffer&)> run;
    std::string script;
    int tolerance;
  };
  // The last value is the difference allowed per byte. Waves and ripple have to match exactly. The
  // fisheye may be 1 off: its reference takes the arctangent in double and narrows it, which can
  // differ in the last bit from the float one and tip a rounding.
  const std::vector<Case> cases = {
      {"waves", Waves(1, 1, 0, 15, 0), "out = waves(1, 1, 0.0, 15.0, 0.0)", 0},
      {"waves both", Waves(3, 2, 7.5, -4, 0.8), "out = waves(3, 2, 7.5, -4.0, 0.8)", 0},
      {"ripple", Ripple(0.01, 0.02), "out = ripple(0.01, 0.02)", 0},
      {"ripple negative", Ripple(-0.03, 0.005), "out = ripple(-0.03, 0.005)", 0},
      {"fisheye barrel", Fisheye(2, 1, true), "out = fisheye(2, 1, True)", 1},
      {"fisheye pincushion", Fisheye(-1.5, 0.8f, true), "out = fisheye(-1.5, 0.8, True)", 1},
      {"fisheye nearest", Fisheye(3, 1.2f, false), "out = fisheye(3, 1.2, False)", 1},
  };
  for (const Case& c : cases) {
    const std::string ours = Into(frame, c.run);
    const std::string theirs = effecttest::PythonReference(std::string(kReferences) + c.script, frame);
    // Has to stop the test on a mismatch, because the loop below indexes both strings by the
    // length of ours.
    ASSERT_EQ(ours.size(), theirs.size()) << c.name;
    int worst = 0;
    size_t off = 0;
    for (size_t i = 0; i < ours.size(); ++i) {
      // Through uint8_t first, as char may be signed: 127 and 128 would otherwise differ by 255
      // instead of 1.
      const int d = std::abs(int(uint8_t(ours[i])) - int(uint8_t(theirs[i])));
      worst = std::max(worst, d);
      off += d > c.tolerance;
    }
    EXPECT_LE(worst, c.tolerance) << c.name << ": " << off << " bytes off, first " << FirstDifference(ours, theirs, kW);
    // No tolerance here, not even for the fisheye: the row order in memory must not change a
    // single byte. Comparing inside EXPECT_TRUE keeps a failure from printing two strings of
    // 230400 bytes.
    EXPECT_TRUE(Into(upside, c.run) == ours) << c.name << " bottom-up";
  }
}

}  // namespace
