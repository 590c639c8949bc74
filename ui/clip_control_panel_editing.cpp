// The panel's editing flows: a time typed over one of its displays, a text clip's text
// through the text pop-up, and a blank clip's colour, gradient and colour mode. Each
// becomes a message to the pane; only a gradient being edited changes the open clip live.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "llib/gui/gui_color.h"
#include "llib/media/sound_time.h"
#include "llib/sys/product_usage_counters.h"
#include "llib/sys/user_setting_values.h"
#include "project/clip_blank.h"
#include "project/clip_text.h"
#include "project/colour_int.h"
#include "project/project.h"
#include "project/sequence.h"
#include "project/text_values.h"
#include "project/track_clip.h"
#include "ui/clip_control_panel.h"
#include "ui/text_area_popup_window.h"

namespace {

// Returns 0 for a control that is not one of these four displays; pcnControlClicked uses that as
// its test for a time that can be typed.
int TimeMessage(int display) {
  switch (display) {
    case QMClipControlPanel::kStartTime: return 4073;
    case QMClipControlPanel::kEndTime: return 4074;
    case QMClipControlPanel::kCursorTime: return 4075;
    case QMClipControlPanel::kDurationTime: return 4076;
    default: return 0;
  }
}

// The first stops a swatch and the pop-up take; a longer list (from a project file) is cut.
LList<QMClipBlankGradientStopColor> FirstStops(const LList<QMClipBlankGradientStopColor>& stops, const char* what) {
  // Builds a new list of copies, so the caller's stops stay as they are.
  LList<QMClipBlankGradientStopColor> kept;
  int n = 0;
  for (const QMClipBlankGradientStopColor& stop : stops) {
    // n is compared before it is raised, so a list of exactly kMaxGradientStops passes whole and
    // without a message; the first stop beyond it prints the message and ends the loop.
    if (n++ == QMClipControlPanel::kMaxGradientStops) {
      std::fprintf(stderr, "control panel: %s has %d gradient stops; the first %d are kept\n", what,
                   int(stops.GetCount()), QMClipControlPanel::kMaxGradientStops);
      break;
    }
    kept.AddBottom(new QMClipBlankGradientStopColor(stop));
  }
  return kept;
}

}  // namespace

// ---- typed times ----

void QMClipControlPanel::pcnControlClicked(int id) {
  if (TimeMessage(id) == 0 || !IsControlEnabled(id)) return;
  // One edit field serves all the displays, so an edit still open is closed first. Its text is
  // dropped, not sent.
  if (inlineEdited_ != 0) CmInlineEditClose();
  if (!IsControlVisible(id)) {
    // Chosen from the overflow menu: the pane asks for the time itself.
    SendParentInterWinMessage(TimeMessage(id), -1, 0);
    return;
  }
  // Must be set before PlaceInlineEdit, which returns at once while this is 0.
  inlineEdited_ = id;
  char text[260] = {};
  QMPositionToText(GetTimeDisplay(id).GetPosition(), text);
  SetText(kInlineEdit, text);
  PlaceInlineEdit();
  ShowControl(kInlineEdit, true);
  InlineEditOpen(kInlineEdit);
  SetTextSelectionAll(kInlineEdit);
  RelayoutWindow();
}

// Lays the edit field over the display being edited and hides that display. ResetLayoutTable calls
// it again after each layout, so an open edit follows its display when the strip is resized. Only
// x and width come from the display; top and height are fixed at 5 and 28.
void QMClipControlPanel::PlaceInlineEdit() {
  if (inlineEdited_ == 0) return;
  int x = 0, y = 0, w = 0, h = 0;
  GetControlPixels(inlineEdited_, x, y, w, h);
  ShowControl(inlineEdited_, false);
  MoveControlPixels(kInlineEdit, x, 5, w, 28);
}

// Sends the typed time to the parent and closes the edit only if it is accepted. On text that is
// no time, or on a refusal, the field stays open with what was typed.
void QMClipControlPanel::CmInlineEditAccept() {
  if (inlineEdited_ == 0) return;
  char text[260] = {};
  GetText(kInlineEdit, text, sizeof text);
  const char* start = text;
  while (*start == ' ' || *start == '\t') ++start;
  std::string trimmed(start);
  while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\t')) trimmed.pop_back();
  if (trimmed.empty() || !LSoundTime::IsValid(trimmed.c_str(), false)) {
    BubbleTipRun(kInlineEdit, "Not a valid time.", 0, nullptr);
    return;
  }
  LSoundTime time;
  time.SetText(trimmed.c_str());
  // Brings a 64-bit time into the range of the int that is sent: -5 becomes 0 and 3000000000
  // becomes 2147483647. A typed time therefore can't be mistaken for the -1 that pcnControlClicked
  // sends to have the pane ask.
  const int ms = int(std::clamp<int64_t>(time.GetTime(), 0, INT32_MAX));
  bool accepted = false;
  const int display = inlineEdited_;
  // The last argument is the address of a local flag, so the receiver has to write its answer
  // before this call returns. An unanswered message leaves it false and counts as a refusal.
  SendParentInterWinMessage(TimeMessage(display), ms, reinterpret_cast<intptr_t>(&accepted));
  // Handling the message may itself close the edit or open it on another display; in that case the
  // state here is no longer this edit's and is left alone.
  if (!accepted || inlineEdited_ != display) return;
  GetTimeDisplay(display).SetPosition(ms);
  if (display == kStartTime || display == kEndTime) UpdateDurationStaticText();
  CmInlineEditClose();
}

// Ends the edit without sending anything. With no display being edited it still hides the field,
// and does no more.
void QMClipControlPanel::CmInlineEditClose() {
  if (!made_) return;
  InlineEditClose(kInlineEdit);
  ShowControl(kInlineEdit, false);
  if (inlineEdited_ == 0) return;
  const int display = inlineEdited_;
  // Cleared before the display is shown and the window laid out: PlaceInlineEdit would otherwise
  // hide the display again.
  inlineEdited_ = 0;
  ShowControl(display, true);
  GetTimeDisplay(display).Update();
  RelayoutWindow();
}

// ---- text clips ----

void QMClipControlPanel::CmOpenTextPopup() {
  const QMClip* text = GetActiveTextClip();
  if (text == nullptr || !textPopupFactory_) return;
  CloseTextPopup();
  textPopup_ = textPopupFactory_(*this);
  if (!textPopup_) return;
  // Taken before the pop-up can change anything. CmTextPopupClosed sends this copy as the clip's
  // state before the edit.
  textCopy_.reset(static_cast<QMClipText*>(text->Clone()));
  LStringLongTemplate<char> rtf;
  RichEditGetRTF(kTextBox, rtf);
  textPopup_->SetText(rtf, static_cast<const QMClipText*>(text)->settings);
  EnableControl(kTextBox, false);
  int x = 0, y = 0, w = 0, h = 0;
  GetControlPixels(kTextFrame, x, y, w, h);
  int sx = 0, sy = 0;
  GetControlAbsoluteScreenPositionPixels(kTextFrame, sx, sy);
  textChanged_ = false;
  // The pop-up starts at the frame's top left corner, as wide as the frame and four times as high:
  // a frame 48 high gives 192. If it doesn't open, the object is dropped and EnableControls runs,
  // as the text box was disabled above.
  if (!textPopup_->Open(*this, kTextPopupClosed, sx, sy, w, 4 * h)) {
    textPopup_.reset();
    EnableControls();
  }
}

// Mirrors the pop-up into the panel: its settings go to textSettings_, its text, background and
// alignment to the text box. The clip is not written here.
void QMClipControlPanel::EvTextAreaPopupWindowTextChanged(QMClipControlPanelTextPopup& popup) {
  textChanged_ = true;
  textSettings_ = popup.GetSettings();
  LStringLongTemplate<char> rtf;
  popup.GetRTFText(rtf);
  RichEditSetRTF(kTextBox, rtf);
  RichEditSetBackgroundColor(kTextBox, textSettings_.backgroundColor);
  RichEditSetAlignmentX(kTextBox, textSettings_.alignH);
  // Each change starts the pause again: the pane renders once typing rests.
  TimerSet(kTimerText, kTextPauseMs);
}

// Reads the text from the box, which follows the pop-up at each change. Before the controls are
// made the result is an empty string.
std::string QMClipControlPanel::GetTextBoxRTF() {
  LStringLongTemplate<char> rtf;
  if (made_) RichEditGetRTF(kTextBox, rtf);
  return rtf.GetString();
}

// Runs on the command handed to the pop-up when it was opened. Without a change no message is
// sent, but the text's length is still counted.
void QMClipControlPanel::CmTextPopupClosed() {
  if (textChanged_) {
    // The text goes at once, not after the pause, and before the edit ends: the edit's
    // undo step then holds what was typed last too.
    TimerReset(kTimerText);
    SendParentCommand(kTextChanged);
    EnableControl(kTextBox, true);
    if (textCopy_) SendParentInterWinMessage(4027, reinterpret_cast<intptr_t>(textCopy_.get()), 0);
  }
  textChanged_ = false;
  if (const QMClip* text = GetActiveTextClip())
    QMAppUsageMaxTextClipLength(int(std::strlen(static_cast<const QMClipText*>(text)->formattedText.GetText())));
}

// Can be called with no pop-up, or with one that has closed itself: only an open window is told to
// close, and the object goes in either case.
void QMClipControlPanel::CloseTextPopup() {
  if (textPopup_ && textPopup_->IsOpen()) textPopup_->Close();
  textPopup_.reset();
}

// ---- the text entry pop-up ----

namespace {

// The text entry pop-up as the panel drives it; the pop-up posts the close command itself.
class PanelTextPopup : public QMClipControlPanelTextPopup, public QMTextAreaPopupWindowNotifyee {
public:
  // notifyee_ is declared before window_ and so is set first; the window is given this object
  // while it is still being built.
  explicit PanelTextPopup(QMClipControlPanelTextPopupNotifyee& notifyee) : notifyee_(notifyee), window_(this) {}
  void SetText(const LStringLongTemplate<char>& rtf, const QMRichTextSourceSettings& settings) override {
    window_.SetRTFText(rtf.GetString());
    window_.GetTextSettings() = settings;
  }
  bool Open(LWindow& parent, int closeCommand, int screenX, int screenY, int width, int height) override {
    window_.SetPopupSize(width, height);
    return window_.PopupOpenScreenCoords(parent, closeCommand, screenX, screenY, kWindowCornerTopLeft, false);
  }
  void Close() override { window_.PopupClose(false); }
  bool IsOpen() const override { return const_cast<QMTextAreaPopupWindow&>(window_).IsPopupOpen(); }
  void GetRTFText(LStringLongTemplate<char>& rtf) const override { rtf = window_.GetRTFText().GetString(); }
  const QMRichTextSourceSettings& GetSettings() const override {
    return const_cast<QMTextAreaPopupWindow&>(window_).GetTextSettings();
  }
  void EvTextAreaPopupWindowTextChanged(QMTextAreaPopupWindow*) override {
    notifyee_.EvTextAreaPopupWindowTextChanged(*this);
  }

private:
  // A plain reference: the panel that gets the changes must outlive the pop-up, which it holds in
  // textPopup_.
  QMClipControlPanelTextPopupNotifyee& notifyee_;
  QMTextAreaPopupWindow window_;
};

}  // namespace

std::unique_ptr<QMClipControlPanelTextPopup> QMOpenClipControlPanelTextPopup(
    QMClipControlPanelTextPopupNotifyee& notifyee) {
  return std::make_unique<PanelTextPopup>(notifyee);
}

// ---- blank clips ----

QMClip* QMClipControlPanel::OpenProjectClip() const {
  // For a clip on a track the result is the project clip it shows, so the colour messages carry
  // the project clip's handle. Null if no clip is open or the project doesn't find it.
  QMClip* clip = const_cast<QMClip*>(OpenClipRecord());
  if (clip != nullptr && clip->GetType() == kQMClipTrackClip)
    clip = project_.GetClip(static_cast<const QMTrackClip*>(clip)->shownClip);
  return clip;
}

QMClipBlank* QMClipControlPanel::OpenBlankClip() const {
  QMClip* clip = OpenProjectClip();
  return clip != nullptr && clip->GetType() == kQMClipBlank ? static_cast<QMClipBlank*>(clip) : nullptr;
}

// Stores the mode even when no blank clip is open. The two values run opposite ways: solid stores
// Gradient as 0 but sends 1.
void QMClipControlPanel::EvColorRadioButtonChanged(bool solid) {
  LUserSettingSet<int>("BlankClipSettings", "Gradient", solid ? 0 : 1);
  if (QMClipBlank* blank = OpenBlankClip()) {
    SendParentInterWinMessage(4036, intptr_t(blank->handle), solid ? 1 : 0);
    EnableControls();
  }
}

// A solid colour is asked for and sent in one go, while the gradient opens a pop-up that reports
// each change through EvClipColorPopupWindowChanged.
void QMClipControlPanel::EvColorPickerClicked(QMColorPickerControl& picker) {
  if (&picker == &solid_) {
    LGuiColor colour = solid_.GetColor();
    const QMClipControlPanelColorAsk& ask = askColor_ ? askColor_ : QMClipControlPanelColorAsk(QMOpenColorPicker);
    // A cancelled choice leaves the setting, the swatch and the clip untouched.
    if (!ask(GetWindowRef(), colour)) return;
    LUserSettingSet<int>("BlankClipSettings", "Color", QMColor2Int(colour));
    solid_.SetSolid(colour);
    if (const QMClip* clip = OpenProjectClip())
      SendParentInterWinMessage(4034, intptr_t(clip->handle), reinterpret_cast<intptr_t>(&colour));
    return;
  }
  if (&picker != &gradient_) return;
  QMClipBlank* blank = OpenBlankClip();
  if (blank == nullptr) return;
  // With its group culled, the picker is reached from the overflow menu and has no place of its
  // own, so the pop-up opens at the chevron.
  const int anchor = IsControlVisible(kGradientPicker) ? kGradientPicker : kChevron;
  int x = 0, y = 0, w = 0, h = 0;
  GetControlPixels(anchor, x, y, w, h);
  int sx = 0, sy = 0;
  GetControlAbsoluteScreenPositionPixels(anchor, sx, sy);
  // The clip as it was before the live changes; CmGradientPopupClosed sends it when the edit ends.
  blankCopy_.reset(static_cast<QMClipBlank*>(blank->Clone()));
  CloseGradientPopup();
  gradientPopup_ = std::make_unique<QMClipColorPopupWindow>(*this);
  // The pop-up's bottom left corner is set at the anchor's lower right: a 28 by 22 picker at (100,
  // 200) gives (128, 222).
  if (!gradientPopup_->PopupOpenScreenCoords(*this, kGradientPopupClosed, sx + w, sy + h, kWindowCornerBottomLeft,
                                             false)) {
    gradientPopup_.reset();
    return;
  }
  LWindow* host = pane_ != nullptr ? &pane_->GetPaneWindow() : this;
  gradientPopup_->SetDialogHostWindow(host->GetWindowRef());
  // A clip with too many stops keeps them until the first change in the pop-up, which writes the
  // shortened list to it.
  gradientPopup_->SetGradientColors(FirstStops(blankCopy_->GetGradientColors(), blankCopy_->GetName()));
  gradientPopup_->SetGradientDirection(blankCopy_->gradientFrom, blankCopy_->gradientTo);
}

void QMClipControlPanel::EvClipColorPopupWindowChanged() {
  if (!gradientPopup_) return;
  // Looked up again at each change, since the pointer from the opening click is not kept.
  QMClipBlank* blank = OpenBlankClip();
  if (blank == nullptr) return;
  const LList<QMClipBlankGradientStopColor> stops = FirstStops(gradientPopup_->GetGradientColors(), "the pop-up");
  LPointTemplate<float> start, end;
  gradientPopup_->GetGradientDirection(start, end);
  // Any change in the pop-up also turns a solid clip into a gradient one.
  blank->gradient = true;
  blank->SetGradientColors(stops);
  blank->gradientFrom = start, blank->gradientTo = end;
  blank->SetChanged(true);
  gradient_.gradientStart = start, gradient_.gradientEnd = end;
  gradient_.SetGradientColors(stops);
  SendParentInterWinMessage(4069, 0, 0);
}

// Stores the mode and the direction for blank clips, though not the stops, and then sends the copy
// made at opening. The live changes are already in the clip.
void QMClipControlPanel::CmGradientPopupClosed() {
  if (!gradientPopup_) return;
  LPointTemplate<float> start, end;
  gradientPopup_->GetGradientDirection(start, end);
  const char* section = "BlankClipSettings";
  LUserSettingSet<int>(section, "Gradient", 1);
  // Written with '.' whatever the locale, as the main window reads them.
  for (auto [key, value] : {std::pair{"GradientStartX", start.x}, std::pair{"GradientStartY", start.y},
                            std::pair{"GradientEndX", end.x}, std::pair{"GradientEndY", end.y}})
    LUserSettingSet<float>(section, key, value);
  if (blankCopy_) SendParentInterWinMessage(4035, reinterpret_cast<intptr_t>(blankCopy_.get()), 0);
}

void QMClipControlPanel::CloseGradientPopup() {
  if (gradientPopup_ && gradientPopup_->IsPopupOpen()) gradientPopup_->PopupClose(false);
  gradientPopup_.reset();
}
