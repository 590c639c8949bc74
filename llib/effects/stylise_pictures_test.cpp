// The pictures of the slow stylise filters, pinned by digest: their fast paths (bands
// over a work pool, tables, vector loops) must give the bytes the plain loops gave, on
// one thread and on many, at sizes whose rows do not split evenly.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "llib/effects/effect_render_test_support.h"
#include "llib/effects/key_tone_filters.h"
#include "llib/effects/stylise_effect_sources.h"
#include "llib/effects/stylise_filters.h"
#include "llib/effects/tiles_filter.h"
#include "llib/effects/warp_filters.h"
#include "llib/gen/md5.h"
#include "llib/graphics/image_pixel_effect.h"
#include "llib/unix/process_interface_void.h"
#include "llib/unix/work_pool.h"

namespace {

LProcessInterfaceVoid gVoid;

// Gradients, hard-edged blocks, flat areas and a hashed texture, every alpha: the
// histogram ties, flat runs and edges the filters treat apart.
LImageBuffer Pattern(int w, int h) {
  // The pinned digests depend on each byte made here; any change to these formulas invalidates all
  // the digests taken from this pattern.
  LImageBuffer image(LImageFormat(LPF_B8G8R8A8, w, h));
  for (int y = 0; y < h; ++y) {
    uint8_t* p = image.GetPictureRow(y);
    for (int x = 0; x < w; ++x) {
      // Unsigned products wrap modulo 2^32 by definition, so the texture is the same on every
      // platform.
      uint32_t n = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u;
      // The shifts bring high bits down, which matters because blue takes its noise from the
      // lowest four bits.
      n ^= n >> 13;
      n *= 0x5bd1e995u;
      n ^= n >> 15;
      // Cells of 37 x 23 pixels are flat where their column and row numbers add up to a multiple
      // of 3: the cell at the top left, then the one starting at x = 111 in the same rows.
      const bool flat = (x / 37 + y / 23) % 3 == 0;
      // A chequerboard of 16 x 16 squares, whose sides fall at other places than those of the flat
      // cells.
      const bool block = ((x / 16) ^ (y / 16)) & 1;
      // The maximum with 1 avoids a division by zero for a picture one pixel wide. The sum may
      // pass 255 and wrap: at the right edge 255 + 15 = 270 becomes 14, which adds hard jumps to
      // the gradient.
      p[4 * x] = flat ? 40 : uint8_t(x * 255 / std::max(1, w - 1) + (n & 15));
      // The shift binds tighter than the mask, so a block pixel takes five bits of the hash and
      // lies between 199 and 230; the others follow a gradient down the picture.
      p[4 * x + 1] = flat ? 200 : uint8_t(block ? 230 - (n >> 8 & 31) : y * 255 / std::max(1, h - 1));
      p[4 * x + 2] = flat ? 90 : uint8_t((x + y) * 3 + (n >> 16 & 63));
      // A row of 256 or more pixels runs through all alpha values, and each row starts 3 further
      // on.
      p[4 * x + 3] = uint8_t(x + 3 * y);
    }
  }
  return image;
}

std::string Digest(const LImageBuffer& image) {
  const std::string bytes = effecttest::Bytes(image);
  // An MD5 is 32 hexadecimal digits; the last place is for the terminating zero that the
  // conversion to std::string needs.
  char hex[33];
  LMD5::GetMD5(bytes.data(), bytes.size(), hex);
  return hex;
}

struct Case {
  const char* name;
  // Runs the filter over the source with the pool (null: the caller alone) and gives the result.
  std::function<LImageBuffer(const LImageBuffer&, LWorkPool*)> run;
  // The digest expected for the run over Pattern(333, 211), without a pool as well as with one.
  const char* digest;
};

// For the filters that work in place: the source has to stay untouched for the runs that follow.
LImageBuffer CopyOf(const LImageBuffer& source) {
  LImageBuffer image(source.GetFormat());
  LImageBufferCopy(image, source);
  return image;
}

// Copies of one picture, 40 ms apart.
class RepeatedPictures : public LVideoSourceBase {
public:
  // The source keeps a copy of the picture, so it does not depend on the caller's image. The rate
  // of 25 frames a second matches the 40 ms step, and 12 pictures give a length of 480 ms.
  RepeatedPictures(const LImageBuffer& picture, int count) : picture_(CopyOf(picture)), count_(count) {
    format = LVideoFormat(picture_.GetFormat(), 25);
    length = count * 40;
  }
  // Gives picture number next_ at next_ * 40 ms, and false once all are delivered. The count moves
  // on only after a successful copy, so a call that could not set up its frame leaves the same
  // picture to be read next.
  bool ReadFrame(LProcessInterface&, LVideoFrame& frame, unsigned) override {
    if (next_ >= count_) return false;
    frame.SetFrame(picture_.GetFormat(), next_ * 40);
    if (!frame.IsValid()) return false;
    LImageBufferCopy(frame.image, picture_);
    position = frame.position;
    ++next_;
    return true;
  }
  bool Seek(int target) override {
    // The time is rounded down to a picture, 100 ms to number 2, and a negative one goes to the
    // first. A target past the end is accepted, and the next read then returns false.
    next_ = std::max(0, target / 40);
    return true;
  }
  bool IsEnd() override { return next_ >= count_; }

private:
  LImageBuffer picture_;
  // next_ is the number of the picture the next read gives, so it equals count_ at the end.
  int count_, next_ = 0;
};

// A new filter for each call means that the runs with and without a pool share nothing but the
// source.
LImageBuffer Oil(const LImageBuffer& source, LWorkPool* pool, int radius) {
  LImageBuffer out(source.GetFormat());
  LImgProOilPainting oil;
  oil.SetRadius(radius);
  oil.SetPool(pool);
  EXPECT_EQ(oil.ProcessImage(gVoid, out, source), kLProcessCompleted);
  return out;
}

// The numbers in the case names are the colour count, the threshold and the smoothing radius, in
// that order; radius 0 covers the run without smoothing.
LImageBuffer Cartoon(const LImageBuffer& source, LWorkPool* pool, int colours, uint8_t threshold, double radius) {
  LImageBuffer image = CopyOf(source);
  LImageProcessCartoon cartoon;
  cartoon.SetColourCount(colours);
  cartoon.SetEdgeThreshold(threshold);
  cartoon.SetSmoothingRadius(radius);
  cartoon.SetPool(pool);
  EXPECT_EQ(cartoon.ProcessImage(gVoid, image), kLProcessCompleted);
  return image;
}

// The case names give the two amplitudes and the phase. The wave counts are fixed at 2 and 3 for
// all of them, so a change here alters every waves digest.
LImageBuffer Waves(const LImageBuffer& source, LWorkPool* pool, double horizontal, double vertical, double phase) {
  LImageBuffer out(source.GetFormat());
  LImgProWarpWaves waves;
  waves.SetAmplitude(horizontal, vertical);
  waves.SetPhase(phase);
  waves.SetWaveCount(2, 3);
  waves.SetPool(pool);
  waves.ProcessImage(gVoid, out, source);
  return out;
}

// The filter draws into its image, so it works on a copy; the case names give size and strength,
// while the colour appears only in the call.
LImageBuffer Vignette(const LImageBuffer& source, LWorkPool* pool, double size, double strength,
                      const LGuiColorRef& colour) {
  LImageBuffer image = CopyOf(source);
  LImgProVignette vignette;
  vignette.SetSize(size);
  vignette.SetStrength(strength);
  vignette.SetColor(colour);
  vignette.SetPool(pool);
  EXPECT_EQ(vignette.ProcessImage(gVoid, image), kLProcessCompleted);
  return image;
}

// The filter is built anew each time, so no tile kept from an earlier call can take part; the test
// of kept tiles further down uses a single filter instead.
LImageBuffer Tiles(const LImageBuffer& source, LWorkPool* pool, float count, float edge, int shape) {
  LImageBuffer image = CopyOf(source);
  LImgProTiles tiles;
  tiles.SetTileCount(count);
  tiles.SetEdgeSize(edge);
  tiles.SetShape(shape);
  tiles.SetPool(pool);
  EXPECT_EQ(tiles.DrawTiles(gVoid, image), kLProcessCompleted);
  return image;
}

LImageBuffer Noise(const LImageBuffer& source, int amount) {
  LImageBuffer image = CopyOf(source);
  LImgProNoise noise;
  noise.SetAmount(amount);
  // Fixed seeds make the filter draw the same numbers on each run; without them no digest could be
  // pinned.
  noise.SetRandom(LRandFast(123456789u, 362436069u, 521288629u, 88675123u));
  EXPECT_EQ(LApplyImageProcess(image, noise, gVoid), kLProcessCompleted);
  return image;
}

TEST(StylisePictures, StayTheSameOnOneThreadAndOnMany) {
  // The noise cases ignore the pool they are given, so their three runs show only that equal seeds
  // repeat the same picture.
  const std::vector<Case> cases = {
      {"oil 3", [](const LImageBuffer& s, LWorkPool* p) { return Oil(s, p, 3); }, "872f8c67e6939d6eef9e9605da6b88e6"},
      {"oil 8", [](const LImageBuffer& s, LWorkPool* p) { return Oil(s, p, 8); }, "b4809abd7a8ec604816c2f4ccfd35363"},
      {"oil 21", [](const LImageBuffer& s, LWorkPool* p) { return Oil(s, p, 21); }, "8d8087f6f1835370ca2c8310056f3538"},
      {"cartoon 16 40 3", [](const LImageBuffer& s, LWorkPool* p) { return Cartoon(s, p, 16, 40, 3); }, "b068ce61fa2ae16f5d5b4cdba327623a"},
      {"cartoon 7 0 0", [](const LImageBuffer& s, LWorkPool* p) { return Cartoon(s, p, 7, 0, 0); }, "a470daa202e4f184863bbcee8718e6c5"},
      {"waves 5 15 1", [](const LImageBuffer& s, LWorkPool* p) { return Waves(s, p, 5, 15, 1); }, "42183f75e1ac1bd9ea33aae76924fe73"},
      {"waves 0 15 0", [](const LImageBuffer& s, LWorkPool* p) { return Waves(s, p, 0, 15, 0); }, "83b86a88910d3ec1f92d9db25d91d18c"},
      {"waves -30 40 4", [](const LImageBuffer& s, LWorkPool* p) { return Waves(s, p, -30, 40, 4); }, "212a3a7863a942215a7780c54c2228ee"},
      {"vignette 0.3 1",
       [](const LImageBuffer& s, LWorkPool* p) { return Vignette(s, p, 0.3, 1, LGuiColorRef(0, 0, 0)); }, "82868c5fb298f775fdf902a8275c6f85"},
      {"vignette 0.1 0.6",
       [](const LImageBuffer& s, LWorkPool* p) { return Vignette(s, p, 0.1, 0.6, LGuiColorRef(250, 30, 120)); }, "3608e94f0a262be6252112c3b0d63447"},
      {"vignette -0.4 3",
       [](const LImageBuffer& s, LWorkPool* p) { return Vignette(s, p, -0.4, 3, LGuiColorRef(9, 200, 60)); }, "9d5c627bf0bddfafb45471dda9cd8252"},
      {"two tone 100",
       [](const LImageBuffer& s, LWorkPool* p) {
         LImageBuffer image = CopyOf(s);
         LImgProTwoTone tone(100, LGuiColorRef(250, 5, 9), LGuiColorRef(3, 90, 200));
         tone.SetPool(p);
         EXPECT_EQ(tone.ProcessImage(gVoid, image), kLProcessCompleted);
         return image;
       },
       "afe241d915988a5d76a78ec00f16ffb8"},
      {"tiles 10 0.1 rectangles", [](const LImageBuffer& s, LWorkPool* p) { return Tiles(s, p, 10, 0.1f, 0); }, "d3bd6c8e777728d7ee6430e07368760c"},
      {"tiles 10 0.1 hexagons", [](const LImageBuffer& s, LWorkPool* p) { return Tiles(s, p, 10, 0.1f, 1); }, "32b47eed43a0799aaf981c964beeb020"},
      {"tiles 3.5 0.3 hexagons", [](const LImageBuffer& s, LWorkPool* p) { return Tiles(s, p, 3.5f, 0.3f, 1); }, "d1ba88243cff8022c89fd598979224a8"},
      {"tiles 40 0 rectangles", [](const LImageBuffer& s, LWorkPool* p) { return Tiles(s, p, 40, 0, 0); }, "4d5c03b983504399e684cbab0af4a835"},
      {"noise 13", [](const LImageBuffer& s, LWorkPool*) { return Noise(s, 13); }, "306e1f01cf66731e812d009114873b04"},
      {"noise 1", [](const LImageBuffer& s, LWorkPool*) { return Noise(s, 1); }, "709b36b0ed75727d936e55a048d6aa66"},
      {"noise 256", [](const LImageBuffer& s, LWorkPool*) { return Noise(s, 256); }, "b2734367d2ab4bb58cdf69710b8ba99e"},
  };
  // 211 is prime, so no number of bands from 2 to 210 divides the rows evenly; three bands, for
  // instance, leave one row over.
  const LImageBuffer source = Pattern(333, 211);
  LWorkPool single(3, 1);  // bands of single rows
  LWorkPool wide(3);
  for (const Case& c : cases) {
    // Only this run is held against the pinned digest, and the pooled runs are held against it. A
    // changed formula thus fails the first check alone, while a fault in the splitting shows in
    // the other two.
    const std::string alone = Digest(c.run(source, nullptr));
    EXPECT_EQ(alone, c.digest) << c.name;
    EXPECT_EQ(Digest(c.run(source, &single)), alone) << c.name << " in single rows";
    EXPECT_EQ(Digest(c.run(source, &wide)), alone) << c.name << " in bands";
  }
}

// One tiles filter over calls of changing settings: the tile kept from a call serves the
// next only when it is the tile that call would make.
TEST(StylisePictures, TilesKeepTheirTileOnlyForTheSameLayout) {
  const LImageBuffer source = Pattern(333, 211);
  // The digests are those of the test above, where each came from a new filter. The second step
  // repeats the first, so a kept tile may serve; the third changes just the shape, and the last
  // returns to the third's settings after two other layouts.
  struct Step {
    float count, edge;
    int shape;
    const char* digest;
  } steps[] = {
      {10, 0.1f, 0, "d3bd6c8e777728d7ee6430e07368760c"}, {10, 0.1f, 0, "d3bd6c8e777728d7ee6430e07368760c"},
      {10, 0.1f, 1, "32b47eed43a0799aaf981c964beeb020"}, {3.5f, 0.3f, 1, "d1ba88243cff8022c89fd598979224a8"},
      {40, 0, 0, "4d5c03b983504399e684cbab0af4a835"},    {10, 0.1f, 1, "32b47eed43a0799aaf981c964beeb020"},
  };
  // One filter for all steps, declared outside the loop: with a new one per step nothing could be
  // carried over and the test would prove nothing.
  LImgProTiles tiles;
  for (const Step& step : steps) {
    // Tiles are drawn into the image itself, so each step starts from an unspoilt copy.
    LImageBuffer image = CopyOf(source);
    tiles.SetTileCount(step.count);
    tiles.SetEdgeSize(step.edge);
    tiles.SetShape(step.shape);
    ASSERT_EQ(tiles.DrawTiles(gVoid, image), kLProcessCompleted);
    EXPECT_EQ(Digest(image), step.digest) << step.count << " " << step.edge << " " << step.shape;
  }
}

// Old film's row form against the grey of each pixel one at a time, dimmed to the
// brightness the call drew.
TEST(StylisePictures, OldFilmRowsAreItsPixels) {
  const LImageBuffer source = Pattern(333, 211);
  for (uint32_t seed : {1u, 77u, 4000u}) {
    LImageBuffer image = CopyOf(source);
    LImgProOldFilm film;
    // The first seed changes with the loop, so that more than one brightness can be tried.
    film.SetRandom(LRandFast(seed, 6, 7, 8));
    ASSERT_EQ(film.ProcessImage(gVoid, image), kLProcessCompleted);
    // The brightness is drawn during ProcessImage, so it can be asked for only after the call.
    const int brightness = film.GetBrightness();
    ASSERT_GE(brightness, 70);
    ASSERT_LE(brightness, 99);
    // The wrong pixels are counted and reported once, as a check per pixel could print up to 333 *
    // 211 = 70263 failures.
    int wrong = 0;
    for (int y = 0; y < source.GetHeight(); ++y) {
      const LPFB8G8R8A8* in = source.GetPictureRowAs<LPFB8G8R8A8>(y);
      const LPFB8G8R8A8* out = image.GetPictureRowAs<LPFB8G8R8A8>(y);
      for (int x = 0; x < source.GetWidth(); ++x) {
        // Both divisions round down, and their order matters. A flat pixel of red 90, green 200
        // and blue 40 gives 38840 / 256 = 151, and at brightness 80 the result is 151 * 80 / 100 =
        // 120; one division at the end would give 121.
        const int grey = (in[x].r * 76 + in[x].g * 155 + in[x].b * 25) / 256 * brightness / 100;
        // A pixel counts once however many of its channels differ, and its alpha must be the
        // source's.
        wrong += out[x].b != grey || out[x].g != grey || out[x].r != grey || out[x].a != in[x].a;
      }
    }
    EXPECT_EQ(wrong, 0) << seed;
  }
}

// Old film's grey, dimmed and shifted, at shifts inside the picture, at its edges and past
// them, on pictures stored top down and bottom up.
LImageBuffer OldFilmShifted(const LImageBuffer& source, LWorkPool* pool, uint32_t seed, int dx, int dy) {
  LImgProOldFilm film;
  // Seeding for each call gives the runs with and without a pool the same brightness, which their
  // comparison needs.
  film.SetRandom(LRandFast(seed, 6, 7, 8));
  LImageBuffer out(source.GetFormat());
  EXPECT_EQ(film.ProcessShifted(gVoid, out, source, dx, dy, pool), kLProcessCompleted);
  return out;
}

// The format differs from the source's only in its orientation, so Digest can be compared between
// the two.
LImageBuffer BottomUp(const LImageBuffer& source) {
  LImageBuffer image(LImageFormat(source.GetPixelFormat(), source.GetWidth(), source.GetHeight(), true));
  LImageBufferCopy(image, source);
  return image;
}

TEST(StylisePictures, OldFilmShiftedStaysTheSame) {
  // Shifts of 332 and 210 are one less than the width and height and leave a single pixel of
  // overlap, while 333 leaves none. Seeds 7 and 9 pin the same digest, since a picture wholly
  // outside has nothing left for the brightness to act on.
  struct Step {
    uint32_t seed;
    int dx, dy;
    bool bottomUp;
    const char* digest;
  } steps[] = {
      {1, 0, 0, false, "110c92def72b5dc629e5377fba74704f"},
      {77, 3, -2, false, "c31e079bd781561a033935fcad603a6b"},
      {4000, -3, 2, false, "25100a046a9aadc2a76935e0c4d11edf"},
      {5, 332, 210, false, "82a8b445c791ba5e2485ea635f747eef"},
      {6, -332, -210, false, "531596d846d98af9815e7428c8c2f8c3"},
      // Wholly outside: opaque black. Starting on the bottom edge: empty.
      {7, 333, 0, false, "788c423d06086956bbe3300f7876536e"},
      {8, 0, 211, false, "865a329e48c0d5c31c6fe6485de86df3"},
      {9, -5, 400, false, "788c423d06086956bbe3300f7876536e"},
      {10, 2, 3, true, "d4e82fb778c61864c1a217222b1cf9f4"},
      {11, -1, -3, true, "861f67a76c4a14cd9ca19387806fac7e"},
  };
  const LImageBuffer topDown = Pattern(333, 211);
  const LImageBuffer bottomUp = BottomUp(topDown);
  LWorkPool single(3, 1);
  LWorkPool wide(3);
  for (const Step& s : steps) {
    // A reference, so that the steps share the two pictures instead of copying one each time.
    const LImageBuffer& source = s.bottomUp ? bottomUp : topDown;
    const std::string alone = Digest(OldFilmShifted(source, nullptr, s.seed, s.dx, s.dy));
    EXPECT_EQ(alone, s.digest) << s.seed << " " << s.dx << " " << s.dy;
    EXPECT_EQ(Digest(OldFilmShifted(source, &single, s.seed, s.dx, s.dy)), alone) << s.seed << " in single rows";
    EXPECT_EQ(Digest(OldFilmShifted(source, &wide, s.seed, s.dx, s.dy)), alone) << s.seed << " in bands";
  }
}

// A run of frames through the old film source: its own jitter and brightness each frame.
TEST(StylisePictures, OldFilmSourceFramesStayTheSame) {
  // Both orientations are held against one digest, so the frames must be the same picture
  // whichever way the rows are stored.
  for (bool bottomUp : {false, true}) {
    const LImageBuffer picture = bottomUp ? BottomUp(Pattern(333, 211)) : Pattern(333, 211);
    LOldFilmSource film(LVideoSource(new RepeatedPictures(picture, 12)), LEffectOldFilm());
    // Both generators have to be set before the first read, since the frames draw from them in
    // turn.
    film.SetRandom(LRandFast(3, 1, 4, 1), LRandFast(5, 9, 2, 6));
    LVideoFrame frame;
    // Collects 32 digits per frame, 384 for the 12 pictures, and is then digested itself. A
    // missing frame or two frames in the wrong order change the result as much as a wrong pixel.
    std::string all;
    while (film.ReadFrame(gVoid, frame, kLWaitForever)) all += Digest(frame.image);
    char hex[33];
    LMD5::GetMD5(all.data(), all.size(), hex);
    EXPECT_EQ(std::string(hex), "087546dd4da43cc60bf9cf7219bc2042") << bottomUp;
  }
}

// Diffuse's swaps over frames of one size, at amounts whose partners lie a few rows away
// and a hundred and more (the largest beyond the picture's height), top down and bottom
// up, on the caller alone and in bands on a pool: the frames' digests in turn.
TEST(StylisePictures, DiffuseFramesStayTheSame) {
  // One digest per amount serves four runs, top down and bottom up, each alone and on the pool, so
  // the order of the swaps must not depend on the rows' storage or on the threads.
  struct Step {
    int amount;
    const char* digest;
  } steps[] = {
      {1, "3b0ee2f02035f4c00c43db5b267cd359"},  {5, "286405cc91fb0f7310dea6e3bc593b3d"},
      {17, "fcfb5afa28bba8b717881da2a5b7c053"}, {98, "56b7d6b930aba04b83f5aa4e21774b52"},
      {99, "7c5401a11ab66f50e224f9bbcd1b608a"}, {150, "7a2050d4b1164c6b31419b474ac9fa43"},
      {200, "180717df48e4f6474eac3f84abe4f246"},
  };
  // With bands of single rows, partners even a few rows apart lie in different bands.
  LWorkPool pool(3, 1);
  for (const Step& step : steps)
    for (bool bottomUp : {false, true})
    for (LWorkPool* bands : {static_cast<LWorkPool*>(nullptr), &pool}) {
      // Built anew for each run, with the source, the filter and the seeds below, so that every
      // run starts from the same state.
      const LImageBuffer picture = bottomUp ? BottomUp(Pattern(333, 211)) : Pattern(333, 211);
      LEffectDiffuse record;
      record.SetConstant(step.amount);
      LDiffuseSource diffuse(LVideoSource(new RepeatedPictures(picture, 3)), record);
      // Set once and not for each frame: the generator runs on through the three frames, so a
      // frame's digest depends on what the earlier ones drew.
      diffuse.SetRandom(LRandFast(1, 2, 3, 4));
      diffuse.SetPool(bands);
      LVideoFrame frame;
      std::string all;
      while (diffuse.ReadFrame(gVoid, frame, kLWaitForever)) all += Digest(frame.image);
      char hex[33];
      LMD5::GetMD5(all.data(), all.size(), hex);
      // The message names the amount, the orientation and whether a pool was used, which tells the
      // four runs of an amount apart.
      EXPECT_EQ(std::string(hex), step.digest) << step.amount << " " << bottomUp << (bands ? " in bands" : "");
    }
}

}  // namespace
