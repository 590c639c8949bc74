/*
 * Plays a clip by switching between cache entries and an underlying source as position moves.
 * ReadFrame picks the entry that holds the position, opens a reader on it and decodes from there,
 * and falls back to the underlying source when no entry delivers. list_ is a snapshot of the
 * manager's entries, current_ a copy of the one in use and reader_ its open files; position, in
 * clip time, is shared by both paths and decides where the next read goes on.
 */
#include "engine/cache_video_source.h"

#include "llib/gen/tick_count.h"
#include "llib/media/blank_frame_alpha_source.h"
#include "llib/media/preview_format.h"

namespace {

// While a position has no entry, SelectEntry asks the manager again only after this long, so that
// uncached stretches do not fetch the list for each frame.
constexpr uint32_t kRefreshMs = 2000;

}  // namespace

// The manager is held by reference and must outlive the source.
QMCacheVideoSourceBase::QMCacheVideoSourceBase(const QMClipState& state, QMCacheManager& manager,
                                               const LVideoSource& underlying)
    : manager_(manager), input_(underlying) {
  QMCacheManager::GetCacheID(state, kQMCacheTypeVideo, id_);
  QMGetPreviewFormat(format, LPF_B8G8R8A8);
  length = input_.GetLength();
  if (input_.Error()) SetError(input_.GetErrorCode());
}

void QMCacheVideoSourceBase::RefreshList() {
  manager_.GetCacheFiles(id_, list_, true);
  refreshTick_ = LGetTickCountMS();
}

bool QMCacheVideoSourceBase::SelectEntry(int absolute) {
  const QMCacheFile* found = QMCacheManager::GetCacheFileAtPosition(list_, absolute);
  if (!found && LGetTickCountMS() - refreshTick_ > kRefreshMs) {
    RefreshList();
    found = QMCacheManager::GetCacheFileAtPosition(list_, absolute);
  }
  // An entry still being written grows; its files make it the same one.
  const bool changed =
      found ? !hasCurrent_ || !current_.dataFilePath.Equals(found->dataFilePath) : hasCurrent_;
  if (found) {
    // Replaced even for the same entry, as its end may have moved on.
    current_ = *found;
    hasCurrent_ = true;
  } else {
    hasCurrent_ = false;
  }
  return changed;
}

void QMCacheVideoSourceBase::DropReader() { reader_.Assign(nullptr); }

bool QMCacheVideoSourceBase::OpenCacheReader(int absolute) {
  if (reader_) return false;
  const QMCacheFile* entry = QMCacheManager::GetCacheFileAtPosition(list_, absolute);
  if (!entry) return false;
  const QMCacheFile held = *entry;
  const char* indexPath = held.indexFilePath.GetString();
  const char* dataPath = held.dataFilePath.GetString();
  // Reading locks, which the clearing's exclusive probe sees.
  const bool locked = locker_.LockFile(indexPath, false) && locker_.LockFile(dataPath, false);
  auto* reader = new QMCacheVideoReader;
  reader_.Assign(reader);
  int width = 0, height = 0;
  bool opened = locked && reader->Init(held, width, height, horizontalBorder_, verticalBorder_);
  if (opened && (width != decoderWidth_ || height != decoderHeight_)) {
    opened = decoder_.Init(width, height);
    // Zero sizes after a failed Init make the next open try the decoder again.
    decoderWidth_ = opened ? width : 0;
    decoderHeight_ = opened ? height : 0;
  }
  if (opened && reader->Seek(absolute - held.GetStart())) return true;
  DropReader();
  locker_.UnlockFile(indexPath);
  locker_.UnlockFile(dataPath);
  return false;
}

bool QMCacheVideoSourceBase::ReadFrameFromCache(LVideoFrame& frame) {
  int recordPosition = 0;
  unsigned alphaLength = 0;
  if (reader_->ReadNextData(bytes_, recordPosition, alphaLength) &&
      decoder_.DecodeFrame(frame, bytes_.GetData(), unsigned(bytes_.GetSize()), alphaLength, horizontalBorder_,
                           verticalBorder_)) {
    frame.flags |= kLVideoFrameFromCache;
    // Negative when the entry begins before the clip: entry start 1000, record 40 and clip start
    // 1200 give -160, delivered as 0.
    const int at = current_.GetStart() + recordPosition - ClipStart();
    frame.position = at < 0 ? 0 : at;
    position = frame.position;
    last_.CopyFrom(frame);
    return true;
  }
  if (reader_->IsUsedUp() && last_.IsValid()) {
    // The last frame once more at the entry's end moves the next read on to the next entry.
    frame.CopyFrom(last_);
    // At 2000, the end of an entry from 0 to 2000, ReadFrame finds absolute >= GetEnd() and
    // selects again; left at 1960, position would keep it on the used-up reader.
    frame.position = current_.GetEnd() - ClipStart();
    position = frame.position;
    return true;
  }
  DropReader();
  return false;
}

bool QMCacheVideoSourceBase::ReadFrameFromUnderlying(LProcessInterface& process, LVideoFrame& frame,
                                                     unsigned timeout) {
  // Cached stretches move position without the input, which is brought back into step here.
  if (input_.GetPosition() != position && !input_.Seek(position)) {
    end_ = true;
    return false;
  }
  // The frame may come back from an earlier read out of the cache.
  frame.flags &= ~kLVideoFrameFromCache;
  if (!input_.ReadFrame(process, frame, timeout)) {
    end_ = true;
    return false;
  }
  // With position at 2000, a frame at 1960 is already passed and the next one is taken instead.
  // When there is none, the early frame is delivered and the following ReadFrame ends.
  if (frame.position < position) {
    if (input_.ReadFrame(process, scratch_, timeout)) {
      frame.Swap(scratch_);
    } else {
      underlyingEnded_ = true;
    }
  }
  position = frame.position;
  return true;
}

bool QMCacheVideoSourceBase::ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) {
  if (underlyingEnded_ || position > length) end_ = true;
  if (end_) return false;
  const bool wasEmpty = list_.IsEmpty();
  if (wasEmpty) RefreshList();
  const int absolute = ClipStart() + position;
  bool changed = false;
  if (!hasCurrent_ || absolute >= current_.GetEnd()) changed = SelectEntry(absolute);
  if (!hasCurrent_) {
    DropReader();
  } else if (changed || !reader_) {
    DropReader();
    OpenCacheReader(absolute);
  }
  if (reader_ && ReadFrameFromCache(frame)) return true;
  // An older list may miss entries removed or grown since, so it is fetched again and tried once;
  // one fetched in this very call is not. The reader has to go first, as OpenCacheReader refuses
  // while there is one.
  if (hasCurrent_ && !wasEmpty) {
    RefreshList();
    SelectEntry(absolute);
    DropReader();
    if (hasCurrent_ && OpenCacheReader(absolute) && ReadFrameFromCache(frame)) return true;
  }
  return ReadFrameFromUnderlying(process, frame, timeout);
}

bool QMCacheVideoSourceBase::Seek(int target) {
  end_ = underlyingEnded_ = false;
  if (list_.IsEmpty()) RefreshList();
  const int absolute = ClipStart() + target;
  const bool changed = SelectEntry(absolute);
  if (!hasCurrent_) {
    DropReader();
    const bool sought = input_.Seek(target);
    position = target;
    return sought;
  }
  if (changed || !reader_) {
    DropReader();
    if (!OpenCacheReader(absolute)) return false;
  }
  if (!reader_->Seek(absolute - current_.GetStart())) return false;
  // Snaps back to the record found: 2020 with frames 40 ms apart becomes 2000.
  position = current_.GetStart() + reader_->GetPosition() - ClipStart();
  return !IsEnd();
}

bool QMCacheVideoSourceBase::ControlMessage(int id, void* data) {
  return !input_.Error() && input_.ControlMessage(id, data);
}

LVideoSource QMCacheVideoSource::OpenSource(const QMClipState& state, QMCacheManager& manager) {
  QMCacheID id;
  QMCacheManager::GetCacheID(state, kQMCacheTypeVideo, id);
  QMCacheFileList list;
  manager.GetCacheFiles(id, list, true);
  if (!QMCacheManager::IsRegionCached(list, id.GetStart(), id.GetEnd())) return LVideoSource();
  LVideoFormat preview;
  QMGetPreviewFormat(preview, LPF_B8G8R8A8);
  return OpenSource(state, manager, LOpenTransparentSource(preview, id.GetEnd() - id.GetStart(), false));
}

LVideoSource QMCacheVideoSource::OpenSource(const QMClipState& state, QMCacheManager& manager,
                                            const LVideoSource& underlying) {
  if (underlying.Error()) return LVideoSource();
  LVideoSource source(new QMCacheVideoSourceBase(state, manager, underlying));
  return source.Error() ? LVideoSource() : source;
}
