// Controls of a window by id: lookup in the view tree, enabling and showing, geometry in
// the window's pixel coordinates, text and redraw.
#include <cstdlib>
#include <string>

#include "llib/gui/text_cut.h"
#include "llib/gui/window.h"

using platform::ui::Rect;
using platform::ui::View;
using platform::ui::Window;
namespace ui = platform::ui;

namespace {

// The property marks the root view of a window object; FindInSubviews does not descend into a view
// that carries it.
bool IsWindowObjectRoot(const View* view) { return view->HasProperty(kLPropertyCreator, kLTagThis); }

// A view's subviews are live (a view leaves its superview's list before it goes), so the
// search reads their ids without asking the registry of live views for each.
bool HasControlID(const View* view, int id) {
  // The signature must match as well as the number, so an id set by other code is not taken for
  // one of ours. Id 1 is refused even when a view carries it, so looking for 1 answers null.
  const ui::ControlID c = view->GetControlID();
  return c.signature == kLControlSignature && c.id != 1 && c.id == id;
}

// Tests all direct subviews before going deeper. With a button 11 inside a group and another 11
// directly on the root, the direct one wins, even if the group comes first in the list.
ControlRef FindInSubviews(ControlRef root, int id) {
  for (View* child : root->GetSubviews()) {
    if (HasControlID(child, id))
      return child;
  }
  // The controls of an embedded window are its own, not its host's.
  for (View* child : root->GetSubviews()) {
    // Most controls are leaves: skip them before asking for the property.
    if (child->GetSubviews().empty() || IsWindowObjectRoot(child))
      continue;
    // From here the search is depth first: a match far down in an early subview wins over a
    // shallower one inside a later subview.
    if (ControlRef found = FindInSubviews(child, id))
      return found;
  }
  return nullptr;
}

}  // namespace

// The root itself is never a match, only views below it. Id -1 can be set on many views by
// _SetControlID, so it names none of them and is refused here.
ControlRef LWindow::FindControlHandle(ControlRef root, int id) {
  if (id == -1 || !View::IsValid(root))
    return nullptr;
  return FindInSubviews(root, id);
}

bool LWindow::IsControlValid(int id) { return View::IsValid(FindControlHandle(id)); }

// A multi-line edit with scroll bars is a text view inside a scroll view, and the id sits on the
// text view. Moving, showing, enabling and measuring must act on the scroller around it, so this
// steps out one level. Text and selection calls use FindControlHandle instead.
ControlRef LWindow::_GetContainingControlHandle(int id) {
  ControlRef control = FindControlHandle(id);
  if (control != nullptr && control->GetKind() == ui::kViewKindTextView && control->GetSuperview() != nullptr &&
      control->GetSuperview()->GetKind() == ui::kViewKindScrollView)
    return control->GetSuperview();
  return control;
}

// A missing control answers 0.
uint32_t LWindow::GetControlKind(int id) {
  ControlRef control = FindControlHandle(id);
  return control != nullptr ? control->GetKind() : 0;
}

void LWindow::RemoveControl(int id) {
  if (ControlRef control = FindControlHandle(id))
    control->Dispose();
}

void LWindow::_SetControlID(ControlRef control, int id) {
  if (!View::IsValid(control))
    return;
  // Writes the signature that HasControlID asks for; without it the control could not be found by
  // id. The command id is left alone for -1, which would turn into 0xFFFFFFFF in the cast.
  control->SetControlID({kLControlSignature, id});
  if (id != -1)
    control->SetCommandID(static_cast<uint32_t>(id));
}

// A missing id becomes a null handle, which the overload below drops in its validity test.
void LWindow::EnableControl(int id, bool enable) { EnableControl(_GetContainingControlHandle(id), enable); }

void LWindow::EnableControl(ControlRef control, bool enable) {
  if (View::IsValid(control))
    control->SetEnabled(enable);
}

// Both ends are included, ids without a control are passed over, and a first above last does
// nothing.
void LWindow::EnableControlRange(int first, int last, bool enable) {
  for (int id = first; id <= last; ++id)
    EnableControl(id, enable);
}

void LWindow::ShowControl(int id, bool show) {
  if (ControlRef control = _GetContainingControlHandle(id))
    control->SetVisible(show);
}

void LWindow::ShowControlRange(int first, int last, bool show) {
  for (int id = first; id <= last; ++id)
    ShowControl(id, show);
}

// With hide false this shows the range.
void LWindow::HideControlRange(int first, int last, bool hide) { ShowControlRange(first, last, !hide); }

// The kind of control decides the way: date pickers and arrows have their own move methods, edits
// are adjusted first, and the rest take the rectangle as given.
void LWindow::MoveControlPixels(int id, int x, int y, int width, int height) {
  ControlRef control = _GetContainingControlHandle(id);
  if (control == nullptr)
    return;
  uint32_t kind = control->GetKind();
  if (control->GetPropertyOr(kLPropertyCreator, kLTagDatePicker, 0) == 1) {
    MoveDateTimePickerPixels(id, x, y, width, height);
    return;
  }
  if (kind == ui::kViewKindLittleArrows) {
    MoveInputUpDownPixels(id, x, y, width, height);
    return;
  }
  if (kind == kLKindClassicEditText || kind == ui::kViewKindEditText) {
    // An edit with its arrows beside it (id - 1) moves with the arrows.
    ControlRef arrows = FindControlHandle(id - 1);
    // AddInputUpDown gives the arrows the id and the edit id + 1, so an edit finds its arrows one
    // below itself. A move asked for such an edit leaves it where it is.
    if (arrows != nullptr && arrows->GetKind() == ui::kViewKindLittleArrows)
      return;
    // The edit is inset by 3 on both sides and its height is fixed: 10, 10, 100, 30 becomes 13,
    // 10, 94, 18. The height passed in is ignored.
    x += 3;
    width -= 6;
    height = 18;
  }
  _MoveControlPixels(control, x, y, width, height);
  // The property holds a view's address as an integer, and 0 when there is none, so it is tested
  // before use. The companion sits at 0, 0 and takes the new size, for an edit the size after the
  // inset.
  if (auto* companion = reinterpret_cast<View*>(control->GetPropertyOr(kLPropertyCreator, kLTagCompanion, 0));
      View::IsValid(companion))
    companion->SetFrame({0, 0, width, height});
}

// Only y depends on the coordinate system; x passes through unchanged.
void LWindow::_MoveControlPixels(ControlRef control, int x, int y, int width, int height) {
  _MoveControlMac(control, x, _LLibToMacY(y), width, height);
}

void LWindow::_MoveControlMac(ControlRef control, int x, int y, int width, int height) {
  if (View::IsValid(control))
    control->SetFrame({x, y, width, height});
}

void LWindow::_MoveControlMac(ControlRef control, int x, int y) {
  if (!View::IsValid(control))
    return;
  Rect frame = control->GetFrame();
  control->SetFrame({x, y, frame.width, frame.height});
}

// Position stays as it is. Unlike MoveControlPixels, this applies no inset and no fixed height, so
// an edit gets just the size asked for.
void LWindow::SetControlSize(int id, int width, int height) {
  ControlRef control = _GetContainingControlHandle(id);
  if (control == nullptr)
    return;
  Rect frame = control->GetFrame();
  control->SetFrame({frame.x, frame.y, width, height});
}

void LWindow::SetControlHeightPixels(int id, int height) {
  ControlRef control = _GetContainingControlHandle(id);
  if (control == nullptr)
    return;
  Rect frame = control->GetFrame();
  control->SetFrame({frame.x, frame.y, frame.width, height});
}

// The outputs are cleared first, so a missing id answers 0 by 0 instead of leaving the caller's
// old values.
void LWindow::GetControlSize(int id, int& width, int& height) {
  width = height = 0;
  if (ControlRef control = _GetContainingControlHandle(id))
    _GetControlSizePixels(control, width, height);
}

int LWindow::GetControlWidthPixels(int id) {
  ControlRef control = _GetContainingControlHandle(id);
  return control != nullptr ? control->GetFrame().width : 0;
}

int LWindow::GetControlHeightPixels(int id) {
  ControlRef control = _GetContainingControlHandle(id);
  return control != nullptr ? control->GetFrame().height : 0;
}

// Right and bottom are the origin plus the size: a control at 25, 36 of 70 by 25 gives 25, 36, 95,
// 61. A missing id gives all zeros.
void LWindow::GetControlRectPixels(int id, RECT& rect) {
  int x = 0, y = 0, width = 0, height = 0;
  GetControlPixels(id, x, y, width, height);
  rect = {x, y, x + width, y + height};
}

void LWindow::GetControlPixels(int id, int& x, int& y, int& width, int& height) {
  x = y = width = height = 0;
  if (ControlRef control = _GetContainingControlHandle(id))
    _GetControlGeometryPixels(control, x, y, width, height);
}

// Callers may pass the text view itself, so the step out to the scroller is made here too, for any
// view whose superview is a scroll view.
void LWindow::_GetControlSizePixels(ControlRef control, int& width, int& height) {
  width = height = 0;
  if (!View::IsValid(control))
    return;
  const View* measured = control;
  if (control->GetSuperview() != nullptr && control->GetSuperview()->GetKind() == ui::kViewKindScrollView)
    measured = control->GetSuperview();
  width = measured->GetFrame().width;
  height = measured->GetFrame().height;
}

// Frames are relative to the superview, so the offsets are added up until root_, whose own frame
// is left out. A button at 5, 6 in a group at 20, 30 answers 25, 36.
void LWindow::_GetControlPositionMac(ControlRef control, int& x, int& y) {
  x = y = 0;
  for (const View* view = control; View::IsValid(view) && view != root_; view = view->GetSuperview()) {
    Rect frame = view->GetFrame();
    x += frame.x;
    y += frame.y;
  }
}

void LWindow::_GetControlPositionPixels(ControlRef control, int& x, int& y) {
  x = y = 0;
  // The root answers 0, 0 before any conversion of y.
  if (control == root_)
    return;
  _GetControlPositionMac(control, x, y);
  y = _MacToLLibY(y);
}

// Differs from _GetControlPositionMac in that root_'s own frame is added before the walk stops.
void LWindow::_GetControlFrameMac(ControlRef control, int& x, int& y) {
  x = y = 0;
  for (const View* view = control; View::IsValid(view); view = view->GetSuperview()) {
    Rect frame = view->GetFrame();
    x += frame.x;
    y += frame.y;
    if (view == root_)
      break;
  }
}

void LWindow::_GetControlFramePixels(ControlRef control, int& x, int& y) {
  x = y = 0;
  if (control == root_)
    return;
  _GetControlFrameMac(control, x, y);
  y = _MacToLLibY(y);
}

void LWindow::_GetControlGeometryPixels(ControlRef control, int& x, int& y, int& width, int& height) {
  _GetControlPositionPixels(control, x, y);
  _GetControlSizePixels(control, width, height);
}

void LWindow::GetControlAbsoluteScreenPositionPixels(int id, int& x, int& y) {
  x = y = 0;
  if (ControlRef control = FindControlHandle(id))
    GetControlAbsoluteScreenPositionPixels(control, x, y);
}

void LWindow::GetControlAbsoluteScreenPositionPixels(ControlRef control, int& x, int& y) {
  x = y = 0;
  // The window object that owns the control does the measuring, which need not be this one; its
  // root_ is where the walk must stop.
  LWindow* object = GetControlParent(control);
  if (object == nullptr || !Window::IsValid(control->GetWindow()))
    return;
  object->_GetControlPositionPixels(control, x, y);
  // An embedded window's positions start at its own place in the real window.
  if (!object->topLevel_ && View::IsValid(object->root_)) {
    ui::Point origin = object->root_->GetOriginInContent();
    x += origin.x;
    y += origin.y;
  }
  // The content's origin: the frame's top-left below the title bar, inside any side border.
  Rect content = control->GetWindow()->GetContentBounds();
  x += content.x;
  y += content.y;
}

// Undoes the screen offset in place: first the content's origin, then, for an embedded window, the
// place of its root in that content.
void LWindow::ScreenToClient(WindowRef window, LPoint* point) {
  if (!Window::IsValid(window) || point == nullptr)
    return;
  Rect content = window->GetContentBounds();
  point->x -= content.x;
  point->y -= content.y;
  if (!topLevel_ && View::IsValid(root_)) {
    ui::Point origin = root_->GetOriginInContent();
    point->x -= origin.x;
    point->y -= origin.y;
  }
}

void LWindow::RelocateEmbeddedControlsRecursive(ControlRef control, int x, int y) {
  if (!View::IsValid(control))
    return;
  Rect frame = control->GetFrame();
  control->SetFrame({frame.x - x, frame.y - y, frame.width, frame.height});
  // The children get the parent's old position, read before SetFrame, which turns coordinates of
  // one shared origin into coordinates within the parent. Called with 0, 0 on a parent at 20, 30
  // with a child at 25, 36, the parent stays and the child moves to 5, 6.
  for (View* child : control->GetSubviews())
    RelocateEmbeddedControlsRecursive(child, frame.x, frame.y);
}

// Here x and y share the reference's coordinates, and the reference's position is taken off to
// place the control within it. An invalid reference counts as 0, 0.
void LWindow::RelocateEmbeddedControlSingle(ControlRef control, ControlRef reference, int x, int y) {
  if (!View::IsValid(control))
    return;
  int referenceX = 0, referenceY = 0;
  if (View::IsValid(reference))
    _GetControlPositionMac(reference, referenceX, referenceY);
  _MoveControlMac(control, x - referenceX, y - referenceY);
}

void LWindow::_GetControlText(ControlRef control, char* buffer, int size) {
  LCopyTextCut(buffer, size, View::IsValid(control) ? control->GetTitle() : std::string());
}

// Leading spaces are skipped and reading stops at the first character that is no digit, so "  -25
// frames" gives -25. Empty text, text without a number and a missing control give 0.
int LWindow::GetInt(int id) {
  char text[LStringShortTemplate<char>::kSize];
  _GetControlText(FindControlHandle(id), text, sizeof text);
  return static_cast<int>(std::strtol(text, nullptr, 10));
}

void LWindow::_RedrawControl(ControlRef control) {
  if (View::IsValid(control))
    control->SetNeedsDisplay();
}

void LWindow::_RedrawControlAndSubViewsSlow(ControlRef control) { _RedrawControl(control); }
