/*
 * Turns a dictation into a playable source. Open builds the object and has Make read the whole
 * file into memory; Initialise then writes each channel to a temporary file and opens that with
 * the WAVE reader. From then on Read takes its samples from files_, interleaving them when there
 * are several. Failures are kept as the source's error code, and Read then gives silence.
 */
#include "llib/media/dct_sound_source.h"

#include <unistd.h>

#include <algorithm>

#include "llib/gen/process_interface_nested.h"
#include "llib/media/dct_read.h"
#include "llib/media/sample_codecs.h"
#include "llib/media/wave_file.h"
#include "llib/unix/file.h"
#include "llib/unix/open_file.h"

namespace {

constexpr int kDefaultRate = 44100;
constexpr int kMaxSample = 2097152;
// Also bounds a single embedded WAVE file, whose own channel count the dictation reader does not
// look at.
constexpr int kMaxChannels = 32;
constexpr size_t kWritePiece = 1 << 20;
// Several channels are read and interleaved this many frames at a time.
constexpr int kInterleaveFrames = 8192;

}  // namespace

LDCTSoundSource::LDCTSoundSource() : LSoundSourceBase(kDefaultRate, 1, kMaxSample) {}

LDCTSoundSource::~LDCTSoundSource() {
  for (AudioFile& file : files_) {
    // The reader lets go of its file before the file is removed.
    file.source.Close();
    if (!file.path.empty()) unlink(file.path.c_str());
  }
}

// A source comes back even when loading fails; the caller has to look at its error code.
LSoundSource LDCTSoundSource::Open(LProcessInterface& progress, const char* path) {
  progress.SetStatus("Loading DCT File", 0);
  progress.SetStatus(path, 1);
  auto* source = new LDCTSoundSource();
  LSoundSource handle(source);
  source->Make(progress, path);
  return handle;
}

void LDCTSoundSource::Make(LProcessInterface& progress, const char* path) {
  if (!LFile::TestFileExists(path)) {
    SetErrorCode(kLSoundErrorUnreadable);
    return;
  }
  LDCTMetaDataRead metaData;
  // With an empty password an enciphered dictation still completes, marked kLDCTNoPassword, which
  // lets it be told apart from a broken one below.
  LProcessDCTRead reader(path, "", metaData);
  {
    LProcessInterfaceSubProcess sub(progress, 0, 0.5);
    if (Process(sub, reader) != kLProcessCompleted) {
      SetErrorCode(kLSoundErrorBadFormat);
      return;
    }
  }
  if (metaData.encryption == kLDCTNoPassword) {
    SetErrorCode(kLSoundErrorEncrypted);
    return;
  }
  LProcessInterfaceSubProcess sub(progress, 0.5, 0.5);
  // Initialise sets the code for its other failures itself; only a stop is left to be recorded
  // here.
  if (Initialise(sub, reader.channels) == kLProcessStopped) SetErrorCode(kLSoundErrorNoSource);
}

LProcessResult LDCTSoundSource::Initialise(LProcessInterface& progress, const std::vector<LDCTAudioData>& channels) {
  int rate = 0;
  double count = double(std::max<size_t>(channels.size(), 1));
  for (size_t i = 0; i < channels.size(); ++i) {
    if (progress.IsToStop()) return kLProcessStopped;
    AudioFile file;
    LFilePathBuffer temp;
    if (!LFile::GetTempFilePathWithExt(temp, ".dct.wav")) {
      SetErrorCode(kLSoundErrorInputFailed);
      return kLProcessFailed;
    }
    file.path = temp;
    // Listed before anything is written, so the destructor also removes a file whose writing or
    // opening failed.
    files_.push_back(file);
    const std::vector<unsigned char>& bytes = channels[i].bytes.data;
    {
      // The enclosing block ends the writer's life before the WAVE reader opens the same file.
      LWriteFile out(temp);
      bool written = out.IsOpen();
      for (size_t at = 0; written && at < bytes.size(); at += kWritePiece) {
        size_t n = std::min(kWritePiece, bytes.size() - at);
        written = out._Write(bytes.data() + at, n) == n;
        progress.SetProgress((double(i) + double(at + n) / double(bytes.size())) * 0.8 / count);
      }
      if (!written) {
        SetErrorCode(kLSoundErrorInputFailed);
        return kLProcessFailed;
      }
    }
    files_.back().source = LWaveFile::OpenSource(temp);
    if (files_.back().source.Error()) {
      SetErrorCode(kLSoundErrorInputFailed);
      return kLProcessFailed;
    }
    // The highest rate is only announced: Read passes the frames of every file on one for one,
    // without resampling.
    rate = std::max(rate, files_.back().source.GetSampleRate());
    progress.SetProgress(double(i + 1) / count);
  }
  // A single file keeps all its own channels, so one stereo WAVE plays in stereo; several files
  // give one output channel each. A header-only dictation has no files, gets 0 here and is
  // refused.
  int outChannels = files_.size() == 1 ? files_[0].source.GetChannels() : int(files_.size());
  if (outChannels < 1 || outChannels > kMaxChannels) {
    SetErrorCode(kLSoundErrorBadFormat);
    return kLProcessFailed;
  }
  // The default rate gives SetFormat a valid value; the error code still marks the source as
  // unusable.
  if (rate < 1) {
    rate = kDefaultRate;
    SetErrorCode(kLSoundErrorBadFormat);
  }
  SetFormat(rate, static_cast<unsigned char>(outChannels));
  return kLProcessCompleted;
}

void LDCTSoundSource::Read(int* buffer, int frames) {
  if (files_.empty() || Error()) {
    ClearAudioBuffer(buffer, frames * GetChannels());
    return;
  }
  if (files_.size() == 1) {
    files_[0].source.Get()->Read(buffer, frames);
    return;
  }
  size_t channels = files_.size();
  while (frames > 0) {
    int piece = std::min(frames, kInterleaveFrames);
    for (size_t c = 0; c < channels; ++c) {
      // A channel's WAVE file may itself hold several channels: its first one is taken.
      size_t width = files_[c].source.GetChannels();
      buffer_.resize(size_t(piece) * width);
      files_[c].source.Get()->Read(buffer_.data(), piece);
      // Frame f of channel c goes to f * channels + c: with two channels, frame 3 of the second
      // lands at index 7.
      for (int f = 0; f < piece; ++f) buffer[size_t(f) * channels + c] = buffer_[size_t(f) * width];
    }
    buffer += size_t(piece) * channels;
    frames -= piece;
  }
}

// Position and length follow the first file alone, even when the others are longer or shorter.
int64_t LDCTSoundSource::GetPositionSample() { return files_.empty() ? 0 : files_[0].source.GetPositionSample(); }

int64_t LDCTSoundSource::GetEndSample() { return files_.empty() ? 0 : files_[0].source.GetEndSample(); }
