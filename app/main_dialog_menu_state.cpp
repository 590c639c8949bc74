// The main window's side of the selection profile and the menu and toolbar rules: it
// gathers what the views report, runs the rules and carries their states to the menu bar
// and the tabbed toolbar.
#include <random>

#include "app/edit_commands.h"
#include "app/main_dialog.h"
#include "app/sequence_survey.h"
#include "llib/gui/clipboard.h"
#include "llib/gui/popup_menu.h"
#include "project/program_clipboard.h"
#include "platform/ui/menu.h"
#include "project/sequence.h"
#include "ui/bookmark_goto_menu.h"
#include "ui/move_to_bin_menu.h"

namespace {

// Connects the selection and menu rules, which know nothing of windows, to the main window.
// ReadSelectionViewState gathers a snapshot from the bins, previews, timeline and clipboards; the
// rule functions turn it and the project into item states, and this adapter passes those to the
// window's menu bar and toolbar. The refresh methods reset selectionViews_ before reading it, and
// the snapshot then stays for later questions such as IsDeleteMenuItemEnabled. The adapter keeps
// only a reference, so it is built on the stack for a single run of the rules.
class MainDialogMenuTarget : public QMMenuStateTarget {
public:
  explicit MainDialogMenuTarget(MainDialog& window) : window_(window) {}
  void EnableMenuItem(int id, bool enable) override { window_.EnableMenuItem(id, enable); }
  void CheckMenuItem(int id, bool check) override { window_.CheckMenuItem(id, check); }
  void SetMenuItemText(int id, const char* text) override { window_.SetMenuItemText(id, text); }
  void RemoveMenuItem(int id) override { window_.RemoveMenuItem(id); }
  void InsertMenuItem(int afterId, int id, const char* text) override { window_.InsertMenuItem(afterId, id, text, 0); }
  void EnableToolBarItem(int id, bool enable) override { window_.EnableToolBarItem(id, enable); }
  void SetToolBarItemCheck(int id, bool check) override { window_.SetToolBarItemCheck(id, check); }

private:
  MainDialog& window_;
};

}  // namespace

// Writes only what it can find out: the fields of a panel without instances, or of missing
// sequence views or edit commands, stay as the caller left them. That is why callers pass a
// freshly constructed state. The order matters too, since the paste checks near the end use
// binsFocused and clipboardOwnFormat set earlier.
void MainDialog::ReadSelectionViewState(QMSelectionViewState& state) {
  state.sequenceFocused = sequenceFocused_;
  if (bins_.HasInstances()) {
    QMClipBinsPanel& bins = *bins_;
    state.binsFocused = bins.HasFocus();
    bins.GetSelectedItems(state.binSelection, true);
    state.binListView = !bins.IsThumbStyle();
    state.newFolderEnabled = bins.IsNewFolderEnabled();
  }
  if (clipPreview_.HasInstances()) {
    const QMClipPreviewPanel& preview = *clipPreview_;
    state.previewClip = preview.GetActiveClip();
    state.previewPosition = preview.GetPosition();
    state.previewAtEnd = preview.IsAtEnd();
    state.clipPlaying = preview.IsPlayback();
    state.saveAsNewClipEnabled = preview.IsSaveAsNewClipEnabled();
    state.previewCanZoomIn = preview.CanZoomIn();
    state.previewZoomedIn = preview.IsZoomedIn();
  }
  if (sequencePreview_.HasInstances()) {
    const QMClipPreviewPanel& preview = *sequencePreview_;
    state.sequencePlaying = preview.IsPlayback();
  }
  if (sequenceViews_ != nullptr) {
    const int position = sequenceViews_->GetTimelinePosition();
    // Both ends are inclusive, so an empty timeline with its cursor at 0 is at the start and at
    // the end at once.
    state.sequenceAtStart = position <= 0;
    state.sequenceAtEnd = position >= sequenceViews_->GetTimelineLength();
    int start = 0, end = 0;
    state.sequenceMarkedRegion = sequenceViews_->GetMarkedRegion(start, end);
    state.timelineCanZoomIn = sequenceViews_->CanZoomIn();
    const int total = sequenceViews_->GetTotalSpan();
    // A span below 1 counts as not zoomed in. With a total of 60000, a visible 30000 gives true
    // and a visible 60000 gives false.
    state.timelineZoomedIn = total >= 1 && sequenceViews_->GetVisibleSpan() < total;
    // The start and end variables are reused from the marked region, of which only the yes or no
    // was kept; here only the end is kept.
    sequenceViews_->GetTimelineRegion(start, end);
    state.timelineViewEnd = end;
  }
  QMEditCommands* edits = GetEditCommands();
  if (edits != nullptr) {
    state.mainSelectedClip = edits->GetMainSelectedClip();
    state.mainSelectedClipEffectsFlag = edits->GetMainSelectedClipEffectsFlag(state.mainSelectedClip);
    const QMProgramClipboard& clipboard = edits->GetClipboard();
    state.programClipboardBinItems = int(clipboard.bins.GetCount());
    state.programClipboardFromSequence = clipboard.fromSequence;
  }
  state.binsDocked = bins_.IsDocked();
  state.clipPreviewDocked = clipPreview_.IsDocked();
  state.sequencePreviewDocked = sequencePreview_.IsDocked();
  if (bins_.HasInstances())
    bins_->GetSortState(state.binSortColumn, state.binSortDescending, state.binDateColumn, state.binNotesColumn);
  // The storyboard is reported as mode 3 whatever sequenceViewMode_ holds; the stored mode counts
  // only outside it.
  state.sequenceViewMode = sequenceViews_ != nullptr && sequenceViews_->IsStoryboard() ? 3 : sequenceViewMode_;
  state.clipboardOwnFormat = LClipboard::HasCustomFormat(kQMClipboardFormatName);
  const QMSequence* sequence = data_.GetProject() != nullptr ? data_.GetProject()->GetSequence() : nullptr;
  // Without these conditions canInsertClips keeps its initial values; the checks need both the
  // copied clips and a sequence to test them against.
  if (state.clipboardOwnFormat && !state.binsFocused && edits != nullptr && sequence != nullptr) {
    const QMSequenceCopyInsertObject& copied = edits->GetClipboard().timeline;
    const int time = sequence->GetTimelinePosition();
    // The mode numbers serve both as array index and as enum value, so the two must stay in step.
    for (int mode : {0, 1, 2})
      state.canInsertClips[mode] =
          edits->CanInsertClipsIntoSequence(copied, time, static_cast<QMSequenceAddClipsMode>(mode), -1, -1);
  }
  // Foreign formats are looked for only when the program's own format is absent, so
  // clipboardPasteable says nothing about the own format.
  if (!state.clipboardOwnFormat)
    state.clipboardPasteable = LClipboard::HasAudioWave() || LClipboard::HasImage() || LClipboard::HasText() ||
                               LClipboard::HasFilePaths();
}

void MainDialog::ApplyControlsLayout(const QMControlsLayout& layout) {
  if (bins_.HasInstances()) {
    // Both instances, so that docking or floating the bins keeps the tab's columns.
    bins_.GetDocked().ShowDateAndNotesColumns(layout.dateShown, layout.notesShown);
    bins_.GetFloating().ShowDateAndNotesColumns(layout.dateShown, layout.notesShown);
    // Only the instance in use is sorted again, after the columns have changed in both.
    if (layout.resortByFirstColumn) bins_->SortByFirstColumn();
  }
  // The columns are handled before this return, so a tab switch that keeps the view mode still
  // updates them but spares the redraw.
  if (layout.sequenceViewMode == sequenceViewMode_) return;
  sequenceViewMode_ = layout.sequenceViewMode;
  if (sequenceViews_ != nullptr) sequenceViews_->Redraw();
}

void MainDialog::CurrentSelectionProfileUpdate() {
  selectionViews_ = QMSelectionViewState{};
  ReadSelectionViewState(selectionViews_);
  // A null text means that item 1407 keeps the one it has.
  if (const char* text = QMUpdateSelectionProfile(*data_.GetProject(), selectionViews_, selectionProfile_))
    SetMenuItemText(1407, text);
}

void MainDialog::GetObjectTypes(const QMSequence& sequence, QMVector<int>& effects, QMVector<int>& transitions,
                                QMVector<int>& clipTypes) {
  QMGetObjectTypes(*data_.GetProject(), sequence, effects, transitions, clipTypes);
}

void MainDialog::GetRandomObjectTypes(int& effect, int& transition, int& clipType) {
  QMVector<int> effects, transitions, clipTypes;
  QMProject& project = *data_.GetProject();
  QMGetObjectTypes(project, *project.GetSequence(), effects, transitions, clipTypes);
  // Seeded once, at the first call, and shared by later ones, so repeated picks continue one
  // sequence instead of starting anew.
  static std::minstd_rand random{std::random_device{}()};
  const unsigned numbers[3] = {unsigned(random()), unsigned(random()), unsigned(random())};
  QMPickObjectTypes(effects, transitions, clipTypes, numbers, effect, transition, clipType);
}

void MainDialog::AppUsageUpdateSequence() {
  QMReportSequenceSizes(QMGetSequenceSizes(*data_.GetProject()->GetSequence()));
}

// With withMenus false only the rules run and the two submenus stay as they are; with it true the
// submenus are rebuilt as well.
void MainDialog::UpdateToolbarAndMenu(bool withMenus) {
  QMProject& project = *data_.GetProject();
  // menusHeld_ holds back only the refreshes without menus; a project being loaded holds back both
  // kinds.
  if (project.IsLoading() || (menusHeld_ && !withMenus)) return;
  selectionViews_ = QMSelectionViewState{};
  ReadSelectionViewState(selectionViews_);
  MainDialogMenuTarget target(*this);
  QMUpdateToolbarAndMenu(project, selectionViews_, withMenus, selectionProfile_, target);
  if (!withMenus) return;
  // Each new submenu goes up before the old one goes.
  auto bookmarks = std::make_unique<LPopupMenu>();
  QMGetBookmarkGotoPopup(*bookmarks, *project.GetSequence());
  MenuItemSubMenuSetContents(1426, bookmarks.get());
  // The member owns the popup beyond this call, and the assignment frees the previous one, which
  // the menu item has just let go.
  bookmarkMenu_ = std::move(bookmarks);
  auto bins = std::make_unique<LPopupMenu>();
  // Uses the bin selection read at the top of this call, so the submenu matches the states just
  // set.
  QMGetMoveToBinPopup(*bins, project, selectionViews_.binSelection);
  MenuItemSubMenuSetContents(1233, bins.get());
  moveToBinMenu_ = std::move(bins);
}

void MainDialog::EnableControls() {
  // Checked before any panel is asked, so a call without a valid window changes nothing, not even
  // the stored snapshot.
  if (!IsWindowValid()) return;
  MainDialogMenuTarget target(*this);
  selectionViews_ = QMSelectionViewState{};
  ReadSelectionViewState(selectionViews_);
  ApplyControlsLayout(QMApplyEnableControls(*data_.GetProject(), selectionViews_, currentTabId_, target));
}

void MainDialog::EnableDisableTransitionMenus() {
  MainDialogMenuTarget target(*this);
  QMApplyTransitionMenus(*data_.GetProject(), target);
}

bool MainDialog::IsDeleteMenuItemEnabled(int id) {
  // Answers from the profile and snapshot of the last refresh without reading the views again, so
  // it is only as current as that refresh.
  return QMIsDeleteMenuItemEnabled(id, selectionProfile_, selectionViews_);
}

bool MainDialog::IsClipPropertiesEnabled() { return QMIsClipPropertiesEnabled(*data_.GetProject(), selectionViews_); }

void MainDialog::EvLaunched() { UpdateToolbarAndMenu(false); }
