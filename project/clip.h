// QMClip: the base of every clip of a project: the media and generated clips of the bins,
// the sequences and the track clips that place a clip on a track. It holds what all kinds
// share: identity (handle and kind), name and note, the bin that shows it, in and out
// points and full length in milliseconds of source time with their speed-aware timeline
// forms, the effect chain with the sound fade points, the link to a partner clip and the
// flags that views and the engine read. Each kind gives its record, copy and sources.
#pragma once

#include <atomic>

#include <cstdint>

#include "llib/effects/clip_state.h"
#include "llib/effects/effect_chain.h"
#include "llib/media/sound_source.h"
#include "llib/media/video_source.h"
#include "llib/effects/object_handle.h"
#include "llib/effects/serializable.h"
#include "project/clip_shared_string.h"

class LHashTable;
class QMClipSourceServices;
class QMProject;
class QMTrackClip;
struct QMClipOpenSourceFlags;

enum QMClipType : int32_t {
  kQMClipBlank = 1,
  kQMClipImage = 2,
  kQMClipVideo = 3,
  kQMClipText = 4,
  kQMClipSound = 5,
  kQMClipSequence = 6,
  kQMClipTrackClip = 7,
};

class QMClip : public QMSerializable, public QMHandle {
public:
  // A fresh handle and the kind's type code.
  explicit QMClip(int type);
  // The same project object: every field, the handle included; changed is set.
  QMClip(const QMClip& other);
  QMClip& operator=(const QMClip&) = delete;
  ~QMClip() override = default;

  // Each takes a timeline value, stores truncate(|speed| x value + 0.5) as in, out or full
  // length (not out - in), sets changed and returns the stored value.
  virtual int SetIn(int value);
  virtual int SetOut(int value);
  virtual int SetDuration(int value);
  // In, out and full length in source time, stored as given; changed is set.
  void SetSourceIn(int value);
  void SetSourceOut(int value);
  void SetSourceDuration(int value);
  // A new object of the same kind with the same handle.
  virtual QMClip* Clone() const = 0;
  // Takes over name, bin, in, out, full length, effect chain, link, processing state,
  // thumbnail and timeline settings; never handle, type, note or the had-linked-audio flag.
  virtual void CopyFrom(const QMClip& other);
  // A failed open gives a source in error.
  virtual LVideoSource OpenSource(const QMProject& project, const LVideoFormat& format,
                                  QMClipSourceServices& engine, const QMClipOpenSourceFlags* flags) const = 0;
  virtual LSoundSource OpenSoundSource(const QMProject& project, QMClipSourceServices& engine) const = 0;
  // The render identity over start..end (-1 for either: the whole clip): the kind, the full
  // length and the effects (only enabled ones with the flag) of the placement's chain when
  // a track clip shows this clip, else of the own chain; the range enters the text only
  // when the chain is keyframed. Each kind adds what changes its picture or sound.
  virtual void GetState(QMClipState& state, const QMProject& project, int start, int end, bool enabledOnly,
                        const QMTrackClip* placement) const;
  // The stored thumbnail position, or with -1 stored one chosen from the clip's middle.
  virtual int GetThumbPosition() const;
  // Rows of the clip-properties list: a name and the value written into 260 bytes.
  virtual unsigned GetPropertyCount() const { return 0; }
  virtual const char* GetPropertyName(unsigned long index) const;
  virtual void GetPropertyString(unsigned long index, char* buffer) const;

  int GetType() const { return type_; }
  bool IsClipFile() const;   // image, video or sound: backed by a media file
  bool IsClipStill() const;  // blank, image or text: no time axis of its own

  const char* GetName() const { return name_.GetString(); }
  // Cut at 259 bytes at a character boundary.
  void SetName(const char* name);
  const char* GetNote() const { return note_.GetString(); }
  void SetNote(const char* note);
  uint32_t GetFolder() const { return folder_; }
  void SetFolder(uint32_t bin);
  // Read atomically: a drop onto a track polls it while a job's result sets it.
  int GetProcessingState() const { return std::atomic_ref<int32_t>(const_cast<int32_t&>(processingState_)).load(); }
  void SetProcessingState(int state);
  void SetThumbPosition(int position);

  // Stored values with the flag false; divided by |speed| and rounded with it true.
  int GetIn(bool timeline) const { return Timeline(in_, timeline); }
  int GetOut(bool timeline) const { return Timeline(out_, timeline); }
  int GetMaxDuration(bool timeline) const { return Timeline(fullLength_, timeline); }
  int GetDuration(bool timeline) const;
  // Counted from the end of the source when the speed is negative.
  int GetInReversed(bool timeline) const;
  int GetOutReversed(bool timeline) const;

  // The remembered preview cursor, kept within 0 .. GetMaxDuration(true) + 300000.
  void SetTimelinePosition(int position);
  int GetTimelinePosition() const;
  // The remembered visible region of the preview ruler, kept within the full length.
  void SetTimelineViewRegion(int start, int end);
  void GetTimelineViewRegion(int& start, int& end) const;

  const LEffectChain& GetEffectChain() const { return chain_; }
  LEffectChain& GetEffectChain() { return chain_; }
  void SetEffectChain(const LEffectChain& chain);

  uint32_t GetLinkedClip() const { return linkedClip_; }
  void SetLinkedClip(uint32_t handle) { linkedClip_ = handle; }
  // Stores the other clip's handle (0 for null); changed stays.
  void LinkClip(const QMClip* other) { linkedClip_ = other ? other->handle : 0; }
  bool GetHadLinkedAudio() const { return hadLinkedAudio_; }
  void SetHadLinkedAudio(bool had) { hadLinkedAudio_ = had; }

  bool IsChanged() const { return changed_; }
  void SetChanged(bool changed) { changed_ = changed; }

  // Sound fade points, kept in the effect chain.
  const LList<LSoundClipFadePoint>& GetFadeList() const { return chain_.fadePoints; }
  LList<LSoundClipFadePoint>& GetFadeList() { return chain_.fadePoints; }
  void CopyFadeList(const LList<LSoundClipFadePoint>& points);
  // The level of the fade curve at a position of source time: 0 (unchanged) at 0, linear
  // from point to point, the last point's level after it.
  double GetFadeAmplitudeAtPosition(int position) const;
  static double GetFadeAmplitudeAtPosition(const LList<LSoundClipFadePoint>& points, int position);
  // The fade curve cut to start..end (-1: the in or out point) and made relative to it.
  void GetFadeListInRegion(LList<LSoundClipFadePoint>& out, int start, int end) const;

  // The kind of a clip of a project file older than version 7.
  static int GetTypeFromLegacyType(int legacyType);

protected:
  // -1 while the thumbnail is chosen automatically.
  int GetStoredThumbPosition() const { return thumbPosition_; }
  // Fields every record carries, read with their current values as defaults.
  void ReadHandleNameNote(const LHashTable& fields);
  void ReadFolder(const LHashTable& fields);
  void ReadThumbPosition(const LHashTable& fields);
  // The record fields "duration" (the full length) then out at the full length.
  void ReadStillDuration(const LHashTable& fields);

private:
  void GetFadeListInRegionInt(LList<LSoundClipFadePoint>& out, int start, int end) const;
  double GetAbsSpeed() const;
  int Timeline(int stored, bool timeline) const;
  int Stored(int value) const;

  alignas(std::atomic_ref<int32_t>::required_alignment) int32_t processingState_ = 0;
  int32_t thumbPosition_ = -1;
  int32_t type_;
  QMClipNameString name_;
  QMClipSharedString note_;
  uint32_t folder_ = 0;
  int32_t in_ = 0;
  int32_t out_ = 0;
  int32_t fullLength_ = 0;
  int32_t timelinePosition_ = 0;
  int32_t viewRegionStart_ = -1;
  int32_t viewRegionEnd_ = -1;
  LEffectChain chain_;
  uint32_t linkedClip_ = 0;
  bool hadLinkedAudio_ = false;
  bool changed_ = true;
};
