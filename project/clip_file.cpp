/*
 * Keeps a media clip's path and file times, and writes and reads the record fields that file clips
 * share. Setting the path reads both times again, so a stored creation time survives only if it is
 * read after the path is set. The two marshal steps build one record: the head empties it and the
 * folder part appends.
 */
#include "project/clip_file.h"

#include <algorithm>
#include <climits>

#include "llib/gen/date_time.h"
#include "llib/gen/formatter.h"
#include "llib/gen/hash_table.h"
#include "llib/unix/file.h"

namespace {

// Limits instead of wrapping: a time past the 32-bit range stays at 2147483647 rather than turning
// negative.
int32_t ToInt32(long seconds) { return int32_t(std::clamp<long>(seconds, INT32_MIN, INT32_MAX)); }

}  // namespace

void QMClipFile::SetFilePath(const char* path) {
  filePath_.Set(path);
  long offset = LDateTime::GetTimeZoneOffset();
  long created = 0, modified = 0;
  LFile::GetFileCreateAndModifiedTime(created, modified, GetFilePath());
  SetCreationTimeT(created + offset);
  SetModifiedTimeT(modified + offset);
}

void QMClipFile::SetCreationTimeT(long seconds) {
  creationTime_ = ToInt32(seconds);
  SetChanged(true);
}

void QMClipFile::SetModifiedTimeT(long seconds) {
  modifiedTime_ = ToInt32(seconds);
  SetChanged(true);
}

void QMClipFile::CopyFrom(const QMClipFile& other) {
  if (&other == this) return;
  SetFilePath(other.GetFilePath());
  QMClip::CopyFrom(other);
}

// Names are written whole ("%U"), not cut into 260 bytes of encoded text: a name of
// letters that take several bytes would otherwise lose its end on every save.
void QMClipFile::MarshalFileHead(LStringLongTemplate<char>& record) const {
  record = "";
  tsprintfappend(record, "h=%i&type=%i&name=%U&path=%U&note=%U&creationtime=%i", int(handle), GetType(),
                 GetName(), GetFilePath(), GetNote(), creationTime_);
}

void QMClipFile::UnmarshalFileHead(const LHashTable& fields) {
  ReadHandleNameNote(fields);
  // A record without the field sets the time to 0.
  SetCreationTimeT(fields.GetInt("creationtime", 0));
}

void QMClipFile::MarshalFolderLinkAndRegion(LStringLongTemplate<char>& record) const {
  tsprintfappend(record, "&hfolder=%i&hlinked=%i&in=%i&out=%i", int(GetFolder()), int(GetLinkedClip()), GetIn(false),
                 GetOut(false));
}

void QMClipFile::UnmarshalFolderLinkAndRegion(const LHashTable& fields) {
  ReadFolder(fields);
  // A missing field keeps the clip's present value, here and for the in and out points below.
  SetLinkedClip(uint32_t(fields.GetInt("hlinked", int(GetLinkedClip()))));
  SetIn(fields.GetInt("in", GetIn(false)));
  SetOut(fields.GetInt("out", GetOut(false)));
}
