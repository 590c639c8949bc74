/*
 * Runs the start dialog: four large buttons, a check box for showing it again and, when the
 * settings hold recent projects, a list of them. Open looks for such entries first, since that
 * decides the window's size and which controls InitDialog creates and DestroyDialog takes down.
 * Buttons, list events and menu items meet in Command, which stores a choice and closes the
 * dialog; Open then returns that choice. List rows carry the number of their settings slot, and
 * removing an entry must keep rows and slots in step.
 */
#include "ui/welcome_dialog.h"

#include <cstdio>

#include "llib/gui/list_view.h"
#include "llib/gui/paint_surface.h"
#include "llib/gui/popup_menu.h"
#include "llib/gui/window_codes.h"
#include "llib/sys/settings_store.h"
#include "llib/sys/user_setting_values.h"
#include "llib/unix/file.h"

namespace {

constexpr const char* kRecentSection = "RecentFileList";
// Slots are numbered from 0, so the keys run from File0 to File9.
constexpr int kEntries = 10;
constexpr int kMargin = 16;
constexpr int kGap = 10;

// The entry with a null title ends the table.
const LVColDynamicGlobal kColumns[] = {{"Recent Projects", 20, 0, true}, {nullptr, 0, 0, false}};

// Gives an empty string both for a key that was never written and for one that was blanked, so
// callers treat the two alike.
std::string RecentEntry(int index) {
  char key[16];
  snprintf(key, sizeof key, "File%d", index);
  LFilePathBuffer path;
  if (!LUserSettingGetText(kRecentSection, key, "", path, sizeof path))
    return "";
  return path;
}

// An empty path blanks the slot; the key itself is not deleted.
void SetRecentEntry(int index, const std::string& path) {
  char key[16];
  snprintf(key, sizeof key, "File%d", index);
  LUserSettingSetString(kRecentSection, key, path.c_str());
}

// The file's name without its folder and extension.
std::string ShownName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  // A dot in first place is part of the name, so ".draft" stays whole, while "/a/clip.v2.ext"
  // becomes "clip.v2".
  if (dot != std::string::npos && dot > 0)
    name.erase(dot);
  return name;
}

}  // namespace

int QMWelcomeDlg::Open(LWindow& parent) {
  hasRecent_ = false;
  // Stops at the first slot in use; a blank slot before it does not matter.
  for (int i = 0; i < kEntries && !hasRecent_; ++i)
    hasRecent_ = !RecentEntry(i).empty();
  if (hasRecent_)
    OpenBlankNonResizable(parent, 370, 200);
  else
    OpenBlankNonResizable(parent, 200, 210);
  return choice_;
}

// The size of 10 by 10 is a placeholder, as InitDialog moves the buttons to their places once they
// exist.
void QMWelcomeDlg::AddMenuButton(int id, const char* caption, const char* description, int icon) {
  AddCoolButtonIconText(id, caption, false, 0, 0, 10, 10);
  SetButtonImageIcon(id, icon);
  CoolButtonContainerAdd(id);
  CoolButtonInit(id);
  // No description line on this system: it becomes the button's tip.
  if (ControlRef button = FindControlHandle(id))
    button->SetHelpTag(description);
}

void QMWelcomeDlg::InitDialog() {
  SetAppIcon("1");
  SetCaption("Welcome to Qumara");
  CoolButtonContainerInit(*this);
  PaintBackgroundInit(*this);

  int width = 0, height = 0;
  GetClientSize(width, height);
  const int footerTop = height - kFooterHeight;
  // 62 is two margins of 16 and three gaps of 10, which leaves the height of the four buttons.
  const int buttonHeight = (height - kFooterHeight - 62) / 4;
  // 42 is two margins and one gap. The rest is cut in three, one part for the buttons and two for
  // the list: a width of 342 gives 100 and 200.
  const int buttonWidth = hasRecent_ ? (width - 42) / 3 : width - 32;

  AddCheckBox(kShowAtStart, "Show this dialog when Qumara starts", kMargin, footerTop + 16, 280, 20);
  SetCheck(kShowAtStart, LUserSettingGet<bool>("Settings", "ShowWelcomeDialog", true));
  // The footer buttons are placed from the right edge inwards, so Skip moves left when Open is
  // there.
  int right = width - kMargin;
  if (hasRecent_) {
    AddButton(kOpen, "Open", false, right - 90, footerTop + 12, 90, 28);
    EnableControl(kOpen, false);
    right -= 90 + 8;
  }
  AddButton(kSkip, "Skip", false, right - 90, footerTop + 12, 90, 28);

  AddMenuButton(kNewProjectButton, "New Project", "Create a new project", 551);
  AddMenuButton(kOpenProjectButton, "Open Project", "Open an existing project from disk", 552);
  AddMenuButton(kTutorialsButton, "Video Tutorials", "View helpful video tutorials online", 553);
  AddMenuButton(kGuideButton, "Getting Started Guide", "Open the getting started guide", 554);
  // Relies on the four button ids being consecutive and in this order.
  for (int i = 0; i < 4; ++i)
    MoveControlPixels(kNewProjectButton + i, kMargin, kMargin + i * (buttonHeight + kGap), buttonWidth, buttonHeight);

  if (hasRecent_) {
    const int listX = kMargin + buttonWidth + kGap;
    AddList(kRecentList, listX, kMargin, 2 * buttonWidth, height - kFooterHeight - 32,
            LListFlags{false, false, false, false, true});
    LVInit(kRecentList, kColumns, nullptr);
    HandleControlEvent(kLTagListDoubleClick, kRecentList, kListDoubleClick);
    HandleControlEvent(kLTagListClick, kRecentList, kListClick);
    HandleControlEvent(kLTagListRightClick, kRecentList, kListRightClick);
    HandleControlEvent(kLTagListSelectionChanged, kRecentList, kListSelectionChanged);
    // Blank slots get no row, so row and slot can differ: with File0 blank and File1 set, row 0
    // carries 1. Code that goes from a row to a setting must use the item data.
    for (int i = 0; i < kEntries; ++i) {
      const std::string path = RecentEntry(i);
      if (path.empty())
        continue;
      const int row = LVAddString(kRecentList, ShownName(path).c_str());
      LVSetItemData(kRecentList, row, uint32_t(i));
    }
    LVHoverInit(*this, kRecentList);
  }
  CenterToParent();
  EnableControls();
}

void QMWelcomeDlg::DestroyDialog() {
  // hasRecent_ stays true even after the list has been emptied, so the list that was created is
  // still taken down.
  if (hasRecent_) {
    LVHoverDestroy();
    LVDestroy(kRecentList);
  }
  PaintBackgroundDestroy(*this);
}

void QMWelcomeDlg::Choose(int32_t choice) {
  choice_ = choice;
  Close(kLCommandOk);
}

// Reads the path through the row's slot number, because the row shows just the bare name. The Open
// Project button makes the same choice but leaves fileToOpen_ alone.
void QMWelcomeDlg::OpenSelected() {
  const int row = LVGetCurSel(kRecentList);
  if (row < 0)
    return;
  fileToOpen_ = RecentEntry(int(LVGetItemData(kRecentList, row)));
  Choose(kOpenProject);
}

void QMWelcomeDlg::Command(int command, int notification) {
  (void)notification;
  switch (command) {
    // Stored at each click on the box, so the setting holds however the dialog is closed.
    case kShowAtStart: LUserSettingSet<bool>("Settings", "ShowWelcomeDialog", GetCheck(kShowAtStart)); return;
    case kSkip: Close(kLCommandOk); return;
    case kNewProjectButton: Choose(kNewProject); return;
    case kOpenProjectButton: Choose(kOpenProject); return;
    case kTutorialsButton: Choose(kVideoTutorials); return;
    case kGuideButton: Choose(kGettingStarted); return;
    case kOpen:
    case kListDoubleClick: OpenSelected(); return;
    case kListRightClick: {
      LPopupMenu menu;
      // Remove needs a selected row; Remove all does not.
      if (LVGetCurSel(kRecentList) >= 0)
        menu.AppendMenuItem(kRemove, "Remove");
      menu.AppendMenuItem(kRemoveAll, "Remove all");
      DisplayPopupMenu(menu);
      return;
    }
    case kRemove: {
      const int row = LVGetCurSel(kRecentList);
      if (row >= 0)
        RemoveRecentFile(row);
      return;
    }
    case kRemoveAll: RemoveRecentFiles(); return;
    case kListClick:
    case kListSelectionChanged: EnableControls(); return;
    default: return;
  }
}

void QMWelcomeDlg::RemoveRecentFile(int row) {
  // The entries below the removed one move up, as the recent-files menu numbers them.
  const int first = int(LVGetItemData(kRecentList, row));
  for (int i = first; i < kEntries - 1; ++i)
    SetRecentEntry(i, RecentEntry(i + 1));
  // Without this the last path would stand in both of the last two slots.
  SetRecentEntry(kEntries - 1, "");
  LVDeleteItem(kRecentList, row);
  // Rows are in slot order, so those from here on held higher slots, and their entries have just
  // moved down by one. With A, B, C in slots 0 to 2, removing B puts C in slot 1, and its row must
  // change from 2 to 1.
  for (int r = row; r < LVGetCount(kRecentList); ++r)
    LVSetItemData(kRecentList, r, LVGetItemData(kRecentList, r) - 1);
  EnableControls();
}

void QMWelcomeDlg::RemoveRecentFiles() {
  for (int i = 0; i < kEntries; ++i)
    SetRecentEntry(i, "");
  LVClear(kRecentList);
  EnableControls();
}

void QMWelcomeDlg::CmHelp() { DisplayHelpPage("welcome"); }

void QMWelcomeDlg::EnableControls() {
  // The Open button exists only together with the list.
  if (hasRecent_)
    EnableControl(kOpen, LVGetCurSel(kRecentList) >= 0);
}

void QMWelcomeDlg::PaintBackground(LPaintContext& ctx) {
  int width = 0, height = 0;
  GetClientSize(width, height);
  LPaintSurface::FillRect(ctx, LGuiColorRef(255, 255, 255), 0, 0, width, height - kFooterHeight);
  LPaintSurface::FillRect(ctx, LGuiColor::GetSysControlBackgroundColor(), 0, height - kFooterHeight, width,
                          kFooterHeight);
  // Drawn last, over the top pixel row of the footer.
  LPaintSurface::FillRect(ctx, LGuiColorRef(160, 160, 160), 0, height - kFooterHeight, width, 1);
}

void QMWelcomeDlg::EvLVMouseHoverRow(int position, int column, LPoint& global) {
  (void)column, (void)global;
  if (position == hoveredRow_)
    return;
  // Stored before the range check, so a move to no row is remembered too and coming back to the
  // old row counts as a change.
  hoveredRow_ = position;
  if (position < 0 || position >= LVGetCount(kRecentList))
    return;
  const std::string path = RecentEntry(int(LVGetItemData(kRecentList, position)));
  if (path.empty())
    return;
  // The list shows bare names, so the tip gives the full path.
  listTip_ = path;
  if (ControlRef list = FindControlHandle(kRecentList))
    list->SetHelpTag(listTip_.c_str());
}

void QMWelcomeDlg::EvLVMouseHoverExit() {
  if (hoveredRow_ < 0)
    return;
  // Forgetting the row lets the tip be set again when the pointer returns to it.
  hoveredRow_ = -1;
  listTip_.clear();
  if (ControlRef list = FindControlHandle(kRecentList))
    list->SetHelpTag("");
}
