// QMExportQueueDialogItemContainer: the scrolling list of the export queue window: its
// items stacked from the top in the order their jobs were added, at the list's width, or
// "The export queue is empty." on white. It owns the items and takes their requests: a
// job to remove goes to the queue first (a running one is asked to stop, a waiting one is
// dropped), then its item goes and the window hears of it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "export/export_queue_dialog_item.h"
#include "llib/gui/inter_win_message_handler.h"

class QMExportQueueDialogItemContainer : public LEmbeddedWindow,
                                         public LPaintBackgroundCustom,
                                         public LInterWinMessageHandler {
public:
  static constexpr int kEmptyText = 1100;
  static constexpr int kScrollBarWidth = 16;

  // removeJob: the queue's removal by job handle.
  explicit QMExportQueueDialogItemContainer(std::function<void(uint32_t job)> removeJob);
  ~QMExportQueueDialogItemContainer() override;

  void InitDialog() override;
  void DestroyDialog() override;
  void LayoutControls(int x, int y, int width, int height) override;
  void PaintBackground(LPaintContext& ctx) override;
  void EvInterWinMessage(int id, intptr_t value1, intptr_t value2) override;

  // At the end; false when the item cannot be embedded.
  bool AddItem(std::unique_ptr<QMExportQueueDialogItem> item);
  QMExportQueueDialogItem* FindItem(uint32_t job) const;
  // The item only; the queue is not asked.
  void DeleteItem(uint32_t job);
  // Every done item; false when there was none.
  bool DeleteDoneItems();
  const std::vector<std::unique_ptr<QMExportQueueDialogItem>>& GetItems() const { return items_; }
  // Content size, layout and repaint after the items changed.
  void Relayout();

private:
  int ContentHeight(int width);
  void RemoveJob(uint32_t job);
  void Notify(int id, uint32_t job);

  std::function<void(uint32_t)> removeJob_;
  std::vector<std::unique_ptr<QMExportQueueDialogItem>> items_;  // in the order added
};
