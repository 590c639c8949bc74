// The panel's menus: the overflow menu of the groups that did not fit, the placing and
// splitting drop-downs, and the snapshot sizes.
#include <cstdio>

#include "engine/source_snapshot.h"
#include "llib/gui/popup_menu.h"
#include "llib/sys/user_setting_values.h"
#include "project/project.h"
#include "project/sequence.h"
#include "project/track.h"
#include "ui/clip_control_panel.h"
#include "ui/clip_position_settings.h"
#include "ui/format_dialogs.h"

// Opens the menu with its left edge at the control's left and its top at the control's lower edge.
void QMClipControlPanel::ShowMenuUnder(const LPopupMenu& menu, int id) {
  int x = 0, y = 0, w = 0, h = 0;
  GetControlPixels(id, x, y, w, h);
  DisplayPopupMenuAtPointLeftAlign(menu, LPoint{x, y + h});
}

// Offers the commands of the groups that CullControlGroups dropped, under the ids of their own
// controls. For a time display pcnControlClicked then finds the control hidden and has the pane
// ask for the time.
std::unique_ptr<LPopupMenu> QMClipControlPanel::GetChevronMenu() {
  auto menu = std::make_unique<LPopupMenu>();
  const bool playing = pane_ != nullptr && pane_->IsPlayback();
  auto add = [&](int id, const char* text, bool enabled) { menu->AppendMenuItem(id, text, enabled && !playing); };
  auto asControl = [&](int id, const char* text) { add(id, text, IsControlEnabled(id)); };
  for (const ControlGroup& g : groups_) {
    // Spacers count as visible, since the culling leaves them out, and so add nothing.
    if (g.visible || g.id == kQMGroupChevron) continue;
    switch (g.id) {
      case kQMGroupZoomInOut:
        // Zooming goes on while playing.
        for (auto [id, text] : {std::pair{kZoomIn, "Zoom In"}, std::pair{kZoomOut, "Zoom Out"},
                                std::pair{kShowAll, "Show Entire Region"},
                                std::pair{kShowInOut, "Show region between Start and End"}})
          menu->AppendMenuItem(id, text, IsControlEnabled(id));
        break;
      case kQMGroupAddToSequence:
        asControl(kPlace, "Place Clip on Sequence...");
        break;
      case kQMGroupSplit: {
        auto split = std::make_unique<LPopupMenu>();
        GetShowSplitContextMenu(*split);
        menu->AppendSubMenu(std::move(split), "Split");
        break;
      }
      case kQMGroupInOut:
        asControl(kStartTime, "Set Start Time to Time");
        asControl(kEndTime, "Set End Time to Time");
        asControl(kSetStart, "Set Start Time to Current Time");
        asControl(kSetEnd, "Set End Time to Current Time");
        break;
      case kQMGroupSequenceCurrent:
        asControl(kCursorTime, "Set Current Point to Time");
        break;
      case kQMGroupColour:
        asControl(kSolidPicker, "Change Solid Color");
        asControl(kGradientPicker, "Change Gradient Color");
        break;
      case kQMGroupTakeSnapshot:
        AddSnapshotSubmenu(*menu);
        break;
      case kQMGroupDuration:
        asControl(kDurationTime, "Duration");
        break;
      // The In/Out length ends up here: it has nothing to choose, which fits the culling, where
      // dropping it does not turn on the chevron.
      default:
        break;
    }
  }
  return menu;
}

void QMClipControlPanel::CmShowChevronMenu() {
  std::unique_ptr<LPopupMenu> menu = GetChevronMenu();
  // An empty menu is not opened, as when every dropped group has no entry.
  if (menu->GetNumberOfItems() > 0) ShowMenuUnder(*menu, kChevron);
}

void QMClipControlPanel::GetShowAddtoSequenceContextMenu(LPopupMenu& menu) {
  // A storyboard gets no overlay item. If overlay is the stored position there, nothing is ticked.
  const bool storyboard = pane_ != nullptr && Query(4045);
  menu.AppendMenuItem(kPlaceStart, "Place on Sequence at Start");
  menu.AppendMenuItem(kPlaceCursor, "Place on Sequence at Cursor");
  menu.AppendMenuItem(kPlaceEnd, "Place on Sequence at End");
  if (!storyboard) menu.AppendMenuItem(kPlaceOverlay, "Overlay on Sequence at Cursor");
  switch (QMClipPositionDlg::GetAddClipPosition()) {
    case 0: menu.CheckMenuItem(kPlaceStart, true); break;
    case 1: menu.CheckMenuItem(kPlaceCursor, true); break;
    case 2: menu.CheckMenuItem(kPlaceEnd, true); break;
    case 3:
      if (!storyboard) menu.CheckMenuItem(kPlaceOverlay, true);
      break;
    default: break;
  }
}

void QMClipControlPanel::CmShowAddToSequenceContextMenu() {
  LPopupMenu menu;
  GetShowAddtoSequenceContextMenu(menu);
  ShowMenuUnder(menu, kPlace);
}

// Fills both the Split drop-down and the submenu of the overflow menu. While playing, the items
// are listed but disabled.
void QMClipControlPanel::GetShowSplitContextMenu(LPopupMenu& menu) {
  const bool playing = pane_ != nullptr && pane_->IsPlayback();
  QMSequence* sequence = project_.GetSequence();
  auto add = [&](int id, const char* text, const char* shortcut, bool enabled) {
    menu.AppendMenuItemWithShortcutText(id, text, shortcut);
    menu.EnableMenuItem(id, enabled && !playing);
  };
  const bool selected = sequence != nullptr && sequence->GetMainSelection() != 0 && !sequence->IsMainSelectedClipLocked();
  add(kSplitSelected, "Split Selected Clip(s)", "Shift+L", selected);
  add(kSplit, "Split All Tracks", "L", sequence != nullptr && !sequence->AreAllTracksLocked());
  add(kSplitVideoTracks, "Split All Video Tracks", "J", sequence != nullptr && !sequence->AreAllVideoTracksLocked());
  add(kSplitAudioTracks, "Split All Audio Tracks", "K", sequence != nullptr && !sequence->AreAllSoundTracksLocked());
  // Without a sequence the four general items are still there, disabled, and there are no tracks
  // to list.
  if (sequence == nullptr) return;
  bool separated = false;
  // Each track's id is its kind's base plus 1 plus its index, so the third video track is
  // kSplitVideoTracks + 3. At most 49 tracks of a kind are listed.
  for (auto [type, first, title] : {std::tuple{kQMTrackVideo, kSplitVideoTracks + 1, "Video Tracks"},
                                    std::tuple{kQMTrackAudio, kSplitAudioTracks + 1, "Audio Tracks"}}) {
    const int count = sequence->GetTrackCount(type);
    if (count == 0) continue;
    // One separator stands before the first kind that has tracks; a sequence without tracks gets
    // none.
    if (!separated) menu.AppendSeparator();
    separated = true;
    auto tracks = std::make_unique<LPopupMenu>();
    // The ids of one kind end where the next kind's begin.
    for (int i = 0; i < count && i < 49; ++i) {
      const uint32_t handle = sequence->GetTrackAtIndex(unsigned(i), type, false);
      const QMTrack* track = sequence->GetTrack(handle);
      char text[260];
      // A handle that finds no track still gets its item, without a name and disabled, so the ids
      // after it keep matching their indices. A long name is cut to the buffer.
      std::snprintf(text, sizeof text, "Split %s", track != nullptr ? track->GetName() : "");
      tracks->AppendMenuItem(first + i, text, track != nullptr && !track->locked && !playing);
    }
    menu.AppendSubMenu(std::move(tracks), title);
  }
}

void QMClipControlPanel::CmShowSplitContextMenu() {
  LPopupMenu menu;
  GetShowSplitContextMenu(menu);
  ShowMenuUnder(menu, kSplit);
}

void QMClipControlPanel::GetShowSnapshotContextMenu(LPopupMenu& menu) {
  const bool playing = pane_ != nullptr && pane_->IsPlayback();
  const int width = LUserSettingGet<int>("Snapshots", "Width", kQMSnapshotDefaultWidth);
  const int height = LUserSettingGet<int>("Snapshots", "Height", kQMSnapshotDefaultHeight);
  bool checked = false;
  // Stops one short of the table's end: the last row only supplies the name of the custom size.
  for (int row = 0; row < kQMSnapshotResolutionCount - 1; ++row) {
    const QMSnapshotResolution& r = garSnapshotResolutions[row];
    char text[260];
    std::snprintf(text, sizeof text, "%s (%ix%i)", r.name, r.width, r.height);
    // The row is coded into the id, and CmSnapshotSize gets it back by subtracting kSnapshotFirst.
    menu.AppendMenuItem(kSnapshotFirst + row, text, !playing);
    if (r.width == width && r.height == height) {
      menu.CheckMenuItem(kSnapshotFirst + row, true);
      checked = true;
    }
  }
  char custom[260];
  std::snprintf(custom, sizeof custom, "%s...", garSnapshotResolutions[kQMSnapshotResolutionCount - 1].name);
  menu.AppendMenuItem(kSnapshotCustom, custom, !playing);
  // A stored size that matches no row must have come from the custom dialog or another source, so
  // the custom item gets the tick.
  if (!checked) menu.CheckMenuItem(kSnapshotCustom, true);
}

void QMClipControlPanel::AddSnapshotSubmenu(LPopupMenu& menu) {
  auto sizes = std::make_unique<LPopupMenu>();
  GetShowSnapshotContextMenu(*sizes);
  menu.AppendSubMenu(std::move(sizes), "Snapshot");
}

void QMClipControlPanel::CmShotSnapshotContextMenu() {
  LPopupMenu menu;
  GetShowSnapshotContextMenu(menu);
  ShowMenuUnder(menu, kSnapshot);
}

// Handles a chosen size: a preset is read from the table, a custom one is asked for, starting from
// the stored size. Cancelling the dialog, or an id outside the range, stores nothing and takes no
// snapshot.
void QMClipControlPanel::CmSnapshotSize(int command) {
  int width = 0, height = 0;
  if (command == kSnapshotCustom) {
    LCustomResolutionDlg dialog(LUserSettingGet<int>("Snapshots", "Width", kQMSnapshotDefaultWidth),
                                LUserSettingGet<int>("Snapshots", "Height", kQMSnapshotDefaultHeight), false);
    if (!dialog.Open(*this)) return;
    width = dialog.GetWidth(), height = dialog.GetHeight();
  } else if (command >= kSnapshotFirst && command < kSnapshotCustom) {
    // The ids from kSnapshotFirst up to kSnapshotCustom must not outnumber the table's rows, as
    // the index is not checked against the table itself.
    width = garSnapshotResolutions[command - kSnapshotFirst].width;
    height = garSnapshotResolutions[command - kSnapshotFirst].height;
  } else {
    return;
  }
  // Stored before the command is issued, because the command carries no size. The next menu ticks
  // this size.
  LUserSettingSet<int>("Snapshots", "Width", width);
  LUserSettingSet<int>("Snapshots", "Height", height);
  Command(kSnapshot, 0);
}
