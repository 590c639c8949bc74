// The bins' commands, right-click menus, naming and drops.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include <strings.h>
#include "llib/gui/alert.h"
#include "llib/gui/dropped_file_data.h"
#include "llib/gui/key.h"
#include "llib/gui/key_handler.h"
#include "llib/gui/list_view.h"
#include "llib/gui/reveal_in_file_manager.h"
#include "llib/sys/user_setting_values.h"
#include "project/clip.h"
#include "project/clip_file.h"
#include "project/clip_image.h"
#include "project/folder.h"
#include "project/project.h"
#include "project/project_data.h"
#include "project/sequence.h"
#include "ui/clip_position_settings.h"
#include "ui/jump_to_sequence_menu.h"
#include "ui/move_to_bin_menu.h"
#include "ui/project_window.h"
#include "ui/text_entry_dialogs.h"

namespace {

// Shown by CmNewBin and CmNewFolder, which both test the limit before they ask for a name.
constexpr const char* kLimitMessage =
    "There are currently too many Bins and Folders for you to add any more to your project.";

struct Ratio {
  const char* label;
  int num, den;
};
// An entry's position is its command's offset: AddAspectRatioMenuItems adds it to 2052 or 2061,
// and Command subtracts the same base to find the pair again. The nine entries fill 2052 to 2060
// exactly, so a tenth would run into the first crop command at 2061.
constexpr Ratio kRatios[] = {{"None", 0, 0},      {"1:1", 1, 1},        {"4:3", 4, 3},
                             {"16:9", 16, 9},     {"16:10", 16, 10},    {"2.21:1", 221, 100},
                             {"2.35:1", 235, 100}, {"2.39:1", 239, 100}, {"5:4", 5, 4}};

// Both ratios reduced; 0:0 only equals itself.
bool SameRatio(int n1, int d1, int n2, int d2) {
  // Cross-multiplying cannot judge a zero: 0:0 against 16:9 would compare 0 with 0 and pass as
  // equal.
  if (n1 == 0 || d1 == 0 || n2 == 0 || d2 == 0) return n1 == n2 && d1 == d2;
  // Compares without dividing, so nothing is rounded: 1920:1080 against 16:9 gives 1920 * 9 =
  // 17280 and 16 * 1080 = 17280. The wider type keeps large sizes from overflowing.
  return static_cast<long long>(n1) * d2 == static_cast<long long>(n2) * d1;
}

// Takes spaces, but not tabs, off both ends and leaves inner ones alone. Text of nothing but
// spaces comes back empty, which the naming loops refuse as blank.
std::string Trimmed(const char* text) {
  std::string s = text;
  const size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Accepts the result of a lookup unchecked: null and clips that are neither image nor video give
// null. The type test is what makes the cast below valid.
const QMClipImage* Picture(const QMClip* clip) {
  if (clip == nullptr || (clip->GetType() != kQMClipImage && clip->GetType() != kQMClipVideo)) return nullptr;
  return static_cast<const QMClipImage*>(clip);
}

bool IsStereo(const QMClipImage& picture) { return picture.stereoFormat >= 2 && picture.stereoFormat <= 7; }

// Command answers the two entries with message 1055 and a pair of flags, one per direction. For
// several clips the caller passes false twice, so neither entry is ticked.
std::unique_ptr<LPopupMenu> FlipMenu(bool horizontal, bool vertical) {
  auto menu = std::make_unique<LPopupMenu>();
  menu->AppendMenuItem(2070, "Horizontal");
  menu->AppendMenuItem(2071, "Vertical");
  menu->CheckMenuItem(2070, horizontal);
  menu->CheckMenuItem(2071, vertical);
  return menu;
}

std::unique_ptr<LPopupMenu> RotateMenu() {
  auto menu = std::make_unique<LPopupMenu>();
  menu->AppendMenuItem(2049, "Rotate Left");
  menu->AppendMenuItem(2050, "Rotate Right");
  return menu;
}

// With mark false no entry is ticked; the menu for several clips uses that when their ratios
// differ.
std::unique_ptr<LPopupMenu> RatioMenu(bool mark, LAspectRatio ratio, bool crop) {
  auto menu = std::make_unique<LPopupMenu>();
  QMProjectWindow::AddAspectRatioMenuItems(*menu, mark, ratio.num, ratio.den, crop);
  return menu;
}

}  // namespace

// Ticks the entry whose ratio equals the given one after reduction. For 1920:1080 without crop
// that is index 3, command 2055. A ratio outside the table ticks nothing, and 0:0 ticks "None".
void QMProjectWindow::AddAspectRatioMenuItems(LPopupMenu& menu, bool mark, int numerator, int denominator, bool crop) {
  const int first = crop ? 2061 : 2052;
  for (int i = 0; i < 9; ++i) {
    menu.AppendMenuItem(first + i, kRatios[i].label);
    if (mark && SameRatio(kRatios[i].num, kRatios[i].den, numerator, denominator)) menu.CheckMenuItem(first + i, true);
  }
}

// ---- What the user is asked ----

bool QMProjectWindow::AskText(char* text, const char* title, const char* okText, const char* prompt) {
  // The buffer works both ways: it holds the proposed text on entry and the typed text on return.
  // The callers here pass 260 bytes.
  return QMTextEdit(text, title, GetOwnerWindow(), okText, prompt, "addrename");
}

void QMProjectWindow::Inform(const char* message, const char* caption) {
  LAlert::DisplayOkInfo(GetDockableParentHandle(), message, caption);
}

int QMProjectWindow::AskNameInUse(const char* message, const char* caption, const char* suggestion) {
  LAlertWithButtonText alert(GetDockableParentHandle(), message, caption);
  alert.SetDefaultText(suggestion);
  alert.SetCancelText("Cancel");
  alert.SetOtherText("Choose Another Name");
  return alert._Run();
}

void QMProjectWindow::ShowMenu(LPopupMenu& menu, const LPoint* leftAlignedAt) {
  if (leftAlignedAt != nullptr)
    DisplayPopupMenuAtPointLeftAlign(menu, *leftAlignedAt);
  else
    DisplayPopupMenu(menu);
}

void QMProjectWindow::Reveal(const char* path) { LRevealInFinder(path); }

// ---- Dispatch ----

void QMProjectWindow::Command(int id, int) {
  // Converted to the base class before it becomes a number. With several base classes that part of
  // the object can lie at another address than this, and the receiver sees only the number.
  const intptr_t focus = reinterpret_cast<intptr_t>(static_cast<QMFocusWindowBase*>(this));
  // The ranges are handled before the switch. Command 2055, for example, is index 3 and sends 16
  // and 9. The timer ids in the header use some of the same numbers but are a separate set,
  // handled by EvTimer.
  if (id >= 2052 && id <= 2060) {
    Send(1053, kRatios[id - 2052].num, kRatios[id - 2052].den);
    return;
  }
  if (id >= 2061 && id <= 2069) {
    Send(1054, kRatios[id - 2061].num, kRatios[id - 2061].den);
    return;
  }
  if (id >= 2073 && id <= 2076) {
    CmAddSelectedToSequence(id);
    return;
  }
  if (id >= 12000 && id <= 12750) {
    Send(1023, id);
    return;
  }
  if (id >= 13000 && id <= 13999) {
    // The item goes along only when it is the whole selection; otherwise the host gets 0.
    Send(1025, id, GetSelectedCount() == 1 ? GetSelectedItem() : 0);
    return;
  }
  switch (id) {
    case 2000: CmShowListRightClickMenu(); break;
    case 2001: CmRename(GetSelectedItem()); break;
    case 2002: CmDoubleClickList(); break;
    case 2003: CmToggleFolderOpen(); break;
    case 2004: Send(1000); break;
    case 2005: case kNewFolder: CmNewFolder(); break;
    case 2006: case kPlace: CmAddSelectedToSequence(0); break;
    case 2007: case 2046: Send(9000, focus); break;
    case 2008: case kDelete: CmDeleteSelected(); break;
    case 2009: Send(1036); break;
    case 2010: Send(1037); break;
    case 2011: Send(1038); break;
    case 2012: case 2014: CmEditEffects(false); break;
    case 2013: CmEditEffects(true); break;
    case 2015:
      // The selection change is handled later, from the timer. While selectionNotifications_ is
      // off it is dropped, not kept for afterwards.
      if (selectionNotifications_) TimerSet(kTmSelChange, 25);
      break;
    case 2016: Send(1002); break;
    case 2017: CmUnlinkSelected(); break;
    case 2018: Send(1003); break;
    case 2019: Send(1004); break;
    case 2020: Send(1005); break;
    case 2021:
      if (uint32_t item = GetSelectedItem()) Send(1020, item);
      break;
    case 2022: CmBrowseToSelected(); break;
    case 2031: Send(1032); break;
    case 2032: Send(1001); break;
    case 2033:
      // The tab bar's commands carry no tab, so this one and the next two read it from the pointer
      // the bar keeps for that event, which may be null.
      if (tabs_.pSelectedTab != nullptr) EvTabBarTabSelected(*tabs_.pSelectedTab);
      break;
    case 2034:
      if (tabs_.pTabLastCloseRequested != nullptr) {
        Send(9000, focus);
        CmDeleteBin(tabs_.pTabLastCloseRequested->dataTag);
      }
      break;
    case 2035:
      if (tabs_.pTabLastRightClicked != nullptr) EvTabBarTabRightClicked(*tabs_.pTabLastRightClicked);
      break;
    // The bin stored by EvTabBarTabRightClicked, which need not be the selected one.
    case 2036: CmRename(rightClickedBin_); break;
    case 2037: CmDeleteBin(rightClickedBin_); break;
    case 2038: CmNewBin(); break;
    case 2040: Send(1027, GetSelectedItem()); break;
    case 2041: Send(1028, GetSelectedItem()); break;
    case 2042: Send(1029, GetSelectedItem()); break;
    case 2043:
      // Folds or unfolds the row the list reports. Unlike a rename or a deletion, this changes the
      // folder without sending an undo step (90) first.
      if (QMFolder* folder = project_.GetFolder(LVGetItemData(kDetails, LVHierarchicalGetFolderOpenedOrClosed(kDetails)))) {
        folder->open = !folder->open;
        UiClipsChangeApply();
      }
      break;
    case 2044: Send(1041); break;
    case 2045: Send(1042, GetSelectedItem()); break;
    case 2047: Send(1043); break;
    case 2049: Send(1051, -90); break;
    case 2050: Send(1051, 90); break;
    case 2051: Send(1052); break;
    case 2070: Send(1055, 1, 0); break;
    case 2071: Send(1055, 0, 1); break;
    case 2072: CmShowAddToSequencePopup(); break;
    case kViewSwitch: SetThumbStyle(!thumbStyle_); break;
    case kGoBack: CmGoBack(); break;
    case kDock:
      if (IsDocked()) UnDock(); else Dock();
      break;
    default: break;
  }
}

// ---- Tabs ----

void QMProjectWindow::EvTabBarTabSelected(const LTab& tab) {
  Send(9000, reinterpret_cast<intptr_t>(static_cast<QMFocusWindowBase*>(this)));
  // Tag 0 marks the "+" tab. Its command is posted rather than called, so the name question opens
  // after this handler has returned and not inside it.
  if (tab.dataTag == 0) {
    PostCommand(2038);
    return;
  }
  SetCurrentBin(tab.dataTag);
  UiClipsChangeApply();
  Send(1030);
  Send(1034);
}

void QMProjectWindow::EvTabBarTabRightClicked(const LTab& tab) {
  Send(9000, reinterpret_cast<intptr_t>(static_cast<QMFocusWindowBase*>(this)));
  // Kept before the menu opens, because Rename and Delete come back as plain commands that do not
  // say which tab was meant.
  rightClickedBin_ = tab.dataTag;
  const QMFolder* bin = project_.GetFolder(tab.dataTag);
  if (bin == nullptr || bin->type != 0) return;
  LPopupMenu menu;
  menu.AppendMenuItem(2036, "Rename");
  menu.AppendMenuItem(2037, "Delete", project_.GetCurrentData()->bins.GetCount() > 1);
  ShowMenu(menu, nullptr);
}

// ---- Names ----

bool QMProjectWindow::IsFolderNameUniqueSibling(const char* name, uint32_t parent) const {
  // An empty name counts as taken, so it is never accepted. Names clash without regard to letter
  // case, but only under the same parent: "Music" and "music" cannot share a bin, while two bins
  // may each have a "Music" folder.
  if (name == nullptr || name[0] == 0) return false;
  for (const QMFolder& folder : project_.GetCurrentData()->bins) {
    if (folder.parent == parent && strcasecmp(folder.GetName(), name) == 0) return false;
  }
  return true;
}

// Asks until a name is accepted or the user cancels. The result is written only when true is
// returned, and the caller's buffer must hold 260 bytes. Parent 0 means a top-level bin and
// selects the bin wording; a null or empty old name means something new is being named.
bool QMProjectWindow::GetUniqueBinName(char* name, const char* oldName, uint32_t parent) {
  const bool bin = parent == 0;
  const char* caption = bin ? "Invalid Bin Name" : "Invalid Folder Name";
  char text[260];
  if (oldName == nullptr || oldName[0] == 0) {
    // Proposes the lowest free number: with "New bin 1" and "New bin 3" present it offers "New bin
    // 2". The loop ends because the siblings are finite in number.
    for (int i = 1;; ++i) {
      snprintf(text, sizeof text, bin ? "New bin %i" : "New folder %i", i);
      if (IsFolderNameUniqueSibling(text, parent)) break;
    }
  } else {
    snprintf(text, sizeof text, "%s", oldName);
  }
  const bool isNew = oldName == nullptr || oldName[0] == 0;
  for (;;) {
    if (!AskText(text, bin ? "Bin Name" : "Folder Name", isNew ? "Add" : "Rename", bin ? "Bin name:" : "Folder name:"))
      return false;
    const std::string entered = Trimmed(text);
    if (entered.empty()) {
      Inform(bin ? "Bin name can not be blank." : "Folder name can not be blank.", caption);
      continue;
    }
    // When renaming, the old name is accepted even with other capitals. The sibling test alone
    // would find the folder itself and refuse to turn "music" into "Music".
    if ((!isNew && strcasecmp(entered.c_str(), oldName) == 0) || IsFolderNameUniqueSibling(entered.c_str(), parent)) {
      snprintf(name, 260, "%s", entered.c_str());
      return true;
    }
    // Room for 259 characters, the brackets and a number of up to ten digits. Counting starts at
    // 2, so a taken "Music" suggests "Music (2)", and "Music (3)" if that is taken as well.
    char suggestion[300];
    for (int i = 2;; ++i) {
      snprintf(suggestion, sizeof suggestion, "%.259s (%i)", entered.c_str(), i);
      if (IsFolderNameUniqueSibling(suggestion, parent)) break;
    }
    const int answer =
        AskNameInUse("That name is already in use. Which name would you like to use instead?", caption, suggestion);
    if (answer == LAlert::kResultDefault) {
      snprintf(name, 260, "%s", suggestion);
      return true;
    }
    if (answer == LAlert::kResultCancel) return false;
    // The user wants another name: the trimmed entry goes back into the field as the starting
    // point for the next round.
    snprintf(text, sizeof text, "%s", entered.c_str());
  }
}

// Takes the handle of a clip or a folder, trying clips first; a handle that is neither ends it.
// All questions come before the undo step, so cancelling leaves the project and its undo history
// as they were. Clip names need not be unique, only not blank, whereas folder names go through
// GetUniqueBinName.
void QMProjectWindow::CmRename(uint32_t handle) {
  Send(9000, reinterpret_cast<intptr_t>(static_cast<QMFocusWindowBase*>(this)));
  char name[260] = {};
  QMClip* clip = project_.GetProjectClip(handle);
  QMFolder* folder = clip == nullptr ? project_.GetFolder(handle) : nullptr;
  if (clip != nullptr) {
    snprintf(name, sizeof name, "%s", clip->GetName());
    for (;;) {
      if (!AskText(name, "Rename Clip", "Rename", "Enter a new clip name:")) return;
      const std::string entered = Trimmed(name);
      snprintf(name, sizeof name, "%s", entered.c_str());
      if (!entered.empty()) break;
      Inform("New clip name can not be blank", "Invalid Clip Name");
    }
  } else if (folder != nullptr) {
    // A copy, so the old name stays fixed while the questions are open.
    const std::string old = folder->GetName();
    if (!GetUniqueBinName(name, old.c_str(), folder->parent)) return;
  } else {
    return;
  }
  Send(90, reinterpret_cast<intptr_t>("Rename Bin"));
  // The undo step made new objects of the snapshot: look again.
  clip = project_.GetProjectClip(handle);
  folder = clip == nullptr ? project_.GetFolder(handle) : nullptr;
  // Noted now, so the clip need not be read again after the refresh and the message that follow.
  const bool sequence = clip != nullptr && clip->GetType() == kQMClipSequence;
  if (clip != nullptr) {
    clip->SetName(name);
    // Linked clips keep a common name, so the partner is renamed in the same undo step.
    if (QMClip* linked = project_.GetProjectClip(clip->GetLinkedClip())) linked->SetName(name);
  } else if (folder != nullptr) {
    folder->SetName(name);
  }
  UiClipsChangeApply();
  Send(1021, handle);
  if (sequence) Send(1018);
}

// ---- Bins and folders ----

void QMProjectWindow::CmNewBin() {
  Send(9000, reinterpret_cast<intptr_t>(static_cast<QMFocusWindowBase*>(this)));
  if (project_.IsFoldersLimitReached()) {
    Inform(kLimitMessage, "Add New Bin");
    // Clicking "+" has already selected that tab. When no bin is made, the tab of the bin still
    // shown is selected again, here and after a cancelled question.
    tabs_.SelectTabWithDataTag(CurrentBin());
    return;
  }
  char name[260] = {};
  if (!GetUniqueBinName(name, "", 0)) {
    tabs_.SelectTabWithDataTag(CurrentBin());
    UiClipsChangeApply();
    return;
  }
  // Sent once the name is settled and before the project changes, so a cancelled question adds no
  // undo step.
  Send(90, reinterpret_cast<intptr_t>("Create New Bin"));
  project_.AddFolder(name, 0);
  UiClipsChangeApply();
  Send(1034);
}

// The parent is the bin of the selected tab, not a folder that happens to be open in the thumbnail
// view, so new folders always land directly under a bin.
void QMProjectWindow::CmNewFolder() {
  Send(9000, reinterpret_cast<intptr_t>(static_cast<QMFocusWindowBase*>(this)));
  if (project_.IsFoldersLimitReached()) {
    Inform(kLimitMessage, "Add New Folder");
    return;
  }
  const int selected = tabs_.GetSelectedTabIndex();
  LTab* tab = selected >= 0 ? tabs_.GetTabAtIndex(selected) : nullptr;
  const uint32_t parent = tab != nullptr ? tab->dataTag : 0;
  char name[260] = {};
  if (!GetUniqueBinName(name, "", parent)) return;
  Send(90, reinterpret_cast<intptr_t>("Create New Folder"));
  project_.AddFolder(name, parent);
  UiClipsChangeApply();
}

// Refuses a bin that still has clips. Otherwise it deletes the sub-folders, then the bin, then the
// tab, and moves to a neighbouring tab only if the deleted one was selected.
void QMProjectWindow::CmDeleteBin(uint32_t handle) {
  Send(9000, reinterpret_cast<intptr_t>(static_cast<QMFocusWindowBase*>(this)));
  if (!project_.IsFolderEmpty(handle)) {
    Inform("This bin still has clips in it. Move them somewhere else or remove them first.", "Bin Not Empty");
    return;
  }
  Send(90, reinterpret_cast<intptr_t>("Delete Bin"));
  // Looked up after the undo step, which replaces the project's objects, as in CmRename.
  const QMFolder* bin = project_.GetFolder(handle);
  if (bin == nullptr || bin->type != 0) return;
  LTab* tab = tabs_.GetTabWithDataTag(handle);
  // Selection and position are read while the tab still exists; once RemoveTab has run the pointer
  // can no longer be looked for in the bar.
  const bool wasSelected = tab != nullptr && tab == tabs_.pSelectedTab;
  int index = 0;
  for (int i = 0; i < tabs_.GetTabCount(); ++i) {
    if (tabs_.GetTabAtIndex(i) == tab) index = i;
  }
  // Its empty sub-folders go with it.
  QMHandleList inside;
  // Handles are collected first and deleted in a second loop, because deleting changes the list
  // being walked.
  for (const QMFolder& folder : project_.GetCurrentData()->bins) {
    if (folder.parent == handle) inside.AddHandle(folder.handle);
  }
  for (const QMHandle& node : inside) project_.DeleteFolder(node.handle);
  project_.DeleteFolder(handle);
  if (tab != nullptr) tabs_.RemoveTab(tab);
  if (wasSelected) {
    // Takes the tab to the left, or the one that moved into place 0 when the first was deleted:
    // removing index 2 selects index 1. If only "+" is left there, nothing is selected.
    LTab* next = tabs_.GetTabAtIndex(index > 0 ? index - 1 : 0);
    if (next != nullptr && next->dataTag != 0) {
      tabs_.SelectTab(next);
      SetCurrentBin(next->dataTag);
    }
    UiClipsChangeApply();
  }
}

// Returns true only when exactly one folder was selected and has been handled, which tells
// CmDoubleClickList to stop there.
bool QMProjectWindow::CmToggleFolderOpen() {
  if (GetSelectedCount() != 1) return false;
  QMFolder* folder = project_.GetFolder(GetSelectedItem());
  if (folder == nullptr) return false;
  // The two views open folders differently. Thumbnails enter the folder, remembered per bin in
  // openFolders_, so each bin has its own open folder; the details list unfolds it in place
  // through the folder's own flag.
  if (thumbStyle_)
    openFolders_.SetValue(CurrentBin(), folder->handle);
  else
    folder->open = !folder->open;
  UiClipsChangeApply();
  return true;
}

void QMProjectWindow::CmDoubleClickList() {
  Send(9000, reinterpret_cast<intptr_t>(static_cast<QMFocusWindowBase*>(this)));
  // A folder has used up the double click. Otherwise a single selected clip is passed to the host,
  // and a larger selection does nothing.
  if (CmToggleFolderOpen()) return;
  if (GetSelectedCount() == 1) Send(1050, GetSelectedItem());
}

void QMProjectWindow::CmGoBack() {
  SetText(kFolderName, "");
  ShowControl(kGoBack, false);
  // Forgets the open folder of the current bin only; other bins keep theirs.
  openFolders_.Delete(CurrentBin());
  UiClipsChangeApply();
}

// ---- Other commands ----

void QMProjectWindow::CmDeleteSelected() {
  if (GetSelectedCount() == 0) return;
  // Read before the host deletes, since the list changes during the send. Afterwards the same
  // index is selected again, which is now the following item, or the last one if the end was
  // removed: index 4 of five items becomes 3.
  const int index = thumbStyle_ ? ISLGetCurSel(kThumbs) : LVGetCurSel(kDetails);
  Send(1011);
  const int count = thumbStyle_ ? ISLGetCount(kThumbs) : LVGetCount(kDetails);
  // With nothing left there is nothing to select, and count - 1 would be -1.
  if (count == 0) return;
  const int select = index < count ? index : count - 1;
  if (thumbStyle_) {
    ISLSetCurSel(kThumbs, select);
    ISLEnsureVisible(kThumbs, select);
  } else {
    LVSetCurSel(kDetails, select);
    LVEnsureVisible(kDetails, select);
  }
}

// With linked set, the message still carries the selected clip's handle, not its partner's; the
// message number tells the two cases apart. Nothing is sent if the linked effects are asked for
// and there is no link.
void QMProjectWindow::CmEditEffects(bool linked) {
  if (GetSelectedCount() != 1) return;
  const QMClip* clip = project_.GetProjectClip(GetSelectedItem());
  if (clip == nullptr) return;
  if (linked && clip->GetLinkedClip() != 0)
    Send(1014, clip->handle);
  else if (!linked)
    Send(1013, clip->handle);
}

void QMProjectWindow::CmBrowseToSelected() {
  if (GetSelectedCount() != 1) return;
  const QMClip* clip = project_.GetProjectClip(GetSelectedItem());
  if (clip != nullptr && clip->IsClipFile()) Reveal(static_cast<const QMClipFile*>(clip)->GetFilePath());
}

void QMProjectWindow::CmUnlinkSelected() {
  if (GetSelectedCount() != 1) return;
  const uint32_t handle = GetSelectedItem();
  Send(90, reinterpret_cast<intptr_t>("Unlink Clip"));
  // Only the handle is held across the undo step; the clip and its partner are looked up
  // afterwards.
  QMClip* clip = project_.GetProjectClip(handle);
  QMClip* linked = clip != nullptr ? project_.GetProjectClip(clip->GetLinkedClip()) : nullptr;
  if (linked == nullptr) return;
  // Each clip stores the other's handle, so both must be cleared, or one would still name a
  // partner that no longer names it.
  clip->SetLinkedClip(0);
  linked->SetLinkedClip(0);
  ReloadThumbForClip(handle);
  UiClipsChangeApply();
  SelectClip(linked->handle, true);
}

void QMProjectWindow::SetThumbStyle(bool thumbnails) {
  Send(9000, reinterpret_cast<intptr_t>(static_cast<QMFocusWindowBase*>(this)));
  // The choice is stored before the refresh; thumbStyle_ itself is not assigned in this method.
  LUserSettingSet<int>("ProjectWindow", "ThumbnailStyle", thumbnails ? 1 : 0);
  UiClipsChangeApply();
  Send(1039);
  // The row index belonged to the view just left; -1 means no row.
  hoveredRow_ = -1;
}

// ---- Placing on the sequence ----

void QMProjectWindow::CmAddSelectedToSequence(int command) {
  bool storyboard = false;
  // The host answers through the address during the send. If it writes nothing, the value stays
  // false.
  Send(4045, reinterpret_cast<intptr_t>(&storyboard));
  Send(9000, reinterpret_cast<intptr_t>(static_cast<QMFocusWindowBase*>(this)));
  int placement;
  // Turns menu commands into placement codes: 0 start, 1 cursor, 2 end, 3 overlay at the cursor.
  // The command numbers do not follow that order, so they cannot be computed from one another.
  switch (command) {
    case 2073: placement = 0; break;
    case 2076: placement = 1; break;
    case 2074: placement = 2; break;
    case 2075: placement = 3; break;
    default:
      placement = QMClipPositionDlg::GetAddClipPosition();
      // Reached from the button or the plain menu entry, with the saved choice. The storyboard
      // offers no overlay, so a saved 3 or 4 becomes 1 there and 3 otherwise.
      if (placement == 3 || placement == 4) placement = storyboard ? 1 : 3;
      break;
  }
  Send(1008, placement);
}

void QMProjectWindow::CmShowAddToSequencePopup() {
  bool storyboard = false;
  Send(4045, reinterpret_cast<intptr_t>(&storyboard));
  LPopupMenu menu;
  menu.AppendMenuItem(2073, "Place on Sequence at Start");
  menu.AppendMenuItem(2076, "Place on Sequence at Cursor");
  menu.AppendMenuItem(2074, "Place on Sequence at End");
  if (!storyboard) menu.AppendMenuItem(2075, "Overlay on Sequence at Cursor");
  const int saved = QMClipPositionDlg::GetAddClipPosition();
  // Indexed by the saved placement code, so its order must match the codes in
  // CmAddSelectedToSequence: a saved 1 ticks 2076. A value above 3, or overlay in the storyboard,
  // ticks nothing.
  const int marked[] = {2073, 2076, 2074, 2075};
  if (saved >= 0 && saved <= 3 && !(saved == 3 && storyboard)) menu.CheckMenuItem(marked[saved], true);
  int x = 0, y = 0, width = 0, height = 0;
  GetControlPositionPixels(kPlace, x, y);
  (void)width;
  (void)height;
  // Opens 30 pixels below the top of the button, in line with its left edge.
  const LPoint corner(x, y + 30);
  ShowMenu(menu, &corner);
}

// ---- The right-click menu ----

void QMProjectWindow::CmShowListRightClickMenu() {
  Send(9000, reinterpret_cast<intptr_t>(static_cast<QMFocusWindowBase*>(this)));
  const uint32_t current = GetSelectedItem();
  const int count = GetSelectedCount();
  QMHandleList selected;
  GetSelectedItems(selected, true);
  constexpr uint32_t kCmd = LKey::kCommand, kAlt = LKey::kOption, kForwardDelete = 0x75u << 24, kF2 = 0x78u << 24;
  // Commands 2013 and 2014 can share a key because no menu built here has both: the first is for a
  // video with linked audio, the second for a sound clip. The count given to the menu must follow
  // the table's length.
  static const LKeyToCommandMap kPopupKeys[] = {
      {kCmd | 'X', 2009}, {kCmd | 'C', 2010}, {kCmd | kForwardDelete, 2008}, {kCmd | 'V', 2011},
      {kF2, 2001},        {kAlt | 'V', 2012}, {kAlt | 'A', 2013},            {kAlt | 'A', 2014},
  };
  LPopupMenu menu(kPopupKeys, 8);
  // With nothing selected the menu only offers things to add and ends here; the rest of the method
  // can rely on a selection.
  if (count == 0) {
    menu.AppendMenuItemWithShortcutText(2004, "Add Files...", "Ctrl+E");
    menu.AppendMenuItemWithShortcutText(2032, "Add 3D File...", "Ctrl+Shift+E");
    menu.AppendMenuItemWithShortcutText(2016, "Add Text...", "Ctrl+T");
    menu.AppendMenuItemWithShortcutText(2018, "Add Blank Clip...", "Ctrl+K");
    menu.AppendMenuItem(2020, "Add Audio From CD...");
    menu.AppendMenuItem(2019, "Add Audio From Orvane Sound Effect Library...");
    menu.AppendMenuItem(2047, "Add Images From Orvane Clipart Library...");
    menu.AppendMenuItem(2044, "Add Images as Video...");
    menu.AppendSeparator();
    menu.AppendMenuItem(2005, "New Folder...", IsNewFolderEnabled());
    bool paste = false;
    // The 0 says no folder is the target; further down the same question is asked with the
    // selected folder's handle.
    Send(1035, reinterpret_cast<intptr_t>(&paste), 0);
    if (paste) {
      menu.AppendSeparator();
      menu.AppendMenuItem(2011, "Paste Clip(s)");
    }
    ShowMenu(menu, nullptr);
    return;
  }
  menu.AppendMenuItemWithShortcutText(2006, "Place on Sequence...", "Ctrl+Shift+P");
  selectionNotifications_ = true;
  // Run directly instead of waiting for its timer, so the state of the tool row's button, copied
  // on the next line, is up to date.
  TmEnableControls();
  if (!IsControlEnabled(kPlace)) menu.EnableMenuItem(2006, false);
  const QMFolder* folder = count == 1 ? project_.GetFolder(current) : nullptr;
  const QMClip* clip = count == 1 && folder == nullptr ? project_.GetProjectClip(current) : nullptr;
  if (count == 1) {
    if (folder == nullptr && clip == nullptr) return;
    const bool busy = clip != nullptr && clip->GetProcessingState() == 1;
    if (folder != nullptr) {
      // For a folder its content decides, overriding the state copied from the button.
      menu.EnableMenuItem(2006, !project_.IsFolderEmpty(folder->handle));
    } else {
      const int type = clip->GetType();
      if (clip->IsClipFile() || type == kQMClipSequence) menu.AppendSeparator();
      if (type == kQMClipVideo && clip->GetLinkedClip() != 0) {
        menu.AppendMenuItem(2017, "Unlink Audio", !busy);
        menu.AppendSeparator();
        menu.AppendMenuItem(2031, "Save Audio Clip as New File", !busy);
      } else if (type == kQMClipSound) {
        menu.AppendMenuItem(2031, "Save Audio Clip as New File", !busy);
      } else if (type == kQMClipSequence) {
        const auto& sequence = static_cast<const QMSequence&>(*clip);
        menu.AppendMenuItem(2031, "Save Sequence Audio as New File",
                            !busy && sequence.GetTrackCount(kQMTrackAudio) > 0 && !sequence.IsEmpty());
      }
      if (clip->IsClipFile()) {
        menu.AppendMenuItem(2045, "Change File...");
        menu.AppendMenuItem(2022, "Open File Location");
      }
    }
    menu.AppendSeparator();
  } else {
    // The first picture with stereo format 0 sets the reference, and each later one is compared
    // with it. Display ratios of 16:9, 16:9 and 4:3 clear sameDisplay, so that submenu has no
    // tick. Sounds, sequences and other formats are passed over, and without any such picture the
    // submenus are left out.
    const QMClipImage* first = nullptr;
    bool sameDisplay = true, sameCrop = true;
    for (const QMHandle& node : selected) {
      const QMClipImage* picture = Picture(project_.GetProjectClip(node.handle));
      if (picture == nullptr || IsStereo(*picture) || picture->stereoFormat != 0) continue;
      if (first == nullptr) {
        first = picture;
        continue;
      }
      sameDisplay &= picture->GetStretchAspectRatio() == first->GetStretchAspectRatio();
      sameCrop &= picture->GetCropAspectRatio() == first->GetCropAspectRatio();
    }
    if (first != nullptr) {
      menu.AppendSubMenu(FlipMenu(false, false), "Flip");
      menu.AppendSubMenu(RotateMenu(), "Rotate Clips");
      menu.AppendSubMenu(RatioMenu(sameDisplay, first->GetStretchAspectRatio(), false), "Aspect Ratio");
      menu.AppendSubMenu(RatioMenu(sameCrop, first->GetCropAspectRatio(), true), "Crop Clips");
      menu.AppendSeparator();
    }
  }
  menu.AppendMenuItem(2009, "Cut");
  menu.AppendMenuItem(2010, "Copy");
  if (folder != nullptr) {
    bool paste = false;
    Send(1035, reinterpret_cast<intptr_t>(&paste), folder->handle);
    menu.AppendMenuItem(2011, "Paste", paste);
  }
  menu.AppendSeparator();
  menu.AppendMenuItem(2008, "Delete");
  if (count == 1) menu.AppendMenuItem(2001, "Rename");
  // Only clips that are ready can be moved, so this second list leaves out those the first one
  // included.
  QMHandleList ready;
  GetSelectedItems(ready, false);
  auto moveMenu = std::make_unique<LPopupMenu>();
  // The submenu is handed over only if it was filled; otherwise moveMenu still owns it and frees
  // it on return.
  if (QMGetMoveToBinPopup(*moveMenu, project_, ready)) {
    menu.AppendSeparator();
    menu.AppendSubMenu(std::move(moveMenu), "Move to Bin");
  }
  if (clip != nullptr) {
    auto jumpMenu = std::make_unique<LPopupMenu>();
    if (QMGetJumpToSequencePopup(*jumpMenu, project_, clip->handle)) {
      menu.AppendSeparator();
      menu.AppendSubMenu(std::move(jumpMenu), "Jump to Clip in Sequence");
    }
    const int type = clip->GetType();
    const bool busy = clip->GetProcessingState() == 1;
    menu.AppendSeparator();
    if (type == kQMClipVideo && clip->GetLinkedClip() != 0) {
      menu.AppendMenuItem(2012, "Video Effects...", !busy);
      menu.AppendMenuItem(2013, "Audio Effects...", !busy);
    } else if (type == kQMClipSound) {
      menu.AppendMenuItem(2014, "Effects...", !busy);
    } else {
      menu.AppendMenuItem(2012, "Effects...", !busy);
    }
    // Greys out the effects of an empty sequence and of a video with a duration below 1.
    if ((type == kQMClipSequence && clip->GetDuration(false) == 0) || (type == kQMClipVideo && clip->GetDuration(true) < 1))
      menu.EnableMenuItem(2012, false);
    menu.AppendSeparator();
    menu.AppendMenuItem(2040, "Change Clip Speed...", type != kQMClipSequence && !busy);
    if (type != kQMClipSequence) {
      menu.AppendMenuItem(2051, "Reverse Clip");
      // A negative speed is how a clip stores that it plays backwards.
      menu.CheckMenuItem(2051, clip->GetEffectChain().speed < 0);
    }
    const QMClipImage* picture = Picture(clip);
    const bool flips = picture != nullptr && picture->stereoFormat == 0;
    if (flips) {
      menu.AppendSubMenu(FlipMenu(picture->flippedHorizontally, picture->flippedVertically), "Flip");
      menu.AppendSubMenu(RotateMenu(), "Rotate Clip");
      menu.AppendSubMenu(RatioMenu(true, picture->GetStretchAspectRatio(), false), "Aspect Ratio");
      menu.AppendSubMenu(RatioMenu(true, picture->GetCropAspectRatio(), true), "Crop Clip");
    }
    if (type == kQMClipSound && !busy) {
      menu.AppendMenuItem(2042, "Change Audio Volume...");
      menu.AppendSeparator();
    } else if (flips) {
      menu.AppendSeparator();
    }
    menu.AppendMenuItemWithShortcutText(2021, "Properties...", "Ctrl+I");
  }
  ShowMenu(menu, nullptr);
}

// ---- Drops ----

bool QMProjectWindow::DoesFolderTakeSelection(uint32_t handle) {
  const QMFolder* bin = project_.GetFolder(handle);
  if (bin == nullptr) return false;
  // A bin of type 0 takes everything. Any other takes the selection only if all its ready clips
  // have the bin's type, so one sound among images is enough to refuse an image bin. Items not
  // found as clips are skipped.
  if (bin->type == 0) return true;
  QMHandleList items;
  GetSelectedItems(items, false);
  for (const QMHandle& node : items) {
    const QMClip* clip = project_.GetClip(node.handle);
    if (clip == nullptr) continue;
    int type = clip->GetType();
    // Blank and text clips count as images here.
    if (type == kQMClipBlank || type == kQMClipText) type = kQMClipImage;
    if (type != bin->type) return false;
  }
  return true;
}

// The return value tells whether the point is on the tab bar, and folder tells which bin takes the
// drop. On the bar but over no accepting tab, the result is true with folder 0, so GetDropFolder
// stops there instead of searching the list.
bool QMProjectWindow::GetDropFolderFromTabBar(int x, int y, uint32_t& folder) {
  int left = 0, top = 0;
  GetControlPositionPixels(kTabBar, left, top);
  int width = 0, height = 0;
  GetClientSize(width, height);
  // The bar counts as 26 pixels high. Right and bottom edges are outside.
  if (x < left || y < top || y >= top + 26 || x >= left + width) return false;
  folder = 0;
  LTab* tab = tabs_.MapPointToTab(x - left, y - top);
  if (tab != nullptr && tab->dataTag != 0 && DoesFolderTakeSelection(tab->dataTag)) folder = tab->dataTag;
  return true;
}

uint32_t QMProjectWindow::GetDropFolder(int x, int y) {
  uint32_t folder = 0;
  if (GetDropFolderFromTabBar(x, y, folder)) return folder;
  const LPoint point(x, y);
  uint32_t item = 0;
  if (thumbStyle_) {
    LImageSelectionList* list = ISLGetThisProperty(kThumbs);
    (void)list;
    for (int i = 0; i < ISLGetCount(kThumbs); ++i) {
      LRectangle bounds;
      ISLGetItemBounds(kThumbs, i, bounds);
      if (x >= bounds.left && x < bounds.right && y >= bounds.top && y < bounds.bottom) item = ISLGetItemData(kThumbs, i);
    }
  } else {
    const int row = LVHitTest(kDetails, point);
    // The hit test counts rows from 1 and gives 0 for none, while items count from 0: row 3 reads
    // item 2.
    item = row > 0 ? LVGetItemData(kDetails, row - 1) : 0;
  }
  // A clip under the point is no target, so its handle becomes 0.
  return project_.GetFolder(item) != nullptr ? item : 0;
}

// Keeps the answer in dropAllowed_ as well. On the tab strip only a bin that takes the selection
// allows the drop, and it is highlighted unless already selected. Below the strip any drop is
// allowed and the highlight is cleared, since the drop handlers choose the target there.
bool QMProjectWindow::OnDragOver(int x, int y) {
  LTab* tab = y < 26 ? tabs_.MapPointToTab(x, y) : nullptr;
  if (y < 26) {
    dropAllowed_ = tab != nullptr && tab->dataTag != 0 && DoesFolderTakeSelection(tab->dataTag);
    tabs_.SetHighlightedTab(dropAllowed_ && tab != tabs_.pSelectedTab ? tab : nullptr);
  } else {
    tabs_.SetHighlightedTab(nullptr);
    dropAllowed_ = true;
  }
  return dropAllowed_;
}

void QMProjectWindow::EvDropFiles(LDroppedFileData& data) {
  // Found before the host handles the files, because doing so may change which item lies under the
  // point.
  const uint32_t folder = GetDropFolder(data.x, data.y);
  Send(1010, reinterpret_cast<intptr_t>(&data), folder);
  if (folder != 0) MoveClipsToFolder(folder);
}

void QMProjectWindow::EvDropImageSelectionListElement(LDroppedImageSelectionListElement element) {
  if (element.drag == nullptr) return;
  if (const uint32_t folder = GetDropFolder(element.drag->x, element.drag->y)) MoveClipsToFolder(folder);
}

// Unlike the thumbnail view, a drop on no folder is not ignored: it goes to the selected tab's
// bin, which is how a clip is dragged out of a sub-folder. The target is opened before the move,
// so the refresh shows the moved rows.
void QMProjectWindow::EvDropListViewElement(LDroppedListViewElement& element) {
  uint32_t folder = element.drag != nullptr ? GetDropFolder(element.drag->x, element.drag->y) : 0;
  if (folder == 0) {
    const int index = tabs_.GetSelectedTabIndex();
    LTab* tab = index >= 0 ? tabs_.GetTabAtIndex(index) : nullptr;
    folder = tab != nullptr ? tab->dataTag : 0;
  }
  QMFolder* target = project_.GetFolder(folder);
  if (target == nullptr) return;
  target->open = true;
  MoveClipsToFolder(folder);
}

void QMProjectWindow::MoveClipsToFolder(uint32_t folder) {
  bool moved = false;
  // The host makes the move and reports through the address whether anything changed; without a
  // change the views are not refreshed.
  Send(1024, folder, reinterpret_cast<intptr_t>(&moved));
  if (moved) UiClipsChangeApply();
}
