// Creating controls: where a new control lands in the window's view tree (the innermost
// container that holds its rectangle, radio groups only for radio buttons), ids read back,
// group boxes and radio groups, the panes other layers bind to, parking, the movers of
// compound controls, clearing events after live changes, and measuring texts.
#include <algorithm>
#include <string>

#include "llib/gui/control_text.h"
#include "llib/gui/text_cut.h"
#include "llib/gui/window.h"
#include "platform/ui/theme_font.h"

using platform::ui::Rect;
using platform::ui::View;
namespace ui = platform::ui;

namespace {

// Touching edges count as inside: an outer width of 100 holds an inner rectangle at x 80 with
// width 20, but not one at 81.
bool Contains(const Rect& outer, const Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

// The innermost view under root, front-most first, that takes subviews and holds the
// rectangle (in root's coordinates) whole. Embedded windows keep to themselves.
View* InnermostEmbedder(View* root, const Rect& rect) {
  // Goes down one level per pass and stops when no child holds the rectangle. The first fitting
  // child is taken for good; siblings behind it are not tried, even if they have deeper
  // containers.
  View* container = root;
  Rect inContainer = rect;
  for (bool deeper = true; deeper;) {
    deeper = false;
    const auto& subviews = container->GetSubviews();
    // Runs backwards because the later subviews lie in front.
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
      View* child = *it;
      if (!child->SupportsEmbedding() || child->HasProperty(kLPropertyCreator, kLTagThis))
        continue;
      Rect frame = child->GetFrame();
      if (!Contains(frame, inContainer))
        continue;
      container = child;
      // Frames are relative to the parent, so the rectangle is shifted at each step: (40, 60) seen
      // from a child at (20, 20) becomes (20, 40).
      inContainer = {inContainer.x - frame.x, inContainer.y - frame.y, inContainer.width, inContainer.height};
      deeper = true;
      break;
    }
  }
  return container;
}

// The rectangle given in root's coordinates, seen from container.
Rect InContainer(View* root, View* container, const Rect& rect) {
  // Only the difference of the two origins counts, so the root's own place in the content drops
  // out. This is worked out afresh because the chosen container may differ from the one the search
  // ended in: a radio group is left for its parent, and a group can be picked by id.
  ui::Point rootOrigin = root->GetOriginInContent();
  ui::Point origin = container->GetOriginInContent();
  return {rect.x - (origin.x - rootOrigin.x), rect.y - (origin.y - rootOrigin.y), rect.width, rect.height};
}

}  // namespace

int LWindow::_GetControlID(ControlRef control) {
  if (!View::IsValid(control))
    return -1;
  ui::ControlID id = control->GetControlID();
  if (id.signature != kLControlSignature)
    return -1;
  // Id 1 is reported like no id at all, so a control created with it cannot be told from one
  // created with -1.
  return id.id == 1 ? -1 : id.id;
}

ControlRef LWindow::_FindControlOfKind(int id, uint32_t kind) {
  ControlRef control = FindControlHandle(id);
  return control != nullptr && control->GetKind() == kind ? control : nullptr;
}

// The path most creators here take. The position is in the window's coordinates whatever container
// is found. Returns null without a valid root, which callers check before touching the control.
ControlRef LWindow::_CreateControl(uint32_t kind, int id, int x, int y, int width, int height) {
  if (!View::IsValid(root_))
    return nullptr;
  Rect rect{x, _LLibToMacY(y), width, height};
  View* container = root_;
  // Windows that are not top level skip the search and put the control straight into their root.
  if (topLevel_) {
    container = InnermostEmbedder(root_, rect);
    // Only radio buttons live in radio groups.
    if (container->GetKind() == ui::kViewKindRadioGroup && container != root_ && container->GetSuperview() != nullptr)
      container = container->GetSuperview();
  }
  View* control = View::Create(container, kind, InContainer(root_, container, rect));
  _SetControlID(control, id);
  return control;
}

ControlRef LWindow::_CreateRadioControl(uint32_t kind, int id, int x, int y, int width, int height, int groupId) {
  if (!View::IsValid(root_))
    return nullptr;
  Rect rect{x, _LLibToMacY(y), width, height};
  View* container = root_;
  // A group id overrides the position: the control joins that box's radio group even when its
  // rectangle lies elsewhere. If the id has no such group, the control goes into the root and no
  // search is made.
  if (groupId != 0) {
    ControlRef box = FindControlHandle(groupId);
    auto* group = box != nullptr ? reinterpret_cast<View*>(box->GetPropertyOr(kLPropertyCreator, kLTagCompanion, 0))
                                 : nullptr;
    if (View::IsValid(group))
      container = group;
  } else if (topLevel_) {
    // Unlike in _CreateControl, a radio group found here is kept as the container.
    container = InnermostEmbedder(root_, rect);
  }
  View* control = View::Create(container, kind, InContainer(root_, container, rect));
  _SetControlID(control, id);
  return control;
}

int LWindow::NextPlacementX() {
  // Parked controls are up to 500 wide, so steps of 510 keep them from overlapping. The counter
  // belongs to the window, and each call uses up a place.
  placement_ += 510;
  return placement_;
}

// ---- Panes ----

ControlRef LWindow::AddUserPane(int id, int x, int y, int width, int height) {
  ControlRef pane = _CreateControl(ui::kViewKindUserPane, id, x, y, width, height);
  // This is what lets InnermostEmbedder choose the pane; AddPaintControl leaves it out, so
  // controls placed over a painted area become its siblings.
  if (pane != nullptr)
    pane->SetSupportsEmbedding(true);
  return pane;
}

ControlRef LWindow::AddScrollView(bool horizontalBar, bool verticalBar, int x, int y, int width,
                                  int height) {
  // With id -1 the view cannot be found by id later, so the caller has to keep the returned
  // reference.
  ControlRef view = _CreateControl(ui::kViewKindScrollView, -1, x, y, width, height);
  if (view == nullptr) return nullptr;
  view->SetScrollBars(horizontalBar, verticalBar);
  view->SetScrollBarsAutoHide(true);
  return view;
}

ControlRef LWindow::AddPaintControl(int id, int x, int y, int width, int height) {
  return _CreateControl(ui::kViewKindUserPane, id, x, y, width, height);
}

ControlRef LWindow::AddPaintControl(int id) { return AddPaintControl(id, NextPlacementX(), -300, 500, 30); }

ControlRef LWindow::AddDBEdit(int id, int x, int y, int width, bool flag) {
  (void)flag;
  return _CreateControl(ui::kViewKindUserPane, id, x, y, width, 25);
}

ControlRef LWindow::AddDBEdit(int id) { return AddDBEdit(id, NextPlacementX(), -300, 500, false); }

ControlRef LWindow::AddDBDisplay(int id, int x, int y, int width, int height) {
  return _CreateControl(ui::kViewKindUserPane, id, x, y, width, height);
}

ControlRef LWindow::AddDBDisplay(int id) { return AddDBDisplay(id, NextPlacementX(), -300, 500, 30); }

void LWindow::HandleDBEditChange(int id, int command) { HandleControlEvent(kLNotifyLevelEdit, id, command); }

ControlRef LWindow::AddStatusBar() {
  // The id is fixed at 800, so the window's other controls must not use it.
  return _CreateControl(ui::kViewKindUserPane, 800, NextPlacementX(), -300, 500, 30);
}

// ---- Group boxes and radio groups ----

ControlRef LWindow::AddGroup(int id, const char* text, const LGroupBoxFlags& flags, int x, int y, int width,
                             int height) {
  (void)flags;
  // Group boxes take the radio path too: one placed inside another box may land in that box's
  // radio group.
  ControlRef box = _CreateRadioControl(ui::kViewKindGroupBox, id, x, y, width, height, 0);
  if (box == nullptr)
    return nullptr;
  box->SetTitle(text != nullptr && *text != 0 ? LValidUTF8Prefix(text) : std::string(" "));
  // The radio group covers the box from its own corner, so a radio button inside the box is found
  // by position. The property set next lets _CreateRadioControl find the same group by the box's
  // id.
  View* group = View::Create(box, ui::kViewKindRadioGroup, {0, 0, width, height});
  box->SetProperty(kLPropertyCreator, kLTagCompanion, reinterpret_cast<intptr_t>(group));
  return box;
}

ControlRef LWindow::AddGroup(int id, const char* text, int x, int y, int width, int height) {
  LGroupBoxFlags flags;
  flags.first = 1;
  return AddGroup(id, text, flags, x, y, width, height);
}

ControlRef LWindow::AddGroup(int id, const char* text) { return AddGroup(id, text, NextPlacementX(), -300, 500, 30); }

ControlRef LWindow::AddRadioButtonGroup(int id, const char* text, int x, int y, int width, int height) {
  (void)text;
  return _CreateControl(ui::kViewKindRadioGroup, id, x, y, width, height);
}

ControlRef LWindow::AddRadioButtonGroup(int id, const char* text) {
  _CreateControl(ui::kViewKindRadioGroup, -1, 0, 0, 0, 0);
  return AddRadioButton(id, text);
}

ControlRef LWindow::AddInvisibleRadioGroup(int id, int x, int y, int width, int height) {
  return AddRadioButtonGroup(id, nullptr, x, y, width, height);
}

// ---- Movers of compound controls ----

void LWindow::MoveInputUpDownPixels(int id, int x, int y, int width, int height) {
  // The text field has the id after the arrows' id. For x 40 and width 120 the field spans 43 to
  // 141 and the arrows start at 40 + 120 - 13 = 147.
  _MoveControlPixels(FindControlHandle(id + 1), x + 3, y + 3, width - 22, height - 10);
  _MoveControlPixels(FindControlHandle(id), x + width - 13, y - 2, 13, height);
}

void LWindow::MoveDateTimePickerPixels(int id, int x, int y, int width, int height) {
  (void)height;
  _MoveControlPixels(FindControlHandle(id), x, y, width - 3, 24);
}

bool LWindow::IsControlScrollView(ControlRef control) {
  // Image selection lists are scroll views of the same kind, told apart by their property.
  return View::IsValid(control) && control->GetKind() == ui::kViewKindScrollView &&
         !control->HasProperty(kLPropertyCreator, kLTagImageSelectionList);
}

void LWindow::_ClearEventsAfterLiveChange(ControlRef control) {
  // A control opts out with a stored 0. Without the property the default 1 applies, and an invalid
  // control clears the queue as well.
  if (View::IsValid(control) && control->GetPropertyOr(kLPropertyCreator, kLTagClearEvents, 1) == 0)
    return;
  ClearEventQueue();
}

// ---- Measuring ----

namespace {

int MeasureWidth(int font, const char* text) {
  if (text == nullptr || *text == 0)
    return 0;
  int width = 0;
  // A failed measurement gives 8, so a text that is not empty still gets some room.
  return ui::MeasureThemeText(font, LValidUTF8Prefix(text), 0, &width, nullptr) ? width : 8;
}

int MeasureHeight(int font, const char* text, int wrapWidth) {
  if (text == nullptr || *text == 0)
    return 0;
  int height = 0;
  // 17 is used for the height when measuring fails. A wrap width of 0 measures without wrapping.
  return ui::MeasureThemeText(font, LValidUTF8Prefix(text), wrapWidth, nullptr, &height) ? height : 17;
}

// The theme font a control's style names (0, 1, 2 or 4).
int ThemeFontOfControl(ControlRef control) {
  ui::TextStyle style = control->GetTextStyle();
  if (style.small)
    return style.bold ? ui::kThemeSmallEmphasizedSystemFont : ui::kThemeSmallSystemFont;
  return style.bold ? ui::kThemeEmphasizedSystemFont : ui::kThemeSystemFont;
}

}  // namespace

int LWindow::MeasureStaticTextWidthPixelsForThemeFont(int font, const char* text) { return MeasureWidth(font, text); }

int LWindow::MeasureStaticTextHeightPixelsForThemeFont(int font, const char* text, int width) {
  return MeasureHeight(font, text, width);
}

int LWindow::MeasureStaticTextWidthPixels(const char* text) { return MeasureWidth(ui::kThemeSystemFont, text); }

int LWindow::MeasureStaticTextHeightPixels(const char* text, int width) {
  return MeasureHeight(ui::kThemeSystemFont, text, width);
}

// The 21 is added for an empty text too, so the result is never below it.
int LWindow::MeasureButtonWidthPixels(const char* text) { return MeasureWidth(ui::kThemePushButtonFont, text) + 21; }

int LWindow::MeasureButtonWidthPixels(int id) {
  char text[LStringShortTemplate<char>::kSize];
  // The text is cut to the buffer, and a missing control counts as an empty text.
  _GetControlText(FindControlHandle(id), text, sizeof text);
  return MeasureButtonWidthPixels(text);
}

// A button text up to 79 wide gives 100; one of 90 gives 111.
int LWindow::MeasureOkButtonWidthPixels() { return std::max(100, MeasureButtonWidthPixels(kLCommandOk)); }

int LWindow::MeasureCancelButtonWidthPixels() { return std::max(100, MeasureButtonWidthPixels(kLCommandCancel)); }

int LWindow::MeasureTextWidth(int id, const char* text) {
  ControlRef control = FindControlHandle(id);
  if (control == nullptr)
    return MeasureWidth(ui::kThemeSystemFont, text);
  if (text == nullptr || *text == 0)
    return 0;
  int width = 0;
  // The control's own measurement is preferred, since it knows the font in use. The theme font of
  // its style is the fallback, and the system font serves when there is no control.
  if (control->MeasureText(LValidUTF8Prefix(text), 0, &width, nullptr))
    return width;
  return MeasureWidth(ThemeFontOfControl(control), text);
}

int LWindow::MeasureTextHeight(int id, const char* text, int width) {
  ControlRef control = FindControlHandle(id);
  if (control == nullptr)
    return MeasureHeight(ui::kThemeSystemFont, text, width);
  if (text == nullptr || *text == 0)
    return 0;
  int height = 0;
  if (control->MeasureText(LValidUTF8Prefix(text), width, nullptr, &height))
    return height;
  return MeasureHeight(ThemeFontOfControl(control), text, width);
}

// Measures the control's present title, so the result changes when the title does.
int LWindow::MeasureTextWidth(int id) {
  ControlRef control = FindControlHandle(id);
  return control != nullptr ? MeasureTextWidth(id, control->GetTitle().c_str()) : 0;
}

int LWindow::MeasureTextHeight(int id, int width) {
  ControlRef control = FindControlHandle(id);
  return control != nullptr ? MeasureTextHeight(id, control->GetTitle().c_str(), width) : 0;
}

int LWindow::MeasureStaticTextWidthPixels(int id) { return MeasureTextWidth(id); }

int LWindow::MeasureStaticTextHeightPixels(int id, int width) { return MeasureTextHeight(id, width); }
