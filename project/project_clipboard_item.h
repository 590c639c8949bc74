// QMProjectClipboardItem: one entry of the program's clipboard of bin items: the saved
// copy of a cut or copied clip with the copy of its linked partner, or the copy of a bin
// with its clips as child items. It owns all it holds.
#pragma once

#include "llib/gen/owning_list.h"
#include "llib/gen/owning_ptr.h"
#include "project/clip.h"
#include "project/folder.h"

class QMProjectClipboardItem : public LListable {
public:
  QMProjectClipboardItem() = default;
  QMProjectClipboardItem(const QMProjectClipboardItem&) = delete;
  QMProjectClipboardItem& operator=(const QMProjectClipboardItem&) = delete;

  LPtr<QMClip> clip;
  LPtr<QMClip> linkedClip;
  LPtr<QMFolder> bin;
  LList<QMProjectClipboardItem> children;
};
