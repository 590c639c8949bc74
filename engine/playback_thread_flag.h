// Whether the calling thread plays back: decoders opened there go back to the shared
// source cache when their clip ends, so the next clip of the same file starts at once.
// Until the playback registry answers this, a playback thread marks itself here.
#pragma once

bool QMIsCurrentThreadPlayback();
void QMSetCurrentThreadPlayback(bool playback);
