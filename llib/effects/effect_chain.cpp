/*
 * Keeps a clip's effects, fade points, speed and volumes, and turns them into one text and back.
 * Saving numbers the entries from 0 and nests each effect's own text, encoded, in a data field;
 * loading reads those numbered fields and makes each item through the catalogue. Copying also goes
 * through the catalogue, item by item, while equality compares saved texts. What cannot be loaded
 * is counted and skipped, so one bad effect does not cost the rest of the chain.
 */
#include "llib/effects/effect_chain.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <utility>
#include <vector>

#include "llib/effects/effect_catalogue.h"
#include "llib/effects/effect_field_table.h"
#include "llib/effects/effect_text_writer.h"
#include "llib/gen/rounding.h"

namespace {

// The speed in hundredths, cut toward zero. A product within rounding noise
// of a whole number is that number: a stored "speedchange=201" reads as
// 2.0099999999999998, and plain truncation would write it back as 200.
int SpeedInHundredths(double speed) {
  double hundredths = speed * 100;
  double whole = std::round(hundredths);
  // The tolerance grows with the number but never falls below 1e-9. 200.99999999999997 becomes
  // 201, while 123.9 is no rounding noise and is cut to 123.
  if (std::fabs(hundredths - whole) <= 1e-9 * std::max(1.0, std::fabs(whole))) hundredths = whole;
  return LTruncateToInt(hundredths);
}

// A fade level as scanf's "%f" reads it in the C locale, into single
// precision. Earlier writers printed it in the user's locale, so a ','
// stands for the point. False (level 0) when no finite number is there.
bool ReadLevel(const char* text, double& level) {
  level = 0;
  const char* p = text;
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  // std::from_chars accepts neither leading blanks nor a plus sign, so both are skipped by hand.
  if (*p == '+') ++p;
  char work[64];
  size_t n = 0;
  bool comma = false;
  // Copies at most 64 characters and turns only the first comma into a point: "0,5" is read as
  // "0.5".
  for (; p[n] && n < sizeof work; ++n) {
    work[n] = p[n];
    if (work[n] == ',' && !comma) {
      work[n] = '.';
      comma = true;
    }
  }
  float value = 0;
  auto result = std::from_chars(work, work + n, value, std::chars_format::general);
  // Catches text without a number, values beyond float, and "inf" or "nan", which from_chars does
  // accept.
  if (result.ec != std::errc() || !std::isfinite(value)) return false;
  level = value;
  // Characters left after the number give false, but the level read is kept: "0.5x" sets 0.5 and
  // the caller marks the text as damaged.
  return result.ptr == work + n;
}

// Appends to a list of effects in constant time.
class EffectAppender {
public:
  // The list must be empty at this point, because the first item goes to the top; both users clear
  // it beforehand.
  explicit EffectAppender(LList<LEffectItem>& list) : list_(list) {}
  void Add(LPtr<LEffectItem> item) {
    // From here the list owns the item and the raw pointer merely marks the place for the next
    // one.
    LEffectItem* added = item.Detach();
    if (last_.IsValid()) {
      list_.AddAfter(added, last_);
    } else {
      list_.AddTop(added);
    }
    last_.Set(added);
  }

private:
  LList<LEffectItem>& list_;
  LListIterator<LEffectItem> last_;
};

// Speed 0 would divide by 0: it counts as normal speed, as the speed stage does.
double EffectiveSpeed(double speed) { return speed == 0 || std::isnan(speed) ? 1 : speed; }

}  // namespace

void LEffectChain::CopyFrom(const LEffectChain& other) {
  // Without this, clearing the effects would empty the source as well.
  if (&other == this) return;
  effects.Clear();
  EffectAppender appender(effects);
  for (const LEffectItem& item : other.effects) {
    if (LPtr<LEffectItem> copy = LEffectCopy(item)) appender.Add(std::move(copy));
  }
  LListCopy(fadePoints, other.fadePoints);
  speed = other.speed;
  audioPitchChange = other.audioPitchChange;
  mute_ = other.mute_;
  volumeLeft_ = other.volumeLeft_;
  volumeRight_ = other.volumeRight_;
}

void LEffectChain::AddEffectItem(LPtr<LEffectItem> item) {
  // An empty pointer is ignored, so the result of LEffectCreate can be passed on unchecked.
  if (item) effects.AddBottom(item.Detach());
}

// The index counts every item in the list, type 0 included, so it can differ from the numbering in
// the saved text and from GetSize.
LPtr<LEffectItem> LEffectChain::RemoveEffectItemAtIndex(int index) {
  if (index < 0) return LPtr<LEffectItem>();
  LListIterator<LEffectItem> at(effects);
  for (int i = 0; i < index && at.IsValid(); ++i) at.Next();
  return LPtr<LEffectItem>(effects.Detach(at));
}

bool LEffectChain::IsEnabled() const {
  for (const LEffectItem& item : effects) {
    if (item.IsEnabled()) return true;
  }
  return false;
}

bool LEffectChain::IsAnimated() const {
  for (const LEffectItem& item : effects) {
    if (item.IsAnimated()) return true;
  }
  return false;
}

int LEffectChain::GetSize(bool onlyEnabled) const {
  int size = 0;
  for (const LEffectItem& item : effects) {
    if (item.GetType() != 0 && (!onlyEnabled || item.IsEnabled())) ++size;
  }
  return size;
}

LdB<float> LEffectChain::GetVolume() const {
  return volumeLeft_.GetDB() > volumeRight_.GetDB() ? volumeLeft_ : volumeRight_;
}

int LEffectChain::MapPosition(int position, int length, bool ignoreDirection) const {
  double s = EffectiveSpeed(speed);
  if (ignoreDirection || s >= 0) return LTruncateToInt(position / std::fabs(s));
  // With speed -2 and length 10000, position 4000 gives |-5000 + 2000| = 3000.
  return LTruncateToInt(std::fabs(length / s - position / s));
}

// Undoes MapPosition up to the cut to whole numbers: at speed 3, 100 maps to 33, which comes back
// as 99. With speed -2 and length 10000, 3000 comes back as 4000.
int LEffectChain::UnmapPosition(int position, int length, bool ignoreDirection) const {
  double s = EffectiveSpeed(speed);
  if (ignoreDirection || s > 0) return LTruncateToInt(position * std::fabs(s));
  // Reversed: play time counts back from the clip's end.
  return LTruncateToInt(length - position * std::fabs(s));
}

void LEffectChain::SaveToString(LStringLongTemplate<char>& text, bool onlyEnabled, bool withSpeed) const {
  LEffectTextWriter out(text);
  out.Field("size", true).Int(GetSize(onlyEnabled));
  LStringLongTemplate<char> data;
  int i = 0;
  for (const LEffectItem& item : effects) {
    // Must skip exactly what GetSize leaves out. The index moves on only for entries written, so
    // they run from 0 to size - 1 without gaps, as the loader expects.
    if (item.GetType() == 0 || (onlyEnabled && !item.IsEnabled())) continue;
    item.SaveToString(data);
    out.Field("type", i).Int(item.GetType()).Field("preset", i).Encoded(item.GetPresetName());
    // The nested text has '&' and '=' of its own; encoding keeps them from being taken for fields
    // of the chain.
    out.Field("data", i).Encoded(data.GetString());
    ++i;
  }
  out.Field("fadepoints").Int(int64_t(fadePoints.GetCount()));
  i = 0;
  for (const LSoundClipFadePoint& point : fadePoints) {
    out.Field("pos", i).Int(static_cast<int32_t>(point.position.GetTime()));
    // "%f" of the level in single precision, with '.' whatever the locale.
    out.Field("volume", i).Number(static_cast<float>(point.level));
    out.Field("fadetype", i).Int(point.fadeType);
    ++i;
  }
  if (withSpeed) {
    out.Field("speedchange").Int(SpeedInHundredths(speed)).Field("audiopitchchange").Int(audioPitchChange ? 1 : 0);
  }
  // Thousandths of a decibel: -6.5 is written as -6500.
  out.Field("voll").Int(LTruncateToInt(volumeLeft_.GetDB() * 1000.0f));
  out.Field("volr").Int(LTruncateToInt(volumeRight_.GetDB() * 1000.0f));
  out.Field("mute").Int(mute_ ? 1 : 0);
}

void LEffectChain::LoadFromString(const char* text, bool* unsupported, LEffectChainLoadReport* report) {
  // Collected locally and handed over at the end, so a caller's report is replaced as a whole.
  LEffectChainLoadReport found;
  effects.Clear();
  if (unsupported) *unsupported = false;
  LEffectFieldTable fields(text);

  int size = fields.GetCount("size");
  EffectAppender appender(effects);
  for (int i = 0; i < size; ++i) {
    int type = fields.GetInt("type", i, 0);
    if (type == 0) continue;
    // Checked before the catalogue, to tell types of a newer program from numbers that merely have
    // no record: 60 counts as unsupported, 12 as dropped.
    if ((type >= 51 && type <= 499) || type > 1009) {
      ++found.unsupportedEffects;
      continue;
    }
    const char* data = fields.GetText("data", i);
    // Must come before the item is made, since the type decides which record reads the data.
    if (type == 17 && LEffectFieldTable(data).GetFlag("zoom", false)) type = 46;  // older texts' zoom
    LPtr<LEffectItem> item = LEffectCreate(type);
    if (!item) {
      ++found.droppedEffects;
      continue;
    }
    // A damaged effect stays in the chain with whatever could be read.
    if (!item->LoadFromString(data)) ++found.damagedEffects;
    item->SetPresetName(fields.GetText("preset", i));
    appender.Add(std::move(item));
  }

  fadePoints.Clear();
  int count = fields.GetCount("fadepoints");
  std::vector<LSoundClipFadePoint*> points;
  points.reserve(size_t(count));
  for (int i = 0; i < count; ++i) {
    auto* point = new LSoundClipFadePoint(LSoundTime(0), 0, LSoundClipFadePoint::kFadeTypeDefault);
    point->position = LSoundTime(fields.GetInt("pos", i, 0));
    if (fields.Exists("volleft", i)) {
      // Older texts: two 8-bit levels of 127 steps each.
      auto left = static_cast<signed char>(fields.GetInt("volleft", i, 0));
      auto right = static_cast<signed char>(fields.GetInt("volright", i, 0));
      // The mean of both sides, scaled so that 127 and 127 give 1.
      point->level = (left + right) * 0.5 / 127;
    } else if (const char* level = fields.Find("volume", i); level && !ReadLevel(level, point->level)) {
      fields.SetDamaged();
    }
    point->fadeType = fields.GetInt("fadetype", i, 0);
    points.push_back(point);
  }
  // A stable sort is what inserting each in order would give, in n log n.
  std::stable_sort(points.begin(), points.end(),
                   [](const LSoundClipFadePoint* a, const LSoundClipFadePoint* b) { return *a < *b; });
  // Going backwards and adding at the top leaves the list ascending, with one constant step per
  // point. The list owns the points from here on.
  for (auto at = points.rbegin(); at != points.rend(); ++at) fadePoints.AddTop(*at);

  // Hundredths, as SaveToString writes them: 150 gives 1.5, and a text without the field gives
  // normal speed.
  int speedChange = fields.GetInt("speedchange", 100);
  // A stored 0 would divide every mapped position by 0.
  speed = speedChange == 0 ? 1 : speedChange / 100.0;
  audioPitchChange = fields.GetFlag("audiopitchchange", false);
  auto volume = [&](const char* name) {
    // Held to -127 to 127 decibels: a stored 200000 gives 127.
    return LdB<float>(static_cast<float>(std::clamp(Round(fields.GetInt(name, 0) / 1000.0), -127.0, 127.0)));
  };
  volumeRight_ = volume("volr");
  volumeLeft_ = volume("voll");
  mute_ = fields.GetFlag("mute", false);

  // Read last, because a bad level among the fade points also marks the fields as damaged.
  found.damagedFields = fields.IsDamaged();
  if (unsupported) *unsupported = found.unsupportedEffects > 0;
  if (report) *report = found;
}

// Chains are equal when they would be stored alike, so finer differences do not count: speeds
// 1.001 and 1.002 are both written as 100. Items of type 0 are not written and so not compared.
bool LEffectChain::operator==(const LEffectChain& other) const {
  LStringLongTemplate<char> mine, theirs;
  SaveToString(mine, false, true);
  other.SaveToString(theirs, false, true);
  return mine.Equals(theirs);
}
