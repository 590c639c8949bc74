/*
 * Puts a direction square, a stop bar, a colour swatch and a delete button into one pop-up and
 * keeps them in step. Edits in the square and the bar arrive at EvInterWinMessage, the button at
 * Command and the swatch at EvColorPickerClicked; a path that changes the gradient then tells the
 * notifyee, while the Set methods change the same controls without telling it. The gradient lives
 * in the controls themselves, and the Get methods read it from there.
 */
#include "ui/clip_color_popup_window.h"

#include <algorithm>

#include "llib/gui/gui_icon.h"

QMClipColorPopupWindow::QMClipColorPopupWindow(QMClipColorPopupWindowNotifyee& notifyee)
    : LPopupWindow(kSize, kSize), notifyee_(notifyee) {}

// Closed here, while the controls its DestroyDialog releases are still there.
QMClipColorPopupWindow::~QMClipColorPopupWindow() { Close(kLCommandCancel); }

void QMClipColorPopupWindow::InitDialog() {
  // Relies on the message ids 3011 to 3017 being consecutive, the handle's first and the stops'
  // after.
  for (int id = kHandlePressed; id <= kStopDeleted; ++id) HandleInterWinMessage(*this, id);
  LPopupWindow::InitDialog();
  AddPaintControl(kColour);
  colour_.Init(*this, kColour);
  AddPaintControl(kDirection);
  direction_.Init(*this, kDirection);
  direction_.messageWindow = this;
  AddPaintControl(kStops);
  stops_.Init(*this, kStops);
  stops_.messageWindow = this;
  AddButton(kDelete, "", true, 0, 0, 20, 20);
  LGuiIcon picture;
  if (picture.LoadFromResource(kDeletePicture)) _SetControlIcon(kDelete, picture);
  int width = 0, height = 0;
  GetPopupSize(width, height);
  LayoutControls(width, height);
}

void QMClipColorPopupWindow::DestroyDialog() {
  for (LPaintControl* control : std::initializer_list<LPaintControl*>{&colour_, &direction_, &stops_})
    control->DestroyPaintControl();
  direction_.messageWindow = nullptr;
  stops_.messageWindow = nullptr;
  LPopupWindow::DestroyDialog();
}

void QMClipColorPopupWindow::LayoutControls(int w, int h) {
  // At 160 x 160 the square is 88 x 98 and the bar 20 x 98 at x 114, which leaves the bottom strip
  // to the swatch and the button.
  MoveControlPixels(kDirection, 16, 16, w - 72, h - 62);
  MoveControlPixels(kStops, w - 46, 16, 20, h - 62);
  MoveControlPixels(kColour, 26, h - 36, 20, 20);
  MoveControlPixels(kDelete, w - 36, h - 36, 20, 20);
}

void QMClipColorPopupWindow::SetGradientColors(const LList<QMClipBlankGradientStopColor>& stops) {
  stops_.ClearStops();
  for (const QMClipBlankGradientStopColor& stop : stops)
    stops_.AddStop(new LGradientControlStopPoint(stop.position, LGuiColorAlpha(stop.colour, 255)));
  stops_.SortStops();
  stops_.Update();
  ShowSelectedColour();
  EnableControls();
}

const LList<QMClipBlankGradientStopColor>& QMClipColorPopupWindow::GetGradientColors() {
  // The next call empties this list, so a caller that wants to keep the stops must copy them
  // first.
  handedOut_.Clear();
  for (const LGradientControlStopPoint& stop : stops_.GetStops())
    handedOut_.AddBottom(new QMClipBlankGradientStopColor(stop.colour, std::clamp(stop.offset, 0.0f, 1.0f)));
  return handedOut_;
}

void QMClipColorPopupWindow::SetGradientDirection(const LPointTemplate<float>& start, const LPointTemplate<float>& end) {
  direction_.start = start;
  direction_.end = end;
  direction_.Update();
}

void QMClipColorPopupWindow::GetGradientDirection(LPointTemplate<float>& start, LPointTemplate<float>& end) const {
  start = direction_.start;
  end = direction_.end;
}

void QMClipColorPopupWindow::ShowSelectedColour() {
  const LGradientControlStopPoint* selected = stops_.GetSelectedStop();
  // With nothing selected, the swatch and the colour for new stops stay as they were.
  if (selected == nullptr) return;
  colour_.SetSolid(selected->colour);
  stops_.newStopColour = selected->colour;
}

void QMClipColorPopupWindow::EnableControls() {
  if (!IsWindowValid()) return;
  const bool selected = stops_.GetSelectedStop() != nullptr;
  EnableControl(kDelete, selected && stops_.GetStopCount() >= 2);
  EnableControl(kColour, selected);
}

void QMClipColorPopupWindow::CmDeleteStop() {
  LGradientControlStopPoint* selected = stops_.GetSelectedStop();
  // Checked again here because this method is public and can be called while the button is
  // disabled.
  if (selected == nullptr || stops_.GetStopCount() < 2) return;
  stops_.DeleteStop(selected);
  stops_.Update();
  ShowSelectedColour();
  EnableControls();
  notifyee_.EvClipColorPopupWindowChanged();
}

void QMClipColorPopupWindow::Command(int id, int) {
  if (id == kDelete) CmDeleteStop();
}

void QMClipColorPopupWindow::EvColorPickerClicked(QMColorPickerControl&) {
  // The picker takes the focus, which would otherwise close the pop-up under it.
  SetAutoCloseOnFocusLost(false);
  WindowRef host = GetDialogHostWindow();
  if (host == nullptr && GetPopupParent() != nullptr) host = GetPopupParent()->GetWindowRef();
  LGuiColor picked = colour_.GetColor();
  if (QMOpenColorPicker(host, picked)) {
    colour_.SetSolid(picked);
    stops_.newStopColour = LGuiColorAlpha(picked, 255);
    if (LGradientControlStopPoint* selected = stops_.GetSelectedStop()) selected->colour = stops_.newStopColour;
    stops_.Update();
    notifyee_.EvClipColorPopupWindowChanged();
  }
  // The pop-up may have been closed while the picker was open; then there is no focus to give
  // back.
  if (!IsPopupOpen()) return;
  SetAutoCloseOnFocusLost(true);
  // The picker took the focus; without it the pop-up would not hear the next focus loss.
  GetWindowRef()->Select();
}

void QMClipColorPopupWindow::EvInterWinMessage(int id, intptr_t, intptr_t) {
  switch (id) {
    case kStopSelected:
      ShowSelectedColour();
      return;
    case kStopMoved:
      ShowSelectedColour();
      EnableControls();
      // A drag can carry a stop past its neighbour, say from 0.2 over one at 0.6, so the bar is
      // sorted before the notifyee can ask for the stops.
      stops_.SortStops();
      notifyee_.EvClipColorPopupWindowChanged();
      return;
    case kHandleMoved:
    case kStopDeleted:
      EnableControls();
      notifyee_.EvClipColorPopupWindowChanged();
      return;
    // Presses and releases alter nothing in the gradient; the moves between them were already
    // told.
    default:
      return;
  }
}
