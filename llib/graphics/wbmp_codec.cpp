/*
 * Reads and writes bitmaps of one bit a pixel: a type, a fixed byte, width and height as integers
 * of seven bits a byte, then rows padded to whole bytes. Loading checks the header and the amount
 * of data before it takes memory for the image, then expands each bit to three equal bytes. Saving
 * first brings the picture to 24 bits, then decides black or white pixel by pixel. The code is
 * written for any stream type and instantiated at the end for the ones in use.
 */
#include "llib/graphics/wbmp_codec.h"

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "llib/gen/output_stream.h"
#include "llib/graphics/pixel_format_convert.h"
#include "llib/unix/file_stream.h"

namespace {

// 268435455, the largest value that fits in four groups of seven bits. It limits the writer only;
// the reader takes larger sides.
constexpr uint32_t kLargestSide = (1u << 28) - 1;

// Bytes left between the position and the end. A failed position or one past the end gives 0,
// because the unsigned subtraction would otherwise wrap to a huge number.
template <class S>
uint64_t Remaining(S& stream) {
  int64_t at = stream.Tell64();
  uint64_t size = stream.GetSize64();
  return at < 0 || uint64_t(at) > size ? 0 : size - uint64_t(at);
}

}  // namespace

// Collects seven bits from each byte, highest group first, until a byte has its top bit clear. 81
// 48 gives 1 * 128 + 72 = 200. value is left untouched on failure.
template <class S>
LProcessResult ReadMultiByteInteger(S& stream, uint32_t& value) {
  uint64_t result = 0;
  for (int count = 0; count < 5; ++count) {
    uint8_t byte = 0;
    if (!stream.ReadUInt8(byte)) return kLProcessFailed;
    result = (result << 7) | (byte & 0x7F);
    // Five bytes carry up to 35 bits, so the 64-bit result is tested after each one: 90 80 80 80
    // 00 reaches 2^32 and fails.
    if (result > UINT32_MAX) return kLProcessFailed;
    if (!(byte & 0x80)) {
      value = uint32_t(result);
      return kLProcessCompleted;
    }
  }
  return kLProcessFailed;
}

template <class S>
LProcessResult WriteMultiByteInteger(S& stream, uint32_t value) {
  if (value > kLargestSide) return kLProcessFailed;
  uint8_t bytes[4];
  int count = 0;
  // Leading zero groups are skipped, but the last group is always written, so 0 still takes one
  // byte. 128 has the groups 0, 0, 1, 0 and becomes 81 00.
  for (int shift = 21; shift >= 0; shift -= 7) {
    const uint8_t group = uint8_t((value >> shift) & 0x7F);
    if (count == 0 && group == 0 && shift > 0) continue;
    bytes[count++] = group;
  }
  for (int i = 0; i + 1 < count; ++i) bytes[i] |= 0x80;
  return stream.WriteBase(bytes, size_t(count)) == size_t(count) ? kLProcessCompleted : kLProcessFailed;
}

template <class S>
LProcessResult Process(LProcessInterface& process, LProcessWBMPLoad<S>& job) {
  process.SetStatusF(0, "Decoding %s image", "WBMP");
  S& stream = job.stream;
  uint32_t type = 1, width = 0, height = 0;
  uint8_t fixed = 1;
  if (ReadMultiByteInteger(stream, type) != kLProcessCompleted || type != 0) return kLProcessFailed;
  if (!stream.ReadUInt8(fixed) || fixed != 0) return kLProcessFailed;
  if (ReadMultiByteInteger(stream, width) != kLProcessCompleted ||
      ReadMultiByteInteger(stream, height) != kLProcessCompleted)
    return kLProcessFailed;
  if (width == 0 || height == 0 || width > uint32_t(INT32_MAX) || height > uint32_t(INT32_MAX)) return kLProcessFailed;
  // A width of 9 takes two bytes. With both sides within 31 bits the product below stays under
  // 2^59, so it cannot overflow.
  const size_t rowBytes = (size_t(width) + 7) / 8;
  // Rows are stored whole: a file too short for them fails before memory is taken.
  if (uint64_t(rowBytes) * height > Remaining(stream)) return kLProcessFailed;

  process.SetProgress(0);
  if (process.IsToStop()) return kLProcessStopped;
  job.image.AllocateNewBuffer(LImageFormat(LPF_B8G8R8, int32_t(width), int32_t(height)));
  if (!job.image.IsValid()) return kLProcessFailed;

  std::vector<uint8_t> row(rowBytes);
  double last = 0;
  for (uint32_t y = 0; y < height; ++y) {
    if (stream.ReadBase(row.data(), rowBytes) != rowBytes) return kLProcessFailed;
    uint8_t* out = job.image.GetPictureRow(int32_t(y));
    for (uint32_t x = 0; x < width; ++x, out += 3) {
      // The highest bit is the leftmost pixel and a set bit is white: x = 9 looks at bit 0x40 of
      // the second byte.
      const uint8_t v = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
      out[0] = out[1] = out[2] = v;
    }
    const double fraction = double(y + 1) / height;
    // Progress and stop requests are handled about once per hundredth of the picture; with 1000
    // rows that is every tenth row or so.
    if (fraction - last >= 0.01) {
      last = fraction;
      if (process.IsToStop()) return kLProcessStopped;
      process.SetProgress(fraction);
    }
  }
  job.bitsPerPixel = 2;
  return kLProcessCompleted;
}

// Never asks whether to stop, so it returns only 0 or 2.
template <class S>
LProcessResult Process(LProcessInterface& process, LProcessWBMPSave<S>& job) {
  process.SetStatusF(0, "Encoding %s image", "WBMP");
  S& stream = job.stream;
  const LImageBuffer* source = &job.image;
  if (!source->IsValid()) return kLProcessFailed;
  const uint32_t width = uint32_t(source->GetWidth()), height = uint32_t(source->GetHeight());
  if (width > kLargestSide || height > kLargestSide) return kLProcessFailed;
  LImageBuffer temporary;
  // The loop below steps three bytes a pixel, so other formats are converted first. temporary must
  // live as long as source points to it.
  if (source->GetPixelFormat() != LPF_B8G8R8) {
    temporary.AllocateNewBuffer(LImageFormat(LPF_B8G8R8, int32_t(width), int32_t(height)));
    if (!temporary.IsValid()) return kLProcessFailed;
    LConvertPixelFormat(temporary, *source);
    source = &temporary;
  }
  const uint8_t start[2] = {0, 0};
  if (stream.WriteBase(start, 2) != 2 || WriteMultiByteInteger(stream, width) != kLProcessCompleted ||
      WriteMultiByteInteger(stream, height) != kLProcessCompleted)
    return kLProcessFailed;

  // A generator of this save's own: the process-wide one is shared and reseeded elsewhere.
  std::minstd_rand random(1);
  const size_t rowBytes = (size_t(width) + 7) / 8;
  std::vector<uint8_t> row(rowBytes);
  // Counts pixels through the whole picture and is not reset for a new row, so the pattern carries
  // on from one row to the next.
  uint64_t n = 0;
  for (uint32_t y = 0; y < height; ++y) {
    std::memset(row.data(), 0, rowBytes);
    const uint8_t* in = source->GetPictureRow(int32_t(y));
    for (uint32_t x = 0; x < width; ++x, in += 3, ++n) {
      const double lightness = in[0] / 255.0 * 0.11 + in[1] / 255.0 * 0.59 + in[2] / 255.0 * 0.3;
      // Lies between 0.25 and 0.75. The number is drawn even for pixels that turn out plain black
      // or white; moving the draw would change all that follows it and so the saved file.
      const double threshold = (double(random() % 1000) / 999 - 0.5) * 0.5 + 0.5;
      bool white;
      if (lightness <= 0.1) {
        white = false;
      } else if (lightness >= 0.9) {
        white = true;
      } else {
        // g and h are the white and black lengths of a repeating pattern. Lightness 0.25 gives 1
        // and 3, so one pixel in four is white. The limits above keep both divisors away from 0.
        const double g = lightness < 0.5 ? 1 : lightness / (1 - lightness);
        const double h = lightness < 0.5 ? (1 - lightness) / lightness : 1;
        const double period = g + h;
        // The remainder of n by period, taken in floating point because the period is seldom a
        // whole number.
        const double m = double(n) - period * std::trunc(double(n) / period);
        // One random bit chooses between the regular pattern and the random threshold for this
        // pixel.
        white = (random() & 1) ? g > m : lightness > threshold;
      }
      if (white) row[x >> 3] |= uint8_t(0x80 >> (x & 7));
    }
    if (stream.WriteBase(row.data(), rowBytes) != rowBytes) return kLProcessFailed;
  }
  return kLProcessCompleted;
}

// The templates are defined in this source file, so a new stream type needs its own lines here or
// its users will not link.
template struct LProcessWBMPLoad<LInputStreamBuffer>;
template struct LProcessWBMPLoad<LInputStreamFile>;
template LProcessResult Process(LProcessInterface&, LProcessWBMPLoad<LInputStreamBuffer>&);
template LProcessResult Process(LProcessInterface&, LProcessWBMPLoad<LInputStreamFile>&);
template LProcessResult ReadMultiByteInteger(LInputStreamBuffer&, uint32_t&);
template LProcessResult ReadMultiByteInteger(LInputStreamFile&, uint32_t&);
template struct LProcessWBMPSave<LOutputStreamFile>;
template struct LProcessWBMPSave<LOutputStreamAtomicFile>;
template struct LProcessWBMPSave<LOutputStreamByteArray>;
template LProcessResult Process(LProcessInterface&, LProcessWBMPSave<LOutputStreamFile>&);
template LProcessResult Process(LProcessInterface&, LProcessWBMPSave<LOutputStreamAtomicFile>&);
template LProcessResult Process(LProcessInterface&, LProcessWBMPSave<LOutputStreamByteArray>&);
template LProcessResult WriteMultiByteInteger(LOutputStreamFile&, uint32_t);
template LProcessResult WriteMultiByteInteger(LOutputStreamAtomicFile&, uint32_t);
template LProcessResult WriteMultiByteInteger(LOutputStreamByteArray&, uint32_t);
