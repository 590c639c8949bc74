/*
 * Reads and writes the six PNM types, P1 to P6: bitmap, grey and colour, each as text or raw
 * bytes. A load parses the header through the job's reader, checks that enough data is left,
 * allocates a BGR buffer and picks one row reader by type and sample width. The readers share the
 * reader's position, so each parsing step must leave it exactly where the next one begins. A save
 * writes the header and then builds and writes one row at a time. Both report progress and look
 * for a stop request as rows are done.
 */
#include "llib/graphics/pnm_codec.h"

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "llib/gen/output_stream.h"
#include "llib/graphics/image_black_and_white.h"
#include "llib/unix/file_stream.h"

namespace {

// The largest maxval the format allows, and the largest value a two-byte sample can hold.
constexpr int kMaxval = 65535;

// Any byte from 0 to 32 counts, control characters included. The lower bound keeps the negative
// value for end of input out.
bool IsWhitespace(int c) { return c >= 0 && c < 33; }

// A sample above maxval is not clamped: the byte keeps the scaled value's low bits.
uint8_t Scale(uint64_t sample, int maxval) { return uint8_t(sample * 255 / uint64_t(maxval)); }

void PutGrey(uint8_t* out, uint8_t grey) { out[0] = out[1] = out[2] = grey; }

}  // namespace

// The enumerators follow the digits: P1 becomes 0 and P6 becomes 5, with the text types first. The
// raw test in Process and the type + 1 in the saved header rely on that order.
template <class S>
bool LProcessPNMLoad<S>::ReadFileType(LPNM_FileType& type) {
  const int p = reader.Get(), digit = reader.Get();
  if (p != 'P' || digit < '1' || digit > '6') return false;
  type = LPNM_FileType(digit - '1');
  return true;
}

// Stops in front of the first byte that is neither whitespace nor part of a comment. End of input
// also returns true, so the next read has to notice it; only a comment cut off before its newline
// returns false.
template <class S>
bool LProcessPNMLoad<S>::SkipWhitespaceOrComment() {
  for (;;) {
    const int c = reader.Peek();
    if (c == '#') {
      for (;;) {
        const int skipped = reader.Get();
        if (skipped < 0) return false;
        if (skipped == '\n') break;
      }
    } else if (IsWhitespace(c)) {
      reader.Get();
    } else {
      return true;
    }
  }
}

// Raw data starts right after one whitespace byte. Skipping more would eat pixels, as a sample of
// 10 looks like a newline.
template <class S>
bool LProcessPNMLoad<S>::SkipSingleWhitespace() {
  return IsWhitespace(reader.Get());
}

// Fails when there is no digit or the number exceeds INT_MAX: 2147483647 is read, 2147483648 is
// refused. As the limit is tested after each digit, the 64-bit sum cannot overflow however long
// the number is.
template <class S>
bool LProcessPNMLoad<S>::ReadNumberASCII(int& value) {
  int64_t number = 0;
  bool any = false;
  // Peeking first leaves the byte after the number unread, which SkipSingleWhitespace needs after
  // the last header number.
  for (int c = reader.Peek(); c >= '0' && c <= '9'; c = reader.Peek()) {
    reader.Get();
    number = number * 10 + (c - '0');
    if (number > INT_MAX) return false;
    any = true;
  }
  value = int(number);
  return any;
}

template <class S>
LProcessResult LProcessPNMLoad<S>::ReadPixelsPBMASCII(LProcessInterface& process, LImageBuffer& target) {
  LCodecProgressSteps progress(process);
  const int width = target.GetWidth(), height = target.GetHeight();
  for (int y = 0; y < height; ++y) {
    uint8_t* out = target.GetPictureRow(y);
    for (int x = 0; x < width; ++x, out += 3) {
      // A bitmap pixel is a single character rather than a number, so 1011 without spaces is four
      // pixels.
      const int c = reader.Get();
      if (c != '0' && c != '1') return kLProcessFailed;
      // In a bitmap 1 means black, the reverse of the grey types.
      PutGrey(out, c == '1' ? 0 : 255);
      // False means that a comment ran into the end of the input. After the last pixel this does
      // no harm; earlier, pixels are missing.
      if (!SkipWhitespaceOrComment()) return y == height - 1 && x == width - 1 ? kLProcessCompleted : kLProcessFailed;
    }
    if (!progress.At(double(y + 1) / height)) return kLProcessStopped;
  }
  return kLProcessCompleted;
}

template <class S>
LProcessResult LProcessPNMLoad<S>::ReadPixelsPGMASCII(LProcessInterface& process, LImageBuffer& target, int maxval) {
  LCodecProgressSteps progress(process);
  const int width = target.GetWidth(), height = target.GetHeight();
  for (int y = 0; y < height; ++y) {
    uint8_t* out = target.GetPictureRow(y);
    for (int x = 0; x < width; ++x, out += 3) {
      int sample;
      if (!ReadNumberASCII(sample)) return kLProcessFailed;
      // With a maxval of 15, a sample of 7 becomes 7 * 255 / 15 = 119.
      PutGrey(out, Scale(uint64_t(sample), maxval));
      if (!SkipWhitespaceOrComment()) return y == height - 1 && x == width - 1 ? kLProcessCompleted : kLProcessFailed;
    }
    if (!progress.At(double(y + 1) / height)) return kLProcessStopped;
  }
  return kLProcessCompleted;
}

template <class S>
LProcessResult LProcessPNMLoad<S>::ReadPixelsPPMASCII(LProcessInterface& process, LImageBuffer& target, int maxval) {
  LCodecProgressSteps progress(process);
  const int width = target.GetWidth(), height = target.GetHeight();
  for (int y = 0; y < height; ++y) {
    uint8_t* out = target.GetPictureRow(y);
    for (int x = 0; x < width; ++x, out += 3) {
      int red, green, blue;
      // The chain stops at the first part that fails, so the three numbers are read strictly in
      // file order, red first.
      if (!ReadNumberASCII(red) || !SkipWhitespaceOrComment() || !ReadNumberASCII(green) ||
          !SkipWhitespaceOrComment() || !ReadNumberASCII(blue))
        return kLProcessFailed;
      // The file holds red, green, blue, but the buffer wants blue first.
      out[0] = Scale(uint64_t(blue), maxval);
      out[1] = Scale(uint64_t(green), maxval);
      out[2] = Scale(uint64_t(red), maxval);
      if (!SkipWhitespaceOrComment()) return y == height - 1 && x == width - 1 ? kLProcessCompleted : kLProcessFailed;
    }
    if (!progress.At(double(y + 1) / height)) return kLProcessStopped;
  }
  return kLProcessCompleted;
}

template <class S>
LProcessResult LProcessPNMLoad<S>::ReadPixelsPBMRaw(LProcessInterface& process, LImageBuffer& target) {
  LCodecProgressSteps progress(process);
  const int width = target.GetWidth(), height = target.GetHeight();
  // Each row is padded to whole bytes: 10 pixels take 2 bytes, and the last 6 bits are ignored.
  std::vector<uint8_t> row((size_t(width) + 7) / 8);
  for (int y = 0; y < height; ++y) {
    if (reader.Read(row.data(), row.size()) != row.size()) return kLProcessFailed;
    uint8_t* out = target.GetPictureRow(y);
    // The leftmost pixel is the highest bit. For x = 9 this reads byte 1, bit 6.
    for (int x = 0; x < width; ++x, out += 3) PutGrey(out, (row[size_t(x) >> 3] >> (7 - (x & 7))) & 1 ? 0 : 255);
    if (!progress.At(double(y + 1) / height)) return kLProcessStopped;
  }
  return kLProcessCompleted;
}

// samples: 1 grey, 3 red, green, blue; sampleBytes: 1, or 2 most significant first.
template <class S>
LProcessResult LProcessPNMLoad<S>::ReadRawRows(LProcessInterface& process, LImageBuffer& target, int maxval,
                                               int samples, int sampleBytes) {
  LCodecProgressSteps progress(process);
  const int width = target.GetWidth(), height = target.GetHeight();
  std::vector<uint8_t> row(size_t(width) * size_t(samples * sampleBytes));
  uint8_t table[256];
  // One-byte samples are scaled by lookup, so the division is done 256 times rather than per
  // sample. The table also covers bytes above maxval: with a maxval of 100, byte 200 scales to 510
  // and is kept as 254.
  for (int s = 0; s < 256; ++s) table[s] = Scale(uint64_t(s), maxval);
  for (int y = 0; y < height; ++y) {
    if (reader.Read(row.data(), row.size()) != row.size()) return kLProcessFailed;
    uint8_t* out = target.GetPictureRow(y);
    const uint8_t* in = row.data();
    if (sampleBytes == 1 && samples == 3) {
      for (int x = 0; x < width; ++x, in += 3, out += 3) {
        out[0] = table[in[2]];
        out[1] = table[in[1]];
        out[2] = table[in[0]];
      }
    } else if (sampleBytes == 1) {
      for (int x = 0; x < width; ++x, ++in, out += 3) PutGrey(out, table[in[0]]);
    } else {
      // Captures in by reference, so it follows the pointer through the row. The bytes 128 and 0
      // make 32768, which with a maxval of 65535 scales to 127.
      auto sample = [&](int i) { return Scale(uint64_t(in[2 * i] << 8 | in[2 * i + 1]), maxval); };
      for (int x = 0; x < width; ++x, in += 2 * samples, out += 3) {
        if (samples == 1) {
          PutGrey(out, sample(0));
        } else {
          out[0] = sample(2);
          out[1] = sample(1);
          out[2] = sample(0);
        }
      }
    }
    if (!progress.At(double(y + 1) / height)) return kLProcessStopped;
  }
  return kLProcessCompleted;
}

template <class S>
LProcessResult LProcessPNMLoad<S>::ReadPixelsPGMRaw8bpp(LProcessInterface& process, LImageBuffer& target, int maxval) {
  return ReadRawRows(process, target, maxval, 1, 1);
}
template <class S>
LProcessResult LProcessPNMLoad<S>::ReadPixelsPGMRaw16bpp(LProcessInterface& process, LImageBuffer& target,
                                                         int maxval) {
  return ReadRawRows(process, target, maxval, 1, 2);
}
template <class S>
LProcessResult LProcessPNMLoad<S>::ReadPixelsPPMRaw24bpp(LProcessInterface& process, LImageBuffer& target,
                                                         int maxval) {
  return ReadRawRows(process, target, maxval, 3, 1);
}
template <class S>
LProcessResult LProcessPNMLoad<S>::ReadPixelsPPMRaw48bpp(LProcessInterface& process, LImageBuffer& target,
                                                         int maxval) {
  return ReadRawRows(process, target, maxval, 3, 2);
}

// The checks run from cheap to costly: header, ranges and data size come before the allocation,
// and pixels are read last.
template <class S>
LProcessResult Process(LProcessInterface& process, LProcessPNMLoad<S>& job) {
  process.SetStatusF(0, "Decoding %s image", "PNM");
  LPNM_FileType type;
  // A bitmap header has no maxval, so the 1 set here stays and passes the range check below.
  int width = 0, height = 0, maxval = 1;
  if (!job.ReadFileType(type) || !job.SkipWhitespaceOrComment() || !job.ReadNumberASCII(width) ||
      !job.SkipWhitespaceOrComment() || !job.ReadNumberASCII(height))
    return kLProcessFailed;
  const bool bitmap = type == kPNMBitmapText || type == kPNMBitmapRaw;
  const bool grey = type == kPNMGreyText || type == kPNMGreyRaw;
  const bool raw = type >= kPNMBitmapRaw;
  if (!bitmap && (!job.SkipWhitespaceOrComment() || !job.ReadNumberASCII(maxval))) return kLProcessFailed;
  // A maxval of 0 would divide by 0.
  if (maxval < 1 || maxval > kMaxval) return kLProcessFailed;
  // Text samples may be preceded by any amount of whitespace and comments, raw data by exactly one
  // whitespace byte.
  if (raw ? !job.SkipSingleWhitespace() : !job.SkipWhitespaceOrComment()) return kLProcessFailed;
  // Zero parses as a valid number, so empty pictures are turned away here. The text estimate below
  // depends on it, as 2 * samples - 1 would wrap around for no samples.
  if (width == 0 || height == 0) return kLProcessFailed;
  // From 256 on a sample no longer fits one byte, and raw files store two.
  const bool wide = maxval >= 256;
  // This is the depth of the file, not of the buffer, which is 24-bit BGR for all types.
  job.bitsPerPixel = bitmap ? 1 : (grey ? 8 : 24) * (wide ? 2 : 1);

  // Data that cannot hold the picture fails before memory is taken for it: raw rows need
  // their bytes, a text sample at least its digit and a separator.
  const uint64_t pixels = uint64_t(width) * uint64_t(height);
  const uint64_t samples = pixels * (bitmap || grey ? 1 : 3);
  uint64_t needed;
  if (type == kPNMBitmapRaw) {
    needed = (uint64_t(width) + 7) / 8 * uint64_t(height);
  } else if (raw) {
    needed = samples * (wide ? 2 : 1);
  } else {
    // A 3 x 2 grey text picture needs 6 digits and 5 separators, 11 bytes. A bitmap of that size
    // needs only 6, since its digits may touch.
    needed = type == kPNMBitmapText ? pixels : 2 * samples - 1;
  }
  // Bytes the reader has already buffered are gone from the stream but still unread, so they are
  // added to what remains there.
  if (needed > LCodecRemainingBytes(job.stream) + job.ReaderBuffered()) return kLProcessFailed;

  LImageBuffer& image = job.image;
  image.AllocateNewBuffer(LImageFormat(LPF_B8G8R8, width, height));
  // Covers every return from here on; Keep is called only after all rows were read, so a failed or
  // stopped load does not count as finished.
  LCodecDropUnfinished drop(image);
  if (!image.IsValid()) return kLProcessFailed;

  process.SetProgress(0);
  if (process.IsToStop()) return kLProcessStopped;
  LProcessResult result = kLProcessFailed;
  switch (type) {
    case kPNMBitmapText: result = job.ReadPixelsPBMASCII(process, image); break;
    case kPNMGreyText: result = job.ReadPixelsPGMASCII(process, image, maxval); break;
    case kPNMColourText: result = job.ReadPixelsPPMASCII(process, image, maxval); break;
    case kPNMBitmapRaw: result = job.ReadPixelsPBMRaw(process, image); break;
    case kPNMGreyRaw:
      // The sample width matters only for the raw types; the text readers take any maxval as it
      // is.
      result = wide ? job.ReadPixelsPGMRaw16bpp(process, image, maxval)
                    : job.ReadPixelsPGMRaw8bpp(process, image, maxval);
      break;
    case kPNMColourRaw:
      result = wide ? job.ReadPixelsPPMRaw48bpp(process, image, maxval)
                    : job.ReadPixelsPPMRaw24bpp(process, image, maxval);
      break;
  }
  if (result == kLProcessCompleted) drop.Keep();
  return result;
}

template <class S>
LProcessResult Process(LProcessInterface& process, LProcessPNMSave<S>& job) {
  process.SetStatusF(0, "Encoding %s image", "PNM");
  const int32_t type = job.settings.GetFileType();
  if (type < kPNMBitmapText || type > kPNMColourRaw || !job.image.IsValid()) return kLProcessFailed;
  LImageBuffer temporary;
  // The source may be the temporary, which therefore has to live until the last row is written.
  const LImageBuffer* source = LCodecPackedSource(job.image, temporary);
  if (!source) return kLProcessFailed;
  const int width = source->GetWidth(), height = source->GetHeight();
  const bool bitmap = type == kPNMBitmapText || type == kPNMBitmapRaw;
  const bool colour = type == kPNMColourText || type == kPNMColourRaw;
  const bool text = type <= kPNMColourText;

  char header[64];
  // Bitmaps leave out the maxval line. A raw grey picture of 3 x 2 starts with P5, then 3 2, then
  // 255, each on its own line.
  const int headerLength = bitmap ? snprintf(header, sizeof header, "P%d\n%d %d\n", type + 1, width, height)
                                  : snprintf(header, sizeof header, "P%d\n%d %d\n255\n", type + 1, width, height);
  if (job.stream.WriteBase(header, size_t(headerLength)) != size_t(headerLength)) return kLProcessFailed;

  // The alpha byte is stepped over and never written.
  const int pixelBytes = source->GetPixelFormat() == LPF_B8G8R8A8 ? 4 : 3;
  const int threshold = job.settings.GetThreshold();
  std::vector<uint8_t> values(size_t(width) * (colour ? 3 : 1));
  std::vector<uint8_t> packed((size_t(width) + 7) / 8);
  std::string line;
  for (int y = 0; y < height; ++y) {
    const uint8_t* in = source->GetPictureRow(y);
    uint8_t* value = values.data();
    for (int x = 0; x < width; ++x, in += pixelBytes) {
      if (colour) {
        *value++ = in[2];
        *value++ = in[1];
        *value++ = in[0];
      } else {
        // Dark pixels become 1, which is black in a bitmap. With a threshold of 128, grey 127
        // gives 1 and grey 128 gives 0.
        const uint8_t grey = LImageProcessBlackAndWhite::Grey(in[2], in[1], in[0]);
        *value++ = bitmap ? uint8_t(grey < threshold ? 1 : 0) : grey;
      }
    }
    const uint8_t* bytes = values.data();
    size_t count = values.size();
    if (text) {
      line.clear();
      // Holds the longest entry, a space, three digits and the terminating zero.
      char number[8];
      for (size_t i = 0; i < values.size(); ++i) {
        line.append(number, size_t(snprintf(number, sizeof number, i ? " %d" : "%d", values[i])));
      }
      line += '\n';
      bytes = reinterpret_cast<const uint8_t*>(line.data());
      count = line.size();
    } else if (bitmap) {
      // The bits are only ever set below, so without this the black pixels of the previous row
      // would remain. It also leaves the padding bits at 0.
      std::fill(packed.begin(), packed.end(), 0);
      for (int x = 0; x < width; ++x) packed[size_t(x) >> 3] |= uint8_t(values[size_t(x)] << (7 - (x & 7)));
      bytes = packed.data();
      count = packed.size();
    }
    // Output goes out row by row, so a failure or stop leaves the header and the rows written so
    // far in the stream.
    if (job.stream.WriteBase(bytes, count) != count) return kLProcessFailed;
    process.SetProgress(double(y + 1) / height);
    if (process.IsToStop()) return kLProcessStopped;
  }
  return kLProcessCompleted;
}

// The member functions are defined in this file, so the struct itself is instantiated for both
// input streams, besides the Process functions that use it.
template struct LProcessPNMLoad<LInputStreamBuffer>;
template struct LProcessPNMLoad<LInputStreamFile>;
template LProcessResult Process(LProcessInterface&, LProcessPNMLoad<LInputStreamBuffer>&);
template LProcessResult Process(LProcessInterface&, LProcessPNMLoad<LInputStreamFile>&);
template struct LProcessPNMSave<LOutputStreamFile>;
template struct LProcessPNMSave<LOutputStreamAtomicFile>;
template struct LProcessPNMSave<LOutputStreamByteArray>;
template LProcessResult Process(LProcessInterface&, LProcessPNMSave<LOutputStreamFile>&);
template LProcessResult Process(LProcessInterface&, LProcessPNMSave<LOutputStreamAtomicFile>&);
template LProcessResult Process(LProcessInterface&, LProcessPNMSave<LOutputStreamByteArray>&);
