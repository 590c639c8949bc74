/*
 * Keeps one mark per thread, false until that thread sets it.
 */
#include "engine/playback_thread_flag.h"

namespace {
thread_local bool tPlayback = false;
}

bool QMIsCurrentThreadPlayback() { return tPlayback; }
void QMSetCurrentThreadPlayback(bool playback) { tPlayback = playback; }
