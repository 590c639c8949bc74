// QMClipColorPopupWindow: the pop-up in which a blank clip's gradient is edited: its
// direction on a square, its stops on a bar (up to 18; the last one stays), the selected
// stop's colour in a swatch that opens the colour picker, and a button that deletes the
// selected stop. Every change is told to the notifyee at once; there is no OK or Cancel.
// The owner opens it, sets the window the picker opens over, then hands it the stops and
// the direction.
#pragma once

#include "llib/gen/owning_list.h"
#include "llib/gen/point.h"
#include "llib/gui/gradient_direction_control.h"
#include "llib/gui/gradient_stop_control.h"
#include "llib/gui/inter_win_message_handler.h"
#include "project/clip_blank.h"
#include "ui/color_picker_control.h"
#include "ui/popup_window.h"

class QMClipColorPopupWindowNotifyee {
public:
  virtual ~QMClipColorPopupWindowNotifyee() = default;
  virtual void EvClipColorPopupWindowChanged() = 0;
};

class QMClipColorPopupWindow : public LPopupWindow,
                               public LInterWinMessageHandler,
                               public QMColorPickerControlNotifyee {
public:
  enum : int {
    kDirection = 3000, kStops = 3001, kDelete = 3002, kColour = 3003,
    kHandlePressed = 3011, kHandleMoved = 3012, kHandleReleased = 3013,
    kStopSelected = 3014, kStopMoved = 3015, kStopReleased = 3016, kStopDeleted = 3017,
  };
  static constexpr int kSize = 160;
  static constexpr int kDeletePicture = 478;

  explicit QMClipColorPopupWindow(QMClipColorPopupWindowNotifyee& notifyee);
  ~QMClipColorPopupWindow() override;

  // Into the stop bar, each offset as it is; the first becomes the selected stop.
  void SetGradientColors(const LList<QMClipBlankGradientStopColor>& stops);
  // The bar's stops in its order, offsets held to 0 ... 1; the list is the pop-up's, made
  // again on every call.
  const LList<QMClipBlankGradientStopColor>& GetGradientColors();
  void SetGradientDirection(const LPointTemplate<float>& start, const LPointTemplate<float>& end);
  void GetGradientDirection(LPointTemplate<float>& start, LPointTemplate<float>& end) const;
  void CmDeleteStop();

  LGradientDirectionControl& GetDirectionControl() { return direction_; }
  LGradientStopControl& GetStopControl() { return stops_; }
  QMColorPickerControl& GetColourSwatch() { return colour_; }

  void InitDialog() override;
  void DestroyDialog() override;
  void LayoutControls(int width, int height) override;
  void EnableControls() override;
  void Command(int id, int notification) override;
  void EvColorPickerClicked(QMColorPickerControl& control) override;
  void EvInterWinMessage(int id, intptr_t value1, intptr_t value2) override;

private:
  // The selected stop's colour in the swatch and for new stops.
  void ShowSelectedColour();

  QMClipColorPopupWindowNotifyee& notifyee_;
  LGradientDirectionControl direction_{kHandlePressed, kHandleMoved, kHandleReleased};
  LGradientStopControl stops_{kStopSelected, kStopMoved, kStopReleased, kStopDeleted};
  QMColorPickerControl colour_{*this};
  LList<QMClipBlankGradientStopColor> handedOut_;
};
