// The prompt for the length of a sound fade-in or fade-out: the last length chosen is
// offered in seconds, and an answer that is no positive length is refused with an error
// and asked again. Nothing here compares the length with the clip's.
#pragma once

#include "llib/media/sound_time.h"

// The window layer's side of the prompt: the numeric entry dialog over the caller's
// window, its error alert, and the stored length (setting "Settings"/"SoundFadeLength").
class QMSoundFadeLengthDialogs {
public:
  virtual ~QMSoundFadeLengthDialogs() = default;
  // Milliseconds; 1000 when none is stored.
  virtual int GetStoredFadeLength() = 0;
  virtual void StoreFadeLength(int milliseconds) = 0;
  // Shows answer (260 bytes) for editing; true on OK with the edited text in answer.
  virtual bool AskNumber(char* answer, const char* caption, const char* button, const char* prompt,
                         const char* helpTopic) = 0;
  virtual void DisplayError(const char* text, const char* caption) = 0;
};

// True with the length chosen; false when the user cancelled.
bool QMGetSoundFadeLength(QMSoundFadeLengthDialogs& dialogs, bool fadeIn, LSoundTime& length);
