// LGuiImage: a picture held for drawing, shared by its copies, with a drawing size (0 for
// the picture's own pixel size). LGuiJPG adds loading from the application's resources
// folder, trying the formats "bmp", "cur", "png" and "jpg" in that order.
#pragma once

#include "llib/gui/paint_context.h"
#include "platform/paint/picture.h"

class LImageBuffer;

class LGuiImage {
public:
  LGuiImage() = default;

  bool IsEmpty() const { return picture_.IsNull(); }
  // The drawing size when both values are at least 1, else the picture's own; false
  // (and 0, 0) when empty.
  bool GetSize(int& width, int& height) const;
  // The drawing size stays as it was.
  void Release() { picture_ = platform::paint::Picture(); }
  // Drawing size 0, 0.
  void AssignAndRetain(const platform::paint::Picture& picture);
  // Shares the other's picture, to be drawn at w x h.
  void StretchFrom(const LGuiImage& other, int width, int height);
  // BGRA (its alpha ignored when opaque), BGR and B5G5R5X1 buffers make a picture; the
  // drawing size stays as it was.
  bool SetFromImageBuffer(const LImageBuffer& buffer, bool opaque);
  // The picture as a new BGRA buffer of its own pixel size.
  bool GetImageBuffer(LImageBuffer& out) const;

  // Upright with its top-left corner at pixel (x, y) of a context whose integer
  // coordinates are pixel centres, scaled to w x h.
  void Draw(LPaintTarget* target, int x, int y, int w, int h) const;
  void Draw(LPaintTarget* target, int x, int y) const;
  void DrawTransparent(LPaintTarget* target, int x, int y, int w, int h, float opacity) const;
  void DrawTransparent(LPaintTarget* target, int x, int y, float opacity) const;
  // The source rectangle (in drawing-size pixels) scaled onto the destination.
  void DrawSubImage(LPaintTarget* target, int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh) const;

  const platform::paint::Picture& GetPicture() const { return picture_; }

  int drawWidth = 0;
  int drawHeight = 0;

protected:
  // The drawing size stays as it was.
  void SetPicture(const platform::paint::Picture& picture) { picture_ = picture; }

private:
  void DrawAt(LPaintTarget* target, double x, double y, double w, double h, float opacity) const;

  platform::paint::Picture picture_;
};

class LGuiJPG : public LGuiImage {
public:
  static constexpr const char* SupportedFormats[4] = {"bmp", "cur", "png", "jpg"};

  LGuiJPG() = default;
  explicit LGuiJPG(int id) { LoadFromResource(id); }

  // The first format whose file "<resources>/<format>/<name>.<format>" exists.
  bool LoadFromResource(const char* name);
  bool LoadFromResource(int id);
  // The drawing size stays as it was.
  bool LoadFromFileFullPath(const char* path);
};
