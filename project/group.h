// QMGroup: track clips of one sequence that are selected and moved as one. Its record
// lists the members ("members=%i&hmember%i=%i..."); the project file adds the sequence on
// a second line.
#pragma once

#include <cstdint>

#include "llib/effects/serializable.h"
#include "llib/gen/owning_list.h"
#include "project/handle_list.h"

class QMGroup : public QMSerializable, public LListable {
public:
  QMGroup() = default;
  // The members in the same order.
  QMGroup(const QMGroup& other);
  QMGroup& operator=(const QMGroup&) = delete;

  // At the head of the members, no duplicate test.
  void AddClip(uint32_t handle) { members.AddHandle(handle); }
  bool ContainsClip(uint32_t handle) const { return members.DoesExist(handle); }

  void Marshal(LStringLongTemplate<char>& record) const override;
  // Each member read goes to the head, so the list ends in the record's reverse order; a
  // missing member field reads as 0. Always 0.
  int Unmarshal(const char* record) override;

  QMHandleList members;
};
