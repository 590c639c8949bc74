#include "llib/gui/gui_bitmap_enabled_disabled.h"

#include "llib/graphics/image_buffer.h"
#include "llib/gui/gui_icon.h"

namespace {

// Out shows the picture at the source's size.
void AssignSized(LGuiJPG& out, const platform::paint::Picture& picture, int width, int height) {
  out.AssignAndRetain(picture);
  out.drawWidth = width;
  out.drawHeight = height;
}

}  // namespace

LBitmapVariationHelper::LBitmapVariationHelper(const LGuiJPG& source) : source_(source) {
  source_.GetSize(width_, height_);
}

void LBitmapVariationHelper::CreateVariationDisabled(LGuiJPG& out) const {
  AssignSized(out, source_.GetPicture().MakeDisabled(), width_, height_);
}

void LBitmapVariationHelper::CreateVariationDown(LGuiJPG& out) const {
  AssignSized(out, source_.GetPicture().MakeSelected(), width_, height_);
}

void LGuiBitmapEnabledDisabled::ReleaseAll() {
  loaded.Release();
  disabled.Release();
  normal.Release();
  pressed.Release();
}

void LGuiBitmapEnabledDisabled::Invalidate() {
  if (!loaded.IsEmpty()) ReleaseAll();
}

bool LGuiBitmapEnabledDisabled::LoadFromResource(int id) {
  if (!loaded.IsEmpty()) return true;
  if (!loaded.LoadFromResource(id)) return false;
  CreateDisabledAndDown();
  return true;
}

void LGuiBitmapEnabledDisabled::CreateDisabledAndDown() {
  normal.Release();
  disabled.Release();
  pressed.Release();
  LImageBuffer buffer;
  if (!loaded.GetImageBuffer(buffer)) return;
  normal.SetFromImageBuffer(buffer, false);
  normal.drawWidth = loaded.drawWidth;
  normal.drawHeight = loaded.drawHeight;
  LBitmapVariationHelper helper(normal);
  helper.CreateVariationDisabled(disabled);
  helper.CreateVariationDown(pressed);
}

bool LGuiBitmapLoadFromBitmapOrIcon(LGuiJPG& out, int id) {
  out.Release();
  if (id == 368 || id == 332) {
    if (!out.LoadFromResource(id)) return false;
    out.drawWidth = out.drawHeight = 32;
    return true;
  }
  LGuiIcon icon;
  if (!icon.LoadFromResource(id)) return false;
  if (id == 302) AssignSized(out, icon.CreateCGImageRefWithSpecificSize(16), 16, 16);
  else AssignSized(out, icon.CreateCGImageRefWithSpecificSize(32), 0, 0);
  return !out.IsEmpty();
}

bool LGuiBitmapEnabledDisabledLoadFromBitmapOrIcon(LGuiBitmapEnabledDisabled& bitmap, int id) {
  if (!bitmap.loaded.IsEmpty()) return true;
  if (!LGuiBitmapLoadFromBitmapOrIcon(bitmap.loaded, id)) return false;
  bitmap.CreateDisabledAndDown();
  return true;
}
