// "Jump to Clip in Sequence": every place where a clip is used on a sequence, as the
// sequence's name and the place's time ("Sequence 1 0:00:05.00"), numbered from 13000 (13999
// the last: at most 1,000 places) and sorted by their texts. The receiver of a chosen
// number finds the track clip in the same list built again.
#pragma once

#include <cstdint>

#include "llib/gen/owning_list.h"
#include "llib/gui/popup_menu.h"
#include "project/handle_list.h"
#include "project/project.h"

inline constexpr unsigned kQMJumpToSequenceFirstId = 13000;
inline constexpr unsigned kQMJumpToSequenceLastId = 13999;

struct QMJumpToSequencePopupItemData : LListable {
  uint32_t id = 0;
  uint32_t trackClip = 0;
  char text[260] = {};
};

// Appends the handle of every track clip made from the clip: sequences in the project's
// order, their tracks in order, each track's clips in order.
void QMGetJumpToSequenceHandleList(QMHandleList& list, const QMProject& project, unsigned clip);
// The list becomes the clip's places, sorted (QMGetJumpToSequencePopupItemListSort).
void QMGetJumpToSequencePopupItemList(LList<QMJumpToSequencePopupItemData>& list,
                                      const QMProject& project, unsigned clip);
// By the texts' bytes; places of equal texts keep their order.
bool QMGetJumpToSequencePopupItemListSort(const QMJumpToSequencePopupItemData& a,
                                          const QMJumpToSequencePopupItemData& b);
// False, the menu untouched, when no clip has the handle. Otherwise appends one item per
// place and answers true, or for a clip used nowhere the disabled item "Not Found" (13000)
// and false.
bool QMGetJumpToSequencePopup(LPopupMenu& menu, const QMProject& project, unsigned clip);
