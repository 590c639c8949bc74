// The bookmark go-to menu of a sequence: its bookmarks numbered from 14000 in the
// sequence's order (14999 the last: at most 1,000), shown sorted by position. The receiver of
// a chosen number finds the bookmark in the same list built again.
#pragma once

#include <cstdint>

#include "llib/gen/owning_list.h"
#include "llib/gui/popup_menu.h"
#include "project/sequence.h"

inline constexpr unsigned kQMBookmarkGotoFirstId = 14000;
inline constexpr unsigned kQMBookmarkGotoLastId = 14999;

struct QMBookmarksGotoPopupItemData : LListable {
  uint32_t id = 0;
  char name[260] = {};
  int32_t position = 0;  // ms
};

// The list becomes the sequence's bookmarks, sorted (QMGetBookmarkGotoPopupItemListSort).
void QMGetBookmarkGotoPopupItemList(LList<QMBookmarksGotoPopupItemData>& list,
                                    const QMSequence& sequence);
// By position; bookmarks at one position keep their order.
bool QMGetBookmarkGotoPopupItemListSort(const QMBookmarksGotoPopupItemData& a,
                                        const QMBookmarksGotoPopupItemData& b);
// One item per bookmark, or for none the disabled item "Not found" (14000).
void QMGetBookmarkGotoPopup(LPopupMenu& menu, const QMSequence& sequence);
