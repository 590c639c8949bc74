/*
 * Shows six value rows for two colours and, beneath them, a labelled swatch for each. ColourRows
 * ties three rows to their swatch, so painting and picking use the same code for A and B. Position
 * changes and typed values refresh the swatches, and a click on a swatch sends the picked colour
 * back into its rows.
 */
#include "ui/effect_item_window_two_tone.h"

#include <algorithm>
#include <utility>

#include "ui/video_time_line_control.h"

QMEffectItemWindowTwoTone::QMEffectItemWindowTwoTone(LWindow& dialog, int id, LEffectTwoTone& item,
                                                     const LVideoTimeLineControl& timeline)
    : QMEffectItemWindowRows(dialog, id, timeline, 6, item),
      redA_(*this, item.redA, kRedA, "Red A:", 2, 0.1),
      greenA_(*this, item.greenA, kGreenA, "Green A:", 2, 0.1),
      blueA_(*this, item.blueA, kBlueA, "Blue A:", 2, 0.1),
      redB_(*this, item.redB, kRedB, "Red B:", 2, 0.1),
      greenB_(*this, item.greenB, kGreenB, "Green B:", 2, 0.1),
      blueB_(*this, item.blueB, kBlueB, "Blue B:", 2, 0.1) {
  // The swatches start 4 below the rows and are 25 high, which takes 29 of these 37.
  extraHeight = kSwatchRowHeight;
  SetRows({&redA_, &greenA_, &blueA_, &redB_, &greenB_, &blueB_});
}

void QMEffectItemWindowTwoTone::InitPanel() {
  QMEffectItemWindowRows::InitPanel();
  AddStatic(kLabelA, "Color A:");
  AddPaintControl(kSwatchA);
  swatchA_.Init(*this, kSwatchA);
  AddStatic(kLabelB, "Color B:");
  AddPaintControl(kSwatchB);
  swatchB_.Init(*this, kSwatchB);
  positionShown_ = true;
  UiPositionChange();
}

void QMEffectItemWindowTwoTone::LayoutPanelControls(int x, int y, int width, int height) {
  if (collapsed) return;
  QMEffectItemWindowBase::LayoutPanelControls(x, y, width, height);
  if (height - y < 1) return;
  // The label column is as wide as the A captions, which the B ones match.
  int w = 0;
  for (int id : {kRedA.label, kGreenA.label, kBlueA.label}) w = std::max(w, MeasureStaticTextWidthPixels(id));
  const int r = LayoutValueRows(y, width, w + 4) + 4;
  // Label and swatch are placed from left to right. With a label 50 wide, label A starts at 4,
  // swatch A at 64, and label B at 4 + 50 + 10 + 41 = 105, which leaves 16 after the swatch.
  int c = 4;
  for (auto [label, swatch] : {std::pair{kLabelA, kSwatchA}, std::pair{kLabelB, kSwatchB}}) {
    const int text = MeasureStaticTextWidthPixels(label);
    MoveControlPixels(label, c, r + 3, text, 18);
    MoveControlPixels(swatch, c + text + 10, r, 25, 25);
    c += text + 10 + 41;
  }
}

void QMEffectItemWindowTwoTone::EvPositionChange(double percent) {
  // The flag is saved before the base call and put back at the end, so it leaves as it came in,
  // although it is false while the swatches are refreshed.
  const bool shown = positionShown_;
  QMEffectItemWindowRows::EvPositionChange(percent);
  positionShown_ = false;
  UpdateColourPickers();
  positionShown_ = shown;
}

void QMEffectItemWindowTwoTone::UpdateColourPickers() {
  ShowColour(A());
  ShowColour(B());
}

void QMEffectItemWindowTwoTone::EvColorPickerClicked(QMColorPickerControl& swatch) {
  if (&swatch != &swatchA_ && &swatch != &swatchB_) return;
  // PickColourInto returns false when no colour was taken, and then neither an edit nor an undo
  // point is reported.
  if (!PickColourInto(&swatch == &swatchA_ ? A() : B())) return;
  EvEffectItemChanged(true);
  EvEffectItemFinishedChanging();
}

void QMEffectItemWindowTwoTone::Command(int id, int code) {
  if (ruler_.GetEnd() == 0) return;
  QMEffectItemWindowBase::Command(id, code);
  // RowCommand returns the row that the id belongs to, or null for other ids. The swatches are
  // refreshed here for the row's input command.
  if (const QMEffectValueRow* row = RowCommand(id); row != nullptr && id == row->ids.inputCommand)
    UpdateColourPickers();
}

void QMEffectItemWindowTwoTone::PaintBackground(LPaintContext& ctx) {
  QMEffectItemWindowRows::PaintBackground(ctx);
  PaintLineUnderRows(ctx, kSwatchRowHeight);
}
