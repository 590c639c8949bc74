// QMProjectData: one snapshot of a project: its name, its bins, the flat list of project
// clips (media and generated clips and the sequences, in the order of adding; track clips
// live in the sequences' tracks), the selected sequence, the bin that the bin window
// shows, and the caption of the edit that made the snapshot. Undo keeps a list of them.
#pragma once

#include <cstdint>

#include "llib/gen/owning_list.h"
#include "llib/gen/string_long.h"
#include "project/clip.h"
#include "project/folder.h"
#include "project/project_clip_list.h"

class QMProjectData : public LListable {
public:
  // "Untitled", nothing in it.
  QMProjectData();
  // A snapshot that starts where the other stands: its name, selected sequence and current
  // bin; no clips, no bins and no caption.
  QMProjectData(const QMProjectData& other);
  QMProjectData& operator=(const QMProjectData&) = delete;

  // Appends a clone of every clip and then of every bin of the other snapshot, with the
  // same handles and in the same order.
  void AppendClonesOf(const QMProjectData& other);
  // Deletes every project clip; no sequence is selected then.
  void DeleteAllClips();

  // A new bin at the head of the list; a top-level one becomes the current bin. 0 when
  // the snapshot already holds its most bins.
  uint32_t AddFolder(const char* name, uint32_t parent);
  // A new empty bin at the head, or at the end (the loaders keep the file's order); null
  // at the limit.
  QMFolder* AddFolder(bool atHead);

  // The caption of the edit that made the snapshot; "" for the first one.
  const char* GetActionName() const { return actionName_.GetString(); }
  // Cut at 259 bytes at a character boundary.
  void SetActionName(const char* caption);

  LStringLongTemplate<char> name;
  LList<QMFolder> bins;
  QMProjectClipList clips;
  uint32_t selectedSequence = 0;
  uint32_t currentBin = 0;

private:
  LStringLongTemplate<char> actionName_;
};
