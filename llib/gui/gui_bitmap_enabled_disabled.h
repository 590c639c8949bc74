// Toolbar pictures in four states: the picture as loaded, and the disabled, normal and
// pressed pictures made from it; LBitmapVariationHelper makes the disabled and pressed
// looks of a picture at its drawing size.
#pragma once

#include "llib/gui/gui_image.h"

class LBitmapVariationHelper {
public:
  explicit LBitmapVariationHelper(const LGuiJPG& source);
  void CreateVariationDisabled(LGuiJPG& out) const;
  void CreateVariationDown(LGuiJPG& out) const;

private:
  LGuiJPG source_;
  int width_ = 0;
  int height_ = 0;
};

class LGuiBitmapEnabledDisabled {
public:
  LGuiBitmapEnabledDisabled() = default;
  ~LGuiBitmapEnabledDisabled() { ReleaseAll(); }
  LGuiBitmapEnabledDisabled(const LGuiBitmapEnabledDisabled&) = delete;
  LGuiBitmapEnabledDisabled& operator=(const LGuiBitmapEnabledDisabled&) = delete;

  // Releases all four when a picture is loaded.
  void Invalidate();
  // True at once when a picture is loaded already.
  bool LoadFromResource(int id);
  // The normal, disabled and pressed pictures anew from the loaded one.
  void CreateDisabledAndDown();

  LGuiJPG loaded;
  LGuiJPG disabled;
  LGuiJPG normal;
  LGuiJPG pressed;

private:
  void ReleaseAll();
};

// Pictures 368 and 332 at 32 x 32, icon 302 as 16 x 16, any other id the icon of that
// number rendered at 32 x 32; whether out holds a picture.
bool LGuiBitmapLoadFromBitmapOrIcon(LGuiJPG& out, int id);
bool LGuiBitmapEnabledDisabledLoadFromBitmapOrIcon(LGuiBitmapEnabledDisabled& bitmap, int id);
