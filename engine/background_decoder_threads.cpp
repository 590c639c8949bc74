/*
 * Remembers the calling thread's decoder cap, where 0 means none, and puts that value back, so
 * nested scopes must end in reverse order.
 */
#include "engine/background_decoder_threads.h"

#include "llib/media/ffmpeg_manager.h"

QMBackgroundDecoderThreadsScoped::QMBackgroundDecoderThreadsScoped() : previous_(LFFMPEGManager::GetThreadDecoderCap()) {
  // A tighter cap already set stays.
  if (previous_ == 0 || previous_ > kThreads) LFFMPEGManager::SetThreadDecoderCap(kThreads);
}

QMBackgroundDecoderThreadsScoped::~QMBackgroundDecoderThreadsScoped() { LFFMPEGManager::SetThreadDecoderCap(previous_); }
