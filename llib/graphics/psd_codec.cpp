#include "llib/graphics/psd_codec.h"

#include <cstring>

#include "llib/unix/file_stream.h"
#include "platform/paint/image_file.h"

namespace {

constexpr uint32_t kSignature = 0x38425053;  // "8BPS"
constexpr uint32_t kLargestSide = 30000;

template <class S>
uint64_t Remaining(S& stream) {
  int64_t at = stream.Tell64();
  uint64_t size = stream.GetSize64();
  return at < 0 || uint64_t(at) > size ? 0 : size - uint64_t(at);
}

}  // namespace

template <class S>
bool LPSDDecoder<S>::Get(uint8_t& value) {
  if (!runLength) {
    if (remaining <= 0) return false;
    --remaining;
    return stream.ReadUInt8(value);
  }
  while (remaining == 0) {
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
  if (remaining > 0) {
    --remaining;
    return stream.ReadUInt8(value);
  }
  ++remaining;
  value = repeated;
  return true;
}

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
  if (!job.SkipDataSection() || !job.SkipDataSection()) return kLProcessFailed;
  uint16_t compression = 0;
  if (!stream.ReadUInt16BE(compression) || compression > 1) return kLProcessFailed;

  const uint32_t width = header.width, height = header.height;
  const uint64_t samples = uint64_t(used) * width * height;
  const uint64_t bytes = samples * (header.depth / 8);
  LImageFormat format(alpha ? LPF_B8G8R8A8 : LPF_B8G8R8, int32_t(width), int32_t(height));
  LPSDDecoder<S> decoder(stream, header.depth == 16);
  // Data that cannot hold the picture fails before memory is taken: a PackBits pair gives
  // at most 128 bytes, and the row byte counts must lie within the file.
  if (compression == 1) {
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
  const uint64_t rows = uint64_t(used) * height;
  uint64_t rowsDone = 0;
  double last = 0;
  for (int channel = 0; channel < used; ++channel) {
    for (uint32_t y = 0; y < height; ++y) {
      uint8_t* p = job.image.GetPictureRow(int32_t(y));
      for (uint32_t x = 0; x < width; ++x, p += step) {
        uint8_t v = 0;
        if (!decoder(v)) return kLProcessFailed;
        // B8G8R8(A8): blue first, red third, alpha fourth.
        switch (header.mode) {
          case 1:
            if (channel == 0) p[0] = p[1] = p[2] = v;
            else p[3] = v;
            break;
          case 2:
            p[0] = job.palette[v][2];
            p[1] = job.palette[v][1];
            p[2] = job.palette[v][0];
            break;
          case 3:
            if (channel < 3) p[2 - channel] = v;
            else p[3] = v;
            break;
          case 4:
            if (channel < 3) {
              p[2 - channel] = v;
            } else if (channel == 3) {
              for (int i = 0; i < 3; ++i) p[i] = uint8_t((uint32_t(p[i]) * v * 257 + 255) >> 16);
            } else {
              p[3] = v;
            }
            break;
        }
      }
      const double fraction = double(++rowsDone) / double(rows);
      if (fraction - last >= 0.01) {
        last = fraction;
        if (process.IsToStop()) return kLProcessStopped;
        process.SetProgress(fraction);
      }
    }
  }
  job.bitsPerPixel = int32_t(header.depth) * c;
  return kLProcessCompleted;
}

template class LPSDDecoder<LInputStreamBuffer>;
template class LPSDDecoder<LInputStreamFile>;
template struct LProcessPSDLoad<LInputStreamBuffer>;
template struct LProcessPSDLoad<LInputStreamFile>;
template LProcessResult Process(LProcessInterface&, LProcessPSDLoad<LInputStreamBuffer>&);
template LProcessResult Process(LProcessInterface&, LProcessPSDLoad<LInputStreamFile>&);
