// Views: the pieces a window's content is built of, each a control of some kind (a user
// pane, a push button, a static text ...), in a tree under the window's content view. A
// view carries a control id (signature and number), a command id, a frame in its
// superview's coordinates, its own visibility and enabled state, a title, a value and
// properties. A view is its own event target: unhandled events go to its superview, from
// the content view to the window. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/event_target.h"
#include "platform/ui/four_char_code.h"
#include "platform/ui/geometry.h"
#include "platform/ui/property_set.h"

namespace platform::ui {

class Window;

// View kinds.
inline constexpr uint32_t kViewKindContent = FourCharCode("wcnt");
inline constexpr uint32_t kViewKindUserPane = FourCharCode("upan");
inline constexpr uint32_t kViewKindRadioGroup = FourCharCode("rgrp");
inline constexpr uint32_t kViewKindPushButton = FourCharCode("push");
inline constexpr uint32_t kViewKindCheckBox = FourCharCode("cbox");
inline constexpr uint32_t kViewKindRadioButton = FourCharCode("rdio");
inline constexpr uint32_t kViewKindStaticText = FourCharCode("stxt");
inline constexpr uint32_t kViewKindEditText = FourCharCode("eutx");

struct ControlID {
  uint32_t signature = 0;
  int32_t id = 0;
};

class View : public EventTarget, public PropertySet {
public:
  struct Native;

  // A new visible, enabled view of the kind at the end of parent's subviews; kinds without
  // a control of their own behave as user panes. Null when parent is not a live view.
  static View* Create(View* parent, uint32_t kind, const Rect& frame);
  static bool IsValid(const View* view);
  // Disposes of the view and everything inside it.
  void Dispose();

  uint32_t GetKind() const;
  View* GetSuperview() const;  // null for a window's content view
  Window* GetWindow() const;
  const std::vector<View*>& GetSubviews() const;  // in creation order

  void SetControlID(ControlID id);
  ControlID GetControlID() const;
  void SetCommandID(uint32_t command);
  uint32_t GetCommandID() const;

  Rect GetFrame() const;  // in the superview's coordinates
  void SetFrame(const Rect& frame);
  // The view's top-left corner in its window's content coordinates.
  Point GetOriginInContent() const;

  // The view's own state; a visible view inside a hidden one is still visible here.
  void SetVisible(bool visible);
  bool IsVisible() const;
  void SetEnabled(bool enabled);
  bool IsEnabled() const;

  void SetTitle(const std::string& title);
  std::string GetTitle() const;  // for an edit text, what it holds now
  // Check boxes and radio buttons: 0 off, 1 on, 2 mixed; other kinds keep the number.
  void SetValue(int32_t value);
  int32_t GetValue() const;

  // Marks the view and its subviews for repainting.
  void SetNeedsDisplay();

  Native& GetNative() const { return *native_; }

protected:
  EventTarget* PropagationParent() const override;

private:
  friend class Window;
  View(View* superview, Window* window, uint32_t kind, const Rect& frame);
  ~View() override;
  void SendHit();

  std::unique_ptr<Native> native_;
};

}  // namespace platform::ui
