/*
 * Plays the sequence while the base dialog records, so that the narrator hears what the recording
 * will accompany. The base class calls RecordingStarted and RecordingEnded around a recording and
 * SendRecording with the file to pass on. The main window's answer, message 997, moves position_
 * forward, so the next recording starts where the last clip ended.
 */
#include "ui/narration_dialog.h"

#include "engine/sequence_sound_source.h"
#include "project/project.h"

namespace {

LSoundSource SequenceSound(QMProject& project, QMClipSourceServices& engine) {
  const QMSequence* sequence = project.GetSequence();
  return sequence != nullptr ? QMSequenceSoundSource::OpenSource(*sequence, project, engine, false) : LSoundSource();
}

}  // namespace

LNarrationDialog::LNarrationDialog(LWindow& mainWindow, QMProject& project, QMClipSourceServices& engine,
                                   int position, LSoundInputs& inputs)
    : LNarrationDialog(mainWindow, SequenceSound(project, engine), position, inputs) {}

// A negative position becomes 0, and EvInterWinMessage ignores negative values, so position_ is
// never below 0.
LNarrationDialog::LNarrationDialog(LWindow& mainWindow, LSoundSource sequenceSound, int position,
                                   LSoundInputs& inputs)
    : QMRecordAudioDialog(mainWindow, inputs), sequence_(std::move(sequenceSound)), position_(std::max(0, position)) {}

LNarrationDialog::~LNarrationDialog() { player_.Destroy(); }

void LNarrationDialog::InitDialog() {
  QMRecordAudioDialog::InitDialog();
  player_.Init();
  HandleInterWinMessage(*this, 997);
}

void LNarrationDialog::DestroyDialog() {
  player_.Stop();
  QMRecordAudioDialog::DestroyDialog();
}

void LNarrationDialog::EvInterWinMessage(int id, intptr_t value1, intptr_t) {
  if (id == 997 && value1 >= 0) position_ = int(value1);
}

void LNarrationDialog::RecordingStarted() {
  // A sequence without sound is narrated over silence.
  if (!sequence_.Error()) player_.Start(sequence_, position_, -1);
}

void LNarrationDialog::RecordingEnded() { player_.Stop(); }

void LNarrationDialog::SendRecording(const std::string& path) {
  // The clip carries the position where this recording began, before any answer changes it.
  auto* clip = new QMNarrationClip{path, position_, this};
  // A true answer means that the main window now owns the clip, so it must not be touched
  // afterwards; otherwise it is deleted here.
  if (!GetTarget().SendInterWinMessage(996, reinterpret_cast<intptr_t>(clip), 0)) delete clip;
}

bool QMOpenNarrationDialog(LWindow& mainWindow, QMProject& project, QMClipSourceServices& engine, int position) {
  LNarrationDialog dialog(mainWindow, project, engine, position);
  return dialog.Open(mainWindow.GetWindowRef());
}
