/*
 * Turns a bitmap subtitle into a DVD subpicture unit. Encode leaves 4 bytes for the header, has
 * EncodeRLE append the even rows and then the odd rows, and puts the control sequence after them.
 * The header is written last, because the total size and the control offset are known only then.
 * NibbleWriter moves the caller's output pointer by reference, so each field starts where the one
 * before ended.
 */
#include "llib/media/dvd_sub_encoder.h"

namespace {

// Nibbles high first into a bounded buffer.
class NibbleWriter {
public:
  NibbleWriter(uint8_t*& out, uint8_t* end) : out_(out), end_(end) {}

  bool Put(unsigned value, int nibbles) {
    for (int i = nibbles - 1; i >= 0; --i)
      if (!PutNibble((value >> (4 * i)) & 15)) return false;
    return true;
  }
  // Rows end on a byte.
  bool Align() { return !half_ || PutNibble(0); }

private:
  bool PutNibble(unsigned nibble) {
    // The first nibble claims a byte and clears its low half; the pointer moves on only with the
    // second. The end is therefore checked once per byte, and Align must run before the pointer is
    // taken as the end of the data.
    if (!half_) {
      if (out_ >= end_) return false;
      *out_ = uint8_t(nibble << 4);
      half_ = true;
    } else {
      *out_++ |= uint8_t(nibble);
      half_ = false;
    }
    return true;
  }

  uint8_t*& out_;
  uint8_t* end_;
  bool half_ = false;
};

void Put16(uint8_t* at, unsigned value) {
  at[0] = uint8_t(value >> 8);
  at[1] = uint8_t(value);
}

}  // namespace

bool LDVDSubEncoder::EncodeRLE(uint8_t*& out, uint8_t* end, const uint8_t* pixels, int pitch,
                               int width, int rows, const uint8_t (&colours)[256]) {
  NibbleWriter writer(out, end);
  for (int y = 0; y < rows; ++y) {
    const uint8_t* row = pixels + int64_t(y) * pitch;
    for (int x = 0; x < width;) {
      unsigned colour = colours[row[x]] & 3;
      int length = 1;
      while (x + length < width && (colours[row[x + length]] & 3) == colour) ++length;
      bool ok;
      // The value is length * 4 + colour, and its size tells the reader how many nibbles to take:
      // 3 pixels of colour 2 give E, 4 give 12, 16 give 042 and 64 give 0102.
      if (length < 4) {
        ok = writer.Put(unsigned(length) << 2 | colour, 1);
      } else if (length < 16) {
        ok = writer.Put(unsigned(length) << 2 | colour, 2);
      } else if (length < 64) {
        ok = writer.Put(unsigned(length) << 2 | colour, 3);
      } else if (x + length == width) {
        ok = writer.Put(colour, 4);  // to the end of the row
      } else {
        // 255 is the longest run a code holds. A run of 300 inside a row becomes 255 and then, on
        // the next pass, 45.
        if (length > 255) length = 255;
        ok = writer.Put(unsigned(length) << 2 | colour, 4);
      }
      if (!ok) return false;
      x += length;
    }
    if (!writer.Align()) return false;
  }
  return true;
}

int LDVDSubEncoder::Encode(uint8_t* out, int capacity, const AVSubtitle* subtitle) {
  if (!out || capacity < 0 || !subtitle || subtitle->num_rects != 1 || !subtitle->rects ||
      !subtitle->rects[0])
    return -1;
  const AVSubtitleRect& rect = *subtitle->rects[0];
  const int w = rect.w, h = rect.h;
  if (w <= 0 || h <= 0 || !rect.data[0]) return -1;
  // Rows lie linesize apart (the clip bitmaps have none of their own padding, so that
  // is their width).
  const int line = rect.linesize[0] != 0 ? rect.linesize[0] : w;

  uint8_t colours[256];
  for (int v = 0; v < 256; ++v) colours[v] = uint8_t(v <= 3 ? 3 - v : 0);

  uint8_t* end = out + capacity;
  if (capacity < 4) return -1;
  uint8_t* at = out + 4;
  if (!EncodeRLE(at, end, rect.data[0], 2 * line, w, h / 2, colours)) return -1;
  const int bottom = int(at - out);
  if (!EncodeRLE(at, end, rect.data[0] + line, 2 * line, w, h / 2, colours)) return -1;
  const int c = int(at - out);

  int size = c + 24;
  // An odd size is rounded up to even, and the extra byte is filled with 0xFF below. Size and
  // offsets are stored in 16 bits, hence the 0xFFFF limit.
  if (size & 1) ++size;
  if (size > capacity || size > 0xFFFF) return -1;
  // The last column and row are inclusive. Each pair of 12-bit values shares three bytes: x = 8
  // and w = 720 give 008 and 2D7, stored as 00 82 D7.
  const unsigned x1 = unsigned(rect.x), x2 = unsigned(rect.x + w - 1);
  const unsigned y1 = unsigned(rect.y), y2 = unsigned(rect.y + h - 1);
  uint8_t* control = out + c;
  Put16(control, 0);                // delay
  Put16(control + 2, unsigned(c));  // the last sequence points to itself
  control[4] = 0x00;                // forced start of display
  control[5] = 0x03;                // colours: all palette entry 0
  control[6] = 0x00;
  control[7] = 0x00;
  control[8] = 0x04;  // contrast: all 0
  control[9] = 0x00;
  control[10] = 0x00;
  control[11] = 0x05;  // display area
  control[12] = uint8_t(x1 >> 4);
  control[13] = uint8_t((x1 & 15) << 4 | (x2 >> 8 & 15));
  control[14] = uint8_t(x2);
  control[15] = uint8_t(y1 >> 4);
  control[16] = uint8_t((y1 & 15) << 4 | (y2 >> 8 & 15));
  control[17] = uint8_t(y2);
  control[18] = 0x06;  // field data offsets
  Put16(control + 19, 4);
  Put16(control + 21, unsigned(bottom));
  control[23] = 0xFF;
  if (size > c + 24) control[24] = 0xFF;
  Put16(out, unsigned(size));
  Put16(out + 2, unsigned(c));
  return size;
}
