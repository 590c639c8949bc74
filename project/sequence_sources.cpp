// A sequence as a video and a sound source: the engine builds them over a copy of it.
#include "project/clip_open_source_flags.h"
#include "project/clip_source_services.h"
#include "project/sequence.h"

// Null flags give the default options. The caller's flags are copied, so its own object is not
// changed. Subtitles need both the request and subtitlesShown: a sequence that hides them stays
// without them whatever the caller asks.
LVideoSource QMSequence::OpenSequenceSource(const QMProject& project, const LVideoFormat& format,
                                            QMClipSourceServices& engine,
                                            const QMSequenceOpenSourceFlags* flags) const {
  QMSequenceOpenSourceFlags options = flags ? *flags : QMSequenceOpenSourceFlags();
  options.subtitles = options.subtitles && subtitlesShown;
  return engine.OpenSequenceVideoSource(*this, project, format, options);
}

// The clip flags are unnamed and not read, so a sequence opened this way gets the same fixed
// options each time. Callers that need others go through OpenSequenceSource.
LVideoSource QMSequence::OpenSource(const QMProject& project, const LVideoFormat& format,
                                    QMClipSourceServices& engine, const QMClipOpenSourceFlags*) const {
  QMSequenceOpenSourceFlags options;
  options.subtitles = true;
  options.useCache = true;
  options.startCaching = false;
  options.region = false;
  options.stereoMode = 0;
  options.keepStereoFormat = true;
  options.readAhead = false;
  return engine.OpenSequenceVideoSource(*this, project, format, options);
}

// Sound has no options to merge; scrubbing passes to the engine unchanged.
LSoundSource QMSequence::OpenSequenceSoundSource(const QMProject& project, QMClipSourceServices& engine,
                                                 bool scrubbing) const {
  return engine.OpenSequenceSoundSource(*this, project, scrubbing);
}
