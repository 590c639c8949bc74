// Pixel iterators: walk a rectangle of an image pixel by pixel in one of
// eight orders (rows or columns, either direction), reading and writing each
// pixel as an LPixelColour through a reader and writer chosen once by the
// pixel format. Orders are in picture terms, also for bottom-up images.
#pragma once

#include <cstdint>

#include "llib/graphics/image_buffer.h"
#include "llib/graphics/pixel_colour.h"

// A traversal code: four letters packed with the first in the top byte.
constexpr int32_t LImageTraversal(const char (&code)[5]) {
  return int32_t(uint32_t(uint8_t(code[0])) << 24 | uint32_t(uint8_t(code[1])) << 16 | uint32_t(uint8_t(code[2])) << 8 |
                 uint32_t(uint8_t(code[3])));
}

// Each order has a direction code and a corner code that mean the same.
constexpr int32_t kTraverse_lrtb = LImageTraversal("lrtb"), kTraverse_tltr = LImageTraversal("tltr");
constexpr int32_t kTraverse_lrbt = LImageTraversal("lrbt"), kTraverse_blbr = LImageTraversal("blbr");
constexpr int32_t kTraverse_rltb = LImageTraversal("rltb"), kTraverse_trtl = LImageTraversal("trtl");
constexpr int32_t kTraverse_rlbt = LImageTraversal("rlbt"), kTraverse_brbl = LImageTraversal("brbl");
constexpr int32_t kTraverse_tblr = LImageTraversal("tblr"), kTraverse_tlbl = LImageTraversal("tlbl");
constexpr int32_t kTraverse_btlr = LImageTraversal("btlr"), kTraverse_bltl = LImageTraversal("bltl");
constexpr int32_t kTraverse_tbrl = LImageTraversal("tbrl"), kTraverse_trbr = LImageTraversal("trbr");
constexpr int32_t kTraverse_btrl = LImageTraversal("btrl"), kTraverse_brtr = LImageTraversal("brtr");

class LImageConstIterator;
class LImageIterator;
// Opaque magenta, the colour of a format without a reader; the writer of
// such a format writes nothing.
LPixelColour ReadInvalid(const LImageConstIterator& it);
void WriteInvalid(LImageIterator& it, const LPixelColour& colour);

class LImageConstIterator {
public:
  using Reader = LPixelColour (*)(const LImageConstIterator&);

  LImageConstIterator() = default;
  // Over a rectangle; empty when the image is not valid, has 2^31 - 1 bytes
  // or more, or the rectangle does not lie inside it.
  LImageConstIterator(const LImageBuffer& image, int x, int y, int width, int height, int code);
  LImageConstIterator(const LImageBuffer& image, int code);

  // address: the rectangle's first stored pixel.
  void Init(const unsigned char* address, int32_t pf, int stride, int width, int height, int code);

  bool IsValid() const { return index >= 0 && index < total; }
  LPixelColour Read() const { return reader(*this); }
  // Reads up to n colours onwards, advancing after each; how many it read.
  int Get(LPixelColour* out, int n);
  void Advance() {
    if (index >= total) return;
    ++index;
    offset += pixelStep;
    if (++position == perLine) {
      position = 0;
      offset += lineWrap;
    }
  }
  LImageConstIterator& operator++() {
    Advance();
    return *this;
  }

  int GetTotal() const { return total; }
  int GetIndex() const { return index; }
  const unsigned char* GetPixelAddress() const { return base + offset; }

protected:
  // Steps 1 to 3 of construction: the rectangle in stored terms, or false.
  static bool StoredRectangle(const LImageBuffer& image, int& x, int& y, int width, int height, int& code);

  int total = 0;
  int perLine = 0;
  int lineWrap = 0;
  int pixelStep = 0;
  int lineStep = 0;
  int index = 0;
  int offset = 0;
  int position = 0;
  Reader reader = &ReadInvalid;
  const unsigned char* base = nullptr;
};

class LImageIterator : public LImageConstIterator {
public:
  using Writer = void (*)(LImageIterator&, const LPixelColour&);

  LImageIterator() = default;
  LImageIterator(LImageBuffer& image, int x, int y, int width, int height, int code);
  LImageIterator(LImageBuffer& image, int code);

  void Write(const LPixelColour& colour) { writer(*this, colour); }
  unsigned char* GetWritablePixelAddress() const { return writeBase + offset; }

private:
  void SetWriter(LImageBuffer& image);

  Writer writer = &WriteInvalid;
  unsigned char* writeBase = nullptr;
};

LPixelColour ReadB8G8R8A8(const LImageConstIterator& it);
LPixelColour ReadB8G8R8(const LImageConstIterator& it);
LPixelColour ReadB5G6R5(const LImageConstIterator& it);
LPixelColour ReadB5G5R5A1(const LImageConstIterator& it);
LPixelColour ReadB5G5R5X1(const LImageConstIterator& it);
LPixelColour ReadR8G8B8A8(const LImageConstIterator& it);
LPixelColour ReadI8(const LImageConstIterator& it);

void WriteB8G8R8A8(LImageIterator& it, const LPixelColour& colour);
void WriteB8G8R8(LImageIterator& it, const LPixelColour& colour);
void WriteB5G6R5(LImageIterator& it, const LPixelColour& colour);
void WriteB5G5R5A1(LImageIterator& it, const LPixelColour& colour);
void WriteB5G5R5X1(LImageIterator& it, const LPixelColour& colour);
void WriteR8G8B8A8(LImageIterator& it, const LPixelColour& colour);
void WriteI8(LImageIterator& it, const LPixelColour& colour);
