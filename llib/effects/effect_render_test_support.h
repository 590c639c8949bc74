// What the tests of the rendering effects share: a test-pattern frame made by ffmpeg
// (testsrc2, BGRA, its alpha varied over the picture), frames of such a picture as a
// source, and references computed by a Python program over the same bytes (numpy, or
// an ffmpeg filter) and read back as bytes.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "llib/graphics/image_buffer.h"
#include "llib/graphics/pixel_classes.h"
#include "llib/media/video_stage_test_support.h"
#include "testsupport/test_support.h"

namespace effecttest {

using qmtest::ReadFile;
using qmtest::RequirePythonModule;
using qmtest::RequireTool;
using qmtest::RunTool;
using qmtest::TestRoot;
using qmtest::ToolResult;

inline std::string Bytes(const LImageBuffer& image) {
  std::string bytes;
  for (int y = 0; y < image.GetHeight(); ++y)
    bytes.append(reinterpret_cast<const char*>(image.GetPictureRow(y)), size_t(image.GetWidth()) * 4);
  return bytes;
}

inline LImageBuffer FromBytes(const std::string& bytes, int width, int height) {
  LImageBuffer image(LImageFormat(LPF_B8G8R8A8, width, height));
  if (bytes.size() != size_t(width) * height * 4) return LImageBuffer();
  for (int y = 0; y < height; ++y)
    std::memcpy(image.GetPictureRow(y), bytes.data() + size_t(y) * width * 4, size_t(width) * 4);
  return image;
}

// testsrc2 at frame `frame` with alpha (x + 3y) mod 256, so every alpha occurs.
inline LImageBuffer TestPattern(int width, int height, int frame = 0) {
  if (!RequireTool("ffmpeg")) return LImageBuffer();
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  ToolResult r = RunTool({"ffmpeg", "-v", "error", "-f", "lavfi", "-i", "testsrc2=size=" + size + ":rate=25",
                          "-vf", "select=eq(n\\," + std::to_string(frame) + ")", "-frames:v", "1", "-f",
                          "rawvideo", "-pix_fmt", "bgra", "-"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  LImageBuffer image = FromBytes(r.out, width, height);
  if (!image.IsValid()) return image;
  for (int y = 0; y < height; ++y) {
    LPFB8G8R8A8* p = image.GetPictureRowAs<LPFB8G8R8A8>(y);
    for (int x = 0; x < width; ++x) p[x].a = uint8_t((x + 3 * y) & 255);
  }
  return image;
}

// Runs the Python script with the image's bytes on its standard input, the names W and
// H and the numpy array `img` (H x W x 4, uint8) defined before it; the script leaves
// its result in `out` (the same shape), whose bytes come back.
inline std::string PythonReference(const std::string& script, const LImageBuffer& image) {
  if (!RequirePythonModule("numpy", "python3-numpy")) return "";
  const std::string path = TestRoot() + "/reference.bin";
  const std::string program =
      "import sys, math\nimport numpy as np\n"
      "W, H = " + std::to_string(image.GetWidth()) + ", " + std::to_string(image.GetHeight()) +
      "\nimg = np.frombuffer(sys.stdin.buffer.read(), dtype=np.uint8).reshape(H, W, 4).copy()\n" + script +
      "\nopen('" + path + "', 'wb').write(np.ascontiguousarray(out, dtype=np.uint8).tobytes())\n";
  qmtest::PythonLines(program, Bytes(image));
  return ReadFile(path);
}

// The first pixel where two byte pictures differ, for the failure message.
inline std::string FirstDifference(const std::string& a, const std::string& b, int width) {
  if (a.size() != b.size()) return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) {
      const size_t pixel = i / 4;
      return "pixel (" + std::to_string(pixel % width) + ", " + std::to_string(pixel / width) + ") byte " +
             std::to_string(i % 4) + ": " + std::to_string(uint8_t(a[i])) + " against " +
             std::to_string(uint8_t(b[i]));
    }
  return "none";
}

inline double Psnr(const std::string& a, const std::string& b, bool withAlpha = false) {
  double sum = 0;
  size_t count = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (!withAlpha && i % 4 == 3) continue;
    const double d = double(uint8_t(a[i])) - double(uint8_t(b[i]));
    sum += d * d;
    ++count;
  }
  if (count == 0 || a.size() != b.size()) return 0;
  if (sum == 0) return 1000;
  return 10 * std::log10(255.0 * 255.0 / (sum / count));
}

// An ffmpeg video filter over the picture's bytes (bgra in, bgra out).
inline std::string FfmpegFiltered(const LImageBuffer& image, const std::string& filter) {
  const std::string size = std::to_string(image.GetWidth()) + "x" + std::to_string(image.GetHeight());
  ToolResult r = RunTool({"ffmpeg", "-v", "error", "-f", "rawvideo", "-pix_fmt", "bgra", "-s", size, "-i", "-",
                          "-vf", filter, "-f", "rawvideo", "-pix_fmt", "bgra", "-"},
                         Bytes(image));
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return r.out;
}

// The box cascade of LImgProSS written again in numpy: radii and weights from the radius, each line
// by its window sums, clipped windows weighted up, rows then columns, the mix below 6.
// cascade(radius) filters the global `img`.
inline constexpr char kCascade[] = R"(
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

}  // namespace effecttest
