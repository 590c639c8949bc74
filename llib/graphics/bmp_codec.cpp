/*
 * Reads and writes Windows bitmaps in two layers: a job for the file header wraps a job for the
 * bare DIB, which can also run alone. Loading checks the header, the masks, the colour table and
 * the bytes available before it allocates the image, then hands one shared DecodeState to the row
 * decoder that fits the depth and compression. Saving writes the headers first and seeks back to
 * fill in the sizes once the rows are out, so an output stream must be able to seek. A request to
 * stop ends either direction with kLProcessStopped, possibly with part of the picture done.
 */
#include "llib/graphics/bmp_codec.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "llib/gen/output_stream.h"
#include "llib/gen/process_interface_nested.h"
#include "llib/graphics/codec_read_steps.h"
#include "llib/graphics/image_iterator.h"
#include "llib/graphics/pixel_format_convert.h"
#include "llib/unix/file_stream.h"
#include "platform/paint/image_file.h"

namespace {

// The letters B and M as a little-endian 16-bit value.
constexpr uint16_t kBMPSignature = 0x4D42;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kThreeMaskHeaderSize = 52;
constexpr uint32_t kFourMaskHeaderSize = 56;
constexpr uint32_t kBMPFileHeaderSize = 14;

// File rows are padded to a multiple of 4 bytes. Three pixels of 24 bits take (72 + 31) / 32 x 4 =
// 12 bytes, of which RowBytes counts 9. The product is taken in 64 bits, since a width near
// INT32_MAX times 32 does not fit 32.
uint64_t PaddedRowBytes(uint32_t width, uint32_t bitsPerPixel) {
  return (uint64_t(width) * bitsPerPixel + 31) / 32 * 4;
}
uint64_t RowBytes(uint32_t width, uint32_t bitsPerPixel) { return (uint64_t(width) * bitsPerPixel + 7) / 8; }

// Moves count bytes on from the current position; a count of 0 succeeds without a seek.
template <class S>
bool Skip(S& stream, int64_t count) {
  return count == 0 || stream.SeekOffset64(count);
}

// What the row decoders share. Width and height are positive by the time it is built, and only the
// first coloursUsed entries of the table come from the file, so each index is checked against that
// count before use.
struct DecodeState {
  LImageBuffer& image;
  int width;
  int height;
  bool topDown;
  LPixelColour table[256];
  uint32_t coloursUsed;

  // Files store the bottom row first unless the header's height was negative. With height 10, file
  // row 0 is picture row 9, or picture row 0 when topDown is set.
  uint8_t* PictureRowOfFileRow(int fileRow) {
    return image.GetPictureRow(topDown ? fileRow : height - 1 - fileRow);
  }
};

}  // namespace

// Works out once what Read needs for each pixel. Mask 0x03E0 gives lowBit 5, highBit 9, five bits
// and so a maximum of 31. An empty mask keeps lowBit at 33, above highBit, and a maximum of 0.
LCODEC_DIB_MaskCode& LCODEC_DIB_MaskCode::operator=(uint32_t newMask) {
  mask = newMask;
  lowBit = 33;
  highBit = 0;
  int bits = 0;
  for (int i = 0; i < 32; ++i) {
    if (mask & (1u << i)) {
      if (lowBit == 33) lowBit = i;
      highBit = i;
      ++bits;
    }
  }
  // Shifted in 64 bits because a mask of all 32 bits would shift a 32-bit 1 by its full width.
  maximum_ = bits ? (uint64_t(1) << bits) - 1 : 0;
  // A mask without gaps, moved down to bit 0, equals the largest number its bits can hold. 0x05
  // has two bits and a maximum of 3, but stays 5, so it is not contiguous.
  contiguous_ = bits && (uint64_t(mask) >> lowBit) == maximum_;
  return *this;
}

// In 64 bits: from 24 mask bits on, accumulator x 255 no longer fits 32.
uint8_t LCODEC_DIB_MaskCode::Read(uint32_t value) const {
  // Keeps an empty mask from dividing by zero below.
  if (!maximum_) return 0;
  uint64_t accumulator = 0;
  if (contiguous_) {
    accumulator = (uint64_t(value) & mask) >> lowBit;
  } else {
    // Packs the scattered mask bits together, lowest first. With mask 0x05 and value 0x04, bit 0
    // adds nothing and bit 2 adds 2, so the accumulator is 2 out of 3.
    uint64_t weight = 1;
    for (int i = lowBit; i <= highBit; ++i) {
      if (!(mask & (1u << i))) continue;
      if (value & (1u << i)) accumulator += weight;
      weight <<= 1;
    }
  }
  // Scales 0..maximum_ to 0..255, rounded to nearest. A five-bit 16 gives (16 x 255 + 15) / 31 =
  // 132, and 31 gives 255.
  return uint8_t((accumulator * 255 + maximum_ / 2) / maximum_);
}

// Takes the 14 bytes of the file header and drops the reserved field. The signature is not judged
// here: Process compares it after the call.
template <class S>
LProcessResult LProcessBMPLoad<S>::HeaderLoad(LCODEC_BMP_Header& header) {
  uint32_t reserved;
  if (!stream.ReadUInt16LE(header.signature) || !stream.ReadUInt32LE(header.fileSize) ||
      !stream.ReadUInt32LE(reserved) || !stream.ReadUInt32LE(header.offset))
    return kLProcessFailed;
  return kLProcessCompleted;
}

// Reads a header of any size and leaves the stream just behind it. Completed does not mean the
// values are usable: Process checks them afterwards.
template <class S>
LProcessResult LProcessDIBLoad<S>::HeaderLoad(LCODEC_DIB_Header& header) {
  // Fields that a shorter header does not hold keep the defaults of a fresh one instead of values
  // from an earlier load.
  header = LCODEC_DIB_Header();
  if (!stream.ReadUInt32LE(header.size)) return kLProcessFailed;
  // The 12-byte header has 16-bit unsigned sizes, so its height never turns negative and its rows
  // always run from the bottom up.
  if (header.size == kCoreHeaderSize) {
    uint16_t width, height;
    if (!stream.ReadUInt16LE(width) || !stream.ReadUInt16LE(height) || !stream.ReadUInt16LE(header.planes) ||
        !stream.ReadUInt16LE(header.bitsPerPixel))
      return kLProcessFailed;
    header.width = width;
    header.height = height;
    return kLProcessCompleted;
  }
  if (header.size < kInfoHeaderSize) return kLProcessCompleted;  // refused by the checks that follow
  if (!stream.ReadUInt32LE(header.width) || !stream.ReadSInt32LE(header.height) ||
      !stream.ReadUInt16LE(header.planes) || !stream.ReadUInt16LE(header.bitsPerPixel) ||
      !stream.ReadUInt32LE(header.compression) || !stream.ReadUInt32LE(header.imageSize) ||
      !stream.ReadSInt32LE(header.xResolution) || !stream.ReadSInt32LE(header.yResolution) ||
      !stream.ReadUInt32LE(header.coloursUsed) || !stream.ReadUInt32LE(header.coloursImportant))
    return kLProcessFailed;
  // Counts the header bytes taken so far, the size field included.
  uint32_t read = kInfoHeaderSize;
  // A 52-byte header holds the three colour masks, a 56-byte or longer one all four.
  if (header.size >= kThreeMaskHeaderSize) {
    if (!stream.ReadUInt32LE(header.redMask) || !stream.ReadUInt32LE(header.greenMask) ||
        !stream.ReadUInt32LE(header.blueMask))
      return kLProcessFailed;
    read = kThreeMaskHeaderSize;
  }
  if (header.size >= kFourMaskHeaderSize) {
    if (!stream.ReadUInt32LE(header.alphaMask)) return kLProcessFailed;
    read = kFourMaskHeaderSize;
  }
  // Longer headers are passed over unread: one of 124 bytes skips 68. The size is at least read in
  // each branch above, so the unsigned difference cannot wrap.
  return Skip(stream, int64_t(header.size - read)) ? kLProcessCompleted : kLProcessFailed;
}

namespace {

// Rows of 1, 4 or 8 bits, through the colour table.
template <class S>
LProcessResult DecodeIndexedRows(S& stream, DecodeState& state, int bitsPerPixel, LCodecProgressSteps& progress) {
  const uint64_t rowBytes = RowBytes(uint32_t(state.width), uint32_t(bitsPerPixel));
  // At most 3 bytes, so the four-byte scratch holds it.
  const uint64_t padding = PaddedRowBytes(uint32_t(state.width), uint32_t(bitsPerPixel)) - rowBytes;
  std::vector<uint8_t> row(rowBytes);
  const int perByte = 8 / bitsPerPixel;
  const unsigned indexMask = (1u << bitsPerPixel) - 1;
  for (int y = 0; y < state.height; ++y) {
    if (stream.ReadBase(row.data(), rowBytes) != rowBytes) return kLProcessFailed;
    uint8_t scratch[4];
    // Not checked here; if padding is missing before an earlier row ends, the next row's read
    // comes up short and fails.
    stream.ReadBase(scratch, padding);  // the last row's padding may be missing
    uint8_t* out = state.PictureRowOfFileRow(y);
    for (int x = 0; x < state.width; ++x, out += 3) {
      // The leftmost pixel sits in the highest bits. At 4 bits, x = 0 shifts by 4 and x = 1 by 0;
      // at 1 bit, x = 10 reads byte 1 with shift 5.
      int shift = 8 - bitsPerPixel * (x % perByte + 1);
      unsigned index = (row[size_t(x / perByte)] >> shift) & indexMask;
      // A table may be shorter than the depth allows, so an index can point past the entries that
      // were read; that fails the load.
      if (index >= state.coloursUsed) return kLProcessFailed;
      const LPixelColour& c = state.table[index];
      out[0] = c.blue;
      out[1] = c.green;
      out[2] = c.red;
    }
    if (!progress.At(double(y + 1) / state.height)) return kLProcessStopped;
  }
  return kLProcessCompleted;
}

// Rows of 16- or 32-bit values decoded through the masks.
template <class S>
LProcessResult DecodeMaskedRows(S& stream, DecodeState& state, int bitsPerPixel, const LCODEC_DIB_MaskCode (&codes)[4],
                                LCodecProgressSteps& progress) {
  const uint64_t rowBytes = RowBytes(uint32_t(state.width), uint32_t(bitsPerPixel));
  const uint64_t padding = PaddedRowBytes(uint32_t(state.width), uint32_t(bitsPerPixel)) - rowBytes;
  const int bytesPerPixel = bitsPerPixel / 8;
  // Matches the image format chosen in Process: BGRA for 32-bit files, BGR for 16-bit ones, whose
  // alpha is then not stored.
  const int outBytes = bitsPerPixel == 32 ? 4 : 3;
  std::vector<uint8_t> row(rowBytes);
  // Channels without a mask are never assigned in the loop and keep these values: 0 for a colour,
  // 255 for alpha.
  LPixelColour colour(0, 0, 0, 255);
  for (int y = 0; y < state.height; ++y) {
    if (stream.ReadBase(row.data(), rowBytes) != rowBytes) return kLProcessFailed;
    uint8_t scratch[4];
    stream.ReadBase(scratch, padding);
    uint8_t* out = state.PictureRowOfFileRow(y);
    const uint8_t* in = row.data();
    for (int x = 0; x < state.width; ++x, in += bytesPerPixel, out += outBytes) {
      // Put together byte by byte, so the little-endian file value comes out the same on any
      // processor.
      uint32_t value = bytesPerPixel == 2 ? uint32_t(in[0] | in[1] << 8)
                                          : uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16 |
                                                uint32_t(in[3]) << 24;
      if (codes[0].Exists()) colour.red = codes[0].Read(value);
      if (codes[1].Exists()) colour.green = codes[1].Read(value);
      if (codes[2].Exists()) colour.blue = codes[2].Read(value);
      if (codes[3].Exists()) colour.alpha = codes[3].Read(value);
      out[0] = colour.blue;
      out[1] = colour.green;
      out[2] = colour.red;
      if (outBytes == 4) out[3] = colour.alpha;
    }
    if (!progress.At(double(y + 1) / state.height)) return kLProcessStopped;
  }
  return kLProcessCompleted;
}

// 24- and 32-bit rows are the image's own layout: read straight into its rows.
template <class S>
LProcessResult DecodeStraightRows(S& stream, DecodeState& state, int bitsPerPixel, LCodecProgressSteps& progress) {
  const uint64_t rowBytes = RowBytes(uint32_t(state.width), uint32_t(bitsPerPixel));
  const uint64_t padding = PaddedRowBytes(uint32_t(state.width), uint32_t(bitsPerPixel)) - rowBytes;
  for (int y = 0; y < state.height; ++y) {
    // Only the pixel bytes go into the image row. The padding is read apart, because the image's
    // own stride need not match the file's and the last row may come without it.
    if (stream.ReadBase(state.PictureRowOfFileRow(y), rowBytes) != rowBytes) return kLProcessFailed;
    uint8_t scratch[4];
    stream.ReadBase(scratch, padding);
    if (!progress.At(double(y + 1) / state.height)) return kLProcessStopped;
  }
  return kLProcessCompleted;
}

// Lines may run on into the row's padding, as some writers encode the padded row: those
// pixels are dropped. Beyond the padding the data is damaged.
template <class S>
LProcessResult DecodeRunLength(S& stream, DecodeState& state, bool rle4, LCodecProgressSteps& progress) {
  const int width = state.width, height = state.height;
  // The columns of a row padded to 4 bytes: 8 pixels to a unit at 4 bits, 4 at 8 bits. A width of
  // 9 gives 16 and 12.
  const int64_t paddedColumns = rle4 ? (int64_t(width) + 7) / 8 * 8 : (int64_t(width) + 3) / 4 * 4;
  int row = 0;
  int64_t column = 0;
  // Pixels that no run writes (skipped by a delta or an early end of line or of bitmap)
  // take entry 0, as other readers give them: the image has no alpha to leave them clear.
  const LPixelColour& skipped = state.table[0];
  for (int y = 0; y < height; ++y) {
    uint8_t* out = state.image.GetPictureRow(y);
    for (int x = 0; x < width; ++x, out += 3) {
      out[0] = skipped.blue;
      out[1] = skipped.green;
      out[2] = skipped.red;
    }
  }
  // Writes one pixel at the current position and moves right. Columns between width and
  // paddedColumns are counted but not stored; a bad index, a column beyond the padding or a row
  // past the last returns false.
  auto put = [&](unsigned index) {
    if (index >= state.coloursUsed || column >= paddedColumns || row >= height) return false;
    if (column < width) {
      const LPixelColour& c = state.table[index];
      uint8_t* out = state.PictureRowOfFileRow(row) + size_t(column) * 3;
      out[0] = c.blue;
      out[1] = c.green;
      out[2] = c.red;
    }
    ++column;
    return true;
  };
  for (;;) {
    // Row may equal height here: an end of line after the last row is allowed, so that the end of
    // bitmap can follow it. Any further pixel is refused by put.
    if (row > height || column > paddedColumns) return kLProcessFailed;
    uint8_t pair[2];
    if (stream.ReadBase(pair, 2) != 2) return kLProcessFailed;
    const unsigned count = pair[0], value = pair[1];
    if (count != 0) {
      for (unsigned i = 0; i < count; ++i) {
        // A 4-bit run alternates two colours, the high half first: count 3 with value 0x12 gives
        // 1, 2, 1.
        unsigned index = rle4 ? ((i & 1) ? value & 15 : value >> 4) : value;
        if (!put(index)) return kLProcessFailed;
      }
    } else if (value == 0) {
      ++row;
      column = 0;
    } else if (value == 1) {
      return kLProcessCompleted;
    } else if (value == 2) {
      // Moves dx columns right and dy rows on, within the image.
      uint8_t delta[2];
      if (stream.ReadBase(delta, 2) != 2) return kLProcessFailed;
      column += delta[0];
      row += delta[1];
      // Unlike a run, a move may not end in the padding columns, though it may stop right at the
      // line's end, where column equals width.
      if (column > width || row >= height) return kLProcessFailed;
    } else {
      // Literal pixels: value is 3 to 255 here, so 256 bytes hold the longest. At 4 bits, 5 pixels
      // take 3 bytes.
      const unsigned dataBytes = rle4 ? (value + 1) / 2 : value;
      uint8_t data[256];
      if (stream.ReadBase(data, dataBytes) != dataBytes) return kLProcessFailed;
      for (unsigned i = 0; i < value; ++i) {
        unsigned index = rle4 ? ((i & 1) ? data[i / 2] & 15 : data[i / 2] >> 4) : data[i];
        if (!put(index)) return kLProcessFailed;
      }
      // Literal data is filled up to an even length. Without this step the next pair would be read
      // one byte out of place.
      if (dataBytes & 1) {
        uint8_t pad;
        stream.ReadBase(&pad, 1);
      }
    }
    if (!progress.At(double(row) / height)) return kLProcessStopped;
  }
}

}  // namespace

// Every check that can refuse the file without its pixels runs before the allocation. The stream
// is read strictly forwards: header, masks, colour table, gap, pixels. job.bitsPerPixel is set
// only on success.
template <class S>
LProcessResult Process(LProcessInterface& process, LProcessDIBLoad<S>& job) {
  process.SetStatusF(0, "Decoding %s image", "DIB");
  S& stream = job.stream;
  LCODEC_DIB_Header header;
  if (job.HeaderLoad(header) != kLProcessCompleted) return kLProcessFailed;
  const bool core = header.size == kCoreHeaderSize;
  const uint32_t bpp = header.bitsPerPixel;
  // HeaderLoad reports such a header as completed with nothing but its size read.
  if (!core && header.size < kInfoHeaderSize) return kLProcessFailed;
  if (header.compression > kDIBCompressionBitFields) return kLProcessFailed;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return kLProcessFailed;
  // A 12-byte header has no colour count, and a count of 0 means the full table: 256 entries at 8
  // bits, 2 at 1 bit.
  const bool impliedColours = (core || header.coloursUsed == 0) && bpp <= 8;
  if (impliedColours) header.coloursUsed = 1u << bpp;
  // The limit is the size of DecodeState's table, and holds for the optional table of 16- to
  // 32-bit files too, whose entries are also read into it.
  if (header.coloursUsed > 256) return kLProcessFailed;
  if (header.compression == kDIBCompressionRLE8 && bpp != 8) return kLProcessFailed;
  if (header.compression == kDIBCompressionRLE4 && bpp != 4) return kLProcessFailed;
  if (header.compression == kDIBCompressionBitFields && bpp != 16 && bpp != 32) return kLProcessFailed;

  // A 40-byte header keeps its three colour masks right after it.
  if (header.compression == kDIBCompressionBitFields && header.size < kThreeMaskHeaderSize) {
    if (!stream.ReadUInt32LE(header.redMask) || !stream.ReadUInt32LE(header.greenMask) ||
        !stream.ReadUInt32LE(header.blueMask))
      return kLProcessFailed;
  }
  LCODEC_DIB_MaskCode codes[4];
  if (header.compression == kDIBCompressionBitFields) {
    const uint32_t masks[4] = {header.redMask, header.greenMask, header.blueMask, header.alphaMask};
    for (int i = 0; i < 4; ++i) {
      // A 16-bit value has no bits above 0xFFFF, so a mask there could never match.
      if (bpp == 16 && masks[i] > 0xFFFF) return kLProcessFailed;
      for (int j = i + 1; j < 4; ++j) {
        // Two channels may not share a bit; empty masks pass, since they share none.
        if (masks[i] & masks[j]) return kLProcessFailed;
      }
      codes[i] = masks[i];
    }
  } else if (bpp == 16) {
    // Without masks in the file, 16-bit pixels are five bits each of red, green and blue. The top
    // bit is ignored and codes[3] stays unset, so alpha is 255.
    codes[0] = 0x7C00;
    codes[1] = 0x03E0;
    codes[2] = 0x001F;
  }

  bool topDown = false;
  // In 64 bits, because the lowest 32-bit height has no positive counterpart there; it becomes
  // 2147483648 and is refused below.
  int64_t height = header.height;
  if (height < 0) {
    if (header.compression == kDIBCompressionRLE8 || header.compression == kDIBCompressionRLE4)
      return kLProcessFailed;
    height = -height;
    topDown = true;
  }
  if (header.width == 0 || header.width > uint32_t(INT32_MAX) || height == 0 || height > INT32_MAX)
    return kLProcessFailed;

  // The colour table starts here, after the header and any masks that follow it.
  const int64_t tableAt = stream.Tell64();
  const uint32_t entrySize = core ? 3 : 4;
  // 0 stands for no stated position: the pixels then follow the table directly.
  if (job.pixelPosition != 0) {
    if (job.pixelPosition < tableAt || uint64_t(job.pixelPosition) > stream.GetSize64()) return kLProcessFailed;
    // Some writers give an implied table only the entries that fit before the pixels.
    const int64_t room = (job.pixelPosition - tableAt) / entrySize;
    // With 40 bytes before the pixels, a four-byte table of 256 implied entries shrinks to 10. A
    // room of 0 still reads one entry, which runs past the pixels and is refused below. A count
    // stated in the header is not shortened.
    if (impliedColours && room < int64_t(header.coloursUsed)) header.coloursUsed = uint32_t(std::max<int64_t>(room, 1));
  }
  DecodeState state{job.image, int(header.width), int(height), topDown, {}, header.coloursUsed};
  for (uint32_t i = 0; i < header.coloursUsed; ++i) {
    // Entries are blue, green, red. A three-byte entry leaves the fourth byte 0, and the decoders
    // do not use it.
    uint8_t entry[4] = {0, 0, 0, 0};
    if (stream.ReadBase(entry, entrySize) != entrySize) return kLProcessFailed;
    state.table[i] = LPixelColour(entry[0], entry[1], entry[2], entry[3]);
  }
  // Bytes between an indexed file's colour table and its pixels are ignored.
  if (job.pixelPosition != 0 && stream.Tell64() != job.pixelPosition) {
    // Deeper files must have their pixels exactly behind the table, and a table that ran past the
    // pixels is refused as well, so the skip is always forwards.
    if (bpp > 8 || stream.Tell64() > job.pixelPosition || !Skip(stream, job.pixelPosition - stream.Tell64()))
      return kLProcessFailed;
  }

  // Rows that the data cannot hold fail before any memory is taken for them. Run-length
  // data may skip any number of rows in two bytes: it gets the bound of every other
  // compressed picture.
  const uint64_t available = LCodecRemainingBytes(stream);
  LImageFormat format(bpp == 32 ? LPF_B8G8R8A8 : LPF_B8G8R8, state.width, state.height);
  if (header.compression == kDIBCompressionRLE8 || header.compression == kDIBCompressionRLE4) {
    if (format.CalculateBufferSize64() > platform::paint::ImageDecodeByteLimit(available))
      return kLProcessFailed;
  } else {
    // The last row counts without its padding, as the decoders accept. Three pixels by two rows at
    // 24 bits need 12 + 9 = 21 bytes.
    uint64_t needed = PaddedRowBytes(header.width, bpp) * uint64_t(state.height - 1) + RowBytes(header.width, bpp);
    if (needed > available) return kLProcessFailed;
  }

  job.image.AllocateNewBuffer(format);
  if (!job.image.IsValid()) return kLProcessFailed;

  process.SetProgress(0);
  if (process.IsToStop()) return kLProcessStopped;
  LCodecProgressSteps progress(process);
  LProcessResult result;
  if (header.compression == kDIBCompressionRLE8 || header.compression == kDIBCompressionRLE4) {
    // Run lengths are tested first, since their depths of 4 and 8 would also match the plain
    // indexed case.
    result = DecodeRunLength(stream, state, header.compression == kDIBCompressionRLE4, progress);
  } else if (bpp <= 8) {
    result = DecodeIndexedRows(stream, state, int(bpp), progress);
  } else if (header.compression == kDIBCompressionNone && bpp >= 24) {
    result = DecodeStraightRows(stream, state, int(bpp), progress);
  } else {
    // Takes all 16-bit files, and 32-bit files that state their own masks.
    result = DecodeMaskedRows(stream, state, int(bpp), codes, progress);
  }
  if (result != kLProcessCompleted) return result;

  job.image.SetResolution(header.xResolution, header.yResolution);
  if (job.image.GetPixelFormat() == LPF_B8G8R8A8) {
    // A 32-bit file whose fourth bytes are all 0 carries no alpha: opaque.
    bool anyAlpha = false;
    // The search ends at the first alpha that is not 0, so an ordinary opaque picture costs one
    // look. Files decoded without an alpha mask already hold 255 and are not rewritten.
    for (int y = 0; y < state.height && !anyAlpha; ++y) {
      const uint8_t* p = job.image.GetPictureRow(y);
      for (int x = 0; x < state.width; ++x) {
        if (p[size_t(x) * 4 + 3]) {
          anyAlpha = true;
          break;
        }
      }
    }
    if (!anyAlpha) {
      for (int y = 0; y < state.height; ++y) {
        uint8_t* p = job.image.GetPictureRow(y);
        for (int x = 0; x < state.width; ++x) p[size_t(x) * 4 + 3] = 255;
      }
    }
  }
  job.bitsPerPixel = int32_t(bpp);
  return kLProcessCompleted;
}

// Reads the file header, then leaves everything else to the DIB job on the same stream and image.
template <class S>
LProcessResult Process(LProcessInterface& process, LProcessBMPLoad<S>& job) {
  process.SetStatusF(0, "Decoding %s image", "BMP");
  const int64_t start = job.stream.Tell64();
  LCODEC_BMP_Header header;
  if (job.HeaderLoad(header) != kLProcessCompleted || header.signature != kBMPSignature) return kLProcessFailed;
  LProcessInterfaceSubProcess sub(process, 0, 1);
  // The offset counts from the file header, not from the start of the stream, so a bitmap that
  // begins further into a stream is still found.
  LProcessDIBLoad<S> dib(job.stream, start + int64_t(header.offset), job.image);
  LProcessResult result = Process(sub, dib);
  if (result == kLProcessCompleted) job.bitsPerPixel = dib.bitsPerPixel;
  return result;
}

// Writes 14 bytes, with 0 for the reserved field. Process relies on this order when it later fills
// in the size at byte 2 and the pixel offset at byte 10.
template <class S>
LProcessResult LProcessBMPSave<S>::HeaderSave(LCODEC_BMP_Header& header) {
  bool ok = stream.WriteUInt16LE(header.signature) && stream.WriteUInt32LE(header.fileSize) &&
            stream.WriteUInt32LE(0) && stream.WriteUInt32LE(header.offset);
  return ok ? kLProcessCompleted : kLProcessFailed;
}

// Writes the 40 bytes in file order; the image size lands at byte 20, where Process comes back to
// it.
template <class S>
LProcessResult LProcessDIBSave<S>::HeaderSave(LCODEC_DIB_Header& header) {
  bool ok = stream.WriteUInt32LE(header.size) && stream.WriteUInt32LE(header.width) &&
            stream.WriteSInt32LE(header.height) && stream.WriteUInt16LE(header.planes) &&
            stream.WriteUInt16LE(header.bitsPerPixel) && stream.WriteUInt32LE(header.compression) &&
            stream.WriteUInt32LE(header.imageSize) && stream.WriteSInt32LE(header.xResolution) &&
            stream.WriteSInt32LE(header.yResolution) && stream.WriteUInt32LE(header.coloursUsed) &&
            stream.WriteUInt32LE(header.coloursImportant);
  return ok ? kLProcessCompleted : kLProcessFailed;
}

// Writes a bare DIB, outputFormat 0 as 32 bits with alpha and 1 as 24 bits. A stop or a failed
// write leaves the rows written so far in the stream, with the image size not yet filled in.
template <class S>
LProcessResult Process(LProcessInterface& process, LProcessDIBSave<S>& job) {
  process.SetStatusF(0, "Encoding %s image", "DIB");
  S& stream = job.stream;
  const int64_t headerAt = stream.Tell64();
  if (job.outputFormat != 0 && job.outputFormat != 1) return kLProcessFailed;
  const LImageBuffer& image = job.image;
  if (!image.IsValid()) return kLProcessFailed;
  const bool alpha = job.outputFormat == 0;
  const int width = image.GetWidth(), height = image.GetHeight();
  LCODEC_DIB_Header header;
  header.size = kInfoHeaderSize;
  header.width = uint32_t(width);
  // A positive height declares rows from the bottom up, which is why the loop below runs from the
  // last picture row to the first.
  header.height = height;
  header.planes = 1;
  header.bitsPerPixel = alpha ? 32 : 24;
  header.xResolution = image.GetFormat().xResolution;
  header.yResolution = image.GetFormat().yResolution;
  if (job.HeaderSave(header) != kLProcessCompleted) return kLProcessFailed;
  const int64_t dataAt = stream.Tell64();
  // Neither output depth carries a colour table.
  job.coloursWritten = 0;

  const int outBytes = alpha ? 4 : 3;
  const size_t rowBytes = size_t(PaddedRowBytes(uint32_t(width), uint32_t(outBytes * 8)));
  // The zeros past the last pixel serve as the padding of every row: both branches below write
  // only width x outBytes bytes.
  std::vector<uint8_t> row(rowBytes, 0);
  const bool sameLayout = image.GetPixelFormat() == (alpha ? LPF_B8G8R8A8 : LPF_B8G8R8);
  for (int y = height - 1; y >= 0; --y) {
    if (sameLayout) {
      memcpy(row.data(), image.GetPictureRow(y), size_t(width) * size_t(outBytes));
    } else {
      LImageConstIterator it(image, 0, y, width, 1, kTraverse_tltr);
      uint8_t* out = row.data();
      for (; it.IsValid(); ++it, out += outBytes) {
        LPixelColour c = it.Read();
        out[0] = c.blue;
        out[1] = c.green;
        out[2] = c.red;
        if (alpha) out[3] = c.alpha;
      }
    }
    if (stream.WriteBase(row.data(), rowBytes) != rowBytes) return kLProcessFailed;
    // Starts from 0.2 and reaches 1 with the top row, where height - y equals height.
    process.SetProgress(0.2 + 0.8 * double(height - y) / height);
    if (process.IsToStop()) return kLProcessStopped;
  }
  const int64_t end = stream.Tell64();
  // The size is known only now. The last seek returns to the end, so that whatever the caller
  // writes next follows the pixels.
  if (!stream.Seek64(headerAt + 20) || !stream.WriteUInt32LE(uint32_t(end - dataAt)) || !stream.Seek64(end))
    return kLProcessFailed;
  return kLProcessCompleted;
}

// Writes the file header with its sizes still open, brings the picture to the chosen depth if
// needed, lets the DIB job write it, and then completes the header.
template <class S>
LProcessResult Process(LProcessInterface& process, LProcessBMPSave<S>& job) {
  process.SetStatusF(0, "Encoding %s image", "BMP");
  S& stream = job.stream;
  if (!job.image.IsValid()) return kLProcessFailed;
  const int64_t start = stream.Tell64();
  LCODEC_BMP_Header header;
  header.signature = kBMPSignature;
  if (job.HeaderSave(header) != kLProcessCompleted) return kLProcessFailed;
  const int32_t choice = job.settings.GetPixelFormat();
  if (choice != LCODEC_BMP_EncodeSettings::kPixelFormat24 && choice != LCODEC_BMP_EncodeSettings::kPixelFormat32)
    return kLProcessFailed;
  const int32_t pf = choice == LCODEC_BMP_EncodeSettings::kPixelFormat32 ? LPF_B8G8R8A8 : LPF_B8G8R8;

  const LImageBuffer* source = &job.image;
  // Declared out here because source may point at either until the DIB job has finished.
  LImageBuffer wide, temporary;
  // A picture already in the chosen format is written from job.image itself, with its alpha as it
  // stands.
  if (source->GetPixelFormat() != pf) {
    // YUV pixels have no reader of their own: through BGRA first.
    const int32_t from = source->GetPixelFormat();
    if (from == LPF_YUYV422 || LPixelFormatIsPlanar420(from)) {
      wide.AllocateNewBuffer(LImageFormat(LPF_B8G8R8A8, source->GetWidth(), source->GetHeight()));
      if (!wide.IsValid()) return kLProcessFailed;
      LConvertPixelFormat(wide, *source);
      source = &wide;
    }
    temporary.AllocateNewBuffer(LImageFormat(pf, source->GetWidth(), source->GetHeight()));
    if (!temporary.IsValid()) return kLProcessFailed;
    const LPixelColour& background = job.settings.GetBackgroundColour();
    LImageConstIterator in(*source, kTraverse_tltr);
    LImageIterator out(temporary, kTraverse_tltr);
    // Both images have the same size and are walked in the same order, so the two iterators stay
    // on the same pixel.
    for (; in.IsValid() && out.IsValid(); ++in, ++out) {
      LPixelColour c = in.Read();
      if (pf == LPF_B8G8R8 && c.alpha != 255) {
        // Laid over the background colour.
        const int a = c.alpha;
        c.blue = uint8_t((c.blue * a + background.blue * (255 - a)) / 256);
        c.green = uint8_t((c.green * a + background.green * (255 - a)) / 256);
        c.red = uint8_t((c.red * a + background.red * (255 - a)) / 256);
      }
      c.alpha = 255;
      out.Write(c);
    }
    source = &temporary;
  }
  LProcessDIBSave<S> dib(*source, pf == LPF_B8G8R8A8 ? 0 : 1, stream);
  LProcessResult result = Process(process, dib);
  if (result != kLProcessCompleted) return result;
  // Only after the rows are written, since the DIB job reads from these buffers.
  temporary.Destroy();
  wide.Destroy();
  const int64_t end = stream.Tell64();
  // Positions are taken from start, so a bitmap can follow other data in the stream. The pixel
  // offset is 14 + 40 = 54; a 24-bit picture of 3 by 2 pixels adds two rows of 12, for a file size
  // of 78.
  if (end < start || !stream.Seek64(start + 2) || !stream.WriteUInt32LE(uint32_t(end - start)) ||
      !stream.Seek64(start + 10) || !stream.WriteUInt32LE(kBMPFileHeaderSize + kInfoHeaderSize) ||
      !stream.Seek64(end))
    return kLProcessFailed;
  return kLProcessCompleted;
}

// The template bodies live in this .cpp, so other sources can link only against the stream types
// named here. A new input stream needs both the job structs and their Process functions in the
// list.
template struct LProcessBMPLoad<LInputStreamBuffer>;
template struct LProcessBMPLoad<LInputStreamFile>;
template struct LProcessDIBLoad<LInputStreamBuffer>;
template struct LProcessDIBLoad<LInputStreamFile>;
template LProcessResult Process(LProcessInterface&, LProcessBMPLoad<LInputStreamBuffer>&);
template LProcessResult Process(LProcessInterface&, LProcessBMPLoad<LInputStreamFile>&);
template LProcessResult Process(LProcessInterface&, LProcessDIBLoad<LInputStreamBuffer>&);
template LProcessResult Process(LProcessInterface&, LProcessDIBLoad<LInputStreamFile>&);

// The savers follow the same rule, once for each output stream type.
template struct LProcessBMPSave<LOutputStreamFile>;
template struct LProcessBMPSave<LOutputStreamAtomicFile>;
template struct LProcessBMPSave<LOutputStreamByteArray>;
template struct LProcessDIBSave<LOutputStreamFile>;
template struct LProcessDIBSave<LOutputStreamAtomicFile>;
template struct LProcessDIBSave<LOutputStreamByteArray>;
template LProcessResult Process(LProcessInterface&, LProcessBMPSave<LOutputStreamFile>&);
template LProcessResult Process(LProcessInterface&, LProcessBMPSave<LOutputStreamAtomicFile>&);
template LProcessResult Process(LProcessInterface&, LProcessBMPSave<LOutputStreamByteArray>&);
template LProcessResult Process(LProcessInterface&, LProcessDIBSave<LOutputStreamFile>&);
template LProcessResult Process(LProcessInterface&, LProcessDIBSave<LOutputStreamAtomicFile>&);
template LProcessResult Process(LProcessInterface&, LProcessDIBSave<LOutputStreamByteArray>&);
