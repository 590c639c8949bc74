// LDecimalInputControl: a decimal number field made of an up-down control (the id) and its
// edit control (id + 1), with a number of decimals, a range and a step. The arrows step the
// value within the range; typing tells the listener. Texts are read and written with '.'
// whatever the locale, and a ',' is read as the decimal separator too.
#pragma once

#include <cstdint>

#include "llib/gui/window.h"

class LDecimalInputControlNotify {
public:
  virtual ~LDecimalInputControlNotify() = default;
  virtual void dinEnter() {}
  virtual void dinChanged() {}
};

class LDecimalInputControl {
public:
  LDecimalInputControl() = default;
  // The controls may outlive it: they forget it, so their events reach nothing gone.
  ~LDecimalInputControl();
  LDecimalInputControl(const LDecimalInputControl&) = delete;
  LDecimalInputControl& operator=(const LDecimalInputControl&) = delete;

  // The window's up-down control id and edit control id + 1 (made by AddInputUpDown).
  void Init(LWindow& window, int id);
  // The edit text clamped to the range; a text that is no number, or no bound control,
  // gives the minimum.
  double GetValue(const LWindow& window) const;
  // Formatted, neither clamped nor told to the listener.
  void SetValue(LWindow& window, double value);
  // -1 steps up, +1 down.
  void AdjustAmount(LWindow& window, int direction);
  // buffer of 260 bytes.
  void ConvertValueToString(double value, char* buffer) const;
  // The command the up-down control and its edit control run on a change.
  void HandleChange(LWindow& window, int id);

  static void UpDownHandler(ControlRef control, int part);
  static platform::ui::EventStatus InputEventHandler(ControlRef edit, platform::ui::Event& event);

  // The number a text reads as, locale-free; false when it is none.
  static bool ParseNumber(const char* text, double& value);

  LDecimalInputControlNotify* listener = nullptr;
  uint8_t decimals = 3;
  double minimum = 0.002;
  double maximum = 3600.0;
  double step = 0.1;

private:
  ControlRef GetEdit(const LWindow& window) const;

  LWindow* window_ = nullptr;
  ControlRef arrows_ = nullptr;
  int id_ = 0;
};
