#include "ui/text_area_popup_window.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "llib/gen/utf8_text.h"
#include "llib/gui/font_lookup.h"
#include "llib/gui/gui_font.h"
#include "llib/gui/screen.h"
#include "llib/sys/user_setting_values.h"
#include "platform/ui/key_codes.h"
#include "platform/ui/window.h"

namespace ui = platform::ui;

namespace {

constexpr const char* kSection = "TextClipSettings";
constexpr int kBoldFromWeight = 700;
constexpr uint32_t kTitleButtons =
    ui::kWindowCloseBoxAttribute | ui::kWindowFullZoomAttribute | ui::kWindowCollapseBoxAttribute;

// The window a window was opened over, else its owner.
WindowRef ParentOf(WindowRef window) {
  auto* parent = reinterpret_cast<WindowRef>(window->GetPropertyOr(kLPropertyCreator, kLTagParentWindow, 0));
  if (!ui::Window::IsValid(parent)) parent = window->GetOwner();
  return ui::Window::IsValid(parent) && parent != window ? parent : nullptr;
}

LRectangle Union(const LRectangle& a, const LRectangle& b) {
  if (a.GetWidth() <= 0 || a.GetHeight() <= 0) return b;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

bool IsEmpty(const LRectangle& r) { return r.GetWidth() <= 0 || r.GetHeight() <= 0; }

}  // namespace

QMTextAreaPopupWindow::QMTextAreaPopupWindow(QMTextAreaPopupWindowNotifyee* notifyee)
    : LPopupWindow(300, 200), notifyee_(notifyee) {}

// Closed here, while the tool its DestroyDialog closes is still there.
QMTextAreaPopupWindow::~QMTextAreaPopupWindow() { Close(kLCommandCancel); }

void QMTextAreaPopupWindow::InitDialog() {
  pending_ = false;
  LPopupWindow::InitDialog();
  for (int id = QMTextToolWindow::kMsgFont; id <= QMTextToolWindow::kMsgOtherSetting; ++id)
    HandleInterWinMessage(*this, id);
  AddRichEdit(kTextArea, LEditFlags{});
  tool_.Open(GetWindowRef());
  // Loaded before the area reports edits: what it opens with is no change. RTF that cannot
  // be read leaves the area empty.
  if (rtf_.GetLength() > 0) RichEditSetRTF(kTextArea, rtf_);
  HandleControlEvent(kLNotifyEdit, kTextArea, kCmTextEdited);
  HandleRichEditSelectionChange(kTextArea, kCmSelectionChanged);
  pending_ = true;
  // Whatever else comes first, this prepares the text once the pop-up is up.
  PostCommand(kCmPrepare);
  RemoveAncestorButtons();
  SetFocus(kTextArea);
}

void QMTextAreaPopupWindow::DestroyDialog() {
  if (tool_.IsWindowValid()) tool_.Close(kLCommandCancel);
  RestoreAncestorButtons();
  LPopupWindow::DestroyDialog();
}

LRectangle QMTextAreaPopupWindow::ToolRectangle(int x, int y, const LRectangle& bounds) {
  const LRectangle tool(x, y - QMTextToolWindow::kHeight - kToolGap, x + QMTextToolWindow::kWidth, y - kToolGap);
  return IsEmpty(bounds) ? tool : tool.ForceInside(bounds);
}

// The monitors the pop-up lies on, else every monitor; without any (an offscreen desktop),
// the parent's window, so that the tool never ends up in an empty rectangle.
LRectangle QMTextAreaPopupWindow::ToolBounds() {
  unsigned long indexes[LScreen::kMaxDisplays];
  int count = LScreen::GetAllMonitorsContaining(GetWindowRef(), indexes, LScreen::kMaxDisplays);
  LRectangle bounds;
  for (int i = 0; i < count; ++i) {
    LRectangle monitor;
    if (LScreen::GetMonitorProperties(indexes[i], monitor)) bounds = Union(bounds, monitor);
  }
  for (int i = 0; IsEmpty(bounds) && i < LScreen::GetNumberOfMonitors(); ++i) {
    LRectangle monitor;
    if (LScreen::GetMonitorProperties(static_cast<unsigned long>(i), monitor)) bounds = Union(bounds, monitor);
  }
  if (IsEmpty(bounds) && GetPopupParent() != nullptr && GetPopupParent()->IsWindowValid()) {
    const ui::Rect parent = GetPopupParent()->GetWindowRef()->GetContentBounds();
    bounds = LRectangle(parent.x, parent.y, parent.x + parent.width, parent.y + parent.height);
  }
  return bounds;
}

void QMTextAreaPopupWindow::LayoutControls(int width, int height) {
  if (!IsWindowValid()) return;
  MoveControlPixels(kTextArea, 0, 0, width, height);
  // The tool goes on screen with the pop-up, not while the pop-up is still being made.
  if (!IsWindowVisible() || !tool_.IsWindowValid()) return;
  const ui::Rect at = GetWindowRef()->GetContentBounds();
  const LRectangle place = ToolRectangle(at.x, at.y, ToolBounds());
  tool_.GetWindowRef()->SetContentBounds({place.left, place.top, place.GetWidth(), place.GetHeight()});
  tool_.LayoutControls(place.GetWidth());
  // Shown without the activation, which the pop-up keeps: the keys go to the text, not to
  // the tool's font list (a window that is still being mapped would take it last).
  tool_.GetWindowRef()->Show();
  tool_.GetWindowRef()->BringToFront();
  _SetWindowTop(GetWindowRef());
}

void QMTextAreaPopupWindow::ApplyTextChange() {
  RichEditGetRTF(kTextArea, rtf_);
  RichEditSetBackgroundColor(kTextArea, tool_.GetSettings().backgroundColor);
  if (notifyee_ != nullptr) notifyee_->EvTextAreaPopupWindowTextChanged(this);
}

void QMTextAreaPopupWindow::Command(int id, int) {
  switch (id) {
    case kCmTextEdited: {
      // Keys that type nothing (Escape, the caret keys) are told as edits too, and so is
      // the pop-up's own styling of the text: neither is a change.
      if (preparing_) return;
      LStringLongTemplate<char> now;
      RichEditGetRTF(kTextArea, now);
      if (std::strcmp(now.GetString(), rtf_.GetString()) != 0) ApplyTextChange();
      return;
    }
    case kCmSelectionChanged:
      FillToolFromSelection();
      return;
    default:
      if (pending_) PrepareText();
      return;
  }
}

// A new, empty text takes the style last chosen; a text with content keeps its own.
void QMTextAreaPopupWindow::PrepareText() {
  pending_ = false;
  preparing_ = true;
  PrepareTextStyle();
  preparing_ = false;
}

void QMTextAreaPopupWindow::PrepareTextStyle() {
  RichEditSetAlignmentX(kTextArea, std::clamp(tool_.GetSettings().alignH, 0, 2));
  const bool empty = RichEditGetLineCount(kTextArea) <= 1 && RichEditGetLineLength(kTextArea, 0) == 0;
  if (!empty) {
    RichEditSetTextSelection(kTextArea, 0);
    return;
  }
  RichEditSetTextSelection(kTextArea, 0, INT_MAX);
  char face[260];
  LUserSettingGetText(kSection, "TextFace", "Arial", face, sizeof face);
  uint32_t id = 0;
  if (!LGetMacFontID(id, face, true)) {
    // Nothing draws it: the desktop's family, while the setting keeps what the user chose. A
    // name the desktop draws in another family ("Arial") stays, so the text keeps it too.
    char desktop[260];
    LGuiFont::GetSystemFontName(desktop);
    if (desktop[0] != 0) LUTF8CopyCut(face, desktop, sizeof face - 1);
  }
  LGuiColorRef colour;
  LSettingGetColor(kSection, "TextColor", LGuiColorRef(0, 0, 0), colour);
  RichEditSetSelectionFont(kTextArea, face);
  RichEditSetSelectionFontSize(kTextArea, LUserSettingGet<int>(kSection, "TextHeightPercent", 10));
  RichEditSetSelectionFontColor(kTextArea, colour);
  RichEditSetSelectionBold(kTextArea, LUserSettingGet<int>(kSection, "TextWeight", 400) >= kBoldFromWeight);
  RichEditSetSelectionItalic(kTextArea, LUserSettingGet<bool>(kSection, "TextItalic", false));
  RichEditSetSelectionUnderline(kTextArea, LUserSettingGet<bool>(kSection, "TextUnderline", false));
}

void QMTextAreaPopupWindow::FillToolFromSelection() {
  if (!tool_.IsWindowValid()) return;
  char family[260];
  RichEditGetSelectionFont(kTextArea, family);
  tool_.BeginUpdate();
  tool_.UpdateFont(family);
  tool_.UpdateFontSize(RichEditGetSelectionFontSize(kTextArea));
  tool_.UpdateBold(RichEditGetSelectionBold(kTextArea));
  tool_.UpdateItalic(RichEditGetSelectionItalic(kTextArea));
  tool_.UpdateUnderline(RichEditGetSelectionUnderline(kTextArea));
  tool_.UpdateTextColor(RichEditGetSelectionFontColor(kTextArea));
  tool_.UpdateAlignmentX(RichEditGetAlignmentX(kTextArea));
  tool_.EndUpdate();
}

void QMTextAreaPopupWindow::EvInterWinMessage(int id, intptr_t value1, intptr_t) {
  // These two carry pointers into the sender's frame: posted, the frame is gone.
  if ((id == QMTextToolWindow::kMsgFont || id == QMTextToolWindow::kMsgColour) &&
      (IsHandlingPostedMessage() || value1 == 0))
    return;
  switch (id) {
    case QMTextToolWindow::kMsgFont:
      RichEditSetSelectionFont(kTextArea, reinterpret_cast<const char*>(value1));
      return;
    case QMTextToolWindow::kMsgSize:
      RichEditSetSelectionFontSize(kTextArea, int(value1));
      return;
    case QMTextToolWindow::kMsgBold:
      RichEditSetSelectionBold(kTextArea, value1 != 0);
      return;
    case QMTextToolWindow::kMsgItalic:
      RichEditSetSelectionItalic(kTextArea, value1 != 0);
      return;
    case QMTextToolWindow::kMsgUnderline:
      RichEditSetSelectionUnderline(kTextArea, value1 != 0);
      return;
    case QMTextToolWindow::kMsgColour:
      RichEditSetSelectionFontColor(kTextArea, *reinterpret_cast<const LGuiColorRef*>(value1));
      return;
    case QMTextToolWindow::kMsgAlignLeft:
    case QMTextToolWindow::kMsgAlignCentre:
    case QMTextToolWindow::kMsgAlignRight:
      RichEditSetAlignmentX(kTextArea, id - QMTextToolWindow::kMsgAlignLeft);
      ApplyTextChange();
      return;
    case QMTextToolWindow::kMsgOtherSetting:
      ApplyTextChange();
      return;
    default:
      return;
  }
}

bool QMTextAreaPopupWindow::EvKeyDown(LKey key) {
  switch (key.GetKeyCode()) {
    case ui::kKeyCodeReturn:
    case ui::kKeyCodeEnter:
      return false;
    case ui::kKeyCodeEscape:
      // The text changed as it was typed: the owner's close command makes it one edit.
      PopupClose(true);
      return true;
    default:
      return LPopupWindow::EvKeyDown(key);
  }
}

void QMTextAreaPopupWindow::RemoveAncestorButtons() {
  RestoreAncestorButtons();
  WindowRef window = ParentOf(GetWindowRef());
  for (int depth = 0; window != nullptr && depth < 64; ++depth, window = ParentOf(window)) {
    const uint32_t buttons = window->GetAttributes() & kTitleButtons;
    if (buttons == 0) continue;
    removed_.push_back({window, buttons});
    window->ChangeAttributes(0, buttons);
  }
}

void QMTextAreaPopupWindow::RestoreAncestorButtons() {
  for (const Buttons& removed : removed_)
    if (ui::Window::IsValid(removed.window)) removed.window->ChangeAttributes(removed.attributes, 0);
  removed_.clear();
}
