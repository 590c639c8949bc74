/*
 * Checks the mask transitions from the blend up to the files they keep. Blends of flat pictures
 * are compared with the formula for each grey, drawn masks with greys computed in NumPy, and
 * shipped masks with the same scaling done by hand. The cache tests make several renderers in turn
 * and ask WasMaskDrawn which of them drew and which loaded; the folder under XDG_DATA_HOME is the
 * state that passes between them. Paths starting with ../../resources depend on the working
 * directory the tests are run from.
 */
#include "llib/effects/transition_mask.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>

#include "llib/effects/transition_mask_picture.h"
#include "llib/graphics/image.h"
#include "testsupport/test_support.h"

namespace fs = std::filesystem;
using namespace qmtest;

namespace {

// All four channels get v, so the tests can hold the alpha byte to the same result as the colours.
LImageBuffer Solid(int pf, int w, int h, uint8_t v) {
  LImageBuffer image(LImageFormat(pf, w, h));
  image.Clear(LPixelColour(v, v, v, v));
  return image;
}

// A mask whose pixel x has grey x.
LImageBuffer Ramp(int pf) {
  LImageBuffer mask(LImageFormat(pf, 256, 1));
  const size_t bytes = pf == LPF_B8G8R8A8 ? 4 : 3;
  for (int x = 0; x < 256; ++x)
    for (size_t i = 0; i < bytes; ++i) mask.GetPictureRow(0)[size_t(x) * bytes + i] = uint8_t(x);
  return mask;
}

// Reads the third byte of a pixel, the one the renderer takes as its grey. A format other than 0
// is stepped through at 3 bytes a pixel, so this suits BGRA and BGR masks only.
uint8_t Grey(const LImageBuffer& mask, int x, int y) { return mask.GetPictureRow(y)[size_t(x) * (mask.GetPixelFormat() ? 3 : 4) + 2]; }

// XDG_DATA_HOME must be set, as a path cannot be built from a null pointer.
fs::path MaskFolder() { return fs::path(getenv("XDG_DATA_HOME")) / "Qumara" / "TransitionMasks"; }

// The shipped pictures where a test program looks for them: <its folder>/../share/qumara.
void ShareResources() {
  // readlink adds no terminator, so one byte is held back for it. On failure n is -1 and the text
  // becomes empty.
  char exe[4096];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  exe[n > 0 ? n : 0] = 0;
  const fs::path share = fs::path(exe).parent_path().parent_path() / "share" / "qumara";
  std::error_code ignored;
  fs::create_directories(share, ignored);
  // The target is made absolute because a relative link would be resolved from the folder that
  // holds it. A link left by an earlier run is kept.
  if (!fs::exists(share / "resources")) fs::create_directory_symlink(fs::canonical("../../resources"), share / "resources", ignored);
}

}  // namespace

TEST(TransitionMask, BandFollowsProgressAndSoftness) {
  // Each band serves twice: as input to the blend and as what GetBand must return for the type's
  // softness. Type 8 has softness 10, so at progress 1 low is 255 - 10 - 10 = 235; type 23 has 5,
  // so at 0.5 low is 128 - 5 - 3 = 120. Types 5, 37 and 40 have none, and their low equals high.
  struct Case {
    int type;
    double progress;
    int low, high;
  } cases[] = {{8, 0, 0, 0},      {8, 1, 235, 255},  {8, 0.5, 113, 128}, {5, 0.5, 128, 128},
               {22, 0.02, 0, 5},  {23, 0.5, 120, 128}, {37, 1, 255, 255}, {40, 0.5, 128, 128}};
  const LImageBuffer a = Solid(LPF_B8G8R8A8, 256, 1, 10), b = Solid(LPF_B8G8R8A8, 256, 1, 200);
  for (const Case& c : cases) {
    LImageBuffer out = Solid(LPF_B8G8R8A8, 256, 1, 0);
    ASSERT_TRUE(LApplyVideoTransitionMaskRGB(out, a, b, Ramp(LPF_B8G8R8A8), uint8_t(c.low), uint8_t(c.high)));
    for (int m = 0; m < 256; ++m) {
      const uint8_t* p = out.GetPictureRow(0) + m * 4;
      // high is tested before low, so where the two are equal that grey belongs to A. The division
      // further down is then reached only with low below high.
      if (m >= c.high) {
        ASSERT_EQ(p[0], 10) << c.type << " " << m;
      } else if (m <= c.low) {
        ASSERT_EQ(p[0], 200) << c.type << " " << m;
      } else {
        const double f = double(m - c.low) / (c.high - c.low);
        ASSERT_EQ(p[0], uint8_t(int(10 * f + 200 * (1 - f) + 0.5))) << c.type << " " << m;
        ASSERT_EQ(p[3], p[0]);
      }
    }
    int low = -1, high = -1;
    LVideoTransitionMask::GetBand(c.progress, LVideoTransitionMask(c.type).GetSoftness(), low, high);
    EXPECT_EQ(low, c.low) << c.type << " " << c.progress;
    EXPECT_EQ(high, c.high) << c.type << " " << c.progress;
  }
  // BGR blends the same way; other formats and sizes that differ are refused.
  LImageBuffer out3 = Solid(LPF_B8G8R8, 256, 1, 0);
  ASSERT_TRUE(LApplyVideoTransitionMaskRGB(out3, Solid(LPF_B8G8R8, 256, 1, 10), Solid(LPF_B8G8R8, 256, 1, 200),
                                           Ramp(LPF_B8G8R8), 113, 128));
  // Grey 120 lies 7 steps into a band of 15, so A weighs 7 / 15 and the byte is 111. The + 1 picks
  // the middle byte of a 3-byte pixel.
  EXPECT_EQ(out3.GetPictureRow(0)[120 * 3 + 1], uint8_t(int(10 * 7 / 15.0 + 200 * 8 / 15.0 + 0.5)));
  LImageBuffer out16 = Solid(LPF_B5G6R5, 256, 1, 0);
  EXPECT_FALSE(LApplyVideoTransitionMaskRGB(out16, Solid(LPF_B5G6R5, 256, 1, 1), Solid(LPF_B5G6R5, 256, 1, 2),
                                            Ramp(LPF_B8G8R8), 0, 255));
  // Here only the destination differs in size, which is enough to be refused.
  LImageBuffer small = Solid(LPF_B8G8R8A8, 128, 1, 0);
  EXPECT_FALSE(LApplyVideoTransitionMaskRGB(small, a, b, Ramp(LPF_B8G8R8A8), 0, 255));
}

// Every pixel follows its own mask value, however short the runs and wherever a row
// ends: a noisy mask of an odd width, at bands from none to whole.
TEST(TransitionMask, EachPixelFollowsItsMaskValue) {
  // 53 is three steps of sixteen and 5 over, so the end of a row also goes through the loop for
  // single values.
  constexpr int W = 53, H = 3;
  LImageBuffer mask(LImageFormat(LPF_B8G8R8A8, W, H));
  unsigned seed = 7;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      // A fixed seed gives the same noise on every run, and unsigned arithmetic may wrap freely.
      seed = seed * 1103515245u + 12345u;
      // Long stretches of one value too, so that whole vector steps are taken.
      const uint8_t grey = x > 10 && x < 40 && y == 1 ? 250 : uint8_t(seed >> 16);
      for (int i = 0; i < 4; ++i) mask.GetPictureRow(y)[x * 4 + i] = grey;
    }
  const LImageBuffer a = Solid(LPF_B8G8R8A8, W, H, 10), b = Solid(LPF_B8G8R8A8, W, H, 200);
  // The plateau of 250 meets the band in different ways: at 250 and 250 it equals high and shows
  // A, at 255 and 255 it shows B, and between 249 and 251 it is the one grey that blends, at
  // weight 0.5. The band 0 and 0 shows A everywhere.
  const int bands[][2] = {{0, 0}, {0, 255}, {113, 128}, {128, 128}, {250, 250}, {255, 255}, {249, 251}};
  for (const auto& band : bands) {
    const int low = band[0], high = band[1];
    LImageBuffer out = Solid(LPF_B8G8R8A8, W, H, 0);
    ASSERT_TRUE(LApplyVideoTransitionMaskRGB(out, a, b, mask, uint8_t(low), uint8_t(high)));
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const int m = Grey(mask, x, y);
        // The same order of choice as in the blend: at or above high comes first, so equal ends
        // never reach the division.
        const double f = m >= high ? 1 : m <= low ? 0 : double(m - low) / (high - low);
        ASSERT_EQ(out.GetPictureRow(y)[x * 4 + 1], uint8_t(int(10 * f + 200 * (1 - f) + 0.5)))
            << low << "-" << high << " at " << x << "," << y << " grey " << m;
      }
  }
}

TEST(TransitionMask, ComputedAndPaintedMasksMatchTheirFormulas) {
  // The reference greys come from a Python script, so the test cannot go on without NumPy.
  ASSERT_TRUE(RequirePythonModule("numpy", "python3-numpy"));
  constexpr int W = 320, H = 180;
  // One line per type: the mask's greys as hexadecimal, rows from the top.
  const std::vector<std::string> lines = PythonLines(R"(
import numpy as np
W, H = 320, 180
hw, hh = W // 2, H // 2
y, x = np.mgrid[0:H, 0:W]
def angular(t):
    a = np.arctan2((y - hh).astype(np.float32).astype(np.float64), (x - hw).astype(np.float32).astype(np.float64)) + 1.5707964
    a = np.where((x <= hw) & (y <= hh), a - 1.5707964 + 7.8539, a)
    if t >= 18:
        v = (a / 6.2831855 * 255).astype(np.int64)
        if t in (19, 21): v = ~v
    else:
        q = a / 6.2831855
        q = np.where(q > 0.5, 1 - q, q)
        v = (q * 511).astype(np.int64)
        if t == 16: v = ~v
    return v & 0xFF
cx, cy = x + 0.5, y + 0.5
def ramp(pos, length, first, second):
    return first + (second - first) * (pos / length)
M = max(W, H)
n = int(np.sqrt(2.0 * W * W)) // 2
def nested(s):
    k = np.floor((1 - np.clip(s, 0, 1)) * n)
    return ((1 - k / n) * 255).astype(np.int64)
c = max(1, M // 16)
row = (y // c)
start = np.where(row % 2 == 1, -c, 0)
tile = ((cx - start) % (2 * c)) / (2 * c) * 255
painted = {
    4: ramp(cy, H, 255, 0), 5: ramp(cy, H, 0, 255), 6: ramp(cx, W, 0, 255), 7: ramp(cx, W, 255, 0),
    12: np.where(y < hh, ramp(cy, hh, 0, 255), np.where(y < 2 * hh, ramp(cy - hh, hh, 255, 0), 255)),
    13: np.where(y < hh, ramp(cy, hh, 255, 0), np.where(y < 2 * hh, ramp(cy - hh, hh, 0, 255), 255)),
    14: np.where(x < hw, ramp(cx, hw, 0, 255), ramp(cx - hw, hw, 255, 0)),
    15: np.where(x < hw, ramp(cx, hw, 255, 0), ramp(cx - hw, hw, 0, 255)),
    22: nested(np.hypot(cx - W / 2, cy - H / 2) / (np.sqrt(2.0 * M * M) / 2)),
    23: nested((np.abs(cx - W / 2) + np.abs(cy - H / 2)) / M),
    25: nested(np.maximum(np.abs(cx - W / 2) / (W / 2), np.abs(cy - H / 2) / (H / 2))),
    27: tile,
}
for t in range(16, 22):
    print(t, bytes(angular(t).astype(np.uint8).ravel()).hex())
for t, v in painted.items():
    print(t, bytes(np.clip(np.floor(v + 0.5), 0, 255).astype(np.uint8).ravel()).hex())
)", "");
  // Six angular types, 16 to 21, and the twelve entries of the painted table.
  ASSERT_EQ(lines.size(), 18u);
  for (const std::string& line : lines) {
    const int type = atoi(line.c_str());
    const std::string hex = line.substr(line.find(' ') + 1);
    // Two hexadecimal digits a pixel, which makes 115200 for 320 x 180.
    ASSERT_EQ(hex.size(), size_t(W * H * 2));
    LImageBuffer picture(LImageFormat(LPF_B8G8R8A8, W, H));
    ASSERT_TRUE(LDrawVideoTransitionMask(type, picture)) << type;
    // Fans and radials must match exactly: they wrap at 8 bits, so a value one step off could land
    // at the far end of the range. The gradients and nested shapes may differ by 2 greys.
    const int tolerance = type <= 21 && type >= 16 ? 0 : 2;
    int worst = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const int want = std::stoi(hex.substr(size_t(y * W + x) * 2, 2), nullptr, 16);
        const uint8_t* p = picture.GetPictureRow(y) + x * 4;
        // The grey must be in all three colour bytes and the pixel opaque, since the masks are
        // later converted to other formats.
        ASSERT_TRUE(p[0] == p[1] && p[1] == p[2] && p[3] == 255) << type;
        worst = std::max(worst, std::abs(int(p[2]) - want));
        ASSERT_LE(std::abs(int(p[2]) - want), tolerance) << type << " at " << x << "," << y;
      }
  }
  // The clockwise radial wraps to 190 on the centre row left of the centre.
  LImageBuffer radial(LImageFormat(LPF_B8G8R8A8, W, H));
  ASSERT_TRUE(LDrawVideoTransitionMask(18, radial));
  // At x = 10 the angle is pi + 7.8539 = 10.9955, which divided by 6.2831855 and times 255 gives
  // 446; its low 8 bits are 446 - 256 = 190.
  EXPECT_EQ(Grey(radial, 10, H / 2), 190);
}

TEST(TransitionMask, DrawnMasksAreCachedAsGreyPngsAndLoadedAgain) {
  ASSERT_TRUE(RequireTool("identify"));
  const LImageFormat hd(LPF_B8G8R8A8, 1280, 720);
  const LImageBuffer a = Solid(LPF_B8G8R8A8, 1280, 720, 0), b = Solid(LPF_B8G8R8A8, 1280, 720, 255);
  LImageBuffer out(hd);
  LVideoTransitionMask first(27);
  ASSERT_TRUE(first.Process(out, a, b, 0.5));
  // This holds only if the folder has no file for this type and size beforehand.
  EXPECT_TRUE(first.WasMaskDrawn());
  const fs::path file = MaskFolder() / "27_1280_720.png";
  ASSERT_TRUE(fs::exists(file));
  const ToolResult identified = RunTool({"identify", "-format", "%w %h %[colorspace]", file.string()});
  EXPECT_TRUE(identified.out == "1280 720 Gray" || identified.out == "1280 720 sRGB") << identified.out;
  // A new renderer holds no mask, so its only way to one without drawing is the file the first one
  // saved.
  LVideoTransitionMask second(27);
  ASSERT_TRUE(second.Process(out, a, b, 0.5));
  EXPECT_FALSE(second.WasMaskDrawn());
  for (int y : {0, 100, 360, 719}) EXPECT_EQ(memcmp(first.GetMask().GetPictureRow(y), second.GetMask().GetPictureRow(y), 1280 * 4), 0);

  // The shapes are drawn every time and leave no file.
  for (int type : {22, 23, 25})
    for (int round = 0; round < 2; ++round) {
      // The second round would load a file left by the first and then not count as drawn.
      LVideoTransitionMask shape(type);
      ASSERT_TRUE(shape.GenerateMask(hd));
      EXPECT_TRUE(shape.WasMaskDrawn()) << type;
      EXPECT_FALSE(fs::exists(MaskFolder() / (std::to_string(type) + "_1280_720.png"))) << type;
    }

  // A random dissolve repeats once made; a new size makes a file of its own.
  const LImageFormat small(LPF_B8G8R8, 64, 48, true);
  LVideoTransitionMask dissolve(37), again(37), wider(37);
  srand(1);
  ASSERT_TRUE(dissolve.GenerateMask(small));
  // Another seed than before, and the mask must still come out the same, because it is read from
  // the file.
  srand(2);
  ASSERT_TRUE(again.GenerateMask(small));
  EXPECT_FALSE(again.WasMaskDrawn());
  // Compares the 64 pixels of 3 bytes and leaves out any padding at the end of a row.
  for (int y = 0; y < 48; ++y) ASSERT_EQ(memcmp(dissolve.GetMask().GetPictureRow(y), again.GetMask().GetPictureRow(y), 64 * 3), 0);
  // The size is part of the file name, so 80 x 48 does not find the file of 64 x 48 and is drawn.
  ASSERT_TRUE(wider.GenerateMask(LImageFormat(LPF_B8G8R8, 80, 48)));
  EXPECT_TRUE(wider.WasMaskDrawn());
  EXPECT_TRUE(fs::exists(MaskFolder() / "37_64_48.png"));
  EXPECT_TRUE(fs::exists(MaskFolder() / "37_80_48.png"));
}

TEST(TransitionMask, DamagedOrMisfitCacheFilesAreMadeAgain) {
  const LImageFormat format(LPF_B8G8R8A8, 40, 30);
  // Nothing has been saved yet when this test runs alone, so it makes the folder itself.
  fs::create_directories(MaskFolder());
  const fs::path file = MaskFolder() / "6_40_30.png";
  // The empty string stands for the second case, a valid picture that is one column too wide.
  for (const std::string& content : {std::string("not a picture"), std::string()}) {
    if (content.empty()) {
      LImageBuffer misfit = Solid(LPF_B8G8R8A8, 41, 30, 9);
      ASSERT_TRUE(LImage::Save(misfit, file.c_str()));
    } else {
      ASSERT_TRUE(WriteFile(file.string(), content));
    }
    LVideoTransitionMask wipe(6);
    ASSERT_TRUE(wipe.GenerateMask(format));
    EXPECT_TRUE(wipe.WasMaskDrawn());
    LImageBuffer reloaded;
    // Loading the file again shows that the bad one was replaced and not just passed over.
    ASSERT_NE(LImage::Load(reloaded, file.c_str(), 0), 0);
    EXPECT_EQ(reloaded.GetWidth(), 40);
  }
}

TEST(TransitionMask, UnwritableCacheStillGivesMasks) {
  const char* saved = getenv("XDG_DATA_HOME");
  // The value is copied because setenv may invalidate the pointer that getenv returned.
  const std::string keep = saved ? saved : "";
  const fs::path blocked = fs::path(TestRoot()) / "blocked";
  ASSERT_TRUE(WriteFile(blocked.string(), "a file where a folder should be"));
  setenv("XDG_DATA_HOME", blocked.c_str(), 1);
  // With nowhere to save, the first round leaves nothing behind, so the second must draw its mask
  // again.
  for (int round = 0; round < 2; ++round) {
    LVideoTransitionMask fan(17);
    EXPECT_TRUE(fan.GenerateMask(LImageFormat(LPF_B8G8R8A8, 20, 10)));
    EXPECT_TRUE(fan.WasMaskDrawn());
  }
  // A path too long for the buffer is no path, never a cut one.
  const std::string deep = "/tmp/" + std::string(5000, 'd');
  // The path does not fit LFilePathBuffer, so GetMaskFilePath returns false and GenerateMask skips
  // both the load and the save.
  setenv("XDG_DATA_HOME", deep.c_str(), 1);
  LFilePathBuffer path;
  EXPECT_FALSE(LVideoTransitionMask(17).GetMaskFilePath(LImageFormat(LPF_B8G8R8A8, 20, 10), path));
  EXPECT_TRUE(LVideoTransitionMask(17).GenerateMask(LImageFormat(LPF_B8G8R8A8, 20, 10)));
  // After the variable is first changed the test uses EXPECTs only, so this line is reached even
  // when a check fails.
  setenv("XDG_DATA_HOME", keep.c_str(), 1);
}

TEST(TransitionMask, TwoRenderersWritingOneMaskLeaveOneLoadablePng) {
  const LImageFormat format(LPF_B8G8R8A8, 300, 200);
  std::vector<std::thread> threads;
  for (int i = 0; i < 2; ++i)
    threads.emplace_back([&] {
      for (int round = 0; round < 5; ++round) {
        LVideoTransitionMask squares(30);
        // Removing the file each round makes the renderers draw and save at the same time. Either
        // may also find the other's file and load it, so the test asks only that each gets a mask.
        // Removing a file that is already gone is no error.
        fs::remove(MaskFolder() / "30_300_200.png");
        EXPECT_TRUE(squares.GenerateMask(format));
      }
    });
  // The threads hold a reference to format, so they must end before it goes out of scope.
  for (std::thread& t : threads) t.join();
  LVideoTransitionMask last(30);
  ASSERT_TRUE(last.GenerateMask(format));
  LImageBuffer loaded;
  ASSERT_NE(LImage::Load(loaded, (MaskFolder() / "30_300_200.png").c_str(), 0), 0);
  EXPECT_EQ(loaded.GetWidth(), 300);
  // Each name in the folder must begin with the mask's own, so a file left under another name
  // fails the test.
  for (const auto& entry : fs::directory_iterator(MaskFolder()))
    EXPECT_EQ(entry.path().filename().string().find("30_300_200.png"), 0u) << entry.path();
}

TEST(TransitionMask, ShippedPicturesFillTheFramesMiddle) {
  // Must come first, as LoadResource finds the shipped pictures through this link.
  ShareResources();
  const LImageFormat hd(LPF_B8G8R8A8, 1280, 720);
  struct Case {
    int type, picture;
  } cases[] = {{24, 363}, {26, 362}, {28, 361}};
  ASSERT_TRUE(RequireTool("identify"));
  for (const Case& c : cases) {
    const std::string file = "../../resources/jpg/" + std::to_string(c.picture) + ".jpg";
    const ToolResult identified = RunTool({"identify", "-format", "%m %w %h", file});
    EXPECT_EQ(identified.out, "JPEG 384 384") << file << identified.err;
    LImageBuffer shipped, bgra, square;
    ASSERT_TRUE(LImage::LoadResource(shipped, c.picture, LImage::kEncodingJPEG)) << c.picture;
    // From here to the resize, the steps are those LoadShippedMask takes, so the rows can be
    // compared byte for byte.
    bgra.AllocateNewBuffer(LImageFormat(LPF_B8G8R8A8, shipped.GetWidth(), shipped.GetHeight()));
    LImage::Copy(shipped, bgra, 0, 0, 0, 0, shipped.GetWidth(), shipped.GetHeight());
    LImage::Resize(bgra, square, 1280, 1280, true, LImage::kResizeBilinear);
    ASSERT_EQ(square.GetHeight(), 1280);
    LVideoTransitionMask mask(c.type);
    ASSERT_TRUE(mask.GenerateMask(hd)) << c.type;
    EXPECT_FALSE(mask.WasMaskDrawn());
    // The frame shows the middle of the 1280 square, which starts at row (1280 - 720) / 2 = 280.
    // The first, a middle and the last row are compared.
    for (int y : {0, 359, 719}) EXPECT_EQ(memcmp(mask.GetMask().GetPictureRow(y), square.GetPictureRow(y + 280), 1280 * 4), 0) << c.type << " " << y;
    EXPECT_FALSE(fs::exists(MaskFolder() / (std::to_string(c.type) + "_1280_720.png")));
  }
  // The heart and the star are darkest in the middle.
  LVideoTransitionMask star(26);
  // A square frame takes the scaled picture whole, with no cut, so pixel 1,1 is near the picture's
  // own corner.
  ASSERT_TRUE(star.GenerateMask(LImageFormat(LPF_B8G8R8A8, 200, 200)));
  EXPECT_LT(Grey(star.GetMask(), 100, 100), 30);
  EXPECT_GT(Grey(star.GetMask(), 1, 1), Grey(star.GetMask(), 100, 100) + 60);
}

TEST(TransitionMask, FormatsTheBlendCannotTakeDecline) {
  LVideoTransitionMask wipe(6);
  // Support is reported for formats 0 to 5, though Process itself goes on to blend only BGRA and
  // BGR.
  for (int pf : {0, 1, 2, 3, 4, 5}) EXPECT_TRUE(wipe.IsPixelFormatSupported(pf));
  EXPECT_FALSE(wipe.IsPixelFormatSupported(LPF_YUV420P));
  for (int pf : {LPF_B5G6R5, LPF_R8G8B8A8}) {
    LImageBuffer a = Solid(pf, 16, 8, 1), b = Solid(pf, 16, 8, 2), out = Solid(pf, 16, 8, 3);
    EXPECT_FALSE(wipe.Process(out, a, b, 0.5)) << pf;
    // The format is checked before a mask is made, so the renderer still holds none after
    // declining.
    EXPECT_FALSE(wipe.GetMask().IsValid());
  }
}
