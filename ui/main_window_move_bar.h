// The main window's divider bars: the window layer's 8-pixel bars whose place is also kept
// per toolbar tab by QMMoveBarRatio. Bars 1 and 2 move left and right between the panels,
// bar 3 up and down between the panels and the sequence views.
#pragma once

#include <cstdint>

#include "llib/gui/move_bar.h"
#include "ui/move_bar_ratio.h"

class QMVMoveBar : public LVMoveBar, public QMMoveBarRatio {
public:
  explicit QMVMoveBar(uint8_t bar) : QMMoveBarRatio(bar) { SetEnabled(true); }
};

class QMHMoveBar : public LHMoveBar, public QMMoveBarRatio {
public:
  explicit QMHMoveBar(uint8_t bar) : QMMoveBarRatio(bar) { SetEnabled(true); }
};
