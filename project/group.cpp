/*
 * Copies a group and converts its member handles to and from a text record, with one numbered
 * field per member after the count.
 */
#include "project/group.h"

#include "llib/gen/formatter.h"
#include "llib/gen/hash_table.h"
#include "project/record_counts.h"

QMGroup::QMGroup(const QMGroup& other) : QMSerializable(other), LListable(other) {
  LListAppendCopy<QMHandle>(members, other.members);
}

void QMGroup::Marshal(LStringLongTemplate<char>& record) const {
  record = "";
  tsprintfappend(record, "members=%i", int(members.GetCount()));
  int i = 0;
  for (const QMHandle& member : members) tsprintfappend(record, "&hmember%i=%i", i++, int(member.handle));
}

int QMGroup::Unmarshal(const char* record) {
  LHashTable fields;
  fields.LoadHTTPString(record);
  int count = QMClampRecordCount(fields, fields.GetInt("members", 0));
  char key[32];
  for (int i = 0; i < count; ++i) {
    tplsnprintf(key, sizeof key, "hmember%i", i);
    // Members already present are not cleared: reading 1, 2 into a group that holds 9 gives 2, 1,
    // 9.
    AddClip(uint32_t(fields.GetInt(key, 0)));
  }
  return 0;
}
