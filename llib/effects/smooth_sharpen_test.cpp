#include "llib/effects/smooth_sharpen.h"

#include <gtest/gtest.h>

#include <cstring>

#include "llib/effects/effect_render_test_support.h"
#include "llib/unix/process_interface_void.h"

namespace {

using qmtest::RandomBytes;
using effecttest::Bytes;
using effecttest::FirstDifference;

LImageBuffer Filled(int w, int h, uint8_t value) {
  LImageBuffer image(LImageFormat(LPF_B8G8R8A8, w, h));
  for (int y = 0; y < h; ++y) std::memset(image.GetPictureRow(y), value, size_t(w) * 4);
  return image;
}

LImageBuffer Random(int w, int h, unsigned seed) {
  return effecttest::FromBytes(RandomBytes(size_t(w) * h * 4, seed), w, h);
}

std::string Filtered(const LImageBuffer& source, double radius) {
  LImgProSS ss;
  ss.SetRadius(radius, true);
  LImageBuffer out(source.GetFormat());
  LProcessInterfaceVoid process;
  EXPECT_EQ(ss.ProcessImage(process, out, source), kLProcessCompleted);
  return Bytes(out);
}

TEST(SmoothSharpen, EdgeCases) {
  const LImageBuffer noise = Random(37, 23, 5);
  EXPECT_EQ(Filtered(noise, 0), Bytes(noise));

  // One box of radius 1 whose weight makes a 3-pixel average.
  LImgProSS one;
  one.SetRadius(-1, true);
  ASSERT_EQ(one.GetBoxCount(), 1);
  EXPECT_EQ(one.GetBoxRadius(0), 1);
  EXPECT_EQ(one.GetBoxWeight(0), 65535 / 3);
  const uint8_t line[5 * 4] = {0, 0, 0, 0, 30, 60, 90, 120, 90, 60, 30, 0, 0, 0, 0, 0, 255, 255, 255, 255};
  uint8_t blurred[5 * 4];
  one.BlurRow(line, blurred, 5, 4);
  // Inside: (30 + 90 + 0) x 21845, rounded >> 16; at the ends the average of two pixels.
  EXPECT_EQ(blurred[2 * 4 + 0], (120 * 21845 + 32768) >> 16);
  EXPECT_EQ(blurred[0 * 4 + 1], 30);

  // A flat picture stays as it is through every pass, whatever its value.
  for (double radius : {-1.0, -3.0, -12.5, -50.0, 4.0}) {
    for (int value : {0, 1, 128, 254, 255}) {
      LImageBuffer twice = Filled(40, 30, uint8_t(value));
      for (int pass = 0; pass < 2; ++pass) twice = effecttest::FromBytes(Filtered(twice, radius), 40, 30);
      const std::string out = Bytes(twice);
      EXPECT_EQ(out, std::string(out.size(), char(value))) << radius << " on " << value;
    }
  }

  // Three channels filter as the first three of four.
  LImageBuffer bgr(LImageFormat(LPF_B8G8R8, 37, 23)), bgrOut(LImageFormat(LPF_B8G8R8, 37, 23));
  for (int y = 0; y < 23; ++y)
    for (int x = 0; x < 37; ++x) std::memcpy(bgr.GetPictureRow(y) + 3 * x, noise.GetPictureRow(y) + 4 * x, 3);
  for (double radius : {-2.5, -12.5, 7.0}) {
    LImgProSS ss;
    ss.SetRadius(radius, true);
    LProcessInterfaceVoid quiet;
    ASSERT_EQ(ss.ProcessImage(quiet, bgrOut, bgr), kLProcessCompleted);
    const std::string four = Filtered(noise, radius);
    for (int y = 0; y < 23; ++y)
      for (int x = 0; x < 37; ++x)
        ASSERT_EQ(std::memcmp(bgrOut.GetPictureRow(y) + 3 * x, four.data() + (y * 37 + x) * 4, 3), 0)
            << radius << " at " << x << ", " << y;
  }

  // A stop request before the first row.
  struct Stop : LProcessInterfaceVoid {
    bool IsToStop() override { return true; }
  } stop;
  LImgProSS ss;
  ss.SetRadius(-4, true);
  LImageBuffer stopped(noise.GetFormat());
  EXPECT_EQ(ss.ProcessImage(stop, stopped, noise), kLProcessStopped);
  LImageBuffer other(LImageFormat(LPF_B8G8R8A8, 36, 23));
  LProcessInterfaceVoid process;
  EXPECT_EQ(ss.ProcessImage(process, other, noise), kLProcessFailed);
}

// The box cascade written again in numpy: radii and weights from the radius, each line
// by its window sums, clipped windows weighted up, rows then columns, the mix below 6.
const char kCascade[] = R"(
def boxes(radius):
    R = abs(radius); sigma = R / 3; n = 50
    while True:
        q = R ** (1.0 / n); r = [0] * n; r[n - 1] = math.ceil(R); v = R; again = False
        for k in range(n - 2, -1, -1):
            v /= q; r[k] = math.ceil(abs(v))
            again = again or r[k] == r[k + 1]
        if not again or n == 1: break
        n -= 1
    g = lambda x: math.exp(-x * x / (2 * sigma * sigma)) / (sigma * 2.5066282746310002)
    a = [(g(0) / 2 + sum(g(j) for j in range(1, r[0] + 1))) / (r[0] + 0.5)]
    for k in range(1, n):
        a.append(sum(g(j) for j in range(r[k - 1] + 1, r[k] + 1)) / (r[k] - r[k - 1]))
    l = [int((a[k] - (a[k + 1] if k < n - 1 else 0)) / a[0] * 65535 + 0.5) for k in range(n)]
    if sum(l) > 65535:
        big = max(range(n), key=lambda k: (l[k], k)); l[big] -= sum(l) - 65535
    w = [l[k] // (2 * r[k] + 1) for k in range(n)]
    w[0] += (65536 - sum(w[k] * (2 * r[k] + 1) for k in range(n))) // (2 * r[0] + 1)
    return r, w

def lines(a, r, w, sharpen):   # a: lines x count x 4
    count = a.shape[1]
    P = np.concatenate([np.zeros((a.shape[0], 1, 4), np.int64), np.cumsum(a, axis=1)], axis=1)
    x = np.arange(count); acc = np.zeros(a.shape, np.int64); total = np.zeros(count, np.int64)
    for rk, wk in zip(r, w):
        lo = np.maximum(0, x - rk); hi = np.minimum(count - 1, x + rk); m = hi - lo + 1
        W = np.where(m == 2 * rk + 1, wk, (2 * rk + 1) * wk // m)
        acc += W[None, :, None] * (P[:, hi + 1, :] - P[:, lo, :])
        total += W * m
    cut = (x < r[-1]) | (x > count - 1 - r[-1])
    f = np.where(cut[None, :, None], (acc + (total // 2)[None, :, None]) // total[None, :, None], (acc + 32768) >> 16)
    return np.clip(2 * a - f, 0, 255) if sharpen else f

def cascade(radius):
    r, w = boxes(radius)
    m = 257 if abs(radius) >= 6 else int(abs(radius) * 256 / 6 + 0.5)
    mix = lambda s, f: f if m > 256 else s + (((f - s) * m) >> 8)
    s = img.astype(np.int64)
    s = mix(s, lines(s, r, w, radius > 0))
    t = s.transpose(1, 0, 2)
    t = mix(t, lines(t, r, w, radius > 0))
    return t.transpose(1, 0, 2)
)";

TEST(SmoothSharpen, EqualsANumpyReferenceOfTheBoxCascade) {
  // 67 rows: shorter than the widest box of radius 50 in the columns.
  const LImageBuffer noise = Random(211, 67, 9);
  for (double radius : {-1.0, -3.0, -12.5, -50.0, 3.0, 12.5}) {
    const std::string ours = Filtered(noise, radius);
    const std::string theirs =
        effecttest::PythonReference(std::string(kCascade) + "out = cascade(" + std::to_string(radius) + ")", noise);
    EXPECT_TRUE(ours == theirs) << radius << ": " << FirstDifference(ours, theirs, 211);
  }
}

}  // namespace
