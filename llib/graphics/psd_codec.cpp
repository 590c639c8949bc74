/*
 * Reads the composite picture of a PSD file into 8-bit colour, and writes pictures as 8-bit RGB
 * files with an optional alpha plane. Loading checks the header, skips or reads the sections
 * before the composite, and then pulls one plane after another through LPSDDecoder, which hides
 * whether the data is literal or PackBits. Saving splits the picture into planes, tries to pack
 * them with CompressChannel and falls back to raw planes when that does not pay. A picture with
 * alpha is stored twice, as a single layer and as the composite. The streams are read and written
 * strictly in file order, so the order of the steps is the file format.
 */
#include "llib/graphics/psd_codec.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "llib/gen/arrays.h"
#include "llib/gen/output_stream.h"
#include "llib/gen/process_interface_nested.h"
#include "llib/graphics/pixel_classes.h"
#include "llib/unix/file_stream.h"
#include "platform/paint/image_file.h"

namespace {

constexpr uint32_t kSignature = 0x38425053;  // "8BPS"
// Holds for reading and writing. Four planes of this size take 3.6 billion bytes, which still fits
// a 32-bit section length.
constexpr uint32_t kLargestSide = 30000;

// Gives 0 when the position is unknown or past the end, so the unsigned subtraction cannot wrap to
// a huge count and the size checks built on it fail instead.
template <class S>
uint64_t Remaining(S& stream) {
  int64_t at = stream.Tell64();
  uint64_t size = stream.GetSize64();
  return at < 0 || uint64_t(at) > size ? 0 : size - uint64_t(at);
}

// Red, green, blue and (with alpha) alpha planes one after another, rows in picture order.
template <class P>
void SplitPlanes(const LImageBuffer& image, uint8_t* planes, bool alpha) {
  // Planes lie area bytes apart. For a 4 by 2 picture area is 8, so the green of the pixel at x 1,
  // y 1 goes to 8 + 4 + 1 = 13. The caller provides three or four times area.
  const uint32_t width = uint32_t(image.GetWidth()), height = uint32_t(image.GetHeight());
  const uint64_t area = uint64_t(width) * height;
  for (uint32_t y = 0; y < height; ++y) {
    const P* p = reinterpret_cast<const P*>(image.GetPictureRow(int32_t(y)));
    uint8_t* red = planes + uint64_t(y) * width;
    uint8_t* green = red + area;
    uint8_t* blue = green + area;
    uint8_t* opacity = blue + area;
    for (uint32_t x = 0; x < width; ++x) {
      red[x] = p[x].R8();
      green[x] = p[x].G8();
      blue[x] = p[x].B8();
      if (alpha) opacity[x] = p[x].A8();
    }
  }
}

}  // namespace

// The sign of remaining holds the state: above 0 it counts literal bytes still to come from the
// stream, below 0 the copies of repeated still owed, and at 0 a new PackBits header is due.
// Without run-length coding it counts down the bytes of the whole picture.
template <class S>
bool LPSDDecoder<S>::Get(uint8_t& value) {
  if (!runLength) {
    if (remaining <= 0) return false;
    --remaining;
    return stream.ReadUInt8(value);
  }
  // A loop, because header -128 carries no data and must be passed over until a real one arrives.
  while (remaining == 0) {
    uint8_t header = 0;
    if (!stream.ReadUInt8(header)) return false;
    const int n = int(int8_t(header));
    if (n == -128) continue;
    if (n >= 0) {
      remaining = n + 1;
    } else {
      if (!stream.ReadUInt8(repeated)) return false;
      // Header byte 0xFE is -2, which gives -3: three copies of the next byte. Each copy handed
      // out moves the count up towards 0.
      remaining = -(1 - n);
    }
  }
  if (remaining > 0) {
    --remaining;
    return stream.ReadUInt8(value);
  }
  ++remaining;
  value = repeated;
  return true;
}

// Does the work of Get in blocks and shares its state, so a run longer than the request stays in
// remaining and goes on in the next call.
template <class S>
bool LPSDDecoder<S>::GetBytes(uint8_t* out, size_t count) {
  while (count > 0) {
    if (remaining == 0) {
      // In literal mode there are no headers to fetch: 0 means that the promised bytes are used
      // up.
      if (!runLength) return false;
      uint8_t header = 0;
      if (!stream.ReadUInt8(header)) return false;
      const int n = int(int8_t(header));
      if (n == -128) continue;
      if (n >= 0) {
        remaining = n + 1;
      } else {
        if (!stream.ReadUInt8(repeated)) return false;
        remaining = -(1 - n);
      }
    }
    if (remaining < 0) {
      const size_t m = std::min<size_t>(size_t(-remaining), count);
      memset(out, repeated, m);
      remaining += int64_t(m);
      out += m;
      count -= m;
      continue;
    }
    const size_t m = std::min<size_t>(size_t(remaining), count);
    if (stream.ReadBase(out, m) != m) return false;
    remaining -= int64_t(m);
    out += m;
    count -= m;
  }
  return true;
}

template <class S>
bool LPSDDecoder<S>::GetRow(uint8_t* values, uint32_t count) {
  // Only 8-bit data can be copied in blocks; 16-bit samples go through the call operator one by
  // one, each giving one 8-bit value.
  if (!wide) return GetBytes(values, count);
  for (uint32_t x = 0; x < count; ++x)
    if (!(*this)(values[x])) return false;
  return true;
}

// Takes the 26 fixed bytes in file order, height before width, and stops at the first field out of
// range. The mode is read but not judged; Process does that together with the channel count.
template <class S>
LProcessResult LProcessPSDLoad<S>::HeaderLoad(LCODEC_PSD_Header& header) {
  if (!stream.ReadUInt32BE(header.signature) || header.signature != kSignature) return kLProcessFailed;
  if (!stream.ReadUInt16BE(header.version) || header.version != 1) return kLProcessFailed;
  if (stream.ReadBase(header.reserved, 6) != 6) return kLProcessFailed;
  for (uint8_t b : header.reserved)
    if (b != 0) return kLProcessFailed;
  if (!stream.ReadUInt16BE(header.channels) || header.channels < 1 || header.channels > 24) return kLProcessFailed;
  if (!stream.ReadUInt32BE(header.height) || header.height < 1 || header.height > kLargestSide) return kLProcessFailed;
  if (!stream.ReadUInt32BE(header.width) || header.width < 1 || header.width > kLargestSide) return kLProcessFailed;
  if (!stream.ReadUInt16BE(header.depth) || (header.depth != 8 && header.depth != 16)) return kLProcessFailed;
  if (!stream.ReadUInt16BE(header.mode)) return kLProcessFailed;
  return kLProcessCompleted;
}

// The length is compared with what is left before seeking, so a section that claims to run past
// the end fails here.
template <class S>
bool LProcessPSDLoad<S>::SkipDataSection() {
  uint32_t length = 0;
  if (!stream.ReadUInt32BE(length)) return false;
  return length <= Remaining(stream) && (length == 0 || stream.SeekOffset64(int64_t(length)));
}

template <class S>
LProcessResult LProcessPSDLoad<S>::ReadPalette() {
  uint32_t length = 0;
  if (!stream.ReadUInt32BE(length) || length != 768) return kLProcessFailed;
  uint8_t bytes[768];
  if (stream.ReadBase(bytes, sizeof bytes) != sizeof bytes) return kLProcessFailed;
  // The file holds 256 reds, then 256 greens, then 256 blues: the green of entry 5 is byte 261.
  for (int i = 0; i < 256; ++i)
    for (int c = 0; c < 3; ++c) palette[i][c] = bytes[c * 256 + i];
  return kLProcessCompleted;
}

template <class S>
LProcessResult Process(LProcessInterface& process, LProcessPSDLoad<S>& job) {
  process.SetStatusF(0, "Decoding %s image", "PSD");
  S& stream = job.stream;
  LCODEC_PSD_Header header;
  if (job.HeaderLoad(header) != kLProcessCompleted) return kLProcessFailed;
  const int c = header.channels;
  int used = 0;
  // Picks how many leading planes to decode, with 0 for a combination that is refused. Modes 1 to
  // 4 are grey, indexed, RGB and CMYK. One plane beyond the colours is taken as alpha and further
  // ones are ignored: RGB with 6 channels uses 4.
  switch (header.mode) {
    case 1: used = c >= 2 ? 2 : 1; break;
    case 2: used = header.depth == 8 && c == 1 ? 1 : 0; break;
    case 3: used = c >= 4 ? 4 : c == 3 ? 3 : 0; break;
    case 4: used = c >= 5 ? 5 : c == 4 ? 4 : 0; break;
    default: break;
  }
  if (used == 0) return kLProcessFailed;
  const bool alpha = (header.mode == 1 && used == 2) || (header.mode == 3 && used == 4) || (header.mode == 4 && used == 5);
  if (header.mode == 2) {
    if (job.ReadPalette() != kLProcessCompleted) return kLProcessFailed;
  } else if (!job.SkipDataSection()) {
    return kLProcessFailed;
  }
  // Image resources and layer data are passed over; the compression word of the composite follows
  // directly.
  if (!job.SkipDataSection() || !job.SkipDataSection()) return kLProcessFailed;
  uint16_t compression = 0;
  if (!stream.ReadUInt16BE(compression) || compression > 1) return kLProcessFailed;

  const uint32_t width = header.width, height = header.height;
  // Needs 64 bits: five 16-bit planes of 30000 by 30000 are 9 billion bytes.
  const uint64_t samples = uint64_t(used) * width * height;
  const uint64_t bytes = samples * (header.depth / 8);
  LImageFormat format(alpha ? LPF_B8G8R8A8 : LPF_B8G8R8, int32_t(width), int32_t(height));
  LPSDDecoder<S> decoder(stream, header.depth == 16);
  // Data that cannot hold the picture fails before memory is taken: a PackBits pair gives
  // at most 128 bytes, and the row byte counts must lie within the file.
  if (compression == 1) {
    // The table has two bytes per row for every channel in the file, used or not, so it is sized
    // by c. Its counts are not needed, since the decoder follows the runs from one row to the
    // next.
    const uint64_t table = uint64_t(c) * height * 2;
    if (table > Remaining(stream) || !stream.SeekOffset64(int64_t(table))) return kLProcessFailed;
    const uint64_t available = Remaining(stream);
    if (bytes > available * 64) return kLProcessFailed;
    if (format.CalculateBufferSize64() > platform::paint::ImageDecodeByteLimit(available)) return kLProcessFailed;
    decoder.SetPackBits(true);
  } else {
    if (bytes > Remaining(stream)) return kLProcessFailed;
    decoder.SetLiteral(bytes);
  }
  job.image.AllocateNewBuffer(format);
  if (!job.image.IsValid()) return kLProcessFailed;

  process.SetProgress(0);
  if (process.IsToStop()) return kLProcessStopped;
  const int step = alpha ? 4 : 3;
  // Progress counts plane rows, so an RGB picture 1000 high has 3000 of them.
  const uint64_t rows = uint64_t(used) * height;
  std::vector<uint8_t> line(width);
  uint64_t rowsDone = 0;
  double last = 0;
  for (int channel = 0; channel < used; ++channel) {
    for (uint32_t y = 0; y < height; ++y) {
      // A plane's row at once, then spread into the pixels: blue first, red third, alpha fourth.
      if (!decoder.GetRow(line.data(), width)) return kLProcessFailed;
      const uint8_t* v = line.data();
      uint8_t* p = job.image.GetPictureRow(int32_t(y));
      switch (header.mode) {
        case 1:
          if (channel == 0) {
            for (uint32_t x = 0; x < width; ++x, p += step) p[0] = p[1] = p[2] = v[x];
          } else {
            for (uint32_t x = 0; x < width; ++x, p += step) p[3] = v[x];
          }
          break;
        case 2:
          for (uint32_t x = 0; x < width; ++x, p += step) {
            // The index is a byte and the palette has 256 entries, so no index can fall outside
            // it.
            p[0] = job.palette[v[x]][2];
            p[1] = job.palette[v[x]][1];
            p[2] = job.palette[v[x]][0];
          }
          break;
        case 3: {
          const int at = channel < 3 ? 2 - channel : 3;
          for (uint32_t x = 0; x < width; ++x, p += step) p[at] = v[x];
          break;
        }
        // The file stores ink inverted, 255 meaning none, so cyan, magenta and yellow can go
        // straight into red, green and blue. Black is applied afterwards in place, which works
        // because its plane comes after those three.
        case 4:
          if (channel < 3) {
            for (uint32_t x = 0; x < width; ++x, p += step) p[2 - channel] = v[x];
          } else if (channel == 3) {
            // Computes p * v / 255 without dividing. A v of 255 leaves p exactly as it was, and
            // 128 * 128 gives 64. The largest product still fits 32 bits.
            for (uint32_t x = 0; x < width; ++x, p += step)
              for (int i = 0; i < 3; ++i) p[i] = uint8_t((uint32_t(p[i]) * v[x] * 257 + 255) >> 16);
          } else {
            for (uint32_t x = 0; x < width; ++x, p += step) p[3] = v[x];
          }
          break;
      }
      const double fraction = double(++rowsDone) / double(rows);
      // Stop requests are looked at only after another hundredth of the work, about every 30 of
      // 3000 plane rows.
      if (fraction - last >= 0.01) {
        last = fraction;
        if (process.IsToStop()) return kLProcessStopped;
        process.SetProgress(fraction);
      }
    }
  }
  // Describes the file, including channels that were not decoded: four channels of 16 bits give
  // 64.
  job.bitsPerPixel = int32_t(header.depth) * c;
  return kLProcessCompleted;
}

// The start array ends in six zero bytes, the reserved field. After size, depth 8 and mode 3 come
// the lengths of two empty sections; the layer section that must follow is left to Process.
template <class S>
bool LProcessPSDSave<S>::HeaderSave(bool alpha) {
  static const uint8_t kStart[12] = {'8', 'B', 'P', 'S', 0, 1};
  return stream.WriteBase(kStart, sizeof kStart) == sizeof kStart && stream.WriteUInt16BE(alpha ? 4 : 3) &&
         stream.WriteUInt32BE(uint32_t(image.GetHeight())) && stream.WriteUInt32BE(uint32_t(image.GetWidth())) &&
         stream.WriteUInt16BE(8) && stream.WriteUInt16BE(3) && stream.WriteUInt32BE(0) && stream.WriteUInt32BE(0);
}

// Packs each row on its own. The output starts with a two-byte size for each row, followed by the
// runs. Giving up is no error: it returns kLProcessCompleted with storeRaw set and size untouched,
// so callers must look at storeRaw. The flag also makes later calls return at once, so all
// channels end up stored the same way.
LProcessResult CompressChannel(LProcessInterface& process, const uint8_t* plane, uint32_t width, uint32_t rows,
                               uint8_t* out, uint64_t& size, bool& storeRaw) {
  if (storeRaw) return kLProcessCompleted;
  // At width 4 the row count leaves two bytes per row, no less than the shortest code needs.
  // Leaving here also keeps width - 2 below from wrapping for widths under 2.
  if (width <= 4) {
    storeRaw = true;
    return kLProcessCompleted;
  }
  // Run data is kept only while the whole, row counts included, stays below the plane's size.
  int64_t budget = int64_t(width - 2) * rows;
  uint8_t* data = out + uint64_t(rows) * 2;
  for (uint32_t y = 0; y < rows; ++y) {
    const uint8_t* row = plane + uint64_t(y) * width;
    const uint8_t* rowStart = data;
    for (uint32_t x = 0; x < width;) {
      const uint32_t longest = std::min<uint32_t>(width - x, 128);
      uint32_t length = 1;
      while (length < longest && row[x + length] == row[x]) ++length;
      // Three equal bytes become header -2 and the value, which the decoder turns back into three.
      // Lengths stop at 128, so -128 is not produced. A pair inside a literal stays there: 1 2 2 3
      // costs 5 bytes as one literal but 6 when split.
      if (length >= 2) {
        if (budget <= 2) {
          storeRaw = true;
          return kLProcessCompleted;
        }
        budget -= 2;
        *data++ = uint8_t(1 - int(length));
        *data++ = row[x];
      } else {
        // A literal stops where three equal bytes begin.
        while (length < longest && !(x + length + 2 < width && row[x + length] == row[x + length + 1] &&
                                     row[x + length] == row[x + length + 2]))
          ++length;
        // The budget is checked before the bytes are written, so the output cannot outgrow a
        // buffer of the plane's size.
        if (budget <= int64_t(length)) {
          storeRaw = true;
          return kLProcessCompleted;
        }
        budget -= length + 1;
        *data++ = uint8_t(length - 1);
        memcpy(data, row + x, length);
        data += length;
      }
      x += length;
    }
    const uint64_t rowBytes = uint64_t(data - rowStart);
    // A row size has to fit its two-byte count. An exhausted budget is accepted only after the
    // last row, when nothing more is to be written.
    if (rowBytes > 0xFFFF || (budget <= 0 && y + 1 < rows)) {
      storeRaw = true;
      return kLProcessCompleted;
    }
    // High byte first: a row of 300 bytes is stored as 1, 44.
    out[2 * uint64_t(y)] = uint8_t(rowBytes >> 8);
    out[2 * uint64_t(y) + 1] = uint8_t(rowBytes);
    process.SetProgress(double(y + 1) / rows);
    if (process.IsToStop()) return kLProcessStopped;
  }
  size = uint64_t(data - out);
  return kLProcessCompleted;
}

template <class S>
LProcessResult Process(LProcessInterface& process, LProcessPSDSave<S>& job) {
  process.SetStatusF(0, "Encoding %s image", "PSD");
  const LImageBuffer& image = job.image;
  S& stream = job.stream;
  if (!image.IsValid()) return kLProcessFailed;
  const int32_t pf = image.GetPixelFormat();
  const bool alpha = pf == LPF_B8G8R8A8 || pf == LPF_B5G5R5A1;
  if (!alpha && pf != LPF_B8G8R8 && pf != LPF_B5G6R5) return kLProcessFailed;
  const uint32_t width = uint32_t(image.GetWidth()), height = uint32_t(image.GetHeight());
  // Readers refuse larger sides, ours among them.
  if (width > kLargestSide || height > kLargestSide) return kLProcessFailed;
  const int count = alpha ? 4 : 3;
  const uint64_t area = uint64_t(width) * height;
  LSizedArray<uint8_t> planes, packed;
  planes.SetArrayCapacityLarge(area * count);
  // The same size as the planes is enough, because CompressChannel gives up before it would need
  // more.
  packed.SetArrayCapacityLarge(area * count);
  if (!planes.GetData() || !packed.GetData()) return kLProcessFailed;
  switch (pf) {
    case LPF_B8G8R8A8:
      SplitPlanes<LPFB8G8R8A8>(image, planes.GetData(), true);
      break;
    case LPF_B8G8R8:
      SplitPlanes<LPFB8G8R8>(image, planes.GetData(), false);
      break;
    case LPF_B5G6R5:
      SplitPlanes<LPFB5G6R5>(image, planes.GetData(), false);
      break;
    // Only LPF_B5G5R5A1 can arrive here, as other formats were refused above.
    default:
      SplitPlanes<LPFB5G5R5A1>(image, planes.GetData(), true);
      break;
  }
  if (!job.HeaderSave(alpha)) return kLProcessFailed;
  bool raw = false;

  if (!alpha) {
    uint64_t size = 0;
    LProcessInterfaceSubProcess compressing(process, 0, 0.5);
    // The three planes lie end to end and are packed as one plane of 3 * height rows. That yields
    // the layout a composite needs: all row counts first, then all runs.
    if (CompressChannel(compressing, planes.GetData(), width, 3 * height, packed.GetData(), size, raw) ==
        kLProcessStopped)
      return kLProcessStopped;
    if (!stream.WriteUInt32BE(0) || !stream.WriteUInt16BE(raw ? 0 : 1)) return kLProcessFailed;
    LProcessInterfaceSubProcess writing(process, 0.5, 0.5);
    return stream.Write(writing, raw ? planes.GetData() : packed.GetData(), raw ? 3 * area : size);
  }

  uint64_t sizes[4] = {};
  // Unlike the composite, a layer keeps each channel as its own block with its own row counts, so
  // the planes are packed separately.
  for (int c = 0; c < 4; ++c) {
    LProcessInterfaceSubProcess compressing(process, 0.15 * c, 0.15);
    if (CompressChannel(compressing, planes.GetData() + c * area, width, height, packed.GetData() + c * area, sizes[c],
                        raw) == kLProcessStopped)
      return kLProcessStopped;
  }
  uint64_t layerData = 0;
  for (uint64_t& size : sizes) {
    // One channel that does not pack well makes all of them raw, so sizes from channels packed
    // before it are replaced too. The 2 added is the compression word.
    if (raw) size = area;
    layerData += size + 2;
  }
  // The 76 bytes are the inner length (4), layer count (2), rectangle (16), channel count (2),
  // four channel entries (24), blend record (16) and extra data (12). Raw 10 by 10 planes give 408
  // + 76 = 484, and 480 for the inner length.
  const uint64_t length = layerData + 76;
  if (length > UINT32_MAX) return kLProcessFailed;
  static const uint8_t kBlend[16] = {'8', 'B', 'I', 'M', 'n', 'o', 'r', 'm', 255, 0, 0, 0, 0, 0, 0, 12};
  bool written = stream.WriteUInt32BE(uint32_t(length)) && stream.WriteUInt32BE(uint32_t(length - 4)) &&
                 stream.WriteUInt16BE(1) && stream.WriteUInt32BE(0) && stream.WriteUInt32BE(0) &&
                 stream.WriteUInt32BE(height) && stream.WriteUInt32BE(width) && stream.WriteUInt16BE(4);
  // Red, green, blue and, as -1, alpha. The order must match that of the planes, since the channel
  // data below follows these entries.
  const uint16_t identifiers[4] = {0, 1, 2, 0xFFFF};
  for (int c = 0; c < 4 && written; ++c)
    written = stream.WriteUInt16BE(identifiers[c]) && stream.WriteUInt32BE(uint32_t(sizes[c] + 2));
  written = written && stream.WriteBase(kBlend, sizeof kBlend) == sizeof kBlend;
  static const uint8_t kEmptyExtra[12] = {};
  written = written && stream.WriteBase(kEmptyExtra, sizeof kEmptyExtra) == sizeof kEmptyExtra;
  if (!written) return kLProcessFailed;
  const uint8_t* source = raw ? planes.GetData() : packed.GetData();
  for (int c = 0; c < 4; ++c) {
    if (!stream.WriteUInt16BE(raw ? 0 : 1)) return kLProcessFailed;
    LProcessInterfaceSubProcess writing(process, 0.6 + 0.0375 * c, 0.0375);
    const LProcessResult result = stream.Write(writing, source + c * area, sizes[c]);
    if (result != kLProcessCompleted) return result;
  }
  // The composite as one picture of four planes: the layer's row counts one after another,
  // then their runs, the same bytes as coding the four planes as one.
  if (!stream.WriteUInt16BE(raw ? 0 : 1)) return kLProcessFailed;
  if (raw) {
    LProcessInterfaceSubProcess writing(process, 0.75, 0.25);
    return stream.Write(writing, planes.GetData(), 4 * area);
  }
  const uint64_t table = uint64_t(height) * 2;
  // Every row count has to precede the first run, so the tables of the four channels go out before
  // their data. A size includes its table: with height 100, a channel of 1500 bytes has 200 of
  // counts and 1300 of runs.
  for (int c = 0; c < 4; ++c)
    if (stream.WriteBase(source + c * area, size_t(table)) != table) return kLProcessFailed;
  for (int c = 0; c < 4; ++c) {
    LProcessInterfaceSubProcess writing(process, 0.75 + 0.0625 * c, 0.0625);
    const LProcessResult result = stream.Write(writing, source + c * area + table, sizes[c] - table);
    if (result != kLProcessCompleted) return result;
  }
  return kLProcessCompleted;
}

// The template bodies are in this source file, so a stream type used elsewhere must be listed here
// or its users will not link.
template class LPSDDecoder<LInputStreamBuffer>;
template class LPSDDecoder<LInputStreamFile>;
template struct LProcessPSDLoad<LInputStreamBuffer>;
template struct LProcessPSDLoad<LInputStreamFile>;
template LProcessResult Process(LProcessInterface&, LProcessPSDLoad<LInputStreamBuffer>&);
template LProcessResult Process(LProcessInterface&, LProcessPSDLoad<LInputStreamFile>&);
template struct LProcessPSDSave<LOutputStreamFile>;
template struct LProcessPSDSave<LOutputStreamAtomicFile>;
template struct LProcessPSDSave<LOutputStreamByteArray>;
template LProcessResult Process(LProcessInterface&, LProcessPSDSave<LOutputStreamFile>&);
template LProcessResult Process(LProcessInterface&, LProcessPSDSave<LOutputStreamAtomicFile>&);
template LProcessResult Process(LProcessInterface&, LProcessPSDSave<LOutputStreamByteArray>&);
