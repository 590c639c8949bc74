// LMainWindow: the base of the program's main window, which owns the application's event
// loop. Run shows the window of the interface file "main", posts 'Lmfe' and runs the loop
// until the window closes in order; the product's window (a subclass) supplies the
// behaviour through the virtual operations. Documents and arguments that arrive before the
// loop runs wait for 'Lmfe'. Main thread only.
//
// The window frame: the tabbed toolbar along the top (built by the product's window), the
// status bar along the bottom and the information bar just above it; the client area
// between them (_LayoutBase) is the product's window's to fill.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "llib/gui/application.h"
#include "llib/gui/main_menu.h"
#include "llib/gui/dialog.h"
#include "llib/gui/info_bar.h"
#include "llib/gui/status_bar.h"
#include "llib/gui/tabbed_tool_bar.h"
#include "llib/gui/mac_key_dialog.h"
#include "llib/gui/resizable.h"
#include "llib/gui/window_codes.h"
#include "platform/ui/event_target.h"
#include "app/about_box.h"
#include "app/help_links.h"
#include "app/main_window_util_base.h"
#include "app/recent_file_list.h"

class LPopupMenu;

class LMainWindow : public LMacKeyDialog<LDialog>,
                    public LResizable,
                    public LApplication,
                    public LMainWindowUtilBase,
                    public LTabbedToolBar,
                    public LStatusBar {
public:
  static constexpr const char* kInterfaceFile = "main";
  static constexpr const char* kWindowName = "MainWindow";
  static constexpr const char* kSettingsSection = "MainWindow";
  static constexpr uint32_t kLaunchCommand = FourCharCode("Lmfe");
  static constexpr uint32_t kCloseRetryCommand = FourCharCode("ExNc");
  static constexpr int kMetalLookOnCommand = 2422;
  static constexpr int kMetalLookOffCommand = 2423;

  LMainWindow() : infoBar_(*this) {}
  using LResizable::RelayoutControls;
  ~LMainWindow() override;

  // The program's status: 0 after an orderly close, 1 when the system version is refused
  // or the window cannot be made (both after an error box).
  int Run();
  bool InitApplication();
  bool RunMainWindow();

  // Closes in order, but not while the quit-inhibit counter is up; a modal window in front
  // is cancelled first and the close tried again after it ('ExNc').
  void Close() override;
  // True when the window closed: refused while alerts or another modal window are in
  // front, or when CmCancel refuses.
  bool CmExit();
  bool CloseTopModalWindow();
  bool AreOtherModalsOpen();
  // Un-minimises the window and brings the application to the front.
  void CmOpen();

  // The commands that the application handles itself (the About box, Preferences, Quit,
  // minimising, the close retry, launch work); false for any other id.
  bool HandleApplicationCommand(uint32_t id);
  // The desktop asks the program to quit (SIGTERM, log-out): refused, false, while a modal
  // window or an alert is in front, or when CmCancel refuses.
  bool QuitApplicationRequest();

  // Files handed over by this start or a later one. A list that arrives while an earlier
  // one still waits for the loop is ignored.
  void EvOpenDocuments(const std::vector<std::string>& paths);
  // The block a later start of the program sent (LReadOpenDocumentsBlock): its paths go to
  // EvRunArguments; a block that is not well-formed is ignored whole.
  void EvOpenDocumentsBlock(const uint8_t* data, size_t size);
  // An address the desktop hands over goes on as one argument, never split.
  void EvGetURL(const char* url);
  // Splits text into arguments (a command line) and runs them.
  void EvRunArguments(const char* text);

  // "Qumara Video Editor Free by Orvane Software - <file>", with the modified mark.
  void SetCaptionDefaultDocument(const char* path, bool modified);

  virtual void CmSettings() {}
  virtual void EvRunArguments(const char* const* /*arguments*/, int /*count*/) {}
  virtual void EvLoadFile(const char* /*path*/) {}
  // A recent project chosen from "Recent Projects".
  // True when the recent file opened.
  virtual bool EvRecentFileOpen(const char* /*path*/) { return false; }
  LRecentFileList& GetRecentFileList() { return recentFiles_; }
  virtual void EnableMainMenu() {}
  // "Brushed Metal" (true) and "Solid Grey" (false): sets the look and lays the controls out
  // again (this desktop has one look).
  virtual void EvSetMetalLook(bool metal);
  // After the launch work of 'Lmfe' has run and timers are on.
  virtual void EvLaunched() {}

  // The menu bar: the table's menus with the key map's shortcuts, then the Window and Help
  // menus and the endings of File and Edit; shown at the top of the window.
  void SetMenu(const LMenuItem* items, int count, const LKeyToCommandMap* keyMap, int keyCount);
  void AddStandardMenuItems();
  // About ends Help, after the help links.
  void AddApplicationEndings();
  // The pop-up menu's items become the submenu of the item with the id.
  void MenuItemSubMenuSetContents(int id, LPopupMenu* popup);
  void RemoveMenu(platform::ui::Menu* menu);
  // Every menu of the bar, submenus too, reports its opening and closing here; menus made
  // since the last call get their handler (old ones went with their menus).
  void InstallMenuEventHandlers();
  void RemoveMenuEventHandlers();
  // A bar menu is about to show: the look items, EnableMainMenu and the window's 'WNDm'
  // hook; nothing while a window tracks a pop-up menu.
  void EvMenuEnableItems();

  // Items found by command id across the whole bar; an id no item has changes nothing.
  void EnableMenuItem(int id, bool enable) override;
  void EnableMenuItemList(const int* ids, bool enable) override;
  void EnableMenuItemRange(int first, int last, bool enable) override;
  void EnableMenuItems(const int* ids, bool enable) override;
  void CheckMenuItem(int id, bool on) override;
  void CheckMenuItem(int first, int last, int id) override;
  void CheckMenuRadioItem(int first, int last, int id) override;
  void SetMenuItemText(int id, const char* text) override;
  void SetMenuItemText(int id, const char* text, unsigned flags) override;
  void SetMenuItemText(int id, const char* text, const void* keyMap, int count) override;
  void RemoveMenuItem(int id) override;
  void InsertMenuItem(int afterId, int id, const char* text, unsigned flags) override;
  void InsertMenuItemSeparator(int afterId) override;
  void InsertMenuItemSeparator(int afterId, unsigned id) override;

  void Command(int command, int notification) override;
  bool EvKeyDown(LKey key) override;
  void LayoutControls(int /*width*/, int /*height*/) override {}
  void _LayoutBase(int& x, int& y, int& width, int& height) override;

  LInfoBar<LMainWindow>& GetInfoBar() { return infoBar_; }
  bool IsLaunched() const { return launched_; }
  // The start found a crash record and offered it: the hang marker then goes silently.
  void SetCrashOffered(bool offered) { crashOffered_ = offered; }

protected:
  void MainWindowInitCommon();
  void MainWindowDestroyCommon();

private:
  void RunPendingLaunchWork();
  void CmFileLoadAEList();
  static bool IsBarMenu(const platform::ui::Menu* menu);

  // The application's own commands ('abou' ...), which no window takes, end here.
  platform::ui::EventHandlerRef applicationCommands_ = 0;
  std::unordered_map<platform::ui::Menu*, platform::ui::EventHandlerRef> menuHandlers_;
  LInfoBar<LMainWindow> infoBar_;
  LRecentFileList recentFiles_;
  LAboutBox aboutBox_;
  LHelpLinks helpLinks_;
  bool launched_ = false;
  bool crashOffered_ = false;
  bool documentsPending_ = false;
  std::vector<std::string> pendingDocuments_;
  bool argumentsPending_ = false;
  std::string pendingArguments_;
};
