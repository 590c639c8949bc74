// The record-audio strip: the input device, Record/Stop, the level meter, the time,
// Cancel and Done.
// Each recording is written through a work file into the audio recording folder as the
// first free "Recording %d.wav" and, once complete, sent to the target window as message
// 998 (path, this dialog). Cancel while recording throws that recording away; Done keeps
// it. Without a sound input the strip says so and Record stays off.
#pragma once

#include <string>

#include "llib/capture/sound_input.h"
#include "llib/capture/sound_recorder.h"
#include "llib/gui/db_display_horizontal.h"
#include "llib/gui/dialog.h"

class QMRecordAudioDialog : public LDialog, private LSoundRecorderNotify {
public:
  static constexpr int kWidth = 540;
  static constexpr int kHeight = 50;
  static constexpr int kDeviceId = 101;
  static constexpr int kRecordId = 102;
  static constexpr int kMeterId = 103;
  static constexpr int kTimeId = 104;
  static constexpr int kNoteId = 105;

  explicit QMRecordAudioDialog(LWindow& target, LSoundInputs& inputs = LGetSoundInputs())
      : target_(target), inputs_(inputs) {}
  ~QMRecordAudioDialog() override;

  // True when closed with Done.
  bool Open(WindowRef parent, const char* caption = "");
  void InitDialog() override;
  void DestroyDialog() override;
  bool CmOk() override;
  bool CmCancel() override;
  void Command(int command, int notification) override;

  bool IsRecording() const { return recorder_.IsRecording(); }

protected:
  // What a dialog that records in another way changes: the settings section of its
  // folder, its file names, what goes with a recording and where a kept one goes.
  virtual const char* FolderSection() const { return "RecordAudioDialog"; }
  virtual const char* NamePattern() const { return "Recording %d.wav"; }
  virtual void RecordingStarted() {}
  virtual void RecordingEnded() {}
  virtual void SendRecording(const std::string& path);
  LWindow& GetTarget() { return target_; }

private:
  void StartRecording();
  // Ends the recording; a kept one goes to the target.
  void StopRecording(bool keep);
  void ShowTime(int64_t ms);
  void srntfStop(intptr_t id) override;
  void srntfTime(LSoundTime time, intptr_t id) override;
  void srntfLevel(const LDBMultiChannel<LdB<signed char>>& levels, intptr_t id) override;

  LWindow& target_;
  LSoundInputs& inputs_;
  std::vector<LSoundInputDevice> devices_;
  LSoundRecorder recorder_;
  LDBDisplayHorizontal meter_;
};

// The launcher's entry: the modal strip over the main window, whose 998 messages it sends.
bool QMOpenRecordAudioDialog(LWindow& mainWindow);
