// "cache.cmdt": a chunk file of type 'cmdt', version 4, one record container per entry
// holding ten value chunks (state text, type, start, end, index path, data path, target
// length, width, height, file version). The speed is not stored; loaded entries have 1.
#include <cstring>

#include "engine/cache_manager.h"
#include "llib/gen/chunk_file_reader.h"
#include "llib/gen/chunk_file_writer.h"
#include "llib/unix/file.h"
#include "llib/unix/file_stream.h"

namespace {

constexpr uint32_t kIndexFileType = LSDFFileType("cmdt");
constexpr uint16_t kIndexFileVersion = 4;

// These numbers are the file format: renumbering one makes ReadRecord take values of saved indexes
// for other fields. Records sit directly in the root with id 0, the ids 1 to 10 inside a record.
enum : uint16_t {
  kChunkRecord = 0,
  kChunkStateText = 1,
  kChunkType = 2,
  kChunkStart = 3,
  kChunkEnd = 4,
  kChunkIndexPath = 5,
  kChunkDataPath = 6,
  kChunkTargetLength = 7,
  kChunkWidth = 8,
  kChunkHeight = 9,
  kChunkFileVersion = 10,
};

// The chain stops at the first write that fails. The version goes out as the effective one, so a
// video entry holding -1 is stored as 5 and stays a version 5 entry even after the current number
// is raised.
template <class Stream>
bool WriteRecord(LSDFWriter<Stream>& writer, const QMCacheFile& entry) {
  const QMCacheID& id = entry.id;
  return writer.StartContainer(kChunkRecord) && writer.WriteString(kChunkStateText, id.clipState.text.GetString()) &&
         writer.WriteInt(kChunkType, id.type) && writer.WriteInt(kChunkStart, id.GetStart()) &&
         writer.WriteInt(kChunkEnd, id.GetEnd()) && writer.WriteString(kChunkIndexPath, entry.indexFilePath.GetString()) &&
         writer.WriteString(kChunkDataPath, entry.dataFilePath.GetString()) &&
         writer.WriteInt(kChunkTargetLength, entry.targetLength) && writer.WriteInt(kChunkWidth, id.width) &&
         writer.WriteInt(kChunkHeight, id.height) && writer.WriteInt(kChunkFileVersion, id.GetEffectiveFileVersion()) &&
         writer.EndContainer(kChunkRecord);
}

using Reader = LSDFReader<LInputStreamFile>;
using Chunk = LSDFReaderChunk<LInputStreamFile>;

// A refused record is skipped and the load goes on; a damaged one ends the load with the tree
// kept.
enum class RecordResult { kAccepted, kRefused, kDamaged };

// A path the program could not use is refused whole rather than cut to another file's.
bool ReadPath(Chunk& chunk, LStringLongTemplate<char>& path, bool& tooLong) {
  // False means an unreadable chunk and so a damaged file. A path that is merely too long still
  // returns true, which costs only its own record.
  if (!chunk.ReadString(path)) return false;
  if (path.GetLength() >= kLFilePathSize) tooLong = true;
  return true;
}

// Each record starts from nothing: fields it lacks never come from the record before.
RecordResult ReadRecord(Reader& reader, Chunk& record, QMCacheFile& entry) {
  entry = QMCacheFile();
  // A new QMCacheFile takes the current preview size, which a record without size chunks must not
  // inherit. The version needs its own reset, as assignment leaves the target's version alone.
  entry.id.width = entry.id.height = 0;
  entry.id.fileVersion = -1;
  bool hasVersion = false;
  bool tooLong = false;
  for (LSDFReaderChunkIterator<LInputStreamFile> value(reader, record); value.IsValid(); value.Next()) {
    Chunk& chunk = value.GetChunk();
    bool read = true;
    switch (value.GetID()) {
      case kChunkStateText: read = chunk.ReadString(entry.id.clipState.text); break;
      case kChunkType: chunk.ReadInt(entry.id.type); break;
      case kChunkStart: chunk.ReadInt(entry.id.clipState.in); break;
      case kChunkEnd: chunk.ReadInt(entry.id.clipState.out); break;
      case kChunkIndexPath: read = ReadPath(chunk, entry.indexFilePath, tooLong); break;
      case kChunkDataPath: read = ReadPath(chunk, entry.dataFilePath, tooLong); break;
      case kChunkTargetLength: chunk.ReadInt(entry.targetLength); break;
      case kChunkWidth: chunk.ReadInt(entry.id.width); break;
      case kChunkHeight: chunk.ReadInt(entry.id.height); break;
      case kChunkFileVersion:
        hasVersion = true;
        // Not -1, which would pass for the type's current version; no type has 0 as its current
        // one.
        if (!chunk.ReadInt(entry.id.fileVersion)) entry.id.fileVersion = 0;
        break;
      default: break;  // unknown values are passed over by their size
    }
    if (!read) return RecordResult::kDamaged;
  }
  // The iteration also ends when reading goes wrong, so the reader's state tells a complete record
  // from a broken one.
  if (!reader.IsOk()) return RecordResult::kDamaged;
  // The empty data path is tested here because DoesCacheFileExistOnDisk skips empty paths.
  if (!hasVersion || tooLong || entry.dataFilePath.IsEmpty()) return RecordResult::kRefused;
  if (!QMCacheManager::DoesCacheFileExistOnDisk(entry)) return RecordResult::kRefused;
  // A preview file still being written when the index was saved is not complete.
  if (entry.id.type == kQMCacheTypeVideo && entry.targetLength != int64_t(entry.GetEnd()) - entry.GetStart())
    return RecordResult::kRefused;
  return RecordResult::kAccepted;
}

// The four magic bytes must follow the root's body, which reveals a file that lost only its last
// byte.
bool HasTrailer(LInputStreamFile& stream, const LSDFChunkInfo& root) {
  unsigned char trailer[4];
  return stream.Seek64(int64_t(root.GetBodyEnd())) && stream.ReadBase(trailer, 4) == 4 &&
         std::memcmp(trailer, kLSDFMagic, 4) == 0;
}

}  // namespace

bool QMCacheManager::SaveToFile() {
  if (indexFilePath_.IsEmpty()) return false;
  LFilePathBuffer folder;
  if (LFile::_GetFolderFromPath(folder, indexFilePath_.GetString()) && folder[0] && !LFile::IsFolder(folder))
    LFile::CreateFolderTree(folder);
  LOutputStreamAtomicFile stream(indexFilePath_.GetString());
  if (!stream.IsOpen()) return false;
  LSDFWriter<LOutputStreamAtomicFile> writer;
  if (!writer.Open(stream, kIndexFileType, kIndexFileVersion)) return false;
  QMCacheFileTree copy;
  {
    LLockObjectScope scope(lock_);
    CacheFileRBTreeCopy(copy, tree_);
  }
  bool written = true;
  for (const auto& node : copy) {
    for (const QMCacheFile& entry : *node.value) written = written && WriteRecord(writer, entry);
  }
  // The order matters: Commit is reached only after the writer has closed and each record was
  // written.
  return writer.Close() && written && stream.Commit();
}

bool QMCacheManager::LoadFromFile(LProcessInterface& process) {
  if (indexFilePath_.IsEmpty() || !LFile::TestFileExists(indexFilePath_.GetString())) return true;
  LInputStreamFile stream(indexFilePath_.GetString());
  Reader reader;
  if (!reader.Open(stream, kIndexFileType)) return false;
  // Records gather in a tree of their own, so a stop or a damaged record leaves tree_ as it was.
  QMCacheFileTree loaded;
  QMCacheFile entry;
  for (LSDFReaderChunkIterator<LInputStreamFile> record(reader); record.IsValid(); record.Next()) {
    if (process.IsToStop()) return true;
    if (record.GetID() != kChunkRecord) continue;
    switch (ReadRecord(reader, record.GetChunk(), entry)) {
      // Passing the local tree also keeps AddCacheFile from taking the lock.
      case RecordResult::kAccepted: AddCacheFile(entry, &loaded); break;
      case RecordResult::kRefused: break;
      case RecordResult::kDamaged: return false;
    }
  }
  if (!reader.IsOk() || !HasTrailer(stream, reader.GetRoot())) return false;
  LLockObjectScope scope(lock_);
  tree_ = std::move(loaded);
  return true;
}
