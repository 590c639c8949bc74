// QMExportQueueDialog: the window where the user follows the background exports: one
// entry per job of the export queue with its state and progress, links to cancel or remove
// it and to find the file it wrote, "Clear Completed Items" and "Hide" below, and the
// overall progress and the failures in its title. It opens large enough for a few running
// entries and keeps the size the user gives it. The main window owns it for its whole life
// and feeds it the queue's notifications; the user can only hide it. Main thread.
#pragma once

#include <cstdint>
#include <functional>

#include "export/export_queue.h"
#include "export/export_queue_dialog_item_container.h"
#include "llib/gui/frame_window.h"

class QMExportQueueDialog : public LFrameWindow,
                            public LPaintBackgroundCustom,
                            public LInterWinMessageHandler {
public:
  enum : int { kClearCompleted = 1106, kHide = 1107 };
  static constexpr const char* kSettingsName = "QMExportQueueDialog";
  // Character units: the size it opens at, and the smallest, which still shows one running entry.
  static constexpr int kWidth = 80, kHeight = 24;
  static constexpr int kMinimumWidth = 65, kMinimumHeight = 9;
  static constexpr int kFooterHeight = 52;
  static constexpr const char* kProductLine = "Qumara Video Editor by Orvane Software";

  explicit QMExportQueueDialog(QMExportQueue& queue);
  // Removal by job handle goes to removeJob instead of a queue.
  explicit QMExportQueueDialog(std::function<void(uint32_t job)> removeJob);
  ~QMExportQueueDialog() override;

  // Made and hidden at once; false when it cannot be made.
  bool OpenHidden(WindowRef parent);
  void Show();
  // Keeps the size the user gave it.
  void Hide();
  // The end of the window itself, when its owner goes.
  void Close() override;
  using LFrameWindow::Close;

  void QueueItemAdded(const QMQueueItemExport& job);
  void QueueItemAdded(uint32_t job, const LVideoExportSettings& settings,
                      const LVideoOutputSettings& output);
  void QueueItemStarted(uint32_t job);
  void QueueItemProgressed(uint32_t job, double value);
  void QueueItemStatus(uint32_t job, const char* text, int line);
  void QueueItemError(uint32_t job, const char* text);
  void QueueItemFinished(uint32_t job, LProcessResult result);

  bool IsAnyItemProcessing() const;
  int CountFailedItems() const;
  // The progress of the queue's present run: the mean over its jobs, a done one counting 1,
  // the jobs done before the queue last went idle left out; 1 when the run has none. The
  // caption, the status bar and (with a single job) the entry show this one figure.
  double GetOverallProgress() const;
  bool IsOpened() const { return opened_; }

  void UpdateCaption();
  void EnableControls() override;
  void InitDialog() override;
  void DestroyDialog() override;
  void LayoutControls(int width, int height) override;
  void PaintBackground(LPaintContext& ctx) override;
  void Command(int command, int code) override;
  bool CmOk() override;
  bool CmCancel() override;
  // Return and Escape hide the window as the close box does.
  bool EvKeyDown(LKey key) override;
  void EvInterWinMessage(int id, intptr_t value1, intptr_t value2) override;

  QMExportQueueDialogItemContainer& GetContainer() { return container_; }

private:
  // Caption, layout, buttons and a repaint after the list changed.
  void ItemsChanged();

  QMExportQueueDialogItemContainer container_;
  bool opened_ = false;
  bool closing_ = false;
};
