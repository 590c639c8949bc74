// LSoftwareRaster: the frame an offscreen painter draws on the processor when OpenGL cannot
// paint. It takes what the GL wrapper would hand OpenGL's fixed-function pipeline (one
// projection matrix, triangles whose colour modulates a linearly filtered texture clamped to
// its edges, the depth test "less or equal", blending by (one, one minus source alpha) or
// (source alpha, one minus source alpha)) and keeps OpenGL's conventions, so that the same
// calls give the same picture: clipping at the near and far planes, window y up from row 0,
// pixel centres at halves, each pixel of a shared edge drawn once, perspective-correct
// texture coordinates and colours, depth linear in the window. Its state stays from frame
// to frame, as a context's does. Each draw runs in bands of rows on the shared work pool;
// every band draws every triangle in order, so the picture is that of one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "llib/gen/matrix.h"
#include "llib/graphics/image_buffer.h"

// BGRA pixels: the row of t = 0 and the bytes from one row to the next (negative for
// rows stored bottom up).
struct LSoftwareTexture {
  const uint8_t* rows = nullptr;
  ptrdiff_t stride = 0;
  int width = 0, height = 0;
};

class LSoftwareRaster {
public:
  enum class Blend { kOneMinusSourceAlpha, kSourceAlpha };

  // A frame of the size with a new context's state: the depth test on, no blending or
  // texturing, white, the clear colour opaque black; false (and no frame) when the size is
  // not positive or the memory is not there.
  bool Resize(int width, int height);
  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }

  void SetTexturing(bool on) { texturing_ = on; }
  void SetBlending(bool on) { blending_ = on; }
  // kOneMinusSourceAlpha: (one, one minus source alpha), for premultiplied pictures.
  void SetBlendFunction(Blend function) { blend_ = function; }
  void SetDepthTest(bool on) { depthTest_ = on; }
  void SetClearColour(float red, float green, float blue, float alpha);
  void SetClearDepth(double depth);
  void Clear(bool colour, bool depth);
  // Row vectors, as OpenGL takes a matrix (llib/gen/matrix.h): clip = (x, y, z, 1) x M.
  void SetMatrix(const LMatrix<float>& matrix) { matrix_ = matrix; }
  void SetColour(float red, float green, float blue, float alpha);
  // Null: none; used while texturing is on. The pixels must stay until the draws are done.
  void BindTexture(const LSoftwareTexture* texture) { texture_ = texture; }

  // count / 3 triangles from arrays of count vertices: two texture, three position and,
  // unless null (the current colour), four colour values each.
  void DrawTriangles(const float* texture, const float* positions, const float* colours, size_t count);

  // Row r of the frame (window y from r to r + 1) into picture row r of a BGRA
  // destination of the frame's size, as OpenGL reads the rows back; false for any other.
  bool ReadInto(LImageBuffer& destination);
  // The B, G, R, A bytes of a pixel, for tests.
  const uint8_t* GetPixel(int x, int y);

  // What one triangle keeps between its setup and its pixels.
  struct Triangle;

private:
  void ApplyPendingClears(int fromRow, int toRow);
  void ApplyPendingClears() { ApplyPendingClears(0, height_); }
  void DrawRows(const std::vector<Triangle>& triangles, int fromRow, int toRow);

  int width_ = 0, height_ = 0;
  std::vector<uint32_t> colour_;
  std::vector<float> depth_;
  bool texturing_ = false, blending_ = false, depthTest_ = true;
  Blend blend_ = Blend::kOneMinusSourceAlpha;
  uint32_t clearColour_ = 0xFF000000u;
  float clearDepth_ = 1.0f;
  // Clears wait for the next draw or read, which do them band by band with their work.
  bool colourClearPending_ = false, depthClearPending_ = false;
  uint32_t pendingColour_ = 0;
  float pendingDepth_ = 1.0f;
  LMatrix<float> matrix_;
  float current_[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  const LSoftwareTexture* texture_ = nullptr;
};
