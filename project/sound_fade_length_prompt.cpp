/*
 * Turns the stored fade length into text, lets the dialog edit that text in place, and converts
 * the answer back to whole milliseconds. Both conversions go through charconv, which ignores the
 * locale, so what is shown can be read again. A refused answer stays in the buffer and is offered
 * again on the next round. The loop ends with Cancel or with a length above zero.
 */
#include "project/sound_fade_length_prompt.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>


namespace {

// What "%lf" takes from the start of the answer, with '.' whatever the locale; false when
// no finite number starts it.
bool ReadSeconds(const char* text, double& seconds) {
  while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
  // from_chars accepts neither leading white space nor a plus sign, so both are consumed first.
  if (*text == '+') ++text;
  double value = 0;
  auto result = std::from_chars(text, text + std::strlen(text), value, std::chars_format::general);
  if (result.ec != std::errc() || !std::isfinite(value)) return false;
  seconds = value;
  return true;
}

void WriteSeconds(char* buffer, double seconds) {
  // The limit of 259 keeps the last byte of the caller's 260-byte buffer for the zero, which
  // to_chars does not write.
  auto result = std::to_chars(buffer, buffer + 259, seconds, std::chars_format::fixed, 2);
  *result.ptr = 0;
}

}  // namespace

// The caller's length and the stored one change only once an answer is accepted; Cancel leaves
// both as they were.
bool QMGetSoundFadeLength(QMSoundFadeLengthDialogs& dialogs, bool fadeIn, LSoundTime& length) {
  const char* caption = fadeIn ? "Fade In" : "Fade Out";
  // The unit in the prompt: the answer is read in seconds.
  const char* prompt = fadeIn ? "Fade in length (seconds):" : "Fade out length (seconds):";
  double seconds = dialogs.GetStoredFadeLength() / 1000.0;
  char answer[260];
  WriteSeconds(answer, seconds);
  for (;;) {
    if (!dialogs.AskNumber(answer, caption, "OK", prompt, "effects_fadepoints")) return false;
    int64_t milliseconds = 0;
    if (answer[0]) {
      // The result is ignored because text without a number must leave seconds at the last value
      // read: "abc" over a stored 2500 ms gives 2.5 s again.
      ReadSeconds(answer, seconds);
      double product = std::trunc(seconds * 1000);
      // A double outside the 64-bit range has no defined conversion, so it is held to the limits
      // first. Truncation turns 0.0005 s into 0 ms, which is refused below.
      milliseconds = product >= 9.2e18 ? INT64_MAX : product <= -9.2e18 ? INT64_MIN : int64_t(product);
    }
    if (milliseconds > 0) {
      dialogs.StoreFadeLength(int(uint32_t(uint64_t(milliseconds))));
      length.SetTime(milliseconds);
      return true;
    }
    dialogs.DisplayError(
        "Please enter a numeric length of time (in seconds) that is longer than zero and up to the clip duration.",
        caption);
  }
}
