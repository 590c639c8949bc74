// LMacKeyDialog<Base>: a dialog (or any window class) with keys: the standard dialog keys
// (Escape Cancel in a modal run, Ctrl-W Cancel, Ctrl-Shift-/ Help) without a table of its
// own. The keys are taken when the window's run initialises it.
#pragma once

#include "llib/gui/key_handler.h"

template <class Base>
class LMacKeyDialog : public Base, public LKeyHandler {
public:
  bool EvKeyDown(LKey key) override { return MapKeyToCommand(*this, key, nullptr, 0); }
  void InitCommon() override {
    Base::InitCommon();
    InitKeyHandler(*this);
  }
};
