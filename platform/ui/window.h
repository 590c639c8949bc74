// Windows of the stand-in: a top-level window of a class (document, floating, movable modal
// ...) with attributes (close box, zoom, collapse box, resizable ...), in a group that
// decides its layer, with a modality, a title, a content view that holds its views, and an
// application-modal loop that runs while it is up. The window is an event target: it is
// told when it is activated (and gets the focus), shown, hidden, collapsed, zoomed, moved
// or resized, or asked to close, and is
// asked before a mouse press reaches it whether the press is blocked by a modal window or
// should activate it. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/event_target.h"
#include "platform/ui/geometry.h"
#include "platform/ui/property_set.h"

namespace platform::ui {

class View;

enum WindowClass : uint32_t {
  kAlertWindowClass = 1,
  kMovableAlertWindowClass = 2,
  kModalWindowClass = 3,
  kMovableModalWindowClass = 4,
  kFloatingWindowClass = 5,
  kDocumentWindowClass = 6,
  kUtilityWindowClass = 8,
  kHelpWindowClass = 10,
  kSheetWindowClass = 11,
  kPlainWindowClass = 13,
};

// Window attributes.
inline constexpr uint32_t kWindowCloseBoxAttribute = 1u << 0;
inline constexpr uint32_t kWindowHorizontalZoomAttribute = 1u << 1;
inline constexpr uint32_t kWindowVerticalZoomAttribute = 1u << 2;
inline constexpr uint32_t kWindowFullZoomAttribute = kWindowHorizontalZoomAttribute | kWindowVerticalZoomAttribute;
inline constexpr uint32_t kWindowCollapseBoxAttribute = 1u << 3;
inline constexpr uint32_t kWindowResizableAttribute = 1u << 4;
inline constexpr uint32_t kWindowUnifiedTitleAndToolbarAttribute = 1u << 7;
inline constexpr uint32_t kWindowMetalAttribute = 1u << 8;
inline constexpr uint32_t kWindowNoTitleBarAttribute = 1u << 9;
inline constexpr uint32_t kWindowNoMetalContentSeparatorAttribute = 1u << 11;
// Shown and clicked without ever being activated: the keyboard stays where it was.
inline constexpr uint32_t kWindowNoActivatesAttribute = 1u << 16;
inline constexpr uint32_t kWindowCompositingAttribute = 1u << 19;
inline constexpr uint32_t kWindowFrameworkScaledAttribute = 1u << 20;
inline constexpr uint32_t kWindowNoShadowAttribute = 1u << 21;
inline constexpr uint32_t kWindowStandardHandlerAttribute = 1u << 25;
inline constexpr uint32_t kWindowLiveResizeAttribute = 1u << 28;

enum class WindowModality : uint32_t { kNone = 0, kSystemModal = 1, kAppModal = 2, kWindowModal = 3 };
enum class ActivationScope : uint32_t { kNone = 0, kIndependent = 1, kAll = 2 };

class Window : public EventTarget, public PropertySet {
public:
  struct Native;

  // A hidden window; contentBounds in screen coordinates. Null without an application.
  static Window* Create(WindowClass windowClass, uint32_t attributes, const Rect& contentBounds);
  static bool IsValid(const Window* window);
  // Sends the closed event, then disposes of the window and all its views. A modal loop
  // running for it is quit.
  void Dispose();

  // The front visible window, and the front visible window outside the floating group.
  static Window* GetFrontWindow();
  static Window* GetFrontNonFloatingWindow();
  // The active window, which has the keyboard focus; null when none.
  static Window* GetUserFocusWindow();
  // Every visible window minimised.
  static void CollapseAllWindows();

  View* GetContentView() const;
  WindowClass GetClass() const;
  // A window of another class takes that class's look; its group stays.
  void SetClass(WindowClass windowClass);
  uint32_t GetAttributes() const;
  void ChangeAttributes(uint32_t add, uint32_t remove);

  // The group decides the layer: the floating group floats over documents, the utility
  // group stays on top of everything.
  void SetGroup(WindowClass group);
  WindowClass GetGroup() const;
  void SetModality(WindowModality modality, Window* parent);
  WindowModality GetModality() const;
  Window* GetModalParent() const;
  void SetActivationScope(ActivationScope scope);
  ActivationScope GetActivationScope() const;
  // A window owned by another stays over it and out of the desktop's task list; the owner
  // going leaves it unowned.
  void SetOwner(Window* owner);
  Window* GetOwner() const;

  void SetTitle(const std::string& title);
  std::string GetTitle() const;
  // The desktop's unsaved-changes mark beside the title.
  void SetModified(bool modified);
  bool IsModified() const;

  void Show();
  void Hide();
  bool IsVisible() const;
  void BringToFront();
  // Brings the window to the front and activates it.
  void Select();
  void Activate(bool active);
  bool IsActive() const;
  // Between a click that activates the window and the desktop doing it: that click and its
  // release belong to the window as if it were active.
  bool IsActivatingForClick() const;
  void Collapse(bool collapsed);
  bool IsCollapsed() const;
  // Asks the window (zoom event) and, unless a handler took that, zooms it to its standard
  // state or back.
  void Zoom(bool toStandardState);
  bool IsZoomed() const;
  // Covers the whole screen that holds the window, without its frame; off shows it as before.
  void SetFullScreen(bool on);
  bool IsFullScreen() const;

  // The structure bounds are the frame with the title bar, the content bounds the part
  // inside it; both in screen coordinates.
  Rect GetStructureBounds() const;
  Rect GetContentBounds() const;
  void SetStructureBounds(const Rect& bounds);
  void SetContentBounds(const Rect& bounds);
  int GetTitleBarHeight() const;
  // The menu bar and toolbar strips the window draws above its content (no frame of the
  // window manager's): the same whether the window is shown or not.
  int GetStripsHeight() const;
  // A resizable window's content cannot be made smaller than this (0 by 0 at first).
  void SetMinimumContentSize(int width, int height);
  void GetMinimumContentSize(int& width, int& height) const;
  // Moves the window (and, when allowed, shrinks it) so that its frame lies on the
  // available area of its screen.
  void ConstrainToScreen(bool allowResize);
  // Centres the window on parent's frame (on its screen when parent is null), kept on screen.
  void CenterOn(const Window* parent);
  double GetBackingScaleFactor() const;

  void SetFocus(View* view);
  View* GetFocus() const;
  void ClearFocus();
  // Gives the focus to the next view after the focused one (the first when none) that takes it.
  void AdvanceFocus();

  // Return and Enter that no view takes press the default button, Escape the cancel
  // button (when they are visible and enabled); null for none.
  void SetDefaultButton(View* button);
  View* GetDefaultButton() const;
  void SetCancelButton(View* button);
  View* GetCancelButton() const;

  // Runs a nested main loop until QuitAppModalLoop; returns at once when one already runs
  // for this window.
  void RunAppModalLoop();
  void QuitAppModalLoop();
  bool IsAppModalLoopRunning() const;

  // While on, mouse moves with no button held reach the window too (mouse events).
  void SetMouseTracking(bool on);
  // 1 opaque, 0 invisible.
  void SetOpacity(double opacity);
  double GetOpacity() const;
  // Fades the window out over the time, then disposes of it; it takes no input meanwhile.
  void FadeOutAndDispose(int milliseconds);

  // The window's content as a PNG file.
  bool SaveImage(const std::string& path) const;

  Native& GetNative() const { return *native_; }

protected:
  EventTarget* PropagationParent() const override;

private:
  Window(WindowClass windowClass, uint32_t attributes);
  ~Window() override;
  void ApplyFlags();
  void ApplyOwner();

  std::unique_ptr<Native> native_;
};

}  // namespace platform::ui
