/*
 * Builds a strip of text-formatting controls over a parent window and carries choices both ways. A
 * user's change arrives in Command, which tells the parent through Send, after updating settings_
 * where the value lives there, and then stores the choice under kSection. Update methods that
 * touch checks, lists or the size field hold a Quiet, so updating_ makes Command return at once
 * and nothing echoes back. A swatch click takes a longer path: it posts a task, and OpenPicker
 * then runs a nested loop during which the parent or this object may disappear.
 */
#include "ui/text_tool_window.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "llib/gui/gui_icon.h"
#include "llib/sys/settings_store.h"
#include "llib/sys/user_setting_values.h"
#include "platform/main_queue/main_queue.h"
#include "platform/ui/event.h"
#include "platform/ui/text_slant.h"
#include "platform/ui/view.h"
#include "platform/ui/window.h"
#include "ui/popup_window.h"

namespace ui = platform::ui;

namespace {

constexpr const char* kSection = "TextClipSettings";
constexpr int kBoldWeight = 700, kRegularWeight = 400;
// Slider positions are hundredths of the outline scale, so the largest one, 50, gives a scale of
// 0.5.
constexpr int kLargestOutline = 50;

// An entry's index is the value kept in settings_.backgroundMode, and kScrollingModes pairs with
// scrollingMode the same way, so reordering either list changes what existing records mean.
// PDLFill gets no count; the nullptr marks the end.
constexpr const char* kBackgroundModes[] = {"Editor Only", "Text Background", "Full Background", nullptr};
constexpr const char* kScrollingModes[] = {"No Scrolling", "Scroll Top To Bottom", "Scroll Bottom To Top",
                                           "Scroll Left To Right", "Scroll Right To Left", nullptr};
// Entry i belongs to the button kAlignLeft + i, and in the next array to kAlignTop + i.
constexpr int kHorizontalPictures[] = {497, 498, 499};
constexpr int kVerticalPictures[] = {405, 406, 407};

constexpr ToolListItem kTips[] = {
    {QMTextToolWindow::kFont, "Font"},
    {QMTextToolWindow::kSizeArrows, "Font Size"},
    {QMTextToolWindow::kSize, "Font Size"},
    {QMTextToolWindow::kBold, "Toggle Bold"},
    {QMTextToolWindow::kItalic, "Toggle Italic"},
    {QMTextToolWindow::kUnderline, "Toggle Underline"},
    {QMTextToolWindow::kTextColour, "Text Color"},
    {QMTextToolWindow::kOutline, "Toggle Outline"},
    {QMTextToolWindow::kOutlineWidth, "Text Outline Thickness"},
    {QMTextToolWindow::kOutlineColour, "Text Outline Color"},
    {QMTextToolWindow::kBackground, "Background Mode"},
    {QMTextToolWindow::kBackgroundColour, "Text background color"},
    {QMTextToolWindow::kAlignLeft, "Align to Left"},
    {QMTextToolWindow::kAlignCentre, "Align to Horizontal Center"},
    {QMTextToolWindow::kAlignRight, "Align to Right"},
    {QMTextToolWindow::kAlignTop, "Align to Top"},
    {QMTextToolWindow::kAlignMiddle, "Align to Vertical Center"},
    {QMTextToolWindow::kAlignBottom, "Align to Bottom"},
    {QMTextToolWindow::kScrolling, "Scrolling Animation"},
};

// The button's caption in the font: its size, weight, underline and slant.
void CaptionFont(ControlRef button, const LGuiFont& font) {
  if (!ui::View::IsValid(button)) return;
  ui::TextStyle style = button->GetTextStyle();
  style.pointSize = font.GetSize();
  style.bold = font.IsBold();
  style.underline = font.IsUnderlined();
  button->SetTextStyle(style);
  ui::SetTextItalic(button, font.IsItalic());
}

}  // namespace

// The controls change under it without a command reaching the tool.
class QMTextToolWindow::Quiet {
public:
  // Keeps the earlier value instead of clearing the flag at the end, so guards can nest:
  // UpdateFromSettings inside InitDialog restores true, and only InitDialog's own guard puts back
  // false.
  explicit Quiet(QMTextToolWindow& tool) : tool_(tool), was_(tool.updating_) { tool_.updating_ = true; }
  ~Quiet() { tool_.updating_ = was_; }
  Quiet(const Quiet&) = delete;
  Quiet& operator=(const Quiet&) = delete;

private:
  QMTextToolWindow& tool_;
  bool was_;
};

QMTextToolWindow::QMTextToolWindow() = default;

// Tasks posted by EvColorPickerClicked capture this, so the queue is flushed for this owner before
// the members go away.
QMTextToolWindow::~QMTextToolWindow() {
  if (IsWindowValid()) Close(kLCommandCancel);
  platform::main_queue::FlushMainQueue(this);
}

// Fails when the tool is already open or the parent is not a valid window. pickerOpen_ is reset
// because the same object can be opened again after a close.
bool QMTextToolWindow::Open(WindowRef parent) {
  if (IsWindowValid() || !ui::Window::IsValid(parent)) return false;
  parent_ = parent;
  pickerOpen_ = false;
  SetShowOnRun(false);
  if (!OpenBlankPopupNoShadow(parent) || !IsWindowValid()) return false;
  GetWindowRef()->SetActivationScope(ui::ActivationScope::kIndependent);
  return true;
}

// Runs under a Quiet, since filling lists and setting ranges could otherwise reach Command and
// overwrite stored choices with defaults. Positions given here are provisional: the alignment
// buttons all start at 0, 0 and LayoutControls places them. UpdateFromSettings comes last because
// it selects entries in lists that must be filled by then.
void QMTextToolWindow::InitDialog() {
  Quiet quiet(*this);
  LButtonFlags toggle;
  toggle.toggles = 1;

  AddPullDownList(kFont, 8, 8, 292, 21);
  fonts_.Init(kFont, *this);
  HandleControlEvent(kLNotifyPullDownChosen, kFont, kCmFontChosen);
  LInputFlags numbers;
  numbers.first = 1;
  numbers.seventh = 1;
  // kSize is not added by a call of its own: the number field is read and cleared under that id,
  // while its range and value are set through kSizeArrows.
  AddInputUpDown(kSizeArrows, numbers, 128, 47, 124);
  UDInit(kSizeArrows, 1, kLargestSize, 1);
  HandleUDChange(kSizeArrows, kCmSizeEdited);
  // The left edge is computed from the id, so the three ids must stay consecutive: kItalic is
  // kBold + 1 and lands at 8 + 36 = 44, which leaves 4 pixels after the 32-pixel bold button.
  const struct {
    int id;
    const char* caption;
    const LGuiFont& font;
  } styles[] = {{kBold, "B", boldFont_}, {kItalic, "I", italicFont_}, {kUnderline, "U", underlineFont_}};
  for (const auto& style : styles)
    CaptionFont(AddButton(style.id, style.caption, toggle, 8 + 36 * (style.id - kBold), 46, 32, 30), style.font);
  for (auto [id, swatch] : {std::pair{int(kTextColour), &textSwatch_}, std::pair{int(kOutlineColour), &outlineSwatch_},
                            std::pair{int(kBackgroundColour), &backgroundSwatch_}}) {
    AddPaintControl(id);
    swatch->Init(*this, id);
  }
  AddVLine(kSeparator1, 308, 0, kHeight);
  AddCheckBox(kOutline, "Outline", 317, 13, 80, 20);
  AddHTrackBar(kOutlineWidth, LTrackBarFlags(), 400, 13, 100, 1, kLargestOutline);
  HandleHTBChange(kOutlineWidth, kCmOutlineWidth);
  AddPullDownList(kBackground, 317, 46, 190, 21);
  PDLInit(kBackground);
  PDLFill(kBackground, kBackgroundModes);
  HandleControlEvent(kLNotifyPullDownChosen, kBackground, kCmBackground);
  AddVLine(kSeparator2, 555, 0, kHeight);
  for (int i = 0; i < 3; ++i) {
    for (auto [id, picture] : {std::pair{kAlignLeft + i, kHorizontalPictures[i]},
                               std::pair{kAlignTop + i, kVerticalPictures[i]}}) {
      AddButton(id, "", toggle, 0, 0, 32, 30);
      LGuiIcon icon;
      // A picture that fails to load leaves a blank button that still works.
      if (icon.LoadFromResource(picture)) _SetControlIcon(id, icon);
    }
  }
  AddPullDownList(kScrolling, 564, 46, 214, 21);
  PDLInit(kScrolling);
  PDLFill(kScrolling, kScrollingModes);
  HandleControlEvent(kLNotifyPullDownChosen, kScrolling, kCmScrolling);
  AddTools(tips_, kTips, int(std::size(kTips)), nullptr, 0);
  // Losing the whole application arrives as a command, which Command forwards to EvDeactivate.
  HandleAppEvent(ui::kEventAppDeactivated, kLHookAppDeactivated, kCmAppDeactivated);
  SizeWindowPixels(kWidth, kHeight);
  LayoutControls(kWidth);
  UpdateFromSettings();
}

// Pending picker tasks refer to the swatches, so they are flushed first. The swatches are members
// that outlive the window, so their paint controls are taken down by hand before the base class
// destroys the dialog.
void QMTextToolWindow::DestroyDialog() {
  platform::main_queue::FlushMainQueue(this);
  for (QMColorPickerControl* swatch : {&textSwatch_, &outlineSwatch_, &backgroundSwatch_})
    swatch->DestroyPaintControl();
  LModelessDialog::DestroyDialog();
}

// Only two things vary: the width of the "Outline" caption and, through width, the scrolling list.
// The other positions are fixed.
void QMTextToolWindow::LayoutControls(int width) {
  if (!IsWindowValid()) return;
  const int t = MeasureStaticTextWidthPixelsForThemeFont(0, "Outline");
  MoveControlPixels(kFont, 8, 8, 292, 21);
  for (int id : {int(kBold), int(kItalic), int(kUnderline)}) MoveControlPixels(id, 8 + 36 * (id - kBold), 46, 32, 30);
  MoveControlPixels(kTextColour, 268, 46, 32, 30);
  MoveControlPixels(kSeparator1, 308, 0, 1, kHeight);
  MoveControlPixels(kOutline, 317, 13, t + 24, 20);
  // The slider gives up what the caption needs and keeps its right edge at 507, 8 pixels before
  // the colour swatch. With t = 45 it starts at 394 and is 113 wide; captions wider than 138 hit
  // the minimum of 20 and push it to the right.
  MoveControlPixels(kOutlineWidth, t + 349, 13, std::max(20, 158 - t), 20);
  MoveControlPixels(kOutlineColour, 515, 8, 32, 30);
  MoveControlPixels(kBackground, 317, 46, 190, 21);
  MoveControlPixels(kBackgroundColour, 515, 46, 32, 30);
  MoveControlPixels(kSeparator2, 555, 0, 1, kHeight);
  for (int i = 0; i < 3; ++i) {
    // The horizontal group sits at 564, 600 and 636, the vertical one at 676, 712 and 748.
    MoveControlPixels(kAlignLeft + i, 564 + 36 * i, 8, 32, 30);
    MoveControlPixels(kAlignTop + i, 676 + 36 * i, 8, 32, 30);
  }
  MoveControlPixels(kScrolling, 564, 46, std::max(40, width - 580), 21);
}

// ---- Filled from the text and the record ----

void QMTextToolWindow::UpdateFont(const char* family) {
  if (family == nullptr || family[0] == 0 || !IsWindowValid()) return;
  Quiet quiet(*this);
  int index = PDLFindString(kFont, family);
  if (index < 0) {
    // Not installed: the desktop's own family stands in, and nothing is stored for it.
    char desktop[260];
    LGuiFont::GetSystemFontName(desktop);
    index = PDLFindString(kFont, desktop);
  }
  // When neither family is in the list, the previous selection stays.
  if (index >= 0) PDLSetCurSel(kFont, index);
}

void QMTextToolWindow::UpdateFontSize(int points) {
  if (!IsWindowValid()) return;
  Quiet quiet(*this);
  // The arrows' range starts at 1, so "no single size" cannot be shown as a number and the field
  // is emptied instead.
  if (points <= 0) {
    SetText(kSize, "");
    return;
  }
  UDSetInt(kSizeArrows, points);
}

void QMTextToolWindow::UpdateBold(bool on) {
  Quiet quiet(*this);
  SetCheck(kBold, on);
}

void QMTextToolWindow::UpdateItalic(bool on) {
  Quiet quiet(*this);
  SetCheck(kItalic, on);
}

void QMTextToolWindow::UpdateUnderline(bool on) {
  Quiet quiet(*this);
  SetCheck(kUnderline, on);
}

// Only the buttons change; settings_.alignH keeps its value. A number outside 0 to 2 matches no
// button and switches all three off.
void QMTextToolWindow::UpdateAlignmentX(int alignment) { ChooseAlignment(kAlignLeft, alignment); }

// The text colour is not part of what UpdateFromSettings shows, so it has to be set here
// separately.
void QMTextToolWindow::UpdateTextColor(const LGuiColorRef& colour) { textSwatch_.SetSolid(colour); }

// Clamping affects only what is displayed. A scrollingMode of 9 selects entry 4, but settings_
// still holds 9 until the user picks something.
void QMTextToolWindow::UpdateFromSettings() {
  if (!IsWindowValid()) return;
  Quiet quiet(*this);
  const QMRichTextSourceSettings& s = settings_;
  outlineSwatch_.SetSolid(s.borderColor);
  backgroundSwatch_.SetSolid(s.backgroundColor);
  SetCheck(kOutline, s.useBorder);
  // A record from a project may hold anything: the nearest known choice is shown.
  const int h = std::clamp(s.alignH, 0, 2), v = std::clamp(s.alignV, 0, 2);
  for (int i = 0; i < 3; ++i) {
    SetCheck(kAlignLeft + i, i == h);
    SetCheck(kAlignTop + i, i == v);
  }
  PDLSetCurSel(kBackground, std::clamp(s.backgroundMode, 0, 2));
  PDLSetCurSel(kScrolling, std::clamp(s.scrollingMode, 0, 4));
  // Inverse of OutlineWidthChanged: a scale of 0.25 gives position 25, and 0 is shown as 1.
  // Rounding keeps float error from moving the slider one step down.
  TBSetPosition(kOutlineWidth, std::clamp(int(std::lround(s.outlineScale * 100)), 1, kLargestOutline));
}

// An id that is neither the outline nor the background colour gets the text swatch.
QMColorPickerControl& QMTextToolWindow::GetSwatch(int id) {
  return id == kOutlineColour ? outlineSwatch_ : id == kBackgroundColour ? backgroundSwatch_ : textSwatch_;
}

// ---- The user's changes ----

// Sent, never posted: the pop-up reads through the pointers before this returns.
void QMTextToolWindow::Send(int id, intptr_t value) {
  // With the parent gone the message is dropped, yet callers carry on and still store the choice.
  if (ui::Window::IsValid(parent_)) LWindow::SendInterWinMessage(parent_, id, value, 0);
}

void QMTextToolWindow::BringParentToTop() {
  if (ui::Window::IsValid(parent_)) LWindow::_SetWindowTop(parent_);
}

// One button of the group on, whatever the click did to it.
void QMTextToolWindow::ChooseAlignment(int first, int chosen) {
  Quiet quiet(*this);
  for (int i = 0; i < 3; ++i) SetCheck(first + i, i == chosen);
}

// The position is stored even while the outline is off, but the scale is taken only when it is on.
// Moving the slider to 30 with the outline off leaves outlineScale alone; ticking the box later
// calls this again and sets it to 0.30.
void QMTextToolWindow::OutlineWidthChanged() {
  const int position = TBGetPosition(kOutlineWidth);
  if (settings_.useBorder) settings_.outlineScale = float(position) / 100.0f;
  Send(kMsgOtherSetting, 0);
  LUserSettingSet<int>(kSection, "OutlineScale", position);
}

// Cases that write settings_ do so before Send, because the parent may read the record through
// GetSettings while it handles the message. Leaving by break raises the parent afterwards; leaving
// by return does not.
void QMTextToolWindow::Command(int id, int) {
  if (updating_) return;
  switch (id) {
    case kBold:
    case kItalic:
    case kUnderline: {
      const bool on = GetCheck(id);
      // Message numbers run parallel to the button ids: kItalic is one past kBold, so it sends
      // 6002 + 1 = 6003.
      Send(kMsgBold + (id - kBold), on);
      if (id == kBold)
        LUserSettingSet<int>(kSection, "TextWeight", on ? kBoldWeight : kRegularWeight);
      else
        LUserSettingSet<bool>(kSection, id == kItalic ? "TextItalic" : "TextUnderline", on);
      break;
    }
    case kOutline:
      settings_.useBorder = GetCheck(kOutline);
      Send(kMsgOtherSetting, 0);
      LUserSettingSet<bool>(kSection, "TextBorder", settings_.useBorder);
      if (settings_.useBorder) OutlineWidthChanged();
      break;
    case kAlignLeft:
    case kAlignCentre:
    case kAlignRight:
      // The buttons are toggles, so clicking the one already on has just switched it off;
      // ChooseAlignment turns it on again.
      settings_.alignH = id - kAlignLeft;
      ChooseAlignment(kAlignLeft, settings_.alignH);
      Send(kMsgAlignLeft + settings_.alignH, 0);
      LUserSettingSet<int>(kSection, "TextHorizontalAlign", settings_.alignH);
      break;
    case kAlignTop:
    case kAlignMiddle:
    case kAlignBottom:
      settings_.alignV = id - kAlignTop;
      ChooseAlignment(kAlignTop, settings_.alignV);
      // Vertical alignment has no message of its own, unlike horizontal, where alignH 1 sends
      // 6007.
      Send(kMsgOtherSetting, 0);
      LUserSettingSet<int>(kSection, "TextVerticalAlign", settings_.alignV);
      break;
    case kCmFontChosen: {
      char family[260];
      PDLGetText(kFont, family);
      if (family[0] == 0) return;
      Send(kMsgFont, reinterpret_cast<intptr_t>(family));
      LUserSettingSetString(kSection, "TextFace", family);
      break;
    }
    case kCmSizeEdited: {
      // The field may hold anything typed; only a size the list allows goes on.
      LStringLongTemplate<char> text;
      GetText(kSize, text);
      // strtol stops at the first character that is no digit: "12abc" counts as 12, while an empty
      // field gives 0 and is ignored, as is 200, which is above kLargestSize. Returning here keeps
      // the parent from being raised in the middle of typing.
      const long points = std::strtol(text.GetString(), nullptr, 10);
      if (points < 1 || points > kLargestSize) return;
      Send(kMsgSize, points);
      // The number stored is the size in points, the same one that was sent.
      LUserSettingSet<int>(kSection, "TextHeightPercent", int(points));
      return;
    }
    case kCmScrolling:
      // A negative index, meaning no selection, is taken as the first entry.
      settings_.scrollingMode = std::max(0, PDLGetCurSel(kScrolling));
      Send(kMsgOtherSetting, 0);
      LUserSettingSet<int>(kSection, "ScrollingDirection", settings_.scrollingMode);
      break;
    case kCmBackground:
      settings_.backgroundMode = std::max(0, PDLGetCurSel(kBackground));
      Send(kMsgOtherSetting, 0);
      // The mode is stored as two flags: 0 gives false and false, 1 gives true and false, 2 gives
      // true and true.
      LUserSettingSet<bool>(kSection, "TextBackground", settings_.backgroundMode != 0);
      LUserSettingSet<bool>(kSection, "TextFullBackground", settings_.backgroundMode == 2);
      break;
    case kCmOutlineWidth:
      OutlineWidthChanged();
      break;
    case kCmAppDeactivated:
      EvDeactivate();
      return;
    default:
      return;
  }
  BringParentToTop();
}

void QMTextToolWindow::EvDeactivate() {
  // While the picker is up, the focus is expected to be elsewhere, so that loss must not close the
  // parent.
  if (pickerOpen_ || !IsWindowValid() || !ui::Window::IsValid(parent_)) return;
  // By now the window that took the focus is the active one (none when another program did).
  ui::Window* active = ui::Window::GetUserFocusWindow();
  if (active == parent_ || active == GetWindowRef()) return;
  // Posted, so the parent closes after this handler has returned rather than while the tool is
  // still inside it.
  if (LWindow* parent = LWindow::GetThisProperty(parent_)) parent->PostCommand(kLCommandCancel);
}

// The picker runs its own loop, in which the pop-up (and this tool with it) may close: it is
// opened from the main queue, never from inside the swatch's click, whose widget may be
// gone when that loop ends.
void QMTextToolWindow::EvColorPickerClicked(QMColorPickerControl& swatch) {
  // Held weakly, so the queued task does not itself keep the flag alive after the tool is gone.
  const std::weak_ptr<bool> alive = alive_;
  platform::main_queue::PostToMainThread(this, [this, alive, &swatch] {
    // A second click may be delivered inside the first picker's loop; pickerOpen_ drops it.
    if (!alive.expired() && IsWindowValid() && !pickerOpen_) OpenPicker(swatch);
  });
}

void QMTextToolWindow::OpenPicker(QMColorPickerControl& swatch) {
  auto* popup = dynamic_cast<LPopupWindow*>(LWindow::GetThisProperty(parent_));
  WindowRef host = popup != nullptr && popup->GetDialogHostWindow() != nullptr ? popup->GetDialogHostWindow() : parent_;
  pickerOpen_ = true;
  // The picker takes the focus, which would otherwise make the pop-up close itself.
  if (popup != nullptr) popup->SetAutoCloseOnFocusLost(false);
  // The picker works on a local copy, so cancelling leaves the swatch as it was.
  LGuiColor colour = swatch.GetColor();
  const std::weak_ptr<bool> alive = alive_;
  const bool chosen = QMOpenColorPicker(host, colour);
  // Up to this check only locals may be used after the picker returns, since this may already be
  // freed.
  if (alive.expired()) return;
  pickerOpen_ = false;
  // The pop-up may have closed, or gone, while the picker was up.
  popup = ui::Window::IsValid(parent_) ? dynamic_cast<LPopupWindow*>(LWindow::GetThisProperty(parent_)) : nullptr;
  if (popup != nullptr && popup->IsPopupOpen()) popup->SetAutoCloseOnFocusLost(true);
  // The object can outlive its window; a colour chosen for a closed tool is neither sent nor
  // stored.
  if (!IsWindowValid()) return;
  if (chosen) {
    swatch.SetSolid(colour);
    // Send passes the address of this local, which works because the parent handles the message
    // before Send returns.
    const LGuiColorRef picked = colour;
    if (&swatch == &textSwatch_) {
      Send(kMsgColour, reinterpret_cast<intptr_t>(&picked));
      LSettingSetColor(kSection, "TextColor", picked);
    } else if (&swatch == &outlineSwatch_) {
      settings_.borderColor = picked;
      Send(kMsgOtherSetting, 0);
      LSettingSetColor(kSection, "TextBorderColor", picked);
    } else {
      settings_.backgroundColor = picked;
      Send(kMsgOtherSetting, 0);
      LSettingSetColor(kSection, "TextBackColor", picked);
    }
  }
  // The picker took the focus; with it back the pop-up hears the next loss again.
  if (ui::Window::IsValid(parent_)) parent_->Select();
}
