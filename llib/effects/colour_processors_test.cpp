/*
 * Checks the arithmetic of the colour effects in three ways: single pixels with fixed expected
 * values, a large pattern compared with ffmpeg filters and numpy scripts, and the colour matrix's
 * vector rows against its plain ones. With and Bcg turn an effect into a function on an image.
 * Processed runs such a function on one pixel, and Applied runs it on a fresh copy of the shared
 * Pattern and returns the bytes. References that truncate as the effects do must match exactly,
 * while ffmpeg's colour mixer, which rounds, is held to a PSNR limit.
 */
#include "llib/effects/colour_processors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "llib/effects/colour_effect_sources.h"
#include "llib/effects/effect_render_test_support.h"
#include "llib/graphics/image_bcg.h"
#include "llib/graphics/image_black_and_white.h"
#include "testsupport/test_support.h"

namespace {

using effecttest::Bytes;
using effecttest::FirstDifference;

// Channels as ints in the order r, g, b, a, whatever the order in memory, so that cases read
// naturally and failures print numbers where uint8_t would print characters.
struct Rgba {
  int r, g, b, a;
  bool operator==(const Rgba&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Rgba& p) {
  return os << "(" << p.r << ", " << p.g << ", " << p.b << ", " << p.a << ")";
}

// The result is read through the same reference p that wrote the input, so process has to work in
// place and leave the pixel memory where it is. Inputs must lie in 0..255, since the casts would
// wrap anything else.
Rgba Processed(const std::function<void(LImageBuffer&)>& process, Rgba in) {
  LImageBuffer image(LImageFormat(LPF_B8G8R8A8, 1, 1));
  LPFB8G8R8A8& p = *image.GetPictureRowAs<LPFB8G8R8A8>(0);
  p.r = uint8_t(in.r), p.g = uint8_t(in.g), p.b = uint8_t(in.b), p.a = uint8_t(in.a);
  process(image);
  return {p.r, p.g, p.b, p.a};
}

// The lambda holds its own copy of the processor, so temporaries can be passed in. That copy is
// const inside the lambda, so only const members of the processor can be used.
template <class P>
std::function<void(LImageBuffer&)> With(P processor) {
  return [processor](LImageBuffer& image) { LApplyImageProcess(image, processor); };
}
LImgProSaturation Saturation(int s) {
  LImgProSaturation p;
  p.SetSaturation(s);
  return p;
}
LImgProHue Hue(int h) {
  LImgProHue p;
  p.SetHue(h);
  return p;
}
LImgProTemperature Temperature(int t) {
  LImgProTemperature p;
  p.SetTemperature(t);
  return p;
}
// The argument is a power of ten, while SetExposure takes the exponent itself: 0 gives 1, which
// changes nothing, and 1 gives 10.
LImgProExposure Exposure(double value) {
  LImgProExposure p;
  p.SetExposure(std::pow(10.0, value));
  return p;
}
// Going by the reference script below, b is added to the level, c scales it about the middle by
// ((c + 100) / 100) squared, and g applies the power 1 / g. Hence (0, 0, 1) is neutral.
std::function<void(LImageBuffer&)> Bcg(int b, int c, double g) {
  return [=](LImageBuffer& image) {
    LImgProBCG bcg(b, c, g);
    LProcessInterfaceVoid process;
    bcg.ProcessImage(process, image);
  };
}

// Hue 0 is not an exact identity: its diagonal is 255 and the sum is shifted by 8, so 200 gives
// 200 * 255 >> 8 = 199. At 90 degrees the red row is (63, 192, 0), which takes 255 to 62 and 191.
// Temperature 0 returns before the matrix is used, otherwise white would come out as 254. For
// saturation -90 the factor is about 0.126, so 200 about the mean 110 gives trunc(11.33 + 110.5) =
// 121. Exposure 1 takes level 1 to trunc(9.83 + 0.5) = 10.
TEST(ColourProcessors, EdgeValues) {
  // The alphas 77 and 9 differ from the colour channels and from 0 and 255, so an alpha that is
  // overwritten or mixed up with a channel shows.
  const Rgba colour{200, 100, 30, 77}, red{255, 0, 0, 255}, white{255, 255, 255, 9};
  struct Case {
    const char* what;
    std::function<void(LImageBuffer&)> process;
    Rgba in, out;
  } cases[] = {
    // The factor of -100 is about 1e-11: every channel becomes the mean (200 + 100 + 30) / 3.
    {"saturation -100", With(Saturation(-100)), colour, {110, 110, 110, 77}},
    {"saturation -90", With(Saturation(-90)), colour, {121, 109, 100, 77}},
    {"saturation -89", With(Saturation(-89)), colour, {122, 109, 100, 77}},
    {"saturation 100", With(Saturation(100)), red, red},
    {"saturation of grey", With(Saturation(100)), {90, 90, 90, 1}, {90, 90, 90, 1}},
    {"hue 0", With(Hue(0)), colour, {199, 99, 29, 77}},
    {"hue 360", With(Hue(360)), colour, {199, 99, 29, 77}},
    {"hue -360", With(Hue(-360)), colour, {199, 99, 29, 77}},
    {"hue 90 on red", With(Hue(90)), red, {62, 191, 0, 255}},
    {"temperature 0", With(Temperature(0)), white, white},
    {"exposure 0", With(Exposure(0)), colour, colour},
    {"exposure 1", With(Exposure(1)), {128, 0, 1, 5}, {255, 0, 10, 5}},
    {"opacity 0", With(LImgProOpacity(0)), colour, {200, 100, 30, 0}},
    {"opacity 100", With(LImgProOpacity(100)), colour, colour},
    {"posterize low", With(LImgProPosterize()), {63, 64, 191, 8}, {0, 96, 160, 8}},
    {"posterize high", With(LImgProPosterize()), {192, 127, 128, 8}, {255, 96, 160, 8}},
    {"black and white of white", With(LImageProcessBlackAndWhite()), white, white},
    {"negative", With(LImgProNegative()), colour, {55, 155, 225, 77}},
    {"bcg neutral", Bcg(0, 0, 1), colour, colour},
  };
  for (const Case& c : cases) EXPECT_EQ(Processed(c.process, c.in), c.out) << c.what;

  // The exponent is not continuous at the end of the range: -90 gives 10^-0.9, but -100 drops to
  // 10^-10.9, small enough to bring every channel to the mean.
  LImgProSaturation s;
  s.SetSaturation(-90);
  EXPECT_DOUBLE_EQ(s.GetFactor(), std::pow(10.0, -0.9));
  s.SetSaturation(-100);
  EXPECT_DOUBLE_EQ(s.GetFactor(), std::pow(10.0, -10.9));
  // (1 - 0.5^10) x 256 + 0.5 rounds to 256, held at 255.
  EXPECT_EQ(Exposure(1).Map(128), 255);
  // With exponent 1 the formula comes down to trunc(v + 0.5), and the half absorbs the small
  // errors of the floating-point steps, so every level maps to itself.
  for (int v = 0; v < 256; ++v) ASSERT_EQ(Exposure(0).Map(uint8_t(v)), v);
}

// The pattern every reference check runs on, made once.
const LImageBuffer& Pattern() {
  static LImageBuffer pattern = effecttest::TestPattern(1920, 1080);
  return pattern;
}

// Effects write in place, so each run gets its own copy and the shared pattern stays unchanged for
// the later comparisons.
std::string Applied(const std::function<void(LImageBuffer&)>& process) {
  LImageBuffer image(Pattern().GetFormat());
  LImageBufferCopy(image, Pattern());
  process(image);
  return Bytes(image);
}
// With returns a std::function, for which the overload above wins over this template on an equal
// match. That ends the forwarding; without that overload this one would call itself.
template <class P>
std::string Applied(const P& processor) {
  return Applied(With(processor));
}

TEST(ColourProcessors, NegativeEqualsFfmpegNegateKeepingAlpha) {
  ASSERT_TRUE(Pattern().IsValid());
  const std::string ours = Applied(LImgProNegative());
  const std::string theirs = effecttest::FfmpegFiltered(Pattern(), "negate");
  // The strings hold 1920 x 1080 x 4 = 8294400 bytes each, so they are compared as a bool and only
  // the first difference is reported, not both contents as EXPECT_EQ would.
  EXPECT_TRUE(ours == theirs) << FirstDifference(ours, theirs, 1920);
}

// The matrix effects truncate where colorchannelmixer rounds: close, not equal.
TEST(ColourProcessors, MatrixEffectsAreCloseToColorChannelMixer) {
  ASSERT_TRUE(Pattern().IsValid());
  // Writes the nine weights as rr=..:rg=..:rb=..:gr=.. and so on, the output letter first and the
  // input letter second. The separator is left out only before the first, where o + i is 0.
  const auto mixer = [](const double m[3][3]) {  // m[output][input], inputs r g b
    std::string f = "colorchannelmixer=";
    const char* out = "rgb";
    for (int o = 0; o < 3; ++o)
      for (int i = 0; i < 3; ++i)
        f += std::string(o + i ? ":" : "") + out[o] + out[i] + "=" + std::to_string(m[o][i]);
    return f;
  };
  // Turns the rows from one per input into one per output, and divides by 256 to match the
  // effect's shift by 8. The array is static because a pointer to it is returned; each call
  // overwrites it, so mixer must write out the result before the next call.
  const auto fromMatrix = [](const uint8_t* rows) {  // rows[input * 3 + output]
    static double m[3][3];
    for (int o = 0; o < 3; ++o)
      for (int i = 0; i < 3; ++i) m[o][i] = rows[i * 3 + o] / 256.0;
    return m;
  };
  // matrix_ is protected, so this derived type copies the base part of an effect and exposes its
  // rows. The pointer is good only as long as the MatrixOf object, here to the end of the
  // expression that builds the filter string.
  struct MatrixOf : LImgProColourMatrix {
    explicit MatrixOf(const LImgProColourMatrix& m) : LImgProColourMatrix(m) {}
    const uint8_t* Rows() const { return &matrix_[0][0]; }
  };
  // The weights add up to 256 / 256, so white stays at 255. The three rows are equal because each
  // output takes the same grey.
  const double grey[3][3] = {{76 / 256.0, 155 / 256.0, 25 / 256.0},
                             {76 / 256.0, 155 / 256.0, 25 / 256.0},
                             {76 / 256.0, 155 / 256.0, 25 / 256.0}};
  // The same weights as in LImageProcessSepia, with rows for output red, green and blue. The red
  // row adds up to 1.09, so bright pixels reach the limit of 255.
  const double sepia[3][3] = {{0.311, 0.623, 0.156}, {0.24, 0.56, 0.16}, {0.237, 0.394, 0.079}};
  struct Case {
    const char* what;
    std::string ours;
    std::string filter;
  } cases[] = {
    {"black and white", Applied(LImageProcessBlackAndWhite()), mixer(grey)},
    {"sepia 100", Applied(LImageProcessSepia(1)), mixer(sepia)},
    {"hue 90", Applied(Hue(90)), mixer(fromMatrix(MatrixOf(Hue(90)).Rows()))},
    {"temperature 64", Applied(Temperature(64)), mixer(fromMatrix(MatrixOf(Temperature(64)).Rows()))},
    {"temperature -64", Applied(Temperature(-64)), mixer(fromMatrix(MatrixOf(Temperature(-64)).Rows()))},
  };
  const std::string pattern = Bytes(Pattern());
  for (const Case& c : cases) {
    const std::string theirs = effecttest::FfmpegFiltered(Pattern(), c.filter);
    // An error of one level in every byte is a mean square error of 1, which is 48.13 dB by the
    // usual formula. The limit therefore allows about what truncating in place of rounding can
    // cost.
    EXPECT_GE(effecttest::Psnr(c.ours, theirs), 48) << c.what << " " << c.filter;
    // Alpha is the pattern's.
    for (size_t i = 3; i < c.ours.size(); i += 4 * 997) ASSERT_EQ(c.ours[i], pattern[i]) << c.what;
  }
}

// The formulas, written again in numpy.
TEST(ColourProcessors, TableEffectsEqualANumpyReference) {
  ASSERT_TRUE(Pattern().IsValid());
  // Maps the first three channels through a table of 256 levels and leaves the fourth, alpha, as
  // copied. The scripts read the picture from img and leave their result in out.
  const std::string lut = R"(
def lut(table):
    t = np.array(table, dtype=np.uint8)
    out = img.copy()
    out[..., :3] = t[img[..., :3]]
    return out
)";
  // Each input channel's row is taken 120 degrees further on. For 108 the angles are 108, 228 and
  // 348, which give (25, 230, 0), (0, 25, 230) and (230, 0, 25). The channels are reordered from
  // BGR to RGB for the product and back afterwards, and int64 keeps the sums from overflowing
  // bytes.
  const std::string matrix = R"(
def orts(angle):
    if angle <= 119:
        v = (120 - angle) * 255 // 120; return (v, 255 - v, 0)
    if angle <= 239:
        v = (240 - angle) * 255 // 120; return (0, v, 255 - v)
    v = (360 - angle) * 255 // 120; return (255 - v, 0, v)
def hue(h):
    h = h % 360
    M = np.array([orts((h + 120 * k) % 360) for k in range(3)], dtype=np.int64)
    rgb = img[..., [2, 1, 0]].astype(np.int64)
    res = np.minimum(255, (rgb @ M) >> 8)
    out = img.copy()
    out[..., 2], out[..., 1], out[..., 0] = res[..., 0], res[..., 1], res[..., 2]
    return out
)";
  // The saturation script sorts each pixel's channels and limits the largest only above and the
  // smallest only below, so it also checks that the effect's single clamp is enough. In the
  // exposure scripts i / 256 stays below 1, so the logarithm is finite.
  struct Case {
    const char* what;
    std::string ours;
    std::string script;
  } cases[] = {
    {"bcg", Applied(Bcg(20, 30, 1.4)), lut + R"(
def bcg(i, b, c, g):
    v = min(max(i + b, 0), 255)
    x = ((v / 255 - 0.5) * ((c + 100) / 100) ** 2 + 0.5) * 255
    return min(255, int((min(max(x, 0), 255) / 255) ** (1 / g) * 255 + 0.5))
out = lut([bcg(i, 20, 30, 1.4) for i in range(256)]))"},
    {"bcg dark", Applied(Bcg(-200, -60, 0.3)), lut + R"(
def bcg(i, b, c, g):
    v = min(max(i + b, 0), 255)
    x = ((v / 255 - 0.5) * ((c + 100) / 100) ** 2 + 0.5) * 255
    return min(255, int((min(max(x, 0), 255) / 255) ** (1 / g) * 255 + 0.5))
out = lut([bcg(i, -200, -60, 0.3) for i in range(256)]))"},
    {"exposure 0.4", Applied(Exposure(0.4)), lut + R"(
x = 10 ** 0.4
out = lut([min(max(int((1 - math.exp(math.log(1 - i / 256) * x)) * 256 + 0.5), 0), 255) for i in range(256)]))"},
    {"exposure -0.6", Applied(Exposure(-0.6)), lut + R"(
x = 10 ** -0.6
out = lut([min(max(int((1 - math.exp(math.log(1 - i / 256) * x)) * 256 + 0.5), 0), 255) for i in range(256)]))"},
    {"posterize", Applied(LImgProPosterize()), lut + R"(
out = lut([0 if v < 64 else 255 if v >= 192 else 96 if v < 128 else 160 for v in range(256)]))"},
    {"opacity 37.5", Applied(LImgProOpacity(37.5)), R"(
out = img.copy()
out[..., 3] = np.trunc(np.clip(img[..., 3].astype(np.float64) * 37.5 / 100, 0, 255)).astype(np.uint8))"},
    {"hue cycle at 108 degrees", Applied(Hue(108)), matrix + "out = hue(108)"},
    {"saturation 25", Applied(Saturation(25)), "s, f = 25, 3 ** (25 / 100)" + std::string(R"(
rgb = img[..., [2, 1, 0]].astype(np.int64)
R, G, B = rgb[..., 0], rgb[..., 1], rgb[..., 2]
hi = np.where((R >= G) & (R >= B), 0, np.where(G >= B, 1, 2))
p, q = (hi + 1) % 3, (hi + 2) % 3
take = lambda k: np.take_along_axis(rgb, k[..., None], axis=-1)[..., 0]
mid = np.where(take(p) >= take(q), p, q); lo = np.where(take(p) >= take(q), q, p)
vmax, vmid, vmin = take(hi), take(mid), take(lo)
l = (vmax + vmid + vmin) // 3
t = lambda v: np.trunc((v - l) * f + l + 0.5).astype(np.int64)
res = rgb.copy()
np.put_along_axis(res, hi[..., None], np.minimum(255, t(vmax))[..., None], axis=-1)
np.put_along_axis(res, mid[..., None], np.clip(t(vmid), 0, 255)[..., None], axis=-1)
np.put_along_axis(res, lo[..., None], np.maximum(0, t(vmin))[..., None], axis=-1)
res = np.where((vmax == vmin)[..., None], rgb, res)
out = img.copy()
out[..., 2], out[..., 1], out[..., 0] = res[..., 0], res[..., 1], res[..., 2])")},
  };
  // Equality is exact here: the scripts follow the effects' truncations, so a change of rounding
  // on either side fails.
  for (const Case& c : cases) {
    const std::string theirs = effecttest::PythonReference(c.script, Pattern());
    EXPECT_TRUE(c.ours == theirs) << c.what << ": " << FirstDifference(c.ours, theirs, 1920);
  }

  // Tint through its source's tables.
  LImageBuffer tinted(Pattern().GetFormat());
  LImageBufferCopy(tinted, Pattern());
  LTintTables(50, 100, 255, 50).Apply(tinted);
  // The two halves are truncated separately: level 101 with 255 gives 50 + 127 = 177, not 178. The
  // largest sum is 127 + 127 = 254, so the modulus never wraps for these values. Channel 0 is blue
  // and takes 255.
  const std::string tint = effecttest::PythonReference(R"(
t = [np.array([(int(v * 0.5) + int(c * 0.5)) % 256 for v in range(256)], dtype=np.uint8) for c in (255, 100, 50)]
out = img.copy()
for ch in range(3): out[..., ch] = t[ch][img[..., ch]])",
                                                       Pattern());
  EXPECT_TRUE(Bytes(tinted) == tint) << FirstDifference(Bytes(tinted), tint, 1920);
}

}  // namespace

namespace {

// The hue and temperature rows eight pixels at a time give the plain rows' bytes, on random
// pixels, at widths that leave every remainder of a step.
TEST(ColourProcessors, MatrixRowsInVectorsGiveThePlainBytes) {
  const std::string noise = qmtest::RandomBytes(4 * 67, 11);
  // Building the list copies only the base part of each effect, which is enough because ApplyRow
  // reads nothing but the matrix.
  for (const LImgProColourMatrix& matrix :
       {LImgProColourMatrix(Hue(90)), LImgProColourMatrix(Hue(200)),
        LImgProColourMatrix(Temperature(128)), LImgProColourMatrix(Temperature(-100))}) {
    // 1 and 7 are shorter than a step of eight, 8 and 16 fill whole steps, 9 leaves one pixel
    // over, and 67 is eight steps and three pixels. The noise is sized for the widest.
    for (int width : {1, 7, 8, 9, 16, 67}) {
      // Both forms overwrite their input, so each starts from its own copy of the same noise.
      std::vector<LPFB8G8R8A8> fast(static_cast<size_t>(width)), plain(static_cast<size_t>(width));
      std::memcpy(fast.data(), noise.data(), size_t(width) * 4);
      std::memcpy(plain.data(), noise.data(), size_t(width) * 4);
      matrix.ApplyRow(fast.data(), width);
      matrix.ApplyRowPlain(plain.data(), width);
      EXPECT_EQ(std::memcmp(fast.data(), plain.data(), size_t(width) * 4), 0) << width;
    }
  }
}

}  // namespace
