// QMClipFile: the base of the clips backed by a media file (still images, videos, sounds):
// the file's path and its creation and modification times, taken from the file system in
// local time whenever the path is set.
#pragma once

#include <cstdint>

#include "project/clip.h"

class QMClipFile : public QMClip {
public:
  const char* GetFilePath() const { return filePath_.GetString(); }
  // Stores the path and reads the file's two times again.
  void SetFilePath(const char* path);
  int GetCreationTimeT() const { return creationTime_; }
  int GetModifiedTimeT() const { return modifiedTime_; }
  void SetCreationTimeT(long seconds);
  void SetModifiedTimeT(long seconds);

  // The base state, then the file's name, size and modification time, so that a changed
  // or replaced file changes the state.
  void GetState(QMClipState& state, const QMProject& project, int start, int end, bool enabledOnly,
                const QMTrackClip* placement) const override;

  using QMClip::CopyFrom;
  // The other's path (with the times read again, not copied), then the base fields.
  virtual void CopyFrom(const QMClipFile& other);

protected:
  explicit QMClipFile(int type) : QMClip(type) {}
  QMClipFile(const QMClipFile& other) = default;

  // "h", "type", "name", "path", "note" and "creationtime" in that order.
  void MarshalFileHead(LStringLongTemplate<char>& record) const;
  // "h", "name", "note" and "creationtime".
  void UnmarshalFileHead(const LHashTable& fields);
  // "hfolder", "hlinked", "in" and "out": where video and sound records hold them.
  void MarshalFolderLinkAndRegion(LStringLongTemplate<char>& record) const;
  void UnmarshalFolderLinkAndRegion(const LHashTable& fields);

private:
  int32_t creationTime_ = 0;
  int32_t modifiedTime_ = 0;
  QMClipSharedString filePath_;
};
