/*
 * Overwrites the caller's whole format with one built from the preferences read at each call.
 */
#include "llib/media/preview_format.h"

#include "llib/sys/product_preferences.h"

void QMGetPreviewFormat(LVideoFormat& format, int pixelFormat) {
  int width = 0, height = 0;
  QMGetPreviewResolution(width, height);
  format = LVideoFormat(LImageFormat(pixelFormat, width, height, false), QMGetPreviewFPS());
}
