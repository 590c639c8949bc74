/*
 * Adds a second row, a list of four directions, to the keyframed check box panel of its base
 * class. A choice in the list arrives in Command as kCmDirection, which writes it to mirror_ and
 * reports the change. In the other direction, EvPositionChange brings the list back in line with
 * mirror_.
 */
#include "ui/effect_item_window_mirror.h"

#include "ui/video_time_line_control.h"

QMEffectItemWindowMirror::QMEffectItemWindowMirror(LWindow& dialog, int id, LEffectMirror& item,
                                                   const LVideoTimeLineControl& timeline)
    : QMEffectItemWindowWithCheckbox(dialog, id, item, item.enabled, timeline,
                                     {kMirrorAddKey, kEnabled, kCmMirrorDeleteKeys, "Enabled"}),
      mirror_(item) {
  extraHeight = kDirectionRowHeight;
}

void QMEffectItemWindowMirror::InitPanel() {
  QMEffectItemWindowWithCheckbox::InitPanel();
  AddStatic(kDirectionLabel, "Direction:");
  AddPullDownList(kDirectionList);
  // The count is read before the name is added, so the item data run from 0 to 3 in step with the
  // index; Command later stores them as the direction.
  for (const char* name : {"Left to right", "Right to left", "Top to bottom", "Bottom to top"})
    PDLAddString(kDirectionList, name, PDLGetCount(kDirectionList));
  HandleControlEvent(kLNotifyPullDownChosen, kDirectionList, kCmDirection);
  UiPositionChange();
}

void QMEffectItemWindowMirror::LayoutPanelControls(int x, int y, int width, int height) {
  if (collapsed) return;
  QMEffectItemWindowWithCheckbox::LayoutPanelControls(x, y, width, height);
  if (height - y <= 0) return;
  const int r = y + 4 + kLaneHeight;
  const int labelWidth = MeasureStaticTextWidthPixels(kDirectionLabel) + 4;
  MoveControlPixels(kDirectionLabel, x + 4, r + 3, labelWidth, 49);
  // The width is the right edge, width - 46, less the list's left edge, so a wider label shortens
  // the list.
  MoveControlPixels(kDirectionList, x + 10 + labelWidth, r, width - 46 - (x + 10 + labelWidth), 52);
}

void QMEffectItemWindowMirror::EvPositionChange(double percent) {
  QMEffectItemWindowWithCheckbox::EvPositionChange(percent);
  // An open list keeps what the user is choosing.
  if (!PDLIsDropped(kDirectionList)) PDLSetCurSel(kDirectionList, PDLFindItemData(kDirectionList, mirror_.direction));
}

void QMEffectItemWindowMirror::Command(int id, int code) {
  // A ruler of length zero refuses every command, those of the base class included.
  if (ruler_.GetEnd() == 0) return;
  if (id != kCmDirection) return QMEffectItemWindowWithCheckbox::Command(id, code);
  QMEffectItemWindowBase::Command(id, code);
  const int chosen = PDLGetCurSel(kDirectionList);
  if (chosen < 0) return;
  mirror_.direction = int(PDLGetItemData(kDirectionList, chosen));
  EvEffectItemChanged(true);
  EvEffectItemFinishedChanging();
}

void QMEffectItemWindowMirror::PaintBackground(LPaintContext& ctx) {
  int width = 0, height = 0;
  GetClientSize(width, height);
  PaintRowSeparators(ctx, 2, height);
}
