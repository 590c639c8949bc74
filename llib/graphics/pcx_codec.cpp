/*
 * Reads and writes PCX pictures through templates over the stream type. Loading checks the header
 * and the amount of data before it allocates the image, then draws values through one reader that
 * lasts for the whole picture, and finally replaces indices by palette colours where there is one
 * 8-bit plane. Saving converts to B8G8R8 if needed, writes a 128-byte header and then codes each
 * row as a red, a green and a blue line.
 */
#include "llib/graphics/pcx_codec.h"

#include <algorithm>
#include <cstring>

#include "llib/gen/output_stream.h"
#include "llib/graphics/pixel_format_convert.h"
#include "llib/unix/file_stream.h"
#include "platform/paint/image_file.h"

namespace {

constexpr uint8_t kPaletteMarker = 12;
// The count sits in the low six bits of a byte whose top two bits are set.
constexpr int kLongestRun = 63;

// A position that is negative or beyond the end counts as nothing left, so the unsigned
// subtraction cannot wrap.
template <class S>
uint64_t Remaining(S& stream) {
  int64_t at = stream.Tell64();
  uint64_t size = stream.GetSize64();
  return at < 0 || uint64_t(at) > size ? 0 : size - uint64_t(at);
}

// Values one at a time, raw or run-length coded; a run may go on across lines and rows.
template <class S>
class ValueReader {
public:
  ValueReader(S& stream, bool runLength) : stream_(stream), runLength_(runLength) {}
  // Returns false when the stream ends, also between a count byte and its value. In run-length
  // mode a byte from 0xC0 up is a count: 0xC5 0x01 yields 1 five times. The loop is there for
  // 0xC0, a run of none, whose value byte is read and dropped before the next byte is tried.
  bool Next(uint8_t& value) {
    while (pending_ == 0) {
      uint8_t byte = 0;
      if (!stream_.ReadUInt8(byte)) return false;
      if (!runLength_ || byte < 0xC0) {
        value = byte;
        return true;
      }
      if (!stream_.ReadUInt8(value_)) return false;
      pending_ = byte & 0x3F;
    }
    --pending_;
    value = value_;
    return true;
  }
  // True while part of a run has not been handed out yet.
  bool HasPending() const { return pending_ != 0; }

private:
  S& stream_;
  bool runLength_;
  uint8_t value_ = 0;
  int pending_ = 0;
};

int32_t PixelsPerMetre(uint16_t dotsPerInch) { return int32_t(dotsPerInch / 0.0254); }

// Truncates, so 2835 per metre (72.009) gives 72. Clamping comes before the cast because
// converting a negative or too large double to uint16_t is undefined.
uint16_t DotsPerInch(int32_t pixelsPerMetre) {
  return uint16_t(std::clamp(double(pixelsPerMetre) * 0.0254, 0.0, 65535.0));
}

}  // namespace

// Consumes exactly 128 bytes (4 + 12 + 49 + 1 + 2 + 60), which leaves the stream at the first byte
// of picture data. Only short reads fail here; the caller judges the values.
template <class S>
LProcessResult LProcessPCXLoad<S>::HeaderLoad(LCODEC_PCX_Header& header) {
  uint8_t start[4];
  if (stream.ReadBase(start, 4) != 4) return kLProcessFailed;
  header.manufacturer = start[0];
  header.version = start[1];
  header.encoding = start[2];
  header.bitsPerPixel = start[3];
  uint8_t skipped[60];
  if (!stream.ReadUInt16LE(header.xMinimum) || !stream.ReadUInt16LE(header.yMinimum) ||
      !stream.ReadUInt16LE(header.xMaximum) || !stream.ReadUInt16LE(header.yMaximum) ||
      !stream.ReadUInt16LE(header.xResolution) || !stream.ReadUInt16LE(header.yResolution) ||
      stream.ReadBase(skipped, 49) != 49 || !stream.ReadUInt8(header.planes) ||
      !stream.ReadUInt16LE(header.bytesPerLine) || stream.ReadBase(skipped, 60) != 60)
    return kLProcessFailed;
  return kLProcessCompleted;
}

// On failure or a stop the image may already be allocated and partly filled, so callers must go by
// the result.
template <class S>
LProcessResult Process(LProcessInterface& process, LProcessPCXLoad<S>& job) {
  process.SetStatusF(0, "Decoding %s image", "PCX");
  S& stream = job.stream;
  LCODEC_PCX_Header header;
  if (job.HeaderLoad(header) != kLProcessCompleted) return kLProcessFailed;
  if (header.version == 1 || header.version > 5) return kLProcessFailed;
  if (header.bitsPerPixel != 1 && header.bitsPerPixel != 8) return kLProcessFailed;
  if (header.planes != 1 && header.planes != 3) return kLProcessFailed;
  if (header.bitsPerPixel == 1 && header.planes != 1) return kLProcessFailed;
  if (header.xMaximum < header.xMinimum || header.yMaximum < header.yMinimum) return kLProcessFailed;
  // Both limits are inclusive: 3 to 8 is six pixels. The sum is done in 32 bits because 0 to 65535
  // gives 65536.
  const int32_t width = int32_t(header.xMaximum) - header.xMinimum + 1;
  const int32_t height = int32_t(header.yMaximum) - header.yMinimum + 1;
  const bool oneBit = header.bitsPerPixel == 1;
  // A line may be longer than the picture needs but not shorter: ten 1-bit pixels need 2 bytes.
  if (header.bytesPerLine < (oneBit ? (width + 7) / 8 : width)) return kLProcessFailed;

  // Data too short for the picture fails before memory is taken: a run-length pair gives
  // at most 63 values.
  const bool runLength = header.encoding != 0;
  // 64 bits are needed, as the largest header asks for about 12.9 thousand million values.
  const uint64_t values = uint64_t(height) * header.planes * header.bytesPerLine;
  const uint64_t available = Remaining(stream);
  LImageFormat format(LPF_B8G8R8, width, height);
  if (runLength ? values * 2 > available * kLongestRun : values > available) return kLProcessFailed;
  // Raw values must all be present in the stream, but coded ones can expand up to 31.5 times, so
  // their image size is also held to a limit based on the bytes available.
  if (runLength && format.CalculateBufferSize64() > platform::paint::ImageDecodeByteLimit(available))
    return kLProcessFailed;
  job.image.AllocateNewBuffer(format);
  if (!job.image.IsValid()) return kLProcessFailed;
  job.image.SetResolution(PixelsPerMetre(header.xResolution), PixelsPerMetre(header.yResolution));

  process.SetProgress(0);
  if (process.IsToStop()) return kLProcessStopped;
  // One reader serves all rows, because a run may continue into the next plane or row.
  ValueReader<S> reader(stream, runLength);
  double last = 0;
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* row = job.image.GetPictureRow(y);
    for (int plane = 0; plane < header.planes; ++plane) {
      // Planes are red, green, blue; B8G8R8 keeps red last.
      uint8_t* out = row + (2 - plane);
      // Goes over the stored line rather than the width: padding values have to be consumed too,
      // or the next line would start in the wrong place.
      for (int i = 0; i < header.bytesPerLine; ++i) {
        uint8_t value = 0;
        if (!reader.Next(value)) return kLProcessFailed;
        if (oneBit) {
          for (int bit = 0; bit < 8; ++bit) {
            const int x = i * 8 + bit;
            // Bits after the last pixel are padding; writing them would run past the row.
            if (x >= width) break;
            const uint8_t v = (value & (0x80 >> bit)) ? 255 : 0;
            row[x * 3] = row[x * 3 + 1] = row[x * 3 + 2] = v;
          }
        } else if (i < width) {
          out[i * 3] = value;
        }
      }
    }
    const double fraction = double(y + 1) / height;
    // Stop queries and progress reports come at steps of at least one percent, not at every row of
    // a tall picture.
    if (fraction - last >= 0.01) {
      last = fraction;
      if (process.IsToStop()) return kLProcessStopped;
      process.SetProgress(fraction);
    }
  }
  // The last run must end with the picture. Two pixels in three planes take six values, so a run
  // of eight leaves two over and fails.
  if (reader.HasPending()) return kLProcessFailed;

  if (!oneBit && header.planes == 1) {
    uint8_t marker = 0;
    if (!stream.ReadUInt8(marker) || marker != kPaletteMarker) return kLProcessFailed;
    uint8_t palette[768] = {};
    stream.ReadBase(palette, sizeof palette);  // bytes missing at the end count as 0
    for (int32_t y = 0; y < height; ++y) {
      uint8_t* p = job.image.GetPictureRow(y);
      for (int32_t x = 0; x < width; ++x, p += 3) {
        // Plane 0 was stored in the red byte, so p[2] holds the index until it is overwritten
        // below. Index 1 takes palette bytes 3 to 5, stored red first.
        const uint8_t* colour = palette + p[2] * 3;
        p[0] = colour[2];
        p[1] = colour[1];
        p[2] = colour[0];
      }
    }
  }
  job.bitsPerPixel = header.planes * header.bitsPerPixel;
  return kLProcessCompleted;
}

// The capacity is only a starting size, since EncodeRun enlarges the buffer when two more bytes
// might not fit.
void LPCXRLEEncoder::Init(size_t capacity) {
  bytes.assign(capacity, 0);
  used = 0;
  valueCount = 0;
  runLength = 0;
}

// A run is closed as soon as it reaches 63, so 100 equal values become runs of 63 and 37. A
// differing value first closes the open run.
void LPCXRLEEncoder::AppendValue(uint8_t value) {
  ++valueCount;
  if (runLength > 0 && value == runValue) {
    if (++runLength == kLongestRun) EncodeRun();
    return;
  }
  EncodeRun();
  runValue = value;
  runLength = 1;
}

void LPCXRLEEncoder::EncodeRun() {
  if (runLength == 0) return;
  if (used + 2 > bytes.size()) bytes.resize(used + 2);
  // A single value below 0xC0 stands for itself. From 0xC0 up it would read as a count, so 200 is
  // written as 0xC1 0xC8.
  if (runLength == 1 && runValue < 0xC0) {
    bytes[used++] = runValue;
  } else {
    bytes[used++] = uint8_t(0xC0 | runLength);
    bytes[used++] = runValue;
  }
  runLength = 0;
}

template <class S>
LProcessResult LPCXRLEEncoder::WriteRow(S& stream) {
  // The open run must be closed before runValue is reused for the pad. The zero that makes an odd
  // line even is therefore a run of its own: five ones give 0xC5 0x01 0x00. The buffer is then
  // emptied for the next row.
  EncodeRun();
  if (valueCount % 2 != 0) {
    runValue = 0;
    runLength = 1;
    EncodeRun();
  }
  const bool written = stream.WriteBase(bytes.data(), used) == used;
  used = 0;
  valueCount = 0;
  return written ? kLProcessCompleted : kLProcessFailed;
}

template <class S>
LProcessResult Process(LProcessInterface& process, LProcessPCXSave<S>& job) {
  process.SetStatusF(0, "Encoding %s image", "PCX");
  S& stream = job.stream;
  const LImageBuffer* source = &job.image;
  if (!source->IsValid()) return kLProcessFailed;
  const int32_t width = source->GetWidth(), height = source->GetHeight();
  // The maxima are 16-bit, and so is the even line length.
  if (width > 65534 || height > 65536) return kLProcessFailed;
  LImageBuffer temporary;
  if (source->GetPixelFormat() != LPF_B8G8R8) {
    temporary.AllocateNewBuffer(LImageFormat(LPF_B8G8R8, width, height));
    if (!temporary.IsValid()) return kLProcessFailed;
    LConvertPixelFormat(temporary, *source);
    // From here on the rows come from the converted copy, which lives until the function returns.
    source = &temporary;
  }
  // Rounds up to even, matching the pad value WriteRow adds: 5 becomes 6.
  const uint16_t bytesPerLine = uint16_t((width + 1) & ~1);
  // Fields not set below stay 0, among them both minima, which is why the maxima are simply width
  // - 1 and height - 1.
  uint8_t header[128] = {};
  header[0] = 10;
  header[1] = 5;
  header[2] = 1;
  header[3] = 8;
  auto put16 = [&header](int at, uint32_t value) {
    header[at] = uint8_t(value & 0xFF);
    header[at + 1] = uint8_t(value >> 8);
  };
  put16(8, uint32_t(width - 1));
  put16(10, uint32_t(height - 1));
  put16(12, DotsPerInch(source->GetFormat().xResolution));
  put16(14, DotsPerInch(source->GetFormat().yResolution));
  header[65] = 3;
  put16(66, bytesPerLine);
  put16(68, 1);
  if (stream.WriteBase(header, sizeof header) != sizeof header) return kLProcessFailed;

  LPCXRLEEncoder planes[3];
  // Room for the worst case, in which every value takes two bytes.
  for (LPCXRLEEncoder& plane : planes) plane.Init(2 * size_t(bytesPerLine) + 1);
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* in = source->GetPictureRow(y);
    for (int plane = 0; plane < 3; ++plane) {
      const uint8_t* p = in + (2 - plane);
      for (int32_t x = 0; x < width; ++x) planes[plane].AppendValue(p[x * 3]);
      if (planes[plane].WriteRow(stream) != kLProcessCompleted) return kLProcessFailed;
    }
    process.SetProgress(double(y + 1) / height);
    if (process.IsToStop()) return kLProcessStopped;
  }
  return kLProcessCompleted;
}

// The template bodies are visible only in this file, so a further stream type needs its
// instantiations added here to link.
template struct LProcessPCXLoad<LInputStreamBuffer>;
template struct LProcessPCXLoad<LInputStreamFile>;
template LProcessResult Process(LProcessInterface&, LProcessPCXLoad<LInputStreamBuffer>&);
template LProcessResult Process(LProcessInterface&, LProcessPCXLoad<LInputStreamFile>&);
template struct LProcessPCXSave<LOutputStreamFile>;
template struct LProcessPCXSave<LOutputStreamAtomicFile>;
template struct LProcessPCXSave<LOutputStreamByteArray>;
template LProcessResult Process(LProcessInterface&, LProcessPCXSave<LOutputStreamFile>&);
template LProcessResult Process(LProcessInterface&, LProcessPCXSave<LOutputStreamAtomicFile>&);
template LProcessResult Process(LProcessInterface&, LProcessPCXSave<LOutputStreamByteArray>&);
template LProcessResult LPCXRLEEncoder::WriteRow(LOutputStreamFile&);
template LProcessResult LPCXRLEEncoder::WriteRow(LOutputStreamAtomicFile&);
template LProcessResult LPCXRLEEncoder::WriteRow(LOutputStreamByteArray&);
