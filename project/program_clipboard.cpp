/*
 * Empties both sides and resets the timeline's lengths and flags; marker_ is left alone.
 */
#include "project/program_clipboard.h"

void QMProgramClipboard::Clear() {
  bins.Clear();
  timeline.items.Clear();
  timeline.videoLength = timeline.soundLength = timeline.length = 0;
  timeline.firstVideoTrack = timeline.firstAudioTrack = 0;
  timeline.copied = false;
  fromSequence = false;
}
