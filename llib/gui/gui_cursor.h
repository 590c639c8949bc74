// LGuiCursor: the mouse cursor service every view uses: theme cursors by number (0 arrow,
// 1 copy arrow, 10 pointing hand, 17 and 21 resize, 18 not allowed ...), custom cursors
// from a picture resource or an image with a hot spot (a cursor file "cur/<id>.cur" of the
// resources folder gives its own), and the arrow again. It tells the mouse layer which
// cursor is wanted now. Main thread only.
#pragma once

class LImageBuffer;

class LGuiCursor {
public:
  static void SetCursor(int themeCursor);
  // The arrow; no theme or icon cursor wanted any more.
  static void Restore();
  // The picture resource id as the cursor with its file's hot spot (else 0, 0), wanted as
  // the current icon cursor.
  static void SetResource(int id);
  // False when the picture cannot be loaded.
  static bool SetCustomCursor(int id, int x, int y);
  static bool SetCustomCursor(const LImageBuffer& image, int x, int y);
  // The hot spot of a Windows cursor file; false (x and y untouched) when the file is
  // missing or its header is not a cursor's.
  static bool GetCursorFileHotspot(const char* path, int& x, int& y);
  // Nothing to prepare here.
  static void InitCustomCursor() {}
};
