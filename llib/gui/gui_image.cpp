/*
 * Holds a picture and draws it through DrawAt, the one place that flips and shifts the
 * coordinates; the Draw overloads, DrawTransparent and DrawSubImage end there. The overloads
 * without a size ask GetSize, which lets a drawing size override the picture's own, and draw
 * nothing when the image is empty. LCGImageRefReader does the conversion between pictures and
 * buffers or files.
 */
#include "llib/gui/gui_image.h"

#include "llib/graphics/image_buffer.h"
#include "llib/graphics/picture_conversion.h"
#include "llib/unix/resources_folder.h"

using platform::paint::Picture;

bool LGuiImage::GetSize(int& width, int& height) const {
  if (picture_.IsNull()) {
    width = height = 0;
    return false;
  }
  if (drawWidth >= 1 && drawHeight >= 1) {
    width = drawWidth;
    height = drawHeight;
  } else {
    width = picture_.GetWidth();
    height = picture_.GetHeight();
  }
  return true;
}

void LGuiImage::AssignAndRetain(const Picture& picture) {
  picture_ = picture;
  drawWidth = drawHeight = 0;
}

void LGuiImage::StretchFrom(const LGuiImage& other, int width, int height) {
  Release();
  if (other.IsEmpty()) return;
  picture_ = other.picture_;
  drawWidth = width;
  drawHeight = height;
}

bool LGuiImage::SetFromImageBuffer(const LImageBuffer& buffer, bool opaque) {
  picture_ = LCGImageRefReader::CreateImageRefFromImageBuffer(buffer, opaque);
  return !picture_.IsNull();
}

bool LGuiImage::GetImageBuffer(LImageBuffer& out) const {
  return LCGImageRefReader::GetImageBufferFromImageRef(out, picture_);
}

void LGuiImage::DrawAt(LPaintTarget* target, double x, double y, double w, double h, float opacity) const {
  if (!target || picture_.IsNull()) return;
  target->SaveGState();
  if (opacity < 1) target->SetAlpha(opacity);
  // Integer coordinates are pixel centres, so edges lie half a pixel before them. For y 20 and h 4
  // the rectangle runs from -20 to -16, which the flip maps to 23.5 and 19.5: pixel rows 20 to 23.
  target->TranslateCTM(-0.5, h - 0.5);
  target->ScaleCTM(1, -1);
  target->DrawPicture({x, -y, w, h}, picture_);
  target->RestoreGState();
}

void LGuiImage::Draw(LPaintTarget* target, int x, int y, int w, int h) const { DrawAt(target, x, y, w, h, 1); }

void LGuiImage::Draw(LPaintTarget* target, int x, int y) const {
  int w, h;
  if (GetSize(w, h)) Draw(target, x, y, w, h);
}

void LGuiImage::DrawTransparent(LPaintTarget* target, int x, int y, int w, int h, float opacity) const {
  DrawAt(target, x, y, w, h, opacity);
}

void LGuiImage::DrawTransparent(LPaintTarget* target, int x, int y, float opacity) const {
  int w, h;
  if (GetSize(w, h)) DrawTransparent(target, x, y, w, h, opacity);
}

void LGuiImage::DrawSubImage(LPaintTarget* target, int dx, int dy, int dw, int dh, int sx, int sy, int sw,
                             int sh) const {
  int w, h;
  if (!target || !GetSize(w, h)) return;
  if (sx == 0 && sy == 0 && sw == w && sh == h) {
    Draw(target, dx, dy, dw, dh);
    return;
  }
  if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
  double fx = double(dw) / sw, fy = double(dh) / sh;
  target->SaveGState();
  target->ClipToRect({dx - 0.5, dy - 0.5, double(dw), double(dh)});
  // The whole picture is drawn enlarged and the clip keeps the wanted part: with sx 10, sw 20, dx
  // 0 and dw 40, fx is 2, and a picture 40 wide is drawn from -20, 80 wide.
  DrawAt(target, dx - sx * fx, dy - sy * fy, w * fx, h * fy, 1);
  target->RestoreGState();
}

bool LGuiJPG::LoadFromResource(const char* name) {
  for (const char* format : SupportedFormats) {
    LFilePathBuffer path;
    // The first file found settles the result: later formats are not tried if it fails to load.
    // When no file is found the picture held so far stays.
    if (LGuiFindResourceFile(path, format, name, format)) return LoadFromFileFullPath(path);
  }
  return false;
}

bool LGuiJPG::LoadFromResource(int id) { return LoadFromResource(LGuiResourceName(id).text); }

bool LGuiJPG::LoadFromFileFullPath(const char* path) {
  Release();
  SetPicture(LCGImageRefReader::LoadImageRefFromFile(path));
  return !IsEmpty();
}
