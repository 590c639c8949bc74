// The chunk-file writer: bodies go to a seekable output stream and each chunk's size field
// is patched when the chunk ends, so only the stack of open chunks is kept in memory.
// Over a stream whose every write is a system call (a file) the writer gathers its output
// in pieces of 64 KiB and patches sizes still in the piece in place: a cache index of
// 100,000 chunks is then a few dozen writes, not hundreds of thousands. There, bodies go
// through the writer (WriteBytes), not to the stream itself. Chunks kept by a reader can
// be put back at their old places among their siblings. The first failure disables the
// writer: every later operation returns false, so any result shows an earlier failure;
// gathered bytes show a failure when they are written, at the latest on Close.
#pragma once

#include <cstdint>
#include <cstring>

#include "llib/gen/chunk_file.h"
#include "llib/gen/text_functions.h"

// Stream: an output stream with IsOpen, WriteBase, Tell64 and Seek64 (LOutputStreamFile,
// LOutputStreamByteArray), WriteAt (position, bytes, count) where it can write in place,
// and kWritesAreSystemCalls where the writer should gather.
template <class Stream>
class LSDFWriter {
public:
  LSDFWriter() = default;
  LSDFWriter(const LSDFWriter&) = delete;
  LSDFWriter& operator=(const LSDFWriter&) = delete;
  // A writer left without Close still writes what it gathered, as one that wrote at once.
  ~LSDFWriter() { Flush(); }

  // Writes the file header and opens the root container, which gets rootUnknown back.
  bool Open(Stream& stream, uint32_t fileType, uint16_t fileVersion,
            const LList<LSDFUnknownChunk>* rootUnknown = nullptr) {
    Flush();
    open_.Clear();
    stream_ = &stream;
    fileVersion_ = fileVersion;
    ok_ = stream.IsOpen();
    if (!ok_) return false;
    if constexpr (kGathers) {
      gathered_ = 0;
      gatheredAt_ = stream.Tell64();
      if (gatheredAt_ < 0) return Fail();
      if (!piece_.GetData()) piece_.SetArrayCapacityLarge(kPieceBytes);
    }
    unsigned char header[kLSDFFileHeaderSize];
    std::memcpy(header, kLSDFMagic, 4);
    PutLE(header + 4, kLSDFFormatVersion, 2);
    PutLE(header + 6, fileType, 4);
    PutLE(header + 10, fileVersion, 2);
    return Put(header, sizeof header) && StartContainer(0, rootUnknown, -1);
  }

  // order: the chunk's index among kept chunks of its container, or -1. Kept chunks of
  // smaller order are written first.
  bool StartChunk(uint16_t id, uint16_t type, int32_t order = -1) {
    if (!ok_) return false;
    if (order != -1) {
      LSDFChunkInfo* container = open_.GetFirst();
      while (container && container->pending && container->pending->order < order) {
        const LSDFUnknownChunk* kept = container->pending;
        container->pending = static_cast<const LSDFUnknownChunk*>(kept->next);
        if (!WriteUnknownChunk(*kept)) return false;
      }
    }
    // The reader calls a file with chunks nested deeper damaged: it is never written.
    const LSDFChunkInfo* parent = open_.GetFirst();
    const uint32_t depth = parent ? parent->depth + 1 : 0;
    if (depth > kLSDFMaxDepth) return Fail();
    unsigned char header[kLSDFChunkHeaderSize];
    PutLE(header, id, 2);
    PutLE(header + 2, type, 2);
    PutLE(header + 4, 0, 8);
    if (!Put(header, sizeof header)) return false;
    int64_t start = Tell();
    if (start < 0) return Fail();
    auto* info = new LSDFChunkInfo;
    info->id = id;
    info->type = type;
    info->bodyStart = static_cast<uint64_t>(start);
    info->depth = depth;
    open_.AddTop(info);
    return true;
  }

  // Closes the chunk opened last, whatever the identifier.
  bool EndChunk(uint16_t id = 0) {
    (void)id;
    if (!ok_) return false;
    LListIterator<LSDFChunkInfo> innermost(open_);
    if (!innermost.IsValid()) return Fail();
    LSDFChunkInfo* info = open_.Detach(innermost);
    uint64_t bodyStart = info->bodyStart;
    delete info;
    int64_t end = Tell();
    if (end < 0 || static_cast<uint64_t>(end) < bodyStart) return Fail();
    unsigned char size[8];
    PutLE(size, static_cast<uint64_t>(end) - bodyStart, 8);
    auto sizeField = static_cast<int64_t>(bodyStart - 8);
    if constexpr (kGathers) {
      if (gathered_ > 0 && sizeField >= gatheredAt_) {
        // Still in the piece: the header went in whole, so the field did too.
        std::memcpy(piece_.GetData() + (sizeField - gatheredAt_), size, 8);
        return true;
      }
    }
    if constexpr (requires { stream_->WriteAt(sizeField, size, size_t{8}); }) {
      // One positioned write where the stream has it, instead of two seeks around one.
      if (stream_->WriteAt(sizeField, size, 8) != 8) return Fail();
    } else if (!stream_->Seek64(sizeField) || !Put(size, 8) || !stream_->Seek64(end)) {
      return Fail();
    }
    return true;
  }

  // A container that gets unknown back: the kept chunks of order 0, 1, 2... at once, the
  // others before the first known chunk of larger order, the rest at its end.
  bool StartContainer(uint16_t id, const LList<LSDFUnknownChunk>* unknown = nullptr, int32_t order = -1) {
    if (!StartChunk(id, kLSDFContainer, order)) return false;
    LSDFChunkInfo* container = open_.GetFirst();
    container->pending = unknown ? unknown->GetFirst() : nullptr;
    for (int32_t expected = 0; container->pending && container->pending->order == expected; ++expected) {
      const LSDFUnknownChunk* kept = container->pending;
      container->pending = static_cast<const LSDFUnknownChunk*>(kept->next);
      if (!WriteUnknownChunk(*kept)) return false;
    }
    return true;
  }

  bool EndContainer(uint16_t id = 0) {
    if (!ok_) return false;
    LSDFChunkInfo* container = open_.GetFirst();
    while (container && container->pending) {
      const LSDFUnknownChunk* kept = container->pending;
      container->pending = static_cast<const LSDFUnknownChunk*>(kept->next);
      if (!WriteUnknownChunk(*kept)) return false;
    }
    return EndChunk(id);
  }

  bool WriteBool(uint16_t id, bool value, int32_t order = -1) {
    unsigned char byte = value ? 1 : 0;
    return WriteValue(id, kLSDFBool, &byte, 1, order);
  }
  bool WriteInt(uint16_t id, int32_t value, int32_t order = -1) {
    unsigned char bytes[4];
    PutLE(bytes, static_cast<uint32_t>(value), 4);
    return WriteValue(id, kLSDFInt, bytes, 4, order);
  }
  bool WriteInt64(uint16_t id, int64_t value, int32_t order = -1) {
    unsigned char bytes[8];
    PutLE(bytes, static_cast<uint64_t>(value), 8);
    return WriteValue(id, kLSDFInt64, bytes, 8, order);
  }
  bool WriteFloat(uint16_t id, float value, int32_t order = -1) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    unsigned char bytes[4];
    PutLE(bytes, bits, 4);
    return WriteValue(id, kLSDFFloat, bytes, 4, order);
  }
  // The text with its terminating zero; an empty text is one zero byte.
  bool WriteString(uint16_t id, const char* text, int32_t order = -1) {
    return WriteValue(id, kLSDFString, text ? text : "", tstrlen(text) + 1, order);
  }
  bool WriteBlob(uint16_t id, const void* bytes, uint64_t count, int32_t order = -1) {
    return WriteValue(id, kLSDFBlob, bytes, count, order);
  }
  // Bytes of the body of the chunk opened last.
  bool WriteBytes(const void* bytes, uint64_t count) { return Put(bytes, count); }

  // A kept chunk with its identifier, type, body and order; one with an empty body is
  // dropped.
  bool WriteUnknownChunk(const LSDFUnknownChunk& chunk) {
    if (!ok_) return false;
    if (chunk.body.GetSize() == 0) return true;
    return WriteValue(chunk.id, chunk.type, chunk.body.GetData(), chunk.body.GetSize(), chunk.order);
  }

  // Ends every chunk still open and the root, then writes the trailer; the writer is
  // closed afterwards. True when all of it was written; on a writer that is not open (or
  // failed before) it does nothing.
  bool Close() {
    if (!ok_) return false;
    bool done = true;
    while (done && open_.GetFirst() && open_.GetFirst()->next) done = EndContainer();
    done = done && EndContainer() && Put(kLSDFMagic, 4) && Flush();
    open_.Clear();
    ok_ = false;
    return done;
  }

  bool IsOk() const { return ok_; }
  uint16_t GetFileVersion() const { return fileVersion_; }

private:
  static constexpr bool kGathers = requires { Stream::kWritesAreSystemCalls; };
  static constexpr size_t kPieceBytes = 65536;
  // Sizes already written are patched where they lie, without moving the stream.
  static_assert(!kGathers ||
                requires(Stream & s, unsigned char* b) { s.WriteAt(int64_t{0}, b, size_t{8}); });

  static void PutLE(unsigned char* at, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
  }

  bool Fail() {
    ok_ = false;
    return false;
  }

  // Where the next byte goes in the file.
  int64_t Tell() {
    if constexpr (kGathers) return gatheredAt_ + int64_t(gathered_);
    return stream_->Tell64();
  }

  // Writes the gathered bytes to the stream.
  bool Flush() {
    if constexpr (kGathers) {
      if (!ok_ || gathered_ == 0) return ok_;
      const size_t count = gathered_;
      gathered_ = 0;
      if (stream_->WriteBase(piece_.GetData(), count) != count) return Fail();
      gatheredAt_ += int64_t(count);
    }
    return ok_;
  }

  bool Put(const void* bytes, uint64_t count) {
    if (!ok_) return false;
    if constexpr (kGathers) {
      if (piece_.GetData() && count < kPieceBytes) {
        if (gathered_ + count > kPieceBytes && !Flush()) return false;
        std::memcpy(piece_.GetData() + gathered_, bytes, size_t(count));
        gathered_ += size_t(count);
        return true;
      }
      // A large body (or no room for a piece) goes to the stream as it is.
      if (!Flush()) return false;
      gatheredAt_ += int64_t(count);
    }
    auto* at = static_cast<const unsigned char*>(bytes);
    // Pieces a stream's count can take whatever its width.
    while (count > 0) {
      size_t piece = count > (uint64_t(1) << 30) ? size_t(1) << 30 : static_cast<size_t>(count);
      if (stream_->WriteBase(at, piece) != piece) return Fail();
      at += piece;
      count -= piece;
    }
    return true;
  }

  bool WriteValue(uint16_t id, uint16_t type, const void* bytes, uint64_t count, int32_t order) {
    return StartChunk(id, type, order) && Put(bytes, count) && EndChunk(id);
  }

  Stream* stream_ = nullptr;
  bool ok_ = false;
  uint16_t fileVersion_ = 0;
  LList<LSDFChunkInfo> open_;  // innermost first
  // Gathered bytes and the file position of the first of them.
  LArray<unsigned char> piece_;
  size_t gathered_ = 0;
  int64_t gatheredAt_ = 0;
};
