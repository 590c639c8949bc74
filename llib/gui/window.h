// LWindow: the base of every window, dialog and embedded panel. One object per window over
// the stand-in's window (or, for an embedded window, over a pane inside another window):
// virtual operations for its life (initialise, OK, Cancel, Help, commands, show, hide,
// activate, close), controls addressed by integer ids, commands, event hooks and
// inter-window messages, and the window's geometry. Main thread only, but for PostCommand
// and PostInterWinMessage, which any thread may call.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "llib/gen/gui_color.h"
#include "llib/gen/small_map.h"
#include "llib/gen/string_long.h"
#include "llib/gen/string_short.h"
#include "llib/gui/control_flags.h"
#include "llib/gui/gui_color.h"
#include "llib/gui/gui_geometry.h"
#include "llib/gui/menu_host.h"
#include "llib/gui/window_codes.h"
#include "platform/ui/event_target.h"
#include "platform/ui/power_events.h"
#include "platform/ui/view.h"
#include "platform/ui/window.h"

class LGuiIcon;
class LGuiJPG;
class LMacBubbleTip;
struct LKeyToCommandMap;
class LMenuEventQueueClearer;
class LModeless;
class LPopupMenu;
template <class T>
class LdB;
namespace platform::ui {
class Menu;
}

using WindowRef = platform::ui::Window*;
using ControlRef = platform::ui::View*;

// The window's tool tip record; the tool operations take it but keep nothing in it.
class LToolTip {};
struct LVColDynamicGlobal;
struct LRectangle;
class LGuiImage;
class LImageSelectionList;
struct LImageSelectionListFlags;
// One entry of an image table: a caption and an icon resource; a table ends with a null
// caption and icon 0.
struct ISLImages {
  const char* caption;
  int icon;
};
// One item of a batch added to an image selection list: the index of its picture among
// the batch's pictures (-1: none), which items may share.
struct ISLBatchItem {
  std::string caption;
  int picture = -1;
  uint32_t data = 0;
};
template <typename T> struct LPointTemplate;
using LPoint = LPointTemplate<int>;

// Options of a new list: sortable header, unused, first column plain, editable text,
// single selection.
struct LListFlags {
  bool sortableHeader = false;
  bool unused = false;
  bool plainFirstColumn = false;
  bool editable = false;
  bool singleSelection = false;
};
// Options of a new tree: 0x8 labels edited in place, 0x10 sorted.
using LTreeFlags = unsigned;
// A control id and its tip, for AddTools.
struct ToolListItem {
  int id;
  const char* text;
};

class LWindow : public LMenuHost {
public:
  LWindow();
  LWindow(const LWindow&) = delete;
  LWindow& operator=(const LWindow&) = delete;
  // A window still up when its object goes is disposed of, without calling DestroyDialog.
  virtual ~LWindow();

  // The life of a top-level window after it was created: initialises it, shows it and runs
  // the application-modal loop until Close; then destroys it. True when closed with OK.
  virtual bool _Run();
  virtual void InitDialog() {}
  virtual void DestroyDialog() {}
  // OK and Cancel answer whether the window may close.
  virtual bool CmOk() { return true; }
  virtual bool CmCancel() { return true; }
  virtual void CmHelp();
  // The one place where a window enables and disables its controls.
  virtual void EnableControls() {}
  virtual void Command(int /*command*/, int /*notification*/) {}
  virtual void EvShow() {}
  virtual void EvHide() {}
  virtual void EvActivate() {}
  virtual void EvDeactivate() {}
  virtual void InitCommon() {}
  // Records the result (true for OK) and ends the modal loop; a floating window only
  // records it.
  virtual void Close(int code);
  virtual void Close();
  virtual bool IsWindowEnabled();
  virtual bool IsWindowVisible();
  virtual void ShowWindow(bool show);
  virtual void RedrawWindow();
  // The window's title, cut to size - 1 bytes.
  virtual void GetCaption(char* buffer, int size);
  virtual void SetAppIcon(const char* /*name*/) {}
  // The area free for content: x 0 and y below the toolbar.
  virtual void _LayoutBase(int& x, int& y, int& width, int& height);
  virtual void GetWindowPosition(int& x, int& y);
  virtual void GetWindowSize(int& width, int& height);
  virtual void GetClientSize(int& width, int& height);
  // The frame at (x, y) around content width by height, kept on screen.
  virtual void MoveWindowPixels(int x, int y, int width, int height);
  virtual void EvAppActivate() {}
  virtual void EvAppDeactivate() {}

  // ---- Creation (true on success) ----
  bool CreateCarbonWindow(int width, int height, platform::ui::WindowClass windowClass, uint32_t attributes, int brush);
  bool CreateResizableModelessWindow(int width, int height);
  bool CreateUtilityWindow(int width, int height);
  // The modal kinds only show a window that already exists, and answer false.
  bool CreateModalWindow(int width, int height, uint32_t attributes);
  bool CreateNonResizableModalWindow(int width, int height);
  bool CreateResizableModalWindow(int width, int height);
  // Sheets are not used: these make application-modal windows of the same size.
  bool CreateSheetWindow(int width, int height, uint32_t attributes);
  bool CreateNonResizableSheetWindow(int width, int height);
  // The window named windowName in the interface file "resources/ui/<file>.xml", with its
  // controls, placed as the file says; false when either is missing or the file is damaged.
  bool CreateFromNIB(const char* file, const char* windowName);
  // A pane with the id inside host, parked out of sight until laid out.
  bool CreateEmbeddedWindow(LWindow& host, int id);
  void DestroyEmbeddedWindow();
  bool SetRootControlHandleFromHwndDlg();

  void SetThisProperty(LWindow* object);
  // The window this one was opened over ('Pare'), and an explicit parent object ('Papt').
  void SetParentHandle(WindowRef parent);
  void SetParent(LWindow* parent);
  WindowRef GetParentHandle();
  LWindow* GetParent();
  // The window object of a window or of the control's nearest enclosing window object.
  static LWindow* GetThisProperty(WindowRef window);
  static LWindow* GetControlParent(ControlRef control);
  // Sends the relayout event to the window (resizable dialogs lay themselves out on it).
  static void SendRelayoutMessage(WindowRef window);
  void DestroyCommon();

  // ---- Modality ----
  void SetModal();
  void SetModeless();
  void SetFloating(bool floating);
  bool IsModal() const { return modal_; }
  bool IsWindowFloating();
  bool IsWindowAlwaysOnTop();
  void SetWindowAlwaysOnTop(bool onTop);

  // ---- Visibility and state ----
  void EnableWindow(bool enable);
  bool IsWindowValid();
  bool IsWindowMinimized();
  static bool IsWindowMinimized(WindowRef window);
  bool IsWindowMaximized();
  static bool IsWindowMaximized(WindowRef window);
  void SizeWindowMaximize();
  void SizeWindowMinimize();
  static void RedrawWindow(WindowRef window);
  bool CanHostASheet();
  static void _SetWindowTop(WindowRef window);
  static void SetFocus(WindowRef window);
  void SetFocus(int id);
  void SetFocusOnFirstControl();
  static void _SetFocus(ControlRef control);
  ControlRef GetFocus();
  void OnClosing();

  // ---- Caption ----
  void SetCaption(const char* text);
  static void SetCaption(WindowRef window, const char* text);
  static void GetCaption(WindowRef window, char* buffer, int size);
  void InitCaption();

  void DisplayHelpPage(const char* page);
  // OK alerts over this window (note, caution, stop); the error's headline is "Qumara".
  void PopupBoxInfo(const char* text, const char* headline);
  void PopupBoxWarning(const char* text, const char* headline);
  void PopupBoxError(const char* text);

  // ---- Commands and messages ----
  // Top-level: as a command event through the full command handling; embedded: Command.
  void SendCommand(int command);
  // Any thread: queues the command for the window; false when there is no main queue.
  bool PostCommand(int command);
  // Command (command, 0) with the current-command bookkeeping, nothing else.
  void RunCommand(int command);
  void SendParentCommand(int command);
  bool PostParentCommand(int command);
  // Delivered at once to the window's message handler; true when one took it.
  bool SendInterWinMessage(int id, intptr_t value1, intptr_t value2);
  // Any thread: delivered later as a sent message would be; dropped when the window object
  // is gone by then. False when there is no main queue.
  bool PostInterWinMessage(int id, intptr_t value1, intptr_t value2);
  static bool SendInterWinMessage(WindowRef window, int id, intptr_t value1, intptr_t value2);
  static bool PostInterWinMessage(WindowRef window, int id, intptr_t value1, intptr_t value2);
  bool SendParentInterWinMessage(int id, intptr_t value1, intptr_t value2);
  bool PostParentInterWinMessage(int id, intptr_t value1, intptr_t value2);
  // True while the message being handled was posted: its sender is not waiting, so an
  // answer written through its values would land in memory nobody owns any more.
  static bool IsHandlingPostedMessage();

  // ---- Event hooks ----
  void HandleAppEvent(uint32_t kind, uint32_t tag, int command);
  void HandleControlEvent(uint32_t tag, int id, int command);
  void HandleControlClick(int id, int command);
  void HandleControlFocusChange(int id, int command, bool onLoss);
  void SetFocusHasChangedToControl(ControlRef control);
  bool CheckAndHandleWindowEvent(uint32_t tag);
  bool CheckAndHandleAppEvent(uint32_t tag);
  static bool CheckAndHandleControlEvent(uint32_t tag, ControlRef control);

  // While a pop-up menu is shown, commands are recorded here instead of run.
  static bool bIsUsingPopupMenu;
  static int idPopupMenuItemSelected;
  // The menu a window's pop-up display shows now; null when none.
  static platform::ui::Menu* currentPopupMenu;
  // How many menus are open; key maps take no keys while any is.
  static unsigned uMenuRefCount;

  // ---- Pop-up menus (window_popup_menu.cpp) ----
  // At the mouse; the chosen item's command reaches this window's command handling.
  void DisplayPopupMenu(const LPopupMenu& menu);
  // The menu's left (right) edge at the point of the window's content.
  void DisplayPopupMenuAtPointLeftAlign(const LPopupMenu& menu, const LPoint& point);
  void DisplayPopupMenuAtPointRightAlign(const LPopupMenu& menu, const LPoint& point);
  // At the screen point (a little lower).
  void _DisplayPopupMenu(const LPopupMenu& menu, int x, int y);
  // Made on the first menu that opens over this window.
  LMenuEventQueueClearer& GetMenuEventQueueClearer();

  // ---- The standard buttons of dialogs (window_button_row.cpp) ----
  // Help bottom left, OK bottom right and Cancel to its left, in the area.
  void LayoutOkCancelHelp(int x, int y, int width, int height);
  // The same, and the extra button left of Cancel, at least 100 wide.
  void LayoutOkCancelHelpSpecial(int extraId, int x, int y, int width, int height);

  // ---- Controls: lookup, geometry, text and redraw ----
  static ControlRef FindControlHandle(ControlRef root, int id);
  ControlRef FindControlHandle(int id) { return FindControlHandle(root_, id); }
  bool IsControlValid(int id);
  ControlRef _GetContainingControlHandle(int id);
  uint32_t GetControlKind(int id);
  void RemoveControl(int id);
  static void _SetControlID(ControlRef control, int id);
  void EnableControl(int id, bool enable);
  static void EnableControl(ControlRef control, bool enable);
  void EnableControlRange(int first, int last, bool enable);
  void ShowControl(int id, bool show);
  void ShowControlRange(int first, int last, bool show);
  void HideControlRange(int first, int last, bool hide);
  void MoveControlPixels(int id, int x, int y, int width, int height);
  void _MoveControlPixels(ControlRef control, int x, int y, int width, int height);
  static void _MoveControlMac(ControlRef control, int x, int y, int width, int height);
  static void _MoveControlMac(ControlRef control, int x, int y);
  void SetControlSize(int id, int width, int height);
  void SetControlHeightPixels(int id, int height);
  void GetControlSize(int id, int& width, int& height);
  int GetControlWidthPixels(int id);
  int GetControlHeightPixels(int id);
  void GetControlRectPixels(int id, RECT& rect);
  void GetControlPixels(int id, int& x, int& y, int& width, int& height);
  static void _GetControlSizePixels(ControlRef control, int& width, int& height);
  void _GetControlPositionPixels(ControlRef control, int& x, int& y);
  void _GetControlPositionMac(ControlRef control, int& x, int& y);
  void _GetControlFramePixels(ControlRef control, int& x, int& y);
  void _GetControlFrameMac(ControlRef control, int& x, int& y);
  void _GetControlGeometryPixels(ControlRef control, int& x, int& y, int& width, int& height);
  void GetControlAbsoluteScreenPositionPixels(int id, int& x, int& y);
  static void GetControlAbsoluteScreenPositionPixels(ControlRef control, int& x, int& y);
  void ScreenToClient(WindowRef window, LPoint* point);
  void RelocateEmbeddedControlsStartingWithChildrenOfRoot() {}
  static void RelocateEmbeddedControlsRecursive(ControlRef control, int x, int y);
  void RelocateEmbeddedControlSingle(ControlRef control, ControlRef reference, int x, int y);
  static void _GetControlText(ControlRef control, char* buffer, int size);
  int GetInt(int id);
  static void _RedrawControl(ControlRef control);
  static void _RedrawControlAndSubViewsSlow(ControlRef control);

  // The next parking position across: the placement counter raised by 510.
  int NextPlacementX();

  // ---- Control creation, ids and notifications (window_control_creation.cpp) ----
  // The id a control answers to: -1 for none, also for the number 1.
  static int _GetControlID(ControlRef control);
  // The control with the id when it is of the kind; null otherwise (family operations).
  ControlRef _FindControlOfKind(int id, uint32_t kind);
  // A new control of the kind at (x, y) in window pixels, put in the window by the rule that
  // keeps everything but radio buttons out of radio groups; then given the id.
  ControlRef _CreateControl(uint32_t kind, int id, int x, int y, int width, int height);
  // The same for radio buttons: into the radio group that holds the rectangle, or with a
  // group id into that group box's radio group.
  ControlRef _CreateRadioControl(uint32_t kind, int id, int x, int y, int width, int height, int groupId);
  // A user pane that other controls may be put into, and the panes that painted controls,
  // level editors, level displays and the status bar bind to; the forms without a position
  // are parked out of sight for a later layout.
  ControlRef AddUserPane(int id, int x, int y, int width, int height);
  ControlRef AddPaintControl(int id);
  ControlRef AddPaintControl(int id, int x, int y, int width, int height);
  ControlRef AddDBEdit(int id, int x, int y, int width, bool flag);
  ControlRef AddDBEdit(int id);
  ControlRef AddDBDisplay(int id, int x, int y, int width, int height);
  ControlRef AddDBDisplay(int id);
  void HandleDBEditChange(int id, int command);
  // The level editor of a pane made by AddDBEdit; without one, setting does nothing and the
  // level reads 0.
  void DBEditInit(int id);
  void SetDBEditRange(int id, const LdB<signed char>& minimum, const LdB<signed char>& maximum);
  void SetDBEdit(int id, const LdB<signed char>& level);
  LdB<signed char> GetDBEdit(int id);
  ControlRef AddStatusBar();
  // A scroll view without an id whose bars show only while its content does not fit.
  ControlRef AddScrollView(bool horizontalBar, bool verticalBar, int x, int y, int width,
                           int height);
  // A group box (titled " " when the text is empty) with an invisible radio group over it.
  ControlRef AddGroup(int id, const char* text, const LGroupBoxFlags& flags, int x, int y, int width, int height);
  ControlRef AddGroup(int id, const char* text, int x, int y, int width, int height);
  ControlRef AddGroup(int id, const char* text);
  ControlRef AddRadioButtonGroup(int id, const char* text, int x, int y, int width, int height);
  // A zero-size group without an id that bounds the radio buttons after it, then a radio
  // button parked out of sight.
  ControlRef AddRadioButtonGroup(int id, const char* text);
  ControlRef AddInvisibleRadioGroup(int id, int x, int y, int width, int height);
  void MoveInputUpDownPixels(int id, int x, int y, int width, int height = 28);
  void MoveDateTimePickerPixels(int id, int x, int y, int width, int height);
  static bool IsControlScrollView(ControlRef control);
  // A large button with the note below its title; a click posts its id as a command.
  ControlRef AddCommandLink(int id, const char* text, const char* note);
  // 0 by 0 for a control that is no command link.
  void MeasureCommandLinkButtonSizePixels(int id, int& width, int& height);
  // After a live change of a track bar, scroll bar or up-down control: the queued window
  // events are dispatched unless the control says not to ('SBcl' 0).
  static void _ClearEventsAfterLiveChange(ControlRef control);

  // Text sizes in pixels: 0 for an empty text; 8 (width) and 17 (height) when it cannot be
  // measured.
  static int MeasureStaticTextWidthPixelsForThemeFont(int font, const char* text);
  static int MeasureStaticTextHeightPixelsForThemeFont(int font, const char* text, int width);
  static int MeasureStaticTextWidthPixels(const char* text);
  static int MeasureStaticTextHeightPixels(const char* text, int width);
  // The push-button font's width plus 21.
  static int MeasureButtonWidthPixels(const char* text);
  int MeasureButtonWidthPixels(int id);
  // At least 100.
  int MeasureOkButtonWidthPixels();
  int MeasureCancelButtonWidthPixels();
  int MeasureTextWidth(int id, const char* text);
  int MeasureTextHeight(int id, const char* text, int width);
  int MeasureTextWidth(int id);
  int MeasureTextHeight(int id, int width);
  int MeasureStaticTextWidthPixels(int id);
  int MeasureStaticTextHeightPixels(int id, int width);

  // ---- Buttons, check boxes, radio buttons, static texts, pictures, links (window_buttons.cpp) ----
  ControlRef AddButton(int id, const char* text, const LButtonFlags& flags, int x, int y, int width, int height);
  ControlRef AddButton(int id, const char* text, bool asBevel, int x, int y, int width, int height);
  ControlRef AddButton(int id, const char* text);
  ControlRef AddButton(int id, const LButtonFlags& flags);
  ControlRef AddButton(int id, const char* text, const LButtonFlags& flags);
  // A bevel button without the shared click handler.
  ControlRef AddCoolButton(int id, const char* text, const LButtonFlags& flags, int x, int y, int width, int height);
  ControlRef AddButtonIconText(int id, const char* text, bool vertical, int x, int y, int width, int height);
  ControlRef AddCoolButtonIconText(int id, const char* text, bool vertical, int x, int y, int width, int height);
  ControlRef AddCoolButtonIconText(int id, const char* text);
  ControlRef AddCoolButtonIconTextVertical(int id, const char* text);
  ControlRef AddCoolButtonIconOnly(int id, int x, int y);
  ControlRef AddCoolButtonIconOnly(int id);
  ControlRef AddCoolButtonIconOnlyDropDown(int id, int x, int y);
  ControlRef AddCoolButtonIconOnlyDropDown(int id);
  ControlRef AddCoolButtonIconTextDropDownVertical(int id, const char* text);
  ControlRef AddOkButton(int x, int y, int width);
  ControlRef AddOkButton(const char* text, int x, int y, int width);
  ControlRef AddOkButton(const char* text);
  ControlRef AddOkButton();
  ControlRef AddCustomOkButton(int id, const char* text, int x, int y, int width);
  ControlRef AddCancelButton(const char* text, int x, int y, int width);
  ControlRef AddCancelButton(int x, int y, int width);
  ControlRef AddCancelButton(const char* text);
  ControlRef AddCancelButton();
  // A null text gives "Restore Defaults".
  ControlRef AddSpecialButton(int id, const char* text, int x, int y, int width);
  ControlRef AddSpecialButton(int id, const char* text);
  ControlRef AddHelpButton(int x, int y);
  ControlRef AddHelpButton();
  // Help at (20, y), Cancel and OK ending at r - 96 and r + 18.
  void AddOkCancelHelp(int ignored, int y, int right);
  void AddOkCancelHelp();
  void AddOkCancelHelp(const char* okText);
  void AddOk();
  void AddOk(const char* text);
  void AddCancel();
  void AddCancel(const char* text);
  void AddOkCancel(const char* okText);
  void _SetButtonStyleOk(int id);
  void _SetButtonStyleOk(ControlRef control);
  void _SetButtonStyleCancel(int id);
  void _SetButtonStyleCancel(ControlRef control);
  // The shared click handler of buttons, check boxes, radio buttons and icons.
  void ButtonInit(int id);
  void CheckBoxInit(int id);
  void RadioButtonInit(int id);
  void SetButtonText(int id, const char* text);
  void GetButtonText(int id, char* buffer, int size);
  void SetButtonCheck(int id, bool on);
  void SetCheck(int id, bool on);
  void SetRadioCheck(int id, bool on);
  // True only for a control whose value is exactly 1.
  bool GetButtonCheck(int id);
  bool GetCheck(int id);
  bool GetRadioCheck(int id);
  void SetRadioItem(int first, int last, int selected);
  ControlRef AddCheckBox(int id, const char* text, int x, int y, int width, int height);
  ControlRef AddCheckBox(int id, const char* text);
  ControlRef AddRadioButton(int id, const char* text, int x, int y, int width, int height, int groupId = 0);
  ControlRef AddRadioButton(int id, const char* text);

  ControlRef AddStatic(int id, const char* text, int x, int y, int width, int height = 18);
  ControlRef AddStatic(int id, const char* text, const LStaticFlags& flags, int x, int y, int width, int height = 18);
  ControlRef AddStatic(int id, const char* text);
  ControlRef AddStatic(int id, const char* text, const LStaticFlags& flags);
  ControlRef AddStatic(int id);
  ControlRef AddStatic(int id, const LStaticFlags& flags);
  ControlRef AddStaticBold(int id, const char* text, int x, int y, int width);
  ControlRef AddStaticSmall(int id, const char* text, int x, int y, int width);
  ControlRef AddStaticFrame(int id);
  ControlRef AddHLine(int id, int x, int y, int width);
  ControlRef AddHLine(int id);
  ControlRef AddVLine(int id, int x, int y, int height);
  ControlRef AddVLine(int id);
  // Nothing happens for a text that is not valid UTF-8.
  void SetStaticText(int id, const char* text);
  void GetStaticText(int id, char* buffer, int size);
  void SetStaticTextColor(int id, const LGuiColorRef& colour);
  void ChangeStaticTextColor(int id, const LGuiColorRef& colour) { SetStaticTextColor(id, colour); }
  void SetStaticTextSize(int id, int size);

  ControlRef AddIcon(int id, int x, int y, int width, int height);
  ControlRef AddIcon(int id, int icon, int x, int y, int width, int height);
  ControlRef AddIcon(int id, int icon);
  ControlRef AddBitmap(int id, int x, int y, int width, int height);
  // Nothing for a missing control or an empty icon.
  void _SetControlIcon(int id, const LGuiIcon& icon);
  // Sets the picture and, when that worked, sizes the control to it.
  void _SetPictureImage(int id, const LGuiJPG& picture);
  // The icon and picture resources by number.
  void SetImageIcon(int id, int number);
  void SetPictureImage(int id, int number);
  void SetButtonImageIcon(int id, int number) { SetImageIcon(id, number); }

  ControlRef AddHyperLinkWithStyle(int id, const char* text, const char* link, int align, int x, int y, int width,
                                   int height);
  ControlRef AddHyperLinkWithStyle(int id, const char* text, const char* link, int align, int x, int y, int width);
  ControlRef AddHyperLink(int id, const char* text, int x, int y, int width, int height = 16);
  ControlRef AddHyperLink(int id, const char* text, const char* link, int x, int y, int width);
  ControlRef AddHyperLink(int id, const char* text);
  void HLInit(int id, const char* link);
  void HLSetText(int id, const char* text);

  // ---- Text input and edit controls (window_edit.cpp, window_inline_edit.cpp) ----
  ControlRef AddInput(int id, const LInputFlags& flags, int x, int y, int width);
  ControlRef AddInput(int id, int x, int y, int width);
  ControlRef AddInput(int id, const LInputFlags& flags);
  // An input (id + 1) for numbers and little arrows (id) beside it.
  void AddInputUpDown(int id, const LInputFlags& flags, int x, int y, int width);
  void AddInputUpDown(int id, int x, int y, int width);
  void AddInputUpDown(int id, const LInputFlags& flags);
  ControlRef AddEdit(int id, const LEditFlags& flags, int x, int y, int width, int height);
  ControlRef AddEdit(int id, int x, int y, int width, int height);
  ControlRef AddEdit(int id);
  ControlRef AddEdit(int id, const LEditFlags& flags);
  ControlRef AddRichEdit(int id, const LEditFlags& flags);
  ControlRef AddEditReadOnly(int id, int x, int y, int width, int height);
  ControlRef AddEditReadOnly(int id);
  void _InputOrEditInit(int id, const LInputFlags& flags);
  void _InputOrEditInit(int id, const LEditFlags& flags);
  static bool IsControlEdit(ControlRef control);
  void GetText(int id, char* buffer, int size);
  void GetText(int id, LStringLongTemplate<char>& text);
  // Six times the text's UTF-16 units, at least its UTF-8 length.
  int GetTextLength(int id);
  // A single-line field whose text changes other than in case fires 'Edit'.
  void SetText(int id, const char* text);
  void SetText(int id, const LStringLongTemplate<char>& text);
  void EditTextClear(int id);
  // In UTF-16 units; (0, 0) without a field.
  void GetTextSelection(int id, int& start, int& end);
  void SetTextSelection(int id, int position);
  void SetTextSelection(int id, int start, int end);
  void SetTextSelectionAll(int id);
  void _InputOrEditGetTextSelected(ControlRef control, LStringLongTemplate<char>& text,
                                   LStringLongTemplate<char>& selected, int& start, int& end);
  bool IsTextReadOnly(int id);
  void SetTextReadOnly(int id, bool on);
  void EditSetLeftRightMarginsPixels(int id, int left, int right);
  // 0 left, 1 centred, 2 right; -1 without a field.
  int EditGetAlignmentX(int id);
  void EditSetAlignmentX(int id, int alignment);
  void TextCut(int id);
  void TextCopy(int id);
  void TextPaste(int id);
  void TextPromptSet(int id, const char* prompt);
  // A character filter: given the window and the text a field would hold, true accepts.
  using LEditFilter = bool (*)(LWindow* window, const char* text);
  void EnableEditControlFilter(int id, LEditFilter filter, bool on);
  // The longest text in bytes that typing may make ('Edml' fires when it would be more); 0
  // for no limit.
  void SetEditMaxLength(int id, int bytes);
  static bool _HandleEditNumbersOnly(LWindow* window, const char* text);
  static bool _HandleEditUpperCaseOnly(LWindow* window, const char* text);
  static bool _HandleEditLowerCaseOnly(LWindow* window, const char* text);
  void HandleEditTextSelectionChange(int id, int command);
  void HandleRichEditSelectionChange(int id, int command) { HandleEditTextSelectionChange(id, command); }
  bool IsEditControlFocus();
  bool IsRichEditControlFocus();
  void PopupControlDataInvalid(int id, const char* text, const char* title = nullptr);
  // The Cut, Copy and Paste menu of a field; true when it cut or pasted.
  bool _DisplayInputOrSimpleTextContextMenu(int id);
  void InlineEditInit(int id);
  void InlineEditDestroy(int id);
  void InlineEditOpen(int id);
  void InlineEditClose(int id);
  void HandleInlineEditAccept(int id, int command);
  void HandleInlineEditCancel(int id, int command);
  static bool bIsApplicationSettingFocus;

  // ---- Rich edit controls (window_rich_edit.cpp): text views made with the rich-text flag.
  // Offsets are UTF-16 units, a paragraph break one. The attributes of the selection count
  // when they are the same over all of it; an empty selection reads the character after the
  // caret. Every change fires 'Edit' and then 'tsch'; a read-only view takes changes too. ----
  // The RTF form of the text (empty when it cannot be made).
  void RichEditGetRTF(int id, LStringLongTemplate<char>& rtf);
  // An empty text clears the view; RTF that cannot be read whole leaves it as it was.
  void RichEditSetRTF(int id, const LStringLongTemplate<char>& rtf);
  void RichEditSetRTF(int id, const char* rtf);
  void RichEditSetBackgroundColor(int id, const LGuiColorRef& colour);
  // The lines the text takes in the view's width.
  int RichEditGetLineCount(int id);
  // The characters from character start to the line's end.
  int RichEditGetLineLength(int id, int start);
  void RichEditGetTextSelection(int id, int& start, int& end);
  // Clamped to the text; fires 'tsch'.
  void RichEditSetTextSelection(int id, int start, int end);
  void RichEditSetTextSelection(int id, int position);
  // A caret at the selection's end; fires 'tsch'.
  void RichEditDeselect(int id);
  int RichEditGetAlignmentX(int id) { return EditGetAlignmentX(id); }
  void RichEditSetAlignmentX(int id, int alignment) { EditSetAlignmentX(id, alignment); }
  static bool _RichEditIsReadOnly(ControlRef control);
  static void _RichEditSetReadOnly(ControlRef control, bool on);
  // Style 1 bold, 2 italic, 4 underline.
  static bool _RichEditGetSelectionStyle(ControlRef control, int style);
  static void _RichEditSetSelectionStyle(ControlRef control, int style, bool on);
  bool RichEditGetSelectionBold(int id);
  bool RichEditGetSelectionItalic(int id);
  bool RichEditGetSelectionUnderline(int id);
  void RichEditSetSelectionBold(int id, bool on);
  // Text in "Lucida Grande" turns "Helvetica" when made italic, and back.
  void RichEditSetSelectionItalic(int id, bool on);
  void RichEditSetSelectionUnderline(int id, bool on);
  // The family's name, cut to size - 1 bytes: empty when the selection has more than one.
  void RichEditGetSelectionFont(int id, char* buffer, int size);
  void RichEditGetSelectionFont(int id, char* buffer) { RichEditGetSelectionFont(id, buffer, 260); }
  // An empty name changes nothing.
  void RichEditSetSelectionFont(int id, const char* name);
  // White when the selection has more than one colour.
  LGuiColor RichEditGetSelectionFontColor(int id);
  void RichEditSetSelectionFontColor(int id, const LGuiColorRef& colour);
  // Whole points; 0 when the selection has more than one size.
  int RichEditGetSelectionFontSize(int id);
  // From 1 to 1,000 points; other sizes change nothing.
  void RichEditSetSelectionFontSize(int id, int points);

  // ---- Pull-down lists (window_pulldown.cpp) ----
  ControlRef AddPullDownList(int id, int x, int y, int width, int height);
  ControlRef AddPullDownList(int id);
  // A position counted without separators to a menu position (toMenu) or back.
  static int ShiftMenuIndex(ControlRef control, int index, bool toMenu);
  void PDLInit(int id);
  bool PDLIsInitCalled(int id);
  void PDLClear(int id);
  int PDLAddString(int id, const char* text);
  int PDLAddString(int id, const char* text, intptr_t data);
  void PDLFill(int id, const char* const* texts);
  void PDLAddSeparator(int id);
  void PDLDeleteItem(int id, int index);
  int PDLGetCount(int id);
  int PDLGetCurSel(int id);
  void PDLSetCurSel(int id, int index);
  void PDLSetCurSel(int id, const char* text);
  int PDLFindString(int id, const char* text);
  void PDLGetText(int id, int index, char* buffer);  // 260 bytes
  void PDLGetItemText(int id, int index, char* buffer) { PDLGetText(id, index, buffer); }
  void PDLGetText(int id, char* buffer);
  int PDLGetInt(int id);
  void PDLSetItemData(int id, int index, intptr_t data);
  intptr_t PDLGetItemData(int id, int index);
  int PDLFindItemData(int id, intptr_t data);
  bool PDLIsNumeric(int id);
  void PDLSetNumeric(int id);
  bool PDLIsDropped(int id);

  // ---- Combo boxes (window_combobox.cpp) ----
  ControlRef AddComboBox(int id, int x, int y, int width);
  void _CBInit(ControlRef control);
  void _CBDestroy(ControlRef control);
  int CBAddString(int id, const char* text);
  void CBFill(int id, const char* const* texts);
  void CBClear(int id);
  void CBSetText(int id, const char* text);
  void CBGetText(int id, char* buffer);  // 260 bytes
  void CBSetCurSel(int id, int index);
  int CBGetCurSel(int id);
  int CBFindString(int id, const char* text);
  void CBSetInt(int id, int number);
  int CBGetInt(int id);
  intptr_t CBGetItemData(int id, int index);
  bool CBIsNumeric(int id);
  void CBSetNumeric(int id);
  // The item-data map of a combo box ('CBmu'), made when create is set; null otherwise.
  static LMap<int, intptr_t>* _CBGetDataMap(ControlRef control, bool create);

  // ---- Track bars (window_trackbar.cpp) ----
  ControlRef AddHTrackBar(int id, const LTrackBarFlags& flags, int x, int y, int width, int minimum, int maximum);
  ControlRef AddHTrackBar(int id, const LTrackBarFlags& flags);
  ControlRef AddHTrackBar(int id);
  void TBInit(int id, int minimum, int maximum);
  void TBSetRange(int id, int minimum, int maximum);
  int TBGetPosition(int id);
  void TBSetPosition(int id, int position);
  static void _TBSetClearEventQueue(ControlRef control, bool on);
  void _HandleTBChange(int id, int command, bool reversed);
  void HandleHTBChange(int id, int command) { _HandleTBChange(id, command, false); }
  void HandleHTBEnd(int id, int command);
  static void _TBShowLiveToolTip(ControlRef control, bool setText);

  // ---- Scroll bars (window_scrollbar.cpp) ----
  ControlRef AddHScrollBar(int id, int x, int y, int width);
  ControlRef AddHScrollBar(int id);
  void SBInit(int id, int minimum, int maximum);
  void SBSetRange(int id, int minimum, int maximum);
  void SBSetThumb(int id, int thumb);
  int SBGetThumb(int id);
  void SBSetPosition(int id, int position);
  int SBGetPosition(int id);

  // ---- Up-down controls and the up-down button (window_updown.cpp) ----
  void UDInit(int id, int minimum, int maximum, int step);
  void UDSetInt(int id, int number);
  int UDGetInt(int id);
  void UDSetRange(int id, int minimum, int maximum);
  void UDGetRange(int id, int& minimum, int& maximum);
  void HandleUDChange(int id, int command);
  static void ApplyUDIncrement_(ControlRef control, int part);
  static bool _EditUpDownGetHandles(ControlRef input, ControlRef& arrows, int& inputId, int& arrowsId);
  void SetUpDownButton(int id, int upCommand, int downCommand);

  // ---- Tabs (window_tabs.cpp) ----
  void TABInit(int id);
  void TABInit(int id, const char* const* names);
  void _TABInsertTab(ControlRef control, const char* name, int position);
  void _TABRemoveTab(ControlRef control, int position);
  void TABInsertTab(int id, const char* name, int index);
  void TABRemoveTab(int id, int index);
  int TABGetCount(int id);
  int TABGetCurSel(int id);
  void TABSetCurSel(int id, int index);
  void HandleTABSelChange(int id, int command);
  static bool bIsChangingTabControl;

  // ---- Progress bars (window_progress.cpp) ----
  ControlRef AddProgressBar(int id, int x, int y, int width);
  ControlRef AddProgressBar(int id);
  void PBSetProgress(int id, double fraction);
  void PBSetProgressIndeterminateOn(int id);
  void PBSetProgressIndeterminateOff(int id);

  // ---- By-id forms and window utilities (window_utilities.cpp) ----
  void GetControlPositionPixels(int id, int& x, int& y);
  void RedrawControl(int id);
  bool IsControlEnabled(int id);
  bool IsControlVisible(int id);
  bool IsControlListView(int id);

  // ---- Lists (window_list_view.cpp): each operation does nothing without a list of that
  // id and answers its fallback ----
  class LVIterator {
  public:
    LVIterator(LWindow& window, int id);
    virtual ~LVIterator() = default;
    void Next() { ++index_; }
    void Previous() { --index_; }
    // A list, and a row at the index.
    bool IsValid() const;
    int GetIndex() const { return index_; }

  protected:
    class LListView* list_;
    int index_ = -1;
  };
  // Over the selected rows only; a loop that deletes them moves on with
  // LVDeleteItem (id, iterator).
  class LVSelectedIterator : public LVIterator {
  public:
    LVSelectedIterator(LWindow& window, int id);
    bool Next();
    bool NextAfterDelete();
  };
  ControlRef AddList(int id, int x, int y, int width, int height, const LListFlags& flags);
  void LVInit(int id, const LVColDynamicGlobal* columns, const char* settingsKey);
  void LVDestroy(int id);
  void LVDestroy(int id, const char* settingsKey);
  void LVMovePixels(int id, const LVColDynamicGlobal* columns, int x, int y, int width, int height,
                    const char* settingsKey);
  void LVMovePixels(int id, const LVColDynamicGlobal* columns, int x, int y, int width, int height);
  void LVAdjustColumns(int id, const LVColDynamicGlobal* columns);
  bool LVIsColumnHidden(int id, int column);
  void LVShowColumn(int id, int column, bool show);
  void LVClear(int id);
  int LVAddString(int id, const char* text);
  int LVAddString(int id, const char* text, int image, uint32_t data);
  // The further texts end with a null.
  int LVAddRow(int id, const char* text, ...);
  int LVAddStringHierarchical(int id, const char* text, const char* parentText, bool isFolder, int image,
                              int openImage, bool opened, uint32_t data);
  int LVAddStringHierarchical(int id, const char* text, int parentIndex, bool isFolder, int image, int openImage,
                              bool opened, uint32_t data);
  int LVInsertString(int id, int position, const char* text);
  int LVInsertString(int id, int position, const char* text, int image);
  int LVInsertString(int id, int position, const char* text, int image, uint32_t data);
  void LVSetString(int id, int row, const char* text);
  void LVSetColumnString(int id, int row, int column, const char* text);
  void LVGetColumnString(int id, int row, int column, std::string& text);
  // Cut at 259 bytes; the buffer holds 260.
  const char* LVGetColumnString(int id, int row, int column, char* buffer);
  int LVFindColumnString(int id, int column, const char* text);
  void LVSetImage(int id, int row, int image);
  void LVSetImages(int id, const int* icons);
  void LVSetItemData(int id, int row, uint32_t data);
  uint32_t LVGetItemData(int id, int row);
  int LVFindItemData(int id, uint32_t data);
  int LVGetCount(int id);
  int LVGetSelCount(int id);
  int LVGetCurSel(int id);
  int LVGetFirstSel(int id) { return LVGetCurSel(id); }
  void LVSetCurSel(int id, int row);
  void LVSetSel(int id, int row, bool on);
  void LVSelectAll(int id);
  void LVSelectNone(int id);
  void LVEnsureVisible(int id, int row);
  void LVDeleteItem(int id, int row);
  void LVDeleteItem(int id, LVSelectedIterator& iterator);
  void LVSetStyleCheck(int id);
  void LVSetCheck(int id, int row, bool on);
  bool LVGetCheck(int id, int row);
  int LVHitTest(int id, const LPoint& point);
  void LVGetItemBounds(int id, int row, LRectangle& bounds);
  void LVSuspendRedraw(int id);
  void LVResumeRedraw(int id);
  void LVSetBkWatermark(int id, int resource);
  void LVDisableBuiltInToolTip(int id);
  void LVSetStyleDefaultText(int id, const char* text);
  int LVHierarchicalGetFolderOpenedOrClosed(int id);

  // ---- Image selection lists (window_image_selection_list.cpp): each operation does
  // nothing without a list of that id and answers its fallback ----
  class ISLSelectedIterator {
  public:
    ISLSelectedIterator(LWindow& window, int id);
    void Next();
    bool IsValid() const;
    int GetIndex() const { return index_; }

  private:
    LImageSelectionList* list_;
    int index_ = -1;
  };
  ControlRef AddImageSelectionList(int id, int x, int y, int width, int height);
  ControlRef AddImageSelectionList(int id, int x, int y, int width, int height,
                                   const LImageSelectionListFlags& flags);
  static LImageSelectionList* ISLGetThisProperty(ControlRef control);
  LImageSelectionList* ISLGetThisProperty(int id);
  void ISLInit(int id, const ISLImages* images, int width, int height);
  void ISLDestroy(int id);
  int ISLGetCount(int id);
  int ISLGetSelCount(int id);
  int ISLGetCurSel(int id);
  // The buffer holds 260 bytes.
  void ISLGetCurSel(int id, char* buffer);
  void ISLSetCurSel(int id, int index);
  void ISLSetCurSel(int id, const char* caption);
  void ISLSelectAll(int id);
  void ISLEnsureVisible(int id, int index);
  int ISLFindItemData(int id, uint32_t data);
  uint32_t ISLGetItemData(int id, int index);
  int ISLAdd(int id, const char* caption, int image, uint32_t data, int group);
  int ISLAddWithBitmap(int id, const char* caption, const LGuiImage& picture, uint32_t data, int width,
                       int height, int group);
  // Items that share pictures, added in one go and laid out once; the index of the first.
  int ISLAddBatch(int id, const std::vector<LGuiImage>& pictures, const std::vector<ISLBatchItem>& items, int width,
                  int height, int group);
  void ISLSetImages(int id, const ISLImages* images, int width, int height);
  void ISLReplaceImage(int id, int index, const LGuiImage& picture);
  void ISLSetString(int id, int index, const char* caption);
  void ISLDeleteItem(int id, int index);
  void ISLClear(int id);
  void ISLAddGroup(int id, int group, const char* title);
  void ISLEnableGroups(int id);
  void ISLSetIconSpacing(int id, int horizontal, int vertical);
  // Moves the list and wraps its items to the new width (a plain move keeps the content's
  // old width, scrolled across).
  void ISLMovePixels(int id, int x, int y, int width, int height);
  void ISLGetItemBounds(int id, int index, LRectangle& bounds);
  void ISLSetBkWatermark(int id, int resource);
  void ISLSetStyleDefaultText(int id, const char* text);
  void ISLDisableBuiltInToolTip(int id);
  void ISLSuspendRedraw(int id);
  void ISLResumeRedraw(int id);
  void HandleISLSelChange(int id, int command);
  void HandleISLClick(int id, int command);
  void HandleISLDoubleClick(int id, int command);
  void HandleISLRightClick(int id, int command);

  // ---- Trees (window_tree_view.cpp) ----
  ControlRef AddTreeView(int id, int x, int y, int width, int height, LTreeFlags flags);
  void TVInit(int id);
  void TVSetImages(int id, const int* icons);
  int TVAddItem(int id, const char* text, int icon, uint32_t data, int reserved, int parent);
  int TVGetRoot(int id);
  int TVGetSel(int id);
  void TVSelectItem(int id, int item);
  int TVGetParent(int id, int item);
  int TVGetFirstChild(int id, int item);
  // Cut at 259 bytes; the buffer holds 260.
  void TVGetText(int id, int item, char* buffer);
  static void _SetControlText(ControlRef control, const char* text);
  static void _SetControlFontDefault(ControlRef control);
  // The frame (left, top, right, bottom) of the window.
  static void SetWindowRect(WindowRef window, const RECT& rect);
  // Dialog units are half pixels: the content becomes twice the size.
  void SizeDialog(int width, int height);

  // ---- Geometry, appearance and the stored window size ----
  static void GetClientRect(WindowRef window, RECT& rect);
  void GetClientSizeMinusToolbarMinusStatusBar(int& width, int& height);
  static int GetToolbarHeightPixels(WindowRef window);
  static int GetStatusbarHeightPixels(WindowRef window);
  int _MacToLLibY(int y);
  int _LLibToMacY(int y);
  void MoveWindowPixels(int x, int y);
  void MoveWholeWindowPixels(int x, int y, int width, int height);
  // The content width by height; the frame keeps its top-left corner.
  void SizeWindowPixels(int width, int height);
  void SizeWholeWindowPixels(int width, int height);
  void SetWindowHeight(int height);
  void CenterDialog();
  void CenterToParent();
  // On the parent window ('Pare') when there is one, else on the screen.
  void CenterToParentOrScreen();
  static float GetBackingScaleFactor(WindowRef window);
  void SetAppIcon(int number);
  void SetWindowCloseButton(bool on);
  void SetWindowMinimizeButton(bool on);
  void SetWindowMaximizeButton(bool on);
  void AddWindowAttributes(uint32_t attributes);
  void RemoveWindowAttributes(uint32_t attributes);
  // The metal look belongs to systems this program does not target: nothing to do.
  void SetMetalLook(bool on) { (void)on; }
  bool IsMetalLook();
  void SetMetalLookFromSettings() { SetMetalLook(IsMetalLook()); }
  void WindowSizeSettingsStore(const char* section);
  void WindowSizeSettingsRestore(const char* section, int defaultWidth, int defaultHeight, int minimumWidth,
                                 int minimumHeight, bool defaultMaximized);

  // ---- Power notifications ----
  // The first window that starts the notifications receives the commands they run.
  void HandlePowerEventsStart();
  static void HandlePowerEventsStop();
  // Each deny holds off sleep and power-off until its matching allow.
  void SetPowerDownDeny();
  static void SetPowerDownAllow();
  // The command run after the computer wakes up.
  void HandlePowerResume(int command);
  // A power message and the answer to it: false refuses a sleep or power-off that the
  // system asks about. context runs the resume command.
  static bool PowerEventHandler(LWindow* context, platform::ui::PowerMessage message);
  static int nPowerOffDeny;
  static int nSuspendStandByDeny;

  // ---- Screen notifications and event-queue clearing ----
  void UninstallScreenEventHandler();
  void ScreenEventHandler(bool changed);
  // Dispatches what waits in the main queue without waiting; true when anything was.
  static bool LProcessClearEventQueue();
  // As LProcessClearEventQueue, but false at once inside another clearing.
  static bool ClearEventQueue();
  static bool bClearingEventQueue;

  // ---- Tool tips (window_tool_tips.cpp): the desktop's tips of controls ----
  // The text, with the shortcut of the first key-map entry whose command is the control's
  // id as "%s (%s)"; over the rectangle (relative to the control) or the whole control.
  // Painted controls, list views and image selection lists under the mouse show the text
  // as the bubble tip instead, and keep no tip.
  void AddTool(ControlRef control, const char* text, const RECT* rect, const LKeyToCommandMap* keys, int count);
  void AddTool(LToolTip& tip, int id, const char* text, const RECT* rect, const LKeyToCommandMap* keys, int count);
  void AddTool(LToolTip& tip, int id, const char* text, const LKeyToCommandMap* keys = nullptr, int count = 0);
  // Without a text: removes the control's tip.
  void AddTool(LToolTip& tip, int id);
  // Controls that do not exist are left out.
  void AddTools(LToolTip& tip, const ToolListItem* items, int count, const LKeyToCommandMap* keys, int keyCount);
  void UpdateTool(LToolTip& tip, int id, const char* text, const RECT* rect, const LKeyToCommandMap* keys, int count);
  void UpdateTool(ControlRef control, const char* text, const RECT* rect, const LKeyToCommandMap* keys, int count);
  void UpdateToolMultiLine(LToolTip& tip, int id, const char* text, const RECT* rect, const LKeyToCommandMap* keys,
                           int count);
  // Also hides the bubble tip of painted controls, list views and image selection lists.
  void RemoveTool(ControlRef control);
  void RemoveTool(LToolTip& tip, int id);
  void ShowTool(ControlRef control);
  // The tip's text, cut at 259 bytes; empty without a tip.
  static void GetToolText(ControlRef control, char* buffer);
  // The rectangle is relative to the control.
  static void UpdateToolRect(ControlRef control, const RECT& rect);

  // ---- Bubble tips (window_bubble_tip.cpp): the top-level window's LMacBubbleTip ----
  // The top-level window's bubble (an embedded window's is its host's), made on first use.
  LMacBubbleTip& GetBubbleTip();
  // Near the control when x or y is negative, else at the screen point (x, y).
  void _BubbleTipRun(ControlRef control, const char* text, int x, int y, int unused, const char* title);
  void BubbleTipShow(LToolTip& tip, int id, const char* text, int x, int y, int option, const char* title);
  void TrackableTipShow(LToolTip& tip, int id, const char* text, int x, int y, const char* title);
  // Shows a tip with the text (and title) at the control.
  void BubbleTipRun(int id, const char* text, int kind, const char* title);
  void BubbleTipMove(int x, int y);
  void BubbleTipSetText(const char* text);
  void BubbleTipHide();
  // Hides the bubble tip, then takes the keyboard focus from the user's window (so that an
  // edit field commits its text).
  void _BubbleTipHideAndClearFocus();
  bool BubbleTipHasActiveBubble();

  WindowRef GetWindowRef() const { return window_; }
  ControlRef GetRootControl() const { return root_; }
  bool IsTopLevel() const { return topLevel_; }
  bool IsInitialized() const { return initialised_; }
  bool IsClosing() const { return closing_; }

protected:
  friend class LModeless;
  // Installs the window event handler on the window (for the kinds _Run listens to).
  void InstallWindowEventHandler();
  platform::ui::EventStatus WindowEventHandler(platform::ui::Event& event);
  // What activation and deactivation do: the controls brought up to date, the window
  // redrawn, EvActivate and the hook; or the hook and EvDeactivate.
  void OnActivate();
  void OnDeactivate();
  // The menu events of menus shown over this window.
  platform::ui::EventStatus MenuEventHandler(platform::ui::Event& event);
  // The command handling after the reserved commands: the four-digit rule, Help, the
  // commands left to the system, then Command and EnableControls.
  platform::ui::EventStatus HandleCommandEvent(uint32_t command);

  bool initialised_ = false;
  bool result_ = true;
  bool closing_ = false;
  // A press-and-hold button keeps dispatching events while this stays set.
  bool popup_ = false;
  WindowRef window_ = nullptr;
  ControlRef root_ = nullptr;
  bool topLevel_ = true;
  LStringShortTemplate<char> caption_;
  bool modal_ = true;
  platform::ui::EventHandlerRef appHandler_ = 0;
  // Each embedded window and parked control takes the next x across from here.
  int placement_ = 100;
  // The open inline edit and the window handler it installed.
  ControlRef inlineEdit_ = nullptr;
  platform::ui::EventHandlerRef inlineHandler_ = 0;
  bool inlinePressOutside_ = false;

private:
  friend class LWindowPostedEvents;
  bool DeliverInterWinMessage(int id, intptr_t value1, intptr_t value2, bool posted);
  static bool IsLiveObject(const LWindow* object, uint64_t serial);
  platform::ui::EventStatus AppEventHandler(platform::ui::Event& event);
  bool CreateDialogWindow(int width, int height, uint32_t attributes, int brush, bool sheet);
  void SetPropertyOnRoot(uint32_t tag, intptr_t value);
  void ChangeAttributes(uint32_t add, uint32_t remove);

  platform::ui::EventHandlerRef windowHandler_ = 0;
  std::unique_ptr<LMenuEventQueueClearer> menuClearer_;
  std::unique_ptr<LMacBubbleTip> bubble_;
  // Tells this object apart from a later one at the same address.
  uint64_t serial_;
};
