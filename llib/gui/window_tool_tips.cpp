// Tool tips of controls: the desktop's tips (Qt's, after 750 ms at rest), with the shortcut
// of the control's command from a key map; painted controls, list views and image
// selection lists show theirs as the bubble tip.
#include <string>

#include "llib/gui/control_text.h"
#include "llib/gui/key_handler.h"
#include "llib/gui/text_cut.h"
#include "llib/gui/window.h"

using platform::ui::Point;
using platform::ui::Rect;
using platform::ui::View;
namespace ui = platform::ui;

namespace {

constexpr uint32_t kTagPaintControl = FourCharCode("PaiN");
constexpr int kBesidePointerX = 2, kBelowPointerY = 20;

bool IsPaintControl(ControlRef control) { return control->HasProperty(kLPropertyCreator, kTagPaintControl); }

bool IsImageSelectionList(ControlRef control) {
  return control->GetKind() == ui::kViewKindScrollView &&
         control->HasProperty(kLPropertyCreator, kLTagImageSelectionList);
}

// These show their hints as bubble tips.
bool ShowsBubbleTips(ControlRef control) {
  return IsPaintControl(control) || control->GetKind() == kLKindDataBrowser || IsImageSelectionList(control);
}

std::string TipWithShortcut(int id, const char* text, const LKeyToCommandMap* keys, int count) {
  std::string tip = LValidUTF8Prefix(text);
  for (int i = 0; keys != nullptr && i < count; ++i) {
    if (keys[i].command == id) {
      char shortcut[260];
      keys[i].key.GetDescription(shortcut);
      return tip + " (" + shortcut + ")";
    }
  }
  return tip;
}

// The mouse rests on the control or on one of its parts (a scrolled list's content).
bool IsUnderMouse(ControlRef control) {
  for (View* view = View::GetViewUnderMouse(); view != nullptr; view = view->GetSuperview())
    if (view == control)
      return true;
  return false;
}

Rect AreaOf(const RECT* rect) {
  return rect != nullptr ? Rect{rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top} : Rect{};
}

}  // namespace

void LWindow::AddTool(ControlRef control, const char* text, const RECT* rect, const LKeyToCommandMap* keys, int count) {
  if (!View::IsValid(control))
    return;
  int id = _GetControlID(control);
  std::string tip = TipWithShortcut(id, text, keys, count);
  if (rect == nullptr && ShowsBubbleTips(control)) {
    if (IsUnderMouse(control)) {
      // Below the pointer as the desktop's tips are: a bubble under the pointer would take
      // the mouse from the control, which then hides its bubble.
      Point mouse = View::GetMouseLocation();
      _BubbleTipRun(control, text, mouse.x + kBesidePointerX, mouse.y + kBelowPointerY, 0, nullptr);
      control->SetHelpTag("");
      return;
    }
    if (!IsPaintControl(control)) {
      control->SetHelpTag("");
      return;
    }
  }
  control->SetHelpTagArea(AreaOf(rect));
  control->SetHelpTag(tip);
}

void LWindow::AddTool(LToolTip& tip, int id, const char* text, const RECT* rect, const LKeyToCommandMap* keys,
                      int count) {
  (void)tip;
  AddTool(FindControlHandle(id), text, rect, keys, count);
}

void LWindow::AddTool(LToolTip& tip, int id, const char* text, const LKeyToCommandMap* keys, int count) {
  AddTool(tip, id, text, nullptr, keys, count);
}

void LWindow::AddTool(LToolTip& tip, int id) { RemoveTool(tip, id); }

void LWindow::AddTools(LToolTip& tip, const ToolListItem* items, int count, const LKeyToCommandMap* keys,
                       int keyCount) {
  for (int i = 0; items != nullptr && i < count; ++i) {
    if (FindControlHandle(items[i].id) != nullptr)
      AddTool(tip, items[i].id, items[i].text, nullptr, keys, keyCount);
  }
}

void LWindow::UpdateTool(LToolTip& tip, int id, const char* text, const RECT* rect, const LKeyToCommandMap* keys,
                         int count) {
  AddTool(tip, id, text, rect, keys, count);
}

void LWindow::UpdateTool(ControlRef control, const char* text, const RECT* rect, const LKeyToCommandMap* keys,
                         int count) {
  AddTool(control, text, rect, keys, count);
}

// Qt's tips take several lines as they are.
void LWindow::UpdateToolMultiLine(LToolTip& tip, int id, const char* text, const RECT* rect,
                                  const LKeyToCommandMap* keys, int count) {
  AddTool(tip, id, text, rect, keys, count);
}

void LWindow::RemoveTool(ControlRef control) {
  if (!View::IsValid(control))
    return;
  control->SetHelpTag("");
  control->SetHelpTagArea({});
  if (ShowsBubbleTips(control))
    BubbleTipHide();
}

void LWindow::RemoveTool(LToolTip& tip, int id) {
  (void)tip;
  RemoveTool(FindControlHandle(id));
}

void LWindow::ShowTool(ControlRef control) {
  if (!View::IsValid(control) || control->GetHelpTag().empty())
    return;
  Rect frame = control->GetFrame();
  control->ShowHelpTag(control->GetHelpTag(), {0, 0, frame.width, frame.height});
}

void LWindow::GetToolText(ControlRef control, char* buffer) {
  LCopyTextCut(buffer, 260, View::IsValid(control) ? control->GetHelpTag() : std::string());
}

void LWindow::UpdateToolRect(ControlRef control, const RECT& rect) {
  if (View::IsValid(control) && !control->GetHelpTag().empty())
    control->SetHelpTagArea(AreaOf(&rect));
}
