/*
 * One walk over the project's sequences, tracks and placed clips feeds both the handle list and
 * the pop-up's items through a visitor that can end it early. Items are numbered while the walk
 * runs and sorted afterwards, so a number follows project order, not the row in the menu. The
 * pop-up is filled from the sorted items.
 */
#include "ui/jump_to_sequence_menu.h"

#include <cstring>
#include <string>

#include "llib/gen/utf8_text.h"
#include "project/project_data.h"
#include "project/sequence.h"
#include "project/text_values.h"

namespace {

// Every track clip made from the clip, with its sequence, in the order of the handle list.
// The walk meets each place with its sequence, so no place is looked up again.
template <class Visit>
void ForEachPlace(const QMProject& project, unsigned clip, Visit visit) {
  const QMProjectData* data = project.GetCurrentData();
  if (data == nullptr || clip == 0) return;
  for (const QMClip& projectClip : data->clips) {
    // The type test is what makes the cast to QMSequence below valid.
    if (projectClip.GetType() != kQMClipSequence) continue;
    const auto& sequence = static_cast<const QMSequence&>(projectClip);
    for (const QMTrack& track : sequence.tracks) {
      for (const QMTrackClip& placed : track.clips) {
        if (placed.shownClip == clip && !visit(sequence, placed)) return;
      }
    }
  }
}

}  // namespace

void QMGetJumpToSequenceHandleList(QMHandleList& list, const QMProject& project, unsigned clip) {
  // Finds the tail once; each new node then becomes the tail, so the handles keep the walk's order
  // behind what the list already held.
  LListIterator<QMHandle> last;
  for (LListIterator<QMHandle> at(list); at.IsValid(); at.Next()) last = at;
  ForEachPlace(project, clip, [&](const QMSequence&, const QMTrackClip& placed) {
    auto* node = new QMHandle(placed.handle);
    list.AddAfter(node, last);
    last.Set(node);
    return true;
  });
}

void QMGetJumpToSequencePopupItemList(LList<QMJumpToSequencePopupItemData>& list,
                                      const QMProject& project, unsigned clip) {
  list.Clear();
  unsigned id = kQMJumpToSequenceFirstId;
  ForEachPlace(project, clip, [&](const QMSequence& sequence, const QMTrackClip& placed) {
    char time[260];
    std::string text =
        std::string(sequence.GetName()) + " " + QMPositionToText(placed.offset, time);
    auto* item = new QMJumpToSequencePopupItemData;
    item->id = id;
    item->trackClip = placed.handle;
    // The limit is 259 bytes, which leaves room for the terminator in the 260-byte field; a long
    // sequence name can push the time out of the text.
    LUTF8CopyCut(item->text, text.c_str(), sizeof item->text - 1);
    list.AddTop(item);
    // Compares the number just used, then steps it: 13998 gives true and the walk goes on, 13999
    // is added and then gives false, which ends it at 1,000 items.
    return id++ < kQMJumpToSequenceLastId;
  });
  list.Sort(QMGetJumpToSequencePopupItemListSort);
}

bool QMGetJumpToSequencePopupItemListSort(const QMJumpToSequencePopupItemData& a,
                                          const QMJumpToSequencePopupItemData& b) {
  return std::strcmp(a.text, b.text) < 0;
}

bool QMGetJumpToSequencePopup(LPopupMenu& menu, const QMProject& project, unsigned clip) {
  if (project.GetClip(clip) == nullptr) return false;
  LList<QMJumpToSequencePopupItemData> list;
  QMGetJumpToSequencePopupItemList(list, project, clip);
  if (list.IsEmpty()) {
    menu.AppendMenuItem(int(kQMJumpToSequenceFirstId), "Not Found", false);
    return false;
  }
  for (const QMJumpToSequencePopupItemData& item : list)
    menu.AppendMenuItem(int(item.id), item.text);
  return true;
}
