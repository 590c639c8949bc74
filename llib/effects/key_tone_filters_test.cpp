/*
 * Checks the key, two tone, border, vignette, old film and noise filters, mostly by comparing
 * whole pictures byte for byte. The edge case tests use limits and small frames whose result can
 * be worked out by hand. The last test pairs each filter call with a numpy script for the same
 * settings, runs both on one test frame and expects equal bytes, then repeats the filter on a
 * bottom-up copy. InPlace copies the source, hands the copy to a lambda and returns its bytes, so
 * one source frame can serve many cases.
 */
#include "llib/effects/key_tone_filters.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "llib/effects/effect_render_test_support.h"
#include "llib/graphics/image_pixel_effect.h"
#include "llib/unix/process_interface_void.h"

namespace {

using effecttest::Bytes;
using effecttest::FirstDifference;

constexpr int kW = 320, kH = 180;
LProcessInterfaceVoid gVoid;

// Keeps format and size but lets the caller choose the row order, so that the same picture can
// reach a filter in either memory layout.
LImageBuffer Copy(const LImageBuffer& image, bool bottomUp = false) {
  LImageBuffer copy(LImageFormat(image.GetPixelFormat(), image.GetWidth(), image.GetHeight(), bottomUp));
  LImageBufferCopy(copy, image);
  return copy;
}

// The colour arguments come blue first, the reverse of LGuiColorRef: a filter given
// LGuiColorRef(1, 2, 3) is expected to yield Filled(w, h, 3, 2, 1, 255).
LImageBuffer Filled(int w, int h, uint8_t b, uint8_t g, uint8_t r, uint8_t a) {
  LImageBuffer image(LImageFormat(LPF_B8G8R8A8, w, h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      LPFB8G8R8A8& p = image.GetPictureRowAs<LPFB8G8R8A8>(y)[x];
      p.b = b;
      p.g = g;
      p.r = r;
      p.a = a;
    }
  return image;
}

// An in-place filter over a copy; the bytes of the result.
std::string InPlace(const LImageBuffer& source, const std::function<void(LImageBuffer&)>& run, bool bottomUp = false) {
  LImageBuffer image = Copy(source, bottomUp);
  run(image);
  return Bytes(image);
}

TEST(KeyToneFilters, ChromaKeyEdgeCases) {
  // A pixel of the key's own luma is keyed to transparent black.
  {
    LImgProChromaKey key(90, 90, 90, 10, 50, 0);
    LPFB8G8R8A8 in, out;
    in.SetBGR(90, 90, 90);
    key.LPixApplyEffect(in, out);
    // The bytes are added as int, so the sum is 0 only if all four are 0.
    EXPECT_EQ(out.b + out.g + out.r + out.a, 0);
  }
  // Low 0 and high 1 pass the picture unchanged, in place and into a destination.
  {
    // The frame has the key colour itself, so its distance is 0 and lies in the blend range from 0
    // to 1. The formula in kReferences would give e = 1 there and take green from 200 to 0.
    // Unchanged bytes therefore show that this pair of limits is a case of its own.
    const LImageBuffer frame = Filled(8, 4, 0, 200, 0, 99);
    LImgProChromaKey key(0, 200, 0, 0, 1, 1);
    EXPECT_EQ(InPlace(frame, [&](LImageBuffer& i) { EXPECT_EQ(key.ProcessImage(gVoid, i), kLProcessCompleted); }),
              Bytes(frame));
    // Starts with bytes that differ from the frame's, so a call that wrote nothing would fail the
    // comparison.
    LImageBuffer out = Filled(8, 4, 1, 1, 1, 1);
    EXPECT_EQ(key.ProcessImage(gVoid, out, frame), kLProcessCompleted);
    EXPECT_EQ(Bytes(out), Bytes(frame));
    // One row more than the source: a destination of another size is refused.
    LImageBuffer wrong = Filled(8, 5, 1, 1, 1, 1);
    EXPECT_EQ(key.ProcessImage(gVoid, wrong, frame), kLProcessFailed);
  }
  // The automatic mode keys a nearly grey colour by luma.
  EXPECT_TRUE(LImgProChromaKey(120, 122, 124, 10, 40, 2).IsLumaKeying());
  // The last argument is the mode: 0 keys even a strong green by luma, 1 keys even a grey by
  // chroma, and 2 decides from the key colour.
  EXPECT_FALSE(LImgProChromaKey(0, 200, 0, 10, 40, 2).IsLumaKeying());
  EXPECT_FALSE(LImgProChromaKey(120, 122, 124, 10, 40, 1).IsLumaKeying());
  EXPECT_TRUE(LImgProChromaKey(0, 200, 0, 10, 40, 0).IsLumaKeying());
  // High at most low: below low keyed, everything else copied, no division by zero.
  for (int mode : {0, 1}) {
    // With both limits at 30 the blend would divide by high - low = 0. In luma mode the reference
    // formula puts the key at 116 and the far colour at 86, a distance of exactly 30, so this also
    // pins down that only distances strictly below low are keyed.
    LImgProChromaKey key(0, 200, 0, 30, 30, mode);
    LPFB8G8R8A8 near, far, out;
    near.SetBGR(0, 200, 0);
    far.SetBGR(200, 0, 200);
    far.a = 77;
    key.LPixApplyEffect(near, out);
    EXPECT_EQ(out.a, 0);
    key.LPixApplyEffect(far, out);
    EXPECT_TRUE(out.b == 200 && out.g == 0 && out.r == 200 && out.a == 77) << mode;
  }
  // Every format keys through BGRA: the key colour goes, a far colour stays.
  {
    LImgProChromaKey key(0, 255, 0, 40, 80, 1);
    for (int32_t pf : {LPF_B8G8R8, LPF_B5G6R5, LPF_B5G5R5A1, LPF_B5G5R5X1}) {
      LImageBuffer image(LImageFormat(pf, 2, 1));
      LImageBuffer wide = Filled(2, 1, 0, 255, 0, 255);
      // Pixel 0 stays the key green and pixel 1 becomes magenta, so one row holds both outcomes.
      wide.GetPictureRowAs<LPFB8G8R8A8>(0)[1].SetBGR(255, 0, 255);
      LImageBuffer narrow(LImageFormat(pf, 2, 1));
      LImageBuffer before(LImageFormat(pf, 2, 1));
      // Narrowed by the pixel classes, keyed, read back wide.
      auto narrowInto = [&](LImageBuffer& target) {
        for (int x = 0; x < 2; ++x) {
          const LPFB8G8R8A8& p = wide.GetPictureRowAs<LPFB8G8R8A8>(0)[x];
          switch (pf) {
            case LPF_B8G8R8: target.GetPictureRowAs<LPFB8G8R8>(0)[x].Set(p); break;
            case LPF_B5G6R5: target.GetPictureRowAs<LPFB5G6R5>(0)[x].Set(p); break;
            case LPF_B5G5R5A1: target.GetPictureRowAs<LPFB5G5R5A1>(0)[x].Set(p); break;
            default: target.GetPictureRowAs<LPFB5G5R5X1>(0)[x].Set(p); break;
          }
        }
      };
      // Both buffers get the same narrowed pixels; only the first is keyed, and the second tells
      // what the far pixel must still look like.
      narrowInto(narrow);
      narrowInto(before);
      EXPECT_EQ(key.ProcessImage(gVoid, narrow), kLProcessCompleted) << pf;
      // Bytes per pixel, which is also the offset of the second pixel in the row.
      const int bytes = pf == LPF_B8G8R8 ? 3 : 2;
      // The unused top bit of B5G5R5X1 keeps what the pixel had.
      uint8_t keyed[3];
      std::memcpy(keyed, narrow.GetPictureRow(0), 3);
      // Pixels are stored low byte first, so bit 15 is the top bit of the second byte.
      if (pf == LPF_B5G5R5X1) keyed[1] &= 0x7f;
      EXPECT_TRUE(keyed[0] == 0 && keyed[1] == 0 && (bytes == 2 || keyed[2] == 0)) << pf;
      EXPECT_EQ(std::memcmp(narrow.GetPictureRow(0) + bytes, before.GetPictureRow(0) + bytes, size_t(bytes)), 0) << pf;
    }
  }
}

TEST(KeyToneFilters, ToneFrameFilmAndNoiseEdgeCases) {
  const LImageBuffer frame = effecttest::TestPattern(100, 60);
  ASSERT_TRUE(frame.IsValid());
  // Two tone at 255: the first colour everywhere, alpha kept.
  {
    // The luma weights 306, 601 and 117 add up to 1024, so white gives (255 * 1024 + 512) >> 10 =
    // 255. Nothing exceeds a threshold of 255, and the second colour is never used.
    LImgProTwoTone tone(255, LGuiColorRef(10, 20, 30), LGuiColorRef(200, 210, 220));
    const std::string out = InPlace(frame, [&](LImageBuffer& i) { EXPECT_EQ(tone.ProcessImage(gVoid, i), 0); });
    const std::string in = Bytes(frame);
    for (size_t p = 0; p < out.size(); p += 4)
      ASSERT_TRUE(out[p] == 30 && out[p + 1] == 20 && out[p + 2] == 10 && out[p + 3] == in[p + 3]) << p / 4;
    LImageBuffer invalid;
    EXPECT_EQ(tone.ProcessImage(gVoid, invalid), kLProcessFailed);
  }
  // Border 0 changes nothing; 0.5 on 100 x 60 is border throughout.
  {
    LImgProBorder border;
    border.SetColor(LGuiColorRef(1, 2, 3));
    border.SetSize(0);
    EXPECT_EQ(InPlace(frame, [&](LImageBuffer& i) { EXPECT_EQ(border.ProcessImage(gVoid, i), 0); }), Bytes(frame));
    // The width is the smaller of 0.5 * 100 and 0.5 * 60, so 30 rows from the top and 30 from the
    // bottom meet in the middle. Border pixels also get alpha 255.
    border.SetSize(0.5);
    EXPECT_EQ(InPlace(frame, [&](LImageBuffer& i) { border.ProcessImage(gVoid, i); }), Bytes(Filled(100, 60, 3, 2, 1, 255)));
  }
  // Vignette whose denominator is 0 (size 0 on 20 x 2): only where the numerator is
  // positive, the top-left pixel, takes the colour.
  {
    LImgProVignette vignette;
    // Worked through the reference formula: aspect 10, inner 1 and l = 1, so the denominator is 1
    // - 1 = 0. At the top-left the numerator is 1 + 1 - 1 = 1 and the quotient is infinite.
    // Elsewhere it is 0 or -1, giving NaN or minus infinity, and neither passes m > 0.
    vignette.SetSize(0);
    vignette.SetColor(LGuiColorRef(9, 8, 7));
    const LImageBuffer small = Filled(20, 2, 50, 60, 70, 80);
    const std::string out = InPlace(small, [&](LImageBuffer& i) { EXPECT_EQ(vignette.ProcessImage(gVoid, i), 0); });
    std::string expected = Bytes(small);
    // None of the four bytes is 0, which matters because replace reads the literal as a C string
    // and would stop at a zero.
    expected.replace(0, 4, "\x07\x08\x09\xff");
    EXPECT_EQ(out, expected) << FirstDifference(out, expected, 20);
  }
  // Old film on white: one grey of 178 to 252 per call, drawn from its own generator.
  {
    const LImageBuffer white = Filled(16, 8, 255, 255, 255, 33);
    LImgProOldFilm film;
    // A twin of the film's generator, started from the same seeds. It draws once per call, so the
    // film has to do the same to stay in step.
    LRandFast replay(1, 2, 3, 4);
    film.SetRandom(LRandFast(1, 2, 3, 4));
    for (int call = 0; call < 40; ++call) {
      LImageBuffer image = Copy(white);
      // With rand() reseeded alike before every call, a brightness taken from it would not follow
      // the twin generator.
      srand(5);
      ASSERT_EQ(film.ProcessImage(gVoid, image), kLProcessCompleted);
      // The remainder is 0 to 29, so brightness is 70 to 99 and white becomes 255 * 70 / 100 = 178
      // up to 255 * 99 / 100 = 252.
      const int brightness = int(replay.Next() % 30) + 70;
      ASSERT_EQ(film.GetBrightness(), brightness);
      const uint8_t grey = uint8_t(255 * brightness / 100);
      EXPECT_TRUE(grey >= 178 && grey <= 252);
      EXPECT_EQ(Bytes(image), Bytes(Filled(16, 8, grey, grey, grey, 33)));
    }
  }
  // Noise 13 moves every channel by -12 to +38, the same for blue, green and red; an
  // amount of 0 or less leaves the picture.
  {
    const LImageBuffer grey = Filled(64, 64, 128, 128, 128, 5);
    // The amount is left at its default of 13. The offset is 13 minus a signed remainder by 26,
    // which runs from -25 to 25; hence the lopsided range of -12 to 38.
    LImgProNoise noise;
    const std::string out = InPlace(grey, [&](LImageBuffer& i) { LApplyImageProcess(i, noise); });
    int lowest = 255, highest = 0;
    for (size_t p = 0; p < out.size(); p += 4) {
      ASSERT_TRUE(out[p] == out[p + 1] && out[p] == out[p + 2] && out[p + 3] == 5);
      // Through uint8_t first, because a plain char may be signed and 166 would then read as -90.
      lowest = std::min(lowest, int(uint8_t(out[p])));
      highest = std::max(highest, int(uint8_t(out[p])));
    }
    EXPECT_EQ(lowest, 128 - 12);
    EXPECT_EQ(highest, 128 + 38);
    // An amount of 0 would make the divisor of the remainder, 2 * amount, zero.
    for (int amount : {0, -5}) {
      noise.SetAmount(amount);
      EXPECT_EQ(InPlace(frame, [&](LImageBuffer& i) { LApplyImageProcess(i, noise); }), Bytes(frame)) << amount;
    }
  }
}

// Python definitions put in front of every case's script, which then adds one line that sets out.
// They expect np, img, W and H to exist already, with img as rows of blue, green, red, alpha
// bytes. The results are compared byte for byte, so each truncation, integer division and float32
// step counts: rounding where the filter truncates would already fail. The noise generator masks
// to 32 bits because Python integers do not wrap.
const char kReferences[] = R"(
a = img.astype(np.float64); R, G, B, A = a[:, :, 2], a[:, :, 1], a[:, :, 0], a[:, :, 3]
def key(kr, kg, kb, low, high, luma):
    out = img.copy(); al = A / 255
    if luma:
        Y = (R * 0.2567890625 + 16 + G * 0.50412890625 + B * 0.09790625).astype(np.int64)
        k = int(kr * 0.2567890625 + 16 + kg * 0.50412890625 + kb * 0.09790625)
        d = np.abs(np.clip(Y, 16, 235) - k).astype(np.float64)
        c = d / 219
        ch = [np.trunc(np.maximum(0, a[:, :, i] * (1 - c) * al)) for i in range(3)]
        alpha = np.trunc(255 - 255 * c)
    else:
        cb = (R * -0.168736 + 128 + G * -0.331264 + B * 0.5).astype(np.int64)
        cr = (R * 0.5 + 128 + G * -0.418688 + B * -0.081312).astype(np.int64)
        kcb = int(kr * -0.168736 + 128 + kg * -0.331264 + kb * 0.5)
        kcr = int(kr * 0.5 + 128 + kg * -0.418688 + kb * -0.081312)
        d = np.sqrt(((kcr - cr) ** 2 + (kcb - cb) ** 2).astype(np.float64))
        e = 1 - (d - low) / (high - low)
        ch = [np.trunc(np.maximum(0, a[:, :, i] - k * e) * al) for i, k in enumerate((kb, kg, kr))]
        alpha = np.trunc((1 - e) * 255)
    mid = (d >= low) & (d < high)
    for i in range(3): out[:, :, i] = np.where(mid, ch[i], out[:, :, i])
    out[:, :, 3] = np.where(mid, alpha, out[:, :, 3])
    out[d < low] = 0
    return out
def two_tone(t, first, second):
    i = img.astype(np.int64)
    luma = (i[:, :, 2] * 306 + i[:, :, 1] * 601 + i[:, :, 0] * 117 + 512) >> 10
    out = img.copy()
    for k in range(3): out[:, :, k] = np.where(luma > t, second[2 - k], first[2 - k])
    return out
def vignette(size, strength, colour):
    aspect = W / H; d = int((0.5 - size) * H); inner = d * d; l = int(H * 0.8); cy = int(H * 0.5); cx = int(W * 0.5)
    fx = np.trunc((np.arange(W) - cx) / aspect).astype(np.int64)
    num = fx[None, :] ** 2 + ((np.arange(H) - cy) ** 2)[:, None] - inner
    m = num.astype(np.float32) / np.float32(l * l - inner)
    o = np.clip(np.trunc((m * np.float32(255)).astype(np.float64) * strength), 0, 255).astype(np.int64)
    i = img.astype(np.int64); out = img.copy(); col = (colour[2], colour[1], colour[0], 255)
    for k in range(4):
        mixed = (o * col[k] + (255 - o) * i[:, :, k]) // 255
        out[:, :, k] = np.where(m >= 1, col[k], np.where(m > 0, mixed, i[:, :, k]))
    return out
def border(size, colour):
    n = min(int(size * W), int(size * H)); out = img.copy()
    y, x = np.mgrid[0:H, 0:W]
    edge = (x < n) | (x > W - n - 1) | (y < n) | (y > H - n - 1)
    out[edge] = (colour[2], colour[1], colour[0], 255)
    return out
def noise(amount, x, y, z, w):
    M = 0xffffffff; ws = np.empty(W * H, np.int64)
    for i in range(W * H):
        t = (x ^ (x << 11)) & M; x, y, z = y, z, w; w = (w ^ (w >> 19) ^ t ^ (t >> 8)) & M; ws[i] = w
    off = (amount - np.fmod(np.where(ws >= 2 ** 31, ws - 2 ** 32, ws), 2 * amount)).reshape(H, W)
    out = img.copy(); i = img.astype(np.int64)
    for k in range(3): out[:, :, k] = np.clip(i[:, :, k] + off, 0, 255)
    return out
)";

TEST(KeyToneFilters, EqualNumpyReferencesOnATestFrame) {
  const LImageBuffer frame = effecttest::TestPattern(kW, kH);
  ASSERT_TRUE(frame.IsValid());
  // Key colours taken from the frame itself, so that some pixels key and some blend.
  const LPFB8G8R8A8 picked = frame.GetPictureRowAs<LPFB8G8R8A8>(90)[160];
  // The digits go into the script while the filter gets the pixel's bytes, so both sides key on
  // the same colour.
  const std::string kr = std::to_string(picked.r), kg = std::to_string(picked.g), kb = std::to_string(picked.b);
  // One setting in two forms: run applies the filter and script computes the same picture in
  // numpy.
  struct Case {
    std::string name;
    std::function<void(LImageBuffer&)> run;
    std::string script;
  };
  // Builds both forms from the same numbers. Only modes 0 and 1 fit here, since any mode but 0
  // selects the chroma formula in the script. The inner lambda captures by value because it runs
  // after the parameters are gone.
  auto keyCase = [&](int low, int high, int mode) {
    const std::string args = kr + ", " + kg + ", " + kb + ", " + std::to_string(low) + ", " + std::to_string(high);
    return Case{"key " + args + " mode " + std::to_string(mode),
                [=](LImageBuffer& i) {
                  LImgProChromaKey key(picked.r, picked.g, picked.b, uint8_t(low), uint8_t(high), mode);
                  EXPECT_EQ(key.ProcessImage(gVoid, i), kLProcessCompleted);
                },
                "out = key(" + args + ", " + (mode == 0 ? "True" : "False") + ")"};
  };
  // std::to_string writes six decimals, so a size or strength with more digits would reach Python
  // as a different number.
  auto vignetteCase = [](double size, double strength) {
    const std::string args = std::to_string(size) + ", " + std::to_string(strength);
    return Case{"vignette " + args,
                [=](LImageBuffer& i) {
                  LImgProVignette v;
                  v.SetSize(size);
                  v.SetStrength(strength);
                  v.SetColor(LGuiColorRef(20, 40, 250));
                  EXPECT_EQ(v.ProcessImage(gVoid, i), kLProcessCompleted);
                },
                "out = vignette(" + args + ", (20, 40, 250))"};
  };
  // The key case with low 0 can key nothing out, so it exercises the blend. The vignette at
  // strength 2.5 reaches the opacity limit: near a corner m is about 0.71, and 0.71 * 255 * 2.5 is
  // well over 255.
  const std::vector<Case> cases = {
      keyCase(8, 60, 0),
      keyCase(20, 120, 1),
      keyCase(0, 255, 1),
      {"two tone 100",
       [](LImageBuffer& i) {
         EXPECT_EQ(LImgProTwoTone(100, LGuiColorRef(250, 5, 9), LGuiColorRef(3, 90, 200)).ProcessImage(gVoid, i), 0);
       },
       "out = two_tone(100, (250, 5, 9), (3, 90, 200))"},
      vignetteCase(0.3, 1),
      vignetteCase(0.1, 2.5),
      vignetteCase(0.45, 0.5),
      {"border 0.07",
       [](LImageBuffer& i) {
         // On 320 x 180 this is the smaller of int(22.4) and int(12.6), so the border is 12 pixels
         // wide on all four sides.
         LImgProBorder b;
         b.SetSize(0.07);
         b.SetColor(LGuiColorRef(1, 130, 255));
         EXPECT_EQ(b.ProcessImage(gVoid, i), kLProcessCompleted);
       },
       "out = border(0.07, (1, 130, 255))"},
      {"noise 13",
       [](LImageBuffer& i) {
         // A new filter with fixed seeds per run, so the bottom-up repeat draws the same numbers
         // again.
         LImgProNoise n;
         n.SetRandom(LRandFast(123456789u, 362436069u, 521288629u, 88675123u));
         LApplyImageProcess(i, n);
       },
       "out = noise(13, 123456789, 362436069, 521288629, 88675123)"},
      {"noise 40",
       [](LImageBuffer& i) {
         // Offsets now run from 40 - 79 = -39 to 40 + 79 = 119, so many more pixels are clipped at
         // 0 or 255.
         LImgProNoise n;
         n.SetAmount(40);
         n.SetRandom(LRandFast(7, 8, 9, 10));
         LApplyImageProcess(i, n);
       },
       "out = noise(40, 7, 8, 9, 10)"},
  };
  for (const Case& c : cases) {
    const std::string ours = InPlace(frame, c.run);
    const std::string theirs = effecttest::PythonReference(std::string(kReferences) + c.script, frame);
    // Compared inside EXPECT_TRUE so that a failure prints the first difference and not two
    // strings of 230400 bytes.
    EXPECT_TRUE(ours == theirs) << c.name << ": " << FirstDifference(ours, theirs, kW);
    // The row order in memory must not show in the result. For noise this means that numbers are
    // drawn from the picture's top row down in both layouts.
    EXPECT_TRUE(InPlace(frame, c.run, true) == ours) << c.name << " bottom-up";
  }
}

}  // namespace
