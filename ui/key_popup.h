// QMKeyPopup: a pop-up window of the main window (the effects browser, the volume slider)
// as the main window's keys see it: while one is open and valid, keys go to it first.
#pragma once

#include "llib/gui/key.h"

class QMKeyPopup {
public:
  virtual ~QMKeyPopup() = default;
  virtual bool IsValid() const = 0;
  // The effects browser takes every key.
  virtual void EvKeyDown(LKey /*key*/) {}
  virtual void ClosePopup(bool /*apply*/) {}
};
