/*
 * Reads and writes RAS pictures: a header of eight big-endian 32-bit words, an optional colour
 * map, then rows padded to an even length. Loading checks the header and the amount of data before
 * it allocates the image, then decodes and converts one row at a time. The run-length state lives
 * in the load job, because a run may continue into the next row. Saving brings the image to 24-bit
 * blue, green, red if necessary and writes the rows uncompressed in large pieces.
 */
#include "llib/graphics/ras_codec.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "llib/gen/output_stream.h"
#include "llib/unix/file_stream.h"
#include "platform/paint/image_file.h"

namespace {

// Rows are padded to an even number of bytes.
uint64_t RowBytes(uint32_t width, uint32_t depth) { return ((uint64_t(width) * depth + 7) / 8 + 1) & ~uint64_t(1); }

// The casts come before the shifts because a byte promotes to int, where a first byte of 0x80 or
// more would not fit after shifting by 24. Bytes 00 00 01 02 give 258.
uint32_t BE32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

}  // namespace

template <class S>
LProcessResult LProcessRASLoad<S>::HeaderLoad(LCODEC_RAS_Header& header) {
  uint8_t b[32];
  if (reader.Read(b, sizeof b) != sizeof b) return kLProcessFailed;
  // The words are assigned by position, so this order is the file's layout; HeaderSave has to list
  // the fields in the same order.
  uint32_t* fields[8] = {&header.magic, &header.width,  &header.height,        &header.depth,
                         &header.length, &header.type, &header.colourMapType, &header.colourMapLength};
  for (int i = 0; i < 8; ++i) *fields[i] = BE32(b + 4 * i);
  return kLProcessCompleted;
}

// Fills exactly one row. 0x80 is the escape byte: 80 00 stands for a single 0x80, 80 n v for n + 1
// copies of v, and other bytes stand for themselves. With a row of 3 bytes, 80 04 07 puts three
// sevens here and leaves runLeft at 2 for the next call.
template <class S>
bool LProcessRASLoad<S>::ReadLineRLEData(unsigned char* row, unsigned long length) {
  unsigned long at = 0;
  for (;;) {
    const unsigned long take = std::min(runLeft, length - at);
    memset(row + at, runValue, take);
    at += take;
    runLeft -= take;
    // Returning before the next code is read leaves that code for the following row, and lets the
    // last row end together with the data.
    if (at == length) return true;
    const int c = reader.Get();
    if (c < 0) return false;
    if (c != 0x80) {
      row[at++] = uint8_t(c);
      if (at == length) return true;
      continue;
    }
    const int count = reader.Get();
    if (count < 0) return false;
    if (count == 0) {
      row[at++] = 0x80;
      if (at == length) return true;
      continue;
    }
    const int value = reader.Get();
    if (value < 0) return false;
    // At most 255 + 1 = 256 copies from three bytes, which is what the size check in Process
    // relies on.
    runLeft = unsigned(count) + 1;
    runValue = uint8_t(value);
  }
}

// The colour map is read through here as the standard type even when the picture is encoded, since
// the map itself is never run-length coded.
template <class S>
bool LProcessRASLoad<S>::ReadScanLineData(int type, unsigned char* row, unsigned long length) {
  switch (type) {
    case kRASTypeOld:
    case kRASTypeStandard:
    case kRASTypeRGB: return reader.Read(row, length) == length;
    case kRASTypeByteEncoded: return ReadLineRLEData(row, length);
    default: return false;
  }
}

// The highest bit is the leftmost pixel, and a set bit is black: the byte A0 (10100000) starts
// with 0, 255, 0, 255.
template <class S>
void LProcessRASLoad<S>::ConvertMono2RGB(const unsigned char* bits, unsigned char* pixels, unsigned long width) {
  for (unsigned long x = 0; x < width; ++x, pixels += 3) {
    pixels[0] = pixels[1] = pixels[2] = (bits[x >> 3] >> (7 - (x & 7))) & 1 ? 0 : 255;
  }
}

template <class S>
LProcessResult Process(LProcessInterface& process, LProcessRASLoad<S>& job) {
  process.SetStatusF(0, "Decoding %s image", "RAS");
  LCODEC_RAS_Header header;
  if (job.HeaderLoad(header) != kLProcessCompleted) return kLProcessFailed;
  // Cleared before the first row, since ReadLineRLEData would otherwise begin with the remainder
  // of an earlier run.
  job.runLeft = 0;
  job.runValue = 0;
  const uint32_t depth = header.depth;
  if (header.magic != kRASMagic || header.type > kRASTypeRGB) return kLProcessFailed;
  // Other depths and the raw colour-map type have no conversion.
  if (depth != 1 && depth != 8 && depth != 24 && depth != 32) return kLProcessFailed;
  if (header.colourMapType > 1 || (depth >= 24 && header.colourMapType != 0)) return kLProcessFailed;
  const bool mapped = header.colourMapType == 1;
  // Three equal planes, at least one entry each.
  if (mapped && (header.colourMapLength == 0 || header.colourMapLength % 3 != 0)) return kLProcessFailed;
  // The sizes are cast to int further down, so larger values are refused here.
  if (header.width == 0 || header.height == 0 || header.width > uint32_t(INT32_MAX) ||
      header.height > uint32_t(INT32_MAX))
    return kLProcessFailed;

  const uint32_t entries = header.colourMapLength / 3;
  std::vector<uint8_t> map;
  if (mapped) {
    // Only as much as the data holds: the length is not believed before it is there.
    if (header.colourMapLength > LCodecRemainingBytes(job.stream) + job.ReaderBuffered()) return kLProcessFailed;
    map.resize(header.colourMapLength);
    if (job.ReadScanLineData(kRASTypeStandard, map.data(), map.size()) == false) return kLProcessFailed;
  } else {
    // A map that is not used still has to be read past to reach the pixels. Pieces of at most
    // 65536 bytes keep a large stated length from taking memory: 100000 is read as 65536 and
    // 34464.
    std::vector<uint8_t> skipped(std::min<uint32_t>(header.colourMapLength, 65536));
    for (uint32_t left = header.colourMapLength; left > 0;) {
      const uint32_t piece = std::min<uint32_t>(left, uint32_t(skipped.size()));
      if (!job.ReadScanLineData(kRASTypeStandard, skipped.data(), piece)) return kLProcessFailed;
      left -= piece;
    }
  }

  // Data that cannot hold the picture fails before memory is taken for it: raw rows need
  // their bytes, three encoded bytes give at most 256.
  const int width = int(header.width), height = int(header.height);
  // Three pixels of 24 bits are 9 bytes, padded to 10. The product below fits 64 bits even at the
  // largest width, height and depth let through.
  const uint64_t rowBytes = RowBytes(header.width, depth);
  const uint64_t dataBytes = rowBytes * uint64_t(height);
  const uint64_t available = LCodecRemainingBytes(job.stream) + job.ReaderBuffered();
  const int32_t pf = depth == 32 ? LPF_B8G8R8A8 : LPF_B8G8R8;
  LImageFormat format(pf, width, height);
  if (header.type == kRASTypeByteEncoded) {
    // For 76800 bytes of rows the data must hold at least 300 * 3 = 900 bytes. Dividing first
    // rounds down, so up to 255 bytes of the picture go uncounted and no valid file is refused for
    // them.
    if (dataBytes / 256 * 3 > available) return kLProcessFailed;
    if (format.CalculateBufferSize64() > platform::paint::ImageDecodeByteLimit(available)) return kLProcessFailed;
  } else if (dataBytes > available) {
    return kLProcessFailed;
  }
  LImageBuffer& image = job.image;
  image.AllocateNewBuffer(format);
  LCodecDropUnfinished drop(image);
  if (!image.IsValid()) return kLProcessFailed;

  process.SetProgress(0);
  if (process.IsToStop()) return kLProcessStopped;
  LCodecProgressSteps progress(process);
  std::vector<uint8_t> row(rowBytes);
  // The published layouts: 32-bit pixels lead with a pad byte, the RGB type puts red first.
  const bool redFirst = header.type == kRASTypeRGB;
  for (int y = 0; y < height; ++y) {
    // The size includes the padding byte, which keeps the next row aligned; the conversions below
    // stop at width and never use it.
    if (!job.ReadScanLineData(int(header.type), row.data(), row.size())) return kLProcessFailed;
    uint8_t* out = image.GetPictureRow(y);
    const uint8_t* in = row.data();
    if (depth == 24 && !redFirst) {
      memcpy(out, in, size_t(width) * 3);
    } else if (depth == 24) {
      for (int x = 0; x < width; ++x, in += 3, out += 3) {
        out[0] = in[2];
        out[1] = in[1];
        out[2] = in[0];
      }
    } else if (depth == 32) {
      // File bytes 00 10 20 30 become 10 20 30 FF for the standard order and 30 20 10 FF when red
      // is first. The pad byte is dropped and the alpha is always opaque.
      for (int x = 0; x < width; ++x, in += 4, out += 4) {
        out[0] = redFirst ? in[3] : in[1];
        out[1] = in[2];
        out[2] = redFirst ? in[1] : in[3];
        out[3] = 255;
      }
    } else if (!mapped && depth == 1) {
      LProcessRASLoad<S>::ConvertMono2RGB(in, out, unsigned(width));
    } else {
      for (int x = 0; x < width; ++x, out += 3) {
        const unsigned index = depth == 8 ? in[x] : (in[x >> 3] >> (7 - (x & 7))) & 1;
        if (!mapped) {
          // Only 8-bit pixels arrive here without a map, so the value is the grey level itself.
          out[0] = out[1] = out[2] = uint8_t(index);
          continue;
        }
        // A map may have fewer entries than the pixel can number; a larger index would read from
        // another plane or past the end.
        if (index >= entries) return kLProcessFailed;
        // The planes are red, green and blue in turn. With 256 entries, index 5 takes red from 5,
        // green from 261 and blue from 517.
        out[0] = map[2 * entries + index];
        out[1] = map[entries + index];
        out[2] = map[index];
      }
    }
    if (!progress.At(double(y + 1) / height)) return kLProcessStopped;
  }
  drop.Keep();
  job.bitsPerPixel = 24;
  return kLProcessCompleted;
}

template <class S>
LProcessResult LProcessRASSave<S>::HeaderSave(const LCODEC_RAS_Header& header) {
  const uint32_t fields[8] = {header.magic, header.width, header.height,        header.depth,
                              header.length, header.type, header.colourMapType, header.colourMapLength};
  for (uint32_t field : fields) {
    if (!stream.WriteUInt32BE(field)) return kLProcessFailed;
  }
  return kLProcessCompleted;
}

template <class S>
LProcessResult Process(LProcessInterface& process, LProcessRASSave<S>& job) {
  process.SetStatusF(0, "Encoding %s image", "RAS");
  if (!job.image.IsValid()) return kLProcessFailed;
  const LImageBuffer* source = &job.image;
  LImageBuffer temporary;
  // temporary is declared outside this block because source points to it until the last row is
  // written.
  if (source->GetPixelFormat() != LPF_B8G8R8) {
    temporary.AllocateNewBuffer(LImageFormat(LPF_B8G8R8, source->GetWidth(), source->GetHeight()));
    if (!temporary.IsValid()) return kLProcessFailed;
    LConvertPixelFormat(temporary, *source);
    source = &temporary;
  }
  const int width = source->GetWidth(), height = source->GetHeight();
  LCODEC_RAS_Header header;
  header.magic = kRASMagic;
  header.width = uint32_t(width);
  header.height = uint32_t(height);
  header.depth = 24;
  header.type = kRASTypeStandard;
  const size_t rowBytes = size_t(RowBytes(uint32_t(width), 24));
  // ImageMagick refuses a file whose length field is 0.
  const uint64_t length = uint64_t(rowBytes) * uint64_t(height);
  // A size beyond 32 bits does not fit the field. The loader above works from width, height and
  // depth and does not use it.
  header.length = length > UINT32_MAX ? 0 : uint32_t(length);
  if (job.HeaderSave(header) != kLProcessCompleted) return kLProcessFailed;
  // Rows gathered into pieces: each write is a system call on a file.
  std::vector<uint8_t> piece;
  // At a width of 1000 a row is 3000 bytes and a piece 87 rows. A row longer than 262144 bytes
  // would give 0, so the minimum of 1 also keeps the modulo below from dividing by zero.
  const int rowsPerPiece = std::max(1, int(262144 / rowBytes));
  piece.reserve(rowBytes * size_t(rowsPerPiece));
  for (int y = 0; y < height; ++y) {
    const uint8_t* in = source->GetPictureRow(y);
    piece.insert(piece.end(), in, in + size_t(width) * 3);
    // An odd width makes an odd number of bytes, so one zero brings the row to rowBytes.
    if (width & 1) piece.push_back(0);
    if ((y + 1) % rowsPerPiece == 0 || y + 1 == height) {
      if (job.stream.WriteBase(piece.data(), piece.size()) != piece.size()) return kLProcessFailed;
      piece.clear();
    }
  }
  return kLProcessCompleted;
}

// The template bodies are in this source file, so other sources can link only against the stream
// types listed here; another stream type needs its own struct and Process lines.
template struct LProcessRASLoad<LInputStreamBuffer>;
template struct LProcessRASLoad<LInputStreamFile>;
template LProcessResult Process(LProcessInterface&, LProcessRASLoad<LInputStreamBuffer>&);
template LProcessResult Process(LProcessInterface&, LProcessRASLoad<LInputStreamFile>&);
template struct LProcessRASSave<LOutputStreamFile>;
template struct LProcessRASSave<LOutputStreamAtomicFile>;
template struct LProcessRASSave<LOutputStreamByteArray>;
template LProcessResult Process(LProcessInterface&, LProcessRASSave<LOutputStreamFile>&);
template LProcessResult Process(LProcessInterface&, LProcessRASSave<LOutputStreamAtomicFile>&);
template LProcessResult Process(LProcessInterface&, LProcessRASSave<LOutputStreamByteArray>&);
