// QMTransitionBase: a transition as the project holds it: the end of clip A
// blends into the start of clip B over durationa ms before the cut and
// durationb ms after it, with the settings text of its type. It belongs to
// the track of clip A; the track source renders it from these fields.
#pragma once

#include <cstdint>

#include "llib/effects/clip_state.h"
#include "llib/effects/object_handle.h"
#include "llib/effects/serializable.h"
#include "llib/gen/string_long.h"

class LWindow;

// What a transition's render state asks of the project about its clips.
class QMTransitionClipStates {
public:
  // The clip's in and out points and full length (ms, without the speed's
  // correction); false when the project has no clip of that handle.
  virtual bool GetClipRange(uint32_t handle, int& in, int& out, int& maxDuration) const = 0;
  // The clip's own render state over start..end, with its enabled effects
  // only and not through a track clip.
  virtual void GetClipState(uint32_t handle, QMClipState& state, int start, int end) const = 0;

protected:
  ~QMTransitionClipStates() = default;
};

class QMTransitionBase : public QMSerializable, public QMHandle {
public:
  QMTransitionBase(const QMTransitionBase&) = delete;
  // The handle, both clips, both durations and the settings text.
  QMTransitionBase& operator=(const QMTransitionBase& other) = default;

  // "data=%s&hclipa=%i&hclipb=%i&qmdurationa=%i&qmdurationb=%i", the
  // settings URL-encoded; the project writer adds the type and the track.
  void Marshal(LStringLongTemplate<char>& text) const override;
  // The settings become "data" (empty when missing); the clips and durations
  // take the fields that are there. Always 0.
  int Unmarshal(const char* text) override;

  virtual int GetType() const = 0;
  // Lets the user edit the duration (and the settings of a type with a
  // dialog of its own) up to maximum ms; true when confirmed.
  virtual bool OpenPropertiesDialog(LWindow* parent, int maximum);
  virtual bool HasCustomDialog() const;

  // Null empties the settings.
  void SetCustomData(const char* text);
  const char* GetCustomData() const { return customData_.GetString(); }

  // durationa + durationb, held to the range of int.
  int GetDuration() const;
  // A new total: split in two halves (the later one taking the odd
  // millisecond) or, when nothing lies after the cut, all before it.
  void SplitDuration(int duration);

  // "type=%i&ca=%s&cb=%s&da=%d&db=%d&sz=%s" with the states of both clips and
  // the settings, URL-encoded; in 0, out the duration.
  void GetState(QMClipState& state, const QMTransitionClipStates& project) const;

  uint32_t hclipa = 0;  // the clip that ends
  uint32_t hclipb = 0;  // the clip that starts; 0 for none
  int32_t durationa = 500;
  int32_t durationb = 500;

protected:
  // A fresh handle and the type's default settings.
  explicit QMTransitionBase(int type);

private:
  LStringLongTemplate<char> customData_;
};
