/*
 * Sets the application's mouse cursor and records the wanted one in LMouseHandler's static fields.
 * Theme cursors go straight to the platform layer; custom ones are first loaded as a picture, and
 * for a resource id a matching cursor file may replace the given hot spot.
 */
#include "llib/gui/gui_cursor.h"

#include <cstdint>
#include <cstdio>

#include "llib/gui/gui_image.h"
#include "llib/unix/resources_folder.h"
#include "llib/gui/mouse_handler.h"
#include "llib/gui/view_image.h"
#include "platform/ui/cursor.h"

namespace ui = platform::ui;

void LGuiCursor::SetCursor(int themeCursor) {
  ui::SetThemeCursor(themeCursor);
  LMouseHandler::iMouseHandlerCursorType = themeCursor;
}

void LGuiCursor::Restore() {
  ui::RestoreArrowCursor();
  LMouseHandler::iMouseHandlerCursorType = 0;
  LMouseHandler::iMouseHandlerIconId = 0;
}

void LGuiCursor::SetResource(int id) {
  SetCustomCursor(id, 0, 0);
  LMouseHandler::iMouseHandlerIconId = id;
}

bool LGuiCursor::SetCustomCursor(int id, int x, int y) {
  LGuiJPG picture;
  if (!picture.LoadFromResource(id))
    return false;
  // The hot spot is optional: without a cursor file, or with an unusable one, x and y keep the
  // caller's values.
  LFilePathBuffer path;
  if (LGuiFindResourceFile(path, "cur", LGuiResourceName(id).text, "cur"))
    GetCursorFileHotspot(path, x, y);
  return ui::SetImageCursor(LViewImageOf(picture.GetPicture()), x, y);
}

bool LGuiCursor::SetCustomCursor(const LImageBuffer& image, int x, int y) {
  LGuiImage picture;
  if (!picture.SetFromImageBuffer(image, false))
    return false;
  return ui::SetImageCursor(LViewImageOf(picture.GetPicture()), x, y);
}

bool LGuiCursor::GetCursorFileHotspot(const char* path, int& x, int& y) {
  if (path == nullptr)
    return false;
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr)
    return false;
  // The 6-byte file header and the first 8 bytes of the first directory entry, just far enough to
  // include the hot spot.
  uint8_t header[14];
  bool read = std::fread(header, 1, sizeof header, file) == sizeof header;
  std::fclose(file);
  // Little-endian: the bytes 5, 0 give 5 and 0, 1 give 256.
  auto word = [&header](int at) { return header[at] | header[at + 1] << 8; };
  // Type 2 is a cursor; the first directory entry's planes and bit count are its hot spot.
  if (!read || word(2) != 2 || word(4) == 0)
    return false;
  x = word(10);
  y = word(12);
  return true;
}
