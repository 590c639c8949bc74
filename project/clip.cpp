/*
 * Keeps in, out and full length in source time and converts at the border: Stored multiplies a
 * timeline value by the absolute speed, Timeline divides by it, and both get the speed from the
 * effect chain through GetAbsSpeed. The speed counts at the moment of each call, so a later change
 * of speed leaves the stored values and shifts the timeline ones. View positions are clamped on
 * writing and again on reading, as the length may have changed between. The Read helpers fill a
 * clip from a record and depend on being called in order.
 */
#include "project/clip.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "llib/gen/hash_table.h"
#include "llib/gen/rounding.h"
#include "project/text_values.h"

namespace {

// The difference of two ints may not fit an int: out 2147483647 less in -1 is 2147483648, which
// becomes INT_MAX here.
int ClampToInt(int64_t value) { return int(std::clamp<int64_t>(value, INT_MIN, INT_MAX)); }

// Remembered view values may lie up to five minutes after the clip's end.
constexpr int64_t kTimelinePositionSlack = 300000;

}  // namespace

QMClip::QMClip(int type) : QMHandle(QMHandle::New()), type_(type) {}

// The fields are listed by hand, so a new one left out here would start from its default in every
// copy. CopyFrom has its own, shorter list and needs a separate decision.
QMClip::QMClip(const QMClip& other)
    : QMSerializable(other),
      QMHandle(other),
      processingState_(other.processingState_),
      thumbPosition_(other.thumbPosition_),
      type_(other.type_),
      name_(other.name_),
      note_(other.note_),
      folder_(other.folder_),
      in_(other.in_),
      out_(other.out_),
      fullLength_(other.fullLength_),
      timelinePosition_(other.timelinePosition_),
      viewRegionStart_(other.viewRegionStart_),
      viewRegionEnd_(other.viewRegionEnd_),
      chain_(other.chain_),
      linkedClip_(other.linkedClip_),
      hadLinkedAudio_(other.hadLinkedAudio_),
      changed_(true) {}

// A speed of 0 (or one that is no number) would divide by 0: it counts as normal speed,
// as the speed stage plays it.
double QMClip::GetAbsSpeed() const {
  double speed = std::fabs(chain_.speed);
  return speed > 0 && std::isfinite(speed) ? speed : 1.0;
}

namespace {

// truncate(x + 0.5), mirrored below 0: a negative value (a damaged record) read and
// written again at normal speed would otherwise creep up by one on every round.
int RoundHalfUp(double value) { return value >= 0 ? LTruncateToInt(value + 0.5) : -LTruncateToInt(0.5 - value); }

}  // namespace

// Stored 1000 gives 500 at speed 2 and at speed -2. Rounding can lose a step: stored 1001 reads as
// 501, and writing 501 back stores 1002, so exact values belong in the SetSource methods.
int QMClip::Timeline(int stored, bool timeline) const {
  if (!timeline) return stored;
  return RoundHalfUp(double(stored) / GetAbsSpeed());
}

int QMClip::Stored(int value) const { return RoundHalfUp(GetAbsSpeed() * double(value)); }

// Rounds once, after subtracting, so the result may differ from GetOut(true) - GetIn(true). At
// speed 2, in 1 and out 4 give 1.5, rounded to 2, while the rounded points 1 and 2 lie 1 apart.
int QMClip::GetDuration(bool timeline) const {
  int64_t duration = int64_t(out_) - int64_t(in_);
  if (!timeline) return ClampToInt(duration);
  return RoundHalfUp(double(duration) / GetAbsSpeed());
}

// Reversing swaps the roles of the points: with full length 1000, in 100, out 400 and speed -1, in
// becomes 1000 - 400 = 600 and out becomes 1000 - 100 = 900.
int QMClip::GetInReversed(bool timeline) const {
  if (chain_.speed >= 0) return GetIn(timeline);
  return ClampToInt(int64_t(GetMaxDuration(timeline)) - GetOut(timeline));
}

int QMClip::GetOutReversed(bool timeline) const {
  if (chain_.speed >= 0) return GetOut(timeline);
  return ClampToInt(int64_t(GetMaxDuration(timeline)) - GetIn(timeline));
}

int QMClip::SetIn(int value) {
  in_ = Stored(value);
  changed_ = true;
  return in_;
}

int QMClip::SetOut(int value) {
  out_ = Stored(value);
  changed_ = true;
  return out_;
}

int QMClip::SetDuration(int value) {
  fullLength_ = Stored(value);
  changed_ = true;
  return fullLength_;
}

void QMClip::SetSourceIn(int value) {
  in_ = value;
  changed_ = true;
}

void QMClip::SetSourceOut(int value) {
  out_ = value;
  changed_ = true;
}

void QMClip::SetSourceDuration(int value) {
  fullLength_ = value;
  changed_ = true;
}

void QMClip::CopyFrom(const QMClip& other) {
  if (&other == this) return;
  name_ = other.name_;
  folder_ = other.folder_;
  in_ = other.in_;
  out_ = other.out_;
  fullLength_ = other.fullLength_;
  chain_.CopyFrom(other.chain_);
  // Sets this side of the link alone; the partner goes on naming whichever clip it named before.
  linkedClip_ = other.linkedClip_;
  processingState_ = other.processingState_;
  thumbPosition_ = other.thumbPosition_;
  timelinePosition_ = other.timelinePosition_;
  viewRegionStart_ = other.viewRegionStart_;
  viewRegionEnd_ = other.viewRegionEnd_;
  changed_ = true;
}

int QMClip::GetThumbPosition() const {
  if (thumbPosition_ != -1) return thumbPosition_;
  int in = GetIn(true);
  int out = GetOut(true);
  int64_t middle = (int64_t(in) + out) / 2;
  // A thirtieth of the length, cut to whole thousands. For length 65000 it is 2000, and the middle
  // 32500 drops to 32000. Below 30000 it is 0, which must not reach the division, so the in point
  // is used.
  int64_t step = int64_t(GetMaxDuration(true)) / 30 / 1000 * 1000;
  if (step == 0) return in;
  int64_t candidate = middle / step * step;
  // Rounding down can leave a short trimmed range: with step 2000, in 2500 and out 3500, the
  // candidate 2000 lies before in, so in is taken.
  return candidate >= in && candidate <= out ? int(candidate) : in;
}

const char* QMClip::GetPropertyName(unsigned long) const { return ""; }

void QMClip::GetPropertyString(unsigned long, char* buffer) const { buffer[0] = 0; }

bool QMClip::IsClipFile() const {
  return type_ == kQMClipImage || type_ == kQMClipVideo || type_ == kQMClipSound;
}

bool QMClip::IsClipStill() const {
  return type_ == kQMClipBlank || type_ == kQMClipImage || type_ == kQMClipText;
}

void QMClip::SetName(const char* name) {
  LStringLongTemplate<char> cut;
  QMSetName(cut, name);
  name_.Set(cut.GetString());
  changed_ = true;
}

void QMClip::SetNote(const char* note) {
  note_.Set(note);
  changed_ = true;
}

void QMClip::SetFolder(uint32_t bin) {
  folder_ = bin;
  changed_ = true;
}

void QMClip::SetProcessingState(int state) {
  std::atomic_ref<int32_t>(processingState_).store(state);
  changed_ = true;
}

void QMClip::SetThumbPosition(int position) {
  thumbPosition_ = position;
  changed_ = true;
}

void QMClip::SetTimelinePosition(int position) {
  int64_t limit = int64_t(GetMaxDuration(true)) + kTimelinePositionSlack;
  // The inner max keeps the upper bound from falling below 0, as std::clamp needs its bounds in
  // order. A clip of 10000 allows up to 310000.
  timelinePosition_ = int(std::clamp<int64_t>(position, 0, std::max<int64_t>(limit, 0)));
  changed_ = true;
}

int QMClip::GetTimelinePosition() const {
  int64_t limit = int64_t(GetMaxDuration(true)) + kTimelinePositionSlack;
  return int(std::clamp<int64_t>(timelinePosition_, 0, std::max<int64_t>(limit, 0)));
}

// Each end is clamped by itself and the two are not put in order.
void QMClip::SetTimelineViewRegion(int start, int end) {
  int limit = std::max(GetMaxDuration(true), 0);
  viewRegionStart_ = std::clamp(start, 0, limit);
  viewRegionEnd_ = std::clamp(end, 0, limit);
  changed_ = true;
}

// A region never set is stored as -1 and -1 and reads as 0 to 0.
void QMClip::GetTimelineViewRegion(int& start, int& end) const {
  int limit = std::max(GetMaxDuration(true), 0);
  start = std::clamp(viewRegionStart_, 0, limit);
  end = std::clamp(viewRegionEnd_, 0, limit);
}

void QMClip::SetEffectChain(const LEffectChain& chain) {
  chain_.CopyFrom(chain);
  changed_ = true;
}

void QMClip::CopyFadeList(const LList<LSoundClipFadePoint>& points) { LListCopy(chain_.fadePoints, points); }

int QMClip::GetTypeFromLegacyType(int legacyType) {
  switch (legacyType) {
    case 0: return kQMClipVideo;
    case 1: return kQMClipSound;
    case 2: return kQMClipImage;
    case 4: return kQMClipBlank;
    case -1: return -1;
    // No QMClipType has the value 0, so an unknown code cannot pass for a kind; -1 is handed
    // through apart from it.
    default: return 0;
  }
}

void QMClip::ReadHandleNameNote(const LHashTable& fields) {
  handle = uint32_t(fields.GetInt("h", int(handle)));
  LStringLongTemplate<char> text;
  QMReadName(fields, text);
  name_.Set(text.GetString());
  changed_ = true;
  // A missing note empties the note, whereas a missing handle keeps the present one.
  fields.GetString("note", "", text);
  note_.Set(text.GetString());
}

void QMClip::ReadFolder(const LHashTable& fields) { folder_ = uint32_t(fields.GetInt("hfolder", int(folder_))); }

// The default is worked out from in, out and full length, so those must be read first. A missing
// field thereby turns an automatic choice into a stored position.
void QMClip::ReadThumbPosition(const LHashTable& fields) {
  thumbPosition_ = fields.GetInt("thumbpos", GetThumbPosition());
}

void QMClip::ReadStillDuration(const LHashTable& fields) {
  // The full length goes first because out is then taken from it; without the field, the present
  // out - in serves.
  SetDuration(fields.GetInt("duration", GetDuration(false)));
  SetOut(GetMaxDuration(false));
}
