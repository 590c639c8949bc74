/*
 * Drives the effect sources frame by frame over small in-memory pictures and compares the
 * resulting bytes with a known answer. The answer is the unchanged picture for neutral settings, a
 * filter called directly, or a numpy script that redoes the arithmetic. Pictures supplies the
 * input at a 40 ms spacing; Repeated and Rendered wrap it in a source and an effect chain, while
 * tests that need a source's own accessors or generator build that source directly. The
 * comparisons are exact to the byte, so a change of rounding or truncation in an effect fails here
 * even when the picture looks the same.
 */
#include "llib/effects/stylise_effect_sources.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

#include "llib/effects/colour_processors.h"
#include "llib/effects/effect_catalogue.h"
#include "llib/effects/effect_render_test_support.h"
#include "llib/effects/smooth_sharpen.h"
#include "llib/effects/stylise_filters.h"
#include "llib/graphics/image_pixel_effect.h"

namespace {

using effecttest::Bytes;
using effecttest::FirstDifference;

// Each picture in turn, 40 ms apart.
class Pictures : public LVideoSourceBase {
public:
  // The list must hold at least one picture, since the format comes from the first. The length is
  // an end time: three pictures from 3000 ms on give 3120.
  explicit Pictures(std::vector<LImageBuffer> pictures, int start = 0) : pictures_(std::move(pictures)), start_(start) {
    format = LVideoFormat(pictures_.front().GetFormat(), 25);
    length = start + int(pictures_.size()) * 40;
  }
  bool ReadFrame(LProcessInterface&, LVideoFrame& frame, unsigned) override {
    if (next_ >= pictures_.size()) return false;
    // The frame takes the format of the picture about to be read, not that of the source, so a
    // list of mixed sizes changes the frame size in mid-stream.
    frame.SetFrame(pictures_[next_].GetFormat(), start_ + int(next_) * 40);
    if (!frame.IsValid()) return false;
    LImageBufferCopy(frame.image, pictures_[next_]);
    position = frame.position;
    ++next_;
    return true;
  }
  bool Seek(int target) override {
    // Lands on the picture showing at the target: from a start of 0, 100 ms gives index 2, the
    // picture at 80 ms. An earlier target than the start is held to the first picture; one beyond
    // the last leaves the source at its end.
    next_ = size_t(std::max(0, (target - start_) / 40));
    return true;
  }
  bool IsEnd() override { return next_ >= pictures_.size(); }

private:
  std::vector<LImageBuffer> pictures_;
  int start_;
  size_t next_ = 0;
};

// Only pixel format, size and the chosen row order carry over to the copy; its format is built
// anew from those values.
LImageBuffer CopyOf(const LImageBuffer& picture, bool bottomUp = false) {
  LImageFormat format = picture.GetFormat();
  format.bottomUp = bottomUp;
  LImageBuffer image(LImageFormat(format.pf, format.width, format.height, bottomUp));
  LImageBufferCopy(image, picture);
  return image;
}

// The count must be at least 1, because Pictures reads its format from the first entry.
LVideoSource Repeated(const LImageBuffer& picture, int count, int start = 0) {
  std::vector<LImageBuffer> pictures;
  for (int i = 0; i < count; ++i) pictures.push_back(CopyOf(picture));
  return LVideoSource(new Pictures(std::move(pictures), start));
}

// The frames of the chain of one item over the source.
std::vector<std::string> Rendered(LPtr<LEffectItem> item, const LVideoSource& source, int frames) {
  // An effect that the pipeline skipped would hand the input through and make a neutral case pass
  // for nothing, hence the check on the skipped types. The result is shorter than asked when a
  // read fails, so callers check its size before they index it.
  LEffectChain chain;
  chain.AddEffectItem(std::move(item));
  LEffectVideoSourceBase pipeline(source, chain, source.GetFormat(), false);
  EXPECT_TRUE(pipeline.GetSkippedTypes().empty());
  std::vector<std::string> out;
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  // The bytes are taken inside the loop because one frame object serves for each read and the next
  // read overwrites it.
  for (int i = 0; i < frames && pipeline.ReadFrame(process, frame, kLWaitForever); ++i) out.push_back(Bytes(frame.image));
  return out;
}

// Makes a record with its main value held constant and the other settings at their defaults. The
// downcast is valid because the item was created as a Record on the line before.
template <class Record>
LPtr<LEffectItem> Valued(double value) {
  auto item = LPtr<LEffectItem>(new Record());
  static_cast<Record&>(*item).SetConstant(value);
  return item;
}

// A picture every pixel of which has luma at most 31.
LImageBuffer Dark(int width, int height) {
  LImageBuffer image(LImageFormat(LPF_B8G8R8A8, width, height));
  const std::string bytes = qmtest::RandomBytes(size_t(width) * height * 4, 5);
  for (int y = 0; y < height; ++y) {
    LPFB8G8R8A8* p = image.GetPictureRowAs<LPFB8G8R8A8>(y);
    for (int x = 0; x < width; ++x) {
      const uint8_t* b = reinterpret_cast<const uint8_t*>(bytes.data()) + (size_t(y) * width + x) * 4;
      // With each colour at most 31 a weighted mean cannot exceed 31 either: (1024 * 31 + 512) >>
      // 10 is 31. Glow counts a pixel as lit only above 31, so this picture has no lit pixel.
      // Alpha keeps its random value.
      p[x] = {uint8_t(b[0] & 31), uint8_t(b[1] & 31), uint8_t(b[2] & 31), b[3]};
    }
  }
  return image;
}

TEST(StyliseEffectSources, TimeAndValueMappings) {
  struct Ripple {
    int c;
    double p, q;
  };
  // The two amplitudes differ at each time but the first, so swapped outputs fail: at 3000 ms p
  // stands at 100 while q is 0. Both signs occur on both axes.
  for (const Ripple& c : {Ripple{0, 0, 0}, Ripple{2000, 200.0 / 3, 100}, Ripple{3000, 100, 0},
                          Ripple{6000, -100, 50}, Ripple{4500, 0, -62.5}}) {
    double p = 0, q = 0;
    LRippleAmplitudes(c.c, p, q);
    EXPECT_NEAR(p, c.p, 1e-9) << c.c;
    EXPECT_NEAR(q, c.q, 1e-9) << c.c;
  }
  // A whole turn has to come back as exactly the starting phase, not as two pi.
  EXPECT_EQ(LWavesPhase(0), LWavesPhase(5000));
  EXPECT_DOUBLE_EQ(LWavesPhase(2500), std::numbers::pi);
  // A time before zero wraps into the turn: a quarter turn back is expected as three quarters
  // forward, not as minus half pi.
  EXPECT_DOUBLE_EQ(LWavesPhase(-1250), 1.5 * std::numbers::pi);

  // The values sit where the conversions could go wrong. A radius value of 7.9 gives 7, so it is
  // not rounded up; 0.2 percent of 256 is 0.512 and must still give 1. Infinity counts as no
  // number and gives 0, whereas the finite 1e9 is held to 256.
  struct Mapped {
    int (*map)(double);
    double value;
    int expected;
  } mapped[] = {
    {LOilPaintingRadius, 1, 3},  {LOilPaintingRadius, 30, 21}, {LOilPaintingRadius, 7.9, 7},
    {LOilPaintingRadius, NAN, 3}, {LNoiseAmount, 0.2, 1},     {LNoiseAmount, 0, 0},
    {LNoiseAmount, 100, 256},     {LNoiseAmount, 1e9, 256},   {LNoiseAmount, -5, 0},
    {LNoiseAmount, INFINITY, 0},
  };
  for (const Mapped& m : mapped) EXPECT_EQ(m.map(m.value), m.expected) << m.value;
}

TEST(StyliseEffectSources, NeutralSettingsLeaveTheFrameAsItIs) {
  const LImageBuffer picture = effecttest::TestPattern(96, 54);
  ASSERT_TRUE(picture.IsValid());
  // Opaque, so that a shadow exactly under the picture shows nowhere but at the margin.
  LImageBuffer opaque = CopyOf(picture);
  for (int y = 0; y < 54; ++y)
    for (int x = 0; x < 96; ++x) opaque.GetPictureRowAs<LPFB8G8R8A8>(y)[x].a = 255;
  // Distance is a fraction of the longer side, so 1 at angle 0 moves the shadow 96 columns to the
  // right, the full width, and no part of it lands in the frame.
  auto farShadow = LPtr<LEffectItem>(new LEffectShadow());
  static_cast<LEffectShadow&>(*farShadow).distance.SetConstant(1);
  static_cast<LEffectShadow&>(*farShadow).angle.SetConstant(0);

  // The dark picture is a temporary. Binding it to the reference member during the brace
  // initialisation of the array keeps it alive as long as the array; a constructor on Case would
  // end that and leave the reference dangling.
  struct Case {
    const char* what;
    LPtr<LEffectItem> item;
    const LImageBuffer& picture;
  } cases[] = {
    {"glow 0", Valued<LEffectGlow>(0), picture},
    {"glow over a dark frame", Valued<LEffectGlow>(100), Dark(96, 54)},
    {"glow not a number", Valued<LEffectGlow>(NAN), picture},
    {"diffuse 1", Valued<LEffectDiffuse>(1), picture},
    {"diffuse not a number", Valued<LEffectDiffuse>(NAN), picture},
    {"shadow beyond the frame", std::move(farShadow), picture},
    {"noise 0", Valued<LEffectNoise>(0), picture},
    {"blur 0", Valued<LEffectSmoothness>(0), picture},
    {"blur not a number", Valued<LEffectSmoothness>(NAN), picture},
    {"pixelate 1", Valued<LEffectPixelate>(1), picture},
    {"pixelate not a number", Valued<LEffectPixelate>(NAN), picture},
  };
  // Two frames are read because some sources keep state between frames, and a neutral setting has
  // to hold on the second as well. The item is moved out, so a case can be run only once.
  for (Case& c : cases) {
    const std::vector<std::string> frames = Rendered(std::move(c.item), Repeated(c.picture, 2), 2);
    ASSERT_EQ(frames.size(), 2u) << c.what;
    for (const std::string& f : frames) EXPECT_TRUE(f == Bytes(c.picture)) << c.what << ": " << FirstDifference(f, Bytes(c.picture), 96);
  }

  // Shadow at distance 0: only where the picture lets the shadow through.
  auto under = LPtr<LEffectItem>(new LEffectShadow());
  // The picture is laid over the shadow as (shadow * (255 - a) + picture * a) / 255. At a = 255
  // that is the picture's own byte, so an opaque picture must come back unchanged.
  static_cast<LEffectShadow&>(*under).distance.SetConstant(0);
  const std::vector<std::string> shadowed = Rendered(std::move(under), Repeated(opaque, 1), 1);
  ASSERT_EQ(shadowed.size(), 1u);
  EXPECT_TRUE(shadowed[0] == Bytes(opaque)) << FirstDifference(shadowed[0], Bytes(opaque), 96);
}

// Every type through a chain at its record's defaults changes a frame at 3 s, where the
// ripple is at its widest.
TEST(StyliseEffectSources, EveryTypeRendersThroughAChain) {
  const LImageBuffer picture = effecttest::TestPattern(96, 54);
  ASSERT_TRUE(picture.IsValid());
  for (int type : {50, 45, 49, 37, 4, 10, 11, 9, 41, 15, 47, 7, 39, 16, 38, 5, 40, 31}) {
    // The source starts at 3000 ms because both ripple amplitudes are 0 at time 0, and the ripple
    // would then return the picture as it was.
    const std::vector<std::string> frames = Rendered(LEffectCreate(type), Repeated(picture, 1, 3000), 1);
    ASSERT_EQ(frames.size(), 1u) << type;
    EXPECT_FALSE(frames[0] == Bytes(picture)) << type;
  }

  // Green screen switched off makes no source.
  auto off = LPtr<LEffectItem>(new LEffectChromaKey());
  static_cast<LEffectChromaKey&>(*off).enabled.SetConstant(false);
  LEffectChain chain;
  chain.AddEffectItem(std::move(off));
  LEffectVideoSourceBase pipeline(Repeated(picture, 1), chain, LVideoFormat(picture.GetFormat(), 25), false);
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  ASSERT_TRUE(pipeline.ReadFrame(process, frame, kLWaitForever));
  EXPECT_TRUE(Bytes(frame.image) == Bytes(picture));

  // Two effects apply in chain order.
  LEffectChain two;
  two.AddEffectItem(Valued<LEffectPixelate>(20));
  two.AddEffectItem(Valued<LEffectSepia>(100));
  LEffectVideoSourceBase both(Repeated(picture, 1), two, LVideoFormat(picture.GetFormat(), 25), false);
  ASSERT_TRUE(both.GetSkippedTypes().empty());
  ASSERT_TRUE(both.ReadFrame(process, frame, kLWaitForever));
  LImageBuffer expected(picture.GetFormat());
  LImgProPixelate pixelate;
  pixelate.SetBlockSize(20);
  pixelate.ProcessImage(process, expected, picture);
  // The record takes percent and the processor a fraction, so 100 there is 1 here. The blocks are
  // averaged before the tint, in the order in which the effects were added to the chain.
  LApplyImageProcess(expected, LImageProcessSepia(1));
  EXPECT_TRUE(Bytes(frame.image) == Bytes(expected));
}

TEST(StyliseEffectSources, KeyframedBlurTakesItsRadiusPerFrame) {
  const LImageBuffer picture = effecttest::TestPattern(64, 36);
  ASSERT_TRUE(picture.IsValid());
  auto item = LPtr<LEffectItem>(new LEffectSmoothness());
  static_cast<LEffectSmoothness&>(*item).AddKey(0, 0);
  static_cast<LEffectSmoothness&>(*item).AddKey(1, 50);
  auto* source = new stagetest::ScriptedSource(picture, 25, {0, 40, 80});
  // The expected radii need the frame at 80 ms to stand at relative position 1: the span is the
  // length less one frame, 120 - 40. The frame at 40 ms is then at 0.5 and takes 25.
  source->SetLength(120);
  const std::vector<std::string> frames = Rendered(std::move(item), LVideoSource(source), 3);
  ASSERT_EQ(frames.size(), 3u);
  const double values[] = {0, 25, 50};
  for (int i = 0; i < 3; ++i) {
    LImgProSS ss;
    ss.SetRadius(-values[i], true);
    LImageBuffer expected(picture.GetFormat());
    LProcessInterfaceVoid process;
    ss.ProcessImage(process, expected, picture);
    EXPECT_TRUE(frames[size_t(i)] == Bytes(expected)) << values[i];
  }
}

TEST(StyliseEffectSources, GlowEqualsANumpyReference) {
  const LImageBuffer picture = effecttest::TestPattern(96, 54, 7);
  ASSERT_TRUE(picture.IsValid());
  // The two values reach different branches. At 20 the blur radius is 40 * 0.2 + 10 = 18 and the
  // gain 0.6, so the gained halo alpha stays below 255; at 75 they are 40 and 2.25, and a blurred
  // alpha of 114 or more is held to 255.
  for (double value : {20.0, 75.0}) {
    const std::vector<std::string> frames = Rendered(Valued<LEffectGlow>(value), Repeated(picture, 1), 1);
    ASSERT_EQ(frames.size(), 1u);
    const std::string script = std::string(effecttest::kCascade) + "G = " + std::to_string(value) + R"(
f = img.astype(np.int64)
Y = ((306 * f[:, :, 2] + 601 * f[:, :, 1] + 117 * f[:, :, 0] + 512) >> 10) & 255
m = int(Y.max()); lit = Y > 31
mean = (int(Y[lit].sum()) // int(lit.sum())) & 255 if lit.any() else 0
mp = np.where(lit, Y, 0)
g = G / 100
cp = f.copy()
cp[:, :, 3] = np.where(mp > mean, ((mp - mean) / float((m - mean) & 255) * 255).astype(np.int64), 0)
img = cp
b = cascade(-(40 * g + 10))
a = b[:, :, 3]; ap = np.minimum(255, (a * (3 * g)).astype(np.int64)); k = np.minimum(1.0, ap / 127.0)
out = f.copy()
for c in range(3):
    out[:, :, c] = np.where(a > 0, np.minimum(255, f[:, :, c] + (b[:, :, c] * k).astype(np.int64)), f[:, :, c])
out[:, :, 3] = np.where(a > 0, np.minimum(255, f[:, :, 3] + ap), f[:, :, 3])
)";
    const std::string reference = effecttest::PythonReference(script, picture);
    EXPECT_TRUE(frames[0] == reference) << value << ": " << FirstDifference(frames[0], reference, 96);
  }
}

TEST(StyliseEffectSources, ShadowEqualsANumpyReferenceOverATransparentPicture) {
  if (!effecttest::RequireTool("convert")) return;
  const std::string png = effecttest::TestRoot() + "/shape.png";
  // The shape covers the three alpha cases of the blend: a clear ground, a circle at 0.8 and an
  // opaque rectangle.
  effecttest::ToolResult made = effecttest::RunTool(
      {"convert", "-size", "96x54", "xc:none", "-fill", "rgba(255,200,0,0.8)", "-draw", "circle 40,27 40,10", "-fill",
       "rgb(20,120,40)", "-draw", "rectangle 60,8 88,30", "png32:" + png});
  ASSERT_EQ(made.exitCode, 0) << made.err;
  effecttest::ToolResult raw = effecttest::RunTool(
      {"ffmpeg", "-v", "error", "-i", png, "-f", "rawvideo", "-pix_fmt", "bgra", "-"});
  ASSERT_EQ(raw.exitCode, 0) << raw.err;
  const LImageBuffer picture = effecttest::FromBytes(raw.out, 96, 54);
  ASSERT_TRUE(picture.IsValid());

  auto item = LPtr<LEffectItem>(new LEffectShadow());
  auto& shadow = static_cast<LEffectShadow&>(*item);
  shadow.angle.SetConstant(45);
  // 0.05 of the longer side is 4.8 pixels; at 45 degrees each axis gets 3.39, cut to a shift of 3
  // right and 3 down.
  shadow.distance.SetConstant(0.05);
  shadow.blurriness.SetConstant(10);
  shadow.red.SetConstant(0);
  shadow.green.SetConstant(0);
  shadow.blue.SetConstant(255);
  // The opacity scales the shadow's alpha before the blur, with truncation: 255 becomes 127.
  shadow.opacity.SetConstant(0.5);
  const std::vector<std::string> frames = Rendered(std::move(item), Repeated(picture, 1), 1);
  ASSERT_EQ(frames.size(), 1u);
  const std::string script = std::string(effecttest::kCascade) + R"(
f = img.astype(np.int64)
theta = 45 * 0.01745329251; d = max(W, H) * 0.05
dx = int(math.cos(theta) * d); dy = int(math.sin(theta) * d)
S = np.zeros_like(f)
S[dy:, dx:] = f[:H - dy, :W - dx]
a = S[:, :, 3]; on = a > 0
S[:, :, 0] = np.where(on, 255, S[:, :, 0]); S[:, :, 1] = np.where(on, 0, S[:, :, 1]); S[:, :, 2] = np.where(on, 0, S[:, :, 2])
S[:, :, 3] = (a * 0.5).astype(np.int64)
img = S
bl = cascade(-10.0)
sa = f[:, :, 3]
out = bl.copy()
for c in range(3):
    out[:, :, c] = (bl[:, :, c] * (255 - sa) + f[:, :, c] * sa) // 255
out[:, :, 3] = np.minimum(255, bl[:, :, 3] + sa)
)";
  const std::string reference = effecttest::PythonReference(script, picture);
  EXPECT_TRUE(frames[0] == reference) << FirstDifference(frames[0], reference, 96);
}

// The generator replayed in numpy: two xorshift steps per pixel, row by row, the
// remainder with the dividend's sign, every swap in picture order.
std::string DiffuseReference(const LImageBuffer& picture, int amount) {
  // The starting words 1, 2, 3, 4 must be the ones the test gives the source. fmod keeps the sign
  // of the draw: for an amount of 20, -27 steps 7 to the left, where Python's % would step 13 to
  // the right. A swap acts on the result of the swaps before it, so one pixel can travel several
  // times.
  const std::string script = "N = " + std::to_string(amount) + R"(
x, y, z, w = 1, 2, 3, 4
M = 0xffffffff
offsets = []
for yy in range(H):
    for xx in range(W):
        drawn = []
        for _ in range(2):
            t = (x ^ (x << 11)) & M; x, y, z = y, z, w; w = (w ^ (w >> 19) ^ t ^ (t >> 8)) & M
            drawn.append(w - (1 << 32) if w >= (1 << 31) else w)
        tx = max(0, min(xx + int(math.fmod(drawn[0], N)), W - 1))
        ty = max(0, min(yy + int(math.fmod(drawn[1], N)), H - 1))
        offsets.append(tx + (ty - yy) * W - xx)
flat = img.reshape(-1, 4).copy()
for i in range(W * H):
    j = i + offsets[i]
    flat[[i, j]] = flat[[j, i]]
out = flat.reshape(H, W, 4)
)";
  return effecttest::PythonReference(script, picture);
}

TEST(StyliseEffectSources, DiffuseEqualsTheReplayedGeneratorAtEverySizeAndOrientation) {
  const LImageBuffer small = effecttest::TestPattern(40, 22, 3);
  const LImageBuffer large = effecttest::TestPattern(72, 40, 3);
  ASSERT_TRUE(small.IsValid() && large.IsValid());
  const std::string smallReference = DiffuseReference(small, 20);
  const std::string largeReference = DiffuseReference(large, 20);

  // The table stays for frames of one size and is made again for a larger one, whose
  // swaps must stay inside its picture.
  for (bool bottomUp : {false, true}) {
    std::vector<LImageBuffer> pictures;
    pictures.push_back(CopyOf(small, bottomUp));
    // A second picture of the same size is needed to reach the table of final source pixels, which
    // is made only on the second frame of one offset table.
    pictures.push_back(CopyOf(small, bottomUp));
    pictures.push_back(CopyOf(large, bottomUp));
    LEffectDiffuse record;
    record.SetConstant(20);
    LDiffuseSource diffuse(LVideoSource(new Pictures(std::move(pictures))), record);
    // The generator has to be set before the first read, which makes the table. The table for the
    // larger picture starts again from the same state, so its reference is computed from the seed
    // and not carried on from the small one.
    diffuse.SetRandom(LRandFast(1, 2, 3, 4));
    LProcessInterfaceVoid process;
    LVideoFrame frame;
    const std::string* expected[] = {&smallReference, &smallReference, &largeReference};
    for (const std::string* reference : expected) {
      ASSERT_TRUE(diffuse.ReadFrame(process, frame, kLWaitForever)) << bottomUp;
      ASSERT_EQ(frame.image.IsBottomUp(), bottomUp);
      EXPECT_TRUE(Bytes(frame.image) == *reference)
          << bottomUp << " at " << frame.position << ": " << FirstDifference(Bytes(frame.image), *reference, frame.image.GetWidth());
    }
    // By now the table is the one for 72 x 40, that is 2880 pixels. A partner outside that range
    // would make a swap touch memory beyond the picture.
    for (int i = 0; i < 72 * 40; ++i) {
      const int to = i + diffuse.GetOffset(i);
      ASSERT_TRUE(to >= 0 && to < 72 * 40) << i;
    }
  }
}

TEST(StyliseEffectSources, TwoToneThresholdFollowsTheSceneAndRestartsAfterACut) {
  const auto flat = [](uint8_t level) {
    LImageBuffer image(LImageFormat(LPF_B8G8R8A8, 16, 8));
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 16; ++x) image.GetPictureRowAs<LPFB8G8R8A8>(y)[x] = {level, level, level, 255};
    return image;
  };
  std::vector<LImageBuffer> pictures;
  // The means run 40, then (40 + 50) / 2 = 45. The step to 200 is over 25 and restarts the
  // history, giving 200 and then 205; without the restart the third frame would get (40 + 50 +
  // 200) / 3 = 96.
  for (uint8_t level : {40, 50, 200, 210}) pictures.push_back(flat(level));
  LTwoToneSource twoTone(LVideoSource(new Pictures(std::move(pictures))), LEffectTwoTone());
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  for (int expected : {40, 45, 200, 205}) {
    ASSERT_TRUE(twoTone.ReadFrame(process, frame, kLWaitForever));
    EXPECT_EQ(twoTone.GetLastThreshold(), expected) << frame.position;
  }
}

TEST(StyliseEffectSources, OldFilmShiftsByItsOwnJitter) {
  LImageBuffer picture(LImageFormat(LPF_B8G8R8A8, 640, 360));
  ASSERT_TRUE(picture.IsValid());
  // Each pixel starts opaque, so an alpha of 0 in a result marks a place the shifted picture no
  // longer covers.
  for (int y = 0; y < 360; ++y)
    for (int x = 0; x < 640; ++x) picture.GetPictureRowAs<LPFB8G8R8A8>(y)[x] = {uint8_t(x), uint8_t(y), 0, 255};
  LOldFilmSource film(Repeated(picture, 60), LEffectOldFilm());
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  std::set<int> shifts;
  // Other users of the process-wide generator do not steer the jitter.
  std::srand(1);
  while (film.ReadFrame(process, frame, kLWaitForever)) {
    const int dx = film.GetLastDx(), dy = film.GetLastDy();
    ASSERT_TRUE(dx >= -2 && dx <= 3 && dy >= -2 && dy <= 3) << dx << ", " << dy;
    shifts.insert(dx);
    // Both axes share one set; the 100 keeps the vertical shifts, 98 to 103, apart from the
    // horizontal ones, -2 to 3.
    shifts.insert(dy + 100);
    // The picture moved by (-dx, -dy): the columns and rows it left are empty.
    const auto alpha = [&](int x, int y) { return frame.image.GetPictureRowAs<LPFB8G8R8A8>(y)[x].a; };
    // The probes lie in the middle of each edge, where a shift of up to 3 along the other axis
    // cannot empty them.
    EXPECT_EQ(alpha(639, 180) == 0, dx > 0) << dx;
    EXPECT_EQ(alpha(0, 180) == 0, dx < 0) << dx;
    EXPECT_EQ(alpha(320, 359) == 0, dy > 0) << dy;
    EXPECT_EQ(alpha(320, 0) == 0, dy < 0) << dy;
    // With std::rand put back before each frame, a jitter drawn from it would repeat one shift,
    // and the set would stay far short of its 12 entries.
    std::srand(1);
  }
  // Six shifts across and six down: the 60 frames have to reach each of them. The count also fails
  // when the loop ends early or does not run.
  EXPECT_EQ(shifts.size(), 12u);
}

}  // namespace
