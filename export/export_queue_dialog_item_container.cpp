/*
 * Stacks the entries of the queue in a scrolling view and acts on the messages they post. A
 * message carries a job handle, not a pointer, and a removal looks the handle up again on arrival,
 * so one that comes after its entry has gone removes nothing. Adding and deleting items does not
 * place the remaining ones: callers follow up with Relayout, as the message handler does itself.
 * Heights depend on the width, so Relayout settles the width before the entries are placed.
 */
#include "export/export_queue_dialog_item_container.h"

#include <algorithm>

#include "llib/gui/alert.h"

namespace {

const LGuiColorRef kWhite(255, 255, 255);
constexpr const char* kEmpty = "The export queue is empty.";

}  // namespace

QMExportQueueDialogItemContainer::QMExportQueueDialogItemContainer(
    std::function<void(uint32_t)> removeJob)
    : LEmbeddedWindow(false, true, false), removeJob_(std::move(removeJob)) {}

QMExportQueueDialogItemContainer::~QMExportQueueDialogItemContainer() = default;

void QMExportQueueDialogItemContainer::InitDialog() {
  PaintBackgroundInit(*this);
  SetBackgroundSolidColor(kWhite);
  for (int id :
       {kQMMsgExportQueueRemoveItem, kQMMsgExportQueueItemResized, kQMMsgExportQueueConfirmCancel})
    HandleInterWinMessage(*this, id);
  LStaticFlags centred;
  centred.alignment = 1;
  centred.truncation = 2;
  AddStatic(kEmptyText, kEmpty, centred, 0, 0, 100, 18);
}

void QMExportQueueDialogItemContainer::DestroyDialog() {
  for (const auto& item : items_) item->Destroy();
  // Their views went with the list's.
  items_.clear();
  PaintBackgroundDestroy(*this);
}

void QMExportQueueDialogItemContainer::LayoutControls(int x, int y, int width, int height) {
  // A single entry gets no line; from two on, all of them draw one along their bottom edge.
  const bool separators = items_.size() >= 2;
  for (const auto& item : items_) {
    item->SetSeparator(separators);
    const int itemHeight = item->GetHeightPixels(width);
    item->MovePixels(x, y, width, itemHeight);
    // Heights of 58, 86 and 58 put the entries at 0, 86 - 28 = 58 and 58 + 86 = 144 from the top.
    y += itemHeight;
  }
  ShowControl(kEmptyText, items_.empty());
  if (items_.empty())
    MoveControlPixels(kEmptyText, x + 8, y + std::max(0, height - 18) / 2, std::max(0, width - 16),
                      18);
}

void QMExportQueueDialogItemContainer::PaintBackground(LPaintContext& ctx) { (void)ctx; }

int QMExportQueueDialogItemContainer::ContentHeight(int width) {
  int height = 0;
  for (const auto& item : items_) height += item->GetHeightPixels(width);
  return height;
}

void QMExportQueueDialogItemContainer::Relayout() {
  LScrollView& view = GetScrollView();
  const int pageWidth = view.GetPageWidthPixels(), pageHeight = view.GetPageHeightPixels();
  // The entries wrap their texts at the width they get, which a scroll bar narrows.
  int width = pageWidth, height = ContentHeight(width);
  // Texts may wrap onto more lines at the narrower width, so the height is measured again: a page
  // 640 wide leaves 624 for the entries.
  if (height > pageHeight) {
    width = std::max(0, pageWidth - kScrollBarWidth);
    height = ContentHeight(width);
  }
  // An empty list fills the view, so that its text can sit in the middle.
  SetContentSize(width, items_.empty() ? pageHeight : height);
  RelayoutWindow();
  if (GetRootControl() != nullptr) GetRootControl()->SetNeedsDisplay();
}

bool QMExportQueueDialogItemContainer::AddItem(std::unique_ptr<QMExportQueueDialogItem> item) {
  // Embedded before it is stored, so an item that fails never enters the list and is freed with
  // the argument.
  if (!item->Init(*this)) return false;
  items_.push_back(std::move(item));
  return true;
}

QMExportQueueDialogItem* QMExportQueueDialogItemContainer::FindItem(uint32_t job) const {
  for (const auto& item : items_)
    if (item->GetJob() == job) return item.get();
  return nullptr;
}

void QMExportQueueDialogItemContainer::DeleteItem(uint32_t job) {
  auto it = std::find_if(items_.begin(), items_.end(),
                         [job](const auto& item) { return item->GetJob() == job; });
  if (it == items_.end()) return;
  // Taken out of the list before it is destroyed, so that a lookup made meanwhile cannot find a
  // half-destroyed entry.
  std::unique_ptr<QMExportQueueDialogItem> gone = std::move(*it);
  items_.erase(it);
  gone->Destroy();
}

bool QMExportQueueDialogItemContainer::DeleteDoneItems() {
  // The handles are gathered first because DeleteItem erases from the vector this loop walks.
  std::vector<uint32_t> done;
  for (const auto& item : items_)
    if (item->IsDone()) done.push_back(item->GetJob());
  for (uint32_t job : done) DeleteItem(job);
  return !done.empty();
}

void QMExportQueueDialogItemContainer::RemoveJob(uint32_t job) {
  // A second request for the same job, as from a double click, ends here without calling the queue
  // again.
  if (FindItem(job) == nullptr) return;
  // The queue is told while the entry still exists; the window hears last, when the list no longer
  // holds it.
  if (removeJob_) removeJob_(job);
  DeleteItem(job);
  Notify(kQMMsgExportQueueRemoveItem, job);
}

void QMExportQueueDialogItemContainer::Notify(int id, uint32_t job) {
  if (LWindow* host = GetHost()) host->PostInterWinMessage(id, intptr_t(job), 0);
}

void QMExportQueueDialogItemContainer::EvInterWinMessage(int id, intptr_t value1, intptr_t value2) {
  (void)value2;
  const auto job = uint32_t(value1);
  switch (id) {
    case kQMMsgExportQueueConfirmCancel: {
      // Asked before the question goes up, so that nobody is questioned about a job without an
      // entry.
      if (FindItem(job) == nullptr) return;
      const bool cancel = LAlertWithButtonText::DisplayYesNo(
          GetWindowRef(), "Are you sure you want to cancel the export?", "Cancel Export",
          "Cancel Export", "Don't Cancel");
      // The job may have ended while the question was up; a done item is removed all the same.
      if (cancel) RemoveJob(job);
      break;
    }
    case kQMMsgExportQueueRemoveItem:
      RemoveJob(job);
      break;
    case kQMMsgExportQueueItemResized:
      // Passed on to the window, while the list itself makes room for the new height in the
      // Relayout below.
      Notify(kQMMsgExportQueueItemResized, job);
      break;
    default:
      return;
  }
  Relayout();
}
