// The compositor's blend pinned to its integer formulas and alpha table, where it blends
// on its workers, the copy of an opaque top layer, layers of different lengths, bottom-up
// layers, and the checkerboard under a source.
#include "engine/combined_video_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/checkerboard_source.h"
#include "llib/graphics/image_test_support.h"
#include "llib/graphics/pixel_classes.h"
#include "llib/media/blank_frame_alpha_source.h"
#include "llib/media/pixel_format_converter_video.h"
#include "llib/media/video_stage_test_support.h"
#include "llib/unix/process_interface_void.h"

namespace {

LVideoFormat Bgra(int width, int height) { return LVideoFormat(LImageFormat(LPF_B8G8R8A8, width, height), 25.0); }

LVideoSource Blank(const LVideoFormat& format, LGuiColorAlpha colour, int length, bool still = false) {
  return LVideoSource(new LBlankFrameAlphaSource(format, colour, length, still));
}

LPFB8G8R8A8 Pixel(const LVideoFrame& frame, int x, int y) { return frame.image.GetPictureRowAs<LPFB8G8R8A8>(y)[x]; }

// Restores the processor count the workers are decided on.
struct ProcessorCount {
  explicit ProcessorCount(int count) { QMCombinedVideoSourceBase::SetConfiguredProcessors(count); }
  ~ProcessorCount() { QMCombinedVideoSourceBase::SetConfiguredProcessors(0); }
};

TEST(AlphaBlend, TheTableAndTheFormulas) {
  EXPECT_EQ(arAlphaMultiplyAddLookup[128 * 256 + 255], 254);
  EXPECT_EQ(arAlphaMultiplyAddLookup[128 * 256 + 128], 191);
  EXPECT_EQ(arAlphaMultiplyAddLookup[255 * 256 + 0], 255);
  EXPECT_EQ(arAlphaMultiplyAddLookup[0 * 256 + 77], 77);
  // Opaque copied, transparent skipped, the rest mixed: one pixel of each.
  unsigned char destination[] = {10, 20, 30, 255, 10, 20, 30, 255, 200, 100, 50, 255};
  const unsigned char source[] = {1, 2, 3, 255, 99, 99, 99, 0, 0, 250, 101, 128};
  QMAlphaBlendB8G8R8A8(destination, source, sizeof destination);
  const unsigned char want[] = {1,  2,  3,  255, 10, 20, 30, 255, (200 * 127 + 0 * 128) / 255,
                                (100 * 127 + 250 * 128) / 255, (50 * 127 + 101 * 128) / 255, 254};
  EXPECT_EQ(std::vector<unsigned char>(destination, destination + 12), std::vector<unsigned char>(want, want + 12));
}

// The per-pixel formulas the blend is pinned to, one pixel at a time.
std::vector<unsigned char> BlendedOnePixelAtATime(std::vector<unsigned char> destination,
                                                  const std::vector<unsigned char>& source) {
  for (size_t i = 0; i + 4 <= destination.size(); i += 4) {
    const unsigned a = source[i + 3];
    for (int c = 0; c < 3; ++c) destination[i + c] = (unsigned char)((destination[i + c] * (255 - a) + source[i + c] * a) / 255);
    destination[i + 3] = arAlphaMultiplyAddLookup[a * 256 + destination[i + 3]];
  }
  return destination;
}

TEST(AlphaBlend, EveryPairOfAlphasGivesTheFormulasAtAnyLength) {
  // Every source alpha over every destination alpha, twice: in runs of one source alpha
  // (which the shortcuts for whole groups take) and changing from pixel to pixel.
  std::vector<unsigned char> destination, source;
  for (int run = 0; run < 2; ++run)
    for (int a = 0; a < 256; ++a)
      for (int b = 0; b < 256; ++b) {
        const int sa = run ? b : a, da = run ? a : b;
        source.insert(source.end(), {(unsigned char)(b * 7), (unsigned char)(a * 3 + b), (unsigned char)(a ^ b),
                                     (unsigned char)sa});
        destination.insert(destination.end(), {(unsigned char)(a * 5), (unsigned char)(b ^ 0x5A),
                                               (unsigned char)(a + b * 11), (unsigned char)da});
      }
  struct Case {
    size_t offset, pixels;
  } cases[] = {{0, destination.size() / 4}, {1, 13}, {3, 8}, {0, 7}, {5, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.offset) + " + " + std::to_string(c.pixels));
    const std::vector<unsigned char> d(destination.begin() + c.offset * 4,
                                       destination.begin() + (c.offset + c.pixels) * 4);
    const std::vector<unsigned char> s(source.begin() + c.offset * 4, source.begin() + (c.offset + c.pixels) * 4);
    std::vector<unsigned char> ours = d;
    QMAlphaBlendB8G8R8A8(ours.data(), s.data(), ours.size());
    ASSERT_TRUE(ours == BlendedOnePixelAtATime(d, s));
  }
}

TEST(AlphaBlend, LayersBlendedTogetherEqualOneLayerAfterAnother) {
  // Longer than the stretch blended at a time and no multiple of it.
  constexpr size_t kBytes = 4 * 12345;
  std::vector<std::vector<unsigned char>> layers(3, std::vector<unsigned char>(kBytes));
  for (size_t l = 0; l < layers.size(); ++l)
    for (size_t i = 0; i < kBytes; ++i) layers[l][i] = (unsigned char)(i % 4 == 3 ? (i / 4 + l * 85) % 3 * 127 + (i / 4) % 2 : i * 31 + l);
  std::vector<unsigned char> want(kBytes, 0);
  for (const auto& layer : layers) want = BlendedOnePixelAtATime(want, layer);
  std::vector<unsigned char> ours(kBytes, 0xEE);
  QMAlphaBlendLayersB8G8R8A8(ours.data(), {layers[0].data(), layers[1].data(), layers[2].data()}, kBytes);
  EXPECT_TRUE(ours == want);
  QMAlphaBlendLayersB8G8R8A8(ours.data(), {}, kBytes);
  EXPECT_TRUE(ours == std::vector<unsigned char>(kBytes, 0)) << "no layer: transparent black";
}

TEST(CombinedVideoSource, LayersBlendBottomToTop) {
  const LVideoFormat format = Bgra(16, 8);
  struct Case {
    std::vector<LGuiColorAlpha> layers;  // bottom first
    LPFB8G8R8A8 want;
  } cases[] = {
      {{LGuiColorAlpha(200, 100, 50, 255), LGuiColorAlpha(0, 250, 101, 128)},
       {uint8_t((50 * 127 + 101 * 128) / 255), uint8_t((100 * 127 + 250 * 128) / 255), uint8_t(200 * 127 / 255), 254}},
      // Over the transparent black the frame starts from: 40 -> 20 -> 30.
      {{LGuiColorAlpha(40, 40, 40, 128), LGuiColorAlpha(40, 40, 40, 128)}, {30, 30, 30, 191}},
      // The opaque top layer is copied; with two layers under it it is blended, alike.
      {{LGuiColorAlpha(9, 9, 9, 128), LGuiColorAlpha(1, 2, 3, 255)}, {3, 2, 1, 255}},
      {{LGuiColorAlpha(9, 9, 9, 128), LGuiColorAlpha(9, 9, 9, 100), LGuiColorAlpha(1, 2, 3, 255)}, {3, 2, 1, 255}},
  };
  LProcessInterfaceVoid process;
  for (const Case& c : cases) {
    QMCombinedVideoSourceBase* combined = new QMCombinedVideoSourceBase(format);
    LVideoSource source(combined);
    for (const LGuiColorAlpha& colour : c.layers) combined->AddSource(Blank(format, colour, 200));
    LVideoFrame frame;
    ASSERT_TRUE(source.ReadFrame(process, frame, kLWaitForever));
    const LPFB8G8R8A8 p = Pixel(frame, 5, 7);
    EXPECT_EQ((std::vector<int>{p.b, p.g, p.r, p.a}), (std::vector<int>{c.want.b, c.want.g, c.want.r, c.want.a}))
        << c.layers.size();
  }
}

// Raw RGB video arrives bottom-up: blended (not left out) and upright, whether it is
// translucent anywhere or copied as an opaque top layer; at the output's size or scaled.
TEST(CombinedVideoSource, BottomUpLayersShowUpright) {
  struct Case {
    int width, height;
    uint8_t alpha;
  } cases[] = {{16, 8, 128}, {16, 8, 255}, {8, 4, 128}};
  const LVideoFormat format = Bgra(16, 8);
  LProcessInterfaceVoid process;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " alpha " << int(c.alpha));
    // Red in the picture's top row, blue below it.
    LImageBuffer picture;
    picture.AllocateNewBuffer(LImageFormat(LPF_B8G8R8A8, c.width, c.height, true));
    ASSERT_TRUE(picture.IsValid());
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        picture.GetPictureRowAs<LPFB8G8R8A8>(y)[x] = y == 0 ? LPFB8G8R8A8{0, 0, 250, c.alpha} : LPFB8G8R8A8{250, 0, 0, c.alpha};
    QMCombinedVideoSourceBase* combined = new QMCombinedVideoSourceBase(format);
    LVideoSource source(combined);
    combined->AddSource(Blank(format, LGuiColorAlpha(0, 100, 0, 255), 200));
    combined->AddSource(LVideoSource(new stagetest::ScriptedSource(picture, 25.0, stagetest::AtRate(25.0, 5))));
    LVideoFrame frame;
    ASSERT_TRUE(source.ReadFrame(process, frame, kLWaitForever));
    const int over = 250 * c.alpha / 255, under = 100 * (255 - c.alpha) / 255;
    const LPFB8G8R8A8 top = Pixel(frame, 7, 0), bottom = Pixel(frame, 7, 7);
    EXPECT_EQ((std::vector<int>{top.b, top.g, top.r}), (std::vector<int>{0, under, over}));
    EXPECT_EQ((std::vector<int>{bottom.b, bottom.g, bottom.r}), (std::vector<int>{over, under, 0}));
  }
}

TEST(CombinedVideoSource, LargePicturesBlendOnTheTwoWorkers) {
  struct Case {
    int width, height, processors, layers;
    bool workers;
  } cases[] = {
      {1920, 1080, 4, 2, true},  {1920, 1081, 4, 2, false}, {1920, 1080, 2, 2, false},
      {320, 240, 4, 2, false},   {320, 240, 4, 4, true},    {1280, 720, 3, 2, true},
  };
  LProcessInterfaceVoid process;
  for (const Case& c : cases) {
    ProcessorCount count(c.processors);
    const LVideoFormat format = Bgra(c.width, c.height);
    QMCombinedVideoSourceBase* combined = new QMCombinedVideoSourceBase(format);
    LVideoSource source(combined);
    combined->AddSource(Blank(format, LGuiColorAlpha(200, 100, 50, 255), 100));
    for (int i = 1; i < c.layers; ++i) combined->AddSource(Blank(format, LGuiColorAlpha(0, 250, 101, 128), 100));
    LVideoFrame frame;
    ASSERT_TRUE(source.ReadFrame(process, frame, kLWaitForever));
    EXPECT_EQ(combined->BlendedOnWorkers(), c.workers) << c.width << "x" << c.height << " " << c.processors;
    // Both halves blended alike, the last row too.
    EXPECT_EQ(Pixel(frame, 0, 0).g, Pixel(frame, c.width - 1, c.height - 1).g);
    EXPECT_EQ(Pixel(frame, c.width - 1, c.height - 1).a, 254);
  }
}

TEST(CombinedVideoSource, AStillLayerLastsWhileTheVideoLayerDrivesTheTimeline) {
  const LVideoFormat format = Bgra(8, 8);
  QMCombinedVideoSourceBase* combined = new QMCombinedVideoSourceBase(format);
  LVideoSource source(combined);
  combined->AddSource(Blank(format, LGuiColorAlpha(200, 0, 0, 255), 400));
  combined->AddSource(Blank(format, LGuiColorAlpha(10, 20, 30, 128), 400, true));
  EXPECT_EQ(source.GetLength(), 400);
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  std::vector<int> positions;
  while (source.ReadFrame(process, frame, kLWaitForever)) {
    positions.push_back(frame.position);
    ASSERT_EQ(Pixel(frame, 3, 3).r, (200 * 127 + 10 * 128) / 255) << frame.position;
    ASSERT_LT(positions.size(), 30u);
  }
  ASSERT_GE(positions.size(), 10u);
  EXPECT_EQ(positions[0], 0);
  EXPECT_EQ(positions[1], 40);
  EXPECT_TRUE(source.IsEnd());
  // A seek makes it readable again.
  ASSERT_TRUE(source.Seek(0));
  ASSERT_TRUE(source.ReadFrame(process, frame, kLWaitForever));
  EXPECT_EQ(frame.position, 0);
}

TEST(CheckerboardSource, CellsAndTheSourceOverThem) {
  EXPECT_EQ(QMCheckerboardSourceBase::CellSize(320, 240), 10);
  EXPECT_EQ(QMCheckerboardSourceBase::CellSize(40, 30), 2);
  EXPECT_EQ(QMCheckerboardSourceBase::CellSize(10, 10), 2);
  EXPECT_EQ(QMCheckerboardSourceBase::CellSize(1920, 1080), 64);

  const LVideoFormat format = Bgra(320, 240);
  LVideoSource transparent = Blank(format, LGuiColorAlpha(0, 0, 0, 0), 200);
  LVideoSource shown = QMCheckerboardSource::OpenSource(transparent);
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  ASSERT_TRUE(shown.ReadFrame(process, frame, kLWaitForever));
  const int first = Pixel(frame, 0, 0).g, second = Pixel(frame, 10, 0).g;
  EXPECT_EQ(first + second, 220 + 175);
  EXPECT_NE(first, second);
  EXPECT_EQ(Pixel(frame, 9, 9).g, first);
  EXPECT_EQ(Pixel(frame, 10, 10).g, first);
  EXPECT_EQ(Pixel(frame, 0, 10).g, second);
  EXPECT_EQ(Pixel(frame, 319, 239).a, 255);
  EXPECT_TRUE(QMCheckerboardSource::OpenSource(LVideoSource()).Error());
}

// Asked to pass 4:2:0 pictures, the compositor hands on the one layer with content's 4:2:0
// picture as it is, and blends such a picture under another layer exactly as the 32-bit
// picture its layer's conversion would have made; not asked, it never gives one, whatever
// its layers give.
TEST(CombinedVideoSource, PlanarPicturesPassAloneAndBlendAsTheir32BitPictures) {
  const LVideoFormat format = Bgra(16, 8);
  LImageBuffer yuv(LImageFormat(LPF_YUV420P, 16, 8));
  qmtest::FillPattern(yuv, 5);
  // A clip's conversion stage that hands its 4:2:0 pictures on, as a track tells it to.
  const auto layer = [&yuv](bool planar) {
    auto* stage = new LPixelFormatConverterVideoSource(
        LVideoSource(new stagetest::ScriptedSource(yuv, 25, {0, 40, 80})), LPF_B8G8R8A8);
    stage->SetPassPlanar(planar);
    return LVideoSource(stage);
  };
  const struct {
    const char* name;
    bool asked;
    bool title;  // a translucent layer on top
  } kCases[] = {{"alone", true, false}, {"under a title", true, true}, {"not asked", false, false}};
  LProcessInterfaceVoid process;
  const auto read = [&](bool asked, bool planar, bool title, LVideoFrame (&frames)[2]) {
    QMCombinedVideoSourceBase* combined = new QMCombinedVideoSourceBase(format);
    LVideoSource source(combined);
    combined->AddSource(layer(planar));
    if (title) combined->AddSource(Blank(format, LGuiColorAlpha(200, 10, 10, 100), 200));
    bool on = asked;
    combined->ControlMessage(kLVideoMsgPassPlanar420, &on);
    for (LVideoFrame& frame : frames)
      if (!source.ReadFrame(process, frame, kLWaitForever)) return false;
    return true;
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    LVideoFrame reference[2], frames[2];
    ASSERT_TRUE(read(false, false, c.title, reference));
    ASSERT_TRUE(read(c.asked, true, c.title, frames));
    for (size_t i = 0; i < 2; ++i) {
      ASSERT_EQ(reference[i].image.GetPixelFormat(), LPF_B8G8R8A8);
      if (c.asked && !c.title) {
        ASSERT_EQ(frames[i].image.GetPixelFormat(), LPF_YUV420P);
        EXPECT_EQ(qmtest::PictureBytes(frames[i].image), qmtest::PictureBytes(yuv));
      } else {
        ASSERT_EQ(frames[i].image.GetPixelFormat(), LPF_B8G8R8A8);
        EXPECT_EQ(qmtest::PictureBytes(frames[i].image), qmtest::PictureBytes(reference[i].image));
      }
    }
  }
}

}  // namespace
