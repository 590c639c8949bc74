/*
 * Decodes TGA pictures into packed 24- or 32-bit images and encodes images as TGA. Loading checks
 * the header, reads or skips the colour table, compares the picture size with the bytes that
 * remain, and only then allocates the image and unpacks it row by row. Saving scans the colours
 * once, picks the smallest of true-colour, colour-mapped and grey storage, tries run-length
 * packets in memory and falls back to raw pixels when they do not fit. The header, palette and
 * pixels are written last, in that order, because the header depends on the choices made before.
 */
#include "llib/graphics/tga_codec.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <unordered_set>

#include "llib/gen/output_stream.h"
#include "llib/gen/process_interface_nested.h"
#include "llib/unix/file_stream.h"
#include "platform/paint/image_file.h"

namespace {

// This bounds both the table a load keeps and the palette a save may use, so that an index always
// fits in one byte.
constexpr int kTableSize = 256;

// How a pixel is stored in the file, settled once from the header before any pixel is read. kBGRX
// takes four bytes but its last one is ignored.
enum PixelKind { kIndex, kGreyByte, kGreyAlpha, kFiveBits, kBGR, kBGRX, kBGRA };

uint16_t LE16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// Adding the top bits again at the bottom stretches 0..31 over the full byte range: 31 gives 248 +
// 7 = 255, 16 gives 128 + 4 = 132 and 0 stays 0.
uint8_t FiveBits(unsigned v) { return uint8_t(v * 8 + v / 4); }

// Blue sits in the lowest five bits and red in the highest: 0x7C00 gives red 255 with blue and
// green 0. The top bit is ignored and the result is opaque.
LPixelColour FromFiveBits(unsigned value) {
  return LPixelColour(FiveBits(value & 31), FiveBits((value >> 5) & 31), FiveBits((value >> 10) & 31), 255);
}

// Palette entries and true-colour pixels share these layouts.
LPixelColour Entry(const uint8_t* p, int bits) {
  // The default case reads four bytes and stands for 32 bits; the caller has already refused other
  // entry sizes.
  switch (bits) {
    case 15:
    case 16: return FromFiveBits(LE16(p));
    case 24: return LPixelColour(p[0], p[1], p[2], 255);
    default: return LPixelColour(p[0], p[1], p[2], p[3]);
  }
}

template <class S>
bool Skip(S& stream, int64_t count) {
  return count == 0 || stream.SeekOffset64(count);
}

// Blue goes into the lowest byte, so writing a value from its low byte upwards gives the file's
// order of blue, green, red, alpha. WritePalette and the store lambda depend on this.
uint32_t Value(const LPixelColour& c) {
  return uint32_t(c.blue) | uint32_t(c.green) << 8 | uint32_t(c.red) << 16 | uint32_t(c.alpha) << 24;
}

}  // namespace

// Fields are put together byte by byte, low byte first, so neither struct padding nor the
// machine's byte order matters.
template <class S>
LProcessResult LProcessTGALoad<S>::HeaderLoad(LCODEC_TGA_Header& header) {
  uint8_t b[18];
  if (stream.ReadBase(b, sizeof b) != sizeof b) return kLProcessFailed;
  header.idLength = b[0];
  header.colourMapType = b[1];
  header.imageType = b[2];
  header.colourMapFirst = LE16(b + 3);
  header.colourMapLength = LE16(b + 5);
  header.colourMapEntrySize = b[7];
  header.xOrigin = LE16(b + 8);
  header.yOrigin = LE16(b + 10);
  header.width = LE16(b + 12);
  header.height = LE16(b + 14);
  header.pixelDepth = b[16];
  header.descriptor = b[17];
  // Process reads only the low four bits of the type, so a larger value would pass as a different
  // type if it were let through. A side of zero is refused here, which lets later code divide by
  // the height.
  if (header.imageType >= 16 || header.width == 0 || header.height == 0) return kLProcessFailed;
  return kLProcessCompleted;
}

template <class S>
LProcessResult Process(LProcessInterface& process, LProcessTGALoad<S>& job) {
  process.SetStatusF(0, "Decoding %s image", "TGA");
  S& stream = job.stream;
  LCODEC_TGA_Header header;
  if (job.HeaderLoad(header) != kLProcessCompleted) return kLProcessFailed;
  // The low three bits give the kind of picture and the next bit marks run-length packets: type 10
  // is 8 + 2, true colour with packets.
  const int kind = header.imageType & 7;
  const bool runLength = (header.imageType & 8) != 0;
  const int depth = header.pixelDepth, entryBits = header.colourMapEntrySize;
  if (header.colourMapType > 1 || (header.colourMapType == 0 && header.colourMapLength != 0)) return kLProcessFailed;

  // pf stays at three bytes per pixel unless the stored pixels or table entries can carry alpha. A
  // combination not listed here fails, including kind 0, which has no picture.
  PixelKind pixelKind;
  int32_t pf = LPF_B8G8R8;
  if (kind == 2 && (depth == 15 || depth == 16)) {
    pixelKind = kFiveBits;
  } else if (kind == 2 && depth == 24) {
    pixelKind = kBGR;
  } else if (kind == 2 && depth == 32 && (header.descriptor & 15) == 0) {
    // The low four descriptor bits count the alpha bits. With 0 the fourth byte means nothing and
    // is dropped, with 8 it is alpha, and other counts are refused.
    pixelKind = kBGRX;
  } else if (kind == 2 && depth == 32 && (header.descriptor & 15) == 8) {
    pixelKind = kBGRA;
    pf = LPF_B8G8R8A8;
  } else if (kind == 3 && depth == 8) {
    pixelKind = kGreyByte;
  } else if (kind == 3 && depth == 16) {
    pixelKind = kGreyAlpha;
    pf = LPF_B8G8R8A8;
  } else if (kind == 1 && depth == 8 && header.colourMapType == 1 && header.colourMapLength != 0 &&
             (entryBits == 15 || entryBits == 16 || entryBits == 24 || entryBits == 32)) {
    pixelKind = kIndex;
    if (entryBits == 32) pf = LPF_B8G8R8A8;
  } else {
    return kLProcessFailed;
  }
  // Rounds up to whole bytes: a depth of 15 gives 22 / 8 = 2.
  const int pixelBytes = (depth + 7) / 8;

  if (!Skip(stream, header.idLength)) return kLProcessFailed;
  LPixelColour table[kTableSize];
  int tableLength = 0;
  if (header.colourMapType == 1 && header.colourMapLength != 0) {
    const int entryBytes = (entryBits + 7) / 8;
    // Pictures that do not use indexes may still carry a colour table, which has to be passed over
    // to reach the pixels.
    if (kind != 1) {
      if (!Skip(stream, int64_t(header.colourMapLength) * entryBytes)) return kLProcessFailed;
    } else {
      if (header.colourMapFirst >= header.colourMapLength) return kLProcessFailed;
      const int count = header.colourMapLength - header.colourMapFirst;
      // An 8-bit index reaches no further than 256 entries: the rest are skipped.
      tableLength = std::min(count, kTableSize);
      // Sized for the widest entry of four bytes, so the read below fits for each accepted entry
      // size.
      uint8_t entries[kTableSize * 4];
      if (!Skip(stream, int64_t(header.colourMapFirst) * entryBytes) ||
          stream.ReadBase(entries, size_t(tableLength * entryBytes)) != size_t(tableLength * entryBytes) ||
          !Skip(stream, int64_t(count - tableLength) * entryBytes))
        return kLProcessFailed;
      for (int i = 0; i < tableLength; ++i) table[i] = Entry(entries + i * entryBytes, entryBits);
    }
  }

  // Data that cannot hold the picture fails before memory is taken for it: raw pixels
  // need their bytes, a run-length byte gives at most 128 pixels.
  const int width = header.width, height = header.height;
  // The product is formed in 64 bits because two sides of 65535 give 4294836225, more than an int
  // can hold.
  const uint64_t pixels = uint64_t(width) * uint64_t(height);
  const uint64_t available = LCodecRemainingBytes(stream);
  LImageFormat format(pf, width, height);
  if (runLength) {
    // The division rounds down, so this is only a coarse test: 1000 pixels need at least 7 bytes
    // to pass. Data that runs out later still fails in the row loop.
    if (pixels / 128 > available) return kLProcessFailed;
    // A few packets can describe a very large picture, so the decoded size is also held to a limit
    // that depends on the bytes left.
    if (format.CalculateBufferSize64() > platform::paint::ImageDecodeByteLimit(available)) return kLProcessFailed;
  } else if (pixels * uint64_t(pixelBytes) > available) {
    return kLProcessFailed;
  }
  LImageBuffer& image = job.image;
  image.AllocateNewBuffer(format);
  // Stands guard over the returns below, so that a failed or stopped load does not leave a
  // half-filled picture; Keep ends this on success.
  LCodecDropUnfinished drop(image);
  if (!image.IsValid()) return kLProcessFailed;

  process.SetProgress(0);
  if (process.IsToStop()) return kLProcessStopped;
  LCodecProgressSteps progress(process);
  // Pixel data is read through the reader from here on, so the stream must already stand at the
  // first pixel byte.
  LCodecByteReader<S> reader(stream);
  const bool topDown = (header.descriptor & 0x20) != 0, rightToLeft = (header.descriptor & 0x10) != 0;
  const size_t rowBytes = size_t(width) * size_t(pixelBytes);
  std::vector<uint8_t> row(rowBytes);
  const int outBytes = pf == LPF_B8G8R8A8 ? 4 : 3;
  // A packet may run on into the next row.
  int packetLeft = 0;
  bool run = false;
  // Kept outside the row loop together with run and packetLeft, as a continued packet needs all
  // three. It is filled before use because packetLeft starts at 0, which forces a packet byte to
  // be read first.
  uint8_t runPixel[4];
  for (int fileRow = 0; fileRow < height; ++fileRow) {
    if (!runLength) {
      if (reader.Read(row.data(), rowBytes) != rowBytes) return kLProcessFailed;
    } else {
      for (int x = 0; x < width;) {
        if (packetLeft == 0) {
          const int packet = reader.Get();
          if (packet < 0) return kLProcessFailed;
          // The low seven bits hold the length less one and the top bit marks a run: 0x82 means
          // one stored pixel repeated 3 times, 0x02 means 3 pixels stored one by one.
          packetLeft = (packet & 127) + 1;
          run = (packet & 128) != 0;
          if (run && reader.Read(runPixel, size_t(pixelBytes)) != size_t(pixelBytes)) return kLProcessFailed;
        }
        // Stops at the row's end and leaves the rest for the next one: with a width of 10, a
        // packet of 15 gives 10 pixels now and 5 later.
        const int take = std::min(packetLeft, width - x);
        uint8_t* at = row.data() + size_t(x) * size_t(pixelBytes);
        if (run) {
          for (int i = 0; i < take; ++i) memcpy(at + i * pixelBytes, runPixel, size_t(pixelBytes));
        } else if (reader.Read(at, size_t(take * pixelBytes)) != size_t(take * pixelBytes)) {
          return kLProcessFailed;
        }
        packetLeft -= take;
        x += take;
      }
    }
    // Without the top-down bit the file begins with the bottom row, so file row 0 goes to picture
    // row height - 1.
    uint8_t* out = image.GetPictureRow(topDown ? fileRow : height - 1 - fileRow);
    const int step = rightToLeft ? -outBytes : outBytes;
    // Right-to-left rows are filled from their last pixel backwards, hence the negative step.
    if (rightToLeft) out += size_t(width - 1) * size_t(outBytes);
    const uint8_t* in = row.data();
    // Here the stored bytes already match the output's three-byte pixels, so the row is copied
    // whole. Mirrored rows need the pixel loop.
    if (pixelKind == kBGR && !rightToLeft) {
      memcpy(out, in, rowBytes);
    } else {
      for (int x = 0; x < width; ++x, in += pixelBytes, out += step) {
        LPixelColour c;
        switch (pixelKind) {
          case kIndex:
            // Table entries from tableLength on were not read from the file, so an index that
            // reaches them fails the load.
            if (in[0] >= tableLength) return kLProcessFailed;
            c = table[in[0]];
            break;
          case kGreyByte: c = LPixelColour(in[0], in[0], in[0], 255); break;
          case kGreyAlpha: c = LPixelColour(in[0], in[0], in[0], in[1]); break;
          case kFiveBits: c = FromFiveBits(LE16(in)); break;
          case kBGR:
          case kBGRX: c = LPixelColour(in[0], in[1], in[2], 255); break;
          case kBGRA: c = LPixelColour(in[0], in[1], in[2], in[3]); break;
        }
        out[0] = c.blue;
        out[1] = c.green;
        out[2] = c.red;
        if (outBytes == 4) out[3] = c.alpha;
      }
    }
    if (!progress.At(double(fileRow + 1) / height)) return kLProcessStopped;
  }
  drop.Keep();
  // Reports the depth stored in the file, not that of the image: a colour-mapped picture gives 8
  // although it was expanded to 24 or 32 bits.
  job.bitsPerPixel = depth;
  return kLProcessCompleted;
}

// Gathers the distinct colours and, in the same pass, whether a pixel is not opaque and whether
// all are grey. An empty palette tells the caller that there were more than 256 colours.
template <class S>
void LProcessTGASave<S>::GetPalette(const LImageBuffer& source, std::vector<uint32_t>& palette, bool& hasAlpha,
                                    bool& isGrey) {
  hasAlpha = false;
  isGrey = true;
  palette.clear();
  const bool formatAlpha = source.GetPixelFormat() == LPF_B8G8R8A8;
  const int pixelBytes = formatAlpha ? 4 : 3;
  std::unordered_set<uint32_t> seen;
  bool tooMany = false;
  uint32_t last = 0;
  bool haveLast = false;
  for (int y = 0; y < source.GetHeight(); ++y) {
    const uint8_t* p = source.GetPictureRow(y);
    for (int x = 0; x < source.GetWidth(); ++x, p += pixelBytes) {
      const LPixelColour c(p[0], p[1], p[2], formatAlpha ? p[3] : 255);
      if (c.alpha != 255) hasAlpha = true;
      if (c.blue != c.green || c.green != c.red) isGrey = false;
      const uint32_t value = Value(c);
      // A pixel equal to the one before it skips the set lookup, which saves time on flat areas.
      if (!tooMany && !(haveLast && value == last)) {
        if (seen.insert(value).second) {
          palette.push_back(value);
          // The 257th colour ends the collecting, but the scan goes on because the two flags may
          // still change.
          if (palette.size() > kTableSize) tooMany = true;
        }
        last = value;
        haveLast = true;
      }
    }
    // Stops early only when nothing can change any more: the palette is lost, a coloured pixel was
    // seen, and alpha was either found or cannot occur in this format.
    if (tooMany && !isGrey && (hasAlpha || !formatAlpha)) break;
  }
  if (tooMany) palette.clear();
  // Sorting lets the encoder find a colour's index by binary search.
  std::sort(palette.begin(), palette.end());
}

// Decides what the next packet holds, looking at no more than count pixels, which must be at least
// 1. Three or more equal pixels at the start make a run; otherwise the pixels are stored one by
// one.
template <class S>
int LProcessTGASave<S>::GetPixelsInPacket(bool& run, const uint32_t* pixels, int count) {
  int equal = 1;
  while (equal < count && pixels[equal] == pixels[0]) ++equal;
  if (equal >= 3) {
    run = true;
    return std::min(equal - 1, 127);
  }
  run = false;
  // Ends the packet just before the next three equal pixels, so the following call can start a run
  // there: for A B C C C it returns 2. Position 0 was ruled out above.
  for (int i = 1; i + 2 < count; ++i) {
    if (pixels[i] == pixels[i + 1] && pixels[i] == pixels[i + 2]) return i;
  }
  return count;
}

template <class S>
LProcessResult LProcessTGASave<S>::HeaderSave(const LCODEC_TGA_Header& h) {
  const uint8_t b[18] = {h.idLength,
                         h.colourMapType,
                         h.imageType,
                         uint8_t(h.colourMapFirst),
                         uint8_t(h.colourMapFirst >> 8),
                         uint8_t(h.colourMapLength),
                         uint8_t(h.colourMapLength >> 8),
                         h.colourMapEntrySize,
                         uint8_t(h.xOrigin),
                         uint8_t(h.xOrigin >> 8),
                         uint8_t(h.yOrigin),
                         uint8_t(h.yOrigin >> 8),
                         uint8_t(h.width),
                         uint8_t(h.width >> 8),
                         uint8_t(h.height),
                         uint8_t(h.height >> 8),
                         h.pixelDepth,
                         h.descriptor};
  return stream.WriteBase(b, sizeof b) == sizeof b ? kLProcessCompleted : kLProcessFailed;
}

// Entries keep the palette's order because the pixels refer to them by position. The entry size
// follows hasAlpha, as does the size stated in the header.
template <class S>
LProcessResult LProcessTGASave<S>::WritePalette(const std::vector<uint32_t>& palette, bool hasAlpha) {
  std::vector<uint8_t> bytes;
  for (uint32_t value : palette) {
    for (int i = 0; i < (hasAlpha ? 4 : 3); ++i) bytes.push_back(uint8_t(value >> (8 * i)));
  }
  return stream.WriteBase(bytes.data(), bytes.size()) == bytes.size() ? kLProcessCompleted : kLProcessFailed;
}

template <class S>
LProcessResult Process(LProcessInterface& process, LProcessTGASave<S>& job) {
  using Save = LProcessTGASave<S>;
  process.SetStatusF(0, "Encoding %s image", "TGA");
  if (!job.image.IsValid()) return kLProcessFailed;
  // Lives as long as the function, since source may point to it.
  LImageBuffer temporary;
  const LImageBuffer* source = LCodecPackedSource(job.image, temporary);
  if (!source) return kLProcessFailed;
  const int width = source->GetWidth(), height = source->GetHeight();
  // The header holds each side in 16 bits.
  if (width > 65535 || height > 65535) return kLProcessFailed;

  std::vector<uint32_t> palette;
  bool hasAlpha, isGrey;
  Save::GetPalette(*source, palette, hasAlpha, isGrey);
  const uint64_t n = uint64_t(width) * uint64_t(height);
  const int b = hasAlpha ? 4 : 3;
  uint8_t type = Save::kTrueColour;
  uint64_t rawSize = b * n;
  // Compares sizes before packing. For 100 by 100 opaque pixels in 10 colours, true colour takes
  // 30000 bytes and the mapped form 10000 + 30. A single opaque pixel would need 1 + 3 bytes
  // mapped, so it stays true colour.
  if (!palette.empty() && n + b * palette.size() <= rawSize) {
    type = Save::kColourMapped;
    rawSize = n + b * palette.size();
  }
  // An opaque grey picture always ends up here, since one byte per pixel is less than either other
  // form.
  if (isGrey && (hasAlpha ? 2 * n : n) < rawSize) {
    type = Save::kGrey;
    rawSize = hasAlpha ? 2 * n : n;
  }
  const int elementBytes = type == Save::kColourMapped ? 1 : type == Save::kGrey ? (hasAlpha ? 2 : 1) : b;
  // Serves both the packet attempt and the raw form. A failed allocation gives null here instead
  // of throwing.
  std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[rawSize]);
  if (!data) return kLProcessFailed;

  // Each row as the values its pixels are stored as, so that packets compare them.
  const bool formatAlpha = source->GetPixelFormat() == LPF_B8G8R8A8;
  const int pixelBytes = formatAlpha ? 4 : 3;
  std::vector<uint32_t> elements(static_cast<size_t>(width));
  auto rowElements = [&](int y) {
    const uint8_t* p = source->GetPictureRow(y);
    for (int x = 0; x < width; ++x, p += pixelBytes) {
      const LPixelColour c(p[0], p[1], p[2], formatAlpha ? p[3] : 255);
      uint32_t& e = elements[size_t(x)];
      if (type == Save::kColourMapped) {
        // The search always finds an exact match, because GetPalette built its entries from these
        // same pixels.
        e = uint32_t(std::lower_bound(palette.begin(), palette.end(), Value(c)) - palette.begin());
      } else if (type == Save::kGrey) {
        // Red stands for all three equal channels. The alpha byte above it is stored only when an
        // element has two bytes.
        e = uint32_t(c.red) | uint32_t(c.alpha) << 8;
      } else {
        e = Value(c);
      }
    }
  };
  auto store = [&](uint8_t* at, uint32_t e) {
    for (int i = 0; i < elementBytes; ++i) at[i] = uint8_t(e >> (8 * i));
  };

  bool compressed = true;
  uint64_t used = 0;
  {
    LProcessInterfaceSubProcess sub(process, 0, 0.333);
    for (int y = 0; y < height && compressed; ++y) {
      rowElements(y);
      for (int x = 0; x < width;) {
        bool run;
        // Packets are cut at the end of each row, and 128 is the longest length that seven bits
        // holding the length less one can express.
        const int count = Save::GetPixelsInPacket(run, elements.data() + x, std::min(128, width - x));
        const uint64_t bytes = 1 + uint64_t(elementBytes) * (run ? 1 : count);
        // Giving up before the total reaches rawSize keeps every write inside data.
        if (used + bytes >= rawSize) {
          compressed = false;
          break;
        }
        // Five equal pixels written as a run give 4 | 128 = 132 followed by one element; five
        // separate ones give 4 followed by five elements.
        data[used++] = uint8_t((count - 1) | (run ? 128 : 0));
        for (int i = 0; i < (run ? 1 : count); ++i, used += elementBytes) store(&data[used], elements[size_t(x + i)]);
        x += count;
      }
      sub.SetProgress(double(y) / height);
      if (sub.IsToStop()) return kLProcessStopped;
    }
  }
  if (!compressed) {
    LProcessInterfaceSubProcess sub(process, 0.333, 0.333);
    // The raw form starts again at the front and overwrites what the packet attempt left.
    used = 0;
    for (int y = 0; y < height; ++y) {
      rowElements(y);
      for (int x = 0; x < width; ++x, used += elementBytes) store(&data[used], elements[size_t(x)]);
      sub.SetProgress(double(y + 1) / height);
      if (sub.IsToStop()) return kLProcessStopped;
    }
  }

  LCODEC_TGA_Header header;
  // Adds the same bit that the loader tests for run-length packets.
  header.imageType = uint8_t(type + (compressed ? 8 : 0));
  if (type == Save::kColourMapped) {
    header.colourMapType = 1;
    header.colourMapLength = uint16_t(palette.size());
    header.colourMapEntrySize = uint8_t(8 * b);
  }
  header.width = uint16_t(width);
  header.height = uint16_t(height);
  header.pixelDepth = uint8_t(8 * elementBytes);
  // 0x20 says that the first row is the top one, which matches the order in which rowElements is
  // called. The 8 declares the alpha bits, without which the loader would drop the alpha of 32-bit
  // pixels.
  header.descriptor = uint8_t(0x20 | (hasAlpha ? 8 : 0));
  if (job.HeaderSave(header) != kLProcessCompleted) return kLProcessFailed;
  if (type == Save::kColourMapped && job.WritePalette(palette, hasAlpha) != kLProcessCompleted) return kLProcessFailed;
  LProcessInterfaceSubProcess sub(process, 0.666, 0.333);
  // Writes only the bytes in use; after packing this is less than the allocated size.
  return job.stream.Write(sub, data.get(), used);
}

// The template bodies live in this source file, so a further stream type needs its own struct and
// Process lines here before other code can link to it.
template struct LProcessTGALoad<LInputStreamBuffer>;
template struct LProcessTGALoad<LInputStreamFile>;
template LProcessResult Process(LProcessInterface&, LProcessTGALoad<LInputStreamBuffer>&);
template LProcessResult Process(LProcessInterface&, LProcessTGALoad<LInputStreamFile>&);
template struct LProcessTGASave<LOutputStreamFile>;
template struct LProcessTGASave<LOutputStreamAtomicFile>;
template struct LProcessTGASave<LOutputStreamByteArray>;
template LProcessResult Process(LProcessInterface&, LProcessTGASave<LOutputStreamFile>&);
template LProcessResult Process(LProcessInterface&, LProcessTGASave<LOutputStreamAtomicFile>&);
template LProcessResult Process(LProcessInterface&, LProcessTGASave<LOutputStreamByteArray>&);
