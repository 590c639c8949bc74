/*
 * Builds, copies and names a bin, and turns it into a text record and back. Marshal writes the
 * fields that Unmarshal looks up by name, so the two must agree on the keys. Copying and reading
 * both force a top-level bin closed.
 */
#include "project/folder.h"

#include "llib/gen/formatter.h"
#include "llib/gen/hash_table.h"
#include "project/text_values.h"

QMFolder::QMFolder() : QMHandle(QMHandle::New()) {}

QMFolder::QMFolder(const char* name, uint32_t parentBin)
    : QMHandle(QMHandle::New()), open(parentBin != 0), parent(parentBin) {
  SetName(name);
}

QMFolder::QMFolder(const QMFolder& other)
    : QMSerializable(other),
      QMHandle(other),
      type(other.type),
      open(other.parent != 0 && other.open),
      parent(other.parent),
      name_(other.name_) {}

void QMFolder::SetName(const char* name) { QMSetName(name_, name); }

// The name is written whole: cut into 260 bytes of encoded text it would lose its end.
void QMFolder::Marshal(LStringLongTemplate<char>& record) const {
  record = "";
  // Handles are written as signed numbers: 4294967295 appears as -1.
  tsprintfappend(record, "h=%i&name=%U&hfolder=%i&open=%i&type=%i", int(handle), GetName(), int(parent), int(open),
                 type);
}

int QMFolder::Unmarshal(const char* record) {
  LHashTable fields;
  fields.LoadHTTPString(record);
  handle = uint32_t(fields.GetInt("h", int(handle)));
  QMReadName(fields, name_);
  open = fields.GetBool("open", true);
  type = fields.GetInt("type", 0);
  parent = uint32_t(fields.GetInt("hfolder", 0));
  // Must follow the reading of both fields: a record with neither "open" nor "hfolder" gives open
  // = true and parent = 0, and ends closed here.
  if (parent == 0) open = false;
  return 0;
}
