// The menus a right-click opens over the timeline, its ruler, a selected region and the tab
// bars, and the two the toolbar drops down from the window (the bins' sort, the screens).
// A chosen item comes back as a command through the dispatcher.
#include <algorithm>
#include <cstdio>

#include "app/main_dialog.h"
#include "app/track_clip_menu.h"
#include "llib/gui/screen.h"
#include "llib/sys/user_setting_values.h"

namespace {

void Fill(LPopupMenu& menu, const std::vector<QMContextMenuRow>& rows) {
  for (const QMContextMenuRow& row : rows) {
    // Id 0 marks a separator, so no command can use it.
    if (row.id == 0) {
      menu.AppendSeparator();
      continue;
    }
    if (row.key != 0) {
      menu.AppendMenuItemWithShortcutText(row.id, row.text.c_str(), QMShortcutText(row.key).c_str());
      // The call that takes shortcut text is given no enabled state, so it is set in a second
      // step; the call without a shortcut takes it directly.
      menu.EnableMenuItem(row.id, row.enabled);
    } else {
      menu.AppendMenuItem(row.id, row.text.c_str(), row.enabled);
    }
    if (row.checkable) menu.CheckMenuItem(row.id, row.checked);
  }
}

}  // namespace

void MainDialog::ShowContextMenu(const LPopupMenu& menu) { DisplayPopupMenu(menu); }

bool MainDialog::IsContextMenuRefused() const {
  // No second menu opens while one is up, nor during a drag over the tracks.
  return LWindow::bIsUsingPopupMenu || LWindow::uMenuRefCount > 0 || dragOverTracks_;
}

void MainDialog::EvSelectedTrackRightClick(intptr_t trackClipHandle, intptr_t hitPart) {
  QMProject* project = data_.GetProject();
  QMSequence* sequence = project != nullptr ? project->GetSequence() : nullptr;
  if (sequence == nullptr || IsContextMenuRefused()) return;
  // The profile is refreshed first because the paste states and the clip count below are copied
  // from it.
  CurrentSelectionProfileUpdate();
  const QMCurrentSelectionProfile& profile = selectionProfile_;
  QMTrackClipMenuState state;
  state.playing = sequencePreview_.HasInstances() && sequencePreview_->IsPlayback();
  state.storyboard = sequenceViews_ != nullptr && sequenceViews_->IsStoryboard();
  state.propertiesEnabled = IsClipPropertiesEnabled();
  state.profileSelectedClips = profile.iSequenceSelectedClips;
  state.pasteInsert = profile.bEnablePasteSequenceInsert;
  state.pasteOverwrite = profile.bEnablePasteSequenceOverwrite;
  state.pasteOverlay = profile.bEnablePasteSequenceOverlay;
  QMTrackClipMenu built;
  // When the builder has no menu for this spot, nothing is shown and the remembered track, clip
  // and pair stay untouched.
  if (!QMBuildTrackClipMenu(*project, *sequence, static_cast<uint32_t>(trackClipHandle), static_cast<int>(hitPart),
                            state, built))
    return;
  // The targets are stored before the menu opens, since the chosen command carries only its id.
  hContextMenuTrack = built.track;
  hContextMenuClip = static_cast<uint32_t>(trackClipHandle);
  handlers_->SetUnsplitPair(built.unsplitFirst, built.unsplitSecond);
  LPopupMenu menu;
  Fill(menu, built.rows);
  ShowContextMenu(menu);
  // The track is cleared once the menu call returns; the clip keeps its value.
  hContextMenuTrack = 0;
}

void MainDialog::EvSelectedSequenceRegionRightClick() {
  if (IsContextMenuRefused()) return;
  CurrentSelectionProfileUpdate();
  LPopupMenu menu;
  menu.AppendMenuItem(1109, "Delete Selected Region", IsDeleteMenuItemEnabled(1109));
  ShowContextMenu(menu);
}

void MainDialog::EvSequenceTimelineRightClick() {
  if (IsContextMenuRefused()) return;
  LPopupMenu menu;
  menu.AppendMenuItem(1409, "Split All Tracks", IsToolBarItemEnabled(1409));
  ShowContextMenu(menu);
}

void MainDialog::EvPreviewTabBarRightClicked() {
  if (IsContextMenuRefused()) return;
  LPopupMenu menu;
  menu.AppendMenuItem(1911, "Show Dual Previews");
  ShowContextMenu(menu);
}

void MainDialog::EvSequenceTabBarTabRightClicked(uint32_t sequence) {
  // The "+" tab carries no sequence.
  if (sequence == 0 || IsContextMenuRefused()) return;
  EvChangeFocusedWindow(sequenceViews_.get());
  // Kept for the rename and delete commands, which don't say which tab was clicked.
  hContextMenuSequence = sequence;
  LPopupMenu menu;
  menu.AppendMenuItem(2556, "Rename sequence");
  // The "+" tab counts as well: two tabs mean a single sequence, which can't be deleted, and a
  // third enables the item.
  menu.AppendMenuItem(2557, "Delete sequence", sequenceTabs_.GetTabCount() > 2);
  ShowContextMenu(menu);
}

void MainDialog::PopulateSortListPopup(LPopupMenu& menu, bool enabled) {
  static const char* const kColumns[] = {"Name",          "Type",      "Clip Duration", "Clip Start Time",
                                         "Clip End Time", "File Duration", "File Path", "Creation Date"};
  // Without a bins window no column matches -1, so none is ticked, and the order falls back to
  // ascending.
  const int column = bins_.HasInstances() ? bins_->GetSortColumn() : -1;
  const int order = bins_.HasInstances() ? bins_->GetSortOrder() : 1;
  for (int i = 0; i < 8; ++i) {
    // The id is the column number plus 2150: column 2, "Clip Duration", is 2152.
    menu.AppendMenuItem(2150 + i, kColumns[i], enabled);
    menu.CheckMenuItem(2150 + i, i == column);
  }
  menu.AppendSeparator();
  menu.AppendMenuItem(2159, "Ascending", enabled);
  // Any order other than 2 counts as ascending, so exactly one of the two items is ticked.
  menu.CheckMenuItem(2159, order != 2);
  menu.AppendMenuItem(2160, "Descending", enabled);
  menu.CheckMenuItem(2160, order == 2);
}

void MainDialog::CmDisplaySortListPopup() {
  LPopupMenu menu;
  // Sorting is offered only for thumbnail style 0. The default of 1 leaves the items disabled
  // until that style has been stored.
  PopulateSortListPopup(menu, LUserSettingGet<int>("ProjectWindow", "ThumbnailStyle", 1) == 0);
  DisplayPopupMenuOnToolbar(2103, menu);
}

void MainDialog::PopulateScreenshotMenu(LPopupMenu& menu) const {
  char text[64];
  const int monitors = LScreen::GetNumberOfMonitors();
  LRectangle all{0, 0, 0, 0};
  bool any = false;
  for (int i = 0; i < monitors; ++i) {
    LRectangle r;
    if (!LScreen::GetMonitorProperties(static_cast<unsigned long>(i), r)) continue;
    // The first monitor that answers sets the rectangle. Growing it from the zero rectangle would
    // always take in the origin, even with no monitor there.
    if (!any) {
      all = r;
      any = true;
    } else {
      all.left = std::min(all.left, r.left), all.top = std::min(all.top, r.top);
      all.right = std::max(all.right, r.right), all.bottom = std::max(all.bottom, r.bottom);
    }
  }
  // The size spans all monitors: one from 0 to 1920 beside one from 1920 to 3200 gives a width of
  // 3200. If none answers, it reads 0 x 0.
  snprintf(text, sizeof text, "Entire Desktop (%i x %i)", all.right - all.left, all.bottom - all.top);
  menu.AppendMenuItem(1017, text);
  // With one monitor the entire desktop is that monitor, so a list would only repeat it.
  if (monitors <= 1) return;
  menu.AppendSeparator();
  for (int i = 0; i < monitors; ++i) {
    LRectangle r;
    // A monitor that gives no properties is left out without renumbering the others: index 2 stays
    // "Monitor 3" with id 1020, so the id still leads to the right screen.
    if (!LScreen::GetMonitorProperties(static_cast<unsigned long>(i), r)) continue;
    snprintf(text, sizeof text, "Monitor %i (%i x %i)", i + 1, r.right - r.left, r.bottom - r.top);
    menu.AppendMenuItem(1018 + i, text);
  }
}
