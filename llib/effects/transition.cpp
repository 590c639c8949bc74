/*
 * Holds what the transition types share: turning the fields into project text and back, editing
 * the duration and building the state a renderer reads. Settings stay an opaque text here; the
 * catalogue supplies their defaults and the dialog that understands them. Changes to the total
 * length go through SplitDuration, which decides how much lies on each side of the cut.
 */
#include "llib/effects/transition.h"

#include <algorithm>
#include <climits>

#include "llib/effects/effect_field_table.h"
#include "llib/effects/effect_text_writer.h"
#include "llib/effects/transition_catalogue.h"
#include "llib/effects/transition_dialogs.h"

namespace {

// A sum of two lengths from a file, within int.
int SumWithin(int64_t a, int64_t b) { return int(std::clamp<int64_t>(a + b, INT_MIN, INT_MAX)); }

}  // namespace

// The type comes as an argument because GetType is pure virtual and cannot reach the derived class
// while the base is being built.
QMTransitionBase::QMTransitionBase(int type)
  : QMHandle(QMHandle::New()), customData_(LVideoTransitionGetDefaultSettings(type)) {}

void QMTransitionBase::Marshal(LStringLongTemplate<char>& text) const {
  LEffectTextWriter out(text);
  out.Field("data", true).Encoded(customData_.GetString());
  // Handles are written as the signed numbers the reader takes back.
  out.Field("hclipa").Int(int32_t(hclipa)).Field("hclipb").Int(int32_t(hclipb));
  out.Field("qmdurationa").Int(durationa).Field("qmdurationb").Int(durationb);
}

int QMTransitionBase::Unmarshal(const char* text) {
  LEffectFieldTable fields(text);
  customData_ = fields.GetText("data");
  // The cast undoes the signed form: handle 4000000000 is written as -294967296 and comes back as
  // 4000000000.
  hclipa = uint32_t(fields.GetInt("hclipa", int(hclipa)));
  hclipb = uint32_t(fields.GetInt("hclipb", int(hclipb)));
  durationa = fields.GetInt("qmdurationa", durationa);
  durationb = fields.GetInt("qmdurationb", durationb);
  return 0;
}

bool QMTransitionBase::HasCustomDialog() const { return LVideoTransitionGetPropertiesOpener(GetType()) != nullptr; }

bool QMTransitionBase::OpenPropertiesDialog(LWindow* parent, int maximum) {
  // A type's own dialog handles the duration as well, so nothing is left to do after it.
  if (QMTransitionPropertiesOpener opener = LVideoTransitionGetPropertiesOpener(GetType())) {
    return opener(parent, *this, maximum);
  }
  // A transition of 1500 ms with a maximum of 1000 opens at 1000, and confirming stores that even
  // if the user changed nothing.
  int duration = std::min(GetDuration(), maximum);
  if (!LVideoTransitionGetPropertiesDialogs().BaseOpen(parent, duration, maximum)) return false;
  SplitDuration(duration);
  return true;
}

void QMTransitionBase::SetCustomData(const char* text) { customData_ = text ? text : ""; }

int QMTransitionBase::GetDuration() const { return SumWithin(durationa, durationb); }

void QMTransitionBase::SplitDuration(int duration) {
  // 701 becomes 350 and 351. A total of 0 clears both parts, and a later split then puts
  // everything before the cut.
  if (durationb != 0) {
    durationa = duration / 2;
    durationb = duration - duration / 2;
  } else {
    durationa = duration;
  }
}

void QMTransitionBase::GetState(QMClipState& state, const QMTransitionClipStates& project) const {
  // Clip A up to its out point, clip B from its in point to its end; each
  // with its own in and out, then the state's range and speed.
  auto clipState = [&](uint32_t handle, bool startsHere) {
    QMClipState clip;
    int in = 0, out = 0, maxDuration = 0;
    // With no clip or an unknown handle the state keeps its defaults and is still written, so both
    // "ca" and "cb" are present.
    if (handle != 0 && project.GetClipRange(handle, in, out, maxDuration)) {
      project.GetClipState(handle, clip, startsHere ? in : 0, startsHere ? maxDuration : out);
      clip.text.tsprintfappend("&in=%d&out=%d", in, out);
    }
    clip.SerialiseSelf();
    return clip;
  };
  QMClipState a = clipState(hclipa, false);
  QMClipState b = clipState(hclipb, true);
  {
    LEffectTextWriter out(state.text);
    // The clip states contain "&" and "=" themselves; encoding keeps their fields from mixing with
    // the outer ones.
    out.Field("type", true).Int(GetType()).Field("ca").Encoded(a.text.GetString());
    out.Field("cb").Encoded(b.text.GetString()).Field("da").Int(durationa).Field("db").Int(durationb);
    out.Field("sz").Encoded(customData_.GetString());
  }
  state.in = 0;
  state.out = GetDuration();
}
