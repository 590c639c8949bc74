// LGuiIcon: an icon of several sizes, from an icon file of the resources folder ("icns/<name>
// .icns") or the icon the desktop shows for a file or a kind of file, drawn through a
// picture rendered at its largest size and kept until the icon changes.
#pragma once

#include <vector>

#include "llib/gui/gui_image.h"

class LGuiIcon {
public:
  LGuiIcon() = default;
  explicit LGuiIcon(const char* name) { LoadIcon(name); }
  explicit LGuiIcon(int id);
  ~LGuiIcon() = default;
  LGuiIcon(const LGuiIcon&) = delete;
  LGuiIcon& operator=(const LGuiIcon&) = delete;

  // "<resources>/icns/<name>.icns" when it exists.
  bool LoadIcon(const char* name);
  bool LoadFromResource(const char* name);
  bool LoadFromResource(int id);
  bool LoadFromFilePath(const char* path);
  // The desktop's icon for the file, or for its extension when it is missing.
  bool LoadFromFileInfo(const char* path);
  void Release();

  bool HasIcon() const { return !images_.empty(); }
  // The largest of 16, 32, 48, 128, 256, 512 and 1024 pixels the icon file holds (of an
  // icon without sizes of its own, its largest picture); 0 without an icon.
  int GetLargestSize() const;
  // A side x side picture of the icon; null without one.
  platform::paint::Picture CreateCGImageRefWithSpecificSize(unsigned side) const;
  platform::paint::Picture CreateCGImageRef() const { return CreateCGImageRefWithSpecificSize(unsigned(GetLargestSize())); }
  // Into (x, y, w, h), upright, from the best of its sizes.
  void DrawIcon(LPaintTarget* target, int x, int y, int w, int h) const;
  // Through the picture rendered at the largest size.
  void Draw(LPaintTarget* target, int x, int y, int w, int h);

private:
  std::vector<platform::paint::Picture> images_;
  bool needsRender_ = true;
  LGuiImage cached_;
  int largestSize_ = 0;
};
