/*
 * Lays out and runs a modal dialog with three sliders and a swatch. The swatch holds the current
 * colour: InitDialog sets the sliders from it, Command writes each slider change into it, and
 * LGuiOpenColorPickerDialog reads it after OK. Widths follow from the measured buttons and labels,
 * so the size is known late and InitDialog places the window last.
 */
#include "llib/gui/color_picker_dialog.h"

#include <algorithm>
#include <string>

#include "llib/gen/rectangle.h"
#include "llib/gui/screen.h"

namespace {

// One line of the dialog: the ids of its three controls, the label's text and the starting value.
struct Row {
  int label;
  const char* text;
  int track;
  int value;
  uint8_t start;
};

// Moved onto the display that shows most of the parent, below the menu bar on the main one.
LRectangle OnParentsDisplay(WindowRef parent, const LRectangle& frame) {
  unsigned long display = LScreen::GetMonitorThatMostlyContainsWindow(parent);
  LRectangle area;
  // Without the display's area there is nothing to fit into, so the frame stays as asked.
  if (!LScreen::GetMonitorProperties(display, area)) return frame;
  if (display == 0) area.top += LScreen::GetMenuHeight();
  return frame.ForceInside(area);
}

}  // namespace

void LGuiColorPickerDialog::InitDialog() {
  SetCaption("Color Picker");
  const LGuiColor start = swatch_.GetColor();
  const Row rows[] = {{kRedLabel, "Red", kRed, kRedValue, start.GetRed()},
                      {kGreenLabel, "Green", kGreen, kGreenValue, start.GetGreen()},
                      {kBlueLabel, "Blue", kBlue, kBlueValue, start.GetBlue()}};
  AddOkButton("OK");
  AddCancelButton();

  // With buttons of 150 in total the dialog is 192 wide and inner is 176; a label of 40 and a
  // value of 24 then leave 160 - 84 = 76 for the slider.
  const int buttons = MeasureOkButtonWidthPixels() + MeasureCancelButtonWidthPixels();
  const int width = buttons + 42;
  const int inner = buttons + 26;
  const int height = GetWindowRef()->GetTitleBarHeight() + 212;
  int labelWidth = 0;
  for (const Row& row : rows)
    labelWidth = std::max(labelWidth, MeasureStaticTextWidthPixels(row.text));
  const int valueWidth = MeasureStaticTextWidthPixels("255");
  const int trackWidth = (inner - 16) - (labelWidth + valueWidth + 20);

  int y = 16;
  for (const Row& row : rows) {
    AddStatic(row.label, row.text, 16, y, labelWidth, 18);
    AddHTrackBar(row.track, LTrackBarFlags(), labelWidth + 26, y, trackWidth, 0, 255);
    TBSetPosition(row.track, row.start);
    // The slider's own id is its command, which is how Command tells the three apart.
    HandleHTBChange(row.track, row.track);
    AddStatic(row.value, std::to_string(row.start).c_str(), labelWidth + 26 + trackWidth + 10, y,
              valueWidth, 18);
    // The rows lie at 16, 46 and 76, which brings the swatch to 106.
    y += 30;
  }
  AddPaintControl(kSwatch, (inner - 96) / 2 + 16, 106, 80, 80);
  swatch_.Init(*this, kSwatch);
  LayoutOkCancelHelp(0, 0, width, height);

  WindowRef parent = GetParentHandle();
  // Without a valid parent the centre counts from the origin.
  platform::ui::Rect around =
      platform::ui::Window::IsValid(parent) ? parent->GetStructureBounds() : platform::ui::Rect{};
  int x = around.x + centreX - width / 2;
  int top = around.y + centreY - height / 2;
  LRectangle frame = OnParentsDisplay(parent, {x, top, x + width, top + height});
  MoveWindowPixels(frame.left, frame.top, width, height);
}

void LGuiColorPickerDialog::Command(int command, int notification) {
  (void)notification;
  if (command != kRed && command != kGreen && command != kBlue) return;
  // Clamped before the cast, which would turn 300 into 44.
  auto value = uint8_t(std::clamp(TBGetPosition(command), 0, 255));
  if (command == kRed)
    swatch_.SetRed(value);
  else if (command == kGreen)
    swatch_.SetGreen(value);
  else
    swatch_.SetBlue(value);
  // Relies on each value label's id being its slider's id plus one.
  SetStaticText(command + 1, std::to_string(value).c_str());
}

bool LGuiOpenColorPickerDialog(LWindow& parent, int x, int y, LGuiColor& colour) {
  LGuiColorPickerDialog dialog(colour);
  dialog.centreX = x;
  dialog.centreY = y;
  // 200 by 200 is a starting size that InitDialog replaces.
  if (!dialog.OpenBlankNonResizable(parent, 200, 200)) return false;
  colour = dialog.GetColor();
  return true;
}
