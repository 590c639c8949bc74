/*
 * Compares and resets states and writes them as text: the state's own text first, then the speed,
 * with or without the range before it.
 */
#include "llib/effects/clip_state.h"

#include "llib/gen/number_text.h"

namespace {

// "&speedChange=" with six decimals and '.', whatever the locale.
void AppendSpeedChange(LStringLongTemplate<char>& out, double speedChange) {
  char number[260];
  ftotl(number, speedChange);
  out.Append("&speedChange=");
  out.Append(number);
}

}  // namespace

void QMClipState::Clear() {
  text = "";
  in = 0;
  out = 0;
  speedChange = 1;
}

bool QMClipState::operator==(const QMClipState& other) const {
  return in == other.in && out == other.out && speedChange == other.speedChange && text.Equals(other.text);
}

void QMClipState::Serialise(LStringLongTemplate<char>& to) const {
  // When to is the state's own text the copy is skipped and the suffix lands on what is there, so
  // a further call adds another one.
  if (&to != &text) to = text;
  to.tsprintfappend("&in=%d&out=%d", in, out);
  AppendSpeedChange(to, speedChange);
}

void QMClipState::SerialiseSpeedChange(LStringLongTemplate<char>& to) const {
  if (&to != &text) to = text;
  AppendSpeedChange(to, speedChange);
}
