// The fade length prompt's window side: the numeric entry dialog over a window, its error
// box, and the last length in the user's settings ("Settings"/"SoundFadeLength").
#pragma once

#include "llib/gui/window.h"
#include "project/sound_fade_length_prompt.h"

class QMWindowSoundFadeLengthDialogs : public QMSoundFadeLengthDialogs {
public:
  explicit QMWindowSoundFadeLengthDialogs(LWindow& parent) : parent_(parent) {}

  int GetStoredFadeLength() override;
  void StoreFadeLength(int milliseconds) override;
  bool AskNumber(char* answer, const char* caption, const char* button, const char* prompt,
                 const char* helpTopic) override;
  void DisplayError(const char* text, const char* caption) override;

private:
  LWindow& parent_;
};
