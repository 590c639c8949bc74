/*
 * Saves a video index to a chunk file and loads it back, refusing a file whose parts do not agree.
 * SaveToFile writes the count, the duration and the entries as one block of memory; LoadFromFile
 * walks the chunks and hands the entries to ReadEntryBlob, or to ReadLegacyEntries for version 0.
 * The count has to come before the entries, since it sizes the array they are read into. In the
 * index, count says how many entries are valid, while the array may be larger. A load that does
 * not complete leaves the index empty.
 */
#include "engine/video_file_index.h"

#include <algorithm>
#include <cstring>

#include "llib/gen/chunk_file_reader.h"
#include "llib/gen/chunk_file_writer.h"
#include "llib/unix/file_stream.h"

namespace {

constexpr uint16_t kCurrentVersion = 1;

// These numbers are stored in the files, so a changed one would no longer match files already
// saved.
enum : uint16_t {
  kChunkCount = 0,
  kChunkDuration = 1,
  kChunkEntries = 5,
  kChunkEntry = 6,         // version 0: one container per entry
  kChunkTimeStamp = 7,
  kChunkPresentation = 8,
  kChunkKeyFrame = 9,
};

using Reader = LSDFReader<LInputStreamFile>;
using Chunk = LSDFReaderChunk<LInputStreamFile>;
using Iterator = LSDFReaderChunkIterator<LInputStreamFile>;

// Fills one entry from its field chunks, in whatever order they come. An unknown field is passed
// over, an absent time stamp gives 0, and a field that cannot be read fails the entry.
bool ReadEntry(Reader& reader, Chunk& container, LVideoFileIndexEntry& entry) {
  int64_t timeStamp = 0, presentation = 0;
  for (Iterator field(reader, container); field.IsValid(); field.Next()) {
    Chunk& chunk = field.GetChunk();
    bool read = true;
    switch (field.GetID()) {
      case kChunkTimeStamp: read = chunk.ReadInt64(timeStamp); break;
      case kChunkPresentation: read = chunk.ReadInt64(presentation); break;
      case kChunkKeyFrame: {
        unsigned char byte = 0;
        read = chunk.GetSize() == 1 && chunk.GetStream().Seek64(int64_t(chunk.info.bodyStart)) &&
               chunk.GetStream().ReadBase(&byte, 1) == 1;
        entry.keyFrame = byte != 0;
        break;
      }
      default: break;
    }
    if (!read) return false;
  }
  // The entries are packed: their fields take no references.
  entry.timeStamp = timeStamp;
  entry.presentationTimeStamp = presentation;
  return reader.IsOk();
}

// Version 0 entries: as many containers as the count says, no more.
bool ReadLegacyEntries(Reader& reader, Chunk& list, LVideoFileIndex& index) {
  int filled = 0;
  for (Iterator item(reader, list); item.IsValid(); item.Next()) {
    if (item.GetID() != kChunkEntry || item.GetType() != kLSDFContainer) continue;
    if (filled >= index.count) return false;
    if (!ReadEntry(reader, item.GetChunk(), index.entries[size_t(filled)])) return false;
    ++filled;
  }
  return reader.IsOk();
}

// The blob must hold exactly count entries; its size is checked against the file before
// anything is allocated, so a damaged count cannot ask for gigabytes.
bool ReadEntryBlob(Chunk& chunk, LVideoFileIndex& index) {
  const uint64_t wanted = uint64_t(index.count) * sizeof(LVideoFileIndexEntry);
  // With 17 bytes an entry, a count of 3 takes a blob of exactly 51 bytes.
  if (chunk.GetSize() != wanted) return false;
  if (wanted == 0) return true;
  return chunk.GetStream().Seek64(int64_t(chunk.info.bodyStart)) &&
         chunk.GetStream().ReadBase(index.entries.GetData(), wanted) == wanted;
}

// A file cut after its last chunk is as damaged as one cut inside it.
bool HasTrailer(LInputStreamFile& stream, const LSDFChunkInfo& root) {
  unsigned char trailer[4];
  return stream.Seek64(int64_t(root.GetBodyEnd())) && stream.ReadBase(trailer, 4) == 4 &&
         std::memcmp(trailer, kLSDFMagic, 4) == 0;
}

}  // namespace

void LVideoFileIndex::Clear() {
  count = 0;
  duration = 0;
  entries.SetSizeNoCopy(0);
}

void LVideoFileIndex::CopyFrom(const LVideoFileIndex& other) {
  if (&other == this) return;
  count = other.count;
  duration = other.duration;
  entries.SetSizeLargeNoCopy(size_t(other.count));
  // A size below the one asked for means memory ran short; the copy then ends up empty instead of
  // having a count its array cannot hold.
  if (entries.GetSize() < size_t(other.count)) {
    Clear();
    return;
  }
  if (other.count > 0)
    std::memcpy(entries.GetData(), other.entries.GetData(), size_t(other.count) * sizeof(LVideoFileIndexEntry));
}

bool LVideoFileIndex::Reserve(size_t n) {
  if (n <= entries.GetSize()) return true;
  LVector<LVideoFileIndexEntry> grown;
  grown.SetSizeLargeNoCopy(n);
  if (grown.GetSize() != n) return false;
  // Bounded by the array too: LoadFromFile has already set count to the new number when it calls
  // this, while the array is still empty.
  const size_t kept = std::min(size_t(count > 0 ? count : 0), entries.GetSize());
  if (kept > 0) std::memcpy(grown.GetData(), entries.GetData(), kept * sizeof(LVideoFileIndexEntry));
  entries = std::move(grown);
  return true;
}

void LVideoFileIndex::Shrink() {
  if (entries.GetSize() != size_t(count)) entries.SetSizeLarge(size_t(count));
}

LProcessResult LVideoFileIndex::SaveToFile(LProcessInterface& process, const char* path) const {
  process.SetProgressIndeterminateOn();
  LOutputStreamAtomicFile stream(path);
  LSDFWriter<LOutputStreamAtomicFile> writer;
  LProcessResult result = kLProcessFailed;
  if (stream.IsOpen() && writer.Open(stream, kVideoFileIndexFileType, kCurrentVersion)) {
    const uint64_t bytes = uint64_t(count > 0 ? count : 0) * sizeof(LVideoFileIndexEntry);
    bool written = writer.WriteInt(kChunkCount, count) && writer.WriteInt(kChunkDuration, duration) &&
                   writer.WriteBlob(kChunkEntries, entries.GetData(), bytes);
    // Close runs even after a failed write, but Commit is reached only when everything before it
    // succeeded.
    if (writer.Close() && written && stream.Commit()) result = kLProcessCompleted;
  }
  process.SetProgressIndeterminateOff();
  return result;
}

LProcessResult LVideoFileIndex::LoadFromFile(LProcessInterface& process, const char* path) {
  Clear();
  process.SetProgressIndeterminateOn();
  LProcessResult result = kLProcessFailed;
  LInputStreamFile stream(path);
  Reader reader;
  // Either file type may carry either version; the version alone picks the layout of the entries
  // below.
  bool opened = reader.Open(stream, kVideoFileIndexFileType) || reader.Open(stream, kVideoFileIndexLegacyFileType);
  const uint16_t version = reader.GetFileVersion();
  if (opened && version <= 1) {
    bool ok = true, haveCount = false, haveEntries = false;
    result = kLProcessCompleted;
    for (Iterator chunk(reader); ok && chunk.IsValid(); chunk.Next()) {
      if (process.IsToStop()) {
        result = kLProcessStopped;
        break;
      }
      Chunk& body = chunk.GetChunk();
      switch (chunk.GetID()) {
        // The entries must fit in the file at 17 bytes each: a file of 1700 bytes may claim 100
        // entries at most.
        case kChunkCount:
          // A second count after the entries would leave them unmatched.
          ok = !haveCount && !haveEntries && body.ReadInt(count) && count >= 0 &&
               uint64_t(count) * sizeof(LVideoFileIndexEntry) <= stream.GetSize64() && Reserve(size_t(count));
          haveCount = true;
          break;
        case kChunkDuration: ok = body.ReadInt(duration) && duration >= 0; break;
        case kChunkEntries:
          // A zero count may be left out; a positive one must have come first.
          ok = !haveEntries && (count == 0 || haveCount);
          if (ok && count > 0)
            ok = version == 1 ? body.GetType() == kLSDFBlob && ReadEntryBlob(body, *this)
                              : body.GetType() == kLSDFContainer && ReadLegacyEntries(reader, body, *this);
          else if (ok && version == 1)
            ok = body.GetSize() == 0;
          haveEntries = true;
          break;
        default: break;
      }
    }
    // A count without its entries would leave entries of zeros to seek by.
    if (!ok || !reader.IsOk() || (count > 0 && !haveEntries)) result = kLProcessFailed;
    if (result == kLProcessCompleted && !HasTrailer(stream, reader.GetRoot())) result = kLProcessFailed;
  }
  // Chunks are read straight into this index, so whatever a stopped or failed load put there is
  // dropped.
  if (result != kLProcessCompleted) Clear();
  process.SetProgressIndeterminateOff();
  return result;
}
