/*
 * Takes over and deletes the item of a finished report; null data and other kinds of record are
 * left alone.
 */
#include "ui/storyboard_view.h"

#include "engine/process_queue_interface.h"
#include "engine/queue_item_base.h"

void QMStoryboardView::EvQueuedNotifyData(unsigned, const void* data, unsigned long) {
  if (data == nullptr)
    return;
  const auto& record = *static_cast<const QMProcessQueueNotificationData*>(data);
  if (record.kind == QMProcessQueueNotificationData::kFinished)
    delete record.item;
}
