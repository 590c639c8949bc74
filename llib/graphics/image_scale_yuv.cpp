/*
 * Scales a planar 4:2:0 picture by handing all three planes to LScaleYUV420P and, when that
 * returns false, running its own scaler over luma first and then the two chroma planes. Each plane
 * passes through ScaleBiGrayscale, whose row walk asks for two operations: stretch one source row
 * to the target width, or mix two destination rows into a destination row. Horizontal scaling
 * therefore comes before the vertical mix, and the destination itself holds the intermediate rows.
 * The one field is a pointer to a weight table, so no call leaves state behind for the next.
 */
#include "llib/graphics/image_scale_yuv.h"

#include <algorithm>

#include "llib/graphics/image_scale.h"
#include "llib/graphics/scale_walk.h"
#include "llib/graphics/yuv_library.h"

LImgProScaleBiYUV420P::LImgProScaleBiYUV420P() : table(LScaleBiHelperGetDivTable()) {}

void LImgProScaleBiYUV420P::ProcessImage(LImageBuffer& destination, const LImageBuffer& source) const {
  if (!destination.IsValid() || !source.IsValid()) return;
  if (!LPixelFormatIsPlanar420(destination.GetPixelFormat()) || !LPixelFormatIsPlanar420(source.GetPixelFormat()))
    return;
  // Luma is passed from its top picture row with the picture stride, chroma from the first scan
  // line with its plain stride, because chroma planes are stored top-down in every image.
  if (LScaleYUV420P(source.GetPictureRow(0), source.GetPictureStride(), source.GetFirstScanLineU(),
                    int(source.GetStrideU()), source.GetFirstScanLineV(), int(source.GetStrideV()), source.GetWidth(),
                    source.GetHeight(), destination.GetPictureRow(0), destination.GetPictureStride(),
                    destination.GetFirstScanLineU(), int(destination.GetStrideU()), destination.GetFirstScanLineV(),
                    int(destination.GetStrideV()), destination.GetWidth(), destination.GetHeight()))
    return;
  ScaleBiYUVP(destination, source);
}

void LImgProScaleBiYUV420P::ScaleBiYUVP(LImageBuffer& destination, const LImageBuffer& source) const {
  const int32_t pf = source.GetPixelFormat();
  if (!LPixelFormatIsPlanar420(pf) || destination.GetPixelFormat() != pf) return;
  // The luma call below takes GetData, that is rows in storage order. Were one image bottom-up and
  // the other not, the luma would come out upside down against the chroma.
  if (destination.IsBottomUp() != source.IsBottomUp() || !destination.IsValid() || !source.IsValid()) return;
  const LImageFormat& d = destination.GetFormat();
  const LImageFormat& s = source.GetFormat();
  ScaleBiGrayscale(destination.GetData(), d.width, d.stride, d.height, source.GetData(), s.width, s.stride, s.height);
  const int dcw = d.GetChromaWidth(), dch = d.GetChromaHeight();
  const int scw = s.GetChromaWidth(), sch = s.GetChromaHeight();
  // The dual call has one stride parameter per side, so U and V must agree in stride on both
  // sides. The branch below takes each plane with its own stride.
  if (dch >= sch && d.strideU == d.strideV && s.strideU == s.strideV) {
    ScaleBiGrayscaleDual(destination.GetFirstScanLineU(), destination.GetFirstScanLineV(), dcw, d.strideU, dch,
                         source.GetFirstScanLineU(), source.GetFirstScanLineV(), scw, s.strideU, sch);
  } else {
    ScaleBiGrayscale(destination.GetFirstScanLineU(), dcw, d.strideU, dch, source.GetFirstScanLineU(), scw, s.strideU,
                     sch);
    ScaleBiGrayscale(destination.GetFirstScanLineV(), dcw, d.strideV, dch, source.GetFirstScanLineV(), scw, s.strideV,
                     sch);
  }
}

void LImgProScaleBiYUV420P::ScaleBiGrayscaleDual(uint8_t* destination1, uint8_t* destination2, int width,
                                                 uint32_t stride, int height, const uint8_t* source1,
                                                 const uint8_t* source2, int sourceWidth, uint32_t sourceStride,
                                                 int sourceHeight) const {
  ScaleBiGrayscale(destination1, width, stride, height, source1, sourceWidth, sourceStride, sourceHeight);
  ScaleBiGrayscale(destination2, width, stride, height, source2, sourceWidth, sourceStride, sourceHeight);
}

void LImgProScaleBiYUV420P::DrawLerpLineGrayscale(uint8_t* destination, const uint8_t* upper, const uint8_t* lower,
                                                  int weight, int width) {
  if (weight == 127) {
    for (int i = 0; i < width; ++i) destination[i] = uint8_t((upper[i] + lower[i]) >> 1);
  } else {
    for (int i = 0; i < width; ++i) destination[i] = uint8_t(LScaleBiMix(upper[i], lower[i], weight));
  }
}

// D and S are last indexes, not counts. D == S also takes the middle branch, where the error term
// never turns negative and the row is simply copied.
void LImgProScaleBiYUV420P::DrawLineGrayscale(uint8_t* dst, const uint8_t* src, int D, int S) const {
  if (D < S) {
    DrawLineGrayscaleDownscale(dst, src, D, S);
    return;
  }
  if (D <= 2 * S) {
    // Up to twice the size: a sample the walk does not place is the average
    // of the two source samples around it.
    dst[0] = src[0];
    // With S = 2 and D = 3, e starts at 1: x = 1 places src[1] and e becomes -1, x = 2 writes the
    // average of src[1] and src[2] and e becomes 3, x = 3 places src[2].
    int e = 2 * S - D, s = 0;
    for (int x = 1; x <= D; ++x) {
      if (e < 0) {
        e += 2 * S;
        // s can reach S before the row ends: with S = 2 and D = 4 it is 2 at x = 3, and x = 4
        // would read src[3] without the limit.
        dst[x] = uint8_t((src[s] + src[std::min(s + 1, S)]) >> 1);
      } else {
        e += 2 * (S - D);
        ++s;
        dst[x] = src[s];
      }
    }
    dst[D] = src[S];
    return;
  }
  // r is the number of samples still to be filled directly before x, between the source samples s
  // - 1 and s.
  LScaleBiWalkUp(dst, src, D, S, [&](int x, int r, int s) {
    const int p = src[s - 1], q = src[s];
    if (r == 1) {
      dst[x - 1] = uint8_t((p + q) >> 1);
    } else if (r == 2) {
      // p = 10 and q = 17 give h = 3 and the samples 12 and 14; falling from 10 to 7 gives h = -2
      // and the samples 9 and 7.
      const int h = (q - p) >> 1;  // rounded down; h / 2 rounds toward zero
      dst[x - 2] = uint8_t(p + h - h / 2);
      dst[x - 1] = uint8_t(p + h + h / 2);
    } else {
      LScaleBiFillRun(table, r, [&](int k, int weight) { dst[x - r - 1 + k] = uint8_t(LScaleBiMix(p, q, weight)); });
    }
  });
}

void LImgProScaleBiYUV420P::DrawLineGrayscaleDownscale(uint8_t* dst, const uint8_t* src, int D, int S) const {
  LScaleBiWalkDown(dst, src, D, S, table,
                   [](uint8_t a, uint8_t b, int weight, uint8_t& out) { out = uint8_t(LScaleBiMix(a, b, weight)); });
}

void LImgProScaleBiYUV420P::ScaleBiGrayscale(uint8_t* destination, int width, uint32_t stride, int height,
                                             const uint8_t* source, int sourceWidth, uint32_t sourceStride,
                                             int sourceHeight) const {
  if (!destination || !source || width < 1 || height < 1 || sourceWidth < 1 || sourceHeight < 1) return;
  const int D = width - 1, S = sourceWidth - 1;
  // The 64-bit product keeps the row offset of a very large plane from wrapping at 32 bits.
  auto drow = [&](int y) { return destination + uint64_t(y) * stride; };
  LScaleBiWalkRows(
      table, height - 1, sourceHeight - 1,
      [&](int dy, int sy) { DrawLineGrayscale(drow(dy), source + uint64_t(sy) * sourceStride, D, S); },
      [&](int out, int a, int b, int weight) { DrawLerpLineGrayscale(drow(out), drow(a), drow(b), weight, width); });
}
