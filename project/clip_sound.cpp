/*
 * Saves and loads a sound clip's record, opens its sound through the engine services and describes
 * its format as two text properties. Marshal and Unmarshal handle the same three parts in the same
 * order, so a field added to one needs its counterpart in the other.
 */
#include "project/clip_sound.h"

#include "llib/gen/formatter.h"
#include "llib/gen/hash_table.h"
#include "project/clip_source_services.h"

void QMClipSound::Marshal(LStringLongTemplate<char>& record) const {
  MarshalFileHead(record);
  MarshalFolderLinkAndRegion(record);
  tsprintfappend(record, "&thumbpos=%i\n", GetThumbPosition());
}

int QMClipSound::Unmarshal(const char* record) {
  LHashTable fields;
  fields.LoadHTTPString(record);
  UnmarshalFileHead(fields);
  UnmarshalFolderLinkAndRegion(fields);
  ReadThumbPosition(fields);
  return 0;
}

LVideoSource QMClipSound::OpenSource(const QMProject&, const LVideoFormat&, QMClipSourceServices&,
                                     const QMClipOpenSourceFlags*) const {
  return LVideoSource();
}

LSoundSource QMClipSound::OpenSoundSource(const QMProject&, QMClipSourceServices& engine) const {
  LSoundSource sound = engine.OpenClipSound(handle, GetFilePath(), GetIn(false), GetOut(false), GetEffectChain());
  // At speed 1 the cut sound is returned as it came, without a further stage.
  if (GetEffectChain().speed != 1) return engine.ApplySoundSpeedChange(sound, GetEffectChain());
  return sound;
}

const char* QMClipSound::GetPropertyName(unsigned long index) const {
  switch (index) {
    case 0: return "Audio channels";
    case 1: return "Audio sample rate (Hz)";
    default: return "";
  }
}

void QMClipSound::GetPropertyString(unsigned long index, char* buffer) const {
  // The buffer must have room for 260 characters; an index above 1 leaves it untouched.
  if (index == 0) tplsnprintf(buffer, 260, "%d", channels);
  if (index == 1) tplsnprintf(buffer, 260, "%d", sampleRate);
}
