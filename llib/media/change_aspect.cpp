/*
 * Gives a source or a sink a new display aspect ratio by changing only the format of a wrapper
 * built around it.
 */
#include "llib/media/change_aspect.h"

LChangeAspectSource::LChangeAspectSource(const LVideoSource& source, const LAspectRatio& aspect)
    : LVideoProcessSourceBase(source) {
  format.aspectRatio = aspect;
}

LVideoSource LChangeAspectSource::OpenSource(const LVideoSource& source,
                                             const LAspectRatio& aspect) {
  // A source in error comes back unwrapped, so the caller still sees its error.
  if (source.Error() || source.GetFormat().aspectRatio == aspect) return source;
  return LVideoSource(new LChangeAspectSource(source, aspect));
}

LChangeAspectSink::LChangeAspectSink(const LAspectRatio& aspect, const LVideoSink& sink)
    : LVideoProcessSinkBase(sink) {
  format.aspectRatio = aspect;
}
