// Whole sequences as pictures and mixed sound, and spans of sound.
#include "engine/engine_source_services.h"

#include "engine/sequence_opening_scope.h"
#include "engine/sequence_sound_source.h"
#include "engine/sequence_video_source.h"

LVideoSource QMEngineSourceServices::OpenSequenceVideoSource(const QMSequence& sequence, const QMProject& project,
                                                             const LVideoFormat& format,
                                                             const QMSequenceOpenSourceFlags& flags) {
  // The scope is a named local so that it spans the construction below; a sequence met again while
  // it is being opened answers an empty source there, which ends what would be endless recursion.
  const QMSequenceOpeningScope scope(sequence.handle);
  if (scope.InsideItself()) return LVideoSource();
  return LVideoSource(new QMSequenceVideoSource(sequence, project, format, *this, flags));
}

LSoundSource QMEngineSourceServices::OpenSequenceSoundSource(const QMSequence& sequence, const QMProject& project,
                                                             bool scrubbing) {
  // Sound has its own way into nested sequences, so it needs the same check as the picture.
  const QMSequenceOpeningScope scope(sequence.handle);
  if (scope.InsideItself()) return LSoundSource();
  return QMSequenceSoundSource::OpenSource(sequence, project, *this, scrubbing);
}

LSoundSource QMEngineSourceServices::OpenSoundRegion(const LSoundSource& source, int start, int end) {
  // A source in error comes back as one in error, so callers can check only the last stage of a
  // chain.
  return QMRegionSoundSource::OpenSource(source, start, end);
}
