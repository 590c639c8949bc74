/*
 * Turns pictures into the bytes of a GIF stream. The Put methods lay a block's fields into an
 * LGIFBlockBuffer, and WriteAll passes the gathered bytes on unless the buffer overflowed. The
 * first AddFrame that passes its checks puts out the signature, the screen descriptor and the
 * optional shared table and looping block. A frame then goes from palette to index image to LZW
 * codes in memory before its own blocks are written. Finalise adds the trailer and, for a canvas
 * side given as 0, returns to the start to fill in the extent AddFrame collected, so it has to run
 * before CloseStream.
 */
#include "llib/graphics/gif_encoder.h"

#include <algorithm>
#include <cstring>

#include "llib/gen/process_interface_nested.h"
#include "llib/graphics/lzw_codec.h"
#include "llib/unix/file_stream.h"

namespace {

constexpr unsigned kMaximumExtent = 65535;
constexpr unsigned kMaximumColours = 256;

// Sub-blocks gathered into one write.
constexpr size_t kSubblocksPerWrite = 16;

// A short write counts as a failure, and a count of 0 succeeds without touching the stream.
template <class S>
bool WriteBytes(S& stream, const unsigned char* bytes, size_t count) {
  return count == 0 || stream.WriteBase(bytes, count) == count;
}

// The table size field: GetBits - 1, 0 for one or two colours.
uint8_t SizeField(unsigned long colours) { return uint8_t(std::max(LGIFColorTable::GetBits(colours), 1) - 1); }

}  // namespace

// All or nothing: with 1000 bytes used, a block of 30 is refused whole, yet a later one of 10
// still fits. The sizes alone therefore don't show the gap; the overflow flag stays set and has to
// be checked.
size_t LGIFBlockBufferBase::WriteBase(const void* bytes, size_t count) {
  if (count > kCapacity - used) {
    overflowed = true;
    return 0;
  }
  std::memcpy(data + used, bytes, count);
  used += count;
  return count;
}

void LGIFHeader::Put(LGIFBlockBuffer& out) const { out.WriteBase(version == 1 ? "GIF87a" : "GIF89a", 6); }

// Multiplying by 17 puts the size field into both the low three bits and bits 4 to 6, where the
// format keeps the colour resolution. 256 colours give 0x80 + 17 * 7 = 0xF7; no colours give 0,
// meaning no global table.
LGIFLogicalScreenDescriptor::LGIFLogicalScreenDescriptor(uint16_t w, uint16_t h, unsigned long colours,
                                                         uint8_t background)
    : width(w), height(h), packed(colours > 0 ? uint8_t(0x80 + 17 * SizeField(colours)) : 0),
      backgroundIndex(background) {}

void LGIFLogicalScreenDescriptor::Put(LGIFBlockBuffer& out) const {
  out.WriteUInt16LE(width);
  out.WriteUInt16LE(height);
  out.WriteUInt8(packed);
  out.WriteUInt8(backgroundIndex);
  out.WriteUInt8(aspectRatio);
}

LGIFImageDescriptor::LGIFImageDescriptor(uint16_t l, uint16_t t, uint16_t w, uint16_t h, unsigned long localColours)
    : left(l), top(t), width(w), height(h), packed(localColours > 0 ? uint8_t(0x80 + SizeField(localColours)) : 0) {}

void LGIFImageDescriptor::Put(LGIFBlockBuffer& out) const {
  out.WriteUInt8(0x2C);
  out.WriteUInt16LE(left);
  out.WriteUInt16LE(top);
  out.WriteUInt16LE(width);
  out.WriteUInt16LE(height);
  out.WriteUInt8(packed);
}

// 1 and 2 give 1, 3 gives 2, 129 and 256 give 8. Above 256 the result no longer fits the three-bit
// size field, which is why AddFrame limits the palette first.
int LGIFColorTable::GetBits(unsigned long count) {
  if (count == 0) return 0;
  int bits = 1;
  while ((1ul << bits) < count) ++bits;
  return bits;
}

void LGIFColorTable::Put(LGIFBlockBuffer& out) const {
  const size_t n = colours.GetSize();
  // A reader derives the table's length from the size field, so the padding has to be there: 5
  // colours take 8 entries, 24 bytes. Without it the following block would be read as colours.
  const size_t entries = size_t(1) << GetBits(n);
  for (size_t i = 0; i < entries; ++i) {
    const LGIFRGBColor c = i < n ? colours[i] : LGIFRGBColor();
    const uint8_t rgb[3] = {c.red, c.green, c.blue};
    out.WriteBase(rgb, 3);
  }
}

// Bytes past 255 are dropped, because the length has to fit one byte. Null leaves the block empty,
// which Put writes as a single 0.
LGIFDataSubblock::LGIFDataSubblock(const void* bytes, size_t count) {
  if (bytes == nullptr) return;
  size = uint8_t(std::min<size_t>(count, sizeof data));
  std::memcpy(data, bytes, size);
}

void LGIFDataSubblock::Put(LGIFBlockBuffer& out) const {
  out.WriteUInt8(size);
  out.WriteBase(data, size);
}

// Bit 0 says whether the index counts, bits 2 to 4 hold the disposal. A negative index clears the
// flag and is stored as 0. Milliseconds round down to hundredths: 105 becomes 10, and 9 becomes 0.
LGIFExtensionGraphicControl::LGIFExtensionGraphicControl(unsigned delayMs, int transparent,
                                                         LGIFDisposalMethod disposal)
    : LGIFExtension(0xF9), packed(uint8_t(((unsigned(disposal) & 7) << 2) | (transparent >= 0 ? 1 : 0))),
      delay(uint16_t(std::min(delayMs / 10, 65535u))), transparentIndex(uint8_t(transparent >= 0 ? transparent : 0)) {}

void LGIFExtensionGraphicControl::Put(LGIFBlockBuffer& out) const {
  out.WriteUInt8(introducer);
  out.WriteUInt8(label);
  out.WriteUInt8(blockSize);
  out.WriteUInt8(packed);
  out.WriteUInt16LE(delay);
  out.WriteUInt8(transparentIndex);
  terminator.Put(out);
}

// Exactly 8 and 3 characters are copied, with no terminating null; both arguments must have at
// least that many.
LGIFExtensionApplication::LGIFExtensionApplication(const char id[8], const char authentication[3])
    : LGIFExtension(0xFF) {
  std::memcpy(identifier, id, sizeof identifier);
  std::memcpy(authenticationCode, authentication, sizeof authenticationCode);
}

void LGIFExtensionApplication::Put(LGIFBlockBuffer& out) const {
  out.WriteUInt8(introducer);
  out.WriteUInt8(label);
  out.WriteUInt8(blockSize);
  out.WriteBase(identifier, sizeof identifier);
  out.WriteBase(authenticationCode, sizeof authenticationCode);
  for (const LGIFDataSubblock& block : subblocks) block.Put(out);
  LGIFDataSubblock().Put(out);
}

LGIFExtensionApplicationNetscape::LGIFExtensionApplicationNetscape(uint16_t loopCount)
    : LGIFExtensionApplication("NETSCAPE", "2.0") {
  // The count goes low byte first behind a leading 1: 300 is 0x012C and gives 1, 0x2C, 0x01.
  const uint8_t bytes[3] = {1, uint8_t(loopCount), uint8_t(loopCount >> 8)};
  subblocks.AddBottom(new LGIFDataSubblock(bytes, 3));
}

// Without a table the descriptor's packed byte stays 0, which sends a reader to the global table.
// The code size still follows the palette, but GIF allows none below 2, so two colours also get 2.
LGIFImageFrame::LGIFImageFrame(uint16_t left, uint16_t top, uint16_t width, uint16_t height,
                               unsigned long paletteSize, LGIFColorTable* table)
    : descriptor(left, top, width, height, table ? paletteSize : 0), localColorTable(table),
      minimumCodeSize(uint8_t(std::max(LGIFColorTable::GetBits(paletteSize), 2))) {}

LProcessResult LGIFImageFrame::Encode(LProcessInterface& process, const unsigned char* pixels, size_t count) {
  return LLZWCodec(minimumCodeSize).Encode(process, coded, pixels, count, true);
}

template <class S>
LProcessResult LGIFImageFrame::Write(LProcessInterface& process, S& stream) {
  // Encode fills the coded bytes and must have succeeded first; otherwise this returns before
  // anything reaches the stream.
  const size_t n = coded.GetSize();
  if (n == 0) return kLProcessFailed;
  LGIFBlockBuffer head;
  descriptor.Put(head);
  if (localColorTable) localColorTable->Put(head);
  head.WriteUInt8(minimumCodeSize);
  if (head.HasOverflowed() || !WriteBytes(stream, head.GetData(), head.GetSize())) return kLProcessFailed;
  dataPosition = stream.Tell64();

  // Room for 16 sub-blocks of a length byte and 255 data bytes, plus the terminator. 4080 coded
  // bytes fill all 4096 and need that last byte.
  unsigned char batch[kSubblocksPerWrite * 256 + 1];
  const unsigned char* data = coded.GetData();
  for (size_t done = 0; done < n;) {
    size_t used = 0;
    for (size_t k = 0; k < kSubblocksPerWrite && done < n; ++k) {
      const size_t size = std::min<size_t>(n - done, 255);
      batch[used++] = uint8_t(size);
      std::memcpy(batch + used, data + done, size);
      used += size;
      done += size;
    }
    // The terminating 0 travels with the final batch: 600 coded bytes go out as 255, 255, 90 and
    // 0, 604 bytes in all.
    if (done == n) batch[used++] = 0;
    if (!WriteBytes(stream, batch, used)) return kLProcessFailed;
    bytesWritten = (unsigned long)done;
    // A stop is not asked for after the last batch, so a frame that is completely written is
    // reported as completed.
    if (done < n && process.IsToStop()) return kLProcessStopped;
  }
  return kLProcessCompleted;
}

// The stream is held by reference and must outlive the encoder, whose destructor may still write
// to it. A stream that is already open can be used without OpenStream.
template <class S>
LGIFEncoder<S>::LGIFEncoder(S& s, uint16_t width, uint16_t height, int loopCount)
    : stream(s), header(2), screen(width, height, 0, 0), canvasWidth(width), canvasHeight(height), loop(loopCount),
      open(s.IsOpen()) {}

// The result is lost here, so a caller who needs to know of a failed write calls Finalise first;
// this second call then does nothing.
template <class S>
LGIFEncoder<S>::~LGIFEncoder() {
  Finalise();
}

template <class S>
bool LGIFEncoder<S>::OpenStream(const char* path) {
  if (IsOpen()) {
    open = false;
    return false;
  }
  // A stream type that has no Open taking a path still compiles and simply gives false.
  if constexpr (requires { stream.Open(path); })
    open = path != nullptr && stream.Open(path);
  else
    open = false;
  return open;
}

template <class S>
bool LGIFEncoder<S>::WriteAll(const LGIFBlockBuffer& gathered) {
  return !gathered.HasOverflowed() && WriteBytes(stream, gathered.GetData(), gathered.GetSize());
}

// At most 6 + 7 + 768 + 19 = 800 bytes for a palette of up to 256 colours, within the buffer's
// capacity. encoderPalette has to be filled before the first frame and left alone afterwards,
// since frames that use it refer to the table written here.
template <class S>
bool LGIFEncoder<S>::WriteStart() {
  LGIFBlockBuffer out;
  header.Put(out);
  // A shared palette is declared as the global table it is written as, so the file stays
  // readable (the frames then carry no table of their own).
  if (encoderPalette.GetSize() > 0) {
    // Kept in the member, not a local, because Finalise may write the descriptor again and must
    // repeat the same table flag and size.
    screen = LGIFLogicalScreenDescriptor(screen.width, screen.height, encoderPalette.GetSize(), 0);
    LGIFColorTable table;
    table.colours.SetArrayCapacity(encoderPalette.GetSize());
    table.colours.SetSize(encoderPalette.GetSize());
    for (size_t i = 0; i < encoderPalette.GetSize(); ++i)
      table.colours[i] = {encoderPalette[i].r, encoderPalette[i].g, encoderPalette[i].b};
    screen.Put(out);
    table.Put(out);
  } else {
    screen.Put(out);
  }
  if (loop >= 0) LGIFExtensionApplicationNetscape(uint16_t(std::min(loop, 65535))).Put(out);
  return WriteAll(out);
}

template <class S>
LProcessResult LGIFEncoder<S>::AddFrame(LProcessInterface& process, const LImageBuffer& image, uint16_t left,
                                        uint16_t top, unsigned delayMs, bool useEncoderPalette,
                                        unsigned long colours) {
  if (!IsOpen() || !image.IsValid()) return kLProcessFailed;
  if (useEncoderPalette && (encoderPalette.GetSize() < 2 || encoderPalette.GetSize() > kMaximumColours))
    return kLProcessFailed;
  const unsigned width = unsigned(image.GetWidth()), height = unsigned(image.GetHeight());
  // Both sums are unsigned int, so they don't wrap at 16 bits: 65530 + 10 is 65540 and is refused.
  if (left + width > kMaximumExtent || top + height > kMaximumExtent) return kLProcessFailed;
  // Position 0 means the file has no start yet. The start goes out before the stop request is
  // looked at, so a stopped or failed first frame can leave it in the stream.
  if (stream.Tell64() <= 0 && !WriteStart()) return kLProcessFailed;
  if (process.IsToStop()) return kLProcessStopped;

  LPalette<LPFB8G8R8> generated;
  LPalette<LPFB8G8R8>& palette = useEncoderPalette ? encoderPalette : generated;
  double start = 0;
  if (!useEncoderPalette) {
    LProcessInterfaceSubProcess sub(process, 0, 0.5);
    LProcessGeneratePaletteFromImage job{image, colours, quantisation, false, generated};
    if (LProcessResult r = Process(sub, job); r != kLProcessCompleted) return r;
    start = 0.5;
  }
  const size_t paletteSize = palette.GetSize();
  if (paletteSize == 0 || paletteSize > kMaximumColours) return kLProcessFailed;
  LImageBuffer indexed;
  {
    LProcessInterfaceSubProcess sub(process, start, 0.25);
    LProcessConvertImageToIndexed<LPFB8G8R8> job{image, palette, indexed, dithering};
    if (LProcessResult r = Process(sub, job); r != kLProcessCompleted) return r;
  }

  LGIFColorTable* table = nullptr;
  if (!useEncoderPalette) {
    // Owned by nobody until the frame takes it over below; a return added in between would leak
    // it.
    table = new LGIFColorTable;
    table->colours.SetArrayCapacity(paletteSize);
    table->colours.SetSize(paletteSize);
    for (size_t i = 0; i < paletteSize; ++i) table->colours[i] = {palette[i].r, palette[i].g, palette[i].b};
  }
  LGIFImageFrame frame(left, top, uint16_t(width), uint16_t(height), paletteSize, table);

  const size_t count = size_t(width) * height;
  LArray<unsigned char> copy;
  const unsigned char* pixels = indexed.GetData();
  // The coder takes one unbroken run of pixels from the top row down, so padded or bottom-up rows
  // are first copied together.
  if (indexed.IsBottomUp() || indexed.GetRowStride() != width) {
    copy.SetArrayCapacityLarge(count);
    if (copy.GetData() == nullptr) return kLProcessFailed;
    for (unsigned y = 0; y < height; ++y) std::memcpy(copy.GetData() + size_t(y) * width, indexed.GetPictureRow(int(y)), width);
    pixels = copy.GetData();
  }
  // Coding has to succeed before the graphic control block is written, or a failure would leave
  // that block without its image.
  if (LProcessResult r = frame.Encode(process, pixels, count); r != kLProcessCompleted) return r;

  // Checked like every other block: a frame without its delay and transparency would
  // show wrongly, so a failed write fails the frame.
  LGIFBlockBuffer out;
  LGIFExtensionGraphicControl(delayMs, palette.transparentIndex, disposal).Put(out);
  if (!WriteAll(out)) return kLProcessFailed;

  if (LProcessResult r = frame.Write(process, stream); r != kLProcessCompleted) return r;
  // Only a side given as 0 grows, and only for frames fully written: a frame 4 wide at left 20
  // makes the canvas at least 24 wide.
  if (screen.width == 0) canvasWidth = uint16_t(std::max<unsigned>(canvasWidth, left + width));
  if (screen.height == 0) canvasHeight = uint16_t(std::max<unsigned>(canvasHeight, top + height));
  ++frameCount;
  process.SetProgress(1.0);
  return kLProcessCompleted;
}

template <class S>
bool LGIFEncoder<S>::Finalise() {
  if (!IsOpen()) return true;
  // Cleared before writing, so neither a repeated call nor the destructor adds a second trailer,
  // even when this one fails.
  open = false;
  const unsigned char trailer = 0x3B;
  // A file without frames is still a whole file.
  bool ok = (stream.Tell64() > 0 || WriteStart()) && WriteBytes(stream, &trailer, 1);
  // Signature and descriptor have a fixed length of 13 bytes, so they can be overwritten in place
  // without touching what follows. This needs a stream that can seek; the position is then put
  // back at the end.
  if (ok && (screen.width == 0 || screen.height == 0)) {
    const int64_t end = stream.Tell64();
    LGIFLogicalScreenDescriptor final = screen;
    if (final.width == 0) final.width = canvasWidth;
    if (final.height == 0) final.height = canvasHeight;
    LGIFBlockBuffer out;
    header.Put(out);
    final.Put(out);
    ok = stream.Seek64(0) && WriteAll(out) && stream.Seek64(end);
  }
  return ok;
}

template <class S>
void LGIFEncoder<S>::CloseStream() {
  // With the flag down a later Finalise, the destructor's included, returns at once, so no trailer
  // or canvas size is written after this.
  open = false;
  if constexpr (requires { stream.Close(); }) stream.Close();
}

// The templates are defined in this source file, so a stream type used elsewhere must be listed
// here or it won't link.
template LProcessResult LGIFImageFrame::Write(LProcessInterface&, LOutputStreamFile&);
template LProcessResult LGIFImageFrame::Write(LProcessInterface&, LOutputStreamAtomicFile&);
template LProcessResult LGIFImageFrame::Write(LProcessInterface&, LOutputStreamByteArray&);
template class LGIFEncoder<LOutputStreamFile>;
template class LGIFEncoder<LOutputStreamAtomicFile>;
template class LGIFEncoder<LOutputStreamByteArray>;
