/*
 * Shows the background exports as a list of entries and keeps caption, buttons and layout in step
 * with it. The queue's notifications come in through the QueueItem methods, which find the entry
 * by its job handle, change it and refresh as much of the window as the change needs.
 * Notifications for a handle without an entry are ignored. Hiding and closing are kept apart by
 * closing_: the user's commands only hide the window, while Close ends it.
 */
#include "export/export_queue_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "llib/gen/time_remaining.h"
#include "llib/gui/paint_context.h"
#include "llib/gui/text_format.h"
#include "llib/gui/window_settings_store.h"

namespace {

constexpr int kMargin = 12;
constexpr int kButtonHeight = 28;
constexpr int kButtonGap = 8;
const LGuiColorRef kFooterLine(200, 200, 200);
// What earlier builds stored at every exit, their default and smallest size, which no user chose.
constexpr int kOldDefaultWidth = 520, kOldDefaultHeight = 85;

// Both values must match before anything is replaced: a stored 520 by 85 gives way to the new
// size, while 520 by 300 was set by the user and stays.
void ForgetTheOldDefaultSize(const char* section, int width, int height) {
  LWindowSettingsStore& store = LWindowSettingsStore::Current();
  int storedWidth = 0, storedHeight = 0;
  if (store.GetInt(section, "Width", &storedWidth) &&
      store.GetInt(section, "Height", &storedHeight) && storedWidth == kOldDefaultWidth &&
      storedHeight == kOldDefaultHeight) {
    store.SetInt(section, "Width", width);
    store.SetInt(section, "Height", height);
  }
}

const LKeyToCommandMap kKeys[] = {
    {0x24000000, kLCommandOk},      // Return
    {0x4C000000, kLCommandOk},      // Enter
    {0x35000000, kLCommandCancel},  // Escape
};

}  // namespace

// The queue is captured by reference, so it must outlive this window.
QMExportQueueDialog::QMExportQueueDialog(QMExportQueue& queue)
    : container_([&queue](uint32_t job) { queue.RemoveItem(job); }) {}

QMExportQueueDialog::QMExportQueueDialog(std::function<void(uint32_t job)> removeJob)
    : container_(std::move(removeJob)) {}

// Closing here, in the body, happens while container_ still exists, since members are destroyed
// only afterwards.
QMExportQueueDialog::~QMExportQueueDialog() {
  if (IsWindowValid()) Close();
}

bool QMExportQueueDialog::OpenHidden(WindowRef parent) {
  // Cleared so that a window opened again after Close goes back to hiding on OK and Cancel.
  closing_ = false;
  if (!IsWindowValid()) {
    ForgetTheOldDefaultSize(kSettingsName, kWidth * LResizable::kCharWidth,
                            kHeight * LResizable::kCharHeight);
    if (!OpenModeless(parent, kSettingsName, kWidth, kHeight, kMinimumWidth, kMinimumHeight))
      return false;
  }
  ShowWindow(false);
  opened_ = true;
  return true;
}

void QMExportQueueDialog::Show() {
  if (!IsWindowValid()) return;
  ShowWindow(true);
  GetWindowRef()->Select();
}

void QMExportQueueDialog::Hide() {
  if (!IsWindowValid()) return;
  // The size is stored only from a visible window, so hiding one that is already hidden, or that
  // never was shown, writes nothing.
  if (IsWindowVisible()) WindowSizeSettingsStore(kSettingsName);
  ShowWindow(false);
}

void QMExportQueueDialog::Close() {
  // Set before the base class closes the window, because CmOk and CmCancel return this flag and
  // would otherwise refuse.
  closing_ = true;
  opened_ = false;
  if (IsWindowValid()) LFrameWindow::Close(kLCommandCancel);
}

// ---- The window ----

void QMExportQueueDialog::InitDialog() {
  PaintBackgroundInit(*this);
  SetBackgroundSolidColor(LGuiColor::GetSysWindowBackgroundColor());
  HandleInterWinMessage(*this, kQMMsgExportQueueRemoveItem);
  HandleInterWinMessage(*this, kQMMsgExportQueueItemResized);
  container_.Init(*this);
  // Position and width are placeholders; LayoutControls measures the captions and places both
  // buttons.
  AddButton(kClearCompleted, "Clear Completed Items", false, 0, 0, 100, kButtonHeight);
  AddButton(kHide, "Hide", false, 0, 0, 100, kButtonHeight);
  UpdateCaption();
}

void QMExportQueueDialog::DestroyDialog() {
  container_.Destroy();
  PaintBackgroundDestroy(*this);
  FrameWindowDestroy();
}

void QMExportQueueDialog::LayoutControls(int width, int height) {
  int x = 0, y = 0;
  _LayoutBase(x, y, width, height);
  container_.MovePixels(x, y, width, std::max(0, height - y - kFooterHeight));
  container_.Relayout();
  // Centres the buttons in the footer: at a height of 300 the footer starts at 248 and the buttons
  // at 248 + 12 = 260. They are placed from the right edge, so the clear button's position depends
  // on the width of Hide.
  const int top = height - kFooterHeight + (kFooterHeight - kButtonHeight) / 2;
  const int hideWidth = std::max(80, MeasureButtonWidthPixels("Hide"));
  const int clearWidth = MeasureButtonWidthPixels("Clear Completed Items");
  const int hideX = width - kMargin - hideWidth;
  MoveControlPixels(kHide, hideX, top, hideWidth, kButtonHeight);
  MoveControlPixels(kClearCompleted, hideX - kButtonGap - clearWidth, top, clearWidth,
                    kButtonHeight);
  // The footer is painted by PaintBackground from the window's size and the clear button's
  // position, so it has to be drawn again once these have moved.
  if (GetRootControl() != nullptr) GetRootControl()->SetNeedsDisplay();
}

void QMExportQueueDialog::PaintBackground(LPaintContext& ctx) {
  int width = 0, height = 0;
  GetClientSize(width, height);
  const int top = height - kFooterHeight;
  LPaintSurface::FillRect(ctx, LGuiColor::GetSysControlBackgroundColor(), 0, top, width,
                          kFooterHeight);
  LPaintSurface::FillRect(ctx, kFooterLine, 0, top, width, 1);
  int clearX = 0, clearY = 0, clearWidth = 0, clearHeight = 0;
  GetControlPixels(kClearCompleted, clearX, clearY, clearWidth, clearHeight);
  ctx.SetTextColor(LGuiColor::GetSysWindowTextColor());
  // The text keeps one margin on either side: with the clear button at 300 it gets 276 pixels from
  // 12 and ends at 288. In a narrow window the width stops at 0 instead of going negative.
  _DrawText(ctx, kProductLine, kMargin, top + (kFooterHeight - 16) / 2,
            std::max(0, clearX - 2 * kMargin), 20, kLAlignLeft, kLAlignTop, kLTextNoWrap,
            kLTextTrimEllipsis, true);
}

void QMExportQueueDialog::UpdateCaption() {
  if (container_.GetItems().empty()) {
    SetCaption("Export Queue - Empty");
    return;
  }
  // Failures are counted over the whole list, earlier runs included, while the percentage covers
  // the present run only. A caption can therefore read "40%, 1 Failed" for a failure from before,
  // until that entry is removed.
  const int failed = CountFailedItems();
  char caption[64];
  if (IsAnyItemProcessing() && failed > 0)
    snprintf(caption, sizeof caption, "Export Queue - %i%%, %i Failed",
             LTimeRemaining::Percent(GetOverallProgress()), failed);
  else if (IsAnyItemProcessing())
    snprintf(caption, sizeof caption, "Export Queue - %i%%",
             LTimeRemaining::Percent(GetOverallProgress()));
  else if (failed > 0)
    snprintf(caption, sizeof caption, "Export Queue - %i Failed", failed);
  else
    snprintf(caption, sizeof caption, "Export Queue - Complete");
  SetCaption(caption);
}

void QMExportQueueDialog::EnableControls() {
  const auto& items = container_.GetItems();
  EnableControl(kClearCompleted, std::any_of(items.begin(), items.end(),
                                             [](const auto& item) { return item->IsDone(); }));
}

void QMExportQueueDialog::ItemsChanged() {
  UpdateCaption();
  container_.Relayout();
  EnableControls();
  RedrawWindow();
}

void QMExportQueueDialog::Command(int command, int code) {
  switch (command) {
    case kClearCompleted:
      container_.DeleteDoneItems();
      ItemsChanged();
      break;
    case kHide:
      Hide();
      break;
    default:
      CommandBase(command, code);
      break;
  }
}

bool QMExportQueueDialog::CmOk() {
  Hide();
  // False keeps the window alive after a user's command; true comes only once Close has begun.
  return closing_;
}

bool QMExportQueueDialog::CmCancel() {
  Hide();
  return closing_;
}

bool QMExportQueueDialog::EvKeyDown(LKey key) {
  return MapKeyToCommand(*this, key, kKeys, int(std::size(kKeys)));
}

void QMExportQueueDialog::EvInterWinMessage(int id, intptr_t value1, intptr_t value2) {
  (void)value1, (void)value2;
  if (id == kQMMsgExportQueueRemoveItem) {
    UpdateCaption();
    EnableControls();
  } else if (id == kQMMsgExportQueueItemResized) {
    RelayoutControls(*this);
  }
}

// ---- The queue's notifications ----

void QMExportQueueDialog::QueueItemAdded(const QMQueueItemExport& job) {
  QueueItemAdded(job.handle, job.data.exportSettings, job.data.outputSettings);
}

void QMExportQueueDialog::QueueItemAdded(uint32_t job, const LVideoExportSettings& settings,
                                         const LVideoOutputSettings& output) {
  // A job announced twice keeps its first entry with the state it has reached.
  if (container_.FindItem(job) != nullptr) return;
  int icon = -1;
  std::string title = QMExportQueueItemTitle(settings, output, icon);
  container_.AddItem(std::make_unique<QMExportQueueDialogItem>(
      job, title, icon, QMExportQueueItemOutputPath(settings)));
  ItemsChanged();
}

void QMExportQueueDialog::QueueItemStarted(uint32_t job) {
  QMExportQueueDialogItem* item = container_.FindItem(job);
  if (item == nullptr) return;
  item->SetStarted();
  ItemsChanged();
}

void QMExportQueueDialog::QueueItemProgressed(uint32_t job, double value) {
  QMExportQueueDialogItem* item = container_.FindItem(job);
  if (item == nullptr) return;
  item->SetProgress(value);
  // Progress arrives up to about a hundred times per job, so only the caption is refreshed here,
  // without the relayout and full redraw of ItemsChanged.
  UpdateCaption();
}

void QMExportQueueDialog::QueueItemStatus(uint32_t job, const char* text, int line) {
  QMExportQueueDialogItem* item = container_.FindItem(job);
  if (item != nullptr && (line == 0 || line == 1)) item->SetStatus(text);
}

void QMExportQueueDialog::QueueItemError(uint32_t job, const char* text) {
  if (QMExportQueueDialogItem* item = container_.FindItem(job)) item->SetError(text);
}

void QMExportQueueDialog::QueueItemFinished(uint32_t job, LProcessResult result) {
  QMExportQueueDialogItem* item = container_.FindItem(job);
  if (item == nullptr) return;
  // A stopped job leaves the list, while a completed or failed one stays as done. After the
  // deletion the item pointer must not be used again.
  if (result == kLProcessStopped)
    container_.DeleteItem(job);
  else
    item->SetDone(result);
  // The run ends when nothing runs or waits: the next one counts from 0 %.
  const auto& items = container_.GetItems();
  // With two entries done and none left, both are marked as earlier, so a third job added later
  // starts the caption at 0 % and not at 2/3. An empty list passes the test too, and the loop then
  // does nothing.
  if (std::all_of(items.begin(), items.end(), [](const auto& done) { return done->IsDone(); })) {
    for (const auto& done : items) done->SetOfEarlierRun();
  }
  ItemsChanged();
}

// ---- What the main window reads ----

bool QMExportQueueDialog::IsAnyItemProcessing() const {
  const auto& items = container_.GetItems();
  return std::any_of(items.begin(), items.end(),
                     [](const auto& item) { return item->IsRunning(); });
}

int QMExportQueueDialog::CountFailedItems() const {
  const auto& items = container_.GetItems();
  return int(
      std::count_if(items.begin(), items.end(), [](const auto& item) { return item->IsFailed(); }));
}

// One done entry, one at 0.5 and one at 0 give 1.5 / 3 = 0.5. Adding a job to a run under way can
// thus lower the figure.
double QMExportQueueDialog::GetOverallProgress() const {
  double sum = 0;
  int count = 0;
  for (const auto& item : container_.GetItems()) {
    if (item->IsOfEarlierRun()) continue;
    sum += item->IsDone() ? 1.0 : item->GetProgress();
    ++count;
  }
  // The check for 0 also avoids dividing by zero when the list is empty or holds only entries of
  // earlier runs.
  return count == 0 ? 1 : sum / double(count);
}
