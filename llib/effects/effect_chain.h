// LEffectChain: what a clip carries besides its media: its effects in the
// order they apply, the volume points of its sound, its speed (negative plays
// it reversed) with the flag that lets the pitch follow the speed, its left and
// right volume and its mute flag. Plain data, copied whole by whoever needs it;
// its one text form (a URL query) is what project files, effect-chain files
// (".vfc", ".afc") and render identities store, and it decides equality.
#pragma once

#include <cstdint>

#include "llib/effects/effect_item.h"
#include "llib/effects/sound_clip_fade_point.h"
#include "llib/gen/owning_list.h"
#include "llib/gen/owning_ptr.h"
#include "llib/gen/string_long.h"
#include "llib/media/decibel.h"

// The first line of an effect-chain file.
inline constexpr char kEffectChainFileProductWord[] = "qumara";

// What a chain text held that could not be loaded; the rest was.
struct LEffectChainLoadReport {
  int unsupportedEffects = 0;  // types of a newer program (51 to 499, above 1009)
  int droppedEffects = 0;      // types without a record here
  int damagedEffects = 0;      // effects whose own text was partly unreadable
  bool damagedFields = false;  // the chain's own numbers and counts

  bool IsClean() const {
    return unsupportedEffects == 0 && droppedEffects == 0 && damagedEffects == 0 && !damagedFields;
  }
};

class LEffectChain {
public:
  LEffectChain() = default;
  LEffectChain(const LEffectChain& other) { CopyFrom(other); }
  LEffectChain& operator=(const LEffectChain& other) {
    CopyFrom(other);
    return *this;
  }

  // A deep copy: every effect through the catalogue (an item of a type
  // without a record cannot be copied and is left out), every fade point,
  // then speed, pitch flag, mute and volumes.
  void CopyFrom(const LEffectChain& other);

  // The chain owns the item from then on.
  void AddEffectItem(LPtr<LEffectItem> item);
  // The item at that index, handed to the caller; none out of range.
  LPtr<LEffectItem> RemoveEffectItemAtIndex(int index);

  bool IsEnabled() const;
  bool IsAnimated() const;
  // Effects of a type other than 0, with the flag only the enabled ones.
  int GetSize(bool onlyEnabled) const;

  void SetVolume(LdB<float> left, LdB<float> right) {
    volumeLeft_ = left;
    volumeRight_ = right;
  }
  LdB<float> GetVolumeLeft() const { return volumeLeft_; }
  LdB<float> GetVolumeRight() const { return volumeRight_; }
  // The larger of the two.
  LdB<float> GetVolume() const;
  void SetMute(bool mute) { mute_ = mute; }
  bool IsMute() const { return mute_; }

  // Source time to play time, in milliseconds: position / |speed|; with a
  // negative speed (unless told to ignore the direction) counted back from
  // the end, (length - position) / |speed|. Results beyond int stop there.
  int MapPosition(int position, int length, bool ignoreDirection) const;
  // Play time to source time, the inverse.
  int UnmapPosition(int position, int length, bool ignoreDirection) const;

  // "size=%d", then per effect "&type%d=%d&preset%d=%U&data%d=%U", the fade
  // points, with speed "&speedchange=%i&audiopitchchange=%d", then
  // "&voll=%i&volr=%i&mute=%i".
  void SaveToString(LStringLongTemplate<char>& text, bool onlyEnabled, bool withSpeed) const;
  // Replaces effects and fade points, and takes speed, pitch flag, volumes and
  // mute from the text or their defaults; fields it does not know are ignored.
  // The flag is set when the text held effects of a newer program; the report
  // tells everything that could not be loaded.
  void LoadFromString(const char* text, bool* unsupported = nullptr, LEffectChainLoadReport* report = nullptr);

  // Both texts (all effects, with speed) are the same.
  bool operator==(const LEffectChain& other) const;

  // Three lines ended by CR LF: "qumara", the version, the text (all effects,
  // with speed). The file is replaced only once all of it is written.
  bool SaveToFile(const char* path, int version) const;
  // False when the file cannot be read, its first line is not "qumara", a line
  // is missing (the version is stored once its line was read) or the chain text
  // was cut short: one that lacks an entry's type or data, the fade points'
  // count, the volumes or the closing mute flag (noted in the report as damaged
  // fields), which read as they were would give effects at their defaults.
  bool LoadFromFile(const char* path, int& version, LEffectChainLoadReport* report = nullptr);

  LList<LEffectItem> effects;
  // Ascending by position; equal positions in the order they came.
  LList<LSoundClipFadePoint> fadePoints;
  // The play-speed factor, 1 for normal speed.
  double speed = 1;
  // Set: the sound is resampled with the speed (its pitch changes); clear: it
  // is time-stretched (its pitch stays).
  bool audioPitchChange = false;

private:
  LdB<float> volumeLeft_;
  LdB<float> volumeRight_;
  bool mute_ = false;
};
