/*
 * Draws the rings into a bitmap of one byte per pixel, run-length codes it as two interlaced
 * fields and appends a single control sequence. The unit runs in the order head, first field,
 * second field, control. The two numbers at its head are written last, once the lengths are known.
 * An empty vector is the sign of failure, for an empty picture as for a unit that grows too long.
 */
#include "llib/disc/dvd_menu_subpicture.h"

#include "llib/disc/dvd_menu_buttons.h"
#include "llib/media/dvd_sub_encoder.h"

namespace {

constexpr uint8_t kClear = 0, kRing = 1;

void Put16(uint8_t* at, unsigned value) {
  at[0] = uint8_t(value >> 8);
  at[1] = uint8_t(value);
}

}  // namespace

std::vector<uint8_t> LDVDMenuSubpictureUnit(const LDiscMenuPage& page) {
  // The height is rounded down to even, so that both fields get the same number of lines.
  const int width = page.picture.GetWidth(), height = page.picture.GetHeight() & ~1;
  if (width <= 0 || height <= 0) return {};
  std::vector<uint8_t> pixels(size_t(width) * size_t(height), kClear);
  for (const LDiscMenuButton& b : page.buttons) {
    const LDVDHighlightRect r = LDVDButtonHighlight(b, width, height);
    for (int y = r.y0; y <= r.y1 && y < height; ++y)
      for (int x = r.x0; x <= r.x1; ++x)
        if (x < r.x0 + kLDVDHighlightRing || x > r.x1 - kLDVDHighlightRing ||
            y < r.y0 + kLDVDHighlightRing || y > r.y1 - kLDVDHighlightRing)
          pixels[size_t(y) * size_t(width) + size_t(x)] = kRing;
  }
  // The pixel values are the 2-bit colours themselves: 0 background, 1 pattern.
  uint8_t colours[256] = {};
  for (int v = 0; v < 4; ++v) colours[v] = uint8_t(v);
  std::vector<uint8_t> unit(0x10000);
  uint8_t* const out = unit.data();
  // The 32 bytes kept free hold the control sequence, 24 bytes and perhaps a filler, and keep the
  // size within 16 bits.
  uint8_t* end = out + unit.size() - 32;
  uint8_t* at = out + 4;
  if (!LDVDSubEncoder::EncodeRLE(at, end, pixels.data(), 2 * width, width, height / 2, colours))
    return {};
  // The second field begins where the first stopped; its rows start one row down and, like the
  // first's, step by two.
  const unsigned bottom = unsigned(at - out);
  if (!LDVDSubEncoder::EncodeRLE(at, end, pixels.data() + width, 2 * width, width, height / 2,
                                 colours))
    return {};
  const unsigned c = unsigned(at - out);
  uint8_t* control = out + c;
  const unsigned x2 = unsigned(width - 1), y2 = unsigned(height - 1);
  Put16(control, 0);      // at once
  Put16(control + 2, c);  // the only sequence points to itself
  control[4] = 0x00;      // forced start: menus show their subpicture whatever the setting
  control[5] = 0x03;      // colours of emphasis 2, emphasis 1, pattern and background
  control[6] = uint8_t(kLDVDColourClear << 4 | kLDVDColourClear);
  control[7] = uint8_t(kLDVDColourSelected << 4 | kLDVDColourClear);
  control[8] = 0x04;  // every contrast 0: nothing shows outside the highlight
  control[9] = 0x00;
  control[10] = 0x00;
  control[11] = 0x05;  // the whole frame
  // Three bytes hold two 12-bit numbers, the first and last column: 0 and 719 (0x2CF) give 00 02
  // CF.
  control[12] = 0;
  control[13] = uint8_t(x2 >> 8 & 15);
  control[14] = uint8_t(x2);
  control[15] = 0;
  control[16] = uint8_t(y2 >> 8 & 15);
  control[17] = uint8_t(y2);
  control[18] = 0x06;
  Put16(control + 19, 4);
  Put16(control + 21, bottom);
  control[23] = 0xFF;
  unsigned size = c + 24;
  if (size & 1) control[24] = 0xFF, ++size;
  Put16(out, size);
  Put16(out + 2, c);
  unit.resize(size);
  return unit;
}
