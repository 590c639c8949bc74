// QMFolder: a bin of the project's clips, one node of a snapshot's bin list. A bin
// collects one kind of clip (2 images, blank and text clips too; 3 videos; 5 sounds;
// 6 sequences; 0 any kind) and may lie in a top-level bin; the bin window offers one
// level of nesting. At most 750 bins per snapshot.
#pragma once

#include <cstdint>

#include "llib/effects/object_handle.h"
#include "llib/effects/serializable.h"
#include "llib/gen/string_long.h"

class QMFolder : public QMSerializable, public QMHandle {
public:
  static constexpr uint32_t kMaxPerSnapshot = 750;

  // A fresh handle, any kind, top level, closed, no name.
  QMFolder();
  // A fresh handle, any kind; open exactly when it lies in another bin.
  QMFolder(const char* name, uint32_t parentBin);
  // The same bin with the same handle; a top-level bin is never open.
  QMFolder(const QMFolder& other);
  QMFolder& operator=(const QMFolder&) = delete;
  QMFolder* Clone() const { return new QMFolder(*this); }

  const char* GetName() const { return name_.GetString(); }
  // Cut at 259 bytes at a character boundary.
  void SetName(const char* name);

  // "h=%i&name=%s&hfolder=%i&open=%i&type=%i", the name URL-encoded.
  void Marshal(LStringLongTemplate<char>& record) const override;
  // "h" defaults to the current handle, "name" to empty, "open" to true, "type" and
  // "hfolder" to 0; a top-level bin is closed whatever the record says. Always 0.
  int Unmarshal(const char* record) override;

  int32_t type = 0;      // the clip type collected, 0 any
  bool open = false;     // a sub-bin shown open
  uint32_t parent = 0;   // 0 for a top-level bin

private:
  LStringLongTemplate<char> name_;
};
