/*
 * Lets the fade length prompt run over a given window: its questions and errors open with that
 * window as parent, and the length is kept in the user settings.
 */
#include "ui/sound_fade_length_dialogs.h"

#include "llib/gui/alert.h"
#include "llib/sys/user_setting_values.h"
#include "ui/text_entry_dialogs.h"

int QMWindowSoundFadeLengthDialogs::GetStoredFadeLength() {
  // Until a length is stored this gives 1000 ms. StoreFadeLength has to write the same key.
  return LUserSettingGet<int>("Settings", "SoundFadeLength", 1000);
}

void QMWindowSoundFadeLengthDialogs::StoreFadeLength(int milliseconds) {
  LUserSettingSet<int>("Settings", "SoundFadeLength", milliseconds);
}

bool QMWindowSoundFadeLengthDialogs::AskNumber(char* answer, const char* caption, const char* button,
                                               const char* prompt, const char* helpTopic) {
  return QMNumericEdit(answer, caption, &parent_, button, prompt, helpTopic);
}

void QMWindowSoundFadeLengthDialogs::DisplayError(const char* text, const char* caption) {
  LAlert::DisplayOkError(parent_.GetWindowRef(), text, caption);
}
