/*
 * Gives sound-effect panels a shared background with row separators, and lanes drawn as not
 * animatable.
 */
#include "ui/effect_sound_item_window_base.h"

#include "llib/gui/gui_color.h"

void QMEffectSoundItemWindowBase::InitPanel() {
  QMEffectItemWindowBase::InitPanel();
  PaintBackgroundInit(*this);
  SetBackgroundSolidColor(LGuiColor::GetSysControlBackgroundColor());
}

void QMEffectSoundItemWindowBase::DestroyPanel() {
  // Undoes InitPanel in reverse order: the background is released before the base panel is taken
  // down.
  PaintBackgroundDestroy(*this);
  QMEffectItemWindowBase::DestroyPanel();
}

void QMEffectSoundItemWindowBase::DrawParameter(int index, LPaintContext& ctx, int top, int width) {
  (void)index;
  DrawNonAnimatableParameter(ctx, top, width, kLaneHeight);
}

void QMEffectSoundItemWindowBase::PaintBackground(LPaintContext& ctx) {
  int width = 0, height = 0;
  GetClientSize(width, height);
  PaintRowSeparators(ctx, GetParameterCount(), height);
}
