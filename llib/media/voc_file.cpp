/*
 * Walks a voice file's blocks once into a small table of offsets, sample counts and repeats, then
 * plays from that table. OpenSource reads each block's header and first body bytes and hands them
 * to AddSoundDataBlock, which also carries rate, channels and codec from block to block.
 * LVocSource then takes over the file; Read moves a cursor of block_, pass_ and frameOffset_ and
 * has Decode fill each piece by codec. The ADPCM state (predictor_, step_, primed_) runs on across
 * blocks, passes and seeks.
 */
#include "llib/media/voc_file.h"

#include <algorithm>
#include <cstring>

#include "llib/media/g711.h"
#include "llib/media/sample_codecs.h"

namespace {

constexpr int kHeaderBytes = 26;

// Samples over all channels in a block's sound bytes. Codecs 1 to 3 open with a reference byte
// that is one sample itself, and each further byte holds 2, 3 or 4 codes: 3 bytes of codec 1 give
// 2 * 3 - 1 = 5 samples. A length that went to 0 or below after the caller took off the block's
// own fields counts as empty.
int64_t SampleCount(int codec, int64_t bytes) {
  if (bytes <= 0) return 0;
  switch (codec) {
    case 1: return 2 * bytes - 1;
    case 2: return 3 * bytes - 2;
    case 3: return 4 * bytes - 3;
    case 4: return bytes / 2;
    case 0x2000: return 2 * bytes;
    default: return bytes;
  }
}

uint32_t LE(const uint8_t* b, int n) {
  uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = v << 8 | b[i];
  return v;
}

}  // namespace

// The first block that gives a rate or codec settles it for the whole file, with sr 0 and
// uCompression 255 standing for not yet known; ch is instead replaced by each type 8 or 9.
void LVocFile::AddSoundDataBlock(const VocDataBlock& block, LSharedReadFile& file) {
  auto record = [&](int64_t samples, bool silence) {
    if (iNumBlocks >= kLVocMaxBlocks) return;
    VocSourceBlockDataNode& node = lBlockData[iNumBlocks++];
    node.offset = file.Tell64();
    node.samples = samples;
    node.repeat = iRepeatCount;
    node.silence = silence;
  };
  switch (block.type) {
    case 1:
      // The divisor is one byte, so the denominator is at least 1. Divisor 0x9C (156) gives
      // 1000000 / 100 = 10000 Hz.
      if (sr == 0) sr = 1000000 / (256 - block.divisor);
      if (uCompression == 255) uCompression = block.codec;
      // The length counts the divisor and codec bytes, which are not sound.
      record(SampleCount(uCompression, block.length - 2), false);
      break;
    case 2:
      // A type 2 body is sound from its first byte and relies on the codec an earlier block set.
      record(SampleCount(uCompression, block.length), false);
      break;
    case 3:
      if (sr == 0) sr = 1000000 / (256 - block.divisor);
      record(block.silentCount, true);
      break;
    case 6:
      // Stays in force for the blocks recorded after it, until a type 7 sets it back to 0.
      iRepeatCount = uint32_t(block.repeat);
      break;
    case 7:
      iRepeatCount = 0;
      break;
    case 8:
      ch = block.channels;
      // The time constant covers all channels together: 61536 with 2 channels gives 256000000 /
      // (4000 * 2) = 32000 Hz.
      if (sr == 0) sr = int(256000000 / ((65536 - int64_t(block.timeConstant)) * ch));
      if (uCompression == 255) uCompression = block.codec;
      break;
    case 9:
      if (block.channels < 1) {
        badFormat = true;
        break;
      }
      ch = block.channels;
      // The cap keeps a stored 32-bit rate from turning negative as an int.
      if (sr == 0) sr = int(std::min<uint32_t>(block.rate, 0x7FFFFFFF));
      if (uCompression == 255) uCompression = block.codec;
      record(SampleCount(uCompression, block.length - 12), false);
      break;
    default:
      break;
  }
}

LSoundSource LVocFile::OpenSource(const char* path) {
  LSharedReadFile file;
  if (!file.Open(path) || !file.IsRegularFile()) return LSoundSource(kLSoundErrorUnreadable);
  uint8_t header[kHeaderBytes];
  if (file._ReadAt(0, header, sizeof header) != sizeof header) return LSoundSource(kLSoundErrorBadFormat);
  // Must come before the check below: these bytes overlap the usual signature, so that check would
  // report such a file as a bad format instead.
  if (std::memcmp(header + 6, "_VOC_File", 9) == 0) return LSoundSource(kLSoundErrorUnsupported);
  if (std::memcmp(header, "Creative Voice File", 19) != 0) return LSoundSource(kLSoundErrorBadFormat);
  LVocFile parse;
  int64_t at = kHeaderBytes;
  while (parse.iNumBlocks < kLVocMaxBlocks && !parse.badFormat) {
    uint8_t head[4];
    // The type is read alone because the end marker is a single 0 byte with no length after it.
    // Running out of file here or below keeps the blocks found so far.
    if (file._ReadAt(at, head, 1) != 1 || head[0] == 0) break;
    if (file._ReadAt(at + 1, head + 1, 3) != 3) break;
    VocDataBlock block;
    block.type = head[0];
    block.length = LE(head + 1, 3);
    // A repeat's end has no body: its length of 0 does not end the file as others do.
    if (block.length == 0 && block.type != 7) break;
    int64_t body = at + 4;
    uint8_t f[12] = {};
    size_t got = file._ReadAt(body, f, size_t(std::min<int64_t>(block.length, 12)));
    int64_t data = body;
    switch (block.type) {
      case 1:
        block.divisor = f[0];
        block.codec = f[1];
        data = body + 2;
        break;
      case 3:
        block.silentCount = int(LE(f, 2)) + 1;
        block.divisor = f[2];
        break;
      case 6:
        block.repeat = int(LE(f, 2));
        break;
      case 8:
        block.timeConstant = int(LE(f, 2));
        block.codec = f[2];
        block.channels = f[3] + 1;
        break;
      case 9:
        block.rate = LE(f, 4);
        block.channels = f[5];
        block.codec = int(LE(f + 6, 2));
        data = body + 12;
        // With a cut type 9 header the fields cannot be relied on; 0 channels makes
        // AddSoundDataBlock set badFormat, which ends the loop.
        if (got < 12) block.channels = 0;
        break;
      default:
        break;
    }
    // AddSoundDataBlock takes the block's offset from the file position, so the seek has to come
    // first.
    file.Seek64(data);
    parse.AddSoundDataBlock(block, file);
    at = body + LE(head + 1, 3);
  }
  if (parse.badFormat || parse.iNumBlocks == 0 || parse.sr < 1) return LSoundSource(kLSoundErrorBadFormat);
  return LSoundSource(new LVocSource(file, parse));
}

// Moves the file out of the caller's object, which must not read from it afterwards.
LVocSource::LVocSource(LSharedReadFile& file, const LVocFile& parsed)
    : LSoundSourceBase(parsed.sr, static_cast<unsigned char>(std::clamp(parsed.ch, 1, 255)), kLSoundMaxSample16),
      file_(std::move(file)),
      codec_(parsed.uCompression),
      channels_(std::clamp(parsed.ch, 1, 255)),
      blocks_(parsed.lBlockData, parsed.lBlockData + parsed.iNumBlocks) {
  // For 999 frames of silence, 2 frames with repeat 2 and 1 frame played once, the end is 999 + 3
  // * 2 + 1 = 1006.
  for (int b = 0; b < int(blocks_.size()); ++b) end_ += (int64_t(blocks_[size_t(b)].repeat) + 1) * BlockFrames(b);
}

// A silence count is already in frames, while sound samples are shared among the channels; a
// remainder that fills no whole frame is dropped.
int64_t LVocSource::BlockFrames(int block) const {
  const VocSourceBlockDataNode& node = blocks_[size_t(block)];
  return node.silence ? node.samples : node.samples / channels_;
}

// Frame 3 in stereo is sample 6: 6 bytes on for the 8-bit codings, 12 for 16-bit PCM and 3 for
// codec 0x2000. Codecs 1 to 3 get the block's start, as DecodeADPCM8 works out its own offsets.
int64_t LVocSource::GetFilePosition(int block, int64_t frameOffset) const {
  const VocSourceBlockDataNode& node = blocks_[size_t(block)];
  if (node.silence) return node.offset;
  int64_t a = frameOffset * channels_;
  switch (codec_) {
    case 0: case 6: case 7: return node.offset + a;
    case 0x2000: return node.offset + a / 2;
    case 4: return node.offset + 2 * a;
    default: return node.offset;
  }
}

// Channels alternate by 16-bit word, so each is decoded in a pass of its own that steps over the
// others' words. A word holds four codes from the top nibble down, each a sign bit above three
// magnitude bits; bytes beyond count read as 0.
void LVocSource::DecodeADPCM(const uint8_t* bytes, size_t count, int* out, int frames) {
  const int k = channels_;
  static constexpr int kT[8] = {230, 230, 230, 230, 307, 409, 512, 614};
  for (int c = 0; c < k; ++c) {
    size_t i = size_t(2 * c);
    int32_t& pred = predictor_[c];
    int32_t& state = step_[c];
    auto word = [&]() -> int {
      int lo = i < count ? bytes[i] : 0, hi = i + 1 < count ? bytes[i + 1] : 0;
      i += size_t(2 * k);
      return lo | hi << 8;
    };
    if (!primed_) {
      pred = int16_t(uint16_t(word()));
      state = 0;
    }
    int made = 0;
    while (made < frames) {
      int w = word();
      for (int s = 15; s >= 3 && made < frames; s -= 4) {
        int m = (w >> (s - 3)) & 7;
        int32_t delta = ((2 * m + 1) * state) / 8;
        // The predictor leaks towards 0 by 254/256 per sample. From reference 1000 and step 0,
        // code 7 gives 992 and lifts the step to its floor of 511; a second code 7 adds 15 * 511 /
        // 8 = 958 to 984, giving 1942.
        int32_t p = pred * 254 / 256 + ((w >> s) & 1 ? -delta : delta);
        pred = std::clamp(p, -32769, 32767);
        state = std::clamp((state * kT[m]) >> 8, 511, 32767);
        out[size_t(made++) * size_t(k) + size_t(c)] = pred * 16;
      }
    }
  }
  primed_ = true;
}

namespace {

// One code of the 8-bit ADPCM codings: where its sign and magnitude stand in the byte,
// how far its delta is shifted beyond the step, and the magnitude from which the step
// grows (it shrinks at 0), as the sound card's decoder does.
struct VocCode {
  int signBit;
  int magnitudeShift;
  int magnitudeMask;
  int extraShift;
  int growFrom;
};

constexpr VocCode kCodes4[] = {{7, 4, 7, 0, 5}, {3, 0, 7, 0, 5}};
// Two 3-bit codes and a 2-bit one: 0x65 splits into +3, +1 and +1.
constexpr VocCode kCodes3[] = {{7, 5, 3, 0, 3}, {4, 2, 3, 0, 3}, {1, 0, 1, 0, 1}};
constexpr VocCode kCodes2[] = {{7, 6, 1, 2, 1}, {5, 4, 1, 2, 1}, {3, 2, 1, 2, 1}, {1, 0, 1, 2, 1}};

}  // namespace

void LVocSource::DecodeADPCM8(int* out, int frames) {
  const VocCode* codes = codec_ == 1 ? kCodes4 : codec_ == 2 ? kCodes3 : kCodes2;
  const int perByte = codec_ == 1 ? 2 : codec_ == 2 ? 3 : 4;
  const int k = channels_;
  const int64_t blockStart = blocks_[size_t(block_)].offset;
  // Frame 0 of a block is its reference byte, frame f its code f - 1: the bytes from the
  // reference or the first code's byte on, channels interleaved byte by byte.
  int64_t first = frameOffset_ == 0 ? 0 : 1 + (frameOffset_ - 1) / perByte;
  // The last frame's code is frameOffset_ + frames - 2. For frame 0 alone the division truncates
  // -1 to 0, so last is 1 and the size stays positive.
  int64_t last = 1 + (frameOffset_ + frames - 2) / perByte;
  // Bytes the file lacks stay 0, which are codes of magnitude 0: they hold the predictor and only
  // lower the step.
  std::vector<uint8_t> data(size_t(last - first + 1) * size_t(k), 0);
  file_._ReadAt(blockStart + first * k, data.data(), data.size());
  // The first decode can follow a seek into the middle of a block; it then starts from that
  // block's reference byte, as the codes before it are not replayed.
  if (!primed_ && frameOffset_ > 0) {
    uint8_t reference[256] = {};
    file_._ReadAt(blockStart, reference, size_t(k));
    for (int c = 0; c < k; ++c) predictor_[c] = reference[c];
  }
  primed_ = true;
  for (int f = 0; f < frames; ++f) {
    int64_t frame = frameOffset_ + f;
    for (int c = 0; c < k; ++c) {
      int32_t& pred = predictor_[c];
      int32_t& shift = step_[c];
      if (frame == 0) {
        // A block starts from its reference byte; the step goes on from the last block.
        pred = data[size_t(c)];
      } else {
        int64_t code = frame - 1;
        uint8_t byte = data[size_t(1 + code / perByte - first) * size_t(k) + size_t(c)];
        const VocCode& at = codes[code % perByte];
        int magnitude = (byte >> at.magnitudeShift) & at.magnitudeMask;
        // The shift stays within 0 to 3, so the largest delta is 7 << 3 = 56, in codec 1.
        int delta = magnitude << (shift + at.extraShift);
        pred = std::clamp(pred + ((byte >> at.signBit) & 1 ? -delta : delta), 0, 255);
        if (magnitude >= at.growFrom)
          shift = std::min(shift + 1, 3);
        else if (magnitude == 0)
          shift = std::max(shift - 1, 0);
      }
      // Centres the 8-bit value and widens it to 20 bits: 128 becomes 0 and 144 becomes 16 * 4096
      // = 65536.
      out[size_t(f) * size_t(k) + size_t(c)] = (pred << 12) - 0x80000;
    }
  }
}

void LVocSource::Decode(int* out, int frames, bool silence) {
  const size_t samples = size_t(frames) * size_t(channels_);
  // Leaves the ADPCM state alone, so sound after a silence block goes on from the step before it.
  if (silence) {
    ClearAudioBuffer(out, int(samples));
    return;
  }
  size_t bytes = 0;
  switch (codec_) {
    case 0: case 6: case 7: bytes = samples; break;
    case 4: bytes = 2 * samples; break;
    case 1: case 2: case 3:
      DecodeADPCM8(out, frames);
      return;
    case 0x2000: bytes = size_t(channels_) * 2 * size_t(frames / 4 + 1); break;
    default:
      ClearAudioBuffer(out, int(samples));
      return;
  }
  std::vector<uint8_t> data(bytes, 0);
  size_t got = file_._ReadAt(filePosition_, data.data(), bytes);
  if (codec_ == 0 || codec_ == 4 || codec_ == 6 || codec_ == 7) {
    // What the file lacks is silence in each coding.
    std::fill(data.begin() + std::ptrdiff_t(got), data.end(), uint8_t(codec_ == 0 ? 128 : codec_ == 6 ? 0xD5 : codec_ == 7 ? 0xFF : 0));
    for (size_t i = 0; i < samples; ++i) {
      switch (codec_) {
        case 0: out[i] = LSFU8{data[i]}.Get(); break;
        case 4: out[i] = lsample::From16(uint32_t(data[2 * i] | data[2 * i + 1] << 8)); break;
        case 6: out[i] = LSFALAW{data[i]}.Get(); break;
        default: out[i] = LSFULAW{data[i]}.Get(); break;
      }
    }
    return;
  }
  DecodeADPCM(data.data(), got, out, frames);
}

void LVocSource::Read(int* buffer, int frames) {
  if (frames <= 0) return;
  int64_t c = std::clamp<int64_t>(end_ - position_, 0, frames);
  // Advances by the whole request, also past the end, while only c frames come from blocks and the
  // rest is cleared.
  position_ += frames;
  int done = 0;
  while (done < c) {
    int64_t blockFrames = BlockFrames(block_);
    // A piece stops at the end of the block's current pass, since the next one may need another
    // offset or kind of block. An empty block gives 0 and is just stepped over.
    int n = int(std::min<int64_t>(blockFrames - frameOffset_, c - done));
    if (n > 0) {
      filePosition_ = GetFilePosition(block_, frameOffset_);
      Decode(buffer + size_t(done) * size_t(channels_), n, blocks_[size_t(block_)].silence);
      frameOffset_ += n;
      done += n;
    }
    if (frameOffset_ >= blockFrames) {
      frameOffset_ = 0;
      if (pass_ < blocks_[size_t(block_)].repeat) {
        ++pass_;
      } else if (block_ + 1 < int(blocks_.size())) {
        ++block_;
        pass_ = 0;
      } else {
        break;
      }
    }
  }
  ClearAudioBuffer(buffer + size_t(done) * size_t(channels_), (frames - done) * channels_);
}

void LVocSource::Seek(int64_t frame) {
  frame = std::max<int64_t>(frame, 0);
  position_ = frame;
  int64_t start = 0;
  for (int b = 0; b < int(blocks_.size()); ++b) {
    int64_t length = BlockFrames(b);
    int64_t span = (int64_t(blocks_[size_t(b)].repeat) + 1) * length;
    // An empty block has span 0 and cannot match, which also keeps length from being 0 in the
    // divisions below. Frame 1002, with a 2-frame block of repeat 2 starting at 999, lands in pass
    // 1 at offset 1.
    if (frame < start + span) {
      block_ = b;
      pass_ = uint32_t((frame - start) / length);
      frameOffset_ = (frame - start) % length;
      return;
    }
    start += span;
  }
  // At or past the end the cursor rests behind the last pass. This needs at least one block, which
  // OpenSource ensures.
  block_ = int(blocks_.size()) - 1;
  pass_ = blocks_.back().repeat;
  frameOffset_ = BlockFrames(block_);
}
