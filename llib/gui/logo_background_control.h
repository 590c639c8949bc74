// LOrvaneLogoBackgroundControl: a paint control covered by the logo background.
#pragma once

#include "llib/gui/logo_background.h"
#include "llib/gui/paint_control.h"

class LOrvaneLogoBackgroundControl : public LPaintControl {
public:
  void Paint(LPaintContext& ctx) override {
    background_.DrawOrvaneLogoImageBackgroundOffset(ctx, 0, 0, surfaceWidth, surfaceHeight);
  }

private:
  LOrvaneLogoBackground background_;
};
