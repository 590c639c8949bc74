// Which files the program takes in, by their extension (compared without regard to case):
// subtitle files, sound files, and video files, where a scrambled DVD file is refused
// with an alert.
#pragma once

// What deciding on a video file asks of the media input layer (its table of video
// extensions) and of the window layer (an alert without parent window).
class QMLoadableVideoServices {
public:
  virtual ~QMLoadableVideoServices() = default;
  // The lower-case extension, dot included, is one the decoder accepts: by default the
  // media input's table of video extensions.
  virtual bool IsSupportedVideoExtension(const char* extension);
  virtual void DisplayOkError(const char* text, const char* title, const char* button) = 0;
};

// ".srt", ".ssa", ".ass".
bool QMIsLoadableSubtitleFile(const char* path);
// One of the 28 sound extensions of the sound file readers.
bool QMIsLoadableSoundFile(const char* path);
// A ".vob" file of a copy-protected disc gives the alert and false; any other file is
// asked of the decoder's table.
bool QMIsLoadableVideoFile(const char* path, QMLoadableVideoServices& services);
