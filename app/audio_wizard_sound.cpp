/*
 * Writes the built-in tune to a temporary file, renders that to a second one and moves the result
 * to the sound's final name. Both temporary files are held by TemporaryFile objects, so each
 * return path deletes what is still theirs. An empty path is the shared sign for "nothing here":
 * no file to delete, or no place for the sound.
 */
#include "app/audio_wizard_sound.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "llib/media/midi_file_source.h"

namespace {

// Made by resources/make_audiowiz_mid.py --cpp: a rising C major phrase on piano.
constexpr uint8_t kTune[128] = {
    0x4d, 0x54, 0x68, 0x64, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0x01,
    0x00, 0x60, 0x4d, 0x54, 0x72, 0x6b, 0x00, 0x00, 0x00, 0x6a, 0x00, 0xff,
    0x03, 0x08, 0x41, 0x75, 0x64, 0x69, 0x6f, 0x77, 0x69, 0x7a, 0x00, 0xff,
    0x51, 0x03, 0x07, 0xa1, 0x20, 0x00, 0xc0, 0x00, 0x00, 0x90, 0x3c, 0x64,
    0x30, 0x80, 0x3c, 0x40, 0x00, 0x90, 0x3e, 0x62, 0x30, 0x80, 0x3e, 0x40,
    0x00, 0x90, 0x40, 0x60, 0x30, 0x80, 0x40, 0x40, 0x00, 0x90, 0x41, 0x5e,
    0x30, 0x80, 0x41, 0x40, 0x00, 0x90, 0x43, 0x5c, 0x30, 0x80, 0x43, 0x40,
    0x00, 0x90, 0x45, 0x5a, 0x30, 0x80, 0x45, 0x40, 0x00, 0x90, 0x47, 0x58,
    0x30, 0x80, 0x47, 0x40, 0x00, 0x90, 0x48, 0x56, 0x30, 0x80, 0x48, 0x40,
    0x00, 0x90, 0x4c, 0x54, 0x30, 0x80, 0x4c, 0x40, 0x00, 0x90, 0x4f, 0x52,
    0x7f, 0x80, 0x4f, 0x40, 0x00, 0xff, 0x2f, 0x00,
};

// A temporary file that goes with the scope, whatever road leaves it.
struct TemporaryFile {
  LFilePathBuffer path = {};
  ~TemporaryFile() {
    if (path[0] != 0) unlink(path);
  }
};

bool WriteWhole(const char* path, std::span<const uint8_t> bytes) {
  // Without O_CREAT the file must exist already, so GetTempFilePath has to come first.
  const int fd = open(path, O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    // A write may take only part of the bytes, so the next starts at done: if 100 of the 128 go
    // first, 28 remain.
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += size_t(n);
  }
  // Some write errors are reported only on closing, so that result counts as well.
  return close(fd) == 0 && done == bytes.size();
}

// The render takes the sound's name; across volumes a copy that takes it only when
// complete. A sound of that name made meanwhile by another run is as good.
bool PutInPlace(TemporaryFile& rendered, const char* target) {
  if (LFile::RenameFile(rendered.path, target)) {
    // After the rename the old name is no longer ours; clearing it keeps the destructor from
    // unlinking it.
    rendered.path[0] = 0;
    return true;
  }
  return LFile::IsFile(target) || LFile::CopyFile(rendered.path, target);
}

}  // namespace

std::span<const uint8_t> QMAudioWizardTune() { return kTune; }

QMAudioWizardSound::QMAudioWizardSound(const char* cacheFolder) {
  snprintf(folder, sizeof folder, "%s", cacheFolder != nullptr ? cacheFolder : "");
  // An empty path records the failure for later: IsMade answers false and Process stops with an
  // error.
  if (!LFile::_MakeFilePath(path, folder, kFileName)) path[0] = 0;
}

bool QMAudioWizardSound::IsMade() const { return path[0] != 0 && LFile::IsFile(path); }

LProcessResult Process(LProcessInterface& progress, QMAudioWizardSound& sound) {
  if (sound.path[0] == 0) {
    progress.SetErrorF("The test sound cannot be made in the folder \"%s\".", sound.folder);
    return kLProcessFailed;
  }
  TemporaryFile tune;
  if (!LFile::GetTempFilePath(sound.folder, tune.path, ".mid") || !WriteWhole(tune.path, QMAudioWizardTune())) {
    progress.SetErrorF("The test tune could not be written into the folder \"%s\".", sound.folder);
    return kLProcessFailed;
  }
  LMIDIFileToWavData render{tune.path};
  const LProcessResult result = Process(progress, render);
  TemporaryFile rendered;
  // Taken over before the result is looked at, so that a partial render is deleted after a stop or
  // a failure too.
  snprintf(rendered.path, sizeof rendered.path, "%s", render.wavePath);
  if (result != kLProcessCompleted) return result;
  if (!PutInPlace(rendered, sound.path)) {
    progress.SetErrorF("The test sound could not be saved as \"%s\".", sound.path);
    return kLProcessFailed;
  }
  return kLProcessCompleted;
}
