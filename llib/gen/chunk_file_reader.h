// The chunk-file reader: LSDFReader checks the file header and the root chunk; an
// LSDFReaderChunkIterator walks the children of the root or of one container chunk in
// file order; an LSDFReaderChunk reads the current chunk's body. A damaged file (a header
// cut short, a body that runs past its container or the file, containers nested too
// deep) makes the reader fail: every iteration ends and nothing is read out of bounds.
#pragma once

#include <cstdint>
#include <cstring>

#include "llib/gen/chunk_file.h"
#include "llib/gen/string_long.h"

// Stream: an input stream with IsOpen, ReadBase, Tell64, Seek64 and GetSize64
// (LInputStreamFile, LInputStreamBuffer).
template <class Stream>
class LSDFReader {
public:
  LSDFReader() = default;
  LSDFReader(const LSDFReader&) = delete;
  LSDFReader& operator=(const LSDFReader&) = delete;

  // True when the file begins with the magic, format version 1 and fileType, followed by
  // the root chunk. Every Open starts again at the file's start, so a second Open with
  // an older file type tests the same header.
  bool Open(Stream& stream, uint32_t fileType) {
    stream_ = &stream;
    ok_ = false;
    root_ = LSDFChunkInfo{};
    if (!stream.IsOpen() || !stream.Seek64(0)) return false;
    unsigned char header[kLSDFFileHeaderSize];
    if (stream.ReadBase(header, sizeof header) != sizeof header) return false;
    formatVersion_ = static_cast<uint16_t>(GetLE(header + 4, 2));
    fileVersion_ = static_cast<uint16_t>(GetLE(header + 10, 2));
    if (std::memcmp(header, kLSDFMagic, 4) != 0 || formatVersion_ != kLSDFFormatVersion ||
        GetLE(header + 6, 4) != fileType)
      return false;
    fileSize_ = stream.GetSize64();
    ok_ = true;
    if (!StartNextChunk(root_) || root_.id != 0 || root_.type != kLSDFContainer) {
      ok_ = false;
      return false;
    }
    root_.index = 0;
    return true;
  }

  // Reads the chunk header at the current position. The body must end by limit (its
  // container's end); false, and the reader failed, when it does not or when the header
  // is cut short.
  bool StartNextChunk(LSDFChunkInfo& info, uint64_t limit) {
    if (!ok_) return false;
    unsigned char header[kLSDFChunkHeaderSize];
    int64_t at = stream_->Tell64();
    if (at < 0 || stream_->ReadBase(header, sizeof header) != sizeof header) return Fail();
    uint64_t bodyStart = static_cast<uint64_t>(at) + kLSDFChunkHeaderSize;
    uint64_t size = GetLE(header + 4, 8);
    if (bodyStart > limit || size > limit - bodyStart) return Fail();
    info.id = static_cast<uint16_t>(GetLE(header, 2));
    info.type = static_cast<uint16_t>(GetLE(header + 2, 2));
    info.bodyStart = bodyStart;
    info.bodySize = size;
    return true;
  }
  bool StartNextChunk(LSDFChunkInfo& info) { return StartNextChunk(info, fileSize_); }

  bool IsOk() const { return ok_; }
  // For a caller that finds a body it cannot take: the file counts as damaged.
  void SetDamaged() { ok_ = false; }
  uint16_t GetFormatVersion() const { return formatVersion_; }
  // Held for the caller to judge.
  uint16_t GetFileVersion() const { return fileVersion_; }
  const LSDFChunkInfo& GetRoot() const { return root_; }
  Stream& GetStream() { return *stream_; }

  static uint64_t GetLE(const unsigned char* at, int bytes) {
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= uint64_t(at[i]) << (8 * i);
    return value;
  }

private:
  bool Fail() {
    ok_ = false;
    return false;
  }

  Stream* stream_ = nullptr;
  bool ok_ = false;
  uint16_t formatVersion_ = 0;
  uint16_t fileVersion_ = 0;
  uint64_t fileSize_ = 0;
  LSDFChunkInfo root_;
};

// The current chunk of an iteration and the stream to read its body from. Every read
// starts at the body's start and takes the whole body.
template <class Stream>
class LSDFReaderChunk {
public:
  static constexpr uint32_t kStringBufferSize = 1560;

  uint16_t GetID() const { return info.id; }
  uint16_t GetType() const { return info.type; }
  uint64_t GetSize() const { return info.bodySize; }
  int32_t GetIndex() const { return info.index; }
  Stream& GetStream() { return reader->GetStream(); }

  // The text up to the stored zero; a body without one ends one byte short.
  bool ReadString(LStringLongTemplate<char>& text) {
    if (info.bodySize == 0) {
      text = "";
      return ToBody();
    }
    if (info.bodySize > UINT32_MAX || !ToBody()) return false;
    text.GrowToSize(static_cast<uint32_t>(info.bodySize));
    char* buffer = text.GetBuffer();
    if (GetStream().ReadBase(buffer, info.bodySize) != info.bodySize) {
      text = "";
      return false;
    }
    buffer[info.bodySize - 1] = 0;
    text.UpdateLength();
    return true;
  }

  // Into a buffer of size bytes (the format's users give kStringBufferSize): a longer
  // text is cut at size - 1 bytes and the rest of the body passed over.
  bool ReadString(char* buffer, size_t size) {
    if (size == 0) return false;
    buffer[0] = 0;
    if (!ToBody()) return false;
    uint64_t n = info.bodySize < size ? info.bodySize : size;
    if (GetStream().ReadBase(buffer, n) != n) {
      buffer[0] = 0;
      return false;
    }
    if (n > 0) buffer[n - 1] = 0;
    return n == info.bodySize || GetStream().Seek64(static_cast<int64_t>(info.GetBodyEnd()));
  }
  template <size_t N>
  bool ReadString(char (&buffer)[N]) {
    return ReadString(buffer, N);
  }

  // The body as bytes; an empty body gives an empty array. False (and the array empty)
  // for 4 GiB or more, when memory is short, or on a short read.
  bool ReadData(LSizedArray<unsigned char>& data) {
    data.reset();
    if (!ToBody()) return false;
    if (info.bodySize == 0) return true;
    if (info.bodySize > UINT32_MAX) return false;
    data.SetArrayCapacityLarge(static_cast<size_t>(info.bodySize));
    if (data.GetData() == nullptr) return false;
    if (GetStream().ReadBase(data.GetData(), info.bodySize) != info.bodySize) {
      data.reset();
      return false;
    }
    data.SetSize(static_cast<size_t>(info.bodySize));
    return true;
  }

  // Value bodies; false without reading when the body has another size.
  bool ReadBool(bool& value) {
    unsigned char byte;
    if (!ReadExactly(&byte, 1)) return false;
    value = byte != 0;
    return true;
  }
  bool ReadInt(int32_t& value) {
    unsigned char bytes[4];
    if (!ReadExactly(bytes, 4)) return false;
    value = static_cast<int32_t>(LSDFReader<Stream>::GetLE(bytes, 4));
    return true;
  }
  bool ReadInt64(int64_t& value) {
    unsigned char bytes[8];
    if (!ReadExactly(bytes, 8)) return false;
    value = static_cast<int64_t>(LSDFReader<Stream>::GetLE(bytes, 8));
    return true;
  }
  bool ReadFloat(float& value) {
    unsigned char bytes[4];
    if (!ReadExactly(bytes, 4)) return false;
    auto bits = static_cast<uint32_t>(LSDFReader<Stream>::GetLE(bytes, 4));
    std::memcpy(&value, &bits, 4);
    return true;
  }

  // Keeps the chunk whole, with its index as its order, to be written back.
  bool ReadUnknownChunk(LSDFUnknownChunk& chunk) {
    chunk.id = info.id;
    chunk.type = info.type;
    chunk.size = info.bodySize;
    chunk.order = info.index;
    return ReadData(chunk.body);
  }

  LSDFChunkInfo info;
  LSDFReader<Stream>* reader = nullptr;

private:
  bool ToBody() { return reader->IsOk() && GetStream().Seek64(static_cast<int64_t>(info.bodyStart)); }
  bool ReadExactly(unsigned char* bytes, uint64_t n) {
    return info.bodySize == n && ToBody() && GetStream().ReadBase(bytes, n) == n;
  }
};

// The children of the root (reader) or of a container chunk (reader, chunk), in file
// order, the first one read at once. Next goes to the end of the current body itself, so
// a body may be read in part or not at all.
template <class Stream>
class LSDFReaderChunkIterator {
public:
  explicit LSDFReaderChunkIterator(LSDFReader<Stream>& reader) : reader_(reader) {
    if (reader.IsOk()) Begin(reader.GetRoot());
  }
  LSDFReaderChunkIterator(LSDFReader<Stream>& reader, LSDFReaderChunk<Stream>& parent) : reader_(reader) {
    if (reader.IsOk() && parent.info.type == kLSDFContainer) Begin(parent.info);
  }

  bool IsValid() const { return valid_; }
  bool Next() {
    if (!valid_) return false;
    return ReadHeader();
  }

  LSDFReaderChunk<Stream>& GetChunk() { return chunk_; }
  uint16_t GetID() const { return chunk_.info.id; }
  uint16_t GetType() const { return chunk_.info.type; }
  uint64_t GetSize() const { return chunk_.info.bodySize; }
  int32_t GetIndex() const { return chunk_.info.index; }

private:
  void Begin(const LSDFChunkInfo& parent) {
    depth_ = parent.depth + 1;
    if (depth_ > kLSDFMaxDepth) {
      // An empty container at the deepest level is what the writer may make; a chunk
      // inside it is damage.
      if (parent.bodySize != 0) reader_.SetDamaged();
      return;
    }
    next_ = parent.bodyStart;
    end_ = parent.GetBodyEnd();
    chunk_.reader = &reader_;
    ReadHeader();
  }

  bool ReadHeader() {
    valid_ = false;
    if (!reader_.IsOk() || next_ >= end_) return false;
    if (end_ - next_ < kLSDFChunkHeaderSize || !reader_.GetStream().Seek64(static_cast<int64_t>(next_))) {
      reader_.SetDamaged();
      return false;
    }
    if (!reader_.StartNextChunk(chunk_.info, end_)) return false;
    chunk_.info.index = index_++;
    chunk_.info.depth = depth_;
    next_ = chunk_.info.GetBodyEnd();
    valid_ = true;
    return true;
  }

  LSDFReader<Stream>& reader_;
  LSDFReaderChunk<Stream> chunk_;
  uint64_t next_ = 0;  // where the next header begins
  uint64_t end_ = 0;   // the container's end
  uint32_t depth_ = 0;
  int32_t index_ = 0;
  bool valid_ = false;
};
