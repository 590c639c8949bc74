/*
 * Walks a rectangle of pixels by adding precomputed byte steps to an offset. A constructor first
 * has StoredRectangle check the rectangle and turn it into stored-row terms, then Init looks up
 * the order and sets the steps, the start address and the reader. From there Read and Write call
 * through function pointers at the current offset, and Advance moves it. An iterator whose
 * rectangle is refused keeps a total of 0 and its default reader and writer, which touch no
 * memory.
 */
#include "llib/graphics/image_iterator.h"

#include <array>
#include <cstring>

namespace {

// One traversal order as signs and flags, from which Init builds byte steps once the pixel size
// and stride are known. With columns set, a line is a column: the pixel step becomes a stride and
// the line step a pixel.
struct Order {
  int32_t code;
  int32_t alias;
  int32_t mirror;  // the same order on a bottom-up image's stored rows
  int pixelSign;   // the pixel step is +-b (rows) or +-s (columns)
  int lineSign;
  bool columns;
  bool startLastRow;
  bool startLastColumn;
};

// Init falls back on the first entry for an unknown code, so left to right, top to bottom must
// stay first.
constexpr Order kOrders[] = {
    {kTraverse_lrtb, kTraverse_tltr, kTraverse_blbr, 1, 1, false, false, false},
    {kTraverse_lrbt, kTraverse_blbr, kTraverse_tltr, 1, -1, false, true, false},
    {kTraverse_rltb, kTraverse_trtl, kTraverse_brbl, -1, 1, false, false, true},
    {kTraverse_rlbt, kTraverse_brbl, kTraverse_trtl, -1, -1, false, true, true},
    {kTraverse_tblr, kTraverse_tlbl, kTraverse_bltl, 1, 1, true, false, false},
    {kTraverse_btlr, kTraverse_bltl, kTraverse_tlbl, -1, 1, true, true, false},
    {kTraverse_tbrl, kTraverse_trbr, kTraverse_brtr, 1, -1, true, false, true},
    {kTraverse_btrl, kTraverse_brtr, kTraverse_trbr, -1, -1, true, true, true},
};

const Order* FindOrder(int32_t code) {
  for (const Order& order : kOrders)
    if (order.code == code || order.alias == code) return &order;
  return nullptr;
}

// Nearest 8-bit value of a 5- or 6-bit channel: v x 255 / 31 (or 63), rounded.
template <int kBits>
constexpr std::array<uint8_t, 1 << kBits> WidenTable() {
  std::array<uint8_t, 1 << kBits> table{};
  constexpr int max = (1 << kBits) - 1;
  // Doubling both sides adds the half before the division without fractions: for 5 bits, v = 3
  // gives (1530 + 31) / 62 = 25.
  for (int v = 0; v <= max; ++v) table[v] = uint8_t((v * 255 * 2 + max) / (2 * max));
  return table;
}
constexpr auto kWiden5 = WidenTable<5>();
constexpr auto kWiden6 = WidenTable<6>();

// Copies the bytes because a pixel address need not be aligned for a 16-bit load; the word is in
// the machine's byte order.
uint16_t LoadWord(const unsigned char* p) {
  uint16_t w;
  std::memcpy(&w, p, 2);
  return w;
}
void StoreWord(unsigned char* p, uint16_t w) { std::memcpy(p, &w, 2); }

// Keeps the top five bits of each colour and sets the top bit from alpha 128 upwards: blue 255
// with alpha 128 packs to 0x801F, with alpha 127 to 0x001F.
uint16_t Pack555(const LPixelColour& c) {
  return uint16_t((c.red >> 3) << 10 | (c.green >> 3) << 5 | c.blue >> 3 | (c.alpha >= 128 ? 0x8000 : 0));
}

LImageConstIterator::Reader ReaderFor(int32_t pf) {
  switch (pf) {
    case LPF_B8G8R8A8: return &ReadB8G8R8A8;
    case LPF_B8G8R8: return &ReadB8G8R8;
    case LPF_B5G6R5: return &ReadB5G6R5;
    case LPF_B5G5R5A1: return &ReadB5G5R5A1;
    case LPF_B5G5R5X1: return &ReadB5G5R5X1;
    case LPF_R8G8B8A8: return &ReadR8G8B8A8;
    case LPF_I8: return &ReadI8;
    default: return &ReadInvalid;
  }
}

LImageIterator::Writer WriterFor(int32_t pf) {
  switch (pf) {
    case LPF_B8G8R8A8: return &WriteB8G8R8A8;
    case LPF_B8G8R8: return &WriteB8G8R8;
    case LPF_B5G6R5: return &WriteB5G6R5;
    case LPF_B5G5R5A1: return &WriteB5G5R5A1;
    case LPF_B5G5R5X1: return &WriteB5G5R5X1;
    case LPF_R8G8B8A8: return &WriteR8G8B8A8;
    case LPF_I8: return &WriteI8;
    default: return &WriteInvalid;
  }
}

// Below this size, a row number times the stride fits the int arithmetic used for start addresses
// and offsets.
constexpr uint64_t kMaxIteratedBytes = 0x7FFFFFFFu;

}  // namespace

// Changes y and code only once the checks have passed. They come back in terms of stored rows, so
// the caller must use the returned values and not its own.
bool LImageConstIterator::StoredRectangle(const LImageBuffer& image, int& x, int& y, int width, int height, int& code) {
  if (!image.IsValid() || image.GetFormat().CalculateBufferSize64() >= kMaxIteratedBytes) return false;
  if (width < 1 || height < 1 || x < 0 || y < 0) return false;
  // Added in 64 bits, so that a large x plus width cannot overflow and appear to fit.
  if (int64_t(x) + width > image.GetWidth() || int64_t(y) + height > image.GetHeight()) return false;
  if (image.IsBottomUp()) {
    // The picture's top row is the last one stored: in an image 2 rows high, y = 0 with height 1
    // becomes 1. The mirrored order then walks the stored rows backwards, which keeps the walk in
    // picture terms.
    y = image.GetHeight() - (y + height);
    const Order* order = FindOrder(code);
    code = order ? order->mirror : kTraverse_tltr;
  }
  return true;
}

LImageConstIterator::LImageConstIterator(const LImageBuffer& image, int x, int y, int width, int height, int code) {
  if (!StoredRectangle(image, x, y, width, height, code)) return;
  const int b = LPixelFormatBytesPerPixel(image.GetPixelFormat());
  const int stride = int(image.GetRowStride());
  Init(image.GetData() + y * stride + x * b, image.GetPixelFormat(), stride, width, height, code);
}

LImageConstIterator::LImageConstIterator(const LImageBuffer& image, int code)
    : LImageConstIterator(image, 0, 0, image.GetWidth(), image.GetHeight(), code) {}

// Makes no range checks of its own; the constructor calls it only after StoredRectangle has
// accepted the rectangle.
void LImageConstIterator::Init(const unsigned char* address, int32_t pf, int stride, int width, int height, int code) {
  const Order* order = FindOrder(code);
  if (!order) order = &kOrders[0];
  const int b = LPixelFormatBytesPerPixel(pf);
  total = width * height;
  perLine = order->columns ? height : width;
  pixelStep = order->pixelSign * (order->columns ? stride : b);
  lineStep = order->lineSign * (order->columns ? b : stride);
  // Undoes a full line of pixel steps and moves on one line. For 3 x 2 one-byte pixels with stride
  // 4, rows give 4 - 3 = 1, so offsets run 0, 1, 2, 4; columns give 1 - 2 x 4 = -7, so they run 0,
  // 4, 1.
  lineWrap = lineStep - perLine * pixelStep;
  // Starts in the corner the order begins at: in that 3 x 2 example the bottom right pixel is at 4
  // + 2 = 6.
  int start = (order->startLastRow ? (height - 1) * stride : 0) + (order->startLastColumn ? (width - 1) * b : 0);
  base = address + start;
  index = offset = position = 0;
  reader = ReaderFor(pf);
}

// Returns fewer than n when the walk ends first, and 0 when n is not positive.
int LImageConstIterator::Get(LPixelColour* out, int n) {
  int count = 0;
  while (count < n && IsValid()) {
    out[count++] = Read();
    Advance();
  }
  return count;
}

LImageIterator::LImageIterator(LImageBuffer& image, int x, int y, int width, int height, int code)
    : LImageConstIterator(image, x, y, width, height, code) {
  SetWriter(image);
}

LImageIterator::LImageIterator(LImageBuffer& image, int code) : LImageConstIterator(image, code) { SetWriter(image); }

void LImageIterator::SetWriter(LImageBuffer& image) {
  // An empty iterator keeps WriteInvalid and a null write base, so writing through it does
  // nothing.
  if (total == 0) return;
  writer = WriterFor(image.GetPixelFormat());
  // The read base lies inside this image, which the caller may write.
  writeBase = const_cast<unsigned char*>(base);
}

LPixelColour ReadB8G8R8A8(const LImageConstIterator& it) {
  const unsigned char* p = it.GetPixelAddress();
  return LPixelColour(p[0], p[1], p[2], p[3]);
}

LPixelColour ReadB8G8R8(const LImageConstIterator& it) {
  const unsigned char* p = it.GetPixelAddress();
  return LPixelColour(p[0], p[1], p[2], 255);
}

// Red is stored first here, so bytes 0 and 2 swap to suit the constructor's blue, green, red,
// alpha order.
LPixelColour ReadR8G8B8A8(const LImageConstIterator& it) {
  const unsigned char* p = it.GetPixelAddress();
  return LPixelColour(p[2], p[1], p[0], p[3]);
}

LPixelColour ReadB5G6R5(const LImageConstIterator& it) {
  uint16_t w = LoadWord(it.GetPixelAddress());
  return LPixelColour(kWiden5[w & 31], kWiden6[(w >> 5) & 63], kWiden5[w >> 11], 255);
}

LPixelColour ReadB5G5R5A1(const LImageConstIterator& it) {
  uint16_t w = LoadWord(it.GetPixelAddress());
  return LPixelColour(kWiden5[w & 31], kWiden5[(w >> 5) & 31], kWiden5[(w >> 10) & 31], (w & 0x8000) ? 255 : 0);
}

LPixelColour ReadB5G5R5X1(const LImageConstIterator& it) {
  LPixelColour c = ReadB5G5R5A1(it);
  // The top bit carries no alpha in this format, so whatever it holds reads as opaque.
  c.alpha = 255;
  return c;
}

// The index travels in the blue channel, unchanged; WriteI8 takes it back from there.
LPixelColour ReadI8(const LImageConstIterator& it) { return LPixelColour(*it.GetPixelAddress(), 0, 0, 0); }

LPixelColour ReadInvalid(const LImageConstIterator&) { return LPixelColour::FromValue(0xFFFF00FFu); }

void WriteB8G8R8A8(LImageIterator& it, const LPixelColour& c) {
  unsigned char* p = it.GetWritablePixelAddress();
  p[0] = c.blue;
  p[1] = c.green;
  p[2] = c.red;
  p[3] = c.alpha;
}

// Leaves alpha out: a fourth byte would land in the next pixel or the row padding.
void WriteB8G8R8(LImageIterator& it, const LPixelColour& c) {
  unsigned char* p = it.GetWritablePixelAddress();
  p[0] = c.blue;
  p[1] = c.green;
  p[2] = c.red;
}

void WriteR8G8B8A8(LImageIterator& it, const LPixelColour& c) {
  unsigned char* p = it.GetWritablePixelAddress();
  p[0] = c.red;
  p[1] = c.green;
  p[2] = c.blue;
  p[3] = c.alpha;
}

void WriteB5G6R5(LImageIterator& it, const LPixelColour& c) {
  // Low bits are dropped, not rounded: blue 7 becomes 0, green 255 becomes 63 and red 8 becomes 1,
  // giving 0x0FE0.
  StoreWord(it.GetWritablePixelAddress(), uint16_t((c.red >> 3) << 11 | (c.green >> 2) << 5 | c.blue >> 3));
}

void WriteB5G5R5A1(LImageIterator& it, const LPixelColour& c) { StoreWord(it.GetWritablePixelAddress(), Pack555(c)); }

void WriteB5G5R5X1(LImageIterator& it, const LPixelColour& c) { StoreWord(it.GetWritablePixelAddress(), Pack555(c)); }

void WriteI8(LImageIterator& it, const LPixelColour& c) { *it.GetWritablePixelAddress() = c.blue; }

void WriteInvalid(LImageIterator&, const LPixelColour&) {}
