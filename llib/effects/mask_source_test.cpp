/*
 * The tests render small scripted pictures through LMaskSource and compare the pixels with results
 * reached another way: the processor run directly on the picture, a mask painted and blurred by
 * hand, a fresh source per frame, or stored digests. Masked and MaskedFrames build the chain: a
 * scripted source feeds the mask source, the effect reads the mask source's proxy, and the effect
 * is then handed back with SetEffectSource. With White as the effect over a black picture, the
 * output shows the mask itself. The last test leaves the chain out and calls PaintCoverage
 * directly, with and without a work pool.
 */
#include "llib/effects/mask_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <vector>

#include "llib/effects/colour_effect_sources.h"
#include "llib/effects/colour_processors.h"
#include "llib/effects/effect_render_test_support.h"
#include "llib/gen/md5.h"
#include "platform/paint/context.h"

namespace {

using stagetest::ScriptedSource;

// Coordinates are fractions of the frame, so x = 0.5 on a 96 pixel wide picture is 48. The point
// lists are cleared first because a default mask is used elsewhere here as the whole frame, and
// its own points would otherwise join the polygon.
LEffectMask Polygon(std::initializer_list<std::pair<double, double>> points) {
  LEffectMask mask;
  mask.pointsX.Clear();
  mask.pointsY.Clear();
  for (auto [x, y] : points) mask.AddPoint(x, y);
  return mask;
}

using EffectOver = std::function<LVideoSource(const LVideoSource&)>;

// One frame of the picture through a mask source wrapping the effect.
LImageBuffer Masked(const LImageBuffer& picture, const LEffectMask& mask, const EffectOver& effect,
                    LMaskSourceBlendMode mode, bool* ok = nullptr) {
  auto* scripted = new ScriptedSource(picture, 25, {0});
  scripted->SetLength(1000);
  // The order matters: the effect reads from the mask source's proxy, so the mask source has to
  // exist before the effect can be made, and only then can it be given the effect. The raw pointer
  // is kept for that last call, while source holds the object.
  auto* masking = new LMaskSource(LVideoSource(scripted), mask, mode);
  LVideoSource source(masking);
  masking->SetEffectSource(effect(masking->GetEffectProxySource()));
  LVideoFrame frame;
  LProcessInterfaceVoid process;
  const bool read = source.ReadFrame(process, frame, kLWaitForever);
  if (ok) *ok = read;
  // A caller that passes ok judges a failed read itself; without ok a failed read fails the test
  // here.
  EXPECT_TRUE(read || ok);
  LImageBuffer out(frame.image.GetFormat());
  // The picture is copied out because the frame and the source chain end with this call. After a
  // failed read the returned buffer has the frame's format but no copied picture.
  if (read) LImageBufferCopy(out, frame.image);
  return out;
}

// Returns a function, not a source, since the proxy it has to read exists only once Masked or
// MaskedFrames has built the mask source.
EffectOver Sepia() {
  return [](const LVideoSource& in) { return LVideoSource(new LSepiaSource(in, LEffectSepia())); };
}

// Alpha is forced to 255 so that comparisons of all four bytes do not depend on the alpha values
// of the test pattern.
LImageBuffer Opaque(LImageBuffer image) {
  for (int y = 0; y < image.GetHeight(); ++y)
    for (int x = 0; x < image.GetWidth(); ++x) image.GetPictureRowAs<LPFB8G8R8A8>(y)[x].a = 255;
  return image;
}

// Works on a copy, so that the picture stays as the expected result for pixels outside the mask.
LImageBuffer Sepiaed(const LImageBuffer& picture) {
  LImageBuffer out(picture.GetFormat());
  LImageBufferCopy(out, picture);
  LApplyImageProcess(out, LImageProcessSepia(1));
  return out;
}

// Exact equality with no tolerance, alpha included.
bool Same(const LPFB8G8R8A8& a, const LPFB8G8R8A8& b) { return std::memcmp(&a, &b, 4) == 0; }

// Signed distance of the pixel centre from the inside of the triangle (negative inside).
double Outside(double x, double y, const double (&t)[3][2]) {
  // Starts below any distance met here, so the first edge replaces it. The largest of the three
  // edge distances decides, as a point is inside only when it lies behind every edge.
  double worst = -1e9;
  for (int i = 0; i < 3; ++i) {
    const double* a = t[i];
    const double* b = t[(i + 1) % 3];
    // (nx, ny) points out of the triangle only for corners listed clockwise on screen, with y
    // running down. For the edge (48, 0) to (96, 54) it is (54, -48) with length 72.2, so the
    // point (48, 30) gives -1440 / 72.2 = -19.9, about 20 pixels inside.
    const double nx = b[1] - a[1], ny = a[0] - b[0], n = std::hypot(nx, ny);
    worst = std::max(worst, ((x - a[0]) * nx + (y - a[1]) * ny) / n);
  }
  return worst;
}

TEST(MaskSource, TheEffectAppliesInsideThePolygonOnly) {
  const LImageBuffer picture = Opaque(effecttest::TestPattern(96, 54));
  ASSERT_TRUE(picture.IsValid());
  const LImageBuffer sepia = Sepiaed(picture);

  // The whole frame: all but the antialiased outermost pixels (here none) are processed.
  const LImageBuffer whole = Masked(picture, LEffectMask(), Sepia(), kLMaskBlendOver);
  for (int y = 1; y < 53; ++y)
    for (int x = 1; x < 95; ++x)
      ASSERT_TRUE(
          Same(whole.GetPictureRowAs<LPFB8G8R8A8>(y)[x], sepia.GetPictureRowAs<LPFB8G8R8A8>(y)[x]))
          << x << ", " << y;

  // A triangle, clockwise on screen; a longer list of x values pairs only as far as y go.
  const double t[3][2] = {{48, 0}, {96, 54}, {0, 54}};
  LEffectMask triangle = Polygon({{0.5, 0}, {1, 1}, {0, 1}});
  LEffectMask unequal = Polygon({{0.5, 0}, {1, 1}, {0, 1}});
  unequal.pointsX.AddBottom(new LEffectMask::Coordinate(0.9));
  for (const LEffectMask* mask : {&triangle, &unequal}) {
    const LImageBuffer out = Masked(picture, *mask, Sepia(), kLMaskBlendOver);
    int inside = 0, outside = 0;
    for (int y = 0; y < 54; ++y)
      for (int x = 0; x < 96; ++x) {
        // Pixels are measured at their centres. Those less than 2 pixels from an edge line, on
        // either side, are left unchecked, because antialiasing blends them.
        const double d = Outside(x + 0.5, y + 0.5, t);
        const LPFB8G8R8A8& p = out.GetPictureRowAs<LPFB8G8R8A8>(y)[x];
        if (d <= -2) {
          ++inside;
          ASSERT_TRUE(Same(p, sepia.GetPictureRowAs<LPFB8G8R8A8>(y)[x])) << x << ", " << y;
        } else if (d >= 2) {
          ++outside;
          ASSERT_TRUE(Same(p, picture.GetPictureRowAs<LPFB8G8R8A8>(y)[x])) << x << ", " << y;
        }
      }
    // The counts keep the loop from passing without checking much: the triangle covers about half
    // of the 96 x 54 = 5184 pixels, some 2592 on each side.
    EXPECT_GT(inside, 1500);
    EXPECT_GT(outside, 1500);
  }

  // Opacity 0 replaces the pixels inside with transparent ones.
  LEffectOpacity zero;
  zero.SetConstant(0);
  const LImageBuffer clear = Masked(
      picture, triangle,
      [&](const LVideoSource& in) { return LVideoSource(new LOpacitySource(in, zero)); },
      kLMaskBlendReplace);
  for (int y = 0; y < 54; ++y)
    for (int x = 0; x < 96; ++x) {
      const double d = Outside(x + 0.5, y + 0.5, t);
      const LPFB8G8R8A8& p = clear.GetPictureRowAs<LPFB8G8R8A8>(y)[x];
      // Inside, only the alpha is checked and the colours are left open; outside, all four bytes
      // must be the picture's.
      if (d <= -2) { ASSERT_EQ(p.a, 0) << x << ", " << y; }
      if (d >= 2) {
        ASSERT_TRUE(Same(p, picture.GetPictureRowAs<LPFB8G8R8A8>(y)[x])) << x << ", " << y;
      }
    }
}

// White over black through the mask shows the mask's alpha itself in every channel.
class White : public LVideoProcessSourceBase {
public:
  using LVideoProcessSourceBase::LVideoProcessSourceBase;
  // The input is read first, as that read gives the frame its position, format and buffer. Every
  // byte then becomes 255, alpha included, so the only thing left to vary in the blended result is
  // the mask.
  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override {
    if (!input.ReadFrame(process, frame, timeout)) return false;
    std::memset(frame.image.GetData(), 255, frame.image.GetFormat().CalculateBufferSize());
    return true;
  }
};

TEST(MaskSource, FeatheringBlursTheEdgeByAFiftiethOfTheShortSide) {
  const int w = 640, h = 360;
  LImageBuffer black(LImageFormat(LPF_B8G8R8A8, w, h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) black.GetPictureRowAs<LPFB8G8R8A8>(y)[x] = LPFB8G8R8A8();
  // The right half, reaching three edges of the frame, and a box in the middle reaching none.
  struct Case {
    LEffectMask mask;
    int x0, x1, y0, y1;
  } cases[] = {
      {Polygon({{0.5, 0}, {1, 0}, {1, 1}, {0.5, 1}}), 320, 640, 0, 360},
      {Polygon({{0.25, 0.25}, {0.75, 0.25}, {0.75, 0.75}, {0.25, 0.75}}), 160, 480, 90, 270}};
  for (Case& c : cases) {
    // Full feathering gives the whole radius of 18. The pixel bounds in the cases are the
    // fractions times the frame size, such as 0.25 x 640 = 160 and 0.75 x 360 = 270, with the
    // upper bound excluded.
    c.mask.feathering.SetConstant(1);
    const LImageBuffer out = Masked(
        black, c.mask, [](const LVideoSource& in) { return LVideoSource(new White(in)); },
        kLMaskBlendOver);
    ASSERT_TRUE(out.IsValid());

    // The same mask drawn by hand, blurred with radius 0.05 x 360 = 18 over the whole frame.
    LImageBuffer mask(LImageFormat(LPF_B8G8R8A8, w, h)), soft(LImageFormat(LPF_B8G8R8A8, w, h));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint8_t v = x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1 ? 255 : 0;
        LPFB8G8R8A8& p = mask.GetPictureRowAs<LPFB8G8R8A8>(y)[x];
        p.b = p.g = p.r = v;
        p.a = 255;
      }
    LImgProSS ss;
    ss.SetRadius(-18, true);
    LProcessInterfaceVoid process;
    ASSERT_EQ(ss.ProcessImage(process, soft, mask), kLProcessCompleted);
    int blurred = 0;
    for (int y = 0; y < h; y += 7)
      for (int x = 0; x < w; ++x) {
        const int alpha = int(float(soft.GetPictureRowAs<LPFB8G8R8A8>(y)[x].r) / 255.0f * 255.0f);
        // White at a given alpha over black leaves 255 x alpha / 255, the alpha itself, so a mask
        // value of 128 must come out as red 128.
        ASSERT_EQ(out.GetPictureRowAs<LPFB8G8R8A8>(y)[x].r, (255 * alpha) / 255) << x << ", " << y;
        blurred += alpha > 0 && alpha < 250;
      }
    // Every seventh row from 0 to 357 makes 52 rows, so this asks for more than 20 partly covered
    // pixels per row on average, which a hard edge would not give.
    EXPECT_GT(blurred, 52 * 20);
  }
}

// Frames at the times given through one mask source, which keeps its mask while the polygon
// stays.
std::vector<LImageBuffer> MaskedFrames(const LImageBuffer& picture, const LEffectMask& mask,
                                       const EffectOver& effect, LMaskSourceBlendMode mode,
                                       const std::vector<int>& times) {
  auto* scripted = new ScriptedSource(picture, 25, times);
  scripted->SetLength(1000);
  auto* masking = new LMaskSource(LVideoSource(scripted), mask, mode);
  LVideoSource source(masking);
  masking->SetEffectSource(effect(masking->GetEffectProxySource()));
  std::vector<LImageBuffer> frames;
  LProcessInterfaceVoid process;
  // The frames are read in sequence with no seek between them, so whatever the mask source keeps
  // from one frame is in place for the next. One picture is added per time even when a read fails,
  // which keeps the indices of frames and times in step.
  for (size_t i = 0; i < times.size(); ++i) {
    LVideoFrame frame;
    EXPECT_TRUE(source.ReadFrame(process, frame, kLWaitForever)) << times[i];
    frames.emplace_back(frame.image.GetFormat());
    LImageBufferCopy(frames.back(), frame.image);
  }
  return frames;
}

// The polygon painted over the whole frame as white on opaque black, its red channel.
LImageBuffer PaintedOverTheFrame(const std::vector<std::pair<double, double>>& points, int w,
                                 int h) {
  LImageBuffer bgra(LImageFormat(LPF_B8G8R8A8, w, h));
  namespace paint = platform::paint;
  auto context =
      paint::Context::CreateOverPixels(bgra.GetPictureRow(0), w, h, int(bgra.GetRowStride()),
                                       paint::PixelLayout::kBGRAPremultiplied);
  EXPECT_TRUE(context);
  context->SetShouldAntialias(true);
  context->SetFillColor({0, 0, 0, 1});
  context->FillRect({0, 0, double(w), double(h)});
  // Turns the y axis over, so that fractions measured from the top land on the right rows: with h
  // = 240, y = 60 becomes 240 - 60 = 180 in the context's own axis. The black fill above covers
  // the whole frame and is the same either way up.
  context->TranslateCTM(0, h);
  context->ScaleCTM(1, -1);
  context->SetFillColor({1, 1, 1, 1});
  context->BeginPath();
  for (size_t i = 0; i < points.size(); ++i) {
    // Corners are rounded to single precision, the type PaintCoverage takes its corners in.
    // Without this, edge coverage could differ in the last step and break the exact comparison.
    const double x = float(points[i].first * w), y = float(points[i].second * h);
    i == 0 ? context->MoveToPoint(x, y) : context->AddLineToPoint(x, y);
  }
  context->ClosePath();
  context->FillPath();
  // Pending drawing has to reach the pixels before they are read back below.
  context->Flush();
  LImageBuffer red(LImageFormat(LPF_I8, w, h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) red.GetPictureRow(y)[x] = bgra.GetPictureRowAs<LPFB8G8R8A8>(y)[x].r;
  return red;
}

TEST(MaskSource, TheFeatheredMaskIsThePolygonPaintedOverTheWholeFrameAndBlurred) {
  // Corners between pixels, on the frame's edges and in its corner, one polygon after
  // another through one source (each clears what the last one left).
  const int w = 400, h = 240;
  const std::vector<std::vector<std::pair<double, double>>> polygons = {
      {{0.1031, 0.1177}, {0.8123, 0.2459}, {0.5517, 0.8861}},
      {{0, 0}, {1, 0}, {0.7, 1}},
      {{0.9, 0.9}, {1, 0.93}, {1, 1}, {0.95, 1}},
      {{0.4, 0.4}, {0.47, 0.41}, {0.43, 0.49}},
  };
  LImageBuffer black(LImageFormat(LPF_B8G8R8A8, w, h));
  for (int y = 0; y < h; ++y) std::memset(black.GetPictureRow(y), 0, size_t(w) * 4);
  std::vector<int> times;
  // Times 0, 240, 480 and 720 become the key positions 0, 0.25, 0.5 and 0.75. Each frame thus
  // falls exactly on a key and shows one listed polygon, not a shape between two.
  for (size_t i = 0; i < polygons.size(); ++i) times.push_back(int(i) * 240);
  LEffectMask mask;
  mask.pointsX.Clear();
  mask.pointsY.Clear();
  for (size_t k = 0; k < 4; ++k) {
    // Each of the four corners is one animated point, with one key per polygon.
    mask.AddPoint(0, 0);
    for (size_t i = 0; i < polygons.size(); ++i) {
      const auto& p = polygons[i];
      // A polygon of three corners repeats its last one.
      const auto [x, y] = p[std::min(k, p.size() - 1)];
      const double r = double(times[i]) / 960;  // the last frame starts at 960
      std::next(mask.pointsX.begin(), long(k))->AddKeyUnique(r, x);
      std::next(mask.pointsY.begin(), long(k))->AddKeyUnique(r, y);
    }
  }
  mask.feathering.SetConstant(0.5);
  const std::vector<LImageBuffer> frames = MaskedFrames(
      black, mask, [](const LVideoSource& in) { return LVideoSource(new White(in)); },
      kLMaskBlendOver, times);
  ASSERT_EQ(frames.size(), polygons.size());
  LImgProSS ss;
  // The radius scales with the feathering: 0.05 x 240 x 0.5 = 6.
  ss.SetRadius(-0.05 * h * 0.5, true);
  for (size_t i = 0; i < polygons.size(); ++i) {
    // Padded to four corners in the same way as the mask's points, so both sides draw the same
    // path.
    std::vector<std::pair<double, double>> corners = polygons[i];
    while (corners.size() < 4) corners.push_back(corners.back());
    const LImageBuffer painted = PaintedOverTheFrame(corners, w, h);
    LImageBuffer soft(painted.GetFormat());
    LProcessInterfaceVoid process;
    ASSERT_EQ(ss.ProcessImage(process, soft, painted), kLProcessCompleted);
    int partial = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const int alpha = int(float(soft.GetPictureRow(y)[x]) / 255.0f * 255.0f);
        ASSERT_EQ(frames[i].GetPictureRowAs<LPFB8G8R8A8>(y)[x].r, (255 * alpha) / 255)
            << "polygon " << i << " at " << x << ", " << y;
        partial += alpha > 0 && alpha < 255;
      }
    // Guards against a comparison of empty or hard-edged masks, which could agree without any
    // feathering at work.
    EXPECT_GT(partial, 200) << i;
  }
}

TEST(MaskSource, AMovingPolygonIsMadeAgainAndAStillOneKept) {
  const LImageBuffer picture = Opaque(effecttest::TestPattern(320, 180));
  // The left edge stays until the middle, then moves right; feathered, in both modes.
  LEffectMask moving = Polygon({{0.3, 0.1}, {0.9, 0.2}, {0.8, 0.9}, {0.3, 0.8}});
  // The first and fourth corners are the two ends of the left edge, so moving both by the same
  // keys shifts that edge sideways.
  for (auto* corner : {&*moving.pointsX.begin(), &*std::next(moving.pointsX.begin(), 3)}) {
    corner->AddKeyUnique(0, 0.3);
    corner->AddKeyUnique(0.5, 0.3);
    corner->AddKeyUnique(1, 0.6);
  }
  moving.feathering.SetConstant(0.6);
  LEffectOpacity zero;
  zero.SetConstant(0);
  const EffectOver clear = [&](const LVideoSource& in) {
    return LVideoSource(new LOpacitySource(in, zero));
  };
  // The times 0, 40 and 480 lie in the still half, as 480 / 960 = 0.5 is the key where the
  // movement starts; 760 and 1000 lie after it.
  const std::vector<int> times = {0, 40, 480, 760, 1000};
  for (LMaskSourceBlendMode mode : {kLMaskBlendOver, kLMaskBlendReplace}) {
    // The conditional yields a temporary function object, and binding it to a const reference
    // keeps it alive for the rest of the loop body.
    const EffectOver& effect = mode == kLMaskBlendOver ? Sepia() : clear;
    const std::vector<LImageBuffer> frames = MaskedFrames(picture, moving, effect, mode, times);
    ASSERT_EQ(frames.size(), times.size());
    for (size_t i = 0; i < times.size(); ++i) {
      // The same time rendered by a new source that has no earlier mask to reuse. A mask kept too
      // long, or remains of the last polygon, would make the two differ.
      const std::string alone =
          effecttest::Bytes(MaskedFrames(picture, moving, effect, mode, {times[i]})[0]);
      EXPECT_EQ(effecttest::Bytes(frames[i]), alone) << mode << " at " << times[i];
    }
    // Equal frames show that the polygon stood still up to 480, and the next check that it has
    // moved by 760. Without both, the comparison above might not have covered keeping and
    // remaking.
    EXPECT_EQ(effecttest::Bytes(frames[0]), effecttest::Bytes(frames[2])) << mode;
    EXPECT_NE(effecttest::Bytes(frames[2]), effecttest::Bytes(frames[3])) << mode;
  }
}

TEST(MaskSource, AMovingFeatheredTriangleAt1080pKeepsItsBytes) {
  // The digests of frames made when the mask was painted and blurred on one thread, whole:
  // the work split over threads gives the same bytes.
  const LImageBuffer picture = Opaque(effecttest::TestPattern(1920, 1080));
  LEffectMask mask = Polygon({{0.1, 0.1}, {0.9, 0.2}, {0.6, 0.9}});
  mask.pointsX.begin()->AddKeyUnique(0, 0.1);
  mask.pointsX.begin()->AddKeyUnique(1, 0.3);
  LEffectOpacity zero;
  zero.SetConstant(0);
  const EffectOver clear = [&](const LVideoSource& in) {
    return LVideoSource(new LOpacitySource(in, zero));
  };
  const struct {
    // In percent, divided by 100 below: 50 sets a feathering of 0.5.
    int feathering;
    LMaskSourceBlendMode mode;
    const char* digest;
  } cases[] = {
      {0, kLMaskBlendOver, "2800a1109ff727d45e3ef828a4ca4555"},
      {50, kLMaskBlendOver, "1fa2c2f8a4348da4d4f2399918fdf590"},
      {100, kLMaskBlendReplace, "03320e20ab529c91de77399064b102b0"},
  };
  for (const auto& c : cases) {
    mask.feathering.SetConstant(c.feathering / 100.0);
    const std::vector<LImageBuffer> frames = MaskedFrames(
        picture, mask, c.mode == kLMaskBlendOver ? Sepia() : clear, c.mode, {0, 480, 960});
    // One digest covers the three frames of a case in order, so a changed byte in any of them, or
    // a changed order, gives another digest. It starts afresh for each case.
    LMD5 md5;
    for (const LImageBuffer& frame : frames) {
      const std::string bytes = effecttest::Bytes(frame);
      md5.Update(bytes.data(), bytes.size());
    }
    // Room for 32 hexadecimal digits and the closing zero.
    char digest[33];
    md5.Final(digest);
    EXPECT_STREQ(digest, c.digest) << c.feathering << " " << c.mode;
  }
}

TEST(MaskSource, AFailedEffectReadFailsTheFrame) {
  const LImageBuffer picture =
      Opaque(effecttest::FromBytes(std::string(8 * 8 * 4, char(90)), 8, 8));
  // Starts as true, so that a false afterwards can only have come from Masked. The first case
  // hands the mask source an empty effect source.
  bool ok = true;
  Masked(
      picture, LEffectMask(), [](const LVideoSource&) { return LVideoSource(); }, kLMaskBlendOver,
      &ok);
  EXPECT_FALSE(ok);
  // An effect whose own read fails.
  ok = true;
  Masked(
      picture, LEffectMask(),
      [](const LVideoSource& in) {
        // A source of the right format but with an empty list of times, so it has no frame to
        // give.
        auto* s = new ScriptedSource(in.GetFormat(), {});
        return LVideoSource(s);
      },
      kLMaskBlendOver, &ok);
  EXPECT_FALSE(ok);
}

}  // namespace

namespace {

TEST(MaskSource, TheCoveragePaintedInBandsIsThatPaintedWhole) {
  // Polygons of many sizes and slopes, corners between pixels and beyond the frame.
  const int w = 1920, h = 1080;
  LWorkPool pool(3, 1);  // bands of single units
  LImageBuffer image(LImageFormat(LPF_B8G8R8A8, w, h)), whole(LImageFormat(LPF_I8, w, h)),
      banded(whole.GetFormat());
  // PaintCoverage works on this image as scratch space: it is filled with opaque black once, here,
  // and each call has to leave it that way for the next one. Hence the check of the whole image
  // after every call, not just of the box.
  for (int y = 0; y < h; ++y)
    std::fill_n(image.GetPictureRowAs<uint32_t>(y), w, LMaskSource::kOpaqueBlack);
  const std::vector<uint32_t> blackRow(size_t(w), LMaskSource::kOpaqueBlack);
  const auto black = [&] {
    for (int y = 0; y < h; ++y)
      if (std::memcmp(image.GetPictureRow(y), blackRow.data(), size_t(w) * 4) != 0) return false;
    return true;
  };
  LMaskSource::Spans wholeSpans, bandedSpans;
  uint32_t seed = 12345;
  const auto next = [&seed] {
    // A fixed seed and unsigned arithmetic that wraps give the same polygons on every run. The
    // upper 24 bits divided by 2^24 give a value from 0 up to but not including 1.
    seed = seed * 1664525u + 1013904223u;
    return double(seed >> 8) / double(1u << 24);
  };
  for (int round = 0; round < 24; ++round) {
    std::vector<float> corners;
    // Three to seven corners. The spread is a share of the frame around the centre: at 1.3 a
    // corner can lie up to 0.65 of the frame's size away from it, often beyond the edge, while 0.1
    // gives small shapes.
    const int n = 3 + round % 5;
    const double spread = round % 3 == 0 ? 1.3 : round % 3 == 1 ? 0.6 : 0.1;
    const double cx = next(), cy = next();
    for (int i = 0; i < n; ++i) {
      corners.push_back(float((cx + (next() - 0.5) * spread) * w));
      corners.push_back(float((cy + (next() - 0.5) * spread) * h));
    }
    float x0 = corners[0], x1 = x0, y0 = corners[1], y1 = y0;
    for (size_t i = 0; i < corners.size(); i += 2) {
      x0 = std::min(x0, corners[i]), x1 = std::max(x1, corners[i]);
      y0 = std::min(y0, corners[i + 1]), y1 = std::max(y1, corners[i + 1]);
    }
    // The box reaches at least one pixel past the corners and excludes its upper bounds: x from
    // 100.4 to 200.7 gives 99 to 202. Clamping keeps it in the frame.
    const LMaskSource::Box box{std::clamp(int(x0) - 1, 0, w), std::clamp(int(y0) - 1, 0, h),
                               std::clamp(int(x1) + 2, 0, w), std::clamp(int(y1) + 2, 0, h)};
    // A polygon wholly beyond the frame clamps to an empty box and has nothing to compare.
    if (box.x0 >= box.x1 || box.y0 >= box.y1) continue;
    ASSERT_TRUE(LMaskSource::PaintCoverage(nullptr, image, whole, box, corners, wholeSpans));
    ASSERT_TRUE(black()) << round;
    ASSERT_TRUE(LMaskSource::PaintCoverage(&pool, image, banded, box, corners, bandedSpans));
    ASSERT_TRUE(black()) << round;
    EXPECT_TRUE(wholeSpans == bandedSpans) << round;
    int partial = 0;
    for (int y = box.y0; y < box.y1; ++y) {
      // Only the box is compared, since the bytes around it can be left from earlier rounds.
      ASSERT_EQ(std::memcmp(whole.GetPictureRow(y) + box.x0, banded.GetPictureRow(y) + box.x0,
                            size_t(box.x1 - box.x0)),
                0)
          << "round " << round << " row " << y;
      // Spans are indexed by the row in the frame, not in the box. Any nonzero coverage must lie
      // from from up to but not including to; zeros within the span are allowed.
      const auto [from, to] = wholeSpans[size_t(y)];
      for (int x = box.x0; x < box.x1; ++x) {
        const uint8_t v = whole.GetPictureRow(y)[x];
        partial += v > 0 && v < 255;
        ASSERT_EQ(v != 0 && (x < from || x >= to), false) << x << ", " << y;
      }
    }
    // Some pixels must be partly covered, so that the antialiased edges are really among the bytes
    // compared.
    EXPECT_GT(partial, 0) << round;
  }
}

}  // namespace
