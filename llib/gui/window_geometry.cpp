// A window's size and position in pixels, centring, its buttons and attributes, and the
// stored window size.
#include "llib/gen/string_short.h"
#include "llib/gui/window.h"
#include "llib/gui/window_services.h"
#include "llib/gui/window_settings_store.h"
#include "llib/gui/window_size_rules.h"
#include "platform/ui/screen.h"

using platform::ui::Rect;
using platform::ui::Window;
namespace ui = platform::ui;

namespace {

// The area windows may use; 1024 by 768 when there is no screen to ask.
void AvailableSize(int& width, int& height) {
  Rect area = ui::GetAvailableScreenBounds();
  width = area.width > 0 ? area.width : 1024;
  height = area.height > 0 ? area.height : 768;
}

// What the frame adds around the content. The title bar on the systems these rules were made
// for; here also the borders the window manager draws, so that a content size survives a
// round trip through the frame.
void FrameExtra(Window* window, int& width, int& height) {
  // The caller must have checked that the window is valid. A frame of 310 by 230 around a content
  // of 300 by 200 gives 10 and 30.
  Rect frame = window->GetStructureBounds();
  Rect content = window->GetContentBounds();
  width = frame.width - content.width;
  height = frame.height - content.height;
}

}  // namespace

void LWindow::GetWindowPosition(int& x, int& y) {
  // Cleared first, so an invalid window reports 0, 0. The position is that of the frame, not of
  // the content.
  x = y = 0;
  if (!Window::IsValid(window_))
    return;
  Rect frame = window_->GetStructureBounds();
  x = frame.x;
  y = frame.y;
}

void LWindow::GetWindowSize(int& width, int& height) {
  width = height = 0;
  if (!Window::IsValid(window_))
    return;
  Rect frame = window_->GetStructureBounds();
  width = frame.width;
  height = frame.height;
}

void LWindow::GetClientRect(WindowRef window, RECT& rect) {
  rect = {};
  if (!Window::IsValid(window))
    return;
  Rect content = window->GetContentBounds();
  // The top is raised by the toolbar's height, so the client area includes the toolbar. With
  // content at y 100, 300 high, and a toolbar of 40, the rectangle runs from 60 to 400 and is 340
  // high.
  rect = {content.x, content.y - GetToolbarHeightPixels(window), content.x + content.width, content.y + content.height};
}

void LWindow::GetClientSize(int& width, int& height) {
  RECT rect;
  GetClientRect(window_, rect);
  width = rect.right - rect.left;
  height = rect.bottom - rect.top;
}

void LWindow::GetClientSizeMinusToolbarMinusStatusBar(int& width, int& height) {
  GetClientSize(width, height);
  // GetClientSize counts the toolbar in, so it is taken off here with the status bar: 340 less 40
  // and 20 leaves 280. An invalid window gives 0 throughout.
  height -= GetToolbarHeightPixels(window_) + GetStatusbarHeightPixels(window_);
}

int LWindow::GetToolbarHeightPixels(WindowRef window) {
  // The height is asked for only when the window carries the toolbar property; without it, or
  // without a service to measure it, the toolbar counts as 0.
  if (!Window::IsValid(window) || !window->HasProperty(kLPropertyCreator, kLTagToolBar))
    return 0;
  auto height = LWindowServices::Current().toolBarHeight;
  return height != nullptr ? height(window) : 0;
}

int LWindow::GetStatusbarHeightPixels(WindowRef window) {
  auto height = LWindowServices::Current().statusBarHeight;
  return Window::IsValid(window) && height != nullptr ? height(window) : 0;
}

// This and _LLibToMacY are inverses: with a toolbar of 40 in a top-level window, 10 becomes 50 and
// 50 becomes 10 again. Other windows get no offset.
int LWindow::_MacToLLibY(int y) { return topLevel_ ? y + GetToolbarHeightPixels(window_) : y; }

int LWindow::_LLibToMacY(int y) { return topLevel_ ? y - GetToolbarHeightPixels(window_) : y; }

void LWindow::_LayoutBase(int& x, int& y, int& width, int& height) {
  (void)width;
  (void)height;
  // Moves the layout's origin below the toolbar; the width and height are left as passed.
  x = 0;
  y = GetToolbarHeightPixels(window_);
}

// The position is the frame's but the size is the content's, so the frame's extra is added: 320 by
// 240 with an extra of 10 and 30 sets a frame of 330 by 270.
void LWindow::MoveWindowPixels(int x, int y, int width, int height) {
  if (!Window::IsValid(window_))
    return;
  int extraWidth = 0, extraHeight = 0;
  FrameExtra(window_, extraWidth, extraHeight);
  window_->SetStructureBounds({x, y, width + extraWidth, height + extraHeight});
  window_->ConstrainToScreen(true);
}

void LWindow::MoveWindowPixels(int x, int y) {
  if (!Window::IsValid(window_))
    return;
  Rect frame = window_->GetStructureBounds();
  window_->SetStructureBounds({x, y, frame.width, frame.height});
  window_->ConstrainToScreen(true);
}

// Here the size is the whole frame's, so nothing is added to it.
void LWindow::MoveWholeWindowPixels(int x, int y, int width, int height) {
  if (!Window::IsValid(window_))
    return;
  window_->SetStructureBounds({x, y, width, height});
  window_->ConstrainToScreen(true);
}

// Keeps the frame's top left corner and, unlike the moving methods, does not constrain the result
// to the screen.
void LWindow::SizeWholeWindowPixels(int width, int height) {
  if (!Window::IsValid(window_))
    return;
  Rect frame = window_->GetStructureBounds();
  window_->SetStructureBounds({frame.x, frame.y, width, height});
}

// Takes a content size and converts it to a frame size before passing it on.
void LWindow::SizeWindowPixels(int width, int height) {
  if (!Window::IsValid(window_))
    return;
  int extraWidth = 0, extraHeight = 0;
  FrameExtra(window_, extraWidth, extraHeight);
  SizeWholeWindowPixels(width + extraWidth, height + extraHeight);
}

void LWindow::SetWindowHeight(int height) {
  int width = 0, clientHeight = 0;
  // Only the width is wanted, so that it can be passed back unchanged; the height read here is
  // discarded.
  GetClientSize(width, clientHeight);
  SizeWindowPixels(width, height);
}

void LWindow::CenterDialog() {
  int areaWidth = 0, areaHeight = 0, width = 0, height = 0, x = 0, y = 0;
  AvailableSize(areaWidth, areaHeight);
  // The frame's size is measured, so the window is centred with its borders and goes back through
  // the method that takes a whole size.
  GetWindowSize(width, height);
  LCenteredWindowPosition(areaWidth, areaHeight, width, height, x, y);
  MoveWholeWindowPixels(x, y, width, height);
}

void LWindow::CenterToParent() {
  WindowRef parent = GetParentHandle();
  // Without a parent the window stays where it is; CenterToParentOrScreen covers that case by
  // using the screen.
  if (Window::IsValid(window_) && parent != nullptr)
    window_->CenterOn(parent);
}

void LWindow::CenterToParentOrScreen() {
  if (GetParentHandle() != nullptr)
    CenterToParent();
  else
    CenterDialog();
}

float LWindow::GetBackingScaleFactor(WindowRef window) {
  if (Window::IsValid(window))
    return static_cast<float>(window->GetBackingScaleFactor());
  // A null or invalid window gets the main screen's scale, so callers can ask before they have a
  // window.
  return static_cast<float>(ui::GetMainScreenScaleFactor());
}

void LWindow::SetAppIcon(int number) {
  // The number becomes its decimal text, so 128 asks the overload taking a name for "128".
  LStringShortTemplate<char> name(LStringPrintFormatTemplate<char>("%d"), number);
  SetAppIcon(name.GetString());
}

void LWindow::ChangeAttributes(uint32_t add, uint32_t remove) {
  if (Window::IsValid(window_))
    window_->ChangeAttributes(add, remove);
}

void LWindow::SetWindowCloseButton(bool on) {
  // The attribute goes into exactly one of the two masks, added when on and removed when off, so
  // the window's other attributes are not named in either. The next two methods work the same way.
  ChangeAttributes(on ? ui::kWindowCloseBoxAttribute : 0, on ? 0 : ui::kWindowCloseBoxAttribute);
}

void LWindow::SetWindowMinimizeButton(bool on) {
  ChangeAttributes(on ? ui::kWindowCollapseBoxAttribute : 0, on ? 0 : ui::kWindowCollapseBoxAttribute);
}

void LWindow::SetWindowMaximizeButton(bool on) {
  ChangeAttributes(on ? ui::kWindowFullZoomAttribute : 0, on ? 0 : ui::kWindowFullZoomAttribute);
}

void LWindow::AddWindowAttributes(uint32_t attributes) { ChangeAttributes(attributes, 0); }

void LWindow::RemoveWindowAttributes(uint32_t attributes) { ChangeAttributes(0, attributes); }

bool LWindow::IsMetalLook() {
  return Window::IsValid(window_) && (window_->GetAttributes() & ui::kWindowMetalAttribute) != 0;
}

void LWindow::WindowSizeSettingsStore(const char* section) {
  LWindowSettingsStore& store = LWindowSettingsStore::Current();
  int width = 0, height = 0;
  // Saved without the bars, because restoring passes their height separately. Bars that differ at
  // the next start then do not change the stored value's meaning.
  GetClientSizeMinusToolbarMinusStatusBar(width, height);
  // The content's place, not the frame's: a window restored before it is shown has no frame
  // to measure yet, and placed by a stored frame position it came up a title bar higher at
  // every start.
  const Rect content = Window::IsValid(window_) ? window_->GetContentBounds() : Rect{};
  store.SetBool(section, "Maximized", IsWindowMaximized());
  store.SetInt(section, "X", content.x);
  store.SetInt(section, "Y", content.y);
  store.SetInt(section, "Width", width);
  store.SetInt(section, "Height", height);
}

void LWindow::WindowSizeSettingsRestore(const char* section, int defaultWidth, int defaultHeight, int minimumWidth,
                                        int minimumHeight, bool defaultMaximized) {
  LWindowSettingsStore& store = LWindowSettingsStore::Current();
  // The defaults are set before the store is read, so a key it does not hold keeps its default.
  // With nothing stored the position starts from 200, 200.
  int width = defaultWidth, height = defaultHeight, x = 200, y = 200;
  bool maximized = defaultMaximized;
  store.GetInt(section, "Width", &width);
  store.GetInt(section, "Height", &height);
  store.GetInt(section, "X", &x);
  store.GetInt(section, "Y", &y);
  store.GetBool(section, "Maximized", &maximized);

  int areaWidth = 0, areaHeight = 0;
  AvailableSize(areaWidth, areaHeight);
  // The stored height leaves the bars out, so the placement rule needs their present height: a
  // stored height of 0 with a minimum of 200 and bars of 86 gives 286.
  int bars = GetToolbarHeightPixels(window_) + GetStatusbarHeightPixels(window_);
  LRestoredWindowPlacement placement = LRestoreWindowPlacement(areaWidth, areaHeight, ui::GetMenuBarHeight(), width,
                                                               height, x, y, minimumWidth, minimumHeight, bars);
  // Sizing comes before placing, because the content size is read back below and reused when the
  // position is set.
  SizeWindowPixels(placement.width, placement.height);
  if (Window::IsValid(window_)) {
    const Rect content = window_->GetContentBounds();
    // The stored position is the content's, so it must be applied to the content bounds.
    // MoveWindowPixels would take it for the frame's and shift the window by the frame's top and
    // left.
    window_->SetContentBounds({placement.x, placement.y, content.width, content.height});
    window_->ConstrainToScreen(true);
  }
  // Comes last, so that the ordinary bounds are in place first and are not laid over the maximised
  // window.
  if (maximized)
    SizeWindowMaximize();
}
