// QMFolder: a bin of the project's clips, one node of a snapshot's bin list. A snapshot
// holds, copies and deletes its bins only through what is declared here; the bin itself
// (name, kind of clips, parent bin, record) is declared with the bin operations.
#pragma once

#include "llib/effects/object_handle.h"
#include "llib/effects/serializable.h"

class QMFolder : public QMSerializable, public QMHandle {
public:
  // The same bin with the same handle.
  virtual QMFolder* Clone() const = 0;

protected:
  QMFolder() : QMHandle(QMHandle::New()) {}
  QMFolder(const QMFolder& other) = default;
};
