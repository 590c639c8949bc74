// The narration strip: the record-audio strip that plays the sequence from the timeline
// position while it records. Each kept recording, "Narration %d.wav" in the narration
// folder, goes to the main window as message 996 with a QMNarrationClip it then owns; the
// main window answers 997 with the position after the clip it placed, where the next
// narration starts.
#pragma once

#include <string>

#include "llib/capture/playback_sound.h"
#include "llib/gui/inter_win_message_handler.h"
#include "ui/narration_clip.h"
#include "ui/record_audio_dialog.h"

class QMClipSourceServices;
class QMProject;

class LNarrationDialog : public QMRecordAudioDialog, public LInterWinMessageHandler, private LSoundPlayerNotify {
public:
  // The sequence's sound as it plays, from the position in ms.
  LNarrationDialog(LWindow& mainWindow, QMProject& project, QMClipSourceServices& engine, int position,
                   LSoundInputs& inputs = LGetSoundInputs());
  LNarrationDialog(LWindow& mainWindow, LSoundSource sequenceSound, int position,
                   LSoundInputs& inputs = LGetSoundInputs());
  ~LNarrationDialog() override;

  bool Open(WindowRef parent) { return QMRecordAudioDialog::Open(parent, "Narration"); }
  void InitDialog() override;
  void DestroyDialog() override;
  void EvInterWinMessage(int id, intptr_t value1, intptr_t value2) override;

  int GetPosition() const { return position_; }
  bool IsSequencePlaying() const { return player_.IsPlaying(); }

protected:
  const char* FolderSection() const override { return "NarrationDialog"; }
  const char* NamePattern() const override { return "Narration %d.wav"; }
  void RecordingStarted() override;
  void RecordingEnded() override;
  void SendRecording(const std::string& path) override;

private:
  LSoundSource sequence_;
  QMPlaybackSound player_;
  int position_;
};

// The launcher's entry: the strip over the main window, from the position in ms.
bool QMOpenNarrationDialog(LWindow& mainWindow, QMProject& project, QMClipSourceServices& engine, int position);
