/*
 * Opens the WAVE data sink, then the peaks sink, and joins them so that one stream of sound feeds
 * both.
 */
#include "engine/cache_sound.h"

#include "llib/media/sound_peaks_sink.h"
#include "llib/media/sound_sink_multi.h"
#include "llib/media/wave_file.h"

LSoundSink QMCacheSound::OpenSink(int sampleRate, unsigned char channels, const char* dataPath,
                                  const char* peaksPath) {
  LSoundSink data = LWaveFile::OpenSinkPCM(dataPath, sampleRate, channels, 16, 0);
  // Checked before the peaks sink is made, so a failed data file starts no peaks file.
  if (data.Get()->IsFailed())
    return LSoundSink();
  LSoundSink peaks(new QMSoundPeaksSink(sampleRate, channels, peaksPath));
  if (peaks.Get()->IsFailed())
    return LSoundSink();
  return LSoundSinkDuplicate::OpenSink(data, peaks);
}
