/*
 * Turns a sequence's bookmarks into menu items. Ids are given before sorting, so an id tells the
 * place in the sequence, not the place in the menu.
 */
#include "ui/bookmark_goto_menu.h"

#include "llib/gen/utf8_text.h"

void QMGetBookmarkGotoPopupItemList(LList<QMBookmarksGotoPopupItemData>& list,
                                    const QMSequence& sequence) {
  list.Clear();
  unsigned id = kQMBookmarkGotoFirstId;
  for (const LTimeLineBookmark& bookmark : sequence.bookmarks) {
    auto* item = new QMBookmarksGotoPopupItemData;
    item->id = id;
    LUTF8CopyCut(item->name, bookmark.GetName(), sizeof item->name - 1);
    item->position = bookmark.position;
    // Adding at the top reverses the order, and the sort keeps that among equal positions: Sunset
    // (14001) and Lunch (14003), both at 30000, show as Lunch, Sunset.
    list.AddTop(item);
    // Compares before counting up, so the item numbered 14999 is still added.
    if (id++ == kQMBookmarkGotoLastId) break;
  }
  list.Sort(QMGetBookmarkGotoPopupItemListSort);
}

bool QMGetBookmarkGotoPopupItemListSort(const QMBookmarksGotoPopupItemData& a,
                                        const QMBookmarksGotoPopupItemData& b) {
  return a.position < b.position;
}

void QMGetBookmarkGotoPopup(LPopupMenu& menu, const QMSequence& sequence) {
  LList<QMBookmarksGotoPopupItemData> list;
  QMGetBookmarkGotoPopupItemList(list, sequence);
  if (list.IsEmpty()) {
    menu.AppendMenuItem(int(kQMBookmarkGotoFirstId), "Not found", false);
    return;
  }
  for (const QMBookmarksGotoPopupItemData& item : list)
    menu.AppendMenuItem(int(item.id), item.name);
}
