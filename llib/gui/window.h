// LWindow: the base of every window, dialog and embedded panel. One object per window over
// the stand-in's window (or, for an embedded window, over a pane inside another window):
// virtual operations for its life (initialise, OK, Cancel, Help, commands, show, hide,
// activate, close), controls addressed by integer ids, commands, event hooks and
// inter-window messages, and the window's geometry. Main thread only, but for PostCommand
// and PostInterWinMessage, which any thread may call.
#pragma once

#include <cstdint>

#include "llib/gen/string_short.h"
#include "llib/gui/gui_geometry.h"
#include "llib/gui/window_codes.h"
#include "platform/ui/event_target.h"
#include "platform/ui/power_events.h"
#include "platform/ui/view.h"
#include "platform/ui/window.h"

using WindowRef = platform::ui::Window*;
using ControlRef = platform::ui::View*;

class LWindow {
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
  virtual void Command(int command, int notification) {
    (void)command;
    (void)notification;
  }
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
  virtual void SetAppIcon(const char* name) { (void)name; }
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

  // A user pane with the id at a position, and one parked out of sight for a later layout.
  ControlRef AddUserPane(int id, int x, int y, int width, int height);
  ControlRef AddPaintControl(int id);
  // The next parking position across: the placement counter raised by 510.
  int NextPlacementX();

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

  // Hides the window's bubble tip when it shows one.
  void BubbleTipHide() {}

  WindowRef GetWindowRef() const { return window_; }
  ControlRef GetRootControl() const { return root_; }
  bool IsTopLevel() const { return topLevel_; }
  bool IsInitialized() const { return initialised_; }
  bool IsClosing() const { return closing_; }

protected:
  // Installs the window event handler on the window (for the kinds _Run listens to).
  void InstallWindowEventHandler();
  platform::ui::EventStatus WindowEventHandler(platform::ui::Event& event);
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

private:
  friend class LWindowPostedEvents;
  static bool IsLiveObject(const LWindow* object, uint64_t serial);
  platform::ui::EventStatus AppEventHandler(platform::ui::Event& event);
  bool CreateDialogWindow(int width, int height, uint32_t attributes, int brush, bool sheet);
  void SetPropertyOnRoot(uint32_t tag, intptr_t value);
  void ChangeAttributes(uint32_t add, uint32_t remove);

  platform::ui::EventHandlerRef windowHandler_ = 0;
  // Tells this object apart from a later one at the same address.
  uint64_t serial_;
};
