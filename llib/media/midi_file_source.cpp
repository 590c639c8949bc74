/*
 * Turns a MIDI file into sound in two ways: as a source that synthesises while it is read, and as
 * a job that writes the same sound to a WAVE file. The source scales the renderer's floats to
 * integers, while a separately read tempo map gives its length and the tick for a seek. Opening
 * problems are kept as an error code, so check Error() before reading.
 */
#include "llib/media/midi_file_source.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "llib/media/source_to_sink.h"
#include "llib/media/wave_file.h"
#include "platform/audio/midi_renderer.h"

namespace {

constexpr int kRenderFrames = 8192;

}  // namespace

LMIDIFileSourceBase::LMIDIFileSourceBase(const char* path, const char* soundFont)
    : LSoundSourceBase(kSampleRate, 2, kLSoundMaxSample16),
      renderer_(new platform::audio::MidiRenderer(
          path, kSampleRate, soundFont != nullptr ? soundFont : platform::audio::kGeneralMidiSoundFont)) {
  using Status = platform::audio::MidiRenderer::Status;
  switch (renderer_->GetStatus()) {
    case Status::kReady:
      break;
    case Status::kBadFile:
      SetErrorCode(kLSoundErrorBadFormat);
      return;
    default:
      SetErrorCode(kLSoundErrorNeedsDecoder);
      return;
  }
  // Runs after the synthesiser has accepted the file; a refusal here is still an error and leaves
  // the length at 0.
  if (!tempo_.Read(path)) {
    SetErrorCode(kLSoundErrorBadFormat);
    return;
  }
  double beats = std::max(tempo_.GetLengthInBeats(), 0.0) + kReleaseBeats;
  // Four beats at 120 per minute plus 8 make 12 beats, 6 s, 264,600 frames. The 1e-9 keeps a
  // product a hair above a whole number from gaining a frame.
  end_ = int64_t(std::ceil(double(kSampleRate) * tempo_.GetSecondsForBeats(beats) - 1e-9));
}

LMIDIFileSourceBase::~LMIDIFileSourceBase() = default;

void LMIDIFileSourceBase::Read(int* buffer, int frames) {
  rendered_.resize(size_t(kRenderFrames) * 2);
  float* rendered = rendered_.data();
  for (int done = 0; done < frames;) {
    int n = std::min(frames - done, kRenderFrames);
    renderer_->Render(rendered, n);
    // To the 16-bit range the declared largest magnitude promises, then 20 bits.
    for (int i = 0; i < n * 2; ++i) {
      float v = std::clamp(rendered[i], -1.0f, 1.0f);
      // Full scale 1.0 gives 32,767 and then 524,272.
      buffer[done * 2 + i] = int(std::lrint(v * 32767.0f)) * 16;
    }
    done += n;
  }
  position_ += frames;
}

void LMIDIFileSourceBase::Seek(int64_t frame) {
  // Recorded even after an error or when negative; the player itself starts no earlier than 0.
  position_ = frame;
  if (!Error()) renderer_->SeekTick(int(tempo_.GetTickForSeconds(double(std::max<int64_t>(frame, 0)) / kSampleRate)));
}

LSoundSource LMIDIFile::OpenSource(const char* path, LProcessInterface&) {
  return LSoundSource(new LMIDIFileSourceBase(path));
}

LProcessResult Process(LProcessInterface& progress, LMIDIFileToWavData& data) {
  progress.SetStatus("Decoding Midi File", 0);
  // Made before the MIDI file is opened and not removed on failure, so deleting it falls to the
  // caller.
  if (!LFile::GetTempFilePathWithExt(data.wavePath, ".wav")) {
    progress.SetError("No temporary file could be made for the rendered sound.");
    return kLProcessFailed;
  }
  // Resolved here so that the messages below can name the font.
  const char* font = data.soundFont != nullptr ? data.soundFont : platform::audio::kGeneralMidiSoundFont;
  LSoundSource source(new LMIDIFileSourceBase(data.midiPath, font));
  if (source.Error()) {
    if (source.GetErrorCode() == kLSoundErrorBadFormat)
      progress.SetErrorF("The MIDI file \"%s\" could not be read.", data.midiPath);
    else if (!LFile::TestFileExists(font))
      progress.SetErrorF("No General MIDI sound font is installed (%s): install the package timgm6mb-soundfont.",
                         font);
    else
      progress.SetErrorF("The MIDI synthesiser could not load the sound font %s.", font);
    return kLProcessFailed;
  }
  LSoundSink sink = LWaveFile::OpenSinkPCM(data.wavePath, source.GetSampleRate(), source.GetChannels(), 16);
  if (sink.IsFailed()) {
    progress.SetErrorF("The rendered sound could not be written to \"%s\".", data.wavePath);
    return kLProcessFailed;
  }
  LPRSourceToSink job("Decoding Midi File", source, sink, false);
  LProcessResult result = Process(progress, job);
  job.sink.Close();
  sink.Close();
  return result;
}
