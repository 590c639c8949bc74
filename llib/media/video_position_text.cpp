/*
 * Wraps the milliseconds in an LSoundTime and lets one of two formatters fill buffer.
 */
#include "llib/media/video_position_text.h"

#include "llib/media/sound_time.h"

char* LVideoPositionToText(int position, char* buffer, bool precise) {
  LSoundTime time(position);
  return precise ? time._GetText(buffer) : LSoundTimeToText1NoRounding(time, buffer);
}
