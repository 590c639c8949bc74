/*
 * Opens tool windows modal or modeless, takes them down and answers the commands they share. Both
 * ways of opening keep the settings name, the key under which toolbar state and window size are
 * saved. Close records the toolbar state before the dialog base closes the window, and
 * FrameWindowDestroy later saves the size and drops the menu bar. The free functions at the end
 * write a default placement and turn content coordinates into screen ones.
 */
#include "llib/gui/frame_window.h"

#include <string>

#include "llib/gui/window_settings_store.h"
#include "llib/sys/web_pages.h"

void (*LFrameWindow::aboutBoxHook)(LWindow& over) = nullptr;

bool LFrameWindow::Prepare(WindowRef parent, const char* name, int width, int height, int minimumWidth,
                           int minimumHeight) {
  SetThisProperty(this);
  SetParentHandle(parent);
  // Only the pointer is kept, so the caller's string must live as long as the window; null becomes
  // the empty name.
  settingsName_ = name != nullptr ? name : "";
  SetToolBarName(settingsName_);
  ResizableInitCharUnits(*this, settingsName_, width, height, minimumWidth, minimumHeight);
  return true;
}

bool LFrameWindow::Open(WindowRef parent, const char* name, int width, int height, int minimumWidth,
                        int minimumHeight, int unused) {
  (void)unused;
  if (IsWindowValid())
    return false;
  settingsName_ = name != nullptr ? name : "";
  SetToolBarName(settingsName_);
  // The resizable dialog makes the window, restores its size and runs it modally.
  return LResizableDialog::Open(parent, settingsName_, width, height, minimumWidth, minimumHeight, 0);
}

bool LFrameWindow::OpenModeless(WindowRef parent, const char* name, int width, int height, int minimumWidth,
                                int minimumHeight, int unused) {
  (void)unused;
  if (IsWindowValid()) {
    GetWindowRef()->Select();
    return false;
  }
  if (!CreateResizableModelessWindow(LResizable::kCharWidth * width, LResizable::kCharHeight * height))
    return false;
  InitWindowModeless(*this);
  Prepare(parent, name, width, height, minimumWidth, minimumHeight);
  LModeless::_Run();
  RelayoutControls(*this);
  ShowWindow(true);
  return true;
}

void LFrameWindow::Close(int code) {
  // Read before the base closes the window. A hidden toolbar has height 0 and counts as off, as
  // does a window without one.
  StoreToolbarState(GetNativeToolBar() != nullptr && GetToolBarHeight(GetWindowRef()) != 0);
  LResizableDialog::Close(code);
}

void LFrameWindow::FrameWindowDestroy() {
  // An empty name has no section to save under, but the menu bar goes in either case.
  if (*settingsName_ != 0)
    WindowSizeSettingsStore(settingsName_);
  RemoveMenuBar();
}

void LFrameWindow::_LayoutBase(int& x, int& y, int& width, int& height) {
  (void)width, (void)height;
  x = 0;
  y = GetToolBarHeight(GetWindowRef());
}

void LFrameWindow::SetToolBar(LWindow& host, const ToolBarItem* items, unsigned long count,
                              const LKeyToCommandMap* keys, unsigned long keyCount) {
  SetToolBarWithHelp(host, items, count, keys, keyCount);
}

bool LFrameWindow::CommandBase(int command, int code) {
  (void)code;
  switch (command) {
    // The window is not closed inside this call: the cancel is posted after OnClosing has run.
    case kCommandClose:
      OnClosing();
      PostCommand(kLCommandCancel);
      return true;
    // The product's pages are the README and the guide that ship with it; the maker's
    // suggestion, bug and forum pages are not offered.
    case 9005:
    case 9009: LOpenReadmePage(); return true;
    case 9006: LOpenHelpPage(nullptr, "index#help"); return true;
    case 9090: CmHelpAbout(); return true;
    default: return false;
  }
}

void LFrameWindow::CmHelpAbout() {
  // Without a hook nothing opens, yet CommandBase still reports 9090 as handled.
  if (aboutBoxHook != nullptr)
    aboutBoxHook(*this);
}

void QMCenterFrameWindowToParentDefault(WindowRef window, const char* section) {
  LWindowSettingsStore& store = LWindowSettingsStore::Current();
  int x = 0;
  if (!platform::ui::Window::IsValid(window) || section == nullptr || store.GetInt(section, "X", &x))
    return;
  platform::ui::Rect bounds = window->GetStructureBounds();
  // Multiplying first keeps the integer division accurate. A frame 1000 wide at x 100 stores Width
  // 800 and X 100 + 200 / 2 = 200.
  int width = bounds.width * 8 / 10, height = bounds.height * 8 / 10;
  store.SetInt(section, "X", bounds.x + (bounds.width - width) / 2);
  store.SetInt(section, "Y", bounds.y + (bounds.height - height) / 2);
  store.SetInt(section, "Width", width);
  store.SetInt(section, "Height", height);
}

void QMClientToScreen(WindowRef window, RECT& rect) {
  if (platform::ui::Window::IsValid(window))
    QMClientToScreen(window, window->GetContentView(), rect);
}

void QMClientToScreen(WindowRef window, ControlRef control, RECT& rect) {
  if (!platform::ui::Window::IsValid(window) || !platform::ui::View::IsValid(control))
    return;
  platform::ui::Rect content = window->GetContentBounds();
  platform::ui::Point origin = control->GetOriginInContent();
  // One offset moves both corners, so the size stays. Content at x 100 and a control at 10 inside
  // it turn left 1 into 111.
  int dx = content.x + origin.x, dy = content.y + origin.y;
  rect.left += dx;
  rect.right += dx;
  rect.top += dy;
  rect.bottom += dy;
}
