/*
 * Runs the main window from the system check to the end of its event loop, and routes commands,
 * keys, files and arguments that reach the application. Run calls InitApplication and
 * RunMainWindow; the latter sets the window up hidden, runs the modal loop and destroys the window
 * after the loop returns. Set-up ends by posting the launch command, and files or arguments that
 * came earlier wait in pending members until it arrives. Menu items and unhandled command events
 * meet in Command, which tries HandleApplicationCommand before the toolbar. Closing is repeated
 * through a posted command until no other modal window is left.
 */
#include "app/main_window.h"

#include "app/main_menu_table.h"
#include "app/open_documents_block.h"
#include "app/version_gate.h"
#include "llib/gen/command_line_splitter.h"
#include "llib/gui/alert.h"
#include "llib/gui/crash_report_offer.h"
#include "llib/gui/current_command.h"
#include "llib/gui/tabbed_tool_bar_private.h"
#include "llib/gui/timer_handler.h"
#include "llib/media/ffmpeg_manager.h"
#include "llib/sys/license_terms.h"
#include "llib/sys/product_version.h"
#include "llib/sys/settings_store.h"
#include "llib/sys/system_version.h"
#include "llib/sys/user_setting_values.h"
#include "llib/sys/web_pages.h"
#include "llib/unix/command_usage_counts.h"
#include "llib/unix/hang_detector.h"
#include "llib/unix/thread_run_on_main_thread.h"
#include "platform/ui/event.h"
#include "platform/ui/event_queue.h"
#include "platform/ui/menu_bar_strip.h"
#include "platform/ui/window.h"

namespace {

// Serves as the title of error alerts and as entry 0 of argument lists built here, where a program
// name is expected.
constexpr const char* kProduct = "Qumara";
constexpr const char* kCaptionProduct = "Qumara Video Editor Free";
constexpr int kCharWidth = LResizable::kCharWidth;
constexpr int kCharHeight = LResizable::kCharHeight;

// The Help menu's pages: the product's home is its README, its support the guide's part
// on trouble; both ship with the program.
bool OpenHelpWebPage(uint32_t command) {
  // The result says that the id was one of these two, not that a page opened.
  // HandleApplicationCommand uses it to end its search.
  if (command == 3333) return LOpenReadmePage(), true;
  if (command == 3336) return LOpenHelpPage(nullptr, "index#help"), true;
  return false;
}

// Returns a pointer into path, just after the last slash: "/a/film.mp4" gives "film.mp4", a path
// without a slash comes back whole, and one ending in a slash gives an empty name. The path must
// not be null, and the result lives no longer than the path.
const char* FileNameOf(const char* path) {
  const char* name = path;
  for (const char* p = path; *p != '\0'; ++p) {
    if (*p == '/')
      name = p + 1;
  }
  return name;
}

}  // namespace

// The command handler captures this, so it must not outlive the object. After a normal run
// MainWindowDestroyCommon has already removed it; the repeat here covers an object destroyed
// without that step.
LMainWindow::~LMainWindow() {
  platform::ui::EventTarget::RemoveHandler(applicationCommands_);
  RemoveMenuEventHandlers();
}

// The && keeps the window from being created when InitApplication refuses. The two clean-up calls
// run in both cases, and the exit code is 0 only if both steps succeeded.
int LMainWindow::Run() {
  LThreadRunOnMainThread::Init();
  bool ran = InitApplication() && RunMainWindow();
  RemoveNotificationMark();
  LThreadRunOnMainThread::Destroy();
  return ran ? 0 : 1;
}

bool LMainWindow::InitApplication() {
  unsigned char major = 0, minor = 0, bugFix = 0;
  LGetOSVersion(major, minor, bugFix);
  std::string refusal = LSystemVersionGateMessage(major, minor, bugFix, kProduct);
  // An empty message means the system version is accepted. Any other text is shown as it is and
  // ends the start before a window exists.
  if (!refusal.empty()) {
    LAlert::DisplayOkError(nullptr, refusal.c_str(), kProduct);
    return false;
  }
  ShowApplication();
  static bool creditsInstalled = false;
  if (!creditsInstalled) {
    creditsInstalled = true;
    LInstallLicenseTermsAndCredits(nullptr, LFFMPEGManager::kCreditsText);
  }
  return true;
}

// Returns false only when the interface file cannot be loaded. Once the window exists the result
// is true, even if the loop was skipped because set-up closed it.
bool LMainWindow::RunMainWindow() {
  if (!CreateFromNIB(kInterfaceFile, kWindowName)) {
    LAlert::DisplayOkError(nullptr, "The main window could not be opened: the program's interface files are missing or damaged.",
                           kProduct);
    return false;
  }
  SetModal();
  // Kept hidden during set-up; MainWindowInitCommon shows it once the menu, bars and layout are in
  // place.
  ShowWindow(false);
  InstallWindowEventHandler();
  LWindow::window_->Activate(true);
  // The cast finds timers only in a window that also inherits LTimerHandler. It comes before
  // MainWindowInitCommon because InitDialog may arm timers there.
  if (auto* timers = dynamic_cast<LTimerHandler*>(this))
    timers->TimerInit(*this);
  MainWindowInitCommon();

  PushModalWindow(LWindow::window_);
  gwDebugCurrentCommand = 0;
  // Set-up may already have closed the window. Entering the loop then would leave it waiting for a
  // close that has already happened, so control goes straight to the destruction below.
  if (!closing_ && IsWindowValid())
    LWindow::window_->RunAppModalLoop();
  MainWindowDestroyCommon();
  gwDebugCurrentCommand = 4;
  return true;
}

void LMainWindow::MainWindowInitCommon() {
  // The set-up stores dozens of defaults and sizes (hundreds on a first start): one write
  // of the settings file before the window takes its first command.
  LSettingsWriteBatch settingsBatch;
  SetCaptionDefaultDocument("", false);
  StatusBarInit(*this);
  infoBar_.Init();
  // Timers that InitDialog arms wait for the loop: they start with the launch command.
  LTimerHandler::Enable(false);
  InitCommon();
  InitDialog();
  QMFillTransitionMenuTexts();
  SetMenu(arMainDialogMenu, kMainMenuTableCount, arMainDialogKeyMap, kMainKeyMapCount);
  // What went up unhandled from every window; posted commands carry their window and are
  // delivered to it by their own handler.
  applicationCommands_ = platform::ui::ApplicationEventTarget().InstallHandler(
      {{platform::ui::kEventClassCommand, platform::ui::kEventCommandProcess}}, [this](platform::ui::Event& event) {
        // Handled is returned even when Command did not know the id, so an event with a command
        // record and no window serial goes no further than this handler.
        platform::ui::CommandRecord record;
        intptr_t serial = 0;
        if (event.GetParameter(kLParamWindowSerial, platform::ui::kTypeLong, &serial) || !event.GetCommand(&record))
          return platform::ui::EventStatus::kNotHandled;
        Command(static_cast<int>(record.commandID), 0);
        return platform::ui::EventStatus::kHandled;
      });
  WindowSizeSettingsRestore(kSettingsSection, 127 * kCharWidth, 40 * kCharHeight, 127 * kCharWidth,
                            40 * kCharHeight, false);
  ResizableInitCommon(*this, 127 * kCharWidth, 40 * kCharHeight);
  LStartHangDetector(LCrashReportDefaultQuestions(), QMProductVersionNumber(), crashOffered_);
  gwDebugCurrentCommand = 2;
  SetMetalLookFromSettings();
  EvSetMetalLook(IsMetalLook());
  EnableControls();
  // Set just before the first full layout. The EvSetMetalLook call above still sees false and
  // skips its own layout, so the controls are not placed before they are ready; later switches of
  // the look lay out at once.
  initialised_ = true;
  RelayoutControls(*this);
  if (LUserSettingGet<bool>("Settings", "MainWindowShownAtStartup", true)) {
    ShowWindow(true);
    LWindow::window_->Select();
  }
  // Posted rather than called, so that RunPendingLaunchWork runs from the event loop, when
  // RunMainWindow has finished set-up.
  PostCommand(static_cast<int>(kLaunchCommand));
}

// Runs once, on the launch command: waiting documents first, then waiting arguments, then the
// timers, and EvLaunched last. Timers stay off until the files are loaded, so none fires into a
// half-loaded project.
void LMainWindow::RunPendingLaunchWork() {
  if (launched_)
    return;
  launched_ = true;
  if (documentsPending_)
    CmFileLoadAEList();
  if (argumentsPending_ && !pendingArguments_.empty()) {
    // The text is moved out before it is run. The member is then empty, so a nested call cannot
    // run the same arguments again, and the pointer passed on belongs to a local that nothing else
    // changes.
    std::string text;
    text.swap(pendingArguments_);
    EvRunArguments(text.c_str());
  }
  argumentsPending_ = false;
  LTimerHandler::Enable(true);
  EvLaunched();
}

// Loads from a local list, so EvLoadFile may lead to changes in pendingDocuments_ without
// upsetting the loop. The pending flag falls only after the last file.
void LMainWindow::CmFileLoadAEList() {
  std::vector<std::string> documents;
  documents.swap(pendingDocuments_);
  for (const std::string& path : documents) {
    if (!path.empty())
      EvLoadFile(path.c_str());
  }
  documentsPending_ = false;
}

// Before the launch command the list is only stored; afterwards it is loaded at once. While one
// list is pending or loading, the first one stands and a further one is ignored.
void LMainWindow::EvOpenDocuments(const std::vector<std::string>& paths) {
  if (documentsPending_)
    return;
  pendingDocuments_ = paths;
  documentsPending_ = true;
  if (launched_)
    CmFileLoadAEList();
}

// An unreadable block changes nothing. A single file also brings the window forward; with two
// files a and b the window stays where it is and EvRunArguments gets three entries: kProduct, a,
// b.
void LMainWindow::EvOpenDocumentsBlock(const uint8_t* data, size_t size) {
  std::vector<std::string> paths;
  if (!LReadOpenDocumentsBlock(data, size, paths))
    return;
  if (paths.size() == 1)
    CmOpen();
  // Entry 0 of a launch's arguments is the program, which EvRunArguments passes over: the
  // block holds only files, so the first would be lost.
  std::vector<const char*> arguments{kProduct};
  for (const std::string& path : paths)
    arguments.push_back(path.c_str());
  EvRunArguments(arguments.data(), static_cast<int>(arguments.size()));
}

void LMainWindow::EvGetURL(const char* url) {
  if (url == nullptr || *url == '\0')
    return;
  const char* arguments[] = {kProduct, url};
  EvRunArguments(arguments, 2);
}

// Splits the text and passes the words on as an array. The expander already holds the first word
// after construction, and an empty word ends the walk. No program name is put in front, so the
// first word of the text takes the place of entry 0.
void LMainWindow::EvRunArguments(const char* text) {
  std::vector<std::string> kept;
  LCommandLineArgumentStringExpander expander(text);
  for (bool more = *expander.GetArgument() != '\0'; more; more = expander.NextArgument())
    kept.emplace_back(expander.GetArgument());
  // Pointers are collected in a second pass because kept may move its strings while it grows, and
  // a short string holds its characters inside itself. Taken earlier, some pointers could dangle.
  std::vector<const char*> arguments;
  for (const std::string& argument : kept)
    arguments.push_back(argument.c_str());
  if (!arguments.empty())
    EvRunArguments(arguments.data(), static_cast<int>(arguments.size()));
  argumentsPending_ = false;
}

// A null or empty path gives the caption without a file part. For "/a/film.mp4" the caption ends
// in " - film.mp4", and snprintf cuts a name too long for the buffer.
void LMainWindow::SetCaptionDefaultDocument(const char* path, bool modified) {
  char caption[4096 + 64];
  bool withFile = path != nullptr && *path != '\0';
  snprintf(caption, sizeof caption, "%s by Orvane Software%s%s", kCaptionProduct, withFile ? " - " : "",
           withFile ? FileNameOf(path) : "");
  SetCaption(caption);
  if (IsWindowValid())
    LWindow::window_->SetModified(modified);
}

void LMainWindow::_LayoutBase(int& x, int& y, int& width, int& height) {
  LDialog::_LayoutBase(x, y, width, height);
  // The toolbar takes part only while it is the one registered for this window. The order of the
  // calls counts, since each works on the rectangle as the one before left it.
  if (GetTabbedToolBarProperty(GetWindowRef()) == static_cast<LTabbedToolBar*>(this))
    TabbedToolBarLayout(y, width, height);
  StatusBarLayout(width, height);
  infoBar_.Layout(x, y, width, height);
}

// With no front window, or this one in front, the modal stack decides; otherwise the front window
// counts only if it belongs to an LWindow object that is modal.
bool LMainWindow::AreOtherModalsOpen() {
  WindowRef front = platform::ui::Window::GetFrontNonFloatingWindow();
  if (front == nullptr || front == LWindow::window_)
    return GetFrontMostModalWindow() != nullptr && GetFrontMostModalWindow() != LWindow::window_;
  LWindow* object = GetThisProperty(front);
  return object != nullptr && object->IsModal();
}

// True means a modal window lies above this one and its cancel is posted or already under way, so
// the caller has to come back later. False means nothing stands in the way.
bool LMainWindow::CloseTopModalWindow() {
  WindowRef top = GetFrontMostModalWindow();
  if (top == nullptr || top == LWindow::window_)
    return false;
  LWindow* object = GetThisProperty(top);
  if (object == nullptr || !object->IsModal())
    return false;
  // One cancel is enough: a window already closing is only waited for.
  if (!object->IsClosing())
    object->PostCommand(kLCommandCancel);
  return true;
}

void LMainWindow::Close() {
  if (iDontQuitCounter > 0 || closing_ || !IsWindowValid())
    return;
  // Takes off one modal window at a time. With two dialogs open, the first pass cancels the upper
  // one and posts a retry, later passes do the same for the lower one, and the pass that finds
  // none goes on. The retry is posted so the dialog can handle its cancel in between.
  if (CloseTopModalWindow()) {
    PostCommand(static_cast<int>(kCloseRetryCommand));
    return;
  }
  // Must stay behind the branch above: clearing the queue earlier would drop the posted cancel and
  // the retry that the closing depends on.
  LWindow::ClearEventQueue();
  // The loop ends; RunMainWindow destroys the window once it has returned, never inside
  // one of the window's own handlers.
  LDialog::Close();
}

// Takes down what MainWindowInitCommon set up. The size is stored while the window is still valid,
// and the menu bar and main menu are released only if they are still this window's, so another
// owner keeps its own.
void LMainWindow::MainWindowDestroyCommon() {
  if (GetFrontMostModalWindow() == LWindow::window_)
    PopModalWindow();
  if (IsWindowValid()) {
    ShowWindow(false);
    WindowSizeSettingsStore(kSettingsSection);
  }
  if (platform::ui::GetMenuBarWindow() == LWindow::window_)
    platform::ui::ShowMenuBarIn(nullptr);
  if (LMainMenu::GetMainWindow() == this)
    LMainMenu::SetMenuFromMainWindow(nullptr, nullptr, 0, nullptr, 0);
  platform::ui::EventTarget::RemoveHandler(applicationCommands_);
  applicationCommands_ = 0;
  RemoveMenuEventHandlers();
  infoBar_.DestroyPaintControl();
  DestroyCommon();
  EvMainWindowUtilBaseDestroy(nullptr);
  LDebugHangDetectorDestroy();
  gwDebugCurrentCommand = 3;
  SetApplicationEventLoopFinished(true);
}

// False means the program stays open: quitting is held off, another modal window is open, or
// CmCancel refused. True means Close was called; the loop ends after that.
bool LMainWindow::CmExit() {
  if (iDontQuitCounter > 0 || AreOtherModalsOpen())
    return false;
  if (!CmCancel())
    return false;
  // The thanks page and the rate prompt come while the window is still there to own them.
  MainWindowCloseProgramSequence(LWindow::window_);
  Close();
  return true;
}

void LMainWindow::CmOpen() {
  if (IsWindowValid() && LWindow::window_->IsCollapsed())
    LWindow::window_->Collapse(false);
  ShowApplication();
}

void LMainWindow::EvSetMetalLook(bool metal) {
  SetMetalLook(metal);
  if (initialised_) RelayoutControls(*this);
}

// Restores and raises the window first, so whatever CmCancel asks appears over a visible window.
bool LMainWindow::QuitApplicationRequest() {
  CmOpen();
  return CmExit();
}

bool LMainWindow::HandleApplicationCommand(uint32_t id) {
  if (helpLinks_._HandleCommand(static_cast<int>(id)) || OpenHelpWebPage(id))
    return true;
  switch (id) {
    case 95:
      CustomTabEdit();
      return true;
    case kMetalLookOnCommand:
    case kMetalLookOffCommand:
      EvSetMetalLook(id == kMetalLookOnCommand);
      return true;
    case kLaunchCommand:
      RunPendingLaunchWork();
      return true;
    case kCloseRetryCommand:
      Close();
      return true;
    case FourCharCode("quit"):
      CmExit();
      return true;
    case FourCharCode("abou"):
      aboutBox_.Open(*this);
      return true;
    case FourCharCode("pref"):
      CmSettings();
      return true;
    // Ctrl+W is mapped to "clos", so like Minimize it collapses the main window and the program
    // goes on running.
    case FourCharCode("clos"):
    case FourCharCode("mini"):
      if (IsWindowValid())
        LWindow::window_->Collapse(true);
      return true;
    case FourCharCode("mina"):
      platform::ui::Window::CollapseAllWindows();
      return true;
    case FourCharCode("maxi"):
      if (IsWindowValid()) {
        LWindow::window_->Show();
        if (!LWindow::window_->IsZoomed())
          LWindow::window_->Zoom(true);
      }
      return true;
    case FourCharCode("frnt"):
    case FourCharCode("bfrt"):
      CmOpen();
      return true;
    // Ten consecutive ids map to list positions 0 to 9, so kFirstCommand + 3 opens entry 3. More
    // entries need more labels here.
    case LRecentFileList::kFirstCommand + 0:
    case LRecentFileList::kFirstCommand + 1:
    case LRecentFileList::kFirstCommand + 2:
    case LRecentFileList::kFirstCommand + 3:
    case LRecentFileList::kFirstCommand + 4:
    case LRecentFileList::kFirstCommand + 5:
    case LRecentFileList::kFirstCommand + 6:
    case LRecentFileList::kFirstCommand + 7:
    case LRecentFileList::kFirstCommand + 8:
    case LRecentFileList::kFirstCommand + 9:
      recentFiles_.EvRecentFileOpen(static_cast<int>(id) - LRecentFileList::kFirstCommand);
      return true;
    case kLCommandHelp:
    case 9020:
      CmHelp();
      return true;
    default:
      return false;
  }
}

void LMainWindow::Command(int command, int /*notification*/) {
  bool handled = HandleApplicationCommand(static_cast<uint32_t>(command));
  // What the application does not know may be a service of the toolbar's share-link strip.
  if (!handled)
    handled = GetTabbedToolBarPrivate().shareLinkBar.HandleCommand(command) != 0;
  // Counts handled commands from 1 to 65535, which the cast keeps intact. Four-character codes
  // such as "quit" are larger and are left out, as are negative ids.
  if (handled && command > 0 && command <= 0xFFFF)
    LOptionsCount(static_cast<unsigned short>(command));
}

bool LMainWindow::EvKeyDown(LKey key) {
  int count = 0;
  const LKeyToCommandMap* keyMap = LMainMenu::GetKeyMap(&count);
  // Falls back to the built-in map when the main menu belongs to another window or has no map. Map
  // and count are replaced together, since a count from one map must not be used with the other.
  if (LMainMenu::GetMainWindow() != this || keyMap == nullptr)
    keyMap = arMainDialogKeyMap, count = kMainKeyMapCount;
  return MapKeyToCommand(*this, key, keyMap, count);
}

// The table's menus come first, because the later steps look them up by caption. The About item
// follows helpLinks_.Init so it stays below anything that adds to Help, and the event handlers go
// in once the menus stand. A count of 0 or less stops after passing the table on.
void LMainWindow::SetMenu(const LMenuItem* items, int count, const LKeyToCommandMap* keyMap, int keyCount) {
  LMainMenu::SetMenuFromMainWindow(this, items, count, keyMap, keyCount);
  if (count <= 0)
    return;
  AddStandardMenuItems();
  helpLinks_.Init(kMainWindowHelpLinks);
  AddApplicationEndings();
  recentFiles_.RecentFileListInit(*this);
  recentFiles_.RecentFileListLoad();
  InstallMenuEventHandlers();
  if (IsWindowValid())
    platform::ui::ShowMenuBarIn(LWindow::window_);
}

void LMainWindow::RemoveMenu(platform::ui::Menu* menu) {
  platform::ui::Menu& bar = platform::ui::MenuBar();
  // Positions start at 1 and are walked from the end, so a deletion shifts only items already
  // visited. A null menu skips the loop and just refreshes the bar.
  for (int index = bar.GetItemCount(); menu != nullptr && index >= 1; --index) {
    if (bar.GetItemSubmenu(index) == menu) {
      bar.DeleteItem(index);
      menu->Dispose();
    }
  }
  platform::ui::RefreshMenuBar();
}

namespace {

// Keys shown for the Window and Help items. AddItem's default keyCount of 3 is the number of rows
// here, so the two have to change together.
const LKeyToCommandMap kStandardKeys[] = {
    {0x1004DU, static_cast<int>(FourCharCode("mini"))},
    {0x9004DU, static_cast<int>(FourCharCode("mina"))},
    {0x3002FU, 9020},
};

void AddItem(platform::ui::Menu* menu, int id, const char* text, const LKeyToCommandMap* keyMap = kStandardKeys,
             int keyCount = 3) {
  LMenuAddItem(menu, id, text, keyMap, keyCount);
}

// Replaces any menu with the same title. The old one is taken off the bar before it is disposed
// of, so the bar does not point at a dead menu.
platform::ui::Menu* NewBarMenu(const char* title) {
  if (platform::ui::Menu* old = LMainMenu::GetMenuByCaption(title)) {
    platform::ui::Menu& bar = platform::ui::MenuBar();
    for (int index = bar.GetItemCount(); index >= 1; --index) {
      if (bar.GetItemSubmenu(index) == old)
        bar.DeleteItem(index);
    }
    old->Dispose();
  }
  platform::ui::Menu* menu = platform::ui::Menu::Create();
  LMainMenu::GenerateMenuID();
  LMenu::AddMenu(&platform::ui::MenuBar(), title, menu);
  return menu;
}

}  // namespace

// Quit and Preferences take their keys from the window's own map, the Window and Help items from
// kStandardKeys. File and Edit are found by caption: renaming either in the table would drop its
// item here without an error.
void LMainWindow::AddStandardMenuItems() {
  int keyCount = 0;
  const LKeyToCommandMap* keyMap = LMainMenu::GetKeyMap(&keyCount);
  // Linux has no application menu: Quit ends File and Preferences ends Edit.
  if (platform::ui::Menu* file = LMainMenu::GetMenuByCaption("File")) {
    file->AppendSeparator();
    AddItem(file, static_cast<int>(FourCharCode("quit")), "Quit Qumara Video Editor Free", keyMap, keyCount);
  }
  if (platform::ui::Menu* edit = LMainMenu::GetMenuByCaption("Edit")) {
    edit->AppendSeparator();
    AddItem(edit, static_cast<int>(FourCharCode("pref")), "Preferences...", keyMap, keyCount);
  }

  platform::ui::Menu* window = NewBarMenu("Window");
  AddItem(window, static_cast<int>(FourCharCode("maxi")), "Maximize");
  AddItem(window, static_cast<int>(FourCharCode("mini")), "Minimize");
  AddItem(window, static_cast<int>(FourCharCode("mina")), "Minimize All");
  window->AppendSeparator();
  AddItem(window, static_cast<int>(FourCharCode("bfrt")), "Bring All to Front");
  AddItem(window, static_cast<int>(FourCharCode("frnt")), "Arrange in Front");

  // Our own Help menu stands where the system's would, so it starts empty.
  platform::ui::Menu* help = NewBarMenu("Help");
  AddItem(help, 9020, "Qumara Video Editor Help");
  help->AppendSeparator();
  // The maker's feedback, bug, newsletter, social and store pages are not offered.
  AddItem(help, 3333, "Qumara Home Page");
  AddItem(help, 3336, "Technical Support Page");
  platform::ui::RefreshMenuBar();
}

void LMainWindow::AddApplicationEndings() {
  if (platform::ui::Menu* help = LMainMenu::GetMenuByCaption("Help")) {
    help->AppendSeparator();
    AddItem(help, static_cast<int>(FourCharCode("abou")), "About Qumara Video Editor Free");
  }
  platform::ui::RefreshMenuBar();
}

void LMainWindow::MenuItemSubMenuSetContents(int id, LPopupMenu* popup) {
  LMainMenu::SetSubMenuFromMainWindow(this, id, popup);
  // Called again after the change, so the handlers are installed with the new submenu in place.
  InstallMenuEventHandlers();
}

void LMainWindow::EnableMenuItem(int id, bool enable) { LMainMenu::EnableMenuItem(id, enable); }
void LMainWindow::EnableMenuItemList(const int* ids, bool enable) { LMainMenu::EnableMenuItemList(ids, enable); }
void LMainWindow::EnableMenuItemRange(int first, int last, bool enable) {
  LMainMenu::EnableMenuItemRange(first, last, enable);
}
void LMainWindow::EnableMenuItems(const int* ids, bool enable) { LMainMenu::EnableMenuItemList(ids, enable); }
void LMainWindow::CheckMenuItem(int id, bool on) { LMainMenu::CheckMenuItem(id, on); }
void LMainWindow::CheckMenuItem(int first, int last, int id) { LMainMenu::CheckMenuItem(first, last, id); }
void LMainWindow::CheckMenuRadioItem(int first, int last, int id) { LMainMenu::CheckMenuRadioItem(first, last, id); }
void LMainWindow::SetMenuItemText(int id, const char* text) { LMainMenu::SetMenuTitle(id, text); }
void LMainWindow::SetMenuItemText(int id, const char* text, unsigned /*flags*/) { LMainMenu::SetMenuTitle(id, text); }
// The key map and count are ignored: the call changes the text and leaves the shortcuts in the map
// as they are.
void LMainWindow::SetMenuItemText(int id, const char* text, const void* /*keyMap*/, int /*count*/) {
  LMainMenu::SetMenuTitle(id, text);
}
void LMainWindow::RemoveMenuItem(int id) { LMainMenu::RemoveMenuItem(id); }
// The parameter order differs: this method takes afterId first, LMainMenu takes the new id first.
// Both are ints, so a swap would compile unnoticed.
void LMainWindow::InsertMenuItem(int afterId, int id, const char* text, unsigned /*flags*/) {
  LMainMenu::InsertMenuItem(id, afterId, text);
}
void LMainWindow::InsertMenuItemSeparator(int afterId) { LMainMenu::InsertMenuSeparator(afterId, 0); }
void LMainWindow::InsertMenuItemSeparator(int afterId, unsigned id) {
  LMainMenu::InsertMenuSeparator(afterId, static_cast<int>(id));
}
